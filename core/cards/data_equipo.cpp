/*
 * Registers the team's name and its two skill card lists, which go to the id vectors.
 */
#include "core/cards/data_equipo.h"

#include "engine/registry/type_builder.h"

void DataEquipo::describe(engine::TypeBuilder<DataEquipo>& t) {
  t.field("name", &DataEquipo::name)
      .field("habilidades_ataque", &DataEquipo::habilidades_ataque_ids)
      .field("habilidades_defensa", &DataEquipo::habilidades_defensa_ids);
}
ENGINE_TYPE(DataEquipo);
