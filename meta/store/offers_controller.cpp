/*
 * Chooses which timed offer to announce and keeps the menu's offer label up to date. StartSequence
 * waits for the store and the time, then runs the announcement check and the label check. A chosen
 * offer goes to PopUp directly or through waitfordb, and the popup's close callback leads back to
 * another check with a freshly fetched time. The offers button takes a separate path through
 * showCurrentOffer but uses the same close callback. Offers are passed around as bare pointers
 * into the list held by offers, so that list must stay loaded while they are in use.
 */
#include "meta/store/offers_controller.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "core/centinelas.h"
#include "core/convert_time.h"
#include "core/coroutine_wrapper.h"
#include "core/internet_reachability.h"
#include "core/load_language.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/registry/type_builder.h"
#include "engine/ui/graphic.h"
#include "meta/economy/canvas_ui_recompensa.h"
#include "meta/economy/daily_bonus_collection.h"
#include "meta/economy/rewards_helper.h"
#include "meta/store/offer_pack.h"
#include "meta/store/offer_popup.h"
#include "meta/store/purchaseable_pack_utils.h"
#include "meta/store/purchaser.h"
#include "services/analytics/metricas.h"
#include "ui/upper_bar/canvas_ui_upper.h"

namespace {

void SetShown(const engine::Ref<engine::GameObject>& go, bool shown) {
  if (engine::GameObject* o = go.get()) o->SetActive(shown);
}

bool DailyBonusWillAppear() {
  return DailyBonusCollection::IsUserWithDailyBonus() && DailyBonusCollection::WillAppear();
}

bool PendingRewardsWait() {
  return RewardsHelper::ExistsPendingRewards() ||
         !RewardsHelper::PendingRewards().pendingcards.empty();
}

std::string Upper(std::string text) {
  // Only ASCII letters change case; other scripts stay as they are.
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

// Shares the list's reference count while pointing at one offer, so the whole list stays alive as
// long as the popup holds it. The const_cast is there because the popup takes a non-const pack.
std::shared_ptr<IPurchaseablePack> Shared(const std::shared_ptr<OffersPackList>& list,
                                          const OfferPack* offer) {
  return std::shared_ptr<IPurchaseablePack>(list, const_cast<OfferPack*>(offer));
}

}  // namespace

void OffersController::Awake() {
  offers = PurchaseablePackUtils::LoadOffers();
}

void OffersController::Start() {
  StartRoutine(StartSequence());
}

// Null entries are kept so positions match the loaded list, which means callers must test each
// pointer. Without a loaded list the result is empty.
std::vector<const OfferPack*> OffersController::List() const {
  std::vector<const OfferPack*> list;
  if (!offers) return list;
  list.reserve(offers->offers.size());
  for (const auto& o : offers->offers) list.push_back(o.get());
  return list;
}

engine::Routine<> OffersController::StartSequence() {
  offersCounter = 0;
  co_await ConnectToStore(kStoreTimeoutSeconds);
  CoroutineWrapper<TimeRequestResponse> tr(InternetReachability::GetUTCTimeCoroutine(), this);
  co_await tr;
  // A time request that ends without a result falls back to a default response, and the checks
  // still run.
  const TimeRequestResponse time = tr.Result() ? *tr.Result() : TimeRequestResponse{};
  CheckOffers(time.time, time.internet);
  CheckNotification(time.time, time.internet);
}

// Returns after one frame if there is no purchaser. A timeout is not reported, so the caller
// carries on either way.
engine::Routine<> OffersController::ConnectToStore(float timeout) {
  Purchaser* purchaser = Purchaser::Instance();
  if (purchaser) purchaser->InitializePurchasing();
  co_await engine::NextFrame();
  float waited = 0;
  while (purchaser && purchaser->IsConnecting() && waited < timeout) {
    co_await engine::NextFrame();
    waited += engine::Time::deltaTime();
  }
}

void OffersController::CheckOffers(engine::DateTime now_utc, bool internet) {
  const std::vector<const OfferPack*> list = List();
  // Filled by UnlockAvailableOffers and read below with the same index as list.
  std::vector<char> unlocked;
  PurchaseablePackUtils::UnlockAvailableOffers(list, now_utc, internet, &unlocked);
  // Reset first, so chosen() reports none when this check finds nothing due.
  chosen_ = nullptr;
  chosenMessage_ = -1;
  for (size_t i = 0; i < list.size(); ++i) {
    const OfferPack* o = list[i];
    if (!o || !unlocked[i] || o->IsNextPackAvailable()) continue;
    const OfferPack* c = o->ObtainPack(now_utc, false);
    // Every candidate is asked, so that its skipped announcements are recorded as shown.
    const int m = PurchaseablePackUtils::IsMessageAvailable(*c, now_utc);
    // There is no break, so a later match replaces an earlier one: if entries 0 and 2 both
    // qualify, 2 is shown. A negative index means no announcement is due.
    if (m >= 0 && PurchaseablePackUtils::CanBeBought(*c)) {
      chosen_ = c;
      chosenMessage_ = m;
    }
  }
  if (!chosen_) return;
  // The choice is made now and only the popup is put off; waitfordb shows this same offer and
  // index without checking again.
  if (DailyBonusWillAppear() || PendingRewardsWait()) {
    StartRoutine(waitfordb(chosen_, chosenMessage_));
    return;
  }
  PopUp(chosen_, chosenMessage_);
}

// The member OfferPopUp hides the class of the same name, which is why the type is written with a
// leading ::.
void OffersController::PopUp(const OfferPack* pack, int messageIdx) {
  ::OfferPopUp* popup = OfferPopUp.get();
  // Returning here leaves the announcement unrecorded, so it can still be due at a later check.
  if (!popup || !pack) return;
  Metricas::AddUIInteraction(pack->Id, Centinelas::ScreenName(Centinelas::CurrentScreen()), "info");
  engine::Ref<OffersController> self(this);
  // The popup is a last chance when the index is the final one: with three entries in TimesToShow,
  // index 2 is and 0 and 1 are not.
  popup->ShowPack(
      Shared(offers, pack), pack, pack->Info,
      messageIdx == static_cast<int>(pack->TimesToShow.size()) - 1, true,
      [self] {
        if (OffersController* c = self.get()) c->CheckOffers();
      },
      true);
  // Recorded once the popup is shown, whatever the player then does with it.
  PurchaseablePackUtils::SetMessageShowed(*pack, messageIdx);
}

engine::Routine<> OffersController::waitfordb(const OfferPack* pack, int messageIdx) {
  if (DailyBonusWillAppear()) {
    while (DailyBonusWillAppear()) co_await engine::WaitSeconds(kPollSeconds);
    // One more interval passes after the bonus before pending rewards are looked at; it is skipped
    // when there was no bonus to wait for.
    co_await engine::WaitSeconds(kPollSeconds);
  }
  while (PendingRewardsWait()) co_await engine::WaitSeconds(kPollSeconds);
  while (engine::FindObjectOfType<CanvasUIRecompensa>()) co_await engine::WaitSeconds(kPollSeconds);
  PopUp(pack, messageIdx);
}

void OffersController::CheckOffers() {
  // With a limit of 3, closes number one to three each start a check and the fourth does not. The
  // check made by StartSequence is not counted, while closing a popup opened by the offers button
  // is.
  const int n = offersCounter;
  offersCounter = n + 1;
  if (n < MaxOffersPopUp) StartRoutine(CheckOffersCoroutine());
}

engine::Routine<> OffersController::CheckOffersCoroutine() {
  CoroutineWrapper<TimeRequestResponse> tr(InternetReachability::GetUTCTimeCoroutine(), this);
  co_await tr;
  const TimeRequestResponse time = tr.Result() ? *tr.Result() : TimeRequestResponse{};
  CheckOffers(time.time, time.internet);
}

const OfferPack* OffersController::OfferOnDisplay(engine::DateTime now_utc, bool internet) const {
  const OfferPack* best = nullptr;
  // Starting at the largest date lets the first offer with an end date win. The strict comparison
  // below keeps the earlier entry when two end together.
  engine::DateTime bestEnd = engine::DateTime::MaxValue();
  for (const OfferPack* o : List()) {
    // This only reads whether an offer is unlocked. Unlocking is left to CheckOffers, so this can
    // be called without changing anything.
    if (!o || !PurchaseablePackUtils::IsPackUnlocked(*o) || o->IsNextPackAvailable()) continue;
    const OfferPack* c = o->ObtainPack(now_utc, false);
    const auto end = PurchaseablePackUtils::GetExpirationDate(*c);
    // An offer without an expiration date never goes on display.
    if (end && PurchaseablePackUtils::IsOfferAvailable(*c, now_utc, internet) && *end < bestEnd) {
      best = c;
      bestEnd = *end;
    }
  }
  return best;
}

void OffersController::ShowLabel(engine::TimeSpan left) {
  if (engine::Text* label = notificationTime_text.get()) {
    label->text =
        Upper(LoadLanguage::gettext(kOffersWord)) + "\n" + ConvertTime::TimeSpanToString(left);
    label->gameObject()->SetActive(true);
  }
  // The old countdown must stop before the caller starts its own, or both would write to the label
  // in turn. Callers therefore assign uct after ShowLabel.
  uct.Stop();
}

void OffersController::CheckNotification(engine::DateTime now_utc, bool internet) {
  // Puts the icon, badge and label in their plain state first, so each early return below leaves a
  // menu without an offer.
  SetShown(icon_packs, true);
  SetShown(NotificationMark, false);
  if (engine::Text* label = notificationTime_text.get())
    label->text = LoadLanguage::gettext(kOffersWord);
  const OfferPack* offer = OfferOnDisplay(now_utc, internet);
  if (!offer) return;
  const auto end = PurchaseablePackUtils::GetExpirationDate(*offer);
  if (!end) return;
  // The current time is converted to local time before the subtraction, to match the expiration
  // date.
  const engine::TimeSpan left = *end - now_utc.ToLocalTime();
  if (left <= engine::TimeSpan::Zero()) return;
  // Both conditions are needed: at most 86400 s left, and 20 s since the last press. After a press
  // at 100 s of real time, the badge can show again from 120 s.
  if (left.TotalSeconds() <= kBadgeSeconds &&
      engine::Time::realtimeSinceStartup() >=
          Centinelas::lasttimePressShowOfferMainMenu + kPressQuietSeconds)
    SetShown(NotificationMark, true);
  ShowLabel(left);
  uct = StartRoutine(updateCounterTime(left, offer));
}

engine::Routine<> OffersController::updateCounterTime(engine::TimeSpan timecounter,
                                                      const OfferPack* pack) {
  // Takes off one second per wait without reading the clock again. From 2 s left it writes 1, then
  // 0, and ends with the label at zero.
  while (timecounter > engine::TimeSpan::Zero()) {
    co_await engine::WaitSeconds(1);
    timecounter -= engine::TimeSpan(0, 0, 1);
    if (pack)
      if (engine::Text* label = notificationTime_text.get())
        label->text = Upper(LoadLanguage::gettext(kOffersWord)) + "\n" +
                      ConvertTime::TimeSpanToString(timecounter);
  }
}

void OffersController::ShowCurrentOffer() {
  StartRoutine(showCurrentOffer());
}

engine::Routine<> OffersController::showCurrentOffer() {
  SetShown(NotificationMark, false);
  // CheckNotification reads this time to hold the badge back after a press.
  Centinelas::lasttimePressShowOfferMainMenu = engine::Time::realtimeSinceStartup();
  CoroutineWrapper<TimeRequestResponse> tr(InternetReachability::GetUTCTimeCoroutine(), this);
  co_await tr;
  const TimeRequestResponse time = tr.Result() ? *tr.Result() : TimeRequestResponse{};
  const OfferPack* offer = OfferOnDisplay(time.time, time.internet);
  if (offer) {
    const auto end = PurchaseablePackUtils::GetExpirationDate(*offer);
    const engine::TimeSpan left = end ? *end - time.time.ToLocalTime() : engine::TimeSpan::Zero();
    // The limit is strict: 3599 s left opens the popup, while exactly 3600 s falls through to the
    // gold panel.
    if (left > engine::TimeSpan::Zero() && left.TotalSeconds() < kPopupSeconds) {
      if (::OfferPopUp* popup = OfferPopUp.get()) {
        Metricas::AddUIInteraction(offer->Id, Centinelas::ScreenName(Centinelas::CurrentScreen()),
                                   "info");
        engine::Ref<OffersController> self(this);
        // Passes false for the last chance, so closing asks no question. No announcement is
        // recorded as shown on this path either.
        popup->ShowPack(
            Shared(offers, offer), offer, offer->Info, false, true,
            [self] {
              if (OffersController* c = self.get()) c->CheckOffers();
            },
            true);
      }
      SetShown(NotificationMark, true);
      ShowLabel(left);
      uct = StartRoutine(updateCounterTime(left, offer));
      // Leaves before the gold panel call at the end, which would otherwise open it as well.
      co_return;
    }
  } else {
    // With nothing on display the label goes back to the bare word. An offer with more time left
    // skips this branch and keeps its label.
    SetShown(NotificationMark, false);
    if (engine::Text* label = notificationTime_text.get()) {
      label->text = LoadLanguage::gettext(kOffersWord);
      label->gameObject()->SetActive(true);
    }
  }
  showNoOffersPanel();
}

void OffersController::showNoOffersPanel() {
  // Without a bar the button press has no further effect.
  if (CanvasUIUpper* bar = CanvasUIUpper::instance()) bar->ShowGoldPanel();
}

// MaxOffersPopUp is registered by name along with the references, while the time limits are
// constants in the class.
void OffersController::describe(engine::TypeBuilder<OffersController>& t) {
  t.field("NotificationMark", &OffersController::NotificationMark)
      .field("icon_packs", &OffersController::icon_packs)
      .field("notificationTime_text", &OffersController::notificationTime_text)
      .field("OfferPopUp", &OffersController::OfferPopUp)
      .field("MaxOffersPopUp", &OffersController::MaxOffersPopUp)
      .method("ShowCurrentOffer", &OffersController::ShowCurrentOffer);
}
ENGINE_TYPE(OffersController);
