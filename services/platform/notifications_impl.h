#pragma once
// The interface of a local-notification service of the platform, and the editor's stand-in.
// This edition installs no platform service: NotificationsUtils schedules nothing.

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/routine.h"
#include "engine/platform/date_time.h"

namespace engine {
class Behaviour;
}

// The kind of a notification, as analytics reports it.
enum class NotificationType {
  SKILL = 0,
  CRATE = 1,
  SKIRMISH = 2,
  EVENT = 3,
  SUBSCRIPTION = 4,
  DB = 5,
  GENERIC = 6,
  ENERGY = 7,
  CHAPTER = 8,
  UNKNOWN = 9,
};

class NotificationsImpl {
 public:
  using OpenedHandler = std::function<void(NotificationType)>;

  virtual ~NotificationsImpl() = default;
  virtual bool Enabled() const = 0;
  // Handlers of an opened notification; Add answers the id that removes it.
  virtual int AddNotificationOpened(OpenedHandler handler) = 0;
  virtual void RemoveNotificationOpened(int id) = 0;
  virtual void Init() = 0;
  virtual void EnableNotifications(bool enabled) = 0;
  virtual engine::Routine<> EnableNotificationsCoroutine(bool enabled) = 0;
  virtual void AddScheduledLocalNotification(int id, NotificationType t, const std::string& text,
                                             engine::DateTime scheduledTime, bool hasAction,
                                             const std::string& actionText, int badgeNumber) = 0;
  virtual void ClearRemoteNotifications() = 0;
  virtual void ClearLocalNotifications() = 0;
  // Run on `caller`.
  virtual engine::Routine<> ShowNotificationsAlert(engine::Behaviour* caller) = 0;
};

// The editor's implementation: the permission is the saved "ALLOW_NOTIFICATIONS" (default
// true); nothing is scheduled or cleared.
class EditorNotificationsImpl : public NotificationsImpl {
 public:
  bool Enabled() const override;
  int AddNotificationOpened(OpenedHandler handler) override;
  void RemoveNotificationOpened(int id) override;
  void Init() override;
  void EnableNotifications(bool enabled) override;
  engine::Routine<> EnableNotificationsCoroutine(bool enabled) override;
  void AddScheduledLocalNotification(int, NotificationType, const std::string&, engine::DateTime,
                                     bool, const std::string&, int) override {}
  void ClearRemoteNotifications() override {}
  void ClearLocalNotifications() override {}
  engine::Routine<> ShowNotificationsAlert(engine::Behaviour* caller) override;

  // Calls the handlers of an opened notification (safe against handlers added or removed
  // meanwhile, from any thread).
  void RaiseNotificationOpened(NotificationType t);

 private:
  std::mutex handlersLock_;
  int nextId_ = 0;
  std::vector<std::pair<int, OpenedHandler>> handlers_;
};
