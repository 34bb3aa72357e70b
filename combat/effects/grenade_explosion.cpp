/*
 * Plays out a grenade's blast over a fraction of a second. OnExplode starts grenadeExplosionLogic,
 * which copies the component's settings into a GrenadeBlast and awaits Run. Run first does the
 * bookkeeping, then calls HurtPlayer, whose answer shapes the shock wave, and spreads the
 * remaining steps over short waits. Awake has to come first, because it supplies the mission that
 * the blast works on.
 */
#include "combat/effects/grenade_explosion.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <utility>

#include "combat/effects/explosion_logic.h"
#include "combat/effects/grenade_controller.h"
#include "combat/effects/nadir_lookup_filter.h"
#include "combat/player/player_control.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/log/debug.h"
#include "engine/math/quaternion.h"
#include "engine/physics/physics.h"
#include "engine/registry/type_builder.h"
#include "meta/cards/perk_factor.h"
#include "missions/runtime/mission.h"
#include "missions/runtime/mission_temp_data.h"

using engine::Vector3;

namespace {
constexpr const char* kEffect = "Prefabs/splatters/GrenadeExplosion";

// Gives the shortest text that reads back as the same float, whatever the locale: 2 becomes "2"
// and 1.5 becomes "1.5".
std::string Num(float v) {
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return ec == std::errc() ? std::string(buf, end) : std::string("?");
}

Vector3 PlayerPosition(const PlayerControl& player) {
  const engine::Transform* t = player.tr ? player.tr.get() : player.transform();
  return t->position();
}

bool MissionOver(const IMission& mission) {
  using S = IMission::EstadosEscena;
  const S s = mission.estadoescena();
  return s == S::muerto || s == S::prefinal || s == S::finalmision;
}
}  // namespace

// Without a mission or a player the answer is false, the same as for a player out of range.
bool GrenadeBlast::HurtPlayer(IMission* mission, const GrenadeBlast& blast) {
  PlayerControl* player = mission ? mission->myplayercontrol() : nullptr;
  if (!player) return false;
  const Vector3 at = PlayerPosition(*player);
  const float d = Vector3::Distance(blast.position, at);
  if (blast.sceneStateAndLog) engine::Debug::Log("distanceToPlayer" + Num(d));
  // The limit is inclusive: with a radius of 2, a player at exactly 2 is hurt and one at 2.01 is
  // not.
  if (d > blast.radius) return false;
  const Vector3 towards = (at - blast.position).normalized();
  // Not normalised: a player level with the blast along x gives (1, 1, 0).
  const Vector3 v = Vector3::up() + towards;
  // Lifted a little so that the ray does not start in a surface at the blast's own height.
  const Vector3 from = blast.position + Vector3(0, 0.05f, 0);
  const auto hit = engine::Physics::Raycast(from, (at - from).normalized(), d, blast.layers);
  const bool near = !hit;
  // The blast point is where the cover's pieces take the absorbed share.
  engine::GameObject* source = blast.source.get();
  // The amount does not fall with distance. Cover only changes the normal passed on, which is zero
  // when the line is clear.
  player->ApplyDamage(blast.damage * PerkFactor::PerkFactorDamageFromGrenades, v, blast.position,
                      hit ? hit->normal : Vector3::zero(), source,
                      PlayerControl::origenDamage::granada, source);
  return near;
}

// Taken by value so that the coroutine owns its data across all the waits below.
engine::Routine<> GrenadeBlast::Run(GrenadeBlast blast) {
  IMission* mission = blast.mission.get();
  if (mission) {
    auto& active = mission->grenadesActivas();
    // Done before the ended-mission check, so the grenade leaves the active list even when the
    // blast goes no further.
    active.erase(std::remove(active.begin(), active.end(), blast.controller), active.end());
  }
  if (blast.explodedByPlayer) ++MissionTempData::num_granadas_enemigas_acertadas;
  if (blast.sceneStateAndLog && mission && MissionOver(*mission)) co_return;
  const bool near = HurtPlayer(mission, blast);
  if (mission)
    if (Nadir_LookupFilter* filter = mission->mymegafilter())
      filter->StartShockWave(blast.position, blast.waveRadius, blast.waveTime, 0.04f, near);
  co_await engine::WaitSeconds(0.05f);
  // The targets are gathered now but applied only after two more waits; the list is not rebuilt in
  // between.
  std::vector<HitData> hits = ExplosionLogic::CalculateExplosionDamage(blast.position, blast.radius,
                                                                       blast.damage, blast.layers);
  co_await engine::WaitSeconds(0.05f);
  if (const engine::GameObject* effect = blast.effect.get())
    engine::Instantiate(effect, blast.position, engine::Quaternion::identity());
  co_await engine::WaitSeconds(0.05f);
  ExplosionLogic::SortByPriority(hits);
  co_await ExplosionLogic::ApplyExplosionDamage(std::move(hits));
  // A moved-from vector has unspecified contents; clearing makes it definitely empty.
  hits.clear();
  co_await engine::WaitSeconds(0.1f);
  // The mission is looked up again because it may have gone during the waits; the pointer taken at
  // the top is not reused.
  if (IMission* now = blast.mission.get()) now->AvisarOtherEnemiesPlayerDetected(blast.position);
  co_await engine::WaitSeconds(0.01f);
  if (engine::GameObject* go = blast.deactivate.get()) go->SetActive(false);
}

void GrenadeExplosion::Awake() {
  scene = IMission::Current();
  // The default effect is loaded only when the template has set none.
  if (!preloadExplosionPrefab) preloadExplosionPrefab.Load(kEffect);
  if (GrenadeController* c = controller.get()) c->SetControlledExplosion(this);
}

GrenadeController* GrenadeExplosion::Controller() const {
  return controller.get();
}

// Returns without waiting for the blast to finish; the routine keeps its own copy of the position.
void GrenadeExplosion::OnExplode(const Vector3& position, bool explodedByPlayer) {
  StartRoutine(&GrenadeExplosion::grenadeExplosionLogic, position, explodedByPlayer);
}

engine::Routine<> GrenadeExplosion::grenadeExplosionLogic(Vector3 position, bool explodedByPlayer) {
  // The wave's size and time and sceneStateAndLog are not set here, so they keep the struct's
  // defaults.
  GrenadeBlast blast;
  blast.mission = scene;
  blast.position = position;
  blast.explodedByPlayer = explodedByPlayer;
  blast.controller = controller;
  blast.source = gameObject();
  // Without a controller this stays empty and Run deactivates nothing.
  if (GrenadeController* c = controller.get()) blast.deactivate = c->gameObject();
  blast.radius = radioExpansion;
  blast.damage = DamageExplosion;
  blast.layers = layerHit;
  blast.effect = preloadExplosionPrefab;
  co_await GrenadeBlast::Run(std::move(blast));
}

void GrenadeExplosion::describe(engine::TypeBuilder<GrenadeExplosion>& t) {
  // The mission reference is not registered, since Awake fills it.
  t.field("controller", &GrenadeExplosion::controller)
      .field("layerHit", &GrenadeExplosion::layerHit)
      .field("DamageExplosion", &GrenadeExplosion::DamageExplosion)
      .field("radioExpansion", &GrenadeExplosion::radioExpansion)
      .field("preloadExplosionPrefab", &GrenadeExplosion::preloadExplosionPrefab);
}
ENGINE_TYPE(GrenadeExplosion);
