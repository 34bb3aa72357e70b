#pragma once
// NotificationsUtils: the entry point of local notifications. The application manager
// initialises it when it is made, builds the notifications when the application loses focus
// and clears them when it comes back. This edition has no platform notification service behind
// it: building only clears and logs, and scheduling only reports the sent notification to
// analytics.

#include <string>

#include "engine/platform/date_time.h"
#include "services/platform/notifications_impl.h"

class NotificationsUtils {
 public:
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
