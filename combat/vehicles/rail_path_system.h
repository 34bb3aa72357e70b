#pragma once
// The player's rail ride: a locomotive and its wagons run along a curve through the level's rail
// waypoints. At the start the rails are laid along the curve (one row per rail template, merged
// into a "railes" object) and, when the level has a pool of long track segments, the segments
// are moved ahead of the train so that a few of them look like an endless track. The mission
// build starts the ride; after the mission's final states the train runs 2.5 s more and stops.
// An open track may end the mission: the player dies when the train reaches its end.

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/vector.h"
#include "engine/registry/asset_ref.h"
#include "missions/runtime/mission.h"

namespace engine {
class Transform;
}

class RailPathSystem : public engine::Behaviour {
  template <class T>
  using RefList = std::vector<engine::Ref<T>>;

 public:
  // The clock starts this far past OffsetPathInitial.
  static constexpr float kStartLead = 6;
  // Frame time the train runs on once the mission reaches its final states.
  static constexpr float kRunAfterFinish = 2.5f;
  // The damage of the lethal end of an open track.
  static constexpr float kEndOfTrackDamage = 10000;

  MissionRef myscenecontroller;  // found at start when unset
  bool isActivo = false;        // the train moves only while set; the final shot clears it
  float OffsetPathInitial = 0;  // start value of the clock, before the lead
  bool isLoop = false;          // a closed track: the ride starts over at its end
  RefList<engine::Transform> pointsPath;  // the rail waypoints, in order

  // Built at the start.
  std::vector<engine::Vector3> waypoints_final;       // the sampled curve
  std::vector<engine::Vector3> waypoints_finalB_pos;  // the samples without the last
  std::vector<float> waypoints_finalB_tsec;           // length up to the next sample / total
  float TotalDistancePath = 0;

  bool UpdateSegmentos = false;          // move the track segments ahead of the train
  RefList<engine::Transform> segmentos;  // the pool of track segments
  std::vector<engine::AssetRef<engine::GameObject>> RailwayTemplate;  // one rail row each
  float distaceBetweenRailway = 1;  // spacing of the laid rail pieces
  int lastSegmentoMoved = 0;        // pool index of the segment moved last
  int lastSegmentoCounter = -1;     // track slot occupied last
  float totalSegmentosSlice = 100;  // track slots: TotalDistancePath / distanceUnitaria
  float distanceUnitaria = 40;      // length of one track segment

  engine::Ref<engine::Transform> train;  // the locomotive
  RefList<engine::Transform> vagones;    // the wagons, front to back
  float desfasevagon = 0.1f;             // spacing of the cars, in curve fraction
  bool EndMissionOnFinalPath = false;    // an open track kills the player at its end

  float countertime = 0;       // the ride clock, seconds
  float counterTotal = 40;     // clock value at the end of the curve
  float stopOnFinishTime = 0;  // time run since the mission reached its final states

  void Start() override;
  void Update() override;

  // Builds the curve, lays the rails, places the train and starts the ride. With fewer than two
  // waypoints or a curve of no length it logs a warning, lays nothing and moves nothing: the
  // ride is on with its clock at its start.
  void Starting2();
  // Starting2 by name after `tiempo` seconds.
  void Starting(float tiempo);
  // The track point at curve fraction t, from the timing lists (zero when they are empty).
  engine::Vector3 GetPositionInternal(float t) const;
  // Moves the next pool segment to the next track slot.
  void updateSegmento();
  // The last index, 0 .. count - 2, whose time entry is at or before t; 0 when none.
  int calculateIdFirst(float t) const;
  // Cubic Hermite point with end points p1, p2 and tangents p3, p4.
  static engine::Vector3 InterpolatePosition(float t, const engine::Vector3& p1,
                                             const engine::Vector3& p2, const engine::Vector3& p3,
                                             const engine::Vector3& p4);

  // Whether the lethal end of the track has struck in this ride.
  bool endOfTrackHit() const { return endOfTrackHit_; }

  static void describe(engine::TypeBuilder<RailPathSystem>& t);

 private:
  void StartWithoutTrack();
  void LayRails();
  // The track test: whether the slot counter lags the train at fraction a.
  bool SegmentBehind(float a) const;

  bool endOfTrackHit_ = false;
};
