#pragma once
// The platform's screen recorder as the game reaches it: whether recording is available, start
// (without the microphone), stop, discard, the share dialog of a finished recording, and six
// events (record started, record stopped, record interrupted, share dialog finished,
// availability changed, record discarded), raised on the main thread. Its logger writes the
// recorder's own lines.
//
// This machine has no screen recorder: LocalScreenRecorder stands in for it. It records nothing
// real; it answers a start and a stop in the next frame with success (or with the failure it is
// set to give), a discard at once, and the share dialog in the next frame with the share targets
// it is set to (none: the player declined). Its availability is a setting of the stand-in
// (available by default). ScreenRecorder::Get() is the installed recorder; every engine reset
// installs a fresh local one.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/event.h"

struct ScreenRecorderResult {
  bool success = false;
  std::string message;  // the error's text on a failure
};

class ScreenRecorder {
 public:
  virtual ~ScreenRecorder() = default;

  virtual bool IsAvailable() const = 0;
  virtual void StartRecording(bool microphone) = 0;
  virtual void StopRecording() = 0;
  virtual void Discard() = 0;
  virtual void ShowShareDialog() = 0;
  // The recorder's own log.
  virtual void Log(const std::string& line) = 0;

  engine::Event<ScreenRecorderResult> RecordStarted;
  engine::Event<ScreenRecorderResult> RecordStopped;
  engine::Event<std::string> RecordInterrupted;                 // the error's text
  engine::Event<std::vector<std::string>> ShareDialogFinished;  // the targets shared to
  engine::Event<bool> AvailabilityChanged;
  engine::Event<> RecordDiscarded;

  static ScreenRecorder& Get();
  static void Install(std::unique_ptr<ScreenRecorder> recorder);
  // Counts the recorders installed (an engine reset installs one): a listener subscribed under
  // an earlier count must not touch the recorder it subscribed to, which is gone.
  static unsigned Generation();
};

class LocalScreenRecorder : public ScreenRecorder {
 public:
  // The stand-in's settings.
  bool available = true;
  ScreenRecorderResult startAnswer{true, ""};
  ScreenRecorderResult stopAnswer{true, ""};
  std::vector<std::string> shareTargets;

  bool IsAvailable() const override { return available; }
  void StartRecording(bool microphone) override;
  void StopRecording() override;
  void Discard() override;
  void ShowShareDialog() override;
  void Log(const std::string& line) override { lines.push_back(line); }

  // Changes the availability and raises its event.
  void SetAvailable(bool on);
  // Ends a running recording with an error, as the platform does when it is interrupted.
  void Interrupt(const std::string& error);

  // What was asked and written.
  bool recording = false;
  bool usedMicrophone = false;
  int starts = 0, stops = 0, discards = 0, shareDialogs = 0;
  std::vector<std::string> lines;
};
