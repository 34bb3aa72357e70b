#pragma once
// The dates the game computes with. The trusted clock's answers and the dates kept in the saved
// store must lie within them: the game adds its own spans to such a date and takes them from it
// (a day, a tournament's period, a subscription's year, a countdown) and keeps the results as
// file times, which run from 1601 to 9999. A century of room on either side of that range holds
// every such span; a date outside it is one the game cannot use.

#include "engine/platform/date_time.h"

struct GameDates {
  static constexpr int kFirstYear = 1701;
  static constexpr int kLastYear = 9899;

  // The time host's answers, kind Utc.
  static bool IsUsableTime(const engine::DateTime& utc) {
    const int year = utc.Year();
    return year >= kFirstYear && year <= kLastYear;
  }
  // A stored date: file times from their start, 1601, up to the last year above.
  static bool IsUsableStoredDate(const engine::DateTime& utc) { return utc.Year() <= kLastYear; }
};
