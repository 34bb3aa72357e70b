// The mission events of BulwarkTallyMetrics: "missionStarted", "missionCompleted" and
// "missionFailed" of campaign (normal, hard, secondary), tournament and event missions.

#include <algorithm>
#include <stdexcept>

#include "core/cards/data_character.h"
#include "core/cards/data_perks.h"
#include "core/cards/load_cartas.h"
#include "core/centinelas.h"
#include "core/saved_data.h"
#include "missions/definitions/m_load_mission.h"
#include "missions/definitions/mission_config_data.h"
#include "platform/analytics/analytics_event.h"
#include "services/analytics/bulwark_tally_metrics.h"

namespace {

// Gives a reference to the loaded mission's own data, not a copy. Throwing when none is loaded
// spares the callers a null test.
const MissionConfigData& Config() {
  if (!MLoadMission::missionconfigData) throw std::runtime_error("no mission is loaded");
  return *MLoadMission::missionconfigData;
}

// Each call asks the reader again. A method that needs several values keeps one result, so that
// its fields describe the same moment.
TallyReaders::MissionCounters Mission() {
  const auto reader = BulwarkTallyMetrics::readers().mission;
  if (!reader) throw std::runtime_error("no mission counters to report");
  return reader();
}

std::string Numbered(const char* format, size_t n) {
  std::string s(format);
  // The format must contain "{0}": without it, find returns npos and replace throws
  // std::out_of_range. Only the first occurrence is replaced, so "missionPerk{0}Name" with 2 gives
  // "missionPerk2Name".
  s.replace(s.find("{0}"), 3, std::to_string(n));
  return s;
}

// Both perk methods build the key here so that they read the same saved value; perk 7 is stored
// under "perkvalue7".
std::string PerkValueKey(int id) {
  return "perkvalue" + std::to_string(id);
}

// The objective flags of a campaign end: false on a first try, else the saved ones.
void EndObjectives(AnalyticsEvent& ev, bool firstTry) {
  if (firstTry) {
    ev.SetBool("missionObjective1Completed", false);
    ev.SetBool("missionObjective2Completed", false);
    ev.SetBool("missionObjective3Completed", false);
  } else {
    BulwarkTallyMetrics::fillCampaignObjetives(ev);
  }
}

void ChangeCover(AnalyticsEvent& ev, const TallyReaders::MissionCounters& m) {
  // When changing cover was not available the field is absent, which keeps that case apart from a
  // player who could change cover and did not.
  if (m.changeCoverAvailable) ev.SetBool("missionChangeCover", m.changedCover);
}

TallyReaders::TournamentRecord TournamentRecordOrEnd() {
  const auto reader = BulwarkTallyMetrics::readers().tournamentRecord;
  if (!reader) throw std::runtime_error("no tournament record to report");
  return reader();
}

TallyReaders::Duel DuelOrEnd() {
  const auto reader = BulwarkTallyMetrics::readers().duel;
  if (!reader) throw std::runtime_error("no tournament duel to report");
  return reader();
}

// The shared part of the three tournament events. It needs a loaded mission, a selected character
// and the counters, record and duel readers; if one is missing an exception leaves before anything
// is recorded.
AnalyticsEvent TournamentEvent(const char* name) {
  AnalyticsEvent ev = BulwarkTallyMetrics::buildBaseEvent(name);
  ev.SetText("missionType", "tournament");
  BulwarkTallyMetrics::fillMissionData(ev);
  BulwarkTallyMetrics::fillTournamentData(ev, TournamentRecordOrEnd());
  return ev;
}

AnalyticsEvent EventMission(const char* name, const std::string& eventName) {
  const MissionConfigData& c = Config();
  // For event "raid", chapter 2 and mission 5, the id is "raid_2_5" and the mission name
  // "event_raid_2_5".
  const std::string id =
      eventName + "_" + std::to_string(c.capitulo_id) + "_" + std::to_string(c.mission_id);
  AnalyticsEvent ev = BulwarkTallyMetrics::buildBaseEvent(name);
  ev.SetText("missionType", "event");
  ev.SetText("missionID", id);
  ev.SetText("missionName", "event_" + id);
  BulwarkTallyMetrics::fillMissionData(ev);
  return ev;
}

}  // namespace

std::string BulwarkTallyMetrics::playerModeToMissionClass(int mode) {
  using M = MissionConfigData::list_modes_player;
  // The cast accepts any int. A value that matches no listed mode takes the default and is
  // reported as ASSAULT, the same as the submachine gun.
  switch (static_cast<M>(mode)) {
    case M::sniper:
      return "SNIPER";
    case M::bazooka:
      return "DEMOLITION";
    case M::submachinegun:
      return "ASSAULT";
    case M::drone:
      return "HACKER";
    default:
      return "ASSAULT";
  }
}

// The skin only picks which of the four selected characters to look at; the reported name is that
// character's own. An unlisted skin uses the submachine-gun character.
std::string BulwarkTallyMetrics::skinToCharacterName(int skin) {
  using S = MissionConfigData::list_skin_player;
  const DataCharacter* c = nullptr;
  switch (static_cast<S>(skin)) {
    case S::Ruso:
      c = LoadCartas::myselectCharacter_bazooka;
      break;
    case S::ChineseGirl:
      c = LoadCartas::myselectCharacter_sniper;
      break;
    case S::HackerGirl:
      c = LoadCartas::myselectCharacter_hacker;
      break;
    default:
      c = LoadCartas::myselectCharacter_submachine;
      break;
  }
  if (!c) throw std::runtime_error("no character is selected for the mission's skin");
  return c->name;
}

// The fields common to campaign, tournament and event missions. The type, id and name of the
// mission are left to the callers.
void BulwarkTallyMetrics::fillMissionData(AnalyticsEvent& ev) {
  const MissionConfigData& c = Config();
  ev.SetText("missionCharacterName", skinToCharacterName(static_cast<int>(c.skin_player)));
  ev.SetText("missionClass", playerModeToMissionClass(static_cast<int>(c.mode_player)));
  ev.SetBool("missionIsForceTouchActive", Centinelas::ForceTouchActivated());
  ev.SetBool("missionIsForceTouchAvailable", Centinelas::ForceTouchAvailable());
  ev.SetDate("missionStartTS", ToAnalyticsDate(Centinelas::StartMissionTS));
  ev.SetInt("missionWaves", Mission().totalWaves);
  ev.SetBool("isTutorial", false);
}

// Returns whether the mission has no saved plays in the current mode. The mission ends use this to
// choose their objective flags, while the start ignores it.
bool BulwarkTallyMetrics::fillCampaignData(AnalyticsEvent& ev) {
  const MissionConfigData& c = Config();
  const TallyReaders::MissionCounters counters = Mission();
  const bool hard = counters.isModeHard;
  const std::string type = hard ? "hard" : "campaign";
  // Chapter 3, mission 7 in hard mode gives type "hard", id "3_7" and name "hard_3_7". The id
  // alone doesn't tell the modes apart.
  const std::string id = std::to_string(c.capitulo_id) + "_" + std::to_string(c.mission_id);
  ev.SetText("missionType", type);
  ev.SetText("missionID", id);
  ev.SetText("missionName", type + "_" + id);
  ev.SetInt("missionDifficult", counters.difficulty);
  ev.SetInt("missionChapter", c.capitulo_id);
  ev.SetInt("missionStage", c.mission_id);
  fillMissionData(ev);
  const std::string& m = c.missionstring;
  // Hard mode has its own counters, so a mission played often in normal mode can still be a first
  // try in hard. The counts are read as saved at this moment: raising them before or after the
  // call changes what is reported.
  const int plays = SavedData::LoadInt(m + (hard ? "_nplayed_pro" : "_nplayed"), 0);
  const int wins = SavedData::LoadInt(m + (hard ? "_nplayed_pro_OK" : "_nplayed_OK"), 0);
  ev.SetBool("missionIsFirstTry", plays == 0);
  // Based on wins and not plays: after four plays without a win, missionIsFirstTry is false while
  // this one is still true.
  ev.SetBool("missionCampaignIsTry", wins == 0);
  return plays == 0;
}

void BulwarkTallyMetrics::fillCampaignObjetives(AnalyticsEvent& ev) {
  // The saved keys number the objectives from 0 and the event fields from 1, so "_obj_0" fills
  // missionObjective1Completed. Only a saved 1 counts as completed; a missing entry reads as 0 and
  // gives false.
  const std::string prefix =
      Config().missionstring + (Mission().isModeHard ? "_obj_pro_" : "_obj_");
  ev.SetBool("missionObjective1Completed", SavedData::LoadInt(prefix + "0", 0) == 1);
  ev.SetBool("missionObjective2Completed", SavedData::LoadInt(prefix + "1", 0) == 1);
  ev.SetBool("missionObjective3Completed", SavedData::LoadInt(prefix + "2", 0) == 1);
}

void BulwarkTallyMetrics::fillTournamentData(AnalyticsEvent& ev,
                                             const TallyReaders::TournamentRecord& pd) {
  const TallyReaders::Duel duel = DuelOrEnd();
  const std::string id = std::to_string(pd.tournamentId);
  ev.SetText("missionID", id);
  ev.SetText("missionName", "tournament_" + id + "_" + std::to_string(duel.choice));
  ev.SetInt("missionTournamentCount", pd.tries);
  ev.SetInt("missionTournamentEnemyBattleLevel", duel.opponentLevelCombat);
  // Shifts the duel's difficulty up by one, so a stored 0 is reported as 1.
  ev.SetInt("missionTournamentEnemyDifficult", duel.opponentDifficulty + 1);
}

void BulwarkTallyMetrics::AddPerksToEvent(AnalyticsEvent& ev) {
  size_t n = 0;
  for (const DataPerk* perk : Centinelas::CurrentPerks) {
    // Counted before the null test so that the number stays the perk's slot. With slots one and
    // three filled and two empty, the fields are numbered 1 and 3.
    ++n;
    if (!perk) continue;
    ev.SetText(Numbered("missionPerk{0}Name", n), perk->name);
    ev.SetBool(Numbered("missionIsPerk{0}Ready", n),
               SavedData::LoadFloat(PerkValueKey(perk->id), 0) >= perk->MinporcentajeToApply);
  }
}

// The variant for a finished campaign mission. Readiness comes from the mission's counters, and
// the saved value, compared with the perk's minimum, tells whether the perk was used.
void BulwarkTallyMetrics::AddPerksUsesToEvent(AnalyticsEvent& ev) {
  const TallyReaders::MissionCounters m = Mission();
  size_t n = 0;
  for (const DataPerk* perk : Centinelas::CurrentPerks) {
    ++n;
    if (!perk) continue;
    // The index stays within 0 to 2: slots one to three use their own flag and a later slot reuses
    // the third. As n is at least 1 here, the subtraction cannot wrap around.
    const bool ready = m.perkReady[std::min<size_t>(n, 3) - 1];
    ev.SetText(Numbered("missionPerk{0}Name", n), perk->name);
    ev.SetBool(Numbered("missionIsPerk{0}Ready", n), ready);
    // The opposite test to the readiness in AddPerksToEvent: with a minimum of 30, a saved 10
    // reports the perk as used and a saved 30 does not.
    ev.SetBool(Numbered("missionPerk{0}Used", n),
               SavedData::LoadFloat(PerkValueKey(perk->id), 0) < perk->MinporcentajeToApply);
  }
}

// --- campaign -------------------------------------------------------------------------------

void BulwarkTallyMetrics::PostCampaignStartMission(const std::string& /*mission*/) {
  AnalyticsEvent ev = buildBaseEvent("missionStarted");
  fillCampaignData(ev);
  // The start sends the saved flags even on a first try, unlike the two mission ends, which go
  // through EndObjectives.
  fillCampaignObjetives(ev);
  AddPerksToEvent(ev);
  Record(ev);
}

void BulwarkTallyMetrics::PostCampaignMissionCompleted() {
  AnalyticsEvent ev = buildBaseEvent("missionCompleted");
  const TallyReaders::MissionCounters m = Mission();
  const bool firstTry = fillCampaignData(ev);
  EndObjectives(ev, firstTry);
  ev.SetFloat("missionHealth", m.playerHealth);
  // The array counts from 0, so index 1 is the second objective.
  const bool second = m.objectiveCompleted[1];
  const bool third = m.objectiveCompleted[2];
  // The success fields are written only when true; a missed objective has no field instead of a
  // false one.
  if (second) ev.SetBool("missionObjective2Success", true);
  if (third) ev.SetBool("missionObjective3Success", true);
  ChangeCover(ev, m);
  // Winning is worth one star by itself, and the second and third objectives add one each. Missing
  // the second but meeting the third gives 2.
  ev.SetInt("missionStarsGained", 1 + (second ? 1 : 0) + (third ? 1 : 0));
  AddPerksUsesToEvent(ev);
  Record(ev);
}

void BulwarkTallyMetrics::PostCampaignMissionFailed() {
  AnalyticsEvent ev = buildBaseEvent("missionFailed");
  const TallyReaders::MissionCounters m = Mission();
  const bool firstTry = fillCampaignData(ev);
  EndObjectives(ev, firstTry);
  ChangeCover(ev, m);
  // A failed mission reports zero health, and the health before the last wave goes in its own
  // field below.
  ev.SetInt("missionHealth", 0);
  ev.SetInt("missionLastWave", m.currentWave);
  ev.SetInt("missionHealthLastWave", m.playerHealthBeforeWave);
  AddPerksUsesToEvent(ev);
  Record(ev);
}

// --- tournament -----------------------------------------------------------------------------

void BulwarkTallyMetrics::PostTournamentStartMission() {
  AnalyticsEvent ev = TournamentEvent("missionStarted");
  AddPerksToEvent(ev);
  Record(ev);
}

void BulwarkTallyMetrics::PostTournamentCompletedMission() {
  AnalyticsEvent ev = TournamentEvent("missionCompleted");
  ev.SetFloat("missionHealth", Mission().playerHealth);
  ev.SetInt("missionKeysGained", DuelOrEnd().crowns);
  // Tournament ends use the same perk fields as a start, so they carry no "Used" flags.
  AddPerksToEvent(ev);
  Record(ev);
}

void BulwarkTallyMetrics::PostTournamentFailedMission() {
  AnalyticsEvent ev = TournamentEvent("missionFailed");
  const TallyReaders::Duel duel = DuelOrEnd();
  ev.SetInt("missionHealth", 0);
  ev.SetInt("missionHealthLastWave", Mission().playerHealthBeforeWave);
  // The duel holds the completion as a fraction and the event takes a percentage: 0.4 is sent as
  // 40.
  ev.SetFloat("missionTournamentCompletion", duel.completion * 100.0f);
  ev.SetInt("missionKeysGained", duel.crowns);
  AddPerksToEvent(ev);
  Record(ev);
}

// --- event missions -------------------------------------------------------------------------

void BulwarkTallyMetrics::PostEventStartMission(const std::string& eventName) {
  // The three event-mission posts differ only in the event's name. They carry the common mission
  // data, without perks, stars or remaining health.
  Record(EventMission("missionStarted", eventName));
}
void BulwarkTallyMetrics::PostEventCompletedMission(const std::string& eventName) {
  Record(EventMission("missionCompleted", eventName));
}
void BulwarkTallyMetrics::PostEventFailedMission(const std::string& eventName) {
  Record(EventMission("missionFailed", eventName));
}
