/*
 * Merges the meshes of an object's children into one mesh, and switches between that mesh and the
 * separate pieces as destructibles break. `Start` picks a plain merge or one that keeps lightmap
 * coordinates; both collect the pieces, hide their renderers and give the destructibles a pointer
 * back to this group. `UncombineChildrens` hides the merged object and shows the pieces again.
 * Once no breakable piece is left standing, a later call can schedule `ReCombineChildrenNow`,
 * which rebuilds the mesh from what remains.
 */
#include "combat/effects/combine_children.h"

#include <algorithm>
#include <string>

#include "combat/effects/destruction_simple.h"
#include "core/saved_data.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/log/debug.h"
#include "engine/registry/type_builder.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"

namespace {
constexpr float kRecombineDelay = 3;

engine::MeshRenderer* RendererOf(const engine::MeshFilter* f) {
  return f ? f->GetComponent<engine::MeshRenderer>() : nullptr;
}
}  // namespace

void CombineChildren::Start() {
  if (affectLightmap)
    cloneMesh();
  else
    CombineChildrenNow();
}

// Only the renderers are switched off; the pieces stay active with their other components.
// `meshFilters` is kept, because splitting and merging again both work from this list.
void CombineChildren::CollectPieces() {
  meshFilters.clear();
  const engine::GameObject* combined = staticMesh.get();
  for (engine::MeshRenderer* r : gameObject()->GetComponentsInChildren<engine::MeshRenderer>()) {
    // The merged object is a child too, and must not be merged into itself.
    if (r->gameObject() == combined) continue;
    engine::MeshFilter* f = r->GetComponent<engine::MeshFilter>();
    // A renderer without a mesh is left enabled and does not join the list.
    if (!f || !f->sharedMesh) continue;
    meshFilters.emplace_back(f);
    r->setEnabled(false);
  }
}

// The new renderer has no material yet; the callers copy that from the first piece. Setting
// `staticMesh` here is what makes the group count as merged.
engine::GameObject* CombineChildren::MakeCombinedObject(const std::string& name,
                                                        std::shared_ptr<engine::Mesh> mesh) {
  engine::GameObject* go = engine::GameObject::Create(name);
  mesh->name = name;
  go->AddComponent<engine::MeshFilter>()->setMesh(std::move(mesh));
  go->AddComponent<engine::MeshRenderer>();
  // Its vertices are in world space: it stays at the world origin under this object.
  go->transform()->SetParent(transform(), true);
  staticMesh = go;
  return go;
}

void CombineChildren::CombineChildrenNow() {
  // A second call would collect the pieces again and create another merged object.
  if (staticMesh) return;
  CollectPieces();
  std::vector<engine::CombineInstance> parts;
  parts.reserve(meshFilters.size());
  const engine::Transform* top = transform();
  for (const auto& ref : meshFilters) {
    engine::MeshFilter* f = ref.get();
    parts.push_back({f->sharedMesh.get(), engine::CombineInstance::kAllSubMeshes,
                     f->transform()->localToWorldMatrix()});
    // The destructibles of the piece and of the objects between it and the group.
    for (const engine::Transform* t = f->transform(); t; t = t->parent()) {
      for (DestructionSimple* d : t->gameObject()->GetComponents<DestructionSimple>())
        d->mycombinechildren = this;
      // Tested after the registration, so destructibles on the group object itself are included
      // and the walk goes no higher.
      if (t == top) break;
    }
  }
  auto mesh = std::make_shared<engine::Mesh>();
  mesh->CombineMeshes(parts);
  engine::GameObject* go = MakeCombinedObject("CombinedMesh_" + gameObject()->name(), mesh);
  // One renderer draws the whole merge, so the first piece decides the material and probe settings
  // for all. Pieces with other materials would change their look. A group without pieces gets an
  // empty mesh and no material.
  if (const engine::MeshRenderer* first =
          meshFilters.empty() ? nullptr : RendererOf(meshFilters.front().get())) {
    auto* r = go->GetComponent<engine::MeshRenderer>();
    r->probeAnchor = first->probeAnchor;
    r->reflectionProbeUsage = first->reflectionProbeUsage;
    r->lightProbeUsage = first->lightProbeUsage;
    if (!first->sharedMaterialRefs.empty())
      r->sharedMaterialRefs = {first->sharedMaterialRefs.front()};
  }
}

void CombineChildren::cloneMesh() {
  CollectPieces();
  destructionObjs.clear();
  // Unlike the plain merge, this registers only a destructible on the piece itself, not those on
  // objects above it. The list for merging again is filled only here, so a plain merge does not
  // schedule one.
  for (const auto& ref : meshFilters)
    if (DestructionSimple* d = ref->GetComponent<DestructionSimple>()) {
      d->mycombinechildren = this;
      if (RecombineOnAllDestroyed) destructionObjs.emplace_back(d);
    }
  std::vector<engine::MeshFilter*> built;
  engine::GameObject* go =
      MakeCombinedObject(gameObject()->name() + "_CombinedMesh", BuildLightmapped(false, built));
  go->setLayer(gameObject()->layer());
  auto* r = go->GetComponent<engine::MeshRenderer>();
  r->shadowCastingMode = engine::ShadowCastingMode::Off;
  r->receiveShadows = false;
  if (const engine::MeshRenderer* first =
          meshFilters.empty() ? nullptr : RendererOf(meshFilters.front().get())) {
    if (!first->sharedMaterialRefs.empty())
      r->sharedMaterialRefs = {first->sharedMaterialRefs.front()};
    // There is a single lightmap index for the merged mesh, so the pieces need to share the first
    // one's lightmap.
    r->lightmapIndex = first->lightmapIndex;
    r->probeAnchor = first->probeAnchor;
    r->reflectionProbeUsage = first->reflectionProbeUsage;
    r->lightProbeUsage = first->lightProbeUsage;
  }
}

// Builds the merged mesh in world space and lists in `built` the pieces that went into it. With
// `standingOnly`, inactive and damaged pieces are left out.
std::shared_ptr<engine::Mesh> CombineChildren::BuildLightmapped(
    bool standingOnly, std::vector<engine::MeshFilter*>& built) const {
  struct Bare {
    size_t offset;
    engine::MeshFilter* filter;
  };
  std::vector<engine::CombineInstance> parts;
  std::vector<Bare> bare;  // pieces without lightmap coordinates
  parts.reserve(meshFilters.size());
  built.clear();
  built.reserve(meshFilters.size());
  size_t vertices = 0;
  for (const auto& ref : meshFilters) {
    engine::MeshFilter* f = ref.get();
    const engine::Mesh* m = f ? f->sharedMesh.get() : nullptr;
    if (!m) continue;
    if (standingOnly) {
      if (!f->gameObject()->activeInHierarchy()) continue;
      if (const DestructionSimple* d = f->GetComponent<DestructionSimple>(); d && d->isDamaged)
        continue;
    }
    const engine::MeshRenderer* r = RendererOf(f);
    // Each piece has its own rectangle in the lightmap, given by this scale and offset. The
    // fallback (1, 1, 0, 0) leaves coordinates as they are.
    parts.push_back({m, engine::CombineInstance::kAllSubMeshes,
                     f->transform()->localToWorldMatrix(),
                     r ? r->lightmapScaleOffset : engine::Vector4(1, 1, 0, 0)});
    // The offset is the piece's first vertex in the merged mesh, which relies on the vertices
    // following the order of `parts`. With pieces of 24, 30 and 12 vertices, a bare second piece
    // has offset 24 and fills 24 to 53.
    if (m->uv2().empty()) bare.push_back({vertices, f});
    vertices += static_cast<size_t>(m->vertexCount());
    built.push_back(f);
  }
  auto mesh = std::make_shared<engine::Mesh>();
  mesh->CombineMeshes(parts, true, true, true);
  if (!bare.empty()) {
    std::vector<engine::Vector2> uv2 = mesh->uv2();
    // The merged mesh may have fewer coordinates than vertices, or none, and the copies below need
    // room for every vertex.
    uv2.resize(vertices);
    for (const Bare& b : bare) {
      const std::vector<engine::Vector2> placed =
          AdjustUV2FromMesh(b.filter->gameObject(), *b.filter->sharedMesh);
      std::copy(placed.begin(), placed.end(), uv2.begin() + static_cast<std::ptrdiff_t>(b.offset));
    }
    mesh->SetUV2s(std::move(uv2));
  }
  return mesh;
}

std::vector<engine::Vector2> CombineChildren::AdjustUV2FromMesh(engine::GameObject* dgo,
                                                                const engine::Mesh& mesh) const {
  std::vector<engine::Vector2> uv = mesh.uv2();
  if (uv.empty()) {
    engine::Debug::LogError(
        "El objeto " + mesh.name +
        " no contiene UV2s. Probalamente no este importado con uv lighmap activo");
    // All the vertices get the same coordinate, so the whole piece takes its light from one spot
    // of its rectangle. The count matches the vertices, as the copy in `BuildLightmapped` expects.
    uv.assign(static_cast<size_t>(mesh.vertexCount()), _HALF_UV);
  }
  const engine::MeshRenderer* r = dgo ? dgo->GetComponent<engine::MeshRenderer>() : nullptr;
  const engine::Vector4 so = r ? r->lightmapScaleOffset : engine::Vector4(1, 1, 0, 0);
  // With scale (0.25, 0.25) and offset (0.5, 0), the coordinate (1, 0.5) becomes (0.75, 0.125).
  for (engine::Vector2& c : uv) c = {so.x * c.x + so.z, so.y * c.y + so.w};
  return uv;
}

void CombineChildren::UncombineChildrens() {
  if (yaRecombinados) return;
  // A stored graphics level above 1 keeps the group merged unless `ignoreLevelGraphics` is set. A
  // missing setting reads as 0 and lets the split go on.
  if (!ignoreLevelGraphics && SavedData::LoadInt("LevelGraphics", 0) > 1) return;
  engine::GameObject* combined = staticMesh.get();
  // The call that splits the group returns here, so the check for merging again needs a later
  // call.
  if (combined && combined->activeSelf() && CombineChildrens) {
    combined->SetActive(false);
    for (const auto& ref : meshFilters)
      if (engine::MeshRenderer* r = RendererOf(ref.get())) r->setEnabled(true);
    CombineChildrens = false;
    return;
  }
  if (!RecombineOnAllDestroyed || destructionObjs.empty()) return;
  // One destructible that is neither damaged nor indestructible stops the merge; destroyed ones no
  // longer count. With two damaged and one indestructible it goes ahead.
  for (const auto& ref : destructionObjs)
    if (const DestructionSimple* d = ref.get(); d && !d->isDamaged && !d->isIndestructible) return;
  // Set now rather than when the merge runs, so calls during the delay do not schedule another.
  // The name passed to `Invoke` must stay the same as the one registered in `describe`.
  yaRecombinados = true;
  Invoke("ReCombineChildrenNow", kRecombineDelay);
}

void CombineChildren::ReCombineChildrenNow() {
  engine::GameObject* combined = staticMesh.get();
  if (!combined) return;  // not merged yet: the pieces keep showing
  std::vector<engine::MeshFilter*> built;
  std::shared_ptr<engine::Mesh> mesh = BuildLightmapped(true, built);
  engine::Debug::Log("counter vertices:" + std::to_string(mesh->vertexCount()));
  // Only pieces in the new mesh are hidden. Damaged ones were left out of it, so their renderers
  // stay as they are.
  for (engine::MeshFilter* f : built)
    if (engine::MeshRenderer* r = RendererOf(f)) r->setEnabled(false);
  // The mesh is replaced before the object is activated, so the old merge with its intact pieces
  // does not reappear. The renderer keeps the material and lightmap set by the first merge.
  combined->GetComponent<engine::MeshFilter>()->setMesh(std::move(mesh));
  combined->SetActive(true);
  if (RecombineOnAllDestroyed) yaRecombinados = true;
}

engine::GameObject* CombineChildren::staticMeshObject() const {
  return staticMesh.get();
}

// False both before the first merge and while the group is split, when the merged object still
// exists but is inactive.
bool CombineChildren::IsCombined() const {
  const engine::GameObject* combined = staticMesh.get();
  return combined && combined->activeSelf();
}

void CombineChildren::describe(engine::TypeBuilder<CombineChildren>& t) {
  using C = CombineChildren;
  t.field("affectLightmap", &C::affectLightmap)
      .field("RecombineOnAllDestroyed", &C::RecombineOnAllDestroyed)
      .field("ignoreLevelGraphics", &C::ignoreLevelGraphics)
      .method("UncombineChildrens", &C::UncombineChildrens)
      .method("ReCombineChildrenNow", &C::ReCombineChildrenNow)
      .method("CombineChildrenNow", &C::CombineChildrenNow)
      .method("cloneMesh", &C::cloneMesh);
}
ENGINE_TYPE(CombineChildren);
