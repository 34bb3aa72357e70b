// The reward screen over a real mission: the first campaign mission played by the bot in its
// scene to its result, then the rewards of three stars taken on the screen through the engine's
// frames, an extra card bought for gold, and a crate opened by its clip events over them.

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "combat/player/camera_player_links.h"
#include "core/cards/load_cartas.h"
#include "core/centinelas.h"
#include "core/saved_data.h"
#include "devtools/main_job.h"
#include "devtools/simulate_player_ia.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/resources/resources.h"
#include "engine/scene/template_asset.h"
#include "engine/ui/canvas.h"
#include "meta/cards/carta_ui.h"
#include "meta/economy/canvas_ui_recompensa.h"
#include "meta/economy/crates_data.h"
#include "meta/economy/rewards_helper.h"
#include "tests/support/engine_fixture.h"

namespace {

class RewardScreenInMissionTest : public coverline::testing::EngineTest {
 protected:
  static CanvasUIRecompensa* Make(const std::string& invoker) {
    auto tmpl = engine::Resources::Load<engine::Template>(CanvasUIRecompensa::kTemplate);
    auto* s = engine::Instantiate(tmpl->root())->GetComponent<CanvasUIRecompensa>();
    s->InvokerScene = invoker;
    return s;
  }
  static CartaUI* Widget(const CanvasUIRecompensa& s, int position) {
    return s.CartasSinMostrar[size_t(position - 1)].get();
  }
};

TEST_F(RewardScreenInMissionTest, AWonMissionsRewardsAreTakenOnTheScreenAndReachTheFiles) {
  MainJobResult r;
  ASSERT_TRUE(BeginMainJob({}, r));
  for (int f = 0; f < 60 * 120 && !MainJobEnded(); ++f) {
    Step();
    AnswerShownLesson();  // as the main job does
  }
  ASSERT_TRUE(MainJobEnded());
  for (SimulatePlayerIA* bot : engine::FindObjectsOfType<SimulatePlayerIA>())
    engine::Destroy(bot->gameObject());
  SavedData::SaveInt("tutorialMenuActivated", 999);
  Centinelas::addgold(20);

  // The result screen's road: the template, the invoking scene, the builder with the stars.
  CanvasUIRecompensa* s = Make("CAMPAIGN");
  s->Mission = r.mission;
  s->CreateSorterCardsFromMission(3, true, 1);
  ASSERT_EQ(s->RandomSortedCards.size(), 5u);
  const std::vector<SortedCards> entries = s->RandomSortedCards;
  int forced = 0;
  for (int i = 0; i < 3; ++i) forced += entries[size_t(i)].isforzada;
  EXPECT_EQ(forced, 1);  // the mission's first-time card, id 1 with 3 copies
  RunFor(1.5);
  // Faded in over the mission: its player camera is off.
  EXPECT_FLOAT_EQ(s->mycanvas.get()->alpha, 1);
  ASSERT_NE(CameraPlayerLinks::_instance, nullptr);
  EXPECT_FALSE(CameraPlayerLinks::_instance->CamaraPlayerLocal_cam.get()->enabled());

  const int positions[] = {3, 1, 5};
  for (int i = 0; i < 3; ++i) {
    Widget(*s, positions[i])->ForceOnPointerClick(1);
    Step(4);
    EXPECT_EQ(Widget(*s, positions[i])->mycartadata, entries[size_t(i)].card_info) << i;
  }
  EXPECT_FALSE(s->buttoncontinue.get()->activeSelf());
  RunFor(0.2);
  EXPECT_TRUE(s->buttoncontinue.get()->activeSelf());
  RunFor(0.2);
  // Both files: the cards, and no pending pair.
  SavedData::CleanPlayersData();
  LoadCartas::CleanPlayerCards();
  const CombinedDataCards* first = LoadCartas::FindOwnedCard(LoadCartas::GetCardById(1));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->count, 3);
  EXPECT_EQ(SavedData::LoadInt("NUM_PENDING_REWARDS", -1), 0);

  // One extra card for gold: charged once.
  const int gold = Centinelas::gold();
  RunFor(1.0);
  Widget(*s, 2)->OpenByGold();
  Widget(*s, 2)->OpenByGold();
  Step(4);
  EXPECT_EQ(Centinelas::gold(), gold - Centinelas::DEFAULT_OPEN_CARD_BYGOLD() * 1);
  EXPECT_EQ(Widget(*s, 2)->mycartadata, entries[3].card_info);

  // A crate over the mission's screen opens from its clip events before its cards show.
  auto crates = engine::Resources::Load<CratesData>(CratesData::kAsset);
  CanvasUIRecompensa* crate = Make("CRATE");
  crate->CreateSorterCardsFromCofre(crates.get(), 0, false);
  Step();
  EXPECT_TRUE(engine::FindObjectOfType<CanvasUIRecompensa>() != nullptr);
  EXPECT_EQ(crate->Cameraui.get()->depth, s->Cameraui.get()->depth + 1);
  engine::GameObject* cards = crate->CartaTemplate.get()->transform()->parent()->gameObject();
  EXPECT_FALSE(cards->activeSelf());
  RunFor(3);
  EXPECT_TRUE(cards->activeSelf());
  EXPECT_FALSE(crate->cofreInstantiated.get()->activeSelf());
  for (int i = 1; i <= crate->numerocartasToShow; ++i) {
    Widget(*crate, i)->ForceOnPointerClick(1);
    Step(4);
  }
  EXPECT_EQ(crate->indexSorteCardsAccepted, crate->numerocartasToShow);
  EXPECT_FALSE(RewardsHelper::ExistsPendingRewards());
}

}  // namespace
