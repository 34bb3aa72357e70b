/*
 * Copies bone poses from one skeleton to another through two parallel lists. Start builds the
 * lists and LateUpdate walks them by index, so entry i on one side must stand for the same bone as
 * entry i on the other.
 */
#include "combat/effects/mimic_skinned_mesh_renderer.h"

#include <algorithm>
#include <unordered_set>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/registry/type_builder.h"
#include "engine/render/renderer.h"

namespace {
// Appends, breadth first, every transform below the entries already listed.
void ExpandBelow(std::vector<engine::Ref<engine::Transform>>& list) {
  // The list grows while it is walked, so the size is read each time and an index is used:
  // appending may invalidate iterators.
  for (size_t i = 0; i < list.size(); ++i) {
    const engine::Transform* t = list[i].get();
    if (!t) continue;
    for (int c = 0; c < t->childCount(); ++c) list.emplace_back(t->GetChild(c));
  }
}
}  // namespace

// Pairs are built only in Start, so a reference set later does not change them.
void MimicSkinnedMeshRenderer::setReference(engine::SkinnedMeshRenderer* value) {
  reference = value;
}

void MimicSkinnedMeshRenderer::Start() {
  sortedSourceBones.clear();
  sortedTargetBones.clear();
  const engine::SkinnedMeshRenderer* source = reference.get();
  const auto* own = GetComponent<engine::SkinnedMeshRenderer>();
  // Both lists are already empty here, which leaves LateUpdate nothing to do.
  if (!source || !own || source->bones.size() != own->bones.size()) return;
  std::unordered_set<const engine::Transform*> sourceSet;
  for (const auto& b : source->bones)
    if (b) sourceSet.insert(b.get());
  for (size_t i = 0; i < source->bones.size(); ++i) {
    engine::Transform* s = source->bones[i].get();
    engine::Transform* t = own->bones[i].get();
    if (!s || !t || sourceSet.count(s->parent())) continue;
    sortedSourceBones.emplace_back(s);
    sortedTargetBones.emplace_back(t);
  }
  // Pairing by index relies on both hierarchies having their children in the same order.
  ExpandBelow(sortedSourceBones);
  ExpandBelow(sortedTargetBones);
}

void MimicSkinnedMeshRenderer::LateUpdate() {
  const size_t pairs = std::min(sortedSourceBones.size(), sortedTargetBones.size());
  for (size_t i = 0; i < pairs; ++i) {
    const engine::Transform* s = sortedSourceBones[i].get();
    engine::Transform* t = sortedTargetBones[i].get();
    if (!s || !t) continue;
    // Breadth-first order places a parent before the children appended from it; moving the parent
    // afterwards would shift them again.
    t->SetPositionAndRotation(s->position(), s->rotation());
    t->setLocalScale(s->localScale());
  }
}

void MimicSkinnedMeshRenderer::describe(engine::TypeBuilder<MimicSkinnedMeshRenderer>& t) {
  t.field("reference", &MimicSkinnedMeshRenderer::reference);
}
ENGINE_TYPE(MimicSkinnedMeshRenderer);
