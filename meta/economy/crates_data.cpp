/*
 * Registers the nested crate types field by field: a CratesData holds crates, a crate its cards,
 * and a card its alternatives. Each string is the name its member is registered under, so renaming
 * a member does not by itself change that name.
 */
#include "meta/economy/crates_data.h"

#include "engine/registry/type_builder.h"

void CrateCardData::describe(engine::TypeBuilder<CrateCardData>& t) {
  t.field("categories", &CrateCardData::categories)
      .field("oddity", &CrateCardData::oddity)
      .field("num_value_min", &CrateCardData::num_value_min)
      .field("num_value_max", &CrateCardData::num_value_max);
}
ENGINE_TYPE(CrateCardData);

void CrateCardList::describe(engine::TypeBuilder<CrateCardList>& t) {
  t.field("cartas_probables", &CrateCardList::cartas_probables);
}
ENGINE_TYPE(CrateCardList);

void CrateData::describe(engine::TypeBuilder<CrateData>& t) {
  t.field("crateName", &CrateData::crateName).field("cartas", &CrateData::cartas);
}
ENGINE_TYPE(CrateData);

void CratesData::describe(engine::TypeBuilder<CratesData>& t) {
  t.field("Crates", &CratesData::Crates);
}
ENGINE_TYPE(CratesData);
