/*
 * Turns a box collider into a drawable mesh: Start finds or adds the components it needs and
 * settles which box to use before it calls Build, which can be called again by itself to refresh
 * the mesh.
 */
#include "combat/effects/draw_poly_from_box_collider.h"

#include <array>
#include <memory>
#include <vector>

#include "combat/effects/scorch_decals.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/registry/type_builder.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"

void DrawPolyFromBoxCollider::Start() {
  engine::GameObject* go = gameObject();
  _meshFilter = go->GetComponent<engine::MeshFilter>();
  if (!_meshFilter) _meshFilter = go->AddComponent<engine::MeshFilter>();
  _renderer = go->GetComponent<engine::MeshRenderer>();
  if (!_renderer) _renderer = go->AddComponent<engine::MeshRenderer>();
  _renderer->receiveShadows = false;
  if (!bc) bc = go->GetComponent<engine::BoxCollider>();
  Build();
}

void DrawPolyFromBoxCollider::Build() {
  engine::BoxCollider* box = bc.get();
  engine::MeshFilter* filter = _meshFilter.get();
  // Build can run before Start has set the filter, or on an object without a box; whatever mesh is
  // there then stays.
  if (!box || !filter) return;
  std::array<engine::Vector3, 8> vertices;
  std::array<int, 36> triangles;
  ScorchDecals::buildPolyFromAAB(*box, vertices, triangles);
  // The 36 indices form 12 triangles, two for each of the six faces, over 8 shared corners. A
  // rebuild swaps in a new mesh instead of editing the old one.
  auto mesh = std::make_shared<engine::Mesh>();
  mesh->SetVertices(std::vector<engine::Vector3>(vertices.begin(), vertices.end()));
  mesh->setTriangles(std::vector<int>(triangles.begin(), triangles.end()));
  filter->setMesh(std::move(mesh));
}

void DrawPolyFromBoxCollider::describe(engine::TypeBuilder<DrawPolyFromBoxCollider>& t) {
  using D = DrawPolyFromBoxCollider;
  t.field("_meshFilter", &D::_meshFilter)
      .field("_renderer", &D::_renderer)
      .field("bc", &D::bc)
      .method("Build", &D::Build);
}
ENGINE_TYPE(DrawPolyFromBoxCollider);
