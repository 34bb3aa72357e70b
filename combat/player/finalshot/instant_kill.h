#pragma once
// The instant-kill card's laser: from beside the player's camera it locks onto a soldier's head,
// trembling, and kills it after `timetoAction` seconds; then it removes itself.

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace engine {
class AudioSource;
class GameObject;
class Transform;
}  // namespace engine
class EnemyController;
class PlayerControl;

class InstantKill : public engine::Behaviour {
 public:
  static constexpr float kTremble = 0.2f;  // radius of the laser's tremble at the head

  engine::Ref<EnemyController> target;
  engine::Ref<engine::Transform> playercam;
  engine::Ref<engine::Transform> tr;
  engine::Ref<engine::GameObject> laser_line_obj;
  float timetoAction = 5;
  engine::Ref<PlayerControl> myplayer;
  engine::Ref<engine::AudioSource> myaudiosource;

  void Start() override;
  void Update() override;
  // Called by name: the kill.
  void Action();

  static void describe(engine::TypeBuilder<InstantKill>& t);
};
