/*
 * Fills the three labels of a refill tile once, when the tile starts: the kind set in the layout
 * picks the amounts and the text key, and the labels are written from them. Nothing here changes
 * the player's resources or follows them later.
 */
#include "meta/economy/ticketspack_sim_ui.h"

#include <algorithm>
#include <string>

#include "core/centinelas.h"
#include "core/load_language.h"
#include "core/text_format.h"
#include "engine/registry/type_builder.h"
#include "engine/ui/graphic.h"

namespace {
// A label the layout leaves unset is skipped.
void SetLabel(const engine::Ref<engine::Text>& label, const std::string& text) {
  if (engine::Text* t = label.get()) t->SetText(text);
}
}  // namespace

void ticketspack_simUI::Start() {
  int now = 0, maximum = 0, gain = 0, tag = 0;
  const char* key = "TICKETSPACK_REFILL_ENERGY_TAG";
  switch (tipotickets) {
    case _tipotickets::tickets:
      now = Centinelas::player_tickets();
      maximum = Centinelas::player_MAXtickets();
      gain = 5;
      tag = 15;
      key = "TICKETSPACK_REFILL_TICKETS_TAG";
      break;
    case _tipotickets::eventtickets:
      now = Centinelas::player_eventtickets();
      maximum = Centinelas::player_MAXeventtickets();
      gain = 5;
      tag = 10;
      key = "TICKETSPACK_REFILL_EVENTTICKETS_TAG";
      break;
    // Energy, and also a value outside the enum.
    default:
      now = Centinelas::player_energy();
      // A boost can put the cap in force above the base, so the larger is shown.
      maximum = std::max(Centinelas::player_MAXenergy(), Centinelas::player_CurrentMAXenergy());
      gain = 15;
      tag = 30;
      break;
  }
  SetLabel(actual_value, std::to_string(now) + "/" + std::to_string(maximum));
  // The sum is not capped: energy 4 of 10 previews as 19/11.
  SetLabel(destino_value, std::to_string(now + gain) + "/" + std::to_string(maximum + 1));
  SetLabel(description, TextFormat::Format(LoadLanguage::gettext(key), tag));
}

void ticketspack_simUI::describe(engine::TypeBuilder<ticketspack_simUI>& t) {
  // These names are how a layout spells the kinds; their numbers must match the enum.
  engine::enum_names<_tipotickets>({{"energy", 0}, {"tickets", 1}, {"eventtickets", 2}});
  t.field("tipotickets", &ticketspack_simUI::tipotickets)
      .field("actual_value", &ticketspack_simUI::actual_value)
      .field("destino_value", &ticketspack_simUI::destino_value)
      .field("description", &ticketspack_simUI::description)
      .field("incrementoMax", &ticketspack_simUI::incrementoMax);
}
ENGINE_TYPE(ticketspack_simUI);
