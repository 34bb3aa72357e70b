#pragma once
// Weapon definitions ("Data/weapons_list") and the authored parameters of the player's weapon.
//
// A weapon definition carries its WeaponParameters: the values the player's weapon fires with.
// The definitions stay as loaded for the whole run; a mission takes its own copy
// (DataWeapon::MissionParameters) and changes only that, so what one mission does to a weapon
// (perks, clip bonuses) never reaches the definition or the next mission.

#include <memory>
#include <string>
#include <vector>

#include "core/delayed_asset.h"
#include "engine/math/layer_mask.h"
#include "engine/math/vector.h"

namespace engine {
template <class T>
class TypeBuilder;
class Template;
}  // namespace engine
class DataCard;

// The four player modes; each has one equipped character and one equipped weapon.
class modeplayer {
 public:
  enum class mode_player { submachinegun = 0, sniper = 1, bazooka = 2, hacker = 3 };
  static constexpr int kCount = 4;
  static bool IsValid(mode_player m) { return static_cast<int>(m) >= 0 && static_cast<int>(m) < kCount; }
  // "ASSAULT", "SNIPER", "DEMOLITION", "HACKER".
  static const char* Label(mode_player m);
};
using mode_player = modeplayer::mode_player;

// The sounds of a weapon: resource paths of its clips.
class WeaponSoundsParam {
 public:
  bool LoopShoots = false;  // the shot sound loops while firing
  float Volume = 1;
  std::string WeaponAudioSource;  // name of an audio-source object inside the weapon model
  std::string BeforeShootingAudioClip;
  std::string AfterShootingAudioClip;

  const std::vector<std::string>& ReloadSfxsNames() const { return reloadSfxsNames; }
  void setReloadSfxsNames(std::vector<std::string> v) { reloadSfxsNames = std::move(v); }
  const std::vector<std::string>& ShootSfxs() const { return shootSfxs; }
  void setShootSfxs(std::vector<std::string> v) { shootSfxs = std::move(v); }
  const std::string& ChargeSFX() const { return chargeSFX; }
  void setChargeSFX(std::string v) { chargeSFX = std::move(v); }

  static void describe(engine::TypeBuilder<WeaponSoundsParam>& t);

 private:
  std::vector<std::string> reloadSfxsNames;
  std::vector<std::string> shootSfxs;
  std::string chargeSFX;
};

// The firing values of a weapon.
class WeaponParams {
 public:
  // Bound of the dispersion added to each axis of the aim direction.
  static constexpr float MAX_DEVIATION = 0.3f;

  float Damage() const { return damage; }
  void setDamage(float v) { damage = v; }
  int ClipSize() const { return clipSize; }
  void setClipSize(int v) { clipSize = v; }
  float PulsoRatio() const { return pulsoRatio; }
  void setPulsoRatio(float v) { pulsoRatio = v; }
  float DispersionRatioMin() const { return dispersionRatioMin; }
  void setDispersionRatioMin(float v) { dispersionRatioMin = v; }
  float DispersionRatioMax() const { return dispersionRatioMax; }
  void setDispersionRatioMax(float v) { dispersionRatioMax = v; }
  float ReloadTime() const { return reloadTime; }
  void setReloadTime(float v) { reloadTime = v; }
  float RecoilRatio() const { return recoilRatio; }
  void setRecoilRatio(float v) { recoilRatio = v; }
  float Cadency() const { return cadency; }
  void setCadency(float v) { cadency = v; }
  float CriticalRate() const { return criticalRate; }
  void setCriticalRate(float v) { criticalRate = v; }
  float CriticalMultiplier() const { return criticalMultiplier; }
  void setCriticalMultiplier(float v) { criticalMultiplier = v; }
  bool BlastWeapon() const { return blastWeapon; }
  void setBlastWeapon(bool v) { blastWeapon = v; }
  bool BallestaWeapon() const { return ballestaWeapon; }
  void setBallestaWeapon(bool v) { ballestaWeapon = v; }
  float ChargeTime() const { return chargeTime; }
  void setChargeTime(float v) { chargeTime = v; }

  bool OverrideDefaultSfxs = false;  // use Sounds instead of the character's default set
  WeaponSoundsParam Sounds;

  static void describe(engine::TypeBuilder<WeaponParams>& t);

 private:
  float damage = 0;
  int clipSize = 0;
  float pulsoRatio = 0;
  float dispersionRatioMin = 0;
  float dispersionRatioMax = 0;
  float reloadTime = 0;
  float recoilRatio = 0;
  float cadency = 0;
  float criticalRate = 0;
  float criticalMultiplier = 1;
  bool blastWeapon = false;
  bool ballestaWeapon = false;
  float chargeTime = 0;
};

// What a shot is: its cast, what it hits and its visual.
class ProjectileParams {
 public:
  bool ApplyDamageImmediate() const { return applyDamageImmediate; }
  void setApplyDamageImmediate(bool v) { applyDamageImmediate = v; }
  float ActionRadius() const { return actionRadius; }
  void setActionRadius(float v) { actionRadius = v; }
  float PiercingDistance() const { return piercingDistance; }
  void setPiercingDistance(float v) { piercingDistance = v; }
  engine::LayerMask HitMask() const { return hitMask; }
  void setHitMask(engine::LayerMask v) { hitMask = v; }
  bool IsExplosive() const { return isExplosive; }
  void setIsExplosive(bool v) { isExplosive = v; }
  const std::string& PrefabName() const { return prefabName; }
  void setPrefabName(std::string v) { prefabName = std::move(v); }
  // The loaded visual template, cached by the weapon; not authored.
  const std::shared_ptr<engine::Template>& Prefab() const { return prefab; }
  void setPrefab(std::shared_ptr<engine::Template> v) { prefab = std::move(v); }

  static void describe(engine::TypeBuilder<ProjectileParams>& t);

 private:
  bool applyDamageImmediate = false;
  float actionRadius = 0;      // radius of the shot's sphere cast; 0 is a thin ray
  float piercingDistance = 0;  // metres behind the first hit within which hits still count
  engine::LayerMask hitMask{};
  bool isExplosive = false;
  std::string prefabName;  // resource path of the projectile visual
  std::shared_ptr<engine::Template> prefab;
};

// The authored part of the player's weapon: everything the weapon object is built from.
class WeaponParameters {
 public:
  WeaponParams _params;
  ProjectileParams _projectilesParams;
  std::string MuzzleFlashName;     // empty: the character's default flash
  bool isProjectileVisible = false;  // a rocket or an arrow shows before firing
  std::string FakeProjectileName;  // that visible projectile inside the weapon model

  static void describe(engine::TypeBuilder<WeaponParameters>& t);
};

// One characteristic on the weapon stat bars.
class WeaponStat {
 public:
  std::string Name;
  bool Reversed = false;
  float Value = 0;

  static void describe(engine::TypeBuilder<WeaponStat>& t);
};

class WeaponStats {
 public:
  WeaponStat Damage;
  WeaponStat ClipSize;
  WeaponStat ReloadTime;
  WeaponStat Cadency;

  static void describe(engine::TypeBuilder<WeaponStats>& t);
};

class DataWeapon {
 public:
  // The weapon's pose for one character.
  class offsetbyCharacter {
   public:
    int idCharacter = 0;
    engine::Vector3 game_posIdle{0, 0, 0};  // local position in the hand while in cover
    engine::Vector3 game_rotIdle{0, 0, 0};  // Euler angles in degrees while in cover
    engine::Vector3 game_posFire{0, 0, 0};  // the same while aiming
    engine::Vector3 game_rotFire{0, 0, 0};
    engine::Vector3 menu_pos{0, 0, 0};
    engine::Vector3 menu_rot{0, 0, 0};
    engine::Vector3 detailmenu_pos{0, 0, 0};
    engine::Vector3 detailmenu_ros{0, 0, 0};

    float menu_pos_x() const { return menu_pos.x; }
    float menu_pos_y() const { return menu_pos.y; }
    float menu_pos_z() const { return menu_pos.z; }
    float menu_rot_x() const { return menu_rot.x; }
    float menu_rot_y() const { return menu_rot.y; }
    float menu_rot_z() const { return menu_rot.z; }
    float detailmenu_pos_x() const { return detailmenu_pos.x; }
    float detailmenu_pos_y() const { return detailmenu_pos.y; }
    float detailmenu_pos_z() const { return detailmenu_pos.z; }
    float detailmenu_ros_x() const { return detailmenu_ros.x; }
    float detailmenu_ros_y() const { return detailmenu_ros.y; }
    float detailmenu_ros_z() const { return detailmenu_ros.z; }

    static void describe(engine::TypeBuilder<offsetbyCharacter>& t);
  };

  static constexpr int kMinId = 1;
  static constexpr int kMaxId = 22;

  int id = 0;  // 1 to 22
  std::string weapon_name;  // text key
  std::string description;  // text key
  mode_player modeplayer = mode_player::submachinegun;
  mode_player tipoPlayer = mode_player::submachinegun;
  int numCardsToUnlock = 0;
  int CardLinkedToUnlock_id = 0;  // "CardLinkedToUnlock"
  bool availableOnFeatured = false;
  ::WeaponParameters WeaponParameters;  // the definition's values; a mission copies them
  mutable DelayedAsset forgame_prefab_delayed;   // the in-game model
  mutable DelayedAsset formenus_prefab_delayed;  // the menu model
  mutable DelayedAsset image_face_delayed;
  std::vector<offsetbyCharacter> offsets;
  engine::Vector3 offsetMenuPosition{0, 0, 0};
  engine::Vector3 offsetMenuRotation{0, 0, 0};

  const DataCard* CardLinkedToUnlock = nullptr;  // resolved from CardLinkedToUnlock_id

  mode_player modeplayer_() const { return modeplayer; }
  // A fresh copy of the parameters for one mission.
  ::WeaponParameters MissionParameters() const { return WeaponParameters; }
  // The pose for a character; null when the weapon has none for it.
  const offsetbyCharacter* OffsetFor(int idCharacter) const;
  void UnloadAssets() const;

  static void describe(engine::TypeBuilder<DataWeapon>& t);
};

// The weapon table, with the smallest and largest value of each stat over all weapons.
class DataWeapons {
 public:
  std::vector<DataWeapon> weaponslist;
  WeaponStats MinimumValues;
  WeaponStats MaximumValues;

  static void describe(engine::TypeBuilder<DataWeapons>& t);
};
