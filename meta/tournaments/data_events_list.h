#pragma once
// The timed events as far as the rest of the game asks them: the list asset "Data/events_list"
// of event definitions (each named by its EventKey), their opening rules and whether any of them
// is running. An event's state is the saved int "<EventKey>_status": 0 not open yet, 1 announced
// as available, 2 started, 3 closed; 1 and 2 are the states of an event in play. Dates here are
// the device's local time.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/delayed_asset.h"
#include "engine/platform/date_time.h"

namespace engine {
template <class T>
class TypeBuilder;
}

// One mission of an event chapter: the id of its mission document.
struct EventMissionData {
  std::string MissionScene;
  std::string MissionFile;

  static void describe(engine::TypeBuilder<EventMissionData>& t);
};

struct EventChapterData {
  std::string ChapterTitle;  // text key
  mutable DelayedAsset image_bgchapter;
  int chapter_reward_gold = 0;
  std::vector<EventMissionData> list_missions;

  static void describe(engine::TypeBuilder<EventChapterData>& t);
};

// A final reward of an event: `valor` copies of the card with id `card`.
struct EventRewardsData {
  int card = 0;
  int valor = 0;

  static void describe(engine::TypeBuilder<EventRewardsData>& t);
};

struct DataEvent {
  // DATE: a yearly day (AvailableDateDay/AvailableDateMonth); INSTALL: counted from the install
  // or from the start of the event it is chained to.
  enum class DataEventType { DATE = 0, INSTALL = 1 };

  int MaxIdBuild = -1;  // offered only to installs up to this build; -1 no limit
  int id = 0;
  std::string EventKey;
  DataEventType EventType = DataEventType::INSTALL;
  bool CanBeRepeated = false;
  std::string Title;  // also the event's name in analytics and in the reward names
  std::string Description;
  int AvailableDateDay = 1;
  int AvailableDateMonth = 1;
  int SecondsToOpenFromInstall = 172800;
  std::string PreviousEventClosedToOpenThis;  // the EventKey this one is chained to
  int SecondsToOpenFromPreviousEvent = 0;     // above 0: chained
  mutable DelayedAsset image_main_menu;
  mutable DelayedAsset image_promo;                   // the events screen's reward area
  mutable DelayedAsset image_bgmission;               // the briefing of the event's missions
  mutable DelayedAsset image_miniatura_menu;          // the main menu tile's picture
  mutable DelayedAsset prefab_show_reward_mainmenu;   // the reward preview the main menu opens
  mutable DelayedAsset prefab_show_reward_eventmenu;  // the one the events screen opens
  int duracionChapter = 86400;                        // seconds per chapter
  std::vector<EventChapterData> list_chapters;
  std::vector<EventRewardsData> eventRewards;  // granted after every mission was cleared

  // Chapters x duracionChapter seconds.
  engine::TimeSpan CalculateEndDateTimeSpan() const;
  // INSTALL: from + the two opening offsets. DATE: local midnight of its day in from's year, or
  // of the next year when that day has passed in from's year (the day itself stays).
  engine::DateTime CalculateOpenDate(engine::DateTime from) const;
  // INSTALL: after from + the offsets and before from + the length (counted from `from`). DATE:
  // after the day's midnight and before that moment + the length, for this year's day or for
  // last year's (a window that crosses the new year stays open in January).
  bool IsOpen(engine::DateTime now, engine::DateTime from) const;
  // INSTALL only: after from + the offsets, without an end.
  bool IsOpenLate(engine::DateTime now, engine::DateTime from) const;

  static void describe(engine::TypeBuilder<DataEvent>& t);
};

struct DataEventsList {
  static constexpr const char* kResourcePath = "Data/events_list";

  // The list asset; a DATE event whose day and month are not a date in every year (29 February)
  // is left out with an error naming it. Null when the asset does not load.
  static std::shared_ptr<DataEventsList> Load();
  static void RejectUndatedEvents(DataEventsList& list);

  mutable DelayedAsset default_image_miniatura_menu;  // the tile's picture without an event
  std::vector<DataEvent> list_events;                 // in the order the schedule visits them

  static void describe(engine::TypeBuilder<DataEventsList>& t);
};

// A candidate of the schedule: an event, when it starts and how long it lasts.
struct DataEventRangeDates {
  const DataEvent* Event = nullptr;
  engine::DateTime StartDate;
  engine::TimeSpan Length;

  // -1 when d1 starts earlier, 1 when later, 0 when at the same moment.
  static int Comparer(const DataEventRangeDates& d1, const DataEventRangeDates& d2);
};

// The events the local notifications announce: the ones waiting to open and the one just
// opened. Every run of a schedule empties and refills them.
class EventLocalNotificationUtils {
 public:
  static inline std::vector<DataEvent> Pending;
  static inline std::optional<DataEvent> CurrentOpened;
  static void Reset() {
    Pending.clear();
    CurrentOpened.reset();
  }
};

class CreateDataEventsList {
 public:
  // True when the saved "<EventKey>_status" of an event of the list is 1 or 2.
  static bool EventAvailable(const DataEventsList& events);
};
