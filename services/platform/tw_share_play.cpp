/*
 * Passes the game's requests on to the screen recorder and follows its answers in two flags: a
 * recording is running, and a finished one is kept. The request methods never set the flags
 * themselves; the listeners added in Awake do, so after a start or a stop the flags change when
 * the recorder reports, not when the call returns. Sharing needs the finished flag, and a new
 * start first drops whatever the flags still hold. The small components at the end only register
 * with the engine, apart from one that calls a method by name shortly after its start.
 */
#include "services/platform/tw_share_play.h"

#include <string>
#include <vector>

#include "engine/log/debug.h"
#include "engine/registry/type_builder.h"
#include "platform/recorder/screen_recorder.h"

namespace {

const char* TrueFalse(bool on) {
  return on ? "True" : "False";
}

// A line to the log and to the recorder's logger.
void Both(const std::string& line) {
  engine::Debug::Log(line);
  ScreenRecorder::Get().Log(line);
}

}  // namespace

void TW_SharePlay::Awake() {
  ScreenRecorder& recorder = ScreenRecorder::Get();
  // Remembered so that OnDestroy can tell whether the recorder it would clean up is still the one
  // subscribed to here.
  generation_ = ScreenRecorder::Generation();
  // The listeners capture this, so they must be removed before the component goes. The position in
  // listeners_ is what ties each id to its event in Unsubscribe; keep both in the same order.
  listeners_[0] = recorder.RecordStarted.AddListener([this](ScreenRecorderResult r) {
    isRecording = r.success;
    Both(r.success ? std::string("Success. Record was successfully started!")
                   : "Record start failed: " + r.message);
  });
  listeners_[1] = recorder.RecordStopped.AddListener([this](ScreenRecorderResult r) {
    // A stop can arrive after an interruption or a discard has already cleared the flags. Without
    // this return, a successful one would mark a dropped recording as ready to share.
    if (!isRecording) return;
    gameRecorded = r.success;
    isRecording = false;
    engine::Debug::Log(r.success ? std::string("Game recording successful")
                                 : "Fail. Error: " + r.message);
  });
  listeners_[2] = recorder.RecordInterrupted.AddListener([this](std::string error) {
    engine::Debug::Log("Video was interrupted with error: " + error);
    isRecording = false;
    gameRecorded = false;
  });
  // Uses no state of the component, so unlike the others it captures nothing.
  listeners_[3] = recorder.ShareDialogFinished.AddListener([](std::vector<std::string> targets) {
    if (targets.empty()) {
      engine::Debug::Log("Fail. User declined video sharing!");
      return;
    }
    for (const std::string& target : targets)
      engine::Debug::Log("Success. User has shared the video to" + target);
  });
  listeners_[4] = recorder.AvailabilityChanged.AddListener([this](bool available) {
    Both(std::string("Is Recording Avaliable: ") + TrueFalse(available));
    // Runs on either change, gained or lost. The flags are not cleared here but by the discard
    // event that follows from it.
    DiscardRecording();
  });
  listeners_[5] = recorder.RecordDiscarded.AddListener([this] {
    Both("Record Discarded");
    isRecording = false;
    gameRecorded = false;
  });
  // Goes to the recorder's logger only, not to the engine's log.
  recorder.Log(std::string("ReplayKit Is Avaliable: ") + TrueFalse(recorder.IsAvailable()));
}

void TW_SharePlay::OnDestroy() {
  if (ScreenRecorder::Generation() != generation_) return;  // that recorder is gone
  // Before the stop and the discard, so that the events they raise no longer reach a component
  // being destroyed.
  Unsubscribe();
  ScreenRecorder& recorder = ScreenRecorder::Get();
  recorder.StopRecording();
  recorder.Discard();
}

// The ids are valid only for the recorder that gave them out, so the caller compares generations
// first.
void TW_SharePlay::Unsubscribe() {
  ScreenRecorder& recorder = ScreenRecorder::Get();
  recorder.RecordStarted.RemoveListener(listeners_[0]);
  recorder.RecordStopped.RemoveListener(listeners_[1]);
  recorder.RecordInterrupted.RemoveListener(listeners_[2]);
  recorder.ShareDialogFinished.RemoveListener(listeners_[3]);
  recorder.AvailabilityChanged.RemoveListener(listeners_[4]);
  recorder.RecordDiscarded.RemoveListener(listeners_[5]);
}

void TW_SharePlay::StartRecording() {
  ScreenRecorder& recorder = ScreenRecorder::Get();
  if (!recorder.IsAvailable()) return;
  // The discard must come before the start, or it would drop the new recording. Its event clears
  // both flags, so they are false while the recorder prepares its answer.
  if (isRecording || gameRecorded) DiscardRecording();
  // False leaves the microphone out of the recording.
  recorder.StartRecording(false);
}

void TW_SharePlay::StopRecording() {
  ScreenRecorder& recorder = ScreenRecorder::Get();
  if (recorder.IsAvailable()) recorder.StopRecording();
}

void TW_SharePlay::DiscardRecording() {
  ScreenRecorder::Get().Discard();
}

void TW_SharePlay::ShowSaveDialog() {
  // Does nothing while a recording is still running or after one was dropped, as the flag is set
  // only by a successful stop.
  if (gameRecorded) ScreenRecorder::Get().ShowShareDialog();
}

// Makes the four methods callable by these names. A renamed method needs its text kept as it is,
// or callers by name lose it.
void TW_SharePlay::describe(engine::TypeBuilder<TW_SharePlay>& t) {
  t.method("StartRecording", &TW_SharePlay::StartRecording)
      .method("StopRecording", &TW_SharePlay::StopRecording)
      .method("DiscardRecording", &TW_SharePlay::DiscardRecording)
      .method("ShowSaveDialog", &TW_SharePlay::ShowSaveDialog);
}
ENGINE_TYPE(TW_SharePlay);

void OrbisReplayKitManager::Start() {
  // The text must match the name registered in describe below. The call comes half a second after
  // Start, not within it.
  Invoke("StartRecord", 0.5f);
}

void OrbisReplayKitManager::describe(engine::TypeBuilder<OrbisReplayKitManager>& t) {
  t.method("StartRecord", &OrbisReplayKitManager::StartRecord);
}
ENGINE_TYPE(OrbisReplayKitManager);

// No methods are listed, so the type is known to the engine but offers nothing to call by name.
void TW_Facebook::describe(engine::TypeBuilder<TW_Facebook>&) {}
ENGINE_TYPE(TW_Facebook);

void InternetServerVariables::describe(engine::TypeBuilder<InternetServerVariables>&) {}
ENGINE_TYPE(InternetServerVariables);
