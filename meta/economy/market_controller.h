#pragma once
// MarketController: the market scene (the black market). Three crates, classic, rare and epic,
// open for coins (classic; a free classic credit "frc" makes it free) or gold (rare, epic) on
// the reward screen, drawn from the market's crate definitions; a free classic crate for a
// rewarded video, VideosPerDay times a local day ("cvpd", "cvpdl"); the scrap market's card
// shop, renewed every 14400 s ("nextRefreshScrapMarket") or for 10 gold; the featured hero
// banner; and the conversion of leftover scraps, which are taken only when the player accepts
// the prize. Leaving goes back to the scene the player came from.
//
// CheckFreeCrates is a schedule of free crates by kind, kept for the data it saves; the market
// flow does not call it.

#include <cstdint>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/registry/asset_ref.h"
#include "ui/upper_bar/i_back_button_handler.h"
#include "ui/upper_bar/upper_bar_links.h"

namespace engine {
class CanvasGroup;
class GameObject;
class Image;
class Text;
class Transform;
template <class T>
class TypeBuilder;
}  // namespace engine
class CanvasCardsMarket;
class CanvasUIUpper;
class CratesData;
class CurrencyConversion;
class DataCard;

class MarketController : public engine::Behaviour,
                         public IBackButtonHandler,
                         public IUpperBarScreen {
 public:
  enum class _tipoPremio { Classic = 0, Rare = 1, Epic = 2 };
  enum class CrateOpenType { FREE = 0, VIDEO = 1, PAID = 2 };
  static constexpr int VIDEOS_PER_DAY = 3;
  static constexpr int kScrapRenewalSeconds = 14400;
  static constexpr const char* kNotGoldTemplate = "CentinelasPrefabs/CanvasUINotGold";
  static constexpr const char* kExchangeTemplate = "CentinelasPrefabs/CanvasUIConvertMoneyGold";

  engine::Ref<CanvasUIUpper> UpperUI;
  _tipoPremio tipoPremio = _tipoPremio::Classic;
  int idcofre = 0;
  engine::AssetRef<CratesData> Data;
  std::vector<engine::Ref<engine::GameObject>> Crates;
  std::vector<engine::Ref<engine::Transform>> Slots;
  std::vector<const DataCard*> resultcards;
  engine::Ref<engine::GameObject> buttonboxcanvas;
  engine::Ref<engine::Text> price_5_classicpay_text, price_5_rarepay_text, price_5_epicpay_text;
  engine::Ref<engine::Text> price_5_classicpay_text_premium, price_5_rarepay_text_premium,
      price_5_epicpay_text_premium;
  engine::Ref<engine::Text> price_5_classicpay_text_premiumsim, price_5_rarepay_text_premiumsim,
      price_5_epicpay_text_premiumsim;
  engine::Ref<engine::GameObject> classic_premiumobj, rare_premiumobj, epic_premiumobj;
  engine::Ref<engine::GameObject> btn_scrapmarket, VideoButton, VideoRequesting;
  int VideosPerDay = VIDEOS_PER_DAY;
  int videosLeft = 0;
  engine::Ref<engine::GameObject> VideoNotification;
  engine::Ref<engine::CanvasGroup> RootCanvas;
  engine::Ref<CanvasCardsMarket> CardsShop;
  engine::Ref<engine::GameObject> popup_confirm;
  engine::Ref<engine::Text> popup_costrefresh, costrefresh, counterTime_refresh;
  engine::Ref<engine::Transform> root_crates, root_cards;
  engine::Ref<CurrencyConversion> ConversionUI;
  engine::Ref<engine::GameObject> lootinfoobj;
  int64_t TimeStampNextRefresh = 0;
  int counter = 0;
  engine::Ref<engine::GameObject> FeaturedHeroObj;
  engine::Ref<engine::Image> FeaturedHeroImage, FeaturedWeaponImage;

  void Start() override;

  void SelectCrateClassic();
  void SelectCrateRare();
  void SelectCrateEpic();
  void CloseSelectCrate();
  void Button_Buy_5();
  void Button_Buy_5_DirectClassic();
  void Button_Buy_5_DirectRare();
  void Button_Buy_5_DirectEpic();
  void OpenObtenerCartas(CrateOpenType openType);
  void RequestVideo();
  void checkVideos();
  void showVideoRequest();
  void hideVideoRequest();
  void showVideoError();
  void OpenScrapMarket();
  void checkIfHaveScrap();
  void RefreshShop();
  void ConfirmNewItems();
  void OpenLootInfo();
  void CloseLootInfo();
  void load_shop_items();
  void load_crates();
  void PressContinueRecompensa();
  void PressBackButton();
  // Renews the card shop and sets the next renewal 14400 s on.
  void refresh();
  void CheckCounterRefresh();

  int BacksCounter() const override { return counter; }
  void setBacksCounter(int value) override { counter = value; }
  bool CanHandleBack() override { return true; }
  void OnBack() override;
  UpperBarScreenKind upperBarScreenKind() const override { return UpperBarScreenKind::Market; }

  static void describe(engine::TypeBuilder<MarketController>& t);

 private:
  void Select(_tipoPremio kind, const char* control);
  void SetInput(bool accepts);
  void ShowFeaturedHero();
  engine::Routine<> requestVideoCoroutineOrbisAds();
  engine::Routine<> waitAndCheckVideos(float time);
  engine::Routine<> hideVideoError();
};

// The free crates by kind: each kind's next free time and how many came in a row.
class CheckFreeCrates {
 public:
  struct Kind {
    const char* timestampKey;
    const char* counterKey;
    int waitAfterDelivery;
    int waitAfterLast;
    int inARow;
  };
  static constexpr Kind kClassic = {"lastcofreclassic_timestamp",
                                    "lastcountercofreclassic_entregado", 600, 23200, 3};
  static constexpr Kind kRare = {"lastcofrerare_timestamp", "lastcountercofrerare_entregado", 43200,
                                 86400, 2};
  static constexpr Kind kEpic = {"lastcofreepic_timestamp", "lastcountercofreepic_entregado", 86400,
                                 86400, 1};

  static inline int64_t classicTimestamp = 0, rareTimestamp = 0, epicTimestamp = 0;
  static inline int classicCounter = 0, rareCounter = 0, epicCounter = 0;
  static inline bool classicFree = false, rareFree = false, epicFree = false;

  static void Starting();
  static void chekcFreeCrate();
  static void CalculateNextCofreClassicFree();
  static void CalculateNextCofreRareFree();
  static void CalculateNextCofreEpicFree();
};
