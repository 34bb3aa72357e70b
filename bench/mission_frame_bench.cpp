// A whole frame of the first mission as the main job plays it: every system of the chapter 1
// scene with mission_1 built, the auto-play bot aiming and shooting, soldiers walking in and
// dying, the flow from the intro to the result screen. One iteration is one 60 Hz frame; when
// the result has been saved the mission is loaded again (outside the timing) from a fresh data
// folder, so the frames cover the whole mission over and over. The load takes in the mission's
// first frame, where the mission controller builds the level: after the engine's reset that
// frame parses the card tables and the templates again, which a game playing mission after
// mission does once. `game_s_per_wall_s` is the game time simulated per second of wall time;
// `allocs_per_frame` the heap allocations of a timed frame.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>

#include "bench/alloc_counter.h"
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
  engine::Runtime::Step(kFrame);  // the level's build
}

void BM_MissionFrame(benchmark::State& state) {
  const auto data = std::filesystem::temp_directory_path() / "coverline-bench-mission-frame";
  LoadMission(data);
  int missions = 1;
  long allocations = 0;
  for (auto _ : state) {
    const long before = bench::Allocations();
    engine::Runtime::Step(kFrame);
    allocations += bench::Allocations() - before;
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
  state.counters["allocs_per_frame"] =
      static_cast<double>(allocations) / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
  engine::Runtime::Reset();
  std::filesystem::remove_all(data);
}
// Timed by the wall clock, so that the rate is per wall second (a frame that waits on the disk,
// as the result's save does, counts its wait).
BENCHMARK(BM_MissionFrame)->MinTime(5.0)->UseRealTime();

}  // namespace
