// The player's shots: impact marks by layer and tag, hit records landing at their own delays,
// the headshot refill and the multi-kill count on small fixtures; and in the first campaign
// scene the sniper's raise, scope and shot through the engine's frames, the clip emptying into
// the reload cycle of the animator, and the zoom commands.

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "combat/effects/bullet_holes.h"
#include "combat/effects/bullet_trail_misil.h"
#include "combat/effects/destruction_simple.h"
#include "combat/effects/projectile.h"
#include "combat/enemies/enemy_body_parameter.h"
#include "combat/enemies/enemy_controller.h"
#include "combat/player/camera_player_links.h"
#include "combat/player/input/game_controls_ui.h"
#include "combat/player/player_control.h"
#include "combat/player/set_weapon.h"
#include "combat/player/spawn_player_values.h"
#include "combat/player/tests/chapter_mission_test_support.h"
#include "combat/player/weapon/player_weapon.h"
#include "combat/player/weapon/weapon_shoot_result.h"
#include "combat/player/weapon_state_behaviours.h"
#include "combat/special_enemies/custom_enemy.h"
#include "core/cards/load_cartas.h"
#include "core/centinelas.h"
#include "core/game_object_pool.h"
#include "core/saved_data.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/core/time.h"
#include "engine/math/quaternion.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/registry/type_builder.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/template_asset.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "meta/cards/perk_factor.h"
#include "missions/definitions/m_load_mission.h"
#include "missions/definitions/mission_config_data.h"
#include "missions/runtime/mission_temp_data.h"
#include "missions/runtime/scene_controller.h"
#include "missions/runtime/timescaling.h"
#include "platform/ik/ik_solver.h"
#include "tests/support/engine_fixture.h"
#include "ui/in_game_hud.h"

// Receives the alarm a glass or alarm-panel hit sends to the root of what it hit.
class AlarmProbe : public engine::Behaviour {
 public:
  int alarms = 0;
  void activa_alarma() { ++alarms; }
  static void describe(engine::TypeBuilder<AlarmProbe>& t) {
    t.method("activa_alarma", &AlarmProbe::activa_alarma);
  }
};
ENGINE_TYPE(AlarmProbe);

// Keeps its object across the aim, `distance` metres in front of where the shot starts (2 m
// in front of the player camera), however the camera moves.
class AheadOfTheCamera : public engine::Behaviour {
 public:
  float distance = 1;
  void LateUpdate() override { Place(); }
  void Place() {
    CameraPlayerLinks* rig = CameraPlayerLinks::_instance;
    engine::Transform* cam = rig ? rig->CamaraPlayerLocal.get() : nullptr;
    if (!cam) return;
    transform()->SetPositionAndRotation(cam->position() + cam->forward() * (2 + distance),
                                        cam->rotation());
  }
  static void describe(engine::TypeBuilder<AheadOfTheCamera>&) {}
};
ENGINE_TYPE(AheadOfTheCamera);

// Notes the real time of every shot the player's own per-frame step fires.
class ShotRecorder : public engine::Behaviour {
 public:
  std::vector<float> shotTimes;
  void LateUpdate() override {
    while (static_cast<int>(shotTimes.size()) < MissionTempData::num_disparos)
      shotTimes.push_back(engine::Time::realtimeSinceStartup());
  }
  static void describe(engine::TypeBuilder<ShotRecorder>&) {}
};
ENGINE_TYPE(ShotRecorder);

namespace {

std::string RootName(const std::shared_ptr<engine::Template>& t) {
  return t && t->root() ? t->root()->name() : "none";
}

// Children of `t` made from a mark template.
int Marks(const engine::Transform* t, const std::string& mark = "bulletholeconcrete") {
  int n = 0;
  for (int i = 0; i < t->childCount(); ++i)
    if (t->GetChild(i)->name().rfind(mark, 0) == 0) ++n;
  return n;
}

// --- impact marks ---

struct SplatCase {
  const char* name;
  int layer;
  const char* tag;
  const char* mark;
};

class BulletHolesTest : public coverline::testing::EngineTest,
                        public ::testing::WithParamInterface<SplatCase> {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    BulletHoles::ClearCache();
  }
  void TearDown() override {
    BulletHoles::ClearCache();
    EngineTest::TearDown();
  }
};

TEST_P(BulletHolesTest, TheMarkFollowsTheLayerThenTheTag) {
  const SplatCase& c = GetParam();
  EXPECT_EQ(RootName(BulletHoles::GetSplat(c.layer, c.tag)), c.mark);
}

INSTANTIATE_TEST_SUITE_P(
    Marks, BulletHolesTest,
    ::testing::Values(SplatCase{"EnemyUntagged", 8, "", "bloodsplatter"},
                      SplatCase{"EnemyGlassStillBleeds", 8, "glass", "bloodsplatter"},
                      SplatCase{"EnemyMetal", 8, "metal", "bulletholeMetal"},
                      SplatCase{"EnemyRadiation", 8, "radiation", "bloodsplatter_radiation"},
                      SplatCase{"GlassLayer", 11, "wood", "bulletholeglass"},
                      SplatCase{"ConcreteLayer", 14, "", "bulletholeconcrete"},
                      SplatCase{"MetalLayer", 17, "", "bulletholeMetal"},
                      SplatCase{"Layer9ByTag", 9, "wood", "bulletwood"},
                      SplatCase{"Layer10ByTag", 10, "snow", "bulletholesnow"},
                      SplatCase{"TagCaseMatters", 0, "Metal", "bulletholeconcrete"},
                      SplatCase{"MechGlass", 0, "glass_mech", "bulletholeglass_mech"},
                      SplatCase{"NoTag", 0, "", "bulletholeconcrete"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BulletHolesTest, TheFirstConcreteRequestDecidesTheDetailForTheRun) {
  SavedData::SaveInt("LevelGraphics", 1);
  // A tag lookup at low graphics fills the slot with the low-detail hole...
  EXPECT_EQ(RootName(BulletHoles::createdbulletHole("")), "bulletholeconcrete_low");
  EXPECT_EQ(RootName(BulletHoles::GetSplat(14, "")), "bulletholeconcrete_low");
  // ...while the concrete layer fills it with the full-detail one whatever the level.
  BulletHoles::ClearCache();
  EXPECT_EQ(RootName(BulletHoles::GetSplat(14, "")), "bulletholeconcrete");
  EXPECT_EQ(RootName(BulletHoles::createdbulletHole("unknown")), "bulletholeconcrete");
  SavedData::SaveInt("LevelGraphics", 0);
  // A surface kind out of range makes a concrete hole, here at the top level.
  engine::GameObject* mark =
      BulletHoles::createdbulletHole({1, 2, 3}, engine::Quaternion::identity(), 12);
  ASSERT_NE(mark, nullptr);
  EXPECT_EQ(mark->name().rfind("bulletholeconcrete", 0), 0u);
  EXPECT_EQ(mark->transform()->position(), engine::Vector3(1, 2, 3));
  EXPECT_EQ(mark->transform()->parent(), nullptr);
}

// --- landing a shot's records ---

class ApplyHitsTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    SetFrameRate(50);
    MissionTempData::resetValues();
    Centinelas::show_bloodfx = true;
    BulletHoles::ClearCache();
    player_ = engine::GameObject::Create("Player")->AddComponent<PlayerControl>();
    scaler_ = engine::GameObject::Create("TimeScaling")->AddComponent<TIMESCALING>();
    scaler_->setEnabled(false);
    TIMESCALING::_instance = scaler_;
    // The camera rig looks along +x: shots push that way.
    engine::GameObject* rig = engine::GameObject::Create("Rig");
    engine::GameObject* local = engine::GameObject::Create("Local");
    local->transform()->SetParent(rig->transform(), false);
    local->transform()->setEulerAngles({0, 90, 0});
    rig->AddComponent<CameraPlayerLinks>()->CamaraPlayerLocal = local->transform();
    Step();
  }
  void TearDown() override {
    PerkFactor::ResetPerkValues();
    EngineTest::TearDown();
  }
  static engine::GameObject* Wall(const char* name, int layer = 0) {
    engine::GameObject* w = engine::GameObject::Create(name);
    w->setLayer(layer);
    w->AddComponent<engine::BoxCollider>();
    return w;
  }
  static HitData Record(engine::GameObject* target, float delay,
                        HitData::HitType type = HitData::HitType::NONE) {
    HitData r;
    r.Type = type;
    r.delayToApply = delay;
    r.hit.transform = target->transform();
    r.hit.collider = target->GetComponent<engine::Collider>();
    r.hit.point = target->transform()->position();
    r.hit.normal = {0, 0, -1};
    return r;
  }

  PlayerControl* player_ = nullptr;
  TIMESCALING* scaler_ = nullptr;
};

TEST_F(ApplyHitsTest, EachRecordLandsAtItsOwnDelayAfterTheShotAlsoInSlowMotion) {
  struct Case {
    const char* name;
    float timeScale;
  };
  for (const Case& c : {Case{"normal", 1}, Case{"slow motion 0.5", 0.5f}}) {
    SCOPED_TRACE(c.name);
    engine::Time::setTimeScale(c.timeScale);
    scaler_->InvFactorSlowMotion = 1 / c.timeScale;
    std::vector<engine::GameObject*> walls = {Wall("near"), Wall("mid"), Wall("far")};
    WeaponShootResult shot;
    for (size_t i = 0; i < walls.size(); ++i) shot.Hits.push_back(Record(walls[i], 0.5f * i));
    player_->ApplyHits(shot, 0);
    // Real seconds after the shot and the marks expected on each wall by then.
    const std::vector<std::pair<double, std::vector<int>>> checks = {{0.05, {1, 0, 0}},
                                                                     {0.45, {1, 0, 0}},
                                                                     {0.6, {1, 1, 0}},
                                                                     {0.95, {1, 1, 0}},
                                                                     {1.1, {1, 1, 1}}};
    double elapsed = 0;
    for (const auto& [at, marks] : checks) {
      RunFor(at - elapsed);
      elapsed = at;
      for (size_t i = 0; i < walls.size(); ++i)
        EXPECT_EQ(Marks(walls[i]->transform()), marks[i]) << "wall " << i << " at " << at << " s";
    }
    for (engine::GameObject* w : walls) engine::Destroy(w);
    Step();
  }
  engine::Time::setTimeScale(1);
}

TEST_F(ApplyHitsTest, ATargetGoneBeforeItsRecordLandsIsSkippedAndTheOthersStillLand) {
  engine::GameObject* gone = Wall("gone");
  engine::GameObject* stays = Wall("stays");
  auto* body = gone->AddComponent<engine::Rigidbody>();
  WeaponShootResult shot;
  HitData first = Record(gone, 0.2f, HitData::HitType::RIGIDBODY);
  first.myrigidbody = body;
  shot.Hits.push_back(first);
  shot.Hits.push_back(Record(stays, 0.4f));
  player_->ApplyHits(shot, 0);
  Step();
  engine::Destroy(gone);
  RunFor(0.6);
  EXPECT_EQ(Marks(stays->transform()), 1);
}

TEST_F(ApplyHitsTest, TheMarkOfAHitDependsOnTheLayerOfWhatItHit) {
  struct Case {
    const char* name;
    int layer;
    bool blood;
    bool carrier;      // the player rides a carrier
    const char* mark;  // "" for none
    bool attachedToObj;
    bool attachedToCarrier;
    int alarms;
  };
  const std::vector<Case> cases = {
      {"no mark layer", 20, true, false, "", false, false, 0},
      {"enemy without blood", 8, false, false, "", false, false, 0},
      {"enemy with blood", 8, true, false, "bloodsplatter", false, false, 0},
      {"enemy on a carrier", 8, true, true, "bloodsplatter", false, true, 0},
      {"default surface", 0, true, false, "bulletholeconcrete", true, false, 0},
      {"glass raises the alarm", 11, true, false, "bulletholeglass", false, false, 1},
      {"alarm panel", 14, true, false, "bulletholeconcrete", false, false, 1},
      {"vehicle metal", 17, true, false, "bulletholeMetal", true, false, 0},
      {"vehicle metal on a carrier", 17, true, true, "bulletholeMetal", false, true, 0},
      {"other layer", 5, true, false, "bulletholeconcrete", false, false, 0},
  };
  engine::GameObject* carrier = engine::GameObject::Create("Carrier");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Centinelas::show_bloodfx = c.blood;
    player_->ObjetoPadre = c.carrier ? carrier->transform() : nullptr;
    engine::GameObject* root = engine::GameObject::Create("Root");
    AlarmProbe* probe = root->AddComponent<AlarmProbe>();
    engine::GameObject* target = Wall("Target", c.layer);
    target->transform()->SetParent(root->transform(), false);
    const int carried = carrier->transform()->childCount();
    player_->bullethole(target->transform(), target->transform()->position(), {0, 1, 0},
                        engine::Quaternion::identity(), c.layer, false);
    const bool marked = c.mark[0] != 0;
    EXPECT_EQ(Marks(target->transform(), marked ? c.mark : "bullethole"), c.attachedToObj ? 1 : 0);
    EXPECT_EQ(carrier->transform()->childCount() - carried, c.attachedToCarrier ? 1 : 0);
    if (marked) {
      engine::GameObject* mark = nullptr;
      for (engine::Transform* t : engine::FindObjectsOfType<engine::Transform>())
        if (t->gameObject()->name().rfind(c.mark, 0) == 0) mark = t->gameObject();
      ASSERT_NE(mark, nullptr);
      EXPECT_NEAR((mark->transform()->position() - engine::Vector3(0, 1, 0)).magnitude(), 0, 1e-4f);
      engine::Destroy(mark);
    }
    EXPECT_EQ(probe->alarms, c.alarms);
    engine::Destroy(root);
    Step();
  }
}

TEST_F(ApplyHitsTest, ARigidBodyTakesAnImpulseOfFiveAlongTheCamera) {
  engine::GameObject* crate = Wall("Crate");
  auto* body = crate->AddComponent<engine::Rigidbody>();
  body->useGravity = false;
  WeaponShootResult shot;
  HitData r = Record(crate, 0, HitData::HitType::RIGIDBODY);
  r.myrigidbody = body;
  shot.Hits.push_back(r);
  player_->ApplyHits(shot, 0);
  Step();
  const engine::Vector3 v = body->velocity();
  EXPECT_NEAR(v.x, 5 / body->mass, 1e-3f);
  EXPECT_NEAR(v.z, 0, 1e-3f);
}

TEST_F(ApplyHitsTest, ADestructibleLosesTheRecordsDamageAndBreaksAtZero) {
  struct Case {
    const char* name;
    float health;
    bool indestructible;
    float left;
    bool destroyed;
    bool pushed;
  };
  // Health may go below 0; an indestructible object loses it too but is never destroyed. Its
  // body's physics is switched on by the destruction, so only a destroying hit pushes it.
  const Case cases[] = {
      {"damaged", 50, false, 20, false, false},
      {"destroyed", 20, false, -10, true, true},
      {"indestructible", 20, true, -10, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::GameObject* crate = Wall("Crate");
    auto* d = crate->AddComponent<DestructionSimple>();
    d->initialDamage = d->actualDamage = c.health;
    d->isIndestructible = c.indestructible;
    auto* body = crate->AddComponent<engine::Rigidbody>();
    body->useGravity = false;
    d->AccumulateDamage(30);
    WeaponShootResult shot;
    HitData r = Record(crate, 0, HitData::HitType::DESTRUCTIBLE);
    r.DamageToApply = 30;
    r.mydestructioncontrol = d;
    shot.Hits.push_back(r);
    player_->ApplyHits(shot, 0);
    Step();
    EXPECT_FLOAT_EQ(d->actualDamage, c.left);
    EXPECT_EQ(d->isDamaged, c.destroyed);
    EXPECT_FLOAT_EQ(d->GetCurrentAccumulatedDamage().AccumulatedDamage, 0);
    // Pushed along the camera (+x).
    EXPECT_EQ(body->velocity().x > 0, c.pushed);
    engine::DestroyImmediate(crate);
  }
}

// A custom enemy's landing hit cleans the ledger the shot booked before it lowers the health, so
// that the next shot's booking is measured against the health it really has left.
TEST_F(ApplyHitsTest, ACustomEnemysHitCleansItsLedgerThenLowersItsHealth) {
  engine::GameObject* turret = Wall("Turret");
  auto* bridge = turret->AddComponent<CustomEnemy>();
  bridge->InitialHealth = bridge->CurrentHealth = 100;
  bridge->isActive = true;
  // Books a shot as the weapon does and lands it; whether the booking still saw it alive.
  const auto land = [&](float damage) {
    const bool alive = bridge->AccumulateDamage(damage).IsAlive;
    WeaponShootResult shot;
    HitData r = Record(turret, 0, HitData::HitType::CUSTOM_ENEMY);
    r.DamageToApply = damage;
    r.customenemy = bridge;
    shot.Hits.push_back(r);
    player_->ApplyHits(shot, 0);
    Step();
    return alive;
  };
  EXPECT_TRUE(land(60));
  EXPECT_FLOAT_EQ(bridge->CurrentHealth, 40);
  EXPECT_FLOAT_EQ(bridge->GetCurrentAccumulatedDamage().AccumulatedDamage, 0);
  // 30 does not kill what 40 is left (60 + 30 booked would have counted it as a kill).
  EXPECT_TRUE(land(30));
  EXPECT_FALSE(bridge->isDead);
  EXPECT_FALSE(land(10));
  EXPECT_TRUE(bridge->isDead);
}

TEST_F(ApplyHitsTest, AHeadshotGivesBackBulletsUpToAFullClip) {
  struct Case {
    const char* name;
    int zone;
    int clip;   // of 10
    int bonus;  // bullets per headshot
    int after;
  };
  const std::vector<Case> cases = {
      {"full clip", EnemyBodyParameter::cabeza, 10, 5, 10},
      {"three missing, bonus five", EnemyBodyParameter::cabeza, 7, 5, 10},
      {"three missing, bonus two", EnemyBodyParameter::cabeza, 7, 2, 9},
      {"chest", EnemyBodyParameter::pecho, 7, 5, 7},
  };
  ::WeaponParameters authored;
  authored._params.setClipSize(10);
  PlayerWeapon weapon(authored);
  player_->ChangeWeapon(&weapon);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PerkFactor::PerkFactorBulletsHeadshot = c.bonus;
    weapon.CurrentClip = c.clip;
    engine::GameObject* soldier = engine::GameObject::Create("Soldier");
    auto* enemy = soldier->AddComponent<EnemyController>();
    engine::GameObject* part = Wall("Part", 8);
    part->transform()->SetParent(soldier->transform(), false);
    auto* body = part->AddComponent<EnemyBodyParameter>();
    body->zone_body = c.zone;
    WeaponShootResult shot;
    HitData r = Record(part, 0, HitData::HitType::ENEMY);
    r.myenemycontrol = enemy;
    r.myenemybody = body;
    shot.Hits.push_back(r);
    player_->ApplyHits(shot, 0);
    Step();
    EXPECT_EQ(weapon.CurrentClip, c.after);
    engine::Destroy(soldier);
    Step();
  }
  player_->ChangeWeapon(nullptr);
}

TEST_F(ApplyHitsTest, EachSoldierABulletKillsCountsOnceForTheMultiKills) {
  auto soldier = [](bool dead) {
    auto* e = engine::GameObject::Create("Soldier")->AddComponent<EnemyController>();
    e->isDead = dead;
    return e;
  };
  EnemyController* a = soldier(true);
  EnemyController* b = soldier(true);
  EnemyController* c = soldier(true);
  EnemyController* alive = soldier(false);
  player_->isFrontAssault = true;
  WeaponShootResult triple;
  triple.Enemies = {a, b, c, alive};
  player_->CheckResultShoot(triple);
  EXPECT_EQ(MissionTempData::num_dosmuertosUnaBala, 1);
  EXPECT_EQ(MissionTempData::num_tresmuertosUnaBala, 1);
  EXPECT_EQ(MissionTempData::num_maxmuertosUnaBala, 3);
  EXPECT_EQ(MissionTempData::num_muertos_duranteFrontAssault, 3);
  // A later bullet through two of them and one newly dead soldier: one kill of its own.
  EnemyController* d = soldier(true);
  WeaponShootResult later;
  later.Enemies = {a, b, d};
  player_->CheckResultShoot(later);
  EXPECT_EQ(MissionTempData::num_dosmuertosUnaBala, 1);
  EXPECT_EQ(MissionTempData::num_tresmuertosUnaBala, 1);
  EXPECT_EQ(MissionTempData::num_maxmuertosUnaBala, 3);
  EXPECT_EQ(MissionTempData::num_muertos_duranteFrontAssault, 4);
}

// --- the first campaign scene ---

class PlayerShootingChapterTest : public coverline::testing::ChapterMissionTest {
 protected:
  void SetUp() override {
    ChapterMissionTest::SetUp();
    SetFrameRate(50);
    MissionTempData::resetValues();
  }
  // Through the intro, started as the start screen's button starts it.
  PlayerControl* Load(void (*change)(MissionConfigData&) = nullptr) {
    player_ = StartMission(change);
    if (player_) shots_ = player_->gameObject()->AddComponent<ShotRecorder>();
    return player_;
  }
  engine::Transform* Camera() const {
    return CameraPlayerLinks::_instance->CamaraPlayerLocal.get();
  }
  // A wall across the aim, `distance` metres in front of the shot's start.
  engine::GameObject* WallAhead(const char* name, float distance) {
    engine::GameObject* w = engine::GameObject::Create(name);
    auto* ahead = w->AddComponent<AheadOfTheCamera>();
    ahead->distance = distance;
    ahead->Place();
    w->AddComponent<engine::BoxCollider>()->setSize({6, 6, 0.1f});
    return w;
  }
  // The weapon raised as the aim animation would: its weight curve at 1.
  void AimWeightUp() { player_->anim->SetFloat("IsAimIK", 1); }
  // Raises the sniper rifle and waits until the scope is open; returns the real time it opened.
  float RaiseAndOpenScope() {
    player_->SendShootCommand();  // the first press only raises the weapon
    EXPECT_FALSE(player_->istercerapersona);
    EXPECT_FALSE(player_->IsReadyToShoot());
    AimWeightUp();
    float opened = -1;
    for (int i = 0; i < 50 && opened < 0; ++i) {
      Step();
      if (player_->Scope_activated()) opened = engine::Time::realtimeSinceStartup();
    }
    return opened;
  }

  PlayerControl* player_ = nullptr;
  ShotRecorder* shots_ = nullptr;
};

TEST_F(PlayerShootingChapterTest, TheCharacterStartLoadsTheWeaponAndItsClip) {
  PlayerControl* p = Load();
  ASSERT_NE(p, nullptr);
  ASSERT_NE(p->CurrentWeapon, nullptr);
  EXPECT_EQ(p->CurrentWeapon, p->myweapon.get());
  EXPECT_EQ(p->WeaponControl(), p);
  // The mission's own copy of the definition's values, loaded, with a full clip.
  const WeaponParams& authored = p->mydataweapon->WeaponParameters._params;
  EXPECT_EQ(p->CurrentWeapon->WeaponParams().ClipSize(), authored.ClipSize());
  EXPECT_EQ(p->CurrentWeapon->CurrentClip, p->CurrentWeapon->CalculateClipSize());
  EXPECT_GT(p->CurrentWeapon->CurrentClip, 0);
  EXPECT_NE(p->CurrentWeapon->ProjectilesParams().Prefab(), nullptr);
  EXPECT_EQ(p->CurrentWeapon->Weapon(), p->weapon_object_primaria->transform());
  EXPECT_EQ(p->CurrentWeapon->Muzzle(), p->muzzle_spawn.get());
  p->CurrentWeapon->WeaponParams().setClipSize(99);
  EXPECT_NE(authored.ClipSize(), 99) << "the definition keeps its values";
  // The scope restored, the hit volumes off, the drag input linked.
  EXPECT_FALSE(p->Scope_activated());
  EXPECT_FALSE(CameraPlayerLinks::_instance->CamaraSniperObj->activeSelf());
  ASSERT_NE(p->col_Head.get(), nullptr);
  EXPECT_FALSE(p->col_Head->enabled());
  EXPECT_TRUE(LogLines(engine::LogLevel::Error).empty());
}

TEST_F(PlayerShootingChapterTest, AForcedCharacterOrAMissingForcedWeaponStillCarriesAWeapon) {
  struct Case {
    const char* name;
    void (*change)(MissionConfigData&);
    bool definition;
  };
  const std::vector<Case> cases = {
      {"forced character", [](MissionConfigData& c) { c.id_player_forced = 3; }, true},
      {"missing forced weapon", [](MissionConfigData& c) { c.id_weapon_forced = 99; }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerControl* p = Load(c.change);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->mydataweapon != nullptr, c.definition);
    ASSERT_NE(p->CurrentWeapon, nullptr);
    EXPECT_EQ(p->CurrentWeapon->CurrentClip, p->CurrentWeapon->CalculateClipSize());
    // Without a definition the weapon is an empty one: no bullets at all.
    if (!c.definition) EXPECT_EQ(p->CurrentWeapon->CurrentClip, 0);
  }
}

TEST_F(PlayerShootingChapterTest, ASceneWeaponBecomesThePlayersCurrentWeapon) {
  PlayerControl* p = Load();
  ASSERT_NE(p, nullptr);
  auto* set = engine::GameObject::Create("Crossbow")->AddComponent<SetWeapon>();
  set->WeaponParameters._params.setBallestaWeapon(true);
  set->WeaponParameters._params.setClipSize(3);
  Step();
  set->AssignWeaponToPlayer();
  EXPECT_EQ(p->CurrentWeapon, set->weapon());
  EXPECT_TRUE(p->hasballesta);
  EXPECT_TRUE(p->SecondaryActionAvailable());
  p->ChangeWeapon(p->myweapon.get());
  EXPECT_FALSE(p->hasballesta);
}

TEST_F(PlayerShootingChapterTest, TheSniperRaisesOpensTheScopeAndFiresWhenTheIntervalAllows) {
  PlayerControl* p = Load();
  ASSERT_NE(p, nullptr);
  engine::GameObject* nearWall = WallAhead("NearWall", 1);
  engine::GameObject* farWall = WallAhead("FarWall", 2);
  Step();
  const int clip = p->CurrentWeapon->CurrentClip;
  const size_t sounds = engine::AudioEventLog::Count(engine::AudioEvent::Kind::PlayOneShot);
  const float opened = RaiseAndOpenScope();
  ASSERT_GT(opened, 0);
  EXPECT_TRUE(CameraPlayerLinks::_instance->CamaraSniperObj->activeSelf());
  EXPECT_TRUE(p->isAiming);
  // Raised with the scope on: the request is pending, the shot waits for the first scoped
  // interval of 0.4 s.
  p->SendShootCommand();
  EXPECT_TRUE(p->IsReadyToShoot());
  RunFor(0.3);
  EXPECT_TRUE(shots_->shotTimes.empty());
  RunFor(0.2);
  ASSERT_EQ(shots_->shotTimes.size(), 1u);
  EXPECT_GE(shots_->shotTimes[0] - opened, 0.4f - 1e-3f);
  EXPECT_LT(shots_->shotTimes[0] - opened, 0.4f + 2 * frameTime());
  // Two walls 1 m apart within the piercing distance: the near one marked at once, the far one
  // 0.1 s later.
  EXPECT_EQ(Marks(nearWall->transform()), 1);
  EXPECT_EQ(Marks(farWall->transform()), 0);
  RunFor(0.2);
  EXPECT_EQ(Marks(farWall->transform()), 1);
  // Counted and paid for; walls make a missed shot. The sniper stays up between shots and the
  // sniper sound played.
  EXPECT_EQ(MissionTempData::num_disparos, 1);
  EXPECT_EQ(MissionTempData::disparos_Fallidos, 1);
  EXPECT_EQ(MissionTempData::disparos_Certeros, 0);
  EXPECT_EQ(p->CurrentWeapon->CurrentClip, clip - 1);
  EXPECT_FALSE(p->istercerapersona);
  EXPECT_FALSE(p->IsReadyToShoot());
  EXPECT_FALSE(p->anim->GetBool("IsShoot"));
  EXPECT_EQ(engine::AudioEventLog::Count(engine::AudioEvent::Kind::PlayOneShot), sounds + 1);
}

TEST_F(PlayerShootingChapterTest, AnAutomaticWeaponHeldDownFiresOncePerIntervalUntilReleased) {
  PlayerControl* p = Load([](MissionConfigData& c) {
    c.mode_player = MissionConfigData::list_modes_player::submachinegun;
  });
  ASSERT_NE(p, nullptr);
  ASSERT_TRUE(p->IsBlastWeapon());
  const float cadency = p->CurrentWeapon->WeaponParams().Cadency();
  ASSERT_GT(cadency, 2 * frameTime());
  // A target that makes every hit an accurate shot.
  engine::GameObject* target = WallAhead("Target", 1);
  auto* destructible = target->AddComponent<DestructionSimple>();
  destructible->initialDamage = destructible->actualDamage = 1e6f;
  destructible->afectaDisparoCertero = true;
  Step();
  const int clip = p->CurrentWeapon->CurrentClip;
  // In cover the press raises the weapon and the shot is pending at once; the held button
  // sends a request every frame, dropped while the burst runs.
  p->SendShootCommand();
  EXPECT_TRUE(p->IsReadyToShoot());
  AimWeightUp();
  for (int i = 0; i < 50; ++i) {
    p->SendShootCommand();
    Step();
  }
  const size_t n = shots_->shotTimes.size();
  ASSERT_GE(n, 7u);
  for (size_t i = 1; i < n; ++i) {
    const float gap = shots_->shotTimes[i] - shots_->shotTimes[i - 1];
    EXPECT_GE(gap, cadency - 1e-4f) << "shot " << i;
    EXPECT_LT(gap, cadency + frameTime() + 1e-4f) << "shot " << i;
  }
  EXPECT_EQ(p->CurrentWeapon->ShootInBurst(), static_cast<int>(n));
  EXPECT_EQ(MissionTempData::num_disparos, static_cast<int>(n));
  EXPECT_EQ(MissionTempData::disparos_Certeros, static_cast<int>(n));
  EXPECT_EQ(MissionTempData::disparos_Fallidos, 0);
  EXPECT_EQ(p->CurrentWeapon->CurrentClip, clip - static_cast<int>(n));
  // Released: the burst and its spread end and the soldier goes back into cover.
  p->SendStopShootCommand();
  Step();
  EXPECT_EQ(p->CurrentWeapon->ShootInBurst(), 0);
  EXPECT_EQ(p->CurrentWeapon->CurrentDispersion(), 0);
  EXPECT_TRUE(p->istercerapersona);
  EXPECT_FALSE(p->IsReadyToShoot());
  RunFor(1);
  EXPECT_EQ(shots_->shotTimes.size(), n);
}

TEST_F(PlayerShootingChapterTest, ACriticalShotAtASoldierSaysSoAndItsHeadshotLands) {
  struct Case {
    const char* name;
    bool soldier;
    const char* message;
  };
  for (const Case& c : {Case{"soldier", true, "CRITICAL HIT!"}, Case{"wall", false, ""}}) {
    SCOPED_TRACE(c.name);
    PlayerControl* p = Load();
    ASSERT_NE(p, nullptr);
    p->CurrentWeapon->WeaponParams().setCriticalRate(1);
    engine::GameObject* target = WallAhead("Target", 1);
    EnemyController* enemy = nullptr;
    if (c.soldier) {
      target->setLayer(8);
      enemy = target->AddComponent<EnemyController>();
      enemy->isActivo = true;
      target->AddComponent<EnemyBodyParameter>()->zone_body = EnemyBodyParameter::cabeza;
    }
    Step();
    ASSERT_GT(RaiseAndOpenScope(), 0);
    p->SendShootCommand();
    RunFor(0.5);
    ASSERT_EQ(shots_->shotTimes.size(), 1u);
    EXPECT_EQ(SceneController::_instance->Hud->panelCentralText->text, c.message);
    EXPECT_EQ(MissionTempData::disparos_Certeros, c.soldier ? 1 : 0);
    if (enemy) EXPECT_GT(enemy->damage, 0) << "the record landed on the soldier";
  }
}

TEST_F(PlayerShootingChapterTest, BeingHitShakesTheAimOfRayWeaponsButNotOfTheSniperRifle) {
  using Mode = MissionConfigData::list_modes_player;
  struct Case {
    const char* name;
    Mode mode;
    bool hitting;
    bool jitter;
  };
  const std::vector<Case> cases = {
      {"assault while hit", Mode::submachinegun, true, true},
      {"assault", Mode::submachinegun, false, false},
      {"sniper while hit", Mode::sniper, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    static Mode mode;
    mode = c.mode;
    PlayerControl* p = Load([](MissionConfigData& m) { m.mode_player = mode; });
    ASSERT_NE(p, nullptr);
    p->isHitting = c.hitting;
    engine::Transform* cam = Camera();
    const engine::Vector3 f = cam->forward();
    const engine::Vector3 start = cam->position() + f * 2;
    const WeaponShootResult shot = p->ActionDispara();
    // The far point of a shot that hits nothing gives its direction: forward + (w, w, 0),
    // normalised.
    ASSERT_FALSE(shot.AllHits.empty());
    const engine::Vector3 d = (shot.AllHits.back().point - start) / 1000.0f;
    ASSERT_GT(std::abs(d.z), 1e-3f);
    const engine::Vector3 v = d * (f.z / d.z) - f;
    const float ratio = p->RatioDispersionWhenHit;
    if (c.jitter) {
      EXPECT_NEAR(v.x, v.y, 1e-4f);
      EXPECT_GE(v.x, 2 * ratio - 1e-4f);
      EXPECT_LE(v.x, 5 * ratio + 1e-4f);
    } else {
      EXPECT_NEAR(v.x, 0, 1e-4f);
      EXPECT_NEAR(v.y, 0, 1e-4f);
    }
    EXPECT_NEAR(v.z, 0, 1e-4f);
  }
}

// A bazooka whose weapon has a projectile shows it; the first bazooka (weapon 3) has none, and
// its shots fly the bazooka's own missile, "Prefabs/bulletlineMisil".
TEST_F(PlayerShootingChapterTest, ABazookaRaisesFirstThenLaunchesAtWhatItsSphereCastHits) {
  struct Case {
    const char* name;
    bool wall;
    bool ownProjectile;  // the weapon with a projectile (7), else the first bazooka
  };
  for (const Case& c :
       {Case{"projectile, wall ahead", true, true}, Case{"projectile, nothing ahead", false, true},
        Case{"missile, wall ahead", true, false}, Case{"missile, nothing ahead", false, false}}) {
    SCOPED_TRACE(c.name);
    void (*bazooka)(MissionConfigData&) = [](MissionConfigData& m) {
      m.mode_player = MissionConfigData::list_modes_player::bazooka;
    };
    void (*withProjectile)(MissionConfigData&) = [](MissionConfigData& m) {
      m.mode_player = MissionConfigData::list_modes_player::bazooka;
      m.id_weapon_forced = 7;
    };
    PlayerControl* p = Load(c.ownProjectile ? withProjectile : bazooka);
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(p->IsProjectileWeapon());
    ASSERT_EQ(p->CurrentWeapon->ProjectilesParams().Prefab() != nullptr, c.ownProjectile);
    // Turned away from the level so that only the wall can be hit.
    Camera()->setEulerAngles({-80, 0, 0});
    engine::GameObject* wall = c.wall ? WallAhead("Wall", 5) : nullptr;
    RunFor(p->CurrentWeapon->WeaponParams().Cadency());
    const size_t before = engine::FindObjectsOfType<Projectile>(true).size();
    const size_t missilesBefore = engine::FindObjectsOfType<bulletTrailMisil>(true).size();
    p->SendShootCommand();  // in cover: only raises
    EXPECT_FALSE(p->istercerapersona);
    EXPECT_FALSE(p->IsReadyToShoot());
    AimWeightUp();
    Step(3);
    p->SendShootCommand();
    Step(3);
    ASSERT_EQ(MissionTempData::num_disparos, 1);
    const auto projectiles = engine::FindObjectsOfType<Projectile>(true);
    ASSERT_EQ(projectiles.size() - before, c.wall && c.ownProjectile ? 1u : 0u);
    std::vector<bulletTrailMisil*> missiles;
    for (bulletTrailMisil* m : engine::FindObjectsOfType<bulletTrailMisil>(true))
      if (m->gameObject()->name().rfind("bulletlineMisil", 0) == 0) missiles.push_back(m);
    ASSERT_EQ(missiles.size(), c.wall && !c.ownProjectile ? 1u : 0u);
    if (c.ownProjectile)
      EXPECT_EQ(engine::FindObjectsOfType<bulletTrailMisil>(true).size() - missilesBefore,
                c.wall ? 1u : 0u)
          << "its projectile's trail, and no missile of the bazooka's own";
    if (c.wall) {
      const engine::Vector3 target =
          c.ownProjectile ? projectiles.back()->Target().point : missiles.front()->hitpoint;
      EXPECT_NEAR((target - wall->transform()->position()).magnitude(), 0, 0.2f);
      if (!c.ownProjectile) {
        EXPECT_TRUE(missiles.front()->isActivo);
        EXPECT_FALSE(missiles.front()->affectPlayer);
        EXPECT_FALSE(p->CurrentWeapon->FakeProjectile &&
                     p->CurrentWeapon->FakeProjectile->activeSelf())
            << "the rocket on the launcher is hidden";
      }
      EXPECT_FALSE(p->isfiring) << "the launch ends the burst";
    } else {
      EXPECT_TRUE(p->isfiring) << "nothing launched: the burst lasts until the release";
    }
    EXPECT_EQ(p->CurrentWeapon->CurrentClip, 0);
  }
}

TEST_F(PlayerShootingChapterTest, TheFiringStatePlaysTheWeaponsOwnSourceBeforeAndAfter) {
  PlayerControl* p = Load();
  ASSERT_NE(p, nullptr);
  auto* shoot = p->anim->GetBehaviour<WeaponShootBehaviour>();
  ASSERT_NE(shoot, nullptr);
  EXPECT_EQ(shoot->Source.get(), nullptr) << "the mission's weapon names no source";
  // A weapon whose model carries its own firing source.
  engine::GameObject* holder = engine::GameObject::Create("ShotSource");
  holder->transform()->SetParent(p->weapon_object_primaria->transform(), false);
  auto* source = holder->AddComponent<engine::AudioSource>();
  WeaponSoundsParam& sounds =
      const_cast<DataWeapon*>(p->SelectedWeaponOfMode())->WeaponParameters._params.Sounds;
  const WeaponSoundsParam kept = sounds;
  sounds.WeaponAudioSource = "ShotSource";
  sounds.BeforeShootingAudioClip = "Audio/Weapons/shoot_sniper_1";
  sounds.AfterShootingAudioClip = "Audio/Weapons/shoot_sniper_2";
  p->LoadWeaponSfxs();
  sounds = kept;
  EXPECT_EQ(shoot->Source.get(), source);
  engine::AudioEventLog::Clear();
  using Kind = engine::AudioEvent::Kind;
  p->anim->SetBool("IsShoot", true);
  Step(2);
  EXPECT_EQ(engine::AudioEventLog::Count(Kind::PlayOneShot, "shoot_sniper_1"), 1u);
  EXPECT_EQ(engine::AudioEventLog::Count(Kind::PlayOneShot, "shoot_sniper_2"), 0u);
  p->anim->SetBool("IsShoot", false);
  Step(2);
  EXPECT_EQ(engine::AudioEventLog::Count(Kind::PlayOneShot, "shoot_sniper_2"), 1u);
}

TEST_F(PlayerShootingChapterTest, TheLastBulletStartsTheReloadThatItsAnimationEnds) {
  PlayerControl* p = Load();
  ASSERT_NE(p, nullptr);
  WallAhead("Wall", 1);
  Step();
  const int full = p->CurrentWeapon->CalculateClipSize();
  p->CurrentWeapon->CurrentClip = 1;
  MissionTempData::enemiesDied = 2;  // killed with this clip
  ASSERT_GT(RaiseAndOpenScope(), 0);
  p->SendShootCommand();
  RunFor(0.5);
  ASSERT_EQ(shots_->shotTimes.size(), 1u);
  EXPECT_EQ(p->CurrentWeapon->CurrentClip, 0);
  EXPECT_TRUE(p->NeedReloading());
  engine::Text* rounds = SceneController::_instance->Hud->txt_bulletsRemain.get();
  ASSERT_NE(rounds, nullptr);
  EXPECT_EQ(rounds->text, "--");
  // A sniper rifle starts its reload half a second after the empty shot.
  EXPECT_FALSE(p->is_reloading);
  engine::AudioEventLog::Clear();
  RunFor(0.5);
  ASSERT_TRUE(p->is_reloading);
  EXPECT_EQ(MissionTempData::num_clips_consumed, 1);
  EXPECT_TRUE(p->istercerapersona) << "the sniper lowers its weapon to reload";
  EXPECT_FALSE(p->Scope_activated());
  p->SendShootCommand();
  EXPECT_FALSE(p->IsReadyToShoot()) << "no fire request while reloading";
  // The reload animation plays its clips at its events; its way out ends the reload well before
  // the weapon's own reload time.
  const float reloadTime = p->CurrentWeapon->CalculateReloadTime();
  ASSERT_GT(reloadTime - 0.1f, 1.7f);
  RunFor(1.4);
  EXPECT_TRUE(p->is_reloading);
  using Kind = engine::AudioEvent::Kind;
  EXPECT_EQ(engine::AudioEventLog::Count(Kind::PlayOneShot, "sfx_rt_gp_reload_part1"), 2u);
  EXPECT_EQ(engine::AudioEventLog::Count(Kind::PlayOneShot, "sfx_rt_gp_reload_part2"), 1u);
  RunFor(0.3);
  EXPECT_FALSE(p->is_reloading);
  EXPECT_EQ(p->CurrentWeapon->CurrentClip, full);
  EXPECT_EQ(rounds->text, std::to_string(full));
  EXPECT_TRUE(p->handIKSolver->SolverEnabled());
  EXPECT_EQ(MissionTempData::num_muertos_por_cargador, 2);
  EXPECT_EQ(p->temp_muertesporcargador, 2);
  // The timed end comes later and sets the same state.
  RunFor(reloadTime);
  EXPECT_FALSE(p->is_reloading);
  EXPECT_EQ(p->CurrentWeapon->CurrentClip, full);
  EXPECT_EQ(MissionTempData::num_clips_consumed, 1);
}

TEST_F(PlayerShootingChapterTest, ZoomCommandsRaiseTheRifleAndNoZoomLowersIt) {
  PlayerControl* p = Load();
  ASSERT_NE(p, nullptr);
  struct Step_ {
    const char* name;
    void (*command)(PlayerControl&);
    int zoom;
    bool forced, up, scope;
  };
  const std::vector<Step_> steps = {
      {"x4", [](PlayerControl& q) { q.Action_Francotirador_Zoom_x4(); }, 1, true, true, true},
      {"pressure", [](PlayerControl& q) { q.Action_Francotirador_Zoom(0.6f); }, 2, true, true,
       true},
      {"x2", [](PlayerControl& q) { q.Action_Francotirador_Zoom_x2(); }, 0, true, true, true},
      {"no zoom", [](PlayerControl& q) { q.Action_Francotirador_No_Zoom(); }, 0, false, false,
       false},
  };
  for (const Step_& s : steps) {
    SCOPED_TRACE(s.name);
    s.command(*p);
    AimWeightUp();
    RunFor(0.3);
    EXPECT_EQ(p->extension_zoom, s.zoom);
    EXPECT_EQ(p->LevantadoForzado, s.forced);
    EXPECT_EQ(p->istercerapersona, !s.up);
    EXPECT_EQ(p->Scope_activated(), s.scope);
    EXPECT_EQ(CameraPlayerLinks::_instance->CamaraSniperObj->activeSelf(), s.scope);
  }
  EXPECT_FLOAT_EQ(p->forceTouchZoom, 0.6f);
}

TEST_F(PlayerShootingChapterTest, TheAimButtonRaisesTheRifleAndRestsForThreeQuartersOfASecond) {
  PlayerControl* p = Load();
  ASSERT_NE(p, nullptr);
  p->ControlsUI->UpdateControls();  // the sniper layout offers the aim button
  engine::Button* aim = p->ControlsUI->btn_apuntar.get();
  ASSERT_NE(aim, nullptr);
  ASSERT_TRUE(aim->interactable);
  p->SendAlternateCommand();
  EXPECT_TRUE(p->LevantadoForzado);
  EXPECT_FALSE(p->istercerapersona);
  EXPECT_FALSE(aim->interactable);
  RunFor(0.6);
  EXPECT_FALSE(aim->interactable);
  EXPECT_TRUE(p->Scope_activated());
  RunFor(0.2);
  EXPECT_TRUE(aim->interactable);
  // Pressed again with the scope on: the rifle goes down and the scope closes.
  p->SendAlternateCommand();
  EXPECT_FALSE(p->LevantadoForzado);
  EXPECT_TRUE(p->istercerapersona);
  EXPECT_FALSE(p->Scope_activated());
}

// mission_1's first cover point, `cover_intro`, moves on by itself into `cover_start`.
TEST_F(PlayerShootingChapterTest, AFirstCoverThatMovesOnByItselfOpensWithTheIntro) {
  Centinelas::mission_load = "mission_1";
  ASSERT_TRUE(engine::SceneManager::LoadSceneNow("chapter1"));
  RunFor(1.0);
  PlayerControl* p = SceneController::_instance->myplayercontrol.get();
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->isPlayingIntro);
  EXPECT_FALSE(p->IsFinishPlayingIntro());
  EXPECT_TRUE(p->franjas_activas);
  EXPECT_FALSE(p->isShowingCanvasPlayer);
  engine::CanvasGroup* controls = SceneController::_instance->Hud->ControlsUICanvasGroup.get();
  ASSERT_NE(controls, nullptr);
  EXPECT_FALSE(controls->interactable);
  // The character start gave no pose of the intro's own cover point (a left, low one), and no
  // fire request is taken while flying in.
  EXPECT_FALSE(p->anim->GetBool("IsHiL") || p->anim->GetBool("IsLoL"));
  p->SendShootCommand();
  EXPECT_TRUE(p->istercerapersona);
  EXPECT_FALSE(p->IsReadyToShoot());
}

}  // namespace
