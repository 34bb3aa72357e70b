/*
 * Runs the team screen, where characters and weapons are browsed, inspected and equipped. The ids
 * of the shown character and the shown weapon drive the panels and the equip button, while
 * LoadCartas keeps what is equipped for each player mode. A press on a cell stores the new id at
 * once and schedules the slower updates, which read the id back when they run. modeOpen records
 * which of the two rows is open. Start has to load the cards before it picks default ids, and
 * OnDestroy removes the gesture listeners and unloads the character and weapon data.
 */
#include "meta/cards/scene_equipment_controller.h"

#include <algorithm>
#include <string>

#include "core/cards/data_card.h"
#include "core/cards/data_character.h"
#include "core/cards/data_weapon.h"
#include "core/cards/load_cartas.h"
#include "core/centinelas.h"
#include "core/load_language.h"
#include "core/texture_sprite_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/input/gestures.h"
#include "engine/log/debug.h"
#include "engine/registry/type_builder.h"
#include "engine/render/camera.h"
#include "engine/resources/resources.h"
#include "engine/resources/text_asset.h"
#include "engine/scene/template_asset.h"
#include "engine/ui/graphic.h"
#include "meta/cards/barra_ui_skill_modified.h"
#include "meta/cards/canvas_ui_card_mission_info.h"
#include "meta/cards/canvas_ui_nuevo_personaje.h"
#include "meta/cards/equipment_cells.h"
#include "meta/cards/weapon_stats_ui.h"
#include "services/analytics/metricas.h"
#include "ui/menu_models/anim_character_menu.h"
#include "ui/upper_bar/canvas_ui_upper.h"
#include "ui/upper_bar/scene_name_logger.h"
#include "ui/upper_bar/upper_bar_links.h"

namespace {

using Mode = mode_player;
using Screen = Centinelas::SCREENS;

// UpdateImages pairs this order with its four team pictures by index, so both have to change
// together.
constexpr Mode kModes[] = {Mode::submachinegun, Mode::sniper, Mode::bazooka, Mode::hacker};
// Indexed by the numeric value of an item's mode in SetTypeLabel, so the order must follow the
// enum's values.
constexpr const char* kModeKeys[] = {"ASSAULT", "SNIPER", "DEMOLITION", "HACKER"};

// Like the helpers below, skips an unset reference, so a screen without some widget still works.
void SetShown(const engine::Ref<engine::GameObject>& obj, bool on) {
  if (engine::GameObject* go = obj.get()) go->SetActive(on);
}
// A widget whose parent is hidden counts as inactive too. The screen uses this to find out which
// row is on show.
bool IsActive(const engine::Ref<engine::GameObject>& obj) {
  const engine::GameObject* go = obj.get();
  return go && go->activeInHierarchy();
}
void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
  if (engine::Text* t = text.get()) t->text = value;
}
void SetTextShown(const engine::Ref<engine::Text>& text, bool on) {
  if (engine::Text* t = text.get()) t->gameObject()->SetActive(on);
}

// Gives null when the asset does not load, and callers then keep or replace what they were
// showing.
std::shared_ptr<engine::Sprite> NaturalSprite(DelayedAsset& picture) {
  std::shared_ptr<engine::TextAsset> asset = picture.LoadAsset<engine::TextAsset>();
  return asset ? TextureSpriteManager::GetSpriteFromAsset(asset, 0, 0) : nullptr;
}

// Null when the template or its root is missing; callers check before they look for a component on
// the result.
engine::GameObject* CreateFromTemplate(const char* path) {
  auto tmpl = engine::Resources::Load<engine::Template>(path);
  if (!tmpl || !tmpl->root()) return nullptr;
  return engine::Instantiate(tmpl->root());
}

// The card list of a panel: only `card` when its current level changes a skill, else none.
std::optional<std::vector<const DataCard*>> SkillListOf(const DataCard* card) {
  // No value means there is nothing to list: no linked card, no data for its current level, or a
  // level that changes no skill.
  if (!card) return std::nullopt;
  const DataMejora* level = card->LevelAt(LoadCartas::LevelCard(card));
  if (!level || level->SkillModificadas.empty()) return std::nullopt;
  return std::vector<const DataCard*>{card};
}

}  // namespace

// Looked up from the id on each call, so the answer follows the latest choice. It is tested for
// null before use, as an id may match no character.
const DataCharacter* SceneEquipmentController::selected_character() const {
  return LoadCartas::GetActualCharacterDatabyId(actualIndexPlayer_selected);
}

const DataWeapon* SceneEquipmentController::actual_weapon() const {
  return LoadCartas::GetActualWeaponDatabyId(actualIndexWeapon_selected);
}

void SceneEquipmentController::Start() {
  Centinelas::hasNewCharacterOrWeapon = false;
  SetShown(CameraPlayer, false);
  UpperUI = CanvasUIUpper::instance();
  if (CanvasUIUpper* bar = UpperUI.get()) bar->show_backButton(this);
  // Everything below that asks LoadCartas for a selected item depends on the cards being loaded
  // here.
  LoadCartas::initializeCards();
  LoadCartas::UpdateCombinedCards();
  SetShown(panelCharacters, false);
  SetShown(panelSliderCharacters, false);
  SetShown(panelSliderWeapons, false);
  if (engine::Transform* base = baseplayerRef.get()) base->gameObject()->SetActive(false);
  SetShown(particlesUI, true);
  SetShown(particlesBasePlayer, false);
  CheckUpperMenu();
  SetShown(btn_showhidepanel, false);
  // Refreshes the equipped characters by mode before one of them is taken as the default below.
  LoadCartas::UpdateActualCharacterDatabyMode();
  // An id of 0 means nothing has been chosen yet, so the equipped assault character is shown. An
  // id that is already set is kept.
  if (actualIndexPlayer_selected == 0)
    if (const DataCharacter* c = LoadCartas::SelectedCharacter(Mode::submachinegun))
      actualIndexPlayer_selected = c->id;
  LoadCartas::UpdateActualWeaponsDatabyMode();
  if (actualIndexWeapon_selected == 0)
    if (const DataWeapon* w = LoadCartas::SelectedWeapon(Mode::submachinegun))
      actualIndexWeapon_selected = w->id;
  if (engine::Gestures* gestures = engine::Gestures::Get()) {
    // The listeners capture this object, so their ids are kept for OnDestroy, which must remove
    // them before the object is gone.
    gestureIds_[0] = gestures->fingerMotion.AddListener(
        [this](const engine::FingerMotion& e) { OnFingerMove(e); });
    gestureIds_[1] =
        gestures->pinch.AddListener([this](const engine::PinchGesture& g) { OnPinch(g); });
    gestureIds_[2] =
        gestures->swipe.AddListener([this](const engine::SwipeGesture& g) { OnSwipe(g); });
  }
  // The screen opens on the characters; this also shows the panels that were hidden above.
  StartRoutine(OpenCharactersAction());
}

void SceneEquipmentController::OnDestroy() {
  if (engine::Gestures* gestures = engine::Gestures::Get()) {
    // A negative id stands for a listener that was never added, as when Start found no gesture
    // service.
    if (gestureIds_[0] >= 0) gestures->fingerMotion.RemoveListener(gestureIds_[0]);
    if (gestureIds_[1] >= 0) gestures->pinch.RemoveListener(gestureIds_[1]);
    if (gestureIds_[2] >= 0) gestures->swipe.RemoveListener(gestureIds_[2]);
  }
  LoadCartas::UnloadDataCharacters();
  LoadCartas::UnloadDataWeapons();
}

// Uses the bar that already exists and builds one from the template only when there is none, so
// calling this again does not create a second bar.
void SceneEquipmentController::CheckUpperMenu() {
  if (canvasuiupper) return;
  canvasuiupper = CanvasUIUpper::instance();
  if (canvasuiupper) return;
  if (engine::GameObject* go = CreateFromTemplate(kUpperBar)) {
    go->transform()->setLocalPosition(engine::Vector3());
    canvasuiupper = go->GetComponentInChildren<CanvasUIUpper>(true);
  }
}

// --- modes

void SceneEquipmentController::ShowModeWidgets(int mode) {
  // Two states only: every mode other than kCharactersMode is laid out as weapons.
  const bool characters = mode == kCharactersMode;
  // ShowHidePanels reads this later to know which row to hide and bring back.
  modeOpen = mode;
  SetShown(mainbutton_characters_selected, characters);
  SetShown(mainbutton_weapons_selected, !characters);
  SetShown(panelCombatLevel, false);
  SetShown(panelCharacters, true);
  SetShown(panelSliderCharacters, characters);
  SetShown(panelSliderWeapons, !characters);
  SetShown(CameraPlayer, true);
  if (engine::Transform* base = baseplayerRef.get()) base->gameObject()->SetActive(true);
  SetShown(particlesUI, false);
  SetShown(particlesBasePlayer, true);
}

void SceneEquipmentController::OpenCharacters() {
  StartRoutine(OpenCharactersAction());
}

// Builds the character view in order: widgets, models, texts, then the row. It is a routine
// because filling the row can take more than one frame.
engine::Routine<> SceneEquipmentController::OpenCharactersAction() {
  Centinelas::Navigate(Screen::characters);
  ShowModeWidgets(kCharactersMode);
  Creating_Characters();
  Creating_Weapons_forCharacter();
  UpdatePanelSkill_Characters();
  // The steps below wait for the row to be complete; centring it at the end needs its cells in
  // place.
  co_await Creating_sliderCharacterSelector();
  UpdateImages(true);
  checkIfCanPressSelectCharacter(selected_character());
  if (CanvasUIUpper* bar = UpperUI.get()) bar->show_backButton(this);
  SetShown(btn_showhidepanel, true);
  // The statistics belong to weapons and may still be visible from that mode.
  if (WeaponStatsUI* stats = WeaponStatsPanel.get()) stats->gameObject()->SetActive(false);
  // Dragging is allowed only once the row exists.
  DragActivated = true;
  ForceCenterSliderCharacter();
}

// Does for weapons what OpenCharactersAction does for characters, but in a single call without
// waiting.
void SceneEquipmentController::OpenWeapons() {
  Centinelas::Navigate(Screen::weapons);
  ShowModeWidgets(kWeaponsMode);
  Creating_Weapons();
  UpdatePanelSkill_Weapons();
  Creating_sliderWeaponsSelector();
  UpdateImages(false);
  checkIfCanPressSelectWeapon(actual_weapon());
  if (CanvasUIUpper* bar = UpperUI.get()) bar->show_backButton(this);
  SetShown(btn_showhidepanel, true);
  // UpdatePanelSkill_Weapons has switched the statistics panel on above; here it gets the values
  // of the shown weapon.
  if (WeaponStatsUI* stats = WeaponStatsPanel.get()) stats->ShowWeaponStats(actual_weapon());
  RefreshWeaponCells();
  DragActivated = true;
  ForceCenterSliderWeapon();
}

// --- the information panel

void SceneEquipmentController::SetTypeLabel(int tipoPlayer) {
  // Without a type text the icons are left alone as well.
  if (!type_selected) return;
  for (auto& icon : icon_type_selected) SetShown(icon, false);
  // Values outside the four modes go to the nearest end, so the key lookup stays in range: 7
  // becomes 3, "HACKER", and -1 becomes 0, "ASSAULT".
  const int mode = std::clamp(tipoPlayer, 0, 3);
  SetText(type_selected, LoadLanguage::gettext(kModeKeys[mode]));
  // The icon list comes from screen data and may be shorter than the key list, so it has its own
  // bounds check.
  if (mode < static_cast<int>(icon_type_selected.size()))
    SetShown(icon_type_selected[static_cast<size_t>(mode)], true);
}

// Fills the panel for the character whose id is current when this runs. PressCharacterScroll calls
// it with a delay, so after two quick presses both calls show the later choice.
void SceneEquipmentController::UpdatePanelSkill_Characters() {
  const DataCharacter* character = selected_character();
  if (!character) return;
  SetText(name_selected, character->name);
  // The name is shown either as a picture or as text. The text is hidden first and comes back when
  // the picture cannot be loaded or the screen has no image for it.
  SetTextShown(name_selected, false);
  if (engine::Image* picture = name_image_selected.get()) {
    picture->gameObject()->SetActive(true);
    if (std::shared_ptr<engine::Sprite> sprite = NaturalSprite(character->image_naming)) {
      picture->setSprite(sprite);
    } else {
      picture->gameObject()->SetActive(false);
      SetTextShown(name_selected, true);
    }
  } else {
    SetTextShown(name_selected, true);
  }
  SetText(description_selected, character->description);
  if (type_selected) {
    SetTypeLabel(static_cast<int>(character->tipoPlayer));
    // All perk icons go off first, so none of the previous character's remain.
    for (auto& perk : perks_availables_seleted) SetShown(perk, false);
    for (const int perkId : character->perkability_available_ids) {
      // Perk ids start at 1, so perk 3 uses the object at index 2.
      const int index = perkId - 1;
      if (index >= 0 && index < static_cast<int>(perks_availables_seleted.size())) {
        SetShown(perks_availables_seleted[static_cast<size_t>(index)], true);
      } else if (std::find(loggedPerkIds_.begin(), loggedPerkIds_.end(), perkId) ==
                 loggedPerkIds_.end()) {
        // Remembered so that the warning is logged once per id and not on each refresh of the
        // panel.
        loggedPerkIds_.push_back(perkId);
        engine::Debug::LogWarning("[SceneEquipmentController] no perk object for perk " +
                                  std::to_string(perkId));
      }
    }
    SetShown(PerksPanel, true);
  }
  if (PanelSkillModificadas* panel = panelskill_selected.get()) {
    // The list has to be in place before CreateBars builds from it.
    panel->CardWithhabilidadesToShow = SkillListOf(character->CardLinkedToUnlock);
    panel->CreateBars();
  }
}

// The weapon counterpart uses the same widgets, so it also undoes what the character view leaves
// behind: the name picture and the perk icons.
void SceneEquipmentController::UpdatePanelSkill_Weapons() {
  const DataWeapon* weapon = actual_weapon();
  if (!weapon) return;
  SetTextShown(name_selected, true);
  SetText(name_selected, weapon->weapon_name);
  if (engine::Image* picture = name_image_selected.get()) picture->gameObject()->SetActive(false);
  SetText(description_selected, weapon->description);
  if (type_selected) SetTypeLabel(static_cast<int>(weapon->tipoPlayer));
  SetShown(PerksPanel, false);
  for (auto& perk : perks_availables_seleted) SetShown(perk, false);
  if (PanelSkillModificadas* panel = panelskill_selected.get()) {
    panel->CardWithhabilidadesToShow = SkillListOf(weapon->CardLinkedToUnlock);
    panel->CreateBars();
  }
  // Only switches the panel on; the values come from ShowWeaponStats in OpenWeapons or
  // PressWeaponScroll.
  if (WeaponStatsUI* stats = WeaponStatsPanel.get()) stats->gameObject()->SetActive(true);
}

// --- choosing

void SceneEquipmentController::RefreshCharacterCells() {
  for (auto& cell : list_canvasslidercharacters)
    if (canvasui_characterequipo* c = cell.get()) c->UpdateChar(0);
}

void SceneEquipmentController::RefreshWeaponCells() {
  for (auto& cell : list_canvassliderweapons)
    if (canvasui_weaponequipo* c = cell.get()) c->UpdateChar();
}

void SceneEquipmentController::PressCharacterScroll(const DataCharacter* chracterpressed) {
  if (!chracterpressed) return;
  engine::Debug::Log("Press :" + chracterpressed->name);
  // A press that arrives during a drag belongs to the drag and must not change the choice.
  if (isDragging) return;
  engine::Debug::Log("Press Accepted!:" + chracterpressed->name);
  // Pressing the character already shown would only replay the effect and rebuild the same view.
  if (chracterpressed->id == actualIndexPlayer_selected) return;
  // Stored before anything else is updated, because the cells and the delayed calls work from this
  // id.
  actualIndexPlayer_selected = chracterpressed->id;
  SetShown(fx_changeline_selected, true);
  checkIfCanPressSelectCharacter(chracterpressed);
  if (PanelSkillModificadas* panel = panelskill_selected.get()) {
    // Off and on again, so that whatever the panel does on becoming active runs for the new
    // choice.
    panel->gameObject()->SetActive(false);
    panel->gameObject()->SetActive(true);
  }
  // The updates are spread out: model at 0.1 s, its weapon at 0.15 s, texts at 0.16 s. Invoke
  // takes method names as strings, the same ones describe registers, so a rename has to change
  // both.
  Invoke("Creating_Characters", 0.1f);
  Invoke("Creating_Weapons_forCharacter", 0.15f);
  Invoke("UpdatePanelSkill_Characters", 0.16f);
  RefreshCharacterCells();
  LoadCartas::UpdateHabilidadesGlobales();
}

// Same guards and order as for a character, with the weapon id. The statistics get the pressed
// weapon at once, while model and texts follow after a delay.
void SceneEquipmentController::PressWeaponScroll(const DataWeapon* weaponpressed) {
  if (!weaponpressed) return;
  engine::Debug::Log("Press :" + weaponpressed->weapon_name);
  if (isDragging) return;
  engine::Debug::Log("Press Accepted!:" + weaponpressed->weapon_name);
  if (weaponpressed->id == actualIndexWeapon_selected) return;
  actualIndexWeapon_selected = weaponpressed->id;
  SetShown(fx_changeline_selected, true);
  if (PanelSkillModificadas* panel = panelskill_selected.get()) panel->CreateBars();
  checkIfCanPressSelectWeapon(weaponpressed);
  Invoke("Creating_Weapons", 0.15f);
  Invoke("UpdatePanelSkill_Weapons", 0.16f);
  RefreshWeaponCells();
  LoadCartas::UpdateHabilidadesGlobales();
  if (WeaponStatsUI* stats = WeaponStatsPanel.get()) stats->ShowWeaponStats(weaponpressed);
}

void SceneEquipmentController::checkIfCanPressSelectCharacter(const DataCharacter* pressed) {
  // The equip button is offered for an item that is unlocked and not already equipped in one of
  // the four modes. A null item makes this false.
  bool can = pressed && LoadCartas::CheckIfUnlockCharacter(pressed);
  // can is tested before pressed is read, so a null item is never dereferenced in this loop.
  for (Mode m : kModes)
    if (const DataCharacter* equipped = LoadCartas::SelectedCharacter(m);
        can && equipped && equipped->id == pressed->id)
      can = false;
  SetShown(btn_select_this_character, can);
}

void SceneEquipmentController::checkIfCanPressSelectWeapon(const DataWeapon* pressed) {
  bool can = pressed && LoadCartas::CheckIfUnlockWeapon(pressed);
  for (Mode m : kModes)
    if (const DataWeapon* equipped = LoadCartas::SelectedWeapon(m);
        can && equipped && equipped->id == pressed->id)
      can = false;
  // Weapons share the character button here, because PressSelectCharacterOrWeapon serves both
  // rows.
  SetShown(btn_select_this_character, can);
}

// Closes the action menu of each cell except the given one, so at most that one stays open.
// Passing null closes them all.
void SceneEquipmentController::UnselectAllBtns(const canvasui_characterequipo* btpress) {
  for (auto& cell : list_canvasslidercharacters)
    if (canvasui_characterequipo* c = cell.get(); c && c != btpress) c->CloseChooseAction();
}

void SceneEquipmentController::UnselectAllBtns(const canvasui_weaponequipo* btpress) {
  for (auto& cell : list_canvassliderweapons)
    if (canvasui_weaponequipo* c = cell.get(); c && c != btpress) c->CloseChooseAction();
}

void SceneEquipmentController::ShowCharacterbyIndex(int /*newindex*/) {
  StopAllRoutines();
}

// --- equipping

namespace {
// Returns a reference to the controller's own member, valid as long as the controller lives. The
// default branch covers the assault mode and any value without a case.
const engine::Ref<engine::GameObject>& EquipEffect(const SceneEquipmentController& s, Mode m) {
  switch (m) {
    case Mode::sniper:
      return s.effectfx_team_sniper;
    case Mode::bazooka:
      return s.effectfx_team_bazooka;
    case Mode::hacker:
      return s.effectfx_team_hacker;
    default:
      return s.effectfx_team_assault;
  }
}
}  // namespace

void SceneEquipmentController::PressSelectCharacterOrWeapon() {
  // Hidden before equipping: once the item is equipped there is nothing left to choose until
  // another one is pressed.
  SetShown(btn_select_this_character, false);
  // The visible row decides what is equipped, so one button can serve both.
  if (IsActive(panelSliderWeapons)) {
    if (const DataWeapon* weapon = actual_weapon()) {
      LoadCartas::SetActualWeapon(weapon);
      SetShown(EquipEffect(*this, weapon->tipoPlayer), true);
      // Must follow SetActualWeapon, since the team pictures are read from the equipped items.
      UpdateImages(false);
    }
    // Returns even when no weapon was found, so an open weapon row can never equip a character.
    return;
  }
  if (const DataCharacter* character = selected_character()) {
    LoadCartas::SetActualCharacter(character);
    SetShown(EquipEffect(*this, character->tipoPlayer), true);
    UpdateImages(true);
  }
}

// Serves the button that is for weapons only, so it does not look at which row is open.
void SceneEquipmentController::PressSelectWeapon() {
  SetShown(btn_select_this_weapon, false);
  if (const DataWeapon* weapon = actual_weapon()) {
    LoadCartas::SetActualWeapon(weapon);
    SetShown(EquipEffect(*this, weapon->tipoPlayer), true);
    UpdateImages(false);
  }
}

// Redraws the four team pictures from what is equipped, with characters or weapons according to
// the flag.
void SceneEquipmentController::UpdateImages(bool isTeamCharacters) {
  const engine::Ref<engine::Image>* images[] = {&image_selected_assault, &image_selected_sniper,
                                                &image_selected_bazooka, &image_selected_hacker};
  for (size_t i = 0; i < 4; ++i) {
    engine::Image* image = images[i]->get();
    if (!image) continue;
    // Points at the picture held by the equipped item. It stays null when the mode has nothing
    // equipped, and that slot then keeps its present image.
    DelayedAsset* face = nullptr;
    if (isTeamCharacters) {
      if (const DataCharacter* c = LoadCartas::SelectedCharacter(kModes[i]))
        face = &c->image_face_delayed;
    } else if (const DataWeapon* w = LoadCartas::SelectedWeapon(kModes[i])) {
      face = &w->image_face_delayed;
    }
    if (!face) continue;
    // A face that fails to load also leaves the old image in place.
    if (std::shared_ptr<engine::Sprite> sprite = NaturalSprite(*face)) image->setSprite(sprite);
  }
}

// --- detail popups

void SceneEquipmentController::ShowInfoCard(const DataCharacter* chracterpressed) {
  if (!chracterpressed) return;
  // Recorded before the popup opens, so the interaction counts even for a character without a
  // linked card, for which nothing opens.
  Metricas::AddUIInteraction("character_" + chracterpressed->name,
                             Centinelas::ScreenName(Centinelas::CurrentScreen()), "info");
  ShowDetailCardMissions(chracterpressed->CardLinkedToUnlock);
}

void SceneEquipmentController::ShowInfoCard(const DataWeapon* weaponpressed) {
  if (!weaponpressed) return;
  Metricas::AddUIInteraction("weapon_" + weaponpressed->weapon_name,
                             Centinelas::ScreenName(Centinelas::CurrentScreen()), "info");
  ShowDetailCardMissions(weaponpressed->CardLinkedToUnlock);
}

// Opens the mission details of the card that unlocks an item. Both ShowInfoCard overloads end
// here, and an item without such a card is simply ignored.
void SceneEquipmentController::ShowDetailCardMissions(const DataCard* mycartadata) {
  if (!mycartadata) return;
  engine::Debug::Log("ShowDetailCardMissions: " + mycartadata->name);
  engine::Debug::Log("Detail card info:" + mycartadata->name);
  engine::GameObject* go = CreateFromTemplate(kCardDetail);
  if (CanvasUICardMissionInfo* detail =
          go ? go->GetComponentInChildren<CanvasUICardMissionInfo>(true) : nullptr) {
    // The card is set first because UpdateInfo fills the popup from it.
    detail->mydatacard = mycartadata;
    detail->UpdateInfo();
  }
}

void SceneEquipmentController::showdetail3D(const DataCard* cartalinked) {
  engine::GameObject* go = CreateFromTemplate(kDetail3D);
  if (CanvasUINuevoPersonaje* detail =
          go ? go->GetComponentInChildren<CanvasUINuevoPersonaje>(true) : nullptr) {
    detail->cartalinked = cartalinked;
    detail->show_btn_select = false;
  }
}

void SceneEquipmentController::showdetail3D_assault() {
  if (const DataCharacter* c = selected_character()) showdetail3D(c->CardLinkedToUnlock);
}

void SceneEquipmentController::showdetail3D_sniper() {
  // Both buttons show the character currently chosen, whatever its mode.
  showdetail3D_assault();
}

// --- showing and hiding the panels

void SceneEquipmentController::ShowHidePanels() {
  // Each press flips isshown. The button's text names what the next press will do, so hiding the
  // panels changes it to "SHOW ALL PANELS".
  if (isshown) {
    ++counter;
    SetText(btn_showhidepaneltext, LoadLanguage::gettext("SHOW ALL PANELS"));
    isshown = false;
    SetShown(panelCharacters, false);
    // In weapons mode only the information panel and the row go away. Characters mode also hides
    // the main buttons and the upper bar and starts the pose controls on the current model.
    if (modeOpen == kWeaponsMode) {
      SetShown(panelSliderWeapons, false);
    } else if (modeOpen == kCharactersMode) {
      SetShown(panelSliderCharacters, false);
      if (CharacterPoseControlUI* photo = PhotocallControl.get())
        photo->StartPoseMode(myanimcharacter_actual_menu.get());
      if (CanvasUIUpper* bar = UpperUI.get()) bar->Hide();
      SetShown(MainButtons, false);
    }
    return;
  }
  SetText(btn_showhidepaneltext, LoadLanguage::gettext("HIDE ALL PANELS"));
  // Mirrors the hiding branch: whatever is hidden there for a mode has to be restored here for the
  // same mode.
  isshown = true;
  SetShown(panelCharacters, true);
  if (modeOpen == kWeaponsMode) {
    SetShown(panelSliderWeapons, true);
  } else if (modeOpen == kCharactersMode) {
    SetShown(panelSliderCharacters, true);
    SetShown(MainButtons, true);
    if (CanvasUIUpper* bar = UpperUI.get()) bar->Show();
    if (CharacterPoseControlUI* photo = PhotocallControl.get()) photo->HidePoseMode();
  }
}

// --- leaving

void SceneEquipmentController::OnBack() {
  --counter;
  PressBackButton();
}

void SceneEquipmentController::PressBackButton() {
  const SceneNameLogger* history = SceneNameLogger::_instance.get();
  // Without a history the name is empty, matches neither case below and leads to the main menu.
  const std::string last = history ? history->getlastscene() : std::string();
  // The default for any previous scene other than the two handled below. Screen and scene name are
  // always set as a pair, so navigation and the loaded scene agree.
  Screen screen = Screen::menu;
  std::string scene = "main";
  if (last == "missions") {
    screen = Screen::battleMap;
    scene = "missions";
  } else if (last == "equipo") {
    screen = Screen::teamCards;
    scene = "equipo";
  }
  Centinelas::Navigate(screen);
  Centinelas::LoadSceneAsync(scene, false);
}

void SceneEquipmentController::Press_GotoBlackMarket() {
  // The hook is optional and is called only when one has been set. It goes first so that the
  // loading screen is requested before the scene change.
  if (const auto& show = upperBarServices().showLoadingScreen) show();
  Centinelas::Navigate(Screen::blackMarket);
  Centinelas::LoadScene("market", false);
}

// --- combat level and refresh

void SceneEquipmentController::UpdateLevelCombat() {
  const int level = LoadCartas::ActualLevelCombat();
  // A last level of 0 means none has been shown yet, so opening the screen plays no effect. Going
  // from 12 to 13 plays it and updates the upper bar; 13 again does nothing but rewrite the text.
  if (level != lastcombatlevel && lastcombatlevel != 0) {
    SetShown(fx_increaseCombatlevel, true);
    if (CanvasUIUpper* bar = UpperUI.get()) bar->UpdateValues();
  }
  SetText(levelCombattext, std::to_string(level));
  lastcombatlevel = level;
}

void SceneEquipmentController::UpdatePanelsAndUIChars() {
  // Brought up to date first, so that the cells and bars below read current card data.
  LoadCartas::UpdateCombinedCards();
  // Only the visible row is redrawn; OpenCharacters and OpenWeapons build the other one when it is
  // opened.
  if (IsActive(panelSliderCharacters)) RefreshCharacterCells();
  if (IsActive(panelSliderWeapons)) RefreshWeaponCells();
  if (IsActive(panelCharacters))
    if (PanelSkillModificadas* team = panelskill_equipo.get()) {
      // Recalculated before the list is fetched, so the bars show the present skills.
      LoadCartas::UpdateHabilidadesGlobales();
      const std::vector<const DataCard*>* globals = LoadCartas::habilidades_globales();
      // The panel receives a copy of the list, or an empty one when there is none, so old entries
      // do not stay behind.
      team->CardWithhabilidadesGlobales = globals ? *globals : std::vector<const DataCard*>{};
      team->CreateBars();
    }
}

void SceneEquipmentController::UpgradeCardLevel() {
  SetShown(LevelUpcombatLevel, true);
}

// Registers fields and methods under fixed names. Invoke uses some of these names as strings, so
// changing one here without its callers breaks the delayed updates.
void SceneEquipmentController::describe(engine::TypeBuilder<SceneEquipmentController>& t) {
  using S = SceneEquipmentController;
  t.field("actualIndexPlayer_selected", &S::actualIndexPlayer_selected)
      .field("actualIndexWeapon_selected", &S::actualIndexWeapon_selected)
      .field("HandleBackBt", &S::HandleBackBt)
      .field("MainButtons", &S::MainButtons)
      .field("mainbutton_characters_selected", &S::mainbutton_characters_selected)
      .field("mainbutton_weapons_selected", &S::mainbutton_weapons_selected)
      .field("panelCharacters", &S::panelCharacters)
      .field("panelSliderCharacters", &S::panelSliderCharacters)
      .field("panelSliderWeapons", &S::panelSliderWeapons)
      .field("panelCombatLevel", &S::panelCombatLevel)
      .field("CameraPlayer", &S::CameraPlayer)
      .field("baseplayerRef", &S::baseplayerRef)
      .field("particlesUI", &S::particlesUI)
      .field("particlesBasePlayer", &S::particlesBasePlayer)
      .field("name_selected", &S::name_selected)
      .field("name_image_selected", &S::name_image_selected)
      .field("description_selected", &S::description_selected)
      .field("type_selected", &S::type_selected)
      .field("icon_type_selected", &S::icon_type_selected)
      .field("perks_availables_seleted", &S::perks_availables_seleted)
      .field("PerksPanel", &S::PerksPanel)
      .field("panelskill_selected", &S::panelskill_selected)
      .field("panelskill_equipo", &S::panelskill_equipo)
      .field("fx_changeline_selected", &S::fx_changeline_selected)
      .field("WeaponStatsPanel", &S::WeaponStatsPanel)
      .field("image_selected_assault", &S::image_selected_assault)
      .field("image_selected_sniper", &S::image_selected_sniper)
      .field("image_selected_bazooka", &S::image_selected_bazooka)
      .field("image_selected_hacker", &S::image_selected_hacker)
      .field("effectfx_team_assault", &S::effectfx_team_assault)
      .field("effectfx_team_sniper", &S::effectfx_team_sniper)
      .field("effectfx_team_bazooka", &S::effectfx_team_bazooka)
      .field("effectfx_team_hacker", &S::effectfx_team_hacker)
      .field("btn_select_this_character", &S::btn_select_this_character)
      .field("btn_select_this_weapon", &S::btn_select_this_weapon)
      .field("btn_showhidepanel", &S::btn_showhidepanel)
      .field("btn_showhidepaneltext", &S::btn_showhidepaneltext)
      .field("PhotocallControl", &S::PhotocallControl)
      .field("levelCombattext", &S::levelCombattext)
      .field("fx_increaseCombatlevel", &S::fx_increaseCombatlevel)
      .field("LevelUpcombatLevel", &S::LevelUpcombatLevel)
      .field("btn_characterselector_template", &S::btn_characterselector_template)
      .field("btn_weaponselector_template", &S::btn_weaponselector_template)
      .field("slidercharacterselectortr", &S::slidercharacterselectortr)
      .field("sliderweaponselectortr", &S::sliderweaponselectortr)
      .field("baseplayer_submachine_Ref", &S::baseplayer_submachine_Ref)
      .field("baseweapon_Ref", &S::baseweapon_Ref)
      .field("CameraPlayerCam", &S::CameraPlayerCam)
      .field("DefaultZoom", &S::DefaultZoom)
      .field("MinZoom", &S::MinZoom)
      .field("MaxZoom", &S::MaxZoom)
      .method("OpenCharacters", &S::OpenCharacters)
      .method("OpenWeapons", &S::OpenWeapons)
      .method("PressSelectCharacterOrWeapon", &S::PressSelectCharacterOrWeapon)
      .method("PressSelectWeapon", &S::PressSelectWeapon)
      .method("showdetail3D_assault", &S::showdetail3D_assault)
      .method("showdetail3D_sniper", &S::showdetail3D_sniper)
      .method("Press_GotoBlackMarket", &S::Press_GotoBlackMarket)
      .method("ShowHidePanels", &S::ShowHidePanels)
      .method("UpdateLevelCombat", &S::UpdateLevelCombat)
      .method("UpdatePanelsAndUIChars", &S::UpdatePanelsAndUIChars)
      .method("UpgradeCardLevel", &S::UpgradeCardLevel)
      .method("PressDragCharacterNext", &S::PressDragCharacterNext)
      .method("PressDragCharacterPrevious", &S::PressDragCharacterPrevious)
      .method("PressDragWeaponNext", &S::PressDragWeaponNext)
      .method("PressDragWeaponPrevious", &S::PressDragWeaponPrevious)
      .method("MejoraNivelCharacterNow", &S::MejoraNivelCharacterNow)
      .method("Press_Upgrade_LevelCharacter", &S::Press_Upgrade_LevelCharacter)
      .method("UpdateAllCards", &S::UpdateAllCards)
      .method("ShowNextCharacter", &S::ShowNextCharacter)
      .method("ShowPreviousCharacter", &S::ShowPreviousCharacter)
      .method("EndMejoraNivelCharacterNow", &S::EndMejoraNivelCharacterNow)
      .method("Creating_Characters", &S::Creating_Characters)
      .method("Creating_Weapons_forCharacter", &S::Creating_Weapons_forCharacter)
      .method("Creating_Weapons", &S::Creating_Weapons)
      .method("UpdatePanelSkill_Characters", &S::UpdatePanelSkill_Characters)
      .method("UpdatePanelSkill_Weapons", &S::UpdatePanelSkill_Weapons);
}
ENGINE_TYPE(SceneEquipmentController);
