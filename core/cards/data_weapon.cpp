/*
 * Registers the weapon table and everything nested in it, finds a weapon's pose for a character,
 * names the player modes and releases a weapon's assets. A DataWeapon holds its WeaponParameters
 * by value, which in turn hold the firing values with their sounds and the projectile values.
 * State that is filled in at run time, such as resolved pointers and the cached projectile
 * template, is not registered.
 */
#include "core/cards/data_weapon.h"

#include "engine/core/game_object.h"
#include "engine/registry/type_builder.h"
#include "engine/scene/template_asset.h"

// Returns string literals, so the caller never frees the result.
const char* modeplayer::Label(mode_player m) {
  switch (m) {
    case mode_player::submachinegun: return "ASSAULT";
    case mode_player::sniper: return "SNIPER";
    case mode_player::bazooka: return "DEMOLITION";
    case mode_player::hacker: return "HACKER";
  }
  // Reached for a number outside the four modes; the empty string lets callers use the result
  // without a null test. The switch has no default, so compilers that check enum switches can
  // report a mode added without a label.
  return "";
}

// reloadSfxsNames, shootSfxs and chargeSFX are private; being a static member lets this function
// take their addresses.
void WeaponSoundsParam::describe(engine::TypeBuilder<WeaponSoundsParam>& t) {
  t.field("LoopShoots", &WeaponSoundsParam::LoopShoots)
      .field("Volume", &WeaponSoundsParam::Volume)
      .field("reloadSfxsNames", &WeaponSoundsParam::reloadSfxsNames)
      .field("shootSfxs", &WeaponSoundsParam::shootSfxs)
      .field("chargeSFX", &WeaponSoundsParam::chargeSFX)
      .field("WeaponAudioSource", &WeaponSoundsParam::WeaponAudioSource)
      .field("BeforeShootingAudioClip", &WeaponSoundsParam::BeforeShootingAudioClip)
      .field("AfterShootingAudioClip", &WeaponSoundsParam::AfterShootingAudioClip);
}
ENGINE_TYPE(WeaponSoundsParam);

// The firing values are private and registered directly, so filling them through these members
// does not pass through the setters.
void WeaponParams::describe(engine::TypeBuilder<WeaponParams>& t) {
  t.field("damage", &WeaponParams::damage)
      .field("clipSize", &WeaponParams::clipSize)
      .field("pulsoRatio", &WeaponParams::pulsoRatio)
      .field("dispersionRatioMin", &WeaponParams::dispersionRatioMin)
      .field("dispersionRatioMax", &WeaponParams::dispersionRatioMax)
      .field("reloadTime", &WeaponParams::reloadTime)
      .field("recoilRatio", &WeaponParams::recoilRatio)
      .field("cadency", &WeaponParams::cadency)
      .field("criticalRate", &WeaponParams::criticalRate)
      .field("criticalMultiplier", &WeaponParams::criticalMultiplier)
      .field("blastWeapon", &WeaponParams::blastWeapon)
      .field("ballestaWeapon", &WeaponParams::ballestaWeapon)
      .field("chargeTime", &WeaponParams::chargeTime)
      .field("OverrideDefaultSfxs", &WeaponParams::OverrideDefaultSfxs)
      .field("Sounds", &WeaponParams::Sounds);
}
ENGINE_TYPE(WeaponParams);

// The cached prefab is left out because it is not authored; only prefabName is. Copying a
// ProjectileParams copies the shared_ptr, so copies made after it is set share one template.
void ProjectileParams::describe(engine::TypeBuilder<ProjectileParams>& t) {
  t.field("applyDamageImmediate", &ProjectileParams::applyDamageImmediate)
      .field("actionRadius", &ProjectileParams::actionRadius)
      .field("piercingDistance", &ProjectileParams::piercingDistance)
      .field("hitMask", &ProjectileParams::hitMask)
      .field("isExplosive", &ProjectileParams::isExplosive)
      .field("prefabName", &ProjectileParams::prefabName);
}
ENGINE_TYPE(ProjectileParams);

// Both parameter blocks are registered as nested types, each with its own describe.
void WeaponParameters::describe(engine::TypeBuilder<WeaponParameters>& t) {
  t.field("_params", &WeaponParameters::_params)
      .field("_projectilesParams", &WeaponParameters::_projectilesParams)
      .field("MuzzleFlashName", &WeaponParameters::MuzzleFlashName)
      .field("isProjectileVisible", &WeaponParameters::isProjectileVisible)
      .field("FakeProjectileName", &WeaponParameters::FakeProjectileName);
}
ENGINE_TYPE(WeaponParameters);

void WeaponStat::describe(engine::TypeBuilder<WeaponStat>& t) {
  t.field("Name", &WeaponStat::Name).field("Reversed", &WeaponStat::Reversed).field("Value", &WeaponStat::Value);
}
ENGINE_TYPE(WeaponStat);

void WeaponStats::describe(engine::TypeBuilder<WeaponStats>& t) {
  t.field("Damage", &WeaponStats::Damage)
      .field("ClipSize", &WeaponStats::ClipSize)
      .field("ReloadTime", &WeaponStats::ReloadTime)
      .field("Cadency", &WeaponStats::Cadency);
}
ENGINE_TYPE(WeaponStats);

using offsetbyCharacter = DataWeapon::offsetbyCharacter;
// The alias above lets this definition and ENGINE_TYPE name the nested class without its
// DataWeapon qualifier.
void offsetbyCharacter::describe(engine::TypeBuilder<offsetbyCharacter>& t) {
  t.field("idCharacter", &offsetbyCharacter::idCharacter)
      .field("game_posIdle", &offsetbyCharacter::game_posIdle)
      .field("game_rotIdle", &offsetbyCharacter::game_rotIdle)
      .field("game_posFire", &offsetbyCharacter::game_posFire)
      .field("game_rotFire", &offsetbyCharacter::game_rotFire)
      .field("menu_pos", &offsetbyCharacter::menu_pos)
      .field("menu_rot", &offsetbyCharacter::menu_rot)
      .field("detailmenu_pos", &offsetbyCharacter::detailmenu_pos)
      .field("detailmenu_ros", &offsetbyCharacter::detailmenu_ros);
}
ENGINE_TYPE(offsetbyCharacter);

// Searches in table order, so the first entry wins if a character is listed twice: with entries
// for 3, 5 and 3, asking for 3 returns the first. The pointer refers into offsets and is valid
// only while that vector is unchanged.
const DataWeapon::offsetbyCharacter* DataWeapon::OffsetFor(int idCharacter) const {
  for (const auto& o : offsets)
    if (o.idCharacter == idCharacter) return &o;
  return nullptr;
}

// Const for the same reason as the mutable members it touches: unloading does not change the
// definition's values. A DelayedAsset added to DataWeapon must be added here to be released with
// the others.
void DataWeapon::UnloadAssets() const {
  forgame_prefab_delayed.UnloadAsset();
  formenus_prefab_delayed.UnloadAsset();
  image_face_delayed.UnloadAsset();
}

void DataWeapon::describe(engine::TypeBuilder<DataWeapon>& t) {
  using M = mode_player;
  // DataCharacter::tipoPlayer uses the same enum, but the names are registered here and not in its
  // describe. A new mode also needs a label in Label and a larger kCount.
  engine::enum_names<M>({{"submachinegun", int(M::submachinegun)},
                         {"sniper", int(M::sniper)},
                         {"bazooka", int(M::bazooka)},
                         {"hacker", int(M::hacker)}});
  // "CardLinkedToUnlock" fills the id member, not the pointer of that name. "modeplayer" and
  // "tipoPlayer" are two separate fields of the same enum type.
  t.field("id", &DataWeapon::id)
      .field("weapon_name", &DataWeapon::weapon_name)
      .field("description", &DataWeapon::description)
      .field("modeplayer", &DataWeapon::modeplayer)
      .field("tipoPlayer", &DataWeapon::tipoPlayer)
      .field("numCardsToUnlock", &DataWeapon::numCardsToUnlock)
      .field("CardLinkedToUnlock", &DataWeapon::CardLinkedToUnlock_id)
      .field("availableOnFeatured", &DataWeapon::availableOnFeatured)
      .field("WeaponParameters", &DataWeapon::WeaponParameters)
      .field("forgame_prefab_delayed", &DataWeapon::forgame_prefab_delayed)
      .field("formenus_prefab_delayed", &DataWeapon::formenus_prefab_delayed)
      .field("image_face_delayed", &DataWeapon::image_face_delayed)
      .field("offsets", &DataWeapon::offsets)
      .field("offsetMenuPosition", &DataWeapon::offsetMenuPosition)
      .field("offsetMenuRotation", &DataWeapon::offsetMenuRotation);
}
ENGINE_TYPE(DataWeapon);

void DataWeapons::describe(engine::TypeBuilder<DataWeapons>& t) {
  // The two bounds are registered as data beside the list and are not computed here, so a weapon
  // whose stat falls outside them needs the bounds changed as well.
  t.field("weaponslist", &DataWeapons::weaponslist)
      .field("MinimumValues", &DataWeapons::MinimumValues)
      .field("MaximumValues", &DataWeapons::MaximumValues);
}
ENGINE_TYPE(DataWeapons);
