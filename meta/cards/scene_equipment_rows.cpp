// The moving side of the team screen: the two rows of cells as endless rings that glide after a
// drag, the models of the shown character (holding its mode's weapon) and weapon, and the finger
// turn and pinch zoom of the model.

#include <algorithm>
#include <cmath>
#include <string>

#include "core/cards/data_character.h"
#include "core/cards/data_weapon.h"
#include "core/cards/load_cartas.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/gestures.h"
#include "engine/math/mathf.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/scene/template_asset.h"
#include "meta/cards/equipment_cells.h"
#include "meta/cards/scene_equipment_controller.h"
#include "ui/menu_models/anim_character_menu.h"

namespace {

// Screen pixels to centimetres of the screen.
float Centimetres(float pixels) {
  // A screen that reports no density (0 dpi) gets its pixels back unconverted, which avoids a
  // division by zero. At 254 dpi, 100 pixels come out as 1 centimetre.
  const float dpi = engine::Screen::dpi();
  return dpi > 0 ? pixels / dpi * 2.54f : pixels;
}

// Yields null when the asset does not load or has no root object, so callers test the result
// before storing it. The old reference then stays in place.
engine::GameObject* InstantiateMenuModel(DelayedAsset& model, engine::Transform* parent) {
  std::shared_ptr<engine::Template> tmpl = model.LoadAsset<engine::Template>();
  if (!tmpl || !tmpl->root()) return nullptr;
  return engine::Instantiate(tmpl->root(), parent);
}

// The reference is kept and only the object is switched off. An empty reference is ignored.
void Hide(engine::Ref<engine::GameObject>& obj) {
  if (engine::GameObject* go = obj.get()) go->SetActive(false);
}

}  // namespace

// --- rows

engine::Routine<> SceneEquipmentController::Creating_sliderCharacterSelector() {
  // The row is built once. Later calls end here and keep the cells with the positions and sibling
  // order they have reached by then.
  if (!btn_list_slidercharacters.empty()) co_return;
  btn_list_slidercharacters.clear();
  list_canvasslidercharacters.clear();
  engine::GameObject* tmpl = btn_characterselector_template.get();
  const DataCharacters* characters = LoadCartas::mycharacters();
  if (!tmpl || !characters) co_return;
  const engine::Vector3 origin = tmpl->transform()->localPosition();
  for (size_t i = 0; i < characters->characterslist.size(); ++i) {
    engine::GameObject* go = engine::Instantiate(tmpl, slidercharacterselectortr.get());
    // Named by the item, so that a cell can be found by its path.
    go->setName(tmpl->name() + "_" + std::to_string(characters->characterslist[i].id));
    btn_list_slidercharacters.emplace_back(go);
    // Cell i stands i steps to the right of the template, so the third cell (i = 2) is at origin +
    // 292.
    go->transform()->setLocalPosition(origin +
                                      engine::Vector3(kCellStep * static_cast<float>(i), 0, 0));
    go->transform()->setLocalScale(engine::Vector3(1, 1, 1));
    if (auto* cell = go->GetComponent<canvasui_characterequipo>()) {
      // The cell receives the address of an element inside characterslist, so that list must not
      // be reallocated or reordered while the cells exist.
      cell->mycharacter = &characters->characterslist[i];
      cell->mycontroller = this;
      cell->UpdateChar(static_cast<float>(i) * 0.01f);
      list_canvasslidercharacters.emplace_back(cell);
    }
  }
  // Although hidden, the template is still needed: MoveRow measures its wrap limits from the
  // template's position.
  tmpl->SetActive(false);
}

void SceneEquipmentController::Creating_sliderWeaponsSelector() {
  if (!btn_list_sliderweapons.empty()) return;
  btn_list_sliderweapons.clear();
  list_canvassliderweapons.clear();
  engine::GameObject* tmpl = btn_weaponselector_template.get();
  const DataWeapons* weapons = LoadCartas::myweapons();
  if (!tmpl || !weapons) return;
  const engine::Vector3 origin = tmpl->transform()->localPosition();
  for (size_t i = 0; i < weapons->weaponslist.size(); ++i) {
    engine::GameObject* go = engine::Instantiate(tmpl, sliderweaponselectortr.get());
    go->setName(tmpl->name() + "_" + std::to_string(weapons->weaponslist[i].id));
    btn_list_sliderweapons.emplace_back(go);
    go->transform()->setLocalPosition(origin +
                                      engine::Vector3(kCellStep * static_cast<float>(i), 0, 0));
    go->transform()->setLocalScale(engine::Vector3(1, 1, 1));
    if (auto* cell = go->GetComponent<canvasui_weaponequipo>()) {
      cell->myweapon = &weapons->weaponslist[i];
      cell->mycontroller = this;
      cell->UpdateChar();
      list_canvassliderweapons.emplace_back(cell);
    }
  }
  tmpl->SetActive(false);
}

// Moves one row by one step and then carries at most one cell round to the other end. Both rows
// share deltaslidertarget, and a row whose panel is inactive returns before touching it, so the
// hidden row does not use up the visible row's glide.
void SceneEquipmentController::MoveRow(bool characters, float deltaslide) {
  const engine::GameObject* panel =
      characters ? panelSliderCharacters.get() : panelSliderWeapons.get();
  if (!panel || !panel->activeInHierarchy() || !DragActivated) return;
  // Without a drag the argument is ignored and the step is the previous one eased towards zero.
  // With a frame of 0.02 s the factor is 0.06, so a step of 10 becomes 9.4.
  if (!isDragging)
    deltaslide = engine::Mathf::Lerp(deltaslidertarget, 0, engine::Time::deltaTime() * 3);
  deltaslidertarget = deltaslide;
  auto& cells = characters ? btn_list_slidercharacters : btn_list_sliderweapons;
  const engine::GameObject* tmpl =
      characters ? btn_characterselector_template.get() : btn_weaponselector_template.get();
  engine::Transform* first = nullptr;
  engine::Transform* last = nullptr;
  for (auto& ref : cells) {
    engine::GameObject* go = ref.get();
    if (!go) continue;
    engine::Transform* tr = go->transform();
    tr->setLocalPosition(tr->localPosition() + engine::Vector3(deltaslidertarget, 0, 0));
    const engine::Transform* parent = tr->parent();
    // The ends are found by sibling order because the cell vector keeps its creation order, while
    // each wrap changes which cell stands leftmost.
    const int index = tr->GetSiblingIndex();
    if (index == 0) first = tr;
    if (parent && index == parent->childCount() - 1) last = tr;
  }
  if (!first || !last || !tmpl) return;
  const float origin = tmpl->transform()->localPosition().x;
  const float x = first->localPosition().x;
  if (x < origin - kWrapLeft) {
    // The cell lands one step beyond the last one, which keeps the spacing at 146. Its sibling
    // index has to change with its position, or the next call would take the wrong cells for the
    // ends.
    first->setLocalPosition(last->localPosition() + engine::Vector3(kCellStep, 0, 0));
    first->SetAsLastSibling();
  } else if (x > origin - kWrapRight) {
    // In a freshly built row the first cell stands on the origin, already past this limit, so a
    // first small step brings the last cell round to 146 units left of it.
    last->setLocalPosition(first->localPosition() - engine::Vector3(kCellStep, 0, 0));
    last->SetAsFirstSibling();
  }
}

void SceneEquipmentController::DragSliderCharacter(float deltaslide) {
  MoveRow(true, deltaslide);
}
void SceneEquipmentController::DragSliderWeapon(float deltaslide) {
  MoveRow(false, deltaslide);
}

// The step given at release becomes the starting speed of the glide, which Update then carries on
// frame by frame.
void SceneEquipmentController::StopDragSliderCharacter(float deltaslide) {
  deltaslidertarget = deltaslide;
  isDragging = false;
}

// Raising isDragging makes MoveRow take the step of 15 as given. Clearing it afterwards leaves
// that step in deltaslidertarget, so the press continues as a glide: 14.1 on the next frame of
// 0.02 s, then about 13.3.
void SceneEquipmentController::PressDragCharacterNext() {
  isDragging = true;
  DragSliderCharacter(-kButtonStep);
  isDragging = false;
}
void SceneEquipmentController::PressDragCharacterPrevious() {
  isDragging = true;
  DragSliderCharacter(kButtonStep);
  isDragging = false;
}
void SceneEquipmentController::PressDragWeaponNext() {
  isDragging = true;
  DragSliderWeapon(-kButtonStep);
  isDragging = false;
}
void SceneEquipmentController::PressDragWeaponPrevious() {
  isDragging = true;
  DragSliderWeapon(kButtonStep);
  isDragging = false;
}

void SceneEquipmentController::ForceCenterSliderCharacter() {
  if (!panelSliderCharacters || !panelSliderCharacters->activeInHierarchy()) return;
  isDragging = true;
  // Each pass measures the shown character's cell again, because a wrap may have moved it and
  // MoveRow wraps only one cell per call. Without such a move the cell goes to x = 0, 5, 10, 15
  // and 20, and the last step of 5 stays behind as a short glide. If no cell has the id, the step
  // is 0.
  for (int pass = 0; pass < 5; ++pass) {
    float step = 0;
    for (auto& ref : list_canvasslidercharacters)
      if (const canvasui_characterequipo* cell = ref.get();
          cell && cell->mycharacter && cell->mycharacter->id == actualIndexPlayer_selected)
        step = 5.0f * static_cast<float>(pass) - cell->transform()->localPosition().x;
    DragSliderCharacter(step);
  }
  isDragging = false;
}

void SceneEquipmentController::ForceCenterSliderWeapon() {
  if (!panelSliderWeapons || !panelSliderWeapons->activeInHierarchy()) return;
  isDragging = true;
  for (int pass = 0; pass < 5; ++pass) {
    float step = 0;
    for (auto& ref : list_canvassliderweapons)
      if (const canvasui_weaponequipo* cell = ref.get();
          cell && cell->myweapon && cell->myweapon->id == actualIndexWeapon_selected)
        step = 5.0f * static_cast<float>(pass) - cell->transform()->localPosition().x;
    DragSliderWeapon(step);
  }
  isDragging = false;
}

// --- models

void SceneEquipmentController::Creating_Characters() {
  // Hiding comes before the routine starts, since the routine replaces playerobj_selected and a
  // later Hide would switch off the new model.
  Hide(playerobj_selected);
  StartRoutine(CreateCharacterOBJ(0.05f, selected_character()));
}

engine::Routine<> SceneEquipmentController::CreateCharacterOBJ(
    float delaytime, const DataCharacter* charactertocreate) {
  if (charactertocreate) {
    engine::GameObject* model = InstantiateMenuModel(charactertocreate->formenus_prefab_delayed,
                                                     baseplayer_submachine_Ref.get());
    if (model) {
      // CreateWeaponOBJ takes the hand grip from this reference, so the character has to exist
      // before its weapon is created.
      myanimcharacter_actual_menu = model->GetComponent<AnimCharacterMenu>();
      playerobj_selected = model;
      model->transform()->setLocalPosition(engine::Vector3());
      model->transform()->setLocalEulerAngles(engine::Vector3(0, 120, 0));
    }
  }
  // The wait comes after the model is made, so the delay does not postpone the model; it only
  // prolongs the routine.
  co_await engine::WaitSeconds(delaytime);
}

void SceneEquipmentController::Creating_Weapons_forCharacter() {
  // The weapon equipped for the character's mode becomes the shown weapon, replacing one picked in
  // the weapon row. With nothing equipped for that mode the previous id stays.
  if (const DataCharacter* character = selected_character())
    if (const DataWeapon* weapon = LoadCartas::SelectedWeapon(character->tipoPlayer))
      actualIndexWeapon_selected = weapon->id;
  Hide(weaponobj_actual);
  StartRoutine(CreateWeaponOBJ(0.1f, actual_weapon(), false));
}

void SceneEquipmentController::Creating_Weapons() {
  Hide(playerobj_selected);
  Hide(weaponobj_actual);
  StartRoutine(CreateWeaponOBJ(0.1f, actual_weapon(), true));
}

engine::Routine<> SceneEquipmentController::CreateWeaponOBJ(float delaytime,
                                                            const DataWeapon* weapontocreate,
                                                            bool sinpersonaje) {
  if (weapontocreate) {
    if (sinpersonaje) {
      engine::GameObject* model =
          InstantiateMenuModel(weapontocreate->formenus_prefab_delayed, baseweapon_Ref.get());
      if (model) {
        weaponobj_actual = model;
        // The weapon's own offsets place it on the base. A menu rotation of (0, 10, 0) gives a
        // starting yaw of 230.
        model->transform()->setLocalPosition(weapontocreate->offsetMenuPosition);
        model->transform()->setLocalEulerAngles(engine::Vector3(0, 220, 0) +
                                                weapontocreate->offsetMenuRotation);
      }
    } else {
      AnimCharacterMenu* character = myanimcharacter_actual_menu.get();
      engine::Transform* grip = character ? character->HandWeaponReference.get() : nullptr;
      engine::GameObject* model =
          InstantiateMenuModel(weapontocreate->formenus_prefab_delayed, nullptr);
      if (model) {
        weaponobj_actual = model;
        // The order matters: the weapon takes the grip's world pose, is attached, and only then
        // receives the character's offset, which is local and therefore relative to the grip.
        // Without an offset it keeps the grip's pose, and without a grip it stays unattached.
        if (grip) {
          model->transform()->SetPositionAndRotation(grip->position(), grip->rotation());
          model->transform()->SetParent(grip, true);
        }
        if (const DataWeapon::offsetbyCharacter* offset =
                weapontocreate->OffsetFor(actualIndexPlayer_selected)) {
          model->transform()->setLocalPosition(offset->menu_pos);
          model->transform()->setLocalEulerAngles(offset->menu_rot);
        }
        if (character) character->UpdateWeaponHandReference(model);
      }
    }
  }
  co_await engine::WaitSeconds(delaytime);
}

// --- gestures and the frame

void SceneEquipmentController::OnFingerMove(const engine::FingerMotion& e) {
  // Row drags and the photo mode hold both set isDragging, so the model does not turn during
  // either.
  if (isDragging || e.phase == engine::GesturePhase::Started) return;
  // The turn is replaced by each update, not summed: a 1 cm move gives 0.5 degrees per frame
  // before easing. When the finger lifts, the last value fades out in Update.
  if (e.phase == engine::GesturePhase::Updated) deltamoving = Centimetres(e.step.x) * 0.5f;
}

void SceneEquipmentController::OnPinch(const engine::PinchGesture& gesture) {
  if (isDragging) return;
  // The previous distance is recovered from the ratio: 220 pixels at a scaleDelta of 1.1 means 200
  // before. At 254 dpi those 20 pixels are 0.2 cm and change actualPinch by -0.1, so spreading the
  // fingers narrows the view and zooms in.
  const float previous = gesture.scaleDelta != 0 ? gesture.distance / gesture.scaleDelta : 0;
  actualPinch += Centimetres(gesture.distance - previous) * -0.5f;
}

void SceneEquipmentController::OnSwipe(const engine::SwipeGesture& /*gesture*/) {}

void SceneEquipmentController::Update() {
  // Easing only approaches zero, so small steps are cut off here to end the glide. From 15, with
  // one row active and frames of 0.02 s, this takes about 81 frames.
  if (std::fabs(deltaslidertarget) < kGlideStop) deltaslidertarget = 0;
  if (!isDragging && deltaslidertarget != 0) {
    DragSliderCharacter(0);
    DragSliderWeapon(0);
  }
  deltamoving = engine::Mathf::Lerp(deltamoving, 0, engine::Time::deltaTime() * 2);
  // In characters mode the weapon turns along with the soldier when it is attached to the grip. In
  // other modes nothing turns, though deltamoving still fades.
  engine::GameObject* turned = modeOpen == kCharactersMode ? playerobj_selected.get()
                               : modeOpen == kWeaponsMode  ? weaponobj_actual.get()
                                                           : nullptr;
  if (turned)
    turned->transform()->setLocalEulerAngles(turned->transform()->localEulerAngles() -
                                             engine::Vector3(0, deltamoving, 0));
  // The field of view is rewritten every frame, so a value set elsewhere does not last. With the
  // defaults, a pinch sum of -10 gives 55, while -30 would give 35 and is held at 45.
  if (engine::Camera* cam = CameraPlayerCam.get())
    cam->fieldOfView = std::max(std::min(DefaultZoom + actualPinch, MaxZoom), MinZoom);
}
