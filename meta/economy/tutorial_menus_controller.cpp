/*
 * Leads a new player through the menus, one step for each stored progress number. Start reads that
 * number and starts the matching timer or routine; a step stores the next number, which takes
 * effect when a controller next activates: 0, 1, 2, 5, 6, 10, then finished. Steps work on widgets
 * owned by other screens, so they hold references and fetch them again after a wait, since the
 * screen may have closed meanwhile. The skill step also locks parts of the skills menu, and
 * RestoreSkillsMenu has to give them back before the step is left.
 */
#include "meta/economy/tutorial_menus_controller.h"

#include <algorithm>
#include <string>

#include "core/cards/data_card.h"
#include "core/cards/data_perks.h"
#include "core/cards/load_cartas.h"
#include "core/centinelas.h"
#include "core/load_language.h"
#include "core/saved_data.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/log/debug.h"
#include "engine/registry/type_builder.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "meta/cards/carta_ui.h"
#include "meta/cards/combat_level_ui.h"
#include "meta/cards/skill_ui.h"
#include "meta/economy/canvas_ui_recompensa.h"
#include "meta/economy/market_controller.h"
#include "services/analytics/ftue_metrics.h"
#include "services/analytics/metricas.h"
#include "ui/campaign/canvas_ui_missions.h"
#include "ui/campaign/mission_ui.h"
#include "ui/main_menu/main_menu_controller.h"
#include "ui/menu_links.h"
#include "ui/upper_bar/canvas_ui_upper.h"
#include "ui/widgets/canvas_animation.h"

namespace {

// Counts a widget as shown only if its parents are active too; a missing one counts as hidden.
bool Shown(const engine::Ref<engine::GameObject>& go) {
  const engine::GameObject* o = go.get();
  return o && o->activeInHierarchy();
}
void Show(const engine::Ref<engine::GameObject>& go, bool on) {
  if (engine::GameObject* o = go.get()) o->SetActive(on);
}
void SetText(const engine::Ref<engine::Text>& label, const std::string& text) {
  if (engine::Text* t = label.get()) t->text = text;
}
// Writes the stored number only. IDTut keeps the step this controller was started with.
void SaveProgress(int value) {
  SavedData::SaveInt(TutorialMenusController::kProgressKey, value);
}
engine::CanvasGroup* GroupOf(const engine::Behaviour* c) {
  return c ? c->gameObject()->GetComponent<engine::CanvasGroup>() : nullptr;
}
void SetInteractable(const engine::Ref<engine::Button>& button, bool on) {
  if (engine::Button* b = button.get()) b->interactable = on;
}
// The service is a hook that may not be set; without it no pop-up is taken to be open.
bool OfferPopUpShown() {
  const MenuServices& s = menuServices();
  return s.isOfferPopUpPresent && s.isOfferPopUpPresent();
}
// Attaches `marker` to `parent` where it stands, then puts it at the parent's origin.
void PinTo(engine::Transform* marker, engine::Transform* parent) {
  if (!marker || !parent) return;
  marker->SetParent(parent, true);
  marker->setLocalPosition({0, 0, 0});
  marker->setLocalScale({1, 1, 1});
}
// Puts `marker` beside `entry`, just behind it, where it stands and at its size.
void PlaceBehind(engine::Transform* marker, engine::Transform* entry) {
  if (!marker || !entry) return;
  marker->SetParent(entry->parent(), true);
  marker->SetSiblingIndex(entry->GetSiblingIndex());
  marker->setLocalPosition(entry->localPosition());
  marker->setLocalScale({1, 1, 1});
}

}  // namespace

// The end key outranks the stored progress: with it at 1 the tutorial is marked finished and
// removed, whatever step was reached. The screens looked up first may be missing in a given scene,
// which the steps check for themselves.
void TutorialMenusController::Start() {
  recompensa = engine::FindObjectOfType<CanvasUIRecompensa>();
  skillmenu = engine::FindObjectOfType<SkillMenuController>();
  upper = CanvasUIUpper::instance();
  if (SavedData::LoadInt(kEndKey, 0) == 1) {
    SaveProgress(kFinished);
    CloseTutorial();
    return;
  }
  ActivateTutorial();
}

// The bar may appear after this controller has started, so a failed lookup is tried again at each
// use.
CanvasUIUpper* TutorialMenusController::Bar() {
  if (!upper) upper = CanvasUIUpper::instance();
  return upper.get();
}

// The listeners on the chosen skill capture this object and must go before it does. The menu is
// given back here when the scene is left in the middle of the skill step.
void TutorialMenusController::OnDestroy() {
  RemoveSkillHandlers();
  if (skillsMenuHeld_) RestoreSkillsMenu();
}

void TutorialMenusController::ActivateTutorial() {
  IDTut = SavedData::LoadInt(kProgressKey, 0);
  switch (IDTut) {
    case 0:
      Invoke("tut0", 0.1f);
      break;
    case 1:
      Metricas::AddTutorialEvent("skill_tutorial", 1);
      cards.clear();
      // The reward cards are collected once; cards created later are not looked at by this step.
      for (CartaUI* c : engine::FindObjectsOfType<CartaUI>()) cards.emplace_back(c);
      StartRoutine(&TutorialMenusController::CheckCardUpgradeable);
      break;
    case 2:
      StartRoutine(&TutorialMenusController::SkillsMenu);
      break;
    case 3:
    case 4:
      break;  // idle
    case 5:
      // Both routines start because number 5 can be met on the main menu or on a reward screen.
      // Each one leaves at once if its own screen is not there.
      StartRoutine(&TutorialMenusController::MainMenu);
      StartRoutine(&TutorialMenusController::PerkReward);
      break;
    case 6:
      StartRoutine(&TutorialMenusController::CampaignMap);
      break;
    case 10:
      StartRoutine(&TutorialMenusController::PerkReward);
      break;
    // A number without a step removes the controller, so a new step needs a case here as well as
    // the place that stores its number.
    default:
      CloseTutorial();
      break;
  }
}

// Routines and timers are stopped before the object is destroyed, so none of them resumes on it.
void TutorialMenusController::CloseTutorial() {
  StopAllRoutines();
  CancelInvoke();
  engine::Destroy(gameObject());
}

// ---------------------------------------------------------------------------------------------
// Choose the reward picks.

void TutorialMenusController::tut0() {
  // Runs 0.1 s after activation, by its registered name. The text names the number of picks the
  // player has earned, and the check for the end is then repeated every quarter of a second.
  const CanvasUIRecompensa* screen = recompensa.get();
  if (!screen) return;
  SetText(textoelige, LoadLanguage::gettext("Congratulations!, Choose") + " " +
                          std::to_string(screen->totalstars) + " " +
                          LoadLanguage::gettext("rewards") + "!");
  Show(tut0_obj, true);
  Show(tut0_ok, false);
  Show(tut0_animationOut, false);
  InvokeRepeating("CheckTutorial_GetAllRewards", 0.25f, 0.25f);
}

void TutorialMenusController::CheckTutorial_GetAllRewards() {
  const CanvasUIRecompensa* screen = recompensa.get();
  if (!screen) {
    CancelInvoke("CheckTutorial_GetAllRewards");
    return;
  }
  // Picks count once they are accepted: with 3 stars and 2 accepted the hint stays; at the third
  // the OK and the closing animation appear. The timer is cancelled so that this happens once.
  if (screen->indexSorteCardsAccepted < screen->totalstars) return;
  Show(tut0_ok, true);
  Show(tut0_animationOut, true);
  CancelInvoke("CheckTutorial_GetAllRewards");
  SaveProgress(1);
}

// ---------------------------------------------------------------------------------------------
// A card that can be upgraded: the player is sent to the skills screen.

engine::Routine<> TutorialMenusController::CheckCardUpgradeable() {
  engine::Debug::LogWarning("Tutorial Check card  is upgradeable");
  if (!recompensa) co_return;
  for (;;) {
    const CanvasUIRecompensa* screen = recompensa.get();
    if (!screen) co_return;
    // Waits until no pick is left: 3 stars with 2 cards chosen leaves 1, and the loop goes on.
    if (screen->totalstars - static_cast<int>(screen->CartasElegidas.size()) < 1) break;
    co_await engine::NextFrame();
  }
  // The upgrade mark on a card may come up some frames after the last pick, so the cards are
  // searched again each frame until one has it.
  for (;;) {
    CanvasUIRecompensa* screen = recompensa.get();
    if (!screen) co_return;
    bool found = false;
    for (const Ref<CartaUI>& ref : cards) {
      const CartaUI* widget = ref.get();
      if (!widget || !Shown(widget->upgradeAvailable)) continue;
      found = true;
      FTUEMetrics::AddTutorialCardStartStep();
      Show(tut1_obj, true);
      const engine::Text* name = widget->name_text.get();
      // The loop does not stop at the first match, so with several cards to improve the text ends
      // with the last one's name.
      SetText(textomejorar,
              LoadLanguage::gettext("Congratulations! You have enough cards to improve") +
                  ":<color=#FAAC13FF>" + (name ? name->text : std::string()) + "</color>");
      SaveProgress(2);
      // The continue button is made invisible and dead to presses, so that the player does not
      // leave the screen by it and miss the skills menu.
      if (engine::GameObject* go = screen->buttoncontinue.get()) {
        if (CanvasAnimation* anim = go->GetComponentInChildren<CanvasAnimation>(true))
          anim->isActive = false;
        if (engine::CanvasGroup* group = go->GetComponent<engine::CanvasGroup>()) {
          group->alpha = 0;
          group->interactable = false;
        }
      }
      if (CanvasUIUpper* bar = Bar()) bar->temporalDisabled(false);
    }
    if (found) co_return;
    co_await engine::NextFrame();
  }
}

// ---------------------------------------------------------------------------------------------
// Upgrade a skill.

engine::Routine<> TutorialMenusController::SkillsMenu() {
  SkillMenuController* menu = skillmenu.get();
  if (!menu || menu->skill_list.empty()) co_return;
  // The back button is held and the flag set before the first wait; if the scene is left during
  // it, OnDestroy sees the flag and gives the menu back.
  menu->HandleBackBt = false;
  skillsMenuHeld_ = true;
  co_await engine::WaitSeconds(0.3f);
  menu = skillmenu.get();
  if (!menu) co_return;
  // A skill already at level 1 or more means the player has done an upgrade, so the step is
  // skipped: progress goes on to 5 and the menu is released before the controller is removed.
  for (const Ref<SkillUI>& ref : menu->skill_list)
    if (const SkillUI* card = ref.get(); card && LoadCartas::LevelCard(card->mycartadata) >= 1) {
      SaveProgress(5);
      RestoreSkillsMenu();
      CloseTutorial();
      co_return;
    }
  // Locks the cards one by one and leaves open only the first that can be upgraded. Its place in
  // the list is kept to choose the position of the mask.
  int index = -1;
  for (size_t i = 0; i < menu->skill_list.size(); ++i) {
    SkillUI* card = menu->skill_list[i].get();
    if (!card) continue;
    if (engine::CanvasGroup* group = GroupOf(card)) group->interactable = false;
    if (index < 0 && Shown(card->obj_upgrade_available)) {
      index = static_cast<int>(i);
      chosenSkill = card;
      if (engine::CanvasGroup* group = GroupOf(card)) group->interactable = true;
    }
  }
  co_await engine::WaitSeconds(0.25f);
  SkillUI* chosen = chosenSkill.get();
  // With nothing to upgrade the menu is released and the progress stays at 2, so the step is tried
  // again on a later visit.
  if (!chosen) {
    RestoreSkillsMenu();
    co_return;
  }
  Show(tut2_obj, true);
  Show(tut2_title_obj, true);
  FTUEMetrics::AddTutorialCardShowTypesStep();
  if (engine::Transform* mask = refMask.get()) {
    mask->gameObject()->SetActive(true);
    // There may be fewer mask positions than skills: with 5 positions, index 7 uses the last one,
    // 4. The check for an empty list comes first because the clamp needs an upper bound of at
    // least 0.
    if (!refposMask.empty()) {
      const int last = static_cast<int>(refposMask.size()) - 1;
      if (const engine::Transform* at = refposMask[size_t(std::clamp(index, 0, last))].get())
        mask->setLocalPosition(at->localPosition());
    }
  }
  if (CanvasUIUpper* bar = Bar()) bar->HideCanvas();
  const DataCard* data = chosen->mycartadata;
  SetText(tut2_maintex,
          LoadLanguage::gettext("你有10个技能点。升级他们，这样你才能更强大!") +
              "\n<color=#44F478FF>" + LoadLanguage::gettext(data ? data->name : std::string()) +
              ": " + LoadLanguage::gettext(data ? data->description : std::string()) + "</color> ");
  // Waits for the player to open the card, which shows as its upgrade button becoming visible. The
  // card is fetched again each frame because it can disappear with the menu.
  for (;;) {
    chosen = chosenSkill.get();
    if (!chosen) {
      RestoreSkillsMenu();
      co_return;
    }
    if (Shown(chosen->obj_btn_upgrade_money)) break;
    co_await engine::NextFrame();
  }
  FTUEMetrics::AddTutorialCardSelectStep();
  Show(tut3_obj_arrow, true);
  Show(tut2_title_obj, false);
  // A negative id means no listener is attached, so the handler is added at most once.
  if (pressHandler_ < 0)
    pressHandler_ = chosen->OnPressUpgrade.AddListener([this] { checkTutorial_tut2_End(); });
  // With the card open, its other buttons and the combat level panel are locked, leaving the
  // upgrade as the way on.
  SetInteractable(chosen->button_generic, false);
  SetInteractable(chosen->button_back_bg, false);
  SetInteractable(chosen->button_moreinfo, false);
  if (const SkillMenuController* screen = skillmenu.get())
    if (const CombatLevelUI* level = screen->combat_ui.get())
      if (engine::CanvasGroup* group = level->mycanvasgroup.get()) group->interactable = false;
}

// Runs when the upgrade button is pressed. The completion listener is added only now, so this
// relies on the upgrade reporting its end after the press has been handled.
void TutorialMenusController::checkTutorial_tut2_End() {
  Show(tut2_obj, false);
  Show(tut2_title_obj, false);
  Show(tut3_obj_arrow, false);
  FTUEMetrics::AddTutorialCardBuyStep();
  // The gift is considered once. The key is stored before the coins are looked at, so a player who
  // holds more than the limit gets nothing now and nothing later.
  if (!SavedData::LoadBool(kGiftKey, false)) {
    SavedData::SaveBool(kGiftKey, true);
    if (Centinelas::monedas() <= kGiftBelow) {
      // Coins go through the bar when there is one, and straight to the player's stored amount
      // otherwise.
      if (CanvasUIUpper* bar = Bar())
        bar->AddMoney(kGiftCoins);
      else
        Centinelas::addcoins(kGiftCoins);
    }
  }
  if (SkillUI* chosen = chosenSkill.get(); chosen && completedHandler_ < 0)
    completedHandler_ =
        chosen->OnUpgradeCompleted.AddListener([this] { checkTutorial_tut2_End_step2(); });
}

void TutorialMenusController::checkTutorial_tut2_End_step2() {
  FTUEMetrics::AddTutorialCardCombatLevelStep();
  StartRoutine(&TutorialMenusController::ShowCombatLevel);
}

// The hint comes 0.75 s after the upgrade. The tutorial's canvas then takes the touches, so the
// menu beneath cannot be used until the hint is closed.
engine::Routine<> TutorialMenusController::ShowCombatLevel() {
  co_await engine::WaitSeconds(0.75f);
  Show(tut4B_obj, true);
  if (engine::CanvasGroup* group = mastercanvas.get()) group->blocksRaycasts = true;
}

// Ends the skill step but not the controller, which stays to show the next hint. It undoes what
// the step did: touches pass again, the hidden bar returns and the menu is released. Progress
// moves to 5 here, so leaving earlier keeps the step at 2.
void TutorialMenusController::CloseTutorial_tut4B() {
  Show(tut4B_obj, false);
  if (engine::CanvasGroup* group = mastercanvas.get()) group->blocksRaycasts = false;
  Show(tut4C_obj, true);
  FTUEMetrics::AddTutorialCardCombatLevelOkStep();
  SaveProgress(5);
  if (CanvasUIUpper* bar = Bar()) {
    bar->temporalDisabled(false);
    bar->ShowCanvas();
  }
  RestoreSkillsMenu();
}

// Sets each control to usable and does not remember earlier states, so calling it twice does no
// harm. The flag is cleared even when the menu is gone, as there is nothing left to release.
void TutorialMenusController::RestoreSkillsMenu() {
  skillsMenuHeld_ = false;
  SkillMenuController* menu = skillmenu.get();
  if (!menu) return;
  menu->HandleBackBt = true;
  for (const Ref<SkillUI>& ref : menu->skill_list) {
    SkillUI* card = ref.get();
    if (!card) continue;
    if (engine::CanvasGroup* group = GroupOf(card)) group->interactable = true;
    SetInteractable(card->button_generic, true);
    SetInteractable(card->button_back_bg, true);
    SetInteractable(card->button_moreinfo, true);
  }
  if (const CombatLevelUI* level = menu->combat_ui.get())
    if (engine::CanvasGroup* group = level->mycanvasgroup.get()) group->interactable = true;
}

// The ids belong to the chosen card's events. If the card no longer exists there is nothing to
// detach from; otherwise both ids return to -1, the mark for no listener.
void TutorialMenusController::RemoveSkillHandlers() {
  SkillUI* card = chosenSkill.get();
  if (!card) return;
  if (pressHandler_ >= 0) card->OnPressUpgrade.RemoveListener(pressHandler_);
  if (completedHandler_ >= 0) card->OnUpgradeCompleted.RemoveListener(completedHandler_);
  pressHandler_ = completedHandler_ = -1;
}

// ---------------------------------------------------------------------------------------------
// The main menu, the map and the perk reward.

engine::Routine<> TutorialMenusController::MainMenu() {
  // Away from the main menu the routine leaves before storing anything, so the step still waits
  // for the player there.
  if (!engine::FindObjectOfType<MainMenuController>()) co_return;
  FTUEMetrics::AddTutorialCardShowMainMenu();
  // Stored before the arrow is shown: a player who leaves during the waits is not shown this hint
  // again.
  SaveProgress(6);
  co_await engine::WaitSeconds(0.5f);
  // Waits at least once, so the arrow comes no earlier than 0.7 s after the start, and then for as
  // long as an offer covers the menu.
  do co_await engine::WaitSeconds(0.2f);
  while (OfferPopUpShown());
  MainMenuController* menu = engine::FindObjectOfType<MainMenuController>();
  engine::GameObject* events = menu ? menu->obj_events.get() : nullptr;
  engine::GameObject* arrow = tut4D_obj.get();
  if (!events || !arrow) co_return;
  PinTo(arrow->transform(), events->transform()->parent());
  arrow->SetActive(true);
}

// Like the main menu step, it stores its progress as soon as the right screen is found. The map is
// looked up again after the wait, as it may have closed by then.
engine::Routine<> TutorialMenusController::CampaignMap() {
  if (!engine::FindObjectOfType<CanvasUIMissions>()) co_return;
  FTUEMetrics::AddTutorialCardShowMap();
  SaveProgress(10);
  co_await engine::WaitSeconds(0.5f);
  Show(tut4E_obj, true);
  const CanvasUIMissions* map = engine::FindObjectOfType<CanvasUIMissions>();
  const MissionUI* last = map ? map->mission_lastUnlock.get() : nullptr;
  // Without a last unlocked mission the hint is still shown, but none of the markers is placed.
  if (!last) co_return;
  PinTo(tut4E_obj_arrow.get(), last->transform());
  for (const Ref<MissionUI>& ref : map->MissionUIs) {
    const MissionUI* entry = ref.get();
    if (!entry) continue;
    // The two missions are found by their ids, so a change of ids in the campaign has to be
    // repeated here or the markers stay where the layout put them.
    if (entry->missionstring == "mission_8")
      PlaceBehind(tut4E_obj_newcha.get(), entry->transform());
    else if (entry->missionstring == "mission_11")
      PlaceBehind(tut4E_obj_finalboss.get(), entry->transform());
  }
}

// Waits on the reward screen until a temporary card has been chosen and some perk's stored value
// reaches its minimum, then describes that perk and finishes the tutorial. While no perk qualifies
// it looks again every 0.2 s, until the screen closes.
engine::Routine<> TutorialMenusController::PerkReward() {
  if (engine::FindObjectOfType<MarketController>() || !recompensa) co_return;
  co_await engine::WaitSeconds(0.3f);
  for (;;) {
    const CanvasUIRecompensa* screen = recompensa.get();
    if (!screen) co_return;
    const DataPerk* perk = nullptr;
    const DataPerks* perks = LoadCartas::myperks();
    for (const Ref<CartaUI>& ref : screen->CartasElegidas) {
      const CartaUI* widget = ref.get();
      const DataCard* card = widget ? widget->mycartadata : nullptr;
      if (!card || card->categoria != DataCard::_categoria::carta_temporal || !perks) continue;
      // The card only opens the search; the perk is found by its stored value. A stored 0.3
      // against a minimum of 0.25 qualifies, and a value never stored reads as 0. When several
      // qualify, the last in the list is kept.
      for (const DataPerk& p : perks->perkslist)
        if (SavedData::LoadFloat("perkvalue" + std::to_string(p.id), 0) >= p.MinporcentajeToApply)
          perk = &p;
    }
    if (!perk) {
      co_await engine::WaitSeconds(0.2f);
      continue;
    }
    Show(tut5_obj, true);
    SetText(tut5_description, "<color=#FAAC13FF>" + LoadLanguage::gettext(perk->name) +
                                  "</color>: " + LoadLanguage::gettext(perk->description) + ". " +
                                  LoadLanguage::gettext("Learn to use it on the next mission"));
    SaveProgress(kFinished);
    co_return;
  }
}

void TutorialMenusController::describe(engine::TypeBuilder<TutorialMenusController>& t) {
  using C = TutorialMenusController;
  // The names are the link to the layout's fields, and the two timers find tut0 and
  // CheckTutorial_GetAllRewards by name as well. Renaming a method means changing its entry here
  // and the strings that call it.
  t.field("mastercanvas", &C::mastercanvas)
      .field("textoelige", &C::textoelige)
      .field("tut0_obj", &C::tut0_obj)
      .field("tut0_ok", &C::tut0_ok)
      .field("tut0_animationOut", &C::tut0_animationOut)
      .field("textomejorar", &C::textomejorar)
      .field("tut1_obj", &C::tut1_obj)
      .field("tut2_obj", &C::tut2_obj)
      .field("tut2_title_obj", &C::tut2_title_obj)
      .field("tut2_maintex", &C::tut2_maintex)
      .field("refMask", &C::refMask)
      .field("refposMask", &C::refposMask)
      .field("tut3_obj_arrow", &C::tut3_obj_arrow)
      .field("tut4B_obj", &C::tut4B_obj)
      .field("tut4C_obj", &C::tut4C_obj)
      .field("tut4D_obj", &C::tut4D_obj)
      .field("tut4E_obj", &C::tut4E_obj)
      .field("tut4E_obj_arrow", &C::tut4E_obj_arrow)
      .field("tut4E_obj_newcha", &C::tut4E_obj_newcha)
      .field("tut4E_obj_finalboss", &C::tut4E_obj_finalboss)
      .field("tut5_obj", &C::tut5_obj)
      .field("tut5_description", &C::tut5_description)
      .method("ActivateTutorial", &C::ActivateTutorial)
      .method("CloseTutorial", &C::CloseTutorial)
      .method("CloseTutorial_tut4B", &C::CloseTutorial_tut4B)
      .method("tut0", &C::tut0)
      .method("CheckTutorial_GetAllRewards", &C::CheckTutorial_GetAllRewards)
      .method("checkTutorial_tut2_End", &C::checkTutorial_tut2_End)
      .method("checkTutorial_tut2_End_step2", &C::checkTutorial_tut2_End_step2);
}
ENGINE_TYPE(TutorialMenusController);
