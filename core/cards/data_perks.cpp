/*
 * Registers the fields of a perk and of the table that holds the perks.
 */
#include "core/cards/data_perks.h"

#include "engine/registry/type_builder.h"

void DataPerk::describe(engine::TypeBuilder<DataPerk>& t) {
  // "card_linked" is bound to card_linked_id, since the table holds a number; the pointer
  // card_linked is not registered and stays null until the id is resolved.
  t.field("id", &DataPerk::id)
      .field("name", &DataPerk::name)
      .field("description", &DataPerk::description)
      .field("consejo_pre", &DataPerk::consejo_pre)
      .field("sufijo", &DataPerk::sufijo)
      .field("card_linked", &DataPerk::card_linked_id)
      .field("image_jpg_texture", &DataPerk::image_jpg_texture)
      .field("MinporcentajeToApply", &DataPerk::MinporcentajeToApply)
      .field("tiempoConsumo", &DataPerk::tiempoConsumo)
      .field("isPerkInstantKill", &DataPerk::isPerkInstantKill)
      .field("isPerkGrenade", &DataPerk::isPerkGrenade)
      .field("isPerkSlowMotion", &DataPerk::isPerkSlowMotion);
}
ENGINE_TYPE(DataPerk);

void DataPerks::describe(engine::TypeBuilder<DataPerks>& t) {
  t.field("perkslist", &DataPerks::perkslist);
}
ENGINE_TYPE(DataPerks);
