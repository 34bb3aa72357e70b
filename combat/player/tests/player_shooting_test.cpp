// The player's shots: impact marks by layer and tag, hit records landing at their own delays,
// the headshot refill and the multi-kill count on small fixtures; and in the first campaign
// scene the sniper's raise, scope and shot through the engine's frames, the clip emptying into
// the reload cycle of the animator, and the zoom commands.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "combat/effects/bullet_holes.h"
#include "combat/enemies/enemy_body_parameter.h"
#include "combat/enemies/enemy_controller.h"
#include "combat/player/camera_player_links.h"
#include "combat/player/player_control.h"
#include "combat/player/set_weapon.h"
#include "combat/player/weapon/player_weapon.h"
#include "combat/player/weapon/weapon_shoot_result.h"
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
#include "meta/cards/perk_factor.h"
#include "missions/definitions/m_load_mission.h"
#include "missions/definitions/mission_config_data.h"
#include "missions/runtime/mission_temp_data.h"
#include "missions/runtime/scene_controller.h"
#include "missions/runtime/timescaling.h"
#include "platform/ik/ik_solver.h"
#include "tests/support/engine_fixture.h"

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

// The weapon part of the player's per-frame step: the control's own step, at most one shot per
// frame when it may fire and a shot is pending, and the reload an empty clip asks for.
class WeaponStepDriver : public engine::Behaviour {
 public:
  engine::Ref<PlayerControl> player;
  std::vector<WeaponShootResult> shots;
  std::vector<float> shotTimes;  // real time of each shot
  void Update() override {
    PlayerControl* p = player.get();
    if (!p) return;
    IWeaponControl* control = p->WeaponControl();
    control->UpdateWeaponControl();
    if (!control->CanShoot() || !control->IsReadyToShoot()) return;
    shots.push_back(control->ActionShoot());
    shotTimes.push_back(engine::Time::realtimeSinceStartup());
    if (control->NeedReloading()) control->ActionReload();
  }
  static void describe(engine::TypeBuilder<WeaponStepDriver>&) {}
};
ENGINE_TYPE(WeaponStepDriver);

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

class PlayerShootingChapterTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    SetFrameRate(50);
    MissionTempData::resetValues();
  }
  // Loads chapter1 with mission_1 (a sniper mission); `change` edits the mission's configuration
  // first, which then builds again from the scene.
  PlayerControl* Load(void (*change)(MissionConfigData&) = nullptr) {
    Centinelas::mission_load = "mission_1";
    EXPECT_TRUE(engine::SceneManager::LoadSceneNow("chapter1"));
    if (change) {
      Step();
      change(*MLoadMission::missionconfigData);
      Centinelas::mission_load.clear();
      EXPECT_TRUE(engine::SceneManager::LoadSceneNow("chapter1"));
    }
    RunFor(1.0);
    SceneController* c = SceneController::_instance;
    player_ = c ? c->myplayercontrol.get() : nullptr;
    if (player_) {
      driver_ = player_->gameObject()->AddComponent<WeaponStepDriver>();
      driver_->player = player_;
    }
    return player_;
  }
  engine::Transform* Camera() const {
    return CameraPlayerLinks::_instance->CamaraPlayerLocal.get();
  }
  // A wall across the aim, `distance` metres in front of the shot's start.
  engine::GameObject* WallAhead(const char* name, float distance) {
    engine::Transform* cam = Camera();
    engine::GameObject* w = engine::GameObject::Create(name);
    w->transform()->SetPositionAndRotation(cam->position() + cam->forward() * (2 + distance),
                                           cam->rotation());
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
  WeaponStepDriver* driver_ = nullptr;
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
  engine::GameObject* nearWall = WallAhead("NearWall", 10);
  engine::GameObject* farWall = WallAhead("FarWall", 11);
  Step();
  const int clip = p->CurrentWeapon->CurrentClip;
  const float opened = RaiseAndOpenScope();
  ASSERT_GT(opened, 0);
  EXPECT_TRUE(CameraPlayerLinks::_instance->CamaraSniperObj->activeSelf());
  EXPECT_TRUE(p->isAiming);
  // Raised with the scope on: the request is pending, the shot waits for the first scoped
  // interval of 0.4 s.
  p->SendShootCommand();
  EXPECT_TRUE(p->IsReadyToShoot());
  RunFor(0.3);
  EXPECT_TRUE(driver_->shots.empty());
  RunFor(0.2);
  ASSERT_EQ(driver_->shots.size(), 1u);
  EXPECT_GE(driver_->shotTimes[0] - opened, 0.4f - 1e-3f);
  EXPECT_LT(driver_->shotTimes[0] - opened, 0.4f + 2 * frameTime());
  const WeaponShootResult& shot = driver_->shots[0];
  // Two walls 1 m apart within the piercing distance: two records, the second 0.1 s later.
  ASSERT_EQ(shot.Hits.size(), 2u);
  EXPECT_NEAR(shot.Hits[1].delayToApply, 0.1f, 1e-3f);
  EXPECT_EQ(shot.Hits[0].hit.transform, nearWall->transform());
  EXPECT_EQ(Marks(nearWall->transform()), 1);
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
  EXPECT_EQ(engine::AudioEventLog::Count(engine::AudioEvent::Kind::PlayOneShot), 1u);
}

TEST_F(PlayerShootingChapterTest, TheLastBulletStartsTheReloadThatItsAnimationEnds) {
  PlayerControl* p = Load();
  ASSERT_NE(p, nullptr);
  WallAhead("Wall", 10);
  Step();
  const int full = p->CurrentWeapon->CalculateClipSize();
  p->CurrentWeapon->CurrentClip = 1;
  MissionTempData::enemiesDied = 2;  // killed with this clip
  ASSERT_GT(RaiseAndOpenScope(), 0);
  p->SendShootCommand();
  RunFor(0.5);
  ASSERT_EQ(driver_->shots.size(), 1u);
  EXPECT_EQ(p->CurrentWeapon->CurrentClip, 0);
  EXPECT_TRUE(p->NeedReloading());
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

}  // namespace
