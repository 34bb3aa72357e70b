/*
 * Runs a drone with two cannons that the player aims while it flies round a path of nodes.
 * PosicionarDronePlayer collects the nodes and builds the curve, ActivarDrone lets Update work,
 * and ActivarCamaraDrone switches the view. Update then has three phases: with the drone's camera
 * off it shadows the player's camera, once on it flies that camera in to the drone, and after that
 * it aims and moves along the path. The same clock, actualtime, times the fly-in and then each
 * lap. pointOfFire starts recoil and spin, which Update eases away.
 */
#include "combat/vehicles/dron_player_controller.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "combat/effects/nadir_lookup_filter.h"
#include "combat/effects/vision_filters.h"
#include "combat/enemies/enemy_controller.h"
#include "combat/player/camera_player_links.h"
#include "combat/player/player_control.h"
#include "combat/special_enemies/mech_controller.h"
#include "combat/vehicles/jeep_pos_data.h"
#include "core/bezier.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/log/debug.h"
#include "engine/registry/type_builder.h"
#include "engine/render/camera.h"
#include "engine/render/lens_flare.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "missions/runtime/mission.h"

namespace {
using engine::Quaternion;
using engine::Vector3;

// Keeps a blend from overshooting on a long frame: a rate of 3 with a frame of 0.5 s gives 1.5,
// which is cut to 1.
float Factor(float f) {
  return std::clamp(f, 0.0f, 1.0f);
}

// Null when no camera rig exists, so callers test the result.
engine::Camera* PlayerLocalCamera() {
  CameraPlayerLinks* rig = CameraPlayerLinks::_instance;
  return rig ? rig->CamaraPlayerLocal_cam.get() : nullptr;
}

void SetRendererEnabled(engine::Renderer* r, bool on) {
  if (r) r->setEnabled(on);
}

// Where a cannon is pushed by the other cannon's shot.
const Vector3 kRecoilRight{0.44f, -0.445f, 0.592f};
const Vector3 kRecoilLeft{-0.434f, -0.449f, 0.636f};
}  // namespace

Vector3 dronePlayerPosData::pos() const {
  return transform()->position();
}

void dronePlayerPosData::describe(engine::TypeBuilder<dronePlayerPosData>& t) {
  using D = dronePlayerPosData;
  t.field("ID", &D::ID)
      .field("dirDrone", &D::dirDrone)
      .field("offsetRotBody", &D::offsetRotBody)
      .field("ScaleSpeed", &D::ScaleSpeed)
      .field("tiempoSeccionNormalizada", &D::tiempoSeccionNormalizada)
      .field("length", &D::length)
      .field("IncludeInLoop", &D::IncludeInLoop);
}
ENGINE_TYPE(dronePlayerPosData);

void dronePlayerPathOnDraw::describe(engine::TypeBuilder<dronePlayerPathOnDraw>& t) {
  t.field("TagToShowOnScene", &dronePlayerPathOnDraw::TagToShowOnScene);
}
ENGINE_TYPE(dronePlayerPathOnDraw);

// The cannons' rest positions are stored here because a shot overwrites them and Update eases back
// to the stored values. The materials come last, since they are read from the mission controller
// found at the top.
void dronPlayerController::Start() {
  if (!myscenecontroller) myscenecontroller = IMission::Current();
  if (engine::Camera* cam = CameraPlayer.get()) cam->setEnabled(false);
  SetRendererEnabled(MuzzleLeft.get(), false);
  SetRendererEnabled(MuzzleRight.get(), false);
  if (engine::Transform* l = weaponCanonLeft.get()) restLeft_ = l->localPosition();
  if (engine::Transform* r = weaponCanonRight.get()) restRight_ = r->localPosition();
  CollectEnemyMaterials();
}

void dronPlayerController::CollectEnemyMaterials() {
  enemieShader.clear();
  IMission* sc = myscenecontroller.get();
  if (!sc) return;
  auto add = [this](const engine::AssetRef<engine::Material>& m) {
    if (!m.get()) return;
    // Soldiers can share a material, so each is listed once, compared by pointer.
    for (const auto& have : enemieShader)
      if (have.get() == m.get()) return;
    enemieShader.push_back(m);
  };
  for (const auto& ref : sc->map_enemies()) {
    const EnemyController* soldier = ref.get();
    if (!soldier) continue;
    // One material stands for the soldier: the first on the first skinned mesh. Mechs below give
    // all the materials of their cannon renderers.
    const auto skins = soldier->GetComponentsInChildren<engine::SkinnedMeshRenderer>(true);
    if (!skins.empty() && !skins.front()->sharedMaterialRefs.empty())
      add(skins.front()->sharedMaterialRefs.front());
  }
  for (const auto& ref : sc->map_mechs()) {
    const MechController* mech = ref.get();
    if (!mech) continue;
    for (const auto* list : {&mech->CanonLeft_Renderers, &mech->CanonRight_Renderers})
      for (const auto& r : *list)
        if (const engine::Renderer* renderer = r.get())
          for (const auto& m : renderer->sharedMaterialRefs) add(m);
  }
}

// The keyword is set on the shared materials, not on single enemies, so it affects whatever is
// drawn with them and has to be switched off again.
void dronPlayerController::SetDroneVision(bool on) {
  for (const auto& m : enemieShader) {
    if (engine::Material* mat = m.get()) {
      if (on)
        mat->EnableKeyword(kDroneVisionKeyword);
      else
        mat->DisableKeyword(kDroneVisionKeyword);
    }
  }
}

// Without this the shared materials would keep the keyword after the drone is disabled.
void dronPlayerController::OnDisable() {
  SetDroneVision(false);
}

// Stores on each node its section length and the normalized time at which its section starts.
// calculateIdFirst and the rotation blend in Update read those start times.
void dronPlayerController::CalculateEfectiveNodes() {
  std::vector<Vector3> points;
  for (const auto& ref : dronePlayerDataPath)
    if (const dronePlayerPosData* node = ref.get()) points.push_back(node->pos());
  // If a node has gone, the computed arrays would no longer line up with the path, so nothing is
  // written. Passing this test is also what lets the loop below use the nodes without a null
  // check.
  if (points.size() != dronePlayerDataPath.size()) return;
  const std::vector<float> ones(points.size(), 1.0f);
  std::vector<float> lengths, starts;
  if (!vehicles::SectionTimes(points, ones, lengths, starts)) return;
  for (size_t i = 0; i < dronePlayerDataPath.size(); ++i) {
    dronePlayerPosData* node = dronePlayerDataPath[i].get();
    // A section lies between two nodes, so there can be fewer lengths than nodes.
    if (i < lengths.size()) {
      node->length = lengths[i];
      engine::Debug::Log("distance:" + std::to_string(lengths[i]));
    }
    node->tiempoSeccionNormalizada = starts[i];
  }
}

// Picks the last node whose start is not after t, which relies on ascending starts. With starts 0,
// 0.3, 0.7 and 1, t = 0.5 gives 1. The final node is left out so that the result has a node after
// it: t = 1 gives 2.
void dronPlayerController::calculateIdFirst(float t) {
  int id = 0;
  for (size_t i = 0; i + 1 < dronePlayerDataPath.size(); ++i)
    if (const dronePlayerPosData* node = dronePlayerDataPath[i].get();
        node && t >= node->tiempoSeccionNormalizada)
      id = static_cast<int>(i);
  idxFirstPoint = id;
}

void dronPlayerController::BuildCurve() {
  std::vector<engine::Transform*> nodes;
  for (const auto& ref : InitialPath)
    if (engine::Transform* t = ref.get()) nodes.push_back(t);
  if (nodes.size() < 2) return;
  const std::vector<engine::Transform*> middle(nodes.begin(), nodes.end());
  waypoints_bezier = Bezier::GetBezierCurve(nodes.front(), middle, nodes.back(), false, true);
  normalizedtime = Bezier::CalculateNormalizedTimes(waypoints_bezier, distanceBezier);
  // Distance over speed: 100 at a speed of 5 makes a lap of 20 seconds.
  totaltime = Speed > 0 ? distanceBezier / Speed : 1;
  // Written as a negation so that NaN is caught along with zero; Update divides by this value.
  if (!(totaltime > 0)) totaltime = 1;
}

// Finds the path object by name under the paths root, gathers its nodes and puts the drone on the
// first. An empty name or an absent path leaves the drone and any earlier path as they were.
void dronPlayerController::PosicionarDronePlayer() {
  engine::Debug::Log("posicionar DronePlayer");
  if (dronePath.empty()) return;
  engine::GameObject* path = engine::GameObject::Find(std::string(kPathsRoot) + "/" + dronePath);
  if (!path) return;
  dronePlayerDataPath.clear();
  InitialPath.clear();
  // Visits a parent before its children and the children in order, so the hierarchy sets the
  // flight order. Both lists grow together, because RecalcularPath uses one index for the two.
  std::function<void(engine::Transform*)> visit = [&](engine::Transform* t) {
    if (dronePlayerPosData* node = t->GetComponent<dronePlayerPosData>()) {
      dronePlayerDataPath.emplace_back(node);
      InitialPath.emplace_back(t);
    }
    for (engine::Transform* child : t->children()) visit(child);
  };
  visit(path->transform());
  CalculateEfectiveNodes();
  if (dronePlayerDataPath.size() < 2) return;
  BuildCurve();
  engine::Transform* first = InitialPath.front().get();
  transform()->setPosition(first->position());
  transform()->setLocalRotation(first->localRotation());
  // The smoothed target starts where the drone stands; otherwise the first blend in Update would
  // set out from an old position.
  actualTarget = transform()->position();
}

// Drops the nodes not marked for the loop, so an approach leg can be flown once and left out of
// later laps. Start times and curve are then worked out again, as both depend on the remaining
// nodes. With fewer than two left the old curve stays, and Update stops moving the drone by
// testing the node count.
void dronPlayerController::RecalcularPath() {
  std::vector<engine::Ref<dronePlayerPosData>> keptNodes;
  std::vector<engine::Ref<engine::Transform>> keptObjects;
  for (size_t i = 0; i < dronePlayerDataPath.size(); ++i) {
    const dronePlayerPosData* node = dronePlayerDataPath[i].get();
    if (!node || !node->IncludeInLoop) continue;
    keptNodes.push_back(dronePlayerDataPath[i]);
    keptObjects.push_back(InitialPath[i]);
  }
  dronePlayerDataPath = std::move(keptNodes);
  InitialPath = std::move(keptObjects);
  CalculateEfectiveNodes();
  if (dronePlayerDataPath.size() >= 2) BuildCurve();
}

void dronPlayerController::ActivarDrone() {
  isActivo = true;
  UpdateLookupfilter();
}

// Hands the lens flare and the view to the drone's camera. Enabling that camera is also the signal
// that takes Update out of shadowing and into the fly-in.
void dronPlayerController::ActivarCamaraDrone() {
  engine::Debug::LogWarning("Activando Camara Dron!");
  if (engine::LensFlare* flare = engine::FindObjectOfType<engine::LensFlare>())
    flare->SetCamera(CameraPlayer.get());
  if (engine::Camera* local = PlayerLocalCamera()) local->setEnabled(false);
  if (engine::Camera* cam = CameraPlayer.get()) cam->setEnabled(true);
  UpdateLookupfilter();
}

void dronPlayerController::DesactivarCamaraDrone() {
  engine::Debug::LogWarning("Desactivando Camara Dron!");
  // Can be null, in which case the flare is left with no camera and only the drone's camera is
  // switched.
  engine::Camera* local = PlayerLocalCamera();
  if (engine::LensFlare* flare = engine::FindObjectOfType<engine::LensFlare>())
    flare->SetCamera(local);
  if (local) local->setEnabled(true);
  if (engine::Camera* cam = CameraPlayer.get()) cam->setEnabled(false);
}

// Copies the look of the player's camera so that the picture does not change with the view. Grey
// is set to 0 instead of being copied. The far plane is matched separately, even when either
// filter is absent.
void dronPlayerController::UpdateLookupfilter() {
  engine::Camera* local = PlayerLocalCamera();
  Nadir_LookupFilter* to = lookupfiltercam.get();
  if (const Nadir_LookupFilter* from = local ? local->GetComponent<Nadir_LookupFilter>() : nullptr;
      to && from) {
    to->lookupTexture = from->lookupTexture;
    to->amount = from->amount;
    to->Bloom_intensity = from->Bloom_intensity;
    to->Bloom_threshold = from->Bloom_threshold;
    to->redLuminance = from->redLuminance;
    to->blueLuminance = from->blueLuminance;
    to->greenLuminance = from->greenLuminance;
    to->DepthLevel = from->DepthLevel;
    to->DepthProfundidad = from->DepthProfundidad;
    to->DepthFog = from->DepthFog;
    to->BlurProfundidad = from->BlurProfundidad;
    to->fogColor = from->fogColor;
    to->FxTexture = from->FxTexture;
    to->Fx_amount = from->Fx_amount;
    to->SunTexture = from->SunTexture;
    to->sunMask = from->sunMask;
    to->positionRefSun = from->positionRefSun;
    to->bubblemultiplier = from->bubblemultiplier;
    to->Grey_amount = 0;
  }
  if (engine::Camera* cam = CameraPlayer.get(); cam && local)
    cam->farClipPlane = local->farClipPlane;
}

// The recoil moves the cannon opposite the one that fires (the left muzzle flashes with the right
// cannon pushed back); that is how the drone's shots have always looked.
Vector3 dronPlayerController::pointOfFire() {
  // Restarts the cannon spin at full strength; Update lets it fade.
  rotationFiring = 1;
  // Flips the sign on each shot, so the cannons take turns; the value must not be zero. A positive
  // result fires the left one.
  alternatefire = -alternatefire;
  if (alternatefire > 0) {
    SetRendererEnabled(MuzzleLeft.get(), true);
    // The method is invoked by its name in text, which must stay the same as the one registered in
    // describe.
    Invoke("hide_muzzleleft", kMuzzleTime);
    if (engine::Transform* c = weaponCanonRight.get()) c->setLocalPosition(kRecoilRight);
    return weaponFireLeft ? weaponFireLeft->position() : transform()->position();
  }
  SetRendererEnabled(MuzzleRight.get(), true);
  Invoke("hide_muzzleright", kMuzzleTime);
  if (engine::Transform* c = weaponCanonLeft.get()) c->setLocalPosition(kRecoilLeft);
  // Without a fire point the shot leaves from the drone's own position.
  return weaponFireRight ? weaponFireRight->position() : transform()->position();
}

void dronPlayerController::hide_muzzleleft() {
  SetRendererEnabled(MuzzleLeft.get(), false);
}
void dronPlayerController::hide_muzzleright() {
  SetRendererEnabled(MuzzleRight.get(), false);
}
void dronPlayerController::ActionDispara(Vector3, engine::GameObject*) {}

void dronPlayerController::Update() {
  if (!isActivo) return;
  const float dt = engine::Time::deltaTime();
  engine::Transform* left = weaponCanonLeft.get();
  engine::Transform* right = weaponCanonRight.get();

  // At 0.02 s a frame the factor is 0.06, so the spin goes from 1 to 0.94 and the cannons turn
  // 37.6 degrees in that frame, in opposite directions.
  rotationFiring = std::lerp(rotationFiring, 0.0f, Factor(3 * dt));
  if (rotationFiring > 0) {
    if (left)
      left->setLocalRotation(left->localRotation() * Quaternion::Euler(0, 0, -40 * rotationFiring));
    if (right)
      right->setLocalRotation(right->localRotation() *
                              Quaternion::Euler(0, 0, 40 * rotationFiring));
  }
  // Pulls a cannon back from its recoil position to the rest position stored in Start.
  if (left) left->setLocalPosition(Vector3::Lerp(left->localPosition(), restLeft_, Factor(5 * dt)));
  if (right)
    right->setLocalPosition(Vector3::Lerp(right->localPosition(), restRight_, Factor(5 * dt)));

  engine::Camera* cam = CameraPlayer.get();
  engine::Camera* local = PlayerLocalCamera();
  // The drone's view takes over the player's zoom on each frame, even while its camera is off.
  if (cam && local) cam->fieldOfView = local->fieldOfView;
  if (!cam) return;
  engine::Transform* camTr = cam->transform();
  // While the drone's camera is off it copies the player's camera, and localpos remembers the spot
  // as the start of the fly-in. The return also keeps the drone from advancing on its path.
  if (!cam->enabled()) {
    if (local)
      camTr->SetPositionAndRotation(local->transform()->position(), local->transform()->rotation());
    localpos = camTr->position();
    return;
  }

  if (!isCamInFinalPos) {
    actualtime += dt;
    const float u = actualtime / kFlyInTime;
    // On arrival the camera snaps to its parent's origin, which removes whatever the blends left
    // over. The clock goes back to 0 because the path uses it from here on, and the frame carries
    // on into aiming.
    if (u >= 1) {
      actualtime = 0;
      isCamInFinalPos = true;
      camTr->setLocalPosition(Vector3::zero());
      camTr->setLocalRotation(Quaternion::identity());
      if (Nadir_DroneVision* vision = dronevision.get()) vision->setEnabled(true);
      SetDroneVision(true);
    } else {
      engine::Transform* ref = refposCam.get();
      if (!ref) return;
      // A straight blend: at u = 0.25 the camera is a quarter of the way. The end point is read on
      // each frame, so it may move meanwhile.
      camTr->setPosition(localpos * (1 - u) + ref->position() * u);
      // For the first 70 percent the camera turns to look along the way towards the reference
      // point, and in the rest it turns to that point's own rotation.
      if (u <= 0.7f) {
        const Vector3 from = local ? local->transform()->position() : localpos;
        const Vector3 dir = ref->position() - from;
        // Two points that nearly coincide give no direction to look along, so the rotation is left
        // alone.
        if (dir.sqrMagnitude() > 1e-12f)
          camTr->setRotation(Quaternion::Lerp(camTr->rotation(), Quaternion::LookRotation(dir),
                                              std::min(1.0f, 1.5f * u)));
      } else {
        // The weight grows from 0 at u = 0.7 to 0.45 at u = 0.85 and stays below 0.9; the snap on
        // arrival closes the rest.
        camTr->setRotation(
            Quaternion::Lerp(camTr->rotation(), ref->rotation(), std::min(1.0f, 3 * (u - 0.7f))));
      }
      return;
    }
  }

  // The limited angles are written back to the members, so input past a limit does not pile up and
  // have to be undone.
  pitch = std::clamp(pitch, pitch_min, pitch_max);
  yaw = std::clamp(yaw, yaw_min, yaw_max);
  const Quaternion aim = Quaternion::Euler(pitch, yaw, 0);
  camTr->setLocalRotation(aim);
  // The cannon mount follows the view with a lag and a fixed offset of 5 degrees in pitch, while
  // the camera turns at once.
  if (engine::Transform* mount = weapontr.get())
    mount->setLocalRotation(Quaternion::Lerp(mount->localRotation(),
                                             aim * Quaternion::Euler(-5, 0, 0), Factor(3.5f * dt)));

  if (waypoints_bezier.empty() || dronePlayerDataPath.size() < 2) return;
  const IMission* sc = myscenecontroller.get();
  // The path clock stands still while the mission shows its canvas, but aiming above goes on.
  // Without a mission controller the clock runs.
  if (!sc || !sc->isShowCanvas()) actualtime += dt;
  float u = actualtime / totaltime;
  if (u >= 1) {
    counterLoops += 1;
    // Only the first lap uses all the nodes. The call can change totaltime, so u is set to 0 below
    // and not worked out again, and the node count has to be tested once more.
    if (counterLoops == 1) RecalcularPath();
    actualtime = 0;
    u = 0;
    if (dronePlayerDataPath.size() < 2) return;
  }
  calculateIdFirst(u);
  const size_t i = static_cast<size_t>(idxFirstPoint);
  const size_t j = std::min(i + 1, dronePlayerDataPath.size() - 1);
  const dronePlayerPosData* from = dronePlayerDataPath[i].get();
  const dronePlayerPosData* to = dronePlayerDataPath[j].get();
  if (!from || !to) return;
  // Eases towards the speed scale of the node ahead, so a change between nodes comes gradually.
  multiplierSpeed = std::lerp(multiplierSpeed, to->ScaleSpeed, Factor(0.5f * dt));
  // The scale stretches the path position, not the lap time: u = 0.4 with a scale of 1.2 looks up
  // the curve at 0.48, while the lap still ends when u reaches 1.
  const float s = u * multiplierSpeed;
  finalTarget = Bezier::GetPositionInternal(waypoints_bezier, normalizedtime, s);
  // The drone chases the curve point instead of sitting on it. At 0.02 s a frame it closes 1
  // percent of the gap, which rounds off the motion.
  actualTarget = Vector3::Lerp(actualTarget, finalTarget, Factor(0.5f * dt));
  transform()->setLocalPosition(actualTarget);
  const float span = to->tiempoSeccionNormalizada - from->tiempoSeccionNormalizada;
  // The share of the way between the two nodes: with starts 0.3 and 0.7, s = 0.48 gives 0.45.
  // Nodes are chosen by u but measured by s, so the share can leave 0..1. Equal starts count as
  // having arrived, which avoids a division by zero.
  const float f = span != 0 ? (s - from->tiempoSeccionNormalizada) / span : 1;
  const Quaternion q =
      Quaternion::Lerp(from->transform()->localRotation(), to->transform()->localRotation(), f);
  // A second blend smooths the turn, so the rotation has no jump when the pair of nodes changes.
  transform()->setLocalRotation(Quaternion::Lerp(transform()->localRotation(), q, Factor(2 * dt)));
}

void dronPlayerController::describe(engine::TypeBuilder<dronPlayerController>& t) {
  using D = dronPlayerController;
  t.field("isActivo", &D::isActivo)
      .field("CameraPlayer", &D::CameraPlayer)
      .field("pitch_min", &D::pitch_min)
      .field("pitch_max", &D::pitch_max)
      .field("yaw_min", &D::yaw_min)
      .field("yaw_max", &D::yaw_max)
      .field("lookupfiltercam", &D::lookupfiltercam)
      .field("dronevision", &D::dronevision)
      .field("refposCam", &D::refposCam)
      .field("weapontr", &D::weapontr)
      .field("weaponCanonLeft", &D::weaponCanonLeft)
      .field("weaponCanonRight", &D::weaponCanonRight)
      .field("MuzzleLeft", &D::MuzzleLeft)
      .field("MuzzleRight", &D::MuzzleRight)
      .field("weaponFireLeft", &D::weaponFireLeft)
      .field("weaponFireRight", &D::weaponFireRight)
      .field("dronePath", &D::dronePath)
      .field("Speed", &D::Speed)
      .method("ActivarDrone", &D::ActivarDrone)
      .method("ActivarCamaraDrone", &D::ActivarCamaraDrone)
      .method("DesactivarCamaraDrone", &D::DesactivarCamaraDrone)
      .method("hide_muzzleleft", &D::hide_muzzleleft)
      .method("hide_muzzleright", &D::hide_muzzleright)
      .method("RecalcularPath", &D::RecalcularPath);
}
ENGINE_TYPE(dronPlayerController);
