/*
 * Runs three shop widgets: two reward a watched video, with cash or a halved crate wait, and one
 * sells shorter crate waits. Both video widgets keep a daily allowance in SavedData through
 * CheckAllowance; a press leads to a routine that awaits the ad, then VideoCallback takes one
 * video off, pays, and has checkVideos redraw the widget from the saved count. The half-time
 * widget asks the channel first and guards that road with two flags. The purchase widget sends the
 * pack's id to Purchaser and grants through GrantSpeed, which the catalogue product shares, so the
 * speed does not depend on the widget being alive.
 */
#include "meta/store/video_rewards.h"

#include <cmath>
#include <memory>
#include <vector>

#include "core/centinelas.h"
#include "core/convert_time.h"
#include "core/load_language.h"
#include "core/saved_data.h"
#include "core/text_format.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/log/debug.h"
#include "engine/math/random.h"
#include "engine/platform/application.h"
#include "engine/platform/date_time.h"
#include "engine/platform/device_clock.h"
#include "engine/registry/type_builder.h"
#include "engine/resources/resources.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "meta/cards/rewarded_videos.h"
#include "meta/economy/canvas_ui_recompensa.h"
#include "meta/economy/crate_stack_ui.h"
#include "meta/economy/crates_stack.h"
#include "meta/economy/reward_screen_factory.h"
#include "meta/store/purchaseable_pack.h"
#include "meta/store/purchaser.h"
#include "services/analytics/metricas.h"
#include "services/platform/sdk.h"
#include "ui/upper_bar/canvas_ui_upper.h"
#include "ui/upper_bar/upper_bar_links.h"
#include "ui/widgets/canvas_animation.h"

namespace {

// Does nothing when the reference yields no object, so callers can pass optional scene links
// unchecked.
void Show(const engine::Ref<engine::GameObject>& go, bool shown) {
  if (engine::GameObject* o = go.get()) o->SetActive(shown);
}
// The flag setter is a service that may not be installed; then the call has no effect. Whoever
// passes true must reach a matching false on each way out.
void SetNativePopup(bool inFront) {
  if (const auto& flag = upperBarServices().setNativePopupOnForeground) flag(inFront);
}
bool Reachable() {
  return engine::Application::internetReachability() != engine::NetworkReachability::NotReachable;
}
// Alpha changes only the look, so both input switches are set with it; otherwise a hidden widget
// could still take presses.
void SetGroup(const engine::Ref<engine::CanvasGroup>& group, float alpha, bool input) {
  if (engine::CanvasGroup* g = group.get()) {
    g->alpha = alpha;
    g->interactable = input;
    g->blocksRaycasts = input;
  }
}
std::string LongTimeAndDate(const engine::DateTime& d) {
  return d.ToString("T") + ", " + d.ToString("D");
}

// The daily allowance of a video feature: `dayKey` holds the day as a local file time, `leftKey`
// the videos left; the first check of a new local day restores `perDay`. Answers the videos
// left; `last` is the day the allowance counts from.
int CheckAllowance(const char* dayKey, const char* leftKey, int perDay, engine::DateTime& last) {
  const engine::DateTime today = engine::DeviceClock::Now();
  // On the very first check the day is stored but the count is not: it stays absent and reads as
  // perDay until a video is used or the day changes.
  if (!SavedData::HasData(dayKey)) SavedData::SaveLong(dayKey, today.ToFileTime());
  last = SavedData::LoadFileTime(dayKey, today.ToFileTime());
  int left = SavedData::LoadInt(leftKey, perDay);
  engine::Debug::Log("[OrbisAdsHandler:checkVideos] Last day: " + LongTimeAndDate(last));
  engine::Debug::Log("[OrbisAdsHandler:checkVideos] Today: " + LongTimeAndDate(today));
  // Compares calendar days, not elapsed hours: a check at 23:50 and the next at 00:10 already
  // restore the allowance. The year is needed because 1 January has day number 1 in every year.
  if (last.DayOfYear() != today.DayOfYear() || last.Year() != today.Year()) {
    left = perDay;
    // Day and count are saved together. With only the count saved, the stored day would stay old
    // and each later check would refill the allowance again.
    SavedData::SaveLong(dayKey, today.ToFileTime());
    SavedData::SaveInt(leftKey, left);
    last = today;
  }
  return left;
}

}  // namespace

// -----------------------------------------------------------------------------------------
// The cash video.

void CanvasGoldVideoReward::SetVisible(bool visible, bool input) {
  SetGroup(RootCanvas, visible ? 1.0f : 0.0f, input);
}

// Needs both the finished objective and a network. The test is made once here, so a connection
// that returns later does not show the widget until checkVideos is called.
void CanvasGoldVideoReward::Start() {
  if (SavedData::LoadInt("mission_trendesierto_2_obj_0", 0) == 1 && Reachable())
    checkVideos();
  else
    SetVisible(false, false);
}

// Reloads videosLeft from the saved data and resets the three panels, so it also ends the
// "requesting" and "not available" states. VideoCallback relies on the number loaded here when it
// counts down.
void CanvasGoldVideoReward::checkVideos() {
  engine::DateTime last;
  videosLeft = CheckAllowance("vpdg", "vpdgl", VideosPerDay, last);
  if (videosLeft < 1) {
    SetVisible(false, false);
    return;
  }
  SetVisible(true, true);
  Show(VideoButton, true);
  Show(VideoRequesting, false);
  Show(VideoNotAvailable, false);
  if (CanvasAnimation* a = myanimation.get()) a->StartingAndShow();
}

// A refusal here changes only the "not available" notice and leaves the input as it was, so the
// player can press again.
void CanvasGoldVideoReward::RequestVideo() {
  IRewardedVideos* videos = IRewardedVideos::Handler();
  if (!videos || !videos->HasVideo() || videos->IsShowingVideo()) {
    Show(VideoNotAvailable, true);
    return;
  }
  // The widget stays visible but takes no input while the ad runs, which keeps a second press from
  // starting another routine.
  SetVisible(true, false);
  Show(VideoButton, false);
  Show(VideoRequesting, true);
  Show(VideoNotAvailable, false);
  StartRoutine(requestVideoCoroutineOrbisAds());
}

engine::Routine<> CanvasGoldVideoReward::requestVideoCoroutineOrbisAds() {
  SetNativePopup(true);
  // Starts as failed so that a handler gone since the press takes the failure path; VideoCallback
  // still runs and lowers the popup flag raised above.
  int result = IRewardedVideos::kFailed;
  if (IRewardedVideos* videos = IRewardedVideos::Handler())
    result = co_await videos->ShowAdCoroutine(IRewardedVideos::kRewardedPlacement);
  VideoCallback(result == IRewardedVideos::kFinished, "");
}

void CanvasGoldVideoReward::VideoCallback(bool success, const std::string&) {
  if (success) {
    // The lowered count is saved at once because checkVideos later reads it back from the saved
    // data, not from the member.
    SavedData::SaveInt("vpdgl", --videosLeft);
    // This counter is never reset by the day, and it is read before being raised: the first video
    // sees 0, the second sees 1.
    const int count = SavedData::LoadInt("videocounter", 0);
    SavedData::SaveInt("videocounter", count + 1);
    if (CanvasUIRecompensa* screen = CreateRewardScreen("CanvasGoldVideoReward")) {
      const std::vector<float> weights(std::begin(kWeights), std::end(kWeights));
      // The index drawn from kWeights picks from kAmounts, so the two tables must keep the same
      // length and order. The draw is made for the second video as well, where its result is
      // ignored.
      const int index = Centinelas::PickWeightedIndex(weights);
      const int amount = count == 1 ? kSecondVideoAmount : kAmounts[index];
      screen->CreateSortedCardsFromClosedList(amount, 0, 0, 0, 0, 0, 0, 0, 0, {}, {});
    }
    // Input stays off for these two seconds, until checkVideos either turns it on again or hides
    // the widget once none are left.
    StartRoutine(waitAndCheckVideos(2));
  } else {
    Show(VideoNotAvailable, true);
    Show(VideoButton, false);
    Show(VideoRequesting, false);
    // Keeps the notice readable without taking presses; the next checkVideos brings the button
    // back.
    SetVisible(true, false);
  }
  SetNativePopup(false);
}

engine::Routine<> CanvasGoldVideoReward::waitAndCheckVideos(float time) {
  co_await engine::WaitSeconds(time);
  checkVideos();
}

// Names are registered as strings, so renaming a member in C++ does not rename what is registered
// here; the two have to be changed together.
void CanvasGoldVideoReward::describe(engine::TypeBuilder<CanvasGoldVideoReward>& t) {
  using C = CanvasGoldVideoReward;
  t.field("myanimation", &C::myanimation)
      .field("RootCanvas", &C::RootCanvas)
      .field("VideoButton", &C::VideoButton)
      .field("VideoRequesting", &C::VideoRequesting)
      .field("VideoNotAvailable", &C::VideoNotAvailable)
      .field("VideosPerDay", &C::VideosPerDay)
      .method("RequestVideo", &C::RequestVideo)
      .method("checkVideos", &C::checkVideos);
}
ENGINE_TYPE(CanvasGoldVideoReward);

// -----------------------------------------------------------------------------------------
// The crate's half-time video.

void CanvasVideoRewardCrateHalfTime::SetInput(bool input) {
  // Leaves alpha alone, unlike SetGroup, because this widget stays on screen with its input off to
  // show the wait text.
  if (engine::CanvasGroup* g = RootCanvas.get()) {
    g->interactable = input;
    g->blocksRaycasts = input;
  }
}

void CanvasVideoRewardCrateHalfTime::Start() {
  if (Centinelas::isUserWithFreeVideosToReduceTimeCrates() && Reachable())
    checkVideos();
  else
    SetGroup(RootCanvas, 0, false);
}

void CanvasVideoRewardCrateHalfTime::checkVideos() {
  engine::DateTime last;
  videosLeft = CheckAllowance("vprt", "vprtl", VideosPerDay, last);
  // Made visible before the allowance is looked at: with no videos left the widget shows a waiting
  // message instead of disappearing as the cash one does.
  if (engine::CanvasGroup* g = RootCanvas.get()) g->alpha = 1;
  if (videosLeft < 1) {
    SetInput(false);
    Show(VideoWaitToMoreVideos, true);
    if (engine::Text* text = VideoWaitToMoreVideos_text.get())
      text->SetText(TextFormat::Format(LoadLanguage::gettext(kWaitText),
                                       ConvertTime::TimeSpanToString(last.AddSeconds(24 * 3600.0) -
                                                                     engine::DeviceClock::Now())));
    return;
  }
  SetInput(true);
  Show(VideoButton, true);
  Show(VideoRequesting, false);
  Show(VideoNotAvailable, false);
  Show(VideoWaitToMoreVideos, false);
}

void CanvasVideoRewardCrateHalfTime::RequestVideo() {
  // channelAsked_ covers the time until the channel answers, playing_ the time from that answer to
  // the end of the rewarded video. Between them a second press finds one of the two set.
  if (channelAsked_ || playing_) return;  // one press, one video
  channelAsked_ = true;
  // The callback may come after the widget is destroyed, so it holds a Ref and checks it, not a
  // bare this.
  engine::Ref<CanvasVideoRewardCrateHalfTime> self(this);
  Sdk::showVideo([self](AdState) {
    CanvasVideoRewardCrateHalfTime* widget = self.get();
    // The channel reports its video's show, click and end as well: only its first answer
    // goes on.
    if (!widget || !widget->channelAsked_) return;
    // The flags change hands in one step: a show, click and success report for one video finds
    // channelAsked_ set only the first time, and one routine starts. The reported state itself is
    // not looked at, so whichever report comes first goes on to the rewarded video.
    widget->channelAsked_ = false;
    widget->playing_ = true;
    widget->StartRoutine(widget->showvideo());
  });
}

engine::Routine<> CanvasVideoRewardCrateHalfTime::showvideo() {
  co_await engine::WaitSeconds(1);
  IRewardedVideos* videos = IRewardedVideos::Handler();
  if (!videos || !videos->HasVideo() || videos->IsShowingVideo()) {
    Show(VideoNotAvailable, true);
    // VideoCallback is not reached on this way out, so playing_ has to be cleared here or
    // RequestVideo would ignore every later press.
    playing_ = false;
    co_return;
  }
  SetInput(false);
  Show(VideoButton, false);
  Show(VideoRequesting, true);
  Show(VideoNotAvailable, false);
  Show(VideoWaitToMoreVideos, false);
  co_await requestVideoCoroutineOrbisAds();
}

engine::Routine<> CanvasVideoRewardCrateHalfTime::requestVideoCoroutineOrbisAds() {
  SetNativePopup(true);
  int result = IRewardedVideos::kFailed;
  if (IRewardedVideos* videos = IRewardedVideos::Handler())
    result = co_await videos->ShowAdCoroutine(IRewardedVideos::kRewardedPlacement);
  VideoCallback(result == IRewardedVideos::kFinished, "");
}

void CanvasVideoRewardCrateHalfTime::VideoCallback(bool success, const std::string&) {
  // Cleared for success and failure alike, since both end the video that RequestVideo was holding
  // back for.
  playing_ = false;
  if (success) {
    SavedData::SaveInt("vprtl", --videosLeft);
    // Each video halves what is left of the wait, not the full wait: from 28800 s, five videos
    // leave about 28800 / 32 = 900 s.
    CratesStack::ReduceTime(0.5);
    // The wait is already shorter at this point, so the counter redraws from the new time before
    // the receive-now offer is closed.
    if (CrateStackUI* crates = mycratestacks.get()) {
      crates->UpdateCounterDown();
      crates->PressClose_ReceiveNow();
    }
    // Run at once so that the last video of the day shows the wait message without the two-second
    // delay; the later run refreshes the widget again.
    checkVideos();
    StartRoutine(waitAndCheckVideos(2));
  } else {
    Show(VideoNotAvailable, true);
    Show(VideoButton, false);
    Show(VideoRequesting, false);
    Show(VideoWaitToMoreVideos, false);
    SetInput(false);
  }
  SetNativePopup(false);
}

engine::Routine<> CanvasVideoRewardCrateHalfTime::waitAndCheckVideos(float time) {
  co_await engine::WaitSeconds(time);
  checkVideos();
}

void CanvasVideoRewardCrateHalfTime::describe(
    engine::TypeBuilder<CanvasVideoRewardCrateHalfTime>& t) {
  using C = CanvasVideoRewardCrateHalfTime;
  t.field("mycratestacks", &C::mycratestacks)
      .field("RootCanvas", &C::RootCanvas)
      .field("VideoButton", &C::VideoButton)
      .field("VideoRequesting", &C::VideoRequesting)
      .field("VideoNotAvailable", &C::VideoNotAvailable)
      .field("VideoWaitToMoreVideos", &C::VideoWaitToMoreVideos)
      .field("VideoWaitToMoreVideos_text", &C::VideoWaitToMoreVideos_text)
      .field("VideosPerDay", &C::VideosPerDay)
      .method("RequestVideo", &C::RequestVideo)
      .method("checkVideos", &C::checkVideos);
}
ENGINE_TYPE(CanvasVideoRewardCrateHalfTime);

// -----------------------------------------------------------------------------------------
// The speed purchase.

bool PurchaseSpeedCrates::Offered() {
  // Conditions are tested left to right, so no random number is drawn before the fifth crate
  // count. A missing "ctsm" reads as 1, the unbought speed; once GrantSpeed has changed it, Start
  // no longer offers the pack.
  return SavedData::LoadInt(CratesStack::TIMES_KEY, 0) > 4 && engine::Random::Range(0, 10) > 6 &&
         SavedData::LoadInt("ctsm", 1) == 1 && SavedData::LoadInt("mission_5_obj_0", 0) == 1 &&
         Centinelas::isUserWithABTest_TripeSpeedCrates();
}

void PurchaseSpeedCrates::Start() {
  if (!UIUpper) UIUpper = CanvasUIUpper::instance();
  if (Offered())
    UpdatePack();
  else
    Show(RootOBJ, false);
}

// Can be called without Offered, which puts the pack on sale regardless of those conditions. With
// no pack it returns before isUpdateinfo is set, so Update leaves the root object alone.
void PurchaseSpeedCrates::UpdatePack() {
  const PurchaseablePack* product = pack();
  if (!product) return;
  Show(RootOBJ, true);
  isUpdateinfo = true;
  if (!product->metadata) {
    engine::Ref<PurchaseSpeedCrates> self(this);
    // A negative value means no listener yet. The check keeps repeated calls from adding one each
    // time while the price is still unknown.
    if (localizeListener_ < 0)
      localizeListener_ = ManualPack.get()->onLocalizeProduct.AddListener([self] {
        if (PurchaseSpeedCrates* p = self.get()) p->OnLocalizedProduct();
      });
    // The label is blanked until OnLocalizedProduct fills it, so no placeholder price is shown.
    if (engine::Text* label = PrizeBtText.get()) label->SetText("");
  } else if (engine::Text* label = PrizeBtText.get()) {
    const PurchaseableProductMetadata& m = *product->metadata;
    label->SetText(!m.localizedPriceString.empty()
                       ? m.localizedPriceString
                       : TextFormat::Format("{0} {1}", m.localizedPrice, m.isoCurrencyCode));
  }
  StartRoutine(Connect());
}

engine::Routine<> PurchaseSpeedCrates::Connect() {
  Purchaser* purchaser = Purchaser::Instance();
  if (!purchaser) co_return;
  purchaser->InitializePurchasing();
  co_await engine::WaitSeconds(1);
  // HasInstance is asked again on each frame before Instance, because the purchaser may disappear
  // while the routine is suspended. The waiting ends after about five seconds of frame time even
  // if it is still connecting.
  for (float waited = 0;
       waited < 5 && Purchaser::HasInstance() && Purchaser::Instance()->IsConnecting();
       waited += engine::Time::deltaTime())
    co_await engine::NextFrame{};
}

void PurchaseSpeedCrates::OnLocalizedProduct() {
  const PurchaseablePack* product = pack();
  if (!product || !product->metadata) return;
  const PurchaseableProductMetadata& m = *product->metadata;
  const std::string price = !m.localizedPriceString.empty()
                                ? m.localizedPriceString
                                : TextFormat::Format("{0}{1}", m.localizedPrice, m.isoCurrencyCode);
  engine::Debug::Log("[Purchase Double Speed] OnLocalizedProduct:" + price);
  if (engine::Text* label = PrizeBtText.get()) label->SetText(price);
}

// Decides the offer's visibility on every frame: hidden while the crate's claim button is active,
// shown otherwise. While isUpdateinfo is true, a Show on RootOBJ made elsewhere lasts only until
// the next frame.
void PurchaseSpeedCrates::Update() {
  if (!isUpdateinfo) return;
  CrateStackUI* crates = mycratestack.get();
  engine::GameObject* claim = crates ? crates->ClaimBt.get() : nullptr;
  Show(RootOBJ, !(claim && claim->activeSelf()));
}

void PurchaseSpeedCrates::Purchase_Click() {
  const PurchaseablePack* product = pack();
  if (!product) {
    engine::Debug::Log("[PurchaseProduct] Product NULL");
    return;
  }
  Metricas::AddUIInteraction(product->GetId(), Centinelas::ScreenName(Centinelas::CurrentScreen()),
                             "buy");
  // The panel and the popup flag go up before the purchaser is looked for; the path without one
  // calls Purchase_OnResult, which takes both down again.
  if (const auto& show = upperBarServices().showConnectingPanel) show();
  SetNativePopup(true);
  Purchaser* purchaser = Purchaser::Instance();
  if (!purchaser) {
    Purchase_OnResult(UpperBarServices::kNoStore);
    return;
  }
  engine::Ref<PurchaseSpeedCrates> self(this);
  // A purchase the store defers until its payment is not answered now: its panel goes then.
  if (pendingListener_ < 0)
    pendingListener_ = purchaser->OnPendingPurchase.AddListener([self] {
      if (PurchaseSpeedCrates* p = self.get()) p->OnPurchaseDeferred();
    });
  // Set before the purchase is sent, because the answer may arrive inside the call and must find
  // the flag already up.
  awaitingStore_ = true;
  // The callback keeps its own handle to the pack, as the widget's ManualPack cannot be reached
  // once the widget is gone. An empty error string means the purchase succeeded.
  purchaser->BuyProductID(product->GetId(), [self, bought = ManualPack](const std::string& error) {
    if (PurchaseSpeedCrates* p = self.get()) {
      p->Purchase_OnResult(error);
    } else if (error.empty() && bought) {
      // Bought, but the widget went with its scene: the speed is the player's all the same.
      if (const auto& hide = upperBarServices().hideConnectingPanel) hide();
      SetNativePopup(false);
      GrantSpeed(*bought);
    }
  });
}

// Static and writes fixed values, so it works without a widget and can run twice for one purchase:
// the divisor stays 3 and is not multiplied to 9. With 3, a 28800 s wait becomes 9600 s.
void PurchaseSpeedCrates::GrantSpeed(const PurchaseablePack& pack) {
  SavedData::SaveInt("ctsm", kSpeedDivisor);
  SavedData::SaveBool(pack.Name() + "_purchased", true);
}

namespace {

// The speed pack in the catalogue: the pack's ids, texts and price, and the speed as its grant.
class SpeedCratesProduct : public IPurchaseableProduct {
 public:
  explicit SpeedCratesProduct(std::shared_ptr<PurchaseablePack> pack) : pack_(std::move(pack)) {}
  std::string GetiOSId() const override { return pack_->GetiOSId(); }
  std::string GetGPId() const override { return pack_->GetGPId(); }
  std::string GetAmazonId() const override { return pack_->GetAmazonId(); }
  std::string GetTestiOSId() const override { return pack_->GetTestiOSId(); }
  std::string GetTestGPId() const override { return pack_->GetTestGPId(); }
  std::string GetId() const override { return pack_->GetId(); }
  PurchaseType GetPurchaseType() const override { return pack_->GetPurchaseType(); }
  bool IsAssetBundle() const override { return pack_->IsAssetBundle(); }
  ProductTypeHelper GetProductType() const override { return pack_->GetProductType(); }
  // Passed to the pack, so the price reaches the metadata that the widget reads when both use the
  // same pack object.
  void LocalizeProduct(const PurchaseableProductMetadata& m) override { pack_->LocalizeProduct(m); }
  void OnPurchase() override { PurchaseSpeedCrates::GrantSpeed(*pack_); }
  void OnRestore() override { PurchaseSpeedCrates::GrantSpeed(*pack_); }
  void OnPending() override { PurchaseSpeedCrates::GrantSpeed(*pack_); }
  bool IsAvailable() const override { return pack_->IsAvailable(); }
  std::string GetStoreSpecificId() const override { return pack_->GetStoreSpecificId(); }
  bool IsARenew() const override { return pack_->IsARenew(); }
  bool PurchasedOnce() const override { return pack_->PurchasedOnce(); }

 private:
  std::shared_ptr<PurchaseablePack> pack_;
};

}  // namespace

// Needs no widget or scene, only the pack resource; callers must be ready for null when that
// cannot be loaded.
std::shared_ptr<IPurchaseableProduct> PurchaseSpeedCrates::CatalogueProduct() {
  auto pack = engine::Resources::Load<PurchaseablePack>(kPackPath);
  if (!pack) return nullptr;
  return std::make_shared<SpeedCratesProduct>(std::move(pack));
}

void PurchaseSpeedCrates::OnPurchaseDeferred() {
  // A deferral reported while this widget waits for nothing must not close a panel opened by
  // someone else.
  if (!awaitingStore_) return;
  // Ends only the waiting. Nothing is granted here, as the payment has not come; the speed is
  // saved when the purchase completes.
  awaitingStore_ = false;
  if (const auto& hide = upperBarServices().hideConnectingPanel) hide();
  SetNativePopup(false);
}

void PurchaseSpeedCrates::Purchase_OnResult(const std::string& error) {
  // Cleared first, so a deferral notice that comes after this answer is ignored.
  awaitingStore_ = false;
  if (const auto& hide = upperBarServices().hideConnectingPanel) hide();
  SetNativePopup(false);
  const PurchaseablePack* product = pack();
  if (error.empty() && product) {
    GrantSpeed(*product);
    Show(RootOBJ, false);
    // Without this, Update would show the offer again on the next frame.
    isUpdateinfo = false;
    // Comes after GrantSpeed, so the crate widget picks up the new divisor when it refreshes.
    if (CrateStackUI* crates = mycratestack.get()) crates->UpdateSpeedCrates();
    return;
  }
  // The error panel's retry grants through the product it is given: the catalogue's speed
  // product, whose grant is the speed (the pack itself has no lines to give).
  if (CanvasUIUpper* bar = UIUpper.get())
    if (IUpperBarPurchaseError* panel = bar->PErrorUI.get()) panel->Show(error, CatalogueProduct());
}

void PurchaseSpeedCrates::describe(engine::TypeBuilder<PurchaseSpeedCrates>& t) {
  using C = PurchaseSpeedCrates;
  t.field("UIUpper", &C::UIUpper)
      .field("mycratestack", &C::mycratestack)
      .field("RootOBJ", &C::RootOBJ)
      .field("ManualPack", &C::ManualPack)
      .field("PrizeBtText", &C::PrizeBtText)
      .method("Purchase_Click", &C::Purchase_Click)
      .method("UpdatePack", &C::UpdatePack);
}
ENGINE_TYPE(PurchaseSpeedCrates);
