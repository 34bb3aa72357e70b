/*
 * Prepares a player spawn point and samples smooth paths through waypoints. At start it collects
 * the smart objects on its own game object, sorts nearby destructible pieces into two lists, and
 * places a cover badge. Start does not call Emparentar or CalculaPosPadreInitial, so attaching to
 * the parent and recording positions happen only when other code asks. The path functions use
 * nothing but their arguments: GetBezierCurve pads the waypoints, then samples the result through
 * GetPoint.
 */
#include "combat/player/spawn_player_values.h"

#include <algorithm>
#include <cmath>

#include "combat/effects/canvas_cobertura.h"
#include "combat/effects/destruction_simple.h"
#include "core/bezier.h"
#include "core/curver.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/registry/type_builder.h"
#include "engine/resources/resources.h"
#include "engine/scene/template_asset.h"
#include "missions/runtime/scripting/smart_object.h"

// None of the three steps uses a result of another; each works from the component's own fields and
// its place in the scene.
void SpawnPlayerValues::Start() {
  GatherSmartObjects();
  FindProtection();
  CreateAutomaticCanvas();
}

void SpawnPlayerValues::GatherSmartObjects() {
  // A list that already has entries wins: it is neither extended nor replaced, so a selection
  // stored with the scene survives, and a second call adds no duplicates.
  if (!SmartObjects.empty()) return;
  for (SmartObject* so : GetComponents<SmartObject>()) SmartObjects.emplace_back(so);
}

void SpawnPlayerValues::Emparentar() {
  // Without a parent object the transform stays where it is in the hierarchy.
  if (engine::Transform* parent = ObjetoPadre.get()) transform()->SetParent(parent, true);
}

// Takes a snapshot of where the spawn and its parent are at the time of the call. With no parent,
// initialPosSpawn is still updated but initialPosObjetoPadre keeps its earlier value, so the two
// then need not belong to the same moment.
void SpawnPlayerValues::CalculaPosPadreInitial() {
  initialPosSpawn = transform()->position();
  if (engine::Transform* parent = ObjetoPadre.get()) initialPosObjetoPadre = parent->position();
}

void SpawnPlayerValues::FindProtection() {
  const engine::Transform* t = transform();
  // Results are built in local lists and moved into the fields at the end, so the fields hold
  // their old contents until the sweep is complete.
  std::vector<engine::Ref<DestructionSimple>> close, optional;
  // The one radius serves twice, as the size of the sphere and as the distance it is swept
  // forward. With radioInfluencia at 2, the sweep reaches about 4 units ahead of the spawn but
  // only 2 to either side, so raising the value lengthens the reach faster than it widens it.
  for (const engine::RaycastHit& hit :
       engine::Physics::SphereCastAll(t->position(), radioInfluencia, t->forward(), radioInfluencia,
                                      engine::Physics::AllLayers)) {
    if (!hit.collider) continue;
    // The collider may sit on a child of the destructible, so the search also climbs its parents.
    // Hits that lead to no destructible, such as plain scenery, are dropped. AfectaCoverCercano on
    // the piece then decides which of the two lists it joins.
    DestructionSimple* piece = hit.collider->GetComponentInParent<DestructionSimple>();
    if (!piece) continue;
    (piece->AfectaCoverCercano ? close : optional).emplace_back(piece);
  }
  // Manually listed pieces join the optional list whatever their AfectaCoverCercano says, and
  // without any distance test. They are copied, so the manual list stays intact for another run.
  for (const auto& manual : objs_destruibles_adicionales_manual) optional.push_back(manual);
  // Both fields are replaced, not extended: entries loaded with the scene are lost here, and
  // repeated calls do not pile up. Pieces that must always be present belong in
  // objs_destruibles_adicionales_manual.
  objs_destruibles = std::move(close);
  objs_destruibles_opcionales = std::move(optional);
}

void SpawnPlayerValues::CreateAutomaticCanvas() {
  engine::Transform* place = ref_AutomaticCover.get();
  // A badge that is already linked is kept, and a spawn without a reference place gets none.
  if (coberturaCanvasLinked || !place) return;
  auto tmpl = engine::Resources::Load<engine::Template>(kCanvasCoverTemplate);
  // A template that fails to load or has no root gives a null badge, and the method then ends with
  // the link still empty, so a later call can try again.
  engine::GameObject* badge = tmpl && tmpl->root() ? engine::Instantiate(tmpl->root()) : nullptr;
  if (!badge) return;
  // The badge must share the parent of the reference place before the local values are copied,
  // because the same local position and rotation describe the same spot only under the same
  // parent. Scale is not copied.
  badge->transform()->SetParent(place->parent(), true);
  badge->transform()->setLocalPosition(place->localPosition());
  badge->transform()->setLocalRotation(place->localRotation());
  // The stored link is what the check at the top tests, so it keeps later calls from creating a
  // second badge.
  coberturaCanvasLinked = badge->GetComponent<CanvasCobertura>();
}

// Three points go to the polyline and four to the spline, with t passed on unchanged. Among the
// lists GetBezierCurve builds, only a loop of one waypoint, padded to three points, takes the
// straight branch; an open path always has at least six.
engine::Vector3 SpawnPlayerValues::GetPoint(const std::vector<engine::Vector3>& gizmoPoints,
                                            float t) {
  // Too few points for a spline segment: the straight polyline through them.
  if (gizmoPoints.size() < 4) return Curver::GetPointAt(gizmoPoints, t);
  return Bezier::GetPoint(gizmoPoints, t);
}

std::vector<engine::Vector3> SpawnPlayerValues::GetBezierCurve(
    const std::vector<engine::Vector3>& waypoints, bool isLoop) {
  // This check must come first, since front() and back() below are undefined on an empty vector.
  if (waypoints.empty()) return {};
  std::vector<engine::Vector3> control;
  if (isLoop) {
    control.reserve(waypoints.size() + 2);
    // A loop is closed by putting the last waypoint in front and the first one behind: A B C D
    // becomes D A B C D A.
    control.push_back(waypoints.back());
    control.insert(control.end(), waypoints.begin(), waypoints.end());
    control.push_back(waypoints.front());
  } else {
    control.reserve(waypoints.size() + 4);
    // An open path repeats each end three times: A B C becomes A A A B C C C. A single waypoint
    // gives six copies of itself.
    control.insert(control.end(), 3, waypoints.front());
    // Only the waypoints between the ends are copied. The size test matters for a single waypoint,
    // where begin() + 1 would lie past end() - 1 and form an invalid range.
    if (waypoints.size() > 2)
      control.insert(control.end(), waypoints.begin() + 1, waypoints.end() - 1);
    control.insert(control.end(), 3, waypoints.back());
  }
  // Sampling density follows the padded count, not the waypoint count. Three open waypoints give 7
  // control points, 21 steps and 22 samples; four looped ones give 6, 18 and 19. The list is never
  // empty here, so the division below cannot be by zero.
  const size_t steps = 3 * control.size();
  std::vector<engine::Vector3> out;
  out.reserve(steps + 1);
  // The bound is inclusive so that t runs from exactly 0 to exactly 1, which is why there is one
  // more sample than there are steps.
  for (size_t k = 0; k <= steps; ++k)
    out.push_back(GetPoint(control, static_cast<float>(k) / static_cast<float>(steps)));
  return out;
}

void SpawnPlayerValues::describe(engine::TypeBuilder<SpawnPlayerValues>& t) {
  using S = SpawnPlayerValues;
  // Each field is registered under a string separate from the member's name, so renaming a member
  // leaves its registered name unchanged until the string is edited too. The lists and the badge
  // link that Start fills are registered as well, so they may hold values before it runs.
  t.field("TagToShowOnScene", &S::TagToShowOnScene)
      .field("FoV", &S::FoV)
      .field("OffsetFoVAim", &S::OffsetFoVAim)
      .field("defaultOffsetPlayer", &S::defaultOffsetPlayer)
      .field("defaultOffsetPlayerZ_Aim", &S::defaultOffsetPlayerZ_Aim)
      .field("defaultOffsetCameraRoot", &S::defaultOffsetCameraRoot)
      .field("OffsetLookDirection", &S::OffsetLookDirection)
      .field("yaw_min", &S::yaw_min)
      .field("yaw_max", &S::yaw_max)
      .field("pitch_min", &S::pitch_min)
      .field("pitch_max", &S::pitch_max)
      .field("EnabledNightVision", &S::EnabledNightVision)
      .field("DepthLevel", &S::DepthLevel)
      .field("DepthProfundidad", &S::DepthProfundidad)
      .field("DepthFogEspesor", &S::DepthFogEspesor)
      .field("ChangeFogColor", &S::ChangeFogColor)
      .field("FogColor", &S::FogColor)
      .field("FactorNearBlur", &S::FactorNearBlur)
      .field("blurProfundidad", &S::blurProfundidad)
      .field("RadialBlur", &S::RadialBlur)
      .field("DirtinessMultiplier", &S::DirtinessMultiplier)
      .field("Camera_ClippingFarSky", &S::Camera_ClippingFarSky)
      .field("Camera_ClippingFar", &S::Camera_ClippingFar)
      .field("Camera_ClippingFarObjects", &S::Camera_ClippingFarObjects)
      .field("SecondCamera_ClipNear", &S::SecondCamera_ClipNear)
      .field("isCoverRight", &S::isCoverRight)
      .field("TypeIdleId", &S::TypeIdleId)
      .field("isCoverUp", &S::isCoverUp)
      .field("forceStandUp", &S::forceStandUp)
      .field("isTumbado", &S::isTumbado)
      .field("WalkAgachado", &S::WalkAgachado)
      .field("RetardoShowHideManager", &S::RetardoShowHideManager)
      .field("ObjetoPadre", &S::ObjetoPadre)
      .field("initialPosObjetoPadre", &S::initialPosObjetoPadre)
      .field("initialPosSpawn", &S::initialPosSpawn)
      .field("DoInitialTransitionPlayerToCamera", &S::DoInitialTransitionPlayerToCamera)
      .field("AutoNextSpawn", &S::AutoNextSpawn)
      .field("ForzarSiguienteOleadaEn", &S::ForzarSiguienteOleadaEn)
      .field("isHanging", &S::isHanging)
      .field("HangingTimeOut", &S::HangingTimeOut)
      .field("isSlowMotion", &S::isSlowMotion)
      .field("PercentageInSlowMotion", &S::PercentageInSlowMotion)
      .field("PercentageOutSlowMotion", &S::PercentageOutSlowMotion)
      .field("canShootOnTransition", &S::canShootOnTransition)
      .field("CameraFollowOnShootOnTransition", &S::CameraFollowOnShootOnTransition)
      .field("EntradaConRacheo", &S::EntradaConRacheo)
      .field("ShowButtonSkipIntro", &S::ShowButtonSkipIntro)
      .field("TimeCamera", &S::TimeCamera)
      .field("TimeCameraCurve", &S::TimeCameraCurve)
      .field("TimeTargetCamera", &S::TimeTargetCamera)
      .field("TimeTargetCameraCurve", &S::TimeTargetCameraCurve)
      .field("ZoomCameraCurve", &S::ZoomCameraCurve)
      .field("PlayerMovingCurve", &S::PlayerMovingCurve)
      .field("multiplierSpeedTransitionRunningCentinela",
             &S::multiplierSpeedTransitionRunningCentinela)
      .field("timeRunningCentinela", &S::timeRunningCentinela)
      .field("TargetSpeedCentinela", &S::TargetSpeedCentinela)
      .field("PorcentajePararCentinela", &S::PorcentajePararCentinela)
      .field("jumping", &S::jumping)
      .field("timeJump", &S::timeJump)
      .field("isvault", &S::isvault)
      .field("timeVault", &S::timeVault)
      .field("nextSpawnPlayerFront", &S::nextSpawnPlayerFront)
      .field("nextSpawnPlayerFront_interpoints", &S::nextSpawnPlayerFront_interpoints)
      .field("nextSpawnPlayerFront_CameraPoints", &S::nextSpawnPlayerFront_CameraPoints)
      .field("nextSpawnPlayerFront_CameraTargetPoints", &S::nextSpawnPlayerFront_CameraTargetPoints)
      .field("issplitCameraTwo", &S::issplitCameraTwo)
      .field("typesplitTwo", &S::typesplitTwo)
      .field("WatchCameraTwo", &S::WatchCameraTwo)
      .field("nextSpawnPlayerFront_SecondCameraPoints", &S::nextSpawnPlayerFront_SecondCameraPoints)
      .field("nextSpawnPlayerFront_SecondCameraTargetPoints",
             &S::nextSpawnPlayerFront_SecondCameraTargetPoints)
      .field("issplitCameraThree", &S::issplitCameraThree)
      .field("typesplitThree", &S::typesplitThree)
      .field("WatchCameraThree", &S::WatchCameraThree)
      .field("nextSpawnPlayerFront_ThirdCameraPoints", &S::nextSpawnPlayerFront_ThirdCameraPoints)
      .field("nextSpawnPlayerFront_ThirdCameraTargetPoints",
             &S::nextSpawnPlayerFront_ThirdCameraTargetPoints)
      .field("functionToActivateOnSpawnFrontal", &S::functionToActivateOnSpawnFrontal)
      .field("LeftOffset", &S::LeftOffset)
      .field("timeRunningCentinelaLeft", &S::timeRunningCentinelaLeft)
      .field("PorcentajePararCentinelaLeft", &S::PorcentajePararCentinelaLeft)
      .field("nextSpawnPlayerLeft", &S::nextSpawnPlayerLeft)
      .field("nextSpawnPlayerLeft_interpoints", &S::nextSpawnPlayerLeft_interpoints)
      .field("RightOffset", &S::RightOffset)
      .field("timeRunningCentinelaRight", &S::timeRunningCentinelaRight)
      .field("PorcentajePararCentinelaRight", &S::PorcentajePararCentinelaRight)
      .field("nextSpawnPlayerRight", &S::nextSpawnPlayerRight)
      .field("nextSpawnPlayerRight_interpoints", &S::nextSpawnPlayerRight_interpoints)
      .field("ForwardOffset", &S::ForwardOffset)
      .field("timeRunningCentinelaFwd", &S::timeRunningCentinelaFwd)
      .field("PorcentajePararCentinelaFwd", &S::PorcentajePararCentinelaFwd)
      .field("nextSpawnPlayerFwd", &S::nextSpawnPlayerFwd)
      .field("nextSpawnPlayerFwd_interpoints", &S::nextSpawnPlayerFwd_interpoints)
      .field("BackOffset", &S::BackOffset)
      .field("timeRunningCentinelaBack", &S::timeRunningCentinelaBack)
      .field("PorcentajePararCentinelaBack", &S::PorcentajePararCentinelaBack)
      .field("nextSpawnPlayerBack", &S::nextSpawnPlayerBack)
      .field("nextSpawnPlayerBack_interpoints", &S::nextSpawnPlayerBack_interpoints)
      .field("radioInfluencia", &S::radioInfluencia)
      .field("objs_destruibles", &S::objs_destruibles)
      .field("objs_destruibles_opcionales", &S::objs_destruibles_opcionales)
      .field("objs_destruibles_adicionales_manual", &S::objs_destruibles_adicionales_manual)
      .field("coberturaCanvasLinked", &S::coberturaCanvasLinked)
      .field("ref_AutomaticCover", &S::ref_AutomaticCover)
      .field("SmartObjects", &S::SmartObjects);
}
ENGINE_TYPE(SpawnPlayerValues);
