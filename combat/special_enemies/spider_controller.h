#pragma once
// A spider robot: a legged machine that patrols a line path, turns its turret toward the player,
// fires machine-gun bursts from two alternating barrels, fires a charged railgun shot when a
// boss script asks, may leap at the player and explode, takes damage in its body or its parts,
// and falls over and explodes when its health is gone. Its turret (SpiderAim), movement
// (SpiderMovementController), optional leap (SpiderKamikazeAttack) and parts (SpiderPart) are
// components on the same model.
//
// Set-up, activation, sensing, bursts, railgun, patch looks and sounds: spider_controller.cpp;
// damage, death and the death blast: spider_damage.cpp.

#include <string>
#include <vector>

#include "combat/enemies/spawn_slot.h"
#include "combat/player/weapon/hit_data.h"
#include "combat/special_enemies/special_enemy.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/math/layer_mask.h"
#include "engine/math/vector.h"
#include "engine/registry/asset_ref.h"

namespace engine {
class AudioClip;
class AudioSource;
class GameObject;
class Rigidbody;
class Template;
class Transform;
}  // namespace engine
class CanvasEnemy;
struct LinePatch;
class PlayerControl;
class SpiderAim;
class SpiderKamikazeAttack;
class SpiderMovementController;
class SpiderPart;
struct SpiderData;

class SpiderController : public SpecialEnemy, public SpawnableSpider {
 public:
  static constexpr const char* kExplosionTemplate = "Prefabs/splatters/GrenadeExplosion";
  static constexpr const char* kSplatterTemplate = "Prefabs/splatters/explosionFX";
  static constexpr const char* kBulletTemplate = "Prefabs/bulletline_mech";
  static constexpr int kWreckLayer = 28;

  // --- from the record (wave, turn, cover group, boss, health and damage are the base's) ---
  bool HasTargetMark = false;
  bool IsActivo = true;
  bool PausedOnIntro = true;  // activation waits until the mission is playing
  float radioFrontAlerta = 10, radioBackAlerta = 3;
  float radioAlertaOtherEnemies = 20;  // radius of the alert relay
  float RailgunDamage = 200;
  engine::Ref<engine::Transform> SpawnPoint;

  // --- state ---
  bool isPlayerDetected = false;
  bool isDamaged = false;  // dead

  // --- the template's links and settings ---
  engine::Ref<PlayerControl> myplayercontroller;
  engine::Ref<CanvasEnemy> mycanvasEnemy;
  std::vector<engine::Ref<engine::GameObject>> ParticlesDamaged;  // shown as health falls
  engine::Ref<engine::Transform> ObjetoPadre;
  engine::Ref<engine::AudioSource> myaudiosource;
  bool LoadAudioClipsFromResources = true;
  engine::AssetRef<engine::GameObject> preloadExplosion, SplatterExplosionPrefab, BulletPrefab,
      RailGunPrefab;
  engine::Ref<SpiderMovementController> Movement;
  engine::Ref<SpiderAim> Aim;
  engine::Ref<SpiderKamikazeAttack> JumpAttack;
  float FiringTime = 3;         // spin-up plus burst budget of one attack cycle, seconds
  float BurstTime = 2;          // burst budget
  float WaitBetweenFiring = 1;  // base pause between bursts
  float Cadency = 0.05f;        // between shots at full health
  float Mass = 1;               // of the rigid body added at death
  bool ApplyForceOnDestroy = true;
  bool ExplodeOnDestroy = true;
  engine::AssetRef<engine::AudioClip> audio_escudo, audio_cargalaser, audio_disparolaser,
      audio_disparometralla, audio_explosion;
  engine::Ref<engine::Transform> laserline;  // railgun aiming beam, optional
  float DamageExplosion = 200;               // damage of the death blast
  float radioExpansion = 2;                  // its radius
  engine::LayerMask LayerHit;                // its layers

  SpiderController();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // --- the Enemy interface (the rest is the base's) ---
  float GetInitialHealth() const override {
    return IsActivo ? initial_damage_global : damage_global;
  }
  bool IsActive() const override { return IsActivo; }
  float Initialdamage() const { return initial_damage_global; }

  // --- set-up, activation, sensing and attacks (spider_controller.cpp) ---
  void Initialize() override;
  // Wakes the spider after `delay` seconds (after the briefing when PausedOnIntro); nothing
  // when already active.
  engine::Routine<> Activate(float delay) override;
  void Sense() override;  // starts sensing when the alert is on and none runs
  void EnableAlert(bool enable);
  bool AlertEnabled() const { return alertEnabled; }
  void StopAttack();
  // Charges the railgun at the player, fires once, and resumes the walk after recoverTime.
  void ShootRailGun(engine::Transform* target, float recoverTime);
  // Stops a railgun shot under way: no trail, the charge hidden; the walk it paused stays paused
  // until the next ResumeMovement, and the turret's path looks wait for the next sensing.
  void CancelRailGun();
  void Movement_OnPatch_Change(LinePatch* p);
  void checkAvisoPlayerDetectedOtherEnemy(engine::Vector3 posOtherEnemy, float tiempoaviso);
  void ActivarAlerta();
  void CheckPlayer();
  void AvisoPlayerDetected();  // the relay's delayed detection
  bool IsFiring() const { return isFiring; }
  bool IsSensing() const { return !sense_.done(); }
  bool IsAttacking() const { return !attack_.done(); }
  bool IsShootingRailGun() const { return !railgun_.done(); }

  // --- sounds ---
  void AudioStartCargaLaser();
  void AudioStartDisparoLaser();
  void AudioStartDisparoNormal();
  void AudioStartExplosion();
  void AudioStartEscudo();
  void AudioStartDestroyed();
  void AudioStop();

  // --- damage and death (spider_damage.cpp) ---
  DamageState& GetCurrentAccumulatedDamage() { return accDamage; }
  // Books pending damage on the part (which may pass it on) or the body, while active and the
  // ledger alive; returns the spider's own ledger, so only body damage foresees a kill.
  DamageState& AccumulateDamage(float damage, SpiderPart* part);
  void CleanAccumulatedDamage();
  void ApplyDamage(float cantidadDamage, SpiderPart* part, engine::Vector3 pointImpacto,
                   engine::Vector3 direccionFuerza);
  // Damage to the body.
  void ApplyDamage(float cantidadDamage, engine::Vector3 pointImpacto,
                   engine::Vector3 direccionFuerza) override;
  void Destroy();  // health 0 and dead; no report, no blast
  // The death blast: once per set-up, after `delay`; reports the death when not yet reported
  // and deactivates the spider.
  engine::Routine<> SpiderBoom(float delay, float expansionRadius, engine::LayerMask mask);
  bool Exploded() const { return exploded; }
  void ResetExplosion() { exploded = false; }
  bool DeathReported() const { return isavisoscenetodie; }

  // --- what a spawn slot sets ---
  void SetSpawnRecord(const SpiderData& data) override;
  bool ResetPart(const std::string& name, float health) override;
  void SetIsActivo(bool active) override { IsActivo = active; }
  void SetSpawnPoint(engine::Transform* point) override { SpawnPoint = point; }
  void SetRoutes(engine::Transform* initialRoute, engine::Transform* patrolRoute) override;
  void SetDamageExplosion(float damage) override { DamageExplosion = damage; }
  float GetDamageGlobal() const override { return damage_global; }
  EnemyRef AsEnemy() override { return this; }

  static void describe(engine::TypeBuilder<SpiderController>& t);

 private:
  engine::Routine<> StartRoutineBody();
  engine::Routine<> Sensing();
  engine::Routine<> Attack();
  engine::Routine<> RailGun(float recoverTime);
  engine::Routine<> StopAimSoon();
  engine::Routine<> StopRailGunSmokeSoon();
  void InitializeSystems();
  void Die();
  float HealthShare() const;  // damage_global / initialdamage
  engine::Transform* AttackTarget() const;
  void UpdateCanvas();
  void PlayOnce(engine::AudioClip* clip);

  bool isavisoscenetodie = false;
  bool alertEnabled = false;
  bool isFiring = false;
  bool exploded = false;
  bool applyForceOnDestroy = true;
  bool explodeOnDestroy = true;
  float damageExplosion = 200;
  int patchListener_ = -1;
  engine::Ref<engine::Rigidbody> rgb;
  engine::RoutineHandle sense_, attack_, railgun_;
  DamageState accDamage;
};

// A steam jet of the spider's model: after every frame's updates it turns so that its side axis
// (+X when mirrored, else -X) points at `AlignTo`.
class SpiderSteam : public engine::Behaviour {
 public:
  engine::Ref<engine::Transform> AlignTo;
  bool IsMirrored = false;

  void Start() override;
  void LateUpdate() override;

  static void describe(engine::TypeBuilder<SpiderSteam>& t);

 private:
  engine::Vector3 direction_{-1, 0, 0};
};
