/*
 * Shows a boss's energy shield by writing shader values to the mesh's material: a ripple where a
 * shot lands, and a rise or fall of the whole field. Every ripple, from a real impact or from an
 * animation, goes through applyLocalHit, which sets hit and mTime for Update to fade out. Lowering
 * and raising run as routines over several frames, and they change shieldEnabled only when they
 * finish. Damage never wears the field down; it goes when DisableForceField or DestroyForceField
 * is called.
 */
#include "combat/special_enemies/bosses/boss_force_field.h"

#include <memory>

#include "core/saved_data.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/math/random.h"
#include "engine/physics/collider.h"
#include "engine/platform/system_info.h"
#include "engine/registry/type_builder.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"

using engine::Vector3;
using engine::Vector4;
using engine::Mathf::Clamp01;

namespace {
constexpr float kRippleGap = 0.25f;  // seconds between the ripples of a drop or a rise
constexpr int kRipples = 3;
}  // namespace

engine::Material* SpiderTankForceField::material() {
  return mesh ? mesh->material() : nullptr;
}

void SpiderTankForceField::setEnabledCollider(bool on) {
  // associatedCollider is looked up in Start, on this same object; a field without a collider
  // simply skips the switch.
  if (associatedCollider) associatedCollider->setEnabled(on);
}

void SpiderTankForceField::Awake() {
  // The depth-tested look needs a forward depth buffer; the plainer material also suits the
  // higher graphics levels. A copy, so that the shared asset is never written.
  if (!mesh || !nodepth_mat) return;
  if (SavedData::LoadInt("LevelGraphics", 0) > 0 || engine::SystemInfo::usesReversedZBuffer())
    mesh->setMaterial(std::make_shared<engine::Material>(*nodepth_mat));
}

void SpiderTankForceField::Start() {
  // Awake runs earlier, so these resting values go to the replacement material if one was put in.
  if (engine::Material* m = material()) {
    m->SetVector("_Position", Vector4(0, 0, 0, 0));
    m->SetFloat("_EffectTime", 0);
    m->SetFloat("_BrightnessCollision", 0);
  }
  associatedCollider = gameObject()->GetComponent<engine::Collider>();
}

void SpiderTankForceField::Update() {
  engine::Material* m = material();
  if (!m) return;
  const float dt = engine::Time::deltaTime();
  // Scrolls the texture on every frame, before the check for a running ripple.
  offset = offset + speedOffset * dt;
  m->SetTextureOffset("_MainTex", offset);
  if (!hit) return;
  // The step that takes mTime below zero still writes its slightly overshot values; the next frame
  // lands here and settles them exactly.
  if (mTime < 0) {
    mTime = 0;
    m->SetFloat("_EffectTime", 0);
    m->SetFloat("_BrightnessCollision", 0);
    m->SetFloat("_RimPower", RimPower);
    hit = false;
    return;
  }
  // mTime falls from ImpactTime to 0 at fadingGlow units per second. With ImpactTime 1 and
  // fadingGlow 2, after 0.25 s mTime is 0.5 and f is 0.5: half the impact brightness is left and
  // half the rim glow is back.
  mTime -= dt * fadingGlow;
  m->SetFloat("_EffectTime", mTime);
  const float f = mTime / ImpactTime;
  m->SetFloat("_BrightnessCollision", f * BrightnessOnColission);
  m->SetFloat("_RimPower", (1 - f) * RimPower);
}

void SpiderTankForceField::ApplyDamage(float /*damage*/, Vector3 impactPoint,
                                       Vector3 /*ForceDirection*/) {
  // The ripple centre is stored in the mesh's local space, so it stays on the same spot as the
  // boss moves.
  const engine::Transform* space = mesh ? mesh->transform() : transform();
  applyLocalHit(space->InverseTransformPoint(impactPoint));
}

DamageState& SpiderTankForceField::AccumulateDamage(float /*damage*/) {
  // Returned unchanged, so shots book nothing against the field.
  return accDamage;
}

void SpiderTankForceField::applyLocalHit(const Vector3& impactPointLocal) {
  if (engine::Material* m = material()) {
    m->SetVector("_Position", Vector4(impactPointLocal, 0));
    m->SetFloat("_BrightnessCollision", BrightnessOnColission);
    m->SetFloat("_RimPower", 0);
  }
  hit = true;
  // A new hit restarts the fade at full length and replaces the ripple still showing, since there
  // is one position and one timer.
  mTime = ImpactTime;
}

void SpiderTankForceField::DisableForceField(const Vector3& /*eyePosition*/) {
  if (shieldEnabled) StartRoutine(disableAnimation(DisableShieldTime));
}

void SpiderTankForceField::EnableForceField(const Vector3& /*eyePosition*/) {
  if (!shieldEnabled) StartRoutine(enableAnimation(DisableShieldTime));
}

void SpiderTankForceField::DestroyForceField() {
  isDamaged = true;
  setEnabledCollider(false);
  gameObject()->SetActive(false);
}

engine::Routine<> SpiderTankForceField::randomRipples() {
  for (int i = 0; i < kRipples; ++i) {
    applyLocalHit(engine::Random::insideUnitSphere());
    co_await engine::WaitSeconds(kRippleGap);
  }
}

engine::Routine<> SpiderTankForceField::disableAnimation(float time) {
  co_await randomRipples();
  // Started without being awaited, so the mesh offset moves during the first half of the drop
  // below.
  StartRoutine(lerpMeshOffset(DisableShieldTime * 0.5f, 0, meshOffsetDisable));
  // With a time of 2 s the height is 0.75 after 0.5 s. A time of 0 skips the loop, so t / time
  // never divides by zero.
  for (float t = time; t > 0; t -= engine::Time::deltaTime()) {
    if (engine::Material* m = material()) m->SetFloat("_MaxHeight", Clamp01(t / time));
    co_await engine::NextFrame();
  }
  // The loop ends on a value just above 0, so the final height is written exactly.
  if (engine::Material* m = material()) m->SetFloat("_MaxHeight", 0);
  shieldEnabled = false;
  // The collider stays on through the ripples and the drop, and goes off only once the field is
  // down.
  setEnabledCollider(false);
}

engine::Routine<> SpiderTankForceField::enableAnimation(float time) {
  // The opposite of the drop: the collider is on from the first frame, before the field is visibly
  // up.
  setEnabledCollider(true);
  StartRoutine(lerpMeshOffset(DisableShieldTime * 0.5f, meshOffsetEnable1, meshOffsetEnable2));
  for (float t = time; t > 0; t -= engine::Time::deltaTime()) {
    if (engine::Material* m = material()) m->SetFloat("_MaxHeight", Clamp01(1 - t / time));
    co_await engine::NextFrame();
  }
  co_await randomRipples();
  // Awaited, and begun after the rise and the ripples, so it does not compete with the earlier
  // offset routine, which takes only half the rise time.
  co_await lerpMeshOffset(DisableShieldTime * 0.1f, meshOffsetEnable2, 0);
  shieldEnabled = true;
}

engine::Routine<> SpiderTankForceField::lerpMeshOffset(float time, float start, float end) {
  for (float t = time; t > 0; t -= engine::Time::deltaTime()) {
    if (engine::Material* m = material())
      m->SetFloat("_MeshOffset", engine::Mathf::Lerp(start, end, Clamp01(1 - t / time)));
    co_await engine::NextFrame();
  }
  // Writes the exact end value, which the loop only approaches; with a time of 0 this is the only
  // write.
  if (engine::Material* m = material()) m->SetFloat("_MeshOffset", end);
}

void SpiderTankForceField::describe(engine::TypeBuilder<SpiderTankForceField>& t) {
  t.base<SpiderPart>();
  t.field("mesh", &SpiderTankForceField::mesh)
      .field("nodepth_mat", &SpiderTankForceField::nodepth_mat)
      .field("offset", &SpiderTankForceField::offset)
      .field("ImpactTime", &SpiderTankForceField::ImpactTime)
      .field("mTime", &SpiderTankForceField::mTime)
      .field("hit", &SpiderTankForceField::hit)
      .field("speedOffset", &SpiderTankForceField::speedOffset)
      .field("fadingGlow", &SpiderTankForceField::fadingGlow)
      .field("BrightnessOnColission", &SpiderTankForceField::BrightnessOnColission)
      .field("RimPower", &SpiderTankForceField::RimPower)
      .field("DisableShieldTime", &SpiderTankForceField::DisableShieldTime)
      .field("shieldEnabled", &SpiderTankForceField::shieldEnabled)
      .field("associatedCollider", &SpiderTankForceField::associatedCollider)
      .field("meshOffsetDisable", &SpiderTankForceField::meshOffsetDisable)
      .field("meshOffsetEnable1", &SpiderTankForceField::meshOffsetEnable1)
      .field("meshOffsetEnable2", &SpiderTankForceField::meshOffsetEnable2)
      .field("isDamaged", &SpiderTankForceField::isDamaged);
}
ENGINE_TYPE(SpiderTankForceField);
