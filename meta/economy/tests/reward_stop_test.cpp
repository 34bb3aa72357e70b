// A reveal stopped at any point (the game killed: a save cut short, then a new start from the
// files) grants every entry exactly once: the pending pairs, the balances and the copies owed in
// the saved store, and the collection, which the next load tops up to what the store recorded.

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/cards/load_cartas.h"
#include "core/centinelas.h"
#include "core/saved_data.h"
#include "engine/core/game_object.h"
#include "engine/resources/resources.h"
#include "engine/scene/template_asset.h"
#include "meta/cards/carta_ui.h"
#include "meta/economy/canvas_ui_recompensa.h"
#include "meta/economy/rewards_helper.h"
#include "tests/support/engine_fixture.h"

namespace {

using Pairs = std::vector<std::pair<int, int>>;

enum class StopAt {
  AfterTheTake,             // the entries taken in memory, nothing saved since
  WhileTheStoreIsWritten,   // killed in the store's save: nothing after it runs
  TheStoreCannotBeWritten,  // the store's save fails: the collection waits for it
  AfterTheStoreWrite,       // the store saved, killed in the collection's save
  AfterBothWrites,          // the store and then the collection saved
};

struct StopCase {
  const char* name;
  StopAt at;
};
std::ostream& operator<<(std::ostream& os, const StopCase& c) {
  return os << c.name;
}

class RewardStopTest : public coverline::testing::EngineTest,
                       public ::testing::WithParamInterface<StopCase> {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Prepare();
  }
  void Prepare() {
    ASSERT_TRUE(LoadCartas::LoadAllCards());
    LoadCartas::initializeCards();
    SavedData::SaveInt("tutorialMenuActivated", 999);
  }
  // A new start of the game over the same files.
  void Restart() {
    RestartEngine();
    Prepare();
  }
  static int Copies(int id) {
    const CombinedDataCards* r = LoadCartas::FindOwnedCard(LoadCartas::GetCardById(id));
    return r ? r->count : 0;
  }
  // Opens every widget of the screen in the scene and lets the reveals run, not the saves.
  void RevealAll() {
    auto* s = engine::FindObjectOfType<CanvasUIRecompensa>();
    ASSERT_NE(s, nullptr);
    Step();
    for (const auto& w : s->CartasSinMostrar) {
      w.get()->ForceOnPointerClick(1);
      Step(4);
    }
  }
};

TEST_P(RewardStopTest, AStoppedRevealGrantsEveryEntryOnceAtTheNextStart) {
  const StopCase& c = GetParam();
  const int coins = Centinelas::monedas();
  // A closed list as a pack gives it: stored pending and saved before anything shows.
  auto tmpl = engine::Resources::Load<engine::Template>(CanvasUIRecompensa::kTemplate);
  auto* s = engine::Instantiate(tmpl->root())->GetComponent<CanvasUIRecompensa>();
  s->CreateSortedCardsFromClosedList(Pairs{{991, 400}, {1, 3}, {105, 2}});
  Centinelas::savegame(false);  // the collection as it was, on disk too
  RevealAll();
  switch (c.at) {
    case StopAt::AfterTheTake:
      break;
    case StopAt::WhileTheStoreIsWritten:
      SavedData::SetSaveFaultForTesting([](std::string_view step) { return step == "replace"; });
      LoadCartas::SetSaveFaultForTesting([](std::string_view) { return true; });
      s->SaveCards();
      break;
    case StopAt::TheStoreCannotBeWritten: {
      // A folder in the way of the store's temporary file.
      const auto blocked = dataDir() / SavedData::kTempFileName;
      std::filesystem::create_directories(blocked / "x");
      s->SaveCards();
      EXPECT_FALSE(SavedData::lastSaveSucceeded());
      std::filesystem::remove_all(blocked);
      break;
    }
    case StopAt::AfterTheStoreWrite:
      LoadCartas::SetSaveFaultForTesting([](std::string_view step) { return step == "replace"; });
      s->SaveCards();
      break;
    case StopAt::AfterBothWrites:
      s->SaveCards();
      break;
  }

  Restart();
  // Whatever is still pending is shown again and taken.
  if (RewardsHelper::ShowPendingRewards()) {
    RevealAll();
    RunFor(0.5);
  }
  EXPECT_FALSE(RewardsHelper::ExistsPendingRewards());
  EXPECT_EQ(Centinelas::monedas(), coins + 400);
  EXPECT_EQ(Copies(1), 3);
  EXPECT_EQ(Copies(105), 2);

  // And once more from the files: nothing is given twice.
  Centinelas::savegame(false);
  Restart();
  EXPECT_FALSE(RewardsHelper::ShowPendingRewards());
  EXPECT_EQ(Centinelas::monedas(), coins + 400);
  EXPECT_EQ(Copies(1), 3);
  EXPECT_EQ(Copies(105), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Stops, RewardStopTest,
    ::testing::Values(StopCase{"AfterTheTake", StopAt::AfterTheTake},
                      StopCase{"WhileTheStoreIsWritten", StopAt::WhileTheStoreIsWritten},
                      StopCase{"TheStoreCannotBeWritten", StopAt::TheStoreCannotBeWritten},
                      StopCase{"AfterTheStoreWrite", StopAt::AfterTheStoreWrite},
                      StopCase{"AfterBothWrites", StopAt::AfterBothWrites}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RewardStopTest, CopiesSpentAfterASavedRevealAreNotGivenBack) {
  auto tmpl = engine::Resources::Load<engine::Template>(CanvasUIRecompensa::kTemplate);
  auto* s = engine::Instantiate(tmpl->root())->GetComponent<CanvasUIRecompensa>();
  s->CreateSortedCardsFromClosedList(Pairs{{1, 5}});
  RevealAll();
  s->SaveCards();
  EXPECT_TRUE(LoadCartas::CopiesToReach().empty());
  // Later the collection holds fewer (a sale, say) and the game is saved.
  std::vector<CombinedDataCards> deck = LoadCartas::allyourcards();
  for (CombinedDataCards& r : deck)
    if (r.id == 1) r.count = 2;
  LoadCartas::SetDeck(deck);
  Centinelas::savegame(false);
  Restart();
  EXPECT_EQ(Copies(1), 2);
}

}  // namespace
