/*
 * Runs a breakable plate carried by a soldier, either alone or as a root with pieces that break
 * separately. Hits drain the health in ApplyDamage until DestroyShield drops or shrinks the plate;
 * once the root and its pieces are all down, the soldier's animator and the listener are told. A
 * timer then leads through RestoreShield to a routine that brings the plate back to its cached
 * rest pose, and Refill makes it breakable again. The rest pose must therefore be cached before a
 * plate is moved, and destroyed_ stays set until the way back has ended.
 */
#include "combat/effects/destructible_shield.h"

#include "combat/enemies/enemy_controller.h"
#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/registry/type_builder.h"

namespace {
constexpr float kShrinkOnBreak = 0.2f;   // seconds a broken plate takes to shrink away
constexpr float kHideOnShotTime = 0.5f;  // seconds to shrink away or grow back around a burst
constexpr float kHideHysteresis = 1;     // seconds between two changes of the hidden state
constexpr float kScaleSeconds = 0.1f;    // a plate growing back
constexpr float kReturnSeconds = 1;      // a fallen plate flying home
constexpr float kPieceFirstDelay = 1;    // the pieces return after the root, then 0.1 s apart
constexpr float kPieceStep = 0.1f;
constexpr float kBreakImpulse = 3;
const engine::Vector3 kBreakTorque(0, 5, 0);

engine::Vector3 Shrunk() {
  return {DestructibleShield::kShrunkScale, DestructibleShield::kShrunkScale,
          DestructibleShield::kShrunkScale};
}
}  // namespace

const std::vector<engine::Ref<DestructibleShield>>& DestructibleShield::pieces() const {
  // The shared empty list lets callers loop over the returned reference without checking whether
  // Children has been filled.
  static const std::vector<engine::Ref<DestructibleShield>> kNone;
  return Children ? *Children : kNone;
}

void DestructibleShield::Awake() {
  tr_ = transform();
  damageLeft_ = Damage;
  if (!col) col = GetComponent<engine::Collider>();
}

void DestructibleShield::Start() {
  tr_ = transform();
  // A piece its root has placed keeps the home and rest pose the root gave it.
  if (!restKnown_ || !Parent) CacheHome();
  FindChildren();
  damageLeft_ = Damage;
  // Kinematic until Loosen, so that physics does not pull the plate off its mount.
  if (engine::Rigidbody* rb = myrigidbody.get()) rb->isKinematic = true;
  if (StartShowOn > 0) {
    // With a time of 0 the easing loop is skipped and the plate goes straight to its shrunk scale.
    // It stays that small until restoreShield has waited StartShowOn seconds.
    StartRoutine(&DestructibleShield::shrinkShield, 0.0f);
    StartRoutine(&DestructibleShield::restoreShield, StartShowOn);
  }
}

// The pose is stored relative to the current parent, so a change of parent makes it stale and
// calls for another call, as FindChildren does for its pieces.
void DestructibleShield::CacheHome() {
  tr_ = transform();
  tr_parent_ = tr_->parent();
  neutralRotation_ = tr_->localRotation();
  neutralPosition_ = tr_->localPosition();
  neutralScale_ = tr_->localScale();
  restKnown_ = true;
}

void DestructibleShield::SetController(EnemyController* controller) {
  myenemycontrol = controller;
  // Pieces are reached only once Children is filled; before that, just this plate gets the
  // soldier.
  for (const auto& piece : pieces())
    if (DestructibleShield* p = piece.get()) p->SetController(controller);
}

void DestructibleShield::FindChildren() {
  // Only a root gathers pieces. A plate marked as a piece, or already claimed by a root, must not
  // claim others.
  if (IsPiece || Parent) return;
  tr_ = transform();
  if (!Children) {
    std::vector<engine::Ref<DestructibleShield>> found;
    // The search includes inactive objects and this plate itself, which is left out so that walks
    // over the pieces do not call back into the root.
    for (DestructibleShield* s : GetComponentsInChildren<DestructibleShield>(true))
      if (s != this) found.emplace_back(s);
    Children = std::move(found);
  }
  for (size_t i = 0; i < Children->size(); ++i) {
    DestructibleShield* piece = (*Children)[i].get();
    if (!piece || piece == this) continue;
    piece->Parent = this;
    piece->ChildIndex = static_cast<int>(i);
    // Beside the root, so that the root shrinking away does not take its pieces along.
    engine::Transform* t = piece->transform();
    if (t->parent() == tr_) t->SetParent(tr_->parent(), true);
    // Cached after the move, because the local pose is now measured from the root's parent. This
    // also replaces a pose the piece may have cached under the root in its own Start.
    piece->CacheHome();
  }
}

bool DestructibleShield::IsPartOfTheShield(const engine::GameObject* obj) const {
  if (!obj) return false;
  if (obj == gameObject()) return true;
  for (const auto& piece : pieces())
    if (const DestructibleShield* p = piece.get(); p && p->gameObject() == obj) return true;
  return false;
}

void DestructibleShield::ApplyDamage(float damageToApply, const engine::Vector3& puntoImpacto,
                                     const engine::Vector3& directionFuerza) {
  if (destroyed_) return;
  if (CanBeDestroyed) {
    damageLeft_ -= damageToApply;
    if (damageLeft_ <= 0) {
      // Ends a tilt or a regrowth that would keep writing to the falling plate's transform. It has
      // to come before DestroyShield, which starts the restore timer that a later stop would
      // cancel.
      StopAllRoutines();
      DestroyShield(puntoImpacto, directionFuerza);
    } else {
      engine::Transform* t = transform();
      const engine::Vector3 toHit = (puntoImpacto - t->position()).normalized();
      // The axis is square to both the facing and the direction of the hit. Facing (0,0,1) with a
      // hit towards (1,0,0) gives (0,1,0), so the plate turns about the vertical.
      const engine::Vector3 axis = engine::Vector3::Cross(t->forward(), toHit).normalized();
      // A hit straight along the plate's facing has no side to tilt to.
      if (axis.sqrMagnitude() > 0) t->Rotate(axis, kTiltDegrees, engine::Space::World);
      // Tilts from quick hits add up, but the routine ends on the stored rest rotation, so they
      // leave no lasting drift.
      StartRoutine(&DestructibleShield::restoreRotation, kTiltHold);
    }
  }
  if (OnHitCallback) OnHitCallback();
  if (OnDamageCallback) OnDamageCallback(Damage, puntoImpacto, directionFuerza);
}

// A piece whose object no longer exists counts as down, so it cannot hold back the end of the
// shield.
bool DestructibleShield::AllDown() const {
  if (!destroyed_) return false;
  for (const auto& piece : pieces())
    if (const DestructibleShield* p = piece.get(); p && !p->destroyed_) return false;
  return true;
}

void DestructibleShield::DestroyShield(const engine::Vector3& puntoImpacto,
                                       const engine::Vector3& directionFuerza) {
  damageLeft_ = 0;
  // Marked before the calls below, since AllDown reads this flag to decide whether this was the
  // last plate standing.
  destroyed_ = true;
  // Whichever plate falls last causes the notice. If a root with two pieces breaks first and
  // DestroyChildren is off, nothing is told until the second piece reports through ChildDestroyed.
  if (DestructibleShield* root = Parent.get()) {
    root->ChildDestroyed();
  } else if (AllDown() || DestroyChildren) {
    for (const auto& piece : pieces())
      if (DestructibleShield* p = piece.get()) p->UnattachShield();
    Notify();
  }
  // Started after the branch above, because ChildDestroyed may run UnattachShield on this very
  // piece, which stops its routines.
  StartRoutine(&DestructibleShield::AutoRestore);
  engine::Rigidbody* rb = myrigidbody.get();
  if (!rb) {
    StartRoutine(&DestructibleShield::shrinkShield, kShrinkOnBreak);
    return;
  }
  // The body must be made dynamic first, as impulses do not move a kinematic one.
  Loosen();
  const engine::Vector3 away = (puntoImpacto - transform()->position()).normalized();
  rb->AddForceAtPosition(away * kBreakImpulse, puntoImpacto, engine::ForceMode::Impulse);
  rb->AddForceAtPosition(directionFuerza * kBreakImpulse, puntoImpacto, engine::ForceMode::Impulse);
  rb->AddTorque(kBreakTorque, engine::ForceMode::Impulse);
}

void DestructibleShield::ChildDestroyed() {
  // While another plate still stands, a broken piece changes nothing at the root and comes back on
  // its own timer.
  if (!AllDown()) return;
  if (myenemycontrol) Notify();
  for (const auto& piece : pieces())
    if (DestructibleShield* p = piece.get()) p->UnattachShield();
  // A timer from the root's own fall may be running already. RestoreShield passes over plates that
  // have been refilled, so a second pass leaves those alone.
  StartRoutine(&DestructibleShield::AutoRestore);
}

void DestructibleShield::Notify() {
  if (EnemyController* soldier = myenemycontrol.get()) {
    if (engine::Animator* a = soldier->anim.get(); a && a->hasController()) {
      a->SetTrigger("HitTrigger1");
      a->SetTrigger("HitTrigger2");
      a->SetTrigger("HitTrigger3");
    }
    SetHasShield(false);
  }
  // Called last, so the listener runs after the animator has been updated; it is also reached
  // without a soldier.
  if (OnDestroyCallback) OnDestroyCallback();
}

void DestructibleShield::SetHasShield(bool value) {
  if (EnemyController* soldier = myenemycontrol.get())
    if (engine::Animator* a = soldier->anim.get(); a && a->hasController())
      a->SetBool("HasShield", value);
}

void DestructibleShield::Loosen() {
  engine::Collider* c = col ? col.get() : GetComponent<engine::Collider>();
  // A trigger would fall through the level; as a solid collider the plate can land on it.
  if (c) c->setIsTrigger(false);
  if (engine::Rigidbody* rb = myrigidbody.get()) {
    rb->isKinematic = false;
    rb->detectCollisions = true;
    rb->useGravity = true;
    rb->constraints = engine::kFreezeNone;
  }
  // The world pose is kept so the plate drops from where it hung and no longer follows the
  // soldier. The way back is remembered in tr_parent_.
  transform()->SetParent(nullptr, true);
}

// Drops the plate without a notice and without a restore timer, and cancels one already running.
// The caller has to see to both, as ChildDestroyed does for the root.
void DestructibleShield::UnattachShield() {
  StopAllRoutines();
  damageLeft_ = 0;
  destroyed_ = true;
  for (const auto& piece : pieces())
    if (DestructibleShield* p = piece.get()) p->UnattachShield();
  if (myrigidbody)
    Loosen();
  else
    transform()->setLocalScale(Shrunk());
}

void DestructibleShield::RestoreShield(float delay) {
  if (destroyed_) {
    if (myrigidbody)
      StartRoutine(&DestructibleShield::restoreShield, delay);
    else
      StartRoutine(&DestructibleShield::restoreScale, delay);
  }
  const auto& list = pieces();
  for (size_t i = 0; i < list.size(); ++i) {
    DestructibleShield* p = list[i].get();
    // A piece still standing is left as it is, its wobble included.
    if (!p || p == this || !p->destroyed_) continue;
    // Cancels the piece's own restore timer, so it follows the root's schedule instead of starting
    // a second return.
    p->StopAllRoutines();
    // With a delay of 0, the pieces at index 0, 1 and 2 wait 1.1, 1.2 and 1.3 seconds.
    p->RestoreShield(delay + kPieceFirstDelay + kPieceStep * static_cast<float>(i + 1));
  }
}

void DestructibleShield::attachToParent(engine::Transform* /*tr_p*/) {
  engine::Transform* t = transform();
  t->SetParent(tr_parent_.get(), true);
  // The pose held at this moment becomes the new rest pose, so later tilts and returns end here
  // rather than where the plate started.
  neutralScale_ = t->localScale();
  neutralPosition_ = t->localPosition();
  neutralRotation_ = t->localRotation();
}

// Also reached when a plate grows back after a burst, so damage taken before the burst is made
// good too. Only a root raises the animator flag again; a returning piece leaves it alone.
void DestructibleShield::Refill() {
  destroyed_ = false;
  damageLeft_ = Damage;
  if (!Parent && !IsPiece) SetHasShield(true);
}

void DestructibleShield::Update() {
  if (!HideOnShot || destroyed_) return;
  const EnemyController* soldier = myenemycontrol.get();
  if (!soldier || soldier->isDead) return;
  lasttimeHide_ += engine::Time::deltaTime();
  // Keeps short bursts from making the plate flicker. If a burst ends 0.4 s after the plate hid,
  // the change back still waits until 1 s has passed, then restoreScale waits 0.5 s more before
  // growing it.
  if (lasttimeHide_ <= kHideHysteresis) return;
  if (soldier->isShooting && !isHideOnShot_) {
    lasttimeHide_ = 0;
    isHideOnShot_ = true;
    StartRoutine(&DestructibleShield::shrinkShield, kHideOnShotTime);
  } else if (!soldier->isShooting && isHideOnShot_) {
    lasttimeHide_ = 0;
    isHideOnShot_ = false;
    StartRoutine(&DestructibleShield::restoreScale, kHideOnShotTime);
  }
}

// --- timed steps: each eases a fixed share of the remaining way every frame, then lands exactly

engine::Routine<> DestructibleShield::AutoRestore() {
  co_await engine::WaitSeconds(AutoRestoreTime);
  RestoreShield(0);
}

engine::Routine<> DestructibleShield::restoreRotation(float time) {
  co_await engine::WaitSeconds(time);
  engine::Transform* t = transform();
  for (float elapsed = 0; elapsed < kScaleSeconds; elapsed += engine::Time::deltaTime()) {
    // At 60 frames a second about six steps fit in, leaving 0.8^6, roughly 26% of the tilt, for
    // the final assignment to remove in one jump.
    t->setLocalRotation(engine::Quaternion::Slerp(t->localRotation(), neutralRotation_, 0.2f));
    co_await engine::NextFrame();
  }
  t->setLocalRotation(neutralRotation_);
}

// Here the time is the length of the shrinking itself, whereas restoreScale takes its time as a
// wait before a growth of fixed length.
engine::Routine<> DestructibleShield::shrinkShield(float time) {
  engine::Transform* t = transform();
  for (float elapsed = 0; elapsed < time; elapsed += engine::Time::deltaTime()) {
    t->setLocalScale(engine::Vector3::Lerp(t->localScale(), Shrunk(), 0.2f));
    co_await engine::NextFrame();
  }
  t->setLocalScale(Shrunk());
}

engine::Routine<> DestructibleShield::restoreScale(float time) {
  co_await engine::WaitSeconds(time);
  engine::Transform* t = transform();
  for (float elapsed = 0; elapsed < kScaleSeconds; elapsed += engine::Time::deltaTime()) {
    t->setLocalScale(engine::Vector3::Lerp(t->localScale(), neutralScale_, 0.2f));
    co_await engine::NextFrame();
  }
  t->setLocalScale(neutralScale_);
  Refill();
}

engine::Routine<> DestructibleShield::restoreShield(float delay) {
  co_await engine::WaitSeconds(delay);
  if (engine::Rigidbody* rb = myrigidbody.get()) {
    // Physics has to let go before the plate is moved by hand, or gravity would work against the
    // flight home.
    rb->isKinematic = true;
    rb->useGravity = false;
  }
  engine::Transform* t = transform();
  // Keeping the world pose starts the flight where the plate lies, while the local targets let it
  // home in on a soldier who is moving.
  t->SetParent(tr_parent_.get(), true);
  co_await engine::NextFrame();
  t->setLocalScale(neutralScale_);
  for (float elapsed = 0; elapsed < kReturnSeconds; elapsed += engine::Time::deltaTime()) {
    // A tenth of the rest per frame leaves 0.9^60, about 0.2%, after one second at 60 frames a
    // second, so the final snap is hardly visible.
    t->setLocalRotation(engine::Quaternion::Slerp(t->localRotation(), neutralRotation_, 0.1f));
    t->setLocalPosition(engine::Vector3::Lerp(t->localPosition(), neutralPosition_, 0.1f));
    co_await engine::NextFrame();
  }
  t->SetLocalPositionAndRotation(neutralPosition_, neutralRotation_);
  t->setLocalScale(neutralScale_);
  // Done last, so a broken plate ignores hits until it is back in place.
  Refill();
}

void DestructibleShield::describe(engine::TypeBuilder<DestructibleShield>& t) {
  using S = DestructibleShield;
  t.field("Damage", &S::Damage)
      .field("Thickness", &S::Thickness)
      .field("CanBeDestroyed", &S::CanBeDestroyed)
      .field("AbsorbExplosionDamage", &S::AbsorbExplosionDamage)
      .field("AutoRestoreTime", &S::AutoRestoreTime)
      .field("StartShowOn", &S::StartShowOn)
      .field("HideOnShot", &S::HideOnShot)
      .field("DestroyChildren", &S::DestroyChildren)
      .field("IsPiece", &S::IsPiece)
      .field("Parent", &S::Parent)
      .field("Children", &S::Children)
      .field("ChildIndex", &S::ChildIndex)
      .field("myrigidbody", &S::myrigidbody)
      .field("col", &S::col);
}
ENGINE_TYPE(DestructibleShield);
