// A whole frame of a mission as the main job plays it (`coverline play --mission <id> --seed 7`):
// every system of the chapter's scene with the mission built, the auto-play bot aiming and
// shooting, the enemies acting and dying, the flow from the intro to the result screen. One
// iteration is one 60 Hz frame; when the result has been saved, or the job's 600 s of game time
// have passed without an end, the mission is loaded again (outside the timing) from a fresh data
// folder, so the frames cover the whole mission over and over. The load takes in the mission's
// first frame, where the mission controller builds the level: after the engine's reset that
// frame parses the card tables again, which a game playing mission after mission does once, and
// builds the templates again from the documents the engine keeps across resets (as a game does at
// each mission, its unused assets dropped at each scene change). `game_s_per_wall_s` is the game
// time simulated per second of wall time (the frame's real-time ratio); `allocs_per_frame` the
// heap allocations of a timed frame.
//
// The cases are mission_1 and the heaviest mission of each chapter, as the bot plays them
// (chapter 1: mission_2 and mission_3, within a few percent of each other). A
// mission takes many seconds of frames to be covered whole: measure with
// `--benchmark_filter=BM_MissionFrame --benchmark_min_time=20` (mission2_3's 600 s take about
// 10 s of wall time).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>

#include "bench/alloc_counter.h"
#include "devtools/main_job.h"
#include "engine/core/runtime.h"
#include "engine/log/debug.h"
#include "engine/platform/application.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

constexpr int kJobFrames = 600 * 60;  // the main job's default time
constexpr uint32_t kSeed = 7;

void LoadMission(const std::filesystem::path& data, const std::string& mission) {
  engine::Runtime::LoadProject(COVERLINE_CONTENT_DIR);
  engine::Runtime::Reset();
  engine::Debug::SetEcho(false);
  std::filesystem::remove_all(data);
  std::filesystem::create_directories(data);
  engine::Application::setPersistentDataPath(data.string());
  MainJobOptions options;
  options.mission = mission;
  options.seed = kSeed;
  MainJobResult r;
  if (!BeginMainJob(options, r)) std::abort();
  engine::Runtime::Step(kFrame);  // the level's build
}

void BM_MissionFrame(benchmark::State& state, const std::string& mission) {
  const auto data =
      std::filesystem::temp_directory_path() / ("coverline-bench-mission-frame-" + mission);
  LoadMission(data, mission);
  int missions = 1;
  int frames = 1;  // of the mission being played
  long allocations = 0;
  for (auto _ : state) {
    const long before = bench::Allocations();
    engine::Runtime::Step(kFrame);
    allocations += bench::Allocations() - before;
    // The main job answers the shown lessons (between its frames, as here).
    state.PauseTiming();
    AnswerShownLesson();
    state.ResumeTiming();
    if (MainJobEnded() || ++frames >= kJobFrames) {
      state.PauseTiming();
      LoadMission(data, mission);
      ++missions;
      frames = 1;
      state.ResumeTiming();
    }
  }
  state.counters["game_s_per_wall_s"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * kFrame, benchmark::Counter::kIsRate);
  state.counters["missions"] = missions;
  state.counters["allocs_per_frame"] =
      static_cast<double>(allocations) /
      static_cast<double>(std::max<int64_t>(state.iterations(), 1));
  engine::Runtime::Reset();
  std::filesystem::remove_all(data);
}
// Timed by the wall clock, so that the rate is per wall second (a frame that waits on the disk,
// as the result's save does, counts its wait).
BENCHMARK_CAPTURE(BM_MissionFrame, mission_1, std::string("mission_1"))->UseRealTime();
BENCHMARK_CAPTURE(BM_MissionFrame, mission_3, std::string("mission_3"))->UseRealTime();
BENCHMARK_CAPTURE(BM_MissionFrame, mission_2, std::string("mission_2"))->UseRealTime();
BENCHMARK_CAPTURE(BM_MissionFrame, mission2_3, std::string("mission2_3"))->UseRealTime();
BENCHMARK_CAPTURE(BM_MissionFrame, mission3_3, std::string("mission3_3"))->UseRealTime();
BENCHMARK_CAPTURE(BM_MissionFrame, mission4_1, std::string("mission4_1"))->UseRealTime();
BENCHMARK_CAPTURE(BM_MissionFrame, mission5_3, std::string("mission5_3"))->UseRealTime();

}  // namespace
