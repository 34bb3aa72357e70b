#pragma once
// Character definitions ("Data/character_list"). Which characters the player owns comes from the
// cards: a character is unlocked once its linked card holds numCardsToUnlock copies.

#include <string>
#include <vector>

#include "core/cards/data_weapon.h"
#include "core/delayed_asset.h"
#include "engine/math/vector.h"

namespace engine {
template <class T>
class TypeBuilder;
}
class DataCard;
class DataPerk;

class DataCharacter {
 public:
  int id = 0;
  std::string name;         // display name (text key)
  std::string description;  // text key
  mode_player tipoPlayer = mode_player::submachinegun;
  int numCardsToUnlock = 0;
  int CardLinkedToUnlock_id = 0;                 // "CardLinkedToUnlock"
  std::vector<int> perkability_available_ids;    // "perkability_available"
  bool availableOnFeatured = false;
  int MinTournamentLevelCombat = 0;  // lowest opponent combat level wearing this look
  mutable DelayedAsset character_prefab_delayed;  // the in-mission model
  mutable DelayedAsset winpose_prefab_delayed;    // may be empty
  mutable DelayedAsset formenus_prefab_delayed;   // the menu model
  mutable DelayedAsset image_face_delayed;
  mutable DelayedAsset image_naming;
  mutable DelayedAsset image_bgmission_delayed;
  mutable DelayedAsset image_bgmission_m_delayed;
  // Added to the camera's local offset while the low-life warning shows.
  engine::Vector3 extraoffsetCam{0, 0, 0};

  // Resolved from the ids.
  const DataCard* CardLinkedToUnlock = nullptr;
  std::vector<const DataPerk*> perkability_available;

  void UnloadAssets() const;

  static void describe(engine::TypeBuilder<DataCharacter>& t);
};

// The character table.
class DataCharacters {
 public:
  std::vector<DataCharacter> characterslist;

  static void describe(engine::TypeBuilder<DataCharacters>& t);
};
