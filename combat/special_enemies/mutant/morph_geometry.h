#pragma once
// Turns one skinned model into another, over and over: 3 s after the object starts (and 3 s
// after each reset) the vertices of `mesh01` blend into those of `mesh02` over `TimeToMorph`
// seconds while the model grows by `EscalaAdicionalFinal`, the material's "_Morphing" follows the
// time and the animator plays the change; the end shape holds 5 s before the reset. Shapes of
// different vertex counts log an error and leave the shown mesh as it is.

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/curve.h"
#include "engine/math/vector.h"
#include "engine/registry/asset_ref.h"

namespace engine {
class Animator;
class Material;
class Mesh;
class SkinnedMeshRenderer;
template <class C>
class TypeBuilder;
}  // namespace engine

class MorphGeometry : public engine::Behaviour {
 public:
  static constexpr const char* kUnequalCounts =
      "el numero de Vertices de los mesh para el morphing no son iguales!";

  engine::AssetRef<engine::Mesh> mesh01, mesh02;  // the shapes at the start and end of a morph
  float EscalaAdicionalFinal = 1;                 // extra uniform scale at the end
  engine::Ref<engine::SkinnedMeshRenderer> meshRenderer;
  float TimeToMorph = 2;        // seconds
  engine::Curve CurveMorphing;  // normalised time to blend; linear when it has no keys
  bool isActivo = false;        // a morph runs
  float Porcentage = 0;         // seconds since the morph began

  void Start() override;
  void Update() override;
  void Activar();
  void ChangeIdleId();
  void Reset();
  void MergeMesh();

  // The blend of a and b by w (clamped to 0..1) into out, which is resized to a's count; false
  // (and out not to be used) when the counts differ.
  static bool Blend(const std::vector<engine::Vector3>& a, const std::vector<engine::Vector3>& b,
                    float w, std::vector<engine::Vector3>& out);

  // The working mesh shown by the renderer.
  engine::Mesh* shownMesh() const { return meshf_.get(); }

  static void describe(engine::TypeBuilder<MorphGeometry>& t);

 private:
  engine::Animator* anim_ = nullptr;
  engine::Material* mymaterial_ = nullptr;
  engine::AssetRef<engine::Mesh> meshf_;
  std::vector<engine::Vector3> positions_;  // reused every step
};
