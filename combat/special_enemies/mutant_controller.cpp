// The mutant's set-up, activation, walk, leap, throw cycle, roars, alarms and footsteps.

#include "combat/special_enemies/mutant_controller.h"

#include <algorithm>

#include "combat/effects/grenade_controller.h"
#include "combat/player/player_control.h"
#include "core/bezier.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/log/debug.h"
#include "engine/math/random.h"
#include "engine/particles/particle_system.h"
#include "engine/registry/type_builder.h"
#include "engine/resources/resources.h"
#include "engine/scene/template_asset.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "missions/runtime/mission.h"

using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

namespace {
constexpr const char* kClipDir = "CentinelasPrefabs/AudioClips/mutant/sfx_bwk_monster_";

std::shared_ptr<engine::AudioClip> Clip(const char* name) {
  return engine::Resources::Load<engine::AudioClip>(std::string(kClipDir) + name);
}

// Update compares these with fullPathHash, so the strings must hold the layer name before the
// state name.
const uint32_t kHitState =
    static_cast<uint32_t>(engine::Animator::StringToHash("Base Layer.impact"));
const uint32_t kHit2State =
    static_cast<uint32_t>(engine::Animator::StringToHash("Base Layer.zombie_agonizing"));
}  // namespace

MutantController::MutantController() {
  // damage_global works as the life left: Starting copies it to initial_damage_global, and the
  // throw and leap rules use the ratio of the two.
  damage_global = 100;
  damageToApply = 30;
}

// --- activation and set-up ---

engine::Routine<> MutantController::Activar(float timeToActivate) {
  // activating_ covers the wait below, when isActivo is still false, so a second call in that time
  // does not start another set-up.
  if (activating_ || isActivo || isDead) co_return;
  activating_ = true;
  co_await engine::WaitSeconds(timeToActivate + retardoStart);
  // Detached with its world pose kept, so local and world coordinates agree from here on. Update
  // writes through setLocalPosition, while Starting and the leap use world positions.
  transform()->SetParent(nullptr, true);
  Starting();
  isActivo = true;
  if (auto* player = engine::FindObjectOfType<PlayerControl>()) myplayercontrol = player;
  objetivoPlayer = AttackTarget(myplayercontrol.get());
  isPlayerDetectedOnActivate = MissionDetected();
  if (RoaringOnTime > 0) Invoke("StartRoaring", RoaringOnTime);
}

void MutantController::Starting() {
  isActivo = false;
  tr_ = transform();
  anim_ = gameObject()->GetComponent<engine::Animator>();
  if (auto* source = gameObject()->GetComponent<engine::AudioSource>()) myaudiosource_ = source;
  if (!myscenecontroller) myscenecontroller = IMission::Current();
  walkingAudioClipLeft_ = Clip("pisada01");
  walkingAudioClipRight_ = Clip("pisada02");
  DiedAudioClip_ = Clip("died");
  RoarAudioClip_ = Clip("roar");
  LaunchingAudioClip_ = Clip("throw");
  JumpAudioClip_ = Clip("jump");
  if (engine::AudioSource* source = myaudiosource_.get()) {
    engine::Debug::Log(std::string("Audio Play RoarAudioClip:") +
                       (RoarAudioClip_ ? RoarAudioClip_->clipName() : std::string()));
    if (RoarAudioClip_) source->PlayOneShot(RoarAudioClip_, 1);
  }

  const std::vector<Transform*> points = Points(InitialPath);
  if (points.empty())
    engine::Debug::LogWarning("NO HAY PUNTOS PARA VOLAR" + gameObject()->name());
  else
    actualtarget = points.front();
  if (points.size() >= 2) {
    // With 6 points and isloopingwayfirstPath 3 the first walk ends at point 3, counted from 0,
    // and WalkStep then builds a loop from points 3, 4 and 5. With 0 the whole path is one walk.
    const size_t k = static_cast<size_t>(std::max(isloopingwayfirstPath, 0));
    if (k > 0)
      BuildWalk(std::min(k, points.size() - 1), false);
    else
      BuildWalk(points.size() - 1, isloopingway);
    isWalking = !waypoints_bezier.empty();
  }

  if (Transform* first = actualtarget.get()) {
    tr_->setPosition(first->position());
    if (points.size() >= 2)
      if (const Vector3 d = points[0]->position() - points[1]->position(); d.sqrMagnitude() > 0)
        tr_->setRotation(Quaternion::LookRotation(d));
  }
  actualTarget_ = finalTarget_ = lastPosition_ = tr_->localPosition();
  targetRotation_ = tr_->localRotation();

  Invoke("LaunchObject", 5);
  actualtime = 0;
  initial_damage_global = damage_global;
  preloadObjectToLaunch_ = engine::Resources::Load<engine::Template>(kCanister);
}

// Builds the curve that WalkStep follows and a leap lands on. Fewer than two points or an end past
// the list leaves both vectors empty, which WalkStep takes as standing still.
void MutantController::BuildWalk(size_t end, bool loop) {
  const std::vector<Transform*> points = Points(InitialPath);
  if (points.size() < 2 || end >= points.size()) {
    waypoints_bezier.clear();
    normalizedtime.clear();
    return;
  }
  // A walk to the last point passes every point; a leading section passes those before its end.
  const std::vector<Transform*> through =
      end + 1 == points.size()
          ? points
          : std::vector<Transform*>(points.begin(), points.begin() + static_cast<ptrdiff_t>(end));
  waypoints_bezier = Bezier::GetBezierCurve(points.front(), through, points[end], loop);
  normalizedtime = Bezier::CalculateNormalizedTimes(waypoints_bezier, distanceBezier);
  // A path 30 long at Speed 1.5 takes 20. The fallback of 1 keeps a zero Speed or length from a
  // division by zero and from a zero total.
  totaltime = Speed > 0 && distanceBezier > 0 ? distanceBezier / Speed : 1;
}

// --- the frame step ---

void MutantController::Update() {
  if (isDead || !isActivo || !tr_) return;
  if (MissionPaused()) {
    // The speed is saved only on the first paused frame; on the next one it is already 0 and
    // saving again would lose it.
    if (!save_anim_prespeed_) {
      save_anim_prespeed_ = true;
      anim_prespeed_ = anim_ ? anim_->speed : 1;
    }
    if (anim_) anim_->speed = 0;
    return;
  }
  if (save_anim_prespeed_) {
    save_anim_prespeed_ = false;
    if (anim_) anim_->speed = anim_prespeed_;
  }
  const float dt = engine::Time::deltaTime();
  const engine::AnimatorStateInfo state =
      anim_ ? anim_->GetCurrentAnimatorStateInfo(0) : engine::AnimatorStateInfo{};

  // During a throw or a roar the path clock stands still, so the walk resumes from the same place
  // on the curve.
  if (isWalking && !isLaunching && !isJumping && !isRoaring) {
    WalkStep(dt);
  } else {
    Targetspeed = 0;
    if (isJumping)
      JumpStep(dt);
    else if (anim_)
      anim_->SetBool("isJump", false);
  }
  // The position is written first because LookAtTarget measures from it; the rotation comes last
  // because LookAtTarget and the steps above only change targetRotation_.
  tr_->setLocalPosition(actualTarget_);
  if ((isLaunching || isRoaring) && !isJumping) LookAtTarget(5.5f * dt);
  tr_->setLocalRotation(targetRotation_);

  // Closes 2 * dt of the gap: from 0 toward 1 with dt 0.1 it gives 0.2, then 0.36. WalkStep scales
  // its clock by this value, so a walk sets off gradually.
  actualspeed += (Targetspeed - actualspeed) * std::clamp(2 * dt, 0.0f, 1.0f);
  if (anim_) anim_->SetFloat("speed", actualspeed);
  if (state.fullPathHash == kHitState || state.fullPathHash == kHit2State) {
    if (anim_) {
      anim_->SetBool("isHitting", false);
      anim_->SetBool("isHitting2", false);
    }
    isHitting = true;
  } else {
    isHitting = false;
  }
}

// Changes only targetRotation_; weight is the share of the turn made in this frame, 0.11 for 5.5 *
// dt at dt 0.02.
void MutantController::LookAtTarget(float weight) {
  const Transform* target = objetivoPlayer.get();
  if (!target) return;
  if (const Vector3 d = target->position() - tr_->position(); d.sqrMagnitude() > 0)
    targetRotation_ = Quaternion::Lerp(tr_->localRotation(), Quaternion::LookRotation(d), weight);
}

void MutantController::WalkStep(float dt) {
  if (waypoints_bezier.empty()) {
    Targetspeed = 0;
    return;
  }
  Targetspeed = 1;
  lastPosition_ = finalTarget_;
  actualtime += dt * actualspeed;
  const float p = totaltime > 0 ? actualtime / totaltime : 1;
  finalTarget_ = Bezier::GetPositionInternal(waypoints_bezier, normalizedtime, p);
  // finalTarget_ is the point on the curve and actualTarget_ trails it, covering 2 * dt of the gap
  // each step, which rounds off sudden changes.
  actualTarget_ = Vector3::Lerp(actualTarget_, finalTarget_, 2 * dt);
  // The facing follows two successive curve points. It is left alone when the point has not moved,
  // as a zero direction gives no rotation, and in the first hundredth of a walk.
  if (p > 0.01f && finalTarget_ != lastPosition_)
    targetRotation_ = Quaternion::Lerp(
        tr_->localRotation(), Quaternion::LookRotation(finalTarget_ - lastPosition_), 2.5f * dt);
  if (p < 1) return;
  actualtime = 0;
  ++counterloopingWays;
  // The leading section is walked once: its points are dropped and isloopingwayfirstPath goes to
  // 0, so the branch cannot run again. The rest becomes a closed loop if at least two points are
  // left.
  if (counterloopingWays == 1 && isloopingwayfirstPath > 0) {
    engine::Debug::Log("firstloop");
    const size_t k = std::min(static_cast<size_t>(isloopingwayfirstPath), InitialPath.size());
    InitialPath.erase(InitialPath.begin(), InitialPath.begin() + static_cast<ptrdiff_t>(k));
    isloopingwayfirstPath = 0;
    const size_t left = Points(InitialPath).size();
    if (left >= 2)
      BuildWalk(left - 1, true);
    else
      waypoints_bezier.clear();
    Invoke("CheckPlayer", engine::Random::Range(1.0f, 4.0f));
  }
  // Without isloopingway the curve goes, including one built just above, and the mutant stands.
  if (!isloopingway) {
    waypoints_bezier.clear();
    normalizedtime.clear();
  }
}

void MutantController::JumpStep(float dt) {
  if (anim_) anim_->SetBool("isJump", true);
  actualtime += dt;
  // The animator paces the leap through JumpFactor: from x 0 to x 8 a factor of 0.25 gives x 2.
  // Without an animator the factor is 1 and the leap lands in its first step.
  const float f = anim_ ? anim_->GetFloat("JumpFactor") : 1.0f;
  actualTarget_ = Jump_startpoint * (1 - f) + Jump_finalpoint * f;
  if (f < 0.95f) {
    if (const Vector3 d = Jump_finalpoint - Jump_startpoint; d.sqrMagnitude() > 0)
      targetRotation_ =
          Quaternion::Lerp(tr_->localRotation(), Quaternion::LookRotation(d), 5.5f * dt);
  } else {
    LookAtTarget(5.5f * dt);
  }
  if (f >= 1) {
    isJumping = false;
    // The walk clock takes the time of the landing point, so the walk goes on from there and not
    // from the take-off.
    actualtime = JumpTargetActualTime;
    // The pending call is cancelled because the direct one schedules its own successor; keeping
    // both would run two throw cycles. isJumping is already false here, which LaunchObject needs
    // to throw.
    CancelInvoke("LaunchObject");
    LaunchObject();
  }
}

void MutantController::ActivarJumping() {
  if (isJumping || waypoints_bezier.empty()) return;
  // Lands a quarter to six tenths of the walk ahead, wrapping round: with totaltime 20, actualtime
  // 14 and a draw of 0.5 the sum is 24 and t becomes 4.
  float t = actualtime + engine::Random::Range(0.25f, 0.6f) * totaltime;
  if (t > totaltime) t -= totaltime;
  JumpTargetActualTime = t;
  Jump_startpoint = transform()->position();
  Jump_finalpoint = Bezier::GetPositionInternal(waypoints_bezier, normalizedtime,
                                                totaltime > 0 ? t / totaltime : 1);
  isJumping = true;
  // JumpStep counts in the same field, so this comes after t has been worked out from it.
  actualtime = 0;
  if (engine::AudioSource* source = myaudiosource_.get(); source && JumpAudioClip_)
    source->PlayOneShot(JumpAudioClip_, 0.5f);
}

// --- the throw cycle ---

float MutantController::NextThrowDelay(float h) {
  // h is the share of life left: 60 of 100 gives 0.6 and a wait of 4 to 6 s. Exactly 0.5 falls in
  // the middle band and exactly 0.25 in the last.
  if (h > 0.5f) return engine::Random::Range(4.0f, 6.0f);
  if (h > 0.25f) return engine::Random::Range(1.0f, 3.0f);
  return engine::Random::Range(1.0f, 2.0f);
}

void MutantController::LaunchObject() {
  if (MissionPaused()) {
    Invoke("LaunchObject", 0.1f);
    return;
  }
  if (isRoaring) {
    waittolaunch = true;
    Invoke("LaunchObject", 0.25f);
    return;
  }
  waittolaunch = false;
  // An undetected player or a throw under way skips the throw but not the rescheduling below, so
  // the cycle goes on. isLaunching is held until EndLaunchObject.
  if (isPlayerDetected && !isLaunching && !isJumping) {
    isLaunching = true;
    if (anim_) anim_->SetTrigger("HitLaunch");
  }
  const float h = initial_damage_global > 0 ? damage_global / initial_damage_global : 0;
  Invoke("LaunchObject", NextThrowDelay(h));
}

void MutantController::GetLaunchedObject() {
  const engine::Template* t = preloadObjectToLaunch_.get();
  Transform* hand = RightHandReference.get();
  if (!t || !t->root() || !hand) return;
  engine::GameObject* go = engine::Instantiate(t->root(), hand->position(), hand->rotation());
  if (auto* grenade = go->GetComponent<GrenadeController>()) {
    mygrenadecontroller = grenade;
    grenade->Activation();
  }
  // The grenade moves to the first child of the forearm and follows it; with no such child it is
  // left where it was created.
  if (Transform* arm = LeftForeArm.get(); arm && arm->childCount() > 0) {
    Transform* holder = arm->GetChild(0);
    go->transform()->SetParent(holder, false);
    go->transform()->setLocalPosition(Vector3(0, 0, 0));
    go->transform()->setLocalScale(Vector3(1, 1, 1));
  }
}

void MutantController::SoltarLaunchedObject() {
  if (GrenadeController* grenade = mygrenadecontroller.get()) {
    grenade->transform()->SetParent(nullptr, true);
    if (!isDead) grenade->Launching();
    mygrenadecontroller = nullptr;
    if (engine::AudioSource* source = myaudiosource_.get(); source && LaunchingAudioClip_)
      source->PlayOneShot(LaunchingAudioClip_, 0.5f);
  }
  // Scheduled even without a grenade, as EndLaunchObject is what clears isLaunching and lets the
  // mutant walk again.
  Invoke("EndLaunchObject", 2);
}

void MutantController::EndLaunchObject() {
  isLaunching = false;
  if (anim_) {
    anim_->SetBool("HitTrigger", false);
    anim_->SetBool("HitTrigger2", false);
  }
  isWalking = true;
  StopRoaring();
  const float h = initial_damage_global > 0 ? damage_global / initial_damage_global : 0;
  // Below half life each throw leads to a try at a leap, and its landing to the next throw.
  if (h < 0.5f) ActivarJumping();
}

// --- roars ---

void MutantController::StartRoaring() {
  // While throwing, or with a throw waiting, the roar is dropped; during a hit it is tried again
  // every 0.25 s.
  if (isLaunching) return;
  if (isHitting) {
    Invoke("StartRoaring", 0.25f);
    return;
  }
  if (waittolaunch) return;
  isRoaring = true;
  if (anim_) anim_->SetBool("isRoaring", true);
  CancelInvoke("StartRoaring");
  Invoke("StopRoaring", 2.5f);
  Invoke("RoarAudio", 0.8f);
}

void MutantController::RoarAudio() {
  if (engine::ParticleSystem* p = roarParticles.get()) p->Play();
  if (engine::AudioSource* source = myaudiosource_.get(); source && RoarAudioClip_)
    source->PlayOneShot(RoarAudioClip_, 0.95f);
}

void MutantController::StopRoaring() {
  if (MissionPaused()) {
    Invoke("StopRoaring", 0.1f);
    return;
  }
  isRoaring = false;
  if (anim_) anim_->SetBool("isRoaring", false);
  CancelInvoke("StartRoaring");
  if (engine::ParticleSystem* p = roarParticles.get()) p->Stop();
  if (waittolaunch) LaunchObject();
}

// --- detection ---

void MutantController::CheckPlayer() {
  if (MissionDetected()) isPlayerDetected = true;
}

void MutantController::checkAvisoPlayerDetectedOtherEnemy(Vector3 posOtherEnemy,
                                                          float tiempoaviso) {
  if (!isActivo || !isActivoToShooting) return;
  JoinAlarm(posOtherEnemy, radioAlertaOtherEnemies, tiempoaviso,
            "checkAvisoPlayerDetectedOtherEnemy_step2", RelayTrace::Plain);
}

void MutantController::checkAvisoPlayerDetectedOtherEnemy_step2() {
  engine::Debug::Log("checkAvisoPlayerDetectedOtherEnemy_step2:" + gameObject()->name());
  if (!isDead) isPlayerDetected = true;
}

// --- footsteps ---

void MutantController::pisada(int lado) {
  engine::AudioSource* source = myaudiosource_.get();
  const auto play = [source](const std::shared_ptr<engine::AudioClip>& c) {
    if (source && c) source->PlayOneShot(c, 0.5f);
  };
  // The default also goes for a lado other than 1, 2 or 3, which gives no dust or sound. 3 plays
  // both dust clouds, the left clip and twice the shake.
  float shake = 0.65f;
  if (lado == 1) {
    if (engine::ParticleSystem* p = humo_pisadaLeft.get()) p->Play();
    play(walkingAudioClipLeft_);
  } else if (lado == 2) {
    if (engine::ParticleSystem* p = humo_pisadaRight.get()) p->Play();
    play(walkingAudioClipRight_);
  } else if (lado == 3) {
    for (const auto* dust : {&humo_pisadaLeft, &humo_pisadaRight})
      if (engine::ParticleSystem* p = dust->get()) p->Play();
    play(walkingAudioClipLeft_);
    shake = 1.3f;
  }
  if (PlayerControl* player = myplayercontrol.get()) player->externalShakeEffectValue = shake;
}

void MutantController::describe(engine::TypeBuilder<MutantController>& t) {
  using M = MutantController;
  t.base<SpecialEnemy>();
  // The names passed to Invoke and JoinAlarm in this file are among these methods; renaming one
  // means changing its string too.
  t.field("isloopingway", &M::isloopingway)
      .field("isloopingwayfirstPath", &M::isloopingwayfirstPath)
      .field("radioAlertaOtherEnemies", &M::radioAlertaOtherEnemies)
      .field("RoaringOnTime", &M::RoaringOnTime)
      .field("ObjetoPadre", &M::ObjetoPadre)
      .field("Hips", &M::Hips)
      .field("Spine2", &M::Spine2)
      .field("Head", &M::Head)
      .field("LeftArm", &M::LeftArm)
      .field("RightArm", &M::RightArm)
      .field("RightForeArm", &M::RightForeArm)
      .field("LeftForeArm", &M::LeftForeArm)
      .field("LeftUpLeg", &M::LeftUpLeg)
      .field("RightUpLeg", &M::RightUpLeg)
      .field("LeftLeg", &M::LeftLeg)
      .field("RightLeg", &M::RightLeg)
      .field("RightHandReference", &M::RightHandReference)
      .field("canvasgroup", &M::canvasgroup)
      .field("damage_slider", &M::damage_slider)
      .field("humo_pisadaLeft", &M::humo_pisadaLeft)
      .field("humo_pisadaRight", &M::humo_pisadaRight)
      .field("roarParticles", &M::roarParticles)
      .method("LaunchObject", &M::LaunchObject)
      .method("GetLaunchedObject", &M::GetLaunchedObject)
      .method("SoltarLaunchedObject", &M::SoltarLaunchedObject)
      .method("EndLaunchObject", &M::EndLaunchObject)
      .method("StartRoaring", &M::StartRoaring)
      .method("StopRoaring", &M::StopRoaring)
      .method("RoarAudio", &M::RoarAudio)
      .method("CheckPlayer", &M::CheckPlayer)
      .method("checkAvisoPlayerDetectedOtherEnemy_step2",
              &M::checkAvisoPlayerDetectedOtherEnemy_step2)
      .method("pisada", &M::pisada)
      .method("desactivaBody", &M::desactivaBody);
}
ENGINE_TYPE(MutantController);
