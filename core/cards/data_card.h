#pragma once
// Card definitions ("Data/card_list"). A card is a skill, a character, a weapon, a timed perk
// card, a rare card or another kind; its rarity is a colour, or for reward cards the currency it
// grants. References to characters, weapons and perks are ids in the tables, resolved once every
// table is loaded; 0 names nothing.

#include <string>
#include <vector>

#include "core/cards/data_skills.h"
#include "core/delayed_asset.h"

namespace engine {
template <class T>
class TypeBuilder;
}
class DataCharacter;
class DataWeapon;
class DataPerk;

class DataCard {
 public:
  enum class _categoria {
    carta_habilidad = 0,
    carta_personaje = 1,
    carta_weapon = 2,
    carta_temporal = 3,
    carta_rara = 4,
    carta_otras = 5,
  };
  enum class _tiposrareza {
    gris = 0,
    azul = 1,
    dorada = 2,
    morada = 3,
    roja = 4,
    money = 991,
    gold = 992,
    cups = 993,
    energy = 9910,
    tickets = 9911,
    vip = 9912,
    boosts = 9913,
    eventtickets = 9917,
  };
  static bool IsValid(_categoria c);
  static bool IsValid(_tiposrareza r);

  int id = 0;
  std::string name;         // text key
  std::string description;  // text key
  _categoria categoria = _categoria::carta_habilidad;
  _tiposrareza rareza = _tiposrareza::gris;
  float porcentajeAparicion = 0;               // appearance percentage: the card's base drop weight
  int min_ranks_points_to_show_in_crates = 0;  // rank points before a crate definition gives it
  mutable DelayedAsset card_jpg_texture_delayed;
  mutable DelayedAsset card_jpg_texture_line_delayed;
  mutable DelayedAsset minicard_jpg_texture_delayed;
  mutable DelayedAsset showaditionalprefab;  // extra model shown on the card, may be empty
  int character_owned_id = 0;                // "character_owned"
  int weapon_owned_id = 0;                   // "weapon_owned"
  int perkability_id = 0;                    // "perkability"
  float perkability_valueToApply = 0;
  float duration_powerup = 0;             // seconds an active perk card lasts
  std::vector<DataMejora> nivelesMejora;  // one per level

  // Resolved from the ids.
  const DataCharacter* character_owned = nullptr;
  const DataWeapon* weapon_owned = nullptr;
  const DataPerk* perkability = nullptr;

  // The upgrade level at `level` clamped to the table; null for a card without levels.
  const DataMejora* LevelAt(int level) const;

  static void describe(engine::TypeBuilder<DataCard>& t);
};

// The card table.
class DataCards {
 public:
  std::vector<DataCard> cards;

  static void describe(engine::TypeBuilder<DataCards>& t);
};
