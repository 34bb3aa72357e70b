#include "devtools/main_job.h"

#include <chrono>
#include <cmath>
#include <limits>
#include <memory>
#include <thread>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/start_up_advantages.h"
#include "combat/player/input/button_3d_spawn_move.h"
#include "combat/player/input/movement_hud.h"
#include "core/centinelas.h"
#include "core/saved_data.h"
#include "devtools/simulate_player_ia.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/input_script.h"
#include "engine/log/debug.h"
#include "engine/math/random.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/event_system.h"
#include "engine/ui/selectable.h"
#include "meta/cards/perk_card_game_ui.h"
#include "meta/tournaments/canvas_ui_recompensa_tournament.h"
#include "meta/tournaments/tournament_mission_temp_data.h"
#include "missions/definitions/m_load_mission.h"
#include "missions/definitions/mission_config_data.h"
#include "missions/definitions/mission_objetive.h"
#include "missions/runtime/mission.h"
#include "missions/runtime/mission_temp_data.h"
#include "services/analytics/local_metrics_recorder.h"
#include "services/analytics/metricas.h"
#include "ui/canvas_ui_final.h"
#include "ui/tutorial/tutorial_controller.h"

namespace {

// The bot's drag, as a share of the head's offset from the centre. A drag moves the head on the
// screen about 1.9 times its length (2.6 to 3 through the sniper's scope), so a whole offset
// carries it past the centre, further each frame once the scope is up, from one view limit to
// the other; 0.4 brings it in within a few frames.
constexpr float kBotDragFactor = 0.4f;

}  // namespace

// The result screen once it has written the progress (and asked for the save); null before.
const CanvasUIFinal* SavedResultScreen() {
  const IMission* controller = IMission::Current();
  const CanvasUIFinal* screen = controller ? controller->uifinal() : nullptr;
  // A secondary mission's result screen is made anew at its end and is not the mission's own.
  const auto& config = MLoadMission::missionconfigData;
  if (!screen && config && config->IsSecondaryMission)
    screen = engine::FindObjectOfType<CanvasUIFinal>();
  return screen && screen->partidaGuardada ? screen : nullptr;
}

namespace {

// A JSON string literal; bytes that are not UTF-8 become U+FFFD.
std::string Quoted(const std::string& text) {
  return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

std::string MainJobResult::Line() const {
  // A mission still going when the time ran out has no result yet: it is not called lost.
  std::string line = fmt::format("{} {} objectives {}/{} stars {} kills {} shots {} time {:.2f}",
                                 mission, !ended ? "not ended" : won ? "won" : "lost",
                                 objetivesMet, objetivesTotal, stars, kills, shots, gameTime);
  if (!saved) line += " not saved: " + saveError;
  if (menuRoad && backOnMap) line += " map";
  return line;
}

std::string MainJobResult::Json() const {
  const std::string error = saved ? std::string() : R"("save_error": )" + Quoted(saveError) + ", ";
  return fmt::format(
      R"({{"mission": {}, "result": "{}", "ended": {}, "saved": {}, {}"objectives_met": {}, )"
      R"("objectives_total": {}, "stars": {}, "kills": {}, "shots": {}, "time": {:.2f}, )"
      R"("frames": {}{}}})",
      Quoted(mission), won ? "won" : "lost", ended ? "true" : "false", saved ? "true" : "false",
      error, objetivesMet, objetivesTotal, stars, kills, shots, gameTime, frames,
      menuRoad ? fmt::format(R"(, "back_on_map": {})", backOnMap ? "true" : "false")
               : std::string());
}

std::optional<int> FramesForSeconds(double seconds, double fps) {
  if (!std::isfinite(seconds) || !std::isfinite(fps) || seconds <= 0 || fps <= 0)
    return std::nullopt;
  const double frames = std::round(seconds * fps);
  if (frames > std::numeric_limits<int>::max()) return std::nullopt;
  return static_cast<int>(frames);
}

std::string FirstCampaignMission() {
  const std::vector<std::string> ids = MLoadMission::GetListMissionsFromChapterString(1);
  return ids.empty() ? std::string() : ids.front();
}

namespace {

bool Shown(const engine::GameObject* go) {
  return go && go->activeInHierarchy();
}

// A touch on a UI object, where it shows on the screen; the object, or null when it shows
// nowhere.
const engine::GameObject* Touch(const engine::GameObject* go) {
  const std::optional<engine::Vector2> at = engine::EventSystem::ScreenPositionOf(go);
  if (!at) return nullptr;
  engine::EventSystem::ClickAt(*at);
  return go;
}

}  // namespace

const engine::GameObject* AnswerShownLesson() {
  const TutorialController* lesson = engine::FindObjectOfType<TutorialController>();
  if (!lesson) return nullptr;
  if (const engine::GameObject* grip = lesson->tut0A_obj.get(); Shown(grip)) {
    const engine::Transform* button = grip->transform()->Find("Continue");
    return button ? Touch(button->gameObject()) : nullptr;
  }
  // The perk cards' start answers only the perk lesson, once, before its cards move.
  if (const engine::GameObject* start = lesson->btn_start.get();
      Shown(start) && lesson->IDTut == 5 && !lesson->movingCards)
    return Touch(start);
  const IMission* mission = IMission::Current();
  const bool held = mission && mission->isPaused();
  if (Shown(lesson->tut6_obj.get()) && held) {
    for (const PerkCardGameUI* card : engine::FindObjectsOfType<PerkCardGameUI>())
      if (card->valorPerk > 0 && !card->isDisabled && !card->isPressed && card->buttonActivate)
        return Touch(card->buttonActivate.get());
    return nullptr;
  }
  if (Shown(lesson->tut7_obj.get()) && held)
    if (const MovementHUD* arrows = engine::FindObjectOfType<MovementHUD>())
      if (const engine::Camera* cam = arrows->HudCamera.get())
        if (const Button3DSpawnMove* left = arrows->Left.get(); left && Shown(left->gameObject())) {
          const engine::Vector3 at = cam->WorldToScreenPoint(left->transform()->position());
          engine::EventSystem::ClickAt(engine::Vector2(at.x, at.y));
          return left->gameObject();
        }
  return nullptr;
}

const CanvasUIRecompensaTournament* BookedDuelRewardScreen() {
  const auto& config = MLoadMission::missionconfigData;
  if (!config || !config->IsMissionTournament) return nullptr;
  const auto* screen = engine::FindObjectOfType<CanvasUIRecompensaTournament>();
  return screen && screen->booked ? screen : nullptr;
}

bool MainJobEnded() {
  return SavedResultScreen() != nullptr || BookedDuelRewardScreen() != nullptr;
}

void PrepareMainJobRun(const MainJobOptions& o) {
  if (o.seed) engine::Random::InitState(*o.seed);
  // The analytics go to the data folder's local record, registered once per run.
  if (!Metricas::Init()) {
    Metricas::AddMetricsSystem(std::make_shared<LocalMetricsRecorder>());
    Metricas::Init(true);
  }
}

SimulatePlayerIA* AddPlayerBot() {
  auto* bot = engine::GameObject::Create("SimulatePlayerIA")->AddComponent<SimulatePlayerIA>();
  bot->factorM = kBotDragFactor;
  return bot;
}

bool BeginMainJob(const MainJobOptions& o, MainJobResult& r) {
  r.mission = o.mission.empty() ? FirstCampaignMission() : o.mission;
  if (r.mission.empty()) {
    engine::Debug::LogError("main job: chapter 1 of Data/chapters_list lists no mission");
    return false;
  }
  PrepareMainJobRun(o);
  // The game's start: the timed advantages as they stand (a fresh profile has none).
  StartUpAdvantages::Run();
  // A campaign mission, else a secondary one from its chapter's folder.
  const std::string path = MLoadMission::FindMissionDocument(r.mission);
  if (!(path.empty() ? MLoadMission::carga_mission(r.mission, 0)
                     : MLoadMission::carga_mission(path)))
    return false;
  const MissionConfigData& config = *MLoadMission::missionconfigData;
  if (config.IsMissionTournament && !TournamentMissionTempData::isactive) {
    TournamentMissionTempData::CreateTestData(*MLoadMission::missionconfigData);
    engine::Debug::Log(fmt::format("main job: a test duel against opponent {} of level {}",
                                   TournamentMissionTempData::OpponentType,
                                   TournamentMissionTempData::opponentData.LevelCombat));
  }
  const std::string scene = config.scene;
  engine::Debug::Log(fmt::format("main job: mission {} in scene '{}'", r.mission, scene));
  Centinelas::mission_load = r.mission;
  if (!engine::SceneManager::LoadSceneNow(scene)) return false;
  if (o.addPlayer)
    o.addPlayer();
  else if (o.inputScript.empty())
    AddPlayerBot();
  else if (!engine::InputScript::Play(o.inputScript))
    return false;
  r.loaded = true;
  return true;
}

std::optional<int> MainJobFrames(const MainJobOptions& o) {
  const bool rateOk = std::isfinite(o.fps) && o.fps > 0;
  const std::optional<int> budget = o.frames ? (rateOk && *o.frames > 0 ? o.frames : std::nullopt)
                                             : FramesForSeconds(o.seconds, o.fps);
  if (!budget)
    engine::Debug::LogError(fmt::format(
        "main job: cannot run {} at {} frames a second",
        o.frames ? fmt::format("{} frames", *o.frames) : fmt::format("{} s", o.seconds), o.fps));
  return budget;
}

void TakeMissionResult(const CanvasUIFinal* result, MainJobResult& r) {
  if (result) {
    r.ended = true;
    r.won = result->iscompleted;
    r.stars = result->totalstars;
    r.objetivesTotal = static_cast<int>(result->objetives.size());
    r.objetivesMet = 0;
    for (const auto& objective : result->objetives)
      if (objective && objective->Accomplished()) ++r.objetivesMet;
  } else if (const auto& config = MLoadMission::missionconfigData) {
    r.objetivesTotal = static_cast<int>(config->objetives.size());
    r.objetivesMet = MissionTempData::ObjetivesCompleted;
  }
  r.kills = MissionTempData::enemiesDied;
  r.shots = MissionTempData::num_disparos;
  r.gameTime = MissionTempData::tiempojuego;
  r.resultSavedToFile = !result || result->savedToFile;
  if (!r.resultSavedToFile) r.saveError = SavedData::lastSaveError();
}

void TakeDuelResult(MainJobResult& r) {
  TakeMissionResult(nullptr, r);
  r.ended = true;
  r.won = TournamentMissionTempData::isWIN;
  r.stars = TournamentMissionTempData::Crowns;
}

void FinishMainJobSave(MainJobResult& r) {
  // The result screen's save, then the job's own: the progress is saved when both reach the file.
  SavedData::saveAllDataLocal();
  if (!SavedData::lastSaveSucceeded() && r.saveError.empty())
    r.saveError = SavedData::lastSaveError();
  r.saved = r.resultSavedToFile && SavedData::lastSaveSucceeded();
  if (!r.saved && r.saveError.empty()) r.saveError = "the save failed";
  Metricas::FlushEvents();
}

MainJobResult PlayMainJob(const MainJobOptions& o) {
  MainJobResult r;
  const std::optional<int> budget = MainJobFrames(o);
  if (!budget) return r;
  if (!BeginMainJob(o, r)) return r;

  const double dt = 1.0 / o.fps;
  const int frames = *budget;
  const auto start = std::chrono::steady_clock::now();
  const CanvasUIFinal* result = nullptr;
  bool duelEnded = false;
  for (int i = 0; i < frames && !result && !duelEnded && !engine::Runtime::quitRequested(); ++i) {
    engine::Runtime::Step(dt);
    ++r.frames;
    AnswerShownLesson();
    result = SavedResultScreen();
    duelEnded = BookedDuelRewardScreen() != nullptr;
    if (o.realtime)
      std::this_thread::sleep_until(start + std::chrono::duration<double>((i + 1) * dt));
  }
  if (duelEnded)
    TakeDuelResult(r);
  else
    TakeMissionResult(result, r);
  FinishMainJobSave(r);
  return r;
}
