#pragma once

// Moments kept in the saved store as UTC file times (the pass, the VIP level and the
// subscriptions keep their start and end this way).

#include <optional>

#include "core/saved_data.h"
#include "engine/platform/date_time.h"

inline void SaveMoment(const char* key, engine::DateTime moment) {
  SavedData::SaveLong(key, moment.ToFileTimeUtc());
}

// The saved moment as UTC; `fallback` when the key is missing or holds no date.
inline engine::DateTime LoadUtcMoment(const char* key, engine::DateTime fallback) {
  const std::optional<engine::DateTime> saved = SavedData::LoadFileTimeUtc(key);
  return saved ? *saved : fallback;
}

// The saved moment in local time; `fallback` when the key is missing or holds no date.
inline engine::DateTime LoadLocalMoment(const char* key, engine::DateTime fallback) {
  const std::optional<engine::DateTime> saved = SavedData::LoadFileTimeUtc(key);
  return saved ? saved->ToLocalTime() : fallback;
}
