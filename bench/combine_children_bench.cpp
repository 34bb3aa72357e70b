// Mesh combining: the lightmapped merge of a group of 200 props when it starts (finding the
// pieces, hiding them, building the mesh with its lightmap coordinates and making the combined
// object), the re-merge of the same group, and beside them one bare CombineMeshes of the same
// meshes with their matrices and lightmap areas in the same run. The merges should stay within
// about twice the bare combination.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "combat/effects/combine_children.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/log/debug.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"

namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

constexpr int kPieces = 200;

// A crate of 6 faces of 4 x 4 quads: 150 vertices, 192 triangles, with uvs, lightmap
// coordinates and normals.
std::shared_ptr<engine::Mesh> Crate() {
  constexpr int kSide = 4;
  std::vector<Vector3> v, n;
  std::vector<Vector2> uv, uv2;
  std::vector<int> tris;
  const Vector3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (int f = 0; f < 6; ++f) {
    const Vector3 nn = normals[f];
    const Vector3 a = nn.x != 0 ? Vector3(0, 1, 0) : Vector3(1, 0, 0);
    const Vector3 b = Vector3::Cross(nn, a);
    const int base = static_cast<int>(v.size());
    for (int i = 0; i <= kSide; ++i)
      for (int j = 0; j <= kSide; ++j) {
        const float s = static_cast<float>(i) / kSide, t = static_cast<float>(j) / kSide;
        v.push_back(nn * 0.5f + a * (s - 0.5f) + b * (t - 0.5f));
        n.push_back(nn);
        uv.push_back({s, t});
        uv2.push_back({(static_cast<float>(f % 3) + s) / 3, (static_cast<float>(f / 3) + t) / 2});
      }
    for (int i = 0; i < kSide; ++i)
      for (int j = 0; j < kSide; ++j) {
        const int c = base + i * (kSide + 1) + j;
        tris.insert(tris.end(), {c, c + 1, c + kSide + 2, c, c + kSide + 2, c + kSide + 1});
      }
  }
  auto m = std::make_shared<engine::Mesh>();
  m->SetVertices(std::move(v));
  m->SetNormals(std::move(n));
  m->SetUVs(std::move(uv));
  m->SetUV2s(std::move(uv2));
  m->setTriangles(std::move(tris));
  return m;
}

struct Group {
  CombineChildren* combiner = nullptr;
  std::vector<engine::CombineInstance> parts;  // the same meshes, for the bare combination
};

// A yard of kPieces crates under one group, each in its own lightmap area.
Group BuildGroup(const std::shared_ptr<engine::Mesh>& mesh,
                 const std::shared_ptr<engine::Material>& material) {
  Group g;
  GameObject* root = GameObject::Create("yard");
  for (int i = 0; i < kPieces; ++i) {
    GameObject* go = GameObject::Create("crate");
    go->transform()->SetParent(root->transform(), false);
    go->transform()->setLocalPosition(
        {static_cast<float>(i % 20) * 1.2f, 0.5f, static_cast<float>(i / 20) * 1.2f});
    go->AddComponent<engine::MeshFilter>()->setMesh(mesh);
    auto* r = go->AddComponent<engine::MeshRenderer>();
    r->setSharedMaterial(material);
    r->lightmapIndex = 0;
    r->lightmapScaleOffset = {0.05f, 0.05f, 0.05f * static_cast<float>(i % 20),
                              0.05f * static_cast<float>(i / 20)};
    g.parts.push_back({mesh.get(), engine::CombineInstance::kAllSubMeshes,
                       go->transform()->localToWorldMatrix(), r->lightmapScaleOffset});
  }
  g.combiner = root->AddComponent<CombineChildren>();
  g.combiner->affectLightmap = true;
  g.combiner->setEnabled(false);  // merged by hand below, not by its start
  return g;
}

struct Setup {
  Setup() {
    engine::Runtime::Reset();
    engine::Debug::SetEcho(false);
  }
  ~Setup() { engine::Runtime::Reset(); }
  std::shared_ptr<engine::Mesh> mesh = Crate();
  std::shared_ptr<engine::Material> material = std::make_shared<engine::Material>();
};

void BM_CombineChildrenMerge(benchmark::State& state) {
  Setup setup;
  for (auto _ : state) {
    state.PauseTiming();
    Group g = BuildGroup(setup.mesh, setup.material);
    state.ResumeTiming();
    g.combiner->cloneMesh();
    benchmark::DoNotOptimize(g.combiner->staticMeshObject());
    state.PauseTiming();
    engine::DestroyImmediate(g.combiner->gameObject());
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kPieces);
}
BENCHMARK(BM_CombineChildrenMerge)->Unit(benchmark::kMicrosecond);

void BM_CombineChildrenRemerge(benchmark::State& state) {
  Setup setup;
  Group g = BuildGroup(setup.mesh, setup.material);
  g.combiner->cloneMesh();
  for (auto _ : state) {
    g.combiner->ReCombineChildrenNow();
    benchmark::DoNotOptimize(g.combiner->staticMeshObject());
  }
  state.SetItemsProcessed(state.iterations() * kPieces);
}
BENCHMARK(BM_CombineChildrenRemerge)->Unit(benchmark::kMicrosecond);

void BM_BareCombineMeshes(benchmark::State& state) {
  Setup setup;
  Group g = BuildGroup(setup.mesh, setup.material);
  for (auto _ : state) {
    engine::Mesh merged;
    merged.CombineMeshes(g.parts, true, true, true);
    benchmark::DoNotOptimize(merged.vertexCount());
  }
  state.SetItemsProcessed(state.iterations() * kPieces);
}
BENCHMARK(BM_BareCombineMeshes)->Unit(benchmark::kMicrosecond);

}  // namespace
