#include "services/platform/notifications_utils.h"

#include "engine/core/runtime.h"
#include "engine/log/debug.h"
#include "services/analytics/metricas.h"

namespace {
bool g_init = false;
const bool kResetHook = [] {
  engine::Runtime::AddResetHook([] { g_init = false; });
  return true;
}();
}  // namespace

void NotificationsUtils::Init() {
  if (!g_init) g_init = true;
}

bool NotificationsUtils::IsInitialised() {
  return g_init;
}

void NotificationsUtils::CreateNotifications() {
  ClearNotifications();
  engine::Debug::Log("Creating notifications");
}

void NotificationsUtils::ClearNotifications() {
  engine::Debug::Log("Clearing notifications");
}

void NotificationsUtils::AddScheduledLocalNotification(int, NotificationType t, const std::string&,
                                                       engine::DateTime, bool, const std::string&,
                                                       int) {
  Metricas::AddNotificationSent(static_cast<int>(t));
}

void NotificationsUtils::NotificationOpened(NotificationType nt) {
  Metricas::AddNotificationOpened(static_cast<int>(nt));
}

// No platform service to switch in this edition.
void NotificationsUtils::EnabledNotifications(bool) {}
void NotificationsUtils::SetNotificationsEnabled(bool) {}
