// The soldier's per-frame step: the scene-state freezes, the health canvas fade, the walk by time
// along the sampled curve and its end (laps, cover arrival, zombie actions), the aim angles of
// the animator, firing in aim poses and while walking, and the sideways lean out of cover. The
// physics step refreshes the muzzle position.

#include <cmath>

#include "combat/enemies/cobertura_enemy.h"
#include "combat/enemies/draw_contour.h"
#include "combat/enemies/enemy_controller.h"
#include "combat/enemies/enemy_links.h"
#include "combat/player/player_control.h"
#include "combat/player/torreta_controller.h"
#include "core/bezier.h"
#include "core/centinelas.h"
#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/euler_angle.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "engine/math/random.h"
#include "engine/physics/physics.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "meta/tournaments/tournament_mission_temp_data.h"
#include "missions/definitions/m_load_mission.h"
#include "missions/definitions/mission_config_data.h"
#include "missions/runtime/mission.h"
#include "missions/runtime/scripting/smart_object_owners.h"

using engine::Animator;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;
namespace Mathf = engine::Mathf;

namespace {

// Animator parameters, hashed once.
const int kReadyToWalk = Animator::StringToHash("ReadyToWalk");
const int kIsHitting = Animator::StringToHash("isHitting");
const int kZIdleToAction = Animator::StringToHash("z_idle_to_action");
const int kIsCover = Animator::StringToHash("IsCover");
const int kIsLoR = Animator::StringToHash("IsLoR");
const int kIsHiR = Animator::StringToHash("IsHiR");
const int kIsLoFront = Animator::StringToHash("IsLoFront");
const int kRunOut = Animator::StringToHash("RunOutTrigger");
const int kWalkOut = Animator::StringToHash("WalkOutTrigger");
const int kInputSpeed = Animator::StringToHash("InputSpeed");
const int kHorAim = Animator::StringToHash("HorAimAngle");
const int kVerAim = Animator::StringToHash("VerAimAngle");
const int kTurn90 = Animator::StringToHash("Turn90");
const int kIsDriving = Animator::StringToHash("isDriving");
const int kHitFull = Animator::StringToHash("HitFull");
const int kIsAimIK = Animator::StringToHash("IsAimIK");
const int kOffsetLateral = Animator::StringToHash("OffsetLateral");
const int kIsHiBack = Animator::StringToHash("IsHiBack");
const int kIsHiBackRight = Animator::StringToHash("IsHiBackRight");

// Expects the full path hash of the base layer's current state, as Update stores it in
// currentBaseState.
bool IsAimPose(int state) {
  using E = EnemyController;
  return state == E::CoverIdleAimLoFrontState || state == E::TorretaIdleAimState ||
         state == E::CoverIdleAimState || state == E::RifleIdleAimState ||
         state == E::MiniGunAimState || state == E::CoverIdleAimHiRState ||
         state == E::CoverIdleAimHiLState || state == E::CoverIdleAimHiR2State ||
         state == E::CoverIdleAimHiL2State;
}

using enemy_links::TournamentBoss;

// The heading (0 to 360 degrees) and pitch (Euler x, 0 to 360, positive down) of a direction.
float Heading(const Vector3& d) {
  // With x first, 0 is straight along +z and 90 along +x. A direction of (-1, 0, 0) gives -90,
  // returned as 270.
  float h = Mathf::Atan2(d.x, d.z) * Mathf::Rad2Deg;
  return h < 0 ? h + 360 : h;
}
float Pitch(const Vector3& d) {
  const float horizontal = std::sqrt(d.x * d.x + d.z * d.z);
  // A point 1 below at a horizontal distance of 1 gives 45; the same point 1 above gives -45,
  // returned as 315.
  float p = -Mathf::Atan2(d.y, horizontal) * Mathf::Rad2Deg;
  return p < 0 ? p + 360 : p;
}

// A soldier shooting from a cover that throws grenades, with no grenade of another in the air
// and the player not moving between covers: its bursts give way to the grenade decision.
bool MayThrowGrenade(const EnemyController& e) {
  const CoberturaEnemy* cover = e.cover_Actual.get();
  // These tests repeat those of CheckLaunchGrenade, apart from the wait since the last attempt and
  // the random chance, which are decided there.
  if (!cover || cover->FrecuencyLaunchGrenades <= 0 || e.mytorreta || e.WeaponType >= 1)
    return false;
  const IMission* m = e.myscenecontroller.get();
  if (m && static_cast<int>(m->grenadesActivas().size()) >=
               Centinelas::granadas_enemigos_alavez_permitidos)
    return false;
  const PlayerControl* player = e.myplayercontrol ? e.myplayercontrol.get()
                                : m               ? m->myplayercontrol()
                                                  : nullptr;
  return !(player && player->isMovingBetweenSpawns);
}

}  // namespace

void EnemyController::FixedUpdate() {
  // Shots and aiming rays start from muzzle_pos. Without a muzzle transform it keeps its last
  // value.
  if (Transform* muzzle = muzzle_spawn.get()) muzzle_pos = muzzle->position();
}

// The early returns come in a fixed order. An ended or paused mission and a quick action stop
// everything below them; an inactive or dead soldier still gets its muzzle position and canvas
// fade; the rest needs an animator controller. After that the walk sets the position, the speed is
// eased, the soldier turns and aims, then fires, and the sideways lean is applied last.
void EnemyController::Update() {
  Animator* a = anim.get();
  if (!a) return;
  const bool controlled = a->hasController();
  const float dt = engine::Time::deltaTime();

  // Scene states: frozen at the end of the mission and while paused.
  if (IMission* m = myscenecontroller.get()) {
    using S = IMission::EstadosEscena;
    if (m->estadoescena() == S::prefinal || m->estadoescena() == S::finalmision) {
      a->speed = 0;
      // This branch runs on every frame of the ending; clearing ShowContour keeps forceDie from
      // being called again on each of them.
      if (ShowContour) {
        if (DrawContour* hint = ContourHint.get()) hint->forceDie();
        ShowContour = false;
      }
      return;
    }
    if (m->isPaused()) {
      // The speed is saved on the first paused frame alone. A second save would read the 0 written
      // below, and the animation would stay frozen after the pause.
      if (!save_anim_prespeed) {
        anim_prespeed = a->speed;
        save_anim_prespeed = true;
      }
      a->speed = 0;
      return;
    }
    if (save_anim_prespeed) {
      a->speed = anim_prespeed;
      save_anim_prespeed = false;
    }
  }
  if (quickAction_pause) return;

  anim_prespeed = a->speed;
  if (Transform* muzzle = muzzle_spawn.get()) muzzle_pos = muzzle->position();
  if (engine::CanvasGroup* group = canvasgroup.get();
      group && group->alpha != targetCanvasGroupAlpha) {
    countertime_canvasgroup += dt;
    // With a duration of 0.5, 0.2 s into the fade gives 0.4 of the way. From 1 on, alpha is set to
    // the exact target, which makes the test above fail and ends the fade; a duration of 0 jumps
    // there at once. The counter is not reset here, so a new target set with the old count still
    // standing is reached immediately.
    const float ratio =
        durationCanvasGroupAlpha > 0 ? countertime_canvasgroup / durationCanvasGroupAlpha : 1;
    group->alpha = ratio >= 1 ? targetCanvasGroupAlpha
                              : Mathf::Lerp(actualCanvasGroupAlpha, targetCanvasGroupAlpha, ratio);
  }
  if (!isActivo || isDead) return;
  if (!controlled) return;

  currentBaseState = static_cast<int>(a->GetCurrentAnimatorStateInfo(0).fullPathHash);
  nextBaseState = static_cast<int>(a->GetNextAnimatorStateInfo(0).fullPathHash);
  // Layer 1 is read only if the animator has it; otherwise 0 stands for no state.
  currentShootingState =
      a->layerCount() > 1 ? static_cast<int>(a->GetCurrentAnimatorStateInfo(1).fullPathHash) : 0;
  baseInTransition = a->IsInTransition(0);
  const bool climbing = currentBaseState == ClimbingState;
  const float hitting = a->GetFloat(kIsHitting);
  Transform* self = transform();

  // The walk.
  if ((!isAware || isMovingToCover || ForceToMoveFinalPoint) && !waypoints_bezier.empty()) {
    // actualtime is the clock of the walk. It stands still during a transition, a climb or a hit
    // reaction, so the soldier resumes from the same point of the curve; a tournament boss keeps
    // walking through hits.
    if (!baseInTransition && !climbing && (hitting == 0 || TournamentBoss(*this))) actualtime += dt;
    if (isZombie && !isidletoactionstep2) {
      // Until isidletoactionstep2 is set, a zombie's frame time is taken back from the walk and
      // counted against its idle time instead.
      actualtime -= dt;
      z_id_idle_time -= dt;
      if (z_id_idle_time <= 0) a->SetBool(kZIdleToAction, true);
    }
    // The part of the walk done: 3 s of 12 give 0.25. A total time of 0 counts as finished, which
    // avoids the division and leads straight to EndOfWalk.
    const float c = totaltime > 0 ? actualtime / totaltime : 1.0f;
    Targetpos = Bezier::GetPositionInternal(waypoints_bezier, normalizedtime, c);
    Vector3 facing;
    if (isZombieKnockBack) {
      // A knocked-back zombie is moved along the curve but not turned, as the rotation below is
      // skipped for it.
      actualpos = Vector3::Lerp(actualpos, Targetpos, 5 * dt);
      self->setLocalPosition(Targetpos);
    } else if (climbing) {
      // The position is left alone while climbing, and the clock is stopped, so the facing comes
      // from a point 0.2 of the walk further on.
      facing = Bezier::GetPositionInternal(waypoints_bezier, normalizedtime, c + 0.2f) - Targetpos;
    } else {
      // The soldier stands exactly on Targetpos, while actualpos trails behind it. The difference
      // between the two is the facing direction, so the turn follows the path smoothly.
      actualpos = Vector3::Lerp(actualpos, Targetpos, 5 * dt);
      self->setLocalPosition(Targetpos);
      if (z_offset_path != Vector3(0, 0, 0)) {
        // The forward offset fades out over the last quarter of the walk.
        const float s = c <= 0.75f ? 1.0f : 1.0f - 4.0f * (c - 0.75f);
        // The forward part is whole up to c = 0.75, half at 0.875 and gone at 1; the side and
        // height parts stay whole. The local position was set afresh from the curve just above, so
        // the offset does not add up from frame to frame.
        self->setPosition(self->position() + self->forward() * (s * z_offset_path.z) +
                          self->right() * z_offset_path.x + self->up() * z_offset_path.y);
      }
      facing = Targetpos - actualpos;
    }
    if (!isZombieKnockBack && facing != Vector3(0, 0, 0))
      self->setLocalRotation(
          Quaternion::Slerp(self->localRotation(), Quaternion::LookRotation(facing), 8 * dt));
    if (c >= 0.9f && AwarePostInitialWalking && MovingToCoverOnShoot) {
      // Cleared first so that the move to cover starts once, at nine tenths of the first walk, and
      // EndOfWalk does not handle the same flag again.
      AwarePostInitialWalking = false;
      CancelInvoke("check_suspicious");
      MovingToCover();
    }
    if (c >= 1) {
      EndOfWalk();
    } else if (isMovingToCover && !waypoints_bezier.empty() &&
               (self->localPosition() - waypoints_bezier.back()).sqrMagnitude() <= 2) {
      // The limit is on the squared distance: 2 means about 1.41 units from the last point.
      isRotatingToPlayerNearCover = true;
    }
  }

  // Settling into the cover.
  if (CoberturaEnemy* cover = cover_Actual.get(); cover && actualspeed == 0 && !ObjetoPadre) {
    // Needs actualspeed to be exactly 0, which the snap further down provides. A soldier on a
    // carrier is left out, as its local position is relative to that carrier.
    Targetpos = cover->transform()->position();
    actualpos = self->localPosition();
    self->setLocalPosition(Vector3::Lerp(self->localPosition(), Targetpos, 2 * dt));
  }

  // Animation speed.
  actualspeed = Mathf::Lerp(actualspeed, Targetspeed, (Targetspeed > 0.1f ? 2 : 5) * dt);
  a->SetFloat(kInputSpeed, actualspeed);
  // The easing above approaches 0 without a clear end. Snapping below 0.05 lets the exact tests on
  // actualspeed, for settling into the cover and for turning, succeed.
  if (Targetspeed == 0 && actualspeed < 0.05f) actualspeed = 0;

  // Asked again on each frame until there is a target; without one, the aiming, firing and lean
  // below are skipped.
  if (!objetivoPlayer) CheckObjetiveTarget();
  Transform* target = objetivoPlayer.get();
  if (!target) return;
  const Vector3 targetPos = target->position();
  const Vector3 aimPoint = targetPos - Vector3(0, 0.5f, 0);
  const Vector3 pos = self->position();
  engine::GameObject* pivotGo = looktargetpersonaje.get();
  Transform* pivot = pivotGo ? pivotGo->transform() : nullptr;

  // Turning and aiming.
  if (actualspeed <= 0 || forceRotation || canShootOnWalking) {
    if (actualspeed > 0 && canShootOnWalking) {
      const Vector3 d = aimPoint - pos;
      float yaw = Heading(d);
      if (ObjetoPadre) yaw -= self->localEulerAngles().y;
      // The largest limit is tested first, or 350 would fall into the last case. So 350 becomes
      // -10, 300 becomes 30 and 200 becomes 0; values up to 160 stay.
      if (yaw > 310)
        yaw -= 360;
      else if (yaw > 270)
        yaw -= 270;
      else if (yaw > 160)
        yaw -= 200;
      a->SetFloat(kHorAim, yaw + 10);
      const float p = Pitch(d);
      a->SetFloat(kVerAim, (p > 270 ? p - 360 : -p) - 10);
    }
    TorretaController* turret = mytorreta.get();
    // A gunner takes this branch even during a hit reaction or when not aiming at the player;
    // others need isAimingPlayer, no hit reaction and isDriving clear.
    if ((isAimingPlayer && hitting == 0 && !a->GetBool(kIsDriving)) || turret) {
      // Both points share the same height, so the body turns about the vertical axis without
      // tilting. The vertical aim goes to VerAimAngle instead.
      Vector3 flat = aimPoint - Vector3(pos.x, aimPoint.y, pos.z);
      const Quaternion wanted =
          Quaternion::LookRotation(flat) * Quaternion::AngleAxis(10, Vector3::up());
      a->SetFloat(kTurn90, Quaternion::Angle(self->rotation(), wanted) > 15 ? 1.0f : 0.0f);
      self->setRotation(Quaternion::Slerp(self->rotation(), wanted, 6.5f * dt));
      // The vector runs from the target to the soldier, so facing the target gives 180 and 180 -
      // angle is the deviation. An angle of 170 leads to -16 for a soldier above the aim point and
      // to 10 for one below; the eased value is held between -35 and 15.
      const float angle = Vector3::Angle(self->forward(), pos - aimPoint);
      const float towards = pos.y > aimPoint.y ? (180 - angle) * -1.6f : 180 - angle;
      AproxAnguloZ = Mathf::Clamp(Mathf::Lerp(AproxAnguloZ, towards, 5 * dt), -35.0f, 15.0f);
      a->SetFloat(kVerAim, AproxAnguloZ);
      a->SetFloat(kHorAim, 10);
      if (turret && !turret->isDamaged) {
        if (Transform* mount = turret->soporte.get())
          mount->setRotation(Quaternion::LookRotation(turret->transform()->position() - aimPoint));
        // Read after the mount has turned, so a seat moved by that turn is followed in the same
        // frame.
        if (Transform* seat = turret->posenemypos.get()) self->setPosition(seat->position());
      }
    } else if (lookRandomlyOnAware && !myjeep && pivot) {
      pivot->setPosition(pos);
      // AproxAnguloY eases towards the angle between body and pivot. Once it is within 1 degree,
      // the look has arrived and the pivot gets its next point: firstLookpoint if one is set,
      // otherwise a random one nearby.
      const float d = Mathf::DeltaAngle(engine::EulerYaw(self->rotation()),
                                        engine::EulerYaw(pivot->rotation()));
      if (std::fabs(d - AproxAnguloY) <= 1) {
        if (firstLookpoint != Vector3(0, 0, 0))
          pivot->LookAt(Vector3(firstLookpoint.x, pos.y, firstLookpoint.z));
        else
          pivot->LookAt(pos + Vector3(static_cast<float>(engine::Random::Range(-20, 20)), 0,
                                      static_cast<float>(engine::Random::Range(-20, 20))));
      }
      AproxAnguloY = Mathf::Lerp(AproxAnguloY, d, 5 * dt);
      // Inside this range the aim pose alone follows the look: at 60 the body stays still. At 80
      // the body turns towards the pivot with Turn90 at 1, which shrinks the angle until the pose
      // can take over again.
      if (AproxAnguloY > -53 && AproxAnguloY < 75) {
        a->SetFloat(kTurn90, 0);
        a->SetFloat(kHorAim, AproxAnguloY);
      } else {
        self->setRotation(Quaternion::Slerp(self->rotation(), pivot->rotation(), 3.5f * dt));
        a->SetFloat(kTurn90, AproxAnguloY >= 75 ? 1.0f : -1.0f);
      }
    } else if (hitting > 0 && pivot) {
      pivot->setPosition(pos);
      pivot->LookAt(Vector3(targetPos.x, pos.y + 1, targetPos.z));
      self->setRotation(Quaternion::Slerp(self->rotation(), pivot->rotation(), 7.5f * dt));
      AproxAnguloZ = Mathf::Lerp(AproxAnguloZ, 0, 5 * dt);
      a->SetFloat(kVerAim, AproxAnguloZ);
    } else if (isZombie && z_id_attack == 1 && pivot) {
      pivot->setPosition(pos);
      pivot->LookAt(Vector3(targetPos.x, pos.y, targetPos.z));
      self->setRotation(Quaternion::Slerp(self->rotation(), pivot->rotation(), 7.5f * dt));
    }
  } else {
    // A soldier moving without firing eases its horizontal aim back to straight ahead, and the
    // pivot is carried along with it.
    AproxAnguloY = Mathf::Lerp(AproxAnguloY, 0, 3 * dt);
    a->SetFloat(kHorAim, AproxAnguloY);
    if (pivot) pivot->setPosition(pos);
  }

  // Hit reactions.
  ishitting = currentBaseState == HittingFullState || currentShootingState == HittingUpState;
  // The reaction is already playing, so the request is withdrawn before it can start it again.
  if (ishitting) a->SetBool(kHitFull, false);

  // Firing in an aim pose.
  if (IsAimPose(currentBaseState)) {
    const bool laserWeapon = IsSniper || IsBazooka;
    // A laser weapon's line is pointed once a frame: its aim draws nothing from the random
    // source, so a second pointing in the same frame would cast the very same ray.
    const bool pointed = !baseInTransition && laserWeapon && laser_line_obj;
    if (pointed) RaycastShootLine();
    if (isShooting && !baseInTransition) {
      // Outside a transition this second call is reached by ordinary weapons: a laser weapon has
      // either been pointed above or has no line to point.
      if (!pointed && (!laserWeapon || laser_line_obj)) RaycastShootLine();
      if (MayThrowGrenade(*this)) {
        // The answer is not used: a frame that comes here skips the bullet branch, whether or not
        // a throw begins.
        CheckLaunchGrenade();
      } else if (a->GetFloat(kIsAimIK) > AimIKThreshold || mytorreta) {
        if (JeepEnMarcha)
          jeepShooting();
        else if (!climbing)
          bulletshooting();
      }
    }
  }

  // Firing while walking, at a target within 25 degrees of straight ahead.
  if (a->GetFloat(kInputSpeed) >= WalkingShootingThreshold && canShootOnWalking && hitting == 0 &&
      Vector3::Angle(self->forward(), pos - targetPos) > 155) {
    const Vector3 to = targetPos + Vector3(0, 0.1f, 0) - muzzle_pos;
    // This ray only checks that something in shootingMask lies within 200 units; bulletshooting
    // then casts its own ray, with spread, for the actual hit.
    if (engine::Physics::Raycast(muzzle_pos, to.normalized(), 200, shootingMask) && !climbing)
      bulletshooting();
  }

  // The cover animations lean the soldier sideways out of its cover.
  float o = a->GetFloat(kOffsetLateral);
  // The next state counts too, so the throw's lean already holds during the transition into it.
  const bool throwing =
      currentBaseState == LaunchGrenadeState || nextBaseState == LaunchGrenadeState;
  isLaunchGrenade = throwing;
  if (throwing) {
    if (a->GetBool(kIsHiBack)) o = a->GetBool(kIsHiBackRight) ? 0.75f : -0.75f;
  } else {
    // An OffsetLateral of 0.4 leans the soldier 0.3 units.
    o *= 0.75f;
  }
  const bool local = static_cast<bool>(ObjetoPadre);
  if (o == 0 && !throwing) {
    // With no lean, the current position becomes the base. While leaning, the position is computed
    // from that base, so a steady 0.3 stays 0.3 however many frames it lasts. On a carrier the
    // base is local, or it would be left behind as the carrier moves.
    initialPositionOffset = local ? self->localPosition() : self->position();
  } else {
    const Vector3 leaned = initialPositionOffset + self->right() * o;
    if (local)
      self->setLocalPosition(leaned);
    else
      self->setPosition(leaned);
  }

  if (isZombie) {
    if ((damage == 0 && z_id_attack != 0 && damage_objetive <= 60) || isquickactioning) {
      // Written after the fade at the top of the step, so this value holds for the frame.
      if (engine::CanvasGroup* group = canvasgroup.get()) group->alpha = 0;
    } else if (z_id_attack != 0) {
      if (engine::Image* image = alert_standard_image.get()) image->gameObject()->SetActive(false);
    }
    if (isZombieWeaponFall && z_id_idle_time <= 0) {
      isZombieWeaponTimeActual += dt;
      if (isZombieWeaponTimeActual >= isZombieWeaponTimeTarget) {
        // Cleared before the call so that the weapon falls once, after isZombieWeaponTimeTarget
        // seconds counted from the end of the idle time.
        isZombieWeaponFall = false;
        WeaponFall();
      }
    }
  }
}

// Called by Update when the walk's time is up. Update has already returned if the animator or its
// controller is missing, so the animator is used here without a test.
void EnemyController::EndOfWalk() {
  Animator* a = anim.get();
  if (ForceToMoveFinalPoint) {
    ForceToMoveFinalPoint = false;
    Invoke("ActiveDisparar", 0.5f);
  }
  if (isloopingway) {
    // The approach lap is walked once: its points leave the path, and the rest loops.
    const size_t lap = static_cast<size_t>(std::max(isloopingwayfirstPath, 0));
    // At least two points must remain for the loop: with a lap of 2, a path of 6 keeps 4, while a
    // path of 3 is left whole. The zero counter limits this to the first lap.
    if (counterloopingWays == 0 && lap != 0 && InitialPath.size() >= lap + 2) {
      InitialPath.erase(InitialPath.begin(), InitialPath.begin() + static_cast<long>(lap));
      RebuildLoop();
    }
    actualtime = 0;
    ++counterloopingWays;
  } else {
    // An empty path keeps Update out of its walk block, so this end is not reached again until a
    // new path is set.
    waypoints_bezier.clear();
    Targetspeed = 0;
    a->SetBool(kReadyToWalk, true);
    if (AwarePostInitialWalking) {
      AwarePostInitialWalking = false;
      // With MovingToCoverOnShoot set, the move to cover belongs to Update, which starts it at 0.9
      // of the walk.
      if (!MovingToCoverOnShoot) ActiveDisparar();
    }
    if (isMovingToCover) {
      isCover = true;
      isMovingToCover = isRotatingToPlayerNearCover = false;
      a->SetBool(kIsCover, true);
      // Picks the cover pose: IsLoR for a low cover, IsLoFront for one fired over from the front,
      // IsHiR for the rest. Shooting later switches IsLoR on some bursts.
      if (!isCoverUp) {
        a->SetBool(kIsLoR, true);
        a->SetBool(kIsHiR, false);
      } else if (isCoverLowFront) {
        a->SetBool(kIsLoFront, true);
      } else {
        a->SetBool(kIsLoR, false);
        a->SetBool(kIsHiR, true);
      }
      waypoints_bezier.clear();
      ActiveDisparar();
      ChangeParent();
      if (CoberturaEnemy* cover = cover_Actual.get())
        SmartObjectOwners::ArriveAtEnemyCover(cover->AssociatedSmartObject.get(),
                                              cover->SmartObjects, gameObject(),
                                              cover->gameObject());
    } else {
      // actualspeed still holds the speed of the walk, since Update eases it towards the new
      // Targetspeed of 0 after this call. A speed of 2 ends with the run trigger, 1 with the walk
      // trigger.
      a->SetTrigger(actualspeed > 1.5f ? kRunOut : kWalkOut);
      a->SetBool(kReadyToWalk, false);
    }
  }
  if (isMovingToCover && !a->GetBool(kIsCover)) a->SetBool(kIsCover, true);
  if (isZombie) {
    if (isZombieKnockBack) {
      // The end of a knock-back only clears the flag; the zombie's action starts at the end of an
      // ordinary walk.
      isZombieKnockBack = false;
    } else {
      StartZombieAction();
    }
  }
}
