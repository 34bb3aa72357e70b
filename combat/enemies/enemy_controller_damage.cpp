// A soldier's hits and death: the one hit entry ApplyDamage, the death sequence with its ragdoll,
// push and spin, the dropped weapon, the body switched off later, and the pending-damage ledger
// of delayed shots.

#include <algorithm>
#include <cmath>

#include "combat/effects/destructible_shield.h"
#include "combat/effects/nadir_lookup_filter.h"
#include "combat/enemies/civilian_controller.h"
#include "combat/enemies/cobertura_enemy.h"
#include "combat/enemies/corpse.h"
#include "combat/enemies/draw_contour.h"
#include "combat/enemies/enemy_body_parameter.h"
#include "combat/enemies/enemy_controller.h"
#include "combat/enemies/enemy_links.h"
#include "combat/enemies/hide_weapon_on_die.h"
#include "combat/player/player_control.h"
#include "combat/player/torreta_controller.h"
#include "combat/vehicles/jeep_controller_ani.h"
#include "core/audio_controller.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/joints.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "missions/definitions/m_load_mission.h"
#include "missions/definitions/mission_config_data.h"
#include "missions/runtime/mission.h"
#include "missions/runtime/mission_temp_data.h"
#include "missions/runtime/timescaling.h"
#include "ui/targetting_screen.h"

using engine::Vector3;

namespace {
constexpr float kWarnOthersAfter = 1.25f;
constexpr float kHitToFalseAfter = 0.2f;
constexpr float kActiveAwareAfter = 0.1f;
constexpr float kActiveDispararAfter = 0.5f;
constexpr float kPushImpulse = 35;
constexpr float kSpinLift = 20;
constexpr float kSideTorque = 40;
constexpr float kCarrierSideImpulse = 10;
constexpr float kCarrierSpeedFactor = 80;

// The sign sets the direction of the roll: a hit in the legs turns the body the opposite way from
// a hit higher up.
float ZoneTorque(int zone) {
  switch (zone) {
    case EnemyBodyParameter::cabeza:
      return 60;
    case EnemyBodyParameter::brazos:
      return 20;
    case EnemyBodyParameter::piernas:
      return -50;
    default:  // chest, stomach and any other zone
      return 50;
  }
}

// The bones that get a joint at death, each with the bone whose body it hangs from.
struct JointedBone {
  engine::Ref<engine::Transform> EnemyController::*bone;
  engine::Ref<engine::Rigidbody> EnemyController::*parentBody;
};
// Read both by DeathSequence, which adds the joints, and by DisableBody, which removes them, so a
// bone added here is handled by both. The hips are absent because they are the root the others
// hang from.
constexpr JointedBone kJoints[] = {
    {&EnemyController::LeftUpLeg, &EnemyController::hipsbody},
    {&EnemyController::RightUpLeg, &EnemyController::hipsbody},
    {&EnemyController::LeftLeg, &EnemyController::leftUpLegBody},
    {&EnemyController::RightLeg, &EnemyController::rightUpLegBody},
    {&EnemyController::Spine2, &EnemyController::hipsbody},
    {&EnemyController::Head, &EnemyController::spine2Body},
    {&EnemyController::LeftArm, &EnemyController::spine2Body},
    {&EnemyController::RightArm, &EnemyController::spine2Body},
    {&EnemyController::LeftForeArm, &EnemyController::leftArmBody},
    {&EnemyController::RightForeArm, &EnemyController::rightArmBody},
};
}  // namespace

namespace {
using enemy_links::MissionOf;
}  // namespace

void EnemyController::PlayClip(const std::vector<std::shared_ptr<engine::AudioClip>>& clips,
                               float volume) {
  IMission* mission = MissionOf(*this);
  AudioController* audio = mission ? mission->myaudiocontroller() : nullptr;
  if (!audio || clips.empty()) return;
  audio->PlayAudio(clips[engine::Random::Range(0, static_cast<int>(clips.size()))], volume);
}

// Lets a soldier count once, however often its death is reported, for example when KillEnemy is
// called twice on an inactive one.
void EnemyController::ReportDead(bool headshot) {
  if (reportedDeaths > 0) return;
  ++reportedDeaths;
  if (IMission* mission = MissionOf(*this)) mission->AvisoEnemyDead(this, isBoss, headshot);
}

// The one place where a hit is weighed. Shots on an inactive or dead soldier do nothing, an
// untouchable boss loses no health but the player is still detected, a lethal hit goes to
// DeathSequence and leaves, and the rest of the method is the reaction of a survivor.
void EnemyController::ApplyDamage(float damageShoot, float multiplier, const Vector3& fuerza,
                                  engine::Transform* objetoToApplyForce, const Vector3& punto,
                                  int zonebody, bool applyRotationForces) {
  if (!isActivo) return;
  IMission* mission = MissionOf(*this);
  if (IsUntouchable()) {
    if (mission) mission->PlayerDetected();
    return;
  }
  const float d = damageShoot * multiplier;
  // Reaching the limit exactly kills: with damage_objetive 100 and 70 already taken, a shot of 20
  // with a multiplier of 1.5 adds 30 and is lethal.
  const bool lethal = damage + d >= damage_objetive;
  if (isRigidbodyActivated || isDead) return;
  if (lethal) {
    DeathSequence(fuerza, objetoToApplyForce, punto, zonebody, applyRotationForces);
    return;
  }

  if (OnHitCallback) OnHitCallback();
  if (gameObject()->activeInHierarchy()) StartRoutine(AvisarOtherEnemiesWhenDamaged());
  activarCanvasGroup();
  damage += d;
  if (engine::Image* slider = damage_slider.get())
    slider->setFillAmount(1 - damage / damage_objetive);
  // Must run before idlasthit is read below, since it sets it back to 0 after a pause between
  // hits.
  CheckImpactosSeguidos();

  engine::Animator* animator = anim.get();
  if (animator && !animator->hasController()) animator = nullptr;
  // Behind its cover and not shooting, the soldier plays a single flinch, without the flesh sound
  // and without advancing the hit sequence.
  const bool crouched = animator && animator->GetBool("IsCover") && !animator->GetBool("IsShoot");
  if (crouched) {
    animator->SetTrigger("HitUp");
  } else {
    // idlasthit names the animation to play now, and the switch then draws one of the other two
    // for the next hit. After HitTrigger3 comes 1 or 2, so hits in quick succession do not repeat
    // the same one.
    if (idlasthit == 0) idlasthit = engine::Random::Range(1, 4);
    const char* trigger = nullptr;
    const bool low = engine::Random::value() < 0.5f;
    switch (idlasthit) {
      case 3:
        trigger = "HitTrigger3";
        idlasthit = low ? 1 : 2;
        break;
      case 2:
        trigger = "HitTrigger2";
        idlasthit = low ? 1 : 3;
        break;
      default:
        trigger = "HitTrigger1";
        idlasthit = low ? 2 : 3;
        break;
    }
    if (animator) animator->SetTrigger(trigger);
    PlayClip(FleshImpactAudioClips, engine::Random::Range(0.35f, 0.65f));
    if (enabled()) Invoke("HitToFalse", kHitToFalseAfter);
  }

  // A hit stops a turret's barrels, whatever the soldier does next.
  if (MovingToCoverOnShoot && (isMovingToCover || isCover || waitToMovingToCover)) {
    // A soldier in cover or on its way there keeps to that plan and warns nobody directly; the
    // delayed warning started above still runs.
    StopTurretBarrels();
    return;
  }
  if (MovingToCoverOnShoot) {
    if (!isAware) Invoke("ActiveAware", kActiveAwareAfter);
    MovingToCover();
  } else if (!waypoints_bezier.empty()) {
    // A soldier on its walk does not stop to shoot but is made to go on to the end of the path.
    ForceToMoveFinalPoint = true;
  } else {
    Invoke("ActiveDisparar", kActiveDispararAfter);
  }
  if (mission) mission->AvisarOtherEnemiesPlayerDetected(transform()->position());
  StopTurretBarrels();
}

void EnemyController::StopTurretBarrels() {
  if (TorretaController* turret = mytorreta.get()) turret->endrotating();
}

// The order matters. Whatever needs the living soldier comes first, then isDead is set and the
// death reported, then the ragdoll is loosened before any force is applied, and the delayed
// switch-off is started before the component is disabled.
void EnemyController::DeathSequence(const Vector3& fuerza, engine::Transform* objetoToApplyForce,
                                    const Vector3& punto, int zonebody, bool applyRotationForces) {
  IMission* mission = MissionOf(*this);
  engine::Transform* self = transform();
  // The hit listeners hear the last hit; the soldier goes quiet but for the reward sound.
  if (OnHitCallback) OnHitCallback();
  // A zombie's civilian comes out of the fight.
  if (civilianController* fought = civilian.get()) fought->ResetPostFight();
  if (engine::SkinnedMeshRenderer* mesh = meshrenderer.get())
    if (engine::Material* m = mesh->sharedMaterial()) m->DisableKeyword("DRONEVISION_ON");
  HideSniperLine();
  if (engine::AudioSource* source = myaudiosource.get()) {
    if (source->isPlaying()) source->Stop();
    if (RewardDeadAudioClip) source->PlayOneShot(RewardDeadAudioClip, 1);
  }
  // The flash of a kill.
  if (Nadir_LookupFilter* filter = mission ? mission->mymegafilter() : nullptr) {
    filter->FogonazoBloom(0.5f, 1.5f);
    filter->Fogonazo(0.35f, 0.15f);
  }
  // Headshots count towards the streak; other kills cry out.
  const bool headshot = zonebody == EnemyBodyParameter::cabeza;
  if (headshot) {
    MissionTempData::AddHeadshot();
    if (mission) mission->UpdateKillStreak(true, false, false);
    PlayClip(HeadShotImpactAudioClips, 1);
  } else {
    PlayClip(PainAudioClips, engine::Random::Range(0.35f, 0.55f));
  }
  // A vehicle that drops its dead leaves the body behind.
  JeepControllerAni* jeep = myjeep.get();
  if (ObjetoPadre && jeep && jeep->JeepDesparentarEnemyOnDie) self->SetParent(nullptr, true);
  // The turret it manned is free for the next soldier.
  if (TorretaController* turret = mytorreta.get()) {
    turret->isEmpty = true;
    turret->myenemyasociado = {};
  }
  // The kill slows time, unless the final shot has its own camera; the others are warned.
  PlayerControl* player = myplayercontrol.get();
  if (!player && mission) player = mission->myplayercontrol();
  if (!player || !player->lanzarbalafinal) {
    TIMESCALING* scaler = mission ? mission->mytimescaling() : nullptr;
    if (!scaler) scaler = TIMESCALING::_instance;
    if (scaler) scaler->ChangeTimeOn(0.2f, 0.1f, 0.3f);
  }
  if (!isAware && mission) mission->AvisarOtherEnemiesPlayerDetected(self->position());
  // Dead for good: no more shots, all health taken.
  CancelInvoke("Shooting");
  // Routines still waiting, such as the sight test, the delayed alert and the warning after a hit,
  // check this flag when they wake and give up.
  isDead = true;
  damage = damage_objetive;
  ReportDead(headshot);
  if (CoberturaEnemy* held = cover_Actual.get(); held && held->enemyasignado.get() == this)
    held->FreeCover();
  // No longer a target.
  ActivateColliders(false);
  if (engine::CanvasGroup* group = canvasgroup.get()) group->alpha = 0;
  // The ragdoll: every bone loose, jointed to the one it hangs from.
  isRigidbodyActivated = true;
  if (engine::Rigidbody* hips = hipsbody.get()) hips->isKinematic = false;
  for (const JointedBone& j : kJoints) {
    engine::Transform* bone = (this->*j.bone).get();
    if (!bone) continue;
    if (auto* body = bone->gameObject()->GetComponent<engine::Rigidbody>())
      body->isKinematic = false;
    // Added at death and not kept on the living soldier; DisableBody takes the joints off again.
    auto* joint = bone->gameObject()->AddComponent<engine::CharacterJoint>();
    joint->connectedBody = this->*j.parentBody;
  }
  // A body on a moving carrier leaves it at the carrier's speed.
  if (ObjetoPadre && parentnullondie && gameObject()->activeInHierarchy())
    StartRoutine(DesparentarConVelocity(hipsbody));
  // The hit pushes the bone it struck.
  if (objetoToApplyForce)
    if (auto* pushed = objetoToApplyForce->gameObject()->GetComponent<engine::Rigidbody>()) {
      // A kinematic body ignores forces, and the struck bone need not be one of those in kJoints,
      // so it is loosened here as well.
      pushed->isKinematic = false;
      pushed->AddForceAtPosition(fuerza * kPushImpulse, punto, engine::ForceMode::Impulse);
    }
  // The body lifts and spins by where it was hit.
  engine::Rigidbody* hips = hipsbody.get();
  if (hips && applyRotationForces) {
    hips->AddForceAtPosition(Vector3::up() * kSpinLift, hips->position(),
                             engine::ForceMode::Impulse);
    // The further to the side the hit, the stronger the twist: 0.15 from the middle gives a factor
    // of about 0.5 and a torque of 20, and anything beyond about 0.3 gets the full 40. Its sign
    // follows the side that was hit.
    const float x = self->InverseTransformPoint(punto).x;
    const float side = std::min(1.0f, std::max(0.0f, std::fabs(x) * 3.333f));
    hips->AddRelativeTorque(self->forward() * ZoneTorque(zonebody), engine::ForceMode::Impulse);
    if (zonebody != EnemyBodyParameter::cabeza && zonebody != EnemyBodyParameter::piernas)
      hips->AddRelativeTorque(Vector3::up() * (x > 0 ? kSideTorque : -kSideTorque) * side,
                              engine::ForceMode::Impulse);
  }
  // Thrown sideways off a carrier half of the time.
  if (ObjetoPadre && hips && engine::Random::value() < 0.5f)
    hips->AddForceAtPosition(self->right() * -kCarrierSideImpulse, punto,
                             engine::ForceMode::Impulse);
  // The animation stops; the shadows go and the weapon falls.
  if (engine::Animator* animator = anim.get()) animator->setEnabled(false);
  DestroyShadows();
  WeaponFall();
  if (HasShield)
    if (DestructibleShield* shield = Shield.get()) shield->UnattachShield();
  // Every part but those kept on their layer moves to the dead layer.
  for (engine::Transform* child : self->children()) {
    const bool keep = std::any_of(KeepLayerChildren.begin(), KeepLayerChildren.end(),
                                  [child](const auto& k) { return k.get() == child; });
    if (!keep) child->gameObject()->setLayer(kDeadLayer);
  }
  // The corpse stays, and the body switches off later.
  if (gameObject()->activeInHierarchy()) {
    // setDead leaves the corpse at once and waits only to switch the body off, 2 s for a zombie
    // and 10 s for the others.
    StartRoutine(setDead(isZombie ? 2.0f : 10.0f));
  } else {  // nothing runs on an object out of the scene: only the corpse is left
    LeaveTheCorpse();
  }
  if (ShowContour)
    if (DrawContour* hint = ContourHint.get()) hint->forceDie();
  setEnabled(false);
  if (hasTargetMark && Head)
    if (TargettingScreen* marks = TargettingScreen::_instance)
      marks->DestroyTargetting(Head->gameObject());
}

// An active soldier dies through the normal hit path, with a hit worth its whole health, so
// reward, ragdoll and report all follow; an untouchable boss survives it. ApplyDamage would ignore
// an inactive soldier, so for that one only the death is reported.
void EnemyController::KillEnemy() {
  if (isActivo) {
    engine::Transform* hips = Hips ? Hips.get() : transform();
    ApplyDamage(damage_objetive, 1, Vector3::up(), hips, hips->position(),
                EnemyBodyParameter::estomago, false);
    return;
  }
  ForceHideOnTime = 1;
  ReportDead(false);
}

// Gives the player 1.25 s to finish a wounded soldier before this warning makes the scene
// detected.
engine::Routine<> EnemyController::AvisarOtherEnemiesWhenDamaged() {
  co_await engine::WaitSeconds(kWarnOthersAfter);
  if (isDead) co_return;
  if (IMission* mission = MissionOf(*this)) mission->PlayerDetected();
}

// The carrier's motion is measured while the soldier is still its child, because after the release
// it no longer follows. A carrier at 2 units per second moves 0.2 in the 0.1 s, which the factor
// of 80 turns into a velocity change of 16.
engine::Routine<> EnemyController::DesparentarConVelocity(engine::Ref<engine::Rigidbody> body) {
  const Vector3 a = transform()->position();
  co_await engine::WaitSeconds(0.1f);
  const Vector3 b = transform()->position();
  transform()->SetParent(nullptr, true);
  if (engine::Rigidbody* rb = body.get())
    rb->AddForce((b - a) * kCarrierSpeedFactor, engine::ForceMode::VelocityChange);
}

void EnemyController::LeaveTheCorpse() {
  if (CorpseSensor* sensor = corpseSensor.get()) sensor->setEnabled(false);
  if (LeaveCorpse)
    if (Corpse* c = corpse.get()) c->EnableCorpse();
}

engine::Routine<> EnemyController::setDead(float time) {
  LeaveTheCorpse();
  co_await engine::WaitSeconds(time);
  DisableBody();
}

// The object leaves the scene first, then the bodies are reset and the joints from kJoints
// removed. A bone without a joint is passed over.
void EnemyController::DisableBody() {
  gameObject()->SetActive(false);
  setEnabled(false);
  for (auto* body : {&leftUpLegBody, &rightUpLegBody, &leftLegBody, &rightLegBody, &spine2Body})
    if (engine::Rigidbody* rb = body->get()) rb->isKinematic = true;
  for (auto* body : {&headbody, &leftArmBody, &rightArmBody, &leftForeArmBody, &rightForeArmBody})
    if (engine::Rigidbody* rb = body->get()) rb->isKinematic = false;
  for (const JointedBone& j : kJoints)
    if (engine::Transform* bone = (this->*j.bone).get())
      if (auto* joint = bone->gameObject()->GetComponent<engine::CharacterJoint>())
        engine::Destroy(joint);
}

// Stops the soldier without killing it: no death is reported, and pending routines and invokes,
// the alarm countdown among them, are dropped. Its object stays in the scene.
void EnemyController::DisableEnemy() {
  StopAllRoutines();
  CancelInvoke();
  setEnabled(false);
}

void EnemyController::WeaponFall() {
  engine::GameObject* weapon = weapon_object.get();
  if (!weapon) return;
  // The weapon must leave the soldier, or it would vanish with the body in DisableBody. It goes to
  // the carrier if there is one, else to the scene root, and keeps its place in the world.
  weapon->transform()->SetParent(ObjetoPadre ? ObjetoPadre.get() : nullptr, true);
  if (auto* collider = weapon->GetComponent<engine::Collider>()) {
    collider->setEnabled(true);
    // Physics is added only to a weapon with a collider, as one without it would drop through the
    // ground.
    if (!weapon->GetComponent<engine::Rigidbody>()) weapon->AddComponent<engine::Rigidbody>();
  }
  if (!weapon->GetComponent<HideWeaponOnDie>()) weapon->AddComponent<HideWeaponOnDie>();
}

// Clears a hit trigger the animator has not used yet, so that the flinch does not play late, after
// the soldier has moved on.
void EnemyController::HitToFalse() {
  engine::Animator* animator = anim.get();
  if (!animator || !animator->hasController()) return;
  for (const char* trigger : {"HitTrigger1", "HitTrigger2", "HitTrigger3"})
    animator->ResetTrigger(trigger);
}

void EnemyController::DestroyShadows() {
  for (auto* shadow : {&shadowfootcircle, &shadowfoot1, &shadowfoot2})
    if (engine::GameObject* go = shadow->get()) engine::Destroy(go);
  for (const auto& shadow : shadows)
    if (engine::GameObject* go = shadow.get()) engine::Destroy(go);
  shadows.clear();
}

// With a frecuenciaDisparosSeguidos of 1, a hit at 5.0 sets the limit to 6.0. One at 5.8 continues
// the sequence and moves the limit to 6.8; one at 7.0 starts over with a random animation.
void EnemyController::CheckImpactosSeguidos() {
  const float now = engine::Time::time();
  if (now > tiempolastimpacto) idlasthit = 0;
  tiempolastimpacto = now + frecuenciaDisparosSeguidos;
}

void EnemyController::HideSniperLine() {
  if (engine::GameObject* line = laser_line_obj.get()) line->SetActive(false);
}

// Holds for the boss of a tournament only while it has a path to walk; once the waypoints are gone
// it can be hurt.
bool EnemyController::IsUntouchable() const {
  const MissionConfigData* config = MLoadMission::missionconfigData.get();
  return config && config->IsMissionTournament && isBoss && !waypoints_bezier.empty();
}

// Counts shots already fired but not yet landed. With damage_objetive 100 and 40 taken, a first
// shot of 30 gives 70 and a second gives 100, which marks the soldier as dead in advance; later
// shots add nothing. No multiplier is applied here, so damageShoot must already include it. The
// reference is to the soldier's own ledger, not a copy.
DamageState& EnemyController::AccumulateDamage(float damageShoot) {
  // The prediction must agree with ApplyDamage: a shot it ignores kills nobody (else the winning
  // shot's camera would wait for a death that never comes).
  if (!isActivo || IsUntouchable()) return accDamage;
  if (accDamage.IsAlive) {
    accDamage.AccumulatedDamage += damageShoot;
    if (damage_objetive <= accDamage.AccumulatedDamage + damage) accDamage.IsAlive = false;
  }
  return accDamage;
}

void EnemyController::CleanAccumulatedDamage() {
  accDamage.Clear(!isDead);
}

// Uses the same threshold as ApplyDamage but counts only damage already taken, not the pending
// shots of the ledger.
bool EnemyController::WillbeDied(float damageShoot, float multiplier) const {
  return isDead || damage + damageShoot * multiplier >= damage_objetive;
}
