#pragma once
// The character poses beside the result screen: PlayerWinPose holds a copy of the player's
// weapon at its offsets, PlayerLosePose plays one of three idle-lose animations. Both frame
// their camera for the screen's aspect: screens narrower than 16:9 move it toward negative
// local x by (1.7777 - aspect) x 0.1 / 0.444. The mission controller switches the pose object
// of the result on.

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/vector.h"
#include "engine/registry/asset_ref.h"

namespace engine {
class Animator;
class AnimatorController;
class GameObject;
class Transform;
}  // namespace engine

// The framing shared by both poses.
void FrameResultPoseCamera(engine::Transform* cameraPos);

class PlayerWinPose : public engine::Behaviour {
 public:
  bool SpawnWeapon = false;
  engine::Ref<engine::GameObject> Weapon;  // the player's weapon that was copied
  engine::Ref<engine::Transform> SpawnRef;
  engine::Vector3 LocalOffsetPosition;
  engine::Vector3 LocalOffsetRotation;  // Euler angles
  engine::Vector3 LocalScale{1, 1, 1};
  engine::Ref<engine::Transform> CameraPos;

  void Start() override;

  static void describe(engine::TypeBuilder<PlayerWinPose>& t);
};

class PlayerLosePose : public engine::Behaviour {
 public:
  engine::Ref<engine::Transform> CameraPos;
  engine::Ref<engine::Animator> animat;  // the first animator below, found at start
  engine::AssetRef<engine::AnimatorController> animatorcontroller;

  void Start() override;

  static void describe(engine::TypeBuilder<PlayerLosePose>& t);
};
