// Known values of the formatter, the time formats, easing and the curve helpers, and the
// properties of the random helpers.

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <numeric>
#include <stdexcept>
#include <string>

#include "core/bezier.h"
#include "core/convert_time.h"
#include "core/curver.h"
#include "core/ease_function.h"
#include "core/load_language.h"
#include "core/misc_utils.h"
#include "core/poisson_disk_generator.h"
#include "core/text_format.h"
#include "engine/math/curve.h"
#include "engine/platform/device_clock.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::DateTime;
using engine::DateTimeKind;
using engine::TimeSpan;
using engine::Vector3;

// Pins down the formatter, time texts, easing and curve helpers with tables of worked values, and
// the random helpers with properties that must hold for whatever is drawn. Most tables are looped
// over with non-fatal checks, so one wrong row does not hide the rest. Vectors are compared here
// one component at a time within 1e-5, because the curve sums are in single precision and seldom
// exact. Tests that touch the device clock, the language or random draws use the engine fixture,
// while the pure calculations run without it.
void ExpectNear(const Vector3& a, const Vector3& b) {
  EXPECT_NEAR(a.x, b.x, 1e-5f);
  EXPECT_NEAR(a.y, b.y, 1e-5f);
  EXPECT_NEAR(a.z, b.z, 1e-5f);
}

TEST(TextFormatTest, KnownCases) {
  // Holds finished text: the Format calls run while the table is being built. A format that throws
  // therefore ends the test before any row is compared.
  struct Case {
    std::string got, want;
  };
  // D pads to a digit count that leaves out the sign, so -7 gives -07, and it never cuts 1234 down
  // to three. 2.25 is an exact half in binary and shows the rounding rule. A result that rounds to
  // zero loses its minus, so -0.001 gives 0.00. P multiplies by 100 first. A positive width aligns
  // right and a negative one left. Doubled braces stand for one literal brace.
  const Case cases[] = {
      {TextFormat::Format("{0}d {1}h", 3, 4), "3d 4h"},
      {TextFormat::Format("{0:D2}", 7), "07"},
      {TextFormat::Format("{0:D2}", -7), "-07"},
      {TextFormat::Format("{0:D3}", 1234), "1234"},
      {TextFormat::Format("{0:F1}", 2.25), "2.3"},  // halves away from zero
      {TextFormat::Format("{0:F1}", -2.25), "-2.3"},
      {TextFormat::Format("{0:F1}", 2.35), "2.4"},
      {TextFormat::Format("{0:F3}", 1.23456f), "1.235"},
      {TextFormat::Format("{0:F0}", 0.5), "1"},
      {TextFormat::Format("{0:F2}", 7), "7.00"},
      {TextFormat::Format("{0:F2}", -0.001), "0.00"},
      {TextFormat::Format("{0:N0}", 1234567), "1,234,567"},
      {TextFormat::Format("{0:N2}", 1234.5), "1,234.50"},
      {TextFormat::Format("{0:N0}", -1234.5), "-1,235"},
      {TextFormat::Format("{0:N0}", 999), "999"},
      {TextFormat::Format("{0:P0}", 0.25), "25 %"},
      {TextFormat::Format("{0:X}", 255), "FF"},
      {TextFormat::Format("{0:x4}", 255), "00ff"},
      {TextFormat::Format("{0:00}", 5), "05"},
      {TextFormat::Format("{0:0.00}", 3.14159), "3.14"},
      {TextFormat::Format("{0:0.##}", 2.5), "2.5"},
      {TextFormat::Format("{0:#,0}", 1234567), "1,234,567"},
      {TextFormat::Format("{0}", 1.5), "1.5"},
      {TextFormat::Format("{0}", 0.1f), "0.1"},
      {TextFormat::Format("{0}", 1e20), "1E+20"},
      {TextFormat::Format("{0}", 0.00001), "1E-05"},
      {TextFormat::Format("{0}", 123456789012345.0), "123456789012345"},
      {TextFormat::Format("{0}", true), "True"},
      {TextFormat::Format("{0}", "text"), "text"},
      {TextFormat::Format("{1}{0}", "a", "b"), "ba"},
      {TextFormat::Format("{{{0}}}", 5), "{5}"},
      {TextFormat::Format("{0,5}|", 42), "   42|"},
      {TextFormat::Format("{0,-4}|", 1), "1   |"},
      {TextFormat::Format("{0:D2}", 'x' - 'x'), "00"},
      {TextFormat::Format("no placeholders"), "no placeholders"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(TextFormatTest, BadFormatsNameThePlace) {
  // One argument has index 0 only, so {1} points past the end and is refused, not printed as
  // empty.
  EXPECT_THROW(TextFormat::Format("{1}", 1), std::invalid_argument);
  EXPECT_THROW(TextFormat::Format("{0", 1), std::invalid_argument);
  EXPECT_THROW(TextFormat::Format("a}b", 1), std::invalid_argument);
  EXPECT_THROW(TextFormat::Format("{x}", 1), std::invalid_argument);
  EXPECT_THROW(TextFormat::Format("{0:Q}", 1), std::invalid_argument);
  try {
    // D is for whole numbers, so 1.5 is refused. The reported position is that of the opening
    // brace counted from 0: a is 0, b is 1, the space is 2 and the brace is 3.
    TextFormat::Format("ab {0:D2}", 1.5);
    // Reached only when nothing was thrown. It records the failure and leaves the test.
    FAIL();
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(std::string(e.what()).find("position 3"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("ab {0:D2}"), std::string::npos) << e.what();
  }
}

// The engine fixture is needed because these tests set the device clock and the language, which
// are shared by the whole program.
class ConvertTimeTest : public coverline::testing::EngineTest {};

TEST_F(ConvertTimeTest, DurationTexts) {
  struct Case {
    int64_t seconds;
    const char* longForm;
    const char* shortForm;
  };
  // The long form splits off days, while the short form lets the hours run on. 90061 is 86400 +
  // 3661, so it reads 1d 01:01:01 in one and 25:01:01 in the other. The short form drops the hours
  // below 3600 seconds. A negative duration reads as zero in both.
  const Case cases[] = {
      {0, "00:00:00", "00:00"},           {59, "00:00:59", "00:59"},
      {3599, "00:59:59", "59:59"},        {3600, "01:00:00", "01:00:00"},
      {3661, "01:01:01", "01:01:01"},     {86399, "23:59:59", "23:59:59"},
      {86400, "1d 00:00:00", "24:00:00"}, {90061, "1d 01:01:01", "25:01:01"},
      {864000, "10d 00:00:00", "240:00:00"}, {-5, "00:00:00", "00:00"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ConvertTime::convertLongToTimeString(c.seconds), c.longForm) << c.seconds;
    EXPECT_EQ(ConvertTime::convertLongToTimeStringShort(c.seconds), c.shortForm) << c.seconds;
  }
}

TEST_F(ConvertTimeTest, TimeSpanTexts) {
  struct Case {
    TimeSpan span;
    const char* text;
  };
  // The two largest units are shown and the rest is cut off, not rounded: 12 days 23:59:59 stays
  // 12d 23h. The forms without days end in a space, which is part of the expected text.
  const Case cases[] = {
      {TimeSpan(1, 2, 3, 4), "1d 2h"},     {TimeSpan(12, 23, 59, 59), "12d 23h"},
      {TimeSpan(0, 5, 7, 9), "05h 07m "},  {TimeSpan(0, 23, 0, 0), "23h 00m "},
      {TimeSpan(0, 0, 3, 9), "03m 09s "},  {TimeSpan(0, 0, 0, 0), "00m 00s "},
  };
  for (const Case& c : cases) EXPECT_EQ(ConvertTime::TimeSpanToString(c.span), c.text);
}

TEST_F(ConvertTimeTest, ClockSeconds) {
  engine::DeviceClock::SetUtcNow(DateTime(2026, 1, 1, 12, 0, 0, DateTimeKind::Utc));
  EXPECT_EQ(ConvertTime::convert_seconds_timenow(), 1767268800);
  // The count follows the local clock and not UTC: moving the offset to +2 hours adds 7200 seconds
  // for the same instant.
  engine::DeviceClock::SetUtcOffset(TimeSpan(2, 0, 0));
  EXPECT_EQ(ConvertTime::convert_seconds_timenow(), 1767268800 + 7200);
  // The two differences run in opposite directions. This one is now minus the given time, and the
  // next is the given time minus now, so both are positive here.
  EXPECT_EQ(ConvertTime::diference_inseconds_to_timenow(1767268800), 7200);
  EXPECT_EQ(ConvertTime::diference_inseconds_to_timefuture(1767268800 + 7300), 100);
}

TEST_F(ConvertTimeTest, DatesReadWithoutLocale) {
  // The year set here matters, as the local reader below takes its year from the clock.
  engine::DeviceClock::SetUtcNow(DateTime(2026, 6, 1, 0, 0, 0, DateTimeKind::Utc));
  // The day comes first, so 05/03 is 5 March. Blanks around the text and a double blank between
  // date and time are accepted. This reader keeps the written 2021, unlike the local one, which
  // replaces it with 2026.
  DateTime utc = ConvertTime::convertStringUTCDateIgnoreYear(" 05/03/2021  07:08:09 ", DateTime());
  EXPECT_EQ(utc, DateTime(2021, 3, 5, 7, 8, 9));
  EXPECT_EQ(utc.Kind(), DateTimeKind::Utc);
  DateTime local = ConvertTime::convertStringDateIgnoreYear("05/03/2021 07:08:09");
  EXPECT_EQ(local, DateTime(2026, 3, 5, 7, 8, 9));
  // These are, in order: year first, single digits, a day that doesn't exist, no time, trailing
  // text and an empty string. All of them must give the same message.
  for (const char* bad : {"2021-03-05 07:08:09", "5/3/2021 07:08:09", "32/01/2021 00:00:00",
                          "05/03/2021", "05/03/2021 07:08:09 x", ""}) {
    try {
      ConvertTime::convertStringUTCDateIgnoreYear(bad, DateTime());
      // Records a failure without leaving the test, so the remaining strings are still tried.
      ADD_FAILURE() << bad;
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "Wrong datetime format");
    }
  }
  // 29 February does not exist in 2026.
  EXPECT_THROW(ConvertTime::convertStringDateIgnoreYear("29/02/2024 00:00:00"), std::runtime_error);
}

TEST_F(ConvertTimeTest, ShortDates) {
  DateTime d(2026, 3, 5);
  // The language decides the order, month first for en and day first for es. ASSERT is used
  // because a language that failed to load would make the date checks meaningless.
  ASSERT_TRUE(LoadLanguage::setLanguage("en"));
  EXPECT_EQ(DateUtils::ShortDateFormat(d), "3/5/2026");
  ASSERT_TRUE(LoadLanguage::setLanguage("es"));
  EXPECT_EQ(DateUtils::ShortDateFormat(d), "5/3/2026");
  // The range includes its start and excludes its end, so adjoining ranges never both claim the
  // same moment.
  EXPECT_TRUE(DateUtils::DateInRange(d, d.AddDays(1), d));
  EXPECT_FALSE(DateUtils::DateInRange(d, d.AddDays(1), d.AddDays(1)));
}

TEST(EaseFunctionTest, KnownValues) {
  using E = EaseFunction::tipoEase;
  struct Case {
    E type;
    float t, want;
  };
  // Time is not limited to 0 to 1: easeInCubic at 2 gives 2 * 2 * 2 = 8. The in and out forms
  // mirror each other, so bounce at 0.5 gives 0.234375 and 0.765625, which add up to 1. The custom
  // types given no curve, and a type outside the enum, return the time unchanged.
  const Case cases[] = {
      {E::linear, 0.3f, 0.3f},          {E::easeInCubic, 0.5f, 0.125f},
      {E::easeInCubic, 2.0f, 8.0f},     {E::easeOutCubic, 0.5f, 0.875f},
      {E::easeInBack, 0.5f, -0.0876975f}, {E::easeOutBack, 0.5f, 1.0876975f},
      {E::easeOutBack, 0.0f, 0.0f},     {E::easeOutBack, 1.0f, 1.0f},
      {E::easeInOutBack, 0.25f, -0.0996818f}, {E::easeInOutBack, 0.5f, 0.5f},
      {E::easeInOutBack, 0.75f, 1.0996818f},  {E::easeOutBounce, 0.5f, 0.765625f},
      {E::easeOutBounce, 1.0f, 1.0f},   {E::easeInBounce, 0.5f, 0.234375f},
      {E::easeOutSine, 0.5f, 0.7071068f}, {E::easeOutElastic, 0.0f, 0.0f},
      {E::easeOutElastic, 1.0f, 1.0f},  {E::spring, 0.0f, 0.0f},
      {E::spring, 1.0f, 1.0f},          {E::custom, 0.4f, 0.4f},
      {E::customValues, 0.4f, 0.4f},    {static_cast<E>(99), 0.7f, 0.7f},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(EaseFunction::EaseValue(c.type, c.t), c.want, 1e-5f)
        << static_cast<int>(c.type) << " at " << c.t;
  // The back ease overshoots 1 before settling.
  EXPECT_GT(EaseFunction::EaseValue(E::easeOutBack, 0.8f), 1.0f);
  // Runs from 0 to 2 as time goes from 0 to 1, so 0.25 gives 0.5. A result of 0.25 would mean that
  // the curve was ignored.
  engine::Curve curve = engine::Curve::Linear(0, 0, 1, 2);
  EXPECT_NEAR(EaseFunction::EaseValue(E::custom, 0.25f, &curve), 0.5f, 1e-5f);
  EXPECT_NEAR(EaseFunction::EaseValue(E::customValues, 0.25f, &curve), 0.5f, 1e-5f);
}

TEST(BezierTest, CatmullRomPoints) {
  std::vector<Vector3> line = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
  // The curve runs between the inner points. The first and last points only shape the bend, so
  // time 0 gives the second point and time 1 the third.
  ExpectNear(Bezier::GetPoint(line, 0), {1, 0, 0});
  ExpectNear(Bezier::GetPoint(line, 0.5f), {1.5f, 0, 0});
  ExpectNear(Bezier::GetPoint(line, 1), {2, 0, 0});
  std::vector<Vector3> bend = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}};
  // At the middle of a segment the inner points weigh 9/16 each and the outer ones -1/16 each.
  // Height is therefore 18/16 = 1.125, above all four points.
  ExpectNear(Bezier::GetPoint(bend, 0.5f), {0.5f, 1.125f, 0});
  std::vector<Vector3> five = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}};
  // Five points make two segments, so 0.5 falls on the join, which is the middle point.
  ExpectNear(Bezier::GetPoint(five, 0.5f), {2, 0, 0});
  ExpectNear(Bezier::GetPoint({}, 0.5f), Vector3::zero());
}

TEST(BezierTest, SampledCurves) {
  std::vector<Vector3> way = {{1, 0, 0}, {2, 0, 0}};
  auto open = Bezier::GetBezierCurve(Vector3{0, 0, 0}, way, Vector3{3, 0, 0}, false);
  ASSERT_EQ(open.size(), 21u);  // 4 control points * 5 + 1
  // The initial and final positions serve as the outer control points when the curve is open. The
  // samples therefore begin at the first waypoint and end at the last, never reaching 0 or 3.
  ExpectNear(open.front(), {1, 0, 0});
  ExpectNear(open.back(), {2, 0, 0});
  auto loop = Bezier::GetBezierCurve(Vector3{0, 0, 0}, way, Vector3{3, 0, 0}, true);
  EXPECT_EQ(loop.size(), 26u);  // final, 2 waypoints, initial twice
  ExpectNear(loop.front(), {1, 0, 0});
  // With the initial position given twice at the end, the last segment can reach it: five control
  // points * 5 + 1 = 26 samples, the last at the initial position.
  ExpectNear(loop.back(), {0, 0, 0});
}

TEST(BezierTest, NormalizedTimesAndPositions) {
  std::vector<Vector3> pts = {{0, 0, 0}, {1, 0, 0}, {3, 0, 0}};
  float length = 0;
  // Each time is the distance covered so far divided by the whole: 0, 1 and 3 out of 3. The length
  // comes back through the second argument, which is overwritten on every call.
  auto times = Bezier::CalculateNormalizedTimes(pts, length);
  EXPECT_FLOAT_EQ(length, 3);
  ASSERT_EQ(times.size(), 3u);
  EXPECT_FLOAT_EQ(times[0], 0);
  EXPECT_FLOAT_EQ(times[1], 1.0f / 3);
  EXPECT_FLOAT_EQ(times[2], 1);
  struct Case {
    float t, x;
  };
  // Times outside 0 to 1 stop at the ends. For 0.5 the span is 1/3 to 1, so the walk is a quarter
  // of the way from 1 to 3 and gives 1.5.
  for (Case c : {Case{-1, 0}, Case{0, 0}, Case{0.5f, 1.5f}, Case{1, 3}, Case{2, 3}, Case{1.0f / 6, 0.5f}})
    ExpectNear(Bezier::GetPositionInternal(pts, times, c.t), {c.x, 0, 0});
  // The total length is 0 here, so dividing by it would give times that are not numbers. The times
  // still run from 0 to 1.
  std::vector<Vector3> still = {{1, 1, 1}, {1, 1, 1}};
  times = Bezier::CalculateNormalizedTimes(still, length);
  EXPECT_EQ(length, 0);
  EXPECT_EQ(times, (std::vector<float>{0, 1}));
}

// The position walks from the last sample whose time is at or below t (the last sample aside),
// whatever the order of the times given: with times out of order, one not a number or one
// repeated, the sample is the latest such one, not the first or one a halving search would find.
TEST(BezierTest, PositionsWalkFromTheLastSampleAtOrBeforeT) {
  // Each x equals its sample's index, so the whole part of an answer tells which sample the walk
  // began from.
  const std::vector<Vector3> pts = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    std::vector<float> times;
    float t, x;
  };
  // For the first row the walk goes from sample 2 at 0.2 to sample 3 at 1, so (0.5 - 0.2) / 0.8 =
  // 0.375 and x is 2.375. A binary search in place of the scan would need sorted times and would
  // break the unordered rows.
  const Case cases[] = {
      {{0, 0.8f, 0.2f, 1}, 0.5f, 2.375f},  // 0.2 comes after 0.8: the walk is from sample 2
      {{0, 0.8f, 0.2f, 1}, 0.1f, 0.125f},  // only sample 0 is at or below
      {{0, 0.8f, 0.2f, 1}, 0.9f, 2.875f},  // 0.8 and 0.2 both are: the later one
      {{0, nan, 0.5f, 1}, 0.25f, 1},       // never at or below (a span of no number: its end)
      {{0, nan, 0.5f, 1}, 0.75f, 2.5f},
      {{0, 0.5f, 0.5f, 1}, 0.5f, 2},       // a repeated time: the second of the two
      {{0.5f, 0.6f, 0.7f, 1}, 0.25f, 0},   // none at or below: the first sample, at its start
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    ExpectNear(Bezier::GetPositionInternal(pts, c.times, c.t), {c.x, 0, 0});
  }
}

TEST(BezierUtilsTest, QuadraticAndCubic) {
  ExpectNear(BezierUtils::GetPoint(Vector3{0, 0, 0}, Vector3{1, 2, 0}, Vector3{2, 0, 0}, 0.5f), {1, 1, 0});
  // Time is limited to 0 to 1. Without that, the formula at 2 would give (4, -8, 0) instead of the
  // end point.
  ExpectNear(BezierUtils::GetPoint(Vector3{0, 0, 0}, Vector3{1, 2, 0}, Vector3{2, 0, 0}, 2.0f), {2, 0, 0});
  ExpectNear(BezierUtils::GetPoint(engine::Vector2{0, 0}, engine::Vector2{1, 2}, engine::Vector2{2, 0}, 0.5f),
             {1, 1, 0});
  Vector3 p0{0, 0, 0}, p1{0, 1, 0}, p2{1, 1, 0}, p3{1, 0, 0};
  // The weights at the middle are 1/8, 3/8, 3/8 and 1/8, so height is 3/8 + 3/8 = 0.75. The curve
  // does not pass through its two inner points.
  ExpectNear(BezierUtils::GetPoint(p0, p1, p2, p3, 0.5f), {0.5f, 0.75f, 0});
  ExpectNear(BezierUtils::GetPoint(p0, p1, p2, p3, -1.0f), p0);
  ExpectNear(BezierUtils::GetFirstDerivative(p0, p1, p2, p3, 0.5f), {1.5f, 0, 0});
  // At the start the derivative is three times the step from the first point to the second. It is
  // not normalised, so its length is a speed and not just a direction.
  ExpectNear(BezierUtils::GetFirstDerivative(p0, p1, p2, p3, 0.0f), {0, 3, 0});
}

TEST(CurverTest, PointsAlongAPolyline) {
  std::vector<Vector3> path = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}};
  struct Case {
    float t;
    Vector3 want;
  };
  // Both legs are 2 long, so 0.75 is 3 of 4 units along, halfway up the second leg. Times past
  // either end give the end point.
  for (Case c : {Case{0, {0, 0, 0}}, Case{0.25f, {1, 0, 0}}, Case{0.5f, {2, 0, 0}},
                 Case{0.75f, {2, 1, 0}}, Case{1, {2, 2, 0}}, Case{1.5f, {2, 2, 0}}, Case{-1, {0, 0, 0}}})
    ExpectNear(Curver::GetPointAt(path, c.t), c.want);
  ExpectNear(Curver::GetPointAt(std::vector<Vector3>{}, 0.5f), Vector3::zero());
  // A null path is accepted and treated like an empty one, giving the zero vector.
  ExpectNear(Curver::GetPointAt(nullptr, 0.5f), Vector3::zero());
}

TEST(CurverTest, SmoothCurves) {
  std::vector<Vector3> two = {{0, 0, 0}, {2, 0, 0}};
  struct Case {
    float smoothness;
    size_t samples;
  };
  // The sample count is the number of points times the rounded smoothness, which is at least 1.
  // Halves round to the even number: 2.5 becomes 2 and gives 4 samples, while 3.5 becomes 4 and
  // gives 8. Rounding halves up would give 6 for the first.
  for (Case c : {Case{2, 4}, Case{0.5f, 2}, Case{2.5f, 4}, Case{3.5f, 8}, Case{1, 2}})
    EXPECT_EQ(Curver::MakeSmoothCurve(two, c.smoothness).size(), c.samples) << c.smoothness;
  auto s = Curver::MakeSmoothCurve(two, 2);
  // Four samples leave three equal steps, so the second one lies a third of the way along and the
  // last is exactly the end point.
  ExpectNear(s[1], {2.0f / 3, 0, 0});
  ExpectNear(s[3], {2, 0, 0});
  auto q = Curver::MakeSmoothCurve(std::vector<Vector3>{{0, 0, 0}, {1, 2, 0}, {2, 0, 0}}, 1);
  ASSERT_EQ(q.size(), 3u);
  // The middle point pulls the curve without lying on it: the sample reaches height 1, not 2.
  ExpectNear(q[1], {1, 1, 0});
  auto ends = Curver::MakeSmoothCurve(Vector3{0, 0, 0}, {}, Vector3{2, 0, 0}, 2);
  EXPECT_EQ(ends.size(), 4u);
  EXPECT_TRUE(Curver::MakeSmoothCurve(std::vector<Vector3>{}, 3).empty());
}

// The tests check what must hold for any draw and never a particular sequence, so they do not
// depend on the generator.
class RandomHelpersTest : public coverline::testing::EngineTest {};

TEST_F(RandomHelpersTest, ShuffleIsAPermutation) {
  std::vector<int> v(50);
  std::iota(v.begin(), v.end(), 0);
  auto copy = v;
  MiscUtils::Shuffle(v);
  // An unchanged order is possible in principle, but with 50 distinct values its chance is one in
  // 50 factorial.
  EXPECT_NE(v, copy);
  // Sorting both proves that no value was lost or doubled, since the original was already in
  // order.
  std::sort(v.begin(), v.end());
  EXPECT_EQ(v, copy);
  std::vector<int> one = {7};
  MiscUtils::Shuffle(one);
  EXPECT_EQ(one, std::vector<int>{7});
  int arr[3] = {1, 2, 3};
  // The span refers to the array itself, so the shuffle works in place on memory it does not own.
  MiscUtils::Shuffle(std::span<int>(arr));
  std::sort(arr, arr + 3);
  EXPECT_EQ(arr[2], 3);
}

TEST_F(RandomHelpersTest, StochasticUniversalSampling) {
  // Repeated because the starting offset is random, while these results must be the same for any
  // offset.
  for (int round = 0; round < 20; ++round) {
    // The picks are spaced evenly over the summed weights. A sum of 4 with 4 picks puts them 1
    // apart, so every entry is hit once. Independent draws could repeat an index.
    auto all = MiscUtils::SUS({1, 1, 1, 1}, 4);
    std::sort(all.begin(), all.end());
    EXPECT_EQ(all, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(MiscUtils::SUS({0, 0, 10}, 1), std::vector<int>{2});
    // The sum is 10 and the spacing 5, so one pick lands in each half. The entries of weight 0
    // cover no range and are not chosen.
    auto two = MiscUtils::SUS({5, 0, 0, 5}, 2);
    std::sort(two.begin(), two.end());
    EXPECT_EQ(two, (std::vector<int>{0, 3}));
  }
  EXPECT_TRUE(MiscUtils::SUS({1, 2}, 0).empty());
  // Asking for more picks than there are weights is an error and is not cut down to what is
  // available.
  EXPECT_THROW(MiscUtils::SUS({1, 2}, 3), std::invalid_argument);
}

TEST_F(RandomHelpersTest, PoissonPointsKeepTheirDistance) {
  engine::Rect r(0, 0, 20, 10);
  auto pts = PoissonDiskGenerator::GeneratePoisson(r, 2.0f, 1.5f, 30);
  // With fewer than two points the pair loop below would have nothing to compare and would pass
  // without checking anything.
  ASSERT_GE(pts.size(), 2u);
  for (size_t i = 0; i < pts.size(); ++i) {
    EXPECT_FLOAT_EQ(pts[i].y, 1.5f);
    EXPECT_GE(pts[i].x, r.xMin());
    EXPECT_LE(pts[i].x, r.xMax());
    // The rectangle lies flat on the ground: its y range limits the points' z, while their y is
    // the fixed height of 1.5.
    EXPECT_GE(pts[i].z, r.yMin());
    EXPECT_LE(pts[i].z, r.yMax());
    // Starting at i + 1 compares each pair once and never a point with itself, whose distance of 0
    // would fail.
    for (size_t j = i + 1; j < pts.size(); ++j) EXPECT_GE(Vector3::Distance(pts[i], pts[j]), 2.0f);
  }
  auto seeded = PoissonDiskGenerator::GeneratePoisson(r, 2.0f, Vector3{5, 3, 5}, 10);
  // The given start point becomes the first result, and its height is used for all the others.
  ExpectNear(seeded.front(), {5, 3, 5});
  for (const auto& p : seeded) EXPECT_FLOAT_EQ(p.y, 3);
  // A minimum distance of zero is refused with an exception, as it would set no spacing at all.
  EXPECT_THROW(PoissonDiskGenerator::GeneratePoisson(r, 0.0f, 0.0f, 5), std::invalid_argument);
}

}  // namespace
