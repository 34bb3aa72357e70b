/*
 * Gives the special enemies their common answers about target, mission state and alarms. Questions
 * about the mission go through myscenecontroller, and without a mission the pause and detection
 * tests are false and the target falls back to the player. The small helpers accept references
 * whose object is gone. JoinAlarm is the one path that changes the mission: it measures the
 * distance, reports the player as detected and schedules the machine's own follow-up.
 */
#include "combat/special_enemies/special_enemy.h"

#include <string>

#include "combat/player/allies/player_ia_apoyo.h"
#include "combat/player/player_control.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/log/debug.h"
#include "engine/particles/particle_system.h"
#include "engine/registry/type_builder.h"
#include "missions/runtime/mission.h"

engine::Transform* SpecialEnemy::AttackTarget(PlayerControl* player) const {
  if (const IMission* sc = myscenecontroller.get())
    if (PlayerIAApoyo* ally = sc->myPlayerApoyo()) return ally->transform();
  return player ? player->transform() : nullptr;
}

bool SpecialEnemy::MissionPaused() const {
  const IMission* sc = myscenecontroller.get();
  return sc && sc->isPaused();
}

bool SpecialEnemy::MissionDetected() const {
  const IMission* sc = myscenecontroller.get();
  return sc && sc->estadoescena() == IMission::EstadosEscena::detectado;
}

std::vector<engine::Transform*> SpecialEnemy::Points(
    const std::vector<engine::Ref<engine::Transform>>& path) {
  // Dead references are dropped and the rest close up, so the result can be shorter than the path
  // and its indexes may differ from the path's.
  std::vector<engine::Transform*> out;
  out.reserve(path.size());
  for (const auto& p : path)
    if (engine::Transform* t = p.get()) out.push_back(t);
  return out;
}

void SpecialEnemy::SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (engine::GameObject* go = object.get()) go->SetActive(shown);
}

void SpecialEnemy::StopIfPlaying(const engine::Ref<engine::ParticleSystem>& particles) {
  if (engine::ParticleSystem* p = particles.get(); p && p->isPlaying()) p->Stop();
}

void SpecialEnemy::StartIfStopped(const engine::Ref<engine::ParticleSystem>& particles) {
  if (engine::ParticleSystem* p = particles.get(); p && p->isStopped()) p->Play();
}

void SpecialEnemy::JoinAlarm(const engine::Vector3& alarm, float radius, float delay,
                             const char* step2, RelayTrace trace) {
  const std::string& name = gameObject()->name();
  const float d = engine::Vector3::Distance(transform()->position(), alarm);
  if (trace != RelayTrace::None) {
    engine::Debug::Log("checkAvisoPlayerDetectedOtherEnemy Drone:" + name);
    const std::string distance = "radio Alerta Drone:" + std::to_string(d) +
                                 "   enemy Drone:" + name +
                                 "  su radio es:" + std::to_string(radius);
    if (trace == RelayTrace::DistanceWarning)
      engine::Debug::LogWarning(distance);
    else
      engine::Debug::Log(distance);
  }
  // With a radius of 20, an alarm at 20 is joined and one at 20.5 is not. Anything up to 0.1
  // counts as the machine's own position, so a machine does not answer an alarm raised where it
  // stands.
  if (d <= 0.1f || d > radius) return;
  engine::Debug::LogWarning("PlayerDetected by " + name);
  if (IMission* sc = myscenecontroller.get()) sc->PlayerDetected();
  // The mission is told at once, the machine reacts after the delay. The follow-up is booked even
  // without a mission, and is found by its name, so renaming that method means changing the
  // caller's string.
  Invoke(step2, delay);
}

void SpecialEnemy::describe(engine::TypeBuilder<SpecialEnemy>& t) {
  t.field("isBoss", &SpecialEnemy::isBoss).field("damage_global", &SpecialEnemy::damage_global);
}
ENGINE_TYPE(SpecialEnemy);
