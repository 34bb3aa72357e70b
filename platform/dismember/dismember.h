#pragma once
// The mesh-slicing dismemberment effect for rigged characters (a character: a root object whose
// hierarchy holds its bones and its skinned meshes). What it offers:
//
// 1. MarkSeverable: attaches a `SeverableCharacter` holding the severable bones and, optionally,
//    the material of the cut faces.
// 2. ListBones: every transform below the character's root, depth first in child order.
// 3. AttachRagdoll: attaches a `RagdollSwitch` with the bones it turns loose; it takes over at
//    the first cut: a dynamic body on each of its bones and the character's animators off.
// 4. PrepareCut: bakes the pose: each vertex of each skinned mesh belongs from now on to the
//    bone (of its renderer's bone list, else of the whole rig) nearest to it in the world.
// 5. Sever: cuts the character at a joint named by its bone. The joint and every bone below it
//    leave the body for a new piece ("<joint>_piece", a root object at the body mesh's pose);
//    the joint's own joints to bodies outside the piece are removed. Each skinned mesh splits:
//    triangles whose vertices all belong to the piece's bones go with it, those wholly of the
//    body stay, and those across the cut are dropped; each side's cut is closed by a fan of
//    triangles around the centre of its cut edge, in one sub-mesh of cut faces (added after the
//    mesh's own at the first cut) drawn with the cut material (the renderer's first material
//    when none was given). Meshes are copied, never the shared
//    asset changed. A cut that was not prepared is prepared first.
//
// Refused with a logged warning: a character without a severable mark, a joint name that is not
// one of its bones (an empty name included), the character's root itself. A refused cut changes
// nothing.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/registry/asset_ref.h"

namespace engine {
class GameObject;
class Material;
class Mesh;
class SkinnedMeshRenderer;
class Transform;
}  // namespace engine

class SeverableCharacter : public engine::Behaviour {
 public:
  std::vector<engine::Ref<engine::Transform>> severableBones;
  engine::AssetRef<engine::Material> infill;  // the cut faces' material; empty: none given
  std::vector<engine::Ref<engine::GameObject>> pieces;  // cut off so far, in order

  bool prepared() const { return prepared_; }

  static void describe(engine::TypeBuilder<SeverableCharacter>& t);

 private:
  friend class Dismemberment;
  // A skinned mesh as baked: its own copy of the mesh and, per vertex, the index in `bones` of
  // the bone it belongs to.
  struct Baked {
    engine::Ref<engine::SkinnedMeshRenderer> renderer;
    std::shared_ptr<engine::Mesh> mesh;
    std::vector<engine::Ref<engine::Transform>> bones;
    std::vector<int> owner;
    int capSubMesh = -1;  // the sub-mesh of the cut faces, once there is one
  };
  bool prepared_ = false;
  std::vector<Baked> baked_;
};

class RagdollSwitch : public engine::Behaviour {
 public:
  std::vector<engine::Ref<engine::Transform>> bones;
  bool isRagdoll = false;

  // Dynamic bodies on the bones (made where missing), the character's animators off.
  void TakeOver();

  static void describe(engine::TypeBuilder<RagdollSwitch>& t);
};

class Dismemberment {
 public:
  static SeverableCharacter* MarkSeverable(engine::GameObject* character,
                                           std::vector<engine::Ref<engine::Transform>> bones,
                                           const engine::AssetRef<engine::Material>* infill);
  static std::vector<engine::Transform*> ListBones(engine::GameObject* character);
  static RagdollSwitch* AttachRagdoll(engine::GameObject* character,
                                      std::vector<engine::Ref<engine::Transform>> bones);
  static void PrepareCut(engine::GameObject* character);
  // The new piece, or nullptr when the cut is refused.
  static engine::GameObject* Sever(engine::GameObject* character, std::string_view joint);
};
