/*
 * Registers skills and card upgrade levels, nested as the tables hold them: a DataMejora contains
 * DataModifySkill entries, and each entry names a DataHabilidad by id.
 */
#include "core/cards/data_skills.h"

#include "engine/registry/type_builder.h"

void DataHabilidad::describe(engine::TypeBuilder<DataHabilidad>& t) {
  t.field("id", &DataHabilidad::id)
      .field("name", &DataHabilidad::name)
      .field("description", &DataHabilidad::description);
}
ENGINE_TYPE(DataHabilidad);

void DataModifySkill::describe(engine::TypeBuilder<DataModifySkill>& t) {
  // The id is registered under the plain name "habilidadTomodify"; the pointer of that name is
  // left out and is null until resolved.
  t.field("habilidadTomodify", &DataModifySkill::habilidadTomodify_id)
      .field("ValorToModify", &DataModifySkill::ValorToModify);
}
ENGINE_TYPE(DataModifySkill);

void DataMejora::describe(engine::TypeBuilder<DataMejora>& t) {
  // The position of an entry in a card's nivelesMejora is its level, so no level number is
  // registered here.
  t.field("NumCartasNecesarias", &DataMejora::NumCartasNecesarias)
      .field("MoneyNecesario", &DataMejora::MoneyNecesario)
      .field("OroNecesario", &DataMejora::OroNecesario)
      .field("TiempoMejora", &DataMejora::TiempoMejora)
      .field("NivelCombate", &DataMejora::NivelCombate)
      .field("SkillModificadas", &DataMejora::SkillModificadas);
}
ENGINE_TYPE(DataMejora);

void DataHabilidades::describe(engine::TypeBuilder<DataHabilidades>& t) {
  t.field("Habilidades", &DataHabilidades::Habilidades);
}
ENGINE_TYPE(DataHabilidades);
