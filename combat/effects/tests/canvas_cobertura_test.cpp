// The cover badge: its text, colours and bar by damaged share, the bounce in and the fade out in
// either direction, the hide times (not extended by updates while shown), and "NO COVER" for
// good.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "combat/effects/canvas_cobertura.h"
#include "combat/effects/destruction_simple.h"
#include "combat/enemies/cobertura_enemy.h"
#include "combat/player/spawn_player_values.h"
#include "core/centinelas.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/resources/resources.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/template_asset.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "tests/support/engine_fixture.h"

namespace {

using coverline::testing::EngineTest;
using engine::Vector3;

// The fixture fixes the badge's rest height at 2, so the tests read `Height(b) - 2` as its
// distance from rest: positive above, negative below.
class CoverBadgeTest : public EngineTest {
 protected:
  // The content's badge at (0, 2, 0).
  CanvasCobertura* Badge(bool downwards = true) {
    // A missing template, or one without the component, gives a null badge; the callers'
    // `ASSERT_NE` then ends the test before `Alpha` or `Height` dereferences it.
    auto t = engine::Resources::Load<engine::Template>("CentinelasPrefabs/CanvasCover");
    if (!t) return nullptr;
    engine::GameObject* go = engine::Instantiate(t->root());
    go->transform()->setLocalPosition({0, 2, 0});
    auto* b = go->GetComponent<CanvasCobertura>();
    // The direction and the position are both set before `Step()`, because the badge takes its
    // rest position on that first frame.
    if (b) b->DeArribaAbajo = downwards;
    Step();  // started: rest position taken, invisible
    return b;
  }
  static float Alpha(const CanvasCobertura* b) { return b->canvasgroup->alpha; }
  static float Height(const CanvasCobertura* b) { return b->transform()->localPosition().y; }
};

// `damage` is the share already lost, 0 for intact and 1 for gone, while `fill` is the share left.
// The two add up to 1 until `noCover`, where the fill drops straight to 0.
struct TextCase {
  const char* name;
  float damage;
  std::string text;
  float fill;
  bool noCover;
};

class CoverBadgeTextTest : public CoverBadgeTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(CoverBadgeTextTest, ShowsTheShareLeftOrNoCover) {
  const TextCase& c = GetParam();
  CanvasCobertura* b = Badge();
  ASSERT_NE(b, nullptr);
  b->updateText(c.damage);
  EXPECT_EQ(b->damage_value_text->text, c.text);
  EXPECT_NEAR(b->image_filldamage->fillAmount(), c.fill, 1e-5f);
  EXPECT_EQ(b->isDamaged, c.noCover);
  using C = Centinelas::enumcolores;
  const engine::Color blue(Centinelas::_color(C::azul, 140));
  // With cover left, the background and the icon share one blue. At "NO COVER" they part, red
  // behind and black in front, so both are checked in each case.
  EXPECT_EQ(b->image_bg->color, c.noCover ? engine::Color(Centinelas::_color(C::rojo, 150)) : blue);
  EXPECT_EQ(b->image_icon->color,
            c.noCover ? engine::Color(Centinelas::_color(C::negro, 250)) : blue);
}

// The percentage is cut, not rounded: 0.001 lost leaves 99.9 and shows "99%", and 0.985 lost
// leaves 1.5 and shows "1%". At 0.99 the remaining 1% already counts as no cover, and 1.5 must
// give an empty bar, not a fill of -0.5.
INSTANTIATE_TEST_SUITE_P(
    Shares, CoverBadgeTextTest,
    ::testing::Values(TextCase{"Intact", 0, "100%", 1, false},
                      TextCase{"AnyDamageShowsAtMost99", 0.001f, "99%", 0.999f, false},
                      TextCase{"Half", 0.5f, "50%", 0.5f, false},
                      TextCase{"AlmostGone", 0.985f, "1%", 0.015f, false},
                      TextCase{"NoCoverFrom099", 0.99f, "NO COVER", 0, true},
                      TextCase{"BeyondGone", 1.5f, "NO COVER", 0, true}),
    [](const ::testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

TEST_F(CoverBadgeTest, BouncesInFromAboveOrBelowAndFadesOutTheOtherWay) {
  for (bool downwards : {true, false}) {
    SCOPED_TRACE(downwards ? "from above" : "from below");
    CanvasCobertura* b = Badge(downwards);
    ASSERT_NE(b, nullptr);
    // The sign folds both directions into one set of checks. A badge from above starts at 2.5 and
    // one from below at 1.5, and each leaves towards the side it came from.
    const float sign = downwards ? 1 : -1;
    EXPECT_FLOAT_EQ(Alpha(b), 0);
    b->updateText(0);
    Step();
    // One frame has already moved the badge a little, hence 0.4 and not the full 0.5.
    EXPECT_GT(sign * (Height(b) - 2), 0.4f) << "starts half a unit off";
    EXPECT_LT(Alpha(b), 0.1f);
    RunFor(0.2);
    EXPECT_GT(Alpha(b), 0.5f);
    RunFor(0.4);  // 0.6 s: landed
    EXPECT_FLOAT_EQ(Alpha(b), 1);
    EXPECT_NEAR(Height(b), 2, 0.02f);
    // The fade-out runs from about 5 s to 5.5 s, so a quarter of a second in, both the alpha and
    // the half-unit shift are at their midpoint: 0.5 and 0.25.
    RunFor(4.65);  // 5.25 s: a quarter into the fade-out
    EXPECT_NEAR(Alpha(b), 0.5f, 0.1f);
    EXPECT_NEAR(sign * (Height(b) - 2), 0.25f, 0.05f);
    RunFor(0.5);
    EXPECT_FLOAT_EQ(Alpha(b), 0);
    EXPECT_NEAR(sign * (Height(b) - 2), 0.5f, 0.05f);
  }
}

TEST_F(CoverBadgeTest, UpdatesWhileShownDoNotDelayItsHidingButANewUpdateShowsItAgain) {
  CanvasCobertura* b = Badge();
  ASSERT_NE(b, nullptr);
  b->updateText(0);
  RunFor(3);
  b->updateText(0.25f);
  EXPECT_EQ(b->damage_value_text->text, "75%") << "the text follows";
  // Only 2.7 s have passed since the second update. Had it restarted the 5 s wait, the badge would
  // still be opaque here.
  RunFor(2.7);  // 5.7 s from the first show
  EXPECT_FLOAT_EQ(Alpha(b), 0);
  // The badge is fully hidden by now, so this update starts a new show instead of only changing
  // the text.
  b->updateText(0.5f);
  RunFor(1);
  EXPECT_FLOAT_EQ(Alpha(b), 1);
  EXPECT_EQ(b->damage_value_text->text, "50%");
}

TEST_F(CoverBadgeTest, NoCoverHidesAfterThreeSecondsAndStaysForGood) {
  CanvasCobertura* b = Badge();
  ASSERT_NE(b, nullptr);
  b->updateText(0.2f);
  RunFor(1);
  b->updateText(1);  // already shown: it hides 3 s from now all the same
  RunFor(2.5);
  EXPECT_FLOAT_EQ(Alpha(b), 1);
  // This makes 4.6 s since the first show. The ordinary wait would keep the badge up until 5 s, so
  // an alpha of 0 proves that "NO COVER" replaced it with its own: 1 s + 3 s, plus half a second
  // of fade.
  RunFor(1.1);
  EXPECT_FLOAT_EQ(Alpha(b), 0);
  // Even a report of intact cover neither shows the badge again nor changes its text once it has
  // said "NO COVER".
  b->updateText(0);
  RunFor(1);
  EXPECT_FLOAT_EQ(Alpha(b), 0);
  EXPECT_EQ(b->damage_value_text->text, "NO COVER");
}

// The roof cover of chapter 1's second mission: its sandbags protect it, and its badge stands
// above them.
TEST_F(CoverBadgeTest, TheRoofCoverOfTheSecondMissionHasItsSandbagsAndBadge) {
  // The mission is chosen through a static, so it has to be set before the chapter loads.
  Centinelas::mission_load = "mission_2";
  ASSERT_TRUE(engine::SceneManager::LoadSceneNow("chapter1"));
  Step();
  engine::GameObject* roof = engine::GameObject::Find("SpawnsPlayer/cover_roof");
  ASSERT_NE(roof, nullptr);
  auto* cover = roof->GetComponent<SpawnPlayerValues>();
  ASSERT_EQ(cover->objs_destruibles.size(), 1u);
  EXPECT_EQ(cover->objs_destruibles[0]->gameObject()->name(), "sandbags_roof");
  CanvasCobertura* badge = cover->coberturaCanvasLinked.get();
  ASSERT_NE(badge, nullptr);
  EXPECT_EQ(badge->transform()->parent()->gameObject()->name(), "RoofCover");
  // The position is compared in world space because the badge hangs below `RoofCover`, whose own
  // transform counts towards it.
  EXPECT_LT((badge->transform()->position() - Vector3(0, 5.6f, -1.5f)).magnitude(), 1e-4f);
  ASSERT_TRUE(badge->damage_value_text && badge->image_filldamage);
  EXPECT_FLOAT_EQ(Alpha(badge), 0) << "hidden until the cover is hit";
}

// The sandbags in front of enemy cover c_3 carry their badge: full at the start, hidden 5 s
// later, "NO COVER" once they are shot away.
TEST_F(CoverBadgeTest, TheSandbagsOfAnEnemyCoverShowWhatIsLeftOfThem) {
  Centinelas::mission_load = "mission_3";
  ASSERT_TRUE(engine::SceneManager::LoadSceneNow("chapter1"));
  Step();
  engine::GameObject* go = engine::GameObject::Find("EnemyCoverBadges/sandbags_c3");
  ASSERT_NE(go, nullptr);
  auto* sandbags = go->GetComponent<DestructionSimple>();
  engine::GameObject* c3 = engine::GameObject::Find("CoberturasEnemies/c_3");
  ASSERT_NE(c3, nullptr);
  EXPECT_EQ(sandbags->CoberturaEnemigoAsociada.get(), c3->GetComponent<CoberturaEnemy>());
  CanvasCobertura* badge = sandbags->canvasCoberturaEnemigo.get();
  ASSERT_NE(badge, nullptr);
  // No hit has landed yet: this badge shows itself at the start, unlike the roof cover's, which
  // waits for damage.
  RunFor(1);
  EXPECT_FLOAT_EQ(Alpha(badge), 1);
  EXPECT_EQ(badge->damage_value_text->text, "100%");
  RunFor(5);
  EXPECT_FLOAT_EQ(Alpha(badge), 0);
  // 15 points bring the text to 62%, which fits a starting health of 40: 15 / 40 = 0.375 lost,
  // 62.5% left, cut to 62.
  sandbags->ApplyDamage(15, go->transform()->position(), {0, 0, 1}, engine::Quaternion::identity());
  RunFor(1);
  EXPECT_FLOAT_EQ(Alpha(badge), 1);
  EXPECT_EQ(badge->damage_value_text->text, "62%");
  // 40 points are more than what is left. No frame runs before the checks, so the badge must be
  // updated within the `ApplyDamage` call itself.
  sandbags->ApplyDamage(40, go->transform()->position(), {0, 0, 1}, engine::Quaternion::identity());
  EXPECT_TRUE(badge->isDamaged);
  EXPECT_EQ(badge->damage_value_text->text, "NO COVER");
}

}  // namespace
