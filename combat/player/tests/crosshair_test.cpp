// The crosshair (spread arms, dot colour and alpha, the shot flash) and the damage lines (the
// pool of ten, renewal, drop when full, fade, attackers gone, the rotation towards an attacker).

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "combat/player/camera_player_links.h"
#include "combat/player/damage_lines.h"
#include "combat/player/mirilla_controller.h"
#include "combat/player/player_control.h"
#include "combat/player/weapon/player_weapon.h"
#include "core/cards/data_weapon.h"
#include "core/centinelas.h"
#include "core/game_object_pool.h"
#include "engine/core/game_object.h"
#include "engine/math/mathf.h"
#include "engine/math/random.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "missions/runtime/scene_controller.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// Checks the crosshair and damage lines on small hand-built hierarchies, then their wiring in a
// loaded chapter. The crosshair tests call the controller's mode, spread, colour and shot methods
// directly and read back image positions, colours and enabled flags after some frames. The
// damage-line tests report attackers through UpdateDamage and follow the pooled entries by their
// creator and time left. At 50 frames per second a frame lasts 0.02 s, which the timed checks rely
// on. References must be assigned before the first Step of a fixture.
class CrosshairTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    SetFrameRate(50);
    engine::RectTransform* root = engine::RectTransform::Create("Crosshair", nullptr);
    // Each image gets its own object under the crosshair root, so the local positions read later
    // are relative to that root.
    auto image = [root](const char* name) {
      return engine::RectTransform::Create(name, root)->gameObject()->AddComponent<engine::Image>();
    };
    m_ = root->gameObject()->AddComponent<MirillaController>();
    m_->mirillaDefaultPoint = image("dot");
    m_->mirillaPoint = image("marker");
    m_->mirillasku = image("hitmark");
    m_->mirillaUp = image("up");
    m_->mirillaDown = image("down");
    m_->mirillaLeft = image("left");
    m_->mirillaRight = image("right");
    Step();
  }
  float Up() const { return m_->mirillaUp->transform()->localPosition().y; }
  // True only when all four arms are enabled; one hidden arm is enough to make it false.
  bool ArmsShown() const {
    return m_->mirillaUp->enabled() && m_->mirillaDown->enabled() && m_->mirillaLeft->enabled() &&
           m_->mirillaRight->enabled();
  }
  // Gives the arms 50 frames to reach their target, so that positions can be compared with a small
  // tolerance.
  void Settle() { RunFor(1); }

  MirillaController* m_ = nullptr;
};

TEST_F(CrosshairTest, StartsIdleWithTheMarkerAndTheHitMarkHidden) {
  EXPECT_FALSE(m_->isMirillaActiva);
  EXPECT_FALSE(m_->mirillaPoint->enabled());
  EXPECT_FALSE(m_->mirillasku->enabled());
  EXPECT_FALSE(ArmsShown());
  EXPECT_TRUE(m_->mirillaDefaultPoint->enabled());
}

// The arm distance is linear in the spread, 13 + 487 * radius, with the radius clamped to 0..1.
// For 0.3 that is 13 + 146.1 = 159.1. Up and right are positive, down and left negative, by the
// same amount.
TEST_F(CrosshairTest, TheArmsFollowTheSpreadBetween13And500) {
  struct Case {
    const char* name;
    bool active;
    float radius;
    float expected;
  };
  const std::vector<Case> cases = {
      {"no spread", true, 0, 13},
      {"full spread", true, 1, 500},
      {"largest weapon spread", true, 0.3f, 159.1f},
      {"above full: clamped", true, 2, 500},
      {"below zero: clamped", true, -1, 13},
      {"inactive: unchanged", false, 1, 159.1f},
  };
  // Brings the arms to 159.1 before the first case, the same state that the end of the loop
  // restores.
  m_->ActivarMirilla();
  m_->UpdateRadius(0.3f);
  Settle();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.active)
      m_->ActivarMirilla();
    else
      m_->DesactivarMirilla();
    m_->UpdateRadius(c.radius);
    Settle();
    EXPECT_NEAR(Up(), c.expected, 0.05f);
    EXPECT_NEAR(m_->mirillaRight->transform()->localPosition().x, c.expected, 0.05f);
    EXPECT_NEAR(m_->mirillaDown->transform()->localPosition().y, -c.expected, 0.05f);
    EXPECT_NEAR(m_->mirillaLeft->transform()->localPosition().x, -c.expected, 0.05f);
    // Restoring an active crosshair at 0.3 makes the cases independent of their order. The
    // inactive case needs it: it expects the arms to stay at 159.1 although it passes a radius of
    // 1.
    m_->ActivarMirilla();
    m_->UpdateRadius(0.3f);
    Settle();
  }
}

TEST_F(CrosshairTest, TheSpreadFollowsTheWeaponsDispersionThroughABurstAndBack) {
  // A fixed seed makes the random dispersion, and so the whole burst, repeatable.
  engine::Random::InitState(7);
  WeaponParameters authored;
  PlayerWeapon weapon(authored);
  weapon.WeaponParams().setBlastWeapon(true);
  weapon.WeaponParams().setDispersionRatioMin(0.01f);
  weapon.WeaponParams().setDispersionRatioMax(0.03f);
  m_->ActivarMirilla();
  float last = 0;
  for (int shot = 0; shot < 40; ++shot) {
    // The shot is counted into the burst before its dispersion is applied, and only then is the
    // spread handed to the crosshair. The three frames between shots, 0.06 s, must not let the
    // dispersion drop.
    weapon.AddShootToBurst();
    weapon.ApplyDispersion(Vector3::forward());
    m_->UpdateRadius(weapon.CurrentDispersion());
    Step(3);
    EXPECT_GE(weapon.CurrentDispersion(), last);
    last = weapon.CurrentDispersion();
  }
  Settle();
  EXPECT_NEAR(Up(), 13 + 487 * weapon.CurrentDispersion(), 0.05f);
  // The bound 159.1 is the arm distance for a spread of 0.3, so even 40 shots must not push the
  // weapon beyond that.
  EXPECT_LE(Up(), 159.1f + 0.05f);
  EXPECT_GT(Up(), 13);
  // Stopping the burst must bring the dispersion back to zero: at 487 units per unit of spread, a
  // remainder of 0.001 would already leave the arms about 0.49 too far out.
  weapon.StopBurst();
  m_->UpdateRadius(weapon.CurrentDispersion());
  Settle();
  EXPECT_NEAR(Up(), 13, 0.05f);
}

// The mode method runs first and the colour method second, since the colour change is what writes
// the mode's alpha to the dot. The alphas are 0.3 when active, 0.95 when idle and 0 when hidden.
// All cases share one controller, so each also has to replace the alpha left by the one before.
TEST_F(CrosshairTest, TheDotTakesTheAlphaOfTheLastModeAtItsNextColourChange) {
  struct Case {
    const char* name;
    void (MirillaController::*mode)();
    void (MirillaController::*colour)();
    engine::Color expected;
  };
  const std::vector<Case> cases = {
      {"active, target",
       &MirillaController::ActivarMirilla,
       &MirillaController::SelectTarget,
       {1, 0, 0, 0.3f}},
      {"idle, no target",
       &MirillaController::DesactivarMirilla,
       &MirillaController::SetNoTarget,
       {1, 1, 1, 0.95f}},
      {"hidden, target",
       &MirillaController::OcultarMirilla,
       &MirillaController::SelectTarget,
       {1, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    (m_->*c.mode)();
    (m_->*c.colour)();
    EXPECT_EQ(m_->mirillaDefaultPoint->color, c.expected);
  }
}

TEST_F(CrosshairTest, AShotFlashShowsTheMarkerForATenthAndTheArmsForAFifth) {
  struct Case {
    const char* name;
    bool hit;
  };
  // The hit runs first, so the miss also proves that the hit mark's red is replaced by
  // half-transparent white, even though the mark stays disabled.
  for (const Case& c : {Case{"hit", true}, Case{"miss", false}}) {
    SCOPED_TRACE(c.name);
    // Shoot takes screen coordinates, while the marker is placed relative to the screen centre:
    // centre plus (10, 20) gives an anchored position of (10, 20).
    m_->Shoot(engine::Screen::width() / 2.0f + 10, engine::Screen::height() / 2.0f + 20, c.hit);
    Step();
    EXPECT_TRUE(m_->mirillaPoint->enabled());
    EXPECT_EQ(m_->mirillaPoint->rectTransform()->anchoredPosition(), engine::Vector2(10, 20));
    EXPECT_EQ(m_->mirillasku->enabled(), c.hit);
    EXPECT_EQ(m_->mirillasku->color,
              c.hit ? engine::Color(1, 0, 0, 1) : engine::Color(1, 1, 1, 0.5f));
    EXPECT_TRUE(ArmsShown());
    // The checks fall at about 0.14 s and 0.24 s after the shot, just past the 0.1 s marker time
    // and the 0.2 s arm time.
    RunFor(0.12);
    EXPECT_FALSE(m_->mirillaPoint->enabled());
    EXPECT_FALSE(m_->mirillasku->enabled());
    EXPECT_TRUE(ArmsShown());
    RunFor(0.1);
    EXPECT_FALSE(ArmsShown());
    EXPECT_FALSE(m_->isparpadeo);
  }
}

// A second shot does not extend the arms' time. Its own fifth of a second would last until 0.25 s,
// yet at 0.22 s the arms are already hidden and the flashing flag is cleared by the end of the
// first flash.
TEST_F(CrosshairTest, OverlappingFlashesHideTheArmsWhenTheFirstOneEnds) {
  m_->Shoot(0, 0, true);
  RunFor(0.05);
  m_->Shoot(0, 0, false);
  RunFor(0.17);  // 0.22 s after the first shot, 0.17 s after the second
  EXPECT_FALSE(ArmsShown());
  EXPECT_FALSE(m_->isparpadeo);
}

// --- damage lines ---

class DamageLinesTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    SetFrameRate(50);
    // The player camera at the origin, looking along +Z.
    GameObject* rig = GameObject::Create("CameraRig");
    auto* links = rig->AddComponent<CameraPlayerLinks>();
    GameObject* camObj = GameObject::Create("PlayerCamera");
    camObj->transform()->SetParent(rig->transform(), false);
    links->CamaraPlayerLocal = camObj->transform();
    links->CamaraPlayerLocal_cam = camObj->AddComponent<engine::Camera>();
    GameObject* hud = GameObject::Create("HUD");
    GameObject* tmpl = GameObject::Create("damageline");
    tmpl->transform()->SetParent(hud->transform(), false);
    auto* r = tmpl->AddComponent<engine::Renderer>();
    // The template needs a material, because the fade is read from the `_TintColor` of each line's
    // own renderer.
    r->sharedMaterialRefs.push_back(
        engine::AssetRef<engine::Material>(std::make_shared<engine::Material>()));
    lines_ = hud->AddComponent<DamageLines>();
    // The template is assigned after the component is added but before the Step, in which the ten
    // copies are made from it.
    lines_->damageline_template = tmpl;
    Step();
  }
  GameObject* Attacker(const std::string& name, Vector3 pos = {3, 0, 10}) {
    GameObject* go = GameObject::Create(name);
    go->transform()->setPosition(pos);
    return go;
  }
  int Shown() const {
    int n = 0;
    for (const auto& l : lines_->damagelines_clones) n += l.render->enabled() ? 1 : 0;
    return n;
  }
  // Finds a line by the identity of its attacker and returns a pointer into the pool, or null when
  // none is shown for it. Pass a real attacker: a free line has an empty creator, so null would
  // match the first free one.
  const DamageLines::damagelineObj* LineOf(const GameObject* attacker) const {
    for (const auto& l : lines_->damagelines_clones)
      if (l.objcreator.get() == attacker) return &l;
    return nullptr;
  }

  DamageLines* lines_ = nullptr;
};

TEST_F(DamageLinesTest, TenLinesAreMadeOnceUnderTheTemplatesParentAndTheTemplateGoesOff) {
  EXPECT_EQ(DamageLines::_instance, lines_);
  ASSERT_EQ(lines_->damagelines_clones.size(), 10u);
  EXPECT_FALSE(lines_->damageline_template->activeSelf());
  for (const auto& l : lines_->damagelines_clones) {
    EXPECT_EQ(l.obj->transform()->parent(), lines_->transform());
    // A time left of zero or less is what marks a line as free to take.
    EXPECT_LE(l.time_left, 0);
  }
  EXPECT_NE(lines_->CameraPlayer.get(), nullptr);
}

// All eleven reports arrive before any frame runs, so no line can expire in between. Lines go out
// in the order of the calls, and a full pool ignores the newcomer instead of taking a line from an
// earlier attacker.
TEST_F(DamageLinesTest, ElevenAttackersInOneFrameShowTenLinesAndDropTheEleventh) {
  std::vector<GameObject*> attackers;
  for (int i = 0; i < 11; ++i) attackers.push_back(Attacker("enemy" + std::to_string(i)));
  for (GameObject* a : attackers) lines_->UpdateDamage(a);
  Step();
  EXPECT_EQ(Shown(), 10);
  for (int i = 0; i < 10; ++i) EXPECT_NE(LineOf(attackers[static_cast<size_t>(i)]), nullptr);
  EXPECT_EQ(LineOf(attackers[10]), nullptr);
}

TEST_F(DamageLinesTest, ARepeatedAttackerRenewsItsLineToOneSecondAndANewOneStartsAtHalf) {
  GameObject* a = Attacker("a");
  GameObject* b = Attacker("b");
  lines_->UpdateDamage(a);
  Step();
  ASSERT_NE(LineOf(a), nullptr);
  // One frame has already been deducted: 0.5 - 0.02 = 0.48.
  EXPECT_NEAR(LineOf(a)->time_left, 0.5f - frameTime(), 1e-4f);
  lines_->UpdateDamage(a);
  EXPECT_EQ(LineOf(a)->time_left, 1.0f);
  EXPECT_EQ(&lines_->damagelines_clones[0], LineOf(a));
  lines_->UpdateDamage(b);
  EXPECT_EQ(&lines_->damagelines_clones[1], LineOf(b));
  Step();
  EXPECT_EQ(Shown(), 2);
  // The fade follows the time left.
  engine::Material* m = LineOf(a)->render->material();
  EXPECT_NEAR(m->GetColor("_TintColor").a, LineOf(a)->time_left, 1e-4f);
  EXPECT_NEAR(m->GetColor("_TintColor").r, 0.35f, 1e-4f);
  // b's half second runs out first: its line is hidden, freed and forgets it.
  RunFor(0.5);
  // Before this wait a had 0.98 s left and b 0.48 s, so after 0.5 s only a is still shown, with
  // about 0.48 s to go.
  EXPECT_EQ(LineOf(b), nullptr);
  EXPECT_FALSE(lines_->damagelines_clones[1].render->enabled());
  EXPECT_EQ(Shown(), 1);
  RunFor(0.5);
  EXPECT_EQ(Shown(), 0);
  // A freed line is taken again.
  lines_->UpdateDamage(b);
  EXPECT_EQ(&lines_->damagelines_clones[0], LineOf(b));
}

TEST_F(DamageLinesTest, AnAttackerDestroyedWhileShownHidesItsLineInTheNextFrame) {
  GameObject* a = Attacker("a");
  lines_->UpdateDamage(a);
  lines_->UpdateDamage(nullptr);  // ignored
  Step();
  ASSERT_EQ(Shown(), 1);
  engine::Destroy(a);
  // The frames let the destruction take effect and the line notice that its attacker is gone. Its
  // remaining time, nearly half a second, is dropped at once, so the entry is free again.
  Step(2);
  EXPECT_EQ(Shown(), 0);
  EXPECT_LE(lines_->damagelines_clones[0].time_left, 0);
}

// Both positions have x = 0, so the line must stand exactly vertical. They also share the ratio
// y/z = 0.5, so a plain perspective division would put them on the same screen point; the opposite
// angles show that an attacker behind the camera is told apart from one in front.
TEST_F(DamageLinesTest, ALinePointsFromTheLowerCentreTowardsItsAttacker) {
  struct Case {
    const char* name;
    Vector3 pos;
    float angle;
  };
  const std::vector<Case> cases = {
      {"straight above, in front", {0, 5, 10}, 180},
      {"straight above, behind", {0, -5, -10}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* a = Attacker("a", c.pos);
    lines_->UpdateDamage(a);
    Step();
    const DamageLines::damagelineObj* line = LineOf(a);
    ASSERT_NE(line, nullptr);
    // DeltaAngle compares around the circle, so 359.995 counts as 0.005 away from 0 and not as a
    // full turn.
    EXPECT_NEAR(engine::Mathf::DeltaAngle(line->obj->transform()->eulerAngles().z, c.angle), 0,
                0.01f);
    // Frees the line before the next case, which then starts with an empty pool.
    engine::Destroy(a);
    Step(2);
  }
}

// --- in the first campaign scene ---

class CrosshairChapterTest : public coverline::testing::EngineTest {};

TEST_F(CrosshairChapterTest, TheHudCarriesTheCrosshairAndTheDamageLinesThePlayerUses) {
  Centinelas::mission_load = "mission_1";
  const bool loaded = engine::SceneManager::LoadSceneNow("chapter1");
  // Logged errors are reported before the load result is asserted, so a failed load still shows
  // its reasons.
  for (const std::string& line : LogLines(engine::LogLevel::Error)) ADD_FAILURE() << line;
  ASSERT_TRUE(loaded);
  RunFor(1.0);
  // The mission name is static and outlives the scene, so it is cleared once the mission is
  // running, to keep it from reaching a later load.
  Centinelas::mission_load.clear();
  ASSERT_NE(SceneController::_instance, nullptr);
  PlayerControl* player = SceneController::_instance->myplayercontrol.get();
  ASSERT_NE(player, nullptr);
  GameObject* crosshair = GameObject::Find("HUD/Crosshair");
  ASSERT_NE(crosshair, nullptr);
  EXPECT_EQ(player->AimUI.get(), crosshair->GetComponent<MirillaController>());
  EXPECT_NE(player->AimUI->mirillaRight.get(), nullptr);
  DamageLines* lines = DamageLines::_instance;
  ASSERT_NE(lines, nullptr);
  EXPECT_EQ(lines->CameraPlayer.get(), CameraPlayerLinks::_instance->CamaraPlayerLocal_cam.get());
  ASSERT_EQ(lines->damagelines_clones.size(), 10u);
  for (const auto& l : lines->damagelines_clones) {
    ASSERT_NE(l.render.get(), nullptr);
    ASSERT_NE(l.render->material(), nullptr);
    // The fade writes its alpha to this property, so the scene's own line material must have it.
    EXPECT_TRUE(l.render->material()->HasProperty("_TintColor"));
  }
}

}  // namespace
