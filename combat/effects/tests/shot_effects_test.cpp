// The small shot effects: the shell casing's throw, fall, pause and end; the sine-arc trail piece;
// the screen shock-wave trigger in and outside a mission; the muzzle flash roll; the electric
// beam's points in world and in local coordinates.

#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>

#include <gtest/gtest.h>

#include "combat/effects/casquillo.h"
#include "combat/effects/nadir_lookup_filter.h"
#include "combat/effects/shot_effects.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "missions/runtime/scene_controller.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::Vector3;

// Common base of the plain tests and of the wave and beam suites below.
class ShotEffectsTest : public coverline::testing::EngineTest {};

// --- shell casing ---

TEST_F(ShotEffectsTest, ACasingIsThrownAlongTheWorldAxesHoweverItIsTurnedAndFalls) {
  engine::GameObject* go = engine::GameObject::Create("casing");
  go->transform()->setRotation(engine::Quaternion::Euler(0, 135, 40));  // a weapon turned away
  auto* shell = go->AddComponent<casquillo>();
  Step();  // starts and plays
  ASSERT_TRUE(shell->isActive);
  // By the end of the first frame gravity has already taken 9.8 times the frame time off the
  // upward speed, about 0.16 at 60 frames a second. Adding it back gives the speed of the throw,
  // whose x is fixed while y and z are drawn from ranges.
  const Vector3 v0 = shell->fuerza + Vector3(0, 9.8f * engine::Time::deltaTime(), 0);
  EXPECT_FLOAT_EQ(v0.x, 0.1f);
  EXPECT_GE(v0.y, 1.8f);
  EXPECT_LE(v0.y, 2.1f);
  EXPECT_GE(v0.z, 0.75f);
  EXPECT_LE(v0.z, 1.5f);
  const Vector3 p1 = go->transform()->position();
  // A yaw of 135 degrees turns the weapon's forward to about (0.71, 0, -0.71). A throw along it
  // would move toward negative z, so a positive z proves that the world axes are used.
  EXPECT_GT(p1.z, 0) << "forward in the world, not along the weapon";
  const engine::Quaternion r1 = go->transform()->rotation();
  RunFor(0.5);
  const Vector3 p2 = go->transform()->position();
  // Nothing slows the sideways speed: 0.1 for half a second is 0.05.
  EXPECT_NEAR(p2.x - p1.x, 0.1f * 0.5f, 1e-3f);
  // Half a second of gravity takes off 4.9; the bound of 4.8 leaves room for the length of a
  // frame.
  EXPECT_LT(shell->fuerza.y, v0.y - 4.8f) << "gravity pulls it down";
  EXPECT_GT(engine::Quaternion::Angle(r1, go->transform()->rotation()), 1) << "it tumbles";
}

// Each frame the casing turns about its own axes by whole degrees drawn for each axis (x 1 to 9,
// y 2 to 9, z -10 to 9) times 200 x the frame time, to the bit as Transform::Rotate turns it, at
// one frame rate and then at another.
TEST_F(ShotEffectsTest, ACasingTumblesByWholeDrawnDegreesTimesTheFrameTimeEachFrame) {
  using engine::Quaternion;
  engine::GameObject* go = engine::GameObject::Create("casing");
  // The casing starts turned about all three axes, so turning it about the world's axes instead of
  // its own would give another result.
  go->transform()->setRotation(Quaternion::Euler(10, 20, 30));
  auto* shell = go->AddComponent<casquillo>();
  // Ending must only switch the object off here, because the loop below throws the same casing
  // again.
  shell->DestroyAutomatically = false;
  Step();
  // Plain equality without slack. A quaternion and its negative describe the same turn but count
  // as different here.
  auto sameBits = [](const Quaternion& a, const Quaternion& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
  };
  // The scale on the drawn degrees changes with the rate: 200 / 60 is about 3.33 and 200 / 50 is
  // 4. The three rounds last about 1.07 seconds together, longer than one throw, so the casing is
  // thrown again on the way.
  for (const double rate : {60.0, 50.0, 60.0}) {
    SetFrameRate(rate);
    for (int f = 0; f < 20; ++f) {
      if (!shell->isActive) {  // ended after its second: thrown again
        go->SetActive(true);
        shell->Play();
      }
      // Read after a possible new throw and right before the frame, since the expected turn starts
      // from exactly this rotation.
      const Quaternion before = go->transform()->localRotation();
      Step();
      const float scale = engine::Time::deltaTime() * 200;
      bool found = false;
      // The drawn degrees cannot be read from outside, so every combination is tried, 9 x 8 x 20 =
      // 1440 of them, until one gives the rotation found. The upper bounds are left out, as in a
      // draw of whole numbers.
      for (int x = 1; x < 10 && !found; ++x)
        for (int y = 2; y < 10 && !found; ++y)
          for (int z = -10; z < 10 && !found; ++z) {
            const Vector3 e = Vector3(static_cast<float>(x), static_cast<float>(y),
                                      static_cast<float>(z)) *
                              scale;
            // Multiplying on the right turns about the casing's own axes. The order of operations,
            // with the scaling before the conversion and the normalizing last, matters because the
            // result has to match exactly.
            found = sameBits((before * Quaternion::Euler(e)).normalized(),
                             go->transform()->localRotation());
          }
      EXPECT_TRUE(found) << rate << " fps, frame " << f;
    }
  }
}

TEST_F(ShotEffectsTest, APlayedCasingHangsWhileTheMissionIsPaused) {
  auto* mission = engine::GameObject::Create("mission")->AddComponent<SceneController>();
  auto* shell = engine::GameObject::Create("casing")->AddComponent<casquillo>();
  // The casing has to be thrown and moving before the pause, or standing still would prove
  // nothing.
  Step(2);
  mission->isPaused = true;
  const Vector3 at = shell->transform()->position();
  const Vector3 v = shell->fuerza;
  Step(5);
  EXPECT_EQ(shell->transform()->position(), at);
  // The speed is checked as well: if gravity went on working during the pause, the casing would
  // drop abruptly afterwards.
  EXPECT_EQ(shell->fuerza, v);
}

TEST_F(ShotEffectsTest, ACasingEndsOneSecondAfterItsThrowDestroyedOrKeptForReuse) {
  auto* gone = engine::GameObject::Create("gone")->AddComponent<casquillo>();
  // A reference that turns false when the object is destroyed, since the component pointer cannot
  // be asked after that.
  engine::Ref<engine::GameObject> goneObject(gone->gameObject());
  engine::GameObject* keptObject = engine::GameObject::Create("kept");
  auto* kept = keptObject->AddComponent<casquillo>();
  kept->DestroyAutomatically = false;
  kept->PlayAutomatically = false;
  Step();
  // With PlayAutomatically off, a frame passes without a throw. The other casing is already flying
  // by now, one frame ahead of this one.
  EXPECT_FALSE(kept->isActive) << "waits for its owner";
  kept->Play();
  // The runs end near 0.95 and 1.05 seconds, on either side of the one-second life; the frame
  // between the two throws fits within that margin.
  RunFor(0.95);
  EXPECT_TRUE(goneObject);
  EXPECT_TRUE(keptObject->activeSelf());
  RunFor(0.1);
  EXPECT_FALSE(goneObject);
  EXPECT_FALSE(keptObject->activeSelf());
  EXPECT_FALSE(kept->isActive);

  keptObject->SetActive(true);
  // Back at the origin, a height above zero after a single frame can come only from a new upward
  // throw, not from where the last flight ended.
  keptObject->transform()->setPosition(Vector3(0, 0, 0));
  kept->Play();
  Step();
  EXPECT_GT(keptObject->transform()->position().y, 0) << "played again";
  RunFor(1.05);
  EXPECT_FALSE(keptObject->activeSelf());
}

// --- sine-arc trail piece ---

TEST_F(ShotEffectsTest, ATrailPieceWigglesTowardTheSineArcAfterItsDelayThenStays) {
  engine::GameObject* go = engine::GameObject::Create("piece");
  // Only y is moved by the arc; the x and z given here must come through unchanged.
  go->transform()->setLocalPosition(Vector3(0.5f, 0, 2));
  auto* piece = go->AddComponent<DubstepProjectileTrail>();
  piece->Arc = 2;
  piece->Delay = 0.5f;
  piece->Length = 0.5f;
  piece->Speed = 1;
  piece->Offset = std::numbers::pi_v<float> / 2;  // the arc starts at its top
  // The run is as long as the delay, so the very next frame is the first that moves the piece.
  RunFor(0.5);
  EXPECT_EQ(go->transform()->localPosition(), Vector3(0.5f, 0, 2)) << "still waiting";
  Step();
  // The arc's first height is 2 x sin(pi/2) = 2, and one frame covers 70 % of the way from 0 to
  // it, which gives 1.4.
  EXPECT_NEAR(go->transform()->localPosition().y, 0.7f * 2, 1e-4f) << "70 % of the way up";
  EXPECT_FLOAT_EQ(go->transform()->localPosition().x, 0.5f);
  EXPECT_FLOAT_EQ(go->transform()->localPosition().z, 2);
  // The movement lasts 0.5 seconds, so this run goes past its end. At speed 1 that is half a turn,
  // from the top of the sine to its bottom.
  RunFor(0.6);
  const Vector3 end = go->transform()->localPosition();
  EXPECT_LT(end.y, 0) << "past the arc's middle, sin(pi/2 + 2 pi x 0.5) < 0";
  RunFor(0.3);
  // Exact equality: once its length is over, the piece is not moved at all, not even by a small
  // remainder.
  EXPECT_EQ(go->transform()->localPosition(), end);
}

// --- shock-wave trigger ---

struct WaveCase {
  const char* name;
  bool inMission;
  bool withFilter;
  // The expected outcome, true only for the row that has both the mission and the camera effect.
  bool waves;
};

class DubstepWaveTest : public ShotEffectsTest, public ::testing::WithParamInterface<WaveCase> {};

TEST_P(DubstepWaveTest, StartsTheMissionCamerasShockWaveAfterItsDelay) {
  const WaveCase& c = GetParam();
  Nadir_LookupFilter* filter = nullptr;
  if (c.withFilter)
    filter = engine::GameObject::Create("camera")->AddComponent<Nadir_LookupFilter>();
  if (c.inMission) engine::GameObject::Create("mission")->AddComponent<SceneController>();
  // The effect and the mission exist for a frame before the trigger is made, so the mission has
  // had its start by the time the delay runs out.
  Step();
  auto* wave = engine::GameObject::Create("wave")->AddComponent<DubstepWave>();
  wave->Delay = 0.5f;
  wave->Radius = 2.5f;
  // The checks fall at about 0.45 and 0.55 seconds, just before and just after the delay of 0.5.
  RunFor(0.45);
  if (filter) EXPECT_FALSE(filter->isShockWaving);
  RunFor(0.1);
  // Without a camera effect there is nothing to read. What the row shows is that the trigger runs
  // past its delay without failing.
  if (!filter) return;
  EXPECT_EQ(filter->isShockWaving, c.waves);
  if (!c.waves) return;
  EXPECT_FLOAT_EQ(filter->TimeWave_target, 5) << "the trigger's duration";
  EXPECT_FLOAT_EQ(filter->maxRadiusWave, 2.5f) << "its radius, at the camera's own position";
}

const WaveCase kWaveCases[] = {
    {"InAMissionWithItsCameraEffect", true, true, true},
    {"OutsideAMissionNothing", false, true, false},
    {"AMissionWithoutCameraEffectNothing", true, false, false},
};
INSTANTIATE_TEST_SUITE_P(Wave, DubstepWaveTest, ::testing::ValuesIn(kWaveCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- muzzle flash roll ---

TEST_F(ShotEffectsTest, AMuzzleFlashIsRolledEachTimeItBecomesVisible) {
  // The roll depends on the flash becoming visible, which takes a camera to see it; the flash is
  // placed ten units along z for that.
  engine::GameObject::Create("cam")->AddComponent<engine::Camera>();
  engine::GameObject* flash = engine::GameObject::Create("flash");
  flash->transform()->setPosition(Vector3(0, 0, 10));
  flash->transform()->setLocalEulerAngles(Vector3(20, 30, 0));
  flash->AddComponent<engine::MeshRenderer>();
  flash->AddComponent<MuzzleFlashAnimate>();
  // Outside the range of 0 to 90, so the first roll counts as new too.
  float lastRoll = -1;
  int rollsSeen = 0;
  for (int shot = 0; shot < 4; ++shot) {
    flash->SetActive(true);
    Step();
    const Vector3 e = flash->transform()->localEulerAngles();
    // The angles pass through a quaternion and back, which costs some precision, hence the wider
    // slack here and the 90.01 below.
    EXPECT_NEAR(e.x, 20, 1e-2f);
    EXPECT_NEAR(e.y, 30, 1e-2f);
    EXPECT_GE(e.z, 0);
    EXPECT_LE(e.z, 90.01f);
    if (e.z != lastRoll) ++rollsSeen;
    lastRoll = e.z;
    // The frame with the flash switched off ends this showing, so that the next activation is a
    // new one and draws a new roll.
    flash->SetActive(false);
    Step();
  }
  EXPECT_EQ(rollsSeen, 4) << "a new roll at every showing";
}

// --- electric beam ---

class ElectricBeamTest : public ShotEffectsTest {
 protected:
  // A beam at (1, 2, 3) without waves or noise unless a test sets them.
  ElectricBeam* Beam(int segments, bool worldSpace = true) {
    engine::GameObject* go = engine::GameObject::Create("beam");
    go->transform()->setPosition(Vector3(1, 2, 3));
    auto* line = go->AddComponent<engine::LineRenderer>();
    // In world space the line's points are scene positions; otherwise they are relative to the
    // beam's own transform.
    line->useWorldSpace = worldSpace;
    auto* beam = go->AddComponent<ElectricBeam>();
    beam->Segments = segments;
    beam->Line = line;
    // Still amplitudes leave the points on the straight line, so a test can state plain
    // coordinates and switch on just the wave it is about.
    beam->Amplitude = beam->AmplitudeX = 0;
    return beam;
  }
  // Reads through the reference that Beam sets; a beam made in another way needs its Line set
  // first.
  static const engine::LineRenderer& Line(const ElectricBeam* b) { return *b->Line; }
};

struct StraightBeamCase {
  const char* name;
  int segments;
  int points;
};

class StraightBeamTest : public ElectricBeamTest,
                         public ::testing::WithParamInterface<StraightBeamCase> {};

TEST_P(StraightBeamTest, TooFewSegmentsForWavesDrawAStraightLineFromStartToTarget) {
  const StraightBeamCase& c = GetParam();
  ElectricBeam* beam = Beam(c.segments);
  // Waves and noise are made large on purpose: if they reached one of the two points, it would be
  // far off the straight line.
  beam->Amplitude = beam->AmplitudeX = beam->Noise = 5;
  beam->AmplitudeFactor = engine::Curve::Constant(0, 1, 1);
  Step();
  ASSERT_EQ(Line(beam).positionCount(), c.points);
  EXPECT_EQ(Line(beam).GetPosition(0), Vector3(1, 2, 3));
  // From (1, 2, 3) along the unturned forward axis, 8 more in z gives 11.
  EXPECT_LT(Vector3::Distance(Line(beam).GetPosition(1), Vector3(1, 2, 11)), 1e-4f)
      << "8 m ahead without a target";
}

// A line needs two ends, so one segment, none and even a negative count still give two points.
const StraightBeamCase kStraightBeamCases[] = {
    {"TwoSegments", 2, 2},
    {"OneSegment", 1, 2},
    {"NoSegments", 0, 2},
    {"NegativeSegments", -3, 2},
};
INSTANTIATE_TEST_SUITE_P(Straight, StraightBeamTest, ::testing::ValuesIn(kStraightBeamCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ElectricBeamTest, InnerPointsStandStepsAlongTheBeamMovedByTheWaves) {
  ElectricBeam* beam = Beam(4);
  engine::GameObject* target = engine::GameObject::Create("target");
  // The target is 12 away, so with four segments a step is 3 and the inner points stand at z 6 and
  // 9. The last point is set on the target itself at 15, not one step on at 12.
  target->transform()->setPosition(Vector3(1, 2, 15));
  beam->Target = target->transform();
  Step();
  ASSERT_EQ(Line(beam).positionCount(), 4);
  EXPECT_LT(Vector3::Distance(Line(beam).GetPosition(1), Vector3(1, 2, 6)), 1e-4f);
  EXPECT_LT(Vector3::Distance(Line(beam).GetPosition(2), Vector3(1, 2, 9)), 1e-4f)
      << "two steps before the target";
  EXPECT_EQ(Line(beam).GetPosition(3), Vector3(1, 2, 15));

  beam->Amplitude = 1;
  beam->AmplitudeFactor = engine::Curve::Constant(0, 1, 0.5f);
  Step();
  // Read after the frame, this is the time the beam was drawn with. Period and speed keep their
  // defaults, and the expected value counts both as 1.
  const float t = engine::Time::time();
  // The first of four segments: u is the point's index over the segment count, here 1 / 4. The
  // curve's 0.5 then halves the wave at that place.
  const float u = 0.25f;
  EXPECT_NEAR(Line(beam).GetPosition(1).y - 2,
              0.5f * std::sin(u * 2 * std::numbers::pi_v<float> + t), 1e-4f)
      << "the up-down wave, scaled along the beam";
}

// The beam keeps what its points take from the curve, the periods and the segment count; each
// change to one of them reaches the very next frame.
TEST_F(ElectricBeamTest, TheWavesFollowEveryChangeToTheirShape) {
  struct Change {
    const char* name;
    void (*apply)(ElectricBeam&);
  };
  // The changes add up, since all of them act on the same beam: the key added later joins the
  // moved and reshaped ones. Some edit a key in place without assigning a new curve, so comparing
  // only the curve object or its number of keys would miss them.
  const Change changes[] = {
      {"as first drawn", [](ElectricBeam&) {}},
      {"a key's value", [](ElectricBeam& b) { b.AmplitudeFactor.keys[1].value = 0.25f; }},
      {"a key's time", [](ElectricBeam& b) { b.AmplitudeFactor.keys[1].time = 0.7f; }},
      {"a key's tangents",
       [](ElectricBeam& b) { b.AmplitudeFactor.keys[0] = engine::Keyframe(0, 0, 0, 4); }},
      {"a key added", [](ElectricBeam& b) { b.AmplitudeFactor.AddKey(0.9f, 2); }},
      {"the up-down period", [](ElectricBeam& b) { b.Period = 2.5f; }},
      {"the segment count", [](ElectricBeam& b) { b.Segments = 9; }},
      {"a new curve",
       [](ElectricBeam& b) { b.AmplitudeFactor = engine::Curve::Linear(0, 1, 1, 3); }},
  };
  ElectricBeam* beam = Beam(6);
  beam->Amplitude = 1;
  beam->AmplitudeFactor = engine::Curve({{0, 0}, {0.5f, 1}, {1, 0}});
  for (const Change& c : changes) {
    SCOPED_TRACE(c.name);
    c.apply(*beam);
    // Just one frame between a change and its check, so a kept value that is renewed a frame late
    // fails.
    Step();
    const float t = engine::Time::time();
    ASSERT_EQ(Line(beam).positionCount(), beam->Segments);
    // The first and last points are the beam's ends and take no wave. With 6 segments the inner
    // points are 1 to 4, with 9 they are 1 to 7.
    for (int i = 1; i <= beam->Segments - 2; ++i) {
      const float u = static_cast<float>(i) / static_cast<float>(beam->Segments);
      // Worked out anew from the beam's present fields for every point, so nothing kept from an
      // earlier row can slip into the expected value.
      const float want = std::sin(u * 2 * std::numbers::pi_v<float> * beam->Period + t) *
                         beam->AmplitudeFactor.Evaluate(u);
      EXPECT_NEAR(Line(beam).GetPosition(i).y - 2, want, 1e-4f) << "point " << i;
    }
  }
}

TEST_F(ElectricBeamTest, ALocalLineStartsAtTheOriginAndEndsAtTheTargetInItsOwnCoordinates) {
  ElectricBeam* beam = Beam(3, false);
  // The turn must not show in the points: in the line's own coordinates the beam still runs along
  // +z, and its step is 8 / 3.
  beam->transform()->setRotation(engine::Quaternion::Euler(0, 90, 0));
  Step();
  EXPECT_EQ(Line(beam).GetPosition(0), Vector3(0, 0, 0));
  EXPECT_LT(Vector3::Distance(Line(beam).GetPosition(1), Vector3(0, 0, 8.0f / 3)), 1e-4f)
      << "a third of the way";
  EXPECT_LT(Vector3::Distance(Line(beam).GetPosition(2), Vector3(0, 0, 8)), 1e-4f);
}

// The beam faces its target at every frame, however it or its target was moved or turned in
// between, also under a parent that turns.
TEST_F(ElectricBeamTest, TheBeamFacesItsTargetAfterEveryMoveAndTurn) {
  ElectricBeam* beam = Beam(4);
  // Without this flag the ends stay where they were first set, and the cases that move the beam or
  // the target could not pass.
  beam->UpdatePosition = true;
  engine::GameObject* target = engine::GameObject::Create("target");
  target->transform()->setPosition(Vector3(1, 2, 10));
  beam->Target = target->transform();
  engine::Transform* t = beam->transform();
  engine::Transform* holder = engine::GameObject::Create("holder")->transform();
  struct Case {
    const char* name;
    void (*apply)(engine::Transform& beam, engine::Transform& target, engine::Transform& holder);
  };
  // The order matters, because each row starts from the state the one before it left. Turning the
  // holder affects the beam only once the earlier row has placed the beam under it, and then it
  // turns the beam without touching the beam's own local rotation.
  const Case cases[] = {
      {"nothing moved", [](engine::Transform&, engine::Transform&, engine::Transform&) {}},
      {"the target moved",
       [](engine::Transform&, engine::Transform& g, engine::Transform&) { g.setPosition({6, 3, 9}); }},
      {"the beam moved",
       [](engine::Transform& b, engine::Transform&, engine::Transform&) { b.setPosition({0, 0, 0}); }},
      {"the beam turned away",
       [](engine::Transform& b, engine::Transform&, engine::Transform&) {
         b.setRotation(engine::Quaternion::Euler(0, 180, 0));
       }},
      {"the beam under a holder",
       [](engine::Transform& b, engine::Transform&, engine::Transform& h) { b.SetParent(&h, true); }},
      {"the holder turned",
       [](engine::Transform&, engine::Transform&, engine::Transform& h) {
         h.setRotation(engine::Quaternion::Euler(0, 70, 0));
       }},
      {"the holder turned back",
       [](engine::Transform&, engine::Transform&, engine::Transform& h) {
         h.setRotation(engine::Quaternion::identity());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.apply(*t, *target->transform(), *holder);
    Step();
    // Taken from the positions after the frame. A turning holder also carries the beam to another
    // place, so both the start and the direction may have changed.
    const Vector3 want = (target->transform()->position() - t->position()).normalized();
    EXPECT_LT(Vector3::Distance(t->forward(), want), 1e-5f) << t->forward() << " vs " << want;
    EXPECT_LT(Vector3::Distance(Line(beam).GetPosition(3), target->transform()->position()), 1e-5f);
  }
}

// Every inner point, whatever the count of points and the line's space, is its own waves and
// noise to the bit: the beam's turned axes times the step along it and the two waves, moved up
// by the noise at the point (scaled along the beam in local space).
struct WavyBeamCase {
  const char* name;
  int segments;
  bool worldSpace;
};

class WavyBeamTest : public ElectricBeamTest,
                     public ::testing::WithParamInterface<WavyBeamCase> {};

// The expected points repeat the whole sum in a fixed order of float operations. Regrouping the
// terms, here or in the beam, can change the last bit and fail the comparison.
TEST_P(WavyBeamTest, EveryInnerPointIsItsWavesAndNoiseToTheBit) {
  const WavyBeamCase& c = GetParam();
  ElectricBeam* beam = Beam(c.segments, c.worldSpace);
  // The two amplitudes differ, and so do the two periods, so mixing up the up-down wave and the
  // sideways wave gives other points.
  beam->Amplitude = 0.7f;
  beam->AmplitudeX = 0.3f;
  beam->Period = 2;
  beam->PeriodX = 3;
  beam->Noise = 0.9f;
  beam->speed = 12;
  beam->AmplitudeFactor = engine::Curve({{0, 0.2f}, {0.5f, 1}, {1, 0}});
  beam->UpdatePosition = true;
  engine::GameObject* target = engine::GameObject::Create("target");
  target->transform()->setPosition(Vector3(-4, 5, 17));
  beam->Target = target->transform();
  // Comparing bit patterns is stricter than ==, which takes 0 and -0 as equal.
  auto bits = [](float f) { return std::bit_cast<uint32_t>(f); };
  for (int frame = 0; frame < 3; ++frame) {
    SCOPED_TRACE(frame);
    // The target moves one unit in x before each frame after the first, so distance, step and axes
    // have to be renewed every time.
    target->transform()->setPosition(Vector3(-4.0f + static_cast<float>(frame), 5, 17));
    Step();
    const engine::Transform* t = beam->transform();
    const engine::LineRenderer& line = Line(beam);
    ASSERT_EQ(line.positionCount(), c.segments);
    const Vector3 origin = t->position();
    // A local line is already turned by its transform, so its points use the plain unit axes;
    // using the turned ones would apply the rotation twice.
    const Vector3 forward = c.worldSpace ? t->forward() : Vector3::forward();
    const Vector3 up = c.worldSpace ? t->up() : Vector3::up();
    const Vector3 right = c.worldSpace ? t->right() : Vector3::right();
    const float n = static_cast<float>(c.segments);
    const float step = Vector3::Distance(origin, target->transform()->position()) / n;
    // The time is narrowed to float before it is multiplied by the speed. Multiplying first would
    // round differently.
    const float now = static_cast<float>(engine::Time::time()) * beam->speed;
    const float twoPi = 2 * std::numbers::pi_v<float>;
    for (int i = 1; i <= c.segments - 2; ++i) {
      const float u = static_cast<float>(i) / n;
      const float k = beam->AmplitudeFactor.Evaluate(u);
      Vector3 p = forward * (step * static_cast<float>(i)) +
                  up * (std::sin(u * twoPi * beam->Period + now) * beam->Amplitude * k) +
                  right * (std::cos(u * twoPi * beam->PeriodX + now) * beam->AmplitudeX * k);
      // The origin goes in before the noise is sampled, because the noise is looked up at the
      // point's y and z in the line's own space.
      if (c.worldSpace) p = p + origin;
      const float noise = engine::Mathf::PerlinNoise(p.y + now, p.z);
      // A noise value of 0.5 leaves the point in place; a value of 1 with Noise 0.9 lifts it by
      // 0.45.
      p = p + up * ((noise - 0.5f) * beam->Noise * (c.worldSpace ? 1 : k));
      const Vector3 got = line.GetPosition(i);
      EXPECT_EQ(bits(got.x), bits(p.x)) << "point " << i << ": " << got << " vs " << p;
      EXPECT_EQ(bits(got.y), bits(p.y)) << "point " << i;
      EXPECT_EQ(bits(got.z), bits(p.z)) << "point " << i;
    }
  }
}

// There are two inner points fewer than segments, since the ends take no part: 3 segments give 1
// and 13 give 11. The counts vary so that short, middling and long runs of points are all
// compared.
const WavyBeamCase kWavyBeamCases[] = {
    {"OneInnerPoint", 3, true},       {"TwoInnerPoints", 4, true},
    {"FourInnerPoints", 6, true},     {"FiveInnerPoints", 7, true},
    {"TenInnerPoints", 12, true},     {"ElevenInnerPoints", 13, true},
    {"LocalOneInnerPoint", 3, false}, {"LocalFourInnerPoints", 6, false},
    {"LocalTenInnerPoints", 12, false},
};
INSTANTIATE_TEST_SUITE_P(Wavy, WavyBeamTest, ::testing::ValuesIn(kWavyBeamCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct FollowCase {
  const char* name;
  bool updatePosition;
  // The expected outcome, kept apart from the flag that is set so that each row reads as a cause
  // and its effect.
  bool follows;
};

class BeamFollowTest : public ElectricBeamTest, public ::testing::WithParamInterface<FollowCase> {};

TEST_P(BeamFollowTest, OnlyABeamThatUpdatesItsPositionFollowsAMovingTarget) {
  const FollowCase& c = GetParam();
  // Two segments leave only the start and the end, so point 1 is the end of the beam.
  ElectricBeam* beam = Beam(2);
  beam->UpdatePosition = c.updatePosition;
  engine::GameObject* target = engine::GameObject::Create("target");
  target->transform()->setPosition(Vector3(1, 2, 10));
  beam->Target = target->transform();
  // This frame fixes the ends at the target's first position; the move after it is what the two
  // rows treat differently.
  Step();
  target->transform()->setPosition(Vector3(5, 2, 10));
  Step();
  const Vector3 end = Line(beam).GetPosition(1);
  EXPECT_EQ(end, c.follows ? Vector3(5, 2, 10) : Vector3(1, 2, 10));
  // The beam's stored target has to be the very point the line ends at, whether it follows or not.
  EXPECT_EQ(beam->_target, end);
}

const FollowCase kFollowCases[] = {
    {"UpdatingFollows", true, true},
    {"OtherwiseItsEndsStayPut", false, false},
};
INSTANTIATE_TEST_SUITE_P(Follow, BeamFollowTest, ::testing::ValuesIn(kFollowCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
