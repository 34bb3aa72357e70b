#pragma once
// A second camera that draws the far range behind a first one, so that the first camera's depth
// range stays short: the first ends where the player's cover point says, this one begins there.

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace engine {
class Camera;
}

class SecondCameraClip : public engine::Behaviour {
 public:
  engine::Ref<engine::Camera> mycam;
  engine::Ref<engine::Camera> firstCamera;
  float ClipFar = 3000;

  void Start() override;
  void LateUpdate() override;

  static void describe(engine::TypeBuilder<SecondCameraClip>& t);
};
