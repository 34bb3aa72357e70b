#pragma once
// The campaign test's player: it plays a mission as a finger would, with the auto-play bot's aim
// and fire (SimulatePlayerIA::AimAndFire), but aims at every kind of live enemy of the current
// wave: soldiers (head first), drones, mechs, mutants, spiders and their breakable parts, laser
// and other scripted enemies, bosses and enemy vehicles, each at a collider whose hits damage it.
//
// It starts the mission after `initialStart` seconds, as the bot does. A few times a second it
// takes the best reachable aim point (the line from the camera meets that enemy first): the
// lowest rank (heads before bodies before limbs, bosses last), then the one nearest the screen
// centre; it fires only at a reachable point. With nothing reachable it keeps its aim on the best
// point it cannot reach yet, without firing, as a player waits for a soldier to rise from cover
// (down in its own cover, it fires at that point to rise and look).
// A target that loses no health for `stallTime` seconds of firing is passed over for a while (a
// part that takes no damage yet, a shield in the way).

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/math/vector.h"

namespace engine {
class Camera;
class Collider;
class Component;
}  // namespace engine
class PlayerControl;

namespace coverline::testing {

class CampaignPlayer : public engine::Behaviour {
 public:
  float initialStart = 8;  // seconds before it starts the mission
  float factor = 0.4f;     // the drag, as a share of the aim point's offset (the bot's)
  float stallTime = 3;     // seconds of firing without damage before a target is passed over
  float passOverTime = 8;  // how long a stalled target is passed over
  bool trace = false;      // writes each change of target and the player's life to stderr

  void Start() override;
  void Update() override;

  // What it aims at now ("" when nothing), and every enemy of the current wave the mission
  // still counts with its state, for a failing test's message.
  std::string Aiming() const;
  std::string WaveLeft() const;
  int shotsFired() const { return shots_; }

 private:
  struct Aim {
    engine::Ref<engine::Component> enemy;  // the enemy the hit damages (soldier, drone, jeep...)
    engine::Ref<engine::Collider> collider;
    // Lower first: a soldier's head, then its chest and belly, then its limbs; a boss after
    // every other enemy of the wave (its death can end the mission before they are down).
    int rank = 0;
  };
  struct PassedOver {
    engine::Ref<engine::Collider> collider;
    double until = 0;
  };

  engine::Routine<> BeginPlaying();
  const engine::Camera* Camera() const;
  const engine::Camera* DroneCamera() const;  // the drone's camera while the player flies it
  // Every collider of a live enemy of the current wave (or of an earlier wave still fighting)
  // that a hit damages now, with its rank.
  std::vector<Aim> Candidates() const;
  // Whether the line of fire toward `aim`'s collider meets that enemy first.
  bool Reachable(const Aim& aim) const;
  bool IsPassedOver(const engine::Collider* c) const;
  // Takes the best reachable target, and the best one out of reach to wait on.
  void Choose(const engine::Camera& cam, double now);
  static std::string Describe(const Aim& aim);
  // The bot's aim and fire at `point`, with the drift of a moving view or target taken up.
  bool AimAndFire(PlayerControl& player, const engine::Camera& cam, const engine::Vector3& point);
  // The drag that turns the view toward a point behind it.
  void TurnToward(PlayerControl& player, const engine::Camera& cam,
                  const engine::Vector3& point) const;
  // The health the enemy has left, summed over its parts; it falls as hits land.
  static float HealthLeft(const engine::Component* enemy);

  engine::Ref<PlayerControl> player_;
  bool playing_ = false;
  Aim current_;
  Aim waiting_;  // out of reach: aimed at without firing while nothing is reachable
  double lastChoice_ = -1;
  double lastReached_ = -1;  // when the line of fire last met the current target
  double firingSince_ = -1;
  float healthAtFiring_ = 0;
  std::vector<PassedOver> passedOver_;
  int shots_ = 0;
  engine::Vector3 lead_;  // px, the drift taken up
  engine::Ref<engine::Collider> leadFor_;
  double lastTrace_ = -1;
};

}  // namespace coverline::testing
