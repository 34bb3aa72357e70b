/*
 * Moves a character towards a target transform, keeps it at ground height and sets the animator
 * and IK solvers to match. Update does the moving each frame from state that the other methods
 * set: actualtarget, actualspeed, posY and admite_sliding. Longer actions are chains of delayed
 * calls made by method name, such as paso1 leading to paso2, which fires. Most steps test their
 * references first, so a character without an animator still moves.
 */
#include "combat/player/legacy/centinela_control.h"

#include <cmath>
#include <string>

#include "combat/player/spawn_player_values.h"
#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/log/debug.h"
#include "engine/math/quaternion.h"
#include "engine/physics/physics.h"
#include "engine/registry/type_builder.h"
#include "platform/ik/ik_solver.h"

using engine::Quaternion;
using engine::Vector3;

namespace {
int Hash(const char* path) {
  return engine::Animator::StringToHash(path);
}

float HorizontalSqr(const Vector3& a, const Vector3& b) {
  const float dx = a.x - b.x, dz = a.z - b.z;
  return dx * dx + dz * dz;
}
}  // namespace

// The path includes the layer name because Update compares the hash with fullPathHash. The static
// is computed once, on the first call; the other state methods work the same way.
int CentinelaControl::idleState() {
  static const int h = Hash("Base Layer.idle");
  return h;
}
int CentinelaControl::runningState() {
  static const int h = Hash("Base Layer.Motion");
  return h;
}
int CentinelaControl::emergingRightState() {
  static const int h = Hash("Base Layer.emerging_right");
  return h;
}
int CentinelaControl::disparaLevantaState() {
  static const int h = Hash("Base Layer.dispara_levanta");
  return h;
}
int CentinelaControl::recargaState() {
  static const int h = Hash("Base Layer.recarga");
  return h;
}

void CentinelaControl::Start() {
  anim_ = GetComponent<engine::Animator>();
  // Being its own target keeps the character in place until an order sets another one.
  actualtarget = transform();
  // Detached with its world position kept, so the aiming point does not move along with the
  // character.
  if (engine::Transform* look = targetLooking.get()) look->SetParent(nullptr, true);
  // Sampled at once because the repeating call first runs after 0.1 s, and Update needs a ground
  // height before that.
  rayYaxis();
  InvokeRepeating("rayYaxis", 0.1f, 0.1f);
  if (AimIK* aim = aimIK.get()) aim->SetSolverEnabled(false);
  Invoke("paso1", 1);
  if (engine::Transform* muzzle = muzzle_spawn.get()) {
    engine::GameObject* marker = engine::GameObject::Create("muzzle_point");
    marker->transform()->SetParent(muzzle, false);
    marker->transform()->setLocalPosition(Vector3::zero());
  }
}

// The ray starts one unit above the pivot, so ground slightly higher than the feet is still found:
// with the pivot at y = 2 and ground at 2.1, the ray from 3 hits at 0.9 and posY becomes 2.1. Hits
// within 0.15 of the origin are ignored, and a miss keeps the last height.
void CentinelaControl::rayYaxis() {
  const Vector3 origin = transform()->position() + Vector3(0, 1, 0);
  if (auto hit = engine::Physics::Raycast(origin, Vector3::down(), 100, onlyRaycast);
      hit && hit->distance > 0.15f)
    posY = hit->point.y;
}

void CentinelaControl::SetSpeed(float speed) {
  actualspeed = speed;
  if (engine::Animator* a = anim_.get()) a->SetFloat("speed", speed);
}

void CentinelaControl::SolversOff() {
  if (AimIK* aim = aimIK.get()) aim->SetSolverEnabled(false);
  if (LookAtIK* look = lookAtIK.get()) look->SetSolverEnabled(false);
  if (engine::Animator* a = anim_.get()) a->SetFloat("Aim Forward", 0);
}

void CentinelaControl::paso1() {
  if (engine::Animator* a = anim_.get()) a->SetBool("correr", true);
  SetSpeed(3);
  Invoke("paso2", 2);
}

void CentinelaControl::paso2() {
  disparar();
}

void CentinelaControl::paso3() {
  if (engine::Animator* a = anim_.get()) a->SetTrigger("salta_obstaculo");
  Invoke("paso4", 1.5f);
}

void CentinelaControl::paso4() {
  if (engine::Animator* a = anim_.get()) a->ResetTrigger("salta_obstaculo");
  SetSpeed(1.5f);
  // Index 2 needs at least three waypoints; with fewer, the old target stays.
  if (waypoints.size() > 2)
    actualtarget = waypoints[2];
  else
    engine::Debug::LogWarning("CentinelaControl '" + name() + "' has no waypoint 2 to walk to");
}

// A call while shooting_up is already set only renews the flash and cancels a waiting
// end_disparar, so continued fire does not drop the pose.
void CentinelaControl::disparar() {
  activa_muzzleflash();
  engine::Animator* a = anim_.get();
  if (a && a->GetBool("shooting_up")) {
    CancelInvoke("end_disparar");
    return;
  }
  if (a) a->SetBool("shooting_up", true);
  if (AimIK* aim = aimIK.get(); aim && !aim->SolverEnabled()) aim->SetSolverEnabled(true);
  if (a) a->SetFloat("Aim Forward", 1);
}

void CentinelaControl::avanzaPosicion() {
  SpawnPlayerValues* spawn = ActualSpawnPlayer.get();
  if (!spawn || !spawn->nextSpawnPlayerFront) return;
  if (engine::Animator* a = anim_.get()) a->SetTrigger("salta_obstaculo");
  Invoke("avanzaPosicion2", 0.43f);
}

// Runs 0.43 s after the jump trigger and looks the link up again, since the current cover may have
// changed during the delay.
void CentinelaControl::avanzaPosicion2() {
  SpawnPlayerValues* spawn = ActualSpawnPlayer.get();
  SpawnPlayerValues* next = spawn ? spawn->nextSpawnPlayerFront.get() : nullptr;
  if (!next) return;
  SetSpeed(6);
  // The distance is squared, so 50 means about 7.07 units: covers 8 apart (64) allow a slide,
  // covers 7 apart (49) do not. The side moves use 25, which is 5 units.
  if ((spawn->transform()->position() - next->transform()->position()).sqrMagnitude() > 50)
    admite_sliding = true;
  actualtarget = next->transform();
  ActualSpawnPlayer = next;
}

// The target changes at once but ActualSpawnPlayer only a second later, so until then Update still
// takes idleID and LookRight from the cover being left.
void CentinelaControl::avanzaPosicionLeft() {
  SpawnPlayerValues* spawn = ActualSpawnPlayer.get();
  SpawnPlayerValues* next = spawn ? spawn->nextSpawnPlayerLeft.get() : nullptr;
  if (!next) return;
  if ((spawn->transform()->position() - next->transform()->position()).sqrMagnitude() > 25)
    admite_sliding = true;
  SetSpeed(6);
  actualtarget = next->transform();
  Invoke("avanzaPosicionLeft2", 1);
}

void CentinelaControl::avanzaPosicionLeft2() {
  if (SpawnPlayerValues* spawn = ActualSpawnPlayer.get(); spawn && spawn->nextSpawnPlayerLeft)
    ActualSpawnPlayer = spawn->nextSpawnPlayerLeft;
}

// Works like the left move, but the current cover changes after half a second.
void CentinelaControl::avanzaPosicionRight() {
  SpawnPlayerValues* spawn = ActualSpawnPlayer.get();
  SpawnPlayerValues* next = spawn ? spawn->nextSpawnPlayerRight.get() : nullptr;
  if (!next) return;
  if ((spawn->transform()->position() - next->transform()->position()).sqrMagnitude() > 25)
    admite_sliding = true;
  SetSpeed(6);
  actualtarget = next->transform();
  Invoke("avanzaPosicionRight2", 0.5f);
}

void CentinelaControl::avanzaPosicionRight2() {
  if (SpawnPlayerValues* spawn = ActualSpawnPlayer.get(); spawn && spawn->nextSpawnPlayerRight)
    ActualSpawnPlayer = spawn->nextSpawnPlayerRight;
}

void CentinelaControl::OrientarAlDisparar(Vector3 anguloTarget) {
  if (engine::Transform* look = targetLooking.get()) look->setPosition(anguloTarget);
}

// While the flash is on, further calls are ignored, so only one switch-off is pending and the
// flash lasts 0.2 s from the first call.
void CentinelaControl::activa_muzzleflash() {
  if (muzzle_activo) return;
  muzzle_activo = true;
  if (engine::GameObject* flash = muzzleflash.get()) flash->SetActive(true);
  Invoke("cancel_muzzleflash", 0.2f);
}

void CentinelaControl::cancel_muzzleflash() {
  muzzle_activo = false;
  if (engine::GameObject* flash = muzzleflash.get()) flash->SetActive(false);
}

void CentinelaControl::levantarse() {
  engine::Animator* a = anim_.get();
  if (!a || a->GetBool("levantado")) return;
  a->SetBool("levantado", true);
  if (AimIK* aim = aimIK.get(); aim && !aim->SolverEnabled()) aim->SetSolverEnabled(true);
}

// Does nothing unless levantado is set, so a call while only disparar has raised the aim leaves
// the solvers running.
void CentinelaControl::end_levantarse() {
  engine::Animator* a = anim_.get();
  if (!a || !a->GetBool("levantado")) return;
  a->SetBool("levantado", false);
  SolversOff();
}

void CentinelaControl::end_disparar() {
  if (engine::Animator* a = anim_.get()) a->SetBool("shooting_up", false);
  SolversOff();
  // Cleared as well because the solvers are now off: levantarse returns early while levantado is
  // set and could not turn the aim solver on again.
  if (engine::Animator* a = anim_.get()) a->SetBool("levantado", false);
}

void CentinelaControl::accion_recarga() {
  if (engine::Animator* a = anim_.get()) a->SetTrigger("recarga");
  SolversOff();
}

void CentinelaControl::getWeapon(bool isPrimary) {
  if (engine::GameObject* w = weapon_object_primaria.get()) w->SetActive(isPrimary);
  if (engine::GameObject* w = weapon_object_secundaria.get()) w->SetActive(!isPrimary);
}

void CentinelaControl::Update() {
  engine::Transform* t = transform();
  if (engine::Transform* muzzle = muzzle_spawn.get()) muzzle_pos = muzzle->position();
  engine::Transform* target = actualtarget.get();
  if (!target) target = t;
  // Takes the character's own height so that a target above or below does not count as distance; y
  // becomes the ground height before the move.
  Vector3 goal(target->position().x, t->position().y, target->position().z);
  const float d2 = HorizontalSqr(t->position(), goal);
  sqrDistmax = d2;
  if (engine::Debug::IsDebugLogging()) engine::Debug::LogDebug("distance:" + std::to_string(d2));
  engine::Animator* a = anim_.get();
  // Limits are squared, so a slide starts between about 0.45 and 5 units from the goal. It needs
  // the permission given by a long leg, and is_sliding keeps the trigger from firing again on the
  // same leg.
  if (d2 > 0.2f && d2 < 25 && !is_sliding && admite_sliding) {
    is_sliding = true;
    if (a) a->SetTrigger("slide");
  }
  // Arrival is within about 0.22 units. Clearing both flags here means that the next slide needs a
  // new long leg.
  if (d2 < 0.05f) {
    SetSpeed(0);
    admite_sliding = false;
    is_sliding = false;
  }
  const float dt = engine::Time::deltaTime();
  goal.y = posY;
  t->setPosition(
      Vector3::MoveTowards(t->position(), goal, dt * actualspeed * multiplier_speed_transform));
  const Vector3 p = t->position();
  // At speed 0 MoveTowards does not move the character, so this easing is what still brings a
  // standing one to ground height.
  if (std::abs(p.y - posY) > 0.05f)
    t->setPosition(Vector3::Lerp(p, Vector3(p.x, posY, p.z), dt * rapidezYaxis));
  const Vector3 toGoal = goal - t->position();
  // A zero vector gives no direction to look in, so the rotation is left alone once the goal is
  // reached.
  if (toGoal.sqrMagnitude() > 0)
    t->setRotation(
        Quaternion::Lerp(t->rotation(), Quaternion::LookRotation(toGoal), dt * actualspeed * 2));
  if (a) a->SetFloat("speed", actualspeed);
  SpawnPlayerValues* spawn = ActualSpawnPlayer.get();
  // At rest the character turns to face as its cover does; the turn above scales with speed and
  // has no effect at 0.
  if (actualspeed <= 0 && spawn)
    t->setRotation(Quaternion::Lerp(t->rotation(), spawn->transform()->rotation(), dt * 5));
  if (!a) return;
  const engine::AnimatorStateInfo current = a->GetCurrentAnimatorStateInfo(0);
  if (spawn) a->SetFloat("idleID", static_cast<float>(spawn->TypeIdleId));
  iscover = static_cast<int>(current.fullPathHash) == idleState();
  // Waits until the emerging animation has all but finished before the run starts.
  if (static_cast<int>(current.fullPathHash) == emergingRightState() &&
      current.normalizedTime >= 0.99f)
    SetSpeed(6);
  if (spawn) a->SetFloat("LookRight", spawn->isCoverRight ? 1.0f : 0.0f);
}

void CentinelaControl::describe(engine::TypeBuilder<CentinelaControl>& t) {
  using C = CentinelaControl;
  // The method names must match the strings given to Invoke, InvokeRepeating and CancelInvoke, so
  // a renamed method has to change in both places.
  t.field("aimIK", &C::aimIK)
      .field("lookAtIK", &C::lookAtIK)
      .field("waypoints", &C::waypoints)
      .field("multiplier_speed_transform", &C::multiplier_speed_transform)
      .field("rapidezYaxis", &C::rapidezYaxis)
      .field("onlyRaycast", &C::onlyRaycast)
      .field("weapon_spawn", &C::weapon_spawn)
      .field("weapon_object_primaria", &C::weapon_object_primaria)
      .field("weapon_object_secundaria", &C::weapon_object_secundaria)
      .field("ActualSpawnPlayer", &C::ActualSpawnPlayer)
      .field("muzzle_spawn", &C::muzzle_spawn)
      .field("targetLooking", &C::targetLooking)
      .field("muzzleflash", &C::muzzleflash)
      .method("rayYaxis", &C::rayYaxis)
      .method("paso1", &C::paso1)
      .method("paso2", &C::paso2)
      .method("paso3", &C::paso3)
      .method("paso4", &C::paso4)
      .method("disparar", &C::disparar)
      .method("avanzaPosicion", &C::avanzaPosicion)
      .method("avanzaPosicion2", &C::avanzaPosicion2)
      .method("avanzaPosicionLeft", &C::avanzaPosicionLeft)
      .method("avanzaPosicionLeft2", &C::avanzaPosicionLeft2)
      .method("avanzaPosicionRight", &C::avanzaPosicionRight)
      .method("avanzaPosicionRight2", &C::avanzaPosicionRight2)
      .method("activa_muzzleflash", &C::activa_muzzleflash)
      .method("cancel_muzzleflash", &C::cancel_muzzleflash)
      .method("levantarse", &C::levantarse)
      .method("end_levantarse", &C::end_levantarse)
      .method("end_disparar", &C::end_disparar)
      .method("accion_recarga", &C::accion_recarga)
      .method("getWeapon", &C::getWeapon);
}
ENGINE_TYPE(CentinelaControl);
