// The weapon stat bars: the steps a value lights (placed in its range through the curve, halves
// to the even neighbour, at least one step unless zero-based, reversed ranges), the steps added
// or taken away one by one 0.1 s apart, and the panel set up from the weapon table and shown
// for a weapon definition.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/cards/data_weapon.h"
#include "core/cards/load_cartas.h"
#include "engine/core/game_object.h"
#include "engine/ui/graphic.h"
#include "meta/cards/weapon_stats_ui.h"
#include "tests/support/engine_fixture.h"

namespace {

class WeaponStatsTest : public coverline::testing::EngineTest {
 protected:
  // The bar gets as many child objects as asked for, each with an Image, and they join steps in
  // creation order. Index 0 is therefore the first step to light, which the tests rely on when
  // they check single steps.
  SteppingBar* MakeBar(engine::Transform* parent = nullptr, int count = 10) {
    engine::GameObject* go = engine::GameObject::Create("Bar", parent, true);
    auto* bar = go->AddComponent<SteppingBar>();
    for (int i = 0; i < count; ++i)
      bar->steps.emplace_back(
          engine::GameObject::Create("Step" + std::to_string(i), go->transform(), false)
              ->AddComponent<engine::Image>());
    return bar;
  }
  // Reads each step's own active flag, not whether its parents are active, so the count also holds
  // for a bar under a switched-off panel.
  static int Lit(const SteppingBar* bar) {
    int n = 0;
    for (const auto& s : bar->steps) n += s->gameObject()->activeSelf() ? 1 : 0;
    return n;
  }
};

// One row of the table below. With ten steps, 20 in the range 10 to 30 sits at (20 - 10) / (30 -
// 10) = 0.5 and lights 5. In the reversed range 3 to 1, the value 1 sits at (1 - 3) / (1 - 3) = 1
// and lights all ten.
struct StepCase {
  const char* name;
  float min, max, value;
  bool zeroBased;
  float curveAt;  // < 0: the linear curve; else a flat curve of this value
  int lit;
};

class SteppingBarTest : public WeaponStatsTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(SteppingBarTest, AValueLightsTheStepsOfItsPlaceInTheRange) {
  const StepCase& c = GetParam();
  SteppingBar* bar = MakeBar();
  bar->ZeroBased = c.zeroBased;
  // A flat curve replaces the value's place by a constant: 0.25 of ten steps is 2.5, which goes to
  // 2, and 0.75 is 7.5, which goes to 8. It has to be in place before SetInitialValue works out
  // the steps.
  if (c.curveAt >= 0) bar->CurveToSample = engine::Curve::Constant(0, 1, c.curveAt);
  bar->SetRange(c.min, c.max);
  bar->SetInitialValue(c.value);
  EXPECT_EQ(bar->currentIdx, c.lit);
  EXPECT_EQ(Lit(bar), c.lit);
  // Together with the count above, this proves that the lit steps are the first ones, with no gap
  // between them.
  for (int i = 0; i < c.lit; ++i)
    EXPECT_TRUE(bar->steps[static_cast<size_t>(i)]->gameObject()->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SteppingBarTest,
    ::testing::Values(StepCase{"Middle", 10, 30, 20, false, -1, 5},
                      StepCase{"BottomShowsOne", 10, 30, 10, false, -1, 1},
                      StepCase{"BottomZeroBased", 10, 30, 10, true, -1, 0},
                      StepCase{"Top", 10, 30, 30, false, -1, 10},
                      StepCase{"BeyondTheTop", 10, 30, 50, false, -1, 10},
                      StepCase{"ReversedBetterEnd", 3, 1, 1, false, -1, 10},
                      StepCase{"ReversedWorseEnd", 3, 1, 3, false, -1, 1},
                      StepCase{"QuarterHalfGoesDown", 10, 30, 20, false, 0.25f, 2},
                      StepCase{"ThreeQuartersHalfGoesUp", 10, 30, 20, false, 0.75f, 8}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WeaponStatsTest, AnotherValueLightsOrUnlightsOneStepEveryTenthOfASecond) {
  // Frames of 10 ms make the 0.1 s between steps ten frames long, and the waits of 0.105 s end
  // just past a change instead of right on it.
  SetFrameRate(100);
  SteppingBar* bar = MakeBar();
  bar->SetRange(0, 10);
  bar->SetInitialValue(2);
  Step();
  bar->SetValue(5);
  EXPECT_EQ(bar->currentIdx, 5);  // the target at once
  // Going from 2 to 5, the first of the three missing steps lights inside SetValue, before a frame
  // has run. The other two follow 0.1 s apart.
  EXPECT_EQ(Lit(bar), 3);
  RunFor(0.105);
  EXPECT_EQ(Lit(bar), 4);
  RunFor(0.1);
  EXPECT_EQ(Lit(bar), 5);
  // Extra time must not light steps beyond the target.
  RunFor(0.5);
  EXPECT_EQ(Lit(bar), 5);
  bar->SetValue(3);  // down from the top
  // Going down from 5 to 3, the highest lit step, index 4, goes out at once. Index 3 stays lit
  // until the next interval has passed.
  EXPECT_FALSE(bar->steps[4]->gameObject()->activeSelf());
  EXPECT_TRUE(bar->steps[3]->gameObject()->activeSelf());
  RunFor(0.105);
  EXPECT_EQ(Lit(bar), 3);
}

TEST_F(WeaponStatsTest, ThePanelTakesTheTableRangesAndShowsTheDefinitionsValues) {
  ASSERT_TRUE(LoadCartas::LoadAllCards());
  engine::GameObject* go = engine::GameObject::Create("Stats");
  // The object is inactive while its bars are assigned, so they are already there when activation
  // sets the panel up.
  go->SetActive(false);
  auto* panel = go->AddComponent<WeaponStatsUI>();
  panel->DamageStat.Bar = MakeBar(go->transform());
  panel->ClipSizeStat.Bar = MakeBar(go->transform());
  panel->ReloadTimeStat.Bar = MakeBar(go->transform());
  panel->CadencyStat.Bar = MakeBar(go->transform());
  go->SetActive(true);
  const DataWeapons* table = LoadCartas::myweapons();
  // No frame has run since activation, so the ranges must have been set by the activation itself.
  EXPECT_EQ(panel->ReloadTimeStat.Bar->Min, table->MinimumValues.ReloadTime.Value);
  EXPECT_EQ(panel->ReloadTimeStat.Bar->Max, table->MaximumValues.ReloadTime.Value);
  EXPECT_EQ(panel->DamageStat.Bar->currentIdx, 1);
  Step();
  // No weapon, or an id no weapon has: the bars stay as they are.
  panel->ShowWeaponStats(nullptr);
  panel->ShowWeaponStats(999);
  EXPECT_EQ(panel->DamageStat.Bar->currentIdx, 1);
  const DataWeapon& weapon = table->weaponslist.back();
  panel->ShowWeaponStats(weapon.id);
  const SteppingBar* damage = panel->DamageStat.Bar.get();
  // The expected count comes from the bar's own StepCount, so the test keeps working when the
  // damage values in the table change.
  EXPECT_EQ(damage->currentIdx, damage->StepCount(weapon.WeaponParameters._params.Damage()));
  // Even a change from one step to all ten, at 0.1 s a step, is over within this time.
  RunFor(1.2);
  EXPECT_EQ(Lit(damage), damage->currentIdx);
}

TEST_F(WeaponStatsTest, TheFillFormEasesEachSliderToItsPlacedValue) {
  ASSERT_TRUE(LoadCartas::LoadAllCards());
  engine::GameObject* go = engine::GameObject::Create("Stats");
  auto* panel = go->AddComponent<WeaponStatsUI>();
  auto* slider =
      engine::GameObject::Create("Fill", go->transform(), true)->AddComponent<engine::Image>();
  slider->setFillAmount(0);
  panel->DamageStat.PositiveSlider = slider;
  const DataWeapons* table = LoadCartas::myweapons();
  const DataWeapon& weapon = table->weaponslist.back();
  // The fill is the plain share of the damage range, with neither steps nor curve: 20 in a range
  // of 10 to 30 would give 0.5.
  const float target =
      (weapon.WeaponParameters._params.Damage() - table->MinimumValues.Damage.Value) /
      (table->MaximumValues.Damage.Value - table->MinimumValues.Damage.Value);
  panel->SelectedWeaponStats(weapon.id);
  Step();
  // After one frame the fill must lie strictly between its start and the target, which shows that
  // it eases and does not jump. This needs a last weapon whose damage is above the table's
  // minimum.
  EXPECT_GT(slider->fillAmount(), 0);
  EXPECT_LT(slider->fillAmount(), target);
  RunFor(0.6);
  EXPECT_FLOAT_EQ(slider->fillAmount(), target);
}

}  // namespace
