#pragma once
// SyncingNotification: the small panel that slides into view while the game saves (a spinner
// and a text) and slides out once the save has been reported. The application manager makes
// the menus' two (app_exit_manager.h): the local one
// ("CentinelasPrefabs/CanvasUISaveNotificationLocal", Local set), fed by the local writes of the
// progress file and of the card collection, and the remote one
// ("CentinelasPrefabs/CanvasUISaveNotification"), fed by the remote store's written files and
// shown with "Saving" by the saves that reach the cloud.
//
// Each distinct notification keeps the panel up for NotificationTime seconds, showing its name
// and result; when the queue empties the panel slides down. Shown and left without a
// notification for 5 seconds, it turns to the error icon and slides down. The queue may be fed
// from any thread and never holds two equal notifications at once; everything else runs on the
// main thread.

#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/math/vector.h"

namespace engine {
class Transform;
class Text;
class Image;
}  // namespace engine

// One reported save: its display name and result.
struct Notification {
  std::string Text;
  bool Success = false;
  friend bool operator==(const Notification&, const Notification&) = default;
};

class SyncingNotification : public engine::Behaviour {
 public:
  static constexpr float kTimeOutSeconds = 5;

  std::vector<std::string> Files;       // file names the panel knows
  std::vector<std::string> Alias;       // the display name of each, same index
  engine::Ref<engine::Transform> Root;  // the sliding part
  engine::Ref<engine::Text> SyncingText;
  engine::Ref<engine::Text> ResultText;
  engine::Ref<engine::Image> SyncImg;
  engine::Ref<engine::Image> SuccessImg;
  engine::Ref<engine::Image> ErrorImg;
  float NotificationTime = 1;  // seconds each notification holds the panel
  float LocalYUp = 0;          // slide distance, upwards
  bool Local = false;          // the local instance
  float time = 0.25f;          // seconds of one slide

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Up in its saving state with the text of `text`; nothing while already up.
  void ShowSyncing(const std::string& text);
  // Queues the notification (unless an equal one waits), raises the panel and pumps the queue.
  void EnqueueNotification(const std::string& file, bool result);
  void Hide();
  bool HasPendingNotifications() const { return isRunning_; }
  bool Visible() const { return visible_; }
  // Notifications waiting.
  size_t QueuedCount() const;

  // The save events.
  void OnProgressSaved(bool result);
  void OnDeckSaved(bool result);
  void OnCloudStorageWritten(const std::string& file, bool result);

  static void describe(engine::TypeBuilder<SyncingNotification>& t);

 private:
  // The display name of `file`, or `fallback` when Files does not list it.
  std::string NameOf(const std::string& file, const std::string& fallback) const;
  void ShowResult(const std::string& text, bool suc);
  bool TryDequeue(Notification& out);
  void StartSlide(bool up);
  engine::Routine<> Pump();
  engine::Routine<> TimeOut(float seconds);
  engine::Routine<> Slide(bool up);

  // The thread-safe queue.
  mutable std::mutex queueLock_;
  std::deque<Notification> notifQueue_;

  bool isRunning_ = false;
  bool visible_ = false;
  engine::Vector3 startPosition_;
  engine::RoutineHandle slide_;
  struct Subscription {
    int progress = -1, cards = -1, cardsNotice = -1, storeNotice = -1, remote = -1;
  } subscription_;
};
