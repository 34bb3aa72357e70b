#pragma once
// A small mission for grenades and blasts: a mission controller (left inactive, so it builds
// nothing) with its camera effect, and a bare player (its own frame step off) standing at the
// origin with 100 life, its animator and an empty cover point. Grenades are built in code: a
// controller with a light child, and a blast behaviour when asked.

#include <gtest/gtest.h>

#include "combat/effects/destruction_simple.h"
#include "combat/effects/grenade_controller.h"
#include "combat/effects/grenade_explosion.h"
#include "combat/effects/nadir_lookup_filter.h"
#include "combat/player/player_control.h"
#include "combat/player/spawn_player_values.h"
#include "combat/player/weapon/team_factor.h"
#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/resources/resources.h"
#include "meta/cards/perk_factor.h"
#include "missions/runtime/mission_temp_data.h"
#include "missions/runtime/scene_controller.h"
#include "tests/support/engine_fixture.h"

namespace coverline::testing {

// A box collider of this size, on the Default layer.
inline engine::GameObject* Box(engine::Vector3 at, engine::Vector3 size) {
  engine::GameObject* go = engine::GameObject::Create("box");
  go->transform()->setPosition(at);
  go->AddComponent<engine::BoxCollider>()->setSize(size);
  return go;
}

class GrenadeTest : public EngineTest {
 protected:
  static constexpr float kLife = 100;

  void SetUp() override {
    EngineTest::SetUp();
    MissionTempData::resetValues();
    MissionTempData::tiempojuego = 10;  // the player takes hits only after 2 s of play
    engine::GameObject* missionGo = engine::GameObject::Create("mission");
    missionGo->SetActive(false);
    mission = missionGo->AddComponent<SceneController>();
    SceneController::_instance = mission;
    filter = engine::GameObject::Create("camera")->AddComponent<Nadir_LookupFilter>();
    filter->shader = "Hidden/nadir/lookupfilter";
    mission->mymegafilter = filter;
    engine::GameObject* body = engine::GameObject::Create("Player");
    player = body->AddComponent<PlayerControl>();
    Step();
    player->setEnabled(false);
    player->tr = body->transform();
    player->myscenecontroller = mission;
    player->initial_life = player->actual_life = kLife;
    player->istercerapersona = false;
    animator = body->AddComponent<engine::Animator>();
    animator->controller = engine::AssetRef<engine::AnimatorController>(
        engine::Resources::Load<engine::AnimatorController>("Animators/PlayerSoldier"),
        "Animators/PlayerSoldier");
    player->anim = animator;
    cover = engine::GameObject::Create("cover")->AddComponent<SpawnPlayerValues>();
    player->myspawnplayer = cover;
    mission->myplayercontrol = player;
    Step();  // the animator takes its controller's parameters
  }
  void TearDown() override {
    PerkFactor::PerkFactorDamageFromGrenades = 1;
    TeamFactor::TeamFactorGrenadeReaction = 1;
    TeamFactor::TeamFactorMineShield = 1;
    EngineTest::TearDown();
  }

  // A grenade at `at`: a controller with a light child that blinks, and a grenade blast of
  // damage 200 and radius 2 unless `bare`. Active, so it has awoken.
  GrenadeController* Grenade(engine::Vector3 at, bool bare = false) {
    engine::GameObject* go = engine::GameObject::Create("grenade");
    go->SetActive(false);
    go->transform()->setPosition(at);
    auto* g = go->AddComponent<GrenadeController>();
    engine::GameObject* light = engine::GameObject::Create("light");
    light->transform()->SetParent(go->transform(), false);
    g->grenadeAdd_renderer = light->AddComponent<engine::MeshRenderer>();
    if (!bare) go->AddComponent<GrenadeExplosion>()->controller = g;
    go->SetActive(true);
    return g;
  }

  // A piece of the player's cover with this much health.
  DestructionSimple* Piece(float health, engine::Vector3 at) {
    auto* go = engine::GameObject::Create("piece");
    go->transform()->setPosition(at);
    go->AddComponent<engine::BoxCollider>();
    auto* d = go->AddComponent<DestructionSimple>();
    d->initialDamage = d->actualDamage = health;
    cover->objs_destruibles.emplace_back(d);
    return d;
  }

  void Aim(bool on) { animator->SetBool("IsAim", on); }
  // The camera effect's shock wave: running, its time, and whether it has the near strength.
  bool Waving() const { return filter->isShockWaving; }
  float WaveTime() const { return filter->TimeWave_target; }
  bool NearWave() const {
    const engine::Material* m = filter->material();
    return m && m->GetFloat("_AditiveNearPlayer") == 2;
  }
  float LifeLost() const { return kLife - player->actual_life; }

  void RunGameTime(double seconds) {
    const double end = engine::Time::time() + seconds;
    while (engine::Time::time() < end - 1e-9) Step();
  }

  SceneController* mission = nullptr;
  Nadir_LookupFilter* filter = nullptr;
  PlayerControl* player = nullptr;
  engine::Animator* animator = nullptr;
  SpawnPlayerValues* cover = nullptr;
};

}  // namespace coverline::testing
