#pragma once
// The energy field drawn around a boss: it absorbs shots and shows each impact as a glowing
// ripple at the point hit, scrolls its texture, and drops, rises again or is destroyed with short
// sweeps of its shader. It is a spider part that takes no damage, so a shot on its collider goes
// through the spider's part-damage path and stops there.
//
// States: up (collider on) → dropping (ripples, then the height sweeps to 0) → down (collider
// off) → rising (collider on, height sweeps back, ripples) → up. A drop asked for while rising,
// or a rise while dropping, is ignored: the up flag changes only when an animation ends. Destroyed
// for good: collider off, object inactive, which ends any running animation.
//
// Shader properties of the mesh's first material: "_MainTex" (scrolled), "_Position" (impact
// point, mesh-local, w = 0), "_EffectTime", "_BrightnessCollision", "_RimPower", "_MaxHeight"
// (share of the field's height shown, 0..1) and "_MeshOffset".

#include "combat/special_enemies/spider_part.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/math/vector.h"
#include "engine/registry/asset_ref.h"

namespace engine {
class Collider;
class Material;
class MeshRenderer;
}  // namespace engine

class SpiderTankForceField : public SpiderPart {
 public:
  engine::Ref<engine::MeshRenderer> mesh;
  // Used instead of the mesh's material on high graphics levels and on reversed depth buffers.
  engine::AssetRef<engine::Material> nodepth_mat;
  engine::Vector2 offset{0, 0};       // accumulated texture offset
  float ImpactTime = 1;               // seconds of an impact ripple
  float mTime = 0;                    // seconds left of the current ripple
  bool hit = false;                   // a ripple is playing
  engine::Vector2 speedOffset{0, 0};  // texture scroll, units per second
  float fadingGlow = 1;               // speed factor of the ripple's fade
  float BrightnessOnColission = 5;
  float RimPower = 5;
  float DisableShieldTime = 1;  // seconds of the height sweep of a drop or a rise
  bool shieldEnabled = true;
  engine::Ref<engine::Collider> associatedCollider;
  float meshOffsetDisable = 0.5f;
  float meshOffsetEnable1 = -0.15f;
  float meshOffsetEnable2 = 0.15f;
  bool isDamaged = false;
  DamageState accDamage;  // alive, nothing booked, for good

  // Spider part operations: a hit plays a ripple and never damages; the pending ledger stays
  // alive with nothing booked.
  void ApplyDamage(float damage, engine::Vector3 impactPoint,
                   engine::Vector3 ForceDirection) override;
  DamageState& AccumulateDamage(float damage) override;
  void CleanAccumulatedDamage() override {}
  DamageState& GetCurrentAccumulatedDamage() override { return accDamage; }

  // A ripple at a point already in the mesh's local space.
  void applyLocalHit(const engine::Vector3& impactPointLocal);
  // The eye position is not used.
  void DisableForceField(const engine::Vector3& eyePosition);
  void EnableForceField(const engine::Vector3& eyePosition);
  void DestroyForceField();

  bool ShieldEnabled() const { return shieldEnabled; }
  bool IsDamaged() const { return isDamaged; }

  void Awake() override;
  void Start() override;
  void Update() override;

  static void describe(engine::TypeBuilder<SpiderTankForceField>& t);

 private:
  engine::Material* material();
  void setEnabledCollider(bool on);
  engine::Routine<> disableAnimation(float time);
  engine::Routine<> enableAnimation(float time);
  engine::Routine<> lerpMeshOffset(float time, float start, float end);
  engine::Routine<> randomRipples();
};
