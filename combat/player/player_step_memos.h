#pragma once
// What the player's step remembers from one frame to the next, so that a pose or a camera that
// holds still costs no trigonometry and no ray: each player holds its own (PlayerControl), and the
// memos go with it.

#include <cstdint>
#include <optional>

#include "engine/math/layer_mask.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace player_pose {

// The last conversion each way between Euler angles and rotations, given again for the same
// input (the same bits): keep one per place that converts, so that a still pose finds its own
// last answer.
class EulerMemo {
 public:
  const engine::Quaternion& Rotation(const engine::Vector3& e) {
    if (!haveRotation_ || !(e == angles_)) {
      angles_ = e;
      rotation_ = engine::Quaternion::Euler(e);
      haveRotation_ = true;
    }
    return rotation_;
  }
  const engine::Vector3& Angles(const engine::Quaternion& q) {
    if (!haveAngles_ || !(q == of_)) {
      of_ = q;
      anglesOf_ = q.eulerAngles();
      haveAngles_ = true;
    }
    return anglesOf_;
  }

 private:
  engine::Vector3 angles_;
  engine::Quaternion rotation_;
  bool haveRotation_ = false;
  engine::Quaternion of_;
  engine::Vector3 anglesOf_;
  bool haveAngles_ = false;
};

// The camera-collision ray's last question and the point it hit (none when it hit nothing),
// with the physics world's stamp it was asked under.
struct CameraRayMemo {
  bool valid = false;
  uint64_t stamp = 0;
  engine::Vector3 origin, direction;
  float length = 0;
  engine::LayerMask mask;
  std::optional<engine::Vector3> point;
};

// The player step's memos, one per place that converts or casts.
struct StepMemos {
  CameraRayMemo cameraRay;
  EulerMemo pivotLook;                         // the camera pivot's aim (player_camera.cpp)
  EulerMemo cameraShake;                       // the camera's shake rotation
  EulerMemo coverClamp;                        // the cover's angles the view limits start from
  EulerMemo weaponFrom, weaponTo, weaponBack;  // the weapon pose's blend (player_update.cpp)
};

}  // namespace player_pose
