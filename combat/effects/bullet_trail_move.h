#pragma once
// The common bullet trail: the visible streak of one shot, flying in a straight line from where it
// was launched to the point the shot hit (the flight is BulletTrailFlight's). The shooter applies
// the damage; the trail only shows the shot. Bullet lines of enemy soldiers, turrets, the support
// ally and the player, and the trails of the player's submachine-gun and drone shots use it.
//
// Two launches: toward a point the shooter gives (the trail turns to face it, and a target exactly
// 3 m away shows the streak), or along its own facing with a ray of `MaxDistance` against
// `LayerHit` that finds the target, its normal and the object hit (the trail keeps its facing,
// a target exactly 3 m away hides the streak; a miss flies to the point the caller set).
//
// On arrival it sticks its arrow model (when it has one and an anchor), hides, leaves a bullet
// hole of the hit object's surface (with `GenerateBulletHole`; a destructible shows it only with
// its chance `porcentageVisualizacionImpactos` and keeps it as its child when it says so), and
// sets off its explosion at the target. It is removed 1.5 s after arrival (at once without a
// streak): destroyed when `DestroyAutomatically`, else only deactivated so that its owner can
// launch it again.

#include "combat/effects/bullet_trail_flight.h"

class bulletTrailMove : public BulletTrailFlight {
 public:
  // --- template ---
  bool DestroyAutomatically = true;  // destroyed at the end, else deactivated for reuse
  bool ActiveOnStart = false;        // launched along its facing when it starts
  float MaxDistance = 200;           // length of the ray of the launch along the facing
  bool GenerateBulletHole = true;    // leave a hole on the impact object at arrival
  // Optional explosion behaviour (one that is an Explosion) set off at the target on arrival.
  engine::Ref<engine::Behaviour> Explosion;

  // --- set by the shooter before a launch, or by the launch along the facing ---
  engine::Vector3 targetNormal;
  engine::Ref<engine::GameObject> objimpact;  // what the shot hit, may be empty

  void Start() override;

  using BulletTrailFlight::StarMoving;
  // Launches along the trail's facing: a ray finds the target; on a miss `targetpoint` stays as
  // the caller set it and no impact object is kept. The streak shows for targets beyond 3 m.
  // When the trail is a child of another object its line object is switched off.
  void StarMoving();

  // Makes the arrow's anchor inside the object the shot hit, at the hit point (nothing when the
  // record names no object). Called before the launch when the trail has an arrow model.
  void UpdateFlechaTarget(const engine::RaycastHit& hit);

  // Destroys the trail's object when DestroyAutomatically, else deactivates it.
  void destroy() override;

  static void describe(engine::TypeBuilder<bulletTrailMove>& t);

 private:
  void Arrive() override;
  // A bullet hole for the hit object's surface at the target point.
  void bullethole();
};
