/*
 * Checks card enum values, picks a card's upgrade level and registers the card fields under their
 * table names. Both IsValid overloads take a value of the enum type that may still hold a number
 * with no enumerator. The describe functions register references to characters, weapons and perks
 * as ids; the matching pointers are not registered and stay null until they are resolved.
 */
#include "core/cards/data_card.h"

#include <algorithm>

#include "engine/registry/type_builder.h"

// The categories run from 0 to 5 without a gap, so a range test is enough. A category added after
// carta_otras needs the upper bound raised, or it is refused here.
bool DataCard::IsValid(_categoria c) {
  int v = static_cast<int>(c);
  return v >= 0 && v <= 5;
}

// Rarities have gaps (0 to 4, 991 to 993, 9910 to 9913, 9917), so each one is listed: 5 or 9914
// falls through to false. A new rarity must be added here and to the names in describe.
bool DataCard::IsValid(_tiposrareza r) {
  switch (r) {
    case _tiposrareza::gris:
    case _tiposrareza::azul:
    case _tiposrareza::dorada:
    case _tiposrareza::morada:
    case _tiposrareza::roja:
    case _tiposrareza::money:
    case _tiposrareza::gold:
    case _tiposrareza::cups:
    case _tiposrareza::energy:
    case _tiposrareza::tickets:
    case _tiposrareza::vip:
    case _tiposrareza::boosts:
    case _tiposrareza::eventtickets:
      return true;
  }
  return false;
}

const DataMejora* DataCard::LevelAt(int level) const {
  // This must come before the clamp: with no levels the upper bound would be -1, below the lower
  // one, which std::clamp does not allow.
  if (nivelesMejora.empty()) return nullptr;
  // With three levels, 7 gives index 2 and -1 gives index 0. The returned pointer refers into
  // nivelesMejora and lasts only until that vector is changed.
  int i = std::clamp(level, 0, static_cast<int>(nivelesMejora.size()) - 1);
  return &nivelesMejora[static_cast<size_t>(i)];
}

void DataCard::describe(engine::TypeBuilder<DataCard>& t) {
  using C = _categoria;
  using R = _tiposrareza;
  engine::enum_names<C>({{"carta_habilidad", int(C::carta_habilidad)},
                         {"carta_personaje", int(C::carta_personaje)},
                         {"carta_weapon", int(C::carta_weapon)},
                         {"carta_temporal", int(C::carta_temporal)},
                         {"carta_rara", int(C::carta_rara)},
                         {"carta_otras", int(C::carta_otras)}});
  engine::enum_names<R>({{"gris", int(R::gris)},
                         {"azul", int(R::azul)},
                         {"dorada", int(R::dorada)},
                         {"morada", int(R::morada)},
                         {"roja", int(R::roja)},
                         {"money", int(R::money)},
                         {"gold", int(R::gold)},
                         {"cups", int(R::cups)},
                         {"energy", int(R::energy)},
                         {"tickets", int(R::tickets)},
                         {"vip", int(R::vip)},
                         {"boosts", int(R::boosts)},
                         {"eventtickets", int(R::eventtickets)}});
  // Names and members differ for references: "character_owned" fills character_owned_id, not the
  // pointer called character_owned.
  t.field("id", &DataCard::id)
      .field("name", &DataCard::name)
      .field("description", &DataCard::description)
      .field("categoria", &DataCard::categoria)
      .field("rareza", &DataCard::rareza)
      .field("porcentajeAparicion", &DataCard::porcentajeAparicion)
      .field("min_ranks_points_to_show_in_crates", &DataCard::min_ranks_points_to_show_in_crates)
      .field("card_jpg_texture_delayed", &DataCard::card_jpg_texture_delayed)
      .field("card_jpg_texture_line_delayed", &DataCard::card_jpg_texture_line_delayed)
      .field("minicard_jpg_texture_delayed", &DataCard::minicard_jpg_texture_delayed)
      .field("showaditionalprefab", &DataCard::showaditionalprefab)
      .field("character_owned", &DataCard::character_owned_id)
      .field("weapon_owned", &DataCard::weapon_owned_id)
      .field("perkability", &DataCard::perkability_id)
      .field("perkability_valueToApply", &DataCard::perkability_valueToApply)
      .field("duration_powerup", &DataCard::duration_powerup)
      .field("nivelesMejora", &DataCard::nivelesMejora);
}
ENGINE_TYPE(DataCard);

void DataCards::describe(engine::TypeBuilder<DataCards>& t) {
  t.field("cards", &DataCards::cards);
}
ENGINE_TYPE(DataCards);
