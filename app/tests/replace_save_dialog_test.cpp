// The game-state panels and the replace-save dialog: the figures of a state, the more recent
// side, the captions and the report of each showing.

#include <memory>

#include <gtest/gtest.h>

#include "app/replace_save_dialog.h"
#include "core/coroutine_wrapper.h"
#include "engine/core/game_object.h"
#include "engine/resources/resources.h"
#include "engine/scene/template_asset.h"
#include "engine/ui/graphic.h"
#include "services/analytics/metricas.h"
#include "services/analytics/tests/recording_metrics.h"
#include "tests/support/engine_fixture.h"

namespace {

// Builds the replace-save dialog from its template and reads back what its two panels show. A game
// state is a list of name, type and value tuples made by State; SetSaveProgress fills the local
// panel from the first list and the other panel from the second, then compares their timestamps to
// mark the more recent one. Cards come in separately through SetSaveCards. ShowDialog is a
// coroutine that waits for a button, so its answer is collected over frames.
class ReplaceSaveDialogTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    auto tmpl =
        engine::Resources::Load<engine::Template>("CentinelasPrefabs/CanvasUIReplaceSaveDialog");
    // A fatal failure in SetUp keeps the test body from running, so the tests can use dialog and
    // its panels without checking them again.
    ASSERT_TRUE(tmpl && tmpl->root());
    dialog = engine::Instantiate(tmpl->root())->GetComponent<ReplaceSaveDialog>();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->current && dialog->newState);
  }
  // Builds a state without a VIP value, so that a missing figure is covered too. A fileTime of 0
  // leaves the timestamp out altogether instead of storing a zero date.
  static std::vector<SavedDataTuple> State(int64_t fileTime, bool withMaxEnergy = true) {
    std::vector<SavedDataTuple> s{
        {"rankpoints", "int", "700"},   {"monedas", "int", "1200"},
        {"gold", "int", "40"},          {"player_energy", "int", "7"},
        {"player_tickets", "int", "2"}, {"player_CurrentMAXtickets", "int", "5"}};
    if (withMaxEnergy) s.push_back({"player_CurrentMAXenergy", "int", "10"});
    if (fileTime) s.push_back({SavedData::kTimestampKey, "long", std::to_string(fileTime)});
    return s;
  }
  ReplaceSaveDialog* dialog = nullptr;
};

// One day in file-time ticks of 100 ns: 86,400 s times 10,000,000.
constexpr int64_t kDay = 864'000'000'000;
constexpr int64_t kT = 134'000'000'000'000'000;

TEST_F(ReplaceSaveDialogTest, APanelShowsTheFiguresOfItsState) {
  // The left state is complete but for VIP; the right one lacks its date and its maximum energy,
  // so one call covers both the full and the partial display.
  dialog->SetSaveProgress(State(kT), State(0, false));
  GameStateUI& left = *dialog->current;
  EXPECT_EQ(left.RankText->text, "700");
  EXPECT_EQ(left.VIPText->text, "0") << "a missing value reads 0";
  EXPECT_EQ(left.MoneyText->text, "1200");
  EXPECT_EQ(left.EnergyText->text, "7/10");
  EXPECT_EQ(left.TicketsText->text, "2/5");
  // The expected text goes through the same DateText, so the check does not depend on how a date
  // is written.
  EXPECT_EQ(left.TextDate->text, GameStateUI::DateText(engine::DateTime::FromFileTimeUtc(kT)));
  EXPECT_EQ(dialog->newState->EnergyText->text, "7/") << "no maximum: nothing after the slash";
  EXPECT_EQ(dialog->newState->TextDate->text, "--");
  // The combat level comes from the cards, not from the progress values. Even two empty card lists
  // are enough to fill it in.
  EXPECT_TRUE(dialog->current->CombatLevelText->text.empty()) << "no cards yet";
  dialog->SetSaveCards({}, {});
  EXPECT_FALSE(dialog->current->CombatLevelText->text.empty());
}

TEST_F(ReplaceSaveDialogTest, TheMoreRecentSideIsMarked) {
  struct Case {
    int64_t left, right;
    bool leftMarked, rightMarked;
  };
  const Case cases[] = {
      {kT, kT, true, false},  // equal: the local side
      {kT + kDay, kT, true, false}, {kT, kT + kDay, false, true},
      {0, kT, false, false},  // one without a date: neither
      {kT, 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.left << " vs " << c.right);
    // The same dialog serves all the rows, so a marker must also be switched off: the left one,
    // lit by the second row, has to be dark in the third.
    dialog->SetSaveProgress(State(c.left), State(c.right));
    EXPECT_EQ(dialog->current_mostrecent_obj->activeSelf(), c.leftMarked);
    EXPECT_EQ(dialog->new_mostrecent_obj->activeSelf(), c.rightMarked);
  }
}

TEST_F(ReplaceSaveDialogTest, EachShowingIsReportedAndTheButtonsAnswer) {
  auto metrics = std::make_shared<coverline::testing::RecordingMetrics>();
  // The metrics system has to be registered before the dialog shows, since the showing itself is
  // the event expected.
  Metricas::AddMetricsSystem(metrics);
  dialog->SetTextDesciptions("Local", "Cloud");
  EXPECT_EQ(dialog->CurrentText->text, "Local");
  EXPECT_EQ(dialog->NewText->text, "Cloud");
  // The wrapper runs the coroutine and keeps its result, which stays empty until a button is
  // pressed.
  CoroutineWrapper<bool> answer(dialog->ShowDialog("T", "text", "A", "B"), nullptr);
  Step();
  ASSERT_EQ(metrics->Names(), std::vector<std::string>{"PostUIEvent"});
  EXPECT_EQ(std::get<std::string>(*metrics->events[0].Find("interaction")), "show");
  EXPECT_EQ(std::get<std::string>(*metrics->events[0].Find("control")), "ReplaceSaveDialog");
  // The second button answers false. The result is therefore checked for presence first and for
  // its value after that.
  dialog->Button2_Click();
  Step(2);
  ASSERT_TRUE(answer.Result());
  EXPECT_FALSE(*answer.Result());
}

}  // namespace
