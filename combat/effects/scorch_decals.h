#pragma once
// Scorch marks of missile and shell blasts on box-shaped level geometry: a flat four-cornered
// mesh laid on the face of a box collider that looks most toward the blast, pushed slightly off
// the surface, cut at the face's edges (the texture is cut with it, not squeezed) and textured
// with the scorch material. One module for every projectile that leaves them.
//
// Faces are numbered by the box's own axes: 0 forward (+z), 1 back (-z), 2 right (+x), 3 left
// (-x), 4 up (+y), 5 down (-y); -1 stands for no box. Quad sizes are in the box's local units, so
// a scaled box stretches its mark. Front faces wind clockwise seen from outside.
//
// A blast places two kinds of marks: one on the surface a missile struck (the decal object of its
// explosion, the child that carries the decal package's component), and one new object per box
// collider in a small sphere around the blast ("<projectile>_extra_decal_<i>"), each removing
// itself 5 s later.

#include <array>
#include <memory>
#include <string>

#include "engine/core/ref.h"
#include "engine/math/layer_mask.h"
#include "engine/math/vector.h"

namespace engine {
class BoxCollider;
class Collider;
class GameObject;
class Material;
}  // namespace engine

// The surface a shot struck, kept across frames.
struct StruckSurface {
  engine::Vector3 point;
  engine::Vector3 normal;
  engine::Ref<engine::Collider> collider;
};

struct DecalQuad {
  std::array<engine::Vector3, 4> vertices;
  std::array<int, 6> triangles{};
  std::array<engine::Vector2, 4> uvs;
};

class ScorchDecals {
 public:
  static constexpr int kNoBox = -1;
  static constexpr float kExtraDecalLifetime = 5;  // seconds a nearby-box mark stays

  // The quad on the face of `bc` whose world direction makes the smallest angle with `normal`
  // (ties keep the earlier face; a zero normal picks face 0), in the box's local space around
  // `point`; the face index. Without a box: the 2 x 2 quad of a lone decal object (local x-z
  // plane, facing +y) and kNoBox.
  static int CreateDecalPlane(const engine::Vector3& point, const engine::Vector3& normal,
                              const engine::Vector3& size, const engine::BoxCollider* bc,
                              float pushDistance, DecalQuad& quad);
  // The quad of a given face. Throws std::invalid_argument("Different quad...Cannot be!!!!") for
  // an index outside 0..5.
  static int CreateDecalPlane(const engine::Vector3& point, int closestNormal,
                              const engine::Vector3& size, const engine::BoxCollider& bc,
                              float pushDistance, DecalQuad& quad);
  // The face by position: the point of the box's world bounds closest to `point`, in the box's
  // local space, picks the axis it lies farthest along (y, then x, then z) and its side.
  static int closestNormalInBoundingBox(const engine::Vector3& point,
                                        const engine::BoxCollider& bc);
  // The box mesh of the collider in its local space: 8 corners and 12 outward triangles.
  static void buildPolyFromAAB(const engine::BoxCollider& bc,
                               std::array<engine::Vector3, 8>& vertices,
                               std::array<int, 36>& triangles);

  // The object of an explosion that becomes the struck-surface mark: the root or an active
  // descendant carrying the decal package's component; null without one.
  static engine::GameObject* FindDecalObject(engine::GameObject* explosion);
  // Lays `decal` on the struck surface: on the box face it hit, or, for any other collider, as
  // the flat quad turned to the hit normal.
  static void StruckSurfaceDecal(engine::GameObject& decal, const StruckSurface& hit,
                                 const std::shared_ptr<engine::Material>& material);
  // One mark per box collider overlapping the sphere on `layers` (an object counts only when
  // its first collider is a box), leaving `leftOut` alone; named after the projectile.
  static void NearbyBoxDecals(const engine::Vector3& center, float radius, engine::LayerMask layers,
                              const engine::GameObject& decal, const std::string& projectileName,
                              const std::shared_ptr<engine::Material>& material,
                              const engine::Collider* leftOut);
  // Removes the decal package's component once the marks are laid; the object keeps its mesh.
  static void RemoveDecalComponent(engine::GameObject& decal);
  // The push distance of the decal object's component (0 without one).
  static float PushDistanceOf(const engine::GameObject& decal);
};
