/*
 * Shows one reward card of the briefing as a small tile and opens its details when pressed. Fill
 * stores the card, draws its picture and texts, and for skill cards past a rank threshold turns on
 * an upgrade hint. The shown state of that hint is then shared: Update counts its remaining time
 * down only while it is visible, and a press goes to the equipment scene instead of the detail
 * popup. Fill therefore has to come first, and the card it receives must outlive the tile's use of
 * it.
 */
#include "ui/canvasuiinicio_card.h"

#include <string>

#include <fmt/format.h>

#include "core/cards/combined_data_cards.h"
#include "core/cards/data_card.h"
#include "core/cards/load_cartas.h"
#include "core/centinelas.h"
#include "core/convert_time.h"
#include "core/load_language.h"
#include "core/saved_data.h"
#include "core/texture_sprite_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/log/debug.h"
#include "engine/registry/type_builder.h"
#include "engine/resources/resources.h"
#include "engine/resources/text_asset.h"
#include "engine/scene/template_asset.h"
#include "engine/ui/graphic.h"
#include "services/analytics/metricas.h"
#include "ui/menu_links.h"

namespace {

void Show(const engine::Ref<engine::GameObject>& obj, bool on) {
  if (engine::GameObject* o = obj.get()) o->SetActive(on);
}
bool Shown(const engine::Ref<engine::GameObject>& obj) {
  const engine::GameObject* o = obj.get();
  return o && o->activeSelf();
}

// Null for any category not listed, in which case Fill leaves the type label unchanged.
const char* TypeKey(DataCard::_categoria c) {
  switch (c) {
    case DataCard::_categoria::carta_habilidad:
      return "SKILL";
    case DataCard::_categoria::carta_personaje:
      return "CHARACTER";
    case DataCard::_categoria::carta_weapon:
      return "WEAPON";
    case DataCard::_categoria::carta_temporal:
      return "PERK";
    case DataCard::_categoria::carta_rara:
      return "RARE";
    default:
      return nullptr;
  }
}

}  // namespace

void canvasuiinicio_card::Fill(const DataCard* card) {
  // Stored before the null test, so a null card clears the reference and PressMoreInfo will not
  // open details of an earlier one; the visuals are left as they were.
  mycard = card;
  if (!card) return;
  if (engine::Image* picture = card_image.get()) {
    picture->preserveAspect = false;
    picture->setSprite(TextureSpriteManager::GetSpriteFromAsset(
        card->minicard_jpg_texture_delayed.LoadAsset<engine::TextAsset>(), kPictureWidth,
        kPictureHeight));
  }
  if (engine::Text* name = cardname_text.get())
    name->text = card->weapon_owned || card->character_owned ? card->name
                                                             : LoadLanguage::gettext(card->name);
  // Both hints start hidden because the code below only ever turns them on, and a reused tile
  // could otherwise keep the last card's hint.
  Show(morecardtoupgrade, false);
  Show(availablecardtoupgrade, false);
  if (SavedData::LoadInt("rankpoints", 0) > kHintRankPoints &&
      card->categoria == DataCard::_categoria::carta_habilidad) {
    const std::optional<CombinedDataCards> record = LoadCartas::GetCombinedDataCard(card);
    int64_t timeleft = 0;
    // A running countdown takes precedence over the card counts, so those are looked at only when
    // this returns false.
    if (LoadCartas::UpdateTimeCountdownOro(card, timeleft)) {
      timelefttoupgrade = timeleft;
      Show(availablecardtoupgrade, true);
      // Writes the text at once, since Update first rewrites it only when its one-second timer
      // runs out.
      ShowReceiveNow();
    } else if (record && record->num_cards_needed_thislevel > 0) {
      // The test for a need above 0 guards this division, and the casts keep it from being cut to
      // whole numbers.
      const float ratio = static_cast<float>(record->num_cards_actual_thislevel) /
                          static_cast<float>(record->num_cards_needed_thislevel);
      const int missing = record->num_cards_needed_thislevel - record->num_cards_actual_thislevel;
      // Both limits must hold. With 7 of 10 cards the ratio is 0.7 and 3 are missing, so the hint
      // shows; with 40 of 50 the ratio is 0.8 but 10 are missing, so it does not.
      if (ratio >= 0.6f && ratio < 1 && missing <= 5) {
        Show(morecardtoupgrade, true);
        if (engine::Text* t = morecardtoupgrade_text.get())
          t->text = fmt::format(fmt::runtime(LoadLanguage::gettext("Only {0} more to upgrade!")),
                                missing);
      } else if (ratio >= 1) {
        Show(availablecardtoupgrade, true);
        if (engine::Text* t = availablecardtoupgrade_txt.get())
          t->text = LoadLanguage::gettext("Press to upgrade now!");
      }
    }
  }
  if (const char* key = TypeKey(card->categoria))
    if (engine::Text* type = tipocard_text.get()) type->text = LoadLanguage::gettext(key);
  Show(countermaxObj, false);
}

void canvasuiinicio_card::ShowReceiveNow() {
  engine::Text* t = availablecardtoupgrade_txt.get();
  if (!t) return;
  t->text = LoadLanguage::gettext("RECEIVE NOW");
  // At 0 the time line is left out and only the call to collect remains.
  if (timelefttoupgrade >= 1)
    t->text += "\n" + ConvertTime::convertLongToTimeString(timelefttoupgrade);
}

void canvasuiinicio_card::Update() {
  // Ends the ticking once the count reaches 0, and does no work for tiles without a visible hint.
  if (timelefttoupgrade <= 0 || !Shown(availablecardtoupgrade)) return;
  timeleftfloat -= engine::Time::deltaTime();
  if (timeleftfloat > 0) return;
  // Frame times add up to about a second before the count drops by one, so the text is rebuilt
  // once a second rather than every frame.
  timeleftfloat = 1;
  --timelefttoupgrade;
  ShowReceiveNow();
}

void canvasuiinicio_card::PressMoreInfo() {
  // Tested before the card, so an upgrade hint leads to the equipment scene and no detail popup
  // opens.
  if (Shown(availablecardtoupgrade)) {
    OpenEquipo();
    return;
  }
  if (!mycard) return;
  Metricas::AddUIInteraction("skill_" + mycard->name,
                             Centinelas::ScreenName(Centinelas::CurrentScreen()), "info");
  const char* popup = nullptr;
  // Perk cards have no popup, but the press has already been recorded above.
  if (mycard->categoria == DataCard::_categoria::carta_temporal) return;
  popup = mycard->categoria == DataCard::_categoria::carta_personaje ? kCharacterPopup : kCardPopup;
  auto tmpl = engine::Resources::Load<engine::Template>(popup);
  engine::GameObject* go = tmpl && tmpl->root() ? engine::Instantiate(tmpl->root()) : nullptr;
  ICardDetailPopup* detail = go ? go->GetComponent<ICardDetailPopup>() : nullptr;
  // Covers a template that did not load, one without a root and one lacking the popup component.
  // In the last case the instance already exists and is destroyed, so that it does not stay on
  // screen.
  if (!detail) {
    engine::Debug::LogWarning(std::string("no card detail popup '") + popup + "'");
    if (go) engine::Destroy(go);
    return;
  }
  detail->ShowCardDetail(mycard);
}

void canvasuiinicio_card::OpenEquipo() {
  // The loading screen service is optional. The scene change follows 0.31 seconds later in either
  // case, through a method named by string.
  if (const auto& show = menuServices().showLoadingScreen) show(true);
  Invoke("OpenEquipo_step2", 0.31f);
}

void canvasuiinicio_card::OpenEquipo_step2() {
  // The target screen is recorded before the scene load is requested.
  Centinelas::Navigate(Centinelas::SCREENS::teamCards);
  Centinelas::LoadSceneAsync("equipo", false);
}

void canvasuiinicio_card::describe(engine::TypeBuilder<canvasuiinicio_card>& t) {
  using C = canvasuiinicio_card;
  // These strings are the names by which the fields and methods are registered, so a renamed
  // member must keep its string or every user of that name must change too.
  t.field("cardname_text", &C::cardname_text)
      .field("tipocard_text", &C::tipocard_text)
      .field("card_image", &C::card_image)
      .field("morecardtoupgrade", &C::morecardtoupgrade)
      .field("morecardtoupgrade_text", &C::morecardtoupgrade_text)
      .field("availablecardtoupgrade", &C::availablecardtoupgrade)
      .field("availablecardtoupgrade_txt", &C::availablecardtoupgrade_txt)
      .field("countermaxObj", &C::countermaxObj)
      .method("PressMoreInfo", &C::PressMoreInfo)
      .method("OpenEquipo", &C::OpenEquipo)
      .method("OpenEquipo_step2", &C::OpenEquipo_step2);
}
ENGINE_TYPE(canvasuiinicio_card);
