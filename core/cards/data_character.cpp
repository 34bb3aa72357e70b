/*
 * Releases a character's assets and registers the fields of the character table. The linked card
 * and the available perks are registered as ids, while the pointers resolved from them are left
 * out.
 */
#include "core/cards/data_character.h"

#include "engine/registry/type_builder.h"

// Can be const because the DelayedAsset members are mutable, so it works on the const definitions
// other tables point to. A DelayedAsset added to the class has to be added here too, or this call
// leaves it loaded.
void DataCharacter::UnloadAssets() const {
  character_prefab_delayed.UnloadAsset();
  winpose_prefab_delayed.UnloadAsset();
  formenus_prefab_delayed.UnloadAsset();
  image_face_delayed.UnloadAsset();
  image_naming.UnloadAsset();
  image_bgmission_delayed.UnloadAsset();
  image_bgmission_m_delayed.UnloadAsset();
}

void DataCharacter::describe(engine::TypeBuilder<DataCharacter>& t) {
  // "CardLinkedToUnlock" and "perkability_available" go to the _id and _ids members; the members
  // with those exact names hold the resolved pointers.
  t.field("id", &DataCharacter::id)
      .field("name", &DataCharacter::name)
      .field("description", &DataCharacter::description)
      .field("tipoPlayer", &DataCharacter::tipoPlayer)
      .field("numCardsToUnlock", &DataCharacter::numCardsToUnlock)
      .field("CardLinkedToUnlock", &DataCharacter::CardLinkedToUnlock_id)
      .field("perkability_available", &DataCharacter::perkability_available_ids)
      .field("availableOnFeatured", &DataCharacter::availableOnFeatured)
      .field("MinTournamentLevelCombat", &DataCharacter::MinTournamentLevelCombat)
      .field("character_prefab_delayed", &DataCharacter::character_prefab_delayed)
      .field("winpose_prefab_delayed", &DataCharacter::winpose_prefab_delayed)
      .field("formenus_prefab_delayed", &DataCharacter::formenus_prefab_delayed)
      .field("image_face_delayed", &DataCharacter::image_face_delayed)
      .field("image_naming", &DataCharacter::image_naming)
      .field("image_bgmission_delayed", &DataCharacter::image_bgmission_delayed)
      .field("image_bgmission_m_delayed", &DataCharacter::image_bgmission_m_delayed)
      .field("extraoffsetCam", &DataCharacter::extraoffsetCam);
}
ENGINE_TYPE(DataCharacter);

void DataCharacters::describe(engine::TypeBuilder<DataCharacters>& t) {
  t.field("characterslist", &DataCharacters::characterslist);
}
ENGINE_TYPE(DataCharacters);
