/*
 * Draws the character and weapon cells of the equipment screen and passes their gestures on to it.
 * State flows one way: a cell's UpdateChar looks up its item and hands the result to the shared
 * Refresh. Input flows the other way: the base class interprets presses and drags, and the derived
 * cells forward them to SceneEquipmentController with their own item. Refresh also sets isunlock,
 * which later presses on a character cell rely on. Two smaller widgets, a round character button
 * and a row of stars, stand beside the cells.
 */
#include "meta/cards/equipment_cells.h"

#include <cstdio>
#include <string>

#include "core/cards/data_card.h"
#include "core/cards/data_character.h"
#include "core/cards/data_weapon.h"
#include "core/cards/load_cartas.h"
#include "core/saved_data.h"
#include "core/texture_sprite_manager.h"
#include "engine/core/game_object.h"
#include "engine/registry/type_builder.h"
#include "engine/resources/text_asset.h"
#include "engine/ui/graphic.h"
#include "meta/cards/scene_equipment_controller.h"

namespace {

void SetShown(const engine::Ref<engine::GameObject>& obj, bool on) {
  if (engine::GameObject* go = obj.get()) go->SetActive(on);
}
void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
  if (engine::Text* t = text.get()) t->text = value;
}

}  // namespace

// The first number is the progress within the current level, not a lifetime total. Seven cards
// held out of 20 give "7/20", and a card without a record counts as 0.
std::string EquipmentCell::CountText(const DataCard* card, int numCardsToUnlock) {
  const std::optional<CombinedDataCards> record = LoadCartas::GetCombinedDataCard(card);
  const int held = record ? record->num_cards_actual_thislevel : 0;
  return std::to_string(held) + "/" + std::to_string(numCardsToUnlock);
}

// If the asset or the sprite cannot be had, the picture already on the cell stays.
void EquipmentCell::SetFace(DelayedAsset& face) {
  std::shared_ptr<engine::TextAsset> asset = face.LoadAsset<engine::TextAsset>();
  if (!asset) return;
  std::shared_ptr<engine::Sprite> sprite =
      TextureSpriteManager::GetSpriteFromAsset(asset, kFaceWidth, kFaceHeight);
  if (!sprite) return;
  if (engine::Image* image = imagecharacter.get()) image->setSprite(sprite);
}

// The last two flags carry the difference between the cells. A character cell passes false for
// both: its count is cleared once unlocked, and it shows the selection mark only when unlocked. A
// weapon cell passes true for both, so it leaves the old text alone and can be marked while still
// locked.
void EquipmentCell::Refresh(const DataCard* card, int numCardsToUnlock, int tipoPlayer,
                            bool unlocked, bool isShown, bool keepTextWhenUnlocked,
                            bool selectedEvenLocked) {
  isunlock = unlocked;
  const std::string count = CountText(card, numCardsToUnlock);
  SetShown(Lock, !isunlock);
  if (!isunlock)
    SetText(cardstounlocktext, count);
  else if (!keepTextWhenUnlocked)
    SetText(cardstounlocktext, std::string());
  // Only the cell of the item on show writes to the unlock panel; the others leave its text and
  // visibility untouched.
  if (isShown) {
    SetText(cardstounlocktext_infounlock, count);
    SetShown(panel_infounlock, !isunlock);
  }
  // objhideUnLock lists what an unlocked cell hides, objhideLock what a locked one hides.
  for (auto& o : isunlock ? objhideUnLock : objhideLock) SetShown(o, false);
  // Types 1 to 3 select the icon with the same index and anything else falls back to icon 0: type
  // 2 shows icon_type[2], type 7 shows icon_type[0].
  const int icon = tipoPlayer >= 1 && tipoPlayer <= 3 ? tipoPlayer : 0;
  for (size_t i = 0; i < icon_type.size(); ++i) SetShown(icon_type[i], static_cast<int>(i) == icon);
  SetShown(selectedobj, isShown && (isunlock || selectedEvenLocked));
  // A cell without a marker object stops before SetCharacterOrWeaponUnlocked, so that call is made
  // only where the marker was really switched on.
  if (card && newunlock_obj && LoadCartas::isNewCharacterOrWeaponUnlocked(card)) {
    SetShown(newunlock_obj, true);
    LoadCartas::SetCharacterOrWeaponUnlocked(card);
  }
}

void EquipmentCell::PressThis() {
  SceneEquipmentController* screen = mycontroller.get();
  // Keeps a click that arrives during a drag of the row from selecting the cell under the finger.
  if (screen && screen->isDragging) return;
  // The whole parent chain counts here: a marker that is on but sits under a hidden parent does
  // not divert the press to the details.
  if (engine::GameObject* upgrade = upgradeavailable_obj.get();
      upgrade && upgrade->activeInHierarchy()) {
    ShowMoreInfo();
    return;
  }
  SelectThis();
  // The casts only choose the overload for the kind of cell, so a new kind derived from
  // EquipmentCell needs its own branch here.
  if (screen) {
    if (auto* c = dynamic_cast<canvasui_characterequipo*>(this))
      screen->UnselectAllBtns(c);
    else if (auto* w = dynamic_cast<canvasui_weaponequipo*>(this))
      screen->UnselectAllBtns(w);
  }
}

void EquipmentCell::CloseChooseAction() {
  SetShown(ChooseActionObj, false);
}

// Start and end of a drag use the same screen calls for both kinds of cell; only the movement in
// between differs, through DragRow.
void EquipmentCell::OnBeginDrag(engine::PointerEventData& /*eventData*/) {
  if (SceneEquipmentController* screen = mycontroller.get()) screen->StartDragSliderCharacter();
}
void EquipmentCell::OnDrag(engine::PointerEventData& data) {
  lastDragDelta_ = data.delta.x;
  DragRow(data.delta.x);
}
void EquipmentCell::OnEndDrag(engine::PointerEventData& data) {
  // The release itself carries no motion: the row glides on from the drag's last step.
  const float delta = data.delta.x != 0 ? data.delta.x : lastDragDelta_;
  // If the last movement was 12 and the release reports 0, the screen receives 12. The reset keeps
  // the next drag from inheriting that value when it ends without moving.
  lastDragDelta_ = 0;
  if (SceneEquipmentController* screen = mycontroller.get()) screen->StopDragSliderCharacter(delta);
}

// --- the character cell

void canvasui_characterequipo::UpdateChar(float delayimage) {
  if (!mycharacter) return;
  // Only the face waits for the delay and needs an active cell; lock, count, icon and selection
  // are refreshed at once in either case.
  if (gameObject()->activeInHierarchy()) StartRoutine(UpdateImage(delayimage));
  const SceneEquipmentController* screen = mycontroller.get();
  const bool shown = screen && screen->actualIndexPlayer_selected == mycharacter->id;
  Refresh(mycharacter->CardLinkedToUnlock, mycharacter->numCardsToUnlock,
          static_cast<int>(mycharacter->tipoPlayer),
          LoadCartas::CheckIfUnlockCharacter(mycharacter), shown, false, false);
}

engine::Routine<> canvasui_characterequipo::UpdateImage(float delayimage) {
  co_await engine::WaitSeconds(delayimage);
  // Checked again because the cell may have lost its character during the wait.
  if (mycharacter) SetFace(mycharacter->image_face_delayed);
}

void canvasui_characterequipo::SelectThis() {
  if (SceneEquipmentController* screen = mycontroller.get())
    screen->PressCharacterScroll(mycharacter);
}
void canvasui_characterequipo::ShowMoreInfo() {
  if (SceneEquipmentController* screen = mycontroller.get()) screen->ShowInfoCard(mycharacter);
  CloseChooseAction();
}
void canvasui_characterequipo::ShowInfoCard() {
  // Depends on isunlock from the latest Refresh, so a locked character shows nothing here.
  // ShowMoreInfo has no such condition, and neither has the weapon cell's version.
  if (SceneEquipmentController* screen = mycontroller.get(); screen && isunlock)
    screen->ShowInfoCard(mycharacter);
}
void canvasui_characterequipo::DragRow(float delta) {
  if (SceneEquipmentController* screen = mycontroller.get()) screen->DragSliderCharacter(delta);
}

// --- the weapon cell

void canvasui_weaponequipo::UpdateChar() {
  if (!myweapon) return;
  // Set at once, without the delay and the active check of the character cell.
  SetFace(myweapon->image_face_delayed);
  const SceneEquipmentController* screen = mycontroller.get();
  const bool shown = screen && screen->actualIndexWeapon_selected == myweapon->id;
  Refresh(myweapon->CardLinkedToUnlock, myweapon->numCardsToUnlock,
          static_cast<int>(myweapon->tipoPlayer), LoadCartas::CheckIfUnlockWeapon(myweapon), shown,
          true, true);
}

void canvasui_weaponequipo::SelectThis() {
  if (SceneEquipmentController* screen = mycontroller.get()) screen->PressWeaponScroll(myweapon);
}
void canvasui_weaponequipo::ShowMoreInfo() {
  if (SceneEquipmentController* screen = mycontroller.get()) screen->ShowInfoCard(myweapon);
  CloseChooseAction();
}
void canvasui_weaponequipo::ShowInfoCard() {
  if (SceneEquipmentController* screen = mycontroller.get()) screen->ShowInfoCard(myweapon);
}
void canvasui_weaponequipo::DragRow(float delta) {
  if (SceneEquipmentController* screen = mycontroller.get()) screen->DragSliderWeapon(delta);
}

void EquipmentCell::describe(engine::TypeBuilder<EquipmentCell>& t) {
  using C = EquipmentCell;
  // Registered once for both cells: a pointer to a virtual member still calls the override of the
  // actual object, so the derived classes add nothing but their base.
  t.field("mycontroller", &C::mycontroller)
      .field("imagecharacter", &C::imagecharacter)
      .field("Lock", &C::Lock)
      .field("objhideLock", &C::objhideLock)
      .field("objhideUnLock", &C::objhideUnLock)
      .field("cardstounlocktext", &C::cardstounlocktext)
      .field("cardstounlocktext_infounlock", &C::cardstounlocktext_infounlock)
      .field("panel_infounlock", &C::panel_infounlock)
      .field("selectedobj", &C::selectedobj)
      .field("newunlock_obj", &C::newunlock_obj)
      .field("upgradeavailable_obj", &C::upgradeavailable_obj)
      .field("ChooseActionObj", &C::ChooseActionObj)
      .field("icon_type", &C::icon_type)
      .method("PressThis", &C::PressThis)
      .method("ShowMoreInfo", &C::ShowMoreInfo)
      .method("ShowInfoCard", &C::ShowInfoCard)
      .method("CloseChooseAction", &C::CloseChooseAction);
}
ENGINE_TYPE(EquipmentCell);

void canvasui_characterequipo::describe(engine::TypeBuilder<canvasui_characterequipo>& t) {
  t.base<EquipmentCell>();
}
ENGINE_TYPE(canvasui_characterequipo);

void canvasui_weaponequipo::describe(engine::TypeBuilder<canvasui_weaponequipo>& t) {
  t.base<EquipmentCell>();
}
ENGINE_TYPE(canvasui_weaponequipo);

// --- the small circular character button

void btn_Equipo_miniselect::Start() {
  // The search through the scene is only a fallback for a button whose controller was not
  // assigned; likewise the character is looked up by id only when none is set.
  if (!EquipmentController)
    EquipmentController = engine::FindObjectOfType<SceneEquipmentController>();
  if (!characterdata && characterId)
    characterdata = LoadCartas::GetActualCharacterDatabyId(characterId);
  // Polls ten times a second, starting at once, so an unlock made elsewhere appears without any
  // notification.
  InvokeRepeating("UpdateIcon", 0, 0.1f);
}

void btn_Equipo_miniselect::UpdateIcon() {
  if (!EquipmentController || !characterdata) return;
  is_character_unlocked = SavedData::VAR_GET_BOOL_CHARACTERID_IS_UNLOCKED(characterdata->id);
  SetShown(circle_locked, !is_character_unlocked);
  SetShown(circle_bg, is_character_unlocked);
  // Only ever takes the selection ring away from a locked character; showing it on an unlocked one
  // is not decided here.
  if (!is_character_unlocked) SetShown(circle_select, false);
}

void btn_Equipo_miniselect::SelectThisCharacter() {
  // Passes the position in the list, which is separate from the character id used for the unlock
  // check.
  if (SceneEquipmentController* screen = EquipmentController.get())
    screen->ShowCharacterbyIndex(indexListCharacter);
}

void btn_Equipo_miniselect::describe(engine::TypeBuilder<btn_Equipo_miniselect>& t) {
  using B = btn_Equipo_miniselect;
  t.field("EquipmentController", &B::EquipmentController)
      .field("indexListCharacter", &B::indexListCharacter)
      .field("characterId", &B::characterId)
      .field("circle_bg", &B::circle_bg)
      .field("circle_select", &B::circle_select)
      .field("circle_locked", &B::circle_locked)
      .method("UpdateIcon", &B::UpdateIcon)
      .method("SelectThisCharacter", &B::SelectThisCharacter);
}
ENGINE_TYPE(btn_Equipo_miniselect);

void uicharacterstarslevel::UpdateLevel(int newlevel) {
  // Lights the first newlevel stars: with five stars, level 3 lights indexes 0 to 2, and a level
  // above five lights them all. The cast keeps the comparison signed, so a negative level lights
  // none.
  for (size_t i = 0; i < starsOK.size(); ++i) SetShown(starsOK[i], static_cast<int>(i) < newlevel);
}

void uicharacterstarslevel::describe(engine::TypeBuilder<uicharacterstarslevel>& t) {
  t.field("starsOK", &uicharacterstarslevel::starsOK);
}
ENGINE_TYPE(uicharacterstarslevel);
