/*
 * Implements calendar dates and time spans as counts of ticks, with dates counted from 0001-01-01.
 * Calendar fields are not stored: they are worked out from the ticks through chrono, and built
 * back into ticks by the inverse helper. The parsers walk the text with a small cursor, gather the
 * fields and hand them to one checking function, giving an empty result on bad input, while
 * constructors and arithmetic throw. Conversions between local time and UTC use the device clock's
 * current offset, the one piece of outside state the results depend on.
 */
#include "engine/platform/date_time.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "engine/platform/device_clock.h"

namespace engine {
namespace {

namespace chr = std::chrono;

constexpr int64_t kTicksPerDay = TimeSpan::TicksPerDay;
// Days from 1970-01-01 (the chrono epoch) back to 0001-01-01.
constexpr int64_t kDaysTo1970 = 719'162;

constexpr std::array<const char*, 12> kMonthNames = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};
constexpr std::array<const char*, 7> kDayNames = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                  "Thursday", "Friday", "Saturday"};

struct Civil {
  int year;
  int month;
  int day;
};

// Dividing gives whole days only because ticks are never negative in a DateTime. Ticks of 0 give
// day 0, which becomes -719162 in chrono's count and so 0001-01-01.
Civil CivilFromTicks(int64_t ticks) {
  const int64_t days = ticks / kTicksPerDay;
  const chr::year_month_day ymd{chr::sys_days{chr::days{days - kDaysTo1970}}};
  return {static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
          static_cast<int>(static_cast<unsigned>(ymd.day()))};
}

// The inverse of CivilFromTicks: 1970-01-01 is 0 for chrono and 719162 here. It does not check its
// input, so callers must have verified that the date exists.
int64_t DaysFromCivil(int year, int month, int day) {
  const chr::sys_days sd{chr::year{year} / chr::month{static_cast<unsigned>(month)} /
                         chr::day{static_cast<unsigned>(day)}};
  return sd.time_since_epoch().count() + kDaysTo1970;
}

// Both ends are allowed, 0 and MaxTicks. The tick constructor calls this, so arithmetic that
// builds its result there is covered too.
void CheckTicks(int64_t ticks) {
  if (ticks < 0 || ticks > DateTime::MaxTicks) {
    throw std::out_of_range("DateTime: ticks " + std::to_string(ticks) +
                            " lie outside 0001-01-01 .. 9999-12-31");
  }
}

// Milliseconds rounded half away from zero, as the usual date library scales double arguments.
int64_t ScaledTicks(double value, int64_t ticksPerUnit, const char* what) {
  // Anything finer than a millisecond is lost here: 0.4 ms becomes 0, while 0.5 ms becomes 1 and
  // -0.5 ms becomes -1. Half a minute becomes 30000 ms, which is 300,000,000 ticks.
  const double ms = value * (static_cast<double>(ticksPerUnit) / TimeSpan::TicksPerMillisecond);
  const double rounded = ms >= 0 ? std::floor(ms + 0.5) : std::ceil(ms - 0.5);
  constexpr double kLimit = 922'337'203'685'477.0;  // int64 max in milliseconds
  // Phrased as a negated range test so that NaN, for which both comparisons are false, throws as
  // well. The check has to come before the cast, since converting an out-of-range double to an
  // integer is undefined.
  if (!(rounded > -kLimit && rounded < kLimit)) {
    throw std::out_of_range(std::string(what) + ": the value is too large or not a number");
  }
  return static_cast<int64_t>(rounded) * TimeSpan::TicksPerMillisecond;
}

// The width counts digits only and is a minimum: -5 at width 2 gives "-05", and 2024 at width 3
// stays "2024".
std::string Pad(int64_t value, int width) {
  std::string digits = std::to_string(value < 0 ? -value : value);
  if (static_cast<int>(digits.size()) < width) {
    digits.insert(0, static_cast<size_t>(width) - digits.size(), '0');
  }
  return value < 0 ? "-" + digits : digits;
}

// Style 1 gives "-5", style 2 "-05" and style 3 "-05:30" for an offset of -330 minutes, so the
// shorter styles drop the minutes. The sign is taken from the total, because the hours alone would
// lose it for an offset such as -00:30.
std::string OffsetText(TimeSpan offset, int style) {
  const int64_t minutesTotal = offset.ticks / TimeSpan::TicksPerMinute;
  const char sign = minutesTotal < 0 ? '-' : '+';
  const int64_t m = minutesTotal < 0 ? -minutesTotal : minutesTotal;
  const int64_t hours = m / 60;
  const int64_t minutes = m % 60;
  if (style == 1) return sign + std::to_string(hours);
  if (style == 2) return sign + Pad(hours, 2);
  return sign + Pad(hours, 2) + ":" + Pad(minutes, 2);
}

// The offset the "z" tokens show: the clock's for local and unspecified values, zero for UTC.
TimeSpan ShownOffset(const DateTime& d) {
  return d.kind == DateTimeKind::Utc ? TimeSpan{} : DeviceClock::UtcOffset();
}

// Expands a one-letter format into the pattern that ToString then walks. The views point at string
// literals and so stay valid. An empty view means the letter is unknown.
std::string_view StandardFormat(char c) {
  switch (c) {
    case 'd': return "MM/dd/yyyy";
    case 'D': return "dddd, dd MMMM yyyy";
    case 't': return "HH:mm";
    case 'T': return "HH:mm:ss";
    case 'f': return "dddd, dd MMMM yyyy HH:mm";
    case 'F': return "dddd, dd MMMM yyyy HH:mm:ss";
    case 'g': return "MM/dd/yyyy HH:mm";
    case 'G': return "MM/dd/yyyy HH:mm:ss";
    case 'M':
    case 'm': return "MMMM dd";
    case 'Y':
    case 'y': return "yyyy MMMM";
    case 's': return "yyyy'-'MM'-'dd'T'HH':'mm':'ss";
    case 'u': return "yyyy'-'MM'-'dd HH':'mm':'ss'Z'";
    case 'o':
    case 'O': return "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffffK";
    case 'r':
    // The quotes around GMT are needed: a bare M would be replaced by the month number.
    case 'R': return "ddd, dd MMM yyyy HH':'mm':'ss 'GMT'";
    default: return {};
  }
}

// ---- parsing helpers ----

struct Cursor {
  // The methods move `i` forward and do not rewind it on failure. That suffices because a parser
  // gives up on the whole text once a required part is missing.
  std::string_view s;
  size_t i = 0;

  bool done() const { return i >= s.size(); }
  // The '\0' at the end lets callers test for a character without checking bounds first.
  char peek() const { return done() ? '\0' : s[i]; }
  bool eat(char c) {
    if (peek() != c) return false;
    ++i;
    return true;
  }
  void skipSpaces() {
    while (!done() && s[i] == ' ') ++i;
  }
  // Reads between min and max digits.
  std::optional<int> digits(int min, int max, int* count = nullptr) {
    int n = 0;
    int value = 0;
    while (n < max && !done() && s[i] >= '0' && s[i] <= '9') {
      value = value * 10 + (s[i] - '0');
      ++i;
      ++n;
    }
    // The digits already read stay consumed. Callers ask for at most four digits, so the int
    // cannot overflow.
    if (n < min) return std::nullopt;
    if (count) *count = n;
    return value;
  }
  // May return an empty view, which then matches no name.
  std::string_view word() {
    const size_t start = i;
    while (!done() && ((s[i] >= 'A' && s[i] <= 'Z') || (s[i] >= 'a' && s[i] <= 'z'))) ++i;
    return s.substr(start, i - start);
  }
};

// Folds ASCII letters only, so the result does not depend on the locale.
bool SameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t k = 0; k < a.size(); ++k) {
    const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
    if (lower(a[k]) != lower(b[k])) return false;
  }
  return true;
}

std::optional<int> MonthFromAbbrev(std::string_view w) {
  for (int m = 0; m < 12; ++m) {
    // Exactly three letters must match: "nov" gives 11, but "November" gives nothing because the
    // lengths differ.
    if (SameLetters(w, std::string_view(kMonthNames[m]).substr(0, 3))) return m + 1;
  }
  return std::nullopt;
}

// Both lengths are needed, since the RFC 850 form spells the day out and the other two shorten it.
bool IsDayName(std::string_view w) {
  for (const char* name : kDayNames) {
    if (SameLetters(w, name) || SameLetters(w, std::string_view(name).substr(0, 3))) return true;
  }
  return false;
}

// Tests upper bounds only, as the values come from digit runs and cannot be negative. A leap
// second written as 60 is refused.
bool ValidTime(int h, int mi, int s) { return h < 24 && mi < 60 && s < 60; }

std::optional<DateTime> Make(int y, int mo, int d, int h, int mi, int s, int64_t extraTicks,
                             DateTimeKind kind) {
  // The order of the tests matters: DaysInMonth throws on a bad month or year, so both are ruled
  // out before it is called. This keeps the parsers from throwing on bad text.
  if (y < 1 || y > 9999 || mo < 1 || mo > 12 || d < 1 || d > DateTime::DaysInMonth(y, mo) ||
      !ValidTime(h, mi, s)) {
    return std::nullopt;
  }
  const int64_t ticks = DaysFromCivil(y, mo, d) * kTicksPerDay + h * TimeSpan::TicksPerHour +
                        mi * TimeSpan::TicksPerMinute + s * TimeSpan::TicksPerSecond + extraTicks;
  // Valid fields can still leave the range once the zone is applied. 0001-01-01T00:00+01:00 comes
  // out an hour before tick 0 and gives no date, where the constructor would throw.
  if (ticks < 0 || ticks > DateTime::MaxTicks) return std::nullopt;
  return DateTime(ticks, kind);
}

// "hh:mm:ss"
bool ParseClock(Cursor& c, int& h, int& mi, int& s) {
  auto hh = c.digits(2, 2);
  if (!hh || !c.eat(':')) return false;
  auto mm = c.digits(2, 2);
  if (!mm || !c.eat(':')) return false;
  auto ss = c.digits(2, 2);
  if (!ss) return false;
  // The outputs are written only after all three parts were read. Their ranges are left to Make.
  h = *hh;
  mi = *mm;
  s = *ss;
  return true;
}

// "GMT", "UTC", "Z" or "+hhmm" / "-hhmm": the offset to subtract, in ticks.
std::optional<int64_t> ParseHttpZone(Cursor& c) {
  if (c.peek() == '+' || c.peek() == '-') {
    const bool negative = c.peek() == '-';
    ++c.i;
    auto hhmm = c.digits(4, 4);
    if (!hhmm) return std::nullopt;
    // The four digits are read as one number and split: "+0130" gives 130, so 1 hour and 30
    // minutes.
    const int64_t ticks = (*hhmm / 100) * TimeSpan::TicksPerHour + (*hhmm % 100) *
                                                                       TimeSpan::TicksPerMinute;
    return negative ? -ticks : ticks;
  }
  const std::string_view zone = c.word();
  if (SameLetters(zone, "GMT") || SameLetters(zone, "UTC") || SameLetters(zone, "UT") ||
      SameLetters(zone, "Z")) {
    return 0;
  }
  return std::nullopt;
}

}  // namespace

// ---- TimeSpan ----

TimeSpan TimeSpan::FromMilliseconds(double value) {
  return TimeSpan(ScaledTicks(value, TicksPerMillisecond, "TimeSpan::FromMilliseconds"));
}
TimeSpan TimeSpan::FromSeconds(double value) {
  return TimeSpan(ScaledTicks(value, TicksPerSecond, "TimeSpan::FromSeconds"));
}
TimeSpan TimeSpan::FromMinutes(double value) {
  return TimeSpan(ScaledTicks(value, TicksPerMinute, "TimeSpan::FromMinutes"));
}
TimeSpan TimeSpan::FromHours(double value) {
  return TimeSpan(ScaledTicks(value, TicksPerHour, "TimeSpan::FromHours"));
}
TimeSpan TimeSpan::FromDays(double value) {
  return TimeSpan(ScaledTicks(value, TicksPerDay, "TimeSpan::FromDays"));
}

std::string TimeSpan::ToString() const {
  const TimeSpan a = Duration();
  // The sign is written once in front, and the parts below come from Duration(). A span of 26.5
  // hours prints as "1.02:30:00".
  std::string out = ticks < 0 ? "-" : "";
  if (a.Days() != 0) out += std::to_string(a.Days()) + ".";
  out += Pad(a.Hours(), 2) + ":" + Pad(a.Minutes(), 2) + ":" + Pad(a.Seconds(), 2);
  const int64_t fraction = a.ticks % TicksPerSecond;
  // Always seven digits when present, so half a second prints as ".5000000".
  if (fraction != 0) out += "." + Pad(fraction, 7);
  return out;
}

namespace {
// Digits from `at` (at least one, at most `most`); advances `at`.
std::optional<int64_t> ReadDigits(std::string_view text, size_t& at, size_t most) {
  const size_t from = at;
  int64_t value = 0;
  while (at < text.size() && at - from < most && text[at] >= '0' && text[at] <= '9')
    value = value * 10 + (text[at++] - '0');
  // A digit beyond `most` is left in place, and the caller then fails on it where it expects a
  // separator or the end. With at most 8 digits the value cannot overflow.
  if (at == from) return std::nullopt;
  return value;
}
}  // namespace

// Accepts a bare day count or [days.]hours:minutes[:seconds[.fraction]], with an optional leading
// minus and blanks around the whole.
std::optional<TimeSpan> TimeSpan::TryParse(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  size_t at = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (negative) ++at;
  // Up to eight digits, because it is not yet known whether this number is days or hours; hours
  // are bounded further down.
  auto first = ReadDigits(text, at, 8);
  if (!first) return std::nullopt;
  int64_t days = 0, hours = 0, minutes = 0, seconds = 0, fraction = 0;
  if (at == text.size()) {
    // A number alone means days: "7" is seven days, while "7:30" is seven hours and a half.
    days = *first;
  } else {
    if (text[at] == '.') {
      days = *first;
      ++at;
      // After the dot the hours must follow, with minutes after them, so "1.5" is refused rather
      // than read as a day and a half.
      first = ReadDigits(text, at, 2);
      if (!first) return std::nullopt;
    }
    hours = *first;
    if (at >= text.size() || text[at] != ':') return std::nullopt;
    ++at;
    const auto m = ReadDigits(text, at, 2);
    if (!m) return std::nullopt;
    minutes = *m;
    if (at < text.size() && text[at] == ':') {
      ++at;
      const auto sec = ReadDigits(text, at, 2);
      if (!sec) return std::nullopt;
      seconds = *sec;
      if (at < text.size() && text[at] == '.') {
        ++at;
        const size_t from = at;
        const auto f = ReadDigits(text, at, 7);
        if (!f) return std::nullopt;
        fraction = *f;
        // Scales a short fraction up to ticks: ".5" is read as 5 and becomes 5,000,000.
        for (size_t n = at - from; n < 7; ++n) fraction *= 10;
      }
    }
    if (at != text.size() || hours > 23 || minutes > 59 || seconds > 59) return std::nullopt;
  }
  if (at != text.size()) return std::nullopt;
  // Eight digits of days can reach past what a span holds (10,675,199 days and a few hours).
  int64_t ticks = 0;
  if (__builtin_mul_overflow(days, TicksPerDay, &ticks) ||
      __builtin_add_overflow(
          ticks,
          hours * TicksPerHour + minutes * TicksPerMinute + seconds * TicksPerSecond + fraction,
          &ticks))
    return std::nullopt;
  // The sum is never negative at this point, so negating it cannot overflow.
  return TimeSpan(negative ? -ticks : ticks);
}

// The throwing form of TryParse, for text that is expected to be valid.
TimeSpan TimeSpan::Parse(std::string_view text) {
  const auto span = TryParse(text);
  if (!span)
    throw std::invalid_argument("TimeSpan::Parse: \"" + std::string(text) +
                                "\" is not a time span");
  return *span;
}

// ---- DateTime ----

DateTime::DateTime(int64_t t, DateTimeKind k) : ticks(t), kind(k) { CheckTicks(t); }

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second,
                   int millisecond, DateTimeKind k)
    : kind(k) {
  if (year < 1 || year > 9999) {
    throw std::out_of_range("DateTime: year " + std::to_string(year) + " is not in 1..9999");
  }
  if (month < 1 || month > 12) {
    throw std::out_of_range("DateTime: month " + std::to_string(month) + " is not in 1..12");
  }
  // Must follow the year and month checks, so that a bad year or month is reported by its own
  // message and not by DaysInMonth.
  if (day < 1 || day > DaysInMonth(year, month)) {
    throw std::out_of_range("DateTime: day " + std::to_string(day) + " is not in " +
                            std::to_string(year) + "-" + Pad(month, 2));
  }
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 ||
      millisecond < 0 || millisecond > 999) {
    throw std::out_of_range("DateTime: time " + std::to_string(hour) + ":" +
                            std::to_string(minute) + ":" + std::to_string(second) + "." +
                            std::to_string(millisecond) + " is not a valid time of day");
  }
  ticks = DaysFromCivil(year, month, day) * kTicksPerDay + hour * TimeSpan::TicksPerHour +
          minute * TimeSpan::TicksPerMinute + second * TimeSpan::TicksPerSecond +
          millisecond * TimeSpan::TicksPerMillisecond;
}

bool DateTime::IsLeapYear(int year) {
  if (year < 1 || year > 9999) {
    throw std::out_of_range("DateTime::IsLeapYear: year " + std::to_string(year) +
                            " is not in 1..9999");
  }
  // Uses the Gregorian rule for the whole range: 1900 is not a leap year, 2000 is.
  return chr::year{year}.is_leap();
}

int DateTime::DaysInMonth(int year, int month) {
  if (month < 1 || month > 12) {
    throw std::out_of_range("DateTime::DaysInMonth: month " + std::to_string(month) +
                            " is not in 1..12");
  }
  constexpr std::array<int, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The year is looked at only for February, so a year outside 1..9999 throws for month 2 but not
  // for the others.
  return month == 2 && IsLeapYear(year) ? 29 : kDays[static_cast<size_t>(month - 1)];
}

// Each of these three runs the full calendar conversion. Code that needs several fields should
// convert once, as ToString does.
int DateTime::Year() const { return CivilFromTicks(ticks).year; }
int DateTime::Month() const { return CivilFromTicks(ticks).month; }
int DateTime::Day() const { return CivilFromTicks(ticks).day; }
// Total hours since the start, reduced to the day. This works without the calendar because every
// day has exactly 24 hours here.
int DateTime::Hour() const { return static_cast<int>((ticks / TimeSpan::TicksPerHour) % 24); }
int DateTime::Minute() const { return static_cast<int>((ticks / TimeSpan::TicksPerMinute) % 60); }
int DateTime::Second() const { return static_cast<int>((ticks / TimeSpan::TicksPerSecond) % 60); }
int DateTime::Millisecond() const {
  return static_cast<int>((ticks / TimeSpan::TicksPerMillisecond) % 1000);
}

int DateTime::DayOfYear() const {
  const int y = Year();
  // Subtracts the day count of 1 January and counts from 1, so 1 February gives 31 + 1 = 32.
  return static_cast<int>(ticks / kTicksPerDay - DaysFromCivil(y, 1, 1)) + 1;
}

// Returns 0 for Sunday to 6 for Saturday, the order of kDayNames, which ToString indexes with it.
// Day 0 gives (0 + 1) % 7 = 1, a Monday.
int DateTime::DayOfWeek() const {
  // 0001-01-01 was a Monday.
  return static_cast<int>((ticks / kTicksPerDay + 1) % 7);
}

// The kind is kept, so midnight is that of the value's own clock.
DateTime DateTime::Date() const { return DateTime(ticks - ticks % kTicksPerDay, kind); }
TimeSpan DateTime::TimeOfDay() const { return TimeSpan(ticks % kTicksPerDay); }

DateTime DateTime::AddTicks(int64_t value) const {
  // Compares with the room that is left instead of adding first, so a huge positive value throws
  // rather than overflowing the sum.
  if ((value > 0 && ticks > MaxTicks - value) || (value < 0 && ticks < -value)) {
    throw std::out_of_range("DateTime: adding " + std::to_string(value) +
                            " ticks leaves 0001-01-01 .. 9999-12-31");
  }
  return DateTime(ticks + value, kind);
}

DateTime DateTime::AddMilliseconds(double value) const {
  // Like the other Add methods that take a double, this rounds to whole milliseconds. Use AddTicks
  // for finer steps.
  return AddTicks(ScaledTicks(value, TimeSpan::TicksPerMillisecond, "DateTime::AddMilliseconds"));
}
DateTime DateTime::AddSeconds(double value) const {
  return AddTicks(ScaledTicks(value, TimeSpan::TicksPerSecond, "DateTime::AddSeconds"));
}
DateTime DateTime::AddMinutes(double value) const {
  return AddTicks(ScaledTicks(value, TimeSpan::TicksPerMinute, "DateTime::AddMinutes"));
}
DateTime DateTime::AddHours(double value) const {
  return AddTicks(ScaledTicks(value, TimeSpan::TicksPerHour, "DateTime::AddHours"));
}
DateTime DateTime::AddDays(double value) const {
  // A day is a fixed 24 hours and may be fractional: 0.5 moves the time by 12 hours.
  return AddTicks(ScaledTicks(value, kTicksPerDay, "DateTime::AddDays"));
}

DateTime DateTime::AddMonths(int months) const {
  const Civil c = CivilFromTicks(ticks);
  // Counts months from year 0 in 64 bits, so no int argument can overflow it. January 2024 plus 1
  // gives 24289, which splits into year 2024 and remainder 1, February.
  const int64_t index = int64_t{c.year} * 12 + (c.month - 1) + months;
  // A negative index is mapped to a year the check below refuses, so index % 12 is never taken of
  // a negative number.
  const int64_t y = index >= 0 ? index / 12 : -1;
  if (y < 1 || y > 9999) {
    throw std::out_of_range("DateTime::AddMonths: " + std::to_string(months) +
                            " months leave the years 1..9999");
  }
  const int m = static_cast<int>(index % 12) + 1;
  // The day is cut to the length of the target month: 31 January 2024 plus one month is 29
  // February. Adding one month twice can therefore differ from adding two.
  const int d = std::min(c.day, DaysInMonth(static_cast<int>(y), m));
  return DateTime(DaysFromCivil(static_cast<int>(y), m, d) * kTicksPerDay + ticks % kTicksPerDay,
                  kind);
}

DateTime DateTime::AddYears(int years) const {
  // The bound keeps years * 12 within an int; AddMonths makes the exact range check. From 29
  // February 2024, one year leads to 28 February 2025.
  if (years < -10000 || years > 10000) {
    throw std::out_of_range("DateTime::AddYears: " + std::to_string(years) +
                            " years leave the years 1..9999");
  }
  return AddMonths(years * 12);
}

DateTime DateTime::ToLocalTime() const {
  if (kind == DateTimeKind::Local) return *this;
  // An Unspecified value is taken as UTC here, whereas ToUniversalTime takes it as local. The
  // offset is asked for without a date, so the same one applies to dates in any season.
  const int64_t t = ticks + DeviceClock::UtcOffset().ticks;
  // Like the usual library, a local time that would leave the range is clamped, not an error.
  return DateTime(std::clamp<int64_t>(t, 0, MaxTicks), DateTimeKind::Local);
}

DateTime DateTime::ToUniversalTime() const {
  if (kind == DateTimeKind::Utc) return *this;
  const int64_t t = ticks - DeviceClock::UtcOffset().ticks;
  // Clamping means that a value within one offset of either end may not survive a round trip to
  // local time and back.
  return DateTime(std::clamp<int64_t>(t, 0, MaxTicks), DateTimeKind::Utc);
}

int64_t DateTime::ToFileTimeUtc() const {
  // Only Local values are converted; Unspecified ones are taken as UTC already.
  const int64_t utc = kind == DateTimeKind::Local ? ToUniversalTime().ticks : ticks;
  if (utc < FileTimeEpochTicks) {
    throw std::out_of_range("DateTime::ToFileTimeUtc: " + ToString("o") +
                            " lies before 1601-01-01, where file times start");
  }
  return utc - FileTimeEpochTicks;
}

int64_t DateTime::ToFileTime() const {
  // Differs from ToFileTimeUtc for Unspecified values, which are converted as local here. The
  // converted value has kind Utc, so the offset is not applied twice.
  return ToUniversalTime().ToFileTimeUtc();
}

DateTime DateTime::FromFileTimeUtc(int64_t fileTime) {
  if (const std::optional<DateTime> date = TryFromFileTimeUtc(fileTime)) return *date;
  throw std::out_of_range("DateTime::FromFileTimeUtc: file time " + std::to_string(fileTime) +
                          " is out of range");
}

DateTime DateTime::FromFileTime(int64_t fileTime) {
  return FromFileTimeUtc(fileTime).ToLocalTime();
}

std::optional<DateTime> DateTime::TryFromFileTimeUtc(int64_t fileTime) {
  // Tests against the remaining room before adding, so even the largest int64 gives an empty
  // result and no overflow.
  if (fileTime < 0 || fileTime > MaxTicks - FileTimeEpochTicks) return std::nullopt;
  return DateTime(fileTime + FileTimeEpochTicks, DateTimeKind::Utc);
}

std::optional<DateTime> DateTime::TryFromFileTime(int64_t fileTime) {
  const std::optional<DateTime> utc = TryFromFileTimeUtc(fileTime);
  if (!utc) return std::nullopt;
  return utc->ToLocalTime();
}

int64_t DateTime::ToUnixSeconds() const {
  const int64_t utc = kind == DateTimeKind::Local ? ToUniversalTime().ticks : ticks;
  const int64_t d = utc - UnixEpochTicks;
  const int64_t q = d / TimeSpan::TicksPerSecond;
  // Division truncates toward zero, so times before 1970 are corrected to round down. One tick
  // before the epoch has quotient 0 and remainder -1, and gives -1.
  return (d % TimeSpan::TicksPerSecond < 0) ? q - 1 : q;
}

DateTime DateTime::FromUnixSeconds(int64_t seconds) {
  // The limits are the whole seconds from year 1 to year 9999, the lower one being
  // -62,135,596,800. Checking them first also keeps the multiplication below from overflowing.
  constexpr int64_t kMin = -UnixEpochTicks / TimeSpan::TicksPerSecond;
  constexpr int64_t kMax = (MaxTicks - UnixEpochTicks) / TimeSpan::TicksPerSecond;
  if (seconds < kMin || seconds > kMax) {
    throw std::out_of_range("DateTime::FromUnixSeconds: " + std::to_string(seconds) +
                            " seconds are out of range");
  }
  return DateTime(UnixEpochTicks + seconds * TimeSpan::TicksPerSecond, DateTimeKind::Utc);
}

std::optional<DateTime> DateTime::ParseHttpDate(std::string_view text) {
  // Tells three layouts apart as it reads: a comma after the day name rules out asctime, and a
  // dash after the day number then means RFC 850.
  Cursor c{text};
  c.skipSpaces();
  const std::string_view dayName = c.word();
  // Only needs to be some day name; it is not compared with the date that follows.
  if (!IsDayName(dayName)) return std::nullopt;
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  int64_t zone = 0;
  if (c.eat(',')) {
    c.skipSpaces();
    auto day = c.digits(1, 2);
    if (!day) return std::nullopt;
    d = *day;
    if (c.eat('-')) {
      // RFC 850: "Sunday, 06-Nov-94 08:49:37 GMT"
      auto month = MonthFromAbbrev(c.word());
      if (!month || !c.eat('-')) return std::nullopt;
      mo = *month;
      int count = 0;
      auto year = c.digits(2, 4, &count);
      // The reader accepts two to four digits, so a year of three has to be refused separately.
      if (!year || count == 3) return std::nullopt;
      // Two-digit years pivot at 70: 94 becomes 1994, 70 becomes 1970 and 69 becomes 2069.
      y = count == 2 ? (*year < 70 ? 2000 + *year : 1900 + *year) : *year;
    } else {
      // RFC 1123: "Sun, 06 Nov 1994 08:49:37 GMT"
      if (!c.eat(' ')) return std::nullopt;
      c.skipSpaces();
      auto month = MonthFromAbbrev(c.word());
      if (!month || !c.eat(' ')) return std::nullopt;
      c.skipSpaces();
      auto year = c.digits(4, 4);
      if (!year) return std::nullopt;
      mo = *month;
      y = *year;
    }
    if (!c.eat(' ')) return std::nullopt;
    c.skipSpaces();
    if (!ParseClock(c, h, mi, s) || !c.eat(' ')) return std::nullopt;
    c.skipSpaces();
    auto z = ParseHttpZone(c);
    if (!z) return std::nullopt;
    zone = *z;
  } else {
    // asctime: "Sun Nov  6 08:49:37 1994"
    if (!c.eat(' ')) return std::nullopt;
    c.skipSpaces();
    auto month = MonthFromAbbrev(c.word());
    if (!month || !c.eat(' ')) return std::nullopt;
    // A one-digit day is padded with a second space in this layout, which is skipped here. The
    // layout names no zone, so `zone` stays 0 and the time is taken as UTC.
    c.skipSpaces();
    auto day = c.digits(1, 2);
    if (!day || !c.eat(' ')) return std::nullopt;
    c.skipSpaces();
    if (!ParseClock(c, h, mi, s) || !c.eat(' ')) return std::nullopt;
    c.skipSpaces();
    auto year = c.digits(4, 4);
    if (!year) return std::nullopt;
    mo = *month;
    d = *day;
    y = *year;
  }
  c.skipSpaces();
  // Trailing spaces are allowed, but other leftover text makes the whole date invalid.
  if (!c.done()) return std::nullopt;
  // The zone is subtracted to reach UTC: 08:49:37 +0100 becomes 07:49:37.
  return Make(y, mo, d, h, mi, s, -zone, DateTimeKind::Utc);
}

std::optional<DateTime> DateTime::ParseIso8601(std::string_view text) {
  // Unlike the HTTP parser, this one skips no spaces, so surrounding blanks make it fail.
  Cursor c{text};
  auto y = c.digits(4, 4);
  if (!y || !c.eat('-')) return std::nullopt;
  auto mo = c.digits(2, 2);
  if (!mo || !c.eat('-')) return std::nullopt;
  auto d = c.digits(2, 2);
  if (!d) return std::nullopt;
  int h = 0, mi = 0, s = 0;
  int64_t fraction = 0;
  DateTimeKind kind = DateTimeKind::Unspecified;
  int64_t zone = 0;
  // A date alone is complete and means midnight of kind Unspecified. A zone is read only after a
  // time, so "2024-03-01Z" is refused.
  if (!c.done()) {
    if (!c.eat('T') && !c.eat(' ')) return std::nullopt;
    auto hh = c.digits(2, 2);
    if (!hh || !c.eat(':')) return std::nullopt;
    auto mm = c.digits(2, 2);
    if (!mm) return std::nullopt;
    h = *hh;
    mi = *mm;
    if (c.eat(':')) {
      auto ss = c.digits(2, 2);
      if (!ss) return std::nullopt;
      s = *ss;
      if (c.eat('.') || c.eat(',')) {
        // Up to 7 digits count; more are read and dropped.
        int n = 0;
        while (!c.done() && c.peek() >= '0' && c.peek() <= '9') {
          // Digits past the seventh are cut off, not rounded, which also keeps the number from
          // overflowing on long input.
          if (n < 7) fraction = fraction * 10 + (c.peek() - '0');
          ++n;
          ++c.i;
        }
        if (n == 0) return std::nullopt;
        // Scales a short fraction to ticks: ".25" is read as 25 and becomes 2,500,000.
        for (int k = n; k < 7; ++k) fraction *= 10;
      }
    }
    if (c.eat('Z') || c.eat('z')) {
      kind = DateTimeKind::Utc;
    } else if (c.peek() == '+' || c.peek() == '-') {
      const bool negative = c.peek() == '-';
      ++c.i;
      auto zh = c.digits(2, 2);
      if (!zh) return std::nullopt;
      // The colon is optional, so "+05:30" and "+0530" mean the same. The minutes are not, so
      // "+05" fails.
      c.eat(':');
      auto zm = c.digits(2, 2);
      if (!zm || *zh > 23 || *zm > 59) return std::nullopt;
      zone = *zh * TimeSpan::TicksPerHour + *zm * TimeSpan::TicksPerMinute;
      if (negative) zone = -zone;
      // Once the offset is applied the value is UTC, and the offset itself is not kept.
      kind = DateTimeKind::Utc;
    }
    if (!c.done()) return std::nullopt;
  }
  // The zone can move the date as well: 2024-03-01T00:30+01:00 becomes 23:30 on 29 February in
  // UTC.
  return Make(*y, *mo, *d, h, mi, s, fraction - zone, kind);
}

std::string DateTime::ToString(std::string_view format) const {
  if (format.empty()) format = "G";
  DateTime value = *this;
  // A single character is always a standard format, so "d" is the short date and not the day
  // number.
  if (format.size() == 1) {
    const std::string_view standard = StandardFormat(format[0]);
    if (standard.empty()) {
      throw std::invalid_argument("DateTime::ToString: \"" + std::string(format) +
                                  "\" is not a known standard format");
    }
    // The HTTP form names GMT, so a local value is shown in UTC.
    if ((format[0] == 'r' || format[0] == 'R') && kind == DateTimeKind::Local) {
      value = ToUniversalTime();
    }
    format = standard;
  }
  // Taken from `value`, not from this object, because the HTTP form may have shifted the time to
  // UTC and with it the date.
  const Civil civil = CivilFromTicks(value.ticks);
  std::string out;
  size_t i = 0;
  // Counts how often the character at `i` repeats, without moving `i`.
  const auto run = [&](char ch) {
    size_t n = 1;
    while (i + n < format.size() && format[i + n] == ch) ++n;
    return static_cast<int>(n);
  };
  // Each case sets n to the number of format characters it used up, and the step at the bottom
  // skips them. As n is at least 1, the loop always ends.
  while (i < format.size()) {
    const char ch = format[i];
    int n = 1;
    switch (ch) {
      case 'y':
        n = run(ch);
        // For the year 2005, "y" gives 5, "yy" gives 05, and "yyy" or longer gives at least the
        // full 2005.
        if (n == 1) out += std::to_string(civil.year % 100);
        else if (n == 2) out += Pad(civil.year % 100, 2);
        else out += Pad(civil.year, n);
        break;
      case 'M':
        n = run(ch);
        if (n <= 2) out += Pad(civil.month, n);
        else if (n == 3) out += std::string(kMonthNames[static_cast<size_t>(civil.month - 1)], 3);
        else out += kMonthNames[static_cast<size_t>(civil.month - 1)];
        break;
      case 'd':
        n = run(ch);
        if (n <= 2) out += Pad(civil.day, n);
        else if (n == 3) out += std::string(kDayNames[static_cast<size_t>(value.DayOfWeek())], 3);
        else out += kDayNames[static_cast<size_t>(value.DayOfWeek())];
        break;
      case 'H':
        // Capped at two, so a longer run starts a new token: at nine o'clock "HHH" prints "09" and
        // then "9".
        n = std::min(run(ch), 2);
        out += Pad(value.Hour(), n);
        break;
      case 'h': {
        n = std::min(run(ch), 2);
        const int h12 = value.Hour() % 12;
        // Midnight and noon both show as 12, and 13 o'clock as 1.
        out += Pad(h12 == 0 ? 12 : h12, n);
        break;
      }
      case 'm':
        n = std::min(run(ch), 2);
        out += Pad(value.Minute(), n);
        break;
      case 's':
        n = std::min(run(ch), 2);
        out += Pad(value.Second(), n);
        break;
      case 'f':
      case 'F': {
        n = run(ch);
        if (n > 7) {
          throw std::invalid_argument("DateTime::ToString: more than 7 '" + std::string(1, ch) +
                                      "' in \"" + std::string(format) + "\"");
        }
        int64_t frac = value.ticks % TimeSpan::TicksPerSecond;
        // Cuts digits off instead of rounding, so .1299999 shown with two digits is "12" and never
        // carries into the seconds.
        for (int k = n; k < 7; ++k) frac /= 10;
        std::string digits = Pad(frac, n);
        if (ch == 'F') {
          while (!digits.empty() && digits.back() == '0') digits.pop_back();
          // With no digits left the point before them goes too, so "ss.FFF" on a whole second
          // prints only the seconds.
          if (digits.empty() && !out.empty() && out.back() == '.') out.pop_back();
        }
        out += digits;
        break;
      }
      case 't':
        n = run(ch);
        out += value.Hour() < 12 ? (n == 1 ? "A" : "AM") : (n == 1 ? "P" : "PM");
        break;
      case 'K':
        // An Unspecified value prints nothing here, while the "z" tokens still show the device's
        // offset for it.
        if (value.kind == DateTimeKind::Utc) out += 'Z';
        else if (value.kind == DateTimeKind::Local) out += OffsetText(DeviceClock::UtcOffset(), 3);
        break;
      case 'z':
        n = std::min(run(ch), 3);
        out += OffsetText(ShownOffset(value), n);
        break;
      case '\'':
      case '"': {
        // Text runs to the next mark of the same sort, so one sort of quote may hold the other. It
        // is copied as it stands, and n covers both marks.
        const size_t close = format.find(ch, i + 1);
        if (close == std::string_view::npos) {
          throw std::invalid_argument("DateTime::ToString: unclosed quote at " + std::to_string(i) +
                                      " in \"" + std::string(format) + "\"");
        }
        out.append(format.substr(i + 1, close - i - 1));
        n = static_cast<int>(close - i + 1);
        break;
      }
      case '\\':
        if (i + 1 >= format.size()) {
          throw std::invalid_argument("DateTime::ToString: a lone '\\' ends \"" +
                                      std::string(format) + "\"");
        }
        out += format[i + 1];
        n = 2;
        break;
      case '%':
        // "%d" is the day token alone, not the standard format "d".
        n = 1;
        break;
      default:
        // Separators such as '/' and ':' end up here and are copied literally, whatever the
        // locale.
        out += ch;
        break;
    }
    i += static_cast<size_t>(n);
  }
  return out;
}

}  // namespace engine
