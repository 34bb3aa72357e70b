// Soldiers that ride: vehicle drivers and passengers, turret gunners and soldiers on a moving
// cover. The driver never fires (a burst never starts while "isDriving" is set); passengers fire
// in random bursts; a gunner fires through its turret.

#include <string>

#include "combat/enemies/cobertura_enemy.h"
#include "combat/enemies/enemy_controller.h"
#include "combat/player/torreta_controller.h"
#include "combat/vehicles/jeep_controller_ani.h"
#include "core/follow_parent.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/random.h"
#include "engine/physics/physics.h"

namespace {
constexpr float kPassengerPauseMin = 3;  // from one burst's start to the next
constexpr float kPassengerPauseMax = 5;
// The longest burst, 3 s, equals the shortest wait between starts, 3 s, so one burst has ended
// before the next is due.
constexpr float kPassengerBurstMin = 1;
constexpr float kPassengerBurstMax = 3;
constexpr float kFirstBurstAfterGettingOff = 1;
constexpr float kGroundRayLift = 1;
constexpr float kGroundRayLength = 100;
constexpr const char* kDriverSeat = "conductor";

// Null stands both for a missing animator and for one without a controller, so callers need a
// single test.
engine::Animator* Controlled(const EnemyController& e) {
  engine::Animator* a = e.anim.get();
  return a && a->hasController() ? a : nullptr;
}

void ShowWeapon(const EnemyController& e, bool shown) {
  if (engine::GameObject* weapon = e.weapon_object.get()) weapon->SetActive(shown);
}
}  // namespace

void EnemyController::jeepShooting() {
  const float now = engine::Time::realtimeSinceStartup();
  // Update calls this while JeepEnMarcha is set. With a duration of 2 and a wait of 4, bullets may
  // start during the first 2 s, then the soldier holds fire until 4 s have passed and new lengths
  // are drawn. bulletshooting still spaces the bullets by frecuenciaDisparo.
  if (now < jeepshootinglasttime + jeepshootingrandomduration) bulletshooting();
  if (now > jeepshootinglasttime + jeepshootingrandomfrecuency) {
    jeepshootingrandomfrecuency = engine::Random::Range(kPassengerPauseMin, kPassengerPauseMax);
    jeepshootingrandomduration = engine::Random::Range(kPassengerBurstMin, kPassengerBurstMax);
    jeepshootinglasttime = now;
  }
}

bool EnemyController::takeTorreta() {
  const CoberturaEnemy* cover = cover_Actual.get();
  engine::GameObject* slot = cover ? cover->torretaAsociada.get() : nullptr;
  // The cover names the turret's slot: the turret itself or the object that holds it.
  TorretaController* turret = slot ? slot->GetComponentInChildren<TorretaController>() : nullptr;
  engine::Animator* animator = Controlled(*this);
  if (!turret || !turret->isEmpty || turret->isDamaged) {
    // A refused soldier fights without the turret, and in an aim pose Update then fires only while
    // IsAimIK is above AimIKThreshold.
    if (animator) animator->SetFloat("IsAimIK", 1);
    return false;
  }
  // Soldier and turret point at each other, and isEmpty is cleared at once, so a second soldier
  // asking for this turret is turned away above.
  mytorreta = turret;
  turret->myenemyasociado = this;
  turret->isEmpty = false;
  if (animator) animator->SetBool("isTorreta", true);
  ShowWeapon(*this, false);
  // Lets Update run its turning and aiming block even while actualspeed is still above 0.
  forceRotation = true;
  if (engine::AudioSource* source = myaudiosource.get()) {
    source->Stop();
    source->loop = false;
  }
  return true;
}

void EnemyController::JeepParado() {
  JeepEnMarcha = false;
}

void EnemyController::bajarJeep() {
  if (hasbajadojeep) return;
  hasbajadojeep = true;
  JeepEnMarcha = false;
  // Has to be clear before the delayed Shooting runs, which ends without a burst while isDriving
  // is set.
  if (engine::Animator* animator = Controlled(*this)) animator->SetBool("isDriving", false);
  ShowWeapon(*this, true);
  Invoke("Shooting", kFirstBurstAfterGettingOff);
  if (JeepAction == kDriverSeat)
    if (JeepControllerAni* jeep = myjeep.get())
      if (engine::Transform* exit = jeep->posicion_bajada_conductor.get())
        transform()->setPosition(exit->position());
  ActiveDisparar();
}

void EnemyController::soltarTorreta() {
  if (engine::Animator* animator = Controlled(*this)) animator->SetBool("isTorreta", false);
  mytorreta = {};
  ShowWeapon(*this, true);
  if (ChangeCoverOnDestroyed) buscarNuevaCobertura();
}

void EnemyController::ChangeParent() {
  CoberturaEnemy* cover = cover_Actual.get();
  if (!cover || !cover->GetComponent<FollowPArent>()) return;
  engine::Transform* carrier = cover->transform();
  if (ObjetoPadre.get() == carrier) return;
  // From here on Update no longer pulls the soldier towards the cover and keeps its lean in local
  // coordinates, so it moves along with the carrier.
  ObjetoPadre = carrier;
  transform()->SetParent(carrier, true);
}

void EnemyController::rayYaxis() {
  // Starting 1 unit up keeps the ground below the ray's start when the feet touch it: from height
  // 0 the ray covers 1 down to -99. A miss leaves RaycastposY as it was.
  const engine::Vector3 from = transform()->position() + engine::Vector3(0, kGroundRayLift, 0);
  if (auto hit =
          engine::Physics::Raycast(from, engine::Vector3::down(), kGroundRayLength, RaycastYMask))
    RaycastposY = hit->point.y;
}
