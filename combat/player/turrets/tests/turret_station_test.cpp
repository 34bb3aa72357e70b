// Turret stations: the player's weapon and control swapped on arrival and restored on leave, the
// heat model (overheat after continuous fire, the blocked wait, the cooling, the early release),
// the barrel spin-up and the fire interval, the barrel alternation, the destruction under the
// player, and the reserved turret kinds that only report themselves.

#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "combat/effects/destruction_simple.h"
#include "combat/player/player_control.h"
#include "combat/player/torreta_controller.h"
#include "combat/player/turrets/player_turrent_smart_object.h"
#include "combat/player/turrets/reserved_turret_smart_objects.h"
#include "combat/player/turrets/turret_hud.h"
#include "combat/player/weapon/player_weapon.h"
#include "combat/player/weapon/weapon_shoot_result.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/ui/graphic.h"
#include "missions/runtime/mission_temp_data.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// Builds a gun, its HUD, a station and a player by hand, without a level. The player component is
// disabled so that Frame() alone drives its weapon control, one known step at a time.
class TurretStationTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The destroyed-turret count is static, and the destruction test expects exactly 1.
    MissionTempData::resetValues();
    GameObject* gunGo = GameObject::Create("turret");
    gunGo->AddComponent<DestructionSimple>();
    turret = gunGo->AddComponent<TorretaController>();
    // One shot per 0.1 s, ten a second, is the rate the spin-up test counts against.
    turret->weaponParameters._params.setCadency(0.1f);
    turret->soporte = Child(gunGo, "soporte", {0, 1, 0});
    turret->soporteMinigun = Child(gunGo, "body", {0, 1, 0.2f});
    turret->canon = Child(gunGo, "canon", {0.2f, 1, 1});
    turret->muzzleflash = Child(gunGo, "flash", {0.2f, 1, 1.5f});
    turret->AnchorPosition = Child(gunGo, "anchor", {0, 0, -1});
    GameObject* hudGo = GameObject::Create("turret_hud");
    hud = hudGo->AddComponent<TurretHUD>();
    hud->overheatbar = Child(hudGo, "bar", {})->gameObject()->AddComponent<engine::Image>();
    hud->overheatLabel = Child(hudGo, "label", {})->gameObject();
    // The station's own hud stays unset, so its Start has to find this one through the canvas; the
    // canvas is therefore assigned before the first Step().
    turret->CanvasTorreta = hudGo;

    station = GameObject::Create("station")->AddComponent<PlayerTurrentSmartObject>();
    station->ownerType = OwnerType::PLAYER;
    station->turret = turret;

    GameObject* body = GameObject::Create("Player");
    player = body->AddComponent<PlayerControl>();
    player->setEnabled(false);
    player->initial_life = player->actual_life = 500;
    player->weapon_object_primaria = Child(body, "rifle", {})->gameObject();
    // The fixture owns the rifle and the player only points to it, so tests can compare addresses
    // after a swap.
    player->CurrentWeapon = &rifle;
    Step();
  }

  // The offset is in the parent's space: {0, 1, 0} is one unit above a turret standing at the
  // origin.
  static engine::Transform* Child(GameObject* parent, const std::string& name, Vector3 local) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(parent->transform(), false);
    go->transform()->setLocalPosition(local);
    return go->transform();
  }

  // One frame of the player's weapon step with the fire button held or not, then the engine's.
  // Returns true when a shot went off.
  bool Frame() {
    bool shot = false;
    IWeaponControl* control = player->WeaponControl();
    // The update comes before the shot check, so a gun that overheats in this update no longer
    // fires in the same frame. A shot's own heat starts with the next frame's update.
    control->UpdateWeaponControl();
    if (control->CanShoot() && control->IsReadyToShoot()) {
      control->ActionShoot();
      shot = true;
    }
    Step();
    return shot;
  }
  int FramesOf(double seconds) const {
    // Rounded, not truncated: 0.3 / 0.1 is slightly under 3 in floating point and would lose a
    // frame.
    return static_cast<int>(std::lround(seconds / frameTime()));
  }

  TorretaController* turret = nullptr;
  TurretHUD* hud = nullptr;
  PlayerTurrentSmartObject* station = nullptr;
  PlayerControl* player = nullptr;
  PlayerWeapon rifle;
};

TEST_F(TurretStationTest, ArrivingHandsThePlayerTheTurretAndLeavingGivesItsRifleBack) {
  EXPECT_FALSE(turret->isActivo);
  EXPECT_FALSE(hud->gameObject()->activeSelf());
  // The calls are made directly, without a cover point, so only the station's own swap is under
  // test.
  station->Arrive(player->gameObject());
  EXPECT_EQ(station->Owner(), player->gameObject());
  EXPECT_EQ(player->WeaponControl(), station);
  EXPECT_EQ(player->CurrentWeapon, &turret->Weapon);
  EXPECT_FALSE(player->weapon_object_primaria->activeSelf());
  EXPECT_TRUE(turret->isActivo);
  EXPECT_TRUE(turret->GetComponent<DestructionSimple>()->enabled());
  EXPECT_EQ(turret->CurrentSmartObject(), station);
  EXPECT_TRUE(hud->gameObject()->activeSelf());
  // The station pins the player to the turret's anchor.
  Frame();
  EXPECT_EQ(player->transform()->position(), turret->AnchorPosition->position());

  station->Leave();
  EXPECT_EQ(station->Owner(), nullptr);
  EXPECT_EQ(player->WeaponControl(), player);
  EXPECT_EQ(player->CurrentWeapon, &rifle);
  EXPECT_TRUE(player->weapon_object_primaria->activeSelf());
  EXPECT_FALSE(turret->isActivo);
  EXPECT_FALSE(turret->GetComponent<DestructionSimple>()->enabled());
  EXPECT_FALSE(hud->gameObject()->activeSelf());
  // An undamaged gun leaves the station open for another visit; only the destroyed case closes it.
  EXPECT_TRUE(station->IsAvailable());
}

TEST_F(TurretStationTest, TheBarrelsFireOnlyAfterAboutASecondOfSpinUpAndThenAtTheCadency) {
  station->Arrive(player->gameObject());
  station->SendShootCommand();
  // -1 means no shot yet, since frame 0 is a valid index.
  int firstShot = -1, shots = 0;
  const int frames = FramesOf(3);
  for (int f = 0; f < frames; ++f)
    if (Frame()) {
      if (firstShot < 0) firstShot = f;
      ++shots;
    }
  ASSERT_GE(firstShot, 0);
  // Blending by 3 x frame time reaches 0.95 of full spin after about one second.
  EXPECT_NEAR(firstShot * frameTime(), 1.0, 0.05);
  // From then on one shot per 0.1 s of real time, never two in one frame.
  const double firing = (frames - firstShot) * frameTime();
  // A first shot near 1 s leaves about 2 s of the 3 s run, so some 20 shots are expected. The
  // margin of 2 covers the shot that opens the interval and the rounding to whole frames.
  EXPECT_NEAR(shots, firing / 0.1, 2);
  EXPECT_EQ(turret->counterbalas, shots);
}

TEST_F(TurretStationTest, HoldingFireOverheatsBlocksThenCoolsTheBarFromFullToEmpty) {
  station->Arrive(player->gameObject());
  station->SendShootCommand();
  int firstShot = -1, overheatAt = -1;
  // Ten seconds bound the search; about 1 s of spin-up and 5 s of fire are needed.
  for (int f = 0; f < FramesOf(10) && overheatAt < 0; ++f) {
    if (Frame() && firstShot < 0) firstShot = f;
    if (station->overheat) overheatAt = f;
  }
  ASSERT_GE(firstShot, 0);
  ASSERT_GE(overheatAt, 0);
  // Measured from the first shot, not from the command, because the spin-up adds no heat.
  EXPECT_NEAR((overheatAt - firstShot) * frameTime(), station->OverheatTime, 0.05);
  EXPECT_TRUE(turret->Overheat());
  EXPECT_FALSE(player->isfiring);
  EXPECT_EQ(turret->targetSpeedRotating, 0);
  EXPECT_NEAR(hud->overheatbar->fillAmount(), 1, 1e-3);

  // Blocked for the wait: the held button fires nothing and the bar stays full.
  int shotsWhileBlocked = 0;
  // Stops 0.1 s short of the 3 s wait so that the block is surely still on. Frame() returns a
  // bool, which adds 1 for each shot.
  for (int f = 0; f < FramesOf(station->OverheatWait - 0.1); ++f) shotsWhileBlocked += Frame();
  EXPECT_EQ(shotsWhileBlocked, 0);
  EXPECT_TRUE(station->overheat);
  EXPECT_NEAR(hud->overheatbar->fillAmount(), 1, 1e-3);
  // The overheat text blinked through the wait and is shown at its end.
  EXPECT_TRUE(hud->overheatLabel->activeSelf());

  // Cooling: half-way the bar is at half, then the gun is free with no heat left.
  for (int f = 0; f < FramesOf(0.1 + station->CooldownTime / 2); ++f) Frame();
  EXPECT_NEAR(hud->overheatbar->fillAmount(), 0.5f, 0.05f);
  EXPECT_TRUE(station->overheat);
  for (int f = 0; f < FramesOf(station->CooldownTime / 2 + 0.05) && station->overheat; ++f) Frame();
  EXPECT_FALSE(station->overheat);
  EXPECT_FALSE(turret->Overheat());
  EXPECT_EQ(station->time_firing, 0);
  // Exactly zero, because the last cooling step is clamped before it reaches the bar.
  EXPECT_EQ(hud->overheatbar->fillAmount(), 0);
  EXPECT_FALSE(hud->overheatLabel->activeSelf());
}

TEST_F(TurretStationTest,
       ReleasingAtHalfHeatDrainsInHalfTheCooldownAndTheBarStaysEmptyBelowATenth) {
  station->Arrive(player->gameObject());
  station->SendShootCommand();
  // Heats the gun to 2.5 s of its 5 s; the loop also covers the spin-up, during which the heat
  // stays at zero.
  for (int f = 0; f < FramesOf(10) && station->time_firing < station->OverheatTime / 2; ++f) {
    Frame();
    // Up to 0.5 s of heat the station sends the bar values from 0.05 to 0.1, and the HUD is
    // expected to show them all as empty.
    if (station->time_firing > 0 && station->time_firing <= 0.1f * station->OverheatTime) {
      EXPECT_EQ(hud->overheatbar->fillAmount(), 0) << station->time_firing;
    }
  }
  ASSERT_GE(station->time_firing, station->OverheatTime / 2);
  station->SendStopShootCommand();
  EXPECT_FALSE(station->firing);
  EXPECT_EQ(turret->targetSpeedRotating, 0);
  int frames = 0;
  // The limit of 5 s ends the loop even if the heat never drains. At 5/3 s of heat per second, 2.5
  // s should take 1.5 s.
  while (station->time_firing > 0 && frames < FramesOf(5)) {
    Frame();
    ++frames;
  }
  EXPECT_NEAR(frames * frameTime(), station->CooldownTime / 2, 0.05);
  EXPECT_FALSE(station->overheat);
  EXPECT_EQ(hud->overheatbar->fillAmount(), 0);
}

TEST_F(TurretStationTest, TwoBarrelsAlternateTheirFlashesShotByShot) {
  turret->muzzleflash2 = Child(turret->gameObject(), "flash2", {-0.2f, 1, 1.5f});
  station->Arrive(player->gameObject());
  turret->startRotating();
  // Set straight to full speed so the test need not wait for the spin-up.
  turret->actualSpeedRotating = 1;
  Step();
  const Vector3 first = turret->muzzleflash->position();
  const Vector3 second = turret->muzzleflash2->position();
  // No shot yet (even count): the second barrel's flash is next.
  EXPECT_EQ(turret->Muzzlepos(), second);
  // Shots come from these explicit calls, not from Frame(), so the count is known: 1 gives the
  // first muzzle, 2 the second, 3 the first again.
  for (const Vector3& expected : {first, second, first}) {
    turret->Shoot();
    Step();
    EXPECT_EQ(turret->Muzzlepos(), expected) << turret->counterbalas;
  }
}

TEST_F(TurretStationTest, AnUnmannedActiveTurretStaysAtRestAndNeverShakes) {
  // The gun is switched on without an Arrive, so the station has no owner or player. The spin
  // requested below must then be dropped, leaving both speeds at zero.
  turret->setCurrentSmartObject(station);
  turret->ActivarTorreta();
  turret->startRotating();
  const Vector3 rest = turret->soporteMinigun->localPosition();
  for (int f = 0; f < FramesOf(2); ++f) Step();
  EXPECT_EQ(turret->targetSpeedRotating, 0);
  EXPECT_EQ(turret->actualSpeedRotating, 0);
  EXPECT_EQ(turret->soporteMinigun->localPosition(), rest);
}

// One run of the destruction test; name becomes the suffix of the test's name.
struct DestroyCase {
  const char* name;
  bool killOnDestroy;
};

class TurretDestroyedTest : public TurretStationTest,
                            public ::testing::WithParamInterface<DestroyCase> {};

TEST_P(TurretDestroyedTest, DestroyedUnderThePlayerCountsAndEndsTheStationForGood) {
  station->KillOnDestroy = GetParam().killOnDestroy;
  station->Arrive(player->gameObject());
  station->SendShootCommand();
  // About 1 s of spin-up and half a second of fire, so the gun is destroyed while it is shooting.
  for (int f = 0; f < FramesOf(1.5); ++f) Frame();
  turret->torretaDestruida();
  EXPECT_TRUE(turret->isDamaged);
  EXPECT_EQ(MissionTempData::num_torretas_destrozadas, 1);
  EXPECT_FALSE(station->IsAvailable());
  // Nothing here calls Leave: the gun's destruction itself has to make the station release the
  // player.
  EXPECT_EQ(station->Owner(), nullptr);
  EXPECT_EQ(player->WeaponControl(), player);
  // Holds in both cases, since Leave restores the rifle after the kill as well.
  EXPECT_EQ(player->CurrentWeapon, &rifle);
  EXPECT_FALSE(hud->gameObject()->activeSelf());
  EXPECT_EQ(player->isDead, GetParam().killOnDestroy);
  // The kill deals the player's whole remaining 500, which gives exactly 0; without it the life is
  // untouched.
  EXPECT_EQ(player->actual_life, GetParam().killOnDestroy ? 0 : 500);
  // The destroyed gun sags and its barrels wind down.
  const auto before = turret->soporte->localRotation();
  for (int f = 0; f < 30; ++f) Step();
  EXPECT_EQ(turret->targetSpeedRotating, 0);
  EXPECT_GT(engine::Quaternion::Angle(before, turret->soporte->localRotation()), 1);
}

const DestroyCase kDestroyCases[] = {{"KillOnDestroy", true}, {"PlayerKeepsItsRifle", false}};
// GoogleTest builds the test names from this function, so each case name must be unique and made
// of letters and digits.
INSTANTIATE_TEST_SUITE_P(Turret, TurretDestroyedTest, ::testing::ValuesIn(kDestroyCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TurretStationTest, ReservedTurretKindsReportOnceAndLetTheOwnerGoOn) {
  auto* support = GameObject::Create("support_turret")->AddComponent<TurretSupportSmartObject>();
  auto* enemy = GameObject::Create("enemy_turret")->AddComponent<EnemyTurrentSmartObject>();
  // The casts give both list elements one pointer type, without which the loop's list could not be
  // deduced.
  for (ReservedTurretSmartObject* so : {static_cast<ReservedTurretSmartObject*>(support),
                                        static_cast<ReservedTurretSmartObject*>(enemy)}) {
    // Cleared for each object, so the count of 1 belongs to this one alone.
    ClearLog();
    so->Arrive(player->gameObject());
    so->Use();
    so->StopUse();
    so->Leave();
    // A second Arrive after a Leave shows that the report is once per object, not once per visit.
    so->Arrive(player->gameObject());
    EXPECT_EQ(CountLog("has no behaviour"), 1u) << so->name();
    // The reserved Arrive never stores an owner, so there is none to release.
    EXPECT_EQ(so->Owner(), nullptr);
  }
}

}  // namespace
