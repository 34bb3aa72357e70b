#pragma once
// Laser enemies built in code for their tests: a mission controller and its player (standing at
// the origin with 1000 life), and a laser enemy at an anchor 8 m in front of it (unrotated: a
// turret root's turns are its local rotation), made as a level
// makes one: its object built inactive with the bridge, the owner and their links, then switched
// on, so that the owner hooks in when it wakes. Each emitter sits on its own turret root with a
// collider, a heat hint, a beam and a hit hint.

#include <string>
#include <utility>

#include "combat/effects/particles_damaged_controller.h"
#include "combat/player/player_control.h"
#include "combat/player/spawn_player_values.h"
#include "combat/special_enemies/custom_enemy.h"
#include "combat/special_enemies/lasers/laser_turret.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/render/renderer.h"
#include "missions/runtime/tests/mission_scene.h"

namespace coverline::testing {

class LaserEnemyTest : public ControllerTest {
 protected:
  void SetUp() override {
    ControllerTest::SetUp();
    Step();  // the player's start
    player->tr = player->transform();
    player->initial_life = player->actual_life = 1000;
    anchor = engine::GameObject::Create("laser_anchor")->transform();
    anchor->setPosition(engine::Vector3(0, 2, 8));
  }

  static engine::GameObject* Child(engine::GameObject* parent, const std::string& name,
                                   engine::Vector3 local = engine::Vector3::zero()) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->transform()->SetParent(parent->transform(), false);
    go->transform()->setLocalPosition(local);
    return go;
  }

  // An emitter on its own turret root under `parent`, the root turned to face the player.
  static LaserTurret* Emitter(engine::GameObject* parent, const std::string& name,
                              engine::Vector3 local = engine::Vector3::zero()) {
    engine::GameObject* root = Child(parent, name + "_root", local);
    root->transform()->setLocalRotation(engine::Quaternion::Euler(0, 180, 0));
    engine::GameObject* emitter = Child(root, name);
    emitter->AddComponent<engine::BoxCollider>();
    auto* laser = emitter->AddComponent<LaserTurret>();
    laser->TurretRoot = root->transform();
    laser->HeatHint = Child(emitter, "heat")->AddComponent<engine::MeshRenderer>();
    laser->HitHint = Child(emitter, "hit")->AddComponent<engine::MeshRenderer>();
    engine::GameObject* beam = Child(emitter, "beam");
    beam->SetActive(false);
    laser->LaserBeam = beam;
    laser->HeatTime = laser->CooldownTime = 0.2f;
    laser->RotatingSpeedAPS = 120;
    laser->AngularAcc = 360;
    return laser;
  }

  static ParticlesDamagedController* Particles(engine::GameObject* parent,
                                               const std::string& name) {
    return Child(parent, name)->AddComponent<ParticlesDamagedController>();
  }

  static engine::GameObject* Explosion(engine::GameObject* parent, const std::string& name) {
    engine::GameObject* go = Child(parent, name);
    go->SetActive(false);
    return go;
  }

  // The enemy's object, inactive, with its bridge on the anchor; `Wake` switches it on.
  CustomEnemy* Bridge(float health, float damage) {
    enemy = engine::GameObject::Create("CustomEnemy1_0_0");
    enemy->SetActive(false);
    auto* b = enemy->AddComponent<CustomEnemy>();
    b->InitialHealth = b->CurrentHealth = health;
    b->Damage = damage;
    b->InitialPath = {engine::Ref<engine::Transform>(anchor)};
    return b;
  }

  // Switches the enemy on, activates its bridge and runs until it is placed.
  void Wake(CustomEnemy* b) {
    enemy->SetActive(true);
    b->StartRoutine(&CustomEnemy::Activate, 0.0f);
    Step(2);
  }

  // One single-emitter kind (LaserTurretEnemy and its kinds), built and activated.
  template <class Kind>
  Kind* Turret(float health = 100, float damage = 10) {
    CustomEnemy* b = Bridge(health, damage);
    auto* kind = enemy->AddComponent<Kind>();
    kind->EnemyBridge = b;
    kind->Laser = Emitter(enemy, "emitter");
    kind->ParticlesDamage = Particles(enemy, "particles");
    kind->Explosion = Explosion(enemy, "explosion");
    bridge = b;
    return kind;
  }

  // A player cover point at the origin, with side neighbours as asked; the player holds it.
  SpawnPlayerValues* HoldCover(bool right, bool left) {
    auto cover = [](const char* name) {
      return engine::GameObject::Create(name)->AddComponent<SpawnPlayerValues>();
    };
    SpawnPlayerValues* c = cover("cover");
    if (right) c->nextSpawnPlayerRight = cover("cover_right");
    if (left) c->nextSpawnPlayerLeft = cover("cover_left");
    player->myspawnplayer = c;
    return c;
  }

  void Play() { controller->isplayingmision = true; }
  float Lost() const { return 1000 - player->actual_life; }
  int Deaths() const { return controller->EnemiesDiedCounter_enMisionActual; }

  engine::Transform* anchor = nullptr;
  engine::GameObject* enemy = nullptr;
  CustomEnemy* bridge = nullptr;
};

}  // namespace coverline::testing
