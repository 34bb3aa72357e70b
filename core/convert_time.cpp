/*
 * Turns clock readings into seconds, seconds into display text and date text into DateTime values.
 * Elapsed and remaining time both go through convert_seconds_timenow, so they follow the device's
 * local clock and jump when it is changed. Both date readers share ParseDayMonthYear, which throws
 * on a wrong form or an impossible date; they differ in the year and the kind they give the
 * result. No state is kept here between calls.
 */
#include "core/convert_time.h"

#include <cctype>
#include <stdexcept>

#include "core/load_language.h"
#include "core/text_format.h"
#include "engine/platform/device_clock.h"

using engine::DateTime;
using engine::TimeSpan;

int64_t ConvertTime::convert_seconds_timenow() {
  DateTime now = engine::DeviceClock::Now();
  return (now.ticks - DateTime::UnixEpochTicks) / TimeSpan::TicksPerSecond;
}

int64_t ConvertTime::diference_inseconds_to_timenow(int64_t timeref) {
  return convert_seconds_timenow() - timeref;
}

int64_t ConvertTime::diference_inseconds_to_timefuture(int64_t timeref) {
  return timeref - convert_seconds_timenow();
}

std::string ConvertTime::convertLongToTimeString(int64_t seconds) {
  if (seconds < 0) seconds = 0;
  int64_t days = seconds / 86400;
  // Hours wrap at 24 because days are shown separately: 90061 seconds give "1d 01:01:01".
  int64_t h = (seconds / 3600) % 24, m = (seconds / 60) % 60, s = seconds % 60;
  std::string clock = TextFormat::Format("{0:D2}:{1:D2}:{2:D2}", h, m, s);
  return days >= 1 ? TextFormat::Format("{0}d {1}", days, clock) : clock;
}

std::string ConvertTime::convertLongToTimeStringShort(int64_t seconds) {
  if (seconds < 0) seconds = 0;
  // Hours are not wrapped here, so 90061 seconds give "25:01:01".
  int64_t h = seconds / 3600, m = (seconds / 60) % 60, s = seconds % 60;
  if (seconds < 3600) return TextFormat::Format("{0:D2}:{1:D2}", m, s);
  return TextFormat::Format("{0:D2}:{1:D2}:{2:D2}", h, m, s);
}

std::string ConvertTime::TimeSpanToString(TimeSpan span) {
  if (span.Days() >= 1) return TextFormat::Format("{0}d {1}h", span.Days(), span.Hours());
  if (span.Hours() >= 1) return TextFormat::Format("{0:D2}h {1:D2}m ", span.Hours(), span.Minutes());
  return TextFormat::Format("{0:D2}m {1:D2}s ", span.Minutes(), span.Seconds());
}

namespace {

struct Parts {
  int day, month, year, hour, minute, second;
};

[[noreturn]] void WrongFormat() { throw std::runtime_error("Wrong datetime format"); }

// "dd/MM/yyyy HH:mm:ss" with white space allowed around and between the parts.
Parts ParseDayMonthYear(std::string_view t) {
  size_t i = 0;
  auto skipWs = [&] {
    while (i < t.size() && std::isspace(static_cast<unsigned char>(t[i]))) ++i;
  };
  // Takes exactly `count` digits after optional blanks, so a day written as 5 instead of 05 is
  // refused.
  auto digits = [&](size_t count) {
    skipWs();
    if (i + count > t.size()) WrongFormat();
    int v = 0;
    for (size_t k = 0; k < count; ++k) {
      char c = t[i + k];
      if (c < '0' || c > '9') WrongFormat();
      v = v * 10 + (c - '0');
    }
    i += count;
    return v;
  };
  auto sep = [&](char c) {
    skipWs();
    if (i >= t.size() || t[i] != c) WrongFormat();
    ++i;
  };
  Parts p{};
  p.day = digits(2);
  sep('/');
  p.month = digits(2);
  sep('/');
  p.year = digits(4);
  skipWs();
  p.hour = digits(2);
  sep(':');
  p.minute = digits(2);
  sep(':');
  p.second = digits(2);
  skipWs();
  if (i != t.size()) WrongFormat();
  // The order of these conditions matters: month and year are tested before DaysInMonth is called
  // with them.
  if (p.month < 1 || p.month > 12 || p.year < 1 || p.day < 1 ||
      p.day > DateTime::DaysInMonth(p.year, p.month) || p.hour > 23 || p.minute > 59 ||
      p.second > 59)
    WrongFormat();
  return p;
}

}  // namespace

DateTime ConvertTime::convertStringDateIgnoreYear(std::string_view text) {
  Parts p = ParseDayMonthYear(text);
  int year = engine::DeviceClock::Now().Year();
  // The parser checked the day against the written year only. 29/02/2024 passes there and fails
  // here when the current year is 2025.
  if (p.day > DateTime::DaysInMonth(year, p.month)) WrongFormat();
  return DateTime(year, p.month, p.day, p.hour, p.minute, p.second, engine::DateTimeKind::Local);
}

DateTime ConvertTime::convertStringUTCDateIgnoreYear(std::string_view datestring, DateTime) {
  Parts p = ParseDayMonthYear(datestring);
  return DateTime(p.year, p.month, p.day, p.hour, p.minute, p.second, engine::DateTimeKind::Utc);
}

std::string DateUtils::ShortDateFormat(DateTime date) {
  if (LoadLanguage::language() == "en") return date.ToString("M/d/yyyy");
  return TextFormat::Format("{0}/{1}/{2}", date.Day(), date.Month(), date.Year());
}

// `end` is excluded, so of two back-to-back ranges only the later one holds the shared moment.
bool DateUtils::DateInRange(DateTime start, DateTime end, DateTime date) {
  return start <= date && date < end;
}
