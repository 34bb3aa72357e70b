// The modifiers of the player's life and weapon in the first campaign mission: each one's
// change of the weapon's parameters or the life, and what the HUD shows after it.

#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "combat/player/player_control.h"
#include "combat/player/tests/chapter_mission_test_support.h"
#include "combat/player/weapon/player_weapon.h"
#include "core/cards/data_weapon.h"
#include "engine/ui/graphic.h"
#include "ui/in_game_hud.h"

namespace {

// Starts every test from a freshly loaded mission and keeps pointers to its player and to the
// parameters of the weapon in hand. A test writes known values through them, calls the player's
// Modify_ methods and reads the results back from the same objects, so the expected numbers do not
// depend on the mission's own weapon.
class PlayerModifiersTest : public coverline::testing::ChapterMissionTest {
 protected:
  void SetUp() override {
    ChapterMissionTest::SetUp();
    player_ = LoadMission();
    // A fatal failure in SetUp makes gtest skip the test body, so the tests use both pointers
    // unchecked.
    ASSERT_NE(player_, nullptr);
    ASSERT_NE(player_->CurrentWeapon, nullptr);
    params_ = &player_->CurrentWeapon->WeaponParams();
  }
  PlayerControl* player_ = nullptr;
  WeaponParams* params_ = nullptr;
};

TEST_F(PlayerModifiersTest, CapacityRaisesTheClipAndTheReserveRoundedUpAndRefills) {
  params_->setClipSize(5);
  // Starts below a full clip, otherwise the refill would not show.
  player_->CurrentWeapon->CurrentClip = 1;
  player_->bullets_remain_secundaria = 3;
  // Clip fraction first, then reserve: 5 * 1.5 = 7.5 and 3 * 1.25 = 3.75. Swapped, they would give
  // 7 and 5.
  player_->Modify_Capacidad(0.5f, 0.25f);
  EXPECT_EQ(params_->ClipSize(), 8);  // ceil(7.5)
  EXPECT_EQ(player_->CurrentWeapon->CurrentClip, player_->CurrentWeapon->CalculateClipSize());
  EXPECT_EQ(player_->bullets_remain_secundaria, 4);  // ceil(3.75)
  InGameHUD* hud = player_->Hud.get();
  ASSERT_NE(hud, nullptr);
  ASSERT_NE(hud->txt_bulletsRemain.get(), nullptr);
  EXPECT_EQ(hud->txt_bulletsRemain->text, std::to_string(player_->CurrentWeapon->CurrentClip));
}

TEST_F(PlayerModifiersTest, DispersionAndFireRateShrinkByTheirFraction) {
  params_->setDispersionRatioMin(0.2f);
  params_->setDispersionRatioMax(0.8f);
  params_->setCadency(0.5f);
  player_->Modify_Dispersion(0.25f);
  // Cadency is the interval between shots, so a faster weapon has a smaller one: 0.5 * (1 - 0.2) =
  // 0.4.
  player_->Modify_VelocidadDisparo(0.2f);
  EXPECT_FLOAT_EQ(params_->DispersionRatioMin(), 0.15f);
  EXPECT_FLOAT_EQ(params_->DispersionRatioMax(), 0.6f);
  EXPECT_FLOAT_EQ(params_->Cadency(), 0.4f);
}

TEST_F(PlayerModifiersTest, LifeAddsAndTheBarShowsItOverTheInitialLife) {
  player_->initial_life = 200;
  player_->actual_life = 100;
  player_->Modify_Life(50);
  EXPECT_FLOAT_EQ(player_->actual_life, 150);
  InGameHUD* hud = player_->Hud.get();
  ASSERT_NE(hud->life_slider.get(), nullptr);
  EXPECT_FLOAT_EQ(hud->life_slider->fillAmount(), 0.75f);
  // A negative amount takes life away: 150 - 140 = 10, and 10 / 200 fills 0.05 of the bar.
  player_->Modify_Life(-140);
  EXPECT_FLOAT_EQ(player_->actual_life, 10);
  EXPECT_FLOAT_EQ(hud->life_slider->fillAmount(), 0.05f);
}

}  // namespace
