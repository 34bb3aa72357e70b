// The player controller: the mode table, the side-move locks, the deferred calls against slow
// motion and pause, and the character start in the first campaign scene (selected character,
// weapon model in the hand at its pose, first cover point), with a forced character and with a
// forced weapon that does not exist.

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "combat/effects/nadir_lookup_filter.h"
#include "combat/player/camera_player_links.h"
#include "combat/player/player_control.h"
#include "combat/player/spawn_player_values.h"
#include "combat/player/tests/chapter_mission_test_support.h"
#include "core/cards/data_weapon.h"
#include "core/cards/load_cartas.h"
#include "core/centinelas.h"
#include "core/saved_data.h"
#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/audio/audio.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/registry/type_builder.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/resources/resources.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "missions/definitions/m_load_mission.h"
#include "missions/definitions/mission_config_data.h"
#include "missions/runtime/mission_temp_data.h"
#include "missions/runtime/scene_controller.h"
#include "missions/runtime/scripting/smart_objects_global_blackboard.h"
#include "missions/runtime/timescaling.h"
#include "platform/ik/ik_solver.h"
#include "tests/support/engine_fixture.h"
#include "ui/in_game_hud.h"

// A target of deferred calls that counts them.
class CallCounter : public engine::Behaviour {
 public:
  int a = 0;
  int b = 0;
  void A() { ++a; }
  void B() { ++b; }
  static void describe(engine::TypeBuilder<CallCounter>&) {}
};
ENGINE_TYPE(CallCounter);

namespace {

using Mode = MissionConfigData::list_modes_player;

// --- mode table ---

struct ModeCase {
  const char* name;
  Mode mode;
  bool sniper, bazooka, drone;
  int weaponSlot;  // 0 submachine, 1 sniper, 2 bazooka, 3 hacker
};

class PlayerModeTest : public coverline::testing::EngineTest,
                       public ::testing::WithParamInterface<ModeCase> {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    for (int i = 0; i < 4; ++i) weapons_[size_t(i)].id = 100 + i;
    LoadCartas::myselectWeapon_submachine = &weapons_[0];
    LoadCartas::myselectWeapon_sniper = &weapons_[1];
    LoadCartas::myselectWeapon_bazooka = &weapons_[2];
    LoadCartas::myselectWeapon_hacker = &weapons_[3];
  }
  void TearDown() override {
    LoadCartas::myselectWeapon_submachine = LoadCartas::myselectWeapon_sniper = nullptr;
    LoadCartas::myselectWeapon_bazooka = LoadCartas::myselectWeapon_hacker = nullptr;
    EngineTest::TearDown();
  }
  std::array<DataWeapon, 4> weapons_;
};

TEST_P(PlayerModeTest, FlagsAndSelectedWeapon) {
  const ModeCase& c = GetParam();
  PlayerControl::ModeSelection s = PlayerControl::ModeOf(static_cast<int>(c.mode));
  EXPECT_EQ(s.hasfrancotirador, c.sniper);
  EXPECT_EQ(s.hasbazooka, c.bazooka);
  EXPECT_EQ(s.hasdrone, c.drone);
  EXPECT_EQ(s.weapon, &weapons_[size_t(c.weaponSlot)]);
  // The player keeps the flags and finds the same weapon from them.
  auto* player = engine::GameObject::Create("Player")->AddComponent<PlayerControl>();
  player->hasdrone = true;  // a flag left from before is cleared
  player->SetMode(static_cast<int>(c.mode));
  EXPECT_EQ(player->hasfrancotirador, c.sniper);
  EXPECT_EQ(player->hasbazooka, c.bazooka);
  EXPECT_EQ(player->hasdrone, c.drone);
  EXPECT_EQ(player->SelectedWeaponOfMode(), &weapons_[size_t(c.weaponSlot)]);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, PlayerModeTest,
    ::testing::Values(ModeCase{"Sniper", Mode::sniper, true, false, false, 1},
                      ModeCase{"Bazooka", Mode::bazooka, false, true, false, 2},
                      ModeCase{"Submachinegun", Mode::submachinegun, false, false, false, 0},
                      ModeCase{"Drone", Mode::drone, false, false, true, 3},
                      ModeCase{"Turret", Mode::turret, false, false, false, 0},
                      ModeCase{"TurretHelicopter", Mode::turretHelicopter, false, false, false, 0},
                      ModeCase{"Boss", Mode::boss, false, false, false, 0},
                      ModeCase{"Jeep", Mode::jeep, false, false, false, 0}),
    [](const ::testing::TestParamInfo<ModeCase>& info) { return std::string(info.param.name); });

// --- side-move locks ---

TEST(PlayerLocks, OpeningLeftOrRightAnnouncesACoverChangeClosingOnlyCloses) {
  struct Case {
    const char* name;
    void (PlayerControl::*set)(bool);
    bool (PlayerControl::*get)() const;
    bool announces;
  };
  const std::vector<Case> cases = {
      {"left", &PlayerControl::CanMovingToLeftSpawn, &PlayerControl::CanMovingToLeftSpawn, true},
      {"right", &PlayerControl::CanMovingToRightSpawn, &PlayerControl::CanMovingToRightSpawn, true},
      {"fwd", &PlayerControl::CanMovingToFwdSpawn, &PlayerControl::CanMovingToFwdSpawn, false},
      {"back", &PlayerControl::CanMovingToBackSpawn, &PlayerControl::CanMovingToBackSpawn, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerControl p;
    MissionTempData::ChangeCoverAvailable = false;
    p.showChangeCoverMessage = false;
    (p.*c.set)(false);
    EXPECT_FALSE((p.*c.get)());
    EXPECT_FALSE(MissionTempData::ChangeCoverAvailable);
    EXPECT_FALSE(p.showChangeCoverMessage);
    (p.*c.set)(true);
    EXPECT_TRUE((p.*c.get)());
    EXPECT_EQ(MissionTempData::ChangeCoverAvailable, c.announces);
    EXPECT_EQ(p.showChangeCoverMessage, c.announces);
  }
  MissionTempData::ChangeCoverAvailable = false;
}

// --- deferred calls ---

class PlayerTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    SetFrameRate(50);
    player_ = engine::GameObject::Create("Player")->AddComponent<PlayerControl>();
    counter_ = player_->gameObject()->AddComponent<CallCounter>();
    // A time scaler that only publishes its factor: its own frame step stays out of the way.
    scaler_ = engine::GameObject::Create("TimeScaling")->AddComponent<TIMESCALING>();
    scaler_->setEnabled(false);
    TIMESCALING::_instance = scaler_;
    Step();
  }
  void SlowMotion(float factor) {
    engine::Time::setTimeScale(factor);
    scaler_->InvFactorSlowMotion = factor > 0 ? 1 / factor : 1;
  }
  PlayerCallback A() { return PlayerCallback::Of<&CallCounter::A>(counter_); }
  PlayerCallback B() { return PlayerCallback::Of<&CallCounter::B>(counter_); }

  PlayerControl* player_ = nullptr;
  CallCounter* counter_ = nullptr;
  TIMESCALING* scaler_ = nullptr;
};

TEST_F(PlayerTest, WaitsKeepTheirRealLengthInSlowMotionAndStopInPause) {
  struct Case {
    const char* name;
    float scale;
    float wait;
    double notYet, done;  // real seconds
    float gameTime;       // scaled seconds the wait lasts (when it ends)
  };
  const std::vector<Case> cases = {
      {"normal", 1, 1, 0.9, 1.1, 1},
      {"slow motion 0.5", 0.5f, 1, 0.9, 1.1, 0.5f},
      {"slow motion 0.25", 0.25f, 0.5f, 0.4, 0.6, 0.125f},
      {"paused", 0, 1, 3, -1, 0},
      {"nothing to wait", 1, 0, -1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SlowMotion(c.scale);
    const float start = engine::Time::time();
    engine::RoutineHandle h = player_->StartRoutine(&PlayerControl::waitForSeconds, c.wait);
    if (c.notYet >= 0) {
      RunFor(c.notYet);
      EXPECT_FALSE(h.done());
    }
    if (c.done >= 0) {
      RunFor(c.done - std::max(0.0, c.notYet));
      ASSERT_TRUE(h.done());
      EXPECT_NEAR(engine::Time::time() - start, c.gameTime, 0.1f * c.gameTime + 0.05f);
    }
    h.Stop();
  }
  SlowMotion(1);
}

TEST_F(PlayerTest, ACancelledCallIsSkippedAndOthersAreMade) {
  player_->StartRoutine(&PlayerControl::waitAndInvoke, 0.5f, A());
  player_->StartRoutine(&PlayerControl::waitAndInvoke, 0.5f, B());
  player_->StartRoutine(&PlayerControl::waitAndInvoke, 0.5f, A());
  EXPECT_EQ(player_->invokeRequests.size(), 3u);
  RunFor(0.2);
  player_->cancelInvoke(A());
  // A callback of another object with the same method is another callback.
  auto* other = engine::GameObject::Create("Other")->AddComponent<CallCounter>();
  player_->StartRoutine(&PlayerControl::waitAndInvoke, 0.1f,
                        PlayerCallback::Of<&CallCounter::A>(other));
  RunFor(0.5);
  EXPECT_EQ(counter_->a, 0);
  EXPECT_EQ(counter_->b, 1);
  EXPECT_EQ(other->a, 1);
  EXPECT_TRUE(player_->invokeRequests.empty());
  // A later call of the same callback is made again.
  player_->StartRoutine(&PlayerControl::waitAndInvoke, 0.1f, A());
  RunFor(0.2);
  EXPECT_EQ(counter_->a, 1);
}

TEST_F(PlayerTest, ARepeatingCallSkipsOnlyTheCancelledCycle) {
  player_->StartRoutine(&PlayerControl::invokeRepeating, 0.1f, 0.2f, A());
  RunFor(0.15);
  EXPECT_EQ(counter_->a, 1);  // after the delay
  RunFor(0.25);
  EXPECT_EQ(counter_->a, 2);  // one interval later
  player_->cancelInvoke(A());
  RunFor(0.2);
  EXPECT_EQ(counter_->a, 2);  // the cancelled cycle
  RunFor(0.2);
  EXPECT_EQ(counter_->a, 3);  // it goes on
  // In pause no cycle comes.
  SlowMotion(0);
  RunFor(1);
  EXPECT_EQ(counter_->a, 3);
  SlowMotion(1);
  RunFor(0.3);
  EXPECT_EQ(counter_->a, 4);
}

TEST_F(PlayerTest, ACutsceneHidesTheControlsForItsRealLength) {
  auto* hud = engine::GameObject::Create("HUD")->AddComponent<InGameHUD>();
  hud->ControlsUICanvasGroup =
      engine::GameObject::Create("Controls")->AddComponent<engine::CanvasGroup>();
  hud->ControlsUICanvasGroup->alpha = 1;
  player_->Hud = hud;
  SlowMotion(0.5f);
  player_->StartCutscene(2);
  EXPECT_TRUE(player_->franjas_activas);
  EXPECT_EQ(hud->ControlsUICanvasGroup->alpha, 0);
  RunFor(1.9);
  EXPECT_EQ(hud->ControlsUICanvasGroup->alpha, 0);
  RunFor(0.2);
  EXPECT_FALSE(player_->franjas_activas);
  EXPECT_EQ(hud->ControlsUICanvasGroup->alpha, 1);
  SlowMotion(1);
}

TEST_F(PlayerTest, WithoutACoverPointTheFirstSpawnIsFoundAndStartRunningBeginsBehindIt) {
  auto* root = engine::GameObject::Create("SpawnsPlayer");
  auto* point = engine::GameObject::Create("SpawnPlayer0");
  point->transform()->SetParent(root->transform(), false);
  point->transform()->SetPositionAndRotation({2, 0, 10}, engine::Quaternion::Euler(0, 90, 0));
  auto* spawn = point->AddComponent<SpawnPlayerValues>();
  player_->StartRunning = true;
  player_->StartCharacter();
  RunFor(0.1);
  EXPECT_FALSE(player_->isActivo);  // the character start waits 0.2 s
  for (int i = 0; i < 20 && !player_->isActivo; ++i) Step();
  EXPECT_TRUE(player_->isActivo);
  EXPECT_EQ(player_->myspawnplayer.get(), spawn);
  // 5 units behind a cover facing +X; the per-frame step may already have run one frame of the
  // run-in (3.1 units a second).
  const engine::Vector3 pos = player_->transform()->position();
  EXPECT_GE(pos.x, -3 - 1e-4f);
  EXPECT_LE(pos.x, -3 + 3.1f * frameTime() + 1e-4f);
  EXPECT_NEAR(pos.z, 10, 1e-4f);
  RunFor(0.5);
  EXPECT_GT(player_->transform()->position().x, pos.x);  // running in towards the cover
  EXPECT_NE(player_->newlookTarget.get(), nullptr);
  EXPECT_NE(player_->looktargetpersonaje.get(), nullptr);
}

TEST_F(PlayerTest, TheGroundHeightIsMeasuredAtTheStartThenEveryTenthOfASecond) {
  // A slab of ground 10 wide whose top is at `top`, on `layer`.
  auto slab = [](int layer, float top) {
    auto* go = engine::GameObject::Create("ground");
    go->setLayer(layer);
    go->transform()->setPosition({0, top - 0.5f, 0});
    go->AddComponent<engine::BoxCollider>()->setSize({10, 1, 10});
    return go;
  };
  engine::GameObject* ground = slab(9, -0.5f);
  slab(10, 0.3f);  // under the ray's origin, but not ground
  player_->groundMask = engine::LayerMask::FromLayers({9});
  player_->character_posY = 7;
  player_->StartCharacter();
  for (int i = 0; i < 20 && !player_->isActivo; ++i) Step();
  ASSERT_TRUE(player_->isActivo);
  EXPECT_NEAR(player_->character_posY, -0.5f, 1e-4f);  // measured once at the start

  ground->transform()->setPosition({0, -2.5f, 0});
  Step();
  EXPECT_NEAR(player_->character_posY, -0.5f, 1e-4f);  // not every frame
  RunFor(0.12);
  EXPECT_NEAR(player_->character_posY, -2, 1e-4f);
  // With no ground under the body the last height stays.
  ground->transform()->setPosition({0, -2.5f, 50});
  RunFor(0.3);
  EXPECT_NEAR(player_->character_posY, -2, 1e-4f);
}

TEST_F(PlayerTest, ThePlayerCameraRendersDepthByTheViewsZBufferSetting) {
  struct Case {
    const char* name;
    bool thirdPerson, zbuffer3, zbuffer1, filterLow;
    int depthBefore, depthAfter;
    bool forceNoDepth;
  };
  const std::vector<Case> cases = {
      {"third person, depth wanted", true, true, false, false, 0, engine::DepthTextureDepth, false},
      {"third person, no depth", true, false, true, false, engine::DepthTextureDepth, 0, true},
      {"first person, no depth", false, true, false, false, engine::DepthTextureDepth, 0, true},
      {"low graphics filter", true, false, false, true, engine::DepthTextureDepth,
       engine::DepthTextureDepth, false},
  };
  auto* rigObject = engine::GameObject::Create("CameraPlayer");
  auto* cam = engine::GameObject::Create("CamaraPlayerLocal")->AddComponent<engine::Camera>();
  auto* rig = rigObject->AddComponent<CameraPlayerLinks>();
  rig->CamaraPlayerLocal_cam = cam;
  auto* controller = engine::GameObject::Create("SceneController")->AddComponent<SceneController>();
  controller->setEnabled(false);
  auto* filter = engine::GameObject::Create("MainCamera")->AddComponent<Nadir_LookupFilter>();
  controller->mymegafilter = filter;
  player_->myscenecontroller = controller;
  auto config = std::make_shared<MissionConfigData>();
  auto previous = MLoadMission::missionconfigData;
  MLoadMission::missionconfigData = config;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    player_->istercerapersona = c.thirdPerson;
    config->Zbuffer3person = c.zbuffer3;
    config->Zbuffer1person = c.zbuffer1;
    filter->isLow = c.filterLow;
    filter->ForceNoDepth = false;
    cam->depthTextureMode = c.depthBefore;
    player_->CheckDepthSniper();
    EXPECT_EQ(cam->depthTextureMode, c.depthAfter);
    EXPECT_EQ(filter->ForceNoDepth, c.forceNoDepth);
  }
  MLoadMission::missionconfigData = previous;
}

TEST_F(PlayerTest, StartingTakesTheMissionLifeHitVolumesAndGraphicsLevel) {
  const float life = MissionTempData::vidaRestante;
  MissionTempData::vidaRestante = 420;
  SavedData::SaveInt("LevelGraphics", 2);
  auto* body = engine::GameObject::Create("Body");
  auto* head = engine::GameObject::Create("Head");
  head->transform()->SetParent(body->transform(), false);
  auto* box = head->AddComponent<engine::BoxCollider>();
  box->setEnabled(false);
  auto* p = body->AddComponent<PlayerControl>();
  p->Head = head->transform();
  Step();
  EXPECT_EQ(p->initial_life, 420);
  EXPECT_EQ(p->actual_life, 420);
  EXPECT_EQ(p->col_Head.get(), box);
  EXPECT_TRUE(box->enabled());
  EXPECT_TRUE(box->isTrigger());
  EXPECT_EQ(head->tag(), "Player");
  EXPECT_EQ(p->col_Hips.get(), nullptr);
  EXPECT_TRUE(p->isLow);
  MissionTempData::vidaRestante = life;
}

TEST_F(PlayerTest, TheMissionStartEndsTheIntroAndResumesAiming) {
  auto* body = engine::GameObject::Create("Body");
  auto* animator = body->AddComponent<engine::Animator>();
  animator->controller = engine::AssetRef<engine::AnimatorController>(
      engine::Resources::Load<engine::AnimatorController>("Animators/PlayerSoldier"),
      "Animators/PlayerSoldier");
  auto* aim = body->AddComponent<AimIK>();
  auto* p = body->AddComponent<PlayerControl>();
  auto* hud = engine::GameObject::Create("HUD")->AddComponent<InGameHUD>();
  hud->GodModeObj = engine::GameObject::Create("GodMode");
  hud->GodModeObj->SetActive(false);
  Step();
  p->Hud = hud;
  p->anim = animator;
  p->aimIK = aim;
  aim->SetSolverEnabled(false);
  animator->SetBool("IsAimTop", true);
  p->isPlayingIntro = true;
  p->isShowingCanvasPlayer = false;
  p->IntroTimeSpeed = p->SlowMotionSpeed = 0.3f;
  p->actual_life = 321;
  Centinelas::MODE_DIOS = true;
  p->StartMission();
  Centinelas::MODE_DIOS = false;
  EXPECT_FALSE(p->isPlayingIntro);
  EXPECT_TRUE(p->isShowingCanvasPlayer);
  EXPECT_EQ(p->IntroTimeSpeed, 1);
  EXPECT_EQ(p->SlowMotionSpeed, 1);
  EXPECT_TRUE(aim->SolverEnabled());
  EXPECT_TRUE(hud->GodModeObj->activeSelf());
  EXPECT_EQ(MissionTempData::PlayerHealth, 321);
  // Controls kept hidden stay hidden.
  p->isShowingCanvasPlayer = false;
  p->forceNotShowingCanvasPlayer = true;
  p->StartMission();
  EXPECT_FALSE(p->isShowingCanvasPlayer);
}

TEST_F(PlayerTest, AWeaponsOwnSoundsReplaceTheDefaultsByTheModesRule) {
  const std::string clips = "CentinelasPrefabs/AudioClips/Player/";
  DataWeapon weapon;
  WeaponParams& params = weapon.WeaponParameters._params;
  params.OverrideDefaultSfxs = true;
  params.Sounds.LoopShoots = true;
  params.Sounds.Volume = 0.4f;
  params.Sounds.setShootSfxs({clips + "sfx_rt_gp_scarl_shot0", "Audio/NoSuchShot"});
  params.Sounds.setChargeSFX(clips + "sfx_bwk_reload_bolt");
  auto* source = player_->gameObject()->AddComponent<engine::AudioSource>();
  player_->myaudioSource = source;
  struct Case {
    const char* name;
    bool sniper;
    std::vector<std::string> reloads;
    size_t shots, reloadClips, loadedReloads;
  };
  const std::vector<Case> cases = {
      // Sniper and bazooka keep an entry for every path, loaded or not.
      {"sniper, own reloads",
       true,
       {"Audio/NoSuchReload", clips + "sfx_rt_gp_reload_part1"},
       2,
       2,
       1},
      // Assault and drone keep only what loads, and only the first reload name.
      {"assault, own reloads",
       false,
       {"Audio/NoSuchReload", clips + "sfx_rt_gp_reload_part1"},
       1,
       0,
       0},
      // No reload names: the mode's default reload clips.
      {"sniper, default reloads", true, {}, 2, 2, 2},
      {"assault, default reloads", false, {}, 1, 3, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    params.Sounds.setReloadSfxsNames(c.reloads);
    player_->hasfrancotirador = c.sniper;
    LoadCartas::myselectWeapon_sniper = c.sniper ? &weapon : nullptr;
    LoadCartas::myselectWeapon_submachine = c.sniper ? nullptr : &weapon;
    player_->LoadWeaponSfxs();
    EXPECT_EQ(player_->fireAudioClips.size(), c.shots);
    EXPECT_EQ(player_->reloadAudioClips.size(), c.reloadClips);
    EXPECT_EQ(static_cast<size_t>(std::count_if(player_->reloadAudioClips.begin(),
                                                player_->reloadAudioClips.end(),
                                                [](const auto& clip) { return clip != nullptr; })),
              c.loadedReloads);
    EXPECT_TRUE(source->loop);
    EXPECT_FLOAT_EQ(source->volume, 0.4f);
    ASSERT_NE(player_->chargeSFX, nullptr);
  }
  LoadCartas::myselectWeapon_sniper = LoadCartas::myselectWeapon_submachine = nullptr;
}

// --- the character start in the first campaign scene ---

class PlayerChapterTest : public coverline::testing::ChapterMissionTest {
 protected:
  PlayerControl* Load(void (*change)(MissionConfigData&) = nullptr) { return LoadMission(change); }
  static const DataWeapon* Weapon(int id) { return LoadCartas::GetActualWeaponDatabyId(id); }
};

TEST_F(PlayerChapterTest, TheSelectedCharacterStandsInItsFirstCoverWithItsWeaponInHand) {
  // The character start, in the frame it runs: the camera pivot at the body, facing as the
  // intro's cover point does, before the intro flight moves it.
  Centinelas::mission_load = "mission_1";
  ASSERT_TRUE(engine::SceneManager::LoadSceneNow("chapter1"));
  PlayerControl* p = nullptr;
  for (int i = 0; i < 60 && !(p && p->isPlayingIntro); ++i) {
    Step();
    if (SceneController* c = SceneController::_instance) p = c->myplayercontrol.get();
  }
  ASSERT_TRUE(p && p->isPlayingIntro);
  ASSERT_NE(CameraPlayerLinks::_instance, nullptr);
  engine::Transform* pivot = CameraPlayerLinks::_instance->CamaraPlayerRoot.get();
  ASSERT_NE(pivot, nullptr);
  EXPECT_EQ(p->myspawnplayer->name(), "cover_start") << "the intro run switched cover at once";
  EXPECT_EQ(pivot->position(),
            engine::GameObject::Find("SpawnsPlayer/cover_intro")->transform()->position());
  EXPECT_EQ(p->yaw, pivot->eulerAngles().y);
  EXPECT_EQ(CameraPlayerLinks::_instance->CamaraPlayerLocal_cam->fieldOfView, p->ZoomCam);

  // Then the intro runs it into its first cover of play, where it stands when the mission starts.
  p = StartMission();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->characterPlayerID, 1);
  EXPECT_EQ(p->name().rfind("Soldier_1", 0), 0u) << p->name();
  ASSERT_NE(p->myspawnplayer.get(), nullptr);
  EXPECT_EQ(p->myspawnplayer->name(), "cover_start");
  EXPECT_EQ(p->actualtarget.get(), p->myspawnplayer->transform());
  EXPECT_EQ(p->transform()->position(), p->myspawnplayer->transform()->position());
  EXPECT_TRUE(p->isActivo);
  // Standing in a right-hand cover, high or low as the cover says.
  ASSERT_NE(p->anim.get(), nullptr);
  const bool up = p->myspawnplayer->isCoverUp;
  EXPECT_TRUE(p->anim->GetBool(up ? "IsHiR" : "IsLoR"));
  EXPECT_FALSE(p->anim->GetBool("IsHiL"));
  // The player arrived at its first cover point's smart objects: the level's one writes that
  // the player reached it.
  ASSERT_EQ(p->myspawnplayer->SmartObjects.size(), 1u);
  auto* blackboard = engine::FindObjectOfType<SmartObjectsGlobalBlackboard>();
  ASSERT_NE(blackboard, nullptr);
  EXPECT_TRUE(blackboard->GetData<bool>("reached_cover_start"));
  // Sniper mission: the selected sniper weapon at character 1's pose, under the hand bone.
  ASSERT_EQ(p->mydataweapon, Weapon(2));
  const DataWeapon::offsetbyCharacter* pose = p->mydataweapon->OffsetFor(1);
  ASSERT_NE(pose, nullptr);
  EXPECT_EQ(p->indexof_offsetbyCharacter, 0);
  engine::GameObject* weapon = p->weapon_object_primaria.get();
  ASSERT_NE(weapon, nullptr);
  EXPECT_EQ(weapon->transform()->parent(), p->weapon_spawn.get());
  EXPECT_EQ(weapon->transform()->localPosition(), pose->game_posIdle);
  EXPECT_EQ(p->localRotWeapon, pose->game_rotIdle);
  EXPECT_EQ(p->target_localRotWeapon, pose->game_rotIdle);
  ASSERT_NE(p->spawnweapon.get(), nullptr);
  ASSERT_NE(p->WeaponHandRef.get(), nullptr);
  ASSERT_NE(p->handIKSolver.get(), nullptr);
  EXPECT_TRUE(p->handIKSolver->SolverEnabled());
  EXPECT_EQ(p->handIKSolver->Target(), p->WeaponHandRef.get());
  EXPECT_TRUE(p->handIKSolver->isActive);
  EXPECT_FALSE(p->aimIK->SolverEnabled());
  EXPECT_EQ(p->current_muzzle_flash.get(), p->muzzle_flash.get());
  // Sniper sounds: four shots, two reload parts, full volume.
  EXPECT_EQ(p->fireAudioClips.size(), 4u);
  EXPECT_EQ(p->reloadAudioClips.size(), 2u);
  EXPECT_NE(p->shell, nullptr);
  // The rig's player camera at the mission's offsets (its field of view is checked at the
  // character start above; the intro's zoom still blends out here).
  CameraPlayerLinks* rig = CameraPlayerLinks::_instance;
  ASSERT_NE(rig, nullptr);
  EXPECT_EQ(p->CamaraPlayerCam.get(), rig->CamaraPlayerLocal_cam.get());
  EXPECT_EQ(
      rig->CamaraPlayerLocal->localPosition(),
      engine::Vector3(p->defaultOffsetPlayerX, p->defaultOffsetPlayerY, p->defaultOffsetPlayerZ));
  // The sniper camera takes the scope's field of view once its object first wakes.
  ASSERT_NE(rig->CameraSniper.get(), nullptr);
  rig->CamaraSniperObj->SetActive(true);
  EXPECT_FLOAT_EQ(rig->CameraSniper->fieldOfView, 4.5f);
  EXPECT_TRUE(LogLines(engine::LogLevel::Error).empty());
}

TEST_F(PlayerChapterTest, AForcedCharacterCarriesTheModeWeaponEvenWithoutAPose) {
  PlayerControl* p = Load([](MissionConfigData& c) { c.id_player_forced = 3; });
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->characterPlayerID, 3);
  EXPECT_EQ(p->name().rfind("Soldier_3", 0), 0u) << p->name();
  EXPECT_EQ(p->myspawnplayer->name(), "cover_start");
  // The sniper weapon has no pose for character 3: it is still the weapon, at the template's
  // pose, and the warning names both.
  EXPECT_EQ(p->mydataweapon, Weapon(2));
  EXPECT_EQ(p->indexof_offsetbyCharacter, -1);
  ASSERT_NE(p->weapon_object_primaria.get(), nullptr);
  EXPECT_EQ(p->weapon_object_primaria->transform()->parent(), p->weapon_spawn.get());
  EXPECT_EQ(p->weapon_object_primaria->transform()->localPosition(), engine::Vector3::zero());
  EXPECT_TRUE(LogContains("weapon 2 has no pose for character 3", engine::LogLevel::Warning));
}

TEST_F(PlayerChapterTest, AForcedWeaponThatDoesNotExistTellsThePlayerToRestart) {
  PlayerControl* p = Load([](MissionConfigData& c) { c.id_weapon_forced = 99; });
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->mydataweapon, nullptr);
  engine::GameObject* weapon = p->weapon_object_primaria.get();
  ASSERT_NE(weapon, nullptr);
  EXPECT_EQ(weapon->transform()->parent(), p->weapon_spawn.get());
  EXPECT_EQ(weapon->transform()->childCount(), 0);
  EXPECT_EQ(p->spawnweapon.get(), nullptr);
  EXPECT_FALSE(p->handIKSolver->isActive);
  InGameHUD* hud = SceneController::_instance->Hud.get();
  ASSERT_NE(hud, nullptr);
  EXPECT_EQ(hud->panelCentralText->text, "No weapon loaded!");
  EXPECT_EQ(hud->panelUpperText->text, "Please restart the game");
}

// A first cover point without the transition to the player puts the camera pivot at its first
// Front camera point, looking at its first Front target.
TEST_F(PlayerChapterTest, WithoutTheInitialTransitionThePivotStartsAtTheFrontCameraPoint) {
  Centinelas::mission_load = "mission_1";
  ASSERT_TRUE(engine::SceneManager::LoadSceneNow("chapter1"));
  Step();  // built; the character start waits its first 0.2 s
  auto* cover =
      engine::GameObject::Find("SpawnsPlayer/cover_intro")->GetComponent<SpawnPlayerValues>();
  ASSERT_NE(cover, nullptr);
  cover->DoInitialTransitionPlayerToCamera = false;
  // The camera step held, so the placement of the character start stays to be seen.
  ASSERT_NE(SceneController::_instance->myplayercontrol.get(), nullptr);
  SceneController::_instance->myplayercontrol->MoveScreenByPlayer = false;
  RunFor(1.0);
  ASSERT_NE(CameraPlayerLinks::_instance, nullptr);
  engine::Transform* pivot = CameraPlayerLinks::_instance->CamaraPlayerRoot.get();
  ASSERT_NE(pivot, nullptr);
  engine::Transform* cameraPoint = cover->nextSpawnPlayerFront_CameraPoints[0].get();
  engine::Transform* target = cover->nextSpawnPlayerFront_CameraTargetPoints[0].get();
  EXPECT_EQ(pivot->position(), cameraPoint->position());
  const engine::Vector3 toTarget = (target->position() - pivot->position()).normalized();
  EXPECT_NEAR(engine::Vector3::Dot(pivot->forward(), toTarget), 1.0f, 1e-4f);
}

TEST_F(PlayerChapterTest, InDroneModeTheWeaponHangsFromTheLeftHandWithTheAssaultSounds) {
  PlayerControl* p = Load([](MissionConfigData& c) { c.mode_player = Mode::drone; });
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->hasdrone);
  EXPECT_EQ(p->mydataweapon, Weapon(4));
  engine::Transform* w = p->weapon_object_primaria->transform();
  EXPECT_EQ(w->parent(), p->LeftArm->GetChild(0)->GetChild(0));
  EXPECT_EQ(w->localPosition(), engine::Vector3(0.016f, 0.146f, 0.138f));
  const engine::Vector3 e = w->localEulerAngles();
  EXPECT_NEAR(e.x, 82.4f, 1e-2f);
  EXPECT_NEAR(e.y, 328.19f, 1e-2f);
  EXPECT_NEAR(e.z, 260.29f, 1e-2f);
  EXPECT_EQ(p->fireAudioClips.size(), 10u);
  ASSERT_EQ(p->reloadAudioClips.size(), 1u);
  EXPECT_EQ(p->reloadAudioClips[0]->clipName(), "sfx_rt_gp_ak47_reload");
  EXPECT_FLOAT_EQ(p->myaudioSource->volume, 0.7f);
  EXPECT_FALSE(p->myaudioSource->loop);
}

// A mission whose first cover has no intro run, opened by the menus (the campaign screen), opens
// as the end of an intro would: its start screen up with the mission paused (a next mission),
// or, started from the campaign map, playing at once; loaded straight by its scene it waits for
// its own start.
struct NoIntroCase {
  const char* name;
  bool byTheMenus;
  bool fromTheMap;
};

class MissionWithoutIntroTest : public coverline::testing::EngineTest,
                                public ::testing::WithParamInterface<NoIntroCase> {
 protected:
  void TearDown() override {
    LoadCartas::forzarEmpezarSinCartas = false;
    EngineTest::TearDown();
  }
};

TEST_P(MissionWithoutIntroTest, OpensByItsStartScreenOrPlays) {
  SavedData::SaveInt("tutorialActivated", 999);
  if (GetParam().byTheMenus) Centinelas::Navigate(Centinelas::SCREENS::battleCampaign);
  LoadCartas::forzarEmpezarSinCartas = GetParam().fromTheMap;
  Centinelas::mission_load = "mission_2";
  ASSERT_TRUE(engine::SceneManager::LoadSceneNow("chapter1"));
  Step();
  SceneController* c = SceneController::_instance;
  ASSERT_NE(c, nullptr);
  ASSERT_NE(c->myplayercontrol.get(), nullptr);
  EXPECT_FALSE(c->myplayercontrol->isPlayingIntro);
  RunFor(0.2);
  EXPECT_FALSE(c->isplayingmision) << "not before the first wave's refresh";
  RunFor(0.3);
  const bool plays = GetParam().byTheMenus && GetParam().fromTheMap;
  const bool waitsOnItsScreen = GetParam().byTheMenus && !GetParam().fromTheMap;
  EXPECT_EQ(c->isplayingmision, plays);
  EXPECT_EQ(c->isPaused, waitsOnItsScreen);
  EXPECT_EQ(c->isShowCanvas, waitsOnItsScreen);
  EXPECT_EQ(LoadCartas::forzarEmpezarSinCartas, !GetParam().byTheMenus && GetParam().fromTheMap);
}

INSTANTIATE_TEST_SUITE_P(Starts, MissionWithoutIntroTest,
                         ::testing::Values(NoIntroCase{"NextMission", true, false},
                                           NoIntroCase{"StartedFromTheMap", true, true},
                                           NoIntroCase{"LoadedByItsScene", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
