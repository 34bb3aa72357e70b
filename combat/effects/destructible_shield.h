#pragma once
// A soldier's shield: a root plate, optionally made of pieces (each carrying its own component)
// that can be shot away one by one. A shot loses the shield's thickness passing through; a hit
// wobbles the plate and lowers its strength, a plate whose strength is used up breaks off (it
// falls with its rigid body, or shrinks away without one) and comes back by itself after its
// restore time, the pieces 1.1 s, 1.2 s ... after the root. A shield can shrink away while its
// soldier fires, and while it stands it can keep its soldier out of blasts.
//
// The root counts as destroyed (the soldier's animator hears of it) only once the root and every
// piece are down, unless DestroyChildren breaks all the pieces off with the root.

#include <functional>
#include <optional>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace engine {
class Collider;
class GameObject;
class Rigidbody;
class Transform;
}  // namespace engine
class EnemyController;

class DestructibleShield : public engine::Behaviour {
 public:
  // Degrees a hit tilts the plate, and the pause before it swings back.
  static constexpr float kTiltDegrees = 5;
  static constexpr float kTiltHold = 0.1f;
  // The scale of a shrunk plate.
  static constexpr float kShrunkScale = 0.05f;

  float Damage = 0;            // strength when intact or restored
  float Thickness = 0;         // damage a shot loses before it reaches the shield
  bool CanBeDestroyed = true;  // false: hits only fire the callbacks
  // While the shield is not destroyed, its soldier takes no blast damage.
  bool AbsorbExplosionDamage = true;
  float AutoRestoreTime = 0;     // seconds from its destruction to its return
  float StartShowOn = 0;         // above 0: starts shrunk and grows in after this many seconds
  bool HideOnShot = false;       // shrinks away while its soldier fires
  bool DestroyChildren = false;  // breaking the root breaks every piece off with it
  bool IsPiece = false;
  engine::Ref<DestructibleShield> Parent;  // a piece's root
  // A root's pieces. Left unset, the root takes every shield component found below it.
  std::optional<std::vector<engine::Ref<DestructibleShield>>> Children;
  int ChildIndex = 0;  // a piece's place in its root's list

  engine::Ref<EnemyController> myenemycontrol;  // the soldier carrying it
  engine::Ref<engine::Rigidbody> myrigidbody;   // optional: a broken plate falls with it
  engine::Ref<engine::Collider> col;            // its own collider when not set

  std::function<void()> OnHitCallback;
  // With the shield's configured Damage (not the hit's), the hit point and the push.
  std::function<void(float, const engine::Vector3&, const engine::Vector3&)> OnDamageCallback;
  std::function<void()> OnDestroyCallback;

  float DamageLeft() const { return damageLeft_; }
  bool Destroyed() const { return destroyed_; }
  // The rest pose in the home parent's space.
  const engine::Quaternion& NeutralRotation() const { return neutralRotation_; }
  void setNeutralRotation(const engine::Quaternion& q) { neutralRotation_ = q; }
  const engine::Vector3& NeutralPosition() const { return neutralPosition_; }
  void setNeutralPosition(const engine::Vector3& p) { neutralPosition_ = p; }
  // The pieces (none when unset).
  const std::vector<engine::Ref<DestructibleShield>>& pieces() const;

  void Awake() override;
  void Start() override;
  void Update() override;

  // Binds the shield and all its pieces to their soldier.
  void SetController(EnemyController* controller);
  // Root only: lists the pieces when none were given, numbers them, makes them the root's, and
  // moves those lying directly under the root beside it (under the root's parent, keeping their
  // world pose), where they stay from then on.
  void FindChildren();
  // The root's or a piece's own scene object.
  bool IsPartOfTheShield(const engine::GameObject* obj) const;
  void ApplyDamage(float damageToApply, const engine::Vector3& puntoImpacto,
                   const engine::Vector3& directionFuerza);
  void DestroyShield(const engine::Vector3& puntoImpacto, const engine::Vector3& directionFuerza);
  // Breaks the shield and its pieces off at once, with no return (the soldier's death).
  void UnattachShield();
  // Brings the shield back after `delay` seconds when it is destroyed, and each destroyed piece
  // i (from 0) 1 + 0.1 x (i + 1) seconds after that.
  void RestoreShield(float delay);
  // Back under its home parent keeping its world pose, which becomes the new rest pose.
  void attachToParent(engine::Transform* tr_p);

  static void describe(engine::TypeBuilder<DestructibleShield>& t);

 private:
  // A piece's report to its root; the last of them all to break brings the root down.
  void ChildDestroyed();
  // The soldier's animator hears the shield went down, then the destroy callback.
  void Notify();
  // The broken plate leaves its parent and falls under its rigid body.
  void Loosen();
  bool AllDown() const;
  void CacheHome();
  void SetHasShield(bool value);
  void Refill();

  engine::Routine<> AutoRestore();
  engine::Routine<> restoreRotation(float time);
  engine::Routine<> shrinkShield(float time);
  engine::Routine<> restoreScale(float time);
  engine::Routine<> restoreShield(float delay);

  engine::Transform* tr_ = nullptr;
  engine::Ref<engine::Transform> tr_parent_;  // home
  float damageLeft_ = 0;
  bool destroyed_ = false;
  engine::Quaternion neutralRotation_;
  engine::Vector3 neutralPosition_;
  engine::Vector3 neutralScale_{1, 1, 1};
  bool restKnown_ = false;  // the rest pose was taken (by its root, or at its start)
  bool isHideOnShot_ = false;
  float lasttimeHide_ = 0;
};
