// The mission camera effect's image step (every shader value, the sun glare's occlusion ray among
// 500 colliders, the draw) beside the bare copy blit of a camera without the effect, both called
// as the camera pass calls them. The step runs once per frame; it should cost a few
// microseconds and stay far below a frame's budget.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "combat/effects/nadir_lookup_filter.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/render_texture.h"
#include "engine/resources/texture.h"

namespace {

using engine::GameObject;

struct Lcg {
  uint32_t s = 777;
  float Range(float a, float b) {
    s = s * 1664525u + 1013904223u;
    return a + (b - a) * static_cast<float>(s >> 8) / static_cast<float>(1u << 24);
  }
};

// A camera with the effect, a sun high ahead and 500 boxes around, some of them on the layer
// that hides the sun.
Nadir_LookupFilter* Build() {
  engine::Runtime::LoadProject(COVERLINE_CONTENT_DIR);
  engine::Runtime::Reset();
  Lcg rng;
  for (int i = 0; i < 500; ++i) {
    GameObject* go = GameObject::Create("c");
    go->setLayer(i % 5 == 0 ? 9 : 0);
    go->transform()->setPosition({rng.Range(-80, 80), rng.Range(-5, 10), rng.Range(5, 150)});
    go->AddComponent<engine::BoxCollider>()->setSize({1, 2, 1});
  }
  GameObject* cam = GameObject::Create("MainCamera");
  cam->AddComponent<engine::Camera>();
  Nadir_LookupFilter* f = cam->AddComponent<Nadir_LookupFilter>();
  f->shader = "Hidden/nadir/lookupfilter";
  auto texture = [] {
    return engine::AssetRef<engine::Texture2D>(std::make_shared<engine::Texture2D>(16, 16));
  };
  f->lookupTexture = texture();
  f->DamagedTexture = texture();
  f->DirtinessTexture = texture();
  f->FxTexture = texture();
  f->SunTexture = texture();
  GameObject* sun = GameObject::Create("sun");
  sun->transform()->setPosition({-40, 120, 400});
  f->positionRefSun = sun;
  f->sunMask = engine::LayerMask::FromLayers({9});
  engine::Runtime::Step(1.0 / 60);  // starts everything
  f->StartShockWave({0, 0, 30}, 3.8f, 1000, 0.04f, true);
  return f;
}

void BM_CameraEffectImageStep(benchmark::State& state) {
  Nadir_LookupFilter* f = Build();
  engine::RenderTexture src(1334, 750, 24), dst(1334, 750, 24);
  for (auto _ : state) {
    f->OnRenderImage(&src, &dst);
    benchmark::DoNotOptimize(f->positionSun);
  }
  if (!f->material()) state.SkipWithError("the effect has no material");
}
BENCHMARK(BM_CameraEffectImageStep)->Unit(benchmark::kNanosecond);

void BM_CameraEffectBareCopy(benchmark::State& state) {
  Build();
  engine::RenderTexture src(1334, 750, 24), dst(1334, 750, 24);
  for (auto _ : state) {
    engine::Graphics::Blit(&src, &dst);
    benchmark::DoNotOptimize(engine::Graphics::blits().back());
  }
}
BENCHMARK(BM_CameraEffectBareCopy)->Unit(benchmark::kNanosecond);

}  // namespace
