#pragma once
// Perk definitions: the active abilities a character may use in a mission ("Data/perks_list").

#include <string>
#include <vector>

#include "core/delayed_asset.h"

namespace engine {
template <class T>
class TypeBuilder;
}
class DataCard;

class DataPerk {
 public:
  int id = 0;  // from 1
  std::string name;         // text key
  std::string description;  // text key
  std::string consejo_pre;  // text key of the advice
  std::string sufijo;       // shown after a percentage
  int card_linked_id = 0;   // "card_linked" in the tables
  mutable DelayedAsset image_jpg_texture;
  float MinporcentajeToApply = 0;  // charge needed to use the perk
  float tiempoConsumo = 0;         // seconds one use lasts
  bool isPerkInstantKill = false;
  bool isPerkGrenade = false;
  bool isPerkSlowMotion = false;

  const DataCard* card_linked = nullptr;  // resolved from card_linked_id

  static void describe(engine::TypeBuilder<DataPerk>& t);
};

class DataPerks {
 public:
  std::vector<DataPerk> perkslist;

  static void describe(engine::TypeBuilder<DataPerks>& t);
};
