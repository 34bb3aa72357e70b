#pragma once
// A re-parenting marker: its object becomes a child of the configured parent on request. Path
// points and covers that carry one make their followers ride the carrying object.

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace engine {
class Transform;
}

class FollowPArent : public engine::Behaviour {
 public:
  engine::Ref<engine::Transform> _parent;

  // Makes this object a child of `_parent` at once, keeping its world pose (nothing without a
  // parent).
  void EnparentarNow();

  static void describe(engine::TypeBuilder<FollowPArent>& t);
};
