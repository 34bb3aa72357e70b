#include "combat/effects/combine_children.h"

#include "engine/registry/type_builder.h"

// PLACEHOLDER: merging the pieces' meshes, the graphics level and the linked destructibles come
// with the mesh combining work; so far the group only records whether it stands combined.

void CombineChildren::UncombineChildrens() {
  combined_ = false;
}

void CombineChildren::ReCombineChildrenNow() {
  combined_ = true;
}

void CombineChildren::describe(engine::TypeBuilder<CombineChildren>& t) {
  t.method("UncombineChildrens", &CombineChildren::UncombineChildrens)
      .method("ReCombineChildrenNow", &CombineChildren::ReCombineChildrenNow);
}
ENGINE_TYPE(CombineChildren);
