// The rival rank's screens in the tournament scene, content/scenes/tournament, against a
// loopback time host: the list panel filled once the player is entered, its hint line, the
// glide of the player's row, the flags, the prizes' strip and cards, and the result panel that
// grants its prize once.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "core/internet_reachability.h"
#include "core/load_language.h"
#include "core/saved_data.h"
#include "engine/core/game_object.h"
#include "engine/platform/application.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "meta/economy/canvas_ui_recompensa.h"
#include "meta/economy/rewards_helper.h"
#include "meta/tournaments/data_tournament.h"
#include "meta/tournaments/rival_rank_rewards_ui.h"
#include "meta/tournaments/rival_rank_utils.h"
#include "meta/tournaments/tournament_rival_rank.h"
#include "meta/tournaments/tournament_utils.h"
#include "meta/tournaments/ui_tournament_controller.h"
#include "services/analytics/metricas.h"
#include "services/analytics/tests/recording_metrics.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/raw_http_server.h"

namespace {

using coverline::testing::RawHttpServer;

// The weekly tournament runs (Monday 4 March 2019 12:00 to Sunday 10 March 20:00).
constexpr const char* kWeeklyRunning = "Wed, 06 Mar 2019 12:00:00 GMT";

class RivalRankScreenTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    LoadLanguage::setLanguage("en");
  }
  void TearDown() override {
    // The engine goes down before the host, so a request still open in the scene does not lose its
    // server halfway.
    EngineTest::TearDown();
    server_.reset();
  }

  // Time is counted in engine frames, not on the clock. The short sleep gives the server's thread
  // real time to answer between frames. The condition is tested once more after the last frame, so
  // a success on that frame still counts.
  bool StepUntil(const std::function<bool()>& done, double seconds = 10) {
    const int frames = static_cast<int>(seconds / frameTime());
    for (int i = 0; i < frames; ++i) {
      if (done()) return true;
      Step();
      std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    return done();
  }

  // Opens the screen online and waits until the player is entered.
  UITournamentController* Enter() {
    // The screen takes its time from the Date header of this reply, which puts it on a Wednesday
    // inside the weekly tournament. The length of 6 must match the body, the six characters
    // GIF89a.
    server_ = std::make_unique<RawHttpServer>(
        std::string("HTTP/1.1 200 OK\r\nDate: ") + kWeeklyRunning +
        "\r\nContent-Type: image/gif\r\nContent-Length: 6\r\nConnection: close\r\n\r\nGIF89a");
    engine::Application::setInternetReachability(
        engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    // Reachability and the address of the time host must be set before the scene loads, or its
    // first request would go elsewhere.
    InternetReachability::setTimeUrl(server_->url("/pixel.png"));
    engine::SceneManager::LoadScene(UITournamentController::kSceneName);
    Step(2);
    UITournamentController* screen = engine::FindObjectOfType<UITournamentController>();
    if (!screen) return nullptr;
    // The player counts as entered when a tournament is chosen, the connecting phase is over and
    // the info panel is open. On a timeout the result is null, which is why each test asserts on
    // it first.
    if (!StepUntil([&] {
          return screen->CurrentTournament() && !screen->connecting && screen->TournamentInfo &&
                 screen->TournamentInfo->activeSelf();
        }))
      return nullptr;
    return screen;
  }

  // The league stood still (before the tournament's start) with the bots at 2, 4 .. 18 points
  // and the player at `player`.
  static void Refresh(UITournamentController& screen, int player, bool withanimation) {
    // Overwrites the bots in memory only. The random points they drew on entry would make places
    // and hints unpredictable.
    for (size_t i = 0; i < RivalRankUtils::list_ranking.size(); ++i)
      RivalRankUtils::list_ranking[i].points = 2 * static_cast<int>(i + 1);
    SavedData::SaveInt(RivalRankUtils::kPlayerPointsKey, player);
    const DataTournament& t = *screen.CurrentTournament();
    // One day before the start the fraction of the window is 0 and no bot may earn, so the points
    // set above survive the update that redraws the panel.
    const engine::DateTime before = engine::DateTime::FromFileTimeUtc(
                                        TournamentUtils::LoadUTCStartDate(t, screen.last_requested))
                                        .AddDays(-1);
    screen.rivalrank->UpdateRankData(t, before, withanimation, false);
  }

  static std::string Text(const engine::Ref<engine::Text>& label) {
    // An unset label reads as an empty text, so a missing reference gives a failed comparison with
    // a non-empty text and not a crash.
    return label ? label->text : std::string();
  }

  std::unique_ptr<RawHttpServer> server_;
};

TEST_F(RivalRankScreenTest, EnteringTheTournamentFillsTheLeagueWithTheBotsAndThePlayer) {
  UITournamentController* screen = Enter();
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(screen->rivalrank);
  Step(2);
  const TournamentRivalRank& panel = *screen->rivalrank;
  // Nine bots and the player make ten rows. The template they are copied from is not among them
  // and must stay hidden.
  ASSERT_EQ(panel.listRivalRankUI.size(), 10u);
  EXPECT_FALSE(panel.RankingItemTemplate->activeSelf());
  EXPECT_EQ(RivalRankUtils::list_ranking.size(), 9u);
  for (int slot = 0; slot < 9; ++slot)
    EXPECT_TRUE(SavedData::HasData(RivalRankUtils::SlotKey(slot))) << slot;
  // Each row shows its own place, tenth to first from the lowest.
  for (size_t i = 0; i < panel.listRivalRankUI.size(); ++i)
    EXPECT_EQ(Text(panel.listRivalRankUI[i]->UserPos), std::to_string(10 - i)) << i;
  ASSERT_NE(panel.PlayerRow(), nullptr);
  EXPECT_EQ(Text(panel.PlayerRow()->UserName), LoadLanguage::gettext("You"));
  EXPECT_TRUE(panel.PlayerRow()->bg_selected->activeSelf());
}

TEST_F(RivalRankScreenTest, TheHintLineTellsThePointsMissingForTheNextStep) {
  UITournamentController* screen = Enter();
  ASSERT_NE(screen, nullptr);
  // Bots at 2, 4 .. 18.
  const std::pair<int, const char*> cases[] = {
      {19, ""},                             // first
      {17, "GET 2 MORE TO PROMOTE TO #1"},  // second: 18 + 1 - 17
      {15, "GET 2 MORE TO PROMOTE TO #2"},  // third: 16 + 1 - 15
      {3, "GET 12 MORE TO PROMOTE TO #3"},  // ninth: 14 + 1 - 3
  };
  // Below the third place the hint always aims at the third: with 3 points the player is ninth,
  // the third highest bot has 14, and 14 + 1 - 3 = 12. The extra point is there because a tie does
  // not promote.
  for (const auto& [points, hint] : cases) {
    Refresh(*screen, points, false);
    EXPECT_EQ(Text(screen->rivalrank->info), hint) << points;
  }
}

TEST_F(RivalRankScreenTest, ThePlayersRowGlidesFromItsLastPlaceToItsNewOne) {
  UITournamentController* screen = Enter();
  ASSERT_NE(screen, nullptr);
  Step(2);
  // The saved position is the row's sibling index, which runs against the place: 1 is the tenth
  // place and 10 the first.
  SavedData::SaveInt(TournamentRivalRank::kPrevPosKey, 1);  // tenth at the last visit
  Refresh(*screen, 19, true);                               // first now
  CanvasRivalRankUserItem* row = screen->rivalrank->PlayerRow();
  ASSERT_NE(row, nullptr);
  // The ranking already has the player first, but the row is put back at its old index so that the
  // glide has somewhere to start.
  EXPECT_EQ(row->transform()->GetSiblingIndex(), 1);
  Step(2);
  // The label, too, shows the old place until the glide is done.
  EXPECT_EQ(Text(row->UserPos), "10");
  RunFor(1.2);
  // By now the row has its final index but is still on its way, drawn a tenth larger than the
  // others.
  EXPECT_EQ(row->transform()->GetSiblingIndex(), 10);
  EXPECT_TRUE(row->ismoving);
  EXPECT_FLOAT_EQ(row->transform()->localScale().x, 1.1f);
  RunFor(1.6);
  EXPECT_FALSE(row->ismoving);
  EXPECT_EQ(Text(row->UserPos), "1");
  // At rest the row must sit exactly at the height of its reference transform and be back at
  // normal size, or it would stand out of line with its neighbours.
  EXPECT_FLOAT_EQ(row->transform()->localPosition().y, row->refTr->localPosition().y);
  EXPECT_FLOAT_EQ(row->transform()->localScale().x, 1);
  // The new index is stored as the starting point of the next visit's glide.
  EXPECT_EQ(SavedData::LoadInt(TournamentRivalRank::kPrevPosKey, -1), 10);
  EXPECT_TRUE(row->stars[0]->activeSelf());
  EXPECT_FALSE(row->stars[1]->activeSelf());
}

TEST_F(RivalRankScreenTest, APlayerWithoutPointsDoesNotGlide) {
  UITournamentController* screen = Enter();
  ASSERT_NE(screen, nullptr);
  // A saved index of 5 against a present index of 1 would normally call for a glide, so its
  // absence is due to the player having 0 points.
  SavedData::SaveInt(TournamentRivalRank::kPrevPosKey, 5);
  Refresh(*screen, 0, true);  // last
  CanvasRivalRankUserItem* row = screen->rivalrank->PlayerRow();
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->transform()->GetSiblingIndex(), 1);
  RunFor(2);
  EXPECT_EQ(row->transform()->GetSiblingIndex(), 1);
  EXPECT_FALSE(row->ismoving);
  EXPECT_EQ(Text(row->UserPos), "10");
  // Without a glide the saved index is left as it was, so the old position is still there for a
  // later visit.
  EXPECT_EQ(SavedData::LoadInt(TournamentRivalRank::kPrevPosKey, -1), 5);
}

TEST_F(RivalRankScreenTest, ACountryWithoutAFlagShowsNoFlag) {
  UITournamentController* screen = Enter();
  ASSERT_NE(screen, nullptr);
  CanvasRivalRankUserItem& row = *screen->rivalrank->listRivalRankUI[0];
  row.UpdateUI(false, "alias", "ES", 3);
  // The good code comes first, so the rows after it must actively turn a visible flag transparent;
  // without that the previous country's flag would stay on show.
  EXPECT_NE(row.UserCountry->activeSprite(), nullptr);
  EXPECT_FLOAT_EQ(row.UserCountry->color.a, 1);
  // An unknown code, an empty one and two with path parts around a real flag's name: the flag is
  // shown only for a bare code that has a texture.
  for (const char* country : {"ZZ", "", "../countryFlags/ES", "ES/"}) {
    row.UpdateUI(false, "alias", country, 3);
    EXPECT_FLOAT_EQ(row.UserCountry->color.a, 0) << country;
  }
  EXPECT_EQ(Text(row.UserCrowns), "3");
}

TEST_F(RivalRankScreenTest, ThePrizesPanelShowsOneCardPerPlaceOfTheLeague) {
  UITournamentController* screen = Enter();
  ASSERT_NE(screen, nullptr);
  // The strip is searched for among active objects, so its panel has to be opened first, and the
  // two frames let it build its cards.
  screen->RivalRank_RankedRewardsInfo->SetActive(true);
  Step(2);
  const auto* strip = engine::FindObjectOfType<RivalRankUIFichasReward>();
  ASSERT_NE(strip, nullptr);
  // The number of cards follows the league in force and is not fixed here. At least two are needed
  // to measure the spacing below.
  const size_t places = RivalRankUtils::GetleaderboardSimData()->Rewards.size();
  ASSERT_EQ(strip->fichas.size(), places);
  ASSERT_GE(places, 2u);
  // Each card takes 250 units of the strip, so three places would make it 750 wide, with
  // neighbouring cards 250 apart.
  EXPECT_FLOAT_EQ(strip->content->sizeDelta().x, 250.0f * static_cast<float>(places));
  EXPECT_FLOAT_EQ(strip->fichas[1]->transform()->localPosition().x -
                      strip->fichas[0]->transform()->localPosition().x,
                  250);
  EXPECT_EQ(Text(strip->fichas[0]->posiciontext), "1<size=50>st</size>");
  EXPECT_TRUE(strip->fichas[0]->fxadd->activeSelf());
  // Back to the tournament.
  screen->PressBackButton();
  EXPECT_FALSE(screen->RivalRank_RankedRewardsInfo->activeSelf());
  EXPECT_TRUE(screen->TournamentInfo->activeSelf());
}

TEST_F(RivalRankScreenTest, ARewardCardShowsItsPlaceAndTheKindsItGives) {
  UITournamentController* screen = Enter();
  ASSERT_NE(screen, nullptr);
  // The argument true includes inactive objects, so a card can be filled directly while the prizes
  // panel is still closed.
  auto* card = engine::FindObjectOfType<RivalRankUIFichaReward>(true);
  ASSERT_NE(card, nullptr);
  using Kind = DataCard::_categoria;
  using Rarity = DataCard::_tiposrareza;
  const auto entry = [](Kind k, Rarity r, int n) {
    CrateCardData e;
    // The top value is one above the bottom one, as in the league assets, which leaves n as the
    // amount the card should show.
    e.categories = k, e.oddity = r, e.num_value_min = n, e.num_value_max = n + 1;
    return e;
  };
  // Places are passed counting from 0, so 10 reads as 11th and takes "th". Gold and money share
  // one category and are told apart by the rarity alone.
  card->UpdateValues(10, {entry(Kind::carta_personaje, Rarity::azul, 2),
                          entry(Kind::carta_habilidad, Rarity::gris, 9),
                          entry(Kind::carta_otras, Rarity::gold, 20)});
  EXPECT_EQ(Text(card->posiciontext), "11<size=50>th</size>");
  EXPECT_FALSE(card->fxadd->activeSelf());
  EXPECT_TRUE(card->obj_character->activeSelf());
  EXPECT_EQ(Text(card->reward_character_cards), "2");
  EXPECT_TRUE(card->obj_gold->activeSelf());
  EXPECT_EQ(Text(card->reward_gold), "20");
  EXPECT_FALSE(card->obj_weapon->activeSelf());
  EXPECT_FALSE(card->obj_money->activeSelf());

  // Money alone moves half way toward the gold's place.
  const float gold = card->obj_gold->transform()->localPosition().x;
  const float money = card->obj_money->transform()->localPosition().x;
  card->UpdateValues(20, {entry(Kind::carta_otras, Rarity::money, 500)});
  EXPECT_EQ(Text(card->posiciontext), "21<size=50>st</size>");
  EXPECT_TRUE(card->obj_money->activeSelf());
  EXPECT_FALSE(card->obj_gold->activeSelf());
  // The expected place is the midpoint: with gold at 100 and money at 0 it would be 50. The same
  // call must also hide the kinds left over from the previous filling.
  EXPECT_FLOAT_EQ(card->obj_money->transform()->localPosition().x, (gold + money) / 2);
}

TEST_F(RivalRankScreenTest, TheResultPanelGrantsThePrizeOfThePlayersPlaceOnce) {
  auto metrics = std::make_shared<coverline::testing::RecordingMetrics>();
  // Registered before the screen opens, so the recorder is in place for whatever is sent from then
  // on; only the events named PostReward are counted at the end.
  Metricas::AddMetricsSystem(metrics);
  UITournamentController* screen = Enter();
  ASSERT_NE(screen, nullptr);
  // With 30 points the player is above the best bot's 18, which selects the prize of place 0.
  Refresh(*screen, 30, false);  // first
  ASSERT_EQ(RivalRankUtils::YourRanking, 0);
  screen->RivalRank_RankedRewardsInfo->SetActive(true);
  auto* result = engine::FindObjectOfType<RivalRankResultUI>(true);
  ASSERT_NE(result, nullptr);
  result->ShowResults(*screen->CurrentTournament());
  EXPECT_TRUE(result->gameObject()->activeSelf());
  EXPECT_EQ(Text(result->ficha->posiciontext), "1<size=50>st</size>");
  ASSERT_TRUE(result->posibles_rewards.has_value());
  // Counted now because ShowRewards clears posibles_rewards, and the number is needed afterwards.
  const size_t entries = result->posibles_rewards->size();

  RewardsHelper::LoadPendingRewards();
  const size_t before = RewardsHelper::PendingRewards().pendingcards.size();
  // The first press queues each entry of the prize, and the second finds none left to give. The
  // pending list therefore grows by one prize and not two, and a single PostReward is sent.
  result->ShowRewards();
  result->ShowRewards();  // a second press, as a double tap would: back to the screen
  // The pending list is loaded anew before both counts, so they are taken in the same way and
  // their difference is the prize.
  RewardsHelper::LoadPendingRewards();
  EXPECT_EQ(RewardsHelper::PendingRewards().pendingcards.size(), before + entries);
  EXPECT_FALSE(result->posibles_rewards.has_value());
  EXPECT_FALSE(result->RewardsBt->interactable);
  EXPECT_FALSE(result->gameObject()->activeSelf());
  int rewards = 0;
  for (const auto& e : metrics->events)
    if (e.name == "PostReward") ++rewards;
  EXPECT_EQ(rewards, 1);
}

}  // namespace
