#pragma once
// CanvasRenderer: what a widget of a canvas hands the canvas to draw when it builds its own
// geometry: a list of vertices, drawn four at a time as quads, and a material. Nothing is drawn
// headless; the vertices and the material are kept as state for whoever reads them back, until
// Clear() empties both. `cull` is the canvas's culling switch for this widget.

#include <memory>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"

namespace engine {

class Material;
template <class C>
class TypeBuilder;

struct UIVertex {
  Vector3 position{0, 0, 0};
  Vector3 normal{0, 0, 0};
  Vector4 tangent{0, 0, 0, 0};
  Color32 color{0, 0, 0, 0};
  Vector2 uv0{0, 0}, uv1{0, 0}, uv2{0, 0}, uv3{0, 0};
};

class CanvasRenderer : public Behaviour {
 public:
  bool cull = false;

  void SetVertices(std::vector<UIVertex> vertices) { vertices_ = std::move(vertices); }
  const std::vector<UIVertex>& vertices() const { return vertices_; }
  int vertexCount() const { return static_cast<int>(vertices_.size()); }
  void SetMaterial(std::shared_ptr<Material> material) { material_ = std::move(material); }
  Material* material() const { return material_.get(); }
  // Forgets the vertices and the material.
  void Clear();

  static void describe(TypeBuilder<CanvasRenderer>& t);

 private:
  std::vector<UIVertex> vertices_;
  std::shared_ptr<Material> material_;
};

}  // namespace engine
