#pragma once
// The daily login bonus as far as the main menu asks it today: whether this player has the bonus,
// the day advance and whether today's prize was claimed. The state lives in the saved store:
// "dbd" (the open day of the ladder, 0 for day 1, -1 before the first), "dbg" (the open day was
// claimed) and "dbate" (the instant of the last claim or reset, a UTC file time). Days are
// compared on the device's local calendar.
//
// The ladders of prizes, their boosts and the claim come with the daily bonus itself; until then
// no day carries a boost, so the boost check changes nothing.

class DailyBonusCollection {
 public:
  static constexpr const char* DB_DAY_KEY = "dbd";
  static constexpr const char* DB_GRANTED_KEY = "dbg";
  static constexpr const char* DB_LAST_DAY_DATE = "dbate";
  static constexpr const char* DB_MISSION = "mission_7_obj_0";

  // Installs up to build 46 have it; later ones when the saved "db_active" says so.
  static bool IsUserWithDailyBonus();
  // Saves "db_active": whether the daily bonus is offered.
  static void SetDailyBonusAvailable(bool db);
  // The saved "dbg" (default false).
  static bool IsDailyBonusPrizeGranted();
  // On a later local day than the last claim, a claimed day opens the next one; an unclaimed day
  // stays open however long the player was away. A last claim in the future (the clock was set
  // back) resets the ladder: nothing open, counted as claimed now.
  static void UpdateDailyBonus();
  // Switches the boost of the last claimed day on for the rest of its day, off afterwards.
  static void CheckDailyBonusBoost();
};
