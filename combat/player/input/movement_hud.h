#pragma once
// The movement HUD: four arrows drawn by a HUD camera, each pointing at one neighbouring cover
// point of the player's current cover (Fwd, Back, Left, Right). An arrow shows only while its
// cover point has that link and the player's side-move lock of that side is open; the locks are
// read again every frame, so an arrow appears or goes as its lock opens or closes. The shown
// arrows sit at `Radius` from the HUD centre in the direction of their cover seen in `Ref`'s
// frame, and turn towards where that cover appears on screen.

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine
class Button3DSpawnMove;
class PlayerControl;
class SpawnPlayerValues;

class MovementHUD : public engine::Behaviour {
 public:
  float Radius = 0.5f;
  engine::Ref<SpawnPlayerValues> CurrentSpawn;
  engine::Ref<Button3DSpawnMove> Back;
  engine::Ref<Button3DSpawnMove> Fwd;
  engine::Ref<Button3DSpawnMove> Left;
  engine::Ref<Button3DSpawnMove> Right;
  engine::Ref<engine::Transform> _back, _fwd, _left, _right;  // taken from the arrows on creation
  engine::Ref<engine::Transform> sp_t;                        // the current cover point
  engine::Ref<engine::Transform> Ref;  // its local frame gives the arrows their directions
  engine::Ref<PlayerControl> Player;
  bool active = false;  // at least one arrow is shown
  engine::Ref<engine::Camera> HudCamera;

  void Awake() override;
  void Update() override;

  void SetPlayer(PlayerControl* p);
  void SetSpawn(SpawnPlayerValues* sp);
  // Shows the HUD exactly when an arrow is shown.
  void ShowHUD();
  void HideHUD();

  static void describe(engine::TypeBuilder<MovementHUD>& t);

 private:
  // Shows or hides every arrow for the current cover point and the player's locks, placing the
  // shown ones.
  void Refresh();
  void Place(Button3DSpawnMove& arrow, const SpawnPlayerValues& target);
};
