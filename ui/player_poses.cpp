/*
 * Prepares the character shown beside a mission's result, with all the work done once in Start.
 * The win pose clones the player's primary weapon under a reference point and then places itself
 * by its offsets; the lose pose takes over the model already below it and gives its animator
 * another controller. Both use the same camera framing, and the same recursive helper to put
 * models on the right layer.
 */
#include "ui/player_poses.h"

#include <string>

#include "combat/player/player_control.h"
#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/log/debug.h"
#include "engine/math/quaternion.h"
#include "engine/math/random.h"
#include "engine/platform/screen.h"
#include "engine/registry/type_builder.h"
#include "platform/ik/ik_solver.h"
#include "ui/menu_models/anim_character_menu.h"

namespace {
// A layer is set per object, so the whole tree is walked. The root must not be null.
void SetLayerBelow(engine::Transform* root, int layer) {
  root->gameObject()->setLayer(layer);
  for (int i = 0; i < root->childCount(); ++i) SetLayerBelow(root->GetChild(i), layer);
}
}  // namespace

void FrameResultPoseCamera(engine::Transform* cameraPos) {
  if (!cameraPos) return;
  // The casts keep the fraction: 1024 by 768 gives 1.333, where whole numbers would give 1.
  const float aspect =
      static_cast<float>(engine::Screen::width()) / static_cast<float>(engine::Screen::height());
  engine::Debug::Log("aspectRatio:" + std::to_string(aspect));
  engine::Vector3 p = cameraPos->localPosition();
  // At 4:3 this adds about -0.1, at 16:9 almost nothing, and at 2:1 about +0.05. The shift is
  // added to the current position, so a second call on the same camera would move it again.
  p.x += (1.7777f - aspect) * -0.1f / 0.444f;
  cameraPos->setLocalPosition(p);
}

void PlayerWinPose::Start() {
  if (SpawnWeapon && SpawnRef)
    if (const PlayerControl* player = engine::FindObjectOfType<PlayerControl>())
      if (engine::GameObject* weapon = player->weapon_object_primaria.get()) {
        Weapon = weapon;
        engine::GameObject* copy = engine::Instantiate(weapon, SpawnRef.get());
        // Only the position is reset; the copy's rotation and scale are left alone.
        copy->transform()->setLocalPosition(engine::Vector3());
        SetLayerBelow(copy->transform(), SpawnRef->gameObject()->layer());
      }
  engine::Transform* tr = transform();
  tr->setLocalPosition(LocalOffsetPosition);
  tr->setLocalRotation(engine::Quaternion::Euler(LocalOffsetRotation));
  tr->setLocalScale(LocalScale);
  FrameResultPoseCamera(CameraPos.get());
}

void PlayerWinPose::describe(engine::TypeBuilder<PlayerWinPose>& t) {
  t.field("SpawnWeapon", &PlayerWinPose::SpawnWeapon)
      .field("SpawnRef", &PlayerWinPose::SpawnRef)
      .field("LocalOffsetPosition", &PlayerWinPose::LocalOffsetPosition)
      .field("LocalOffsetRotation", &PlayerWinPose::LocalOffsetRotation)
      .field("LocalScale", &PlayerWinPose::LocalScale)
      .field("CameraPos", &PlayerWinPose::CameraPos);
}
ENGINE_TYPE(PlayerWinPose);

void PlayerLosePose::Start() {
  FrameResultPoseCamera(CameraPos.get());
  AnimCharacterMenu* model = GetComponentInChildren<AnimCharacterMenu>(true);
  // The menu behaviour and the hand IK go off before the controller changes, leaving the model to
  // the lose animation.
  if (model) model->setEnabled(false);
  if (HandIK* hand = GetComponentInChildren<HandIK>(true)) hand->setEnabled(false);
  animat = GetComponentInChildren<engine::Animator>(true);
  if (engine::Animator* animator = animat.get(); animator && animatorcontroller)
    animator->setRuntimeAnimatorController(animatorcontroller);
  if (model) {
    model->gameObject()->SetActive(true);
    model->transform()->setLocalEulerAngles(engine::Vector3());
    SetLayerBelow(transform(), gameObject()->layer());
  }
  // The whole-number range leaves out 3, giving 0, 1 or 2. It is set after the controller is
  // replaced, so the value reaches the controller that will play.
  if (engine::Animator* animator = animat.get())
    animator->SetFloat("idleLose", static_cast<float>(engine::Random::Range(0, 3)));
}

void PlayerLosePose::describe(engine::TypeBuilder<PlayerLosePose>& t) {
  t.field("CameraPos", &PlayerLosePose::CameraPos)
      .field("animatorcontroller", &PlayerLosePose::animatorcontroller);
}
ENGINE_TYPE(PlayerLosePose);
