#pragma once
// Durations and dates as the game shows and stores them. Seconds counts are whole seconds since
// 1970-01-01 on the device's local clock (DeviceClock::Now()). Dates are read without any locale.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/platform/date_time.h"

class ConvertTime {
 public:
  // The local clock now, whole seconds since 1970-01-01.
  static int64_t convert_seconds_timenow();
  // Now minus `timeref` / `timeref` minus now (local clock seconds).
  static int64_t diference_inseconds_to_timenow(int64_t timeref);
  static int64_t diference_inseconds_to_timefuture(int64_t timeref);

  // "hh:mm:ss", with "<days>d " in front from one day on; a negative count is 0.
  static std::string convertLongToTimeString(int64_t seconds);
  // "mm:ss" below one hour, else "hh:mm:ss" (hours counted whole, at least two digits);
  // a negative count is 0.
  static std::string convertLongToTimeStringShort(int64_t seconds);
  // "{0}d {1}h" from one day on; else "{0:D2}h {1:D2}m " from one hour on; else
  // "{0:D2}m {1:D2}s " (the trailing blank is part of the text).
  static std::string TimeSpanToString(engine::TimeSpan span);

  // "dd/MM/yyyy HH:mm:ss" (blanks allowed around and between the parts) moved into the current
  // year of the local clock. Throws std::runtime_error("Wrong datetime format") on another form,
  // and when the day does not exist in the current year (29 February).
  static engine::DateTime convertStringDateIgnoreYear(std::string_view text);
  // The same pattern, the year kept as written, kind Utc. `now` does not change the result.
  static engine::DateTime convertStringUTCDateIgnoreYear(std::string_view datestring,
                                                         engine::DateTime now);
};

class DateUtils {
 public:
  // "M/d/yyyy" when the text language is "en", else "{0}/{1}/{2}" with day, month and year.
  static std::string ShortDateFormat(engine::DateTime date);
  // start <= date < end.
  static bool DateInRange(engine::DateTime start, engine::DateTime end, engine::DateTime date);
};
