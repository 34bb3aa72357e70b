/*
 * Builds flat scorch marks for explosions, cut to the sides of box colliders. The side nearest to
 * a normal is chosen, four corners are laid on it and clamped to the box in its local space, and
 * the caller moves them into the space of the object that shows the mesh: the decal's own for the
 * struck surface, the world for boxes nearby. A struck surface that is no box gets an uncut quad
 * turned to the hit normal.
 */
#include "combat/effects/scorch_decals.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "combat/effects/auto_destruction.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "platform/decals/decal_projector.h"

using engine::Vector2;
using engine::Vector3;

namespace {

// How one face's quad is laid out. The face axis carries the push; the two in-face axes carry
// the half sizes with a sign per vertex and are clamped to the box; u and v come from the
// in-face axes, mirrored where the face is seen from its other side.
struct FaceLayout {
  int axis;    // 0 x, 1 y, 2 z
  float push;  // +1 or -1: the side of the face along its axis
  int uAxis;   // in-face axis giving u
  int vAxis;   // in-face axis giving v
  std::array<float, 4> uSign;
  std::array<float, 4> vSign;
  bool flipU;
  bool flipV;
  std::array<int, 6> triangles;
};

// The row order is shared: the directions in CreateDecalPlane and the results of
// closestNormalInBoundingBox use the same indexes for +z, -z, +x, -x, +y, -y. In each triangle the
// cross product of the edges from its first corner points out of the box, so a changed sign or
// vertex order needs its triangles changed as well.
constexpr std::array<FaceLayout, 6> kFaces{{
    {2, +1, 0, 1, {-1, -1, 1, 1}, {-1, 1, -1, 1}, true, false, {0, 2, 1, 2, 3, 1}},
    {2, -1, 0, 1, {-1, -1, 1, 1}, {-1, 1, -1, 1}, false, false, {0, 1, 2, 2, 1, 3}},
    {0, +1, 2, 1, {1, 1, -1, -1}, {-1, 1, -1, 1}, true, false, {0, 2, 1, 2, 3, 1}},
    {0, -1, 2, 1, {1, 1, -1, -1}, {-1, 1, -1, 1}, false, false, {0, 1, 2, 1, 3, 2}},
    {1, +1, 0, 2, {-1, -1, 1, 1}, {1, -1, 1, -1}, true, true, {0, 2, 1, 2, 3, 1}},
    {1, -1, 0, 2, {-1, -1, 1, 1}, {1, -1, 1, -1}, false, false, {0, 1, 2, 2, 1, 3}},
}};

float& At(Vector3& v, int axis) {
  return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}
float At(const Vector3& v, int axis) {
  return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

// A 2 x 2 square in the xz plane facing +y, given in the decal's own space and not in a box's.
void DefaultQuad(DecalQuad& quad) {
  quad.vertices = {Vector3(-1, 0, 1), Vector3(-1, 0, -1), Vector3(1, 0, 1), Vector3(1, 0, -1)};
  quad.triangles = {0, 2, 1, 2, 3, 1};
  quad.uvs = {Vector2(0, 1), Vector2(0, 0), Vector2(1, 1), Vector2(1, 0)};
}

// The vertices come separately because callers may have moved them to another space; they must
// keep the quad's order, which its uvs and triangles refer to.
std::shared_ptr<engine::Mesh> MeshOf(const std::vector<Vector3>& vertices, const DecalQuad& quad) {
  auto mesh = std::make_shared<engine::Mesh>();
  mesh->SetVertices(vertices);
  mesh->SetUVs(std::vector<Vector2>(quad.uvs.begin(), quad.uvs.end()));
  mesh->setTriangles(std::vector<int>(quad.triangles.begin(), quad.triangles.end()));
  return mesh;
}

template <class T>
T* Ensure(engine::GameObject& go) {
  T* c = go.GetComponent<T>();
  return c ? c : go.AddComponent<T>();
}

}  // namespace

int ScorchDecals::CreateDecalPlane(const Vector3& point, const Vector3& normal, const Vector3& size,
                                   const engine::BoxCollider* bc, float pushDistance,
                                   DecalQuad& quad) {
  // Without a box the quad is in the decal's space, otherwise in the box's; the return value tells
  // the caller which case it has.
  if (!bc) {
    DefaultQuad(quad);
    return kNoBox;
  }
  const engine::Transform* t = bc->transform();
  const std::array<Vector3, 6> directions{t->forward(), -t->forward(), t->right(),
                                          -t->right(),  t->up(),       -t->up()};
  int face = 0;
  float best = Vector3::Angle(directions[0], normal);
  for (int i = 1; i < 6; ++i) {
    const float angle = Vector3::Angle(directions[static_cast<size_t>(i)], normal);
    // A tie keeps the earlier side. A zero normal, which NearbyBoxDecals passes when the closest
    // point is the centre itself, favours no side, so side 0 stays chosen.
    if (angle < best) {
      best = angle;
      face = i;
    }
  }
  return CreateDecalPlane(point, face, size, *bc, pushDistance, quad);
}

int ScorchDecals::CreateDecalPlane(const Vector3& point, int closestNormal, const Vector3& size,
                                   const engine::BoxCollider& bc, float pushDistance,
                                   DecalQuad& quad) {
  if (closestNormal < 0 || closestNormal > 5)
    throw std::invalid_argument("Different quad...Cannot be!!!!");
  const FaceLayout& f = kFaces[static_cast<size_t>(closestNormal)];
  const Vector3 p = bc.transform()->InverseTransformPoint(point);
  const Vector3 h = size * 0.5f;
  const Vector3 lo = bc.center() - bc.size() * 0.5f;
  const Vector3 hi = bc.center() + bc.size() * 0.5f;
  for (size_t i = 0; i < 4; ++i) {
    Vector3 v = p;
    At(v, f.axis) += f.push * pushDistance;
    for (auto [axis, sign] : {std::pair{f.uAxis, f.uSign[i]}, std::pair{f.vAxis, f.vSign[i]}}) {
      float& c = At(v, axis);
      // std::clamp needs a box size that is not negative. With a box from -1 to 1, p.x = 0.8 and
      // size.x = 1, the corners land at 0.3 and at 1 instead of 1.3. The face axis is not clamped,
      // so the push can lift the mark off the box.
      c = std::clamp(c + sign * At(h, axis), At(lo, axis), At(hi, axis));
    }
    const Vector3 e = v - p;
    // Dividing by the full size, not the clamped width, cuts the image at the edge instead of
    // squeezing it: the corners above get u = 0 and 0.7 before any mirroring. The size must not be
    // 0 on the in-face axes.
    const float u = At(e, f.uAxis) / At(size, f.uAxis) + 0.5f;
    const float w = At(e, f.vAxis) / At(size, f.vAxis) + 0.5f;
    quad.vertices[i] = v;
    quad.uvs[i] = Vector2(f.flipU ? 1 - u : u, f.flipV ? 1 - w : w);
  }
  quad.triangles = f.triangles;
  return closestNormal;
}

int ScorchDecals::closestNormalInBoundingBox(const Vector3& point, const engine::BoxCollider& bc) {
  const Vector3 q = bc.transform()->InverseTransformPoint(bc.ClosestPointOnBounds(point));
  const float ax = std::fabs(q.x), ay = std::fabs(q.y), az = std::fabs(q.z);
  // The largest coordinate picks the axis and its sign the side, with 0 counted as positive: (0.2,
  // 0.5, -0.3) gives 4. On a tie x wins over y, and z over both.
  if (ay > std::max(ax, az)) return q.y >= 0 ? 4 : 5;
  if (ax > az) return q.x >= 0 ? 2 : 3;
  return q.z >= 0 ? 0 : 1;
}

void ScorchDecals::buildPolyFromAAB(const engine::BoxCollider& bc, std::array<Vector3, 8>& vertices,
                                    std::array<int, 36>& triangles) {
  const Vector3 m = bc.center();
  const Vector3 e = bc.size() * 0.5f;
  const float a = e.x, b = e.y, c = e.z;
  // The corner numbers are bit patterns: 1 stands for +y, 2 for +x and 4 for -z, so corner 5 is
  // (-a, b, -c) from the centre. The triangles come in pairs, one pair for each side, wound to
  // face outward.
  vertices = {m + Vector3(-a, -b, c), m + Vector3(-a, b, c),   m + Vector3(a, -b, c),
              m + Vector3(a, b, c),   m + Vector3(-a, -b, -c), m + Vector3(-a, b, -c),
              m + Vector3(a, -b, -c), m + Vector3(a, b, -c)};
  triangles = {0, 2, 1, 2, 3, 1, 4, 5, 6, 6, 5, 7, 0, 5, 4, 0, 1, 5,
               2, 6, 3, 3, 6, 7, 0, 4, 6, 0, 6, 2, 1, 7, 5, 1, 3, 7};
}

engine::GameObject* ScorchDecals::FindDecalObject(engine::GameObject* explosion) {
  if (!explosion) return nullptr;
  auto* projector = explosion->GetComponentInChildren<DecalProjector>(false);
  return projector ? projector->gameObject() : nullptr;
}

float ScorchDecals::PushDistanceOf(const engine::GameObject& decal) {
  const auto* projector = decal.GetComponent<DecalProjector>();
  // Without a projector the mark gets no distance from the surface, so the decals have to be built
  // before RemoveDecalComponent runs.
  return projector ? projector->PushDistance() : 0;
}

void ScorchDecals::StruckSurfaceDecal(engine::GameObject& decal, const StruckSurface& hit,
                                      const std::shared_ptr<engine::Material>& material) {
  engine::Transform* dt = decal.transform();
  const engine::Collider* collider = hit.collider.get();
  // The pose comes first, because the up direction and the conversion to local positions below
  // depend on it.
  dt->SetPositionAndRotation(
      hit.point, collider ? collider->transform()->rotation() : engine::Quaternion::identity());
  auto* renderer = Ensure<engine::MeshRenderer>(decal);
  renderer->shadowCastingMode = engine::ShadowCastingMode::Off;
  const float push = PushDistanceOf(decal);
  const auto* box = dynamic_cast<const engine::BoxCollider*>(collider);
  DecalQuad quad;
  std::vector<Vector3> vertices;
  if (CreateDecalPlane(hit.point, hit.normal, dt->lossyScale(), box, push, quad) == kNoBox) {
    // The flat quad faces its local +y: turn that up to the hit normal, keeping the struck
    // object's roll, and stand it off the surface by the push distance.
    if (hit.normal.sqrMagnitude() > 0) {
      const Vector3 n = hit.normal.normalized();
      dt->SetPositionAndRotation(hit.point + n * push,
                                 engine::Quaternion::FromToRotation(dt->up(), n) * dt->rotation());
    }
    vertices.assign(quad.vertices.begin(), quad.vertices.end());
  } else {
    const engine::Transform* bt = box->transform();
    // From box space to world and back into decal space, so that the decal's own transform puts
    // the corners on the box again.
    for (const Vector3& v : quad.vertices)
      vertices.push_back(dt->InverseTransformPoint(bt->TransformPoint(v)));
  }
  renderer->setSharedMaterial(material);
  Ensure<engine::MeshFilter>(decal)->setMesh(MeshOf(vertices, quad));
  renderer->setEnabled(true);
}

void ScorchDecals::NearbyBoxDecals(const Vector3& center, float radius, engine::LayerMask layers,
                                   const engine::GameObject& decal,
                                   const std::string& projectileName,
                                   const std::shared_ptr<engine::Material>& material,
                                   const engine::Collider* leftOut) {
  const std::vector<engine::Collider*> found =
      engine::Physics::OverlapSphere(center, radius, layers);
  const Vector3 size = decal.transform()->lossyScale();
  const float push = PushDistanceOf(decal);
  for (size_t i = 0; i < found.size(); ++i) {
    if (found[i] == leftOut) continue;
    const auto* box =
        dynamic_cast<const engine::BoxCollider*>(found[i]->GetComponent<engine::Collider>());
    if (!box) continue;
    const Vector3 q = box->ClosestPointOnBounds(center);
    const Vector3 toCenter = center - q;
    // The normal points from the box to the centre, so the side that best faces the explosion is
    // marked.
    const Vector3 n = toCenter.sqrMagnitude() > 0 ? toCenter.normalized() : Vector3::zero();
    DecalQuad quad;
    CreateDecalPlane(q, n, size, box, push, quad);
    // The number is the index in the search result, so skipped colliders leave gaps: 0 and 2 when
    // the second of three is left out.
    engine::GameObject* mark =
        engine::GameObject::Create(projectileName + "_extra_decal_" + std::to_string(i));
    auto* renderer = mark->AddComponent<engine::MeshRenderer>();
    auto* filter = mark->AddComponent<engine::MeshFilter>();
    // No reference to the mark is kept here, so it carries its own timer.
    mark->AddComponent<AutoDestruction>()->timetodestroy = kExtraDecalLifetime;
    // The mark stands at the origin, unturned and unscaled: its vertices are world positions.
    std::vector<Vector3> vertices;
    const engine::Transform* bt = box->transform();
    for (const Vector3& v : quad.vertices) vertices.push_back(bt->TransformPoint(v));
    filter->setMesh(MeshOf(vertices, quad));
    renderer->setSharedMaterial(material);
  }
}

void ScorchDecals::RemoveDecalComponent(engine::GameObject& decal) {
  // Only the projector goes; the object and the mesh built on it stay.
  if (auto* projector = decal.GetComponent<DecalProjector>()) engine::Destroy(projector);
}
