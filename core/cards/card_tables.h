#pragma once
// All card definition tables, loaded together from one folder of the content:
//
//   <folder>/skill_list.json      DataHabilidades   "skill_list/1"
//   <folder>/perks_list.json      DataPerks         "perks_list/1"
//   <folder>/character_list.json  DataCharacters    "character_list/1"
//   <folder>/weapons_list.json    DataWeapons       "weapons_list/1"
//   <folder>/card_list.json       DataCards         "card_list/1"
//   <folder>/equipo.json          DataEquipo        "equipo/1"
//
// Each table is read through the type registry (strictly: an unknown key is an error). The
// tables name each other's records by integer id; the ids are resolved once all six are read.
// Any fault throws engine::LoadError with the table, the record and the field:
//   "Data/card_list.json, key cards[3, id 12].character_owned: no character with id 99 in
//    Data/character_list.json"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/cards/data_card.h"
#include "core/cards/data_character.h"
#include "core/cards/data_equipo.h"
#include "core/cards/data_perks.h"
#include "core/cards/data_skills.h"
#include "core/cards/data_weapon.h"

class CardTables {
 public:
  DataHabilidades skills;
  DataPerks perks;
  DataCharacters characters;
  DataWeapons weapons;
  DataCards cards;
  DataEquipo equipo;

  // Reads and resolves the six tables under `folder` (a resource folder such as "Data").
  static std::unique_ptr<CardTables> Load(std::string_view folder);

  const DataCard* Card(int id) const;
  const DataCharacter* Character(int id) const;
  const DataWeapon* Weapon(int id) const;
  const DataHabilidad* Skill(int id) const;
  const DataPerk* Perk(int id) const;

  CardTables() = default;
  CardTables(const CardTables&) = delete;
  CardTables& operator=(const CardTables&) = delete;

 private:
  std::unordered_map<int, const DataCard*> cardById_;
  std::unordered_map<int, const DataCharacter*> characterById_;
  std::unordered_map<int, const DataWeapon*> weaponById_;
  std::unordered_map<int, const DataHabilidad*> skillById_;
  std::unordered_map<int, const DataPerk*> perkById_;
};
