#pragma once
// The events screen (scene "events"), reached from the main menu's event tile and after an event
// mission. When it opens it runs the events' schedule (starting an available event), lays out
// one card per chapter of the event shown (event_ui_controller) and shows its promotional
// picture; when every mission is cleared, or the event's time ran out, the final panel offers
// the final result: the event's own rewards after a full clear, coins for the share cleared
// otherwise. A chapter card opens the shared mission briefing; its start spends an event ticket
// and loads the mission. Collecting the final result closes the event (status 3) and removes the
// progress keys of its missions.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "ui/menu_links.h"
#include "ui/upper_bar/i_back_button_handler.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine
class CanvasUIInicio;
class CanvasUIUpper;
struct DataEvent;
struct DataEventsList;
class event_ui_controller;

class EventMenuController : public engine::Behaviour, public IBackButtonHandler, public IEventMenu {
 public:
  static constexpr const char* kSceneName = "events";
  static constexpr const char* kBriefingTemplate = "CentinelasPrefabs/CanvasUIInicio";
  static constexpr const char* kUpperBarTemplate = "CentinelasPrefabs/CanvasUIUpper";
  static constexpr const char* kRewardTemplate = "CentinelasPrefabs/CanvasUIRecompensa";
  static constexpr int kCardsWidth = 900;     // the chapter cards share this width
  static constexpr float kCardsShift = 80;    // the row's shift to the left
  static constexpr int kFailedCoins = 40000;  // the coins of a full event not cleared

  // --- the screen ---
  engine::Ref<CanvasUIUpper> upper;
  engine::Ref<CanvasUIInicio> uiinicial;
  engine::Ref<engine::GameObject> chapter_template_obj;
  engine::Ref<engine::GameObject> show_rewards_obj, show_rewards_child;
  engine::Ref<engine::Image> reward_bg_image;
  engine::Ref<engine::GameObject> finalRewardsObj, result_OK, result_NOK, eventClosed_obj;
  engine::Ref<engine::Text> finalresult_title, finalresult_finalcompletion,
      finalresult_conversiontext1, finalresult_conversiontext2;

  // --- state ---
  std::shared_ptr<DataEventsList> eventslist;
  const DataEvent* eventoSeleccionado = nullptr;
  std::vector<engine::Ref<event_ui_controller>> event_ui_list;
  float progression_total = 0;
  int counter = 0;
  bool ispresstostart = false;

  // A chapter card's play: the briefing of mission `missiontoplay`.
  void showMissionInfo(const std::string& missiontoplay);
  // The briefing's start: one event ticket spent and the mission loaded, or the refill panel.
  void StartMission() override;
  void ShowRewards();
  void CloseRewards();
  void GetFinalRewardsOK();
  void GetFinalRewardsNOK();
  void GotoMainMenu();
  void PressBackButton();
  // The coins the not-completed final result grants for `progress` (0 to 1).
  static int FailedCoins(float progress);

  int BacksCounter() const override { return counter; }
  void setBacksCounter(int value) override { counter = value; }
  bool CanHandleBack() override { return true; }
  void OnBack() override;

  void Start() override;
  static void describe(engine::TypeBuilder<EventMenuController>& t);

 private:
  void LayOutChapters();
  void ShowFinalPanel(bool completed);
  // Status 3, the missions' progress keys removed.
  void CleanEventoClosed();
  bool Shown(const engine::Ref<engine::GameObject>& go) const;
};
