/*
 * Shows the card in cartalinked as either a character or a weapon, and can make it the player's
 * selection. Start attaches to the upper bar and calls GetUnlockable, which picks the kind and
 * hands over to create_character or create_weapon. These instantiate the menu models and keep the
 * data records whose assets OnDestroy later unloads. The opener must set the card and the button
 * flags before Start, because they are not read again afterwards. Closing goes back to the reward
 * screen if there is one, otherwise on to the current mission's next step.
 */
#include "meta/cards/canvas_ui_nuevo_personaje.h"

#include <string>

#include "core/cards/data_card.h"
#include "core/cards/data_character.h"
#include "core/cards/data_weapon.h"
#include "core/cards/load_cartas.h"
#include "core/load_language.h"
#include "core/text_format.h"
#include "core/texture_sprite_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/math/random.h"
#include "engine/registry/type_builder.h"
#include "engine/resources/text_asset.h"
#include "engine/scene/template_asset.h"
#include "engine/ui/graphic.h"
#include "meta/cards/barra_ui_skill_modified.h"
#include "meta/cards/weapon_stats_ui.h"
#include "missions/runtime/mission.h"
#include "ui/canvasuiinicio_card.h"
#include "ui/menu_models/anim_character_menu.h"
#include "ui/upper_bar/canvas_ui_upper.h"

namespace {

using Mode = mode_player;
// Indexed by the player mode's number, so the order must match that of mode_player.
constexpr const char* kStyleKeys[] = {"Assault", "Sniper", "Demolition", "Hacker"};

void SetShown(const engine::Ref<engine::GameObject>& obj, bool on) {
  if (engine::GameObject* go = obj.get()) go->SetActive(on);
}
void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
  if (engine::Text* t = text.get()) t->text = value;
}
void SetTextShown(const engine::Ref<engine::Text>& text, bool on) {
  if (engine::Text* t = text.get()) t->gameObject()->SetActive(on);
}

// Gives null when the asset does not load or has no root, so callers must check the result. The
// loaded asset stays with the DelayedAsset until OnDestroy unloads it.
engine::GameObject* InstantiateMenuModel(DelayedAsset& model, engine::Transform* parent) {
  std::shared_ptr<engine::Template> tmpl = model.LoadAsset<engine::Template>();
  if (!tmpl || !tmpl->root()) return nullptr;
  return engine::Instantiate(tmpl->root(), parent);
}

}  // namespace

void CanvasUINuevoPersonaje::Start() {
  _instance = this;
  // In test mode the character at position idtest in the list, not the one with that id, supplies
  // the card. An index out of range leaves cartalinked as it was.
  if (isTest)
    if (const DataCharacters* characters = LoadCartas::mycharacters();
        characters && idtest >= 0 && idtest < static_cast<int>(characters->characterslist.size()))
      cartalinked = characters->characterslist[static_cast<size_t>(idtest)].CardLinkedToUnlock;
  upperui = CanvasUIUpper::instance();
  mycardinfo = engine::FindObjectOfType<canvasuiinicio_card>();
  if (CanvasUIUpper* bar = upperui.get()) {
    // The presence of a canvasuiinicio_card in the scene decides how the bar behaves: with one,
    // this screen takes the back button; without one, the bar is disabled until OnDestroy enables
    // it again.
    if (mycardinfo)
      bar->show_backButton(this, true);
    else
      bar->temporalDisabled(true);
  }
  // Done before GetUnlockable, which returns early without a usable card, so the button follows
  // its flag in that case too.
  SetShown(btn_continue, show_btn_continue);
  GetUnlockable();
}

// Only stores values and redraws nothing, so it has an effect on the display only if called before
// Start.
void CanvasUINuevoPersonaje::ShowCardDetail(const DataCard* card) {
  cartalinked = card;
  show_btn_continue = false;
  show_btn_select = false;
}

void CanvasUINuevoPersonaje::GetUnlockable() {
  const DataCard* card = cartalinked;
  if (!card || (!card->character_owned && !card->weapon_owned)) return;
  int id = 0;
  // A card that owns both a character and a weapon is shown as the character.
  if (card->character_owned) {
    isCharacter = true;
    mydatacharacter = card->character_owned;
    id = mydatacharacter->id;
  } else {
    isCharacter = false;
    mydataweapon = card->weapon_owned;
    id = mydataweapon->id;
  }
  // Levels count from 0 in the data and from 1 on screen: level 0 reads "1".
  SetText(actualranktext, std::to_string(LoadCartas::LevelCard(card) + 1));
  if (isCharacter)
    create_character(id);
  else
    create_weapon(id);
  // The flag alone is not enough: one of the two records must also have an id above 4, so 5
  // qualifies and 4 does not.
  const bool offer = show_btn_select && ((mydatacharacter && mydatacharacter->id > 4) ||
                                         (mydataweapon && mydataweapon->id > 4));
  SetShown(btn_select_obj, offer);
  if (offer) {
    SetShown(select_no_obj, true);
    SetShown(select_yes_obj, false);
  }
}

// Icon and text are bounded separately: a mode without an icon lights none, and a mode outside 0
// to 3 falls back to the first style key. Icons are only switched on, which suits a screen that is
// built once.
void CanvasUINuevoPersonaje::ShowModeIcon(int mode) {
  if (mode >= 0 && mode < static_cast<int>(typemissions_icon.size()))
    SetShown(typemissions_icon[static_cast<size_t>(mode)], true);
  SetText(combatstyle_text, LoadLanguage::gettext(kStyleKeys[mode >= 0 && mode < 4 ? mode : 0]));
}

void CanvasUINuevoPersonaje::create_character(int idnewchar) {
  const DataCharacter* character = LoadCartas::GetActualCharacterDatabyId(idnewchar);
  if (character) {
    if (engine::GameObject* model =
            InstantiateMenuModel(character->formenus_prefab_delayed, refPosCharacter.get())) {
      obj_char = model;
      engine::Transform* tr = model->transform();
      tr->setLocalPosition(engine::Vector3());
      tr->setLocalScale(engine::Vector3(0.7f, 0.7f, 0.7f));
      tr->setLocalEulerAngles(engine::Vector3(0, -221, 0));
      anim_character = model->GetComponent<AnimCharacterMenu>();
    }
    // The text is written but kept hidden as a fallback. It appears when there is no image widget
    // or the name picture gives no sprite.
    SetText(name_text, character->name);
    SetTextShown(name_text, false);
    if (engine::Image* picture = name_image.get()) {
      picture->gameObject()->SetActive(true);
      std::shared_ptr<engine::TextAsset> asset =
          character->image_naming.LoadAsset<engine::TextAsset>();
      std::shared_ptr<engine::Sprite> sprite =
          asset ? TextureSpriteManager::GetSpriteFromAsset(asset, 0, 0) : nullptr;
      if (sprite) {
        picture->setSprite(sprite);
      } else {
        picture->gameObject()->SetActive(false);
        SetTextShown(name_text, true);
      }
    } else {
      SetTextShown(name_text, true);
    }
    // Refreshed before SelectedWeapon is read below.
    LoadCartas::UpdateActualWeaponsDatabyMode();
    const int mode = static_cast<int>(character->tipoPlayer);
    ShowModeIcon(mode);
    // For a character this field holds the weapon in its hand. SelectThis therefore tests the
    // character first, and OnDestroy unloads the weapon's model as well.
    mydataweapon = LoadCartas::SelectedWeapon(character->tipoPlayer);
    AnimCharacterMenu* menu = anim_character.get();
    if (menu) {
      if (menu->canRunOnMenu) menu->SetSpeed(1);
      engine::Transform* grip = menu->HandWeaponReference.get();
      engine::GameObject* weapon =
          mydataweapon ? InstantiateMenuModel(mydataweapon->formenus_prefab_delayed, nullptr)
                       : nullptr;
      if (weapon) {
        obj_weapon = weapon;
        // The weapon is aligned with the grip in world space and then attached to it. The offset
        // that follows is local to the grip, so it must come after SetParent; with no offset for
        // this character, the alignment stands.
        if (grip) {
          weapon->transform()->SetPositionAndRotation(grip->position(), grip->rotation());
          weapon->transform()->SetParent(grip, true);
        }
        weapon->transform()->setLocalScale(engine::Vector3(1, 1, 1));
        if (const DataWeapon::offsetbyCharacter* offset = mydataweapon->OffsetFor(character->id)) {
          weapon->transform()->setLocalPosition(offset->detailmenu_pos);
          weapon->transform()->setLocalEulerAngles(offset->detailmenu_ros);
        }
        menu->UpdateWeaponHandReference(weapon);
      }
    }
  }
  // The skill rows of the card's first level: a row per change, placed by its index in the list.
  engine::GameObject* tmpl = skilltemplate.get();
  if (tmpl && cartalinked && !cartalinked->nivelesMejora.empty()) {
    const auto& mods = cartalinked->nivelesMejora.front().SkillModificadas;
    const engine::Vector3 origin = tmpl->transform()->localPosition();
    const int sibling = tmpl->transform()->GetSiblingIndex();
    for (size_t k = 0; k < mods.size(); ++k) {
      const DataModifySkill& mod = mods[k];
      // A multiplier of 1 changes nothing and gets no row. k still advances, so its place stays
      // empty: the entry at index 2 sits at (10, -86) from the template whether or not index 1 was
      // skipped.
      if (mod.ValorToModify == 1) continue;
      engine::GameObject* row = engine::Instantiate(tmpl, tmpl->transform()->parent());
      // Each row goes directly behind the template, so later rows come before earlier ones in
      // sibling order.
      row->transform()->SetSiblingIndex(sibling + 1);
      row->transform()->setLocalScale(engine::Vector3(1, 1, 1));
      const float fk = static_cast<float>(k);
      row->transform()->setLocalPosition(
          origin + engine::Vector3(kSkillRowStepX * fk, kSkillRowStepY * fk, 0));
      row->SetActive(true);
      if (barraUISkillModified* bar = row->GetComponent<barraUISkillModified>()) {
        // The multiplier is shown as its distance from 1, and the second format section drops the
        // minus sign: 1.2 gives "20%" and 0.85 gives "15%".
        const std::string text = TextFormat::Format("{0:0%;#%}", mod.ValorToModify - 1);
        bar->UpdateBarActualMax(mod.habilidadTomodify ? mod.habilidadTomodify->name : std::string(),
                                mod.ValorToModify, text, text, true);
      }
    }
  }
  if (WeaponStatsUI* stats = WeaponStats.get()) stats->gameObject()->SetActive(false);
  // Hidden only now, after the rows have been cloned from it.
  SetShown(skilltemplate, false);
  SetShown(perkAvailable_template, false);
  // The method is passed by name, so a rename must also change this string, the one in
  // RandomBulletGenerador and the entry in describe.
  Invoke("RandomBulletGenerador", engine::Random::Range(0.1f, 0.5f));
}

void CanvasUINuevoPersonaje::create_weapon(int idweapon) {
  const DataWeapon* weapon = LoadCartas::GetActualWeaponDatabyId(idweapon);
  if (weapon) {
    engine::GameObject* model =
        InstantiateMenuModel(weapon->formenus_prefab_delayed, refPosWeapon.get());
    SetText(name_text, weapon->weapon_name);
    SetTextShown(name_text, true);
    if (engine::Image* picture = name_image.get()) picture->gameObject()->SetActive(false);
    ShowModeIcon(static_cast<int>(weapon->modeplayer));
    if (model) {
      obj_weapon = model;
      // The weapon's own rotation is added to a base turn of 220 around Y: an offset of 10 there
      // gives 230.
      model->transform()->setLocalPosition(weapon->offsetMenuPosition);
      model->transform()->setLocalEulerAngles(engine::Vector3(0, 220, 0) +
                                              weapon->offsetMenuRotation);
    }
    if (WeaponStatsUI* stats = WeaponStats.get()) {
      stats->gameObject()->SetActive(true);
      stats->ShowWeaponStats(weapon);
    }
  }
  // Hides the template's parent and with it the whole block, whereas a character screen hides only
  // the template.
  if (engine::GameObject* perk = perkAvailable_template.get())
    if (engine::Transform* parent = perk->transform()->parent())
      parent->gameObject()->SetActive(false);
  SetShown(skilltemplate, false);
}

// Each call adds one bullet within 2 units of the parent's origin, tilted by at most half a degree
// from the template, then schedules the next call. The chain goes on even without a template.
void CanvasUINuevoPersonaje::RandomBulletGenerador() {
  if (engine::GameObject* tmpl = bulletrandomtemplate.get()) {
    engine::GameObject* bullet = engine::Instantiate(tmpl, tmpl->transform()->parent());
    bullet->transform()->setLocalScale(engine::Vector3(1, 1, 1));
    bullet->transform()->setLocalPosition(engine::Random::insideUnitSphere() * 2.0f);
    bullet->transform()->setLocalEulerAngles(tmpl->transform()->localEulerAngles() +
                                             engine::Random::insideUnitSphere() * 0.5f);
    bullet->SetActive(true);
  }
  Invoke("RandomBulletGenerador", engine::Random::Range(0.2f, 2.75f));
}

void CanvasUINuevoPersonaje::SelectThis() {
  if (mydatacharacter)
    LoadCartas::SetActualCharacter(mydatacharacter);
  else if (mydataweapon)
    LoadCartas::SetActualWeapon(mydataweapon);
  else
    return;
  SetShown(select_no_obj, false);
  SetShown(select_yes_obj, true);
}

// The reward screen is copied to a local and the member cleared before the object is destroyed, so
// the code after Destroy no longer uses any member.
void CanvasUINuevoPersonaje::CloseThisWindow() {
  ICardRewardScreen* screen = myuirecompensa.get();
  myuirecompensa = nullptr;
  engine::Destroy(gameObject());
  if (screen)
    screen->PressContinue();
  else if (IMission* mission = IMission::Current())
    mission->LoadNextMission();
}

void CanvasUINuevoPersonaje::PressBackButton() {
  engine::Destroy(gameObject());
}

void CanvasUINuevoPersonaje::OnBack() {
  --counter;
  PressBackButton();
}

void CanvasUINuevoPersonaje::OnDestroy() {
  // If another instance has taken over _instance in its Start, this one leaves the bar and the
  // assets alone, so it cannot undo what the newer screen set up.
  if (_instance.get() != this) return;
  _instance = nullptr;
  if (CanvasUIUpper* bar = upperui.get(); bar && EnableUpperUIOnDestroy)
    bar->temporalDisabled(false);
  if (isCharacter && mydatacharacter) mydatacharacter->formenus_prefab_delayed.UnloadAsset();
  // Not tied to isCharacter, because a character screen loads its weapon's model too.
  if (mydataweapon) mydataweapon->formenus_prefab_delayed.UnloadAsset();
}

void CanvasUINuevoPersonaje::describe(engine::TypeBuilder<CanvasUINuevoPersonaje>& t) {
  using C = CanvasUINuevoPersonaje;
  t.field("show_btn_select", &C::show_btn_select)
      .field("show_btn_continue", &C::show_btn_continue)
      .field("EnableUpperUIOnDestroy", &C::EnableUpperUIOnDestroy)
      .field("isTest", &C::isTest)
      .field("idtest", &C::idtest)
      .field("btn_continue", &C::btn_continue)
      .field("btn_select_obj", &C::btn_select_obj)
      .field("select_no_obj", &C::select_no_obj)
      .field("select_yes_obj", &C::select_yes_obj)
      .field("refPosCharacter", &C::refPosCharacter)
      .field("refPosWeapon", &C::refPosWeapon)
      .field("name_text", &C::name_text)
      .field("name_image", &C::name_image)
      .field("combatstyle_text", &C::combatstyle_text)
      .field("actualranktext", &C::actualranktext)
      .field("typemissions_icon", &C::typemissions_icon)
      .field("skilltemplate", &C::skilltemplate)
      .field("perkAvailable_template", &C::perkAvailable_template)
      .field("bulletrandomtemplate", &C::bulletrandomtemplate)
      .field("WeaponStats", &C::WeaponStats)
      .method("SelectThis", &C::SelectThis)
      .method("CloseThisWindow", &C::CloseThisWindow)
      .method("PressBackButton", &C::PressBackButton)
      .method("RandomBulletGenerador", &C::RandomBulletGenerador);
}
ENGINE_TYPE(CanvasUINuevoPersonaje);
