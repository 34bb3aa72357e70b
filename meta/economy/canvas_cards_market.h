#pragma once
// CanvasCardsMarket: the scrap market. It sells a rotating list of card offers, each one level
// variant of a catalogue card (CardItemShop) for one currency: coins, gold, scraps, real money
// or a rewarded video. The same component runs embedded in the market scene (whose controller
// renews its list every 14400 s) and as the stand-alone screen
// "CentinelasPrefabs/CanvasUICardMarket" (which keeps its own 28800 s timer); both read and
// write the one saved list ("ScrapStoreItems", "ScrapStoreItemId_<n>", "ScrapStoreItemQty_<n>",
// "ScrapStoreItemCur_<n>", "ScrapStoreItemId_<n>_sold").
//
// The draw favours what the player lacks: each kind of card (perks, energies, skills,
// characters, weapons) is ranked by weights that grow with the rounds since the card was last
// offered, with the copies missing for its next level or unlock and, for energy and tickets,
// with how empty the player's tank is; cards are sampled without repetition by stochastic
// universal sampling, then a small depth-first search (CardItemProblem) gives every currency
// its quota using only cards priced in it. A draw whose quotas no assignment fills keeps the
// previous list and logs it. The draw code is canvas_cards_market_draw.cpp; the tiles, buying
// and renewal canvas_cards_market.cpp.
//
// A bought offer opens the reward screen with its card (currencies as their amounts), which
// stores it as a pending reward and saves, then the offer is marked bought.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/saved_key.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/math/curve.h"
#include "engine/registry/asset_ref.h"
#include "meta/economy/card_item_shop.h"
#include "ui/upper_bar/i_back_button_handler.h"

namespace engine {
class CanvasGroup;
class GameObject;
class Text;
template <class T>
class TypeBuilder;
}  // namespace engine
class CanvasUIUpper;
class CartaUI;
class canvasuiconvertgoldtocash;

// The currency assignment of a draw: positions 0..T-1 in segments video, money, gold, scraps,
// real money (T the sum of the quotas), each filled from its currency's candidates, depth first.
class CardItemProblem {
 public:
  using Card = const CardItemShop*;
  struct State {
    std::vector<Card> current;  // the filled positions
    int _nv = 0, _nm = 0, _ng = 0, _ns = 0, _niap = 0;
    bool IsSolution() const { return _nv == 0 && _nm == 0 && _ng == 0 && _ns == 0 && _niap == 0; }
  };

  std::vector<Card> videos, money, gold, scraps, iaps;
  State state;
  int nv = 0, nm = 0, ng = 0, ns = 0, niap = 0;

  // Fills state.current; false when no assignment gives every currency its quota.
  bool Search(int nv, int nm, int ng, int ns, int niap);

 private:
  enum Segment { kVideo, kMoney, kGold, kScraps, kIap, kPast };
  Segment SegmentOf(int position) const;  // the segment of a 0-based position
  std::vector<Card>& List(Segment s);
  int& Open(Segment s);
  bool Needs(Segment s, Card card);
  bool CanBeSolved(Card card);
  void PushItem(Card card);
  void Undo();
  bool Step(Segment s, size_t index);
  bool Fill();  // fills the next open position
};

class CanvasCardsMarket : public engine::Behaviour, public IBackButtonHandler {
 public:
  static constexpr const char* kTemplate = "CentinelasPrefabs/CanvasUICardMarket";
  static constexpr const char* kCountKey = "ScrapStoreItems";
  // The saved keys of the offer at a position (0 or more): for 3 "ScrapStoreItemId_3",
  // "ScrapStoreItemQty_3", "ScrapStoreItemCur_3" and "ScrapStoreItemId_3_sold". Kept once a
  // position: the draw writes them and the tiles read them at every renewal.
  struct OfferKeys {
    SavedDataKey id, qty, cur, sold;
  };
  static const OfferKeys& KeysAt(int position);
  static constexpr const char* kRefreshKey = "nextRefreshScrapMarket";
  static constexpr const char* kFirstEntryKey = "nextScrapMarket";
  static constexpr int kRenewalSeconds = 28800;
  static constexpr float kTilePitch = 190;
  static constexpr float kRevealSeconds = 0.1f;

  // --- the draw's settings ---
  int VideosPerRefresh = 1, videosLeft = 0;
  int MoneyItemsPerRefresh = 2, moneyItemsLeft = 0;
  int GoldItemsPerRefresh = 3, goldItemsLeft = 0;
  int ScrapItemsPerRefresh = 2, scrapItemsLeft = 0;
  int IAPsPerRefresh = 1, iapsItemsLeft = 0;
  int NumCards = 8, NumEnergies = 1, NumPerks = 1, NumSkills = 1, NumCharacters = 1, NumWeapons = 1;
  engine::Curve AppearancePerRoundWeights_Skills;
  engine::Curve CardWeights_Quantity;
  int PreferableCard_SkillMax = 0;
  engine::Curve PreferableCard_Skills;

  // --- the screen ---
  engine::Ref<CanvasUIUpper> UIUpper;
  engine::Ref<engine::GameObject> rootmarket, item_template, popup_confirm;
  engine::Ref<engine::Text> popup_costrefresh, costrefresh, counterTime_refresh;
  engine::AssetRef<ShopCardsList> Products;
  bool autorefresh = true;
  std::vector<engine::Ref<engine::GameObject>> precreated_cards;
  std::vector<engine::Ref<engine::GameObject>> items_generated_obj;
  std::vector<RuntimeItemShop> cards_generated;
  // The saved position of each offer shown: a position whose card the catalogue lacks shows no
  // tile, so the tiles after it sit one place before their saved keys.
  std::vector<int> saved_positions;
  std::vector<engine::Ref<CartaUI>> items_cards;
  // The video offer being watched for, kept by value: the list may be drawn again meanwhile.
  std::optional<RuntimeItemShop> pendingItem;
  int64_t TimeStampNextRefresh = 0;
  engine::Ref<canvasuiconvertgoldtocash> convertToGold;
  engine::Ref<engine::CanvasGroup> rootCanvas;
  engine::Ref<engine::Text> Scraps;
  int counter = 0;

  // Whether an event is open (the event tickets' weight). Unset: none.
  static inline std::function<bool()> eventAvailable;

  // --- the draw (canvas_cards_market_draw.cpp) ---
  // Draws a new list, saves it and rebuilds the tiles. False (the list kept) when the settings
  // are refused or no currency assignment exists.
  bool generate_new_cards();
  std::vector<RuntimeItemShop> SelectCandidates(int nItems, int numEnergies, int numPerks,
                                                int nSkills, int minCharacters, int maxCharacters,
                                                int minWeapons, int maxWeapons,
                                                bool* complete = nullptr);
  using Cards = std::vector<const CardItemShop*>;
  Cards SelectPerksCandidates(const Cards& perks, int n);
  Cards SelectEnergyCandidates(const Cards& energies, int n);
  Cards SelectSkillCandidates(const Cards& skillcards, int n);
  Cards SelectCharactersCandidates(const Cards& characters, int n);
  Cards SelectWeaponCandidates(const Cards& weapons, int n);
  const CardItemShop* SelectPreferableCard(const CardItemShop* card);
  // The settings the draw divides by; logged when refused.
  bool SettingsAccepted() const;

  // --- the screen (canvas_cards_market.cpp) ---
  void Start() override;
  void CheckCounterRefreshItems();
  // Rebuilds the tiles of the saved list.
  void create_cards();
  void PressThisItem(int indexpress);
  void PressNewItems();
  void ConfirmNewItems();
  void HideConfirm();
  void PressBackButton();
  void PostCanvasUIRecompensa();
  void HidePanel();
  void MarkAsSold(int i);
  void MarkAsNotAvailable(int i);
  void CleanSoldAndAvailable(int i);
  void sellCard(const RuntimeItemShop& offer);
  void VideoCallback(bool success);
  void purchase_iapcard_callback(bool success, const RuntimeItemShop& offer);

  int BacksCounter() const override { return counter; }
  void setBacksCounter(int value) override { counter = value; }
  // Refused while a real-money purchase waits for the store: the bar's back step after a
  // purchase would otherwise leave the market before the card is granted.
  bool CanHandleBack() override { return !iapWaiting_; }
  // The store or a video is answering for an offer of the list: the list waits to renew.
  bool AwaitsAnswer() const { return iapWaiting_ || videoWaiting_; }
  void OnBack() override;

  static void describe(engine::TypeBuilder<CanvasCardsMarket>& t);

 private:
  void SaveList(const std::vector<RuntimeItemShop>& offers);
  // The tiles of `drawn`, the list a draw has just saved, or of the saved list when null.
  void ShowList(const std::vector<RuntimeItemShop>* drawn);
  void ClearTiles();
  void SetInput(bool accepts);
  void ShowScraps();
  engine::Routine<> showitems();
  // The draw's working lists, kept so that each draw reuses their storage.
  struct DrawLists {
    Cards perks, energies, skills, characters, weapons, chosen, group;
    CardItemProblem problem;
  };
  DrawLists draw_;
  engine::Routine<> requestAndSeeVideo();
  bool iapWaiting_ = false;
  bool videoWaiting_ = false;
};
