// The health tree of a spider's parts: hits, pooled health, flashes, events and switching.

#include <algorithm>
#include <string>

#include "combat/effects/particles_damaged_controller.h"
#include "combat/special_enemies/canvas_enemy.h"
#include "combat/special_enemies/spider_controller.h"
#include "combat/special_enemies/spider_part.h"
#include "core/centinelas.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/math/mathf.h"
#include "engine/physics/collider.h"
#include "engine/registry/type_builder.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "ui/targetting_screen.h"

namespace {
// Flash strength below which a flash counts as out. A decay that removes a share of what is left
// each frame only approaches 0, so it needs a cut-off to end.
constexpr float kFlashFloor = 0.001f;
}

void SpiderPart::describe(engine::TypeBuilder<SpiderPart>& t) {
  t.field("Root", &SpiderPart::Root);
}
ENGINE_TYPE(SpiderPart);

// --- SpiderDestructible ---

void SpiderDestructible::Awake() {
  // Damage is the health left and falls with each hit, so the full value is kept here.
  // CalculateTotalDamage refills Damage from it, which makes Awake a precondition of Initialize.
  initialDamage = Damage;
  associatedCollider = gameObject()->GetComponent<engine::Collider>();
  woke_ = true;
}

void SpiderDestructible::Start() {
  Initialize();
}

engine::Collider* SpiderDestructible::AssociatedCollider() const {
  return associatedCollider.get();
}

// Refills the part and the children pooled with it, so it also serves to reset them. The old flash
// routine is stopped first so that two never run at once, and the canvas comes last because it
// reads the totals worked out here.
void SpiderDestructible::Initialize() {
  StopRoutine(flash_);
  damageFactor = 0;
  SetFlash(0);
  CalculateTotalDamage();
  if (!AffectedRenderers.empty()) flash_ = StartRoutine(&SpiderDestructible::FlashRoutine);
  if (HasTargetting) ShowMarker(true);
  isDamaged = false;
  UpdateCanvas();
}

// Recurses depth first through the children pooled by this part and refills each one on the way. A
// part of 100 with two pooled leaves of 50 gets childrenDamage 100 and totalDamage 200. Pooled
// children must form a tree, as a loop would never end.
void SpiderDestructible::CalculateTotalDamage() {
  childrenDamage = 0;
  Damage = initialDamage;
  for (const auto& ref : Children) {
    SpiderDestructible* child = ref.get();
    if (!child || !child->PooledBy(*this)) continue;
    child->CalculateTotalDamage();
    childrenDamage += child->totalDamage;
  }
  totalDamage = initialDamage + childrenDamage;
}

void SpiderDestructible::ApplyDamage(float damage, engine::Vector3 impactPoint,
                                     engine::Vector3 ForceDirection) {
  // Forwarded before the IsDamaged test, so a hit on a piece of the parent counts against the
  // parent whatever this piece's own state.
  if (SamePieceAsParent && parent) {
    parent->ApplyDamage(damage, impactPoint, ForceDirection);
    return;
  }
  if (IsDamaged()) return;
  takeDamage(damage);
  Flash();
}

// Lights the pieces that belong to this part, at any depth. The part itself is left out because
// takeDamage has already lit it.
void SpiderDestructible::Flash() {
  for (const auto& ref : Children)
    if (SpiderDestructible* child = ref.get(); child && child->SamePieceAsParent) {
      child->lightFlash();
      child->Flash();
    }
}

void SpiderDestructible::takeDamage(float d) {
  // Only the health really removed is reported upward: with 30 left, a hit of 50 passes on 30, so
  // the excess never drains an ancestor's pool.
  const float taken = std::min(d, Damage);
  Damage = Damage - d <= 0 ? 0 : Damage - d;
  UpdateCanvas();
  if (ParticlesDamagedController* fx = DamagedParticles.get())
    fx->UpdateDamaged(initialDamage > 0 ? 1 - Damage / initialDamage : 1, 1);
  lightFlash();
  OnDamageTaken(taken);
}

// Passes a loss up the tree, then raises this part's event, so ancestors raise theirs first. The
// exact comparison with 0 relies on Damage and childrenDamage both being clamped there.
void SpiderDestructible::OnDamageTaken(float taken) {
  SpiderDestructible* p = parent.get();
  if (Damage + childrenDamage != 0) {
    if (p && p->AccumulateDamageFromChildren) p->takeChildDamage(taken);
    OnHitPart.Invoke(this);
  } else {
    if (p) p->ChildDestroyed(this, taken);
    OnDestroyPart.Invoke(this);
  }
  // Tests the part's own health alone: with Damage 0 and 40 left in the children, OnHitPart is
  // raised and the part is still switched off.
  if (Damage <= 0) Destroy();
}

void SpiderDestructible::takeChildDamage(float d) {
  const float taken = std::min(d, childrenDamage);
  childrenDamage = std::max(0.0f, childrenDamage - d);
  UpdateCanvas();
  OnDamageTaken(taken);
}

// A pooled child's last loss comes out of childrenDamage. Any other child leaves this part's
// numbers as they are, but the loss still travels on through OnDamageTaken.
void SpiderDestructible::ChildDestroyed(SpiderDestructible* child, float taken) {
  if (child && child->PooledBy(*this))
    takeChildDamage(taken);
  else
    OnDamageTaken(taken);
}

void SpiderDestructible::OnChildDamaged(SpiderDestructible*, float damage) {
  if (AccumulateDamageFromChildren) takeChildDamage(damage);
}

void SpiderDestructible::ParentDestroyed() {
  if (SamePieceAsParent) Destroy();
}

// Switches off what the player can hit or see of the part; health is unchanged and no event is
// raised. The routine stops before the flash is cleared, or its next step could light it again.
void SpiderDestructible::Destroy() {
  if (engine::Collider* c = associatedCollider.get()) c->setEnabled(false);
  if (HasTargetting) ShowMarker(false);
  if (CanvasEnemy* canvas = Canvas.get()) canvas->gameObject()->SetActive(false);
  StopRoutine(flash_);
  SetFlash(0);
}

// Reaches direct children only, since it calls Destroy on them and not ForceDestroy.
void SpiderDestructible::ForceDestroy() {
  Destroy();
  for (const auto& ref : Children)
    if (SpiderDestructible* child = ref.get(); child && child->SamePieceAsParent) child->Destroy();
}

void SpiderDestructible::EnablePart() {
  SwitchPart(true);
}
void SpiderDestructible::DisablePart() {
  SwitchPart(false);
}

void SpiderDestructible::SwitchPart(bool on) {
  // A destroyed part ends the walk here, so it is not switched back on and the children below it
  // are not reached through it.
  if (IsDamaged()) return;
  if (engine::Collider* c = associatedCollider.get()) c->setEnabled(on);
  if (HasTargetting) ShowMarker(on);
  for (const auto& ref : Children)
    if (SpiderDestructible* child = ref.get(); child && child->PooledBy(*this))
      child->SwitchPart(on);
}

// Adds up damage without touching health. It climbs while this is a piece of its parent or the
// parent accumulates, so parts under one such ancestor share the state returned by reference.
DamageState& SpiderDestructible::AccumulateDamage(float damage) {
  SpiderDestructible* p = parent.get();
  if (p && (SamePieceAsParent || p->AccumulateDamageFromChildren))
    return p->AccumulateDamage(damage);
  accDamage.AccumulatedDamage += damage;
  if (accDamage.AccumulatedDamage >= totalDamage) accDamage.IsAlive = false;
  return accDamage;
}

void SpiderDestructible::CleanAccumulatedDamage() {
  accDamage.Clear(!IsDamaged());
}

void SpiderDestructible::UpdateCanvas() {
  CanvasEnemy* canvas = Canvas.get();
  if (!canvas) return;
  // Share of the pooled health lost: with 50 left of its own, 100 in the children and a total of
  // 200, it is 0.25. A total of 0 counts as all lost and avoids dividing by zero.
  const float lost = totalDamage > 0 ? 1 - (Damage + childrenDamage) / totalDamage : 1;
  canvas->updateText(lost, "Lv" + std::to_string(Centinelas::levelenemy(initialDamage)));
}

void SpiderDestructible::ShowMarker(bool show) {
  TargettingScreen* marks = TargettingScreen::_instance;
  if (!marks) return;
  if (show)
    marks->CreateTargetting(gameObject());
  else
    marks->DestroyTargetting(gameObject());
}

// Shows a strength in one of two ways: renderers that are merely switched on or off at the floor,
// or a material value that follows the strength.
void SpiderDestructible::SetFlash(float f) {
  for (const auto& ref : AffectedRenderers) {
    engine::Renderer* r = ref.get();
    if (!r) continue;
    if (ShowAffectedRenderersOnDamaged)
      r->setEnabled(f >= kFlashFloor);
    else if (engine::Material* m = r->material())
      m->SetFloat(kMultiplierDamage, f);
  }
}

void SpiderDestructible::lightFlash() {
  // Back to full strength even in mid-flash. Resume is needed because the routine pauses itself
  // once the flash is out.
  damageFactor = DamageFactor;
  flash_.Resume();
}

// Every frame the flash decays toward 0 and is shown. Once it is out and shown out, the frames
// after would show the same until a hit: the routine holds (paused) where it waits, and a hit
// resumes it at the same frame step, so it runs in the same frames as before.
engine::Routine<> SpiderDestructible::FlashRoutine() {
  for (;;) {
    // With a frame of 0.02 s and a cool-down of 5, each frame removes a tenth: 1, 0.9, 0.81.
    float f =
        engine::Mathf::Lerp(damageFactor, 0, engine::Time::deltaTime() * DamageFactorCoolDown);
    if (f < kFlashFloor) {
      f = 0;
      damageFactor = 0;
    }
    if (ShowAffectedRenderersOnDamaged) {
      // Shown before the exit test, so the renderers are hidden when the routine ends for a
      // destroyed part.
      SetFlash(f);
      if (f < kFlashFloor && IsDamaged()) co_return;
    } else {
      if (f == 0 && IsDamaged()) co_return;
      SetFlash(f);
    }
    // Stored before the wait, so that a hit arriving meanwhile sets a new strength that is not
    // overwritten.
    damageFactor = f;
    if (f == 0) flash_.Pause();
    co_await engine::NextFrame();
  }
}

void SpiderDestructible::describe(engine::TypeBuilder<SpiderDestructible>& t) {
  using S = SpiderDestructible;
  t.base<SpiderPart>();
  // The running totals are not registered: Awake and Initialize derive them from Damage and the
  // tree.
  t.field("AccumulateDamageFromChildren", &S::AccumulateDamageFromChildren)
      .field("SamePieceAsParent", &S::SamePieceAsParent)
      .field("Children", &S::Children)
      .field("AffectedRenderers", &S::AffectedRenderers)
      .field("parent", &S::parent)
      .field("Damage", &S::Damage)
      .field("ShowAffectedRenderersOnDamaged", &S::ShowAffectedRenderersOnDamaged)
      .field("Canvas", &S::Canvas)
      .field("DamagedParticles", &S::DamagedParticles)
      .field("HasTargetting", &S::HasTargetting)
      .field("DamageFactorCoolDown", &S::DamageFactorCoolDown)
      .field("DamageFactor", &S::DamageFactor);
}
ENGINE_TYPE(SpiderDestructible);

// --- SpiderDestructibleApplyController ---

void SpiderDestructibleApplyController::ApplyDamage(float damage, engine::Vector3 impactPoint,
                                                    engine::Vector3 ForceDirection) {
  if (SpiderController* spider = Root.get())
    spider->ApplyDamage(damage, impactPoint, ForceDirection);
}

DamageState& SpiderDestructibleApplyController::AccumulateDamage(float damage) {
  SpiderController* spider = Root.get();
  // A reference must be returned even without a spider, so none_ stands in for the missing state.
  return spider ? spider->AccumulateDamage(damage, nullptr) : none_;
}

void SpiderDestructibleApplyController::CleanAccumulatedDamage() {
  if (SpiderController* spider = Root.get()) spider->CleanAccumulatedDamage();
}

DamageState& SpiderDestructibleApplyController::GetCurrentAccumulatedDamage() {
  SpiderController* spider = Root.get();
  return spider ? spider->GetCurrentAccumulatedDamage() : none_;
}

void SpiderDestructibleApplyController::describe(
    engine::TypeBuilder<SpiderDestructibleApplyController>& t) {
  t.base<SpiderPart>();
}
ENGINE_TYPE(SpiderDestructibleApplyController);

void DestructibleLegPartObserver::describe(engine::TypeBuilder<DestructibleLegPartObserver>& t) {
  using D = DestructibleLegPartObserver;
  t.field("DestructiblePart", &D::DestructiblePart)
      .field("DestructedPosition", &D::DestructedPosition)
      .field("LegIndex", &D::LegIndex);
}
ENGINE_TYPE(DestructibleLegPartObserver);
