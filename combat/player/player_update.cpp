// The player's per-frame step: the controls shown, the camera and weapon pose, the aim ray that
// drives the crosshair and the look target, the run along a cover move's path, the body at its
// cover, the weapon control's shot, life and its recovery, and the cover point's screen effect
// and camera clipping.

#include <cmath>
#include <vector>

#include "combat/effects/destruction_simple.h"
#include "combat/effects/grenade_controller.h"
#include "combat/effects/nadir_lookup_filter.h"
#include "combat/enemies/enemy_controller.h"
#include "combat/player/camera_player_links.h"
#include "combat/player/input/game_controls_ui.h"
#include "combat/player/mirilla_controller.h"
#include "combat/player/player_control.h"
#include "combat/player/spawn_player_values.h"
#include "combat/player/transform_writes.h"
#include "combat/player/weapon/player_weapon.h"
#include "combat/player/weapon/weapon_shoot_result.h"
#include "combat/special_enemies/spider_part.h"
#include "core/cards/data_weapon.h"
#include "core/centinelas.h"
#include "core/curver.h"
#include "core/game_object_pool.h"
#include "core/load_language.h"
#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/selectable.h"
#include "meta/cards/perk_factor.h"
#include "missions/runtime/mission.h"
#include "missions/runtime/scripting/smart_object_owners.h"
#include "missions/runtime/timescaling.h"
#include "platform/ik/ik_solver.h"
#include "ui/in_game_hud.h"

namespace {

using engine::Vector3;

// Compared with the hit object's layer in IsCrosshairTarget and UpdateAimRay. SetCullDistances
// lists the same number as a literal 8, so a renumbered layer has to change in both places.
constexpr int kEnemyLayer = 8;
constexpr float kAimRayLength = 10000;
// Compared with a strict less-than: a grenade at exactly 3 units opens nothing.
constexpr float kGrenadeOpensSidesDistance = 3;

// a := a + (b − a) × clamp(k, 0, 1).
float Blend(float a, float b, float k) {
  // Called once a frame with a rate times dt, this eases toward b by a share of the gap that is
  // left: from 0 to 1 at k 0.1 it gives 0.1, 0.19, 0.271. The clamp matters on long frames: a rate
  // of 10 with dt 0.2 makes k 2, which would overshoot b, and lands on b instead.
  return a + (b - a) * engine::Mathf::Clamp01(k);
}

void PlaceAt(engine::Transform* t, const Vector3& p) {
  player_pose::SetPosition(*t, p);
}
void TurnTo(engine::Transform* t, const engine::Quaternion& q) {
  player_pose::SetRotation(*t, q);
}

// Blends a canvas group toward shown (1) or hidden (0), and sets it there once within 0.01.
void FadeGroup(engine::CanvasGroup* g, bool show, float k) {
  if (!g) return;
  if (show) {
    // An eased blend covers a share of the remaining gap, so it would creep toward 1 for a long
    // time. Past 0.99 the value is set outright, and likewise to 0 from 0.01 down.
    if (g->alpha <= 0.99f)
      g->alpha = Blend(g->alpha, 1, k);
    else
      g->alpha = 1;
  } else {
    if (g->alpha > 0.01f)
      g->alpha = Blend(g->alpha, 0, k);
    else
      g->alpha = 0;
  }
}

void SetButtonInteractable(engine::GameObject* obj, bool on, player_pose::ButtonMemo& memo) {
  if (!obj) return;
  // The kept Selectable belongs to one object. When the HUD hands over another button, its handle
  // differs and the kept component is dropped before it is asked for again; otherwise the old
  // button would be switched.
  if (!(memo.of == obj->handle())) {
    memo.of = obj->handle();
    memo.selectable = {};
  }
  // A button object without a Selectable is left as it is.
  if (auto* b = memo.selectable.Get(*obj)) b->SetInteractable(on);
}

engine::Camera* PlayerCamera(const PlayerControl& p) {
  // The camera rig's own camera comes first, the player's reference second. Either may be missing,
  // so the result can be null and callers test it.
  if (CameraPlayerLinks* links = CameraPlayerLinks::_instance)
    if (engine::Camera* cam = links->CamaraPlayerLocal_cam.get()) return cam;
  return p.CamaraPlayerCam.get();
}

// Whether the aim ray's hit is a target of the crosshair: an enemy soldier's body, a destructible
// that belongs to a vehicle or is painted red, or (with no destructible) a spider robot part.
bool IsCrosshairTarget(engine::GameObject* go) {
  // The layer test comes first because it answers for a soldier without a search up the parents.
  if (go->layer() == kEnemyLayer) return true;
  // A destructible found above the part decides alone: one neither linked to a vehicle nor painted
  // red gives false, even if a SpiderPart sits higher up.
  if (auto* d = go->GetComponentInParent<DestructionSimple>())
    return d->JeepLinked || d->PaintInRed;
  return go->GetComponentInParent<SpiderPart>() != nullptr;
}

// go->GetComponentInParent<EnemyController>(), the answer kept in `memo` while the way up from
// the same part holds (player_step_memos.h). Objects on the way that kept their components still
// hold no soldier below the one found (a component marked for destruction stays marked), and the
// one found is still theirs.
EnemyController* EnemyAbove(const engine::GameObject& go, player_pose::AimEnemyMemo& memo) {
  // Zero levels means nothing is kept, so way[0] is compared only when it was filled in by an
  // earlier search.
  if (memo.levels > 0 && go.handle() == memo.way[0]) {
    const engine::Transform* t = go.transform();
    int i = 0;
    // The whole way up is checked again, handle and component version at each level, because a
    // part may be reparented or a component added or removed without the part itself changing.
    // With no soldier kept, the walk must also run out of parents: a former root that now hangs
    // under another object might have a soldier above it.
    for (; i < memo.levels && t; ++i, t = t->parent()) {
      const engine::GameObject* g = t->gameObject();
      if (!(g->handle() == memo.way[i]) || g->componentsVersion() != memo.versions[i]) break;
    }
    // With a soldier found it sits on the last object; with none the last was a root.
    if (i == memo.levels && (memo.enemy ? !memo.enemy->isDestroying() : t == nullptr))
      return memo.enemy;
  }
  // n ends as the number of objects visited, the soldier's included, since the increment still
  // runs after the pass that finds it. For a part, an arm and a soldier, the soldier is found at n
  // 2, n becomes 3 and three levels are kept.
  int n = 0;
  EnemyController* found = nullptr;
  for (const engine::Transform* t = go.transform(); t && !found; t = t->parent(), ++n) {
    const engine::GameObject* g = t->gameObject();
    // Beyond kLevels nothing more is recorded, but the search goes on, so a soldier high up is
    // still found and returned.
    if (n < player_pose::AimEnemyMemo::kLevels) {
      memo.way[n] = g->handle();
      memo.versions[n] = g->componentsVersion();
    }
    found = g->GetComponent<EnemyController>();
  }
  // A way of 12 objects is kept; one of 13 sets the count to 0, and the next call searches again
  // instead of trusting a way that was cut short.
  memo.levels = n <= player_pose::AimEnemyMemo::kLevels ? n : 0;
  memo.enemy = found;
  return found;
}

// The 32 per-layer cull distances of a cover point: soldiers and scenery at `far`, the sky layer
// at `farSky`, small objects at `farObjects`, every other layer at the far plane (0).
void SetCullDistances(engine::Camera& cam, const SpawnPlayerValues& sp) {
  cam.layerCullDistances.fill(0);
  for (int layer : {0, 8, 11, 12, 22})
    cam.layerCullDistances[static_cast<size_t>(layer)] = sp.Camera_ClippingFar;
  cam.layerCullDistances[9] = sp.Camera_ClippingFarSky;
  for (int layer : {13, 16, 17, 27, 28})
    cam.layerCullDistances[static_cast<size_t>(layer)] = sp.Camera_ClippingFarObjects;
}

}  // namespace

// The order of the steps matters: moveCam() runs before the aim ray and the shot, which both start
// from the camera's transform, and UpdateRun() moves the body before the shot is taken. The
// mission and its screen filter may be missing, so the steps that need them test for them.
void PlayerControl::Update() {
  IMission* sc = myscenecontroller.get();
  // Nothing while paused or out of the mission.
  if ((sc && sc->isPaused()) || !isActivo) return;
  const float dt = engine::Time::deltaTime();
  check_UI();
  // In slow motion the player's animations keep their normal pace.
  engine::Animator* animator = anim.get();
  // The factor must be above zero because its inverse becomes the animator's speed: at a factor of
  // 0.25 the animator runs at 4, and 4 × 0.25 gives the normal pace of 1.
  if (TIMESCALING* ts = TIMESCALING::_instance;
      ts && ts->isSlowMotion && ts->factorSlowMotion > 0) {
    if (animator) {
      // lastanimspeed holds the speed from before slow motion, and 0 means nothing is saved. It is
      // taken on the first slow frame; without the test the second one would save the raised
      // speed, and the end of slow motion would restore that.
      if (lastanimspeed == 0) lastanimspeed = animator->speed;
      animator->speed = 1 / ts->factorSlowMotion;
    }
  } else if (lastanimspeed != 0) {
    if (animator) animator->speed = lastanimspeed;
    lastanimspeed = 0;
  }
  moveCam();
  UpdateLocalPosRotWeapon();
  // Length of the current hold of fire, back to 0 on a frame without fire. It reads isfiring as
  // the previous steps left it, since this frame's shot comes later in Update().
  TimeHoldfiring = isfiring ? TimeHoldfiring + dt : 0;
  // A dead player keeps the camera and the weapon pose only.
  if (isDead) return;
  Nadir_LookupFilter* filter = sc ? sc->mymegafilter() : nullptr;
  // Written every frame, so the value falls back to 0 by itself once the scope closes or the
  // weapon is no longer the sniper rifle.
  if (filter) filter->bubblemultiplier = hasfrancotirador && Scope_activated() ? 0.05f : 0;
  UpdateAimRay(dt);
  UpdateRun(dt);
  UpdateWeaponStep();
  UpdateLife(dt, filter);
  SpawnPlayerValues* sp = myspawnplayer.get();
  if (sp && filter) UpdateScreenEffect(dt, *sp, *filter);
  // The cover point's far clipping, set when it changes.
  if (sp)
    if (engine::Camera* cam = PlayerCamera(*this);
        cam && cam->farClipPlane != sp->Camera_ClippingFarSky) {
      cam->farClipPlane = sp->Camera_ClippingFarSky;
      SetCullDistances(*cam, *sp);
      cam->layerCullSpherical = true;
    }
}

void PlayerControl::UpdateAimRay(float dt) {
  engine::Transform* camTr = nullptr;
  if (CameraPlayerLinks* links = CameraPlayerLinks::_instance)
    camTr = links->CamaraPlayerLocal.get();
  // Without the camera rig the step leaves the last hit, the crosshair and the look target as they
  // were.
  if (!camTr) return;
  const Vector3 origin = camTr->position();
  const Vector3 forward = camTr->forward();
  engine::Transform* look = targetLooking.get();
  MirillaController* crosshair = AimUI.get();
  // Starts as the target's present position, so a hit that is refused below leaves the target
  // where it is. Without a target, the point 50 units along the view stands in.
  Vector3 lookPoint = look ? look->position() : origin + forward * 50;
  const std::optional<engine::RaycastHit> hit =
      engine::Physics::Raycast(origin, forward, kAimRayLength, HitLayers);
  if (hit && hit->collider) {
    LookHitInfo.hit = true;
    LookHitInfo.point = hit->point;
    LookHitInfo.distance = hit->distance;
    LookHitInfo.collider = hit->collider;
    engine::Transform* body = transform();
    // The vector runs from the hit back to the body, so a hit straight ahead measures 180 degrees
    // and one straight behind 0. Above 60 therefore accepts hits up to 120 degrees off the body's
    // forward; one further round the back does not pull the look target behind the player.
    if (std::fabs(Vector3::Angle(body->forward(), body->position() - hit->point)) > 60)
      lookPoint = hit->point;
    engine::GameObject* go = hit->collider->gameObject();
    if (IsCrosshairTarget(go)) {
      if (go->layer() == kEnemyLayer) {
        hasTargetRed_enemy = true;
        // The layer alone does not prove there is a controller above the part, so the result is
        // tested. The target mark is added for the sniper rifle while aiming.
        if (EnemyController* enemy = EnemyAbove(*go, stepMemos_.aimEnemy)) {
          enemy->activarCanvasGroup();
          if (hasfrancotirador && isAiming) enemy->ActivarTargetMark();
        }
      }
      hasTargetRed = true;
      if (crosshair) crosshair->SelectTarget();
    } else {
      if (crosshair) crosshair->SetNoTarget();
      hasTargetRed = false;
      hasTargetRed_enemy = false;
    }
  } else {
    // The flag and the collider are cleared on a miss, while the point and the distance keep the
    // values of the last hit. Readers must test the flag first.
    LookHitInfo.hit = false;
    LookHitInfo.collider = nullptr;
    lookPoint = origin + forward * 50;
    if (crosshair) crosshair->SetNoTarget();
  }
  if (look) {
    // With ObjetoPadre set the target is put in place at once, where an eased one would trail
    // behind a moving point. Otherwise it closes in by 3 × dt of the gap, 6 percent in a frame of
    // 0.02.
    if (ObjetoPadre)
      PlaceAt(look, lookPoint);
    else
      PlaceAt(look, Vector3::Lerp(look->position(), lookPoint, dt * 3));
  }
}

void PlayerControl::UpdateRun(float dt) {
  engine::Animator* animator = anim.get();
  SpawnPlayerValues* sp = myspawnplayer.get();
  engine::Transform* place = actualtarget.get();
  // B is where the body should be this frame, D the point it should look toward. Both begin at the
  // cover's place, or at the body's own position without one, so with no run the body simply goes
  // to its cover and stays there.
  Vector3 B = place ? place->position() : transform()->position();
  Vector3 D = B;
  // The path follows its transforms in every frame of the run: the first one's position (else
  // the place), each live one's, the last one's (else the place).
  if (!pre_waypoints.empty()) {
    engine::Transform* first = pre_waypoints.front().get();
    engine::Transform* last = pre_waypoints.back().get();
    // The end points enter twice, once here and once in the loop: live waypoints a, b, c give a,
    // a, b, c, c. If the first has gone, the cover's place takes its slot and the list becomes
    // place, b, c, c.
    runPathScratch_.clear();
    runPathScratch_.push_back(first ? first->position() : B);
    for (const auto& w : pre_waypoints)
      if (engine::Transform* t = w.get()) runPathScratch_.push_back(t->position());
    runPathScratch_.push_back(last ? last->position() : B);
    const float smooth = Centinelas::curver_smooth_factor;
    // The curve is built again only when a control point or the smoothing factor has changed.
    // Waypoints that move with their parents change the points, so the curve follows them.
    if (runPathScratch_ != runPathControl_ || smooth != runPathSmooth_) {
      runPathCurve_ = Curver::MakeSmoothCurve(runPathScratch_, smooth);
      // The curve must be made before this swap, which moves the new points out of the scratch
      // list. Swapping instead of copying lets the two lists trade buffers, and the old points are
      // cleared next frame.
      runPathControl_.swap(runPathScratch_);
      runPathSmooth_ = smooth;
    }
    waypoints = runPathCurve_;
  }
  // An empty path is what marks the absence of a run. ArriveAtCover() empties both waypoint lists,
  // which leads here on the next frame.
  if (waypoints.empty()) {
    // No run.
    TargetSpeed = actualspeed = 0;
    if (animator) {
      animator->SetFloat("Vertical", 0);
      animator->SetFloat("Horizontal", 0);
    }
  } else {
    actualspeed = Blend(actualspeed, TargetSpeed, dt * 5);
    // Below a speed of 2 the run's clock slows with it: at speed 1 it advances by half of dt, from
    // 2 up by the full dt. A speed of 0 also gives the full dt, so a run that has not picked up
    // speed still moves on.
    const float step = actualspeed > 0 ? dt * engine::Mathf::Min(1.0f, actualspeed * 0.5f) : dt;
    runningTimeCentinela += SlowMotionSpeed * step * IntroTimeSpeed;
    // Hanging adds two more seconds of run time for each second, outside the slow-motion and intro
    // factors above.
    if (isHangingDown) runningTimeCentinela += 2 * dt;
    // Share of the run's time that has passed, which may exceed 1 on the last frame. A run with no
    // duration counts as finished and arrives at once.
    const float H = timeRunningCentinela > 0 ? runningTimeCentinela / timeRunningCentinela : 1;
    float b = H;
    // A run on which the player may shoot moves evenly along the path. Other runs are eased by the
    // move curve, or by 3H² − 2H³ when that has no keys: H 0.25 gives about 0.16, H 0.5 gives 0.5.
    if (!canShootOnTransition)
      b = PlayerMoveCurve.length() > 0 ? PlayerMoveCurve.Evaluate(H) : H * H * (3 - 2 * H);
    B = Curver::GetPointAt(waypoints, engine::Mathf::Min(1.0f, b));
    // D lies a tenth of the path ahead of B. From b 0.9 on it rests at the path's end, and at the
    // end both points meet.
    D = Curver::GetPointAt(waypoints, engine::Mathf::Min(1.0f, b + 0.1f));
    // B and D are already read, so the arrival frame still heads for the path's end although
    // ArriveAtCover() empties the waypoints.
    if (H < 1)
      RunStep(H);
    else
      ArriveAtCover();
  }
  // The body toward its place on the path or at the cover, leaning out sideways when asked.
  engine::Transform* body = transform();
  // Half of the animator's value, in units along the right direction: 1 leans 0.5 to the right, −1
  // the same to the left.
  const float h = animator ? animator->GetFloat("OffsetLateral") * 0.5f : 0;
  if (h != 0) {
    // The cover point's right is preferred to the body's, so the lean keeps its direction while
    // the body is still turning.
    const Vector3 right = sp ? sp->transform()->right() : body->right();
    const float rate = isHangingDown ? 20.0f : 6.0f;
    PlaceAt(body,
            Vector3::MoveTowards(body->position(), B + right * h, dt * rate * SlowMotionSpeed));
  } else {
    // The body is not set on B but moves toward it at a limited speed, so it may lag behind the
    // path and catch up. With the multipliers at 1, a frame of 0.02 allows 0.062 units.
    PlaceAt(body, Vector3::MoveTowards(body->position(), B,
                                       3.1f * dt * multiplier_speed_transform * SlowMotionSpeed *
                                           multiplier_speed_spawnpoint));
  }
  if (updateRotationToPath) {
    // The marker serves to work out the rotation: put at the body, it is turned to D, and its
    // rotation is what the body eases toward. It has to be placed before LookAt, since the
    // direction is taken from its position.
    if (engine::GameObject* marker = looktargetpersonaje.get()) {
      engine::Transform* m = marker->transform();
      PlaceAt(m, body->position());
      m->LookAt(D);
      TurnTo(body, engine::Quaternion::Lerp(body->rotation(), m->rotation(),
                                            actualspeed >= 1 ? dt * 10.5f : dt * 1.5f));
    }
  } else if (place) {
    TurnTo(body, engine::Quaternion::Lerp(body->rotation(), place->rotation(),
                                          ObjetoPadre ? dt * 15.5f : dt * 12.5f));
  }
}

// Runs each frame while H, the share of the run's time, is below 1. The jump, vault and stop below
// happen once because each one changes the flag that lets it in.
void PlayerControl::RunStep(float H) {
  engine::Animator* animator = anim.get();
  SpawnPlayerValues* sp = myspawnplayer.get();
  HandIK* hand = handIKSolver.get();
  if (!canShootOnTransition) isfiring = false;
  if (animator) {
    animator->SetFloat("InputMagnitude", 1);
    animator->SetFloat("Vertical", actualspeed);
    animator->SetFloat("Horizontal", sp && sp->WalkAgachado ? 1.0f : 0.0f);
  }
  // A sliding entry begins no later than 65 percent of the way: a stop set at 0.8 moves to 0.65,
  // one at 0.5 stays.
  const float stopAt = entradaConRacheo ? engine::Mathf::Min(PorcentajePararCentinela, 0.65f)
                                        : PorcentajePararCentinela;
  // In the last fifth, a run with shooting toward a cover point that does not allow it ends the
  // front assault and its screen effect.
  if (H > 0.8f && canShootOnTransition && sp && !sp->canShootOnTransition) {
    activeShootOnTransition = false;
    if (IMission* sc = myscenecontroller.get())
      if (Nadir_LookupFilter* f = sc->mymegafilter()) f->DeActivateFrontAssault();
    isFrontAssault = false;
  }
  if (H > timeToJumpOnTransition && isjumpOnTransition) {
    isjumpOnTransition = false;
    // The hand solver is off during the jump so that it does not hold the hand against the
    // animation; ArriveAtCover() turns it on again. The vault and the stop do the same.
    if (hand) hand->SetSolverEnabled(false);
    if (animator) animator->SetTrigger("jumping");
  }
  if (H > timeToVaultOnTransition && isVaultOnTransition) {
    if (hand) hand->SetSolverEnabled(false);
    isVaultOnTransition = false;
    if (animator) animator->SetTrigger("vault");
  }
  if (H >= stopAt && !parandoCentinela) {
    if (hand) hand->SetSolverEnabled(false);
    // Both flags are cleared before the reload starts. While they are set, UpdateWeaponControl()
    // ends a running reload at once, so in the other order this one would not last its time.
    if (canShootOnTransition) {
      canShootOnTransition = false;
      activeShootOnTransition = false;
      accion_recarga();
    }
    parandoCentinela = true;
    // From here the body turns to the cover's own rotation instead of along the path.
    updateRotationToPath = false;
    if (animator) {
      animator->ResetTrigger("RunOutTrigger");
      const bool coverRight = sp && sp->isCoverRight;
      // The side picks the stop animation and the height the pose: a low cover on the right sets
      // IsStopRU and IsLoR. The slide belongs to low covers.
      animator->SetBool(coverRight ? "IsStopRU" : "IsStopLU", true);
      if (sp && sp->isCoverUp) {
        animator->SetBool(coverRight ? "IsHiR" : "IsHiL", true);
      } else {
        animator->SetBool(coverRight ? "IsLoR" : "IsLoL", true);
        if (entradaConRacheo) animator->SetBool("sliding", true);
      }
    }
    // A weapon the player raised on purpose is raised again for the new cover.
    if (LevantadoForzado) levantarse();
  }
}

void PlayerControl::ArriveAtCover() {
  engine::Animator* animator = anim.get();
  if (HandIK* hand = handIKSolver.get()) hand->SetSolverEnabled(true);
  // Both lists must go: UpdateRun() refills waypoints from pre_waypoints, so leaving the second
  // would start the finished run over.
  waypoints.clear();
  pre_waypoints.clear();
  entradaConRacheo = false;
  isHangingDown = false;
  updateRotationToPath = false;
  parandoCentinela = false;
  if (animator) {
    animator->ResetTrigger("RunOutTrigger");
    animator->SetFloat("InputMagnitude", 0);
    animator->SetBool("sliding", false);
    if (hasdrone) animator->SetBool("isTablet", true);
  }
  SpawnPlayerValues* sp = myspawnplayer.get();
  if (sp)
    SmartObjectOwners::ArriveAtCoverPoint(sp->SmartObjects, OwnerType::PLAYER, gameObject(),
                                          sp->gameObject());
  if (InGameHUD* hud = Hud.get()) hud->SetSpawnPointData(sp);
}

void PlayerControl::UpdateWeaponStep() {
  IWeaponControl* control = WeaponControl();
  if (!control) return;
  // Comes before the tests because it refreshes the aim state that the player's CanShoot() reads.
  control->UpdateWeaponControl();
  // A request that cannot be served yet stays pending. A tap while the weapon is still rising thus
  // fires as soon as the aim is complete.
  if (!control->CanShoot() || !control->IsReadyToShoot()) return;
  const WeaponShootResult result = control->ActionShoot();
  // The clip on the HUD, and the reload button while the clip is not full.
  if (PlayerWeapon* weapon = CurrentWeapon) {
    const int clipSize = weapon->CalculateClipSize();
    if (InGameHUD* hud = Hud.get()) hud->UpdateBulletsInfo(weapon->CurrentClip, clipSize);
    if (GameControlsUI* controls = ControlsUI.get()) {
      if (clipSize > 0) controls->UpdateShowHideReload(weapon->CurrentClip != clipSize);
      if (clipSize < 1) controls->Hide_ReloadButton();
    }
  }
  // Asked after the shot, when ActionShoot() has already taken the round from the clip.
  if (control->NeedReloading()) control->ActionReload();
  // The crosshair flashes where the shot landed and opens with the weapon's spread.
  if (!result.AllHits.empty()) {
    // The first entry is the nearest thing to a landing point: for a projectile weapon it is the
    // struck point, or the far point when nothing was struck.
    LastHitPoint = result.AllHits.front().point;
    if (engine::Camera* cam = CamaraPlayerCam.get()) {
      const Vector3 screen = cam->WorldToScreenPoint(LastHitPoint);
      if (MirillaController* crosshair = AimUI.get()) {
        crosshair->Shoot(screen.x, screen.y, !result.Enemies.empty());
        if (!hasfrancotirador) crosshair->ActivarMirilla();
        if (CurrentWeapon) crosshair->UpdateRadius(CurrentWeapon->CurrentDispersion());
      }
    }
  }
  // A shot that hits nobody may still alarm the soldiers near where it landed.
  if (!result.Hits.empty() && result.Enemies.empty() && !result.AllHits.empty())
    if (IMission* sc = myscenecontroller.get())
      sc->StartCheckWhenPlayerShoot(result.AllHits.front().point);
}

void PlayerControl::UpdateLife(float dt, Nadir_LookupFilter* filter) {
  // Taken before the recovery below, so the bar and the grey amount show the life this frame began
  // with. A starting life of 0 gives 0 instead of a division by zero.
  const float fraction = initial_life > 0 ? actual_life / initial_life : 0;
  InGameHUD* hud = Hud.get();
  if (hud) hud->UpdateLifeBar(fraction);
  // Fades by a share of dt per frame: with frames of 0.02, about 36 percent is left after one
  // second.
  temp_damageapoyo = Blend(temp_damageapoyo, 0, dt);
  if (hud)
    if (engine::CanvasGroup* g = hud->damageApoyoCanvasGroup.get()) g->alpha = temp_damageapoyo;
  // Recovery while the weapon is lowered, since levantarse() clears this flag and end_levantarse()
  // sets it. The gain is proportional to the present life, so a badly hurt player recovers more
  // slowly.
  if (istercerapersona)
    actual_life = engine::Mathf::Min(
        initial_life, actual_life + actual_life * PerkFactor::PerkFactorRegenerateHealth * dt);
  if (Centinelas::MODE_DIOS) actual_life = engine::Mathf::Min(initial_life, actual_life + 20 * dt);
  // Under the threshold, life rises by 3 a second, raised weapon or not, and the picture greys as
  // it falls: with a threshold of 0.4, a fraction of 0.1 gives (0.4 − 0.1) / 0.4 = 0.75.
  if (fraction < valorminLife) {
    actual_life += 3 * dt;
    if (filter) filter->Grey_amount = (valorminLife - fraction) / valorminLife;
  } else if (filter) {
    filter->Grey_amount = 0;
  }
}

void PlayerControl::UpdateScreenEffect(float dt, const SpawnPlayerValues& sp,
                                       Nadir_LookupFilter& f) {
  // A depth or fog thickness of 0 on the cover point means unset and takes the default here. For
  // the blur depth and DepthLevel, 0 leaves the filter's present value alone, as does a dirtiness
  // of 1.
  const float P = sp.DepthProfundidad == 0 ? 20.0f : sp.DepthProfundidad;
  const float F = sp.DepthFogEspesor == 0 ? 0.87f : sp.DepthFogEspesor;
  const float L = sp.DepthLevel;
  const bool blurFiring = isfiring && !hasfrancotirador && !hasbazooka && !hasdrone;
  // Near blur comes in while an ordinary weapon fires and eases back to 0 afterwards, also when
  // the cover point has a blur factor of its own.
  f.FactorNearBlur = Blend(f.FactorNearBlur, blurFiring ? sp.FactorNearBlur + 2 : 0, dt * 10);
  if (sp.blurProfundidad != 0)
    f.BlurProfundidad = Blend(f.BlurProfundidad, sp.blurProfundidad, dt * 0.5f);
  f.RadialBlur = Blend(f.RadialBlur, sp.RadialBlur, dt * 0.5f);
  if (sp.DirtinessMultiplier != 1)
    f.DirtinessMultiplier = Blend(f.DirtinessMultiplier, sp.DirtinessMultiplier, dt * 1.5f);
  if (sp.ChangeFogColor) f.fogColor = engine::Color::Lerp(f.fogColor, sp.FogColor, 2 * dt);
  f.DepthProfundidad = Blend(f.DepthProfundidad, P, 2 * dt);
  f.DepthFog = Blend(f.DepthFog, F, 2 * dt);
  if (L != 0) f.DepthLevel = Blend(f.DepthLevel, L, 2 * dt);
}

void PlayerControl::check_UI() {
  IMission* sc = myscenecontroller.get();
  SpawnPlayerValues* sp = myspawnplayer.get();
  // A grenade at the player's feet opens the side moves that exist.
  if (sc && sp && !sc->grenadesActivas().empty()) {
    const Vector3 body = transform()->position();
    bool near = false;
    for (const auto& g : sc->grenadesActivas()) {
      GrenadeController* grenade = g.get();
      if (grenade &&
          Vector3::Distance(grenade->transform()->position(), body) < kGrenadeOpensSidesDistance) {
        near = true;
        break;
      }
    }
    if (near) {
      // This step opens side moves and does not close them, and only where a neighbouring cover
      // point exists.
      if (sp->nextSpawnPlayerLeft) canMovingToLeftSpawn = true;
      if (sp->nextSpawnPlayerRight) canMovingToRightSpawn = true;
    }
  }
  // The move buttons follow their locks; through the scope the side moves stay hidden (they are
  // not shown for a moment first: each show and hide walks the button's tree and its canvas).
  GameControlsUI* controls = ControlsUI.get();
  if (controls) {
    const bool scoped = hasfrancotirador && Scope_activated();
    struct MoveButton {
      engine::GameObject* obj;
      bool allowed;
      bool side;
    };
    const MoveButton buttons[] = {
        {controls->btn_moveLeft.get(), canMovingToLeftSpawn, true},
        {controls->btn_moveRight.get(), canMovingToRightSpawn, true},
        {controls->btn_moveFwd.get(), canMovingToFwdSpawn, false},
        {controls->btn_moveBack.get(), canMovingToBackSpawn, false},
    };
    for (const MoveButton& b : buttons) {
      if (!b.obj) continue;
      const bool shown = b.allowed && !(b.side && scoped);
      // A side move that opens behind the scope still announces itself, although its button stays
      // hidden.
      if (b.allowed && !b.obj->activeSelf()) {
        if (shown) b.obj->SetActive(true);
        if (b.side && showChangeCoverMessage && sc)
          sc->UpdateMensajeCentral(
              LoadLanguage::gettext("CHANGE COVER!"), 3,
              static_cast<engine::Color>(Centinelas::_color(Centinelas::enumcolores::negro)),
              static_cast<engine::Color>(Centinelas::_color(Centinelas::enumcolores::azul)), true);
      } else if (!shown && b.obj->activeSelf()) {
        b.obj->SetActive(false);
      }
    }
    // The hidden button remains inactive, so without this the branch above would send the message
    // again on each scoped frame.
    if (scoped) showChangeCoverMessage = false;
  }
  updatePanel3DPlayer();
}

void PlayerControl::updatePanel3DPlayer() {
  const float dt = engine::Time::deltaTime();
  InGameHUD* hud = Hud.get();
  GameControlsUI* controls = ControlsUI.get();
  if (hud) {
    if (engine::CanvasGroup* g = hud->bulletsCounterCanvasGroup.get())
      g->alpha = Blend(g->alpha, isMovingBetweenSpawns ? 0.0f : 1.0f, dt * 5.5f);
    hud->UpdateLifeBar(initial_life > 0 ? actual_life / initial_life : 0);
  }
  // Cinema bars.
  engine::CanvasGroup* bars = hud ? hud->franja_downCanvasGroup.get() : nullptr;
  if (bars) {
    // The snap to exactly 1 is needed: the skip button below waits for an alpha of at least 1,
    // which an eased value might not reach. The bars come in twice as fast as they leave.
    if (franjas_activas)
      bars->alpha = bars->alpha > 0.99f ? 1.0f : Blend(bars->alpha, 1, 2 * dt);
    else
      bars->alpha = bars->alpha > 0.01f ? Blend(bars->alpha, 0, dt) : 0.0f;
  }
  // The skip-intro button, once the bars are up at normal intro speed.
  if (controls) {
    engine::CanvasGroup* skip = controls->fastintro_canvasgroup.get();
    engine::GameObject* skipButton = controls->btn_fastintro.get();
    const bool barsShown = !bars || bars->alpha >= 1;
    if (show_skipintro && barsShown && IntroTimeSpeed == 1) {
      // The button accepts presses only after an earlier frame brought it almost to full, so a
      // half-visible button cannot be pressed.
      const bool shown = skip && skip->alpha > 0.99f;
      if (skip) skip->alpha = shown ? 1.0f : Blend(skip->alpha, 1, 2 * dt);
      SetButtonInteractable(skipButton, shown, stepMemos_.skipIntro);
    } else {
      if (skip) skip->alpha = Blend(skip->alpha, 0, dt * 5);
      // Switched off at once, while the picture is still fading out.
      SetButtonInteractable(skipButton, false, stepMemos_.skipIntro);
    }
  }
  // The combat controls.
  if (hud)
    if (engine::CanvasGroup* g = hud->ControlsUICanvasGroup.get()) {
      const bool show = isShowingCanvasPlayer && !forceNotShowingCanvasPlayer;
      FadeGroup(g, show, dt * 6);
      // Follows the wish to show, not the alpha, so input stops as soon as a fade-out begins.
      // SendShootCommand() and ActionSecondary() read this flag and ignore the player while it is
      // off.
      g->interactable = show;
    }
}

void PlayerControl::UpdateLocalPosRotWeapon() {
  const DataWeapon* data = mydataweapon;
  engine::GameObject* model = weapon_object_primaria.get();
  if (!data || !model) return;
  // The drone's tablet hand keeps the fixed hold the character start gave it.
  if (hasdrone) {
    FollowMuzzle();
    return;
  }
  // A character without a pose of its own in the weapon's data leaves the weapon and its flash
  // where they are.
  if (indexof_offsetbyCharacter < 0 ||
      static_cast<size_t>(indexof_offsetbyCharacter) >= data->offsets.size())
    return;
  const auto& pose = data->offsets[static_cast<size_t>(indexof_offsetbyCharacter)];
  // The idle hold applies while the weapon is lowered, the firing hold while it is raised; the
  // position and the rotation below ease from one to the other.
  target_localPosWeapon = istercerapersona ? pose.game_posIdle : pose.game_posFire;
  target_localRotWeapon = istercerapersona ? pose.game_rotIdle : pose.game_rotFire;
  const float dt = engine::Time::deltaTime();
  localPosWeapon = Vector3::Lerp(localPosWeapon, target_localPosWeapon, dt * 3);
  // The weapon pose's rotations, remembered while the pose holds still.
  const engine::Quaternion from = stepMemos_.weaponFrom.Rotation(localRotWeapon);
  const engine::Quaternion to = stepMemos_.weaponTo.Rotation(target_localRotWeapon);
  engine::Quaternion rot = from;
  if (from != to) {  // blending a pose toward itself changes nothing
    rot = engine::Quaternion::Lerp(from, to, dt * 3);
    // The blend is done on rotations but kept as angles, so the next frame starts from this
    // result. The three conversions use separate memos because each memo holds one answer and they
    // would push each other out.
    localRotWeapon = stepMemos_.weaponBack.Angles(rot);
  }
  engine::Transform* t = model->transform();
  player_pose::SetLocalPosition(*t, localPosWeapon);
  player_pose::SetLocalRotation(*t, rot);
  // Called after the weapon's pose is written, so the flash takes the muzzle's position of this
  // frame.
  FollowMuzzle();
}

void PlayerControl::FollowMuzzle() {
  if (engine::Transform* muzzle = spawnweapon.get())
    if (engine::Renderer* flash = current_muzzle_flash.get()) {
      PlaceAt(flash->transform(), muzzle->position());
      TurnTo(flash->transform(), muzzle->rotation());
    }
}
