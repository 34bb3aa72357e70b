// The auto-play bot in the first campaign mission: its delayed start, the drag toward the head
// of its target, the shot only when the head is centred and the weapon allows it, the choice of
// live targets, and what it aims at once the wave list has no soldier to draw: the wave's other
// soldiers, then its drones, then its mechs at a part that a shot damages.

#include <gtest/gtest.h>

#include "combat/enemies/enemy_controller.h"
#include "combat/player/player_control.h"
#include "combat/player/tests/chapter_mission_test_support.h"
#include "combat/special_enemies/dron_controller.h"
#include "combat/special_enemies/mech_controller.h"
#include "combat/special_enemies/mech_part.h"
#include "devtools/simulate_player_ia.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/math/random.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "missions/runtime/scene_controller.h"

namespace {

class BotTest : public coverline::testing::ChapterMissionTest {
 protected:
  // The mission at its start screen with a bot that starts it after `initialStart` seconds.
  void SetUpBot(float initialStart) {
    player_ = LoadMission();
    ASSERT_NE(player_, nullptr);
    controller_ = SceneController::_instance;
    bot_ = engine::GameObject::Create("Bot")->AddComponent<SimulatePlayerIA>();
    bot_->initialStart = initialStart;
  }
  // Started and aiming; the first soldier of the current wave, live, is the target of the
  // cases.
  void StartPlaying() {
    SetUpBot(0);
    RunFor(0.1);
    ASSERT_TRUE(bot_->apuntando);
    ASSERT_FALSE(controller_->map_enemies_OleadaActual.empty());
    enemy_ = controller_->map_enemies_OleadaActual.front().get();
    ASSERT_NE(enemy_, nullptr);
    enemy_->isActivo = true;
    bot_->target = enemy_;
  }
  // The world point `dx`, `dy` pixels off the screen centre, 20 m ahead of the camera.
  engine::Vector3 OffCentre(float dx, float dy) const {
    const engine::Camera* cam = bot_->CamaraPlayerCam.get();
    EXPECT_NE(cam, nullptr);
    const engine::Vector3 s(static_cast<float>(engine::Screen::width() / 2) + dx,
                            static_cast<float>(engine::Screen::height() / 2) + dy, 20);
    return cam ? cam->ScreenToWorldPoint(s) : engine::Vector3();
  }
  // Puts the target's head `dx`, `dy` pixels off the screen centre, 20 m ahead of the camera.
  void HeadOffCentre(float dx, float dy) { enemy_->Head->setPosition(OffCentre(dx, dy)); }
  // Every soldier the draw could take is dead, and no target is set.
  void WaveListSpent() {
    for (const auto& ref : controller_->map_enemies_OleadaActual)
      if (EnemyController* e = ref.get()) e->isDead = true;
    bot_->target = nullptr;
  }
  // The drag of one bot frame along x.
  float DragX() {
    const float x = player_->posX;
    bot_->Update();
    return player_->posX - x;
  }
  // The player took a fire request: the sniper rifle rises (or a shot is pending).
  bool FireRequested() const { return !player_->istercerapersona || player_->IsReadyToShoot(); }

  PlayerControl* player_ = nullptr;
  SceneController* controller_ = nullptr;
  SimulatePlayerIA* bot_ = nullptr;
  EnemyController* enemy_ = nullptr;
};

TEST_F(BotTest, StartsTheMissionAfterItsDelayAimingAtTheChosenSoldier) {
  SetUpBot(2);
  RunFor(1.9);
  EXPECT_FALSE(controller_->isplayingmision);
  EXPECT_FALSE(bot_->apuntando);
  RunFor(0.2);
  EXPECT_TRUE(controller_->isplayingmision);
  EXPECT_TRUE(bot_->apuntando);
  EXPECT_EQ(bot_->myplayer.get(), player_);
  EXPECT_EQ(bot_->myscenecontroller.get(), controller_);
  ASSERT_FALSE(controller_->map_enemies_OleadaActual.empty());
  // The first target is the soldier at initialEnemyID (0) in the current wave.
  EXPECT_EQ(bot_->target.get(), controller_->map_enemies_OleadaActual.front().get());
}

struct DragCase {
  const char* name;
  float dx, dy, factorM;
  float expectX, expectY;
};

class BotDragTest : public BotTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(BotDragTest, DragsByTheHeadsOffsetFromTheCentreTimesTheFactor) {
  const DragCase& c = GetParam();
  StartPlaying();
  bot_->factorM = c.factorM;
  HeadOffCentre(c.dx, c.dy);
  const float x = player_->posX, y = player_->posY;
  bot_->Update();
  EXPECT_NEAR(player_->posX - x, c.expectX, 0.05f);
  EXPECT_NEAR(player_->posY - y, c.expectY, 0.05f);
  EXPECT_FALSE(FireRequested()) << "never fires off the centre";
}

INSTANTIATE_TEST_SUITE_P(Cases, BotDragTest,
                         ::testing::Values(DragCase{"FortyRight", 40, 0, 1, 40, 0},
                                           DragCase{"TwentyBelow", 0, -20, 1, 0, -20},
                                           DragCase{"HalfFactor", 40, 10, 0.5f, 20, 5}),
                         [](const auto& info) { return std::string(info.param.name); });

struct FireCase {
  const char* name;
  float dx;
  bool available;
  bool fires;
};

class BotFireTest : public BotTest, public ::testing::WithParamInterface<FireCase> {};

TEST_P(BotFireTest, FiresOnlyWithTheHeadCentredAndTheCommandAvailable) {
  const FireCase& c = GetParam();
  StartPlaying();
  ASSERT_FALSE(FireRequested());
  player_->EnableShootCommand(c.available);
  HeadOffCentre(c.dx, 0);
  bot_->Update();
  EXPECT_EQ(FireRequested(), c.fires);
}

INSTANTIATE_TEST_SUITE_P(Cases, BotFireTest,
                         ::testing::Values(FireCase{"Centred", 0, true, true},
                                           FireCase{"WithinOneAndAHalfPixels", 1.4f, true, true},
                                           FireCase{"BeyondOneAndAHalfPixels", 1.6f, true, false},
                                           FireCase{"CommandUnavailable", 0, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BotTest, ADeadTargetIsDroppedAndOnlyLiveActiveSoldiersAreDrawn) {
  StartPlaying();
  HeadOffCentre(0, 0);
  enemy_->isDead = true;
  bot_->Update();
  EXPECT_EQ(bot_->target.get(), nullptr);
  EXPECT_FALSE(FireRequested());
  // Every other soldier of the wave inactive: no draw takes one, frame after frame.
  for (const auto& ref : controller_->map_enemies_OleadaActual)
    if (EnemyController* e = ref.get(); e && e != enemy_) e->isActivo = false;
  for (int i = 0; i < 20; ++i) {
    bot_->Update();
    EXPECT_EQ(bot_->target.get(), nullptr);
  }
  // One live one: a later draw takes it.
  EnemyController* live = controller_->map_enemies_OleadaActual.back().get();
  ASSERT_NE(live, enemy_);
  live->isActivo = true;
  for (int i = 0; i < 200 && !bot_->target; ++i) bot_->Update();
  EXPECT_EQ(bot_->target.get(), live);
}

TEST_F(BotTest, WithNoListedSoldierToDrawItTakesALiveSoldierOfTheWaveOffTheListWithoutADraw) {
  StartPlaying();
  // A soldier that a spawner brought in and a turn change took off the list: still counted by
  // the mission, of the current wave, live.
  auto& list = controller_->map_enemies_OleadaActual;
  list.erase(list.begin());
  WaveListSpent();
  ASSERT_FALSE(list.empty()) << "a wave list with soldiers to draw from";
  enemy_->OleadaAsignada = controller_->id_oleada_actual;
  // The draw of the list runs as before, and nothing more is drawn.
  engine::RandomSource expected = engine::Random::source();
  expected.Range(0, static_cast<int>(list.size()));
  HeadOffCentre(40, 0);
  EXPECT_NEAR(DragX(), 40 * bot_->factorM, 0.05f);
  EXPECT_EQ(bot_->target.get(), enemy_);
  EXPECT_TRUE(engine::Random::source() == expected);
  // One of another wave, dead or not active is not taken.
  struct Case {
    const char* name;
    int waveAhead;
    bool dead, active;
  };
  for (const Case& c : {Case{"another wave", 1, false, true}, Case{"dead", 0, true, true},
                        Case{"not active", 0, false, false}}) {
    SCOPED_TRACE(c.name);
    bot_->target = nullptr;
    enemy_->OleadaAsignada = controller_->id_oleada_actual + c.waveAhead;
    enemy_->isDead = c.dead;
    enemy_->isActivo = c.active;
    bot_->Update();
    EXPECT_EQ(bot_->target.get(), nullptr);
  }
}

TEST_F(BotTest, WithNoSoldierLeftItAimsAtTheWavesDroneThenAtItsMech) {
  StartPlaying();
  WaveListSpent();
  enemy_->isDead = true;
  // A drone 40 px right of the centre, the mech's left cannon 40 px left of it.
  auto* drone = engine::GameObject::Create("Drone")->AddComponent<dronController>();
  drone->transform()->setPosition(OffCentre(40, 0));
  auto* mech = engine::GameObject::Create("Mech")->AddComponent<MechController>();
  engine::GameObject* cannon = engine::GameObject::Create("CanonLeft");
  cannon->transform()->SetParent(mech->transform(), false);
  cannon->AddComponent<mechPart>()->tipoParteMech = MechController::kLeft;
  mech->transform()->setPosition(OffCentre(-40, 0));
  controller_->map_drones_OleadaActual.emplace_back(drone);
  controller_->map_mechs_OleadaActual.emplace_back(mech);
  // The mission counts both among its enemies, of the wave: the look for a soldier off the list
  // passes over them once they are active.
  drone->OleadaAsignada = mech->OleadaAsignada = controller_->id_oleada_actual;
  controller_->total_enemies.emplace_back(drone);
  controller_->total_enemies.emplace_back(mech);
  const float f = bot_->factorM;

  EXPECT_EQ(DragX(), 0) << "neither is active yet";
  drone->isActivo = mech->isActivo = true;
  EXPECT_NEAR(DragX(), 40 * f, 0.05f) << "the drone first";
  drone->isDamaged = true;
  EXPECT_NEAR(DragX(), -40 * f, 0.05f) << "then the mech's part";
  // Centred on the part, it fires.
  mech->transform()->setPosition(OffCentre(0, 0));
  ASSERT_FALSE(FireRequested());
  bot_->Update();
  EXPECT_TRUE(FireRequested());
  mech->isDamaged = true;
  EXPECT_EQ(DragX(), 0) << "nothing left to aim at";
  EXPECT_EQ(bot_->target.get(), nullptr);
}

struct MechPartCase {
  const char* name;
  bool left, right, cabin;  // broken
  const char* missing;      // a part the mech is built without, or none
  const char* aimed;        // the part aimed at, or none
  const char* hidden = nullptr;  // a part whose object is inactive, or none
  bool twice = false;            // each part comes with a second of its kind below it
};

class BotMechPartTest : public coverline::testing::EngineTest,
                        public ::testing::WithParamInterface<MechPartCase> {};

TEST_P(BotMechPartTest, ItAimsAtAPartThatAShotDamagesNow) {
  const MechPartCase& c = GetParam();
  auto* mech = engine::GameObject::Create("Mech")->AddComponent<MechController>();
  const std::pair<std::string, int> parts[] = {
      {"Hull", MechController::kBody},      {"CanonRight", MechController::kRight},
      {"CanonLeft", MechController::kLeft}, {"CanonCentral", MechController::kCentral},
      {"Cabin", MechController::kCabin},    {"Sensor", MechController::kSensor}};
  for (const auto& [name, code] : parts) {
    if (c.missing && (name == c.missing || std::string(c.missing) == "all")) continue;
    engine::GameObject* part = engine::GameObject::Create(name);
    part->transform()->SetParent(mech->transform(), false);
    part->AddComponent<mechPart>()->tipoParteMech = code;
    if (c.hidden && name == c.hidden) part->SetActive(false);
    if (c.twice) {
      engine::GameObject* below = engine::GameObject::Create(name + "Below");
      below->transform()->SetParent(part->transform(), false);
      below->AddComponent<mechPart>()->tipoParteMech = code;
    }
  }
  mech->isLeftDamaged = c.left;
  mech->isRightDamaged = c.right;
  mech->isCabinaDamaged = c.cabin;
  const engine::Transform* aimed = SimulatePlayerIA::MechPartToAimAt(*mech);
  if (!c.aimed) {
    EXPECT_EQ(aimed, nullptr);
    return;
  }
  ASSERT_NE(aimed, nullptr);
  EXPECT_EQ(aimed->gameObject()->name(), c.aimed);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BotMechPartTest,
    ::testing::Values(MechPartCase{"Whole", false, false, false, nullptr, "CanonLeft"},
                      MechPartCase{"LeftBroken", true, false, false, nullptr, "CanonRight"},
                      MechPartCase{"RightBroken", false, true, false, nullptr, "CanonLeft"},
                      MechPartCase{"SidesBroken", true, true, false, nullptr, "Cabin"},
                      // The broken cabin's hits go to the machine, twice over.
                      MechPartCase{"SidesAndCabinBroken", true, true, true, nullptr, "Cabin"},
                      MechPartCase{"NoCabin", true, true, true, "Cabin", "Hull"},
                      // The cabin stands but has no collider: the hull takes nothing yet, nor
                      // do the central cannon and the sensor bring the machine down.
                      MechPartCase{"StandingCabinMissing", true, true, false, "Cabin", nullptr},
                      MechPartCase{"NoParts", false, false, false, "all", nullptr},
                      // A part on an inactive object is not there to aim at.
                      MechPartCase{"LeftHidden", false, false, false, nullptr, "CanonRight",
                                   "CanonLeft"},
                      MechPartCase{"HiddenCabinsPartBelowIt", true, true, false, nullptr,
                                   nullptr, "Cabin", true},
                      // Of two parts of a kind, the first in the tree.
                      MechPartCase{"TwoOfEachKind", false, false, false, nullptr, "CanonLeft",
                                   nullptr, true},
                      MechPartCase{"TwoOfEachKindLeftHidden", false, false, false, nullptr,
                                   "CanonRight", "CanonLeft", true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
