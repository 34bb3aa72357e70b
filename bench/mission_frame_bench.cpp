// A whole frame of the first mission as the main job plays it: every system of the chapter 1
// scene with mission_1 built, the auto-play bot aiming and shooting, soldiers walking in and
// dying, the flow from the intro to the result screen. One iteration is one 60 Hz frame; when
// the result has been saved the mission is loaded again (outside the timing) from a fresh data
// folder, so the frames cover the whole mission over and over. `game_s_per_wall_s` is the game
// time simulated per second of wall time.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "devtools/main_job.h"
#include "engine/core/runtime.h"
#include "engine/log/debug.h"
#include "engine/platform/application.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

void LoadMission(const std::filesystem::path& data) {
  engine::Runtime::LoadProject(COVERLINE_CONTENT_DIR);
  engine::Runtime::Reset();
  engine::Debug::SetEcho(false);
  std::filesystem::remove_all(data);
  std::filesystem::create_directories(data);
  engine::Application::setPersistentDataPath(data.string());
  MainJobResult r;
  if (!BeginMainJob({}, r)) std::abort();
}

void BM_MissionFrame(benchmark::State& state) {
  const auto data = std::filesystem::temp_directory_path() / "coverline-bench-mission-frame";
  LoadMission(data);
  int missions = 1;
  for (auto _ : state) {
    engine::Runtime::Step(kFrame);
    if (MainJobEnded()) {
      state.PauseTiming();
      LoadMission(data);
      ++missions;
      state.ResumeTiming();
    }
  }
  state.counters["game_s_per_wall_s"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * kFrame, benchmark::Counter::kIsRate);
  state.counters["missions"] = missions;
  engine::Runtime::Reset();
  std::filesystem::remove_all(data);
}
BENCHMARK(BM_MissionFrame)->MinTime(5.0);

}  // namespace
