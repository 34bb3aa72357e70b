/*
 * Turns moments of a new player's first sessions into numbered, named landmarks and hands each to
 * Metricas. Every operation writes its log line first, then builds an FTUEData and sends it.
 * Mission landmarks take their step from the caller and their name from FTUEMissionData, while the
 * fixed ones have both written here. Wave and win landmarks also copy the player's current state
 * from MissionTempData, so they must be sent while those values still describe the moment being
 * reported. Nothing is remembered between calls, so a repeated call sends the landmark again.
 */
#include "services/analytics/ftue_metrics.h"

#include <string>

#include "engine/log/debug.h"
#include "missions/definitions/ftue_mission_data.h"
#include "missions/runtime/mission_temp_data.h"
#include "services/analytics/ftue_data.h"
#include "services/analytics/metricas.h"

namespace {
// The base of every landmark. Fields not set here or by the caller keep their -1, which marks them
// as not measured and distinct from a real 0.
FTUEData Landmark(std::string name, int step) {
  FTUEData d;
  d.step = step;
  d.name = std::move(name);
  return d;
}

// A wave or win landmark: also the player's life, the cover's strength and the attempts.
FTUEData WithPlayersState(std::string name, int step) {
  FTUEData d = Landmark(std::move(name), step);
  // The three values are read at the time of the call. If the mission state is reset or moves on
  // first, the landmark reports the newer values.
  d.health = MissionTempData::PlayerHealth;
  d.cover = MissionTempData::CoverHealth;
  d.attempts = MissionTempData::Attempts;
  return d;
}
// Every operation's first line: "[FTUEMetrics:<operation>]".
void Log(const char* operation) {
  engine::Debug::Log(std::string("[FTUEMetrics:") + operation + "]");
}
// A fixed landmark: its log line, then the step and name.
void TutorialLandmark(const char* logName, int step, const char* name) {
  // The log name and the landmark name are separate arguments because they differ: the log shows
  // the operation, and the data carries the funnel's own name.
  Log(logName);
  Metricas::AddFTUEStep(Landmark(name, step));
}
}  // namespace

void FTUEMetrics::AddMissionLoadingStart(int mission, int step) {
  Log("AddMissionLoadingStart");
  // The name comes from the mission number, but the step is passed through as given. Nothing
  // checks that the two belong together or that the step is unused by a fixed landmark.
  Metricas::AddFTUEStep(Landmark(FTUEMissionData::BuildMissionLoadingStarName(mission), step));
}
void FTUEMetrics::AddMissionLoadingEnd(int mission, int step) {
  Log("AddMissionLoadingEnd");
  Metricas::AddFTUEStep(Landmark(FTUEMissionData::BuildMissionLoadingEndName(mission), step));
}
void FTUEMetrics::AddMissionCinematicStart(int mission, int step) {
  Log("AddMissionCinematicStart");
  Metricas::AddFTUEStep(Landmark(FTUEMissionData::BuildMissionCinematicStartName(mission), step));
}
void FTUEMetrics::AddMissionCinematicEnd(int mission, int step, bool skip) {
  Log("AddMissionCinematicEnd");
  FTUEData d = Landmark(FTUEMissionData::BuildMissionCinematicEndName(mission), step);
  // Writes 0 when the intro was watched, so that it differs from the -1 of landmarks where
  // skipping has no meaning.
  d.skip_video = skip ? 1 : 0;
  Metricas::AddFTUEStep(d);
}
void FTUEMetrics::AddMissionWaveStart(int mission, int step, int wave) {
  Log("AddMissionWaveStart");
  // Carries life, cover and attempts as they stand when the wave begins, which gives a baseline
  // for the landmark at the wave's end.
  Metricas::AddFTUEStep(WithPlayersState(FTUEMissionData::BuildWaveStartName(mission, wave), step));
}
void FTUEMetrics::AddMissionWaveFK(int mission, int step, int wave) {
  Log("AddMissionWaveFK");
  // Has the same fields as the wave's start, so only the name and step tell the two apart.
  Metricas::AddFTUEStep(WithPlayersState(FTUEMissionData::BuildWaveFirstKill(mission, wave), step));
}
void FTUEMetrics::AddMissionWaveEnd(int mission, int step, int wave, int grenadehit) {
  Log("AddMissionWaveEnd");
  FTUEData d = WithPlayersState(FTUEMissionData::BuildWaveEndName(mission, wave), step);
  // Stored unchanged, so a caller's -1 looks the same as a field that was never filled.
  d.grenade_hit = grenadehit;
  Metricas::AddFTUEStep(d);
}
void FTUEMetrics::AddMissionWin(int mission, int step) {
  Log("AddMissionWin");
  FTUEData d = WithPlayersState(FTUEMissionData::BuildMissionWinName(mission), step);
  // Only the win landmark sets the stars. The count is read here, so the mission's objectives must
  // be settled before this call.
  d.stars = MissionTempData::ObjetivesCompleted;
  Metricas::AddFTUEStep(d);
}
void FTUEMetrics::AddShowStarsStep(int mission, int step) {
  Log("AddShowStarsStep");
  // Carries only the step and name; the number of stars itself travels with the win landmark.
  Metricas::AddFTUEStep(Landmark(FTUEMissionData::BuildMissionStarsShowName(mission), step));
}
void FTUEMetrics::AddShowRankStep(int mission, int step) {
  Log("AddShowRankStep");
  Metricas::AddFTUEStep(Landmark(FTUEMissionData::BuildMissionRankShowName(mission), step));
}
void FTUEMetrics::AddGachaShowStep(int mission, int step) {
  Log("AddGachaShowStep");
  // This and the two landmarks after it follow the reward screen, and they don't record which
  // cards were drawn.
  Metricas::AddFTUEStep(Landmark(FTUEMissionData::BuildMissionGachaShowName(mission), step));
}
void FTUEMetrics::AddGachaFirstOpenStep(int mission, int step) {
  Log("AddGachaFirstOpenStep");
  Metricas::AddFTUEStep(Landmark(FTUEMissionData::BuildMissionGachaFirstOpenName(mission), step));
}
void FTUEMetrics::AddGachaLastOpenStep(int mission, int step) {
  Log("AddGachaLastOpenStep");
  Metricas::AddFTUEStep(Landmark(FTUEMissionData::BuildMissionGachaLastOpenName(mission), step));
}
void FTUEMetrics::AddShowCharacterStep() {
  Log("AddShowCharacterStep");
  // The step comes from the constant in the class, which lets other code refer to the same number;
  // the remaining fixed steps are literals in their calls.
  Metricas::AddFTUEStep(Landmark("showNewCharacter", kShowCharacterStep));
}

void FTUEMetrics::AddTutorialGripShowStep() {
  // From here each operation is one call with a fixed step and name. Both identify the landmark in
  // the data received, so changing either would split it from the landmarks already sent.
  TutorialLandmark("AddTutorialGripShowStep", 12, "tutorialGripShow");
}
void FTUEMetrics::AddTutorialGripEndStep() {
  TutorialLandmark("AddTutorialGripEndStep", 13, "tutorialGripEnd");
}
void FTUEMetrics::AddTutorialShootShowStep() {
  TutorialLandmark("AddTutorialShootShowStep", 14, "tutorialShootStart");
}
void FTUEMetrics::AddTutorialShootAimStep() {
  // The log name here is shorter than the method's name, so a search of the log for the method
  // name won't find it.
  TutorialLandmark("AddTutorialAimStep", 15, "tutorialShootAim");
}
void FTUEMetrics::AddTutorialShootKillStep() {
  TutorialLandmark("AddTutorialShootKillStep", 16, "tutorialShootKill");
}
void FTUEMetrics::AddTutorialZoomShowStep() {
  // The zoom steps continue at 52 and not 17; the numbers between belong to no fixed tutorial
  // landmark except 46, the new character.
  TutorialLandmark("AddTutorialZoomShowStep", 52, "tutorialZoomShow");
}
void FTUEMetrics::AddTutorialZoomEndStep() {
  TutorialLandmark("AddTutorialZoomEndStep", 53, "tutorialZoomEnd");
}
void FTUEMetrics::AddTutorialPerkShowStep() {
  // The perk tutorial takes 128 to 133 in a row, so inserting a landmark between two of them would
  // mean renumbering the later ones.
  TutorialLandmark("AddTutorialPerkShowStep", 128, "tutorialPerkShow");
}
void FTUEMetrics::AddTutorialPerkStep1() {
  TutorialLandmark("AddTutorialPerkStep1", 129, "tutorialPerkNext1");
}
void FTUEMetrics::AddTutorialPerkStep2() {
  TutorialLandmark("AddTutorialPerkStep2", 130, "tutorialPerkNext2");
}
void FTUEMetrics::AddTutorialPerkStep3() {
  TutorialLandmark("AddTutorialPerkStep3", 131, "tutorialPerkNext3");
}
void FTUEMetrics::AddTutorialPerkStart() {
  TutorialLandmark("AddTutorialPerkStart", 132, "tutorialPerkStart");
}
void FTUEMetrics::AddTutorialPerkUse() {
  TutorialLandmark("AddTutorialPerkUse", 133, "tutorialPerkUse");
}

// --- start-up, benchmark and the menus tutorial ---------------------------------------------

void FTUEMetrics::AddStartLoadingStep() {
  // Start-up and benchmark use steps 1 to 6, below the first in-mission tutorial step, 12. The
  // order of the methods in this file does not follow the step numbers.
  TutorialLandmark("AddStartLoadingStep", 1, "startLoading");
}
void FTUEMetrics::AddEndLoadingStep() {
  TutorialLandmark("AddEndLoadingStep", 2, "endLoading");
}
void FTUEMetrics::AddVideoStartStep() {
  TutorialLandmark("AddVideoStartStep", 3, "videoStart");
}
void FTUEMetrics::AddVideoEndStep() {
  TutorialLandmark("AddVideoEndStep", 4, "videoEnd");
}
void FTUEMetrics::AddBenchmarkStartStep() {
  TutorialLandmark("AddBenchmarkStartStep", 5, "benchmarkStart");
}
void FTUEMetrics::AddBenchmarkEndStep() {
  TutorialLandmark("AddBenchmarkEndStep", 6, "benchmarkEnd");
}
void FTUEMetrics::AddTutorialCardStartStep() {
  // The menus tutorial runs from 81 to 90 without a gap.
  TutorialLandmark("AddTutorialCardStartStep", 81, "tutorialCardStart");
}
void FTUEMetrics::AddTutorialCardShowTypesStep() {
  TutorialLandmark("AddTutorialCardShowTypesStep", 82, "tutorialCardShowTypes");
}
void FTUEMetrics::AddTutorialCardSelectStep() {
  TutorialLandmark("AddTutorialCardSelectStep", 83, "tutorialCardSelect");
}
void FTUEMetrics::AddTutorialCardBuyStep() {
  TutorialLandmark("AddTutorialCardBuyStep", 84, "tutorialCardBuy");
}
void FTUEMetrics::AddTutorialCardLevelUpStep() {
  TutorialLandmark("AddTutorialCardLevelUpStep", 85, "tutorialCardLevelUp");
}
void FTUEMetrics::AddTutorialCardCombatLevelStep() {
  TutorialLandmark("AddTutorialCardCombatLevelStep", 86, "tutorialCardShowCombatLevel");
}
void FTUEMetrics::AddTutorialCardCombatLevelOkStep() {
  TutorialLandmark("AddTutorialCardCombatLevelOkStep", 87, "tutorialCardCombatLevelOK");
}
void FTUEMetrics::AddTutorialCardShowMainMenu() {
  // This name and the two after it drop the "tutorialCard" prefix, although their steps continue
  // the same run; a filter on that prefix would miss them.
  TutorialLandmark("AddTutorialCardShowMainMenu", 88, "showMainMenu");
}
void FTUEMetrics::AddTutorialCardShowMap() {
  TutorialLandmark("AddTutorialCardShowMap", 89, "showMap");
}
void FTUEMetrics::AddTutorialCardMission5Step() {
  TutorialLandmark("AddTutorialCardMission5Step", 90, "mission5Select");
}
