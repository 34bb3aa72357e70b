// coverline: runs the game headless from the command line.
//
//   coverline --content content --data-dir data play [SCENE] [--mission ID] [--menu]
//             [--frames N | --seconds S] [--fps F] [--realtime] [--input FILE] [--seed N]
//             [--json]
//
// Without a scene it runs the main job: the first campaign mission played by the auto-play bot
// (or by the input script) until its result is saved, then one result line (or a JSON object)
// on stdout. With --menu the main job goes the menu road instead: from the game's start
// ("intro": a new profile by the benchmark into the first mission, a returning one by the main
// menu through the campaign map and the briefing), the mission, its result and rewards back to
// the map, by the
// menu bot (devtools/menu_road.h); the line then ends in " map" once the map is reached, or
// the road prints "no energy" when the map cannot start the mission for want of energy. With a
// scene it loads and runs that scene. Frames step at a fixed simulated rate
// (--fps), flat out or paced to real time (--realtime); the log goes to stderr as it goes.
//
// Exit codes (kExitCodes below, also in --help): 0 the mission ended and its progress was saved
// (a scene: it ran; --menu: and the map was reached again); 1 the mission did not end (--menu:
// or the road stopped before the map), or the mission or scene did not load; 2 the
// content's project settings did not load; 3 the progress could not be saved (the line says
// why); 64 the command line is wrong (the message names the option; an --input script that
// cannot be read is refused so, before anything loads).

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <thread>

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include "core/centinelas.h"
#include "devtools/developer_build.h"
#include "devtools/main_job.h"
#include "devtools/menu_road.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/input/input_script.h"
#include "engine/log/debug.h"
#include "engine/math/random.h"
#include "engine/platform/application.h"
#include "engine/platform/device_clock.h"
#include "engine/registry/load_context.h"
#include "engine/scene/project.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"

namespace {

constexpr int kExitOk = 0;
constexpr int kExitNotEnded = 1;
constexpr int kExitNoProject = 2;
constexpr int kExitNotSaved = 3;
constexpr int kExitUsage = 64;

constexpr const char* kExitCodes =
    "Exit codes:\n"
    "  0   the mission ended and its progress was saved (with a scene: it ran; with --menu:\n"
    "      and the road reached the campaign map again)\n"
    "  1   the mission did not end in time, or the mission or scene did not load (with --menu:\n"
    "      or the road stopped before the map, \"no energy\" among them)\n"
    "  2   the content folder's project settings did not load\n"
    "  3   the progress could not be saved (the result line says why)\n"
    "  64  the command line is wrong\n";

struct Options {
  std::string content = "content";
  std::string dataDir;
  std::string scene;
  std::string mission;
  std::optional<int> frames;
  std::optional<double> seconds;
  double fps = 60;
  bool realtime = false;
  std::string inputScript;
  std::optional<uint32_t> seed;
  bool json = false;
  bool menu = false;
};

MainJobOptions JobOptions(const Options& o) {
  MainJobOptions job;
  job.mission = o.mission;
  if (o.seconds) job.seconds = *o.seconds;
  job.frames = o.frames;
  job.fps = o.fps;
  job.realtime = o.realtime;
  job.inputScript = o.inputScript;
  job.seed = o.seed;
  return job;
}

void EndRun() {
  if (!engine::Application::isQuitting()) engine::Application::Quit();
  engine::Runtime::Reset();
}

int PlayFirstMission(const Options& o) {
  const MainJobResult r = PlayMainJob(JobOptions(o));
  if (!r.loaded) {
    std::fprintf(stderr, "coverline: the mission '%s' did not load\n", r.mission.c_str());
  } else {
    std::printf("%s\n", (o.json ? r.Json() : r.Line()).c_str());
    std::fflush(stdout);
  }
  EndRun();
  if (!r.loaded) return kExitNotEnded;
  if (!r.saved) return kExitNotSaved;
  return r.ended ? kExitOk : kExitNotEnded;
}

// The menu road: the mission line with " map" (or "no energy"), 0 once back on the map with the
// progress saved.
int PlayMenuRoadJob(const Options& o) {
  const MainJobResult r = PlayMenuRoad(JobOptions(o));
  if (r.noEnergy) {
    std::printf("no energy\n");
  } else if (!r.loaded) {
    std::fprintf(stderr, "coverline: the menu road started no mission\n");
  } else {
    std::printf("%s\n", (o.json ? r.Json() : r.Line()).c_str());
  }
  std::fflush(stdout);
  EndRun();
  if (r.noEnergy || !r.loaded) return kExitNotEnded;
  if (!r.saved) return kExitNotSaved;
  return r.ended && r.backOnMap ? kExitOk : kExitNotEnded;
}

int Play(const Options& o) {
  using namespace engine;
  try {
    Runtime::LoadProject(o.content);
    DeveloperBuild::ApplyToProject();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "coverline: %s\n", e.what());
    return kExitNoProject;
  }
  Runtime::Reset();
  Debug::SetEcho(true);
  DeviceClock::UseSystemClock();
  if (!o.dataDir.empty()) Application::setPersistentDataPath(o.dataDir);

  if (o.scene.empty()) return o.menu ? PlayMenuRoadJob(o) : PlayFirstMission(o);
  if (o.seed) Random::InitState(*o.seed);
  const std::string& scene = o.scene;
  // The mission a mission scene builds, as a menu would set it.
  Centinelas::mission_load = o.mission;
  if (!SceneManager::LoadSceneNow(scene)) {
    // A developer scene in a release build: the log says why, the line says it plainly.
    if (Project::SceneWithheld(scene))
      std::fprintf(stderr, "coverline: %s: scene not available in this build\n", scene.c_str());
    return kExitNotEnded;
  }
  if (!o.inputScript.empty() && !InputScript::Play(o.inputScript)) return kExitNotEnded;

  const double dt = 1.0 / o.fps;
  // --seconds was checked against the frame rate with the command line.
  const int frames = o.frames ? *o.frames : o.seconds ? *FramesForSeconds(*o.seconds, o.fps) : 600;
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < frames && !Runtime::quitRequested(); ++i) {
    Runtime::Step(dt);
    if (o.realtime) {
      auto due = start + std::chrono::duration<double>((i + 1) * dt);
      std::this_thread::sleep_until(due);
    }
  }
  Debug::Log("[coverline:play] " + std::to_string(Time::frameCount()) + " frames, " +
             std::to_string(Time::time()) + " s of game time in scene '" +
             SceneManager::GetActiveScene()->name() + "'");
  if (!Application::isQuitting()) Application::Quit();
  Runtime::Reset();
  return kExitOk;
}

// A finite number from `min` to `max`: CLI11's own ranges let "nan" through. `range` words the
// range for the message, `name` for --help.
CLI::Validator FiniteIn(double min, double max, bool minIncluded, const std::string& range,
                        const std::string& name) {
  return CLI::Validator(
      [=](std::string& input) -> std::string {
        double v = 0;
        if (!CLI::detail::lexical_cast(input, v) || !std::isfinite(v))
          return fmt::format("{} is not a finite number", input);
        if (v < min || (v == min && !minIncluded) || v > max)
          return fmt::format("{} is out of range: {}", input, range);
        return {};
      },
      name);
}

// A whole number from `min` to `max`, worded as FiniteIn words its range.
CLI::Validator WholeIn(long long min, long long max, const std::string& range,
                       const std::string& name) {
  return CLI::Validator(
      [=](std::string& input) -> std::string {
        long long v = 0;
        if (!CLI::detail::lexical_cast(input, v))
          return fmt::format("{} is not a whole number", input);
        if (v < min || v > max) return fmt::format("{} is out of range: {}", input, range);
        return {};
      },
      name);
}

// A usage error: the message, the pointer to --help, the exit code.
int UsageError(const std::string& message) {
  std::fprintf(stderr, "coverline: %s\nRun with --help for more information.\n", message.c_str());
  return kExitUsage;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"coverline: a third-person cover shooter, run headless"};
  app.footer(kExitCodes);
  Options o;
  app.add_option("--content", o.content, "The game's content folder")
      ->check(CLI::ExistingDirectory);
  app.add_option("--data-dir", o.dataDir,
                 "The persistent data folder (saves, preferences); default: $COVERLINE_DATA_DIR "
                 "or ./data");
  // At most one subcommand; that there is one is checked after the parse, so that an unknown
  // option is reported as that first.
  app.require_subcommand(0, 1);

  CLI::App* play = app.add_subcommand("play", "Load a scene and run it, printing the log");
  play->add_option("scene", o.scene,
                   "Scene name (default: the main job, the first campaign mission played by the "
                   "auto-play bot until its result is saved)");
  play->add_option(
      "--mission", o.mission,
      "Mission id that a mission scene builds (for example: chapter1 --mission mission_1)");
  auto* framesOpt =
      play->add_option("--frames", o.frames,
                       "Frames to run (a scene: default 600; the main job: at most, in place of "
                       "--seconds)")
          ->check(WholeIn(1, std::numeric_limits<int>::max(), "from 1 to 2147483647", "POSITIVE"));
  play->add_option("--seconds", o.seconds,
                   "Seconds of simulated time to run (the main job: at most; default 600); "
                   "at most 2147483647 frames at the frame rate")
      ->check(FiniteIn(0, std::numeric_limits<double>::max(), false, "above 0", "POSITIVE"))
      ->excludes(framesOpt);
  play->add_option("--fps", o.fps, "Simulated frame rate")
      ->check(FiniteIn(1, 1000, true, "from 1 to 1000", "in [1 - 1000]"));
  play->add_flag("--realtime", o.realtime, "Pace frames to the wall clock");
  play->add_option(
          "--input", o.inputScript,
          "Feed timed input events from a script (JSON lines, see engine/input/input_script.h)")
      ->check(CLI::ExistingFile);
  play->add_option("--seed", o.seed, "Seed of the engine's random source");
  play->add_flag("--json", o.json, "The main job's result line as one JSON object");
  play->add_flag("--menu", o.menu,
                 "The main job through the menus: from the game's start (a new profile by the "
                 "benchmark into the first mission, a returning one by the main menu, the "
                 "campaign map and the briefing), the mission, its result and rewards back to "
                 "the map");

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // --help answers 0; every other parse error is a usage error.
    const int rc = app.exit(e);
    return rc == 0 ? kExitOk : kExitUsage;
  }
  if (!*play) return UsageError("a subcommand is required: play");
  if (o.menu && !o.scene.empty())
    return UsageError("--menu plays the main job: it takes no scene (" + o.scene + ")");
  if (o.menu && !o.mission.empty())
    return UsageError("--menu: the campaign map chooses the mission; --mission cannot name one");
  if (o.seconds && !FramesForSeconds(*o.seconds, o.fps))
    return UsageError(fmt::format(
        "--seconds {} at {} frames a second is more than 2147483647 frames", *o.seconds, o.fps));
  // A script that cannot be read is refused before anything loads, naming its line (a run that
  // began would only end on "did not load").
  if (!o.inputScript.empty()) {
    try {
      engine::InputScript::Load(o.inputScript);
    } catch (const engine::InputScriptError& e) {
      return UsageError(std::string("--input: ") + e.what());
    }
  }
  return Play(o);
}
