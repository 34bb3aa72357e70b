#include "meta/economy/daily_bonus_collection.h"

#include "core/centinelas.h"
#include "core/saved_data.h"
#include "engine/platform/date_time.h"
#include "engine/platform/device_clock.h"

namespace {

engine::DateTime ObtainLastDayPlayed() {
  const int64_t yesterday = engine::DeviceClock::UtcNow().AddDays(-1).ToFileTimeUtc();
  return engine::DateTime::FromFileTimeUtc(
             SavedData::LoadLong(DailyBonusCollection::DB_LAST_DAY_DATE, yesterday))
      .ToLocalTime();
}

void ResetDailyBonus() {
  SavedData::SaveInt(DailyBonusCollection::DB_DAY_KEY, -1);
  SavedData::SaveBool(DailyBonusCollection::DB_GRANTED_KEY, true);
  SavedData::SaveLong(DailyBonusCollection::DB_LAST_DAY_DATE,
                      engine::DeviceClock::UtcNow().ToFileTimeUtc());
}

bool SameDay(const engine::DateTime& a, const engine::DateTime& b) {
  return a.Year() == b.Year() && a.DayOfYear() == b.DayOfYear();
}

}  // namespace

bool DailyBonusCollection::IsUserWithDailyBonus() {
  if (Centinelas::InstallBuild() > 46) return SavedData::LoadBool("db_active", false);
  return true;
}

void DailyBonusCollection::SetDailyBonusAvailable(bool db) {
  SavedData::SaveBool("db_active", db);
}

bool DailyBonusCollection::IsDailyBonusPrizeGranted() {
  return SavedData::LoadBool(DB_GRANTED_KEY, false);
}

void DailyBonusCollection::UpdateDailyBonus() {
  const engine::DateTime last = ObtainLastDayPlayed();
  const engine::DateTime now = engine::DeviceClock::Now();
  if (!(last < now)) {
    ResetDailyBonus();
    return;
  }
  if (SameDay(last, now)) return;
  if (!SavedData::LoadBool(DB_GRANTED_KEY, true)) return;
  SavedData::SaveInt(DB_DAY_KEY, SavedData::LoadInt(DB_DAY_KEY, -1) + 1);
  SavedData::SaveBool(DB_GRANTED_KEY, false);
}

void DailyBonusCollection::CheckDailyBonusBoost() {
  // No ladder of this edition carries a boost yet: nothing to switch.
}
