/*
 * Attaches the component's transform to `_parent` only when EnparentarNow is called; registering
 * that method with the type builder exposes it by name.
 */
#include "core/follow_parent.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/registry/type_builder.h"

void FollowPArent::EnparentarNow() {
  if (engine::Transform* p = _parent.get()) transform()->SetParent(p, true);
}

void FollowPArent::describe(engine::TypeBuilder<FollowPArent>& t) {
  t.field("_parent", &FollowPArent::_parent).method("EnparentarNow", &FollowPArent::EnparentarNow);
}
ENGINE_TYPE(FollowPArent);
