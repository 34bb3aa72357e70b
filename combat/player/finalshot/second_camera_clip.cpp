/*
 * Splits the view between two cameras at one depth. Start prepares both and then calls LateUpdate,
 * which sets the first camera's far plane from the player's cover point and copies the lens,
 * viewport, culling distances and on/off state to this one.
 */
#include "combat/player/finalshot/second_camera_clip.h"

#include "combat/player/player_control.h"
#include "combat/player/spawn_player_values.h"
#include "engine/core/game_object.h"
#include "engine/registry/type_builder.h"
#include "engine/render/camera.h"
#include "missions/runtime/mission.h"

void SecondCameraClip::Start() {
  mycam = GetComponent<engine::Camera>();
  engine::Camera* first = firstCamera.get();
  engine::Camera* mine = mycam.get();
  if (!first || !mine) {
    gameObject()->SetActive(false);
    setEnabled(false);
    return;
  }
  // Clearing depth alone keeps the colours already drawn, so the far picture stays behind the near
  // one.
  first->clearFlags = engine::CameraClearFlags::Depth;
  mine->cullingMask = first->cullingMask;
  first->useOcclusionCulling = false;
  mine->useOcclusionCulling = false;
  LateUpdate();
}

void SecondCameraClip::LateUpdate() {
  engine::Camera* first = firstCamera.get();
  engine::Camera* mine = mycam.get();
  if (!first || !mine) return;
  IMission* c = IMission::Current();
  PlayerControl* player = c ? c->myplayercontrol() : nullptr;
  // This has to come before the far plane is read below: a cover value of 35 ends the first camera
  // at 35 and starts this one there. Without a cover point the first camera keeps its own far
  // plane.
  if (SpawnPlayerValues* cover = player ? player->myspawnplayer.get() : nullptr)
    first->farClipPlane = cover->SecondCamera_ClipNear;
  mine->nearClipPlane = first->farClipPlane;
  mine->farClipPlane = ClipFar;
  mine->fieldOfView = first->fieldOfView;
  mine->rect = first->rect;
  mine->setEnabled(first->enabled());
  mine->layerCullDistances = first->layerCullDistances;
}

void SecondCameraClip::describe(engine::TypeBuilder<SecondCameraClip>& t) {
  t.field("firstCamera", &SecondCameraClip::firstCamera)
      .field("ClipFar", &SecondCameraClip::ClipFar);
}
ENGINE_TYPE(SecondCameraClip);
