// The lab's laser mission played through the engine's frames: mission3_2 in chapter3, with the
// player aiming out of cover_lab the whole time. Each laser enemy of its three waves turns, warns
// with its heat blinks, sweeps its beam, hurts the player, and (for the down, vertical-sweep and
// stacked kinds) opens and closes the side moves around the sweep; each dies to the player's hits
// landed through the hit application, which opens the next turn and wave until the mission is won.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "combat/player/player_control.h"
#include "combat/player/spawn_player_values.h"
#include "combat/player/weapon/hit_data.h"
#include "combat/player/weapon/weapon_shoot_result.h"
#include "combat/special_enemies/custom_enemy.h"
#include "combat/special_enemies/lasers/double_laser_turret_enemy.h"
#include "combat/special_enemies/lasers/laser_movement_behavior.h"
#include "combat/special_enemies/lasers/laser_stacked_enemy.h"
#include "combat/special_enemies/lasers/laser_turret.h"
#include "combat/special_enemies/lasers/laser_turret_enemy.h"
#include "core/centinelas.h"
#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/scene/scene_manager.h"
#include "missions/runtime/scene_controller.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::Vector3;

// What one laser did while the test watched it.
struct Watch {
  bool turned = false;
  bool warned = false;  // heated before its beam showed
  bool swept = false;   // its beam showed
  engine::Quaternion heading;
  bool seen = false;
};

class LaserMissionTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Centinelas::mission_load = "mission3_2";
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("chapter3"));
    RunFor(1);
    controller = SceneController::_instance;
    ASSERT_NE(controller, nullptr);
    player = controller->myplayercontrol.get();
    ASSERT_NE(player, nullptr);
    controller->Start_Mission();
    for (int i = 0; i < 60 * 20 && !controller->isplayingmision; ++i) Step();
    ASSERT_TRUE(controller->isplayingmision);
  }

  // One frame with the player aiming out of its cover, watching every laser of the mission.
  void AimedStep() {
    // The player holds its aim pose: its animator's aim weight stays up.
    if (engine::Animator* a = player->anim.get()) a->SetFloat("IsAimIK", 1);
    player->isAiming = true;
    const float life = player->actual_life;
    Step();
    // The player's life recovers between hits: count the frames that cost it life.
    if (player->actual_life < life) ++hurtFrames;

    for (LaserTurret* laser : engine::FindObjectsOfType<LaserTurret>()) {
      Watch& w = watched[laser];
      const engine::Quaternion heading =
          laser->TurretRoot ? laser->TurretRoot->rotation() : engine::Quaternion::identity();
      if (w.seen && !(heading == w.heading)) w.turned = true;
      w.heading = heading;
      w.seen = true;
      if (laser->currentHeat() > 0 && !w.swept) w.warned = true;
      if (laser->LaserBeam && laser->LaserBeam->activeSelf()) w.swept = true;
    }
  }

  CustomEnemy* Bridge(int id) const {
    for (const auto& ref : controller->map_custom_enemies)
      if (CustomEnemy* e = ref.get();
          e && e->gameObject()->name().rfind("CustomEnemy" + std::to_string(id) + "_", 0) == 0)
        return e;
    return nullptr;
  }

  // A shot of `damage` (the full health is enough for any part: the campaign's difficulty scales
  // the records' health) on `part` landed through the hit application, as the player's weapon
  // records a custom enemy hit.
  void Shoot(CustomEnemy* e, engine::Transform* part, float damage) {
    WeaponShootResult shot;
    HitData record;
    record.Type = HitData::HitType::CUSTOM_ENEMY;
    record.customenemy = e;
    record.DamageToApply = damage;
    record.hit.transform = part;
    record.hit.collider = part->gameObject()->GetComponent<engine::Collider>();
    record.hit.point = part->position();
    shot.Hits.push_back(record);
    shot.HitsCount = 1;
    player->ApplyHits(shot, 0);
    for (int i = 0; i < 10; ++i) AimedStep();
  }

  // Runs aimed frames until `done`, at most `seconds`.
  template <class F>
  bool AimUntil(F done, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      if (done()) return true;
      AimedStep();
    }
    return done();
  }

  // The laser has turned, warned and swept, and the player lost life to a laser meanwhile.
  void ExpectFought(LaserTurret* laser, const std::string& who) {
    ASSERT_NE(laser, nullptr) << who;
    const int hurtBefore = hurtFrames;
    const bool ok = AimUntil(
        [&] {
          const Watch& w = watched[laser];
          return w.turned && w.warned && w.swept && hurtFrames > hurtBefore;
        },
        60);
    const Watch& w = watched[laser];
    EXPECT_TRUE(ok) << who << ": turned " << w.turned << " warned " << w.warned << " swept "
                    << w.swept << " hurt " << (hurtFrames > hurtBefore);
    EXPECT_EQ(player->lastOrigenDamage, PlayerControl::origenDamage::enemigo) << who;
  }

  // Both side moves of cover_lab open during a sweep of the enemy and close once it has ended.
  void ExpectSideMovesOpenAndClose(const std::string& who) {
    EXPECT_TRUE(AimUntil([&] { return player->CanMovingToRightSpawn(); }, 30))
        << who << ": the side moves never opened";
    EXPECT_TRUE(player->CanMovingToLeftSpawn()) << who;
    EXPECT_TRUE(AimUntil([&] { return !player->CanMovingToRightSpawn(); }, 30))
        << who << ": the side moves never closed";
    EXPECT_FALSE(player->CanMovingToLeftSpawn()) << who;
  }

  void ExpectDeadAndCounted(CustomEnemy* e, int deathsBefore, const std::string& who) {
    EXPECT_TRUE(e->isDead) << who;
    EXPECT_EQ(controller->EnemiesDiedCounter_enMisionActual, deathsBefore + 1) << who;
  }

  SceneController* controller = nullptr;
  PlayerControl* player = nullptr;
  std::map<LaserTurret*, Watch> watched;
  int hurtFrames = 0;
};

// Each laser's anchor, with its turret a metre and a half above it, lies within the view limits
// of the cover the player holds in its wave, so that the player can aim at it; the mission builds
// without an error.
TEST_F(LaserMissionTest, EveryLaserStandsInTheViewOfTheCoverItIsFoughtFrom) {
  EXPECT_TRUE(LogLines(engine::LogLevel::Error).empty());
  const std::map<int, std::string> fromCover{{1, "cover_lab"},
                                             {2, "cover_lab"},
                                             {3, "cover_lab"},
                                             {4, "cover_lab_bench"},
                                             {5, "cover_lab_bench"}};
  for (const auto& [id, coverName] : fromCover) {
    CustomEnemy* e = Bridge(id);
    ASSERT_NE(e, nullptr) << "record " << id;
    ASSERT_FALSE(e->InitialPath.empty()) << "record " << id;
    ASSERT_NE(e->InitialPath[0].get(), nullptr) << "record " << id;
    engine::GameObject* go = engine::GameObject::Find("SpawnsPlayer/" + coverName);
    const SpawnPlayerValues* cover = go ? go->GetComponent<SpawnPlayerValues>() : nullptr;
    ASSERT_NE(cover, nullptr) << coverName;
    const engine::Transform* t = cover->transform();
    const Vector3 eye =
        t->position() + t->TransformDirection(cover->defaultOffsetCameraRoot) + Vector3(0, 1.5f, 0);
    const Vector3 d = e->InitialPath[0]->position() + Vector3(0, 1.5f, 0) - eye;
    constexpr float kDegrees = 57.29578f;
    float yaw = std::atan2(d.x, d.z) * kDegrees - t->eulerAngles().y;
    while (yaw > 180) yaw -= 360;
    while (yaw < -180) yaw += 360;
    const float pitch = -std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)) * kDegrees;
    EXPECT_TRUE(yaw >= cover->yaw_min && yaw <= cover->yaw_max)
        << "record " << id << " yaw " << yaw;
    EXPECT_TRUE(pitch >= cover->pitch_min && pitch <= cover->pitch_max)
        << "record " << id << " pitch " << pitch;
  }
}

TEST_F(LaserMissionTest, EveryLaserKindFightsAndDiesToTheHitsAndTheWavesAdvanceToTheWin) {
  ASSERT_EQ(controller->map_custom_enemies.size(), 5u);
  player->initial_life = player->actual_life = 100000;  // the test lives through every sweep
  for (int id = 1; id <= 5; ++id) ASSERT_NE(Bridge(id), nullptr) << "record " << id;
  SpawnPlayerValues* lab = player->myspawnplayer.get();
  ASSERT_NE(lab, nullptr);
  ASSERT_EQ(lab->gameObject()->name(), "cover_lab");

  // Wave 0, turn 0: the down turret on its perch, dodged by the side moves.
  CustomEnemy* down = Bridge(1);
  ASSERT_TRUE(AimUntil([&] { return down->isActive; }, 5)) << "the down turret never activated";
  EXPECT_FALSE(Bridge(2)->isActive) << "the vertical sweep's turn came early";
  EXPECT_LT(Vector3::Distance(down->transform()->position(), Vector3(3, 2.5f, 11)), 1e-3f);
  auto* downOwner = down->GetComponent<LaserTurretEnemy>();
  ASSERT_NE(downOwner, nullptr);
  ExpectFought(downOwner->Laser.get(), "down");
  ExpectSideMovesOpenAndClose("down");
  int deaths = controller->EnemiesDiedCounter_enMisionActual;
  Shoot(down, downOwner->Laser->transform(), down->InitialHealth);
  ExpectDeadAndCounted(down, deaths, "down");
  EXPECT_TRUE(downOwner->Explosion->activeInHierarchy());

  // Wave 0, turn 1: the vertical sweep.
  CustomEnemy* sweep = Bridge(2);
  ASSERT_TRUE(AimUntil([&] { return sweep->isActive; }, 5)) << "turn 1 never opened";
  auto* sweepOwner = sweep->GetComponent<LaserTurretEnemy>();
  ASSERT_NE(sweepOwner, nullptr);
  ExpectFought(sweepOwner->Laser.get(), "vertical sweep");
  ExpectSideMovesOpenAndClose("vertical sweep");
  deaths = controller->EnemiesDiedCounter_enMisionActual;
  Shoot(sweep, sweepOwner->Laser->transform(), sweep->InitialHealth);
  ExpectDeadAndCounted(sweep, deaths, "vertical sweep");

  // Wave 0, turn 2: the stacked laser's members, one after another; only the fighting one
  // takes hits, so a shot at the next one before its turn is given back.
  CustomEnemy* stack = Bridge(3);
  ASSERT_TRUE(AimUntil([&] { return stack->isActive; }, 5)) << "turn 2 never opened";
  auto* stackOwner = stack->GetComponent<LaserStackedEnemy>();
  ASSERT_NE(stackOwner, nullptr);
  ASSERT_EQ(stackOwner->Lasers.size(), 3u);
  deaths = controller->EnemiesDiedCounter_enMisionActual;
  for (int i = 0; i < 3; ++i) {
    const std::string who = "stack member " + std::to_string(i + 1);
    LaserMovementBehavior* member = stackOwner->Lasers[i].get();
    ASSERT_NE(member, nullptr) << who;
    ExpectFought(member->Laser.get(), who);
    if (i > 0) ExpectSideMovesOpenAndClose(who);  // the down and vertical members
    if (i < 2) {
      const float health = stack->CurrentHealth;
      Shoot(stack, stackOwner->Lasers[i + 1]->Col->transform(), stack->InitialHealth);
      EXPECT_FLOAT_EQ(stack->CurrentHealth, health) << who << ": the waiting member took a hit";
    }
    Shoot(stack, member->Col->transform(), stack->InitialHealth);
    EXPECT_EQ(stack->isDead, i == 2) << who;
  }
  ExpectDeadAndCounted(stack, deaths, "stack");
  EXPECT_FALSE(player->CanMovingToRightSpawn());
  EXPECT_FALSE(player->CanMovingToLeftSpawn());

  // Wave 1, from the bench the wave's end sent the player to: the plain turret, which spares a
  // player in cover and hurts one who aims.
  CustomEnemy* plain = Bridge(4);
  ASSERT_TRUE(AimUntil([&] { return plain->isActive; }, 10)) << "wave 1 never came";
  EXPECT_EQ(controller->id_oleada_actual, 1);
  auto* plainOwner = plain->GetComponent<LaserTurretEnemy>();
  ASSERT_NE(plainOwner, nullptr);
  ExpectFought(plainOwner->Laser.get(), "plain");
  deaths = controller->EnemiesDiedCounter_enMisionActual;
  Shoot(plain, plainOwner->Laser->transform(), plain->InitialHealth);
  ExpectDeadAndCounted(plain, deaths, "plain");

  // Wave 2: the double turret rides the gantry its anchor carries.
  CustomEnemy* twin = Bridge(5);
  ASSERT_TRUE(AimUntil([&] { return twin->isActive; }, 10)) << "wave 2 never came";
  EXPECT_EQ(controller->id_oleada_actual, 2);
  engine::GameObject* gantry = engine::GameObject::Find("lab_gantry");
  ASSERT_NE(gantry, nullptr);
  EXPECT_TRUE(twin->transform()->IsChildOf(gantry->transform()));
  auto* twinOwner = twin->GetComponent<DoubleLaserTurretEnemy>();
  ASSERT_NE(twinOwner, nullptr);
  ExpectFought(twinOwner->Laser1.get(), "double, first emitter");
  deaths = controller->EnemiesDiedCounter_enMisionActual;
  Shoot(twin, twinOwner->Laser1->transform(), twin->InitialHealth);
  EXPECT_TRUE(twinOwner->laser1_destroyed);
  EXPECT_FALSE(twin->isDead);
  ExpectFought(twinOwner->Laser2.get(), "double, second emitter alone");
  Shoot(twin, twinOwner->Laser2->transform(), twin->InitialHealth);
  ExpectDeadAndCounted(twin, deaths, "double");

  // The last wave cleared: the mission ends won.
  EXPECT_TRUE(AimUntil([&] { return controller->isfinalmision; }, 20)) << "the mission never ended";
  EXPECT_FALSE(player->isDead);
}

}  // namespace
