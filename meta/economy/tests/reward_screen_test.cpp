// The reward screen through the engine's frames: its creation before the builder and the start
// after it, the layout, stacking over earlier screens, the choose line, the crate opening from
// its clip events, picks that reveal the list in order and grant it, the extra openings, the
// unlock chain and the continue and retry routes.

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/cards/load_cartas.h"
#include "core/centinelas.h"
#include "core/saved_data.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/resources/resources.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/template_asset.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "meta/cards/canvas_ui_nuevo_personaje.h"
#include "meta/cards/carta_ui.h"
#include "meta/economy/canvas_ui_recompensa.h"
#include "meta/economy/cofre_open_event.h"
#include "meta/economy/crates_data.h"
#include "meta/economy/rewards_helper.h"
#include "meta/economy/tests/fake_videos.h"
#include "missions/definitions/m_load_mission.h"
#include "missions/definitions/mission_config_data.h"
#include "missions/runtime/mission_temp_data.h"
#include "services/analytics/metricas.h"
#include "services/analytics/tests/recording_metrics.h"
#include "tests/support/engine_fixture.h"
#include "ui/upper_bar/upper_bar_links.h"

namespace {

using Pairs = std::vector<std::pair<int, int>>;

// Fixture that plays the real screen through engine frames. Make instantiates the template, a
// builder fills the list, and the first frame after that lays out the widgets; later frames run
// the fades, the reveals, the grants and the saving, while Tap or a direct call to a button's
// method stands in for the player. The order matters: the builder must run before the first frame,
// because the start step reads its result. Tests change the shared mission before they call a
// mission builder.
class RewardScreenFlowTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_TRUE(LoadCartas::LoadAllCards());
    LoadCartas::initializeCards();
    SavedData::SaveInt("tutorialMenuActivated", 999);
    SavedData::SaveInt("tutorialActivated", 999);  // the extra openings are offered
    mission = std::make_shared<MissionConfigData>();
    mission->missionstring = "m1";
    mission->capitulo_id = 1;
    // With a money chance of 1 every slot without a forced card is money, so the flow tests do not
    // depend on the draw.
    mission->monedas = 1;
    mission->energyneeded = 2;
    // No scene has this name, so a retry can be checked by its log line without a mission
    // starting.
    mission->scene = "no_such_scene";
    MLoadMission::missionconfigData = mission;
  }
  void TearDown() override {
    MLoadMission::missionconfigData.reset();
    EngineTest::TearDown();
  }
  // The screen as a reward source makes it: from its template, before any builder.
  static CanvasUIRecompensa* Make(const std::string& invoker = "") {
    auto tmpl = engine::Resources::Load<engine::Template>(CanvasUIRecompensa::kTemplate);
    // A fatal assertion cannot stand in a function that returns a value, so this check reports the
    // failure without leaving.
    EXPECT_NE(tmpl, nullptr);
    auto* s = engine::Instantiate(tmpl->root())->GetComponent<CanvasUIRecompensa>();
    // Set after the creation step has run, so that step cannot rely on it. The steps that read it
    // come later.
    s->InvokerScene = invoker;
    return s;
  }
  // Widgets in layout order: index 0 is position 1. The list is empty until the first frame after
  // the builder.
  static std::vector<CartaUI*> Widgets(const CanvasUIRecompensa& s) {
    std::vector<CartaUI*> out;
    for (const auto& w : s.CartasSinMostrar) out.push_back(w.get());
    return out;
  }
  // False as well for a reference that is unset or whose object is gone, and for an object that is
  // active itself under a hidden parent.
  static bool Shown(const engine::Ref<engine::GameObject>& o) {
    return o && o.get()->activeInHierarchy();
  }
  // Gives 0 both for a card without a record and for a record without copies.
  static int Copies(int id) {
    const CombinedDataCards* r = LoadCartas::FindOwnedCard(LoadCartas::GetCardById(id));
    return r ? r->count : 0;
  }
  // Taps the widgets at the given 1-based positions, letting each reveal finish.
  void Tap(CanvasUIRecompensa& s, std::initializer_list<int> positions) {
    for (int p : positions) {
      Widgets(s)[size_t(p - 1)]->ForceOnPointerClick(1);
      Step(4);
    }
  }

  std::shared_ptr<MissionConfigData> mission;
};

TEST_F(RewardScreenFlowTest, TheBuilderRunsAfterTheCreationStepAndBeforeTheStartStep) {
  CanvasUIRecompensa* s = Make();
  // Created: stacked, its spacing scaled; not started: nothing laid out.
  ASSERT_EQ(CanvasUIRecompensa::stacked().size(), 1u);
  EXPECT_TRUE(s->CartasSinMostrar.empty());
  s->CreateSortedCardsFromClosedList(Pairs{{1, 3}, {991, 200}});
  // The builder only fills the list; the widgets wait for the start step.
  EXPECT_TRUE(s->CartasSinMostrar.empty());
  Step();
  EXPECT_EQ(s->CartasSinMostrar.size(), 2u);
  EXPECT_FALSE(Shown(s->buttoncontinue));
  // The card in the template is a model for the widgets and stays hidden itself.
  EXPECT_FALSE(s->CartaTemplate.get()->activeSelf());
}

TEST_F(RewardScreenFlowTest, FiveWidgetsSitTwoHundredApartAroundTheTemplate) {
  CanvasUIRecompensa* s = Make();
  // Read before the layout, as the centre from which the widgets' offsets are measured.
  const float x = s->CartaTemplate.get()->transform()->position().x;
  EXPECT_NEAR(s->distanceBetwennCards, 200, 0.1);  // 1334 x 750 is 16:9
  s->CreateSorterCardsFromMission(3, true, 1);
  Step();
  std::vector<float> xs;
  for (CartaUI* w : Widgets(*s)) xs.push_back(w->transform()->position().x - x);
  ASSERT_EQ(xs.size(), 5u);
  const float d = s->distanceBetwennCards;
  // Index 2 sits on the centre, so the offsets at a spacing of 200 are about -400, -200, 0, 200
  // and 400.
  for (size_t i = 0; i < 5; ++i) EXPECT_NEAR(xs[i], (float(i) - 2) * d, 0.01) << i;
}

TEST_F(RewardScreenFlowTest, ANarrowerScreenPullsTheCardsTogether) {
  // The size must change before the screen is made, because the spacing is scaled in the creation
  // step.
  engine::Screen::setSize(1024, 768);
  CanvasUIRecompensa* s = Make();
  // 4:3 is about 1.3333, which is 0.4453 below the reference ratio. Times 0.55 that takes off
  // 0.2449, so the spacing is 200 x 0.7551, about 151.
  EXPECT_NEAR(s->distanceBetwennCards, 200 * ((4.0f / 3 - 1.7786666f) * 0.55f + 1), 0.01);
  EXPECT_LT(s->distanceBetwennCards, 0.77f * 200);
}

TEST_F(RewardScreenFlowTest, TheChooseLineCountsTheFreePicksAndWhatIsLeft) {
  CanvasUIRecompensa* one = Make();
  one->CreateSortedCardsFromClosedList(Pairs{{1, 3}});
  CanvasUIRecompensa* two = Make();  // the first is no mission result but not started: it stays
  two->CreateSortedCardsFromClosedList(Pairs{{1, 3}, {2, 1}});
  Step();
  // One free pick takes the singular. The part with what is left appears only after a first pick,
  // and the line is hidden once none remains.
  EXPECT_EQ(one->eligecartastext.get()->text, "CHOOSE 1 CARD");
  EXPECT_EQ(two->eligecartastext.get()->text, "CHOOSE 2 CARDS");
  Tap(*two, {2});
  EXPECT_EQ(two->eligecartastext.get()->text, "CHOOSE 2 CARDS (1 LEFT)");
  Tap(*two, {1});
  EXPECT_FALSE(two->eligecartastext.get()->gameObject()->activeSelf());
}

TEST_F(RewardScreenFlowTest, TapsInAnyOrderRevealTheListInOrderAndGrantIt) {
  // The balance before the rewards. The test checks the difference, so it does not depend on what
  // a new player starts with.
  const int coins = Centinelas::monedas();
  CanvasUIRecompensa* s = Make();
  s->CreateSortedCardsFromClosedList(Pairs{{991, 300}, {1, 3}, {6, 2}});
  Step();
  Tap(*s, {3, 1, 2});
  const std::vector<CartaUI*> w = Widgets(*s);
  // The widget tapped first takes the first entry wherever it sits. The taps 3, 1, 2 therefore put
  // 991 on position 3, card 1 on position 1 and card 6 on position 2.
  EXPECT_EQ(w[2]->mycartadata->id, 991);
  EXPECT_EQ(w[0]->mycartadata->id, 1);
  EXPECT_EQ(w[1]->mycartadata->id, 6);
  EXPECT_TRUE(w[2]->isCardMoney);
  EXPECT_EQ(w[2]->reward_money, 300);
  EXPECT_EQ(Centinelas::monedas(), coins + 300);
  EXPECT_EQ(Copies(1), 3);
  EXPECT_EQ(Copies(6), 2);
  // Once the last free pick is granted nothing may stay pending, or the same cards would be given
  // again later.
  EXPECT_FALSE(RewardsHelper::ExistsPendingRewards());
  // A fourth tap takes nothing.
  w[0]->ForceOnPointerClick(1);
  Step(4);
  EXPECT_EQ(s->indexSorteCardsAccepted, 3);
}

TEST_F(RewardScreenFlowTest, ContinueShowsAFifthOfASecondAfterTheLastPickAndTheCardsAreSavedAfter) {
  CanvasUIRecompensa* s = Make();
  s->CreateSortedCardsFromClosedList(Pairs{{1, 3}, {2, 1}});
  Step();
  Tap(*s, {1});
  Widgets(*s)[1]->ForceOnPointerClick(1);
  // Read after the tap, so that only a save made in the following frames counts.
  const int savesBefore = SavedData::saveCounter();
  const float tapped = engine::Time::time();
  // A negative value means not seen yet; each event keeps the time of the first frame in which it
  // was noticed.
  float shownAt = -1, savedAt = -1;
  for (int f = 0; f < 40; ++f) {
    Step();
    if (shownAt < 0 && Shown(s->buttoncontinue)) shownAt = engine::Time::time() - tapped;
    if (savedAt < 0 && SavedData::saveCounter() > savesBefore)
      savedAt = engine::Time::time() - tapped;
  }
  // 0.05 s of the reveal, then 0.15 s and 0.25 s.
  EXPECT_NEAR(shownAt, 0.2, 1.5 * frameTime());
  // The button is expected at 0.05 + 0.15 = 0.2 s and the save at 0.05 + 0.25 = 0.3 s. Both are
  // noticed only at the end of a frame, hence the tolerance of one and a half frames.
  EXPECT_NEAR(savedAt, 0.3, 1.5 * frameTime());
  // The files hold the cards and no pending pair.
  SavedData::CleanPlayersData();
  LoadCartas::CleanPlayerCards();
  EXPECT_EQ(Copies(1), 3);
  EXPECT_EQ(Copies(2), 1);
  // The default of -1 tells a saved count of 0 from a key that was never written.
  EXPECT_EQ(SavedData::LoadInt("NUM_PENDING_REWARDS", -1), 0);
}

TEST_F(RewardScreenFlowTest, AnExtraOpeningForGoldChargesOnceAndHoldsContinueForTwoSeconds) {
  // Brings the balance to exactly 50 whatever the player started with.
  Centinelas::addgold(50 - Centinelas::gold());
  CanvasUIRecompensa* s = Make("CAMPAIGN");
  s->CreateSorterCardsFromMission(3, true, 1);
  Step();
  Tap(*s, {3, 1, 5});
  // The taps at positions 3, 1 and 5 as indices, so that widget 2 must hold entry 0, widget 0
  // entry 1 and widget 4 entry 2.
  const size_t order[] = {2, 0, 4};
  for (size_t i = 0; i < 3; ++i)
    EXPECT_EQ(Widgets(*s)[order[i]]->mycartadata, s->RandomSortedCards[i].card_info);
  RunFor(1.1);  // the offer takes presses from a second after it shows
  ASSERT_TRUE(Shown(s->buttoncontinue));
  CartaUI* extra = Widgets(*s)[1];
  ASSERT_TRUE(Shown(extra->openbygold_obj));
  EXPECT_EQ(extra->openbygold_price.get()->text, "1");
  extra->OpenByGold();
  // The second press comes before the reveal has run. It must neither charge again nor open
  // another card.
  extra->OpenByGold();
  Step(4);
  EXPECT_EQ(Centinelas::gold(), 50 - Centinelas::DEFAULT_OPEN_CARD_BYGOLD());
  // Three free picks used entries 0 to 2, so the paid card is entry 3.
  EXPECT_EQ(extra->mycartadata, s->RandomSortedCards[3].card_info);
  EXPECT_EQ(SavedData::LoadInt("num_veces_openbygold", 0), 1);
  // Continue cannot be pressed while the extra card is being shown; it works again after two
  // seconds.
  EXPECT_FALSE(s->btncontinue.get()->enabled());
  RunFor(2.1);
  EXPECT_TRUE(s->btncontinue.get()->enabled());
}

TEST_F(RewardScreenFlowTest, AFirstTimeMissionsScreenReportsItsFunnelAndAnExtraCardItsTransaction) {
  auto recording = std::make_shared<coverline::testing::RecordingMetrics>();
  Metricas::AddMetricsSystem(recording);
  mission->mission_id = 1;
  mission->IsFTUEMission = true;
  FTUEMissionData steps;
  steps.missionGachaShow_step = 30;
  // Three different step numbers, so the check further down shows which step was reported under
  // which name.
  steps.missionGachaFirstOpen_step = 31;
  steps.missionGachaLastOpen_step = 32;
  mission->FTUEData_ = steps;
  MissionTempData::Played = false;
  Centinelas::addgold(10);
  CanvasUIRecompensa* s = Make("CAMPAIGN");
  s->CreateSorterCardsFromMission(2, true, 1);
  Step();
  Tap(*s, {1, 2});
  // With two free picks the first tap is the first opening and the second the last one. The list
  // is compared before the extra opening, so it holds exactly these three in their order.
  EXPECT_EQ(recording->Landmarks(),
            (std::vector<std::string>{FTUEMissionData::BuildMissionGachaShowName(1) + ":30",
                                      FTUEMissionData::BuildMissionGachaFirstOpenName(1) + ":31",
                                      FTUEMissionData::BuildMissionGachaLastOpenName(1) + ":32"}));
  RunFor(1.1);
  Widgets(*s)[4]->OpenByGold();
  Step(4);
  const auto& events = recording->events;
  auto it = std::find_if(events.begin(), events.end(),
                         [](const MetricEvent& e) { return e.name == "PostCampaignTransaction"; });
  ASSERT_NE(it, events.end());
  EXPECT_EQ(std::get<std::string>(*it->Find("type")), "PURCHASE");
  EXPECT_EQ(std::get<std::string>(*it->Find("paidName")), "Gold");
  EXPECT_EQ(std::get<std::string>(*it->Find("paidType")), "PREMIUM");
  EXPECT_EQ(std::get<int>(*it->Find("paidQuantity")), 1);
  const SortedCards& third = s->RandomSortedCards[2];
  // Ids 991 to 999 are reported as a currency and others as an item. The money chance of 1 makes
  // this entry 991, so the currency field is the one read here.
  const bool currency = third.card_info->id >= 991 && third.card_info->id <= 999;
  EXPECT_EQ(std::get<std::string>(*it->Find(currency ? "currency0Name" : "item0Name")),
            third.card_info->name);
}

TEST_F(RewardScreenFlowTest, AWidgetLeftWithoutAnEntryIsNeitherRevealedNorOffered) {
  Centinelas::addgold(50);
  const int gold = Centinelas::gold();
  CanvasUIRecompensa* s = Make("CAMPAIGN");
  // The builder shows as many cards as there are stars but deals a single money entry, so two of
  // the three widgets can never receive a card.
  s->CreateSortedCardsFromSecondaryMission(3, true, 1);  // three widgets, one entry
  Step();
  ASSERT_EQ(s->totalstars, 1);
  Tap(*s, {2});
  RunFor(1.1);
  for (size_t i : {size_t(0), size_t(2)}) {
    CartaUI* w = Widgets(*s)[i];
    EXPECT_FALSE(Shown(w->openbygold_obj));
    // The button is hidden, so the method is called directly: the call itself must refuse, without
    // taking gold or counting a pick.
    w->OpenByGold();
    w->ForceOnPointerClick(1);
  }
  Step(4);
  EXPECT_EQ(Centinelas::gold(), gold);
  EXPECT_EQ(s->indexSorteCardsAccepted, 1);
  EXPECT_EQ(Widgets(*s)[0]->mycartadata, nullptr);
}

TEST_F(RewardScreenFlowTest, AnEpicCrateByParametersOffersGoldAtTenTimesAndNoVideo) {
  const std::vector<const DataCard*> list = {LoadCartas::GetCardById(1), LoadCartas::GetCardById(2),
                                             LoadCartas::GetCardById(3)};
  CanvasUIRecompensa* s = Make();
  // Three cards with one free pick from a crate of type 2, so two cards are left to offer after a
  // single tap.
  s->CreateSorterCardsFromCofre(3, 1, false, 2, &list, nullptr, nullptr,
                                CanvasUIRecompensa::origenCofre::MercadoNegro);
  Step();
  Tap(*s, {1});
  CartaUI* w = Widgets(*s)[1];
  EXPECT_TRUE(Shown(w->openbygold_obj));
  // The mission screen asks 1 gold for an extra card; this crate multiplies it by 10.
  EXPECT_EQ(w->openbygold_price.get()->text, "10");
  EXPECT_FALSE(Shown(w->buttonvideo));

  // A mission screen (multiplier 1) offers the video while videos are left today.
  CanvasUIRecompensa* m = Make("CAMPAIGN");
  m->CreateSorterCardsFromMission(1, true, 1);
  Step();
  Tap(*m, {1});
  EXPECT_TRUE(Shown(Widgets(*m)[1]->buttonvideo));
  SavedData::SaveInt("cardsvpdl", 0);
  // The offer was already up when the count of videos left was set to 0, so the widget has to
  // decide again before the button goes away.
  Widgets(*m)[2]->ShowVideoRequest();
  EXPECT_FALSE(Shown(Widgets(*m)[2]->buttonvideo));
}

TEST_F(RewardScreenFlowTest, AnExtraOpeningByVideoRevealsTheNextEntryAndSpendsOneVideo) {
  // The local ads service has a video ready and finishes it a frame after it shows.
  CanvasUIRecompensa* s = Make("CAMPAIGN");
  s->CreateSorterCardsFromMission(1, true, 1);
  Step();
  Tap(*s, {1});
  Widgets(*s)[3]->RequestVideo();
  Step(4);
  // One star used entry 0, so the video reveals entry 1 on the widget that asked for it.
  EXPECT_EQ(Widgets(*s)[3]->mycartadata, s->RandomSortedCards[1].card_info);
  // Nothing had been saved for today, so the count starts from the full daily number and ends one
  // below it.
  EXPECT_EQ(SavedData::LoadInt("cardsvpdl", 0), CartaUI::VIDEO_PER_DAY - 1);
}

// One row per kind of entry. Gold and VIP points are differences, while copies is the total in the
// collection afterwards. A character or weapon the player already has keeps its copies and pays
// gold besides: 3 copies of card 101 give 2 gold, 12 give 5, and one copy of weapon 201 gives 1.
// Card 105 is new and pays none.
struct GrantCase {
  const char* name;
  int id, count;
  int gold;       // gold given besides
  int vipPoints;  // VIP points given
  int copies;     // copies in the collection after
};
std::ostream& operator<<(std::ostream& os, const GrantCase& c) {
  return os << c.name;
}
class RewardGrantTest : public RewardScreenFlowTest,
                        public ::testing::WithParamInterface<GrantCase> {};

TEST_P(RewardGrantTest, EachKindOfEntryIsGrantedAsItsKindSays) {
  const GrantCase& c = GetParam();
  const int gold = Centinelas::gold(), vip = Centinelas::player_VIPPoints();
  CanvasUIRecompensa* s = Make();
  s->CreateSortedCardsFromClosedList(Pairs{{c.id, c.count}});
  Step();
  Tap(*s, {1});
  EXPECT_EQ(Centinelas::gold() - gold, c.gold);
  EXPECT_EQ(Centinelas::player_VIPPoints() - vip, c.vipPoints);
  EXPECT_EQ(Copies(c.id), c.copies);
  // The unlocked mark is set for every kind in the table, even for those that add no copy to the
  // collection.
  EXPECT_TRUE(SavedData::VAR_GET_BOOL_CARDUNLOCKED(c.id, false));
}

// Characters 1 to 4 need no copies: the player has them. Cards 101 and 201 are theirs.
INSTANTIATE_TEST_SUITE_P(Kinds, RewardGrantTest,
                         ::testing::Values(GrantCase{"DuplicateHeroOfThree", 101, 3, 2, 0, 3},
                                           GrantCase{"DuplicateHeroOfTwelve", 101, 12, 5, 0, 12},
                                           GrantCase{"DuplicateWeaponOfOne", 201, 1, 1, 0, 1},
                                           GrantCase{"NewHero", 105, 3, 0, 0, 3},
                                           GrantCase{"VipCard", 9912, 50, 0, 50, 50},
                                           GrantCase{"BoostCardGivesNothing", 9913, 1, 0, 0, 0},
                                           GrantCase{"GoldCard", 992, 7, 7, 0, 0},
                                           GrantCase{"SkillCard", 4, 5, 0, 0, 5}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RewardScreenFlowTest, ATimedPerkCardChargesItsPerk) {
  const DataCard* perk = LoadCartas::GetCardById(301);
  const std::string key = "perkvalue" + std::to_string(perk->perkability_id);
  // Starting from 1 instead of 0 shows that the reward adds to the stored charge and does not
  // overwrite it.
  SavedData::SaveFloat(key, 1);
  CanvasUIRecompensa* s = Make();
  s->CreateSortedCardsFromClosedList(Pairs{{301, 2}});
  Step();
  Tap(*s, {1});
  // The charge is applied once per copy, hence the factor 2.
  EXPECT_FLOAT_EQ(SavedData::LoadFloat(key, 0), 1 + 2 * perk->perkability_valueToApply);
  EXPECT_EQ(Copies(301), 2);
}

TEST_F(RewardScreenFlowTest, ANewRewardScreenClosesAnEarlierOneButNotAMissionResult) {
  CanvasUIRecompensa* result = Make("CAMPAIGN");
  result->CreateSorterCardsFromMission(1, true, 1);
  CanvasUIRecompensa* pack = Make("PACK");
  pack->CreateSortedCardsFromClosedList(Pairs{{1, 1}});
  // The frame starts both screens. Without it the pack would count as not started, and the next
  // screen would leave it open.
  Step();
  // A higher camera depth draws the new screen over the mission result that stays open below.
  EXPECT_EQ(pack->Cameraui.get()->depth, result->Cameraui.get()->depth + 1);
  // References that turn false when their object is destroyed; the plain pointer to the pack must
  // not be used after the third screen has closed it.
  engine::Ref<CanvasUIRecompensa> first(result), second(pack);
  CanvasUIRecompensa* third = Make("PACK");
  third->CreateSortedCardsFromClosedList(Pairs{{2, 1}});
  Step();
  EXPECT_TRUE(first);
  EXPECT_FALSE(second);
  // The mission result and the third screen remain; the closed pack has left the stack.
  EXPECT_EQ(CanvasUIRecompensa::stacked().size(), 2u);
}

TEST_F(RewardScreenFlowTest, ACrateOpensFromItsClipEventsBeforeTheCardsShow) {
  auto data = engine::Resources::Load<CratesData>(CratesData::kAsset);
  ASSERT_NE(data, nullptr);
  CanvasUIRecompensa* s = Make("CRATE");
  s->CreateSorterCardsFromCofre(data.get(), 0, false);
  Step();
  engine::GameObject* crate = s->cofreInstantiated.get();
  ASSERT_NE(crate, nullptr);
  auto* events = crate->GetComponentInChildren<cofreopenEvent>();
  ASSERT_NE(events, nullptr);
  EXPECT_EQ(events->uirecompensa.get(), s);
  // The cards share one parent, which stays hidden until the crate is open.
  engine::GameObject* cards = s->CartaTemplate.get()->transform()->parent()->gameObject();
  EXPECT_FALSE(cards->activeSelf());
  Step(2);
  EXPECT_TRUE(events->tembleque);
  RunFor(0.6);  // the trigger after 0.5 s, the opening starts
  EXPECT_FALSE(events->tembleque);
  EXPECT_TRUE(events->animationStart.get()->activeSelf());
  // By now about 1.4 s have passed since the start: the crate reports itself open, and the cards
  // appear while it is still there with its flash.
  RunFor(0.8);
  EXPECT_TRUE(LogContains("Cofre Abierto"));
  EXPECT_TRUE(cards->activeSelf());
  EXPECT_TRUE(events->effectflashobj.get()->activeSelf());
  RunFor(1.0);
  EXPECT_TRUE(events->animationOut.get()->activeSelf());
  // The crate is switched off only after its closing animation has begun, about a second after the
  // cards came up.
  EXPECT_FALSE(crate->activeSelf());
}

TEST_F(RewardScreenFlowTest, ContinueElsewhereClosesTheScreen) {
  CanvasUIRecompensa* s = Make("PACK");
  s->CreateSortedCardsFromClosedList(Pairs{{1, 1}});
  Step();
  Tap(*s, {1});
  // Continue appears about 0.2 s after the last tap, so the wait must be longer than that before
  // the click.
  RunFor(0.3);
  // The click goes through the event system by the object's path, so it also checks that the
  // template connects the button to the screen.
  ASSERT_TRUE(engine::EventSystem::Click("CanvasUIRecompensa(Clone)/Panel/Continue"));
  Step();
  EXPECT_EQ(engine::FindObjectOfType<CanvasUIRecompensa>(), nullptr);
}

// One row per route. The mission flag chooses the builder and the way out, and the intro is the
// name of the object expected to open first.
struct UnlockCase {
  const char* name;
  std::string invoker;
  bool mission;
  int card;
  const char* intro;
};
std::ostream& operator<<(std::ostream& os, const UnlockCase& c) {
  return os << c.name;
}
class UnlockChainTest : public RewardScreenFlowTest,
                        public ::testing::WithParamInterface<UnlockCase> {};

TEST_P(UnlockChainTest, ContinueFirstShowsTheUnlockOfEachNewCharacterOrWeapon) {
  const UnlockCase& c = GetParam();
  CanvasUIRecompensa* s = Make(c.invoker);
  if (c.mission) {
    // The only free pick is taken by the forced card, so the single tap below grants exactly the
    // card under test.
    mission->cards_forzadas_firsttime = {c.card};
    mission->cards_forzadas_firsttime_count = {10};
    s->CreateSorterCardsFromMission(1, true, 1);
  } else {
    s->CreateSortedCardsFromClosedList(Pairs{{c.card, 10}});
  }
  Step();
  Tap(*s, {1});
  // The new character or weapon has to be noted in the screen's list before continue is pressed,
  // since that list drives the chain.
  RunFor(0.3);
  ASSERT_EQ(s->newCharacterWeaponUnlocked.size(), 1u);
  s->PressContinue();
  s->PressContinue();  // a second press while the unlock screen opens is ignored
  Step();
  EXPECT_EQ(engine::GameObject::Find(std::string(c.intro) + "(Clone)") != nullptr, true);
  // The flag is required only on the pack route; a mission row passes with either value.
  EXPECT_TRUE(Centinelas::hasNewCharacterOrWeapon || c.mission);
  // Taken while the screen is alive, so the end of the test can tell that it was destroyed.
  engine::Ref<CanvasUIRecompensa> screen(s);
  RunFor(1.3);
  // The unlock's detail screen shows the card with select and continue; its continue lets the
  // chain go on: the route runs (a pack's screen closes, a mission's fades out to the map).
  CanvasUINuevoPersonaje* detail = engine::FindObjectOfType<CanvasUINuevoPersonaje>();
  ASSERT_NE(detail, nullptr);
  EXPECT_EQ(detail->cartalinked, LoadCartas::GetCardById(c.card));
  EXPECT_TRUE(detail->btn_select_obj->activeSelf());
  EXPECT_TRUE(detail->btn_continue->activeSelf());
  ASSERT_TRUE(screen);
  // The entry has left the list by the time its detail screen is up, so closing that screen finds
  // nothing more to show and goes on to the route.
  EXPECT_TRUE(screen.get()->newCharacterWeaponUnlocked.empty());
  detail->CloseThisWindow();
  Step();
  if (c.mission) {
    // The fade out takes several frames before the map loads. The loop waits for the scene and
    // gives up after 120 frames, so a route that never runs fails instead of hanging.
    for (int i = 0; i < 120 && engine::SceneManager::GetActiveScene()->name() != "missions"; ++i)
      Step();
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "missions");
  }
  EXPECT_FALSE(screen);
  EXPECT_EQ(engine::FindObjectOfType<CanvasUINuevoPersonaje>(), nullptr);
  EXPECT_EQ(engine::GameObject::Find(std::string(c.intro) + "(Clone)"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Routes, UnlockChainTest,
    ::testing::Values(UnlockCase{"PackCharacter", "PACK", false, 105, "CanvasUINuevoPersonaje"},
                      UnlockCase{"PackWeapon", "PACK", false, 205, "CanvasUINewWeapon"},
                      UnlockCase{"MissionWeaponShowsTheCharacterScreen", "CAMPAIGN", true, 205,
                                 "CanvasUINuevoPersonaje"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RewardScreenFlowTest, RetryPaysTheMissionsEnergyAndReloadsItAQuarterSecondLater) {
  CanvasUIRecompensa* s = Make("CAMPAIGN");
  // Set before the first frame, so the screen knows of the retry offer when it starts.
  s->showretry_onrecompensa = true;
  s->CreateSorterCardsFromMission(1, false, 1);
  Step();
  Tap(*s, {1});
  RunFor(0.3);
  EXPECT_TRUE(Shown(s->btn_retrybutton));
  // Retry takes the place of continue; the two are not offered together.
  EXPECT_FALSE(Shown(s->buttoncontinue));
  EXPECT_EQ(s->retryenergytext.get()->text, "2");
  // 1 is less than the mission's cost of 2, so the retry is refused and nothing is taken.
  Centinelas::setplayer_energy(1);
  s->retry_mission();
  EXPECT_TRUE(LogContains("no tienes sufiente energia!"));
  EXPECT_EQ(Centinelas::player_energy(), 1);
  Centinelas::setplayer_energy(5);
  s->RetryMission();
  EXPECT_FALSE(s->retrybutton.get()->enabled());
  // The energy is paid at the press, 5 - 2 = 3, while the reload follows a quarter of a second
  // later. The button is disabled in between, so a second press cannot pay again.
  EXPECT_EQ(Centinelas::player_energy(), 3);
  RunFor(0.3);
  EXPECT_EQ(Centinelas::mission_load, "m1");
  EXPECT_TRUE(LoadCartas::forzarEmpezarSinCartas);
  EXPECT_EQ(CountLog("Loading scene: no_such_scene"), 1u);
  // This flag is static and the fixture's TearDown does not reset it, so it is lowered here to
  // keep it from the next test.
  LoadCartas::forzarEmpezarSinCartas = false;
}

TEST_F(RewardScreenFlowTest, TheScreenFadesInAfterItsDelayAndAMissionContinueFadesItOut) {
  CanvasUIRecompensa* s = Make("CAMPAIGN");
  s->CreateSorterCardsFromMission(1, false, 1);
  Step();
  engine::CanvasGroup* group = s->mycanvas.get();
  RunFor(0.4);
  // After 0.4 s the fade has not begun, and 1.5 s later it is complete.
  EXPECT_FLOAT_EQ(group->alpha, 0);
  RunFor(1.5);
  EXPECT_FLOAT_EQ(group->alpha, 1);
  s->continue_playing();  // not completed, no mission in play: only the fade out
  // The mark is set at once, but the object lives on until its fade out ends.
  EXPECT_TRUE(s->HasDestroy);
  RunFor(1.5);
  EXPECT_EQ(engine::FindObjectOfType<CanvasUIRecompensa>(), nullptr);
}

TEST_F(RewardScreenFlowTest, AContinueVideoGoesOnOnlyWhenWatchedToItsEndAndLowersThePopUpFlag) {
  // The three results run in one test, each with its own screen, flag list and video source. The
  // trace adds the result to any failure message.
  for (int result :
       {IRewardedVideos::kFinished, IRewardedVideos::kSkipped, IRewardedVideos::kFailed}) {
    SCOPED_TRACE(result);
    std::vector<bool> flags;
    upperBarServices().setNativePopupOnForeground = [&flags](bool on) { flags.push_back(on); };
    coverline::testing::FakeVideos videos;
    videos.result = result;
    CanvasUIRecompensa* s = Make("CAMPAIGN");
    s->CreateSorterCardsFromMission(1, false, 1);
    Step();
    s->StartRoutine(s->requestVideoCoroutineOrbisAds(videos));
    // Starting the routine runs it up to its first wait, so the flag is raised before a frame has
    // passed.
    EXPECT_EQ(flags, std::vector<bool>{true});
    Step(2);
    EXPECT_EQ(videos.shown, 1);
    // Only a video watched to its end starts the way out.
    EXPECT_EQ(s->HasDestroy, result == IRewardedVideos::kFinished);
    if (result != IRewardedVideos::kFinished) EXPECT_FALSE(s->btncontinue.get()->enabled());
    // The flag is lowered for every result, so a skipped or failed video does not leave it raised.
    EXPECT_EQ(flags, (std::vector<bool>{true, false}));
    // The hook refers to the local list of flags, so it is removed before that list goes out of
    // scope at the end of the turn.
    upperBarServices().setNativePopupOnForeground = nullptr;
    // Gives the finished result time to fade out and be destroyed before the next screen is made.
    RunFor(1.5);
  }
}

}  // namespace
