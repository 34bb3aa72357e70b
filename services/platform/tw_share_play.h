#pragma once
// The gameplay screen recorder of a mission scene, as the result screen reads it: whether a
// recording runs, whether a finished one is kept, and stopping it. This edition has no recording
// service of the platform: nothing ever records, so a recording never runs and none is kept (the
// platform's layer comes with the platform services).

#include "engine/core/behaviour.h"

class TW_SharePlay : public engine::Behaviour {
 public:
  bool IsRecording() const { return recording_; }
  // A finished recording is kept to share.
  bool RecordedGame() const { return recorded_; }
  // Ends a running recording and keeps it.
  void StopRecording();

  static void describe(engine::TypeBuilder<TW_SharePlay>& t);

 private:
  bool recording_ = false;
  bool recorded_ = false;
};
