// Particle systems as timed state machines on scaled time.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/particles/particle_system.h"
#include "tests/support/engine_fixture.h"

namespace engine {
namespace {

// Drives particle systems through simulated seconds and checks whether they count as playing,
// emitting or alive after each control call. Make sets a system up on an inactive object and then
// activates it; the tests call Play, Stop, Clear or Emit and let time pass with RunFor. Playing
// ends with the duration, while alive lasts until the last particles have lived out their
// lifetime, so the two are checked apart.
class ParticlesTest : public coverline::testing::EngineTest {
 protected:
  static ParticleSystem* Make(bool loop, float duration = 1, float lifetime = 0.5f) {
    GameObject* go = GameObject::Create("Smoke");
    // Inactive until the fields are written: activation starts a system whose playOnAwake is still
    // set.
    go->SetActive(false);
    auto* p = go->AddComponent<ParticleSystem>();
    p->playOnAwake = false;
    p->loop = loop;
    p->duration = duration;
    p->startLifetime = lifetime;
    go->SetActive(true);
    return p;
  }
};

struct StateCase {
  const char* name;
  bool loop;
  std::function<void(ParticleSystem&)> atHalfSecond;
  // At least 0.5, as the table test runs the first half second before atHalfSecond and only the
  // rest after it.
  double seconds;  // total from Play
  bool playing;
  bool alive;
};

TEST_F(ParticlesTest, StateTable) {
  // 1 s systems with a 0.5 s lifetime.
  auto none = [](ParticleSystem&) {};
  // Emission ends at 1 s, so the last particles are gone by 1.5: alive at 1.3, dead at 1.6.
  // Stopped at 0.5, they are gone by 1.0: alive at 0.9, dead at 1.1.
  const std::vector<StateCase> cases = {
      {"playing before the duration", false, none, 0.9, true, true},
      {"alive after the duration", false, none, 1.3, false, true},
      {"dead one lifetime after", false, none, 1.6, false, false},
      {"looping never ends", true, none, 5.0, true, true},
      {"stop emitting: alive one lifetime more", true,
       [](ParticleSystem& p) { p.Stop(true, ParticleSystemStopBehavior::StopEmitting); }, 0.9, false, true},
      {"stop emitting: then dead", true,
       [](ParticleSystem& p) { p.Stop(true, ParticleSystemStopBehavior::StopEmitting); }, 1.1, false, false},
      {"stop and clear: dead at once", true,
       [](ParticleSystem& p) { p.Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear); }, 0.55, false, false},
      {"clear keeps playing", true, [](ParticleSystem& p) { p.Clear(); }, 0.6, true, true},
  };
  for (const StateCase& c : cases) {
    SCOPED_TRACE(c.name);
    ParticleSystem* p = Make(c.loop);
    p->Play();
    EXPECT_TRUE(p->isPlaying());
    RunFor(0.5);
    c.atHalfSecond(*p);
    RunFor(c.seconds - 0.5);
    EXPECT_EQ(p->isPlaying(), c.playing);
    EXPECT_EQ(p->IsAlive(), c.alive);
    Destroy(p->gameObject());
    // Destroy takes effect with the frame, so this step removes the system before the next case
    // makes its own.
    Step();
  }
}

TEST_F(ParticlesTest, FollowsScaledTimeAndStartDelay) {
  ParticleSystem* p = Make(false);
  p->startDelay = 0.5f;
  Time::setTimeScale(0);
  p->Play();
  // Longer than delay, duration and lifetime together (2 s), yet at scale 0 not even the delay
  // runs down.
  RunFor(3.0);
  EXPECT_TRUE(p->isPlaying());
  EXPECT_FALSE(p->isEmitting());
  Time::setTimeScale(1);
  RunFor(0.6);
  EXPECT_TRUE(p->isEmitting());
  // 1.6 s of scaled time in all, past the 0.5 delay plus the 1 s duration.
  RunFor(1.0);
  EXPECT_FALSE(p->isPlaying());
}

TEST_F(ParticlesTest, EmitMakesAStoppedSystemAliveForOneLifetime) {
  ParticleSystem* p = Make(false);
  EXPECT_FALSE(p->IsAlive());
  p->Emit(10);
  EXPECT_TRUE(p->IsAlive());
  EXPECT_EQ(p->particleCount(), 10);
  EXPECT_FALSE(p->isPlaying());
  RunFor(0.6);
  EXPECT_FALSE(p->IsAlive());
}

TEST_F(ParticlesTest, ChildrenFollowTheParent) {
  ParticleSystem* parent = Make(true);
  ParticleSystem* child = Make(true);
  child->transform()->SetParent(parent->transform(), false);
  parent->Play();
  // No step runs in this test: the parent's calls reach the child before they return.
  EXPECT_TRUE(child->isPlaying());
  parent->Stop(false);
  EXPECT_TRUE(child->isPlaying());
  EXPECT_TRUE(parent->IsAlive());  // the child still plays
  EXPECT_FALSE(parent->IsAlive(false) && parent->isPlaying());
  parent->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
  EXPECT_FALSE(child->isPlaying());
  EXPECT_FALSE(parent->IsAlive());
}

TEST_F(ParticlesTest, PlayOnAwakeCloneStartsAtOnce) {
  GameObject* go = GameObject::Create("Burst");
  go->SetActive(false);
  auto* p = go->AddComponent<ParticleSystem>();
  p->loop = false;
  p->duration = 2;
  GameObject* copy = Instantiate(go);
  // playOnAwake was left at its default, so activating the copy starts it without a step; the
  // source stays inactive and does not play.
  copy->SetActive(true);
  auto* c = copy->GetComponent<ParticleSystem>();
  EXPECT_TRUE(c->isPlaying());
  EXPECT_FALSE(p->isPlaying());
  EXPECT_FLOAT_EQ(c->duration, 2.0f);
}

}  // namespace
}  // namespace engine
