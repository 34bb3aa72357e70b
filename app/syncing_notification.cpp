/*
 * Slides a small panel in while a save is under way and then reports each finished write on it.
 * Save events, or direct calls from the cloud steps, open the panel through ShowSyncing and add
 * results through EnqueueNotification; Pump shows the queued results one by one and slides the
 * panel out. If no result arrives in time, TimeOut shows a failure and closes it. `visible_` and
 * `isRunning_` tie these routines together: the first keeps an open panel from being opened again,
 * the second keeps a single Pump at work.
 */
#include "app/syncing_notification.h"

#include <algorithm>

#include "core/cards/load_cartas.h"
#include "core/load_language.h"
#include "core/saved_data.h"
#include "core/storage_utils.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/log/debug.h"
#include "engine/registry/type_builder.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace {
// Parts are optional: an empty reference is passed over, so a panel without some of its images or
// texts still works.
template <class T>
void Show(const engine::Ref<T>& part, bool on) {
  if (T* p = part.get()) p->gameObject()->SetActive(on);
}
}  // namespace

void SyncingNotification::Awake() {
  // A UI rectangle's position comes from its layout, computed when first asked.
  if (auto* rect = engine::RectTransform::Cast(Root.get())) rect->EnsureLayout();
  // The resting place of the hidden panel: slides up start here and slides down end here.
  if (Root) startPosition_ = Root->localPosition();
}

void SyncingNotification::Start() {
  // A panel is either local or remote: a local one listens to the two local save events and stops
  // here, so it gets no cloud reports or saving notices.
  if (Local) {
    subscription_.progress =
        SavedData::OnProgressSaved().AddListener([this](bool r) { OnProgressSaved(r); });
    subscription_.cards =
        LoadCartas::OnCardsSaved().AddListener([this](bool r) { OnDeckSaved(r); });
    return;
  }
  // Has to run before RemoteStorage is asked for below; with no remote store, no listener is added
  // for written files.
  StorageUtils::InitRemoteStorage();
  if (StorageUtilsImpl* remote = StorageUtils::RemoteStorage())
    subscription_.remote = remote->FileWritten.AddListener(
        [this](std::string file, bool r) { OnCloudStorageWritten(file, r); });
  // The saves that are about to reach the cloud.
  subscription_.cardsNotice =
      LoadCartas::OnSavingNotice().AddListener([this] { ShowSyncing("Saving"); });
  subscription_.storeNotice =
      SavedData::OnSavingNotice().AddListener([this] { ShowSyncing("Saving"); });
}

// The listeners capture `this`, so they must be gone before the object is. An id below 0 marks a
// subscription that was not made, as with the remote ones of a local panel.
void SyncingNotification::OnDestroy() {
  Subscription& s = subscription_;
  if (s.progress >= 0) SavedData::OnProgressSaved().RemoveListener(s.progress);
  if (s.cards >= 0) LoadCartas::OnCardsSaved().RemoveListener(s.cards);
  if (s.cardsNotice >= 0) LoadCartas::OnSavingNotice().RemoveListener(s.cardsNotice);
  if (s.storeNotice >= 0) SavedData::OnSavingNotice().RemoveListener(s.storeNotice);
  if (s.remote >= 0)
    if (StorageUtilsImpl* remote = StorageUtils::RemoteStorage())
      remote->FileWritten.RemoveListener(s.remote);
  s = {};
}

void SyncingNotification::ShowSyncing(const std::string& text) {
  if (visible_) return;
  engine::Debug::Log("Showing save notification...");
  // StopAllRoutines below also ends a running Pump, so the flag is cleared to let the next
  // EnqueueNotification start a new one.
  isRunning_ = false;
  visible_ = true;
  Show(SuccessImg, false);
  Show(ErrorImg, false);
  Show(SyncImg, true);
  Show(ResultText, false);
  if (SyncingText) SyncingText->text = LoadLanguage::gettext(text);
  Show(SyncingText, true);
  // Must come before the two starts below, which it would otherwise stop. It also ends the TimeOut
  // of an earlier showing, which could close this one too soon.
  StopAllRoutines();
  StartSlide(true);
  StartRoutine(&SyncingNotification::TimeOut, kTimeOutSeconds);
}

void SyncingNotification::EnqueueNotification(const std::string& file, bool result) {
  {
    const Notification n{file, result};
    std::lock_guard lock(queueLock_);
    // A report equal to one still waiting is dropped. One that Pump has already taken out no
    // longer counts, so the same file can be reported again.
    if (std::find(notifQueue_.begin(), notifQueue_.end(), n) == notifQueue_.end())
      notifQueue_.push_back(n);
  }
  engine::Debug::Log("Notification for " + file + " enqueued");
  // Opening comes before the Pump starts, because ShowSyncing stops all routines and clears
  // `isRunning_`.
  if (!visible_) ShowSyncing(SyncingText ? SyncingText->text : std::string());
  if (!isRunning_) {
    isRunning_ = true;
    engine::Debug::Log("start pumping save notifications...");
    StartRoutine(&SyncingNotification::Pump);
  }
}

void SyncingNotification::Hide() {
  visible_ = false;
  StartSlide(false);
}

size_t SyncingNotification::QueuedCount() const {
  std::lock_guard lock(queueLock_);
  return notifQueue_.size();
}

// The test and the removal share one lock, so the entry seen is the entry taken. On an empty queue
// `out` is left untouched.
bool SyncingNotification::TryDequeue(Notification& out) {
  std::lock_guard lock(queueLock_);
  if (notifQueue_.empty()) return false;
  out = std::move(notifQueue_.front());
  notifQueue_.pop_front();
  return true;
}

engine::Routine<> SyncingNotification::Pump() {
  isRunning_ = true;
  Notification n;
  // The queue is asked again after each wait, so reports added meanwhile are shown in the same
  // run: three entries hold the panel for three times NotificationTime.
  while (TryDequeue(n)) {
    // The save it reports, while it holds the panel.
    ShowResult(n.Text, n.Success);
    co_await engine::WaitSeconds(NotificationTime);
  }
  engine::Debug::Log("No more save notifications...");
  isRunning_ = false;
  visible_ = false;
  StartSlide(false);
}

engine::Routine<> SyncingNotification::TimeOut(float seconds) {
  co_await engine::WaitSeconds(seconds);
  // A running Pump closes the panel itself, and a hidden panel needs no closing, so the failure is
  // shown just when neither holds.
  if (!isRunning_ && visible_) {
    ShowResult("", false);
    visible_ = false;
    StartSlide(false);
  }
}

void SyncingNotification::ShowResult(const std::string& text, bool suc) {
  if (ResultText) ResultText->text = text.empty() ? std::string() : LoadLanguage::gettext(text);
  Show(ResultText, true);
  Show(SyncingText, false);
  Show(SyncImg, false);
  Show(SuccessImg, suc);
  Show(ErrorImg, !suc);
}

void SyncingNotification::StartSlide(bool up) {
  // One slide at a time: the new one starts from where the other left the panel.
  StopRoutine(slide_);
  slide_ = StartRoutine(&SyncingNotification::Slide, up);
}

engine::Routine<> SyncingNotification::Slide(bool up) {
  engine::Transform* root = Root.get();
  if (!root) co_return;
  // Upward it starts from the resting place, downward from wherever the panel is now, so a slide
  // cut short does not jump on its way out.
  const engine::Vector3 from = up ? startPosition_ : root->localPosition();
  const engine::Vector3 to = up ? startPosition_ + engine::Vector3(0, LocalYUp, 0) : startPosition_;
  if (up) root->gameObject()->SetActive(true);
  // With `time` 0.4 and frames of 0.1 s the fractions are 0, 0.25, 0.5 and 0.75, and the line
  // after the loop sets the exact end. A `time` of 0 skips the loop, and with it the division.
  for (float t = time; t > 0; t -= engine::Time::deltaTime()) {
    root->setLocalPosition(engine::Vector3::Lerp(from, to, 1 - t / time));
    co_await engine::NextFrame();
    // The panel may have been destroyed during the frame, so the reference is read again before
    // use.
    root = Root.get();
    if (!root) co_return;
  }
  root->setLocalPosition(to);
  if (!up) root->gameObject()->SetActive(false);
}

std::string SyncingNotification::NameOf(const std::string& file,
                                        const std::string& fallback) const {
  // Files and Alias are paired by index. With two files and one alias, the second file is shown
  // under its own name; a file not listed gets the fallback.
  const auto it = std::find(Files.begin(), Files.end(), file);
  if (it == Files.end()) return fallback;
  const size_t i = static_cast<size_t>(it - Files.begin());
  return i < Alias.size() ? Alias[i] : file;
}

void SyncingNotification::OnProgressSaved(bool result) {
  engine::Debug::Log("Enqueuing notification for misdatos.dat");
  EnqueueNotification(NameOf(SavedData::kFileName, "progress"), result);
}

void SyncingNotification::OnDeckSaved(bool result) {
  engine::Debug::Log("Enqueuing notification for miscartas.dat");
  EnqueueNotification(NameOf(LoadCartas::kFileName, "cards"), result);
}

void SyncingNotification::OnCloudStorageWritten(const std::string& file, bool result) {
  engine::Debug::Log("Enqueuing notification for " + file + "...");
  // An empty name skips the list and reports the bare result, without text. Other files must be in
  // Files, or they are not reported.
  if (file.empty()) {
    EnqueueNotification(file, result);
    return;
  }
  if (std::find(Files.begin(), Files.end(), file) == Files.end()) return;
  EnqueueNotification(NameOf(file, file), result);
}

void SyncingNotification::describe(engine::TypeBuilder<SyncingNotification>& t) {
  using S = SyncingNotification;
  // Settings and scene parts are registered here; the queue, the flags and the subscription ids
  // are run-time state and stay out.
  t.field("Files", &S::Files)
      .field("Alias", &S::Alias)
      .field("Root", &S::Root)
      .field("SyncingText", &S::SyncingText)
      .field("ResultText", &S::ResultText)
      .field("SyncImg", &S::SyncImg)
      .field("SuccessImg", &S::SuccessImg)
      .field("ErrorImg", &S::ErrorImg)
      .field("NotificationTime", &S::NotificationTime)
      .field("LocalYUp", &S::LocalYUp)
      .field("Local", &S::Local)
      .field("time", &S::time)
      .method("Hide", &S::Hide);
}
ENGINE_TYPE(SyncingNotification);
