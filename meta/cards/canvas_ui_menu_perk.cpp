/*
 * Builds the perk rows by cloning a template row and filling each clone from a perk record, the
 * saved charge and the characters held by LoadCartas. CanvasUIMenuPerk::Start drives the layout:
 * it registers with the upper bar, refreshes the character data, then clones and fills row after
 * row. Fill leaves in the row a link to the screen and the perk's card, and PressBtn follows the
 * two to open the detail. Nothing here refills a row after Start, so a charge that changes later
 * does not reach rows already built.
 */
#include "meta/cards/canvas_ui_menu_perk.h"

#include "core/cards/data_character.h"
#include "core/cards/data_perks.h"
#include "core/cards/load_cartas.h"
#include "core/centinelas.h"
#include "core/load_language.h"
#include "core/saved_data.h"
#include "core/texture_sprite_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/log/debug.h"
#include "engine/registry/type_builder.h"
#include "engine/resources/resources.h"
#include "engine/resources/text_asset.h"
#include "engine/scene/template_asset.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text_case.h"
#include "meta/cards/canvas_ui_card_mission_info.h"
#include "meta/cards/perk_card_game_ui.h"
#include "services/analytics/metricas.h"
#include "ui/upper_bar/canvas_ui_upper.h"

namespace {

using Colour = Centinelas::enumcolores;

// These helpers skip a reference that yields null, so a row lacking one widget still gets the
// others filled in.
void Paint(const engine::Ref<engine::Image>& image, const engine::Color& c) {
  if (engine::Image* i = image.get()) i->color = c;
}
void Paint(const engine::Ref<engine::Text>& text, const engine::Color& c) {
  if (engine::Text* t = text.get()) t->color = c;
}
void Write(const engine::Ref<engine::Text>& text, const std::string& value) {
  if (engine::Text* t = text.get()) t->text = value;
}
// Only switches objects on. Fill never hides the group of the other state, so it relies on the
// template row having both obj_oks and obj_NOoks switched off.
void ShowAll(const std::vector<engine::Ref<engine::GameObject>>& objects) {
  for (const auto& o : objects)
    if (engine::GameObject* go = o.get()) go->SetActive(true);
}

}  // namespace

// --- a row ---

void CanvasUIMenuPerk_item::Fill(CanvasUIMenuPerk& screen, const DataPerk& perk) {
  // The charge is a fraction on the same scale as MinporcentajeToApply, kept under a key made from
  // the perk's id: perk 7 reads "perkvalue7".
  const float charge = SavedData::LoadFloat("perkvalue" + std::to_string(perk.id), 0);
  const float minimum = perk.MinporcentajeToApply;
  Write(title, engine::ToUpperCase(LoadLanguage::gettext(perk.name)));
  // The description is shown as stored; a text key among them is looked up.
  Write(description, LoadLanguage::gettext(perk.description));
  Write(valor, PerkChargePercent(charge) + perk.sufijo);
  // Reaching the minimum exactly is enough: with a minimum of 0.25, a charge of 0.25 goes green
  // and 0.24 goes red. valor and consejo are recoloured only in the red branch; in the green one
  // they keep the template's colours.
  if (charge >= minimum) {
    Write(consejo, LoadLanguage::gettext(perk.consejo_pre));
    ShowAll(obj_oks);
    const engine::Color green = Centinelas::palette(Colour::verde_radiactivo);
    Paint(barra, green);
    Paint(LineMin_image, green);
    Paint(chargelevel, green);
    Paint(battery1, green);
    Paint(battery2, green);
  } else {
    // Two separately translated pieces surround the number, so each translation has to read well
    // with the percentage between them.
    Write(consejo, LoadLanguage::gettext("Reach at least") + " <color=#F99292FF>" +
                       PerkChargePercent(minimum) + "</color> " +
                       LoadLanguage::gettext("to activate"));
    const engine::Color red = Centinelas::palette(Colour::rojo);
    Paint(valor, red);
    Paint(consejo, red);
    ShowAll(obj_NOoks);
    Paint(barra, red);
    Paint(LineMin_image, red);
    Paint(chargelevel, red);
    Paint(battery1, red);
    Paint(battery2, red);
    if (engine::GameObject* heading = consejotitle.get()) heading->SetActive(false);
  }
  if (engine::Image* image = imagebg.get())
    if (auto asset = perk.image_jpg_texture.LoadAsset<engine::TextAsset>())
      image->setSprite(TextureSpriteManager::GetSpriteFromAsset(asset));
  if (engine::Image* bar = barra.get()) bar->setFillAmount(charge);
  // The marker is interpolated between the two ends: a minimum of 0.25 gives three quarters of
  // refMin's position plus one quarter of refMax's. These are local positions, so the three
  // transforms need a common frame for the marker to line up with the bar.
  engine::Transform* from = refMin.get();
  engine::Transform* to = refMax.get();
  if (engine::Transform* marker = LineMin.get(); marker && from && to)
    marker->setLocalPosition(from->localPosition() * (1 - minimum) + to->localPosition() * minimum);
  Write(characteravailablestext, CanvasUIMenuPerk::CharactersAvailableText(perk));
  // Kept for PressBtn. The card is a plain pointer the row does not own, so the card data must
  // outlive the row.
  mydatacard = perk.card_linked;
  mymenuperks = &screen;
}

void CanvasUIMenuPerk_item::PressBtn() {
  if (CanvasUIMenuPerk* screen = mymenuperks.get()) screen->ShowDetailCardMissions(mydatacard);
}

// --- the pop-up ---

std::string CanvasUIMenuPerk::CharactersAvailableText(const DataPerk& perk) {
  std::string names;
  const DataCharacters* characters = LoadCartas::mycharacters();
  if (characters) {
    const mode_player modes[] = {mode_player::submachinegun, mode_player::sniper,
                                 mode_player::bazooka, mode_player::hacker};
    // Iterates by reference on purpose of the address test below: a copy of the character would
    // never equal the selected one.
    for (const DataCharacter& c : characters->characterslist) {
      bool selected = false;
      for (mode_player m : modes) selected = selected || LoadCartas::SelectedCharacter(m) == &c;
      bool hasPerk = false;
      for (const DataPerk* p : c.perkability_available)
        hasPerk = hasPerk || (p && p->id == perk.id);
      // All three conditions must hold: selected in one of the four modes, perk in its list, and
      // unlocked.
      if (!selected || !hasPerk || !LoadCartas::CheckIfUnlockCharacter(&c)) continue;
      if (!names.empty()) names += ", ";
      names += "<color=#CAE9F5FF>" + LoadLanguage::gettext(c.name) + "</color>";
    }
  }
  return LoadLanguage::gettext("Available in:") + "\n" + names;
}

void CanvasUIMenuPerk::Start() {
  if (!UpperUI) UpperUI = CanvasUIUpper::instance();
  if (CanvasUIUpper* bar = UpperUI.get()) bar->show_backButton(this, true);
  // Comes before the rows are filled, because their availability text reads the selected
  // characters.
  LoadCartas::UpdateActualCharacterDatabyMode();
  engine::GameObject* row = template_perks.get();
  const DataPerks* perks = LoadCartas::myperks();
  if (row && perks) {
    engine::Transform* parent = row->transform()->parent();
    const engine::Vector3 origin = row->transform()->localPosition();
    for (size_t i = 0; i < perks->perkslist.size(); ++i) {
      engine::GameObject* go = engine::Instantiate(row, parent);
      // Offsets are counted from the template's own position: with distancebet at 300, row 0
      // covers the template and row 2 sits 600 to its right.
      go->transform()->setLocalPosition(origin +
                                        engine::Vector3(static_cast<float>(i) * distancebet, 0, 0));
      go->transform()->setLocalScale(engine::Vector3(1, 1, 1));
      listperks.emplace_back(go);
      if (auto* item = go->GetComponent<CanvasUIMenuPerk_item>()) {
        item->Fill(*this, perks->perkslist[i]);
        listperks_items.emplace_back(item);
      }
    }
  }
  // Hidden only after the loop, as nothing above switches the clones on.
  if (row) row->SetActive(false);
}

// A null card is logged with an empty name, so the interaction is recorded as just "perk_".
void CanvasUIMenuPerk::ShowDetailCardMissions(const DataCard* mycartadata) {
  const std::string name = mycartadata ? mycartadata->name : std::string();
  Metricas::AddUIInteraction("perk_" + name, Centinelas::ScreenName(Centinelas::CurrentScreen()),
                             "info");
  engine::Debug::Log("ShowDetailCardMissions: " + name);
  engine::Debug::Log("Detail card info:" + name);
  auto tmpl = engine::Resources::Load<engine::Template>(kCardDetailTemplate);
  engine::GameObject* go = tmpl && tmpl->root() ? engine::Instantiate(tmpl->root()) : nullptr;
  auto* detail = go ? go->GetComponent<CanvasUICardMissionInfo>() : nullptr;
  if (!detail) return;
  // The card has to be set first, since UpdateInfo takes no argument.
  detail->mydatacard = mycartadata;
  detail->UpdateInfo();
}

void CanvasUIMenuPerk::OnBack() {
  --counter;
  PressBackButton();
}

// Shared by the back key, through OnBack, and by the method registered in describe. It only
// deactivates the object, so the rows stay in listperks.
void CanvasUIMenuPerk::PressBackButton() {
  gameObject()->SetActive(false);
}

void CanvasUIMenuPerk_item::describe(engine::TypeBuilder<CanvasUIMenuPerk_item>& t) {
  using C = CanvasUIMenuPerk_item;
  t.field("mymenuperks", &C::mymenuperks)
      .field("title", &C::title)
      .field("description", &C::description)
      .field("valor", &C::valor)
      .field("consejo", &C::consejo)
      .field("chargelevel", &C::chargelevel)
      .field("characteravailablestext", &C::characteravailablestext)
      .field("imagebg", &C::imagebg)
      .field("barra", &C::barra)
      .field("LineMin_image", &C::LineMin_image)
      .field("battery1", &C::battery1)
      .field("battery2", &C::battery2)
      .field("refMin", &C::refMin)
      .field("refMax", &C::refMax)
      .field("LineMin", &C::LineMin)
      .field("obj_oks", &C::obj_oks)
      .field("obj_NOoks", &C::obj_NOoks)
      .field("consejotitle", &C::consejotitle)
      .method("PressBtn", &C::PressBtn);
}
ENGINE_TYPE(CanvasUIMenuPerk_item);

void CanvasUIMenuPerk::describe(engine::TypeBuilder<CanvasUIMenuPerk>& t) {
  using C = CanvasUIMenuPerk;
  t.field("UpperUI", &C::UpperUI)
      .field("template_perks", &C::template_perks)
      .field("distancebet", &C::distancebet)
      .method("PressBackButton", &C::PressBackButton);
}
ENGINE_TYPE(CanvasUIMenuPerk);
