/*
 * Draws three opponents of rising level for a tournament duel, lets the player choose one and
 * starts the fight. The draw goes into the static list opponents_selected, whose index (0 easy, 1
 * medium, 2 hard) is also the index for OpponentRules::Of, the labels and the markers. On the
 * panel, a redraw steps to the next duel mission, refreshes the labels and drops the choice, so
 * Start chooses again after it. StartPlay charges a ticket and copies the choice into
 * TournamentMissionTempData; PlayTournament then runs after a delay and loads the scene of the
 * mission that SelectMission picked.
 */
#include "meta/tournaments/select_opponent_controller.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "core/cards/data_character.h"
#include "core/cards/load_cartas.h"
#include "core/centinelas.h"
#include "core/load_language.h"
#include "core/saved_data.h"
#include "engine/core/game_object.h"
#include "engine/log/debug.h"
#include "engine/math/random.h"
#include "engine/registry/type_builder.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "meta/economy/daily_reward_utils.h"
#include "meta/tournaments/player_data.h"
#include "meta/tournaments/ranked_rewards.h"
#include "meta/tournaments/simulation/simulation.h"
#include "meta/tournaments/simulation/tournament_simulation.h"
#include "meta/tournaments/simulation/user_generator.h"
#include "meta/tournaments/tournament_opponent_difficulty_level.h"
#include "meta/tournaments/ui_tournament_controller.h"
#include "missions/definitions/m_load_mission.h"
#include "missions/definitions/mission_config_data.h"
#include "missions/runtime/mission_temp_data.h"
#include "ui/upper_bar/canvas_ui_upper.h"
#include "ui/upper_bar/upper_bar_links.h"

namespace {

// A label that is not linked is skipped, so a panel with some texts left out still works.
void SetText(const engine::Ref<engine::Text>& label, const std::string& text) {
  if (engine::Text* t = label.get()) t->text = text;
}

// "0:{0:00}" and "+0:{0:00}": whole seconds with at least two digits (75 shows as 0:75).
std::string Seconds(const char* prefix, double seconds) {
  char digits[32];
  // The value is rounded before printing, and halves go to the even neighbour: 12.5 shows as 12
  // and 13.5 as 14.
  std::snprintf(digits, sizeof digits, "%02.0f", std::nearbyint(seconds));
  return std::string(prefix) + digits;
}

// This shared_ptr points at the difficulty but shares ownership with the reference's holder, so
// the data stays alive for as long as the copy kept for the mission does.
std::shared_ptr<TournamentOpponentDifficultyLevel> DifficultyOf(const DataTournament& t) {
  return std::shared_ptr<TournamentOpponentDifficultyLevel>(t.Difficulty.holder(),
                                                            t.Difficulty.get());
}

}  // namespace

// Takes any index by clamping it: -1 reads the first row and 7 the last. The table is static, so
// the returned reference stays valid after the call.
const OpponentRules& OpponentRules::Of(int opponent) {
  static const OpponentRules kRules[3] = {{10, 4, 6, 250, 1}, {5, 3, 5, 500, 2}, {0, 2, 4, 900, 3}};
  return kRules[std::clamp(opponent, 0, 2)];
}

// --- the three opponents ---

std::vector<const DataCharacter*> LoadOpponents::AllowedCharacters(const DataTournament& t) {
  // The result follows the order of the character list, not that of the tournament's ids, and an
  // id listed twice adds its character once. The pointers refer into LoadCartas' own list and must
  // not outlive it. Without that list the result is empty.
  std::vector<const DataCharacter*> allowed;
  if (const DataCharacters* characters = LoadCartas::mycharacters())
    for (const DataCharacter& c : characters->characterslist)
      if (std::find(t.characters_compatibles.begin(), t.characters_compatibles.end(), c.id) !=
          t.characters_compatibles.end())
        allowed.push_back(&c);
  return allowed;
}

std::vector<const DataCharacter*> LoadOpponents::Looks(
    const std::vector<const DataCharacter*>& allowed, int level, bool defaultEnemyAvailable) {
  // A null entry stands for the plain enemy look. Because it is added when nothing else fits, the
  // result is never empty, and Generate's pick depends on that.
  std::vector<const DataCharacter*> looks;
  for (const DataCharacter* c : allowed)
    if (c->MinTournamentLevelCombat <= level) looks.push_back(c);
  // The plain enemy look when the tournament allows it, and when nothing else fits.
  if (defaultEnemyAvailable || looks.empty()) looks.push_back(nullptr);
  return looks;
}

// Draws without a simulated field, from the player's saved record. Progress is the score as a
// share of the last reward's score: 300 points against a last reward at 1200 give 0.25. With no
// rewards, or a last score of 0, it stays 0, which also avoids the division by zero. With no
// field, the opponents get no names.
void LoadOpponents::CalculateNewOpponents(const DataTournament& t) {
  const PlayerData record = PlayerDataHelper::LoadTournamentData();
  float progress = 0;
  if (const RankedRewardsList* ladder = t.Rewards.get())
    if (!ladder->Rewards.empty() && ladder->Rewards.back().score > 0)
      progress = std::clamp(
          static_cast<float>(record.Score) / static_cast<float>(ladder->Rewards.back().score), 0.0f,
          1.0f);
  Generate(t, record.CL, progress, nullptr);
}

void LoadOpponents::CalculateNewOpponents(int actuallevelcombat, const DataTournament& t,
                                          TournamentSimulation& simulation) {
  Simulation* field = simulation.Tournament();
  if (!field) {
    // The old opponents are dropped before leaving, so a failed draw cannot leave a stale list for
    // StartPlay to use.
    opponents_selected.clear();
    engine::Debug::LogWarning("[LoadOpponents] no simulated tournament to draw opponents from");
    return;
  }
  // A negative LevelCombatEntered means that no level has been recorded. The first draw stores the
  // player's level and later draws reuse it, so levelling up during the tournament does not move
  // the base of the opponents.
  if (field->LevelCombatEntered < 0) field->LevelCombatEntered = actuallevelcombat;
  float progress = 0;
  const size_t entries = simulation.LeaderboardsRanking().size();
  const TournamentEntryData* player = simulation.PlayerEntry();
  // Progress grows towards the top of the ranking: position 10 of 100 gives 0.9 and position 100
  // gives 0. Without a ranking or an entry for the player it stays 0.
  if (entries > 0 && player && player->Entry)
    progress =
        std::clamp(1.0f - static_cast<float>(player->Entry->Position) / static_cast<float>(entries),
                   0.0f, 1.0f);
  Generate(t, field->LevelCombatEntered, progress, field);
}

// Builds the opponents from a base level, each with its own curve value times its step, plus a
// random shift. Without difficulty data the curve part is 0 and just the base and the shift
// remain.
void LoadOpponents::Generate(const DataTournament& t, int base, float progress, Simulation* field) {
  opponents_selected.clear();
  const std::vector<const DataCharacter*> allowed = AllowedCharacters(t);
  float e = 0, m = 0, h = 0;
  int easyStep = 0, mediumStep = 0, hardStep = 0;
  if (const TournamentOpponentDifficultyLevel* d = t.Difficulty.get()) {
    e = d->EasyRelativeLevelCombat.Evaluate(progress);
    m = d->MediumRelativeLevelCombat.Evaluate(progress);
    h = d->HardRelativeLevelCombat.Evaluate(progress);
    easyStep = d->EasyLevelCombat;
    mediumStep = d->MediumLevelCombat;
    hardStep = d->HardLevelCombat;
  }
  const auto r = [] { return engine::Random::Range(-10, 10); };
  // Indexing is valid only if the integer Range leaves out its upper bound; the level shift then
  // runs from -10 to 9 and the icons from 0 to 5.
  const auto pick = [](const std::vector<const DataCharacter*>& looks) {
    return looks[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(looks.size())))];
  };
  const auto icon = [] { return engine::Random::Range(0, 6); };

  OpponentData easy;
  // The curve part is cut towards zero before the shift is added: base 100, curve 0.5, step 25 and
  // shift -4 give 100 + 12 - 4 = 108. kMinimumLevel is the floor for all three, since the other
  // two build on this level.
  easy.LevelCombat =
      std::max(kMinimumLevel, base + static_cast<int>(std::trunc(e * easyStep)) + r());
  easy.icon_id = field ? icon() : 0;

  OpponentData medium;
  medium.icon_id = icon();
  // The easier opponent's level is the lower limit, so the random shifts cannot swap the order:
  // with easy at 95, a medium sum of 91 becomes 95. The look is picked after the level because it
  // depends on it.
  medium.LevelCombat =
      std::max(easy.LevelCombat, base + static_cast<int>(std::trunc(m * mediumStep)) + r());
  medium.selected_character = pick(Looks(allowed, medium.LevelCombat, t.DefaultEnemyAvailable));

  OpponentData hard;
  hard.LevelCombat =
      std::max(medium.LevelCombat, base + static_cast<int>(std::trunc(h * hardStep)) + r());
  hard.selected_character = pick(Looks(allowed, hard.LevelCombat, t.DefaultEnemyAvailable));
  hard.icon_id = field ? icon() : 0;

  if (field) {
    easy.name = UserGenerator::SelectEasyOponentFromTournament(*field);
    medium.name = UserGenerator::SelectAverageOponentFromTournament(*field);
    hard.name = UserGenerator::SelectHardcoreOponentFromTournament(*field);
  }
  opponents_selected = {easy, medium, hard};
}

// --- the panel ---

void SelectOpponentController::Awake() {
  // Links that are already set are kept; the search runs just for the empty ones.
  if (!UITournament) UITournament = engine::FindObjectOfType<UITournamentController>(true);
  if (!UIUpper) UIUpper = engine::FindObjectOfType<CanvasUIUpper>(true);
}

void SelectOpponentController::Start() {
  // The redraw ends in DESelect, so the id is -1 at the check below and Press2 makes the opening
  // choice.
  CalculateNewOpponents();
  if (opponent_selected_id == -1) Press2();
}

void SelectOpponentController::CalculateNewOpponents() {
  const UITournamentController* screen = UITournament.get();
  // Without a current tournament the previous opponents stay in the list, while the labels are
  // still refreshed and the choice is still dropped.
  if (screen && screen->CurrentTournament())
    LoadOpponents::CalculateNewOpponents(*screen->CurrentTournament());
  UpdateInfo();
  DESelect();
}

void SelectOpponentController::SelectMission() {
  const UITournamentController* screen = UITournament.get();
  if (!screen || !screen->CurrentTournament()) return;
  choices = DataTournament::missions();
  if (choices.empty()) return;
  // The missions take turns through a saved position: with four missions, a saved 3 becomes 4 and
  // wraps to 0, and with nothing saved -1 becomes 0. The test also catches a saved value that no
  // longer fits a shorter list. The new position is stored before loading, so a mission that does
  // not read is passed over next time.
  int position = SavedData::LoadInt(kLastMissionKey, -1) + 1;
  if (position < 0 || position >= static_cast<int>(choices.size())) position = 0;
  SavedData::SaveInt(kLastMissionKey, position);
  sm = choices[static_cast<size_t>(position)];
  if (!MLoadMission::carga_mission(sm.mission, 0))
    engine::Debug::LogError("[SelectOpponentController] the duel mission " + sm.mission +
                            " does not read");
}

void SelectOpponentController::UpdateInfo() {
  // This has to come before the config is read, since it is what loads the new mission. If there
  // is no config the start time counts from 0.
  SelectMission();
  const auto config = MLoadMission::missionconfigData;
  const double time = config ? config->initialTimeAttack : 0;
  const engine::Ref<engine::Text>* start[3] = {&LevelCombat01, &LevelCombat02, &LevelCombat03};
  const engine::Ref<engine::Text>* kill[3] = {&extraTimeEnemy1, &extraTimeEnemy2, &extraTimeEnemy3};
  const engine::Ref<engine::Text>* head[3] = {&extraTimeHeadshot1, &extraTimeHeadshot2,
                                              &extraTimeHeadshot3};
  const engine::Ref<engine::Text>* win[3] = {&win01, &win02, &win03};
  for (int i = 0; i < 3; ++i) {
    const OpponentRules& rules = OpponentRules::Of(i);
    // A mission of 60 seconds with 10 extra shows 0:70; seconds are not carried into minutes.
    SetText(*start[i], Seconds("0:", time + rules.extraStartSeconds));
    SetText(*kill[i], Seconds("+0:", rules.secondsPerKill));
    SetText(*head[i], Seconds("+0:", rules.secondsPerHeadshot));
    SetText(*win[i], LoadLanguage::gettext("WIN") + " " + std::to_string(rules.winPoints) + " " +
                         LoadLanguage::gettext("POINTS"));
  }
  const UITournamentController* screen = UITournament.get();
  SetText(yourLevelCombat, std::to_string(screen ? screen->actualLevelCombat : 0));
}

void SelectOpponentController::ShowMarkers(int selected) {
  const engine::Ref<engine::GameObject>* markers[3] = {&select01, &select02, &select03};
  // An id of -1 matches no marker, so it turns all three off.
  for (int i = 0; i < 3; ++i)
    if (engine::GameObject* marker = markers[i]->get()) marker->SetActive(i == selected);
}

void SelectOpponentController::Press(int opponent) {
  // Pressing the chosen opponent again takes the choice back.
  if (opponent_selected_id == opponent) {
    DESelect();
    return;
  }
  opponent_selected_id = opponent;
  ShowMarkers(opponent);
  if (engine::Button* button = button_start.get()) {
    button->interactable = true;
    button->gameObject()->SetActive(true);
  }
}

void SelectOpponentController::DESelect() {
  opponent_selected_id = -1;
  ShowMarkers(-1);
  if (engine::Button* button = button_start.get()) {
    button->interactable = false;
    button->gameObject()->SetActive(false);
  }
}

void SelectOpponentController::StartPlay() {
  // The flag blocks a second tap while the delayed start is pending, so one duel does not cost two
  // tickets.
  if (ispressplay || opponent_selected_id < 0) return;
  CanvasUIUpper* bar = UIUpper.get();
  // This exit comes before ispressplay is set, so the player can get tickets and press again with
  // the same choice.
  if (Centinelas::player_tickets() < 1) {
    engine::Debug::LogWarning("consume mas tickets!");
    if (bar) bar->OpenFillTicketsPanel();
    return;
  }
  if (bar)
    bar->ConsumeTickets(1);
  else
    Centinelas::setplayer_tickets(Centinelas::player_tickets() - 1);
  ispressplay = true;
  MissionTempData::isModeHard = false;

  const int selected = opponent_selected_id;
  // Clearing comes first, because the lines after it fill the same record. If the opponent list is
  // empty, opponentData keeps what the clearing left.
  TournamentMissionTempData::ClearValues();
  TournamentMissionTempData::isactive = true;
  if (selected < static_cast<int>(LoadOpponents::opponents_selected.size()))
    TournamentMissionTempData::opponentData =
        LoadOpponents::opponents_selected[static_cast<size_t>(selected)];
  TournamentMissionTempData::OpponentType = selected;
  TournamentMissionTempData::opponent_selected_difficult = selected;
  // The points of all three opponents are stored as well as those of the chosen one, so the
  // mission does not need this panel to know them.
  TournamentMissionTempData::Points1 = OpponentRules::Of(0).winPoints;
  TournamentMissionTempData::Points2 = OpponentRules::Of(1).winPoints;
  TournamentMissionTempData::Points3 = OpponentRules::Of(2).winPoints;
  TournamentMissionTempData::rankedpointsWin = OpponentRules::Of(selected).winPoints;
  const UITournamentController* screen = UITournament.get();
  if (screen && screen->CurrentTournament())
    TournamentMissionTempData::DifficultyParams = DifficultyOf(*screen->CurrentTournament());
  TournamentMissionTempData::player_lc = screen ? screen->actualLevelCombat : 0;
  // These strings match the method names registered in describe; keep the two in step when
  // renaming.
  Invoke("PlayTournament", kPlayDelay);
  Invoke("RestorePressbool", kRestoreDelay);
  // Only the id is reset here. The mission works from the values copied above, and a further
  // StartPlay stops at its first test until an opponent is chosen.
  opponent_selected_id = -1;
}

void SelectOpponentController::PlayTournament() {
  DailyRewardUtils::AddDailyValue(kDailyCounter, 1);
  LoadCartas::forzarEmpezarSinCartas = true;
  // The loading screen is a service that may not be set, so it is tested first. It is shown before
  // the scene load begins.
  if (const auto& show = upperBarServices().showLoadingScreen) show();
  Centinelas::mission_load.clear();
  Centinelas::Navigate(Centinelas::SCREENS::battleTournament);
  Centinelas::LoadSceneAsync(sm.scene, true);
}

void SelectOpponentController::describe(engine::TypeBuilder<SelectOpponentController>& t) {
  using C = SelectOpponentController;
  t.field("UITournament", &C::UITournament)
      .field("UIUpper", &C::UIUpper)
      .field("LevelCombat01", &C::LevelCombat01)
      .field("LevelCombat02", &C::LevelCombat02)
      .field("LevelCombat03", &C::LevelCombat03)
      .field("extraTimeEnemy1", &C::extraTimeEnemy1)
      .field("extraTimeEnemy2", &C::extraTimeEnemy2)
      .field("extraTimeEnemy3", &C::extraTimeEnemy3)
      .field("extraTimeHeadshot1", &C::extraTimeHeadshot1)
      .field("extraTimeHeadshot2", &C::extraTimeHeadshot2)
      .field("extraTimeHeadshot3", &C::extraTimeHeadshot3)
      .field("win01", &C::win01)
      .field("win02", &C::win02)
      .field("win03", &C::win03)
      .field("select01", &C::select01)
      .field("select02", &C::select02)
      .field("select03", &C::select03)
      .field("yourLevelCombat", &C::yourLevelCombat)
      .field("button_start", &C::button_start)
      .method("Press1", &C::Press1)
      .method("Press2", &C::Press2)
      .method("Press3", &C::Press3)
      .method("DESelect", &C::DESelect)
      .method("StartPlay", &C::StartPlay)
      .method("PlayTournament", &C::PlayTournament)
      .method("RestorePressbool", &C::RestorePressbool);
}
ENGINE_TYPE(SelectOpponentController);
