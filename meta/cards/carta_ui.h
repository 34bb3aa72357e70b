#pragma once
// CartaUI: the card widget. On the reward screen it lies face down until the player taps it;
// the screen then reveals one reward entry on it (a card, or a currency's amount). Once the free
// picks are used, a face-down widget offers an extra opening for gold and, on screens whose gold
// price factor is below 2, for a rewarded video (at most CardsVideoPerDay a day: saved
// "cardsvpdl" left on the day "cardsvpd", a local date as a file time).
//
// Rewarded videos come from the store's ad service, which lives above this folder: it installs
// CartaUI::hooks(). With none installed no video is ever ready. While a video plays the
// application manager's native pop-up flag is set (the upper bar's services). Gold is taken
// through the scene's upper bar (else from the balance); short of gold the bar's store opens.

#include <functional>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "meta/cards/card_reward_screen.h"

namespace engine {
class GameObject;
class Text;
template <class T>
class TypeBuilder;
}  // namespace engine
class CanvasAnimation;
class DataCard;

class CartaUI : public engine::Behaviour {
 public:
  static constexpr int CardsVideoPerDay = 5;
  static constexpr float kOfferGuardSeconds =
      1;  // a gold press this soon after the offer is ignored
  static constexpr const char* kVideoPlacement = "rewardedVideo";

  // The reward screen the widget belongs to (null elsewhere).
  engine::InterfaceRef<ICardRewardScreen> RewardsUI;
  bool isActiva = false;
  // What the widget shows, by kind.
  bool isCardMoney = false, isCardGold = false, isCardCups = false, isCardEnergy = false,
       isCardTickets = false, isCardVips = false, isCardBoost = false, isCardEventTickets = false;
  int reward_money = 0, reward_gold = 0, reward_cups = 0, reward_energy = 0, reward_tickets = 0,
      reward_vips = 0, reward_boost = 0, reward_eventtickets = 0;
  engine::Ref<CanvasAnimation> animCanvasOnUpdate;  // the appear animation

  // Screen data: the faces, labels and offers.
  engine::Ref<engine::GameObject> cardback, cardfront;
  engine::Ref<engine::Text> cardname_text, cardcount_text;
  engine::Ref<engine::GameObject> conversion_obj;
  engine::Ref<engine::Text> conversion_text;
  engine::Ref<engine::GameObject> openbygold_obj;
  engine::Ref<engine::Text> openbygold_price_text;
  engine::Ref<engine::GameObject> video_obj;
  engine::Ref<engine::GameObject> upgrade_obj;

  // State.
  const DataCard* card = nullptr;  // the card shown; null while face down
  int count = 0;
  bool accepted = false;  // Card_Accepted ran
  int contenedor = 0;     // container look: 2 event, 1 tournament, 0 default

  // Shows the card and its count; a card that newly unlocks a character or weapon is noted on
  // the reward screen.
  void UpdateCarta(const DataCard* newcard, bool indicarRareza, int newcount, bool intwotimes,
                   bool inpremium);
  // Shows the gold given for a duplicate character or weapon.
  void ActivateConversionToCash(int gold, int category);
  void UpdateContenedorMaterial(int idcofre);
  // The gold offer at the screen's price, and the video offer when one may be shown.
  void ShowOpenByGold();
  // Hides the gold and video offers (no entry is left to open).
  void HideOpenByGold();
  void UpdatePriceOpenByGold();
  void ShowVideoRequest();
  void hideVideoRequest();
  // Marks a revealed card the player could upgrade now.
  void AvailableToPressToUpgradeNow();

  // Once per widget: the opening; a widget without a card asks the screen to reveal one on it.
  void Card_Accepted();
  // A tap: an active widget of a reward screen asks it for a free pick.
  void ForceOnPointerClick(int clicks);
  // The gold offer pressed (the screen's price; the gold store panel when gold is short).
  void OpenByGold();
  // The video offer pressed; OpenByVideo is its answer once the video finished.
  void RequestVideo();
  void OpenByVideo();

  // The price of an extra opening on this widget's screen.
  int GoldPrice() const;
  // Whether a video may be offered today (the allowance renewed on a new local day).
  static bool VideosLeftToday();

  // The store's ad service. Unset: no video is ever ready.
  struct Hooks {
    std::function<bool()> isRewardedVideoReady;
    // Plays the placement's rewarded video; the answer is 0 failed, 1 skipped, 2 finished.
    std::function<void(const char* placement, std::function<void(int result)> answer)>
        showRewardedVideo;
  };
  static Hooks& hooks();

  static void describe(engine::TypeBuilder<CartaUI>& t);

 private:
  void ShowKind(const DataCard* newcard, int newcount);
  double offerShownAt_ = -1;  // real time the gold offer was shown
  bool goldTaken_ = false;
};
