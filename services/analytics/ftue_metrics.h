#pragma once
// The first-time-user funnel: each operation logs "[FTUEMetrics:<operation>]" and sends one
// landmark through `Metricas` as an FTUEData. A guided mission's landmarks are named after the
// mission ("mission{id}LoadingStart", ...) and carry the step number of its document; the fixed
// ones (start-up, benchmark, tutorials, menus) have their own step and name. Which landmark is
// sent when, and only once, is the callers' rule.

class FTUEMetrics {
 public:
  static void AddMissionLoadingStart(int mission, int step);
  static void AddMissionLoadingEnd(int mission, int step);
  static void AddMissionCinematicStart(int mission, int step);
  // skip_video 1 when the player skipped the intro, else 0.
  static void AddMissionCinematicEnd(int mission, int step, bool skip);
  // Wave landmarks, 1-based wave numbers; they carry the player's health, the cover's health and
  // the attempts. The end also carries the grenade hits (-1 when not tracked).
  static void AddMissionWaveStart(int mission, int step, int wave);
  static void AddMissionWaveFK(int mission, int step, int wave);
  static void AddMissionWaveEnd(int mission, int step, int wave, int grenadehit);
  // The first win: health, cover health, attempts and stars.
  static void AddMissionWin(int mission, int step);
  // The step at which the stars, or the rank-up screen, showed in the mission.
  static void AddShowStarsStep(int mission, int step);
  static void AddShowRankStep(int mission, int step);
  // The mission's reward screen: shown, its first card opened, its last free card opened.
  static void AddGachaShowStep(int mission, int step);
  static void AddGachaFirstOpenStep(int mission, int step);
  static void AddGachaLastOpenStep(int mission, int step);
  // Step 46 "showNewCharacter": the detail of the first character a reward unlocked.
  static void AddShowCharacterStep();
  static constexpr int kShowCharacterStep = 46;

  // The in-mission tutorial's landmarks, each with its fixed step and name; each logs
  // "[FTUEMetrics:<operation>]" (the aim step logs "[FTUEMetrics:AddTutorialAimStep]").
  static void AddTutorialGripShowStep();   // 12 "tutorialGripShow"
  static void AddTutorialGripEndStep();    // 13 "tutorialGripEnd"
  static void AddTutorialShootShowStep();  // 14 "tutorialShootStart"
  static void AddTutorialShootAimStep();   // 15 "tutorialShootAim"
  static void AddTutorialShootKillStep();  // 16 "tutorialShootKill"
  static void AddTutorialZoomShowStep();   // 52 "tutorialZoomShow"
  static void AddTutorialZoomEndStep();    // 53 "tutorialZoomEnd"
  static void AddTutorialPerkShowStep();   // 128 "tutorialPerkShow"
  static void AddTutorialPerkStep1();      // 129 "tutorialPerkNext1"
  static void AddTutorialPerkStep2();      // 130 "tutorialPerkNext2"
  static void AddTutorialPerkStep3();      // 131 "tutorialPerkNext3"
  static void AddTutorialPerkStart();      // 132 "tutorialPerkStart"
  static void AddTutorialPerkUse();        // 133 "tutorialPerkUse"

  // The start-up's and the first-run benchmark's landmarks (a fresh install only), and the
  // menus tutorial's. Steps 3, 4 and 85 have no caller.
  static void AddStartLoadingStep();               // 1 "startLoading"
  static void AddEndLoadingStep();                 // 2 "endLoading"
  static void AddVideoStartStep();                 // 3 "videoStart"
  static void AddVideoEndStep();                   // 4 "videoEnd"
  static void AddBenchmarkStartStep();             // 5 "benchmarkStart"
  static void AddBenchmarkEndStep();               // 6 "benchmarkEnd"
  static void AddTutorialCardStartStep();          // 81 "tutorialCardStart"
  static void AddTutorialCardShowTypesStep();      // 82 "tutorialCardShowTypes"
  static void AddTutorialCardSelectStep();         // 83 "tutorialCardSelect"
  static void AddTutorialCardBuyStep();            // 84 "tutorialCardBuy"
  static void AddTutorialCardLevelUpStep();        // 85 "tutorialCardLevelUp"
  static void AddTutorialCardCombatLevelStep();    // 86 "tutorialCardShowCombatLevel"
  static void AddTutorialCardCombatLevelOkStep();  // 87 "tutorialCardCombatLevelOK"
  static void AddTutorialCardShowMainMenu();       // 88 "showMainMenu"
  static void AddTutorialCardShowMap();            // 89 "showMap"
  static void AddTutorialCardMission5Step();       // 90 "mission5Select"
};
