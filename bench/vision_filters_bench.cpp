// The camera-side cost of the vision filters and render helpers. A whole frame of a scene of 500
// boxes seen by two cameras, with and without broken screens listening for their draws (the
// camera pass then tells each seen screen once per camera); the shadow map's render on request
// beside it (it walks the same 500 renderers); and the depth-of-field filter's image step (six
// blits through pooled half-float images). Each runs once per frame and should stay within a
// few tens of microseconds.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "combat/effects/render_helpers.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/render_texture.h"
#include "engine/render/renderer.h"
#include "platform/postfx/depth_of_field.h"

namespace {

using engine::GameObject;

struct Lcg {
  uint32_t s = 4242;
  float Range(float a, float b) {
    s = s * 1664525u + 1013904223u;
    return a + (b - a) * static_cast<float>(s >> 8) / static_cast<float>(1u << 24);
  }
};

// 500 boxes ahead of two cameras; `screens` of them are broken screens.
void Build(int screens) {
  engine::Runtime::LoadProject(COVERLINE_CONTENT_DIR);
  engine::Runtime::Reset();
  Lcg rng;
  auto material = std::make_shared<engine::Material>(engine::Shader::Find("Standard"));
  for (int i = 0; i < 500; ++i) {
    GameObject* go = GameObject::Create("box");
    go->transform()->setPosition({rng.Range(-60, 60), rng.Range(-5, 10), rng.Range(-40, 150)});
    go->AddComponent<engine::MeshRenderer>()->setSharedMaterial(material);
    if (i < screens) go->AddComponent<BrokenScreen>();
  }
  GameObject::Create("Main")->AddComponent<engine::Camera>();
  GameObject* second = GameObject::Create("Feed");
  second->transform()->setPosition({5, 3, -5});
  second->AddComponent<engine::Camera>();
  engine::Runtime::Step(1.0 / 60);
}

void BM_FrameOf500RenderersTwoCameras(benchmark::State& state) {
  Build(static_cast<int>(state.range(0)));
  for (auto _ : state) engine::Runtime::Step(1.0 / 60);
  engine::Graphics::ClearRecords();
}
BENCHMARK(BM_FrameOf500RenderersTwoCameras)->Arg(0)->Arg(20)->Unit(benchmark::kMicrosecond);

void BM_ShadowMapRenderOnRequest(benchmark::State& state) {
  Build(0);
  GameObject* cam = GameObject::Create("ShadowCamera");
  cam->transform()->setPosition({0, 40, 50});
  auto* gen = GameObject::Create("Shadows")->AddComponent<GenerateDepthTexture2>();
  gen->depthCamera = cam->AddComponent<engine::Camera>();
  gen->shader = "Hidden/ShadowMapDepth";
  engine::Runtime::Step(1.0 / 60);
  for (auto _ : state) gen->LateUpdate();
  engine::Graphics::ClearRecords();
}
BENCHMARK(BM_ShadowMapRenderOnRequest)->Unit(benchmark::kMicrosecond);

void BM_DepthOfFieldImageStep(benchmark::State& state) {
  engine::Runtime::LoadProject(COVERLINE_CONTENT_DIR);
  engine::Runtime::Reset();
  GameObject* go = GameObject::Create("Camera");
  go->AddComponent<engine::Camera>();
  DepthOfField* dof = go->AddComponent<DepthOfField>();
  dof->shader = "Hidden/DepthOfField";
  dof->model = DepthOfField::Model::Artistic;
  engine::RenderTexture src(1334, 750, 24), dst(1334, 750, 24);
  for (auto _ : state) {
    dof->OnRenderImage(&src, &dst);
    benchmark::DoNotOptimize(engine::Graphics::blits().back());
  }
  if (!dof->CanBlur()) state.SkipWithError("the filter cannot blur");
  engine::Graphics::ClearRecords();
}
BENCHMARK(BM_DepthOfFieldImageStep)->Unit(benchmark::kNanosecond);

}  // namespace
