#pragma once
// Shows a box collider of the level as a mesh: at start it gives the object's mesh filter (added
// when missing) the collider's box, and its renderer (likewise) receives no shadows.

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace engine {
class BoxCollider;
class MeshFilter;
class MeshRenderer;
}  // namespace engine

class DrawPolyFromBoxCollider : public engine::Behaviour {
 public:
  engine::Ref<engine::MeshFilter> _meshFilter;
  engine::Ref<engine::MeshRenderer> _renderer;
  engine::Ref<engine::BoxCollider> bc;  // the object's own box unless set

  void Start() override;
  // Builds the box mesh again (the level editor does on selection).
  void Build();

  static void describe(engine::TypeBuilder<DrawPolyFromBoxCollider>& t);
};
