/*
 * Runs a mine from its activation to its end, which takes one of two forms. OnActive shows it and
 * gives it a target marker; OnExplode removes the marker and starts mineExplosionLogic. A mine set
 * off by the player shakes, is thrown clear and stays in the scene without hurting the player,
 * while any other blast damages the player, shows the wave and effect, and deactivates the mine.
 * The isExploded flag keeps a spent mine from being shown again.
 */
#include "combat/effects/mine_explosion.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "combat/effects/grenade_controller.h"
#include "combat/effects/nadir_lookup_filter.h"
#include "combat/effects/object_animation.h"
#include "combat/player/player_control.h"
#include "combat/player/weapon/team_factor.h"
#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/log/debug.h"
#include "engine/math/quaternion.h"
#include "engine/math/random.h"
#include "engine/physics/rigidbody.h"
#include "engine/registry/type_builder.h"
#include "engine/render/renderer.h"
#include "meta/cards/perk_factor.h"
#include "missions/runtime/mission.h"
#include "missions/runtime/mission_temp_data.h"
#include "ui/targetting_screen.h"

using engine::Vector3;

namespace {
constexpr const char* kEffect = "Prefabs/splatters/GrenadeExplosion";
constexpr float kShakeStep = 0.1f;

std::string Num(float v) {
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return ec == std::errc() ? std::string(buf, end) : std::string("?");
}

// Ignores an empty reference, so the template may leave out any of the optional objects.
void Show(const engine::Ref<engine::GameObject>& go, bool shown) {
  if (engine::GameObject* g = go.get()) g->SetActive(shown);
}

Vector3 PlayerPosition(const PlayerControl& player) {
  return (player.tr ? player.tr.get() : player.transform())->position();
}

// The sign of 0 counts as positive.
float Sign(float v) {
  return v >= 0 ? 1.0f : -1.0f;
}
}  // namespace

void MineExplosion::Awake() {
  scene = IMission::Current();
  // A prefab set by the template takes precedence over the default.
  if (!preloadExplosionPrefab) preloadExplosionPrefab.Load(kEffect);
  if (GrenadeController* c = controller.get()) c->SetControlledExplosion(this);
}

GrenadeController* MineExplosion::Controller() const {
  return controller.get();
}

// The controller's object when there is one, otherwise this one. The marker is created and removed
// through this same choice, so both calls name the same object.
engine::GameObject* MineExplosion::Mine() const {
  GrenadeController* c = controller.get();
  return c ? c->gameObject() : gameObject();
}

void MineExplosion::OnActive() {
  if (isExploded) return;
  Show(trailObject, true);
  // The halo needs both of its parts; with only one set, neither is shown.
  if (minehaloline_animation && minehaloline) {
    Show(minehaloline_animation, true);
    Show(minehaloline, true);
  }
  if (TargettingScreen* screen = TargettingScreen::_instance) screen->CreateTargetting(Mine());
}

void MineExplosion::OnExplode(const Vector3& position, bool explodedByPlayer) {
  // Done outside the routine, so the marker goes even when an ended mission stops the blast.
  if (TargettingScreen* screen = TargettingScreen::_instance) screen->DestroyTargetting(Mine());
  StartRoutine(&MineExplosion::mineExplosionLogic, position, explodedByPlayer);
}

void MineExplosion::disable() {
  Mine()->SetActive(false);
}

engine::Routine<> MineExplosion::shake(float xangle, float zangle) {
  Mine()->transform()->Rotate(Vector3(xangle, 0, zangle), engine::Space::Self);
  co_await engine::NextFrame();
}

engine::Routine<> MineExplosion::mineExplosionLogic(Vector3 position, bool explodedByPlayer) {
  IMission* mission = scene.get();
  GrenadeController* c = controller.get();
  // Gone off or disarmed, the mine no longer counts among the active grenades.
  if (mission && c) {
    auto& active = mission->grenadesActivas();
    // Comes before the mission check, so the mine leaves the list in either case.
    active.erase(std::remove(active.begin(), active.end(), engine::Ref<GrenadeController>(c)),
                 active.end());
  }
  using S = IMission::EstadosEscena;
  if (mission && (mission->estadoescena() == S::muerto || mission->estadoescena() == S::prefinal ||
                  mission->estadoescena() == S::finalmision))
    co_return;
  // Set only past the mission check: a blast stopped by an ended mission does not mark the mine as
  // exploded.
  isExploded = true;
  if (c) c->isExplotada = true;
  engine::GameObject* mine = Mine();
  if (auto* appear = mine->GetComponent<ObjectAnimation>()) appear->setEnabled(false);
  Show(minehaloline, false);
  // Held as a reference, not a pointer, because the shot branch looks the player up again after
  // its waits.
  const engine::Ref<PlayerControl> playerRef =
      mission ? mission->myplayercontrol() : engine::Ref<PlayerControl>();

  if (explodedByPlayer) {
    ++MissionTempData::num_granadas_enemigas_acertadas;
    Show(sparksEffect, true);
    Show(smokeEffect, true);
    if (c)
      if (engine::Renderer* light = c->grenadeAdd_renderer.get()) light->setEnabled(false);
    engine::Transform* t = mine->transform();
    // At least NumShakes, plus a random extra. At 0.1 s each, 10 shakes last about one second.
    const int shakes = NumShakes + engine::Random::Range(0, NumShakes);
    float ax = 0, az = 0;
    for (int i = 0; i < shakes; ++i) {
      // Takes back the previous tilt so that the tilts do not pile up; on the first pass both
      // angles are 0 and nothing turns.
      t->Rotate(Vector3(-ax, 0, -az), engine::Space::Self);
      // The sign flips on each pass, so the mine rocks from side to side: from 0 it may go to -6,
      // then 3, then -8.
      ax = engine::Random::Range(0.0f, 10.0f) * -Sign(ax);
      az = engine::Random::Range(0.0f, 10.0f) * -Sign(az);
      t->Rotate(Vector3(ax, 0, az), engine::Space::Self);
      co_await engine::WaitSeconds(kShakeStep);
    }
    co_await engine::WaitSeconds(0.1f);
    Show(sparksEffect, false);
    auto* body = mine->GetComponent<engine::Rigidbody>();
    if (body) {
      // A kinematic body does not respond to forces, so this must precede the pushes below.
      body->isKinematic = false;
      const PlayerControl* player = playerRef.get();
      const Vector3 away =
          player ? (t->position() - PlayerPosition(*player)).normalized() : Vector3::zero();
      // With the player on the negative x side at the same height, this and the next push add up
      // to (3, 1, 0). Without a player only the upward push remains.
      body->AddForce(away * 3.0f, engine::ForceMode::Impulse);
      body->AddForce(Vector3::up(), engine::ForceMode::Impulse);
      body->AddTorque(engine::Random::insideUnitSphere(), engine::ForceMode::Force);
    }
    // Looked up by name; the cast gives null when the component is missing or is not a behaviour,
    // and the step is then skipped.
    if (auto* hover = dynamic_cast<engine::Behaviour*>(mine->GetComponent("flyperlin")))
      hover->setEnabled(false);
    // Leaves the mine about three seconds to fall and settle before the body is frozen again.
    co_await engine::WaitSeconds(3.01f);
    if (body) body->isKinematic = true;
    co_return;
  }

  if (PlayerControl* player = playerRef.get()) {
    const Vector3 at = PlayerPosition(*player);
    // The distance is only logged; it neither limits nor scales the damage below.
    engine::Debug::Log("distanceToPlayer" + Num(Vector3::Distance(position, at)));
    const engine::Animator* anim = player->anim.get();
    // The controller is checked before its parameters are read.
    const bool aiming =
        anim && anim->hasController() && (anim->GetBool("IsAimTop") || anim->GetBool("IsAim"));
    // The shield factor divides, so a larger one protects more: 100 damage with a perk factor of
    // 1.5 and a shield of 2 gives 75.
    const float damage = DamageExplosion * PerkFactor::PerkFactorDamageFromGrenades /
                         TeamFactor::TeamFactorMineShield;
    const Vector3 v = Vector3::up() + (at - position).normalized();
    // An aiming player takes the direct form, which is given neither the mine as source nor the
    // direction to it.
    if (aiming) {
      player->ApplyDirectDamage(damage, v, Vector3::zero(), PlayerControl::origenDamage::mina);
    } else {
      player->ApplyDamage(damage, v, Vector3::zero(), mine->transform()->position() - at, mine,
                          PlayerControl::origenDamage::mina, mine);
    }
  }
  if (mission)
    if (Nadir_LookupFilter* filter = mission->mymegafilter())
      filter->StartShockWave(position, 5, 5, 0.04f, true);
  if (const engine::GameObject* effect = preloadExplosionPrefab.get())
    engine::Instantiate(effect, position, engine::Quaternion::identity());
  co_await engine::WaitSeconds(0.05f);
  co_await engine::WaitSeconds(0.01f);
  // The object is looked up again after the waits instead of using the earlier pointer.
  Mine()->SetActive(false);
}

void MineExplosion::describe(engine::TypeBuilder<MineExplosion>& t) {
  using M = MineExplosion;
  // The mission and the exploded flag are left out: they are set while running.
  t.field("controller", &M::controller)
      .field("layerHit", &M::layerHit)
      .field("DamageExplosion", &M::DamageExplosion)
      .field("radioExpansion", &M::radioExpansion)
      .field("preloadExplosionPrefab", &M::preloadExplosionPrefab)
      .field("sparksEffect", &M::sparksEffect)
      .field("smokeEffect", &M::smokeEffect)
      .field("trailObject", &M::trailObject)
      .field("minehaloline", &M::minehaloline)
      .field("minehaloline_animation", &M::minehaloline_animation)
      .field("ShakeTime", &M::ShakeTime)
      .field("NumShakes", &M::NumShakes)
      .method("disable", &M::disable);
}
ENGINE_TYPE(MineExplosion);
