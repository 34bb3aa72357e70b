/*
 * Runs a timed cycle through Invoke: Activar opens a morph, Update drives MergeMesh on each frame
 * while isActivo is set, and the step that reaches the end clears the flag and schedules Reset,
 * which schedules Activar again. Start has to run first, since it makes the working mesh that
 * MergeMesh writes to. Porcentage is the clock they share; it goes back to zero when a morph
 * opens.
 */
#include "combat/special_enemies/mutant/morph_geometry.h"

#include <algorithm>
#include <memory>
#include <string>

#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/log/debug.h"
#include "engine/registry/type_builder.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"

using engine::Vector3;

void MorphGeometry::Start() {
  if (engine::SkinnedMeshRenderer* r = meshRenderer.get()) {
    // The renderer's mesh is copied, so the morph writes its vertices to this object's own mesh
    // and not to one that other renderers may share.
    if (engine::Mesh* shared = r->sharedMesh.get())
      meshf_ = engine::AssetRef<engine::Mesh>(std::make_shared<engine::Mesh>(*shared));
    mymaterial_ = r->material();
  }
  anim_ = gameObject()->GetComponent<engine::Animator>();
  Porcentage = 0;
  if (anim_) anim_->SetBool("preStartOk", true);
  Invoke("Activar", 3);
}

void MorphGeometry::Update() {
  if (isActivo) MergeMesh();
}

void MorphGeometry::Activar() {
  if (anim_) anim_->SetBool("zombie", true);
  Invoke("ChangeIdleId", 1.5f);
  Porcentage = 0;
  isActivo = true;
}

void MorphGeometry::ChangeIdleId() {
  if (!anim_) return;
  anim_->SetFloat("idleID", 1.5f);
  anim_->SetBool("zombie", false);
}

// Only the animator goes back here; the first shape returns with the first step of the next morph.
void MorphGeometry::Reset() {
  if (anim_) {
    anim_->SetBool("zombie", false);
    anim_->SetFloat("idleID", 0);
  }
  Invoke("Activar", 3);
}

bool MorphGeometry::Blend(const std::vector<Vector3>& a, const std::vector<Vector3>& b, float w,
                          std::vector<Vector3>& out) {
  w = std::clamp(w, 0.0f, 1.0f);
  out.assign(a.size(), Vector3(0, 0, 0));
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) out[i] = a[i] * (1 - w) + b[i] * w;
  return a.size() == b.size();
}

void MorphGeometry::MergeMesh() {
  Porcentage += engine::Time::deltaTime();
  const float t = TimeToMorph > 0 ? Porcentage / TimeToMorph : 1;
  // The step that ends the morph still runs to the bottom, so the final shape and scale get
  // applied.
  if (t >= 1) {
    isActivo = false;
    Invoke("Reset", 5);
  }
  // Example with EscalaAdicionalFinal 1 and no keys: halfway, at 1 s of 2, t is 0.5 and the scale
  // 1.5.
  const float a = CurveMorphing.keys.empty() ? t : CurveMorphing.Evaluate(t);
  const float s = a * EscalaAdicionalFinal + 1;
  transform()->setLocalScale(Vector3(s, s, s));
  const engine::Mesh* from = mesh01.get();
  const engine::Mesh* to = mesh02.get();
  if (!from || !to) return;
  engine::Debug::Log("counter vertices:" + std::to_string(from->vertexCount()));
  // Shapes that do not match vertex for vertex are not morphed.
  if (!Blend(from->vertices(), to->vertices(), a, positions_)) {
    engine::Debug::LogError(kUnequalCounts);
    return;
  }
  if (engine::Mesh* shown = meshf_.get()) {
    shown->SetVertices(positions_);
    if (engine::SkinnedMeshRenderer* r = meshRenderer.get()) r->sharedMesh = meshf_;
  }
  if (mymaterial_) mymaterial_->SetFloat("_Morphing", t);
}

void MorphGeometry::describe(engine::TypeBuilder<MorphGeometry>& t) {
  using M = MorphGeometry;
  t.field("mesh01", &M::mesh01)
      .field("mesh02", &M::mesh02)
      .field("EscalaAdicionalFinal", &M::EscalaAdicionalFinal)
      .field("meshRenderer", &M::meshRenderer)
      .field("TimeToMorph", &M::TimeToMorph)
      .field("CurveMorphing", &M::CurveMorphing)
      .method("Activar", &M::Activar)
      .method("ChangeIdleId", &M::ChangeIdleId)
      .method("Reset", &M::Reset);
}
ENGINE_TYPE(MorphGeometry);
