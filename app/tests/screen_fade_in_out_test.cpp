// The loading screen stepped through frames: the bar on the running scene load, the fade-out's
// hold and slope, the weighted card draw on the seeded random source, the tips' gating, the
// fallback tips and the card remembered across a scene change.

#include <set>

#include <gtest/gtest.h>

#include "app/screen_fade_in_out.h"
#include "core/centinelas.h"
#include "core/load_language.h"
#include "core/saved_data.h"
#include "engine/core/game_object.h"
#include "engine/math/random.h"
#include "engine/resources/resources.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/template_asset.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "tests/support/engine_fixture.h"

namespace {

// Steps the loading screen through its states: the progress bar, the fade-out, and the choice of
// card and tip. The screen is built from its template with the tutorial value at 10, which lets
// tips appear. A draw picks among the unlocked cards by weight and leaves the index in
// Centinelas::lasttip, which the tests read because it outlives the screen. A new screen takes the
// same card and tip from there, so a scene change does not alter what the player sees.
class ScreenFadeInOutTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    SavedData::LoadAllData();
    SavedData::SaveInt("tutorialActivated", 10);
    auto tmpl = engine::Resources::Load<engine::Template>(ScreenFadeInOut::kTemplate);
    ASSERT_TRUE(tmpl && tmpl->root());
    screen = engine::Instantiate(tmpl->root())->GetComponent<ScreenFadeInOut>();
    ASSERT_NE(screen, nullptr);
    // The tests address the cards as 0, 1 and 2, so a template with another number of cards must
    // stop here.
    ASSERT_EQ(screen->fichas.size(), 3u);
    ASSERT_TRUE(screen->Tiptext && screen->barra_loading && screen->imagebg && screen->image_obj);
  }
  float Alpha() { return screen->GetComponent<engine::CanvasGroup>()->alpha; }
  std::string Tip() { return screen->Tiptext->text; }
  void Weights(float a, float b, float c) {
    screen->fichas[0].ProbabilidadToShow = a;
    screen->fichas[1].ProbabilidadToShow = b;
    screen->fichas[2].ProbabilidadToShow = c;
  }
  // A card is unlocked by a saved value named after its mission with "_obj_0" added. One with an
  // empty mission name needs none.
  void UnlockAll() {
    for (const auto& card : screen->fichas)
      if (!card.min_mission_to_activate.empty())
        SavedData::SaveInt(card.min_mission_to_activate + "_obj_0", 1);
  }
  ScreenFadeInOut* screen = nullptr;
};

TEST_F(ScreenFadeInOutTest, TheBarFollowsTheRunningSceneLoad) {
  Step();
  EXPECT_EQ(screen->barra_loading->fillAmount(), 0) << "no load running";
  screen->ShowScreen();
  Centinelas::LoadSceneAsync("main", false);
  const auto& op = Centinelas::LoadSceneOperationData();
  ASSERT_TRUE(op);
  // No frame is stepped between starting the load and this check, so the bar and the operation are
  // compared at the same moment.
  EXPECT_EQ(screen->barra_loading->fillAmount(), op->progress());
}

TEST_F(ScreenFadeInOutTest, TheFadeHoldsHalfASecondThenClearsByOne) {
  screen->ShowScreen();
  EXPECT_EQ(Alpha(), 1);
  EXPECT_TRUE(screen->GetComponent<engine::CanvasGroup>()->blocksRaycasts);
  screen->HideSoftlyScreen();
  // Still inside the half-second hold, so nothing has faded yet.
  RunFor(0.45);
  EXPECT_EQ(Alpha(), 1);
  // 0.75 s in all: the hold took 0.5 s, and the remaining 0.25 s is half of a fade that ends at
  // one second, hence an alpha near 0.5.
  RunFor(0.3);
  EXPECT_NEAR(Alpha(), 0.5f, 0.05f);
  RunFor(0.3);
  EXPECT_EQ(Alpha(), 0);
  EXPECT_FALSE(screen->isFading());
  EXPECT_FALSE(screen->image_obj->activeSelf());
  // Once clear, the screen must stop catching touches, or the invisible group would block what
  // lies under it.
  EXPECT_FALSE(screen->GetComponent<engine::CanvasGroup>()->blocksRaycasts);
}

TEST_F(ScreenFadeInOutTest, TheCardIsDrawnByWeightAmongTheUnlockedOnes) {
  UnlockAll();
  struct Case {
    float a, b, c;
    std::set<int> allowed;
  };
  const Case cases[] = {
      {0, 1, 0, {1}},  // the only weighted card
      {0, 0, 0, {0}},  // all weightless: the first
      {1, 1, 1, {0, 1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.a << " " << c.b << " " << c.c);
    Weights(c.a, c.b, c.c);
    std::set<int> seen;
    // With three equal weights, the chance that a given card never comes up in 60 draws is
    // (2/3)^60, about 3 in 100 billion, so requiring the whole set is not a source of random
    // failures.
    for (int i = 0; i < 60; ++i) {
      screen->UpdateSplash(false);
      seen.insert(Centinelas::lasttip);
    }
    EXPECT_EQ(seen, c.allowed);
  }
  // The same seed, the same cards.
  Weights(1, 2, 3);
  auto draw = [this] {
    // Reseeding inside the lambda makes both runs start from the same point. Without it the second
    // run would go on where the first stopped.
    engine::Random::InitState(42);
    std::vector<int> out;
    for (int i = 0; i < 20; ++i) {
      screen->UpdateSplash(false);
      out.push_back(Centinelas::lasttip);
    }
    return out;
  };
  EXPECT_EQ(draw(), draw());
}

TEST_F(ScreenFadeInOutTest, ALockedCardIsNeverDrawnAndNoCardFallsBackOnTheNumberedTips) {
  Weights(0, 0, 1);  // the weighted card waits for its mission
  // The test means something only if card 2 does wait for a mission, so the template is checked
  // for that first.
  ASSERT_FALSE(screen->fichas[2].min_mission_to_activate.empty());
  for (int i = 0; i < 20; ++i) {
    screen->ShowScreen(true);
    EXPECT_NE(Centinelas::lasttip, 2);
  }
  // No value is saved for this mission, so every card is locked and the draw has nothing to choose
  // from; lasttip then becomes -1.
  for (auto& card : screen->fichas) card.min_mission_to_activate = "mission_never";
  screen->ShowScreen(true);
  EXPECT_EQ(Centinelas::lasttip, -1);
  // The fallback is one of the texts tip0 to tip9 in the current language, so the tip is tested
  // for membership and not for one fixed text.
  std::set<std::string> fallback;
  for (int i = 0; i < 10; ++i) fallback.insert(LoadLanguage::gettext("tip" + std::to_string(i)));
  EXPECT_TRUE(fallback.count(Tip())) << Tip();
  // A set drops duplicates, so ten entries mean that no two keys gave the same text.
  EXPECT_EQ(fallback.size(), 10u) << "ten texts of their own";
}

TEST_F(ScreenFadeInOutTest, TheTutorialKeepsTheTipsOffButACardIsStillDrawn) {
  SavedData::SaveInt("tutorialActivated", 4);
  screen->ShowScreen(true);
  EXPECT_EQ(Tip(), "");
  EXPECT_GE(Centinelas::lasttip, 0);
  // A later tutorial value does not bring the tips back on this screen, although the card draw
  // goes on.
  SavedData::SaveInt("tutorialActivated", 9);
  screen->ShowScreen(true);
  EXPECT_EQ(Tip(), "") << "off for the rest of the screen's life";
}

TEST_F(ScreenFadeInOutTest, TheScreenOfTheNextSceneShowsTheSameCardAndTip) {
  UnlockAll();
  screen->ShowScreen(true);
  const int card = Centinelas::lasttip;
  // Copied, as the label it comes from is destroyed with the screen.
  const std::string tip = Tip();
  ASSERT_FALSE(tip.empty());
  engine::Destroy(screen->gameObject());
  Step();
  auto tmpl = engine::Resources::Load<engine::Template>(ScreenFadeInOut::kTemplate);
  screen = engine::Instantiate(tmpl->root())->GetComponent<ScreenFadeInOut>();
  // The new screen was never told to show, yet hiding it must bring up the remembered card and tip
  // and begin fully opaque.
  screen->HideSoftlyScreen();
  EXPECT_EQ(Centinelas::lasttip, card);
  EXPECT_EQ(Tip(), tip);
  EXPECT_EQ(Alpha(), 1);
}

}  // namespace
