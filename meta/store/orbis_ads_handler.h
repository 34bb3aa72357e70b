#pragma once
// OrbisAdsHandler: the one component through which the game plays rewarded videos, over the
// platform's video-ads service (platform/ads/). It lives for the whole run on its own object,
// made on first use (Singleton<OrbisAdsHandler>) and kept across scenes; when it is created it
// initialises the service once with AndroidGameID (not at all on a device without ads). It tells
// screens whether a video can be offered, plays one and ends its routine with the result code
// (0 failed, 1 skipped, 2 finished: features count only 2 as watched), keeps its own daily
// allowance and counts mission ends for the video played after missions.
//
// Daily allowance (IsVideoAvailable): saved "vpd", the videos left today (default 10),
// restarted on the first check of a new local day (another day of the year, or another year),
// the day kept in "vexorday" (a local file time, default now). No operation lowers "vpd": every
// feature keeps its own allowance. Once the starter pack is bought, or with videos switched off
// for the player, no video is available.
//
// Post-mission countdown: `counter_for_show_video` starts at 4 in every run (it is not saved).
// At each qualifying mission end with a video ready, the video "video" plays when the counter is
// below 1, and the counter steps (DecrementCounter: below 0 it becomes 4, then it goes down by
// 1): no video at ends 1 to 4, videos at 5 and 6, none at 7 to 9, videos at 10 and 11...
//
// The card screens reach it through IRewardedVideos (meta/cards/rewarded_videos.h): this file
// installs the source when the game starts. The store's installer (store_services.cpp) gives the
// mission those steps through its hooks.

#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/routine.h"
#include "engine/platform/date_time.h"
#include "meta/cards/rewarded_videos.h"

class OrbisAdsHandler : public engine::Behaviour, public IRewardedVideos {
 public:
  static constexpr int VIDEOS_PER_DAY = 10;
  static constexpr int MISSION_PER_VIDEO = 4;
  static constexpr const char* kMissionPlacement = "video";

  std::string iOSGameID = "3418291";
  std::string AndroidGameID = "3418290";
  bool isShowingAd = false;  // an ad started here has given no result yet
  int last_rc = 0;           // result code of the last ad
  int counter_for_show_video = MISSION_PER_VIDEO;

  // The handler, made (and kept across scenes) on first use; null while the game quits.
  static OrbisAdsHandler* Instance();

  void Awake() override;

  // Videos are on for the player and one is ready on the default placement.
  bool HasVideo() override;
  // One is ready (whatever the player's flag).
  bool IsReady() const;
  // The handler's own daily allowance allows a video.
  bool IsVideoAvailable() override;
  bool IsShowingVideo() override;
  // Plays one ad of the zone ("rewardedVideo" when empty), yielding 0 every frame while it
  // shows, and ends with its result code; an ad already showing, or none ready, ends with 0.
  engine::Routine<int> ShowAdCoroutine(std::string zone) override;
  // Shows an ad when one is ready; nobody waits for it.
  void ShowAd(std::string zone = kRewardedPlacement);
  // The service's result callback.
  void AdCallbackhandler(int result);
  // Holds the game's time scale at 0 while the service shows an ad, then puts it back.
  engine::Routine<> WaitForAd();
  void ResetVideoCounter();
  engine::DateTime GetLastDay() const;
  bool canShowVideos() const { return counter_for_show_video < 1; }
  void DecrementCounter();
  // The channel's privacy-policy dialog (a screen control's action).
  void onshowpr();

  static void describe(engine::TypeBuilder<OrbisAdsHandler>& t);
};
