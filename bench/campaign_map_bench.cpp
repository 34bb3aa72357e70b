// The campaign map's build: 7 chapters of 20 missions from a save store where every mission was
// played (its keys read for the locks, the entries and the star total), beside instantiating the
// same 147 templates bare (7 chapter cards and 140 mission entries) in the same run.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/engine_start.h"
#include "core/saved_data.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/resources/resources.h"
#include "engine/scene/template_asset.h"
#include "missions/definitions/data_chapters.h"
#include "missions/definitions/missions_data.h"
#include "ui/campaign/canvas_ui_missions.h"
#include "ui/campaign/mission_ui.h"
#include "ui/canvas_ui_inicio.h"
#include "ui/upper_bar/canvas_ui_upper.h"

namespace {

constexpr int kChapters = 7;
constexpr int kMissions = 20;
constexpr double kFrame = 1.0 / 60.0;

std::string Id(int c, int n) {
  return "c" + std::to_string(c) + "_" + std::to_string(n);
}

std::shared_ptr<DataChapters> Chapters() {
  auto list = std::make_shared<DataChapters>();
  for (int c = 1; c <= kChapters; ++c) {
    DataChapter chapter;
    chapter.id = c;
    chapter.preIndicesMission = "c" + std::to_string(c) + "_";
    chapter.num_missions = kMissions;
    list->chapterslist.push_back(chapter);
  }
  return list;
}

std::shared_ptr<MissionsData> Catalogue() {
  auto catalogue = std::make_shared<MissionsData>();
  for (int c = 1; c <= kChapters; ++c)
    for (int n = 1; n <= kMissions; ++n) {
      MissionData m;
      m.MissionString = Id(c, n);
      m.Chapter = c;
      m.ID = n;
      m.Player = n % 4;
      m.Replayable = true;
      catalogue->MissionsList.push_back(m);
    }
  return catalogue;
}

// Every mission played, its objectives met and the chapters' last missions timed long ago.
void FillStore() {
  for (int c = 1; c <= kChapters; ++c)
    for (int n = 1; n <= kMissions; ++n) {
      const std::string id = Id(c, n);
      SavedData::SaveBool(id + "_isplayed", true);
      SavedData::SaveBool(id + "_available", true);
      SavedData::SaveInt(id + "_nplayed", 3);
      for (int j = 0; j < 3; ++j) SavedData::SaveInt(id + "_obj_" + std::to_string(j), 1);
      if (n == kMissions) SavedData::SaveLong(id + "_time", 116444736000000000);
    }
  SavedData::SaveString("last_mission_selected", Id(3, 7));
  SavedData::SaveInt("ch_ut", 1);
}

struct MapScene {
  std::shared_ptr<engine::Template> tmpl;
  std::shared_ptr<DataChapters> chapters = Chapters();
  std::shared_ptr<MissionsData> catalogue = Catalogue();
};

MapScene Start() {
  bench_support::StartEngine("campaign-map");
  FillStore();
  MapScene scene;
  scene.tmpl = engine::Resources::Load<engine::Template>(CanvasUIMissions::kTemplate);
  // The scene's bar and briefing, which the map finds instead of making them.
  CanvasUIUpper::FindOrCreate();
  if (auto briefing =
          engine::Resources::Load<engine::Template>(CanvasUIMissions::kBriefingTemplate))
    engine::Instantiate(briefing->root());
  engine::Runtime::Step(kFrame);
  return scene;
}

// A map copy, not yet awake.
CanvasUIMissions* Inert(const MapScene& scene, engine::GameObject*& holder) {
  holder = engine::GameObject::Create("Holder");
  holder->SetActive(false);
  auto* map = engine::Instantiate(scene.tmpl->root(), holder->transform())
                  ->GetComponent<CanvasUIMissions>();
  map->mychapterlist = scene.chapters;
  map->MissionsCatalogue = scene.catalogue;
  return map;
}

void Clear(engine::GameObject* holder) {
  engine::Destroy(holder);
  engine::Runtime::Step(kFrame);
}

void BM_CampaignMapBuild(benchmark::State& state) {
  MapScene scene = Start();
  size_t entries = 0;
  for (auto _ : state) {
    state.PauseTiming();
    engine::GameObject* holder = nullptr;
    CanvasUIMissions* map = Inert(scene, holder);
    state.ResumeTiming();
    holder->SetActive(true);  // the map wakes and builds
    state.PauseTiming();
    entries = map->MissionUIs.size();
    Clear(holder);
    state.ResumeTiming();
  }
  if (entries != static_cast<size_t>(kChapters * kMissions))
    state.SkipWithError(("the build made " + std::to_string(entries) + " entries").c_str());
  state.SetItemsProcessed(state.iterations() * (kChapters + kChapters * kMissions));
  engine::Runtime::Reset();
}
BENCHMARK(BM_CampaignMapBuild)->Unit(benchmark::kMicrosecond);

// The same copies, nothing filled: 7 cards and 140 entries from the map's own templates, each
// shown in the map's content as the build shows them.
void BM_CampaignMapBareInstantiate(benchmark::State& state) {
  MapScene scene = Start();
  engine::GameObject* holder = nullptr;
  CanvasUIMissions* map = Inert(scene, holder);
  holder->SetActive(true);
  engine::GameObject* card = map->Episodio_template.get();
  engine::GameObject* entry = map->MissionUI_template.get();
  engine::Transform* content = card->transform()->parent();
  for (auto _ : state) {
    state.PauseTiming();
    engine::GameObject* copies = engine::GameObject::Create("Copies", content, true);
    state.ResumeTiming();
    for (int c = 0; c < kChapters; ++c)
      engine::Instantiate(card, copies->transform(), true)->SetActive(true);
    for (int m = 0; m < kChapters * kMissions; ++m)
      engine::Instantiate(entry, copies->transform(), true)->SetActive(true);
    state.PauseTiming();
    Clear(copies);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * (kChapters + kChapters * kMissions));
  engine::Runtime::Reset();
}
BENCHMARK(BM_CampaignMapBareInstantiate)->Unit(benchmark::kMicrosecond);

}  // namespace
