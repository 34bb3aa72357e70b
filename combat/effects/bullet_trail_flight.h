#pragma once
// The flight shared by the common bullet trail and the arrow trail: launched toward a point, the
// trail moves every frame along its facing by frame time x `speed`, except in the first frame
// after a launch (`counter` 0), and not at all while the mission is paused. With
// `IgnoreTimeScale` it keeps real-time pace in slow motion. It is not pulled back to the target:
// the frame that uses up the distance may leave it past the point, and then it arrives (what it
// does there is each trail's own). A streak (`bulletline`) shows only for targets at least 3 m
// away. After arrival the trail hides and is removed 1.5 s later (at once without a streak).
// A relaunch recomputes target, distance and flags but keeps `counter` and `particlesStarted` as
// the last flight left them.
//
// Every optional part (particles, line object, streak, arrow model) is skipped when absent.

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/layer_mask.h"
#include "engine/math/vector.h"

namespace engine {
class GameObject;
class ParticleSystem;
struct RaycastHit;
}  // namespace engine

class BulletTrailFlight : public engine::Behaviour {
 public:
  // The streak is shown only for targets at least this far away.
  static constexpr float kMinStreakDistance = 3;
  // Seconds between hiding a trail that has a streak and removing it.
  static constexpr float kRemoveAfter = 1.5f;

  // --- template ---
  float speed = 200;                                // metres per second
  engine::Ref<engine::ParticleSystem> myparticles;  // travels with the trail, may be empty
  engine::LayerMask LayerHit;                       // what the trail's own queries look for
  engine::Ref<engine::GameObject> linerenderer;     // optional line object
  bool desparent_linerenderer = false;  // the line object stays detached, following the trail
  engine::Ref<engine::GameObject> bulletline;  // optional streak, for targets 3 m away or more
  bool IgnoreTimeScale = false;                // real-time pace during slow motion
  bool ModifyScaleOnMove = false;  // zero scale in the first frame, half the authored one after
  engine::Ref<engine::GameObject> flechaobj;  // optional arrow model stuck at arrival

  // --- set by the shooter before a launch ---
  engine::Vector3 targetpoint;

  // --- run time ---
  bool isActive = false;  // flying
  float DistanceBet = 0;  // metres still to fly
  engine::Vector3 initialpoint, lastpos;
  int counter = 0;  // 0 until the end of the first flying frame, then 1
  bool particlesStarted = false;
  engine::Vector3 initialScale;
  engine::Ref<engine::GameObject> parentarrow;  // anchor of the arrow inside the hit object

  void Awake() override;
  void Update() override;

  // Launches toward a world point: the trail turns to face it. The streak and the particles show
  // only when the point is 3 m away or more.
  void StarMoving(const engine::Vector3& target);

  // End of the flight: stops, hides its parts and schedules `destroy`.
  void hide();
  // Removes the trail after its flight (each trail says how).
  virtual void destroy() = 0;

  static void describe(engine::TypeBuilder<BulletTrailFlight>& t);

 protected:
  // The step that uses up the distance.
  virtual void Arrive() = 0;
  // A new empty anchor inside the object a shot hit, at the hit point; false (and no anchor)
  // when the record names no object.
  bool MakeArrowAnchor(const engine::RaycastHit& hit);
  // Puts the arrow model into its anchor, keeping its world pose, at the anchor's origin; false
  // without an arrow model or an anchor.
  bool PlaceArrow();
  void FollowWithLine();
};
