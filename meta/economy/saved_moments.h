#pragma once

// Moments kept in the saved store as UTC file times (the pass, the VIP level and the
// subscriptions keep their start and end this way).

#include "core/saved_data.h"
#include "engine/platform/date_time.h"

inline void SaveMoment(const char* key, engine::DateTime moment) {
  SavedData::SaveLong(key, moment.ToFileTimeUtc());
}

// The saved moment as UTC; `fallback` when the key is missing.
inline engine::DateTime LoadUtcMoment(const char* key, engine::DateTime fallback) {
  if (!SavedData::HasData(key)) return fallback;
  return engine::DateTime::FromFileTimeUtc(SavedData::LoadLong(key, 0));
}

// The saved moment in local time; `fallback` when the key is missing.
inline engine::DateTime LoadLocalMoment(const char* key, engine::DateTime fallback) {
  if (!SavedData::HasData(key)) return fallback;
  return engine::DateTime::FromFileTimeUtc(SavedData::LoadLong(key, 0)).ToLocalTime();
}
