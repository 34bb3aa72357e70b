#pragma once
// The program's main job: the first campaign mission (chapter 1's first mission of
// "Data/chapters_list") played headless from the data folder's profile, by the auto-play bot
// unless an input script plays it, until its result screen has written and saved the progress
// or the time runs out; the analytics are recorded in the data folder (LocalMetricsRecorder).
// The engine must be reset with the project loaded; the caller owns the clock.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

struct MainJobOptions {
  std::string mission;           // empty: the first campaign mission
  double seconds = 600;          // game time at most
  std::optional<int> frames;     // frames at most, instead of `seconds`
  double fps = 60;               // simulated frame rate
  bool realtime = false;         // pace frames to the wall clock
  std::string inputScript;       // timed input instead of the bot
  // Adds a player of the caller's instead of the bot, once the mission's scene has loaded (the
  // campaign test's player); empty: the bot or the input script.
  std::function<void()> addPlayer;
  std::optional<uint32_t> seed;  // seed of the engine's random source
};

struct MainJobResult {
  std::string mission;
  bool loaded = false;  // the mission and its scene loaded
  bool ended = false;   // the result screen wrote the progress
  // The save file took it: the result screen's save, when it ended, and the job's last save.
  bool saved = false;
  std::string saveError;  // why not ("could not write <path>", "the store is not loaded")
  bool won = false;
  int objetivesMet = 0;
  int objetivesTotal = 0;
  int stars = 0;
  int kills = 0;
  int shots = 0;
  float gameTime = 0;  // the mission's own clock
  int frames = 0;

  // "mission_1 won objectives 2/2 stars 2 kills 3 shots 4 time 21.35"; when the save failed it
  // goes on " not saved: <saveError>".
  std::string Line() const;
  // The same as one JSON object, with "saved" (and "save_error" when that is false).
  std::string Json() const;
};

// The frames that `seconds` of game time take at `fps` frames a second, rounded; nullopt when
// either is not a finite positive number or the count does not fit in an int.
std::optional<int> FramesForSeconds(double seconds, double fps);

// Chapter 1's first mission id of "Data/chapters_list"; empty when there is none.
std::string FirstCampaignMission();

// Refuses (logs, loads nothing) a frame rate or a time that FramesForSeconds refuses, and a
// frame count below 1.
MainJobResult PlayMainJob(const MainJobOptions& options);

// The steps of PlayMainJob, for callers that run the frames themselves: seeds the random source,
// reads the mission, loads its scene and adds the bot or plays the input script; false when one
// of these fails (r.loaded says so).
bool BeginMainJob(const MainJobOptions& options, MainJobResult& r);
// Whether the mission's result screen has written the progress (and asked for the save).
bool MainJobEnded();
