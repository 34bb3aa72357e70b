/*
 * Swaps the camera values of the cover point on the same object for its own and puts them back on
 * leave. Arrive saves the old values, Write sets the new ones on the cover point and passes them
 * to the player, and Leave calls Write again with the saved ones. Arrive and Leave must therefore
 * come in pairs.
 */
#include "missions/runtime/scripting/camera_smart_object.h"

#include "combat/player/player_control.h"
#include "combat/player/spawn_player_values.h"
#include "engine/core/game_object.h"
#include "engine/log/debug.h"
#include "engine/registry/type_builder.h"

void CameraSmartObject::Start() {
  spawnPoint_ = GetComponent<SpawnPlayerValues>();
}

void CameraSmartObject::Arrive(engine::GameObject* who) {
  PlayerControl* player = who ? who->GetComponent<PlayerControl>() : nullptr;
  // Stored even when null, so that a Leave after a failed Arrive restores nothing.
  player_ = player;
  if (!player) {
    engine::Debug::LogError("No player associated");
    return;
  }
  // Must come before Write, which overwrites these fields. A second Arrive without a Leave would
  // save this object's values as the originals.
  if (SpawnPlayerValues* spawn = spawnPoint_.get()) {
    defaultOffsetPlayer_ = spawn->defaultOffsetPlayer;
    defaultOffsetPlayer_zAim_ = spawn->defaultOffsetPlayerZ_Aim;
    fov_ = spawn->FoV;
    fovoffset_aim_ = spawn->OffsetFoVAim;
  }
  Write(OffsetPlayer, ZAimOffset, FOV, OffsetFOVAim);
  // Set only for a visitor with a player controller; the early return above leaves owner
  // untouched.
  owner = who;
}

void CameraSmartObject::Leave() {
  if (player_) Write(defaultOffsetPlayer_, defaultOffsetPlayer_zAim_, fov_, fovoffset_aim_);
  owner = nullptr;
}

void CameraSmartObject::Write(const engine::Vector3& offset, const engine::Vector3& zAim, float fov,
                              float fovAim) {
  SpawnPlayerValues* spawn = spawnPoint_.get();
  if (!spawn) {
    engine::Debug::LogError("CameraSmartObject '" + name() + "' is not on a cover point");
    return;
  }
  spawn->defaultOffsetPlayer = offset;
  spawn->defaultOffsetPlayerZ_Aim = zAim;
  spawn->FoV = fov;
  spawn->OffsetFoVAim = fovAim;
  // The player holds its own copy of these values, so a change to the cover point alone would not
  // reach it.
  if (PlayerControl* player = player_.get()) {
    player->defaultOffsetPlayerX = spawn->defaultOffsetPlayer.x;
    player->defaultOffsetPlayerY = spawn->defaultOffsetPlayer.y;
    player->defaultOffsetPlayerZ = spawn->defaultOffsetPlayer.z;
    player->ZoomCam = spawn->FoV;
    player->ZoomCamOffset = spawn->OffsetFoVAim;
  }
}

void CameraSmartObject::describe(engine::TypeBuilder<CameraSmartObject>& t) {
  using S = CameraSmartObject;
  t.base<SmartObject>()
      .field("OffsetPlayer", &S::OffsetPlayer)
      .field("ZAimOffset", &S::ZAimOffset)
      .field("FOV", &S::FOV)
      .field("OffsetFOVAim", &S::OffsetFOVAim);
}
ENGINE_TYPE(CameraSmartObject);
