#pragma once
// What the screens reach of the rewarded-video handler, which lives above ui/ (the store's
// OrbisAdsHandler implements it and installs the source when the game starts; the source is kept
// across engine resets, as it holds nothing). Without a source there is no handler and no video
// is offered.
//
// A feature counts only the result kFinished as watched; while a video plays it sets the
// application manager's native pop-up flag (the upper bar's services) and clears it when done.

#include <string>

#include "engine/core/routine.h"

class IRewardedVideos {
 public:
  static constexpr const char* kRewardedPlacement = "rewardedVideo";
  // Result codes of ShowAdCoroutine.
  static constexpr int kFailed = 0;
  static constexpr int kSkipped = 1;
  static constexpr int kFinished = 2;

  virtual ~IRewardedVideos() = default;
  // The handler's own daily allowance allows a video.
  virtual bool IsVideoAvailable() = 0;
  // Videos are enabled for the player and one is ready.
  virtual bool HasVideo() = 0;
  virtual bool IsShowingVideo() = 0;
  // Shows a video of the placement ("rewardedVideo" when empty) and ends with its result code;
  // a video already showing, or none ready, ends at once with kFailed.
  virtual engine::Routine<int> ShowAdCoroutine(std::string zone) = 0;

  // The handler of the source (made on first use by it), or null without one.
  static IRewardedVideos* Handler();
  using Source = IRewardedVideos* (*)();
  // Installs `source` and answers the one it replaces.
  static Source SetSource(Source source);
};
