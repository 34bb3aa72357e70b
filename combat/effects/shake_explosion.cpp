/*
 * Turns one blast position into four effects on the mission and its player. Awake caches the
 * current mission, and OnExplode finds the player and the screen filter through it. The distance
 * test comes first because its result feeds both the damage and the filter's shock wave. The base
 * class only supplies the authored radius and damage that the blast reads.
 */
#include "combat/effects/shake_explosion.h"

#include <charconv>
#include <string>

#include "combat/effects/grenade_controller.h"
#include "combat/effects/nadir_lookup_filter.h"
#include "combat/player/player_control.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/log/debug.h"
#include "engine/math/quaternion.h"
#include "engine/registry/type_builder.h"
#include "missions/runtime/mission.h"

using engine::Vector3;

namespace {
std::string Num(float v) {
  // The shortest text that reads back as the same float, so 2.5 gives "2.5".
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return ec == std::errc() ? std::string(buf, end) : std::string("?");
}
}  // namespace

GrenadeController* AbstractExplosion::Controller() const {
  return controller.get();
}

void AbstractExplosion::describe(engine::TypeBuilder<AbstractExplosion>& t) {
  t.field("layerHit", &AbstractExplosion::layerHit)
      .field("explosionRadius", &AbstractExplosion::explosionRadius)
      .field("explosionDamage", &AbstractExplosion::explosionDamage)
      .field("controller", &AbstractExplosion::controller);
}
ENGINE_TYPE(AbstractExplosion);

void ShakeExplosion::Awake() {
  scene = IMission::Current();
}

void ShakeExplosion::OnExplode(const Vector3& position, bool) {
  // An empty `scene` falls back to the current mission; with neither, only the effect is placed.
  IMission* mission = scene ? scene.get() : IMission::Current();
  PlayerControl* player = mission ? mission->myplayercontrol() : nullptr;
  bool near = false;
  if (player) {
    const Vector3 at = (player->tr ? player->tr.get() : player->transform())->position();
    const float d = Vector3::Distance(position, at);
    engine::Debug::Log("distanceToPlayer" + Num(d));
    // The edge counts as inside, and the damage is the same at every distance within it.
    if (d <= ExplosionRadius()) {
      // A blast right at the player pushes straight up.
      const Vector3 away = d > 0 ? (at - position) / d : Vector3::zero();
      // `away` has length 1, so a player level with the blast gets up plus sideways, a vector
      // about 1.41 long.
      player->ApplyDirectDamage(ExplosionDamage(), Vector3::up() + away, Vector3::zero(),
                                PlayerControl::origenDamage::explosion);
      near = true;
    }
  }
  if (mission)
    if (Nadir_LookupFilter* filter = mission->mymegafilter())
      filter->StartShockWave(position, 3.8f, 5, 0.04f, near);
  if (const engine::GameObject* effect = explosionPrefab.get())
    engine::Instantiate(effect, position, engine::Quaternion::identity());
  // Set outside the radius test, so a distant blast shakes the camera too.
  if (player) player->externalShakeEffectValue = ShakeForce;
}

void ShakeExplosion::describe(engine::TypeBuilder<ShakeExplosion>& t) {
  t.base<AbstractExplosion>()
      .field("explosionPrefab", &ShakeExplosion::explosionPrefab)
      .field("ShakeForce", &ShakeExplosion::ShakeForce);
}
ENGINE_TYPE(ShakeExplosion);
