#pragma once
// What the player's step remembers from one frame to the next, so that a pose or a camera that
// holds still costs no trigonometry and no ray, and an aim that stays on a soldier no look-up:
// each player holds its own (PlayerControl), and the memos go with it.

#include <cstdint>
#include <optional>

#include "engine/core/kept_component.h"
#include "engine/core/object.h"
#include "engine/math/layer_mask.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

class EnemyController;
namespace engine {
class Selectable;
}  // namespace engine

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

// The soldier the aim's ray found above the part it met (GetComponentInParent), with the way up
// it was found along: the part's object, then each parent's up to the soldier's (or up to the
// root when none was found), with their components' versions. The same part with the same way
// up, each object holding the components it held, has the same soldier above it.
struct AimEnemyMemo {
  static constexpr int kLevels = 12;
  int levels = 0;  // 0: nothing kept (or a way up longer than kLevels)
  engine::ObjectHandle way[kLevels];
  uint64_t versions[kLevels] = {};
  EnemyController* enemy = nullptr;
};

// A button's Selectable kept between frames (engine::KeptComponent), taken afresh when the button
// is another object.
struct ButtonMemo {
  engine::ObjectHandle of;
  engine::KeptComponent<engine::Selectable> selectable;
};

// The player step's memos, one per place that converts or casts.
struct StepMemos {
  CameraRayMemo cameraRay;
  AimEnemyMemo aimEnemy;                       // the soldier above the aim's hit
  ButtonMemo skipIntro;                        // the skip-intro button
  EulerMemo pivotLook;                         // the camera pivot's aim (player_camera.cpp)
  EulerMemo cameraShake;                       // the camera's shake rotation
  EulerMemo coverClamp;                        // the cover's angles the view limits start from
  EulerMemo weaponFrom, weaponTo, weaponBack;  // the weapon pose's blend (player_update.cpp)
};

}  // namespace player_pose
