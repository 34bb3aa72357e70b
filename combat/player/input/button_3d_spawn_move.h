#pragma once
// One arrow of the movement HUD: a 3D arrow with a collider, drawn by the HUD camera, pointing at
// a neighbouring cover point. A tap (press and release on it) starts the cover move of its
// direction, but only while the player is not already moving between covers and that
// direction's side-move lock is open.

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/ui/event_data.h"

namespace engine {
class Transform;
}
class PlayerControl;
class SpawnPlayerValues;

class Button3DSpawnMove : public engine::Behaviour,
                          public engine::IPointerDownHandler,
                          public engine::IPointerUpHandler {
 public:
  enum class SpawnDirection : int { FWD = 0, BACK = 1, RIGHT = 2, LEFT = 3 };

  engine::Ref<PlayerControl> Player;
  SpawnDirection Direction = SpawnDirection::FWD;
  engine::Ref<SpawnPlayerValues> SP;  // the cover point it points at; set by the movement HUD
  engine::Ref<engine::Transform> t;   // its own transform, taken at start
  bool wasDown = false;

  // Whether the player's side-move lock of `direction` is open.
  static bool LockOpen(const PlayerControl& player, SpawnDirection direction);

  void Start() override;
  void OnPointerDown(engine::PointerEventData& e) override;
  void OnPointerUp(engine::PointerEventData& e) override;

  static void describe(engine::TypeBuilder<Button3DSpawnMove>& t);
};
