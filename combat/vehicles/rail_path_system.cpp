/*
 * Carries a train and its wagons along a curve through waypoints, timed by a clock. Starting
 * schedules Starting2, which samples the curve, lays the rails, builds a list of positions with
 * matching time fractions and places the vehicles. From then on Update turns countertime into a
 * fraction of counterTotal, and GetPositionInternal turns that fraction into a point on the curve.
 * The same fraction decides when updateSegmento moves a scenery segment ahead of the train.
 * Without a usable track the ride still becomes active, but nothing moves.
 */
#include "combat/vehicles/rail_path_system.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "combat/effects/combine_children.h"
#include "combat/player/player_control.h"
#include "core/bezier.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/log/debug.h"
#include "engine/math/quaternion.h"
#include "engine/registry/type_builder.h"
#include "engine/render/renderer.h"
#include "missions/runtime/mission.h"

namespace {
using engine::Quaternion;
using engine::Vector3;

// Bounds a blend share so that a long frame cannot carry an object past its target.
float Factor(float f) {
  return std::clamp(f, 0.0f, 1.0f);
}

// The look rotation along `dir`, or `fallback` when it has no length.
Quaternion Look(const Vector3& dir, const Quaternion& fallback) {
  // The limit applies to the squared length, so directions shorter than about 0.000001 use the
  // fallback.
  return dir.sqrMagnitude() > 1e-12f ? Quaternion::LookRotation(dir) : fallback;
}

// Where the first piece of each rail row looks from: far behind any level.
const Vector3 kRowStart{0, 0, -10000};
}  // namespace

void RailPathSystem::Start() {
  // A mission that is already assigned is kept.
  if (!myscenecontroller) myscenecontroller = IMission::Current();
}

void RailPathSystem::Starting(float tiempo) {
  Invoke("Starting2", tiempo);
}

void RailPathSystem::Starting2() {
  std::vector<Vector3> control;
  for (const auto& ref : pointsPath)
    if (const engine::Transform* p = ref.get()) control.push_back(p->position());
  if (control.size() < 2) {
    engine::Debug::LogWarning("RailPathSystem: a rail track needs two waypoints; nothing moves");
    StartWithoutTrack();
    return;
  }
  // The shared curve of the rides: doubled ends, or closed through the last point first.
  std::vector<Vector3> list;
  // For points A, B, C a loop gives C A B C A A, and an open track gives A A B C C.
  if (isLoop) {
    list.push_back(control.back());
    list.insert(list.end(), control.begin(), control.end());
    list.push_back(control.front());
    list.push_back(control.front());
  } else {
    list.push_back(control.front());
    list.insert(list.end(), control.begin(), control.end());
    list.push_back(control.back());
  }
  waypoints_final = Bezier::Sample(list);

  float total = 0;
  for (size_t i = 1; i < waypoints_final.size(); ++i)
    total += Vector3::Distance(waypoints_final[i - 1], waypoints_final[i]);
  // Written as a negation so that a NaN total is caught too. Every time below is divided by this
  // length.
  if (!(total > 0) || !std::isfinite(total)) {
    engine::Debug::LogWarning("RailPathSystem: the rail track has no length; nothing moves");
    waypoints_final.clear();
    StartWithoutTrack();
    return;
  }
  LayRails();

  // Timing lists: each position is paired with the time of the sample after it.
  TotalDistancePath = total;
  // Samples at distances 0, 10, 30 and 40 give positions 0, 10, 30 with times 0.25, 0.75 and 1;
  // the last sample itself is dropped.
  waypoints_finalB_pos.assign(waypoints_final.begin(), waypoints_final.end() - 1);
  waypoints_finalB_tsec.clear();
  waypoints_finalB_tsec.reserve(waypoints_finalB_pos.size());
  float along = 0;
  for (size_t k = 0; k + 1 < waypoints_final.size(); ++k) {
    along += Vector3::Distance(waypoints_final[k], waypoints_final[k + 1]);
    waypoints_finalB_tsec.push_back(along / total);
  }

  totalSegmentosSlice = TotalDistancePath / distanceUnitaria;
  countertime = OffsetPathInitial + kStartLead;
  // Converts the clock to a share of the ride, where 1 is the end of the track.
  const float t0 = countertime / counterTotal;

  engine::Transform* front = train.get();
  if (front) {
    // Start poses are set outright, because Update only eases from wherever the vehicles stand.
    front->setPosition(GetPositionInternal(t0));
    front->setRotation(
        Look(GetPositionInternal(t0 + desfasevagon) - front->position(), front->rotation()));
  }
  for (size_t k = 0; k < vagones.size(); ++k) {
    engine::Transform* wagon = vagones[k].get();
    if (!wagon) continue;
    // Wagon k trails by k + 1 gaps and looks at the vehicle in front. An empty slot is skipped but
    // still takes up its gap.
    wagon->setPosition(GetPositionInternal(t0 - static_cast<float>(k + 1) * desfasevagon));
    if (front) wagon->setRotation(Look(front->position() - wagon->position(), wagon->rotation()));
    front = wagon;
  }

  if (UpdateSegmentos) {
    // Six segments are laid in any case, before the check against the train's position begins.
    for (int i = 0; i < 6; ++i) updateSegmento();
    // Pre-place the segments up to the train; each slot is taken at most once, so a start past
    // the end of the track cannot hold the loop for ever.
    if (segmentos.size() > 1) {
      const int slots = static_cast<int>(std::floor(totalSegmentosSlice)) + 1;
      for (int placed = 6; placed < slots && SegmentBehind(t0); ++placed) updateSegmento();
    }
  }
  endOfTrackHit_ = false;
  stopOnFinishTime = 0;
  isActivo = true;
}

void RailPathSystem::StartWithoutTrack() {
  // Empty timing lists make Update stop before it moves anything, and a length of 0 makes
  // SegmentBehind answer false.
  waypoints_finalB_pos.clear();
  waypoints_finalB_tsec.clear();
  TotalDistancePath = 0;
  countertime = OffsetPathInitial + kStartLead;
  endOfTrackHit_ = false;
  stopOnFinishTime = 0;
  isActivo = true;
}

void RailPathSystem::LayRails() {
  for (const auto& ref : RailwayTemplate) {
    const engine::GameObject* tmpl = ref.get();
    engine::GameObject* railes = engine::GameObject::Create("railes");
    if (!tmpl) continue;
    const std::vector<engine::Renderer*> source =
        tmpl->GetComponentsInChildren<engine::Renderer>(true);
    Vector3 last = kRowStart;
    for (size_t i = 0; i + 1 < waypoints_final.size(); ++i) {
      const Vector3& at = waypoints_final[i];
      // Pieces sit on curve samples, so the real gap is the first one above the limit: samples 1
      // apart with a limit of 2.5 give a piece every 3 units.
      if (Vector3::Distance(at, last) <= distaceBetweenRailway) continue;
      engine::GameObject* piece =
          engine::Instantiate(tmpl, at, Look(last - at, Quaternion::identity()));
      piece->transform()->SetParent(railes->transform());
      const std::vector<engine::Renderer*> copies =
          piece->GetComponentsInChildren<engine::Renderer>(true);
      // Renderers are paired by index, which relies on a copy listing them in the template's
      // order; the shorter list ends the loop.
      for (size_t r = 0; r < copies.size() && r < source.size(); ++r) {
        copies[r]->lightmapIndex = source[r]->lightmapIndex;
        copies[r]->lightmapScaleOffset = source[r]->lightmapScaleOffset;
      }
      last = at;
    }
    // Added last, when the row already holds all its pieces.
    railes->AddComponent<CombineChildren>()->affectLightmap = true;
  }
}

// Gives the highest index whose time is at or before t, or 0 when there is none. The final entry
// is left out: for times 0.25, 0.75 and 1, both 0.8 and 1 give index 1.
int RailPathSystem::calculateIdFirst(float t) const {
  int id = 0;
  for (size_t i = 0; i + 1 < waypoints_finalB_tsec.size(); ++i)
    if (t >= waypoints_finalB_tsec[i]) id = static_cast<int>(i);
  return id;
}

Vector3 RailPathSystem::GetPositionInternal(float t) const {
  const size_t n = waypoints_finalB_tsec.size();
  if (n == 0 || waypoints_finalB_pos.size() < n) return Vector3::zero();
  if (n == 1) return waypoints_finalB_pos[0];
  // The last index whose entries up to it are all at or before t.
  size_t i = 0;
  while (i + 2 < n && waypoints_finalB_tsec[i + 1] <= t) ++i;
  if (waypoints_finalB_tsec[0] > t) i = 0;
  float f;
  // From t = 1 on the result is pinned to the last position, so a clock running past the end does
  // not extrapolate.
  if (t >= 1) {
    f = 1;
  } else if (t <= 0) {
    f = 0;
  } else {
    // With times 0.25, 0.75, 1 and positions 0, 10, 30, t = 0.9 falls in the second span: f is 0.6
    // and the result 22.
    const float span = waypoints_finalB_tsec[i + 1] - waypoints_finalB_tsec[i];
    // Coinciding samples share one time; taking f as 1 avoids dividing by zero.
    f = span != 0 ? (t - waypoints_finalB_tsec[i]) / span : 1;
  }
  return waypoints_finalB_pos[i] * (1 - f) + waypoints_finalB_pos[i + 1] * f;
}

bool RailPathSystem::SegmentBehind(float a) const {
  if (!(TotalDistancePath > 0)) return false;
  // d is the newest slot's share of the track. On 1000 units with slots of 50, slot 8 gives 0.4: a
  // train at 0.35 calls for the next segment, one at 0.3 does not.
  float d = static_cast<float>(lastSegmentoCounter) * distanceUnitaria / TotalDistancePath;
  // With the train at 0.95 and the newest slot at 0.05, d becomes 1.05 and the slot counts as
  // ahead. Without this it would seem far behind, and a segment would move every frame.
  if (d < 0.5f && a > 0.9f) d += 1;  // the slots have wrapped while the train nears the end
  return a - d > -0.06f;
}

void RailPathSystem::updateSegmento() {
  if (!UpdateSegmentos || segmentos.size() <= 1) return;
  lastSegmentoCounter += 1;
  // Slots run from 0 to the whole part of the slice count: at 20.4, slot 20 is followed by 0.
  if (static_cast<float>(lastSegmentoCounter) > totalSegmentosSlice) lastSegmentoCounter = 0;
  lastSegmentoMoved += 1;
  // Segments are taken in turn, so the one laid longest ago moves next. Both counters advance even
  // when the slot in the list is empty.
  if (lastSegmentoMoved >= static_cast<int>(segmentos.size())) lastSegmentoMoved = 0;
  engine::Transform* segment = segmentos[static_cast<size_t>(lastSegmentoMoved)].get();
  if (!segment) return;
  const float c = static_cast<float>(lastSegmentoCounter);
  const Vector3 at = GetPositionInternal(c * distanceUnitaria / TotalDistancePath);
  const Vector3 ahead = GetPositionInternal((c + 1) * distanceUnitaria / TotalDistancePath);
  segment->setPosition(at);
  segment->setRotation(Look(ahead - at, segment->rotation()));
}

void RailPathSystem::Update() {
  if (!isActivo) return;
  const float dt = engine::Time::deltaTime();
  if (IMission* sc = myscenecontroller.get()) {
    // Returning before the clock advances freezes the ride during a pause.
    if (sc->isPaused()) return;
    if (sc->estadoescena() == IMission::EstadosEscena::finalmision ||
        sc->estadoescena() == IMission::EstadosEscena::prefinal) {
      // Once the mission is ending, the train runs on for kRunAfterFinish seconds and then stops.
      stopOnFinishTime += dt;
      if (stopOnFinishTime > kRunAfterFinish) return;
    }
  }
  if (waypoints_finalB_tsec.empty()) return;  // no track to ride
  float a = countertime / counterTotal;
  if (SegmentBehind(a)) updateSegmento();

  if (a >= 1) {
    if (isLoop) {
      // The clock restarts at 0 and drops any surplus beyond the full lap.
      countertime = 0;
      a = 0;
    } else if (EndMissionOnFinalPath && !endOfTrackHit_) {
      // The end of an open track kills the player once per ride.
      IMission* sc = myscenecontroller.get();
      if (PlayerControl* player = sc ? sc->myplayercontrol() : nullptr) {
        // Set only once a player has been found, so the hit is tried again on later frames until
        // then.
        endOfTrackHit_ = true;
        player->ApplyDirectDamage(kEndOfTrackDamage, Vector3::zero(), Vector3::zero(),
                                  PlayerControl::origenDamage::destruible);
      }
    }
  }

  // A shorter ride eases faster: with counterTotal 100, e is 2, and a 0.02 s frame closes 8% of
  // the gap to the target position.
  const float e = 200 / counterTotal;
  engine::Transform* front = train.get();
  if (front) {
    const Vector3 p = GetPositionInternal(a);
    float ahead = a + dt;
    if (ahead >= 1) ahead -= 1;
    const Vector3 q = GetPositionInternal(ahead);
    front->setPosition(Vector3::Lerp(front->position(), p, Factor(e * 2 * dt)));
    front->setRotation(Quaternion::Lerp(
        front->rotation(), Look(q - front->position(), front->rotation()), Factor(e * 3 * dt)));
  }
  for (size_t k = 0; k < vagones.size(); ++k) {
    engine::Transform* wagon = vagones[k].get();
    if (!wagon) continue;
    float g = a - static_cast<float>(k + 1) * desfasevagon;
    // On a loop, a wagon behind the start rides the closing stretch: a train at 0.02 with a gap of
    // 0.05 puts it at 0.97.
    if (g < 0) g += 1;
    wagon->setPosition(
        Vector3::Lerp(wagon->position(), GetPositionInternal(g), Factor(e * 2 * dt)));
    // The vehicle in front has already moved this frame, so the wagon turns toward its new place.
    if (front)
      wagon->setRotation(Quaternion::Lerp(
          wagon->rotation(), Look(front->position() - wagon->position(), wagon->rotation()),
          Factor(e * 5 * dt)));
    front = wagon;
  }
  countertime += dt;
}

Vector3 RailPathSystem::InterpolatePosition(float t, const Vector3& p1, const Vector3& p2,
                                            const Vector3& p3, const Vector3& p4) {
  // Cubic Hermite blend: p1 and p2 are the ends, p3 and p4 the tangents there. At t = 0 it gives
  // p1, at 1 p2; at 0.5 the weights are 0.5, 0.5, 0.125 and -0.125.
  const float t2 = t * t, t3 = t2 * t;
  return p1 * (2 * t3 - 3 * t2 + 1) + p2 * (3 * t2 - 2 * t3) + p3 * (t3 - 2 * t2 + t) +
         p4 * (t3 - t2);
}

void RailPathSystem::describe(engine::TypeBuilder<RailPathSystem>& t) {
  using R = RailPathSystem;
  t.field("myscenecontroller", &R::myscenecontroller)
      .field("isActivo", &R::isActivo)
      .field("OffsetPathInitial", &R::OffsetPathInitial)
      .field("isLoop", &R::isLoop)
      .field("pointsPath", &R::pointsPath)
      .field("UpdateSegmentos", &R::UpdateSegmentos)
      .field("segmentos", &R::segmentos)
      .field("RailwayTemplate", &R::RailwayTemplate)
      .field("distaceBetweenRailway", &R::distaceBetweenRailway)
      .field("distanceUnitaria", &R::distanceUnitaria)
      .field("train", &R::train)
      .field("vagones", &R::vagones)
      .field("desfasevagon", &R::desfasevagon)
      .field("EndMissionOnFinalPath", &R::EndMissionOnFinalPath)
      .field("countertime", &R::countertime)
      .field("counterTotal", &R::counterTotal)
      .method("Starting2", &R::Starting2)
      .method("Starting", &R::Starting)
      .method("updateSegmento", &R::updateSegmento);
}
ENGINE_TYPE(RailPathSystem);
