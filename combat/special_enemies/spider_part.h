#pragma once
// The damageable pieces of a spider robot. Every piece names its spider in `Root`; hits reach it
// through the spider's damage entry. A SpiderDestructible owns health of its own and sits in a
// tree (`parent` / `Children`): a child can be one piece with its parent (its hits and pending
// damage go to the parent, whose pool holds its health), or a parent can pool the health of all
// its children. A SpiderDestructibleApplyController stands for the body and passes everything
// to the spider.

#include <vector>

#include "combat/player/weapon/hit_data.h"
#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/math/vector.h"

namespace engine {
class Collider;
class Renderer;
class Transform;
}  // namespace engine
class CanvasEnemy;
class ParticlesDamagedController;
class SpiderController;

// A ledger kind kept for stored templates; nothing creates one.
class SpiderDamageState : public DamageState {};

class SpiderPart : public engine::Behaviour {
 public:
  engine::Ref<SpiderController> Root;

  virtual void ApplyDamage(float damage, engine::Vector3 impactPoint,
                           engine::Vector3 ForceDirection) = 0;
  virtual DamageState& AccumulateDamage(float damage) = 0;
  virtual void CleanAccumulatedDamage() = 0;
  virtual DamageState& GetCurrentAccumulatedDamage() = 0;

  static void describe(engine::TypeBuilder<SpiderPart>& t);
};

class SpiderDestructible;
using DestructiblePartCallback = engine::Event<SpiderDestructible*>;

class SpiderDestructible : public SpiderPart {
 public:
  static constexpr const char* kMultiplierDamage = "_MultiplierDamage";

  bool AccumulateDamageFromChildren = false;  // pools the health of all its children
  bool SamePieceAsParent = false;             // hits and pending damage go to the parent
  std::vector<engine::Ref<SpiderDestructible>> Children;
  std::vector<engine::Ref<engine::Renderer>> AffectedRenderers;  // show the damage flash
  engine::Ref<SpiderDestructible> parent;
  float Damage = 0;  // remaining own health; the template's value is the full own health
  // Flash mode: true shows the renderers while the flash lasts, false drives the material's
  // "_MultiplierDamage".
  bool ShowAffectedRenderersOnDamaged = true;
  engine::Ref<CanvasEnemy> Canvas;
  engine::Ref<ParticlesDamagedController> DamagedParticles;
  bool HasTargetting = true;       // a HUD target marker while it can be hit
  float DamageFactorCoolDown = 5;  // decay rate of the flash, per second
  float DamageFactor = 5;          // flash intensity a hit gives

  DestructiblePartCallback OnDestroyPart;  // its remaining health (own plus pooled) reached 0
  DestructiblePartCallback OnHitPart;      // it took damage and still has health

  void Awake() override;
  void Start() override;

  // Full own health from the mission record; call Initialize after.
  void SetInitialDamage(float damage) { initialDamage = damage; }
  // Restarts the part at full health: flash off, totals, marker and canvas.
  void Initialize();

  void ApplyDamage(float damage, engine::Vector3 impactPoint,
                   engine::Vector3 ForceDirection) override;
  DamageState& AccumulateDamage(float damage) override;
  void CleanAccumulatedDamage() override;
  DamageState& GetCurrentAccumulatedDamage() override { return accDamage; }

  // The part and its pooled subtree become hittable or not; a destroyed part is left alone.
  void EnablePart();
  void DisablePart();
  // Destroys the part and its direct same-piece children at once, with no events.
  void ForceDestroy();
  void OnChildDamaged(SpiderDestructible* child, float damage);
  void ParentDestroyed();

  bool IsDamaged() const { return Damage + childrenDamage == 0; }  // destroyed
  float TotalDamage() const { return totalDamage; }
  float InitialDamage() const { return initialDamage; }
  float ChildrenDamage() const { return childrenDamage; }
  float CurrentDamageFactor() const { return damageFactor; }
  engine::Collider* AssociatedCollider() const;
  // Whether the part is pooled by its parent's health.
  bool PooledBy(const SpiderDestructible& p) const {
    return SamePieceAsParent || p.AccumulateDamageFromChildren;
  }

  static void describe(engine::TypeBuilder<SpiderDestructible>& t);

 private:
  void CalculateTotalDamage();
  void takeDamage(float d);
  void OnDamageTaken(float taken);
  void takeChildDamage(float d);
  void ChildDestroyed(SpiderDestructible* child, float taken);
  void Destroy();
  void UpdateCanvas();
  void Flash();
  void SetFlash(float f);
  void SwitchPart(bool on);
  void ShowMarker(bool show);
  engine::Routine<> FlashRoutine();
  // The flash at full strength; a spent flash routine runs again from the next frame step.
  void lightFlash();

  bool isDamaged = false;
  float initialDamage = 0;
  float childrenDamage = 0;
  float totalDamage = 0;
  float damageFactor = 0;
  bool woke_ = false;
  engine::Ref<engine::Collider> associatedCollider;
  DamageState accDamage;
  engine::RoutineHandle flash_;
};

// A piece of the spider's body: every hit and every booking goes to the spider itself.
class SpiderDestructibleApplyController : public SpiderPart {
 public:
  void ApplyDamage(float damage, engine::Vector3 impactPoint,
                   engine::Vector3 ForceDirection) override;
  DamageState& AccumulateDamage(float damage) override;
  void CleanAccumulatedDamage() override;
  DamageState& GetCurrentAccumulatedDamage() override;

  static void describe(engine::TypeBuilder<SpiderDestructibleApplyController>& t);

 private:
  DamageState none_;  // answered when the part names no spider
};

// A leg piece of the spider tank and where its foot goes once the piece is broken.
struct DestructibleLegPartObserver {
  engine::Ref<SpiderDestructible> DestructiblePart;
  engine::Ref<engine::Transform> DestructedPosition;
  int LegIndex = 0;  // among the locomotion's motor legs
  static void describe(engine::TypeBuilder<DestructibleLegPartObserver>& t);
};
