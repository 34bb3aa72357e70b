#pragma once
// The mission hooks, IMission::hooks(): the steps of the mission's start and end through which
// the mission reaches subsystems it does not include. The subsystem that provides a step sets its
// hook; an unset hook does nothing, and a question it would answer gets the neutral answer (no
// recorder, no video). engine::Runtime::Reset() clears every hook.

#include <functional>

#include "missions/runtime/mission.h"

namespace engine {
template <class T>
class Routine;
}  // namespace engine

struct IMission::Hooks {
  // The recording of play, at the start (any recording is discarded; one is started when the
  // player asked to record the mission) and on the result screens, which get the recorder.
  // Unset: there is no recorder, and nothing is recorded or handed on.
  std::function<bool()> hasRecorder;
  std::function<void()> discardRecording;
  std::function<void()> startRecording;
  std::function<void(CanvasUIFinal& screen)> giveRecorderTo;
  // The interstitial video at the result of a mission that is neither a tournament's nor a
  // secondary one, offered to a player of a low-tier country. Unset: no video.
  // Whether the player never paid and the ad handler has a video ready.
  std::function<bool()> hasInterstitialVideo;
  // Whether the countdown between videos allows one now; the countdown steps after the ask.
  std::function<bool()> canShowInterstitialVideo;
  std::function<void()> decrementInterstitialCounter;
  // Marks the pop-up in front, so that the focus the video takes is not taken for leaving.
  std::function<void()> markNativePopupOnForeground;
  // Shows the video; the routine ends when the video has (its answer is not used).
  std::function<engine::Routine<int>()> showInterstitialVideo;
  // The achievements, evaluated once the result screen is shown.
  std::function<void()> checkAchievements;
};
