#pragma once
// OrbisAdsHandler: the one component through which the game plays rewarded videos, over the
// platform's video-ads service (platform/ads/). It lives for the whole run on its own object,
// made on first use (Singleton<OrbisAdsHandler>) and kept across scenes; it initialises the
// service once when it is created (not at all on a device without ads) with AndroidGameID.
// The card screens reach it through IRewardedVideos (meta/cards/rewarded_videos.h): this file
// installs the source when the game starts.
//
// Its own daily allowance (IsVideoAvailable): saved "vpd", the videos left today (default 10),
// restarted on the first check of a new local day, the day kept in "vexorday" (a local file
// time, default now). No operation lowers "vpd": every feature keeps its own allowance. Once
// the starter pack is bought, or with videos switched off for the player, no video is
// available.

#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/routine.h"
#include "meta/cards/rewarded_videos.h"

namespace engine {
template <class C>
class TypeBuilder;
}

class OrbisAdsHandler : public engine::Behaviour, public IRewardedVideos {
 public:
  static constexpr int VIDEOS_PER_DAY = 10;

  std::string iOSGameID = "3418291";
  std::string AndroidGameID = "3418290";
  bool isShowingAd = false;  // an ad started here has given no result yet
  int last_rc = 0;           // result code of the last ad

  // The handler, made (and kept across scenes) on first use; null while the game quits.
  static OrbisAdsHandler* Instance();

  void Awake() override;

  bool IsVideoAvailable() override;
  bool HasVideo() override;
  bool IsShowingVideo() override;
  engine::Routine<int> ShowAdCoroutine(std::string zone) override;
  // The service's result callback.
  void AdCallbackhandler(int result);

  static void describe(engine::TypeBuilder<OrbisAdsHandler>& t);
};
