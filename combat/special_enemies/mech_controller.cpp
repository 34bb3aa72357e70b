// The mech's set-up, activation, walking, looking around, pause, sound and sinking.

#include "combat/special_enemies/mech_controller.h"

#include "combat/effects/particles_damaged_controller.h"
#include "combat/enemies/enemy_controller.h"
#include "combat/player/player_control.h"
#include "combat/special_enemies/canvas_enemy.h"
#include "core/bezier.h"
#include "core/centinelas.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/log/debug.h"
#include "engine/math/mathf.h"
#include "engine/math/random.h"
#include "engine/particles/particle_system.h"
#include "engine/registry/type_builder.h"
#include "engine/render/renderer.h"
#include "engine/resources/resources.h"
#include "engine/scene/template_asset.h"
#include "engine/ui/canvas.h"
#include "missions/runtime/mission.h"
#include "ui/targetting_screen.h"

using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

namespace {
// The awake state of the mech's animator.
const uint32_t kLocomotionState =
    static_cast<uint32_t>(engine::Animator::StringToHash("Base Layer.Locomotion"));

}  // namespace

MechController::MechController() {
  damage_global = 100;
  damageToApply = 30;
}

void MechController::ApplyDifficultyFactorToInitialHealth(float factor) {
  // Start replaces this total with the sum of the parts, so a factor applied before Start does not
  // last.
  damage_global_inicial *= factor;
}

void MechController::ApplyDifficultyFactorToHealth(float factor) {
  // When this runs before Start, the scaled values are the ones Start records as initial health;
  // when it runs later, the recorded values keep the old scale.
  damage_canonLeft *= factor;
  damage_canonCentral *= factor;
  damage_canonRight *= factor;
  damage_cabina *= factor;
}

engine::GameObject* MechController::pilot() const {
  return enemy_insideobj_.get();
}

// Reads the values Start recorded before any part was damaged. A number that names no part gives
// the total of the whole mech.
float MechController::initialHealth(int part) const {
  switch (part) {
    case kRight:
      return initial_damage_canonRight_;
    case kLeft:
      return initial_damage_canonLeft_;
    case kCentral:
      return initial_damage_canonCentral_;
    case kCabin:
      return initial_damage_cabina_;
    case kSensor:
      return initial_damage_sensor_;
    default:
      return damage_global_inicial;
  }
}

// --- set-up ---

void MechController::Start() {
  // The order matters: rest poses are recorded before anything moves the parts, and initial health
  // is recorded before the parts that begin damaged are hit.
  tr_ = transform();
  anim_ = gameObject()->GetComponent<engine::Animator>();
  // Update adds its recoil offsets to these rest positions, and Walk eases the body and cannons
  // back to these rest rotations.
  if (Transform* b = body.get()) {
    initialBodyRotation_ = b->localRotation();
    initialBodyPosition_ = b->localPosition();
  }
  if (Transform* c = canonLeft.get()) {
    initialcanonLeftRotation_ = c->localRotation();
    canonLeftlocalPosition_ = c->localPosition();
  }
  if (Transform* c = canonRight.get()) {
    initialcanonRightRotation_ = c->localRotation();
    canonRightlocalPosition_ = c->localPosition();
  }
  if (Transform* c = canonCentral.get()) {
    initialcanonCentralRotation_ = c->localRotation();
    canonCentrallocalPosition_ = c->localPosition();
  }

  // A mission that is already assigned is kept; the current one only fills a gap.
  if (!myscenecontroller) myscenecontroller = IMission::Current();
  if (auto* source = gameObject()->GetComponent<engine::AudioSource>()) {
    myaudiosource_ = source;
    source->spatialBlend = Centinelas::is3DAudio ? 0.9f : 0.0f;
  }
  footstepAudioClip_ = engine::Resources::Load<engine::AudioClip>(kFootstepsClip);
  fireAudioClip_ = engine::Resources::Load<engine::AudioClip>(kFireLoopClip);
  bulletLine_ = engine::Resources::Load<engine::Template>(kBulletLineTemplate);

  // A mech with no initial path stays where its template put it: it does not walk, but wakes,
  // fights and dies as any other.
  if (InitialPath.empty() || !InitialPath.front())
    engine::Debug::LogWarning("NO HAY PUNTOS PARA ANDAR" + gameObject()->name());
  else
    actualtarget = InitialPath.front();
  // A path with a single point still places the mech there, but BuildWalk needs two points, so it
  // stands without a curve.
  if (Transform* first = actualtarget.get()) BuildWalk(first, InitialPath);
  if (Transform* start = actualtarget.get()) {
    actualTarget_ = start->position();
    tr_->setPosition(actualTarget_);
    tr_->setRotation(Quaternion::Inverse(start->rotation()));
  } else {
    // Walk eases onward from actualTarget_, so it has to begin where the mech stands or the first
    // steps would drag it elsewhere.
    actualTarget_ = tr_->localPosition();
  }

  Invoke("Searching", 5);
  for (const auto* flash : {&spawnFire_canonLeft1, &spawnFire_canonLeft2, &spawnFire_canonRight1,
                            &spawnFire_canonRight2, &spawnFire_canonCentral})
    SetShown(*flash, false);

  TakePilot();

  // Taken before the initial damage below, so a mech that begins without a cannon still measures
  // itself against full health. Parts of 100, 100, 50, 50 and 20 give a total of 320 even if the
  // left cannon is lost at once.
  initial_damage_canonLeft_ = damage_canonLeft;
  initial_damage_canonRight_ = damage_canonRight;
  initial_damage_canonCentral_ = damage_canonCentral;
  initial_damage_cabina_ = damage_cabina;
  initial_damage_sensor_ = damage_sensor;
  damage_global_inicial =
      damage_canonLeft + damage_canonRight + damage_canonCentral + damage_cabina + damage_sensor;

  const Vector3 none(0, 0, 0);
  // A part that begins damaged takes one hit worth all its health through the usual ApplyDamage,
  // so it goes through the same steps as a part lost in combat.
  if (isInitialLeftDamaged) {
    ApplyDamage(damage_canonLeft, kLeft, none, none);
    // The lost left cannon is turned towards a point half a unit ahead of the mech, two to its
    // left and two below, so it hangs down. The length test is there because a zero vector gives
    // LookRotation no direction.
    if (Transform* c = canonLeft.get())
      if (const Vector3 d =
              (tr_->position() + tr_->forward() * 0.5f - tr_->right() * 2.0f - tr_->up() * 2.0f) -
              c->position();
          d.sqrMagnitude() > 0)
        c->setRotation(Quaternion::LookRotation(d));
  }
  if (isInitialRightDamaged) ApplyDamage(damage_canonRight, kRight, none, none);
  if (isInitialCentralDamaged) ApplyDamage(damage_canonCentral, kCentral, none, none);
  if (isInitialCabinaDamaged) ApplyDamage(damage_cabina, kCabin, none, none);
  if (isInitialSensorDamaged) ApplyDamage(damage_sensor, kSensor, none, none);

  updateDamageGlobalText();
  DisableAllShaderKeywords();
}

void MechController::TakePilot() {
  Transform* seat = enemy_inside_spawn.get();
  auto tmpl = engine::Resources::Load<engine::Template>(kPilotTemplate);
  // Without a seat or a template the mech simply has no pilot, so users of pilot() and the pilot's
  // animator have to expect null.
  if (!seat || !tmpl || !tmpl->root()) return;
  engine::GameObject* go = engine::Instantiate(tmpl->root(), seat->position(), seat->rotation());
  go->transform()->SetParent(seat, true);
  enemy_insideobj_ = go;
  if (auto* soldier = go->GetComponent<EnemyController>()) {
    // The bone references are copied out before the soldier component is destroyed. Only the
    // component goes; the body and its animator stay as the visible pilot.
    bones_ = {soldier->Hips,       soldier->Spine2,      soldier->Head,         soldier->LeftArm,
              soldier->RightArm,   soldier->LeftForeArm, soldier->RightForeArm, soldier->LeftUpLeg,
              soldier->RightUpLeg, soldier->LeftLeg,     soldier->RightLeg};
    if (engine::CanvasGroup* group = soldier->canvasgroup.get()) group->alpha = 0;
    engine::Destroy(soldier);
  }
  if (auto* a = go->GetComponent<engine::Animator>()) {
    enemy_insideani_ = a;
    a->SetBool("isDriving", true);
    // A layer the animator does not have gives a negative index and is skipped.
    for (const char* layer : {"Driving", "DrivingUp"})
      if (const int i = a->GetLayerIndex(layer); i >= 0) a->SetLayerWeight(i, 1);
  }
}

void MechController::BuildWalk(const Transform* start,
                               const std::vector<engine::Ref<Transform>>& path) {
  const std::vector<Transform*> points = Points(path);
  // Too short a path leaves the previous curve and its times untouched.
  if (points.size() < 2) return;
  waypoints_bezier = Bezier::GetBezierCurve(start, points, points.back(), false);
  normalizedtime = Bezier::CalculateNormalizedTimes(waypoints_bezier, distanceBezier);
  // Duration follows length, so the pace is the same on each path: at a speed of 2, a curve of 20
  // units would take 10 seconds. The elapsed time is not reset here; a caller that replaces a
  // running walk does that.
  totaltime_ = distanceBezier / kSpeed;
}

// --- activation and the path cycle ---

engine::Routine<> MechController::Activar(float timeToActivate) {
  // activating_ is not cleared in this routine, so a second call during the countdown, or while
  // the wake animation plays, does nothing.
  if (activating_ || isActivo || isDamaged) co_return;
  activating_ = true;
  if (auto* player = engine::FindObjectOfType<PlayerControl>()) myplayercontroller = player;
  float count = 0;
  for (;;) {
    // Time spent paused is not counted. The test is strict and the first tenth is added before any
    // wait: for a total of 0.25 the count goes 0.1, 0.2, 0.3 and the loop ends after two waits.
    if (!MissionPaused()) count += 0.1f;
    if (count > timeToActivate + retardoStart) break;
    co_await engine::WaitSeconds(0.1f);
  }
  co_await engine::NextFrame();
  if (!anim_) anim_ = gameObject()->GetComponent<engine::Animator>();
  // Only the animator's flag is raised here. The mech's own isActivo follows in Update, once the
  // animator has reached its locomotion state.
  if (anim_) anim_->SetBool("isActivo", true);
  objetivoPlayer = AttackTarget(myplayercontroller.get());
  Invoke("updateNewPath", static_cast<float>(engine::Random::Range(12, 15)));
  if (hasTargetMark)
    if (TargettingScreen* marks = TargettingScreen::_instance) {
      marks->CreateTargetting(canonLeft_TargettingRef.get());
      marks->CreateTargetting(canonRight_TargettingRef.get());
    }
  // Set as soon as the countdown and the set-up are over, so it can be true while isActivo is
  // still false.
  isActivoToShooting = true;
}

void MechController::updateNewPath() {
  // Returning before the Invoke at the end breaks the chain, so a destroyed mech plans no more
  // paths.
  if (isDamaged) return;
  // Alternates between the two later paths: from 0 the values run 1, 2, 1, 2, and InitialPath is
  // not used again.
  idpath_ = idpath_ + 1 > 2 ? 1 : idpath_ + 1;
  const auto& path = idpath_ == 1 ? SecondPath : ThirdPath;
  // A path that is too short leaves the current behaviour alone, but the next change is still
  // scheduled.
  if (Points(path).size() >= 2) {
    BuildWalk(transform(), path);
    // BuildWalk keeps the elapsed time, so without this reset the mech would start partway along
    // the new curve. The flags below are cleared because Update walks only while the mech is
    // neither searching nor has detected the player.
    actualtime_ = 0;
    isFiring = false;
    isSearching = false;
    isPlayerDetected = false;
  }
  Invoke("updateNewPath", static_cast<float>(engine::Random::Range(15, 21)));
}

void MechController::Searching() {
  // While this flag is up Update does not walk; the curve and its elapsed time stay as they are,
  // so the walk resumes from the same point when EndSearching runs.
  isSearching = true;
  CalculateRandomSearch();
  Invoke("EndSearching", engine::Random::Range(1.0f, 3.0f));
  if (CanvasEnemy* panel = mycanvasEnemy.get()) panel->updateDamage(0);
}

void MechController::EndSearching() {
  isSearching = false;
}

void MechController::CalculateRandomSearch() {
  const Transform* t = transform();
  // The point lies 0.5 to 1 unit ahead and up to half a unit to either side, so the look stays
  // within 45 degrees of straight ahead. A second draw of 0.25 gives side 0.25, a quarter unit to
  // the left.
  const float ahead = engine::Random::Range(0.5f, 1.0f);
  const float side = 0.5f - engine::Random::Range(0.0f, 1.0f);
  searchTarget_ = t->localPosition() + t->forward() * ahead - t->right() * side;
}

// --- the frame step ---

void MechController::Update() {
  engine::AudioSource* audio = myaudiosource_.get();
  if (isDamaged) {
    if (audio && audio->isPlaying()) audio->Stop();
    return;
  }
  if (!tr_) return;
  const engine::AnimatorStateInfo state =
      anim_ ? anim_->GetCurrentAnimatorStateInfo(0) : engine::AnimatorStateInfo{};
  if (!isActivo) {
    // Waiting for the locomotion state lets the wake animation play out before the mech walks or
    // attacks.
    if (anim_ && state.fullPathHash == kLocomotionState && anim_->GetBool("isActivo"))
      isActivo = true;
    return;
  }
  if (MissionPaused()) {
    // The speed is saved on the first paused frame only. Saving it on each frame would store the 0
    // set just below, and the mech would stay frozen after the pause.
    if (!save_anim_prespeed_) {
      save_anim_prespeed_ = true;
      anim_prespeed_ = anim_ ? anim_->speed : 1;
      if (audio && audio->isPlaying()) audio->Pause();
    }
    if (anim_) anim_->speed = 0;
    return;
  }
  if (save_anim_prespeed_) {
    save_anim_prespeed_ = false;
    if (anim_) anim_->speed = anim_prespeed_;
  }

  const float dt = engine::Time::deltaTime();
  // The offset fades by a fraction of 2 * dt per frame: at 0.02 seconds an offset of 0.5 becomes
  // 0.48. A destroyed cannon is skipped, so it is not pulled back to its rest position.
  if (Transform* c = canonLeft.get(); c && damage_canonLeft > 0) {
    canonLeftlocalPosition_offset_ =
        Vector3::Lerp(canonLeftlocalPosition_offset_, Vector3(0, 0, 0), 2 * dt);
    c->setLocalPosition(canonLeftlocalPosition_ + canonLeftlocalPosition_offset_);
  }
  if (Transform* c = canonRight.get(); c && damage_canonRight > 0) {
    canonRightlocalPosition_offset_ =
        Vector3::Lerp(canonRightlocalPosition_offset_, Vector3(0, 0, 0), 2 * dt);
    c->setLocalPosition(canonRightlocalPosition_ + canonRightlocalPosition_offset_);
  }
  // The body recovers far faster than the cannons: at 0.02 seconds the fraction 50 * dt is already
  // 1 and the offset is gone in one frame.
  if (Transform* b = body.get()) {
    initialBodyPosition_offset_ =
        Vector3::Lerp(initialBodyPosition_offset_, Vector3(0, 0, 0), 50 * dt);
    b->setLocalPosition(initialBodyPosition_ + initialBodyPosition_offset_);
  }

  // Walking needs a curve and neither of the two flags. Otherwise randomRotation wins over the
  // attack, and the attack wins over searching.
  if (!waypoints_bezier.empty() && !isSearching && !isPlayerDetected) {
    Walk(dt);
  } else {
    isWalking = false;
    if (isPlayerDetected && !randomRotation) {
      AttackStep(dt);
    } else if (randomRotation) {
      if (Transform* b = body.get()) {
        // The shake is added to the current rotation on each frame, so it wanders rather than
        // swinging around the rest pose. Yaw gets ten times the share of the other two axes.
        const Vector3 u = engine::Random::insideUnitSphere();
        b->setLocalRotation(b->localRotation() * Quaternion::Euler(0.1f * u.x, u.y, 0.1f * u.z));
      }
    } else if (isSearching) {
      Targetspeed = 0;
      if (Transform* b = body.get())
        if (const Vector3 d = searchTarget_ - tr_->position(); d.sqrMagnitude() > 0)
          b->setLocalRotation(
              Quaternion::Lerp(b->localRotation(), Quaternion::LookRotation(d), 0.5f * dt));
    }
  }

  // The speed eases towards its target instead of jumping, which smooths the animator's input and
  // also decides in pisada whether a step counts.
  actualspeed = engine::Mathf::Lerp(actualspeed, Targetspeed, 4 * dt);
  if (anim_) anim_->SetFloat("speed", actualspeed);

  // One audio source serves both loops, so walking takes precedence over firing.
  if (isWalking)
    AudioStartWalking();
  else if (isFiringforSound)
    AudioStartFiring();
  else
    AudioStop();

  UpdateFlashes(dt);
}

void MechController::Walk(float dt) {
  if (engine::Animator* pilotAnim = enemy_insideani_.get()) pilotAnim->SetFloat("idleID", 0);
  isWalking = true;
  actualtime_ += dt;
  // A curve without duration counts as finished at once, which also avoids a division by zero.
  const float p = totaltime_ > 0 ? actualtime_ / totaltime_ : 1.0f;
  finalTarget_ = Bezier::GetPositionInternal(waypoints_bezier, normalizedtime, p);
  // The mech trails the curve point instead of sitting on it. That gap smooths the motion and also
  // supplies the heading used below.
  actualTarget_ = Vector3::Lerp(actualTarget_, finalTarget_, 5 * dt);
  tr_->setLocalPosition(actualTarget_);
  // The mech keeps its rotation for the first 7 percent of the curve. The inequality test keeps a
  // zero vector out of LookRotation.
  if (p > 0.07f && finalTarget_ != actualTarget_)
    tr_->setLocalRotation(Quaternion::Lerp(
        tr_->localRotation(), Quaternion::LookRotation(finalTarget_ - actualTarget_), 2.5f * dt));
  if (p >= 1) {
    // A looping mech restarts the same curve and keeps its speed. Any other drops the curve and
    // marks the player as detected, so from the next frame Update attacks instead of walking.
    if (isloopingway) {
      actualtime_ = 0;
    } else {
      Targetspeed = 0;
      waypoints_bezier.clear();
      normalizedtime.clear();
      isPlayerDetected = true;
    }
  } else {
    Targetspeed = 1;
  }
  // Walking undoes the aiming: the body and the surviving cannons turn back to their rest
  // rotations, while destroyed ones keep the pose they were left in.
  const float w = 2.5f * dt;
  if (Transform* b = body.get())
    b->setLocalRotation(Quaternion::Lerp(b->localRotation(), initialBodyRotation_, w));
  if (Transform* c = canonLeft.get(); c && damage_canonLeft > 0)
    c->setLocalRotation(Quaternion::Lerp(c->localRotation(), initialcanonLeftRotation_, w));
  if (Transform* c = canonRight.get(); c && damage_canonRight > 0)
    c->setLocalRotation(Quaternion::Lerp(c->localRotation(), initialcanonRightRotation_, w));
  if (Transform* c = canonCentral.get(); c && damage_canonCentral > 0)
    c->setLocalRotation(Quaternion::Lerp(c->localRotation(), initialcanonCentralRotation_, w));
}

// --- footsteps and sound ---

void MechController::pisada(int lado) {
  // Steps reported while the mech is almost standing still raise no dust and shake nothing.
  if (actualspeed <= 0.3f) return;
  // Side 1 is the left foot; any other value counts as the right.
  if (engine::ParticleSystem* dust = (lado == 1 ? humo_pisadaLeft : humo_pisadaRight).get())
    dust->Play();
  // The shake value is assigned, not added, so quick steps do not pile up.
  if (PlayerControl* player = myplayercontroller.get(); player && player->affectpisadas)
    player->externalShakeEffectValue = multiplier_Shake * 0.7f;
}

namespace {
void PlayLoop(engine::AudioSource* source, const std::shared_ptr<engine::AudioClip>& clip) {
  // Update calls this on each frame, so the clip is set only when it differs and Play is called
  // only when the source is silent; otherwise the loop would keep restarting.
  if (clip && source->clipPtr() != clip.get()) source->setClip(clip);
  if (!source->isPlaying()) source->Play();
}
}  // namespace

void MechController::AudioStartWalking() {
  if (engine::AudioSource* source = myaudiosource_.get(); source && !isDamaged)
    PlayLoop(source, footstepAudioClip_);
}

void MechController::AudioStartFiring() {
  if (engine::AudioSource* source = myaudiosource_.get(); source && !isDamaged)
    PlayLoop(source, fireAudioClip_);
}

void MechController::AudioStop() {
  if (engine::AudioSource* source = myaudiosource_.get(); source && source->isPlaying())
    source->Stop();
}

// --- sinking ---

engine::Routine<> MechController::DisableMech(float delaytime) {
  // After the delay the mech sinks 0.1 units every 0.1 seconds until the counter reaches 6, about
  // 6 units in about 6 seconds, and is then switched off. The counter is a sum of floats, so the
  // number of steps may differ by one.
  co_await engine::WaitSeconds(delaytime);
  float counter = 0;
  for (;;) {
    counter += 0.1f;
    transform()->setPosition(transform()->position() - Vector3(0, 0.1f, 0));
    co_await engine::WaitSeconds(0.1f);
    if (counter >= 6) break;
  }
  gameObject()->SetActive(false);
}

void MechController::describe(engine::TypeBuilder<MechController>& t) {
  // Invoke finds its methods by name, so updateNewPath, Searching and EndSearching must be
  // registered here under exactly the strings used in those calls. The recorded health, rest poses
  // and timers are left out because Start and the walk set them up at run time.
  t.base<SpecialEnemy>();
  t.field("hasTargetMark", &MechController::hasTargetMark)
      .field("IsInitialActivo", &MechController::IsInitialActivo)
      .field("isloopingway", &MechController::isloopingway)
      .field("multiplier_Shake", &MechController::multiplier_Shake)
      .field("damage_canonLeft", &MechController::damage_canonLeft)
      .field("damage_canonRight", &MechController::damage_canonRight)
      .field("damage_canonCentral", &MechController::damage_canonCentral)
      .field("damage_sensor", &MechController::damage_sensor)
      .field("damage_cabina", &MechController::damage_cabina)
      .field("mycanvasEnemy", &MechController::mycanvasEnemy)
      .field("mycanvasEnemyLeft", &MechController::mycanvasEnemyLeft)
      .field("mycanvasEnemyRight", &MechController::mycanvasEnemyRight)
      .field("mycanvasEnemyCentral", &MechController::mycanvasEnemyCentral)
      .field("mycanvasCabinaCentral", &MechController::mycanvasCabinaCentral)
      .field("mycanvasSensorCentral", &MechController::mycanvasSensorCentral)
      .field("enemy_inside_spawn", &MechController::enemy_inside_spawn)
      .field("body", &MechController::body)
      .field("canonLeft", &MechController::canonLeft)
      .field("canonRight", &MechController::canonRight)
      .field("canonCentral", &MechController::canonCentral)
      .field("spawnFire_canonLeft1", &MechController::spawnFire_canonLeft1)
      .field("spawnFire_canonLeft2", &MechController::spawnFire_canonLeft2)
      .field("spawnFire_canonRight1", &MechController::spawnFire_canonRight1)
      .field("spawnFire_canonRight2", &MechController::spawnFire_canonRight2)
      .field("spawnFire_canonCentral", &MechController::spawnFire_canonCentral)
      .field("humo_canonLeft1", &MechController::humo_canonLeft1)
      .field("humo_canonLeft2", &MechController::humo_canonLeft2)
      .field("humo_canonRight1", &MechController::humo_canonRight1)
      .field("humo_canonRight2", &MechController::humo_canonRight2)
      .field("humo_pisadaLeft", &MechController::humo_pisadaLeft)
      .field("humo_pisadaRight", &MechController::humo_pisadaRight)
      .field("ParticlesDamagedLeft", &MechController::ParticlesDamagedLeft)
      .field("ParticlesDamagedRight", &MechController::ParticlesDamagedRight)
      .field("CanonLeft_Renderers", &MechController::CanonLeft_Renderers)
      .field("CanonRight_Renderers", &MechController::CanonRight_Renderers)
      .field("CanonCentral_Renderers", &MechController::CanonCentral_Renderers)
      .field("Cabina_Renderers", &MechController::Cabina_Renderers)
      .field("left_particlesDamaged", &MechController::left_particlesDamaged)
      .field("right_particlesDamaged", &MechController::right_particlesDamaged)
      .field("central_particlesDamaged", &MechController::central_particlesDamaged)
      .field("cabina_particlesDamaged", &MechController::cabina_particlesDamaged)
      .field("sensor_particlesDamaged", &MechController::sensor_particlesDamaged)
      .field("canonLeft_TargettingRef", &MechController::canonLeft_TargettingRef)
      .field("canonRight_TargettingRef", &MechController::canonRight_TargettingRef)
      .field("canonCentral_TargettingRef", &MechController::canonCentral_TargettingRef)
      .field("Cabina_TargettingRef", &MechController::Cabina_TargettingRef)
      .method("updateNewPath", &MechController::updateNewPath)
      .method("Searching", &MechController::Searching)
      .method("EndSearching", &MechController::EndSearching)
      .method("Firing", &MechController::Firing)
      .method("hideFiring", &MechController::hideFiring)
      .method("stopFiringforSound", &MechController::stopFiringforSound)
      .method("pisada", &MechController::pisada);
}
ENGINE_TYPE(MechController);
