#pragma once
// NotificationsUtils: the entry point of local notifications. The application manager
// initialises it when it is made, builds the notifications when the application loses focus
// and clears them when it comes back. This edition has no platform notification service behind
// it: building only clears and logs, and scheduling only reports the sent notification to
// analytics. The planners of the free crate, the tournaments and the chapter are written as the
// game would schedule them; nothing calls them while no service can show what they plan.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/date_time.h"
#include "services/platform/notifications_impl.h"

// What the planners read of the game above this layer: the free crate's running wait, the
// player's tournament record and the campaign map's chapter waiting to unlock. app/ installs the
// game's own after every engine reset; a planner without its readers plans nothing.
// What the events' planner reads of a timed event (the events belong to the tournaments and
// events side, whose notification lists the readers turn into these).
struct EventNotificationSource {
  std::string Title;
  int SecondsToOpenFromInstall = 0;
  int duracionChapter = 0;
  int chapters = 0;
};

struct NotificationReaders {
  std::function<int()> crateSeconds;  // the running free-crate wait, seconds
  std::function<engine::DateTime()> crateStartDate;
  std::function<bool()> tournamentRewardsPending;
  std::function<int()> tournamentEntered;  // the record's tournament id, -1 for none
  std::function<int()> pendingChapter;     // -1 for none
  std::function<engine::DateTime()> pendingChapterUnlock;
  // The timed events' lists: the event just opened and the events waiting to open.
  std::function<std::optional<EventNotificationSource>()> eventOpened;
  std::function<std::vector<EventNotificationSource>()> eventsPending;
};

// One notification a planner would schedule, with the line logged before it (may be empty).
struct PlannedNotification {
  NotificationType type = NotificationType::UNKNOWN;
  std::string text;
  engine::DateTime time;
  std::string logLine;
};

class NotificationsUtils {
 public:
  static NotificationReaders& readers();

  // The free crate: "New free crate! Claim it!" when its wait ends, unless the wait is shorter
  // than a second.
  static std::vector<PlannedNotification> PlanCrates();
  // Once "mission_10_nplayed_OK" is 1 or more, each that holds, in this order: rewards pending
  // (in an hour), the tournament entered still running (12 hours before its end), none entered
  // while one runs (12 hours before its end), none running (when the next opens). Times are the
  // device's local time.
  static std::vector<PlannedNotification> PlanTournaments();
  // The chapter waiting to unlock, at its unlock time while that is to come.
  static std::vector<PlannedNotification> PlanChapter();
  // The events, counted from the install ("install_date", local seconds): for the event just
  // opened each new day after the first ("<Title>: " + NEW_EVENT_DAY_AVAILABLE), for every event
  // waiting its opening (NEW_EVENT_AVAILABLE + ": <Title>"), each while it is to come.
  static std::vector<PlannedNotification> PlanEvents();
  // Schedule what the planners plan (logging each line first); the first two answer `current`
  // plus the number scheduled.
  static int create_crates_notifications(int current);
  static int create_tournaments_notifications(int current);
  static int create_events_notifications(int current);
  static void create_chapter_notification();

  static void Init();
  static bool IsInitialised();
  // Clears, then logs "Creating notifications".
  static void CreateNotifications();
  // Logs "Clearing notifications".
  static void ClearNotifications();
  // Reports the sent notification of kind `t`; nothing is scheduled.
  static void AddScheduledLocalNotification(int id, NotificationType t, const std::string& text,
                                            engine::DateTime scheduledTime, bool hasAction,
                                            const std::string& actionText, int badgeNumber);
  static void NotificationOpened(NotificationType nt);
  static void EnabledNotifications(bool enabled);
  static void SetNotificationsEnabled(bool enabled);
};
