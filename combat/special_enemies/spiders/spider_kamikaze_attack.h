#pragma once
// The leap of a kamikaze spider: once its patrol loops are done and the player is within the
// jump radius of its patch, it stops, flashes a warning, crouches, leaps at the player on an arc
// or a straight drop, and explodes with its death blast shortly before it lands. The spider's
// death before the blast timer fires cancels it.

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/math/layer_mask.h"
#include "engine/math/vector.h"

namespace engine {
class GameObject;
class Renderer;
class Transform;
}  // namespace engine
struct LinePatch;
class SpiderController;
class SpiderMovementController;

class SpiderKamikazeAttack : public engine::Behaviour {
 public:
  engine::Ref<engine::Renderer> mesh;  // flashes through "_MultiplierDamage", optional
  engine::Ref<SpiderController> controller;
  engine::Ref<SpiderMovementController> movement;
  float PollingFrequency = 0.25f;  // range check period, seconds
  float Radius = 1;                // jump radius; each patch entered sets it
  std::vector<engine::Ref<engine::GameObject>> AdditiveAnim;  // warning objects
  float AdditiveAnimTime = 3;                                 // warning length
  float JumpTime = 2;                                         // jump time at a full-radius distance
  engine::LayerMask JumpMask;
  float JumpFactor = 1;      // arc height per unit of jump distance, upward leaps
  float DelayFactor = 0.8f;  // the blast comes at this fraction of the jump time
  float ExplosionRadius = 2;

  void Awake() override;
  void OnDestroy() override;

  void Initialize();    // back to watching
  void CancelAttack();  // the spider died: stops everything while still cancelable
  bool CheckRange() const;
  void Movement_OnPatch_Change(LinePatch* p);
  bool InRange() const { return inrange; }
  bool IsJumping() const { return isJumping; }
  bool IsCancelable() const { return isCancelable; }

  static void describe(engine::TypeBuilder<SpiderKamikazeAttack>& t);

 private:
  engine::Routine<> RangeCheck();
  engine::Routine<> AttackSequence();
  engine::Routine<> Drop(engine::Vector3 target);
  engine::Routine<> Arc(engine::Vector3 target);
  engine::Routine<> Tilt(engine::Vector3 target, bool drop);
  engine::Routine<> WarningToggle();
  engine::Routine<> WarningFlash();
  engine::Routine<> waitAndDestroy(float wait);

  bool inrange = false;
  bool isJumping = false;
  bool isCancelable = true;
  int patchListener_ = -1;
  engine::Ref<engine::Transform> t;
};
