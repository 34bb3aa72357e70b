// The upper bar's frame: its life as the scene's one bar, the back protocol and the back key,
// the tab states and the tab buttons that change scene, and the greying of the bar.

#include "ui/upper_bar/canvas_ui_upper.h"

#include <algorithm>

#include "core/cards/load_cartas.h"
#include "core/centinelas.h"
#include "core/saved_data.h"
#include "engine/audio/audio.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/log/debug.h"
#include "engine/registry/type_builder.h"
#include "engine/resources/resources.h"
#include "engine/scene/template_asset.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "missions/definitions/m_load_mission.h"
#include "missions/definitions/mission_config_data.h"
#include "ui/dialogs/error_ui.h"
#include "ui/upper_bar/scene_name_logger.h"

namespace {

// Hooks to services outside the bar. They start empty, and the bar tests each one before calling
// it, so a missing service means a skipped step and not a crash.
UpperBarServices g_services;

// The lambda is called on the spot, so the reset hook is registered during static initialisation
// and the constant's own value doesn't matter. A runtime reset then puts the services back to
// empty, so hooks set in one run do not carry over into the next.
const bool kResetHook = [] {
  engine::Runtime::AddResetHook([] { g_services = UpperBarServices{}; });
  return true;
}();

// A reference that is not set is skipped, so a template may leave out parts of the bar.
void SetShown(const engine::Ref<engine::GameObject>& go, bool shown) {
  if (engine::GameObject* o = go.get()) o->SetActive(shown);
}
// Reads the object's own flag only: an object under a hidden parent still counts as shown. A
// missing object counts as hidden, so a guard such as the one in OpenHome lets the press through
// when its overlay is absent.
bool Shown(const engine::Ref<engine::GameObject>& go) {
  const engine::GameObject* o = go.get();
  return o && o->activeSelf();
}
// Shares its name with the member SetInteractable(), which hides it inside the class; the members
// therefore call it with a leading "::".
void SetInteractable(const engine::Ref<engine::Button>& button, bool on) {
  if (engine::Button* b = button.get()) b->SetInteractable(on);
}

// A component, or its object or one above it, marked for destruction counts as gone.
bool Gone(const engine::Component* c) {
  if (!c || c->isDestroying()) return true;
  // The walk starts at the component's own object and goes up to the root, because a parent marked
  // for destruction takes its children with it while their own marks may still be unset.
  for (const engine::Transform* t = c->gameObject()->transform(); t; t = t->parent())
    if (t->gameObject()->isDestroying()) return true;
  return false;
}
template <class I>
bool Alive(const engine::InterfaceRef<I>& ref) {
  // The interface pointer is cast across to its component. An empty reference, or an implementer
  // that is not a component, gives null and so counts as not alive.
  return !Gone(dynamic_cast<const engine::Component*>(ref.get()));
}
template <class I>
const engine::GameObject* ObjectOf(const engine::InterfaceRef<I>& ref) {
  // Null for an empty reference. Unlike Alive, this does not look at destruction marks.
  const auto* c = dynamic_cast<const engine::Component*>(ref.get());
  return c ? c->gameObject() : nullptr;
}

}  // namespace

// Returns the live table for others to fill in. The purchase listener hook is read once in Awake
// and the offers hook in Start, so both must be set before the bar is created; the loading screen
// hook is read at each press.
UpperBarServices& upperBarServices() {
  return g_services;
}

// May be null, and may be a bar already marked for destruction; FindOrCreate filters that second
// case out.
CanvasUIUpper* CanvasUIUpper::instance() {
  return instance_.get();
}

// Tries the registered instance, then a search of the scene, then a new bar from the template. The
// result is null when the template, its root or the component on the root is missing, so callers
// must check it.
CanvasUIUpper* CanvasUIUpper::FindOrCreate() {
  if (CanvasUIUpper* bar = instance(); bar && !Gone(bar)) return bar;
  // Covers a bar that exists but is not the registered instance, for example because its Awake has
  // not run yet. Without this step a second bar would be created beside it.
  if (Made::count > 0)
    if (auto* bar = engine::FindObjectOfType<CanvasUIUpper>()) return bar;
  auto tmpl = engine::Resources::Load<engine::Template>(kTemplate);
  engine::GameObject* go = tmpl && tmpl->root() ? engine::Instantiate(tmpl->root()) : nullptr;
  return go ? go->GetComponent<CanvasUIUpper>() : nullptr;
}

// --- life ------------------------------------------------------------------------------------

void CanvasUIUpper::Awake() {
  // The first live bar wins. One that is already being destroyed does not count, so the bar of a
  // new scene can take over while the old one is still going away.
  if (CanvasUIUpper* live = instance_.get(); live && live != this && !Gone(live)) {
    // The scene's bar stays the instance; this one changes nothing.
    engine::Destroy(gameObject());
    // Leaves before subscribed_ is set. Start and OnDestroy test that flag, so the rejected bar
    // neither schedules polls nor removes listeners it never added.
    return;
  }
  instance_ = this;
  subscribed_ = true;
  // The callbacks capture this, so the returned ids are kept: OnDestroy needs them to remove the
  // listeners before the object goes.
  maxEnergyListener_ = Centinelas::MaxEnergy_OnChange().AddListener([this] { UpdateEnergy(); });
  maxTicketsListener_ = Centinelas::MaxTickets_OnChange().AddListener([this] { UpdateTickets(); });
  maxEventTicketsListener_ =
      Centinelas::MaxEventTickets_OnChange().AddListener([this] { UpdateEventTickets(); });
  if (const auto& add = g_services.addPendingPurchaseListener)
    pendingPurchaseListener_ = add([this] { Purchaser_OnPendingPurchase(); });
  if (IUpperBarDailyRewards* panel = DailyRewards.get()) panel->LoadRewards();
}

void CanvasUIUpper::Start() {
  if (!subscribed_) return;  // a second bar, destroying itself
  instance_ = this;
  // Must come before checkBtns and the SkillController test below, since both work out which
  // screen is current from the references that this call fills.
  FindControllers();
  if (!offers && g_services.loadOffers) offers = g_services.loadOffers();
  // The polls and the delayed call below are found by name, so each string must match a method
  // registered in describe.
  InvokeRepeating("CheckNewEnergy", 0.0f, 1.0f);
  InvokeRepeating("CheckNewTickets", 0.1f, 1.0f);
  InvokeRepeating("CheckNewEventTickets", 0.1f, 1.0f);
  UpdateValues();
  if (IUpperBarAUControl* au = AUControl.get()) au->CheckAU();
  checkBtns();
  int pending = 0;
  // Only off the team screen: counts the cards with a finished upgrade and, if there are some,
  // handles them 0.3 s later. On the team screen pending stays 0, and that is what Check_Need_Gold
  // receives.
  if (!SkillController) {
    pending = LoadCartas::CheckCardPendingCompleteUpdate();
    if (pending > 0) Invoke("CheckUpgradedCards", 0.3f);
  }
  Check_Need_Gold(pending);
}

// Fills only the slots that are still empty, so a reference set by the template is kept. A slot
// whose screen is not in the scene stays empty, which checkBtns reads as "not on that screen".
void CanvasUIUpper::FindControllers() {
  struct Slot {
    UpperBarScreenKind kind;
    engine::InterfaceRef<IUpperBarScreen>* ref;
  };
  // Pairs each screen kind with the member that holds it. The slots point at the members
  // themselves, so an assignment through slot.ref sets the bar's field.
  const Slot slots[] = {{UpperBarScreenKind::Tournament, &UITournament},
                        {UpperBarScreenKind::Skills, &SkillController},
                        {UpperBarScreenKind::Market, &MarketControl},
                        {UpperBarScreenKind::MainMenu, &MMController},
                        {UpperBarScreenKind::Missions, &MissionsUI},
                        {UpperBarScreenKind::EventMenu, &EventMenuControl}};
  // The first of each kind, as a look-up by type finds it.
  for (IUpperBarScreen* screen : engine::FindObjectsOfType<IUpperBarScreen>())
    for (const Slot& slot : slots)
      if (slot.kind == screen->upperBarScreenKind() && !*slot.ref) *slot.ref = screen;
  if (!sceneController) sceneController = IMission::Find();
}

void CanvasUIUpper::OnDisable() {
  CancelInvoke("CheckNewEnergy");
  CancelInvoke("CheckNewTickets");
}

void CanvasUIUpper::OnDestroy() {
  // Only a bar that passed Awake has something to undo. Clearing the flag at once makes a repeated
  // call do nothing.
  if (!subscribed_) return;
  subscribed_ = false;
  // A newer bar may have become the instance while this one was marked for destruction; its
  // registration must not be wiped.
  if (instance_.get() == this) instance_ = nullptr;
  Centinelas::MaxEnergy_OnChange().RemoveListener(maxEnergyListener_);
  Centinelas::MaxTickets_OnChange().RemoveListener(maxTicketsListener_);
  Centinelas::MaxEventTickets_OnChange().RemoveListener(maxEventTicketsListener_);
  // The id is negative when no listener was added. The purchaser is asked for first, because it
  // may be gone by the time the bar is destroyed.
  if (pendingPurchaseListener_ >= 0 && g_services.hasPurchaser && g_services.hasPurchaser() &&
      g_services.removePendingPurchaseListener)
    g_services.removePendingPurchaseListener(pendingPurchaseListener_);
  pendingPurchaseListener_ = -1;
}

// --- the back key ----------------------------------------------------------------------------

void CanvasUIUpper::Update() {
  // Polled as held: one step at the end of the first frame, then one every 0.5 s.
  if (engine::Input::GetKey(engine::KeyCode::Escape) && !ispressbackbutton)
    StartRoutine(PressBackRoutine());
}

// The flag is raised before the first wait and lowered after the last, so Update cannot start a
// second routine meanwhile and a held key repeats at the pace of the final wait. Waiting for the
// end of the frame lets the rest of that frame's work finish before the stack changes.
engine::Routine<> CanvasUIUpper::PressBackRoutine() {
  ispressbackbutton = true;
  co_await engine::EndOfFrame();
  engine::Debug::Log("PRESS BACK BUTTON");
  Press_backButton();
  co_await engine::WaitSeconds(kBackRepeatSeconds);
  ispressbackbutton = false;
}

// --- the back protocol -----------------------------------------------------------------------

void CanvasUIUpper::show_backButton(IBackButtonHandler* targetscript, bool doshowback) {
  if (!targetscript) return;
  // Counts each call, even when the handler is already stacked. A handler that calls twice has its
  // counter raised by 2 but holds one entry, and BackStep keeps that entry until the counter reads
  // 0 after an OnBack. Nothing in the bar lowers the counter, so the handler has to do it itself.
  targetscript->setBacksCounter(targetscript->BacksCounter() + 1);
  const bool stacked = std::any_of(scriptsToPressBack.begin(), scriptsToPressBack.end(),
                                   [&](const auto& h) { return h.get() == targetscript; });
  // One entry per handler. One that is already stacked keeps its place and is not moved to the
  // top.
  if (!stacked) scriptsToPressBack.emplace_back(targetscript);
  // With doshowback false the handler is stacked without showing the button; the back key still
  // reaches it.
  if (doshowback && !Shown(btn_back)) SetShown(btn_back, true);
}

void CanvasUIUpper::show_backButton(IBackButtonHandler* targetscript) {
  show_backButton(targetscript, true);
}

// Shows the button and leaves the stack alone; temporalDisabled uses it to bring the button back
// for handlers that are still stacked.
void CanvasUIUpper::show_backButton() {
  if (!Shown(btn_back)) SetShown(btn_back, true);
}

// Forgets the stacked handlers without calling their OnBack, and leaves their counters as they
// are. Use hide_temporalbackButton to keep the stack.
void CanvasUIUpper::hide_backButton() {
  if (Shown(btn_back)) SetShown(btn_back, false);
  scriptsToPressBack.clear();
}

// Hides the button only. The handlers stay stacked, so show_backButton() can restore it later and
// the back key goes on working in between.
void CanvasUIUpper::hide_temporalbackButton() {
  if (Shown(btn_back)) SetShown(btn_back, false);
}

// The common entry for the button and the back key. The sound plays before the step is taken, so
// it is heard even if the top handler refuses.
void CanvasUIUpper::Press_backButton() {
  if (engine::AudioSource* source = myaudiosource.get(); source && audio_pressback)
    source->PlayOneShot(audio_pressback.get(), source->volume);
  Back();
}

// Trims from the top only. A destroyed handler below a live one stays until the entries above it
// are gone, so code that looks deeper must test Alive itself.
void CanvasUIUpper::PopDestroyedHandlers() {
  while (!scriptsToPressBack.empty() && !Alive(scriptsToPressBack.back()))
    scriptsToPressBack.pop_back();
}

// Gives one back step to the top live handler. False means that the stack was empty; true also
// covers a handler that refused, so it does not prove that something closed.
bool CanvasUIUpper::BackStep() {
  PopDestroyedHandlers();
  if (scriptsToPressBack.empty()) return false;
  IBackButtonHandler* top = scriptsToPressBack.back().get();
  if (!top->CanHandleBack()) return true;  // a refusing top blocks back entirely
  // Taken before OnBack, because the raw pointer may dangle afterwards. The test below asks
  // Alive(held) first and reads the counter through top only if the handler survived.
  engine::InterfaceRef<IBackButtonHandler> held(top);
  top->OnBack();
  // Its back may have destroyed it or changed the stack: remove the handler itself.
  if (!Alive(held) || top->BacksCounter() == 0) {
    // Searched for again, since OnBack may have pushed or removed entries and the handler need not
    // be last any more. erase needs a forward iterator, and a reverse iterator's base() points one
    // element further on, hence the std::next. With the stack A, B and B found first, base() alone
    // would be end(), while next(it).base() is B.
    auto it = std::find(scriptsToPressBack.rbegin(), scriptsToPressBack.rend(), held);
    if (it != scriptsToPressBack.rend()) scriptsToPressBack.erase(std::next(it).base());
  }
  return true;
}

// Closes one layer per call, in a fixed order: the VIP panel, then the gold panel, then the
// handler stack. An open panel therefore shields the handlers under it.
void CanvasUIUpper::Back() {
  if (IsVipPanelOpen()) {
    CloseVIPPanel();
  } else if (IsGoldPanelOpen()) {
    // The panel closes its selected product first.
    CloseGoldPanel(false);
    // The button is left as it is, because the gold panel may have closed just its product and
    // still be open.
    return;
  } else {
    BackStep();
  }
  // Handlers destroyed by the step are dropped first; otherwise a dead entry would keep the button
  // visible with nothing left to go back to.
  PopDestroyedHandlers();
  if (scriptsToPressBack.empty() && Shown(btn_back)) SetShown(btn_back, false);
}

// Closes more than Back does, but still only the first open group it finds: VIP panel, daily
// rewards, gold panel, or else the whole handler stack.
void CanvasUIUpper::CleanUI() {
  if (IsVipPanelOpen()) {
    CloseVIPPanel();
  } else if (IUpperBarDailyRewards* panel = DailyRewards.get(); panel && panel->IsOpen()) {
    ShowAchievements();
  } else if (IsGoldPanelOpen()) {
    // Close returning false gets one more call, so a panel that first closes its selected product
    // is then closed itself. There is no third attempt.
    if (IUpperBarGoldPanel* gold = GoldPanel.get(); !gold->Close()) gold->Close();
    // With the VIP panel visible behind the gold one, its bottom menu and the back button are left
    // as they are.
    if (IsVipPanelActiveInHierarchy()) return;
    if (IUpperBarVipBottomMenu* menu = VipBottomUI.get()) menu->Close();
  } else {
    while (!scriptsToPressBack.empty()) {
      // Copied and popped before OnBack, so the handler may change the stack without disturbing
      // this loop. CanHandleBack is not asked here: a handler that would refuse a normal back step
      // is called too.
      engine::InterfaceRef<IBackButtonHandler> top = scriptsToPressBack.back();
      scriptsToPressBack.pop_back();
      if (Alive(top)) top->OnBack();
    }
  }
  PopDestroyedHandlers();
  if (scriptsToPressBack.empty() && Shown(btn_back)) SetShown(btn_back, false);
}

// A shown button is enough, even with an empty stack. Otherwise a live handler at any depth
// counts, since this const method cannot trim dead ones. The top handler is not asked, so the
// answer may be true while BackStep is blocked.
bool CanvasUIUpper::CanHandleBack() const {
  if (Shown(btn_back)) return true;
  return std::any_of(scriptsToPressBack.begin(), scriptsToPressBack.end(),
                     [](const auto& h) { return Alive(h); });
}

bool CanvasUIUpper::IsGoldPanelOpen() const {
  const engine::GameObject* go = ObjectOf(GoldPanel);
  return go && go->activeSelf();
}
bool CanvasUIUpper::IsVipPanelOpen() const {
  const engine::GameObject* go = ObjectOf(VipPanel);
  return go && go->activeSelf();
}
// Also needs every parent to be active, while IsVipPanelOpen looks at the panel's own flag. A
// panel switched on under a hidden parent is open but not active here.
bool CanvasUIUpper::IsVipPanelActiveInHierarchy() const {
  const engine::GameObject* go = ObjectOf(VipPanel);
  return go && go->activeInHierarchy();
}

// --- tabs, counters and greying --------------------------------------------------------------

void CanvasUIUpper::checkBtns() {
  // While the bar is greyed this must change nothing, or a refresh from elsewhere would light the
  // tabs up again.
  if (istemporaldisabled) return;
  // A mission counts as passed only when its saved value is exactly 1; with nothing saved it reads
  // 0 and stays locked.
  const bool mission4 = SavedData::LoadInt("mission_4_obj_0", 0) == 1;
  const bool mission5 = SavedData::LoadInt("mission_5_obj_0", 0) == 1;
  const bool mission8 = SavedData::LoadInt("mission_8_obj_0", 0) == 1;
  // Team tab (unlocked by mission 4).
  if (!SkillController && mission4) {
    checkEquipoNotifications();
    SetShown(btn_equipo_selected, false);
  } else {
    SetShown(btn_equipo_selected, true);
  }
  // Market tab and crates (mission 5).
  if (!MarketControl && mission5) {
    SetShown(btn_perkcards_selected, false);
    CheckNotifFreeCrates();
  } else {
    SetShown(btn_perkcards_selected, true);
  }
  // Home tab: the current one on the main menu.
  SetShown(btn_missions_selected, static_cast<bool>(MMController));
  // Counters.
  if (UITournament) {
    // Tournament screens show tickets in place of energy. The event test below runs later and
    // overrides this choice.
    SetShown(obj_tickets, true);
    SetShown(obj_energy, false);
    SetShown(obj_eventtickets, false);
  } else {
    SetShown(obj_tickets, false);
    SetShown(obj_energy, true);
    SetShown(obj_money, true);
    SetShown(obj_cups, false);
  }
  const auto config = MLoadMission::missionconfigData;
  // Event tickets replace the other two on the event menu, and also where the loaded mission is an
  // event one, unless the main menu or a tournament is the current screen. The config outlives the
  // mission, so without those two tests the main menu would show event tickets after an event
  // mission.
  if (EventMenuControl || (!MMController && !UITournament && config && config->IsEventMission)) {
    SetShown(obj_eventtickets, true);
    SetShown(obj_tickets, false);
    SetShown(obj_energy, false);
  } else {
    SetShown(obj_eventtickets, false);
  }
  // Shop tab: locked until mission 4 (never unlocked here).
  if (SavedData::LoadInt("mission_4_obj_0", 0) == 0) SetShown(btn_tienda_selected, true);
  // Achievements tab (mission 8).
  if (mission8) {
    checkAchievements();
    SetShown(btn_logros_selected, false);
  } else {
    SetShown(btn_logros_selected, true);
  }
  // The scrap counter and the VIP object are not shown together; scrap wins.
  if (Shown(obj_scrap)) SetShown(obj_vip, false);
  // Undoes the disabling done by temporalDisabled, which comes back through this method.
  for (auto* b :
       {&fill_energy_btn, &fill_tickets_btn, &fill_eventstickets_btn, &vip_btn, &gold_btn})
    ::SetInteractable(*b, true);
  if (onecheckoffer) StartRoutine(checkOffers());
}

void CanvasUIUpper::RestoreIcons() {
  checkBtns();
}

// Greys the whole bar by showing the overlays, which also makes the tab buttons that test them
// refuse presses. The flag is stored first: checkBtns returns early while it is true, so it must
// already be false when the bar is restored. The handler stack survives the greying, and the back
// button returns if a handler is left on it.
void CanvasUIUpper::temporalDisabled(bool actived) {
  istemporaldisabled = actived;
  if (actived) {
    for (auto* o : {&btn_equipo_selected, &btn_perkcards_selected, &btn_missions_selected,
                    &btn_logros_selected})
      SetShown(*o, true);
    for (auto* b :
         {&fill_energy_btn, &fill_tickets_btn, &fill_eventstickets_btn, &vip_btn, &gold_btn})
      ::SetInteractable(*b, false);
    SetShown(btn_tienda_selected, true);
    SetShown(crate_available_tag, false);
  } else {
    checkBtns();
    PopDestroyedHandlers();
    if (!scriptsToPressBack.empty()) show_backButton();
  }
}

// Works through the canvas group and not by activating objects, so polls and routines keep running
// while the bar is hidden. All three values belong together: at alpha 0 the bar would still catch
// touches if blocksRaycasts stayed true.
void CanvasUIUpper::ShowCanvas() {
  if (engine::CanvasGroup* g = mycanvasalpha.get()) {
    g->alpha = 1;
    g->interactable = true;
    g->blocksRaycasts = true;
  }
}

void CanvasUIUpper::HideCanvas() {
  if (engine::CanvasGroup* g = mycanvasalpha.get()) {
    g->alpha = 0;
    g->interactable = false;
    g->blocksRaycasts = false;
  }
}

void CanvasUIUpper::SetInteractable() {
  if (engine::CanvasGroup* g = mycanvasalpha.get()) g->interactable = true;
}

// The bar stays visible and keeps its blocksRaycasts value, so it can still stop touches from
// reaching what lies under it.
void CanvasUIUpper::SetNotInteractable() {
  if (engine::CanvasGroup* g = mycanvasalpha.get()) g->interactable = false;
}

void CanvasUIUpper::Show() {
  // Activates both levels, because Destroy switches off the bar's own object while Hide switches
  // off just the canvas root.
  gameObject()->SetActive(true);
  SetShown(UpperCanvasRoot, true);
}

void CanvasUIUpper::Hide() {
  SetShown(UpperCanvasRoot, false);
}

// Only deactivates the object. The listeners and the instance stay registered, so FindOrCreate
// still returns this bar and Show can bring it back.
void CanvasUIUpper::Destroy() {
  gameObject()->SetActive(false);
}

// --- tab buttons -----------------------------------------------------------------------------

bool CanvasUIUpper::FadeIn() {
  return g_services.showLoadingScreen && g_services.showLoadingScreen();
}

// The screen is recorded before the load starts. Of the callers here, only the way home asks for a
// cloud save.
void CanvasUIUpper::ChangeScene(int screen, const char* scene, bool saveToCloud) {
  Centinelas::Navigate(static_cast<Centinelas::SCREENS>(screen));
  Centinelas::LoadSceneAsync(scene, saveToCloud);
}

void CanvasUIUpper::OpenHome() {
  if (Shown(btn_missions_selected)) return;
  OnPressChangeScene.Invoke();
  FadeIn();
  // Hiding the button keeps it from being pressed again during the 0.21 s before the load, a wait
  // that leaves the loading screen time to come up.
  SetShown(btn_home, false);
  Invoke("OpenHome_2", 0.21f);
}

void CanvasUIUpper::OpenHome_2() {
  ChangeScene(static_cast<int>(Centinelas::SCREENS::menu), "main", true);
}

void CanvasUIUpper::OpenCampaign() {
  FadeIn();
  Invoke("OpenCampaign2", 0.31f);
}

void CanvasUIUpper::OpenCampaign2() {
  ChangeScene(static_cast<int>(Centinelas::SCREENS::battleMap), "missions", false);
}

void CanvasUIUpper::OpenEquipo() {
  // Refuses when the tab is current, locked or greyed. The flag covers the 0.31 s until the load,
  // when a second tap would schedule it again.
  if (Shown(btn_equipo_selected) || ispressopenequipo) return;
  ispressopenequipo = true;
  OnPressChangeScene.Invoke();
  FadeIn();
  Invoke("OpenEquipo_step2", 0.31f);
}

void CanvasUIUpper::OpenEquipo_step2() {
  ChangeScene(static_cast<int>(Centinelas::SCREENS::teamCards), "equipo", false);
}

void CanvasUIUpper::OpenMarket() {
  if (ispressOpenMarket || Shown(btn_perkcards_selected)) return;
  OnPressChangeScene.Invoke();
  // Same role as ispressopenequipo: one load for a double tap.
  ispressOpenMarket = true;
  FadeIn();
  Invoke("OpenMarket_step2", 0.31f);
}

void CanvasUIUpper::OpenMarket_step2() {
  ChangeScene(static_cast<int>(Centinelas::SCREENS::blackMarket), "market", false);
}

void CanvasUIUpper::OpenPerkCards() {
  // Tests the same overlay as OpenMarket, so the perks scene is locked by mission 5 too and
  // refuses on the market screen.
  if (Shown(btn_perkcards_selected)) return;
  OnPressChangeScene.Invoke();
  FadeIn();
  Invoke("OpenPerkCards_step2", 0.31f);
}

void CanvasUIUpper::OpenPerkCards_step2() {
  ChangeScene(static_cast<int>(Centinelas::SCREENS::perks), "perks", false);
}

// Inside a mission or on the team screen this leaves the scene. Elsewhere it stays and resets the
// campaign map, including the back stack, since the handlers of the deselected mission no longer
// apply.
void CanvasUIUpper::PressMenuMissions() {
  if (IMission::Current() || SkillController) {
    FadeIn();
    Invoke("PressMenuMissions_step2", 0.31f);
    return;
  }
  // On the campaign map: deselect its mission.
  IUpperBarMissionMap* map = dynamic_cast<IUpperBarMissionMap*>(MissionsUI.get());
  // Needed when MissionsUI is empty or its screen does not implement the map interface; then the
  // scene is searched for one that does.
  if (!map) map = engine::FindObjectOfType<IUpperBarMissionMap>();
  if (map) map->DeSelectMission();
  hide_backButton();
}

void CanvasUIUpper::PressMenuMissions_step2() {
  // Goes back to the campaign map only if the logger's last scene was "missions". Any other name,
  // or no logger at all, leads to the main menu.
  const SceneNameLogger* logger = SceneNameLogger::_instance.get();
  if (logger && logger->getlastscene() == "missions")
    ChangeScene(static_cast<int>(Centinelas::SCREENS::battleMap), "missions", false);
  else
    ChangeScene(static_cast<int>(Centinelas::SCREENS::menu), "main", false);
}

void CanvasUIUpper::ShowAchievements() {
  if (Shown(btn_logros_selected)) return;
  // Real time, so the debounce also works while the game's time scale is 0. It covers closing as
  // well as opening: a double tap cannot open the panel and shut it again.
  const float now = engine::Time::realtimeSinceStartup();
  if (now - timepressshowAchievements < kAchievementsDebounceSeconds) return;
  timepressshowAchievements = now;
  IUpperBarDailyRewards* panel = DailyRewards.get();
  if (!panel) return;
  if (panel->IsOpen()) {
    // The panel is the top handler: back closes it.
    Press_backButton();
    checkAchievements();
    return;
  }
  // Opened before it is stacked; show_backButton then raises its counter and puts it on top, which
  // is what lets the next press close it through the back step above.
  panel->Open();
  SetShown(AchievementsNotification, false);
  show_backButton(panel, true);
}

// --- screen data -----------------------------------------------------------------------------

void CanvasUIUpper::describe(engine::TypeBuilder<CanvasUIUpper>& t) {
  using C = CanvasUIUpper;
  // Frame.
  t.field("UpperCanvasRoot", &C::UpperCanvasRoot)
      .field("mycanvasalpha", &C::mycanvasalpha)
      .field("UITournament", &C::UITournament)
      .field("SkillController", &C::SkillController)
      .field("MarketControl", &C::MarketControl)
      .field("MMController", &C::MMController)
      .field("MissionsUI", &C::MissionsUI)
      .field("EventMenuControl", &C::EventMenuControl)
      .field("sceneController", &C::sceneController)
      .field("btn_back", &C::btn_back)
      .field("btn_missions_selected", &C::btn_missions_selected)
      .field("btn_equipo_selected", &C::btn_equipo_selected)
      .field("btn_perkcards_selected", &C::btn_perkcards_selected)
      .field("btn_logros_selected", &C::btn_logros_selected)
      .field("btn_tienda_selected", &C::btn_tienda_selected)
      .field("btn_home", &C::btn_home)
      .field("fill_energy_btn", &C::fill_energy_btn)
      .field("fill_tickets_btn", &C::fill_tickets_btn)
      .field("fill_eventstickets_btn", &C::fill_eventstickets_btn)
      .field("vip_btn", &C::vip_btn)
      .field("gold_btn", &C::gold_btn)
      .field("crate_available_tag", &C::crate_available_tag)
      .field("DailyRewards", &C::DailyRewards)
      .field("AchievementsNotification", &C::AchievementsNotification)
      .field("myaudiosource", &C::myaudiosource)
      .field("audio_pressback", &C::audio_pressback);
  // Currencies.
  t.field("gold_text", &C::gold_text)
      .field("money_text", &C::money_text)
      .field("cups_text", &C::cups_text)
      .field("scrap_text", &C::scrap_text)
      .field("health_text", &C::health_text)
      .field("tickets_text", &C::tickets_text)
      .field("eventtickets_text", &C::eventtickets_text)
      .field("rank_text", &C::rank_text)
      .field("rank_fillimage", &C::rank_fillimage)
      .field("levelcombat_text", &C::levelcombat_text)
      .field("obj_gold", &C::obj_gold)
      .field("obj_money", &C::obj_money)
      .field("obj_cups", &C::obj_cups)
      .field("obj_scrap", &C::obj_scrap)
      .field("obj_vip", &C::obj_vip)
      .field("obj_energy", &C::obj_energy)
      .field("obj_tickets", &C::obj_tickets)
      .field("obj_eventtickets", &C::obj_eventtickets)
      .field("animationObjEnergy", &C::animationObjEnergy)
      .field("tag_getAdvancedUser", &C::tag_getAdvancedUser)
      .field("subidaCard_fx", &C::subidaCard_fx)
      .field("bnt_equipo_notifs", &C::bnt_equipo_notifs)
      .field("bnt_equipo_notifs_pendingtime", &C::bnt_equipo_notifs_pendingtime)
      .field("notif_chest", &C::notif_chest)
      .field("crate_available_tag_text", &C::crate_available_tag_text)
      .field("shop_text", &C::shop_text)
      .field("shop_notification", &C::shop_notification)
      .field("tag_get_more_gold", &C::tag_get_more_gold)
      .field("tag_get_more_cards", &C::tag_get_more_cards)
      .field("PerksUI", &C::PerksUI)
      .field("PerksUIcanvas", &C::PerksUIcanvas)
      .field("PerksUIValuesText", &C::PerksUIValuesText)
      .field("UIRank", &C::UIRank)
      .field("incrementorank_fx", &C::incrementorank_fx);
  // Panels.
  t.field("VipPanel", &C::VipPanel)
      .field("VipBottomUI", &C::VipBottomUI)
      .field("GoldPanel", &C::GoldPanel)
      .field("FillEnergyPanel", &C::FillEnergyPanel)
      .field("FillTicketsPanel", &C::FillTicketsPanel)
      .field("FillEventsTicketsPanel", &C::FillEventsTicketsPanel)
      .field("AUControl", &C::AUControl)
      .field("PErrorUI", &C::PErrorUI)
      .field("ErrorDialog", &C::ErrorDialog);
  // Buttons and calls scheduled by name.
  t.method("Press_backButton", &C::Press_backButton)
      .method("Back", &C::Back)
      .method("CleanUI", &C::CleanUI)
      .method("RestoreIcons", &C::RestoreIcons)
      .method("OpenHome", &C::OpenHome)
      .method("OpenHome_2", &C::OpenHome_2)
      .method("OpenCampaign", &C::OpenCampaign)
      .method("OpenCampaign2", &C::OpenCampaign2)
      .method("OpenEquipo", &C::OpenEquipo)
      .method("OpenEquipo_step2", &C::OpenEquipo_step2)
      .method("OpenMarket", &C::OpenMarket)
      .method("OpenMarket_step2", &C::OpenMarket_step2)
      .method("OpenPerkCards", &C::OpenPerkCards)
      .method("OpenPerkCards_step2", &C::OpenPerkCards_step2)
      .method("PressMenuMissions", &C::PressMenuMissions)
      .method("PressMenuMissions_step2", &C::PressMenuMissions_step2)
      .method("ShowAchievements", &C::ShowAchievements)
      .method("PressMoreCards", &C::PressMoreCards)
      .method("ShowMoreCrates", &C::ShowMoreCrates)
      .method("CheckNewEnergy", &C::CheckNewEnergy)
      .method("CheckNewTickets", &C::CheckNewTickets)
      .method("CheckNewEventTickets", &C::CheckNewEventTickets)
      .method("CheckUpgradedCards", &C::CheckUpgradedCards)
      .method("sumandoGold", &C::sumandoGold)
      .method("restandoGolds", &C::restandoGolds)
      .method("sumandoCoins", &C::sumandoCoins)
      .method("restandoCoins", &C::restandoCoins)
      .method("sumandoCups", &C::sumandoCups)
      .method("restandoCups", &C::restandoCups)
      .method("sumandoScraps", &C::sumandoScraps)
      .method("restandoScraps", &C::restandoScraps)
      .method("sumandoEnergy", &C::sumandoEnergy)
      .method("restandoEnergy", &C::restandoEnergy)
      .method("sumandoTickets", &C::sumandoTickets)
      .method("restandoTickets", &C::restandoTickets)
      .method("sumandoeventTickets", &C::sumandoeventTickets)
      .method("restandoeventTickets", &C::restandoeventTickets)
      .method("OpenPopUpPerks", &C::OpenPopUpPerks)
      .method("ShowGoldPanel", &C::ShowGoldPanel)
      .method("OpenGoldProducts", &C::OpenGoldProducts)
      .method("OpenAdvancedUserGold", &C::OpenAdvancedUserGold)
      .method("OpenGoldSubscriptionGold", &C::OpenGoldSubscriptionGold)
      .method("ShowVIPPanel", &C::ShowVIPPanel)
      .method("CloseVIPPanel", &C::CloseVIPPanel)
      .method("OpenFillEnergyTicketsOrEventPanel", &C::OpenFillEnergyTicketsOrEventPanel)
      .method("OpenFillEnergyPanel", &C::OpenFillEnergyPanel)
      .method("OpenFillTicketsPanel", &C::OpenFillTicketsPanel)
      .method("OpenFillEventsTicketsPanel", &C::OpenFillEventsTicketsPanel)
      .method("CloseFillEnergyPanel", &C::CloseFillEnergyPanel)
      .method("notavailable", &C::notavailable);
}
// Registers the type with the engine. Delayed and repeated calls reach their methods through the
// names listed in describe, so renaming one, such as OpenHome_2, means changing its entry there
// and the string passed to Invoke as well.
ENGINE_TYPE(CanvasUIUpper);
