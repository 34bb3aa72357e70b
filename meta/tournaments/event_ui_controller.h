#pragma once
// One chapter card of the events screen: locked until its day comes (with the countdown),
// waiting for the previous chapter to be cleared, or open with its progress, the play button
// (the first mission not cleared) and, once cleared, its gold reward to collect (every chapter
// but the last). The state is refreshed once a second.

#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine
struct DataEvent;
struct EventChapterData;
class EventMenuController;

class event_ui_controller : public engine::Behaviour {
 public:
  static constexpr int kImageWidth = 203, kImageHeight = 580;

  // --- set by the screen ---
  const DataEvent* dataevent = nullptr;
  int chapter_id = 0;
  engine::Ref<EventMenuController> eventmenucontroller;

  // --- the card ---
  engine::Ref<engine::GameObject> open_obj, locked_obj, completeprevious_obj;
  engine::Ref<engine::GameObject> rewards_obj, btn_getChapterReward, bg_opened, bg_completed;
  engine::Ref<engine::Image> bgimage, chapter_progression_circle;
  engine::Ref<engine::Text> chapter_title_txt, chapter_progression_txt, chapter_mission_number_text,
      chapter_rewards_value_txt, titleLocked_txt, titlePreviousCompleted_txt, openin_txt,
      completedprevious_txt;

  // --- state ---
  const EventChapterData* eventchapter = nullptr;
  bool ispreviouschapterFinished = false;
  std::string missiontoplay;  // the first mission not cleared; empty when all are
  float chapter_progression = 0;

  void UpdateValues();
  void StartGame();
  void GetChapterReward();
  // One pass of the per-second refresh.
  void RefreshState();
  // "{0:D2} min {1:D2} s" under an hour, "{0:D2} h {1:D2} min" under a day, else "{0:D1} d
  // {1:D2} h".
  static std::string FormatRemaining(int64_t seconds);

  static void describe(engine::TypeBuilder<event_ui_controller>& t);

 private:
  engine::Routine<> Refresh();
  bool refreshing_ = false;
};
