#pragma once
// TW_SharePlay: the gameplay recording of a mission scene, over the platform's screen recorder
// (platform/recorder/). The mission's start discards any recording and starts one when the
// player asked for it on the briefing; the result screen stops it, waits until it has stopped
// and offers the finished recording for sharing (ShowSaveDialog). The recorder's six events
// keep the two flags and write their lines to the log and to the recorder's logger. Without an
// available recorder, starting and stopping do nothing.

#include "engine/core/behaviour.h"

class TW_SharePlay : public engine::Behaviour {
 public:
  bool IsRecording() const { return isRecording; }
  // A finished recording is ready to share.
  bool RecordedGame() const { return gameRecorded; }

  // Drops a running or finished recording first, then records without the microphone.
  void StartRecording();
  void StopRecording();
  void DiscardRecording();
  // The recorder's share dialog of a finished recording.
  void ShowSaveDialog();

  void Awake() override;
  void OnDestroy() override;

  bool isRecording = false;
  bool gameRecorded = false;

  static void describe(engine::TypeBuilder<TW_SharePlay>& t);

 private:
  void Unsubscribe();
  unsigned generation_ = 0;
  int listeners_[6] = {-1, -1, -1, -1, -1, -1};
};

// Components the scenes carry that have no behaviour of their own: the console's recorder
// manager (its start schedules StartRecord half a second later, which does nothing), the social
// network's and the server variables' components.
class OrbisReplayKitManager : public engine::Behaviour {
 public:
  void Start() override;
  void StartRecord() {}
  static void describe(engine::TypeBuilder<OrbisReplayKitManager>& t);
};

class TW_Facebook : public engine::Behaviour {
 public:
  static void describe(engine::TypeBuilder<TW_Facebook>& t);
};

class InternetServerVariables : public engine::Behaviour {
 public:
  static void describe(engine::TypeBuilder<InternetServerVariables>& t);
};
