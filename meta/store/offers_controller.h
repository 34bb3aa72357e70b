#pragma once
// OffersController: the main menu's timed offers. At each start of the menu it connects to the
// store (at most 3 s), takes the trusted time, unlocks the offers whose time has come and pops up
// the offer whose announcement is due: among the unlocked offers whose follow-up is not available,
// each climbed up its next-level chain, the last one of the list with a due announcement that can
// still be bought. The popup waits while the daily bonus is about to be offered, while pending
// rewards wait and while a reward screen is open; each popup's close allows one more check, at
// most MaxOffersPopUp per start.
//
// The offers icon carries a badge in the offer's last day (not within 20 s of real time after the
// offers button was pressed) and a label with the offers word and the time left, counting down.
// The offers button opens the offer on display when under an hour is left, else the gold store.
// The offer on display is the open one that ends first.

#include <memory>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/platform/date_time.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine
class OfferPack;
class OfferPopUp;
struct OffersPackList;

class OffersController : public engine::Behaviour {
 public:
  static constexpr float kStoreTimeoutSeconds = 3;
  static constexpr double kBadgeSeconds = 86400;   // the last day
  static constexpr double kPopupSeconds = 3600;    // the offers button's popup: the last hour
  static constexpr float kPressQuietSeconds = 20;  // no badge right after a press
  static constexpr float kPollSeconds = 1;
  static constexpr const char* kOffersWord = "特殊包";

  engine::Ref<engine::GameObject> NotificationMark;
  engine::Ref<engine::GameObject> icon_packs;
  engine::Ref<engine::Text> notificationTime_text;
  std::shared_ptr<OffersPackList> offers;
  engine::Ref<::OfferPopUp> OfferPopUp;
  int MaxOffersPopUp = 3;
  int offersCounter = 0;
  engine::RoutineHandle uct;

  // The announcement chosen by the last check (null: none) and its index.
  const OfferPack* chosen() const { return chosen_; }
  int chosenMessage() const { return chosenMessage_; }

  // Unlocks the due offers and pops up the due announcement (or holds it back).
  void CheckOffers(engine::DateTime now_utc, bool internet);
  // The close callback of every popup: one more check, at most MaxOffersPopUp per start.
  void CheckOffers();
  // Badge, label and countdown.
  void CheckNotification(engine::DateTime now_utc, bool internet);
  // The offers button.
  void ShowCurrentOffer();
  // The open offer that ends first (null: none), each offer climbed up its chain.
  const OfferPack* OfferOnDisplay(engine::DateTime now_utc, bool internet) const;

  void Awake() override;
  void Start() override;

  static void describe(engine::TypeBuilder<OffersController>& t);

 private:
  engine::Routine<> StartSequence();
  engine::Routine<> ConnectToStore(float timeout);
  engine::Routine<> CheckOffersCoroutine();
  engine::Routine<> waitfordb(const OfferPack* pack, int messageIdx);
  engine::Routine<> updateCounterTime(engine::TimeSpan timecounter, const OfferPack* pack);
  engine::Routine<> showCurrentOffer();
  void showNoOffersPanel();
  void PopUp(const OfferPack* pack, int messageIdx);
  void ShowLabel(engine::TimeSpan left);
  std::vector<const OfferPack*> List() const;

  const OfferPack* chosen_ = nullptr;
  int chosenMessage_ = -1;
};
