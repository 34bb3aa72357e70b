// The effect scripts in chapter 1 as its first mission plays it: breath vapour on the soldiers,
// the scrolling hologram, the blinking alarm beacon, the start's dust, the yard gate, the fans out
// of step, the vent's glow, the player's left hand held on the weapon's grip and the muzzle
// flash's pulse.

#include <gtest/gtest.h>

#include "combat/effects/activation_scripts.h"
#include "combat/effects/animation_scripts.h"
#include "combat/effects/breath_vapour.h"
#include "combat/enemies/enemy_controller.h"
#include "combat/player/tests/chapter_mission_test_support.h"
#include "engine/animation/animation.h"
#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/particles/particle_system.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_manager.h"

namespace {

using ChapterEffectsTest = coverline::testing::ChapterMissionTest;

engine::GameObject* Find(const char* name) {
  return engine::GameObject::Find(name);
}

TEST_F(ChapterEffectsTest, TheLevelsEffectsRunInTheFirstMission) {
  PlayerControl* player = StartMission();
  ASSERT_NE(player, nullptr);
  SceneController* mission = SceneController::_instance;

  // Every soldier of the mission breathes vapour from its head; the template is put away.
  int soldiers = 0;
  for (const auto& ref : mission->map_enemies) {
    EnemyController* e = ref.get();
    if (!e || !e->Head) continue;
    ++soldiers;
    auto* vapour = e->Head->gameObject()->GetComponentInChildren<vaho_control>(true);
    ASSERT_NE(vapour, nullptr) << e->gameObject()->name();
    EXPECT_EQ(vapour->myenemy.get(), e);
    if (e->isActivo && !e->isDead) EXPECT_TRUE(vapour->particles->isPlaying());
  }
  EXPECT_GT(soldiers, 0);
  engine::GameObject* breath = Find("ColdBreath");
  ASSERT_NE(breath, nullptr);
  EXPECT_FALSE(breath->transform()->Find("vaho")->gameObject()->activeSelf());

  // The hologram's texture scrolls; the beacon blinks.
  engine::GameObject* hologram = Find("HologramMap");
  ASSERT_NE(hologram, nullptr);
  engine::Material* m = hologram->GetComponent<engine::MeshRenderer>()->material();
  const float before = m->GetTextureOffset("_MainTex").y;
  engine::GameObject* lamp = Find("AlarmBeacon")->transform()->Find("lamp")->gameObject();
  const bool lit = lamp->activeSelf();
  RunFor(0.65);
  EXPECT_GT(m->GetTextureOffset("_MainTex").y, before);
  EXPECT_GT(m->GetFloat("_CamDistance"), 0);
  EXPECT_NE(lamp->activeSelf(), lit);

  // The left hand holds the weapon's grip.
  ASSERT_TRUE(player->WeaponHandRef);
  engine::Animator* animator = player->anim.get();
  ASSERT_NE(animator, nullptr);
  EXPECT_EQ(animator->GetIKPositionWeight(engine::AvatarIKGoal::LeftHand), 1);
  EXPECT_LT(engine::Vector3::Distance(animator->GetIKPosition(engine::AvatarIKGoal::LeftHand),
                                      player->WeaponHandRef->position()),
            0.05f);

  // The dust of the start has settled and gone, the yard gate has opened, the fans turn out of
  // step and the vent's glow was switched on as the level was made.
  const auto dust = engine::FindObjectsOfType<HideOnParticlesEnd>(true);
  ASSERT_EQ(dust.size(), 1u);
  EXPECT_FALSE(dust[0]->gameObject()->activeSelf());
  auto* gate = Find("YardGate")->GetComponent<engine::Animation>();
  EXPECT_NEAR(Find("YardGate")->transform()->Find("Leaf")->localPosition().x, 1.8f, 1e-3f);
  EXPECT_FALSE(gate->IsPlaying("open"));
  const float a = (*Find("CeilingFan_A")->GetComponent<engine::Animation>())["recorrido"]->time;
  const float b = (*Find("CeilingFan_B")->GetComponent<engine::Animation>())["recorrido"]->time;
  EXPECT_NEAR(b - a, 0.6f, 1e-3f);
  EXPECT_TRUE(Find("SteamVent")->transform()->Find("VentGlow")->gameObject()->activeSelf());

  // The muzzle flash pulses.
  auto* pulse = player->muzzle_spawn->GetComponent<ScaleAnim>();
  ASSERT_NE(pulse, nullptr);
  EXPECT_TRUE(pulse->IsPlaying());
}

}  // namespace
