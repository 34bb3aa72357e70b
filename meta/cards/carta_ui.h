#pragma once
// CartaUI: the widget that draws one card: a skill, character, weapon, perk or rare card of the
// collection, or a currency card a reward hands out (money, gold, cups, energy, tickets, event
// tickets, VIP points, boosts). A currency card is one with any of the eight isCard* flags set;
// a token card is a currency card or a perk card (isCardPerks, set by the refresh).
//
// On the reward screen (ICardRewardScreen, found in the scene at start) the widget lies face
// down while isActiva; a tap asks the screen for a pick, and the screen's acceptance
// (Card_Accepted, once) fires the container's "action_open" trigger, has the screen deal the
// next reward into the widget (GetSortedCard) and reveals it one second later
// (Card_Accepted_step2). Once the free picks are used, an unpicked widget offers an extra
// opening for gold (the price DEFAULT_OPEN_CARD_BYGOLD x the screen's factor, never within a
// second of the offer appearing, once) and, while the factor is at most 1, for a rewarded video
// (at most CardsVideoPerDay a day: saved "cardsvpdl", restored on the first check of a new local
// day, the day kept in "cardsvpd" as a local file time). Neither offer shows, and no gold is
// taken, once the screen has no entry left to reveal (its list may be shorter than its widgets).
//
// On card lists (the equipment screen, the perk menus, the markets) the widget shows the card's
// level, copies and upgrade state; an upgrade waiting for its timer shows a countdown that
// finishes it through LoadCartas::MejoraNivelCartaNow once the time is out. Upgrades are only
// offered once the team screen is open (saved "mission_4_obj_0" not 0).
//
// The widget owns no card data: definitions and owned records come from LoadCartas at every
// refresh. Missing screen data (any widget reference, effect or sound) skips the steps that
// need it. Rewarded videos come from IRewardedVideos; the video sets the application manager's
// native pop-up flag while it plays.

#include <optional>
#include <string>

#include "core/cards/combined_data_cards.h"
#include "core/delayed_asset.h"
#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/math/vector.h"
#include "engine/registry/asset_ref.h"
#include "engine/ui/event_data.h"
#include "meta/cards/active_card_list.h"
#include "meta/cards/card_reward_screen.h"
#include "ui/widgets/canvas_animation.h"

namespace engine {
class AudioClip;
class AudioSource;
class CanvasGroup;
class GameObject;
class Image;
class Material;
class Text;
class Transform;
template <class C>
class TypeBuilder;
}  // namespace engine
class CanvasAnimation;
class CanvasUIUpper;
class DataCard;

class CartaUI : public engine::Behaviour,
                public engine::IPointerDownHandler,
                public engine::IPointerClickHandler,
                public IRotationEndListener {
 public:
  static constexpr int VIDEO_PER_DAY = 5;
  static constexpr float kGoldOfferGuardSeconds = 1;  // real time
  static constexpr int kFaceWidth = 323;
  static constexpr int kFaceHeight = 462;
  static constexpr const char* kHiddenFace = "CentinelasPrefabs/CardTextures/hiddencard";
  static constexpr const char* kOpenTrigger = "action_open";
  static constexpr const char* kVideoDayKey = "cardsvpd";
  static constexpr const char* kVideosLeftKey = "cardsvpdl";

  // --- the card and its state ---
  const DataCard* mycartadata = nullptr;
  std::optional<CombinedDataCards> mycombinedcartadata;  // none only without a collection
  bool isActiva = true;
  bool isCardMoney = false, isCardGold = false, isCardCups = false, isCardEnergy = false,
       isCardTickets = false, isCardEventTickets = false, isCardVips = false, isCardBoost = false;
  int reward_money = 0, reward_gold = 0, reward_cups = 0, reward_energy = 0, reward_tickets = 0,
      reward_eventtickets = 0, reward_vips = 0, reward_boost = 0;
  bool isCardPerks = false;
  bool isupgradeAvailable = false;
  bool iscardacepted = false, ispressungradenow = false, openbygold_once = false;
  float countertimeuntipress = 0;  // real time at which the gold offer appeared
  int CardsVideoPerDay = VIDEO_PER_DAY;
  bool isselected = false;
  // Motion.
  bool isflying = false;
  bool activeFlying = false, tembleque = false;
  engine::Vector3 initialpos{}, randompos{}, initialrot{}, randomrot{};
  float factorRand = 0;
  // Counters.
  int temp_counterCards = 0, fraccion_counterCards = 0, target_counterCards = 0;
  // Found at start; either may be absent.
  engine::Ref<CanvasUIUpper> UIUpper;
  engine::InterfaceRef<ICardRewardScreen> RewardsUI;
  bool hf_enabled = false;
  engine::Ref<engine::GameObject> aditionalPrefabObj;
  engine::Event<> OnOpenDetail;

  // --- screen data ---
  bool ShowHiddenIfCardIsLock = false, ShowinRed = false, showPerkorTeamOnUpdate = false;
  engine::Ref<engine::Text> name_text, description_text, vnamemoneytext, num_cartas_text,
      nivel_carta_text, variascartas_numtext, perkorteamtext, timeleft_text, newcard_text,
      conversioncash_text, counterdownOro_time, newcardunlocktext, openbygold_price;
  engine::Ref<engine::GameObject> root, vshort, vnamemoney, perkorteamobj, variascartasobj,
      obj_incaseHidden, borde_card_skill, borde_card_team, cardselected_obj, card_obj_front,
      btnDetailmissions, timeleft_obj, conversionCash_obj, containercard, upgradeAvailable,
      upgradeAvailableOro, counterdownOro_obj, obj_OnUpgradeCompleted, newCardUnlock, blocked_obj,
      openbygold_obj, buttonvideo, VideoRequesting, VideoNotification, hardrewardobj,
      container_material;
  engine::Ref<engine::Transform> AditionalPrefabRef;
  engine::Ref<engine::Image> perkorteambg, variascartas_bg, card_obj_front_image, newcard_bgimage,
      newcard_fximage;
  engine::AssetRef<engine::Material> material_default, material_torneo, material_eventozombie;
  engine::Ref<engine::CanvasGroup> mycanvasgroup, canvasgroup_progresocards, newcard_alpha;
  engine::Ref<CanvasAnimation> animCanvasOnUpdate, animCanvasOnClick;
  DelayedAsset ParticlesOnOpenCardBlueAsset, ParticlesOnOpenCardGoldAsset,
      ParticlesOnOpenCardMoradaAsset, ParticlesOnFireAsset, ParticlesCardBlueAsset,
      ParticlesCardGoldAsset, ParticlesCardMoradaAsset, ParticlesOnEndAnimationGreyAsset,
      ParticlesOnEndAnimationBlueAsset, ParticlesOnEndAnimationGoldAsset,
      ParticlesOnEndAnimationMoradaAsset;
  engine::Ref<engine::Transform> ParticlesOnOpenCardRoot, ParticlesCardRoot;
  engine::Ref<engine::AudioSource> myaudiosource;
  engine::AssetRef<engine::AudioClip> audio_cardpack_normal, audio_cardpack_special;

  // --- life ---
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  // --- refresh ---
  // The full refresh: the dealt card with its copies (or amount), a doubled and a premium reward.
  void UpdateCarta(const DataCard* mycarta, bool indicarRareza, int numcartasrepes,
                   bool endostiempos, bool inpremium);
  void UpdateCarta(const DataCard* mycarta, bool indicarRareza, int numcartasrepes);
  void UpdateCarta(const DataCard* mycarta, bool indicarRareza);
  void UpdateCarta(bool indicarRareza);
  void UpdateCarta();
  // An active timed perk card with its time left.
  void UpdateCarta(const ActiveCardList::ActivePerkCardInfo& perkinfo, int indexperk);
  // Clears the token flags, hides the copies badge and destroys the extra model.
  void ClearData();
  // The container's material: 2 the zombie event's, 1 the tournament's, else the default.
  void UpdateContenedorMaterial(int idcofre);
  // The gold given for a duplicate character or weapon; the category is not used.
  void ActivateConversionToCash(int moneytoconvert, int cartacategoria);
  // The daily video allowance restored on a new local day.
  void checkVideo();
  // The upgrade countdown (scheduled every second while it runs).
  void UpdateTimeCountdownOro();

  // --- the reward screen ---
  void Card_Accepted();
  void Card_Accepted_step2();
  void Card_EndAnimation() override;
  void ShowOpenByGold();
  // Hides the gold and video offers (the screen has no entry left to open).
  void HideOpenByGold();
  void UpdatePriceOpenByGold();
  void ShowVideoRequest();
  void hideVideoRequest();
  void AvailableToPressToUpgradeNow();
  void Card_ActivateAnimation();
  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnPointerClick(engine::PointerEventData& eventData) override;
  void ForceOnPointerClick(int numeroclicks);
  // Buttons.
  void RequestVideo();
  void OpenByGold();
  void PressToUpgradeNow();
  void OpenEquipo_step2();
  void PressToUnlockNow();
  void ShowDetailCardMissions();
  void VideoCallback(bool success, const std::string& msg);
  void OpenByVideo();
  void showVideoError();
  void hideVideoNotification();
  // An event of the card's opening animation: 5 stops the shake, any other starts it.
  void cardopenEvent(int idevent);

  // --- selection on card lists ---
  void Selecciona();
  void Deselecciona();
  void Desmarca();

  // --- motion ---
  void ActivarFlying();

  // The amount texts' counters and the copies count-up (real-time waits).
  engine::Routine<> AddCounterCards(int numcards, bool endostiempos);
  engine::Routine<> CounterMoneyDoubled();
  engine::Routine<> CounterMoneyPremium();

  // The gold price of an extra opening on this widget's screen.
  int GoldPrice() const;
  bool IsTokenCard() const;

  static void describe(engine::TypeBuilder<CartaUI>& t);

 private:
  void ShowFace(bool hidden);
  void ShowCopiesBadge(int numcartasrepes);
  void ShowUpgradeState(bool upgradable);
  void ShowCategoryLabel();
  void SpawnEffect(DelayedAsset& asset, engine::Transform* parent);
  void SetAmountTexts(int value);
  void SetCopiesText(int held, int needed);
  static engine::Routine<> PlayVideo(engine::Ref<CartaUI> widget);
};
