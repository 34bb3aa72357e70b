#pragma once
// Makes the skinned mesh on its object follow the bone poses of another skinned mesh (a second
// skin over the same skeleton shape). When it starts it pairs the two bone lists: the reference's
// root bones (those whose parent is not one of its bones) with the bones at the same places of
// its own list, then every transform below them, level by level, on both sides. After every
// frame's animation each own bone takes its partner's world position, world rotation and local
// scale. Bone lists of different lengths are never paired, and the component then does nothing.

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace engine {
class SkinnedMeshRenderer;
class Transform;
}  // namespace engine

class MimicSkinnedMeshRenderer : public engine::Behaviour {
 public:
  engine::SkinnedMeshRenderer* Reference() const { return reference.get(); }
  void setReference(engine::SkinnedMeshRenderer* value);

  void Start() override;
  void LateUpdate() override;

  // The paired bones: source (the reference's side) and target, index by index.
  const std::vector<engine::Ref<engine::Transform>>& sourceBones() const {
    return sortedSourceBones;
  }
  const std::vector<engine::Ref<engine::Transform>>& targetBones() const {
    return sortedTargetBones;
  }

  static void describe(engine::TypeBuilder<MimicSkinnedMeshRenderer>& t);

 private:
  engine::Ref<engine::SkinnedMeshRenderer> reference;  // set on the scene object
  std::vector<engine::Ref<engine::Transform>> sortedSourceBones;
  std::vector<engine::Ref<engine::Transform>> sortedTargetBones;
};
