#pragma once
// CanvasUIMissions: the campaign map, the screen of the scene "missions". It shows the chapters
// of "Data/chapters_list" as a row of chapter cards (EpisodioUI) in a horizontal scroll view; an
// open card shows its row of mission entries (MissionUI), one per mission of the catalogue
// "missions/MissionsDataCatalogue". The map decides from the mission progress keys which
// chapters are locked (by stars, by the previous chapter, by time) and which missions are
// available, played and completed; it preselects a mission, switches between the normal and the
// hard campaign, moves the scroll view to a chapter or a mission, and starts the selected
// mission: the chapter's difficulty, the energy through the upper bar, and its scene behind the
// loading screen. Selecting an entry fills and shows the briefing (CanvasUIInicio) beside the map.
//
// The map is built once per screen; leaving and entering the scene builds it again from the
// saved keys. Distances (offset_between_missions, offset_between_capitulos, the offsets of the
// arrays) are world units of the map's canvas. The arrays hold one value per chapter and per
// mission index; a chapter or mission past their end takes the last chapter offset (0 for the
// vertical one of a mission) with one warning naming the chapter.
//
// Guards: a start schedules one scene load (isloading is never cleared on the same screen, so a
// second start does nothing and spends nothing); opening a chapter is ignored while a scroll
// runs and dropped while a chapter move runs; a forced selection (another screen asked for one
// mission) ignores the player's selections for the rest of the screen's life.
//
// The map stands on the scene's upper bar: it pushes itself on the bar's back stack when it is
// created (back leads to the main menu), spends the energy and the god-mode gold through the bar
// and opens its refill and gold panels. Without a bar nothing starts.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/vector.h"
#include "missions/definitions/missions_data.h"
#include "ui/campaign/pending_chapter_notification.h"
#include "ui/upper_bar/i_back_button_handler.h"
#include "ui/upper_bar/upper_bar_links.h"

namespace engine {
class GameObject;
class RectTransform;
class ScrollRect;
class Text;
class Transform;
}  // namespace engine
struct DataChapters;
class buttonMode;
class CanvasUIInicio;
class CanvasUIUpper;
class EpisodioUI;
class ISecondaryMissionEntry;
class MissionUI;

class CanvasUIMissions : public engine::Behaviour,
                         public IBackButtonHandler,
                         public IUpperBarScreen,
                         public IUpperBarMissionMap {
 public:
  static constexpr const char* kTemplate = "CentinelasPrefabs/CanvasUIMissions";
  static constexpr const char* kBriefingTemplate = "CentinelasPrefabs/CanvasUIInicio";
  static constexpr const char* kMenuTutorialTemplate = "CentinelasPrefabs/CanvasUITutMenus";
  // The menu tutorial's lesson of the campaign map.
  static constexpr int kMenuTutorialStep = 6;
  // The mode buttons show for installs below this build once this mission's main objective is
  // met.
  static constexpr int kModeButtonsBuild = 164;
  static constexpr const char* kModeButtonsMissionKey = "mission_trendesierto_8_obj_0";
  static constexpr float kLoadDelaySeconds = 0.25f;
  static constexpr float kAnchorSeconds = 0.15f;
  static constexpr float kCenterSeconds = 0.1f;

  // The chapter that unlocks next by time, as the last build found it.
  static inline PendingChapterNotification PendingChapter;

  bool isloading = false;
  bool AllowSelectMissions = true;
  bool missions_created = false;

  // --- screen data ---
  engine::Ref<engine::ScrollRect> myscroll;
  engine::Ref<engine::RectTransform> contentRect;  // its parent is the viewport
  engine::Ref<engine::Transform> contenct_refRight;
  engine::Ref<engine::Transform> contenct_refCenter;
  engine::Ref<engine::GameObject> MissionUI_template;
  engine::Ref<engine::GameObject> Episodio_template;
  // The secondary missions' ring, made once per catalogue (resource paths) on the card of the
  // catalogue's chapter, after its missions.
  engine::Ref<engine::GameObject> SecondaryMissions_template;
  std::vector<std::string> secondary_catalogues;
  engine::Ref<engine::Text> Episodio_title_text;
  engine::Ref<engine::Text> Episodio_description_text;
  float offset_between_missions = 29;
  float offset_between_capitulos = 25;
  std::vector<float> offsetsYBtns = {0, 5, 10, 5, 0, -5, -10, -5, 0, -5,
                                     0, 0, 0,  0, 0, 0,  0,   0,  0, 0};
  std::vector<float> offsetsDetails = std::vector<float>(7, 300.0f);
  std::vector<float> offsetsDetailsLockedByTime = std::vector<float>(7, 300.0f);
  engine::Ref<buttonMode> btn_modeNormal_canvas;
  engine::Ref<buttonMode> btn_modePro_canvas;
  engine::Ref<CanvasUIInicio> uiinicial;
  engine::Ref<CanvasUIUpper> upper;

  // --- state ---
  std::vector<engine::Ref<EpisodioUI>> episodes;  // index = chapter number - 1
  std::vector<engine::Ref<MissionUI>> MissionUIs;
  std::vector<engine::Ref<engine::GameObject>> SecondaryMissionRings;
  std::optional<MissionData> currentMissionData;
  std::function<void(bool)> selectFunction;  // the selected entry's SelectThis
  int currentDetailedChapter = -1;
  std::shared_ptr<const DataChapters> mychapterlist;
  std::shared_ptr<const MissionsData> MissionsCatalogue;
  int ActualLevelCombat = 0;
  std::optional<MissionData> continueData;
  engine::Ref<MissionUI> mission_newunlocked, mission_newunlocked_pro;
  engine::Ref<MissionUI> mission_lastPlayed, mission_lastPlayed_pro;
  engine::Ref<MissionUI> mission_forceSelect;
  engine::Ref<MissionUI> mission_lastUnlock;
  bool isshowdetails = false;
  bool isTranslatingChapters = false;
  float targetScroll = 0, initialScroll = 0;
  bool isTargetingToScroll = false;
  float counterTargetingScroll = 0;

  // The stars won in the normal campaign, counted once per screen.
  int totalstars();
  // The element of offsetsDetails (or offsetsDetailsLockedByTime) for chapter index c.
  float OffsetDetails(int c);
  float OffsetDetailsLockedByTime(int c);
  // The vertical offset of the i-th entry (from 0) of the chapter with index c.
  float OffsetY(int c, int i);

  void CreateMissions();
  void NextEpisodio() { CreateMissions(); }
  void CheckMode();
  void SelectHard();
  void SelectEasy();
  void SelectMission(MissionUI* entry);
  // A secondary mission's entry is selected as a campaign entry is, its mission configuration
  // read into the mission reader; no last-selection key is kept for it.
  void SelectMission(ISecondaryMissionEntry* entry);
  void DeSelectMission() override;
  void DeSelectMission(MissionUI* entry);
  void DeSelectMission(ISecondaryMissionEntry* entry);
  void ForceSelectActualMission(MissionUI* m);
  void ForceSelectActualMission(ISecondaryMissionEntry* s);
  void ForceSelectActualMission_step2() { UpdatePanelLateral(true); }
  void ForceSelectActualMission_step3();
  void UpdatePanelLateral(bool showhide);
  // Starts the selected mission: the chapter's difficulty, the energy through the bar, then its
  // scene behind the loading screen (or, inside a mission scene, the mission at once).
  void StartMission();
  // The same without energy: the first start in god mode is free, each later one costs
  // `goldneeded`.
  void StartMissionGodMode(int goldneeded);
  // A chapter card's continue: starts that entry's mission.
  void Continue(MissionUI* m);
  void LoadGame();
  void ContinueGame();
  // Destroys the map and builds the mission named by Centinelas::mission_load in the scene's
  // mission controller, when there is one.
  void HideAndPreCreateMission();
  void ShowChapterDetails(int chapter);
  void HideChapterDetails(int chapter, bool resize);
  void MoveScrollTo(float v);
  void MoveScrollTo(MissionUI* entry);
  void CenterChapter(int chapter);
  void SelectRandomMission();
  void changeTitle();
  void extraCards() {}
  void OnScrollChanged(engine::Vector2) {}
  void CreateResources();
  void PreselectMission();

  // --- back protocol ---
  int BacksCounter() const override { return counter; }
  void setBacksCounter(int value) override { counter = value; }
  bool CanHandleBack() override { return true; }
  void OnBack() override;
  // Back to the main menu, unless the briefing shows.
  void PressBackButton();
  UpperBarScreenKind upperBarScreenKind() const override { return UpperBarScreenKind::Missions; }

  void Awake() override;
  void Update() override;

  static void describe(engine::TypeBuilder<CanvasUIMissions>& t);

 private:
  void create_mission_bt(int i, const std::string& id);
  // Steps 3 to 7 of a start: the energy through the bar, the daily count, and inside a mission
  // scene the start itself. True when the scene is to be loaded.
  bool SpendEnergyAndStart(int energyNeeded);
  // Inside a mission scene: starts it and removes the map and its bar. True when it did.
  bool StartInMissionScene();
  void SetChapterDifficulty(const MissionData& data);
  // Marks the screen loading and schedules the selected mission's scene.
  void ScheduleLoad();
  // Takes the selection off the old entry and gives it to `record` with `select`.
  void TakeSelection(const MissionData& record, std::function<void(bool)> select);
  // Clears the selection when it is `record`'s.
  void ClearSelectionOf(const MissionData& record);
  // Holds `record` selected for the rest of the screen's life and shows it 1 s later.
  void ForceSelection(const MissionData& record, std::function<void(bool)> select);
  // The mode buttons show (and the mode check repaints the entries and cards).
  static bool ModeButtonsShown();
  int calculate_totalstars() const;
  // The width of the content: it ends one chapter step after the last card.
  void ResizeContent();
  void ForceLayout();
  void LockByTime(size_t i, const std::string& last);
  engine::Routine<> preselectMission(engine::Ref<MissionUI> m, bool open);
  engine::Routine<> showDetails(int c);
  engine::Routine<> translateChapters(int c, float time, float offset, bool resize);
  engine::Routine<> anchorPos(engine::Vector3 p);
  engine::Routine<> centerPos(engine::Vector3 p);
  EpisodioUI* Card(int index) const;
  void create_secondary_missions();
  float OffsetFor(int c);
  void WarnOnce(std::vector<int>& warned, const char* what, int c);

  int counter = 0;
  int _totalstars = -1;
  std::optional<MissionData> startedMission_;  // the mission whose scene LoadGame loads
  std::vector<int> warnedDetails_, warnedDetailsByTime_, warnedY_;
};
