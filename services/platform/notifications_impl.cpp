/*
 * Keeps the notification permission in the saved data and a locked list of handlers for opened
 * notifications. The coroutines finish after one frame, as there is no platform dialog to wait
 * for.
 */
#include "services/platform/notifications_impl.h"

#include <algorithm>

#include "core/saved_data.h"

bool EditorNotificationsImpl::Enabled() const {
  return SavedData::LoadBool("ALLOW_NOTIFICATIONS", true);
}

int EditorNotificationsImpl::AddNotificationOpened(OpenedHandler handler) {
  std::lock_guard lock(handlersLock_);
  // Ids count up from 1 and are not reused after a removal, so an old id cannot remove a newer
  // handler.
  handlers_.emplace_back(++nextId_, std::move(handler));
  return nextId_;
}

void EditorNotificationsImpl::RemoveNotificationOpened(int id) {
  std::lock_guard lock(handlersLock_);
  std::erase_if(handlers_, [id](const auto& h) { return h.first == id; });
}

void EditorNotificationsImpl::RaiseNotificationOpened(NotificationType t) {
  // Handlers run on a copy with the lock released: std::mutex is not recursive, so a handler that
  // removed itself under the lock would deadlock. One removed meanwhile may still be called this
  // once.
  std::vector<std::pair<int, OpenedHandler>> copy;
  {
    std::lock_guard lock(handlersLock_);
    copy = handlers_;
  }
  for (auto& [id, handler] : copy) handler(t);
}

void EditorNotificationsImpl::Init() {
  SavedData::SaveBool("NOTIFICATIONS_ASKED", true);
}

void EditorNotificationsImpl::EnableNotifications(bool enabled) {
  SavedData::SaveBool("ALLOW_NOTIFICATIONS", enabled);
}

engine::Routine<> EditorNotificationsImpl::EnableNotificationsCoroutine(bool enabled) {
  EnableNotifications(enabled);
  co_await engine::NextFrame();
}

engine::Routine<> EditorNotificationsImpl::ShowNotificationsAlert(engine::Behaviour*) {
  co_await engine::NextFrame();
}
