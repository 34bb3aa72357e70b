// The player's per-frame step through the engine's frames: the aim ray's target recognition and
// the crosshair, the look target, life recovery with the grey screen, the cover point's screen
// effect, a grenade opening the side moves, and the run along a cover move's path with its
// one-shot events and its arrival.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "combat/effects/destruction_simple.h"
#include "combat/effects/grenade_controller.h"
#include "combat/effects/nadir_lookup_filter.h"
#include "combat/enemies/enemy_controller.h"
#include "combat/player/camera_player_links.h"
#include "combat/player/input/game_controls_ui.h"
#include "combat/player/input/movement_hud.h"
#include "combat/player/mirilla_controller.h"
#include "combat/player/player_control.h"
#include "combat/player/spawn_player_values.h"
#include "combat/player/weapon/iweapon_control.h"
#include "combat/player/weapon/player_weapon.h"
#include "combat/player/weapon/weapon_shoot_result.h"
#include "combat/special_enemies/spider_part.h"
#include "core/cards/data_weapon.h"
#include "core/centinelas.h"
#include "core/curver.h"
#include "core/game_object_pool.h"
#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/registry/type_builder.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "meta/cards/perk_factor.h"
#include "missions/runtime/scene_controller.h"
#include "missions/runtime/scripting/smart_object.h"
#include "missions/runtime/timescaling.h"
#include "platform/ik/ik_solver.h"
#include "tests/support/engine_fixture.h"
#include "ui/in_game_hud.h"

// A smart object that records the owners arriving at it.
class ArrivalRecorder : public SmartObject {
 public:
  // One entry per call, repeats included, so a second arrival at the same cover shows in the size
  // as well as the first does in the owner.
  std::vector<engine::GameObject*> arrivals;
  void Arrive(engine::GameObject* o) override { arrivals.push_back(o); }
  void Use() override {}
  void StopUse() override {}
  void Leave() override {}
  static void describe(engine::TypeBuilder<ArrivalRecorder>&) {}
};
ENGINE_TYPE(ArrivalRecorder);

// Counts the times its object is shown.
class ShownCounter : public engine::Behaviour {
 public:
  // Goes up with every enabling, including the one that follows adding the component to an active
  // object, so a test sets it back to zero before it starts counting.
  int shown = 0;
  void OnEnable() override { ++shown; }
  static void describe(engine::TypeBuilder<ShownCounter>&) {}
};
ENGINE_TYPE(ShownCounter);

namespace {

using engine::GameObject;

// A weapon control that always fires when asked and records what the step asks of it; each
// shot hits one point, with an enemy or not, and may empty the clip.
class RecordingControl : public IWeaponControl {
 public:
  int updates = 0, shots = 0, reloads = 0;
  // ready answers both CanShoot() and IsReadyToShoot(). needReload and enemy can be changed
  // between frames and take effect at the next call.
  bool ready = true, needReload = false, enemy = true;
  engine::Vector3 hitPoint{0, 0, 10};
  void UpdateWeaponControl() override { ++updates; }
  // AllHits and Hits get one entry on each call whether or not an enemy is struck. Enemies gets
  // its entry when enemy is set, and that alone separates a confirmed hit from a miss for the
  // crosshair.
  WeaponShootResult ActionShoot() override {
    ++shots;
    WeaponShootResult r;
    engine::RaycastHit h;
    h.point = hitPoint;
    r.AllHits.push_back(h);
    r.Hits.emplace_back();
    if (enemy) r.Enemies.emplace_back();
    return r;
  }
  void ActionReload() override { ++reloads; }
  void ActionSecondary() override {}
  void ClearState() override {}
  // Answering true in every frame stands in for a held fire button, so the tests need no input and
  // a shot is held back through ready instead.
  bool ShootCommandAvailable() override { return true; }
  void EnableShootCommand(bool) override {}
  void EnableAlternateCommand(bool) override {}
  void SendShootCommand() override {}
  void SendStopShootCommand() override {}
  void SendAlternateCommand() override {}
  bool CanShoot() override { return ready; }
  bool IsReadyToShoot() override { return ready; }
  bool NeedReloading() override { return needReload; }
  bool SecondaryActionAvailable() override { return false; }
};
using engine::Vector3;

// The image hangs under the given parent and needs no further owner, so callers keep the returned
// pointer just to wire it into a component.
engine::Image* MakeImage(const std::string& name, engine::Transform* parent) {
  return engine::RectTransform::Create(name, parent)->gameObject()->AddComponent<engine::Image>();
}

// Fills the image slots the crosshair tests read or that the frame step may write, each with its
// own object under one root, so a change to one mark cannot be mistaken for another.
MirillaController* MakeCrosshair() {
  engine::RectTransform* root = engine::RectTransform::Create("Crosshair", nullptr);
  auto* m = root->gameObject()->AddComponent<MirillaController>();
  m->mirillaDefaultPoint = MakeImage("dot", root);
  m->mirillaPoint = MakeImage("marker", root);
  m->mirillasku = MakeImage("hitmark", root);
  m->mirillaUp = MakeImage("up", root);
  m->mirillaDown = MakeImage("down", root);
  m->mirillaLeft = MakeImage("left", root);
  m->mirillaRight = MakeImage("right", root);
  return m;
}

class PlayerFrameTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // A frame lasts 0.02 s, so Step(50) is one second. The expected life values and the run's
    // fraction windows are worked out for this rate and change with it.
    SetFrameRate(50);
    // Perks and MODE_DIOS are static and outlive a test, so they are reset here and again in
    // TearDown(); a value left over would alter life recovery in the next test.
    PerkFactor::ResetPerkValues();
    Centinelas::MODE_DIOS = false;
    // The camera rig at the origin, looking along +Z.
    GameObject* rig = GameObject::Create("CameraRig");
    links_ = rig->AddComponent<CameraPlayerLinks>();
    GameObject* camObj = GameObject::Create("PlayerCamera");
    camObj->transform()->SetParent(rig->transform(), false);
    cam_ = camObj->AddComponent<engine::Camera>();
    links_->CamaraPlayerLocal = camObj->transform();
    links_->CamaraPlayerLocal_cam = cam_;
    // A mission controller that never builds: only its screen effect and grenades are read.
    controller_ = GameObject::Create("SceneController")->AddComponent<SceneController>();
    // Disabled before the first Step() below, so none of its frames run while its fields stay
    // readable through the player.
    controller_->setEnabled(false);
    filter_ = GameObject::Create("Filter")->AddComponent<Nadir_LookupFilter>();
    controller_->mymegafilter = filter_;
    crosshair_ = MakeCrosshair();
    place_ = GameObject::Create("Place")->transform();
    // The same spot the player is put at below, so the body starts at its target and has no way to
    // go. A test that moves the body moves this with it.
    place_->setPosition({0, 0, -2});
    player_ = GameObject::Create("Player")->AddComponent<PlayerControl>();
    player_->myscenecontroller = controller_;
    player_->transform()->setPosition({0, 0, -2});
    // Whatever the components do in their first frame happens here, before the fields below get
    // their test values, so those values are what the tested frames start from.
    Step();
    player_->AimUI = crosshair_;
    player_->actualtarget = place_;
    // The boxes stand on layer 0 or layer 8, and the aim ray has to be able to meet both.
    player_->HitLayers = engine::Physics::AllLayers;
    // Full life is 500, the base of the life fractions in the tests: 25 is 0.05 and 40 is 0.08.
    player_->initial_life = player_->actual_life = 500;
    player_->isActivo = true;
  }
  // The statics are restored before the base class takes the engine down; the pointers below are
  // not deleted here.
  void TearDown() override {
    PerkFactor::ResetPerkValues();
    Centinelas::MODE_DIOS = false;
    EngineTest::TearDown();
  }
  // A 2 × 2 × 2 box at z = 10 in front of the camera.
  GameObject* Box(const std::string& name, int layer = 0) {
    // With a depth of 2 around z = 10 the near face lies at z = 9, which is where the aim ray from
    // the origin meets it. On layer 8 the box counts as a soldier even without an EnemyController.
    GameObject* go = GameObject::Create(name);
    go->setLayer(layer);
    go->transform()->setPosition({0, 0, 10});
    go->AddComponent<engine::BoxCollider>()->setSize({2, 2, 2});
    return go;
  }
  // The crosshair turns between white and red, which differ in green: 1 for white, 0 for red.
  // Reading that one channel is enough to tell them apart.
  engine::Color Dot() const { return crosshair_->mirillaDefaultPoint->color; }

  CameraPlayerLinks* links_ = nullptr;
  engine::Camera* cam_ = nullptr;
  SceneController* controller_ = nullptr;
  Nadir_LookupFilter* filter_ = nullptr;
  MirillaController* crosshair_ = nullptr;
  engine::Transform* place_ = nullptr;
  PlayerControl* player_ = nullptr;
};

// --- aim ray ---

TEST_F(PlayerFrameTest, TheAimRaySelectsTargetsUnderTheCentreAndClearsOthers) {
  enum class Kind { soldier, paintedDestructible, plainDestructibleOnSpider, spiderPart, wall };
  struct Case {
    const char* name;
    Kind kind;
    bool target, enemy;
  };
  const std::vector<Case> cases = {
      // Another target leaves the enemy flag as the soldier before it set it.
      {"soldier", Kind::soldier, true, true},
      {"destructible painted red", Kind::paintedDestructible, true, true},
      {"plain destructible on a spider part", Kind::plainDestructibleOnSpider, false, false},
      {"spider part", Kind::spiderPart, true, true},
      {"wall", Kind::wall, false, false},
  };
  // Each pass first raises both flags with a soldier, then shows the case's object. A false at the
  // end therefore comes from the new hit and not from the starting state, and a true enemy flag
  // may be the one the soldier left.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a soldier under the centre, selected.
    GameObject* soldier = Box("soldier", 8);
    Step();
    ASSERT_TRUE(player_->hasTargetRed);
    ASSERT_TRUE(player_->hasTargetRed_enemy);
    // The new object takes the same place at z = 10, so the soldier has to be gone first. The
    // frame that follows has nothing under the centre, which leaves both flags raised.
    engine::Destroy(soldier);
    Step();

    GameObject* hit = nullptr;
    switch (c.kind) {
      case Kind::soldier:
        hit = Box("soldier", 8);
        break;
      case Kind::paintedDestructible:
        hit = Box("barrel");
        hit->AddComponent<DestructionSimple>()->PaintInRed = true;
        break;
      // The plate has a DestructionSimple without PaintInRed and a spider above it. It is no
      // target, while the leg below, with the same parent but no DestructionSimple, is one: the
      // object's own destructible decides before the spider is considered.
      case Kind::plainDestructibleOnSpider: {
        GameObject* spider = GameObject::Create("spider");
        spider->AddComponent<SpiderDestructible>();
        hit = Box("plate");
        hit->transform()->SetParent(spider->transform(), true);
        hit->AddComponent<DestructionSimple>();
        break;
      }
      case Kind::spiderPart: {
        GameObject* spider = GameObject::Create("spider");
        spider->AddComponent<SpiderDestructible>();
        hit = Box("leg");
        hit->transform()->SetParent(spider->transform(), true);
        break;
      }
      case Kind::wall:
        hit = Box("wall");
        break;
    }
    Step();
    EXPECT_TRUE(player_->LookHitInfo.hit);
    EXPECT_EQ(player_->LookHitInfo.collider.get(), hit->GetComponent<engine::BoxCollider>());
    EXPECT_EQ(player_->hasTargetRed, c.target);
    EXPECT_EQ(player_->hasTargetRed_enemy, c.enemy);
    EXPECT_EQ(Dot().g, c.target ? 0.0f : 1.0f);  // red on a target, white otherwise
    // For the spider cases the hit object is a child, so destroying the root takes the spider with
    // it. For the others the root is the box itself.
    engine::Destroy(hit->transform()->root()->gameObject());
    Step();
  }
}

// The soldier the aim lights is the nearest one above the part under the centre: frame after
// frame while nothing changes, and found again when the part's way up is moved under another
// soldier, when a soldier comes to an object on the way and when it goes.
TEST_F(PlayerFrameTest, TheAimLightsTheNearestSoldierAboveThePartItMeets) {
  std::vector<EnemyController*> soldiers;
  // Gives the soldier the canvas group beside it and adds it to the list, so that lit() resets and
  // reads it from then on. It can be used on a new object or on one already on the arm's way up.
  auto soldier = [&](GameObject* go) {
    auto* e = go->AddComponent<EnemyController>();
    e->canvasgroup = go->AddComponent<engine::CanvasGroup>();
    soldiers.push_back(e);
    return e;
  };
  auto child = [](const std::string& name, GameObject* parent) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(parent->transform(), false);
    return go;
  };
  EnemyController* first = soldier(GameObject::Create("first"));
  EnemyController* second = soldier(GameObject::Create("second"));
  GameObject* hips = child("hips", first->gameObject());
  GameObject* chest = child("chest", hips);
  // The one collider in this test. The soldiers and the parts between are bare transforms, so the
  // ray meets the arm and the soldier has to be found by going up from it.
  GameObject* arm = Box("arm", 8);
  arm->transform()->SetParent(chest->transform(), true);
  // The soldiers the aim lit in one frame.
  auto lit = [&] {
    // Cleared before the frame, so a 1 read afterwards was written in this very frame and is not
    // left from the last one.
    for (EnemyController* e : soldiers) e->targetCanvasGroupAlpha = 0;
    Step();
    std::vector<EnemyController*> out;
    for (EnemyController* e : soldiers)
      if (e->targetCanvasGroupAlpha == 1) out.push_back(e);
    return out;
  };
  using List = std::vector<EnemyController*>;
  EXPECT_EQ(lit(), List{first});
  EXPECT_EQ(lit(), List{first});
  // The arm's own parent does not change here; the link two steps above it does. The way up is now
  // chest, hips, second, so an answer remembered for the arm or its parent alone would be out of
  // date.
  hips->transform()->SetParent(second->transform(), true);
  EXPECT_EQ(lit(), List{second});
  // The chest lies between the arm and second, so the soldier added to it is the nearer of the two
  // and takes over.
  EnemyController* middle = soldier(chest);
  EXPECT_EQ(lit(), List{middle});
  // This soldier goes under first, which is no longer above the arm. The hierarchy changes but the
  // answer must not.
  soldier(GameObject::Create("elsewhere"))->transform()->SetParent(first->transform(), false);
  EXPECT_EQ(lit(), List{middle});
  engine::Destroy(middle);
  // Taken off the list straight after being marked, because lit() reads every listed soldier again
  // after its frame, when this component is gone.
  std::erase(soldiers, middle);
  EXPECT_EQ(lit(), List{second});  // marked for destruction in that frame
  EXPECT_EQ(lit(), List{second});
  // With no parent the arm has no soldier above it, so nothing lights. The enemy flag checked
  // below still stands, since the box remains on layer 8 under the centre.
  arm->transform()->SetParent(nullptr, true);
  EXPECT_TRUE(lit().empty());
  EXPECT_TRUE(player_->hasTargetRed_enemy);
}

TEST_F(PlayerFrameTest, WithNothingUnderTheCentreTheCrosshairClearsButTheFlagsStay) {
  GameObject* soldier = Box("soldier", 8);
  Step();
  ASSERT_EQ(Dot().g, 0.0f);
  engine::Destroy(soldier);
  // Destroying marks the object first, so the second frame makes sure the ray has run with the box
  // really gone.
  Step(2);
  EXPECT_FALSE(player_->LookHitInfo.hit);
  EXPECT_EQ(Dot().g, 1.0f);
  EXPECT_TRUE(player_->hasTargetRed);
  EXPECT_TRUE(player_->hasTargetRed_enemy);
}

TEST_F(PlayerFrameTest, TheLookTargetFollowsHitsInFrontOfTheBodyAndFiftyUnitsWithoutOne) {
  engine::Transform* look = GameObject::Create("look")->transform();
  // The frame step moves this transform, so the test reads the look target straight from its
  // position.
  player_->targetLooking = look;
  struct Case {
    const char* name;
    bool box;
    float bodyZ;
    Vector3 expected;
  };
  const std::vector<Case> cases = {
      {"hit ahead of the body", true, -2, {0, 0, 9}},  // the box's near face
      {"hit behind the body", true, 20, {0, 0, 0}},    // stays where it was
      {"no hit: 50 in front of the camera", false, -2, {0, 0, 50}},
  };
  // The hit is judged against the body, not the camera. With the body at z = 20 the box's face at
  // z = 9 lies behind it, so the look target keeps the zero set at the start of the pass.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    look->setPosition({0, 0, 0});
    player_->transform()->setPosition({0, 0, c.bodyZ});
    // The body's target moves along with it; otherwise the body would be drawn back to its place
    // during the three seconds and the second case would lose its meaning.
    place_->setPosition({0, 0, c.bodyZ});
    GameObject* box = c.box ? Box("wall") : nullptr;
    // At 0.02 s a frame the blend closes 0.06 of the gap. After 150 frames 0.94^150, about 0.0001,
    // is left, which on a gap of 50 is about 0.005 and within the tolerance of 0.05.
    RunFor(3);  // blended with dt × 3: settled
    EXPECT_NEAR(look->position().z, c.expected.z, 0.05f);
    if (box) engine::Destroy(box);
    Step();
  }
}

// --- the weapon control's shot ---

TEST_F(PlayerFrameTest, HeldFireShootsOncePerFrameAndTheCrosshairFollowsEachShot) {
  // The control and the weapon live on the stack while the player lasts until TearDown(), so both
  // are detached at the end of the test, before they go out of scope.
  RecordingControl control;
  player_->ChangeWeaponControl(&control);
  player_->CamaraPlayerCam = cam_;
  WeaponParameters authored;
  PlayerWeapon weapon(authored);
  weapon.WeaponParams().setBlastWeapon(true);
  weapon.WeaponParams().setDispersionRatioMin(0.02f);
  weapon.WeaponParams().setDispersionRatioMax(0.02f);
  player_->CurrentWeapon = &weapon;
  Step();
  EXPECT_TRUE(crosshair_->mirillasku->enabled());  // the shot hit an enemy
  // Nine frames after the first make ten, which is the count expected of both updates and shots.
  Step(9);
  EXPECT_EQ(control.updates, 10);
  EXPECT_EQ(control.shots, 10);  // one a frame, whatever the fire rate
  EXPECT_EQ(control.reloads, 0);
  EXPECT_EQ(player_->LastHitPoint, control.hitPoint);
  EXPECT_TRUE(crosshair_->isMirillaActiva);
  // The arms open with the weapon's spread as the burst grows, and close when it stops.
  for (int i = 0; i < 10; ++i) {
    // The burst and its spread are advanced before the frame, so the crosshair reads the new
    // dispersion in that same frame and the check after the loop can compare it with the weapon's
    // current value.
    weapon.AddShootToBurst();
    weapon.ApplyDispersion(Vector3::forward());
    Step();
  }
  // The arms rest at 13 and open by 487 times the dispersion: 0 gives 13, 0.02 would give 22.74
  // and 1 would give 500.
  EXPECT_NEAR(crosshair_->TargetOffset, 13 + 487 * weapon.CurrentDispersion(), 1e-3f);
  EXPECT_GT(crosshair_->TargetOffset, 13);
  weapon.StopBurst();
  Step();
  EXPECT_EQ(crosshair_->TargetOffset, 13);
  // Not ready: no shot; an empty clip: a reload after the shot.
  control.ready = false;
  Step(3);
  // Ten shots at first, ten in the burst loop and one in the frame after StopBurst() make 21; the
  // three frames that were not ready add none.
  EXPECT_EQ(control.shots, 21);
  control.ready = true;
  control.needReload = true;
  Step();
  EXPECT_EQ(control.shots, 22);
  EXPECT_EQ(control.reloads, 1);
  // The player must not keep pointers to the two locals, because it still exists after they are
  // destroyed.
  player_->ChangeWeaponControl(nullptr);
  player_->CurrentWeapon = nullptr;
}

TEST_F(PlayerFrameTest, AMissMarksTheHitPointWithoutTheConfirmationMark) {
  RecordingControl control;
  // The shot still fills AllHits and Hits, so there is a point to mark, but Enemies stays empty.
  control.enemy = false;
  player_->ChangeWeaponControl(&control);
  player_->CamaraPlayerCam = cam_;
  Step();
  EXPECT_EQ(control.shots, 1);
  EXPECT_TRUE(crosshair_->mirillaPoint->enabled());
  EXPECT_FALSE(crosshair_->mirillasku->enabled());
  player_->ChangeWeaponControl(nullptr);
}

// --- slow motion ---

TEST_F(PlayerFrameTest, SlowMotionKeepsTheAnimationsPaceAndGivesTheSavedSpeedBackOnce) {
  auto* scaler = GameObject::Create("TimeScaling")->AddComponent<TIMESCALING>();
  scaler->setEnabled(false);  // only its published state is read
  // Published by hand because the component is disabled. The pointer is static, so it is set back
  // to null at the end and does not reach the next test.
  TIMESCALING::_instance = scaler;
  engine::Animator* animator = player_->gameObject()->AddComponent<engine::Animator>();
  player_->anim = animator;
  animator->speed = 1.5f;
  scaler->isSlowMotion = true;
  // The animator runs at the inverse of the factor, 1 / 0.25 = 4, so its pace on screen is kept.
  // The earlier speed of 1.5 is saved, not multiplied in.
  scaler->factorSlowMotion = 0.25f;
  Step(3);
  EXPECT_FLOAT_EQ(animator->speed, 4);
  EXPECT_FLOAT_EQ(player_->lastanimspeed, 1.5f);  // saved once, not overwritten by 4
  scaler->isSlowMotion = false;
  Step();
  EXPECT_FLOAT_EQ(animator->speed, 1.5f);
  // Zero marks that no speed is saved. Without this reset the frames below would put 1.5 back over
  // the 2 set next.
  EXPECT_EQ(player_->lastanimspeed, 0);
  animator->speed = 2;
  Step(2);
  EXPECT_FLOAT_EQ(animator->speed, 2);  // nothing saved: left alone
  TIMESCALING::_instance = nullptr;
}

// --- life ---

TEST_F(PlayerFrameTest, LifeRecoversByPerkGodModeAndLowLifeWithTheGreyScreen) {
  struct Case {
    const char* name;
    float life;
    float perk;
    bool god, inCover;
    float afterOneSecond;  // life after 50 frames
    float tolerance;
    float grey;  // after the first frame
  };
  // God mode adds 20 a second: 300 becomes 320, while 490 would pass 500 and stops there. With a
  // perk of 1.0, 495 grows by 0.02 of itself to 504.9 in the first frame and is cut to 500.
  const std::vector<Case> cases = {
      // 250 × (1 + 0.1 × 0.02)^50
      {"perk in cover", 250, 0.1f, false, true, 276.29f, 0.05f, 0},
      {"perk while aiming", 250, 0.1f, false, false, 250, 1e-3f, 0},
      {"perk capped at full life", 495, 1.0f, false, true, 500, 1e-3f, 0},
      {"god mode", 300, 0, true, false, 320, 1e-2f, 0},
      {"god mode capped", 490, 0, true, false, 500, 1e-3f, 0},
      // fraction 0.05 under 0.1: grey 0.5 and 3 a second, no cap of its own
      {"low life", 25, 0, false, false, 28, 1e-2f, 0.5f},
      {"no recovery", 400, 0, false, true, 400, 1e-3f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PerkFactor::PerkFactorRegenerateHealth = c.perk;
    Centinelas::MODE_DIOS = c.god;
    player_->istercerapersona = c.inCover;
    player_->actual_life = c.life;
    // No case expects -1, so the check on the grey passes just when the first frame has written
    // it, also where the expected value is 0.
    filter_->Grey_amount = -1;
    Step();
    EXPECT_NEAR(filter_->Grey_amount, c.grey, 1e-3f);
    // Together with the frame above this makes 50 frames, one second, the span the expected life
    // is given for.
    Step(49);
    EXPECT_NEAR(player_->actual_life, c.afterOneSecond, c.tolerance);
  }
}

TEST_F(PlayerFrameTest, LowLifeGreyFadesAsLifeClimbsBackPastTheThreshold) {
  // The grey is the share of the 0.1 threshold still missing: (0.1 - 0.08) / 0.1 = 0.2. The same
  // rule gives 0.5 at a fraction of 0.05.
  player_->actual_life = 40;  // fraction 0.08: grey 0.2
  Step();
  EXPECT_NEAR(filter_->Grey_amount, 0.2f, 1e-3f);
  RunFor(4);  // + 3 a second reaches 50 and stops there
  EXPECT_EQ(filter_->Grey_amount, 0);
  EXPECT_NEAR(player_->actual_life, 50, 0.1f);
}

// --- cover point screen effect ---

TEST_F(PlayerFrameTest, TheScreenEffectBlendsTowardTheCoverPointOrItsDefaults) {
  struct Case {
    const char* name;
    float depth, fog;
    float expectDepth, expectFog;
  };
  const std::vector<Case> cases = {
      {"cover point values", 35, 0.5f, 35, 0.5f},
      {"unset: 20 and 0.87", 0, 0, 20, 0.87f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* sp = GameObject::Create("cover")->AddComponent<SpawnPlayerValues>();
    sp->DepthProfundidad = c.depth;
    sp->DepthFogEspesor = c.fog;
    // Three different distances, so each layer checked below shows which of them it took: 400 on
    // layer 8, the sky's 3000 on layer 9 and 150 on layer 27. Layer 1 takes none and stays at 0.
    sp->Camera_ClippingFarSky = 3000;
    sp->Camera_ClippingFar = 400;
    sp->Camera_ClippingFarObjects = 150;
    player_->myspawnplayer = sp;
    // The depth and fog are blended over many frames, so they are given five seconds to settle
    // before being compared with their targets.
    RunFor(5);
    EXPECT_NEAR(filter_->DepthProfundidad, c.expectDepth, 1e-2f);
    EXPECT_NEAR(filter_->DepthFog, c.expectFog, 1e-3f);
    EXPECT_EQ(cam_->farClipPlane, 3000);
    EXPECT_TRUE(cam_->layerCullSpherical);
    EXPECT_EQ(cam_->layerCullDistances[8], 400);
    EXPECT_EQ(cam_->layerCullDistances[9], 3000);
    EXPECT_EQ(cam_->layerCullDistances[27], 150);
    EXPECT_EQ(cam_->layerCullDistances[1], 0);
    engine::Destroy(sp->gameObject());
    player_->myspawnplayer = nullptr;
    // Moved away from 3000 so that the next case has to set the far plane itself instead of
    // finding the last one's value.
    cam_->farClipPlane = 1000;
    Step();
  }
}

// --- the skip-intro button ---

// The skip-intro button takes clicks once it has faded in and none after; a button given in its
// place later is the one switched, the old one left as it was.
TEST_F(PlayerFrameTest, TheSkipIntroButtonTakesClicksOnceShownAndAReplacementIsSwitched) {
  auto* controls = GameObject::Create("Controls")->AddComponent<GameControlsUI>();
  player_->ControlsUI = controls;
  auto* fade = GameObject::Create("skip")->AddComponent<engine::CanvasGroup>();
  // Starting from invisible makes the first frame fall within the fade, when clicks must still be
  // refused.
  fade->alpha = 0;
  controls->fastintro_canvasgroup = fade;
  // Each call also puts the new object in the controls' button slot, so calling it a second time
  // is the replacement under test. The earlier button stays alive and can be checked for stray
  // changes.
  auto button = [&](const std::string& name) {
    GameObject* go = GameObject::Create(name);
    auto* b = go->AddComponent<engine::Button>();
    controls->btn_fastintro = go;
    return b;
  };
  engine::Button* first = button("first");
  player_->show_skipintro = true;
  Step();
  EXPECT_FALSE(first->interactable);  // still fading in
  RunFor(3);
  EXPECT_TRUE(first->interactable);
  player_->show_skipintro = false;
  Step();
  EXPECT_FALSE(first->interactable);
  engine::Button* second = button("second");
  player_->show_skipintro = true;
  RunFor(3);
  EXPECT_TRUE(second->interactable);
  EXPECT_FALSE(first->interactable);
  // Another Button on the same object, switched off by hand. While the older one exists it comes
  // first and is the one switched, so this one's later change to true shows that the player has
  // moved on to it.
  second->gameObject()->AddComponent<engine::Button>()->interactable = false;
  player_->show_skipintro = false;
  Step();
  EXPECT_FALSE(second->interactable);
  // Destroys the component and not its object, so btn_fastintro stays valid and just the
  // Selectable found on it changes.
  engine::Destroy(second);
  Step();  // the second button's first Selectable marked: the one after it is switched
  player_->show_skipintro = true;
  RunFor(3);
  EXPECT_TRUE(controls->btn_fastintro->GetComponent<engine::Selectable>()->interactable);
}

// --- move buttons ---

TEST_F(PlayerFrameTest, AGrenadeWithinThreeUnitsOpensTheSideMovesThatExist) {
  auto* controls = GameObject::Create("Controls")->AddComponent<GameControlsUI>();
  player_->ControlsUI = controls;
  GameObject* left = GameObject::Create("btn_left");
  GameObject* right = GameObject::Create("btn_right");
  controls->btn_moveLeft = left;
  controls->btn_moveRight = right;
  auto* sp = GameObject::Create("cover")->AddComponent<SpawnPlayerValues>();
  // The cover gets a left link and no right one, so the same grenade must open the left move and
  // leave the right one shut.
  sp->nextSpawnPlayerLeft = GameObject::Create("left cover")->AddComponent<SpawnPlayerValues>();
  player_->myspawnplayer = sp;
  player_->showChangeCoverMessage = false;
  struct Case {
    const char* name;
    float distance;
    bool open;
  };
  // The limit itself is outside: 2.9 opens the move and exactly 3 does not.
  const std::vector<Case> cases = {
      {"2.9 units", 2.9f, true},
      {"3 units", 3.0f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The first case opens the left move, so both are shut again; otherwise the second case would
    // start with it already open.
    player_->CanMovingToLeftSpawn(false);
    player_->CanMovingToRightSpawn(false);
    player_->showChangeCoverMessage = false;
    auto* grenade = GameObject::Create("grenade")->AddComponent<GrenadeController>();
    // Measured from where the body is now and along one axis, so the distance is exactly the
    // case's number.
    grenade->transform()->setPosition(player_->transform()->position() + Vector3{c.distance, 0, 0});
    controller_->grenadesActivas = {grenade};
    Step();
    EXPECT_EQ(player_->CanMovingToLeftSpawn(), c.open);
    EXPECT_EQ(left->activeSelf(), c.open);
    EXPECT_FALSE(player_->CanMovingToRightSpawn());  // no right link
    EXPECT_FALSE(right->activeSelf());
    // The list is emptied before the grenade is destroyed, so the controller holds no pointer to
    // it in the next frame.
    controller_->grenadesActivas.clear();
    engine::Destroy(grenade->gameObject());
    Step();
  }
}

TEST_F(PlayerFrameTest, ThroughTheScopeTheSideMovesStayHiddenAndTheOthersFollowTheirLocks) {
  auto* controls = GameObject::Create("Controls")->AddComponent<GameControlsUI>();
  player_->ControlsUI = controls;
  GameObject* left = GameObject::Create("btn_left");
  GameObject* fwd = GameObject::Create("btn_fwd");
  controls->btn_moveLeft = left;
  controls->btn_moveFwd = fwd;
  // Added while the button is active, so the counter starts with a showing of its own. Hiding the
  // buttons and setting the counts to zero below removes it.
  auto* leftShown = left->AddComponent<ShownCounter>();
  auto* fwdShown = fwd->AddComponent<ShownCounter>();
  left->SetActive(false);
  fwd->SetActive(false);
  leftShown->shown = fwdShown->shown = 0;  // the counters' own start
  player_->hasfrancotirador = true;
  player_->CanMovingToLeftSpawn(true);
  player_->CanMovingToFwdSpawn(true);
  struct Case {
    const char* name;
    bool scoped;
    bool leftActive, fwdActive;
    int leftShows, fwdShows;  // since the buttons were hidden at the start
  };
  // The rows form one sequence and the counts run on through it. The left button is shown once
  // before the scope and once more after it; the forward button, which the scope leaves alone, is
  // never shown a second time.
  const std::vector<Case> cases = {
      {"before the scope", false, true, true, 1, 1},
      {"through the scope", true, false, true, 1, 1},
      {"its next frames", true, false, true, 1, 1},
      {"after the scope", false, true, true, 2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.scoped)
      player_->ActivarScope();
    else
      player_->DesactivarScope();
    // Three frames in each state, so a button switched off and on again in every frame would push
    // its count past the expected one.
    for (int i = 0; i < 3; ++i) Step();
    EXPECT_EQ(left->activeSelf(), c.leftActive);
    EXPECT_EQ(fwd->activeSelf(), c.fwdActive);
    EXPECT_EQ(leftShown->shown, c.leftShows);
    EXPECT_EQ(fwdShown->shown, c.fwdShows);
    EXPECT_FALSE(c.scoped && player_->showChangeCoverMessage);
  }
}

// --- cover-move run ---

class PlayerRunTest : public PlayerFrameTest {
 protected:
  void SetUp() override {
    PlayerFrameTest::SetUp();
    hand_ = player_->gameObject()->AddComponent<HandIK>();
    player_->handIKSolver = hand_;
    player_->looktargetpersonaje = GameObject::Create("look marker");
    from_ = Cover("from", {0, 0, -2});
    to_ = Cover("to", {10, 0, 8});
    recorder_ = to_->gameObject()->AddComponent<ArrivalRecorder>();
    recorder_->ownerType = OwnerType::PLAYER;
    enemyOnly_ = to_->gameObject()->AddComponent<ArrivalRecorder>();
    enemyOnly_->ownerType = OwnerType::ENEMY;
    // Both recorders sit on the same cover and differ in ownerType alone, so the arrival has to
    // choose by owner: one is called and the other is not.
    to_->SmartObjects = {recorder_, enemyOnly_};
    hud_ = GameObject::Create("HUD")->AddComponent<InGameHUD>();
    movement_ = GameObject::Create("MovementHUD")->AddComponent<MovementHUD>();
    hud_->MHUD = movement_;
    player_->Hud = hud_;
    // The starting cover stands at (0, 0, -2), where the base SetUp() put the player, so the body
    // is at rest before a run is set up.
    player_->myspawnplayer = from_;
    Step();
  }
  SpawnPlayerValues* Cover(const std::string& name, Vector3 pos) {
    auto* sp = GameObject::Create(name)->AddComponent<SpawnPlayerValues>();
    sp->transform()->setPosition(pos);
    return sp;
  }
  // What a cover move from `from_` to `to_` sets up: the cover switched, the path, the clocks.
  void SetUpRun(float seconds, float stopAt) {
    engine::Transform* mid = GameObject::Create("interpoint")->transform();
    // Off the straight line between the covers, which passes z = 3 at x = 5, so the path really
    // bends at this point.
    mid->setPosition({5, 0, 0});
    player_->myspawnplayer = to_;
    player_->actualtarget = to_->transform();
    // Just the control points are given. The frame step builds waypoints from them, so waypoints
    // is worth reading after the first Step().
    player_->pre_waypoints = {from_->transform(), mid, to_->transform()};
    player_->timeRunningCentinela = seconds;
    player_->runningTimeCentinela = 0;
    player_->TargetSpeed = 2;
    player_->actualspeed = 0;
    player_->PorcentajePararCentinela = stopAt;
    player_->updateRotationToPath = true;
    player_->isjumpOnTransition = true;
    // A fraction of the run, like the 0.4 below, and not seconds: in a run of 1.5 s the jump is
    // expected when H() passes 0.2, which is 0.3 s in.
    player_->timeToJumpOnTransition = 0.2f;
    player_->isVaultOnTransition = true;
    player_->timeToVaultOnTransition = 0.4f;
  }
  // How far the run has come, from 0 at the start. It needs a run set up first, since the duration
  // divides. The clock is not reset on arrival, so it then reads 1 or more.
  float H() const { return player_->runningTimeCentinela / player_->timeRunningCentinela; }

  HandIK* hand_ = nullptr;
  SpawnPlayerValues* from_ = nullptr;
  SpawnPlayerValues* to_ = nullptr;
  ArrivalRecorder* recorder_ = nullptr;
  ArrivalRecorder* enemyOnly_ = nullptr;
  InGameHUD* hud_ = nullptr;
  MovementHUD* movement_ = nullptr;
};

TEST_F(PlayerRunTest, ARunGoesFromZeroToOneWithEachEventOnceThenArrives) {
  SetUpRun(1.5f, 0.8f);
  // Taken after the set-up, so later counts are differences and do not depend on how often the
  // solver was switched before the run.
  const int solverChangesBefore = hand_->enableChanges();
  // The value -1 means not seen yet. Each event is noted at the first frame that shows it, so
  // later frames cannot overwrite the fraction.
  float jumpAt = -1, vaultAt = -1, stopAt = -1, lastH = 0;
  bool arrived = false;
  // The bound turns a run that never arrives into a failure at the assertion below instead of an
  // endless loop.
  for (int frame = 0; frame < 1000 && !arrived; ++frame) {
    Step();
    // An emptied path is the sign of arrival. It is checked before the rest of the loop because
    // the arrival frame also clears the flags and calls the smart objects.
    arrived = player_->waypoints.empty();
    if (arrived) break;
    const float h = H();
    EXPECT_GT(h, lastH);
    lastH = h;
    if (jumpAt < 0 && !player_->isjumpOnTransition) jumpAt = h;
    if (vaultAt < 0 && !player_->isVaultOnTransition) vaultAt = h;
    if (stopAt < 0 && player_->parandoCentinela) stopAt = h;
    if (jumpAt >= 0) EXPECT_FALSE(hand_->SolverEnabled());
    EXPECT_TRUE(recorder_->arrivals.empty());
  }
  ASSERT_TRUE(arrived);
  EXPECT_GT(jumpAt, 0.2f);
  // The windows of 0.05 are 0.075 s of this run, under four frames at 50 a second, so an event
  // must come almost as soon as its fraction is passed.
  EXPECT_LT(jumpAt, 0.25f);
  EXPECT_GT(vaultAt, 0.4f);
  EXPECT_LT(vaultAt, 0.45f);
  EXPECT_GE(stopAt, 0.8f);
  EXPECT_LT(stopAt, 0.85f);
  // Arrival: the run cleared, the player's smart objects taken, the movement HUD on the cover.
  EXPECT_GE(H(), 1.0f);
  EXPECT_TRUE(player_->pre_waypoints.empty());
  EXPECT_FALSE(player_->parandoCentinela);
  EXPECT_FALSE(player_->updateRotationToPath);
  ASSERT_EQ(recorder_->arrivals.size(), 1u);
  EXPECT_EQ(recorder_->arrivals[0], player_->gameObject());
  EXPECT_TRUE(enemyOnly_->arrivals.empty());
  EXPECT_EQ(movement_->CurrentSpawn.get(), to_);
  // The hand solver: off from the jump on, on again at arrival; nothing more after.
  EXPECT_EQ(hand_->enableChanges() - solverChangesBefore, 2);
  EXPECT_TRUE(hand_->SolverEnabled());
  // Time for a second arrival or another solver change to show itself if the finished run were
  // handled again, and for the body to reach its place.
  RunFor(4);
  EXPECT_EQ(recorder_->arrivals.size(), 1u);
  EXPECT_EQ(hand_->enableChanges() - solverChangesBefore, 2);
  EXPECT_EQ(player_->actualspeed, 0);
  // The body settles at its place at the new cover.
  EXPECT_LT(Vector3::Distance(player_->transform()->position(), to_->transform()->position()),
            0.05f);
}

// The path is the smoothed line through its transforms as they stand in each frame: a control
// point moved or destroyed during the run reshapes it at once.
TEST_F(PlayerRunTest, ThePathFollowsItsControlPointsThroughTheRun) {
  // Long enough that the few frames below stay near the start, so arrival cannot empty the path
  // while it is being compared.
  SetUpRun(5.0f, 0.9f);
  engine::Transform* mid = player_->pre_waypoints[1].get();
  const float smooth = Centinelas::curver_smooth_factor;
  // Builds the curve with the same function and smoothing factor as the run, so the paths can be
  // compared point for point without a tolerance.
  auto expected = [&](std::vector<Vector3> control) {
    return Curver::MakeSmoothCurve(control, smooth);
  };
  const Vector3 from = from_->transform()->position(), to = to_->transform()->position();
  Step();
  // The first and last points appear twice: three transforms give five control points.
  EXPECT_EQ(player_->waypoints, expected({from, from, {5, 0, 0}, to, to}));
  Step();
  // A frame in which no control point moved has to give the same path again.
  EXPECT_EQ(player_->waypoints, expected({from, from, {5, 0, 0}, to, to}));
  mid->setPosition({5, 0, 4});
  Step();
  EXPECT_EQ(player_->waypoints, expected({from, from, {5, 0, 4}, to, to}));
  // Destroyed at once rather than at the end of a frame, so the next Step() already finds the
  // point missing. The path then runs through the two covers alone, and mid must not be used
  // again.
  engine::DestroyImmediate(mid->gameObject());
  Step();
  EXPECT_EQ(player_->waypoints, expected({from, from, to, to}));
}

TEST_F(PlayerRunTest, TheStopAnimationStartsAtItsFractionOrAt065WithASlide) {
  struct Case {
    const char* name;
    float stopAt;
    bool slide;
    float expected;
  };
  // With a slide the stop begins at the smaller of its own fraction and 0.65: 0.9 is brought
  // forward to 0.65, while 0.5 is already earlier and stays.
  const std::vector<Case> cases = {
      {"stop at 0.9", 0.9f, false, 0.9f},
      {"stop at 0.9 with a slide", 0.9f, true, 0.65f},
      {"stop at 0.5 with a slide", 0.5f, true, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    player_->myspawnplayer = from_;
    // The case before ended at the other cover, so the body is put back to make every run cover
    // the same way.
    player_->transform()->setPosition(from_->transform()->position());
    SetUpRun(1.0f, c.stopAt);
    player_->entradaConRacheo = c.slide;
    float stopAt = -1;
    // A run of one second needs about 50 frames, so 200 leaves ample room and still ends.
    for (int frame = 0; frame < 200; ++frame) {
      Step();
      // Leaves before the flag is read, since arrival clears parandoCentinela.
      if (player_->waypoints.empty()) break;
      if (stopAt < 0 && player_->parandoCentinela) stopAt = H();
    }
    EXPECT_GE(stopAt, c.expected);
    EXPECT_LT(stopAt, c.expected + 0.05f);
    EXPECT_FALSE(player_->entradaConRacheo);  // cleared on arrival
    // The recorder is shared by the cases and keeps what it was given, so each run starts with an
    // empty list.
    recorder_->arrivals.clear();
  }
}

}  // namespace
