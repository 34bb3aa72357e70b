/*
 * Cuts a limb off a skinned character at a named bone and turns the rest into a ragdoll.
 * PrepareCut gives each mesh vertex an owning bone; Sever then sorts triangles by whether their
 * vertices' owners lie under the joint, builds a body mesh and a limb mesh from the two Sides, and
 * hangs the limb's bones on a new object. The baked data on the SeverableCharacter is shared by
 * both steps and is rewritten after each cut, so the next cut starts from what is left of the
 * body. Sever prepares by itself if nobody has done so.
 */
#include "platform/dismember/dismember.h"

#include <algorithm>
#include <limits>
#include <string>
#include <unordered_set>
#include <utility>

#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/log/debug.h"
#include "engine/math/vector.h"
#include "engine/physics/joints.h"
#include "engine/physics/rigidbody.h"
#include "engine/registry/type_builder.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"

using engine::GameObject;
using engine::Mesh;
using engine::Ref;
using engine::SkinnedMeshRenderer;
using engine::Transform;
using engine::Vector3;

namespace {

// Appends everything below `t`, each parent before its children, but not `t` itself; Sever
// therefore puts the joint into its list before calling this.
void Descend(Transform* t, std::vector<Transform*>& out) {
  for (Transform* c : t->children()) {
    out.push_back(c);
    Descend(c, out);
  }
}

// Returns the first match in ListBones order when names repeat. The character's own root is not in
// that list and cannot be found by name.
Transform* FindBone(GameObject* character, std::string_view name) {
  if (name.empty()) return nullptr;
  std::vector<Transform*> bones = Dismemberment::ListBones(character);
  for (Transform* b : bones)
    if (b->gameObject()->name() == name) return b;
  return nullptr;
}

// One side of a split mesh: the kept vertices re-indexed, the kept triangles per sub-mesh, and the
// cut edge's vertices (new indices) that close it.
struct Side {
  std::vector<int> remap;  // old index -> new, -1 when not kept
  std::vector<int> kept;   // new index -> old
  std::vector<std::vector<int>> subMeshes;
  std::vector<int> rim;
  std::unordered_set<int> onRim;

  explicit Side(size_t vertices, int subMeshCount)
      : remap(vertices, -1), subMeshes(static_cast<size_t>(subMeshCount)) {}
  // Gives an old vertex its new index on first use and the same one afterwards: Keep(7), Keep(3),
  // Keep(7) answer 0, 1, 0 and leave kept as {7, 3}.
  int Keep(int old) {
    int& n = remap[static_cast<size_t>(old)];
    if (n < 0) {
      n = static_cast<int>(kept.size());
      kept.push_back(old);
    }
    return n;
  }
  // Also keeps the vertex, so a rim vertex exists in the new mesh even if no whole triangle of
  // this side uses it. Several cut triangles can share a vertex; the set lets it into the rim
  // once.
  void Rim(int old) {
    const int n = Keep(old);
    if (onRim.insert(n).second) rim.push_back(n);
  }
};

// A mesh of the side's vertices and triangles, its cut closed by a fan around the rim's centre,
// added to the cap sub-mesh `capSlot` of earlier cuts, or in one more sub-mesh when there is none
// yet (only when the side has a rim).
std::shared_ptr<Mesh> Build(const Mesh& from, const Side& side, const std::string& name,
                            int capSlot) {
  auto mesh = std::make_shared<Mesh>();
  mesh->name = name;
  std::vector<Vector3> v;
  std::vector<Vector3> n;
  std::vector<engine::Vector2> uv;
  std::vector<engine::Color> col;
  // An attribute the source lacks stays absent; one it has gets an entry for every kept vertex and
  // for the cap's centre, so the arrays stay equally long.
  const bool hasN = !from.normals().empty(), hasUV = !from.uv().empty(),
             hasC = !from.colors().empty();
  for (int old : side.kept) {
    const size_t i = static_cast<size_t>(old);
    v.push_back(from.vertices()[i]);
    if (hasN) n.push_back(from.normals()[i]);
    if (hasUV) uv.push_back(from.uv()[i]);
    if (hasC) col.push_back(from.colors()[i]);
  }
  std::vector<int> cap;
  // With fewer than two rim vertices no cap is made and no centre vertex is added. Sever detects
  // the added vertex by comparing counts.
  if (side.rim.size() >= 2) {
    Vector3 centre;
    for (int r : side.rim) centre += v[static_cast<size_t>(r)];
    centre = centre / static_cast<float>(side.rim.size());
    const int c = static_cast<int>(v.size());
    v.push_back(centre);
    if (hasN) n.push_back(Vector3::up());
    if (hasUV) uv.emplace_back(0.5f, 0.5f);
    if (hasC) col.push_back(engine::Color::white());
    // One triangle per rim entry, the last wrapping round to the first: a rim {4, 5, 6} with
    // centre 9 gives (9,4,5), (9,5,6), (9,6,4).
    for (size_t k = 0; k < side.rim.size(); ++k) {
      cap.push_back(c);
      cap.push_back(side.rim[k]);
      cap.push_back(side.rim[(k + 1) % side.rim.size()]);
    }
  }
  mesh->SetVertices(std::move(v));
  if (hasN) mesh->SetNormals(std::move(n));
  if (hasUV) mesh->SetUVs(std::move(uv));
  if (hasC) mesh->SetColors(std::move(col));
  std::vector<std::vector<int>> subMeshes = side.subMeshes;
  if (!cap.empty()) {
    // With two sub-meshes and capSlot -1 the cap becomes sub-mesh 2; a later cut passes 2 and adds
    // its triangles there instead of making a fourth slot.
    if (capSlot < 0 || capSlot >= static_cast<int>(subMeshes.size())) {
      subMeshes.emplace_back();
      capSlot = static_cast<int>(subMeshes.size()) - 1;
    }
    auto& into = subMeshes[static_cast<size_t>(capSlot)];
    into.insert(into.end(), cap.begin(), cap.end());
  }
  int slot = 0;
  // Sub-meshes left without triangles are set as well, so slot numbers still match the renderer's
  // material list.
  for (auto& tris : subMeshes) mesh->SetTriangles(std::move(tris), slot++);
  return mesh;
}

// Pads the renderer's materials up to `slots` with the infill, or with the first material when
// there is no infill. One skin material and two slots give {skin, infill}. A list that is already
// long enough is returned as it is, so a cap slot from an earlier cut keeps its material.
std::vector<std::shared_ptr<engine::Material>> Materials(
    const SkinnedMeshRenderer& r, size_t slots, const engine::AssetRef<engine::Material>& infill) {
  std::vector<std::shared_ptr<engine::Material>> out;
  for (const auto& m : r.sharedMaterialRefs)
    out.push_back(std::static_pointer_cast<engine::Material>(m.holder()));
  std::shared_ptr<engine::Material> cut =
      infill ? std::static_pointer_cast<engine::Material>(infill.holder())
             : (out.empty() ? nullptr : out.front());
  while (out.size() < slots) out.push_back(cut);
  return out;
}

}  // namespace

// --- the severable mark and the ragdoll switch ---

void SeverableCharacter::describe(engine::TypeBuilder<SeverableCharacter>& t) {
  t.field("severableBones", &SeverableCharacter::severableBones)
      .field("infill", &SeverableCharacter::infill);
}
ENGINE_TYPE(SeverableCharacter);

// Takes effect once: later cuts on the same character return at the flag. Bones that already have
// a rigid body keep it and are only switched to physics; empty references are skipped.
void RagdollSwitch::TakeOver() {
  if (isRagdoll) return;
  isRagdoll = true;
  for (const auto& ref : bones) {
    Transform* bone = ref.get();
    if (!bone) continue;
    auto* body = bone->gameObject()->GetComponent<engine::Rigidbody>();
    if (!body) body = bone->gameObject()->AddComponent<engine::Rigidbody>();
    body->isKinematic = false;
    body->useGravity = true;
  }
  // The animators are switched off so that they do not pose the bones physics now moves.
  for (engine::Animator* a : gameObject()->GetComponentsInChildren<engine::Animator>(true))
    a->setEnabled(false);
}

void RagdollSwitch::describe(engine::TypeBuilder<RagdollSwitch>& t) {
  t.field("bones", &RagdollSwitch::bones).field("isRagdoll", &RagdollSwitch::isRagdoll);
}
ENGINE_TYPE(RagdollSwitch);

// --- the five operations ---

SeverableCharacter* Dismemberment::MarkSeverable(GameObject* character,
                                                 std::vector<Ref<Transform>> bones,
                                                 const engine::AssetRef<engine::Material>* infill) {
  if (!character) return nullptr;
  auto* mark = character->GetComponent<SeverableCharacter>();
  if (!mark) mark = character->AddComponent<SeverableCharacter>();
  // Marking again replaces the bone list, while a null or empty infill leaves the earlier one in
  // place. Meshes already prepared are not touched.
  mark->severableBones = std::move(bones);
  if (infill && *infill) mark->infill = *infill;
  return mark;
}

std::vector<Transform*> Dismemberment::ListBones(GameObject* character) {
  std::vector<Transform*> out;
  if (character) Descend(character->transform(), out);
  return out;
}

RagdollSwitch* Dismemberment::AttachRagdoll(GameObject* character,
                                            std::vector<Ref<Transform>> bones) {
  if (!character) return nullptr;
  auto* ragdoll = character->GetComponent<RagdollSwitch>();
  if (!ragdoll) ragdoll = character->AddComponent<RagdollSwitch>();
  // The bones have to be set before the first cut, since TakeOver reads the list only once.
  ragdoll->bones = std::move(bones);
  return ragdoll;
}

void Dismemberment::PrepareCut(GameObject* character) {
  auto* mark = character ? character->GetComponent<SeverableCharacter>() : nullptr;
  if (!mark) {
    engine::Debug::LogWarning("Dismemberment: no severable mark to prepare");
    return;
  }
  // Preparing again starts over from the meshes the renderers show now, which after a cut are the
  // remaining body.
  mark->baked_.clear();
  const std::vector<Transform*> rig = ListBones(character);
  for (SkinnedMeshRenderer* r : character->GetComponentsInChildren<SkinnedMeshRenderer>(true)) {
    Mesh* shared = r->sharedMesh.get();
    if (!shared) continue;
    SeverableCharacter::Baked b;
    b.renderer = r;
    b.mesh = std::make_shared<Mesh>(*shared);
    for (const auto& bone : r->bones)
      if (bone) b.bones.push_back(bone);
    // A renderer that names no bones is matched against the whole hierarchy; if that is empty too,
    // it is left out and no cut affects it.
    if (b.bones.empty())
      for (Transform* t : rig) b.bones.emplace_back(t);
    if (b.bones.empty()) continue;
    std::vector<Vector3> at;
    at.reserve(b.bones.size());
    for (const auto& bone : b.bones) at.push_back(bone->position());
    const Transform* space = r->transform();
    b.owner.reserve(b.mesh->vertices().size());
    for (const Vector3& v : b.mesh->vertices()) {
      // The mesh's stored vertices are compared with the bones' current world positions, so the
      // character's pose at this moment decides who owns what.
      const Vector3 w = space->TransformPoint(v);
      int best = 0;
      float bestD = std::numeric_limits<float>::max();
      for (size_t i = 0; i < at.size(); ++i) {
        const float d = (at[i] - w).sqrMagnitude();
        // The strict comparison gives a tie to the bone with the lower index.
        if (d < bestD) {
          bestD = d;
          best = static_cast<int>(i);
        }
      }
      b.owner.push_back(best);
    }
    // The renderer gets the private copy. `shared` was borrowed from this reference and is not
    // used after it is replaced.
    r->sharedMesh = engine::AssetRef<Mesh>(b.mesh, shared->name);
    mark->baked_.push_back(std::move(b));
  }
  mark->prepared_ = true;
}

GameObject* Dismemberment::Sever(GameObject* character, std::string_view joint) {
  auto* mark = character ? character->GetComponent<SeverableCharacter>() : nullptr;
  if (!mark) {
    engine::Debug::LogWarning("Dismemberment: no severable mark to cut");
    return nullptr;
  }
  Transform* at = FindBone(character, joint);
  if (!at) {
    engine::Debug::LogWarning("Dismemberment: no bone '" + std::string(joint) + "' to cut at");
    return nullptr;
  }
  // Preparation must come before the joint is moved to the piece, because it needs the limb's
  // bones still in place under the character.
  if (!mark->prepared_) PrepareCut(character);

  // The bones that leave with the piece.
  std::vector<Transform*> limb{at};
  Descend(at, limb);
  const std::unordered_set<Transform*> inLimb(limb.begin(), limb.end());

  GameObject* piece = GameObject::Create(std::string(joint) + "_piece");
  piece->setLayer(character->layer());
  Transform* pieceRoot = piece->transform();
  bool placed = false;

  for (SeverableCharacter::Baked& b : mark->baked_) {
    SkinnedMeshRenderer* r = b.renderer.get();
    if (!r || !b.mesh) continue;
    const Mesh& mesh = *b.mesh;
    const size_t n = mesh.vertices().size();
    std::vector<char> cut(n, 0);
    for (size_t i = 0; i < n; ++i) {
      Transform* owner = b.bones[static_cast<size_t>(b.owner[i])].get();
      // A vertex goes with the limb when its owning bone is the joint or lies below it; an owner
      // that no longer exists leaves it with the body.
      cut[i] = owner && inLimb.count(owner) ? 1 : 0;
    }
    Side body(n, mesh.subMeshCount()), limbSide(n, mesh.subMeshCount());
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
      const std::vector<int>& tris = mesh.GetTriangles(s);
      for (size_t k = 0; k + 2 < tris.size(); k += 3) {
        const int a = tris[k], c = tris[k + 1], d = tris[k + 2];
        const int inPiece =
            cut[static_cast<size_t>(a)] + cut[static_cast<size_t>(c)] + cut[static_cast<size_t>(d)];
        // Three limb vertices put the triangle in the limb, none in the body. One or two mean it
        // crosses the cut: it is dropped from both meshes, and its vertices join the rim of their
        // own side.
        Side* whole = inPiece == 3 ? &limbSide : inPiece == 0 ? &body : nullptr;
        if (whole) {
          for (int idx : {a, c, d})
            whole->subMeshes[static_cast<size_t>(s)].push_back(whole->Keep(idx));
          continue;
        }
        for (int idx : {a, c, d}) (cut[static_cast<size_t>(idx)] ? limbSide : body).Rim(idx);
      }
    }
    // No triangle touches the limb, so this renderer keeps its mesh and adds nothing to the piece.
    if (limbSide.kept.empty()) continue;

    // The body keeps its side.
    std::vector<int> bodyOwner;
    // Owners must stay one per vertex, in the new mesh's order. With 40 kept vertices and a cap
    // the mesh has 41, and the extra entry is the owner of the first rim vertex, traced from its
    // new index back to the old one.
    bodyOwner.reserve(body.kept.size() + 1);
    for (int old : body.kept) bodyOwner.push_back(b.owner[static_cast<size_t>(old)]);
    auto bodyMesh = Build(mesh, body, mesh.name, b.capSubMesh);
    // The cap's centre belongs to the bone of the side it closes.
    if (bodyMesh->vertexCount() > static_cast<int>(bodyOwner.size()))
      bodyOwner.push_back(
          b.owner[static_cast<size_t>(body.kept[static_cast<size_t>(body.rim[0])])]);
    auto limbMesh = Build(mesh, limbSide, mesh.name + "_" + std::string(joint), b.capSubMesh);

    // The first renderer that is cut gives the piece its position and rotation.
    if (!placed) {
      pieceRoot->setPosition(r->transform()->position());
      pieceRoot->setRotation(r->transform()->rotation());
      placed = true;
    }
    GameObject* part = piece;
    // The first limb mesh sits on the piece itself; each further one gets a child object with the
    // pose of its own renderer.
    if (piece->GetComponent<SkinnedMeshRenderer>()) {
      part = GameObject::Create(r->gameObject()->name());
      part->transform()->SetParent(pieceRoot, false);
      part->transform()->setPosition(r->transform()->position());
      part->transform()->setRotation(r->transform()->rotation());
    }
    auto* pr = part->AddComponent<SkinnedMeshRenderer>();
    pr->sharedMesh = engine::AssetRef<Mesh>(limbMesh, limbMesh->name);
    pr->rootBone = at;
    for (const auto& bone : b.bones)
      if (bone && inLimb.count(bone.get())) pr->bones.push_back(bone);
    pr->setSharedMaterials(
        Materials(*r, static_cast<size_t>(limbMesh->subMeshCount()), mark->infill));
    r->setSharedMaterials(
        Materials(*r, static_cast<size_t>(bodyMesh->subMeshCount()), mark->infill));

    r->sharedMesh = engine::AssetRef<Mesh>(bodyMesh, bodyMesh->name);
    // Remembers where the first cap went so that later cuts reuse the slot. This has to run before
    // b.mesh is replaced, since `mesh` refers to the old one.
    if (b.capSubMesh < 0 && bodyMesh->subMeshCount() > mesh.subMeshCount())
      b.capSubMesh = bodyMesh->subMeshCount() - 1;
    b.mesh = bodyMesh;
    // Mesh and owners change together, as the owners are indexed by vertex. They still point into
    // b.bones, which keeps its order across cuts.
    b.owner = std::move(bodyOwner);
  }
  // Nothing was cut from any renderer, so the piece stands at the joint and still receives its
  // bones.
  if (!placed) {
    pieceRoot->setPosition(at->position());
    pieceRoot->setRotation(at->rotation());
  }

  // The joint's links to the body are broken; the limb's bones hang from the piece.
  for (engine::Joint* j : at->gameObject()->GetComponents<engine::Joint>()) {
    engine::Rigidbody* other = j->connectedBody.get();
    // Joints to a body inside the limb stay; those to a body outside it, or to none, go.
    if (!other || !inLimb.count(other->transform())) engine::Destroy(j);
  }
  // The piece already has its final pose here; moving it afterwards would carry the bones along.
  // From now on the limb is outside the character's hierarchy, so ListBones and later cuts no
  // longer see it.
  at->SetParent(pieceRoot, true);
  mark->pieces.emplace_back(piece);
  // The ragdoll holds references to its bones, so listed limb bones get physics too although they
  // have just left the character.
  if (auto* ragdoll = character->GetComponent<RagdollSwitch>()) ragdoll->TakeOver();
  return piece;
}
