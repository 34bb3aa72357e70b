#pragma once
// CanvasUIUpper: the upper bar across every menu scene and the mission briefing: the currency
// counters and their refills, the tab buttons, the back button with the back stack every menu
// screen and popup joins, and the entry to the store. One bar per scene, published as
// `instance`; a screen that finds none creates one from kTemplate.
//
// The code is split by concern: canvas_ui_upper.cpp (its life, the back protocol and the back
// key, the tabs and the greying), canvas_ui_upper_currencies.cpp (the counters, refills,
// experience, timed upgrades and badges), canvas_ui_upper_panels.cpp (the VIP, gold and refill
// panels and the purchase entry).
//
// Back stack: a screen pushes itself once per view it opens (show_backButton), which raises its
// BacksCounter; Back gives one step to the bar's own store panels first, else to the handler on
// top, which is popped once its counter is back to 0. A handler destroyed while stacked is
// dropped unheard and the step goes on with the next one.
//
// Currencies: every grant and spend changes the saved balance at once (through Centinelas) and
// then counts the label from the old balance to the new one in steps every 0.05 s. A change of
// 0 counts nothing: the label shows the balance.
//
// What the bar reaches above ui/ it reaches through ui/upper_bar/upper_bar_links.h.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/registry/asset_ref.h"
#include "missions/runtime/mission.h"
#include "ui/upper_bar/upper_bar_links.h"

namespace engine {
class AudioClip;
class AudioSource;
class Button;
class CanvasGroup;
class GameObject;
class Image;
class Text;
}  // namespace engine
class ErrorUI;

class CanvasUIUpper : public engine::Behaviour {
 public:
  static constexpr const char* kTemplate = "CentinelasPrefabs/CanvasUIUpper";
  static constexpr const char* kRankOverlayTemplate = "CentinelasPrefabs/CanvasUIRankOverlay";
  static constexpr const char* kPerksTemplate = "CentinelasPrefabs/CanvasUIPerks";
  static constexpr const char* kToastTemplate = "CentinelasPrefabs/CanvasUISMS";
  static constexpr float kBackRepeatSeconds = 0.5f;
  static constexpr float kCountTickSeconds = 0.05f;
  static constexpr float kAchievementsDebounceSeconds = 0.45f;  // real time

  // The bar of the current scene, or null.
  static CanvasUIUpper* instance();
  // The scene's bar, else one made from kTemplate (null when the template does not load).
  static CanvasUIUpper* FindOrCreate();

  // ---------------------------------------------------------------------------------------
  // Frame (screen data of the template).
  engine::Ref<engine::GameObject> UpperCanvasRoot;
  engine::Ref<engine::CanvasGroup> mycanvasalpha;
  // The screen controllers of the scene; looked up at Start when not set.
  engine::InterfaceRef<IUpperBarScreen> UITournament, SkillController, MarketControl, MMController,
      MissionsUI, EventMenuControl;
  MissionRef sceneController;
  engine::Ref<engine::GameObject> btn_back;
  // Tab overlays: while one shows, its tab is the current one or still locked.
  engine::Ref<engine::GameObject> btn_missions_selected, btn_equipo_selected,
      btn_perkcards_selected, btn_logros_selected, btn_tienda_selected;
  engine::Ref<engine::GameObject> btn_home;
  engine::Ref<engine::Button> fill_energy_btn, fill_tickets_btn, fill_eventstickets_btn, vip_btn,
      gold_btn;
  engine::Ref<engine::GameObject> crate_available_tag;
  engine::InterfaceRef<IUpperBarDailyRewards> DailyRewards;  // optional
  engine::Ref<engine::GameObject> AchievementsNotification;
  engine::Ref<engine::AudioSource> myaudiosource;
  engine::AssetRef<engine::AudioClip> audio_pressback;
  // Raised when a tab starts a scene change.
  engine::Event<> OnPressChangeScene;

  // Currencies (screen data).
  engine::Ref<engine::Text> gold_text, money_text, cups_text, scrap_text;
  engine::Ref<engine::Text> health_text;  // energy "count/maximum"
  engine::Ref<engine::Text> tickets_text, eventtickets_text;
  engine::Ref<engine::Text> rank_text;
  engine::Ref<engine::Image> rank_fillimage;
  engine::Ref<engine::Text> levelcombat_text;
  engine::Ref<engine::GameObject> obj_gold, obj_money, obj_cups, obj_scrap, obj_vip, obj_energy,
      obj_tickets, obj_eventtickets;
  engine::Ref<engine::GameObject> animationObjEnergy, tag_getAdvancedUser, subidaCard_fx;
  engine::Ref<engine::GameObject> bnt_equipo_notifs, bnt_equipo_notifs_pendingtime;
  engine::Ref<engine::GameObject> notif_chest;
  engine::Ref<engine::Text> crate_available_tag_text;
  engine::Ref<engine::Text> shop_text;
  engine::Ref<engine::GameObject> shop_notification;
  engine::Ref<engine::GameObject> tag_get_more_gold, tag_get_more_cards;
  engine::Ref<engine::GameObject> PerksUI;
  engine::Ref<engine::CanvasGroup> PerksUIcanvas;
  std::vector<engine::Ref<engine::Text>> PerksUIValuesText;
  engine::InterfaceRef<IUpperBarRankOverlay> UIRank;  // made on first need
  engine::Ref<engine::GameObject> incrementorank_fx;

  // Panels (screen data).
  engine::InterfaceRef<IUpperBarVipPanel> VipPanel;
  engine::InterfaceRef<IUpperBarVipBottomMenu> VipBottomUI;
  engine::InterfaceRef<IUpperBarGoldPanel> GoldPanel;
  engine::InterfaceRef<IUpperBarFillPanel> FillEnergyPanel, FillTicketsPanel,
      FillEventsTicketsPanel;
  engine::InterfaceRef<IUpperBarAUControl> AUControl;
  engine::InterfaceRef<IUpperBarPurchaseError> PErrorUI;
  engine::Ref<ErrorUI> ErrorDialog;

  // ---------------------------------------------------------------------------------------
  // Back protocol.

  // Push: the handler's counter += 1; appended unless the same object is stacked already; the
  // back button shown when asked and hidden.
  void show_backButton(IBackButtonHandler* targetscript, bool doshowback);
  void show_backButton(IBackButtonHandler* targetscript);
  // Shows the back button; the stack is untouched.
  void show_backButton();
  // Hides the back button and empties the stack (the handlers' counters are kept).
  void hide_backButton();
  // Hides the back button; the stack is untouched.
  void hide_temporalbackButton();
  // The back button: the click, then Back.
  void Press_backButton();
  // One back step.
  void Back();
  // Closes everything the bar has open and empties the stack, calling OnBack once on every
  // handler, top first, whatever its counter.
  void CleanUI();
  // The back button shows or a handler is stacked.
  bool CanHandleBack() const;
  // The stacked handlers, bottom first (destroyed ones read null).
  const std::vector<engine::InterfaceRef<IBackButtonHandler>>& backStack() const {
    return scriptsToPressBack;
  }

  // ---------------------------------------------------------------------------------------
  // Frame.

  // Tab overlays, counters and badges from the scene and the player's progress; nothing while
  // the bar is greyed.
  void checkBtns();
  void RestoreIcons();
  // Greys (true) or restores (false) the bar.
  void temporalDisabled(bool actived);
  bool isTemporalDisabled() const { return istemporaldisabled; }
  void ShowCanvas();
  void HideCanvas();
  void SetInteractable();
  void SetNotInteractable();
  void Show();
  void Hide();
  // Deactivates the bar's own object (the object stays).
  void Destroy();

  // Tabs.
  void OpenHome();
  void OpenCampaign();
  void OpenEquipo();
  void OpenMarket();
  void OpenPerkCards();
  void PressMenuMissions();
  void ShowAchievements();
  void PressMoreCards() {}
  void ShowMoreCrates() {}

  // ---------------------------------------------------------------------------------------
  // Currencies.

  void UpdateValues();
  void UpdateEnergy();
  void UpdateTickets();
  void UpdateEventTickets();
  void UpdateLevelcombat();
  void showScrapObj();
  void hideScrapObj();
  void ShowMoneyIcon();

  void AddGold(int counter);
  void QuitaGold(int counter);
  void AddMoney(int counter);
  void QuitaMoney(int counter);
  void AddCups(int counter);
  void QuitaCups(int counter);
  void AddCScrap(int counter);
  void QuitaScraps(int counter);
  void AddEnergy(int counter, bool isclamp);
  // False, spending nothing, when the energy is short; with the infinite-energy boost nothing is
  // spent. Either way a spend adds `counter` to the daily energy task.
  bool QuitaEnergy(int counter);
  void AddTickets(int counter, bool isclamp);
  void QuitaTickets(int counter);
  void AddeventTickets(int counter, bool isclamp);
  void QuitaeventTickets(int counter);
  void ConsumeTickets(int countere);
  void ConsumeEventTickets(int countere);
  void AddVIPPoints(int points);
  void AddExperience(int experience, bool showCanvas);
  void AddFreeCrate();

  // The grants of the developer buttons (the options screen's and the developer menu's): through
  // `bar`, which counts them up on screen, when there is one; else straight into the balances.
  static void GrantCups(CanvasUIUpper* bar, int cups);
  static void GrantMoney(CanvasUIUpper* bar, int coins);
  static void GrantGold(CanvasUIUpper* bar, int gold);
  static void GrantTickets(CanvasUIUpper* bar, int tickets);
  // Through the bar no more than up to the most the player may hold.
  static void GrantEventTickets(CanvasUIUpper* bar, int tickets);
  static void GrantEnergy(CanvasUIUpper* bar, int energy);

  // Refills over time, every second from Start.
  void CheckNewEnergy();
  void CheckNewTickets();
  void CheckNewEventTickets();
  // Completes the timed upgrades that finished.
  void CheckUpgradedCards();
  engine::Routine<> counterCombatLevel(int diference);
  void checkEquipoNotifications();
  void ActivateEquipoNotifications();
  void CheckNotifFreeCrates();
  void checkAchievements();
  engine::Routine<> checkOffers();
  void Check_Need_Gold(int cartaspendienteupgrade);
  void Show_Tag_More_Cards();
  void UpdateTwoPerks();
  void HideTwoPerks();
  void OpenPopUpPerks();

  // The shown value, the target and the step of one counter's count.
  struct Count {
    int shown = 0;
    int target = 0;
    int step = 0;
  };
  const Count& goldCount() const { return golds_; }
  const Count& moneyCount() const { return coins_; }
  const Count& cupsCount() const { return cups_; }
  const Count& scrapCount() const { return scrap_; }
  const Count& energyCount() const { return energy_; }
  const Count& ticketsCount() const { return tickets_; }
  const Count& eventTicketsCount() const { return eventtickets_; }

  // ---------------------------------------------------------------------------------------
  // Panels and purchase.

  void ShowGoldPanel();
  void OpenGoldProducts();
  void OpenAdvancedUserGold();
  void OpenGoldSubscriptionGold();
  void CloseGoldPanel(bool disableUpperUI);
  void ShowVIPPanel();
  void CloseVIPPanel();
  void OpenFillEnergyTicketsOrEventPanel();
  void OpenFillEnergyPanel();
  void OpenFillTicketsPanel();
  void OpenFillEventsTicketsPanel();
  void CloseFillEnergyPanel();
  void ShowConnecting();
  void CloseConnecting();
  engine::Routine<> ConnectToStore(float timeout);
  bool IsConnectedToStore() const { return isconnectedtostore_; }
  // The gold panel's products are loaded; the load succeeded.
  bool isConnectedAndShow() const { return isconnectedAndShow; }
  bool isConnectedAndShowSuccess() const { return isconnectedAndShowSuccess; }
  void notavailable();

  void PurchaseProduct(std::shared_ptr<IPurchaseableProduct> product);
  void PurchaseProduct(std::shared_ptr<IPurchaseableProduct> product,
                       std::function<void(bool)> callback);
  void PurchaseProduct(std::shared_ptr<IPurchaseableProduct> product,
                       std::function<void(const std::string&)> callback);
  void PurchaseProduct(const std::string& productID,
                       std::function<void(const std::string&)> callback);
  void Purchase_OnResult(const std::string& error);
  void Purchaser_OnPendingPurchase();

  // ---------------------------------------------------------------------------------------

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

  static void describe(engine::TypeBuilder<CanvasUIUpper>& t);

 private:
  // Frame.
  engine::Routine<> PressBackRoutine();
  bool BackStep();
  void PopDestroyedHandlers();
  void FindControllers();
  void OpenHome_2();
  void OpenCampaign2();
  void OpenEquipo_step2();
  void OpenMarket_step2();
  void OpenPerkCards_step2();
  void PressMenuMissions_step2();
  bool FadeIn();
  void ChangeScene(int screen, const char* scene, bool saveToCloud);
  bool IsGoldPanelOpen() const;
  bool IsVipPanelOpen() const;
  bool IsVipPanelActiveInHierarchy() const;

  // Currencies.
  void sumandoGold();
  void restandoGolds();
  void sumandoCoins();
  void restandoCoins();
  void sumandoCups();
  void restandoCups();
  void sumandoScraps();
  void restandoScraps();
  void sumandoEnergy();
  void restandoEnergy();
  void sumandoTickets();
  void restandoTickets();
  void sumandoeventTickets();
  void restandoeventTickets();
  engine::Routine<> XpBarRoutine(int points, int experience, int rank);
  void SetEnergyLabel(int energy);
  void SetTicketsLabel(engine::Ref<engine::Text>& label, int count, int maximum);

  // Panels.
  engine::Routine<> LoadGoldProducts();
  engine::Routine<> ScrollGoldPanelWhenLoaded(int section);
  engine::Routine<> PendingPurchaseNotice();

  static inline engine::Ref<CanvasUIUpper> instance_;
  // How many bars exist, templates' own included: with none, no look for one is made.
  struct Made {
    Made() { ++count; }
    Made(const Made&) { ++count; }
    Made& operator=(const Made&) = default;
    ~Made() { --count; }
    static inline int count = 0;
  };
  Made made_;

  std::vector<engine::InterfaceRef<IBackButtonHandler>> scriptsToPressBack;
  bool ispressbackbutton = false;
  bool ispressOpenMarket = false;
  bool ispressopenequipo = false;
  float timepressshowAchievements = -1e9f;
  bool istemporaldisabled = false;
  bool onecheckoffer = true;
  bool subscribed_ = false;  // this bar holds the subscriptions of the instance
  int maxEnergyListener_ = -1, maxTicketsListener_ = -1, maxEventTicketsListener_ = -1;
  int pendingPurchaseListener_ = -1;

  Count coins_, golds_, cups_, scrap_, energy_, tickets_, eventtickets_;
  std::shared_ptr<const OffersPackList> offers;

  std::shared_ptr<IPurchaseableProduct> currentPurchase;
  std::function<void(bool)> currentPurchaseCallback;
  int awaitingStore_ = 0;  // purchases asked of the store and not answered
  // The error-text forms; `product`, when given, is granted to the pending rewards should the
  // bar be gone by the answer.
  void PurchaseForCaller(const std::string& productID,
                         std::shared_ptr<IPurchaseableProduct> product,
                         std::function<void(const std::string&)> callback);
  bool isconnectedAndShow = false;
  bool isconnectedAndShowSuccess = false;
  bool isconnectedtostore_ = false;  // nothing sets it
  bool vipOverStore_ = false;        // the VIP panel closed the store when it opened
};
