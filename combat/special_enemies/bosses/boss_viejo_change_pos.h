#pragma once
// The old boss's jumps: once a soldier holds the boss's cover, a target object jumps to a
// randomly chosen point of a list at random intervals, and a noise value on the soldier's skin
// follows a curve over each interval. A smart object: the level's scripting starts it on arrival.

#include <vector>

#include "engine/core/ref.h"
#include "engine/math/curve.h"
#include "missions/runtime/scripting/smart_object.h"

namespace engine {
class Transform;
template <class C>
class TypeBuilder;
}  // namespace engine
class CoberturaEnemy;

class BossViejo_ChangePos : public SmartObject {
 public:
  engine::Ref<CoberturaEnemy> mycoverenemy;  // its occupant is the boss
  engine::Ref<engine::Transform> targetPoint;
  std::vector<engine::Ref<engine::Transform>> listpoints;
  engine::Curve curveeffect;  // the noise over one interval, 0 .. 1
  float StartChangeOnTime = 0;
  float ChangeOnTime = 0;
  float ChangeOnTime_Range = 0;

  // Each arrival starts one change routine.
  void Arrive(engine::GameObject* owner) override;
  void Use() override {}
  void StopUse() override {}
  void Leave() override {}

  // An interval length: ChangeOnTime - range / 2 .. ChangeOnTime + 1.5 range.
  float DrawInterval() const;
  // The point after `last` among `count`: a uniform draw, moved on by one (wrapping) when it
  // repeats the last.
  static int NextPoint(int last, int count);

  static void describe(engine::TypeBuilder<BossViejo_ChangePos>& t);

 private:
  engine::Routine<> ChangeRoutine();
};
