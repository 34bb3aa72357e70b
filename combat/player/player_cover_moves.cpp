// The player's cover moves: the set-up of a run to another cover point (the Front run with its
// scripted camera flight, the four short side moves), the deferred Front run, the front-assault
// routine, the cover bar and the cover pose reset. The body's run and the camera's flight happen
// later, frame by frame; the current cover point switches here, at the start of the move.

#include <algorithm>
#include <array>
#include <sstream>
#include <string>
#include <vector>

#include "combat/effects/destruction_simple.h"
#include "combat/effects/nadir_lookup_filter.h"
#include "combat/player/camera_player_links.h"
#include "combat/player/player_control.h"
#include "combat/player/spawn_player_values.h"
#include "core/centinelas.h"
#include "core/curver.h"
#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"
#include "engine/log/debug.h"
#include "engine/math/color.h"
#include "missions/runtime/mission.h"
#include "missions/runtime/mission_temp_data.h"
#include "missions/runtime/scripting/show_hide_on_mission.h"
#include "missions/runtime/scripting/smart_object_owners.h"
#include "platform/ik/ik_solver.h"
#include "ui/in_game_hud.h"

using engine::Transform;
using engine::Vector3;

namespace {

// The camera pivot of the rig, else the player's own transform (a scene without a rig still
// moves the body).
Transform* PivotOr(Transform* fallback) {
  if (CameraPlayerLinks* rig = CameraPlayerLinks::_instance)
    if (Transform* pivot = rig->CamaraPlayerRoot.get()) return pivot;
  return fallback;
}

// Null entries are kept as null, so the result has the same length and order as the level's list.
std::vector<Transform*> Raw(const SpawnPlayerValues::Points& points) {
  std::vector<Transform*> out;
  out.reserve(points.size());
  for (const auto& p : points) out.push_back(p.get());
  return out;
}

// An empty list or a null first entry gives the world origin, so callers get a usable position
// without a check of their own.
Vector3 FirstPosition(const SpawnPlayerValues::Points& points) {
  Transform* t = points.empty() ? nullptr : points.front().get();
  return t ? t->position() : Vector3::zero();
}

// A view path: the smooth curve from the list's first point through the list to its last; empty
// for an empty list.
std::vector<Vector3> ViewPath(const SpawnPlayerValues::Points& points) {
  if (points.empty()) return {};
  Transform* first = points.front().get();
  Transform* last = points.back().get();
  return Curver::MakeSmoothCurve(first ? first->position() : Vector3::zero(), Raw(points),
                                 last ? last->position() : Vector3::zero(),
                                 Centinelas::curver_smooth_factor);
}

}  // namespace

// --- Front run ---

void PlayerControl::nextSpawnFront() {
  // C is the cover being left and N the one being reached. Both are taken into locals because
  // SwitchCoverPoint later changes myspawnplayer, and C's settings must be read for the whole
  // set-up. Without a front link nothing is touched.
  SpawnPlayerValues* C = myspawnplayer.get();
  SpawnPlayerValues* N = C ? C->nextSpawnPlayerFront.get() : nullptr;
  if (!N) return;
  engine::Animator* a = anim.get();
  Transform* body = tr ? tr.get() : transform();

  if (hasfrancotirador && scope_activated) DesactivarScope();
  for (const auto& b : C->functionToActivateOnSpawnFrontal)
    if (engine::Behaviour* behaviour = b.get()) behaviour->setEnabled(true);
  franjas_activas = true;
  show_skipintro = C->ShowButtonSkipIntro;

  // The run works on its own copy of the level's control points: the cover point's list stays as
  // the level made it for the next run from here and for the support ally.
  waypoints.clear();
  // The body's route is C, then the level's interpoints, then N, so three interpoints give five
  // entries. They are kept as points here, not as a smoothed curve as in sideMove.
  pre_waypoints.clear();
  pre_waypoints.reserve(C->nextSpawnPlayerFront_interpoints.size() + 2);
  pre_waypoints.push_back(C->transform());
  pre_waypoints.insert(pre_waypoints.end(), C->nextSpawnPlayerFront_interpoints.begin(),
                       C->nextSpawnPlayerFront_interpoints.end());
  pre_waypoints.push_back(N->transform());

  // Zero means that the new cover forces no wave.
  if (N->ForzarSiguienteOleadaEn != 0)
    if (IMission* controller = myscenecontroller.get())
      controller->ForzarSiguienteOleada(N->ForzarSiguienteOleadaEn);

  waypointsCam.clear();
  multiplier_speed_spawnpoint = C->multiplierSpeedTransitionRunningCentinela;
  timeRunningCentinela = C->timeRunningCentinela;
  runningTimeCentinela = 0;
  PorcentajePararCentinela = C->PorcentajePararCentinela;

  Transform* pivot = PivotOr(body);
  const float smooth = Centinelas::curver_smooth_factor;
  // The camera path and the run's own settings (hanging, slow motion, jump, vault, shooting on the
  // way) are taken over only when the cover has camera points. Without them waypointsCam stays
  // empty.
  if (!C->nextSpawnPlayerFront_CameraPoints.empty()) {
    const Vector3 R = pivot->position();
    Transform* nt = N->transform();
    const Vector3 o = N->defaultOffsetCameraRoot;
    // The camera's end place at N, with the offset measured along N's own axes: an offset of (0,
    // 2, -3) lies 2 units above N and 3 behind it, whichever way N faces.
    const Vector3 T = nt->position() + nt->right() * o.x + nt->up() * o.y + nt->forward() * o.z;
    InitialSoftTransitionLocalOffsetCamera = C->DoInitialTransitionPlayerToCamera;
    const Vector3 firstCam = FirstPosition(C->nextSpawnPlayerFront_CameraPoints);
    Vector3 start, end;
    // When N is itself set to move on, this flight ends at the first camera point of N's own front
    // run, not at the offset place T, so the camera is already where the next path's points begin.
    if (N->AutoNextSpawn) {
      end = FirstPosition(N->nextSpawnPlayerFront_CameraPoints);
      start = C->DoInitialTransitionPlayerToCamera ? R : firstCam;
    } else {
      end = T;
      if (C->DoInitialTransitionPlayerToCamera) {
        start = R;
        std::ostringstream line;
        line << "NextSpawn + initialtransition " << R;
        engine::Debug::Log(line.str());
      } else {
        // Without the initial transition the path begins at the first camera point itself, so it
        // does not start from the pivot's present position.
        start = firstCam;
      }
    }
    waypointsCam =
        Curver::MakeSmoothCurve(start, Raw(C->nextSpawnPlayerFront_CameraPoints), end, smooth);
    runningTimeCam = 0;
    timeCamera = C->TimeCamera;
    timeCameraCurve = C->TimeCameraCurve;
    isMovingBetweenSpawns = true;
    updateRotationToPath = true;
    TargetSpeed = C->TargetSpeedCentinela;
    entradaConRacheo = C->EntradaConRacheo;
    isTumbado = C->isTumbado;
    isHanging = C->isHanging;
    if (isHanging) {
      HangingTimeOut = C->HangingTimeOut;
      if (a) a->SetTrigger("HangingJump");
    } else {
      // A run that does not hang clears the timeout, so a value from an earlier hanging run is not
      // carried over.
      HangingTimeOut = 0;
    }
    if (a) {
      a->SetBool("IsHangingLeft", isHanging);
      a->SetBool("IsShoot", false);
    }
    canShootOnTransition = C->canShootOnTransition;
    CameraFollowOnShootOnTransition = C->CameraFollowOnShootOnTransition;
    isSlowMotion = C->isSlowMotion;
    // The two percentages are copied only for a slow-motion run; otherwise they keep old values,
    // so they mean something only while isSlowMotion is true.
    if (isSlowMotion) {
      PercentageInSlowMotion = C->PercentageInSlowMotion;
      PercentageOutSlowMotion = C->PercentageOutSlowMotion;
    }
    isjumpOnTransition = C->jumping;
    timeToJumpOnTransition = C->timeJump;
    isVaultOnTransition = C->isvault;
    timeToVaultOnTransition = C->timeVault;
    // The routine waits at least one frame before it reads myspawnplayer, and by then the switch
    // below has been made, so it sees N and not C.
    if (canShootOnTransition) StartRoutine(&PlayerControl::ActivarFrontAssault);
    if (a) {
      a->SetFloat("weaponID", isTumbado ? -1.0f : 0.0f);
      a->SetBool("isProne", isTumbado);
    }
  }

  waypointsTargetCam.clear();
  if (!C->nextSpawnPlayerFront_CameraTargetPoints.empty()) {
    // The look path starts 20 units straight ahead of the pivot, so the view begins in the
    // direction it already faces.
    const Vector3 A = pivot->position() + pivot->forward() * 20.0f;
    Transform* nt = N->transform();
    // The default end of the look path is 50 units ahead of N, raised by OffsetLookDirection. If N
    // moves on by itself, the first camera point of its next run replaces it.
    Vector3 B = nt->position() + nt->forward() * 50.0f + nt->up() * N->OffsetLookDirection;
    if (N->AutoNextSpawn) B = FirstPosition(N->nextSpawnPlayerFront_CameraPoints);
    const Vector3 firstLook = FirstPosition(C->nextSpawnPlayerFront_CameraTargetPoints);
    Vector3 start, end;
    if (C->DoInitialTransitionPlayerToCamera) {
      start = A;
      // With a single target point the look path ends on that point, so the view settles there;
      // with two or more it goes on to B.
      end = C->nextSpawnPlayerFront_CameraTargetPoints.size() == 1 ? firstLook : B;
    } else {
      // For a chained run the view starts 30% of the way from the first camera point to the first
      // target point: with the camera at z = 0 and the target at z = 10, it starts at z = 3.
      start = N->AutoNextSpawn
                  ? firstLook * 0.3f + FirstPosition(C->nextSpawnPlayerFront_CameraPoints) * 0.7f
                  : firstLook;
      end = B;
    }
    waypointsTargetCam = Curver::MakeSmoothCurve(
        start, Raw(C->nextSpawnPlayerFront_CameraTargetPoints), end, smooth);
    runningTimeTargetCam = 0;
    timeTargetCamera = C->TimeTargetCamera;
    timeTargetCameraCurve = C->TimeTargetCameraCurve;
    ZoomCameraCurve = C->ZoomCameraCurve;
    PlayerMoveCurve = C->PlayerMovingCurve;
  }

  // The second and third views: a cover without one leaves none from a previous run.
  const bool two = C->WatchCameraTwo.length() > 0;
  WatchCameraTwo = two ? C->WatchCameraTwo : engine::Curve{};
  typesplitTwo = two ? C->typesplitTwo : 0;
  issplitCameraTwo = two && C->issplitCameraTwo;
  const bool three = C->WatchCameraThree.length() > 0;
  WatchCameraThree = three ? C->WatchCameraThree : engine::Curve{};
  typesplitThree = three ? C->typesplitThree : 0;
  issplitCameraThree = three && C->issplitCameraThree;
  waypointsCamSecond = ViewPath(C->nextSpawnPlayerFront_SecondCameraPoints);
  waypointsTargetCamSecond = ViewPath(C->nextSpawnPlayerFront_SecondCameraTargetPoints);
  waypointsCamThird = ViewPath(C->nextSpawnPlayerFront_ThirdCameraPoints);
  waypointsTargetCamThird = ViewPath(C->nextSpawnPlayerFront_ThirdCameraTargetPoints);

  // Carrier of the cover left, smart objects left, and the switch to N with its carrier.
  SwitchCoverPoint(C, N, body, true);
  // The hiding runs as its own routine with N's delay, so the set-up does not wait for it.
  if (ShowHideOnMissionManager* manager = engine::FindObjectOfType<ShowHideOnMissionManager>())
    StartRoutine(ShowHideOnMissionManager::ActionHideObject(manager, N, N->RetardoShowHideManager));

  actualtarget = N->transform();
  LevantadoForzado = false;
  istercerapersona = true;
  if (N->forceStandUp) LevantadoForzado = true;

  // Aiming is dropped for the run unless this run allows shooting. The solver's weight goes to
  // zero even if the solver was already off.
  if (isAiming && !canShootOnTransition) {
    isAiming = false;
    if (AimIK* aim = aimIK.get()) {
      if (aim->SolverEnabled()) aim->SetSolverEnabled(false);
      aim->SetWeight(0);
    }
  }
  if (a) {
    a->SetTrigger("RunOutTrigger");
    a->SetBool("IsStopRU", false);
    a->SetBool("IsStopLU", false);
  }
  // The pose flags are reset 0.1 seconds later, when myspawnplayer is already N, so
  // ResetCoverBooleans picks the pose from the new cover.
  StartRoutine(&PlayerControl::waitAndInvoke, 0.1f,
               PlayerCallback::Of<&PlayerControl::ResetCoverBooleans>(this));

  // This has to follow SwitchCoverPoint, because the cover bar is computed from myspawnplayer and
  // would otherwise show the cover just left.
  arriveSettings(*N);
}

void PlayerControl::SwitchCoverPoint(SpawnPlayerValues* C, SpawnPlayerValues* N, Transform* body,
                                     bool carrier) {
  // The carrier being left is saved in the "Before" fields first, because the block for N below
  // overwrites ObjetoPadre.
  if (carrier && C->ObjetoPadre) {
    C->CalculaPosPadreInitial();
    if (ObjetoPadre) {
      ObjetoPadreBefore = ObjetoPadre;
      initialPosObjetoPadreBefore = C->initialPosSpawn;
    }
  }
  // The smart objects are released while C is still the current cover; myspawnplayer changes only
  // on the next statement.
  SmartObjectOwners::LeaveCoverPoint(C->SmartObjects, gameObject(), C->gameObject());
  myspawnplayer = N;
  // N->ObjetoPadre is only tested here. What the player stores, and what the body is parented to,
  // is N's own transform.
  if (carrier && N->ObjetoPadre) {
    N->CalculaPosPadreInitial();
    ObjetoPadre = N->transform();
    initialPosObjetoPadre = N->initialPosSpawn;
    body->SetParent(N->transform());
  }
}

// Shared by every move: the locks close (the fields: closing reports nothing), the new cover's
// offsets and field of view where it sets them, and its cover bar.
void PlayerControl::arriveSettings(const SpawnPlayerValues& N) {
  canMovingToNextSpawn = false;
  canMovingToLeftSpawn = false;
  canMovingToRightSpawn = false;
  // Zero on an axis means "not set" and keeps the player's present value: an offset of (0, 1.5, 0)
  // changes only Y. A cover therefore cannot ask for exactly zero.
  if (N.defaultOffsetPlayer.z != 0) defaultOffsetPlayerZ = N.defaultOffsetPlayer.z;
  if (N.defaultOffsetPlayer.y != 0) defaultOffsetPlayerY = N.defaultOffsetPlayer.y;
  if (N.defaultOffsetPlayer.x != 0) defaultOffsetPlayerX = N.defaultOffsetPlayer.x;
  if (N.FoV != 0) ZoomCam = N.FoV;
  updateSliderCover();
}

// --- side moves ---

namespace {

// The order is part of the contract: nextSpawnLeft, nextSpawnRight, nextSpawnForward and
// nextSpawnBack pass 0, 1, 2 and 3, which sideMove casts to this type.
enum class Side { Left, Right, Fwd, Back };

// One side's link data gathered from a cover point, so sideMove can handle the four directions
// with the same code. It owns nothing: interpoints points into the cover's own list and is valid
// only as long as that cover is.
struct SideLink {
  SpawnPlayerValues* next;
  const SpawnPlayerValues::Points* interpoints;
  Vector3 offset;
  float time;
  float stop;
};

SideLink LinkOf(const SpawnPlayerValues& c, Side side) {
  switch (side) {
    case Side::Left:
      return {c.nextSpawnPlayerLeft.get(), &c.nextSpawnPlayerLeft_interpoints, c.LeftOffset,
              c.timeRunningCentinelaLeft, c.PorcentajePararCentinelaLeft};
    case Side::Right:
      return {c.nextSpawnPlayerRight.get(), &c.nextSpawnPlayerRight_interpoints, c.RightOffset,
              c.timeRunningCentinelaRight, c.PorcentajePararCentinelaRight};
    case Side::Fwd:
      return {c.nextSpawnPlayerFwd.get(), &c.nextSpawnPlayerFwd_interpoints, c.ForwardOffset,
              c.timeRunningCentinelaFwd, c.PorcentajePararCentinelaFwd};
    case Side::Back:
      // Back leaves the switch and uses the return after it, which gives the function a result on
      // every path.
      break;
  }
  return {c.nextSpawnPlayerBack.get(), &c.nextSpawnPlayerBack_interpoints, c.BackOffset,
          c.timeRunningCentinelaBack, c.PorcentajePararCentinelaBack};
}

}  // namespace

// The four side moves differ in four points: Left and Right report a cover change, take the
// camera offset in the cover's axes (Fwd and Back in each control point's), Fwd's camera takes
// 1.5 times the run, and only Left hands the carrier over.
void PlayerControl::sideMove(int direction) {
  const Side side = static_cast<Side>(direction);
  SpawnPlayerValues* C = myspawnplayer.get();
  if (!C) return;
  const SideLink link = LinkOf(*C, side);
  SpawnPlayerValues* N = link.next;
  // The checks for C and N come before any change, so a side without a link leaves the player and
  // the ChangedCover flag as they were.
  if (!N) return;
  const bool lateral = side == Side::Left || side == Side::Right;
  if (lateral) MissionTempData::ChangedCover = true;
  Transform* body = tr ? tr.get() : transform();
  const float smooth = Centinelas::curver_smooth_factor;
  const std::vector<Transform*> inter = Raw(*link.interpoints);

  waypoints.clear();
  // Without interpoints no curve is built and waypoints stays empty; the camera path below is
  // built either way.
  if (!inter.empty())
    waypoints =
        Curver::MakeSmoothCurve(body->position(), inter, N->transform()->position(), smooth);

  Transform* pivot = PivotOr(body);
  InitialSoftTransitionLocalOffsetCamera = true;
  std::vector<Vector3> cam;
  cam.reserve(inter.size() + 2);
  // The camera path runs from the pivot, through each interpoint shifted by the side's offset, to
  // N's bare position, so two interpoints give four points before smoothing. Null interpoints are
  // skipped.
  cam.push_back(pivot->position());
  Transform* ct = C->transform();
  const Vector3 o = link.offset;
  for (Transform* t : inter) {
    if (!t) continue;
    // An offset of (1, 0, 0) moves each point of a Left run 1 unit along the cover's right, but on
    // a Fwd run along that point's own right, so there the shift turns with the route.
    Transform* axes = lateral ? ct : t;
    cam.push_back(t->position() + axes->right() * o.x + axes->up() * o.y + axes->forward() * o.z);
  }
  Transform* nt = N->transform();
  cam.push_back(nt->position());
  waypointsCam = Curver::MakeSmoothCurve(cam, smooth);
  // The look path has only two points, 20 units ahead of the pivot and 20 ahead of N, so the view
  // turns from the present facing to N's.
  waypointsTargetCam = Curver::MakeSmoothCurve(
      {pivot->position() + pivot->forward() * 20.0f, nt->position() + nt->forward() * 20.0f},
      smooth);

  runningTimeCam = runningTimeTargetCam = runningTimeCentinela = 0;
  timeRunningCentinela = link.time;
  // With a run time of 2 seconds, the camera and its target take 3 on a Fwd move and 2 on the
  // others.
  timeCamera = timeTargetCamera = side == Side::Fwd ? 1.5f * link.time : link.time;
  PorcentajePararCentinela = link.stop;
  // Fresh curves replace those copied by an earlier Front run, which would otherwise shape this
  // move too.
  timeCameraCurve = timeTargetCameraCurve = ZoomCameraCurve = PlayerMoveCurve = engine::Curve{};
  isMovingBetweenSpawns = true;
  updateRotationToPath = true;
  // Side moves use a fixed target speed and restart from standstill, whereas the Front run takes
  // its target from the cover point.
  TargetSpeed = 2;
  actualspeed = 0;

  SwitchCoverPoint(C, N, body, side == Side::Left);
  actualtarget = nt;
  LevantadoForzado = false;
  istercerapersona = true;

  if (isAiming && !canShootOnTransition) {
    isAiming = false;
    if (AimIK* aim = aimIK.get()) {
      if (aim->SolverEnabled()) aim->SetSolverEnabled(false);
      aim->SetWeight(0);
    }
  }
  if (engine::Animator* a = anim.get()) {
    a->SetTrigger("RunOutTrigger");
    a->SetBool("IsStopRU", false);
    a->SetBool("IsStopLU", false);
    a->SetBool("IsShoot", false);
  }
  StartRoutine(&PlayerControl::waitAndInvoke, 0.1f,
               PlayerCallback::Of<&PlayerControl::ResetCoverBooleans>(this));
  arriveSettings(*N);
  // This comes after the switch and the arrival settings, so the HUD is given the new cover, and
  // the movement controls are hidden once the move is set up.
  if (InGameHUD* hud = Hud.get()) {
    hud->SetSpawnPointData(N);
    hud->HideMovementHud();
  }
}

void PlayerControl::nextSpawnLeft() {
  sideMove(0);
}
void PlayerControl::nextSpawnRight() {
  sideMove(1);
}
void PlayerControl::nextSpawnForward() {
  sideMove(2);
}
void PlayerControl::nextSpawnBack() {
  sideMove(3);
}

// --- deferred Front run, front assault, cover bar, cover pose ---

void PlayerControl::AutomaticNextSpawnFront() {
  // The version without an argument waits one second.
  AutomaticNextSpawnFront(1.0f);
}

void PlayerControl::AutomaticNextSpawnFront(float delay) {
  // nextSpawnFront looks up the cover when the wait ends, so the run starts from whichever cover
  // is current then. While it waits, cancelInvoke with the same callback stops it.
  StartRoutine(&PlayerControl::waitAndInvoke, delay,
               PlayerCallback::Of<&PlayerControl::nextSpawnFront>(this));
}

// Holds the front assault back until the player is not reloading, then switches on the filter, the
// aim pose and the mission's message.
engine::Routine<> PlayerControl::ActivarFrontAssault() {
  for (;;) {
    // The state is sampled before the wait, so the loop ends one step after the first sample
    // without a reload. If a reload ends at 0.25 s, the samples at 0, 0.1 and 0.2 s find it
    // running, the one at 0.3 s does not, and the assault starts at about 0.4 s.
    const bool reloading = is_reloading;
    co_await waitForSeconds(0.1f);
    if (!reloading) break;
  }
  isFrontAssault = true;
  IMission* controller = myscenecontroller.get();
  if (controller)
    if (Nadir_LookupFilter* filter = controller->mymegafilter()) filter->ActivateFrontAssault();
  if (engine::Animator* a = anim.get()) a->SetBool("IsAim", true);
  SpawnPlayerValues* cover = myspawnplayer.get();
  // The message is given twice the cover's run time plus half a second: a run time of 3 gives 6.5,
  // and no cover gives 0.5.
  const float t = cover ? cover->timeRunningCentinela : 0;
  engine::Debug::Log("FRONTAL ASSAULT: " + std::to_string(2 * t) + " " + std::to_string(0.5f));
  if (controller)
    controller->UpdateMensajeFrontAssault("FRONTAL ASSAULT", 2 * t + 0.5f, engine::Color::white());
}

// Works out the bar from the current cover's destructible pieces as one ratio of sums, so large
// pieces weigh more than small ones. Pieces at 30 of 100 and 10 of 20 give 40 / 120, about 0.33,
// where the mean of their ratios would be 0.4.
void PlayerControl::updateSliderCover() {
  float v = 0;
  if (SpawnPlayerValues* cover = myspawnplayer.get()) {
    float S = 0, F = 0;
    for (const auto& piece : cover->objs_destruibles)
      if (DestructionSimple* d = piece.get()) {
        S += d->actualDamage;
        F += d->initialDamage;
      }
    // The check avoids a division by zero. With no cover, no pieces or a zero total the bar gets
    // 0, while CoverHealth keeps its last value.
    if (F > 0) {
      v = std::clamp(S / F, 0.0f, 1.0f);
      MissionTempData::CoverHealth = 100 * v;
    }
  }
  if (InGameHUD* hud = Hud.get()) hud->UpdateCoverLifeBar(v);
}

void PlayerControl::updateSliderCover(float manualvalue) {
  const float v = std::clamp(manualvalue, 0.0f, 1.0f);
  MissionTempData::CoverHealth = 100 * v;
  if (InGameHUD* hud = Hud.get()) hud->UpdateCoverLifeBar(v);
}

void PlayerControl::ResetCoverBooleans() {
  engine::Animator* a = anim.get();
  if (!a) return;
  // All six flags are cleared first, so no pose of the cover left behind survives next to the new
  // one.
  for (const char* pose : {"IsLoR", "IsLoL", "IsHiR", "IsHiL", "IsAimTop", "IsAim"})
    a->SetBool(pose, false);
  // Only a cover that is right-sided and not high gets a pose back here; for the others the six
  // flags stay off.
  if (SpawnPlayerValues* cover = myspawnplayer.get();
      cover && cover->isCoverRight && !cover->isCoverUp)
    a->SetBool("IsLoR", true);
}
