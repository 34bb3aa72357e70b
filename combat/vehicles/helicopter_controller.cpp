/*
 * Flies a helicopter along a sampled curve while turning it between the rotations of the path's
 * nodes. PosicionarHelicoptero gathers the nodes, and buildPath turns them into section start
 * times, the curve and the lap time. Update then makes a lap fraction from its clock, picks the
 * section by start time and eases the transform toward the curve. When the first lap ends,
 * RecalcularPath filters the nodes and runs buildPath again. An empty curve means there is nothing
 * to fly, and Update then skips the flight.
 */
#include "combat/vehicles/helicopter_controller.h"

#include <algorithm>
#include <string>

#include "combat/player/spawn_player_values.h"
#include "combat/vehicles/jeep_pos_data.h"
#include "core/bezier.h"
#include "engine/audio/audio.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/log/debug.h"
#include "engine/math/mathf.h"
#include "engine/registry/type_builder.h"
#include "missions/runtime/mission.h"

using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

engine::Vector3 HelicopterPosData::pos() const {
  return transform()->position();
}

void HelicopterPosData::describe(engine::TypeBuilder<HelicopterPosData>& t) {
  using H = HelicopterPosData;
  t.field("ID", &H::ID)
      .field("dirHelicopter", &H::dirHelicopter)
      .field("offsetRotBody", &H::offsetRotBody)
      .field("ScaleSpeed", &H::ScaleSpeed)
      .field("tiempoSeccionNormalizada", &H::tiempoSeccionNormalizada)
      .field("length", &H::length)
      .field("IncludeInLoop", &H::IncludeInLoop);
}
ENGINE_TYPE(HelicopterPosData);

void HelicopterPathOnDraw::describe(engine::TypeBuilder<HelicopterPathOnDraw>& t) {
  t.field("TagToShowOnScene", &HelicopterPathOnDraw::TagToShowOnScene);
}
ENGINE_TYPE(HelicopterPathOnDraw);

namespace {
// Takes a parent ahead of its children, so hierarchy order is flight order. The path object itself
// becomes the first node if it carries the component.
void CollectNodes(Transform* t, std::vector<HelicopterPosData*>& out) {
  if (HelicopterPosData* n = t->gameObject()->GetComponent<HelicopterPosData>()) out.push_back(n);
  for (Transform* child : t->children()) CollectNodes(child, out);
}
}  // namespace

// On failure this returns before writing to a node or the curve, so after a failed rebuild the
// previous curve, start times and lap time stay in force.
bool HelicopterController::buildPath() {
  const size_t n = HelicopterDataPath.size();
  // The helicopter's sections are not weighted.
  std::vector<Vector3> points;
  points.reserve(n);
  for (const HelicopterPosData* node : HelicopterDataPath) points.push_back(node->pos());
  for (size_t i = 0; i + 1 < n; ++i)
    engine::Debug::Log("distance:" + std::to_string(Vector3::Distance(points[i], points[i + 1])));
  std::vector<float> lengths, starts;
  if (!vehicles::SectionTimes(points, std::vector<float>(n, 1.0f), lengths, starts)) return false;
  for (size_t i = 0; i < n; ++i) {
    if (i < lengths.size()) HelicopterDataPath[i]->length = lengths[i];
    HelicopterDataPath[i]->tiempoSeccionNormalizada = starts[i];
  }
  std::vector<Transform*> nodes;
  nodes.reserve(n);
  for (const auto& ref : InitialPath) nodes.push_back(ref.get());
  waypoints_bezier = Bezier::GetBezierCurve(nodes.front(), nodes, nodes.back(), false, true);
  normalizedtime = Bezier::CalculateNormalizedTimes(waypoints_bezier, distanceBezier);
  // With 60 units of curve and a Speed of 2 a lap lasts 30 seconds. A Speed changed in flight has
  // no effect until the next build.
  totaltime = distanceBezier / Speed;
  return true;
}

void HelicopterController::PosicionarHelicoptero() {
  engine::Debug::Log("posicionar Helicoptero");
  if (pathName.empty()) return;
  const std::string where = std::string(kPathsRoot) + "/" + pathName;
  engine::GameObject* path = engine::GameObject::Find(where);
  if (!path) {
    engine::Debug::LogError("helicopter: no path '" + where + "' in the level; it stays put");
    return;
  }
  // The node list holds plain pointers, so the node objects have to outlive the flight.
  HelicopterDataPath.clear();
  InitialPath.clear();
  CollectNodes(path->transform(), HelicopterDataPath);
  for (HelicopterPosData* node : HelicopterDataPath) InitialPath.emplace_back(node->transform());
  waypoints_bezier.clear();
  normalizedtime.clear();
  if (!buildPath()) {
    engine::Debug::LogError("helicopter: the path '" + where +
                            "' needs two nodes apart; it stays put");
    waypoints_bezier.clear();
    return;
  }
  Transform* first = InitialPath.front().get();
  transform()->setPosition(first->position());
  transform()->setLocalRotation(first->rotation());
  // Update eases on from actualTarget, not from the transform; without this seed the helicopter
  // would drift in from the old value.
  actualTarget = first->position();
}

void HelicopterController::RecalcularPath() {
  std::vector<HelicopterPosData*> kept;
  std::vector<engine::Ref<Transform>> keptObjects;
  // Both lists are filtered by the same index: buildPath measures sections from one and draws the
  // curve from the other, so entry i must be the same node in both.
  for (size_t i = 0; i < HelicopterDataPath.size(); ++i) {
    if (!HelicopterDataPath[i]->IncludeInLoop) continue;
    kept.push_back(HelicopterDataPath[i]);
    keptObjects.push_back(InitialPath[i]);
  }
  HelicopterDataPath = std::move(kept);
  InitialPath = std::move(keptObjects);
  // A loop that cannot be flown keeps the lap already flown.
  if (HelicopterDataPath.size() >= 2 && !buildPath())
    engine::Debug::LogError("helicopter: the loop of '" + pathName +
                            "' has no length; it keeps flying its first lap");
}

void HelicopterController::ActivarHelicoptero() {
  isActivo = true;
}

void HelicopterController::stop_helicopter() {
  if (engine::AudioSource* audio = myaudio.get()) audio->Stop();
}

void HelicopterController::start_audio() {
  if (engine::AudioSource* audio = myaudio.get()) {
    audio->volume = 0.5f;
    audio->Play();
  }
}

void HelicopterController::pause_audio() {
  if (engine::AudioSource* audio = myaudio.get()) audio->Pause();
}

void HelicopterController::start_helicopter_game() {
  if (engine::GameObject* smoke = humillo.get()) smoke->SetActive(false);
}

void HelicopterController::Update() {
  if (!isActivo) {
    if (engine::AudioSource* audio = myaudio.get(); audio && audio->isPlaying()) audio->Stop();
    return;
  }
  const float dt = engine::Time::deltaTime();
  if (!waypoints_bezier.empty()) {
    const IMission* sc = IMission::Current();
    // The lap clock stands still while the mission shows its canvas, but the easing below goes on,
    // so the helicopter settles toward its current point.
    if (!(sc && sc->isShowCanvas())) actualtime += dt;
    float t = actualtime / totaltime;
    if (t >= 1) {
      ++counterLoops;
      // A rebuild can change totaltime, on which t was based, so clock and t both restart at zero.
      // actualTarget is kept, which makes the helicopter glide to the new start instead of
      // jumping.
      if (counterLoops == 1) RecalcularPath();
      actualtime = 0;
      t = 0;
    }
    const int n = static_cast<int>(HelicopterDataPath.size());
    if (n >= 2) {
      // The last start time not above t wins: with starts 0, 0.3, 0.7 and 1, a t of 0.5 gives
      // index 1. The final node is left out so that idxFirstPoint + 1 exists.
      idxFirstPoint = 0;
      for (int i = 0; i + 1 < n; ++i)
        if (HelicopterDataPath[i]->tiempoSeccionNormalizada <= t) idxFirstPoint = i;
      const HelicopterPosData* from = HelicopterDataPath[idxFirstPoint];
      const HelicopterPosData* to = HelicopterDataPath[idxFirstPoint + 1];
      multiplierSpeed = engine::Mathf::Lerp(multiplierSpeed, to->ScaleSpeed, 0.5f * dt);
      // The factor scales the place on the curve, not the clock: at t 0.5 and factor 0.8 the curve
      // is read at 0.4, and the lap still takes totaltime.
      const float u = t * multiplierSpeed;
      finalTarget = Bezier::GetPositionInternal(waypoints_bezier, normalizedtime, u);
      actualTarget = Vector3::Lerp(actualTarget, finalTarget, 0.5f * dt);
      transform()->setLocalPosition(actualTarget);
      const float span = to->tiempoSeccionNormalizada - from->tiempoSeccionNormalizada;
      // The section was picked with t, but u can lie outside it: for the section 0.3 to 0.7 and u
      // 0.25 the raw value is -0.125, clamped to 0. A zero span takes the second node's rotation
      // and avoids the division.
      const float f =
          span > 0 ? engine::Mathf::Clamp01((u - from->tiempoSeccionNormalizada) / span) : 1;
      const Quaternion aim =
          Quaternion::Lerp(from->transform()->localRotation(), to->transform()->localRotation(), f);
      transform()->setLocalRotation(Quaternion::Lerp(transform()->localRotation(), aim, 2 * dt));
    }
  }
  // Sits outside the path block, so the rotor also turns on an active helicopter without a path.
  if (Transform* rotor = rotor_up.get()) rotor->Rotate(Vector3(0, -33, 0));
}

void HelicopterController::describe(engine::TypeBuilder<HelicopterController>& t) {
  using H = HelicopterController;
  t.field("isActivo", &H::isActivo)
      .field("pathName", &H::pathName)
      .field("Speed", &H::Speed)
      .field("spawnpos", &H::spawnpos)
      .field("rotor_up", &H::rotor_up)
      .field("myaudio", &H::myaudio)
      .field("humillo", &H::humillo)
      .method("PosicionarHelicoptero", &H::PosicionarHelicoptero)
      .method("ActivarHelicoptero", &H::ActivarHelicoptero)
      .method("stop_helicopter", &H::stop_helicopter)
      .method("start_audio", &H::start_audio)
      .method("pause_audio", &H::pause_audio)
      .method("start_helicopter_game", &H::start_helicopter_game)
      .method("slowmotion_ON", &H::slowmotion_ON)
      .method("slowmotion_OFF", &H::slowmotion_OFF)
      .method("audio_slowly_off", &H::audio_slowly_off);
}
ENGINE_TYPE(HelicopterController);
