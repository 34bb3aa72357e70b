// The player's third-person camera, placed once per frame: the drag turns the view within the
// cover point's limits, a cover move flies the camera along its paths, the camera turns back to
// the cover afterwards, the aim trembles, three kinds of shake run, the camera is pulled in front
// of walls, and the quick-time melee and the death have their own framing.
//
// Blending a toward b with factor k is a + (b - a) × clamp(k, 0, 1), once per frame.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include "combat/effects/nadir_lookup_filter.h"
#include "combat/enemies/enemy_controller.h"
#include "combat/player/allies/player_ia_apoyo.h"
#include "combat/player/camera_player_links.h"
#include "combat/player/player_control.h"
#include "combat/player/spawn_player_values.h"
#include "combat/player/transform_writes.h"
#include "combat/player/weapon/player_weapon.h"
#include "combat/vehicles/dron_player_controller.h"
#include "core/cards/data_character.h"
#include "core/cards/data_weapon.h"
#include "core/centinelas.h"
#include "core/curver.h"
#include "core/ease_function.h"
#include "core/game_object_pool.h"
#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "engine/math/random.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "missions/runtime/mission.h"
#include "missions/runtime/timescaling.h"
#include "ui/in_game_hud.h"

using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

namespace {

// The clamp matters on long frames: a factor of dt × 30 at 0.05 s is 1.5, which would overshoot b,
// so it is cut to 1 and lands on b.
float Blend(float a, float b, float k) {
  return a + (b - a) * std::clamp(k, 0.0f, 1.0f);
}
Vector3 Blend(const Vector3& a, const Vector3& b, float k) {
  return Vector3::Lerp(a, b, k);
}
Quaternion Blend(const Quaternion& a, const Quaternion& b, float k) {
  return Quaternion::Lerp(a, b, std::clamp(k, 0.0f, 1.0f));
}
float R(float a, float b) {
  return engine::Random::Range(a, b);
}
// A curve without keys counts as not set; callers then use their own formula or leave the value as
// it is.
bool HasKeys(const engine::Curve& c) {
  return c.length() > 0;
}

// The camera-collision ray: a camera that holds still in a world where nothing changed asks the
// question of the frame before, and is given that frame's answer without casting again.
std::optional<Vector3> CameraCollisionPoint(player_pose::CameraRayMemo& last, const Vector3& origin,
                                            const Vector3& direction, float length,
                                            engine::LayerMask mask) {
  // The stamp is part of the key because a still camera can get a new answer when something else
  // moves. The other values are compared exactly, so the slightest camera motion casts again.
  const uint64_t stamp = engine::Physics::WorldStamp();
  if (last.valid && last.stamp == stamp && last.origin == origin && last.direction == direction &&
      last.length == length && last.mask.value == mask.value)
    return last.point;
  std::optional<Vector3> point;
  if (auto hit = engine::Physics::Raycast(origin, direction, length, mask)) point = hit->point;
  // A miss is stored as well, as an empty point, so an open view behind the camera is not cast
  // again either.
  last = {true, stamp, origin, direction, length, mask, point};
  return point;
}

}  // namespace

// The pivot carries the position and the look, and the camera below it carries the local offset
// and the shakes. Steps 3 to 6 settle the pivot target P, steps 8 to 15 the wanted offset, and the
// rest blend toward them, so a later step overrides an earlier one. The early returns leave this
// frame's drag in posX and posY, since it is cleared only at the very end.
void PlayerControl::moveCam() {
  CameraPlayerLinks* rig = CameraPlayerLinks::_instance;
  Transform* pivot = rig ? rig->CamaraPlayerRoot.get() : nullptr;
  Transform* cam = rig ? rig->CamaraPlayerLocal.get() : nullptr;
  engine::Camera* camComp = CamaraPlayerCam.get();
  IMission* sc = myscenecontroller.get();
  SpawnPlayerValues* cover = myspawnplayer.get();
  Transform* me = tr ? tr.get() : transform();
  engine::Animator* a = anim.get();
  const float dt = engine::Time::deltaTime();
  // Used by the scope wheel only. Step 19 adds the parts up again, because the steps between
  // change them.
  const float zoomSum = ZoomCam + ZoomCamOffset + ZoomCamMultiplier + ZoomCamMultiplier2;

  // 1. The scope wheel changes only the field of view and the wheel; the drag waits.
  if (isChangingZoomRueda && hasfrancotirador && scope_activated) {
    if (camComp)
      camComp->fieldOfView =
          Blend(camComp->fieldOfView, std::max(0.5f, zoomSum * ZoomToggleMultiplier), dt * 3);
    // The slider turns the wheel by up to a quarter turn over a range of 0 to 1: 0.5 gives −45
    // degrees.
    if (rig && rig->Scope3dRuedaObj)
      player_pose::SetLocalEulerAngles(*rig->Scope3dRuedaObj->transform(),
                                       {90, -90 * ZoomSlider, 0});
    return;
  }
  if (!MoveScreenByPlayer) return;

  // 2. Drag to angles.
  const float s = Centinelas::factor_desptouchsinzoom;
  float scopeFactor = 1;
  float zoomStep = 1;
  if (hasfrancotirador) {
    // A sniper rifle turns more slowly than other weapons, and much more slowly through the scope:
    // the same drag gives 0.12 of the turn instead of 0.7.
    scopeFactor = scope_activated ? 0.12f : 0.7f;
    if (scope_activated)
      zoomStep = ZoomToggleMultiplier > 1 ? 0.65f : ZoomToggleMultiplier < 1 ? 0.5f : 1.0f;
  }
  const float Z =
      Centinelas::factor_sensibilidad_touch() * multiplierDesplzamientoMission * zoomStep;
  float fovFactor = 1;
  // Scoped only: a field of view of 5 or less gives 1, 10 gives 1.5, and 15 or more gives 2, so
  // the drag slows down as the zoom narrows.
  if (scope_activated && camComp)
    fovFactor = std::clamp(std::min(10.0f, camComp->fieldOfView - 5) * 0.1f + 1, 1.0f, 2.0f);
  // Flipped in the member itself, so the drone, the look while shooting in flight and the scope's
  // drift below all see the inverted axis too.
  if (Centinelas::InvertYAxis()) posY = -posY;
  // The extra −0.5 makes an upward drag lower the pitch and, with equal screen multipliers, turns
  // the view half as fast vertically as horizontally.
  pitch += fovFactor * scopeFactor * Z * multiplicadorScreen_Y *
           (s * posY * move_sensibilidad * 0.01f * -0.5f);
  yaw +=
      fovFactor * scopeFactor * Z * multiplicadorScreen_X * (s * posX * move_sensibilidad * 0.01f);
  if (hasdrone)
    if (dronPlayerController* drone = dronplayercontrol.get()) {
      // The drone takes the drag with the mission's multiplier only; touch sensitivity, scope and
      // field of view do not slow it.
      drone->pitch += multiplierDesplzamientoMission * posY * -0.1f;
      drone->yaw += multiplierDesplzamientoMission * posX * 0.1f;
    }

  // 3. Pivot target.
  Vector3 P = me->position() - me->right() * ((a ? a->GetFloat("OffsetLateral") : 0) * 0.5f);
  if (cover) P += me->TransformDirection(cover->defaultOffsetCameraRoot);

  Transform* padre = ObjetoPadre.get();
  Transform* before = ObjetoPadreBefore.get();
  if (isMovingBetweenSpawns) {
    // 4. The flight.
    if (!waypointsCam.empty()) {
      // Hidden again on each frame of the flight; the later events and the shooting look below may
      // show it again in the same frame, so this must come first.
      isShowingCanvasPlayer = false;
      runningTimeCam += dt * IntroTimeSpeed * SlowMotionSpeed;
      // A flight without a duration counts as finished on its first frame, which avoids a division
      // by zero.
      const float t = timeCamera > 0 ? runningTimeCam / timeCamera : 1;
      // Without a curve the path is eased by a quarter sine, fast at first and slow at the end: t
      // = 0.5 is already at about 0.71 of the way.
      const float e = HasKeys(timeCameraCurve) ? std::clamp(timeCameraCurve.Evaluate(t), 0.0f, 1.0f)
                                               : std::sin(t * engine::Mathf::PI / 2);
      const std::vector<Vector3>* path = &waypointsCam;
      // ceil lets a curve that is not exactly flat select a view: any value above 1 and up to 2
      // reads as 2.
      const bool second = !waypointsCamSecond.empty() && std::ceil(WatchCameraTwo.Evaluate(t)) == 2;
      const bool third = !waypointsCamThird.empty() && std::ceil(WatchCameraThree.Evaluate(t)) == 3;
      // A second or third view (n = 2, 3) shows while its watch curve reads n: in its inset
      // panel when it splits the screen, else as the camera's path.
      auto view = [&](int n, const std::vector<Vector3>& points, const engine::Curve& watch,
                      bool split, int typesplit, int& last) {
        if (points.empty()) return;
        const int v = static_cast<int>(std::ceil(watch.Evaluate(t)));
        if (v == n) {
          if (split) {
            // last holds the view number already shown, so the panel is opened once, while its
            // camera position is sent on every frame it stays visible.
            if (sc && last != n) sc->UpdateSplitScreen(n, typesplit, true);
            last = n;
            if (sc) sc->UpdateCamSplit(typesplit, Curver::GetPointAt(points, e));
          } else {
            path = &points;
          }
        } else if (last == n) {
          if (sc) sc->UpdateSplitScreen(n, typesplit, false);
          last = v;
        }
      };
      view(2, waypointsCamSecond, WatchCameraTwo, issplitCameraTwo, typesplitTwo,
           lastevaluateCamTwoView);
      // Runs after the second view, so when both are showing unsplit, the third one's path is
      // used.
      view(3, waypointsCamThird, WatchCameraThree, issplitCameraThree, typesplitThree,
           lastevaluateCamThreeView);
      Vector3 C = Curver::GetPointAt(*path, e);
      // Between two moving parents the path is shifted by how far each has moved since the flight
      // began. At e = 0.25 it takes a quarter of the new parent's movement and three quarters of
      // the old one's, which keeps both ends attached.
      if (padre && before) {
        if (CameraFollowOnShootOnTransition)
          C = me->position();
        else
          C += (padre->position() - initialPosObjetoPadre) * e +
               (before->position() - initialPosObjetoPadreBefore) * (1 - e);
      } else if (padre) {
        C += padre->position() - initialPosObjetoPadre +
             (cover ? padre->TransformDirection(cover->defaultOffsetCameraRoot) : Vector3::zero());
      } else if (CameraFollowOnShootOnTransition) {
        C = me->position();
      }
      // Replaces the player-based target of step 3 for the whole flight.
      P = C;

      // The flight events.
      if (HasKeys(ZoomCameraCurve)) ZoomCamMultiplier = ZoomCameraCurve.Evaluate(t);
      if (isSlowMotion && t < 0.5f && t >= PercentageInSlowMotion) engine::Time::setTimeScale(0.3f);
      // Until this flag is set, step 17 places the camera at its offset directly; from here on it
      // blends, which softens the arrival.
      if (t >= 0.25f) InitialSoftTransitionLocalOffsetCamera = true;
      // The turn is only armed here. It runs in the cover branch once the flight has ended, and
      // with a parent its clock is held at zero until then.
      if (t >= 0.9f) {
        isRotatingToSpawn = true;
        if (padre) actualtimeToRotatingToSpawn = 0;
      }
      // Normal speed returns here unless the cover point being reached asks for slow motion
      // itself.
      if (t >= PercentageOutSlowMotion && isSlowMotion && !(cover && cover->isSlowMotion))
        engine::Time::setTimeScale(Centinelas::TIMESCALE_GLOBAL);
      if (t >= 0.8f) {
        StandUpOrCover();
        if (!ForceNotShownUIPlayer && !isPlayingIntro) isShowingCanvasPlayer = true;
      }
      if (t >= 0.98f) {
        if (isPlayingIntro) {
          // The intro does not end the flight here, so this branch is reached on later frames too;
          // the flag starts PreStartMission only once.
          if (!isFinishPlayingIntro) {
            isFinishPlayingIntro = true;
            StartRoutine(&PlayerControl::PreStartMission);
          }
        } else {
          isMovingBetweenSpawns = false;
          waypointsCam.clear();
          // Emptying the look path also skips the look step below in this same frame, so the pivot
          // keeps its last rotation for the cover branch to start from.
          waypointsTargetCam.clear();
          franjas_activas = false;
          show_skipintro = false;
          ZoomCamMultiplier = 0;
          if (!ForceNotShownUIPlayer) isShowingCanvasPlayer = true;
          StandUpOrCover();
          if (InGameHUD* hud = Hud.get()) hud->ShowMovementHUD();
        }
      }

      // The look along the look-target path.
      if (!waypointsTargetCam.empty() && pivot) {
        // The look has its own clock and duration, so the view can reach its target before or
        // after the camera reaches the end of its path.
        runningTimeTargetCam += dt * IntroTimeSpeed * SlowMotionSpeed;
        float u =
            timeTargetCamera > 0 ? std::min(1.0f, runningTimeTargetCam / timeTargetCamera) : 1;
        if (HasKeys(timeTargetCameraCurve))
          u = std::clamp(timeTargetCameraCurve.Evaluate(u), 0.0f, 1.0f);
        const std::vector<Vector3>* look = &waypointsTargetCam;
        auto lookView = [&](bool shown, const std::vector<Vector3>& points, bool split,
                            int typesplit) {
          if (!shown) return;
          if (!split)
            look = &points;
          else if (sc)
            sc->UpdateCamSplitLookUp(typesplit, Curver::GetPointAt(points, u));
        };
        lookView(second, waypointsTargetCamSecond, issplitCameraTwo, typesplitTwo);
        lookView(third, waypointsTargetCamThird, issplitCameraThree, typesplitThree);
        Vector3 L = Curver::GetPointAt(*look, u);
        if (padre && before)
          L += (padre->position() - initialPosObjetoPadre) * u +
               (before->position() - initialPosObjetoPadreBefore) * (1 - u);
        else if (padre)
          L += padre->position() - initialPosObjetoPadre;
        const Quaternion coverRot = cover ? cover->transform()->rotation() : pivot->rotation();
        if (canShootOnTransition) {
          isShowingCanvasPlayer = true;
          franjas_activas = false;
          show_skipintro = false;
          const float ej = static_cast<float>(Centinelas::ejes);
          player_pose::SetLocalRotation(
              *pivot,
              Blend(pivot->localRotation(), coverRot, dt) *
                  Quaternion::Euler(
                      s * posY * move_sensibilidad * -0.01f * 0.5f * multiplicadorScreen_Y * ej,
                      move_sensibilidad * s * posX * 0.01f * multiplicadorScreen_X * ej, 0));
        } else {
          const float T = engine::Time::time();
          // One noise value of about 1.5 degrees at most is used on all three axes, as a hand-held
          // tremble.
          float n = engine::Mathf::PerlinNoise(T * 1.5f, T * 1.2f) * 1.5f;
          // Fades the tremble out over the last fifth of the look: u = 0.9 gives −0.5 + 1 = 0.5,
          // and u = 1 gives 0.
          if (u > 0.8f) n *= (u - 0.8f) / -0.2f + 1;
          Quaternion Q =
              Quaternion::Euler(n, n, n) * Quaternion::LookRotation(L - pivot->position());
          // With a parent the look turns into the cover point's rotation as e rises, so the flight
          // ends already facing the right way.
          if (padre) Q = Blend(Q, coverRot, e);
          player_pose::SetRotation(*pivot, Blend(pivot->rotation(), Q, dt * 5));
        }
      }
      // The drag angles are read back from the pivot, so control resumes from where the flight
      // left the view. They may come back close to 360, which ClampToCover folds to signed angles.
      if (pivot) {
        const Vector3 angles = pivot->eulerAngles();
        pitch = angles.x;
        yaw = angles.y;
      }
    }
  } else {
    // 5. At the cover point.
    if (!pivot || !cover) return;
    Transform* ct = cover->transform();
    if (isRotatingToSpawn) {
      if (padre) {
        actualtimeToRotatingToSpawn += dt * IntroTimeSpeed * SlowMotionSpeed;
        const float f = totaltimeToRotatingToSpawn > 0
                            ? actualtimeToRotatingToSpawn / totaltimeToRotatingToSpawn
                            : 1;
        player_pose::SetRotation(*pivot, Blend(pivot->rotation(), ct->rotation(), f));
        // With a parent, pitch and yaw are measured from the cover point's rotation, so zero means
        // looking exactly along it, where this turn has just ended.
        if (f >= 1) {
          isRotatingToSpawn = false;
          pitch = yaw = 0;
        }
      } else {
        const bool aimTop = a && a->GetBool("IsAimTop");
        const Quaternion target =
            ct->rotation() * Quaternion::Euler(-cover->OffsetLookDirection, 0, 0);
        player_pose::SetRotation(*pivot, Blend(pivot->rotation(), target,
                                               (canShootOnTransition || aimTop) ? dt * 6 : dt * 3));
        const Vector3 angles = pivot->eulerAngles();
        pitch = angles.x;
        yaw = angles.y;
        // The blend closes only a part of the gap each frame and may never meet the target
        // exactly, so the turn ends within a tolerance in degrees. The wider ones hand control
        // back sooner when aiming over the top or shooting.
        const float done = aimTop ? 1.5f : canShootOnTransition ? 0.5f : 0.25f;
        if (Quaternion::Angle(pivot->rotation(), target) < done) isRotatingToSpawn = false;
        if (!canShootOnTransition)
          P = Blend(pivot->position(),
                    ct->position() + ct->TransformDirection(cover->defaultOffsetCameraRoot),
                    dt * VelocidadTransition);
      }
    } else {
      // Must run before the angles are written to the pivot, so that a drag past the limits is
      // never shown.
      ClampToCover(*cover);
      if (padre) {
        // Built on the cover point's current rotation, so the view turns along with a moving
        // parent while the player keeps the same relative aim.
        const Quaternion wanted = ct->rotation() * Quaternion::Euler(pitch, yaw, 0);
        player_pose::SetLocalRotation(
            *pivot, FollowCamMultiplier > 0
                        ? Blend(pivot->localRotation(), wanted, dt * FollowCamMultiplier)
                        : wanted);
      } else {
        // At half speed the timer reaches 1 every 2 seconds, and a new random sway target is drawn
        // then, scaled by the weapon; without a weapon the sway settles at zero.
        time_pulso += dt * 0.5f;
        if (time_pulso >= 1) {
          time_pulso = 0;
          target_pulso = engine::Random::insideUnitCircle() *
                         (CurrentWeapon ? CurrentWeapon->WeaponParams().PulsoRatio() : 0);
        }
        const float k = EaseFunction::EaseValue(EaseFunction::tipoEase::easeInOutBack, time_pulso);
        actual_pulso = engine::Vector2::Lerp(actual_pulso, target_pulso, k);
        stabilidad = istercerapersona
                         ? Vector3::zero()
                         : Blend(stabilidad, Vector3(actual_pulso.x, actual_pulso.y, 0), dt * 0.2f);
        const float ej = static_cast<float>(Centinelas::ejes);
        // The sway is added only to the angles written, not to pitch and yaw, so it does not build
        // up in the player's aim.
        player_pose::SetLocalEulerAngles(*pivot, Vector3(ej * pitch, ej * yaw, 0) + stabilidad,
                                         stepMemos_.pivotLook);
      }
      // rig needs no test here: the pivot was taken from it, and a null pivot has already
      // returned.
      if (hasfrancotirador && rig->planoDesenfoque && rig->Scope3dtr) PlaceScope(*rig, *ct, *pivot);
    }
  }

  // 6. The death camera's pivot.
  const Vector3 allyOrHips = DeathLookBase();
  if (isDead) {
    counterPostDead += dt;
    if (counterPostDead <= 1.5f || !last_enemy_alive)
      P = Blend(pivot ? pivot->position() : P, allyOrHips, dt * 0.5f);
    else
      P = Blend(pivot ? pivot->position() : P,
                last_enemy_alive->transform()->position() + Vector3(0, 1.5f, 0), dt * 0.25f);
  }

  // 7. Pivot placement.
  const bool helicopter = sc && sc->helicopterController();
  // A pause freezes only the pivot's position; the offset, shake and field-of-view steps below
  // still run.
  if (pivot && !(sc && sc->isPaused())) {
    if (padre && helicopter)
      player_pose::SetPosition(*pivot, Blend(pivot->position(), P, dt * 10));
    else if (FollowCamMultiplier > 0)
      player_pose::SetPosition(*pivot, Blend(pivot->position(), P, dt * FollowCamMultiplier));
    else
      player_pose::SetPosition(*pivot, P);
  }

  // 8. The wanted local offset, the aim's field-of-view offset and the blend weight K.
  const Vector3 def(defaultOffsetPlayerX, defaultOffsetPlayerY, defaultOffsetPlayerZ);
  Vector3 want = def;
  float K = 1;
  if (istercerapersona) {
    ZoomCamOffset = 0;
  } else if (hasfrancotirador) {
    // Puts the camera ahead of the pivot instead of behind it.
    want = Vector3(def.x, def.y, 5);
    ZoomCamOffset = -18;
    if (cover && cover->OffsetFoVAim != 0) ZoomCamOffset = cover->OffsetFoVAim;
  } else {
    // Zero means the cover point sets no aiming distance, and half the default distance is used. A
    // set value is also approached five times faster, through K.
    const float aimZ = cover ? cover->defaultOffsetPlayerZ_Aim.z : 0;
    if (aimZ != 0) {
      want = Vector3(def.x, def.y, aimZ);
      K = 5;
    } else {
      want = Vector3(def.x, def.y, def.z * 0.5f);
    }
    // Negative offsets narrow the view. Under a helicopter the last offset is kept, but a non-zero
    // value on the cover point still wins on the next line.
    if (!helicopter) ZoomCamOffset = hasbazooka ? -3.0f : -14.0f;
    if (cover && cover->OffsetFoVAim != 0) ZoomCamOffset = cover->OffsetFoVAim;
  }
  // A flight overrides whatever the weapon chose above, so the camera travels at the default
  // offset without aiming zoom.
  if (isMovingBetweenSpawns) {
    want = def;
    ZoomCamOffset = 0;
  }
  if (cam && Vector3::Distance(cam->localPosition(), def) <= 0.1f) is_changing_toCover = false;

  // 9. The hit shake, and the damage tints it drives.
  Nadir_LookupFilter* filter = sc ? sc->mymegafilter() : nullptr;
  if (isShakingCamera && shakeEffectValue > 0) {
    // Drains 5 per second, so a shake of 0.7 lasts about 0.14 s.
    shakeEffectValue -= 5 * dt;
    if (filter) {
      if (isQuickAction && !isQuickActionResult) {
        // The tint weakens as the player gains in the melee: a QuickAction_value of 0.25 and a
        // shake of 0.5 give 0.45 + 0.1 = 0.55.
        filter->Damage_amount = (1 - QuickAction_value) * 0.6f + shakeEffectValue * 0.2f;
        filter->DamageCover_amount = 0;
      } else if (isQuickActionResult) {
        filter->DamageCover_amount = 0;
      } else if (isDamagingToPlayer || !istercerapersona) {
        filter->Damage_amount = shakeEffectValue * 0.8f;
        filter->DamageCover_amount = 0;
      } else {
        filter->DamageCover_amount = shakeEffectValue * 0.4f;
        filter->Damage_amount = 0;
      }
    }
    // New random angles each frame, scaled by what is left of the shake, so it fades out as the
    // value drains. At 0.5 the yaw swings up to 2.25 degrees either way.
    offsetShakeCameraRotation =
        Vector3(R(-0.5f, 0.5f), R(-1.5f, 1.5f), R(-1.5f, 1.5f)) * (3 * shakeEffectValue);
    offsetShakeCamera =
        Vector3(R(-0.5f, 0.5f), R(-0.5f, 0.5f), R(-1.5f, 1.5f)) * (0.2f * shakeEffectValue);
    if (shakeEffectValue <= 0) isShakingCamera = false;
  } else {
    // Cleared on every calm frame, so a tint written to these two values from elsewhere does not
    // last while this method runs.
    if (filter) filter->Damage_amount = filter->DamageCover_amount = 0;
    offsetShakeCameraRotation = offsetShakeCamera = Vector3::zero();
  }

  // 10. The external shake.
  float J = 1;
  if (externalShakeEffectValue > 0) {
    externalShakeEffectValue -= 2.5f * dt;
    externaloffsetShakeCamera =
        Vector3(R(-0.35f, 0.35f), R(-0.75f, 0.75f), R(-0.35f, 0.35f)) * externalShakeEffectValue;
    // Makes the camera's blend in step 17 ten times faster; at normal speed most of the jitter
    // would be smoothed away.
    J = 10;
  } else {
    externalShakeEffectValue = 0;
    externaloffsetShakeCamera = Vector3::zero();
  }

  // 11. The firing shake.
  const bool heavy = hasfrancotirador || hasbazooka;
  // The sniper rifle and the bazooka shake only while TimeHoldfiring is zero; other weapons shake
  // for as long as they fire.
  if (isfiring && (!heavy || TimeHoldfiring == 0)) {
    // Starts at 0.5 and grows with sustained fire: a light weapon gains 0.5 per second and reaches
    // the cap of 3 after 5 seconds. Releasing the trigger resets it.
    shakeFiringEffectValue =
        std::clamp(shakeFiringEffectValue + (heavy ? dt : 0.5f * dt), 0.5f, 3.0f);
    offsetShakeShootingCameraRotation =
        Vector3(R(-0.5f, 0.5f), R(-0.5f, 0.5f), R(-0.5f, 0.5f)) * (3 * shakeFiringEffectValue);
  } else {
    shakeFiringEffectValue = 0;
    offsetShakeShootingCameraRotation = Vector3::zero();
  }

  // 12, 13. Dead, and the low-life warning's extra offset.
  if (isDead) want = Vector3(0, 1, -3);
  if (!hasfrancotirador && !hasdrone && !hasbazooka && show_message_duckandcover && mydatacharacter)
    want += mydatacharacter->extraoffsetCam;

  // 14. A camera more than 5 units behind a wall is pulled in, five times faster.
  float Cw = 1;
  if (pivot && cam) {
    // The ray starts half a unit above the pivot and runs backward along the camera's view.
    const Vector3 O = pivot->position() + pivot->up() * 0.5f;
    if (auto hit = CameraCollisionPoint(stepMemos_.cameraRay, O, -cam->forward(), 20,
                                        LayerCamaraCollider)) {
      const float da = Vector3::Distance(*hit, O);
      const float db = Vector3::Distance(O, cam->position());
      const float v = 5 - (db - da);
      if (v < 0) {
        // Replaces the aiming, death and low-life offsets chosen before. With def.z = −7, a wall
        // at 1 and the camera at 7, v is −1 and z becomes −7 + 1 + (7 − 7) = −6, one unit closer.
        want = Vector3(def.x, def.y, def.z + std::fabs(v) + (std::fabs(def.z) - db));
        Cw = 5;
      }
    }
  }

  // 15. The quick-time melee's framing.
  OffsetBetweenCamandPlayer = want;
  if ((isQuickAction || isQuickActionResult) && QuickAction_enemy) {
    Vector3 offset;
    if (isQuickActionResult) {
      shakeEffectValue = 0;
      isShakingCamera = false;
      offset = Vector3(0.47f, 0.6f, -0.8f);
    } else {
      // Set again on every frame of the struggle, so step 9 never gets to drain it; the result
      // clears it and the shake stops at once.
      shakeEffectValue = 0.7f;
      isShakingCamera = true;
      offset = Vector3::Lerp({0.6f, 0.6f, -0.7f}, {0.1f, 0.6f, -0.7f}, QuickAction_value);
    }
    // Writing the smoothed target as well leaves the blend of step 16 nothing to close, so the
    // melee framing is taken up without its delay.
    OffsetBetweenCamandPlayer = Target_OffsetBetweenCamandPlayer = offset;
    Transform* enemy = QuickAction_enemy->transform();
    const Vector3 lookPoint = enemy->position() + enemy->right() * 2 - enemy->up();
    if (pivot) {
      if (isQuickActionResult)
        player_pose::SetLocalEulerAngles(
            *pivot, Quaternion::LookRotation(lookPoint - pivot->position()).eulerAngles());
      else
        player_pose::SetLocalEulerAngles(
            *pivot, me->localEulerAngles() +
                        Vector3::Lerp({15, 310, -52}, {50, 310, 20}, QuickAction_value));
    }
    ZoomCamOffset = ZoomCamMultiplier = ZoomCamMultiplier2 = 0;
  }

  // 16, 17. The camera's local position.
  Target_OffsetBetweenCamandPlayer =
      Blend(Target_OffsetBetweenCamandPlayer, OffsetBetweenCamandPlayer, dt * 3);
  if (hasfrancotirador) VelocidadTransition = 30;
  if (cam) {
    // The shakes are added to a local sum, not to the smoothed target, so no random offset is
    // carried into the next frame.
    const Vector3 W =
        Target_OffsetBetweenCamandPlayer + offsetShakeCamera + externaloffsetShakeCamera;
    player_pose::SetLocalPosition(
        *cam, InitialSoftTransitionLocalOffsetCamera
                  ? Blend(cam->localPosition(), W, K * J * Cw * dt * VelocidadTransition)
                  : W);
  }

  // 18. The camera's aim.
  if (cam) {
    if (isDead) {
      counterPostDead += dt;
      if (counterPostDead <= 1.5f || !last_enemy_alive) {
        cam->LookAt(allyOrHips);
      } else {
        // Turns the look from the ally or hips to the enemy: a counter of 2.0 gives 0.5 × 1.2 =
        // 0.6. From 2.5 on the weight stays at 1.2, a fifth of the distance beyond the enemy.
        const float c = std::clamp(counterPostDead - 1.5f, 0.0f, 1.0f) * 1.2f;
        cam->LookAt(last_enemy_alive->transform()->position() * c + allyOrHips * (1 - c));
      }
    } else {
      // The hit and firing shakes turn the camera, not the pivot, so they do not alter the pitch
      // and yaw the player controls.
      player_pose::SetLocalRotation(
          *cam, Blend(cam->localRotation(),
                      stepMemos_.cameraShake.Rotation(offsetShakeCameraRotation +
                                                      offsetShakeShootingCameraRotation),
                      Cw * dt * 3));
    }
  }

  // 19. The field of view keeps its speed in slow motion.
  if (camComp) {
    const float sum = ZoomCam + ZoomCamOffset + ZoomCamMultiplier + ZoomCamMultiplier2;
    float F = sum;
    // The scope's zoom multiplier applies only out of cover view: with a sum of 40 and a
    // multiplier of 0.5 the target is 20, and behind cover it is 40. The floor of 0.5 keeps the
    // field of view positive.
    if (hasfrancotirador && rig && rig->Scope3dtr)
      F = std::max(0.5f, (istercerapersona ? 1.0f : ZoomToggleMultiplier) * sum);
    const float inv = TIMESCALING::_instance ? TIMESCALING::_instance->InvFactorSlowMotion : 1;
    camComp->fieldOfView = Blend(camComp->fieldOfView, F, dt * 6 * inv);
  }

  // 20. The drag of this frame is used up.
  posX = posY = 0;
}

void PlayerControl::rayYaxis() {
  // Starts one unit above the character, so ground level with the feet or slightly higher is still
  // found. A miss leaves character_posY as it was.
  const Vector3 origin = (tr ? tr.get() : transform())->position() + Vector3(0, 1, 0);
  if (auto hit = engine::Physics::Raycast(origin, Vector3(0, -1, 0), 100, groundMask))
    character_posY = hit->point.y;
}

// Keeps yaw and pitch inside the cover point's limits. Without a parent the yaw limits lie around
// the cover point's own local angle; with one they lie around zero, since yaw is then relative to
// the cover point.
void PlayerControl::ClampToCover(const SpawnPlayerValues& cover) {
  const Vector3 local = stepMemos_.coverClamp.Angles(cover.transform()->localRotation());
  if (!ObjetoPadre) {
    const float cy = local.y;
    float k = 0;
    // Shifts yaw and limits by half a turn and adds it back afterwards. For a cover point at 350
    // with limits of ±30, a yaw of 355 becomes 175, is tested against 140 to 200, and returns as
    // 355.
    if (cy > 180) {
      yaw -= 180;
      k = 180;
    }
    // A yaw read back from Euler angles as 350 is really −10 for a cover point facing 0; unfolded,
    // it would be clamped to the wrong end.
    if (cy == 0 && yaw > 180) yaw -= 360;
    // The inner max keeps the upper bound from falling below the lower one, for which std::clamp
    // is undefined; a reversed pair of limits pins the yaw to the minimum.
    yaw = k + std::clamp(yaw, cy - k + cover.yaw_min,
                         std::max(cy - k + cover.yaw_min, cy - k + cover.yaw_max));
  } else {
    yaw = std::clamp(yaw, cover.yaw_min, std::max(cover.yaw_min, cover.yaw_max));
  }
  // A cover point pitched upward (Euler x above 320) is taken at its signed angle, as the
  // camera's own pitch is.
  const float cx = local.x;
  if ((cx > 320 || cx == 0) && pitch > 320) pitch -= 360;
  // A cover point at 345 counts as −15, so limits of −20 and 20 allow −35 to 5.
  const float cp = cx > 320 ? cx - 360 : cx;
  pitch =
      std::clamp(pitch, cp + cover.pitch_min, std::max(cp + cover.pitch_min, cp + cover.pitch_max));
}

void PlayerControl::PlaceScope(CameraPlayerLinks& rig, const Transform& cover,
                               const Transform& pivot) {
  // Zero while the view matches the cover point's direction; otherwise the blur plane slides
  // across the scope as the view turns away from it.
  const Vector3 d = cover.forward() - pivot.forward();
  player_pose::SetLocalPosition(*rig.planoDesenfoque->transform(), Vector3(0, -d.x, d.y) * 13.1f);
  // The scope jumps up and back only while a shot has just been fired; the blend at the end turns
  // that jump into a short kick.
  const Vector3 kick = (isfiring && TimeHoldfiring == 0) ? Vector3(0, 0.3f, -4) : Vector3::zero();
  const Vector3 rest = rig.Scope3dtr_initiallocalPos;
  // This frame's drag nudges the scope, which depends on moveCam clearing posX and posY only after
  // this call.
  const float x = kick.x + rest.x + posX * 0.003f;
  const float y = kick.y + rest.y + posY * 0.001f;
  float z;
  const int level = static_cast<int>(extension_zoom);
  if (level == 0) {
    z = kick.z + 11;
    ZoomCamMultiplier2 = 0;
  } else if (level == 1) {
    z = kick.z + 9;
    ZoomCamMultiplier2 = -5;
  } else {
    // From the third level on, touch pressure sets the zoom. A pressure of 1.5 puts z at 10.5 and
    // narrows the view by 2; the narrowing stops at 5, reached at 2.25, while z goes on down to 8
    // at a pressure of 4.
    const float pressure = static_cast<float>(forceTouchZoom);
    z = 12 - std::clamp(pressure, 0.0f, 4.0f) + kick.z;
    ZoomCamMultiplier2 = -std::min(5.0f, std::max(0.0f, (pressure - 1) * 4));
  }
  Transform* scope = rig.Scope3dtr.get();
  player_pose::SetLocalPosition(
      *scope, Blend(scope->localPosition(), Vector3(x, y, z), engine::Time::deltaTime() * 2));
}

// Falls back step by step, from the supporting ally to either hips reference and then to the
// player's own position, so the death camera has a point to look at whatever is wired.
Vector3 PlayerControl::DeathLookBase() const {
  IMission* sc = myscenecontroller.get();
  if (sc)
    if (PlayerIAApoyo* ally = sc->myPlayerApoyo()) return ally->transform()->position();
  if (Transform* h = Hips ? Hips.get() : hips.get()) return h->position();
  return (tr ? tr.get() : transform())->position();
}

// moveCam calls this on each flight frame from t = 0.8, not once per arrival, so levantarse has to
// accept repeated calls.
void PlayerControl::StandUpOrCover() {
  if (LevantadoForzado)
    levantarse();
  else
    istercerapersona = true;
}
