#pragma once
// The common bullet trail: the visible streak of one shot, flying in a straight line from where it
// was launched to the point the shot hit. The shooter applies the damage; the trail only shows the
// shot. Bullet lines of enemy soldiers, turrets and the player use it.
//
// Flight: every frame while flying it moves along its facing by frame time x `speed`, except in
// the first frame after a launch (`counter` 0), and not at all while the mission is paused. With
// `IgnoreTimeScale` it keeps real-time pace in slow motion. It is not pulled back to the target:
// the frame that uses up the distance may leave it past the point. On arrival it sticks its arrow
// model (when it has one and an anchor), hides, leaves a bullet hole on the object it hit (with
// `GenerateBulletHole`), and is removed 1.5 s later (at once without a bullet streak): destroyed
// when `DestroyAutomatically`, else only deactivated so that its owner can launch it again. A
// relaunch recomputes target, distance and flags but keeps `counter` and `particlesStarted` as the
// last flight left them.
//
// Every optional part (particles, line object, streak, arrow) is skipped when absent.

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/layer_mask.h"
#include "engine/math/vector.h"

namespace engine {
class GameObject;
class ParticleSystem;
}  // namespace engine

class bulletTrailMove : public engine::Behaviour {
 public:
  // A streak is shown only for targets at least this far away.
  static constexpr float kMinStreakDistance = 3;
  // Seconds between hiding a trail that has a streak and removing it.
  static constexpr float kRemoveAfter = 1.5f;

  // --- template ---
  bool DestroyAutomatically = true;  // destroyed at the end, else deactivated for reuse
  bool ActiveOnStart = false;        // launched along its facing when created
  float speed = 200;                 // metres per second
  engine::Ref<engine::ParticleSystem> myparticles;  // travels with the trail, may be empty
  engine::LayerMask LayerHit;                       // layers of the launch along the facing
  float MaxDistance = 200;                          // length of that launch's ray
  engine::Ref<engine::GameObject> linerenderer;     // optional line object
  bool desparent_linerenderer = false;  // the line object stays detached, following the trail
  engine::Ref<engine::GameObject> bulletline;  // optional streak, for targets 3 m away or more
  bool GenerateBulletHole = true;              // leave a hole on the impact object at arrival
  bool IgnoreTimeScale = false;                // real-time pace during slow motion
  bool ModifyScaleOnMove = false;  // zero scale in the first frame, half the authored one after
  engine::Ref<engine::GameObject> flechaobj;  // optional arrow model stuck at arrival

  // --- set by the shooter before a launch ---
  engine::Vector3 targetpoint;
  engine::Vector3 targetNormal;
  engine::Ref<engine::GameObject> objimpact;  // what the shot hit, may be empty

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
  // Destroys the trail's object when DestroyAutomatically, else deactivates it.
  void destroy();

  static void describe(engine::TypeBuilder<bulletTrailMove>& t);

 private:
  void Arrive();
  void flecha_clavada();
  // A bullet hole for the hit object's surface at the target point, kept on a destructible.
  void bullethole();
  void FollowWithLine();
};
