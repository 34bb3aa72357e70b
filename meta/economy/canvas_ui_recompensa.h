#pragma once
// CanvasUIRecompensa: the reward screen ("CentinelasPrefabs/CanvasUIRecompensa"), the one place
// where the player receives rewards. A reward source instantiates the template, sets its caller
// fields (InvokerScene, Mission, showretry_onrecompensa, hardmode) and at once calls one list
// builder; the builder draws or copies the entries, stores the free picks as pending rewards
// (RewardsHelper) and saves. At start the screen lays out a row of face-down card widgets
// (CartaUI), first opening a crate model when the builder asked for one. Whatever widget the
// player taps, it reveals and grants the next entry of the list: the first `totalstars` openings
// are free, then every face-down widget offers one more opening for gold (and, at multiplier 1,
// a rewarded video). Continue shows the unlock screens of the characters and weapons the cards
// unlocked, then goes back to where the reward came from.
//
// The code is split by concern: canvas_ui_recompensa_drops.cpp (the card-drop engine: weighted
// picks, distributions, shuffle), canvas_ui_recompensa_lists.cpp (the list builders by source),
// canvas_ui_recompensa.cpp (creation, layout, crate, fade, continue and retry),
// canvas_ui_recompensa_reveal.cpp (picking, reveal and grant, extra openings).
//
// Short lists: a list may hold fewer entries than widgets (a crate slot that yields nothing, a
// secondary mission won with several stars, a catalogue that cannot load). The free picks are
// then min(`totalstars`, entries), and a widget left without an entry is neither revealed nor
// offered for gold or video. An id the catalogue lacks is dropped from a list with a log line
// naming it.
//
// Grants and stops: each entry leaves the pending store when its card is taken, then its
// currencies go to the balances and its copies to the collection, which records in the saved
// store the copies the card must reach (LoadCartas::RecordCopiesToReach). SaveCards writes the
// saved store first, then the collection, so a stop at any point grants every entry once.

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "core/cards/data_card.h"
#include "core/delayed_asset.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/registry/asset_ref.h"
#include "meta/cards/card_reward_screen.h"
#include "services/analytics/my_transaction.h"
#include "ui/menu_links.h"

namespace engine {
class AudioClip;
class AudioSource;
class Button;
class Camera;
class CanvasGroup;
class GameObject;
class Text;
class Transform;
}  // namespace engine
class CanvasUIUpper;
class CartaUI;
class CrateCardData;
class CratesData;
class IRewardedVideos;

class CanvasUIRecompensa : public engine::Behaviour,
                           public IRewardScreen,
                           public ICardRewardScreen {
 public:
  static constexpr const char* kTemplate = "CentinelasPrefabs/CanvasUIRecompensa";
  static constexpr const char* kMenuTutorial = "CentinelasPrefabs/CanvasUITutMenus";
  static constexpr const char* kUpperBarTemplate = "CentinelasPrefabs/CanvasUIUpper";
  static constexpr const char* kNewCharacterTemplate = "CentinelasPrefabs/CanvasUINuevoPersonaje";
  static constexpr const char* kNewWeaponTemplate = "CentinelasPrefabs/CanvasUINewWeapon";
  static constexpr const char* kDetailTemplate = "CentinelasPrefabs/CanvasUIDetailPersonaje";
  static constexpr int kMissionSlots = 5;
  static constexpr int kMissionSlotTries = 50;
  static constexpr int kCrateSlotTries = 151;
  static constexpr float kFadeRate = 5.5f;

  // Where a crate comes from; only the money of a crate by parameters depends on it.
  enum class origenCofre : int {
    MercadoNegro = 0,
    Torneos = 1,
    Eventos = 2,
    MisionEspecial = 3,
    END_CHAPTER = 4,
    TIMED_CRATE = 5,
  };

  // One candidate of a weighted card pick.
  struct CardWeight {
    const DataCard* card = nullptr;
    float weight = 0;
    float weightAcumulado = 0;  // the running sum up to and including this one
  };

  // The drop distributions (float weights drawn with Centinelas::PickWeightedIndex). The SKILLS_
  // tables serve the cards that are not skill cards, the OTHER_ tables the skill cards.
  static const std::vector<float> MONEY_DIST;           // money step k; gold step
  static const std::vector<float> MONEY_MISSIONS_DIST;  // mission money tier: 250, 500, 1000
  static const std::vector<float> SKILLS_DIST;          // extra copies of a non-skill card
  static const std::vector<float> SKILLS_DIST_FIRST;    // forced first-time non-skill card
  static const std::vector<float> OTHER_DIST_FIRST;     // forced first-time skill card
  static const std::vector<float> OTHER_DIST;           // mission skill card

  // ---------------------------------------------------------------------------------------
  // Caller fields, set before a builder.
  std::string InvokerScene;  // "CAMPAIGN", "EVENT", "CRATE", "PACK", "ADVANCED_USER" or ""
  std::string Mission;       // the mission's id
  bool showretry_onrecompensa = false;
  bool hardmode = false;

  // What the builders set (template values where a builder keeps them).
  std::vector<SortedCards> RandomSortedCards;  // in reveal order
  int totalstars = 0;                          // free picks
  int numerocartasToShow = 1;                  // widgets laid out
  bool iscompleted = false;
  bool cofrePrevio = false;
  int tipoCofre = 0;  // 0 classic, 1 rare, 2 epic, 3 tournament, 4 chapter end
  bool MissionRewards = false;
  int MultiplierOpenedByGold = 1;
  // The card of a pick with nothing to pick from: a card id of the catalogue (template).
  int randomDefaultCard_id = 991;

  // ---------------------------------------------------------------------------------------
  // Screen data (template) and state.
  engine::Ref<engine::Camera> Cameraui;
  engine::Ref<engine::Transform> cofres_root;
  engine::Ref<engine::GameObject> cofreInstantiated;
  std::vector<DelayedAsset> cofresPrefabAsset;  // crate models by crate type
  std::vector<engine::Ref<engine::GameObject>> HidePreviouslyCofres;
  std::vector<engine::Ref<engine::GameObject>> HideOnCofres;
  bool isActivo = false;
  float timetoshow = 0.5f;  // delay of the fade-in; at start the real time it begins
  float TargetAlpha = 1;
  bool HasDestroy = false;
  engine::Ref<engine::CanvasGroup> mycanvas;
  engine::Ref<engine::GameObject> CartaTemplate;
  float distanceBetwennCards = 200;
  engine::Ref<CartaUI> cartatemplate_cartaui;
  std::vector<engine::Ref<CartaUI>> CartasSinMostrar;  // laid out, in layout order
  std::vector<engine::Ref<CartaUI>> CartasElegidas;    // opened, in opening order
  engine::Ref<engine::Text> eligecartastext;
  engine::Ref<engine::GameObject> buttoncontinue;
  engine::Ref<engine::Button> btncontinue;
  engine::Ref<CanvasUIUpper> UpperUI;  // the scene's upper bar, found at start; may be absent
  engine::Ref<engine::AudioSource> myaudiosource;
  engine::AssetRef<engine::AudioClip> audioclip_cofreopen;
  engine::Ref<engine::GameObject> btn_retrybutton, btn_retrybutton_btncontinue;
  engine::Ref<engine::Button> retrybutton, retrybutton_continue;
  engine::Ref<engine::Text> retryenergytext;
  int indexSorteCardsAccepted = 0;  // entries revealed
  bool isreloading = false;
  std::deque<const DataCard*> newCharacterWeaponUnlocked;  // oldest first
  bool oncefix = false;

  // The reward screens alive, oldest first.
  static const std::vector<engine::Ref<CanvasUIRecompensa>>& stacked();

  // ---------------------------------------------------------------------------------------
  // The card-drop engine. None writes saved data.

  // (Indexes are drawn from the distributions with Centinelas::PickWeightedIndex.)
  // A weighted pick from `listado` (null: randomDefaultCard), each card's porcentajeAparicion
  // times its rarity and category factors, 0 for the exclusions; the low-probability cards
  // follow at 1 % of their weight, factors and exclusions aside. Nothing to pick from:
  // randomDefaultCard. All weights 0: the first candidate, excluded or not.
  const DataCard* RandomCard(const std::vector<const DataCard*>* listado,
                             const std::vector<const DataCard*>* excluyentes,
                             const std::vector<const DataCard*>* listadopocaprobabilidad);
  const DataCard* RandomCard(const std::vector<const DataCard*>& listado);
  // The catalogue's card of each id (ids not found skipped, repeats kept), then the pick.
  const DataCard* RandomCard(const std::vector<int>& listadoint);
  // Every catalogue card of the rarity, then the pick.
  const DataCard* RandomCard(DataCard::_tiposrareza tiporareza);
  // A uniformly drawn catalogue card whose rarity is in the list; null when none has.
  const DataCard* RandomCard(const std::vector<DataCard::_tiposrareza>& tiposrareza);
  // The elements of `list` in random order; `list` is emptied.
  static std::vector<SortedCards> Randomize(std::vector<SortedCards>& list);
  // The card of randomDefaultCard_id (null when the catalogue lacks it).
  const DataCard* randomDefaultCard() const;

  // ---------------------------------------------------------------------------------------
  // List builders: call one right after instantiating, before the screen's start step. Each
  // ends by storing its free picks as pending rewards and saving (the store-and-save step).

  void CreateSorterCardsFromMission(int numcardstoopen, bool completado, int numcapitulo);
  void CreateSortedCardsFromSecondaryMission(int numcardstoopen, bool completado, int numcapitulo);
  void CreateSorterCardsFromCofre(const CratesData* data, int tipocofrePrevio, bool ispaid);
  // The crate definitions at `crates`, loaded; false when there is no such crate.
  bool CreateSorterCardsFromCofre(const std::string& crates, int tipocofrePrevio,
                                  bool ispaid) override;
  void CreateSorterCardsFromCofre(int numCardsToShow, int numCardToOpen, bool showcofreprevio,
                                  int tipocofrePrevio,
                                  const std::vector<const DataCard*>* ManualListCards,
                                  const DataCard* manualForzadaCard,
                                  const std::vector<const DataCard*>* cartaspocaprobabilidad,
                                  origenCofre origen);
  void CreateSorterCardsFromRivalRank(const std::vector<CrateCardData>* data);
  void CreateSorterCardsFromTournament(const std::vector<CrateCardData>* data);
  void CreateSortedCardsFromClosedList(int money, int gold, int gold2, int gold3, int cups,
                                       int energy, int tickets, int eventtickets, int vippoints,
                                       const std::vector<const DataCard*>& aditionallistcards,
                                       const std::vector<int>& cantidad) override;
  void CreateSortedCardsFromClosedListTickets(
      int money, int gold, int cups, int energy, int tickets, int eventtickets, int vippoints,
      const std::vector<const DataCard*>& aditionallistcards, const std::vector<int>& cantidad);
  void CreateSortedCardsFromClosedList(const std::vector<std::pair<int, int>>& idqty);
  // With frompendingrewards true the pairs come from the pending store: nothing is added to it.
  void CreateSortedCardsFromClosedList(const std::vector<std::pair<int, int>>& idqty,
                                       bool frompendingrewards);
  void SetSortedCards(std::vector<SortedCards> cards);

  // ---------------------------------------------------------------------------------------
  // Lifecycle, continue and retry.

  void Awake() override;   // the creation step: spacing, stacking, camera depth
  void Start() override;   // layout, crate, texts
  void Update() override;  // the fade
  void OnDestroy() override;

  // Destroys this screen unless it shows a mission result or its continue is disabled.
  void Close();
  // The crate model burst open: the cards area shows again.
  void CofreOpen();
  void PressContinue() override;
  void continue_playing();
  void RetryMission();
  void retry_mission();
  void Reloadmission();
  void ShowDetailNewCharacter();
  void ShowDetailNewWeapon();
  void showBtContinue();
  // Saves the store, then (when that reached the file) the active perk cards and the collection.
  void SaveCards();
  engine::Routine<> PressOpenCofre();
  engine::Routine<> waitAndInvoke(float time, std::string method);
  engine::Routine<> waitAndEnableContinueButton(float time);
  engine::Routine<> waitAndEnableContinueRetryButton(float time);
  // Continue after a rewarded video (no button of this edition offers one): the native pop-up
  // flag is raised, the handler's video of the "rewardedVideo" placement plays on this screen,
  // and VideoCallbackContinue takes whether it was watched to its end.
  engine::Routine<> requestVideoCoroutineOrbisAds(IRewardedVideos& handler);
  // The answers of a rewarded video watched to continue or to retry: success goes on, failure
  // disables continue or enables retry again; the native pop-up flag is cleared either way.
  void VideoCallbackContinue(bool success, const std::string& msg);
  void VideoCallbackTryAgain(bool success, const std::string& msg);

  // ---------------------------------------------------------------------------------------
  // Picking and granting.

  void SelectCard(CartaUI* cardSelected) override;
  engine::Routine<> GetSortedCard(CartaUI* cartaUIrequested) override;
  void HideButtonsVideo() override;
  void OpenByVideo(CartaUI* cardSelected) override;
  void OpenByGold(CartaUI* cardSelected) override;
  int GoldPriceMultiplier() const override { return MultiplierOpenedByGold; }
  CanvasUIUpper* UpperBar() const override;
  bool HasEntryLeft() const override;
  void NoteNewCharacterOrWeapon(const DataCard* card) override;
  // Grants one entry where no screen is shown: balances (through the scene's upper bar when it
  // has one) and collection, nothing else.
  static void ConsumeSortedCard(const SortedCards& card);

  static void describe(engine::TypeBuilder<CanvasUIRecompensa>& t);

 private:
  // The store-and-save step with the first `pending` entries (all when negative).
  void StoreAndSave(int pending, bool addPending = true);
  // Free picks never exceed the entries.
  void ClampFreePicks();
  void CreateCards();
  void UpdateChooseLine(bool withLeft);
  void OpenUnlockChain(bool weaponVariant);
  void ShowDetail(bool weaponVariant);
  bool IsWidgetLaidOut(const CartaUI* w) const;
  bool IsWidgetOpened(const CartaUI* w) const;
  void DisableContinueFor(float seconds);
  // A campaign result of a first-time-user mission not played before (its funnel steps).
  bool IsFirstTimeMissionReward() const;
  MyTransaction ExtraOpeningRecord(const TradeCurrency& paid) const;
  void ReportExtraOpening(const MyTransaction& record, const char* type) const;

  // The weights a pick gives the cards of `listado` (0 for a null entry, which is no candidate).
  static void BaseWeights(const std::vector<const DataCard*>& listado, std::vector<float>& out);
  // The weighted pick over `listado` with its base weights, the positions marked in `excluded`
  // at 0, then the low-probability cards at 1 % of theirs.
  const DataCard* PickWeighted(const std::vector<const DataCard*>& listado,
                               const std::vector<float>& base, const std::vector<char>* excluded,
                               const std::vector<const DataCard*>* listadopocaprobabilidad);

  std::vector<CardWeight> weights_;  // reused by every pick
  std::vector<float> baseScratch_;
  std::vector<char> excludedScratch_;
  engine::Ref<engine::GameObject> unlockIntro_;  // the first screen of the unlock chain
  engine::RoutineHandle continueReenable_;
};
