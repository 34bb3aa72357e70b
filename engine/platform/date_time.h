#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A duration in ticks of 100 ns.
struct TimeSpan {
  static constexpr int64_t TicksPerMillisecond = 10'000;
  static constexpr int64_t TicksPerSecond = 10'000'000;
  static constexpr int64_t TicksPerMinute = 60 * TicksPerSecond;
  static constexpr int64_t TicksPerHour = 60 * TicksPerMinute;
  static constexpr int64_t TicksPerDay = 24 * TicksPerHour;

  int64_t ticks = 0;

  constexpr TimeSpan() = default;
  constexpr explicit TimeSpan(int64_t t) : ticks(t) {}
  // Days, hours, minutes, seconds (and milliseconds) added up.
  constexpr TimeSpan(int h, int m, int s)
      : ticks(h * TicksPerHour + m * TicksPerMinute + s * TicksPerSecond) {}
  constexpr TimeSpan(int d, int h, int m, int s, int ms = 0)
      : ticks(d * TicksPerDay + h * TicksPerHour + m * TicksPerMinute + s * TicksPerSecond +
              ms * TicksPerMillisecond) {}

  // Rounded to the nearest millisecond, as the usual date library does.
  static TimeSpan FromMilliseconds(double value);
  static TimeSpan FromSeconds(double value);
  static TimeSpan FromMinutes(double value);
  static TimeSpan FromHours(double value);
  static TimeSpan FromDays(double value);
  static constexpr TimeSpan FromTicks(int64_t t) { return TimeSpan(t); }
  static constexpr TimeSpan Zero() { return TimeSpan(0); }

  // Components, truncated toward zero (a negative span has negative components).
  constexpr int Days() const { return static_cast<int>(ticks / TicksPerDay); }
  constexpr int Hours() const { return static_cast<int>((ticks / TicksPerHour) % 24); }
  constexpr int Minutes() const { return static_cast<int>((ticks / TicksPerMinute) % 60); }
  constexpr int Seconds() const { return static_cast<int>((ticks / TicksPerSecond) % 60); }
  constexpr int Milliseconds() const {
    return static_cast<int>((ticks / TicksPerMillisecond) % 1000);
  }
  constexpr int64_t Ticks() const { return ticks; }

  constexpr double TotalDays() const { return static_cast<double>(ticks) / TicksPerDay; }
  constexpr double TotalHours() const { return static_cast<double>(ticks) / TicksPerHour; }
  constexpr double TotalMinutes() const { return static_cast<double>(ticks) / TicksPerMinute; }
  constexpr double TotalSeconds() const { return static_cast<double>(ticks) / TicksPerSecond; }
  constexpr double TotalMilliseconds() const {
    return static_cast<double>(ticks) / TicksPerMillisecond;
  }

  constexpr TimeSpan Duration() const { return TimeSpan(ticks < 0 ? -ticks : ticks); }

  constexpr TimeSpan operator+(TimeSpan o) const { return TimeSpan(ticks + o.ticks); }
  constexpr TimeSpan operator-(TimeSpan o) const { return TimeSpan(ticks - o.ticks); }
  constexpr TimeSpan operator-() const { return TimeSpan(-ticks); }
  constexpr TimeSpan& operator+=(TimeSpan o) {
    ticks += o.ticks;
    return *this;
  }
  constexpr TimeSpan& operator-=(TimeSpan o) {
    ticks -= o.ticks;
    return *this;
  }
  constexpr auto operator<=>(const TimeSpan&) const = default;

  // "[-][d.]hh:mm:ss[.fffffff]"
  std::string ToString() const;
  // The text ToString writes, read back: "[-][d.]hh:mm[:ss[.f..fffffff]]" or "[-]d" (whole
  // days), blanks around allowed; hours 0-23, minutes and seconds 0-59, at most seven digits of
  // fraction, at most 10,675,199 days. Throws std::invalid_argument naming the text for anything
  // else.
  static TimeSpan Parse(std::string_view text);
  static std::optional<TimeSpan> TryParse(std::string_view text);
};

enum class DateTimeKind { Unspecified, Utc, Local };

enum class DayOfWeek { Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

// A calendar moment: ticks of 100 ns since 0001-01-01 00:00 in the proleptic Gregorian calendar,
// years 1 to 9999. Local time is UTC plus DeviceClock::UtcOffset(); no OS time zone or locale is
// read anywhere. Comparisons look at the ticks only, not the kind. Out-of-range values throw
// std::out_of_range; a bad format throws std::invalid_argument.
struct DateTime {
  static constexpr int64_t MaxTicks = 3'155'378'975'999'999'999;
  static constexpr int64_t UnixEpochTicks = 621'355'968'000'000'000;      // 1970-01-01
  static constexpr int64_t FileTimeEpochTicks = 504'911'232'000'000'000;  // 1601-01-01

  int64_t ticks = 0;
  DateTimeKind kind = DateTimeKind::Unspecified;

  constexpr DateTime() = default;
  explicit DateTime(int64_t t, DateTimeKind k = DateTimeKind::Unspecified);
  DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
           int millisecond = 0, DateTimeKind k = DateTimeKind::Unspecified);
  DateTime(int year, int month, int day, int hour, int minute, int second, DateTimeKind k)
      : DateTime(year, month, day, hour, minute, second, 0, k) {}

  static DateTime MinValue() { return DateTime(int64_t{0}); }
  static DateTime MaxValue() { return DateTime(MaxTicks); }
  static bool IsLeapYear(int year);
  static int DaysInMonth(int year, int month);

  int Year() const;
  int Month() const;
  int Day() const;
  int Hour() const;
  int Minute() const;
  int Second() const;
  int Millisecond() const;
  int DayOfYear() const;  // 1-based
  int DayOfWeek() const;  // 0 Sunday ... 6 Saturday (see engine::DayOfWeek)
  int64_t Ticks() const { return ticks; }
  DateTimeKind Kind() const { return kind; }
  DateTime Date() const;  // midnight of the same day, same kind
  TimeSpan TimeOfDay() const;

  DateTime AddTicks(int64_t value) const;
  DateTime AddMilliseconds(double value) const;
  DateTime AddSeconds(double value) const;
  DateTime AddMinutes(double value) const;
  DateTime AddHours(double value) const;
  DateTime AddDays(double value) const;
  DateTime AddMonths(int months) const;  // day clamped to the month's length
  DateTime AddYears(int years) const;
  DateTime Add(TimeSpan span) const { return AddTicks(span.ticks); }

  TimeSpan operator-(const DateTime& o) const { return TimeSpan(ticks - o.ticks); }
  DateTime operator+(TimeSpan span) const { return AddTicks(span.ticks); }
  DateTime operator-(TimeSpan span) const { return AddTicks(-span.ticks); }
  bool operator==(const DateTime& o) const { return ticks == o.ticks; }
  auto operator<=>(const DateTime& o) const { return ticks <=> o.ticks; }

  // Unspecified counts as UTC here; a Local value is turned into UTC first.
  DateTime ToLocalTime() const;
  // Unspecified counts as local here, a Utc value stays.
  DateTime ToUniversalTime() const;
  static DateTime SpecifyKind(DateTime value, DateTimeKind k) { return DateTime(value.ticks, k); }

  // 100 ns since 1601-01-01 UTC. A Local value is converted to UTC first; Unspecified counts as
  // UTC. Throws std::out_of_range before 1601.
  int64_t ToFileTimeUtc() const;
  // Like ToFileTimeUtc, but Unspecified counts as local.
  int64_t ToFileTime() const;
  // Throw std::out_of_range for a file time that is no date (below 0 or past 9999-12-31).
  static DateTime FromFileTimeUtc(int64_t fileTime);  // kind Utc
  static DateTime FromFileTime(int64_t fileTime);     // kind Local
  // The same dates, nullopt where the throwing forms throw (for file times read from files).
  static std::optional<DateTime> TryFromFileTimeUtc(int64_t fileTime);
  static std::optional<DateTime> TryFromFileTime(int64_t fileTime);
  // Whole seconds since 1970-01-01 UTC (floored); same kind rule as ToFileTimeUtc.
  int64_t ToUnixSeconds() const;
  static DateTime FromUnixSeconds(int64_t seconds);  // kind Utc

  // RFC 1123 "Sun, 06 Nov 1994 08:49:37 GMT", RFC 850 "Sunday, 06-Nov-94 08:49:37 GMT" and
  // asctime "Sun Nov  6 08:49:37 1994". The weekday is not checked against the date. Kind Utc.
  static std::optional<DateTime> ParseHttpDate(std::string_view text);
  // "yyyy-MM-dd", optionally followed by 'T' or ' ' and "HH:mm[:ss[.fraction]]" and an optional
  // 'Z' or "+hh:mm" / "-hh:mm" / "+hhmm". With a zone the result is Utc, without it Unspecified.
  static std::optional<DateTime> ParseIso8601(std::string_view text);

  // Custom format tokens: yyyy yy y MMMM MMM MM M dddd ddd dd d HH H hh h mm m ss s f..fffffff
  // F..FFFFFFF tt t K zzz zz z, ':' '/' as themselves, 'quoted' and "quoted" literals, \c for one
  // character, %c for a lone token. English month and day names. A one-letter format is a
  // standard one: d "MM/dd/yyyy", D "dddd, dd MMMM yyyy", t "HH:mm", T "HH:mm:ss",
  // g "MM/dd/yyyy HH:mm", G "MM/dd/yyyy HH:mm:ss", s "yyyy-MM-ddTHH:mm:ss",
  // u "yyyy-MM-dd HH:mm:ssZ", o/O round trip, r/R "ddd, dd MMM yyyy HH:mm:ss GMT" (a Local
  // value in UTC). An unknown one-letter format throws std::invalid_argument.
  std::string ToString(std::string_view format) const;
  std::string ToString() const { return ToString("G"); }
};

}  // namespace engine
