// A machine's damage stages: which stage objects a damaged share switches on, and the destroyed
// state: objects shown and hidden, loose debris with and without bodies, the explosion at its
// place and the player's camera shake, then nothing more.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "combat/effects/particles_damaged_controller.h"
#include "combat/player/player_control.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "tests/support/engine_fixture.h"

namespace {

using coverline::testing::EngineTest;
using engine::GameObject;
using engine::Vector3;

class MachineDamageTest : public EngineTest {
 protected:
  // A machine with four stage objects, made the way a template comes in: inactive, filled, then
  // switched on.
  ParticlesDamagedController* Machine() {
    GameObject* go = GameObject::Create("machine");
    go->SetActive(false);
    auto* m = go->AddComponent<ParticlesDamagedController>();
    for (int i = 0; i < 4; ++i) {
      GameObject* s = GameObject::Create("stage" + std::to_string(i));
      s->transform()->SetParent(go->transform(), false);
      stages.push_back(s);
      m->particlesToShow.emplace_back(s);
    }
    go->SetActive(true);
    return m;
  }
  std::vector<bool> Shown() const {
    std::vector<bool> out;
    for (const GameObject* s : stages) out.push_back(s->activeSelf());
    return out;
  }

  std::vector<GameObject*> stages;
};

struct StageCase {
  const char* name;
  std::vector<float> values;
  std::vector<bool> shown;
  bool destroyed;
};

class MachineStageTest : public MachineDamageTest,
                         public ::testing::WithParamInterface<StageCase> {};

TEST_P(MachineStageTest, EachQuarterPassedShowsAStageButTheLast) {
  const StageCase& c = GetParam();
  ParticlesDamagedController* m = Machine();
  EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false, false})) << "hidden when made";
  for (float v : c.values) m->UpdateDamaged(v, 1);
  EXPECT_EQ(Shown(), c.shown);
  EXPECT_EQ(m->IsDamaged(), c.destroyed);
  EXPECT_FLOAT_EQ(m->PorcentageDamaged(), c.values.back());
}

INSTANTIATE_TEST_SUITE_P(
    Stages, MachineStageTest,
    ::testing::Values(StageCase{"Intact", {0}, {false, false, false, false}, false},
                      StageCase{"AtAQuarterNotYet", {0.25f}, {false, false, false, false}, false},
                      StageCase{"PastAQuarter", {0.3f}, {true, false, false, false}, false},
                      StageCase{"SkippingAhead", {0.8f}, {true, true, true, false}, false},
                      // A lower share later switches nothing off.
                      StageCase{"Recovering", {0.6f, 0.1f}, {true, true, false, false}, false},
                      StageCase{"Destroyed", {1}, {true, true, true, false}, true},
                      StageCase{"BeyondDestroyed", {1.7f}, {true, true, true, false}, true}),
    [](const ::testing::TestParamInfo<StageCase>& info) { return std::string(info.param.name); });

TEST_F(MachineDamageTest, DestructionShowsHidesLoosensExplodesAndShakesOnce) {
  auto* player = GameObject::Create("player")->AddComponent<PlayerControl>();
  ParticlesDamagedController* m = Machine();
  GameObject* wreck = GameObject::Create("wreck");
  wreck->SetActive(false);
  GameObject* intact = GameObject::Create("intact");
  GameObject* panel = GameObject::Create("panel");  // nothing: gets a box and a pushed body
  panel->transform()->setPosition({10, 0, 0});
  GameObject* wheel = GameObject::Create("wheel");  // its own collider and body: no push
  wheel->transform()->setPosition({-10, 0, 0});
  wheel->AddComponent<engine::SphereCollider>();
  auto* wheelBody = wheel->AddComponent<engine::Rigidbody>();
  wheelBody->useGravity = false;
  GameObject* spare = GameObject::Create("spare");  // inactive: left alone
  spare->SetActive(false);
  GameObject* fx = GameObject::Create("fx");
  fx->transform()->setPosition({4, 1, 2});
  m->objsShowOnDestroyed = {wreck};
  m->objsHideOnDestroyed = {intact};
  m->objsRigidbodyOnDestroyed = {panel, wheel, spare};
  m->fireExplosionFx = fx->transform();
  Step();  // started: the player is found

  m->UpdateDamaged(1, 2);
  Step();  // the pushes show in the bodies' motion
  EXPECT_TRUE(wreck->activeSelf());
  EXPECT_FALSE(intact->activeSelf());
  EXPECT_NE(panel->GetComponent<engine::BoxCollider>(), nullptr);
  auto* panelBody = panel->GetComponent<engine::Rigidbody>();
  ASSERT_NE(panelBody, nullptr);
  EXPECT_GT(panelBody->velocity().sqrMagnitude(), 0);
  EXPECT_EQ(wheel->GetComponent<engine::BoxCollider>(), nullptr);
  EXPECT_EQ(wheelBody->velocity(), Vector3(0, 0, 0));
  EXPECT_EQ(spare->GetComponent<engine::Collider>(), nullptr);
  GameObject* blast = GameObject::Find("explosionFX(Clone)");
  ASSERT_NE(blast, nullptr);
  EXPECT_EQ(blast->transform()->position(), Vector3(4, 1, 2));
  EXPECT_FLOAT_EQ(player->externalShakeEffectValue, 3);

  // Destroyed for good: a second report changes nothing.
  player->externalShakeEffectValue = 0;
  intact->SetActive(true);
  m->UpdateDamaged(1, 2);
  EXPECT_TRUE(intact->activeSelf());
  EXPECT_FLOAT_EQ(player->externalShakeEffectValue, 0);
  EXPECT_EQ(engine::FindObjectsOfType<engine::ParticleSystem>().size(), 1u);
}

}  // namespace
