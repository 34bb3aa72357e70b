/*
 * Turns the links of the current cover point into four arrows. SetPlayer and SetSpawn store the
 * inputs, Refresh recomputes each arrow's link, visibility and pose from them, and Update repeats
 * that every frame except while the player moves between covers. Refresh also leaves its result in
 * `active`, which ShowHUD later applies to the HUD's own object.
 */
#include "combat/player/input/movement_hud.h"

#include <array>

#include "combat/player/camera_player_links.h"
#include "combat/player/input/button_3d_spawn_move.h"
#include "combat/player/player_control.h"
#include "combat/player/spawn_player_values.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/registry/type_builder.h"
#include "engine/render/camera.h"

void MovementHUD::Awake() {
  auto take = [](const engine::Ref<Button3DSpawnMove>& arrow) {
    return arrow ? engine::Ref<engine::Transform>(arrow->transform())
                 : engine::Ref<engine::Transform>();
  };
  _back = take(Back);
  _fwd = take(Fwd);
  _left = take(Left);
  _right = take(Right);
}

void MovementHUD::SetPlayer(PlayerControl* p) {
  Player = p;
  for (Button3DSpawnMove* arrow : {Fwd.get(), Back.get(), Left.get(), Right.get()})
    if (arrow) arrow->Player = p;
}

// A null cover is allowed: the refresh then clears the links and hides the arrows.
void MovementHUD::SetSpawn(SpawnPlayerValues* sp) {
  CurrentSpawn = sp;
  sp_t = sp ? sp->transform() : nullptr;
  Refresh();
}

void MovementHUD::Refresh() {
  active = false;
  SpawnPlayerValues* sp = CurrentSpawn.get();
  PlayerControl* player = Player.get();
  using Dir = Button3DSpawnMove::SpawnDirection;
  const std::array<std::pair<Button3DSpawnMove*, Dir>, 4> arrows = {{{Fwd.get(), Dir::FWD},
                                                                     {Back.get(), Dir::BACK},
                                                                     {Left.get(), Dir::LEFT},
                                                                     {Right.get(), Dir::RIGHT}}};
  for (auto [arrow, dir] : arrows) {
    if (!arrow) continue;
    SpawnPlayerValues* link = nullptr;
    if (sp) {
      switch (dir) {
        case Dir::FWD:
          link = sp->nextSpawnPlayerFwd.get();
          break;
        case Dir::BACK:
          link = sp->nextSpawnPlayerBack.get();
          break;
        case Dir::LEFT:
          link = sp->nextSpawnPlayerLeft.get();
          break;
        case Dir::RIGHT:
          link = sp->nextSpawnPlayerRight.get();
          break;
      }
    }
    // Stored even when the arrow stays hidden; a null link clears the one left by the previous
    // cover.
    arrow->SP = link;
    bool shown = link && player && Button3DSpawnMove::LockOpen(*player, dir);
    if (shown) {
      // The arrow is posed before it is activated, so it does not appear at its old place.
      Place(*arrow, *link);
      active = true;
    }
    if (arrow->gameObject()->activeSelf() != shown) arrow->gameObject()->SetActive(shown);
  }
}

void MovementHUD::Place(Button3DSpawnMove& arrow, const SpawnPlayerValues& target) {
  engine::Transform* at = arrow.transform();
  engine::Vector3 world = target.transform()->position();
  if (engine::Transform* frame = Ref.get()) {
    engine::Vector3 local = frame->InverseTransformPoint(world);
    // Only the horizontal direction counts: a cover at local (3, 2, 4) becomes (3, 0, 4), and with
    // Radius 0.5 the arrow sits at (0.3, 0, 0.4).
    local.y = 0;
    at->setLocalPosition(local.normalized() * Radius);
  }
  CameraPlayerLinks* rig = CameraPlayerLinks::_instance;
  engine::Camera* main = rig ? rig->CamaraPlayerLocal_cam.get() : nullptr;
  engine::Camera* hud = HudCamera.get();
  // Without both cameras the arrow keeps its new position and its old rotation.
  if (!main || !hud) return;
  // The viewport position links the two cameras: the cover's place in the main view is mapped to
  // the same place in the HUD view.
  engine::Vector3 onHud = hud->ViewportToWorldPoint(main->WorldToViewportPoint(world));
  // Aiming one unit further along z keeps the target apart from the arrow's own position.
  at->LookAt(engine::Vector3(onHud.x, onHud.y, at->position().z + 1));
  at->Rotate(engine::Vector3(0, 0, -at->localEulerAngles().z));
}

void MovementHUD::Update() {
  if (!CurrentSpawn) return;
  // During a move the arrows stay as the last refresh left them.
  if (PlayerControl* player = Player.get(); player && player->isMovingBetweenSpawns) return;
  Refresh();
}

void MovementHUD::ShowHUD() {
  gameObject()->SetActive(active);
}

void MovementHUD::HideHUD() {
  gameObject()->SetActive(false);
}

void MovementHUD::describe(engine::TypeBuilder<MovementHUD>& t) {
  t.field("Radius", &MovementHUD::Radius)
      .field("Back", &MovementHUD::Back)
      .field("Fwd", &MovementHUD::Fwd)
      .field("Left", &MovementHUD::Left)
      .field("Right", &MovementHUD::Right)
      .field("Ref", &MovementHUD::Ref)
      .field("HudCamera", &MovementHUD::HudCamera);
}
ENGINE_TYPE(MovementHUD);
