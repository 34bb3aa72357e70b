#pragma once
// The weapon stat bars: WeaponStatsUI shows a weapon's damage, clip size, reload time and
// cadency as stepped bars (SteppingBar), each value placed between the smallest and largest of
// all weapons through a shaping curve; a new weapon lights or unlights the steps one by one,
// 0.1 s apart. The values are the weapon definition's, not a mission's copy.

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/math/color.h"
#include "engine/math/curve.h"

namespace engine {
class Image;
class Text;
template <class T>
class TypeBuilder;
}  // namespace engine
class DataWeapon;
class DataWeapons;

class SteppingBar : public engine::Behaviour {
 public:
  static constexpr float kStepSeconds = 0.1f;

  std::vector<engine::Ref<engine::Image>> steps;  // first lit first
  float Min = 0;
  float Max = 1;
  bool reversed = false;
  float range = 1;
  bool ZeroBased = false;
  engine::Curve CurveToSample = engine::Curve::Linear(0, 0, 1, 1);
  int currentIdx = 0;  // the lit steps, or the running animation's target

  // A range from the worse to the better end: a minimum above the maximum is reversed.
  void SetRange(float min, float max);
  void SetInitialValue(float val);
  void SetValue(float val);
  void SetColor(engine::Color c);
  // The steps a value lights.
  int StepCount(float val) const;

  static void describe(engine::TypeBuilder<SteppingBar>& t);

 private:
  engine::Routine<> Animate(int target);
  void Light(int index, bool on);
  engine::RoutineHandle animation_;
};

struct WeaponStatUI {
  engine::Ref<engine::Text> Name;
  engine::Ref<engine::Image> PositiveSlider;
  engine::Ref<engine::Image> NegativeSlider;
  engine::Color PositiveColor = engine::Color::green();
  engine::Color NegativeColor = engine::Color::red();
  engine::Color NeutralControl = engine::Color::white();
  engine::Ref<SteppingBar> Bar;

  static void describe(engine::TypeBuilder<WeaponStatUI>& t);
};

class WeaponStatsUI : public engine::Behaviour {
 public:
  float StatTime = 0.5f;
  WeaponStatUI DamageStat;
  WeaponStatUI ClipSizeStat;
  WeaponStatUI ReloadTimeStat;
  WeaponStatUI CadencyStat;

  // The ranges of the weapon table, set when the panel first becomes active.
  void Awake() override;
  void ShowWeaponStats(const DataWeapon* weapon);
  void ShowWeaponStats(int id);
  // Animates the four positive fills to the placed values instead of the steps.
  void SelectedWeaponStats(const DataWeapon* weapon);
  void SelectedWeaponStats(int id);

  static void describe(engine::TypeBuilder<WeaponStatsUI>& t);

 private:
  static const DataWeapon* Find(int id);
  engine::Routine<> FillTo(engine::Ref<engine::Image> slider, float target);
  const DataWeapons* weapons_ = nullptr;
};
