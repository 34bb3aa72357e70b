#pragma once
// The store's video rewards and the crate speed-up product.
//
// CanvasGoldVideoReward: a rewarded video for coins, VideosPerDay (5) a local day ("vpdg",
// "vpdgl"). The amount is drawn from 2500, 3000, 3500, 5000 and 10000 by the weights 40, 25,
// 20, 10 and 5, except that the second cash video the player ever watches ("videocounter")
// pays 10000; it arrives as one money card on the reward screen. The widget shows once the
// first objective of "mission_trendesierto_2" is done and the device reaches the network.
//
// CanvasVideoRewardCrateHalfTime: a rewarded video that halves the remaining wait of the timed
// crate, VideosPerDay (5) a local day ("vprt", "vprtl"). A press first asks the channel's video
// (Sdk::showVideo); its first answer, whatever it reports, goes on to the rewarded video one
// second later: one press plays at most one video and halves the wait at most once.
//
// PurchaseSpeedCrates: the real-money product that makes every crate wait three times shorter
// for good ("ctsm" 3, "<pack>_purchased"); it buys without the video, and is offered on three
// starts in ten once the crate steps are past the fifth, mission 5's first objective is done
// and the player is in the triple-speed group. Its grant does not need the widget: the
// catalogue lists the product (CatalogueProduct), so a purchase completed with no buyer waiting
// (a payment that came later, a purchase the store reports again at the next start) still
// makes the crates faster.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/registry/asset_ref.h"

namespace engine {
class CanvasGroup;
class GameObject;
class Text;
template <class T>
class TypeBuilder;
}  // namespace engine
class CanvasAnimation;
class CanvasUIUpper;
class CrateStackUI;
class IPurchaseablePack;
class IPurchaseableProduct;
class PurchaseablePack;

class CanvasGoldVideoReward : public engine::Behaviour {
 public:
  static constexpr int kAmounts[] = {2500, 3000, 3500, 5000, 10000};
  static constexpr int kWeights[] = {40, 25, 20, 10, 5};
  static constexpr int kSecondVideoAmount = 10000;

  engine::Ref<CanvasAnimation> myanimation;
  engine::Ref<engine::CanvasGroup> RootCanvas;
  engine::Ref<engine::GameObject> VideoButton, VideoRequesting, VideoNotAvailable;
  int VideosPerDay = 5;
  int videosLeft = 0;

  void Start() override;
  void checkVideos();
  void RequestVideo();
  void VideoCallback(bool success, const std::string& msg);

  static void describe(engine::TypeBuilder<CanvasGoldVideoReward>& t);

 private:
  void SetVisible(bool visible, bool input);
  engine::Routine<> requestVideoCoroutineOrbisAds();
  engine::Routine<> waitAndCheckVideos(float time);
};

class CanvasVideoRewardCrateHalfTime : public engine::Behaviour {
 public:
  static constexpr const char* kWaitText = "WAIT {0} TO MORE VIDEOS";

  engine::Ref<CrateStackUI> mycratestacks;
  engine::Ref<engine::CanvasGroup> RootCanvas;
  engine::Ref<engine::GameObject> VideoButton, VideoRequesting, VideoNotAvailable,
      VideoWaitToMoreVideos;
  engine::Ref<engine::Text> VideoWaitToMoreVideos_text;
  int VideosPerDay = 5;
  int videosLeft = 0;

  void Start() override;
  void checkVideos();
  void RequestVideo();
  void VideoCallback(bool success, const std::string& msg);

  static void describe(engine::TypeBuilder<CanvasVideoRewardCrateHalfTime>& t);

 private:
  void SetInput(bool input);
  engine::Routine<> showvideo();
  engine::Routine<> requestVideoCoroutineOrbisAds();
  engine::Routine<> waitAndCheckVideos(float time);
  bool channelAsked_ = false;  // a press waits for the channel's first answer
  bool playing_ = false;
};

class PurchaseSpeedCrates : public engine::Behaviour {
 public:
  static constexpr int kSpeedDivisor = 3;
  static constexpr const char* kPackPath = "Data/products/packs/SpeedCratesPack";

  engine::Ref<CanvasUIUpper> UIUpper;
  engine::Ref<CrateStackUI> mycratestack;
  engine::Ref<engine::GameObject> RootOBJ;
  engine::AssetRef<PurchaseablePack> ManualPack;
  engine::Ref<engine::Text> PrizeBtText;
  bool isUpdateinfo = false;

  void Start() override;
  void Update() override;
  void UpdatePack();
  void Purchase_Click();
  void Purchase_OnResult(const std::string& error);
  void OnLocalizedProduct();
  // Whether this start offers the product (the draw of three in ten included).
  static bool Offered();
  // What the product gives, with or without its widget: "ctsm" 3 and "<pack>_purchased".
  static void GrantSpeed(const PurchaseablePack& pack);
  // The product as the catalogue lists it, its grants GrantSpeed; none when its asset is missing.
  static std::shared_ptr<IPurchaseableProduct> CatalogueProduct();

  static void describe(engine::TypeBuilder<PurchaseSpeedCrates>& t);

 private:
  engine::Routine<> Connect();
  const PurchaseablePack* pack() const { return ManualPack.get(); }
  // The store deferred the purchase under way: its connecting panel goes.
  void OnPurchaseDeferred();
  int localizeListener_ = -1;
  int pendingListener_ = -1;
  bool awaitingStore_ = false;
};
