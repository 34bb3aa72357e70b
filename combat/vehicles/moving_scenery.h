#pragma once
// Scenery that moves while the player stays put: an endless road whose segments are relaid ahead
// (AvanceForward), an endless train of cars gliding along a line of track points (TrainSystem),
// and an object stepping round obstacles toward a goal in short hops (CreatePath).

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/layer_mask.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace engine {
class Transform;
}

class AvanceForward : public engine::Behaviour {
 public:
  static constexpr size_t kMaxPositions = 151;

  float speed = 0.01f;
  engine::Vector3 direction;         // where the scenery moves
  engine::Vector3 desviacion_spawn;  // the holder's offset from this object
  float distancia_entre_segmentos = 40;
  std::vector<engine::Ref<engine::Transform>> segmentos;
  engine::Ref<engine::Transform> lastspawn;  // the laying point, made at start
  float margendistancia = 500;
  std::vector<engine::Vector3> lastPositionsSpawn;  // newest first

  void Start() override;
  void LateUpdate() override;
  // Relays a segment that fell behind to the laying point when the road ahead runs short.
  void CheckRoad();
  // Records the laying point's position.
  void RecordPosition();

  engine::Transform* holder() const { return holder_.get(); }

  static void describe(engine::TypeBuilder<AvanceForward>& t);

 private:
  engine::Ref<engine::Transform> holder_;
};

class TrainSystem : public engine::Behaviour {
 public:
  std::vector<engine::Ref<engine::Transform>> segmentos;  // the cars
  std::vector<engine::Ref<engine::Transform>> balls;      // the track points, in order
  std::vector<int> ball_assigned;                         // per car: the point it leaves from
  std::vector<float> porcentage;                          // per car: progress to the next point
  float speedForce = 1;
  std::vector<int> id_segmentos_out;  // cars that have left the line

  void Start() override;
  void Update() override;

  static void describe(engine::TypeBuilder<TrainSystem>& t);

 private:
  bool IsOut(int car) const;
  // The track point's pitch and yaw, each wrapped to 0..360, and a roll of 0: kept with the world
  // rotation they were read from, and read again only when that rotation changes (the points
  // stand still while each car asks for both of its points' angles at every frame).
  engine::Vector3 PointAngles(size_t point, const engine::Transform& t);
  struct KeptAngles {
    bool known = false;
    engine::Quaternion rotation;
    engine::Vector3 angles;
  };
  std::vector<KeptAngles> pointAngles_;
};

class CreatePath : public engine::Behaviour {
 public:
  static constexpr const char* kNoWay = "no encuentro camino";

  engine::Ref<engine::Transform> tr;      // the walking object
  engine::Ref<engine::Transform> Target;  // the goal
  engine::LayerMask hitLayers;            // what counts as an obstacle

  void Start() override;
  void Update() override;
  // Moves the marker one hop toward the goal, round an obstacle when it must.
  void Hop();

  engine::Transform* marker() const { return marker_.get(); }

  static void describe(engine::TypeBuilder<CreatePath>& t);

 private:
  engine::Ref<engine::Transform> marker_;
};
