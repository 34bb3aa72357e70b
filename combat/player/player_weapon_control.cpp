// The player's soldier as a weapon control: the fire request and the optional charge, the shot
// (camera ray with dispersion, line of fire or projectile, sounds, flash, counters), the end of a
// burst, the reload cycle with its animation hooks, raising and lowering the weapon, the sniper
// scope and its zoom levels, shells and the muzzle. Every delay here is a deferred call of the
// player (waitAndInvoke), so it keeps its real length in slow motion.
//
// Fire intervals are measured on real time since start-up, so a weapon keeps its rate in slow
// motion.

#include <algorithm>

#include "combat/effects/bullet_trail_misil.h"
#include "combat/player/camera_player_links.h"
#include "combat/player/input/game_controls_ui.h"
#include "combat/player/mirilla_controller.h"
#include "combat/player/player_control.h"
#include "combat/player/spawn_player_values.h"
#include "combat/player/weapon/player_weapon.h"
#include "combat/player/weapon/player_weapon_helper.h"
#include "combat/player/weapon/weapon_shoot_result.h"
#include "combat/vehicles/dron_player_controller.h"
#include "core/game_object_pool.h"
#include "core/load_language.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/core/time.h"
#include "engine/log/debug.h"
#include "engine/math/random.h"
#include "engine/physics/physics.h"
#include "engine/registry/type_builder.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/resources/resources.h"
#include "engine/scene/template_asset.h"
#include "engine/ui/canvas.h"
#include "engine/ui/selectable.h"
#include "missions/runtime/mission.h"
#include "missions/runtime/mission_temp_data.h"
#include "missions/runtime/timescaling.h"
#include "platform/ik/ik_solver.h"
#include "ui/in_game_hud.h"

namespace {

// Anything nearer to the camera than this cannot be struck, because both kinds of player shot set
// out from the moved point.
constexpr float kCameraRayStart = 2;      // the shot starts this far in front of the camera
constexpr float kFarPoint = 1000;         // the far point of a projectile shot
constexpr float kProjectileCast = 10000;  // the reach of a projectile's sphere cast
constexpr float kProjectileRadius = 0.1f;
// Delay between a shot, or the end of a burst, and the call that hides the flash.
constexpr float kFlashTime = 0.05f;
constexpr float kScopeOpenDelay = 0.15f;
constexpr float kFirstScopedShot = 0.4f;  // after the scope opens
constexpr float kSniperReloadDelay = 0.5f;
// The reload takes effect this much before its full time: one of 2 seconds fills the clip after
// 1.9.
constexpr float kReloadEarlyEnd = 0.1f;
constexpr float kAimButtonLock = 0.75f;
constexpr float kShellOffset = 0.2f;
constexpr float kScopeMuzzleBack = 10;
constexpr const char* kMissileTemplate = "Prefabs/bulletlineMisil";
const engine::Color kCriticalColor{1, 0, 0, 0.75f};

}  // namespace

IWeaponControl* PlayerControl::WeaponControl() const {
  return weaponControl;
}

bool PlayerControl::IsBlastWeapon() const {
  // True implies that CurrentWeapon is set; PlayShot() relies on this.
  return CurrentWeapon && CurrentWeapon->WeaponParams().BlastWeapon();
}

void PlayerControl::ChangeWeapon(PlayerWeapon* weapon) {
  CurrentWeapon = weapon;
  // Without a weapon, the clip display, the reload button and hasballesta keep their last state.
  if (!weapon) return;
  ShowClip();
  if (weapon->CalculateClipSize() < 1)
    if (GameControlsUI* controls = ControlsUI.get()) controls->Hide_ReloadButton();
  hasballesta = weapon->WeaponParams().BallestaWeapon();
}

void PlayerControl::ShowClip() {
  if (InGameHUD* hud = Hud.get(); hud && CurrentWeapon)
    hud->UpdateBulletsInfo(CurrentWeapon->CurrentClip, CurrentWeapon->CalculateClipSize());
}

void PlayerControl::ChangeWeaponControl(IWeaponControl* wcontrol) {
  // Null hands control back to the player, so after this call the pointer is set. The control
  // taking over starts without a pending shot.
  weaponControl = wcontrol ? wcontrol : this;
  weaponControl->ClearState();
}

// --- the interface ---

void PlayerControl::UpdateWeaponControl() {
  // True during a run on which the player has begun to fire. It forces the aim to full below,
  // whatever the animator says.
  const bool shootingOnTransition = canShootOnTransition && activeShootOnTransition;
  if (shootingOnTransition && is_reloading) {
    // Firing on the run cuts a reload short by completing it now. The deferred end is cancelled
    // first, or it would fill the clip and count the kills a second time.
    cancelInvoke(PlayerCallback::Of<&PlayerControl::end_accion_recarga>(this));
    end_accion_recarga();
  }
  // The old position must be saved before the new one is read; the projectile spawns receive both.
  // If the muzzle is missing, the two become equal.
  last_muzzle_pos = muzzle_pos;
  if (engine::Transform* m = muzzle_spawn.get()) muzzle_pos = m->position();
  AimIK* aim = aimIK.get();
  // The animator's IsAimIK value drives the aim: 0 is lowered, 1 fully raised, and values between
  // follow the raising animation.
  if (engine::Animator* a = anim.get()) isAimIK = a->GetFloat("IsAimIK");
  if (shootingOnTransition) {
    if (aim && !aim->SolverEnabled()) aim->SetSolverEnabled(true);
    isAimIK = 1;
  }
  if (is_changing_toAim || is_changing_toCover || hasfrancotirador) {
    // At 1 the raise is complete and isAiming is set, which CanShoot() requires. Below that the
    // solver's weight just follows the animation.
    if (isAimIK >= 1) {
      if (aim) aim->SetWeight(isAimIK);
      is_changing_toAim = false;
      isAiming = true;
    } else if (isAimIK > 0) {
      if (aim) {
        if (!aim->SolverEnabled()) aim->SetSolverEnabled(true);
        aim->SetWeight(isAimIK);
      }
    }
  }
  // Tested after the weight is set, so a value from 0 to 0.1 still ends with the solver off and
  // the player not aiming.
  if (isAimIK <= 0.1f) {
    isAiming = false;
    if (aim && aim->SolverEnabled()) aim->SetSolverEnabled(false);
  }
  // Last on purpose: during the intro the weight stays 0 whatever was set above.
  if (isPlayingIntro && aim) aim->SetWeight(0);
}

WeaponShootResult PlayerControl::ActionShoot() {
  // Both flags are set before the shot because ActionDispara() may change them: a single shot ends
  // in end_disparar(), which clears isfiring, and a blast weapon sets waitingTofiring again. Set
  // afterwards, they would undo that.
  waitingTofiring = false;
  isfiring = true;
  WeaponShootResult result = ActionDispara();
  if (hasbazooka || hasfrancotirador || hasballesta)
    if (GameControlsUI* controls = ControlsUI.get()) {
      controls->TriggerHeavyFeedback();
      controls->ShowCadency(CurrentWeapon ? CurrentWeapon->WeaponParams().Cadency() : 0);
    }
  // Shots on the run cost no rounds and are left out of the shot count, though they still count as
  // hits or misses below.
  if (!canShootOnTransition) {
    ++MissionTempData::num_disparos;
    if (CurrentWeapon) --CurrentWeapon->CurrentClip;
  }
  if (result.isDisparoCertero)
    ++MissionTempData::disparos_Certeros;
  else
    ++MissionTempData::disparos_Fallidos;
  // Comes after the counters, so that the mission checks its objectives with this shot included.
  if (IMission* c = myscenecontroller.get()) c->CheckObjetives();
  return result;
}

void PlayerControl::ActionReload() {
  const auto reload = PlayerCallback::Of<&PlayerControl::accion_recarga>(this);
  // A projectile weapon waits out its fire interval and the sniper rifle half a second before the
  // reload begins; other weapons start at once.
  if (IsProjectileWeapon())
    StartRoutine(&PlayerControl::waitAndInvoke,
                 CurrentWeapon ? CurrentWeapon->WeaponParams().Cadency() : 0.0f, reload);
  else if (hasfrancotirador)
    StartRoutine(&PlayerControl::waitAndInvoke, kSniperReloadDelay, reload);
  else
    accion_recarga();
}

void PlayerControl::ActionSecondary() {
  GameControlsUI* controlsUI = ControlsUI.get();
  engine::Button* aimButton = controlsUI ? controlsUI->btn_apuntar.get() : nullptr;
  // The button's own interactable state is the lock: it is switched off below and
  // activaBtnLevantarse() turns it on after 0.75 seconds, so quick taps cannot raise and lower the
  // weapon in turn.
  if (!aimButton || !aimButton->interactable) return;
  InGameHUD* hud = Hud.get();
  engine::CanvasGroup* controls = hud ? hud->ControlsUICanvasGroup.get() : nullptr;
  if (!controls || !controls->interactable) return;
  if (engine::Animator* a = anim.get()) a->SetFloat("IsAimIK", 1);
  Action_AlternateLevantarse();
  aimButton->SetInteractable(false);
  StartRoutine(&PlayerControl::waitAndInvoke, kAimButtonLock,
               PlayerCallback::Of<&PlayerControl::activaBtnLevantarse>(this));
  // The HUD is known to exist here, since the controls tested above came from it.
  hud->HideMovementHud();
}

void PlayerControl::ClearState() {
  waitingTofiring = false;
}
bool PlayerControl::ShootCommandAvailable() {
  return shootCommandAvailable;
}
void PlayerControl::EnableShootCommand(bool enabled) {
  shootCommandAvailable = enabled;
}
void PlayerControl::EnableAlternateCommand(bool enabled) {
  alternateCommandAvaible = enabled;
}

void PlayerControl::SendShootCommand() {
  // A held burst, a reload, the intro or a running charge swallows the request; it is not kept for
  // later.
  if (isfiring || is_reloading || isPlayingIntro || isCharginWeapon) return;
  // The mission's pause halts the player's input: a shot would raise the aim and take the
  // cover-move arrows a paused lesson waits on.
  if (const IMission* sc = myscenecontroller.get(); sc && sc->isPaused()) return;
  if (InGameHUD* hud = Hud.get())
    if (engine::CanvasGroup* controls = hud->ControlsUICanvasGroup.get();
        controls && !controls->interactable)
      return;
  disparar();
}

void PlayerControl::SendStopShootCommand() {
  end_disparar();
}
void PlayerControl::SendAlternateCommand() {
  ActionSecondary();
}

bool PlayerControl::CanShoot() {
  // On the run the aim, the reload and the fire interval are not asked about, so the request alone
  // decides.
  if (isMovingBetweenSpawns && canShootOnTransition) return true;
  if (isAimIK < 1 || !isAiming || is_scroll_zooming || is_reloading) return false;
  const float cadency = CurrentWeapon ? CurrentWeapon->WeaponParams().Cadency() : 0;
  // Exactly one interval after the last shot is enough. ActivarScope() shifts the time of the last
  // shot to delay the first scoped one through this same test.
  if (engine::Time::realtimeSinceStartup() - time_last_fire < cadency) return false;
  // The sniper rifle fires through the open scope, the projectile weapons while raised; disparar()
  // keeps to the same conditions when it accepts a request.
  if (hasfrancotirador) return scope_activated;
  if (IsProjectileWeapon()) return !istercerapersona;
  return true;
}

bool PlayerControl::IsReadyToShoot() {
  return waitingTofiring;
}

bool PlayerControl::NeedReloading() {
  if (!CurrentWeapon || CurrentWeapon->CurrentClip >= 1) return false;
  IMission* c = myscenecontroller.get();
  // In the mission's prefinal state an empty clip does not start a reload. Without a mission it
  // does.
  return !(c && c->estadoescena() == IMission::EstadosEscena::prefinal);
}

bool PlayerControl::SecondaryActionAvailable() {
  return alternateCommandAvaible && (hasbazooka || hasfrancotirador || hasballesta);
}

// --- fire request, charge and shot ---

void PlayerControl::disparar() {
  // With a lowered projectile weapon the first request raises it and leaves no shot pending; it
  // takes another request to fire. The sniper rifle does the same, and ignores requests until its
  // scope has opened.
  if (IsProjectileWeapon() && istercerapersona) {
    levantarse();
    return;
  }
  if (hasfrancotirador) {
    if (istercerapersona) {
      levantarse();
      return;
    }
    if (!scope_activated) return;
  }
  const float chargeTime = CurrentWeapon ? CurrentWeapon->WeaponParams().ChargeTime() : 0;
  // Without a charge the shot is pending from now on, and UpdateWeaponStep() fires it once
  // CanShoot() agrees. With one, setWaitToFire() makes it pending when the charge ends.
  if (chargeTime <= 0) {
    isCharginWeapon = false;
    waitingTofiring = true;
  } else if (!isCharginWeapon) {
    chargeWeapon();
  }
  // An ordinary weapon is raised with its shot already pending, so one tap both raises and fires.
  if (istercerapersona)
    levantarse();
  else if (engine::Animator* a = anim.get())
    a->SetFloat("IsAimIK", 1);
  // On a run that allows it, this flag makes UpdateWeaponControl() hold the aim at full from the
  // next step on.
  if (canShootOnTransition) {
    is_changing_toAim = true;
    activeShootOnTransition = true;
    if (AimIK* aim = aimIK.get()) aim->SetWeight(0);
  }
  if (InGameHUD* hud = Hud.get()) hud->HideMovementHud();
}

void PlayerControl::chargeWeapon() {
  // Blocks further requests until end_disparar() clears it, which also happens on release.
  isCharginWeapon = true;
  if (engine::AudioSource* source = myaudioSource.get(); source && chargeSFX)
    source->PlayOneShot(chargeSFX);
  const float chargeTime = CurrentWeapon ? CurrentWeapon->WeaponParams().ChargeTime() : 0;
  // Releasing early cancels this call in end_disparar(), so an unfinished charge gives no shot.
  StartRoutine(&PlayerControl::waitAndInvoke, chargeTime,
               PlayerCallback::Of<&PlayerControl::setWaitToFire>(this));
  if (PlayerWeaponHelper* helper = weapon_helper.get()) helper->Charge(chargeTime);
}

void PlayerControl::setWaitToFire() {
  waitingTofiring = true;
}

WeaponShootResult PlayerControl::ActionDispara() {
  CameraPlayerLinks* rig = CameraPlayerLinks::_instance;
  engine::Transform* cam = rig ? rig->CamaraPlayerLocal.get() : nullptr;
  // Without the camera rig the shot leaves from the body, along its forward.
  engine::Vector3 start = cam ? cam->position() : transform()->position();
  engine::Vector3 forward = cam ? cam->forward() : transform()->forward();
  start = start + forward * kCameraRayStart;
  engine::Vector3 d = forward;
  if (CurrentWeapon) d = CurrentWeapon->ApplyRecoil(CurrentWeapon->ApplyDispersion(d));
  if (isHitting && !hasfrancotirador && !IsProjectileWeapon()) {
    const float w = RatioDispersionWhenHit * engine::Random::Range(2.0f, 5.0f);
    d = d + engine::Vector3(w, w, 0);
  }
  // The dispersion, the recoil and the offset while being hit can change the length, and the
  // points below are measured as multiples of d, so it must be of length 1.
  d = d.normalized();
  time_last_fire = engine::Time::realtimeSinceStartup();
  if (engine::Animator* a = anim.get()) a->SetBool("IsShoot", true);

  WeaponShootResult result;
  if (IsProjectileWeapon()) {
    engine::RaycastHit far;
    // The far point goes last in the list. After a hit the struck point stands in front of it, and
    // readers that take the first entry get the real target; after a miss the far point is what
    // they get.
    far.point = start + d * kFarPoint;
    if (auto hit =
            engine::Physics::SphereCast(start, kProjectileRadius, d, kProjectileCast, HitLayers)) {
      result.AllHits.push_back(*hit);
      const bool shown = CurrentWeapon && CurrentWeapon->SpawnProjectile(
                                              start, d, muzzle_pos, last_muzzle_pos, *hit, nullptr);
      // A bazooka whose weapon shows no projectile still fires: its own missile carries the blast.
      if (!shown && hasbazooka) createbulletline(hit->point);
      // The round shown on the weapon disappears as it is launched; end_accion_recarga() shows it
      // again.
      if (CurrentWeapon && CurrentWeapon->IsProjectileVisible() && CurrentWeapon->FakeProjectile)
        CurrentWeapon->FakeProjectile->SetActive(false);
      FireSound(1);
      end_disparar();
    }
    result.AllHits.push_back(far);
    return result;
  }
  // On the drone the shot leaves the drone camera, along its view and without dispersion.
  if (hasdrone)
    if (const dronPlayerController* drone = dronplayercontrol.get())
      if (const engine::Camera* view = drone->CameraPlayer.get()) {
        // Replaces the start and direction worked out above, so the dispersion and recoil do not
        // reach the drone's shot.
        start = view->transform()->position();
        d = view->transform()->forward();
      }
  if (CurrentWeapon) result = CurrentWeapon->CalculateLineOfFire(start, d);
  IMission* controller = myscenecontroller.get();
  if (result.CriticalShoot && !result.Enemies.empty() && controller)
    controller->UpdateMensajeCentral(LoadLanguage::gettext("CRITICAL HIT!"), 0.5f, kCriticalColor,
                                     true);
  // The shot that completes the main objective is handed to the final cutscene, and PlayShot()
  // with its flash, sound and hits is not run.
  if (controller && controller->IsMainObjetiveAccomplishedAfterShooting(result)) {
    PlayFinalCutscene(start, d, result);
    return result;
  }
  PlayShot(start, d, getMuzzlePosition(), result);
  return result;
}

bulletTrailMisil* PlayerControl::createbulletline(Vector3 target) {
  // A missing template gives null and no missile, as does a line without the missile component.
  const auto tmpl = engine::Resources::Load<engine::Template>(kMissileTemplate);
  if (!tmpl || !tmpl->root()) return nullptr;
  const engine::Transform* muzzle = muzzle_spawn.get();
  engine::GameObject* line = engine::Instantiate(
      tmpl->root(), muzzle_pos, muzzle ? muzzle->rotation() : engine::Quaternion::identity());
  // The start turns it to the target.
  auto* missile = line->GetComponent<bulletTrailMisil>();
  if (missile) missile->StartMissile(target);
  return missile;
}

void PlayerControl::PlayShot(Vector3 start, Vector3 d, Vector3 muzzle,
                             const WeaponShootResult& result) {
  show_muzzleFlash();
  FireSound(1);
  ApplyHits(result, 0);
  if (hasdrone)
    if (dronPlayerController* drone = dronplayercontrol.get()) {
      const auto line =
          engine::Resources::Load<engine::Template>(dronPlayerController::kBulletLine);
      const engine::Transform* mount = drone->weapontr.get();
      if (line && line->root())
        engine::Instantiate(line->root(), muzzle,
                            mount ? mount->rotation() : engine::Quaternion::identity());
    }
  if (CurrentWeapon) {
    // Without a hit an empty one is passed, so the weapon still spawns its projectile from the
    // start and direction.
    const engine::RaycastHit target =
        result.AllHits.empty() ? engine::RaycastHit{} : result.AllHits.front();
    CurrentWeapon->SpawnProjectile(start, d, muzzle, last_muzzle_pos, target, nullptr);
    if (CurrentWeapon->IsProjectileVisible() && CurrentWeapon->FakeProjectile)
      CurrentWeapon->FakeProjectile->SetActive(false);
  }
  if (IsBlastWeapon()) {
    // The pending shot is set again, so the burst goes on each time the fire interval has passed,
    // until release, an empty clip or the like leads to end_disparar(). The flash has to be hidden
    // here after each shot because the burst has not ended.
    waitingTofiring = true;
    CurrentWeapon->AddShootToBurst();
    StartRoutine(&PlayerControl::waitAndInvoke, kFlashTime,
                 PlayerCallback::Of<&PlayerControl::hide_muzzleFlash>(this));
  } else {
    end_disparar();
  }
}

// The common end of firing: on release, after a single shot and at the start of a reload. It may
// run when nothing was fired, so the steps have to bear being repeated.
void PlayerControl::end_disparar() {
  if (MirillaController* crosshair = AimUI.get()) {
    if (!hasfrancotirador)
      crosshair->DesactivarMirilla();
    else if (!is_reloading)
      crosshair->OcultarMirilla();
  }
  if (CurrentWeapon) CurrentWeapon->StopBurst();
  StartRoutine(&PlayerControl::waitAndInvoke, kFlashTime,
               PlayerCallback::Of<&PlayerControl::hide_muzzleFlash>(this));
  if (engine::Animator* a = anim.get()) a->SetBool("IsShoot", false);
  isCharginWeapon = isfiring = waitingTofiring = false;
  if (chargeSFX) {
    if (engine::AudioSource* source = myaudioSource.get()) source->Stop();
    if (PlayerWeaponHelper* helper = weapon_helper.get()) helper->StopCharge();
  }
  // Without this a charge released early would still make its shot pending when its time ran out.
  cancelInvoke(PlayerCallback::Of<&PlayerControl::setWaitToFire>(this));
  // An ordinary weapon drops back to cover after the burst. One raised on purpose, a bazooka or a
  // sniper rifle stays up, and accion_recarga() lowers those itself.
  if (!LevantadoForzado && !hasbazooka && !hasfrancotirador) end_levantarse();
  if (engine::AudioSource* source = myaudioSource.get(); source && source->loop) source->Stop();
  if (InGameHUD* hud = Hud.get()) hud->ShowMovementHUD();
}

// --- reload ---

void PlayerControl::accion_recarga() {
  if (HandIK* hand = handIKSolver.get()) hand->SetSolverEnabled(false);
  // Must be set before end_disparar(), which reads it to decide about the sniper's crosshair.
  is_reloading = true;
  end_disparar();
  ++MissionTempData::num_clips_consumed;
  // The exact opposite of the condition in end_disparar(), so the weapon is lowered once, here or
  // there.
  if (LevantadoForzado || hasbazooka || hasfrancotirador) end_levantarse();
  if (engine::Animator* a = anim.get()) a->SetTrigger("ReloadTrigger");
  const float t = CurrentWeapon ? CurrentWeapon->CalculateReloadTime() : 0;
  StartRoutine(&PlayerControl::waitAndInvoke, t - kReloadEarlyEnd,
               PlayerCallback::Of<&PlayerControl::end_accion_recarga>(this));
  // The deferred end keeps its real length in slow motion, while the HUD and the button get the
  // time multiplied by the factor: a reload of 2 at 0.25 is passed on as 0.5.
  const float slow = TIMESCALING::_instance ? TIMESCALING::_instance->factorSlowMotion : 1;
  if (InGameHUD* hud = Hud.get()) hud->ShowReloadingAnimation(t * slow);
  if (GameControlsUI* controls = ControlsUI.get()) controls->Reload(t * slow);
}

void PlayerControl::end_accion_recarga() {
  // During a move the hand solver stays off; ArriveAtCover() turns it on.
  if (HandIK* hand = handIKSolver.get(); hand && !isMovingBetweenSpawns)
    hand->SetSolverEnabled(true);
  is_reloading = false;
  // The clip is filled before ShowClip() reads it for the HUD.
  if (CurrentWeapon) CurrentWeapon->Reload();
  UpdateDeathsByClips();
  ShowClip();
  // Brings back up what the reload lowered, if the player had raised it on purpose or it is a
  // bazooka.
  if (LevantadoForzado || hasbazooka) levantarse();
  if (CurrentWeapon && CurrentWeapon->IsProjectileVisible() && CurrentWeapon->FakeProjectile)
    CurrentWeapon->FakeProjectile->SetActive(true);
}

void PlayerControl::Animation_OnReload(int step) {
  // Steps 1 and 2 have clips of their own when the weapon brings them; else clip 0 plays.
  size_t index = 0;
  if (step == 1 && reloadAudioClips.size() >= 2)
    index = 1;
  else if (step == 2 && reloadAudioClips.size() >= 3)
    index = 2;
  // Also covers an empty list, where even clip 0 does not exist.
  if (index >= reloadAudioClips.size()) return;
  if (engine::AudioSource* source = myaudioSource.get(); source && reloadAudioClips[index])
    source->PlayOneShot(reloadAudioClips[index]);
}

void PlayerControl::UpdateDeathsByClips() {
  // Best number of kills with one clip: the deaths so far less those at the last reload. With 7
  // now and 4 then, this clip made 3, which counts if it beats the record. The mark must be moved
  // afterwards.
  MissionTempData::num_muertos_por_cargador =
      std::max(MissionTempData::num_muertos_por_cargador,
               MissionTempData::enemiesDied - temp_muertesporcargador);
  temp_muertesporcargador = MissionTempData::enemiesDied;
}

// --- raising and lowering ---

void PlayerControl::levantarse() {
  istercerapersona = false;
  // A high cover uses the IsAim pose, any other, or none, IsAimTop. end_levantarse() chooses the
  // same way, so the cover point should not change height between the two.
  const bool high = myspawnplayer && myspawnplayer->isCoverUp;
  if (engine::Animator* a = anim.get()) a->SetBool(high ? "IsAim" : "IsAimTop", true);
  is_changing_toAim = true;
  // Starts the solver from nothing; UpdateWeaponControl() then brings the weight up with the
  // animation.
  if (AimIK* aim = aimIK.get()) aim->SetWeight(0);
  if (hasfrancotirador)
    StartRoutine(&PlayerControl::waitAndInvoke, kScopeOpenDelay,
                 PlayerCallback::Of<&PlayerControl::ActivarScope>(this));
  if (hasbazooka) CheckDepthSniper();
}

void PlayerControl::end_levantarse() {
  is_changing_toCover = true;
  istercerapersona = true;
  const bool high = myspawnplayer && myspawnplayer->isCoverUp;
  if (engine::Animator* a = anim.get()) a->SetBool(high ? "IsAim" : "IsAimTop", false);
  // Does nothing when the scope is already closed.
  if (hasfrancotirador) DesactivarScope();
  if (hasbazooka) CheckDepthSniper();
}

void PlayerControl::Action_AlternateLevantarse() {
  engine::Animator* a = anim.get();
  // Whether the weapon is up is read from the animator's two poses, not from the player's flags.
  const bool up = a && (a->GetBool("IsAimTop") || a->GetBool("IsAim"));
  if (up) {
    if (hasfrancotirador) {
      extension_zoom = 0;
      // A sniper rifle that is up with its scope closed gets the scope by raising it again; with
      // the scope open the same press lowers it.
      if (!scope_activated) {
        LevantadoForzado = true;
        levantarse();
        return;
      }
      LevantadoForzado = false;
    }
    end_levantarse();
    return;
  }
  // Marks the raise as the player's choice: end_disparar() then leaves the weapon up after a shot,
  // and a reload raises it again.
  LevantadoForzado = true;
  levantarse();
  extension_zoom = 0;
}

void PlayerControl::activaBtnLevantarse() {
  if (GameControlsUI* controls = ControlsUI.get())
    if (engine::Button* aim = controls->btn_apuntar.get()) aim->SetInteractable(true);
}

// --- the sniper scope ---

namespace {

void SetScopeCamera(bool on) {
  CameraPlayerLinks* rig = CameraPlayerLinks::_instance;
  if (!rig) return;
  if (engine::GameObject* sniper = rig->CamaraSniperObj.get()) sniper->SetActive(on);
  // Opening and closing alike give the player's camera the full view back.
  if (engine::Camera* cam = rig->CamaraPlayerLocal_cam.get()) cam->rect = {0, 0, 1, 1};
}

void CancelScheduledTime() {
  if (TIMESCALING* t = TIMESCALING::_instance; t && t->TimeProgramado) t->RestoreTime();
}

}  // namespace

void PlayerControl::ActivarScope() {
  // Opening twice would move the time of the last shot again, so a second call is ignored.
  if (scope_activated) return;
  scope_activated = true;
  SetScopeCamera(true);
  if (hasfrancotirador) {
    if (MirillaController* crosshair = AimUI.get()) crosshair->OcultarMirilla();
    if (GameControlsUI* controls = ControlsUI.get()) controls->EnableZoomSlider(true);
  } else if (MirillaController* crosshair = AimUI.get()) {
    crosshair->DesactivarMirilla();
  }
  CancelScheduledTime();
  const float cadency = CurrentWeapon ? CurrentWeapon->WeaponParams().Cadency() : 0;
  // Sets the last shot so that CanShoot() agrees 0.4 seconds from now whatever the interval. At
  // time 10 with an interval of 1.5 this gives 8.9, and 8.9 + 1.5 is 10.4.
  time_last_fire = engine::Time::realtimeSinceStartup() + kFirstScopedShot - cadency;
  CheckDepthSniper();
}

void PlayerControl::DesactivarScope() {
  if (!scope_activated) return;
  scope_activated = false;
  SetScopeCamera(false);
  if (MirillaController* crosshair = AimUI.get()) crosshair->ActivarMirilla();
  CancelScheduledTime();
  CheckDepthSniper();
  if (GameControlsUI* controls = ControlsUI.get()) controls->EnableZoomSlider(false);
}

// Unlike DesactivarScope() this has no early return: it resets the camera and the slider even if
// the scope was already marked closed.
void PlayerControl::RestoreScope() {
  scope_activated = false;
  SetScopeCamera(false);
  if (hasfrancotirador)
    if (MirillaController* crosshair = AimUI.get()) crosshair->ActivarMirilla();
  if (hasfrancotirador || hasdrone) CheckDepthSniper();
  if (GameControlsUI* controls = ControlsUI.get()) controls->EnableZoomSlider(false);
}

void PlayerControl::Action_Francotirador_Zoom_x2() {
  // extension_zoom selects the zoom: 0 here, 1 in the x4 action, and 2 for a free level taken from
  // forceTouchZoom. The weapon is raised only if it was not already held up by choice, so changing
  // levels does not restart the raise.
  extension_zoom = 0;
  if (!LevantadoForzado) {
    LevantadoForzado = true;
    levantarse();
  }
}

void PlayerControl::Action_Francotirador_Zoom_x4() {
  extension_zoom = 1;
  if (!LevantadoForzado) {
    LevantadoForzado = true;
    levantarse();
  }
}

void PlayerControl::Action_Francotirador_Zoom(float PorcentageZoom) {
  extension_zoom = 2;
  forceTouchZoom = PorcentageZoom;
  if (!LevantadoForzado) {
    LevantadoForzado = true;
    levantarse();
  }
}

void PlayerControl::Action_Francotirador_No_Zoom() {
  // Cleared before lowering, so a later reload does not raise the weapon again.
  LevantadoForzado = false;
  end_levantarse();
  extension_zoom = 0;
}

void PlayerControl::forceStandUpSniper() {
  const bool high = myspawnplayer && myspawnplayer->isCoverUp;
  // Sets the animator's pose alone: the raise flags, the solver and the scope are untouched.
  if (engine::Animator* a = anim.get()) a->SetBool(high ? "IsAim" : "IsAimTop", true);
}

// --- effects ---

void PlayerControl::FireSound(float volumesound) {
  if (fireAudioClips.empty() || !myscenecontroller) return;
  const int index = engine::Random::Range(0, static_cast<int>(fireAudioClips.size()));
  lastFireAudioClipCounter = index;
  engine::AudioSource* source = myaudioSource.get();
  if (!source) return;
  // A looping source that already plays carries the sound of the burst, so no single clip is laid
  // over it. end_disparar() stops the loop.
  if (source->loop && source->isPlaying()) return;
  if (const auto& clip = fireAudioClips[size_t(index)]) source->PlayOneShot(clip, volumesound);
}

void PlayerControl::StopSound() {
  if (engine::AudioSource* source = myaudioSource.get()) source->Stop();
}

void PlayerControl::Casquillo() {
  if (isLow || IsProjectileWeapon() || !shell || !shell->root()) return;
  engine::Transform* at = weapon_spawn.get();
  if (!at) return;
  engine::GameObject* s = engine::Instantiate(
      shell->root(), at->position() + at->forward() * kShellOffset, at->rotation());
  // Attached to ObjetoPadre, the shell moves along with it instead of being left behind.
  if (engine::Transform* carrier = ObjetoPadre.get()) s->transform()->SetParent(carrier, true);
}

engine::Vector3 PlayerControl::getMuzzlePosition() const {
  // On the drone the shot leaves its cannons, one and then the other.
  if (hasdrone)
    if (dronPlayerController* drone = dronplayercontrol.get()) return drone->pointOfFire();
  CameraPlayerLinks* rig = CameraPlayerLinks::_instance;
  // Through the scope the shot appears to come from 10 units behind the scope's flash, along the
  // camera's view. Without the rig or its flash, the weapon's own muzzle is used.
  if (hasfrancotirador && rig && rig->muzzle_flash_scope && rig->CamaraPlayerLocal)
    return rig->muzzle_flash_scope->transform()->position() -
           rig->CamaraPlayerLocal->forward() * kScopeMuzzleBack;
  return muzzle_pos;
}

void PlayerControl::show_muzzleFlash() {
  CameraPlayerLinks* rig = CameraPlayerLinks::_instance;
  // One flash is shown, the scope's or the weapon's, depending on the scope at the time of the
  // shot.
  if (scope_activated) {
    if (rig && rig->muzzle_flash_scope) rig->muzzle_flash_scope->setEnabled(true);
  } else if (engine::Renderer* flash = current_muzzle_flash.get()) {
    flash->setEnabled(true);
  }
}

void PlayerControl::hide_muzzleFlash() {
  CameraPlayerLinks* rig = CameraPlayerLinks::_instance;
  // Both flashes are switched off, because the scope may have opened or closed in the short delay
  // since the flash was shown.
  if (rig && rig->muzzle_flash_scope) rig->muzzle_flash_scope->setEnabled(false);
  if (engine::Renderer* flash = current_muzzle_flash.get()) flash->setEnabled(false);
}

engine::Routine<> PlayerControl::wait_and_show_projectile(float time) {
  co_await waitForSeconds(time);
  // Tested after the wait, since the weapon may have changed or gone in the meantime.
  if (CurrentWeapon && CurrentWeapon->FakeProjectile)
    CurrentWeapon->FakeProjectile->SetActive(true);
}

void PlayerControl::describeWeaponControl(engine::TypeBuilder<PlayerControl>& t) {
  using P = PlayerControl;
  // Callers find these methods by the given strings, so renaming a method must leave its string as
  // it is. The name wait_and_show_projectile leads to StartShowProjectile, not to the routine of
  // that name.
  t.method("Animation_OnReload", &P::Animation_OnReload)
      .method("Casquillo", &P::Casquillo)
      .method("StopSound", &P::StopSound)
      .method("Action_Francotirador_Zoom_x4", &P::Action_Francotirador_Zoom_x4)
      .method("Action_Francotirador_Zoom", &P::Action_Francotirador_Zoom)
      .method("forceStandUpSniper", &P::forceStandUpSniper)
      .method("wait_and_show_projectile", &P::StartShowProjectile);
}
