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

namespace engine {
class GameObject;
}  // namespace engine
class CanvasUIFinal;
class CanvasUIRecompensaTournament;
class SimulatePlayerIA;

struct MainJobOptions {
  std::string mission;        // empty: the first campaign mission
  double seconds = 600;       // game time at most
  std::optional<int> frames;  // frames at most, instead of `seconds`
  double fps = 60;            // simulated frame rate
  bool realtime = false;      // pace frames to the wall clock
  std::string inputScript;    // timed input instead of the bot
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
  std::string saveError;          // why not ("could not write <path>", "the store is not loaded")
  bool resultSavedToFile = true;  // the result screen's own save reached the file
  bool won = false;
  int objetivesMet = 0;
  int objetivesTotal = 0;
  int stars = 0;
  int kills = 0;
  int shots = 0;
  float gameTime = 0;  // the mission's own clock
  int frames = 0;
  // The menu road (PlayMenuRoad): the campaign map reached after the result, and the road
  // stopped on the map for want of energy.
  bool menuRoad = false;
  bool backOnMap = false;
  bool noEnergy = false;

  // "mission_1 won objectives 2/2 stars 2 kills 3 shots 4 time 21.35" ("not ended" in place of
  // won or lost when the time ran out before the result); when the save failed it
  // goes on " not saved: <saveError>"; on the menu road, back on the map, " map".
  std::string Line() const;
  // The same as one JSON object, with "saved" (and "save_error" when that is false), and on the
  // menu road "back_on_map".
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
// of these fails (r.loaded says so). A tournament duel that no opponent choice set up is set up
// from its document's debug values (TournamentMissionTempData::CreateTestData).
bool BeginMainJob(const MainJobOptions& options, MainJobResult& r);

// What both roads share: the frames that `options` allow (nullopt, logged, when they cannot
// run), the seed and the analytics record of the run.
std::optional<int> MainJobFrames(const MainJobOptions& options);
void PrepareMainJobRun(const MainJobOptions& options);
// Adds the auto-play bot to the mission scene.
SimulatePlayerIA* AddPlayerBot();
// The mission's saved result screen; null before it has written the progress.
const CanvasUIFinal* SavedResultScreen();
// A tournament duel's reward screen once it has booked the duel; null before. A duel ends there
// instead of on the result screen.
const CanvasUIRecompensaTournament* BookedDuelRewardScreen();
// The result of a mission from its result screen (null: the mission did not end) and its
// counters; then the job's own save, and whether both reached the file.
void TakeMissionResult(const CanvasUIFinal* result, MainJobResult& r);
// The same for a duel that ended on its reward screen: won when the duel was, its crowns as stars.
void TakeDuelResult(MainJobResult& r);
void FinishMainJobSave(MainJobResult& r);
// Whether the mission's result screen has written the progress (and asked for the save), or a
// duel's reward screen has booked it.
bool MainJobEnded();

// Does what a shown lesson of the in-mission tutorial asks, as a player's touch would, through
// the engine's events: the grip screen's continue, the perk cards' start while the perk lesson
// waits for it (the button stays shown through the lessons after it), a usable perk button
// when the grenade lesson waits for one, and the left cover-move arrow when the cover lesson
// does. Called once a frame by the main job's roads; the auto-play bot only plays. Answers the
// object touched, or null when nothing was.
const engine::GameObject* AnswerShownLesson();
