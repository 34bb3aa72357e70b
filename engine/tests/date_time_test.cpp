/*
 * Pins down DateTime and TimeSpan through literal cases: calendar fields, checked arithmetic,
 * conversion between local time and UTC, file times and Unix seconds, and reading and writing
 * text. Both types rest on a tick count with 10,000 ticks to the millisecond, so many tests
 * compare ticks or whole values rather than fields. Local conversions read their offset from
 * DeviceClock, which is static state, so a test sets the offset before it converts and the fixture
 * clears it afterwards. Equality of two dates ignores their kind, which is why kind has its own
 * expectation wherever it matters.
 */
#include <gtest/gtest.h>
#include <cstdint>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/platform/date_time.h"
#include "engine/platform/device_clock.h"

namespace engine {
namespace {

// Resets the clock on both sides of a test: before, so an offset left by earlier code in the
// process cannot shift a result, and after, so an offset set here does not leak out.
class DateTimeTest : public ::testing::Test {
 protected:
  void SetUp() override { DeviceClock::Reset(); }
  void TearDown() override { DeviceClock::Reset(); }
};

TEST_F(DateTimeTest, CalendarComponents) {
  struct Case {
    int y, mo, d, h, mi, s, ms;
    int dayOfYear;
    int dayOfWeek;
  };
  // Weekdays count from 0 for Sunday, so Thursday 1 January 2026 is 4. Days of the year count from
  // 1: 6 November 1994 is 304 days for January to October plus 6, giving 310. The first and last
  // rows are the ends of the supported years, 1 and 9999.
  const std::vector<Case> cases = {
      {1, 1, 1, 0, 0, 0, 0, 1, 1},            // a Monday
      {1994, 11, 6, 8, 49, 37, 0, 310, 0},    // a Sunday
      {2000, 2, 29, 23, 59, 59, 999, 60, 2},  // leap day of a century leap year
      {2024, 12, 31, 12, 0, 0, 0, 366, 2},
      {2026, 1, 1, 12, 0, 0, 0, 1, 4},
      {9999, 12, 31, 23, 59, 59, 999, 365, 5},
  };
  for (const Case& c : cases) {
    const DateTime t(c.y, c.mo, c.d, c.h, c.mi, c.s, c.ms);
    SCOPED_TRACE(t.ToString("o"));
    EXPECT_EQ(t.Year(), c.y);
    EXPECT_EQ(t.Month(), c.mo);
    EXPECT_EQ(t.Day(), c.d);
    EXPECT_EQ(t.Hour(), c.h);
    EXPECT_EQ(t.Minute(), c.mi);
    EXPECT_EQ(t.Second(), c.s);
    EXPECT_EQ(t.Millisecond(), c.ms);
    EXPECT_EQ(t.DayOfYear(), c.dayOfYear);
    EXPECT_EQ(t.DayOfWeek(), c.dayOfWeek);
    // Date and TimeOfDay must split the value without loss: midnight of the same day, and the span
    // since that midnight.
    EXPECT_EQ(t.Date(), DateTime(c.y, c.mo, c.d));
    EXPECT_EQ(t.TimeOfDay(), TimeSpan(0, c.h, c.mi, c.s, c.ms));
  }
  EXPECT_EQ(DateTime(1970, 1, 1).ticks, DateTime::UnixEpochTicks);
  EXPECT_EQ(DateTime(1601, 1, 1).ticks, DateTime::FileTimeEpochTicks);
  // The last millisecond of 9999 still holds 10,000 ticks, so the largest date lies 9,999 ticks
  // after .999. One tick more has to throw, as the next test checks.
  EXPECT_EQ(DateTime::MaxValue(), DateTime(9999, 12, 31, 23, 59, 59, 999).AddTicks(9999));
}

TEST_F(DateTimeTest, InvalidDatesThrowNamingTheField) {
  struct Case {
    int y, mo, d, h;
    // A piece of text that must occur in the exception's message. An hour of 24 is reported under
    // "time", not under a word of its own for the hour.
    const char* word;
  };
  const std::vector<Case> cases = {
      {2023, 2, 29, 0, "day"}, {1900, 2, 29, 0, "day"},  {2026, 13, 1, 0, "month"},
      {0, 1, 1, 0, "year"},    {10000, 1, 1, 0, "year"}, {2026, 1, 1, 24, "time"},
  };
  for (const Case& c : cases) {
    try {
      // The temporary is built just for its exception; the next line is reached if the constructor
      // accepts the values.
      DateTime(c.y, c.mo, c.d, c.h);
      ADD_FAILURE() << c.y << "-" << c.mo << "-" << c.d << " " << c.h << " did not throw";
    } catch (const std::out_of_range& e) {
      EXPECT_NE(std::string(e.what()).find(c.word), std::string::npos) << e.what();
    }
  }
  // The explicit int64_t selects the constructor that takes a tick count, and a negative count is
  // refused.
  EXPECT_THROW(DateTime(int64_t{-1}), std::out_of_range);
  EXPECT_THROW(DateTime::MaxValue().AddTicks(1), std::out_of_range);
  EXPECT_THROW(DateTime::MinValue().AddSeconds(-1), std::out_of_range);
}

TEST_F(DateTimeTest, LeapYearsAndMonthLengths) {
  // 2000 divides by 400 and is a leap year; 1900 divides by 100 but not by 400 and is not.
  EXPECT_TRUE(DateTime::IsLeapYear(2000));
  EXPECT_TRUE(DateTime::IsLeapYear(2024));
  EXPECT_FALSE(DateTime::IsLeapYear(1900));
  EXPECT_FALSE(DateTime::IsLeapYear(2026));
  EXPECT_EQ(DateTime::DaysInMonth(2024, 2), 29);
  EXPECT_EQ(DateTime::DaysInMonth(2026, 2), 28);
  EXPECT_EQ(DateTime::DaysInMonth(2026, 4), 30);
  EXPECT_EQ(DateTime::DaysInMonth(2026, 12), 31);
  // Months count from 1, so 0 must be refused rather than used to look up a length.
  EXPECT_THROW(DateTime::DaysInMonth(2026, 0), std::out_of_range);
}

TEST_F(DateTimeTest, TimeSpanComponentsTruncateTowardZero) {
  // Five arguments are days, hours, minutes, seconds and milliseconds. Four leave out the
  // milliseconds, and three start at the hours.
  const TimeSpan span(1, 2, 3, 4, 5);
  EXPECT_EQ(span.Days(), 1);
  EXPECT_EQ(span.Hours(), 2);
  EXPECT_EQ(span.Minutes(), 3);
  EXPECT_EQ(span.Seconds(), 4);
  EXPECT_EQ(span.Milliseconds(), 5);
  EXPECT_DOUBLE_EQ(span.TotalHours(), 26.0 + 3.0 / 60 + 4.0 / 3600 + 0.005 / 3600);

  // Truncation gives all the parts the sign of the span, so they add back to it: -60 s, -30 s and
  // -0.5 s make -90.5 s. Rounding down would give -2 minutes and a positive remainder.
  const TimeSpan negative = TimeSpan::FromSeconds(-90.5);
  EXPECT_EQ(negative.Days(), 0);
  EXPECT_EQ(negative.Minutes(), -1);
  EXPECT_EQ(negative.Seconds(), -30);
  EXPECT_EQ(negative.Milliseconds(), -500);
  EXPECT_DOUBLE_EQ(negative.TotalSeconds(), -90.5);
  EXPECT_EQ(-negative, TimeSpan::FromSeconds(90.5));
  EXPECT_EQ(negative.Duration(), TimeSpan::FromSeconds(90.5));
  // The sign is written once, in front. A fraction takes seven digits, one tick being the last
  // digit, and a zero fraction or a zero day count is left out.
  EXPECT_EQ(negative.ToString(), "-00:01:30.5000000");
  EXPECT_EQ(TimeSpan(2, 3, 4, 5).ToString(), "2.03:04:05");
}

TEST_F(DateTimeTest, TimeSpanTextReadsBackWhatItWrites) {
  // The span of 123,456,789 ticks is 12.3456789 s, so it needs all seven fraction digits to
  // survive the trip. The ten-day span checks that a day count is written even when the rest is
  // zero.
  for (const TimeSpan span :
       {TimeSpan(), TimeSpan(2, 3, 4, 5) + TimeSpan::FromMilliseconds(500), TimeSpan(0, 5, 0),
        TimeSpan::FromSeconds(-90.5), TimeSpan(int64_t{123'456'789}), TimeSpan(10, 0, 0, 0)}) {
    SCOPED_TRACE(span.ToString());
    EXPECT_EQ(TimeSpan::Parse(span.ToString()), span);
  }
  EXPECT_EQ(TimeSpan::Parse("2.03:04:05.5000000").ToString(), "2.03:04:05.5000000");
  // Blanks around the text are ignored, and two parts mean hours and minutes, not minutes and
  // seconds.
  EXPECT_EQ(TimeSpan::Parse(" 01:30 "), TimeSpan(1, 30, 0));
  // A number with no colon counts days, so "3" is 72 hours.
  EXPECT_EQ(TimeSpan::Parse("3"), TimeSpan(3, 0, 0, 0));
  EXPECT_EQ(TimeSpan::Parse("00:00:01.25"), TimeSpan::FromMilliseconds(1250));
  // Hours stop at 23 and minutes and seconds at 59, with no carry into the next unit. Eight
  // fraction digits are finer than a tick. The last text is well formed, but 99,999,999 days is
  // about 8.6e19 ticks, more than an int64_t can hold.
  for (const char* bad : {"", "-", "1.", "24:00:00", "00:60:00", "00:00:60", "1:2:3:4", "ab",
                          "00:00:00.12345678", "1.2.03:00", "99999999.00:00:00"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(TimeSpan::TryParse(bad).has_value());
    EXPECT_THROW(TimeSpan::Parse(bad), std::invalid_argument);
  }
}

TEST_F(DateTimeTest, TimeSpanFromDoublesRoundsToMilliseconds) {
  EXPECT_EQ(TimeSpan::FromMilliseconds(0.4).ticks, 0);
  // Rounding goes to the nearest whole millisecond, so 0.6 ms becomes 10,000 ticks, not 6,000, and
  // -0.6 ms becomes -10,000. Truncation would turn both into zero.
  EXPECT_EQ(TimeSpan::FromMilliseconds(0.6).ticks, TimeSpan::TicksPerMillisecond);
  EXPECT_EQ(TimeSpan::FromMilliseconds(-0.6).ticks, -TimeSpan::TicksPerMillisecond);
  EXPECT_EQ(TimeSpan::FromMinutes(1.5), TimeSpan::FromSeconds(90));
  EXPECT_EQ(TimeSpan::FromHours(36), TimeSpan(1, 12, 0, 0));
  EXPECT_EQ(TimeSpan::FromDays(0.5), TimeSpan(12, 0, 0));
  // Converting a double this large to int64_t is undefined in C++, so the range has to be checked
  // before the conversion.
  EXPECT_THROW(TimeSpan::FromDays(1e300), std::out_of_range);
}

TEST_F(DateTimeTest, ArithmeticCrossesMonthAndYearEnds) {
  const DateTime newYearsEve(2025, 12, 31, 23, 30, 0);
  EXPECT_EQ(newYearsEve.AddMinutes(45), DateTime(2026, 1, 1, 0, 15, 0));
  // 31 days reach 31 January, 28 more reach 28 February, and the 60th is 1 March, as 2026 is not a
  // leap year.
  EXPECT_EQ(newYearsEve.AddDays(60), DateTime(2026, 3, 1, 23, 30, 0));
  EXPECT_EQ(DateTime(2026, 3, 1).AddHours(-1), DateTime(2026, 2, 28, 23, 0, 0));
  // A day the target month lacks is pulled back to that month's last day: 31 January plus a month
  // gives 29 February in 2024. The next line does the same for a year step out of a leap day.
  EXPECT_EQ(DateTime(2024, 1, 31).AddMonths(1), DateTime(2024, 2, 29));
  EXPECT_EQ(DateTime(2024, 2, 29).AddYears(1), DateTime(2025, 2, 28));
  // Going back 12 months gives January 2025, and the 13th crosses the year end to December 2024.
  EXPECT_EQ(DateTime(2026, 1, 15).AddMonths(-13), DateTime(2024, 12, 15));

  const DateTime a(2026, 1, 2, 6, 0, 0);
  const DateTime b(2026, 1, 1, 12, 0, 0);
  EXPECT_EQ(a - b, TimeSpan(18, 0, 0));
  EXPECT_EQ(b - a, -TimeSpan(18, 0, 0));
  EXPECT_EQ(b + TimeSpan(18, 0, 0), a);
  EXPECT_EQ(a - TimeSpan(18, 0, 0), b);
  EXPECT_LT(b, a);
  EXPECT_GE(a, b);
  // Kind does not take part in comparisons.
  EXPECT_EQ(DateTime(2026, 1, 1, 0, 0, 0, DateTimeKind::Utc), DateTime(2026, 1, 1));
}

TEST_F(DateTimeTest, LocalAndUniversalUseTheClockOffset) {
  // Two hours ahead of UTC puts 23:00 on 1 January at 01:00 on the 2nd, so the date has to roll
  // over with the hour.
  DeviceClock::SetUtcOffset(TimeSpan(2, 0, 0));
  const DateTime utc(2026, 1, 1, 23, 0, 0, DateTimeKind::Utc);
  const DateTime local = utc.ToLocalTime();
  EXPECT_EQ(local.kind, DateTimeKind::Local);
  EXPECT_EQ(local, DateTime(2026, 1, 2, 1, 0, 0));
  // Converting a value that is already local must not add the offset a second time; the UTC value
  // below is checked for the same.
  EXPECT_EQ(local.ToLocalTime(), local);
  EXPECT_EQ(local.ToUniversalTime(), utc);
  EXPECT_EQ(local.ToUniversalTime().kind, DateTimeKind::Utc);
  EXPECT_EQ(utc.ToUniversalTime(), utc);

  // Unspecified counts as UTC going to local, as local going to UTC.
  const DateTime plain(2026, 1, 1, 12, 0, 0);
  // The same noon moves in opposite directions: read as UTC it becomes 14:00 local, read as local
  // it becomes 10:00 UTC.
  EXPECT_EQ(plain.ToLocalTime(), DateTime(2026, 1, 1, 14, 0, 0));
  EXPECT_EQ(plain.ToUniversalTime(), DateTime(2026, 1, 1, 10, 0, 0));
}

TEST_F(DateTimeTest, FileTimesAndUnixSeconds) {
  const DateTime noon(2026, 1, 1, 12, 0, 0, DateTimeKind::Utc);
  const int64_t unix = 1'767'268'800;
  // File times count ticks from 1601 and Unix seconds from 1970. The constant is the 134,774 days
  // between the two, at 864,000,000,000 ticks a day.
  const int64_t fileTime = unix * TimeSpan::TicksPerSecond + 116'444'736'000'000'000;
  EXPECT_EQ(noon.ToUnixSeconds(), unix);
  EXPECT_EQ(noon.ToFileTimeUtc(), fileTime);
  EXPECT_EQ(DateTime::FromUnixSeconds(unix), noon);
  EXPECT_EQ(DateTime::FromUnixSeconds(unix).kind, DateTimeKind::Utc);
  EXPECT_EQ(DateTime::FromFileTimeUtc(fileTime), noon);
  EXPECT_EQ(DateTime::FromFileTimeUtc(fileTime).kind, DateTimeKind::Utc);
  EXPECT_EQ(DateTime(1601, 1, 1, 0, 0, 0, DateTimeKind::Utc).ToFileTimeUtc(), 0);
  // Half a second before 1970 is second -1: the count rounds down. Truncating toward zero would
  // give 0, the same as the first second after the epoch.
  EXPECT_EQ(DateTime(1969, 12, 31, 23, 59, 59, 500, DateTimeKind::Utc).ToUnixSeconds(), -1);

  // Five hours behind UTC, 07:00 local is the same instant as noon UTC, so all the conversions
  // below must arrive at one file time.
  DeviceClock::SetUtcOffset(TimeSpan(-5, 0, 0));
  const DateTime local(2026, 1, 1, 7, 0, 0, DateTimeKind::Local);
  EXPECT_EQ(local.ToFileTimeUtc(), fileTime);
  EXPECT_EQ(local.ToUnixSeconds(), unix);
  // With no kind set, the method decides how the value is read: ToFileTime takes it as local and
  // ToFileTimeUtc as UTC. Hence 07:00 here and 12:00 on the next line give the same number.
  EXPECT_EQ(DateTime(2026, 1, 1, 7, 0, 0).ToFileTime(), fileTime);
  EXPECT_EQ(DateTime(2026, 1, 1, 12, 0, 0).ToFileTimeUtc(), fileTime);
  const DateTime back = DateTime::FromFileTime(fileTime);
  EXPECT_EQ(back.kind, DateTimeKind::Local);
  EXPECT_EQ(back, local);

  // This date lies a day before file time zero, and a negative file time is refused in both
  // directions.
  EXPECT_THROW(DateTime(1600, 12, 31, 0, 0, 0, DateTimeKind::Utc).ToFileTimeUtc(),
               std::out_of_range);
  EXPECT_THROW(DateTime::FromFileTimeUtc(-1), std::out_of_range);
}

TEST_F(DateTimeTest, OnlyFileTimesFrom1601To9999AreDates) {
  // With a positive offset, the local time of the largest file time would run three hours past the
  // end of 9999. A value is expected all the same, so the range applies to the file time and not
  // to the shifted result.
  DeviceClock::SetUtcOffset(TimeSpan(3, 0, 0));
  const int64_t largest = DateTime::MaxTicks - DateTime::FileTimeEpochTicks;
  const int64_t noon = DateTime(2026, 1, 1, 12, 0, 0, DateTimeKind::Utc).ToFileTimeUtc();
  struct Case {
    int64_t fileTime;
    bool date;
  };
  // Both edges are tried from either side. INT64_MAX plus the 1601 epoch would overflow, so the
  // limit has to be compared before the epoch is added.
  const Case cases[] = {{-1, false},     {INT64_MIN, false},   {0, true},         {noon, true},
                        {largest, true}, {largest + 1, false}, {INT64_MAX, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fileTime);
    const std::optional<DateTime> utc = DateTime::TryFromFileTimeUtc(c.fileTime);
    const std::optional<DateTime> local = DateTime::TryFromFileTime(c.fileTime);
    // These assertions end the test on a mismatch, because the lines after them dereference both
    // optionals.
    ASSERT_EQ(utc.has_value(), c.date);
    ASSERT_EQ(local.has_value(), c.date);
    if (!c.date) {
      // Where the Try form returns nothing, the throwing form must throw, so the two cannot drift
      // apart on what counts as a date.
      EXPECT_THROW(DateTime::FromFileTimeUtc(c.fileTime), std::out_of_range);
      EXPECT_THROW(DateTime::FromFileTime(c.fileTime), std::out_of_range);
      continue;
    }
    // The same dates, kinds and ticks as the throwing forms.
    EXPECT_EQ(utc->ticks, DateTime::FromFileTimeUtc(c.fileTime).ticks);
    EXPECT_EQ(utc->kind, DateTimeKind::Utc);
    EXPECT_EQ(local->ticks, DateTime::FromFileTime(c.fileTime).ticks);
    EXPECT_EQ(local->kind, DateTimeKind::Local);
    EXPECT_EQ(utc->ToFileTimeUtc(), c.fileTime);
  }
  EXPECT_EQ(*DateTime::TryFromFileTimeUtc(0), DateTime(1601, 1, 1, 0, 0, 0, DateTimeKind::Utc));
  EXPECT_EQ(DateTime::TryFromFileTimeUtc(largest)->Year(), 9999);
}

TEST_F(DateTimeTest, ParsesTheThreeHttpDateForms) {
  const DateTime expected(1994, 11, 6, 8, 49, 37, DateTimeKind::Utc);
  // After the three standard forms come looser ones: names and zone in any case, a one-digit day,
  // and a numeric offset. 09:49:37 at +0100 is one hour earlier in UTC, which gives the same
  // instant.
  for (const char* text : {"Sun, 06 Nov 1994 08:49:37 GMT", "Sunday, 06-Nov-94 08:49:37 GMT",
                           "Sun Nov  6 08:49:37 1994", "sun, 6 nov 1994 08:49:37 utc",
                           "Sun, 06 Nov 1994 09:49:37 +0100"}) {
    const auto parsed = DateTime::ParseHttpDate(text);
    ASSERT_TRUE(parsed.has_value()) << text;
    EXPECT_EQ(*parsed, expected) << text;
    EXPECT_EQ(parsed->kind, DateTimeKind::Utc) << text;
  }
  // A two-digit year gets its century from its value: 30 is read as 2030, while 94 above is read
  // as 1994.
  EXPECT_EQ(DateTime::ParseHttpDate("Tuesday, 01-Jan-30 00:00:00 GMT"), DateTime(2030, 1, 1));
  // The comma form needs its zone, although the form that ends in the year has none. Days that
  // don't exist, unknown names and text left over after the zone are refused as well.
  for (const char* bad : {"", "Sun, 31 Feb 1994 08:49:37 GMT", "Sun, 06 Nov 1994 24:49:37 GMT",
                          "Sun, 06 Nov 1994 08:49:37", "Sun, 06 Nov 1994 08:49:37 GMT junk",
                          "Sun, 06 Foo 1994 08:49:37 GMT", "Noday, 06 Nov 1994 08:49:37 GMT",
                          "1994-11-06T08:49:37Z"}) {
    EXPECT_FALSE(DateTime::ParseHttpDate(bad).has_value()) << bad;
  }
}

TEST_F(DateTimeTest, ParsesIso8601) {
  struct Case {
    const char* text;
    DateTime expected;
    DateTimeKind kind;
  };
  // A text without a zone stays Unspecified; one with an offset is moved to UTC. So 01:30 at
  // +02:00 falls on the previous day, and 12:00 at -0330 becomes 15:30. An eighth fraction digit
  // is cut off, not rounded: .12345678 gives 1,234,567 ticks.
  const std::vector<Case> cases = {
      {"2026-01-01", DateTime(2026, 1, 1), DateTimeKind::Unspecified},
      {"2026-01-01 12:30", DateTime(2026, 1, 1, 12, 30, 0), DateTimeKind::Unspecified},
      {"2026-01-01T12:30:45.123Z", DateTime(2026, 1, 1, 12, 30, 45, 123), DateTimeKind::Utc},
      {"2026-01-01T12:30:45.12345678Z", DateTime(2026, 1, 1, 12, 30, 45).AddTicks(1234567),
       DateTimeKind::Utc},
      {"2026-01-01T01:30:00+02:00", DateTime(2025, 12, 31, 23, 30, 0), DateTimeKind::Utc},
      {"2026-01-01T12:00:00-0330", DateTime(2026, 1, 1, 15, 30, 0), DateTimeKind::Utc},
  };
  for (const Case& c : cases) {
    const auto parsed = DateTime::ParseIso8601(c.text);
    ASSERT_TRUE(parsed.has_value()) << c.text;
    EXPECT_EQ(*parsed, c.expected) << c.text;
    EXPECT_EQ(parsed->kind, c.kind) << c.text;
  }
  // Fields have fixed widths, an hour needs its minutes, and a decimal point needs digits after
  // it.
  for (const char* bad : {"", "2026-1-01", "2026-02-30", "2026-01-01T25:00", "2026-01-01T12",
                          "2026-01-01T12:00:00.", "2026-01-01T12:00:00Zjunk", "26-01-01"}) {
    EXPECT_FALSE(DateTime::ParseIso8601(bad).has_value()) << bad;
  }
}

TEST_F(DateTimeTest, FormatsCustomAndStandardPatterns) {
  const DateTime t(2026, 3, 5, 14, 7, 9, 45, DateTimeKind::Utc);
  struct Case {
    const char* format;
    const char* expected;
  };
  // A single letter names a standard pattern, so "d" gives the whole date, while "%d" forces the
  // custom reading and gives "5". Lower-case f keeps its digits and cuts the rest, so .045 under
  // "ff" is "04"; upper-case F drops trailing zeros.
  const std::vector<Case> cases = {
      {"yyyy-MM-dd HH:mm:ss.fff", "2026-03-05 14:07:09.045"},
      {"d/M/yy", "5/3/26"},
      {"hh:mm tt", "02:07 PM"},
      {"h:m:s t", "2:7:9 P"},
      {"ddd, dd MMM yyyy", "Thu, 05 Mar 2026"},
      {"dddd d MMMM", "Thursday 5 March"},
      {"'Day' d \"of\" M", "Day 5 of 3"},
      {"\\d\\a\\y d", "day 5"},
      {"%d", "5"},
      {"%H", "14"},
      {"ss.FFF", "09.045"},
      {"ss.ff", "09.04"},
      {"HH:mm K", "14:07 Z"},
      {"d", "03/05/2026"},
      {"G", "03/05/2026 14:07:09"},
      {"s", "2026-03-05T14:07:09"},
      {"u", "2026-03-05 14:07:09Z"},
      {"o", "2026-03-05T14:07:09.0450000Z"},
      {"r", "Thu, 05 Mar 2026 14:07:09 GMT"},
  };
  for (const Case& c : cases) EXPECT_EQ(t.ToString(c.format), c.expected) << c.format;

  // Midnight is 12 on the twelve-hour clock. When "FFF" has nothing left to write, the point
  // before it goes too.
  EXPECT_EQ(DateTime(2026, 3, 5).ToString("hh tt ss.FFF"), "12 AM 00");
  EXPECT_EQ(DateTime(2026, 3, 5, 9, 0, 0).ToString("ss.FFF"), "00");

  DeviceClock::SetUtcOffset(TimeSpan(5, 30, 0));
  const DateTime local = t.ToLocalTime();
  // The suffix follows the kind: a local value carries its offset where the UTC one above ends in
  // Z. "zz" writes the hours of the offset without its 30 minutes, and "r" converts back to UTC
  // first, since its text says GMT.
  EXPECT_EQ(local.ToString("o"), "2026-03-05T19:37:09.0450000+05:30");
  EXPECT_EQ(local.ToString("zz"), "+05");
  EXPECT_EQ(local.ToString("r"), "Thu, 05 Mar 2026 14:07:09 GMT");

  // Three failures: a lone letter that names no pattern, a quote that is not closed, and eight
  // fraction digits where a tick allows seven.
  EXPECT_THROW(t.ToString("Q"), std::invalid_argument);
  EXPECT_THROW(t.ToString("'open"), std::invalid_argument);
  EXPECT_THROW(t.ToString("ffffffff"), std::invalid_argument);
}

}  // namespace
}  // namespace engine
