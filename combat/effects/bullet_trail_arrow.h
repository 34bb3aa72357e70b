#pragma once
// The trail of the player's arrow shots. It flies like the common trail (BulletTrailFlight) and
// sticks its arrow model into what the shot hit. The arrow's damage travels with it: the anchor
// made before the launch gathers the hit records of a 0.1-m sphere at the hit point (against
// `LayerHit`), and on arrival they are applied in priority order through the area-damage routine,
// pushed along the arrow's flight and upward, and the soldiers are alarmed at the anchor. The trail
// is then hidden and deactivated (1.5 s later with a streak), but never before its damage routine
// has landed every record. An arrow trail without an arrow model applies no damage.

#include <vector>

#include "combat/effects/bullet_trail_flight.h"
#include "combat/player/weapon/hit_data.h"
#include "engine/core/routine.h"

class bulletTrailArrow : public BulletTrailFlight {
 public:
  // The sphere that gathers the arrow's hit records at the hit point.
  static constexpr float kHitRadius = 0.1f;

  // --- template ---
  float DamageToApply = 80;
  float multiplierForce = 1.5f;  // strength of the push on what the arrow hits

  // --- run time ---
  std::vector<HitData> myhitscollector;  // gathered at launch, applied on arrival
  engine::Vector3 DirectionArrow;        // unit vector from the hit point back to the launch

  // Makes the arrow's anchor inside the object the shot hit and gathers the arrow's hit records
  // there (nothing when the record names no object). Called before the launch when the trail has
  // an arrow model.
  void UpdateFlechaTarget(const engine::RaycastHit& hit);

  // Deactivates the trail, or does so when its damage routine ends if that still runs.
  void destroy() override;

  // The damage routine of the last arrival is running.
  bool applyingDamage() const { return !damage_.done(); }

  static void describe(engine::TypeBuilder<bulletTrailArrow>& t);

 private:
  void Arrive() override;
  void flecha_clavada();
  engine::Routine<> ApplyArrowDamage(std::vector<HitData> hits, engine::Vector3 push);

  engine::RoutineHandle damage_;
  bool removeWhenApplied_ = false;  // destroy came while the damage routine ran
};
