/*
 * Turns a completed press on one arrow into a cover move of the player. The press only sets a
 * flag; the release tests it together with the player, a move in progress and the lock of the
 * arrow's direction, then calls the matching move. The flag is dropped at the end of each release,
 * whatever the outcome.
 */
#include "combat/player/input/button_3d_spawn_move.h"

#include "combat/player/player_control.h"
#include "combat/player/spawn_player_values.h"
#include "engine/core/game_object.h"
#include "engine/log/debug.h"
#include "engine/registry/type_builder.h"

bool Button3DSpawnMove::LockOpen(const PlayerControl& player, SpawnDirection direction) {
  switch (direction) {
    case SpawnDirection::FWD:
      return player.CanMovingToFwdSpawn();
    case SpawnDirection::BACK:
      return player.CanMovingToBackSpawn();
    case SpawnDirection::RIGHT:
      return player.CanMovingToRightSpawn();
    case SpawnDirection::LEFT:
      return player.CanMovingToLeftSpawn();
  }
  // Reached when the value matches no enumerator, for instance a Direction of 7: it counts as
  // locked, so the release starts no move.
  return false;
}

void Button3DSpawnMove::Start() {
  t = transform();
}

void Button3DSpawnMove::OnPointerDown(engine::PointerEventData&) {
  wasDown = true;
}

void Button3DSpawnMove::OnPointerUp(engine::PointerEventData&) {
  engine::Debug::Log(gameObject()->name() + " up!");
  PlayerControl* player = Player.get();
  // The null test must stay ahead of the two conditions that read through the pointer.
  if (wasDown && player && !player->isMovingBetweenSpawns && LockOpen(*player, Direction)) {
    switch (Direction) {
      case SpawnDirection::FWD:
        player->nextSpawnForward();
        break;
      case SpawnDirection::BACK:
        player->nextSpawnBack();
        break;
      case SpawnDirection::RIGHT:
        player->nextSpawnRight();
        break;
      case SpawnDirection::LEFT:
        player->nextSpawnLeft();
        break;
    }
  }
  wasDown = false;
}

void Button3DSpawnMove::describe(engine::TypeBuilder<Button3DSpawnMove>& t) {
  // These numbers repeat the enumerator values in the header, so both have to change together.
  engine::enum_names<SpawnDirection>({{"FWD", 0}, {"BACK", 1}, {"RIGHT", 2}, {"LEFT", 3}});
  t.field("Player", &Button3DSpawnMove::Player)
      .field("Direction", &Button3DSpawnMove::Direction)
      .field("SP", &Button3DSpawnMove::SP);
}
ENGINE_TYPE(Button3DSpawnMove);
