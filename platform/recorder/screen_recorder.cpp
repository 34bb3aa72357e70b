/*
 * Keeps the one installed recorder and plays the local one's answers. Start, stop and share
 * requests are counted at once and answered through NextFrame(); discards, interruptions and
 * availability changes raise their events immediately. Install() destroys the previous recorder,
 * so a reference from Get() lasts only until the next Install().
 */
#include "platform/recorder/screen_recorder.h"

#include <utility>

#include "engine/core/routine.h"
#include "engine/core/runtime.h"

namespace {

std::unique_ptr<ScreenRecorder>& Installed() {
  static std::unique_ptr<ScreenRecorder> recorder = std::make_unique<LocalScreenRecorder>();
  return recorder;
}

unsigned& InstalledCount() {
  static unsigned count = 0;
  return count;
}

// Initialising this constant registers the hook at program start.
const bool kResetHook = [] {
  engine::Runtime::AddResetHook([] { ScreenRecorder::Install(nullptr); });
  return true;
}();

// Runs `answer` in the next frame, unless the recorder was replaced meanwhile.
void NextFrame(LocalScreenRecorder* recorder, void (*answer)(LocalScreenRecorder*)) {
  // The coroutine takes parameters instead of captures: they are copied into its frame, while
  // captures would die with the temporary lambda.
  engine::Runtime::StartGlobalRoutine(
      [](LocalScreenRecorder* r, void (*a)(LocalScreenRecorder*)) -> engine::Routine<> {
        co_await engine::NextFrame();
        // Only the address is compared, because `r` may already be destroyed.
        if (&ScreenRecorder::Get() == r) a(r);
      }(recorder, answer));
}

}  // namespace

ScreenRecorder& ScreenRecorder::Get() {
  return *Installed();
}

void ScreenRecorder::Install(std::unique_ptr<ScreenRecorder> recorder) {
  ++InstalledCount();
  Installed() = recorder ? std::move(recorder) : std::make_unique<LocalScreenRecorder>();
}

unsigned ScreenRecorder::Generation() {
  return InstalledCount();
}

void LocalScreenRecorder::StartRecording(bool microphone) {
  ++starts;
  usedMicrophone = microphone;
  NextFrame(this, [](LocalScreenRecorder* r) {
    // The state is updated before the event, so listeners see the new value.
    r->recording = r->startAnswer.success;
    r->RecordStarted.Invoke(r->startAnswer);
  });
}

void LocalScreenRecorder::StopRecording() {
  ++stops;
  NextFrame(this, [](LocalScreenRecorder* r) {
    r->recording = false;
    r->RecordStopped.Invoke(r->stopAnswer);
  });
}

void LocalScreenRecorder::Discard() {
  ++discards;
  recording = false;
  RecordDiscarded.Invoke();
}

void LocalScreenRecorder::ShowShareDialog() {
  ++shareDialogs;
  NextFrame(this, [](LocalScreenRecorder* r) { r->ShareDialogFinished.Invoke(r->shareTargets); });
}

void LocalScreenRecorder::SetAvailable(bool on) {
  available = on;
  AvailabilityChanged.Invoke(on);
}

void LocalScreenRecorder::Interrupt(const std::string& error) {
  recording = false;
  RecordInterrupted.Invoke(error);
}
