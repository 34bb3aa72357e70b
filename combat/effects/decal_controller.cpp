#include "combat/effects/decal_controller.h"

#include <algorithm>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "engine/physics/physics.h"
#include "engine/registry/type_builder.h"
#include "engine/render/mesh.h"

using engine::Vector3;

namespace {
constexpr float kGroundRayLength = 100;
constexpr float kVertexRayLength = 20;
constexpr float kDirectLength = 0.05f;  // length factor per metre to the sun, direct mode
constexpr float kVertexLength = 0.25f;  // ... per-vertex mode
constexpr float kMinLength = 0.3f;
constexpr float kMaxLength = 1;
// A reference that moved less than this since the last ground ray stands still, and its ground
// is read again after this long.
constexpr float kStillDistance = 0.01f;
constexpr float kGroundRefresh = 0.25f;

// The horizontal unit direction from above `s` to the sun, and the distance between the two.
Vector3 SunDirection(const Vector3& s, const Vector3& sun, float& distance) {
  const Vector3 m(s.x, sun.y, s.z);
  const Vector3 f = sun - m;
  distance = f.magnitude();
  return distance > 0 ? f / distance : Vector3::zero();
}

// Turns the shadow along `f` and sets its length factor.
void Orient(engine::Transform* tr, const Vector3& f, float length) {
  if (f.sqrMagnitude() > 0) tr->setRotation(engine::Quaternion::LookRotation(f, Vector3::up()));
  const Vector3 scale = tr->localScale();
  tr->setLocalScale(Vector3(scale.x, scale.y, length));
}

// Orient(tr, f, length), then the shadow set at `at`: the place and the turn in one write (each
// is worked out from the parent alone, so neither depends on the other or on the scale).
void OrientAt(engine::Transform* tr, const Vector3& f, float length, const Vector3& at) {
  if (f.sqrMagnitude() > 0)
    tr->SetPositionAndRotation(at, engine::Quaternion::LookRotation(f, Vector3::up()));
  else
    tr->setPosition(at);
  const Vector3 scale = tr->localScale();
  tr->setLocalScale(Vector3(scale.x, scale.y, length));
}

float Fade(float footDistance, float multiplier) {
  return 1 - engine::Mathf::Clamp01(footDistance * multiplier);
}
}  // namespace

void DecalController::Start() {
  tr = transform();
  tr->SetParent(nullptr, true);
  if (!mymesh) mymesh = gameObject()->GetComponent<engine::MeshFilter>();
  if (!refSun) {
    engine::GameObject* sun = engine::GameObject::Find("refSun");
    if (!sun) {
      gameObject()->SetActive(false);
      return;
    }
    refSun = sun->transform();
  }
  if (updateVertices) {
    engine::MeshFilter* filter = mymesh.get();
    engine::Mesh* mesh = filter ? filter->mesh() : nullptr;
    bufVertices = mesh ? mesh->vertices() : std::vector<Vector3>{};
    if (refPie) bufColors.assign(bufVertices.size(), engine::Color(0, 0, 0, 1));
    UpdateMesh();
  }
}

void DecalController::SetMeshAlpha(float alpha) {
  engine::MeshFilter* filter = mymesh.get();
  engine::Mesh* mesh = filter ? filter->mesh() : nullptr;
  if (!mesh || alpha == lastAlpha_) return;
  lastAlpha_ = alpha;
  mesh->SetColors(std::vector<engine::Color>(mesh->vertexCount(), engine::Color(0, 0, 0, alpha)));
}

void DecalController::LateUpdate() {
  engine::Transform* ref = refPie ? refPie.get() : refCintura.get();
  if (!ref) {
    gameObject()->SetActive(false);
    setEnabled(false);
    return;
  }
  engine::Transform* self = tr ? tr.get() : transform();
  const engine::Transform* sun = refSun.get();
  if (!sun) return;
  const Vector3 from = ref->position() + Vector3::up();
  if (!GroundStale(from)) {
    // Standing still where the ground was last read: with none found there, or as a per-vertex
    // shadow whose mesh is as projected then, nothing changes.
    if (!haveGround_ || updateVertices) return;
  } else {
    const auto hit =
        engine::Physics::Raycast(from, Vector3::down(), kGroundRayLength, raycastLayers);
    readGround_ = true;
    rayFrom_ = from;
    rayAt_ = engine::Time::time();
    haveGround_ = hit.has_value();
    if (!hit) return;
    ground_ = hit->point;
    if (updateVertices) {
      self->setPosition(ground_);
      UpdateMesh();
      return;
    }
  }
  const Vector3 s = self->position();
  float sunDistance = 0;
  const Vector3 f = SunDirection(s, sun->position(), sunDistance);
  const float length = engine::Mathf::Clamp(kDirectLength * sunDistance, kMinLength, kMaxLength);
  const Vector3 ground = ground_ + Vector3(0, offset, 0);
  if (!refPie) {
    // A waist shadow in the direct mode lies on the ground under the waist, turned and
    // lengthened as a foot shadow, with neither shift nor fade.
    OrientAt(self, f, length, ground);
    return;
  }
  const Vector3 foot = refPie->position() + offsetrefPie;
  const float footDistance = Vector3::Distance(foot, s);
  const float height = std::max(0.0f, foot.y - s.y);
  OrientAt(self, f, length, ground + f * multiplierYFoot * height);
  SetMeshAlpha(Fade(footDistance, multiplierFoot));
}

bool DecalController::GroundStale(const Vector3& from) const {
  return !readGround_ || (from - rayFrom_).sqrMagnitude() > kStillDistance * kStillDistance ||
         engine::Time::time() - rayAt_ >= kGroundRefresh;
}

void DecalController::UpdateMesh() {
  if (!updateVertices) return;
  engine::Transform* ref = refPie ? refPie.get() : refCintura.get();
  engine::Transform* self = tr ? tr.get() : transform();
  const engine::Transform* sun = refSun.get();
  if (!ref || !sun) return;
  const Vector3 s = self->position();
  const Vector3 sunPos = sun->position();
  float sunDistance = 0;
  const Vector3 f = SunDirection(s, sunPos, sunDistance);
  Orient(self, f, engine::Mathf::Clamp(kVertexLength * sunDistance, kMinLength, kMaxLength));
  const bool foot = static_cast<bool>(refPie);
  Vector3 shift = Vector3::zero();
  float alpha = 1;
  if (foot) {
    const Vector3 footPos = refPie->position();
    shift = f * multiplierYFoot * (footPos.y - s.y);
    alpha = Fade(Vector3::Distance(footPos, s), multiplierFoot);
    if (bufColors.size() != bufVertices.size())
      bufColors.assign(bufVertices.size(), engine::Color(0, 0, 0, 1));
  }
  projected_.resize(bufVertices.size());
  for (size_t i = 0; i < bufVertices.size(); ++i) {
    const Vector3 w = self->TransformPoint(bufVertices[i]);
    const Vector3 toSun = sunPos - w;
    const float toSunLength = toSun.magnitude();
    const Vector3 u = toSunLength > 0 ? toSun / toSunLength : Vector3::up();
    // A vertex with no ground within reach keeps the place its template gives it.
    if (const auto hit = engine::Physics::Raycast(w + u, -u, kVertexRayLength, raycastLayers))
      projected_[i] = self->InverseTransformPoint(hit->point + Vector3(0, offset, 0) + shift);
    else
      projected_[i] = bufVertices[i];
    if (foot) bufColors[i] = engine::Color(0, 0, 0, alpha);
  }
  engine::MeshFilter* filter = mymesh.get();
  engine::Mesh* mesh = filter ? filter->mesh() : nullptr;
  if (!mesh) return;
  if (foot) mesh->SetColors(bufColors);
  mesh->SetVertices(projected_);
}

void DecalController::describe(engine::TypeBuilder<DecalController>& t) {
  using D = DecalController;
  t.field("mymesh", &D::mymesh)
      .field("raycastLayers", &D::raycastLayers)
      .field("refSun", &D::refSun)
      .field("refPie", &D::refPie)
      .field("refCintura", &D::refCintura)
      .field("offsetrefPie", &D::offsetrefPie)
      .field("offset", &D::offset)
      .field("multiplierFoot", &D::multiplierFoot)
      .field("multiplierYFoot", &D::multiplierYFoot)
      .field("updateVertices", &D::updateVertices)
      .method("UpdateMesh", &D::UpdateMesh);
}
ENGINE_TYPE(DecalController);
