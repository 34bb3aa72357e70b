// The card widget from its content templates: the refresh over card kinds and rarities, the
// reward counters on real time, and the opening on a reward screen with its gold and video
// offers and the daily video allowance.

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/app_exit_manager.h"
#include "core/cards/data_card.h"
#include "core/cards/load_cartas.h"
#include "core/centinelas.h"
#include "core/load_language.h"
#include "core/saved_data.h"
#include "core/texture_sprite_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/platform/date_time.h"
#include "engine/platform/device_clock.h"
#include "engine/resources/resources.h"
#include "engine/resources/text_asset.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/template_asset.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "meta/cards/card_open_events.h"
#include "meta/cards/carta_ui.h"
#include "meta/cards/tests/card_screen_fakes.h"
#include "platform/ads/video_ads_client.h"
#include "tests/support/engine_fixture.h"
#include "ui/upper_bar/canvas_ui_upper.h"

namespace {

using coverline::testing::FakeRewardScreen;
using Colour = Centinelas::enumcolores;

// Widgets come from the real content templates and cards from the content's tables, so the ids and
// prices in the tests are those of the content.
class CartaUITest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_TRUE(LoadLanguage::setLanguage("en"));
    // Both the daily videos and the upgrade countdown read this clock, so a fixed start keeps them
    // the same on every run.
    engine::DeviceClock::SetUtcNow(
        engine::DateTime(2024, 5, 10, 9, 0, 0, engine::DateTimeKind::Utc));
    ASSERT_NE(LoadCartas::initializeCards(), LoadCartas::kUnreadable);
  }
  // A widget of a content template, started.
  CartaUI* Widget(const char* form) {
    auto tmpl =
        engine::Resources::Load<engine::Template>(std::string("CentinelasPrefabs/Cards/") + form);
    EXPECT_TRUE(tmpl);
    if (!tmpl) return nullptr;
    // The widget gets a canvas of its own as parent. The step afterwards runs its start, so the
    // caller receives a widget that is ready to be refreshed. A missing template gives null after
    // a failed expectation.
    engine::GameObject* canvas = engine::GameObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    CartaUI* widget =
        engine::Instantiate(tmpl->root(), canvas->transform())->GetComponent<CartaUI>();
    Step();
    return widget;
  }
  // The tests make the screen before the widget, so that it is already in the scene when the
  // widget starts.
  FakeRewardScreen* Screen() {
    auto* screen = engine::GameObject::Create("Rewards")->AddComponent<FakeRewardScreen>();
    return screen;
  }
  static const DataCard* Card(int id) { return LoadCartas::GetCardById(id); }
  static bool Shown(const engine::Ref<engine::GameObject>& o) { return o && o->activeSelf(); }
  static std::string Text(const engine::Ref<engine::Text>& t) { return t ? t->text : "<none>"; }
  static engine::Color Palette(Colour c, int alpha = 255) { return Centinelas::palette(c, alpha); }
};

// --- the refresh ---------------------------------------------------------------------------

TEST_F(CartaUITest, APerkCardIsATokenWithAGreenCopiesBadgeAndNoLevelOrUpgradeState) {
  // With this key saved, upgrades can be shown at all; without it, the missing upgrade mark below
  // would say nothing about perk cards.
  SavedData::SaveInt("mission_4_obj_0", 1);
  CartaUI* w = Widget("CartaUIList");
  ASSERT_NE(w, nullptr);
  w->UpdateCarta(Card(301), true, 2);
  EXPECT_TRUE(w->isCardPerks);
  EXPECT_EQ(Text(w->name_text), "");
  EXPECT_EQ(Text(w->vnamemoneytext), "x");
  EXPECT_EQ(w->name_text->fontSize, 70);
  EXPECT_EQ(w->name_text->resizeTextMaxSize, 70);
  EXPECT_FALSE(Shown(w->vshort));
  EXPECT_FALSE(Shown(w->vnamemoney));
  EXPECT_FALSE(w->card_obj_front_image->gameObject()->activeSelf());
  ASSERT_TRUE(Shown(w->variascartasobj));
  EXPECT_EQ(Text(w->variascartas_numtext), "x2");
  EXPECT_EQ(w->variascartas_bg->color, Palette(Colour::verde_claro, 245));
  EXPECT_EQ(Text(w->nivel_carta_text), "1") << "a token shows no level";
  EXPECT_FALSE(Shown(w->upgradeAvailable));
  // A later refresh of another card keeps the perk flag until the widget is cleared.
  w->UpdateCarta(Card(1), false);
  EXPECT_TRUE(w->isCardPerks);
  w->ClearData();
  EXPECT_FALSE(w->isCardPerks);
  EXPECT_FALSE(Shown(w->variascartasobj));
}

struct CurrencyCase {
  const char* name;
  int card;
  int amount;
  const char* nameText;
  const char* amountText;
  Colour amountColour;
  // When `badge` is false no badge is shown and `badgeColour` is not looked at; the white in those
  // rows only fills the field.
  bool badge;
  Colour badgeColour;
};
// GoogleTest prints a parameter through this operator; without it a failed case would be shown as
// raw bytes.
std::ostream& operator<<(std::ostream& os, const CurrencyCase& c) {
  return os << c.name;
}
class CartaUICurrencyTest : public CartaUITest,
                            public ::testing::WithParamInterface<CurrencyCase> {};

TEST_P(CartaUICurrencyTest, ACurrencyCardShowsItsAmountInItsColour) {
  const CurrencyCase& c = GetParam();
  CartaUI* w = Widget("CartaUIToken");
  ASSERT_NE(w, nullptr);
  const DataCard* card = Card(c.card);
  ASSERT_NE(card, nullptr);
  // The flag and the amount that fit the card's rarity are set first, so that UpdateCarta finds
  // them when it chooses the texts.
  switch (card->rareza) {
    case DataCard::_tiposrareza::money:
      w->isCardMoney = true, w->reward_money = c.amount;
      break;
    case DataCard::_tiposrareza::gold:
      w->isCardGold = true, w->reward_gold = c.amount;
      break;
    case DataCard::_tiposrareza::cups:
      w->isCardCups = true, w->reward_cups = c.amount;
      break;
    case DataCard::_tiposrareza::energy:
      w->isCardEnergy = true, w->reward_energy = c.amount;
      break;
    case DataCard::_tiposrareza::eventtickets:
      w->isCardEventTickets = true, w->reward_eventtickets = c.amount;
      break;
    default:
      // FAIL also returns from the test, so a card of a kind not handled here never reaches the
      // refresh with no flag set.
      FAIL() << "no case for card " << c.card;
  }
  w->UpdateCarta(card, false, c.amount);
  EXPECT_EQ(Text(w->name_text), c.nameText);
  EXPECT_EQ(Text(w->vnamemoneytext), c.amountText);
  EXPECT_EQ(w->vnamemoneytext->color, Palette(c.amountColour));
  EXPECT_EQ(Shown(w->variascartasobj), c.badge);
  // The badge's 245 is its alpha, so the colour is compared together with its slight transparency.
  if (c.badge) EXPECT_EQ(w->variascartas_bg->color, Palette(c.badgeColour, 245));
  EXPECT_FALSE(Shown(w->vshort));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, CartaUICurrencyTest,
    ::testing::Values(
        CurrencyCase{"Money", 991, 150, "150", "150", Colour::verde, false, Colour::blanco},
        CurrencyCase{"Gold", 992, 7, "7", "7", Colour::amarillo, false, Colour::blanco},
        CurrencyCase{"Cups", 993, 20, "20", "20", Colour::azul_claro, false, Colour::blanco},
        // Energy and tickets keep the template's amount colour; their badge says the count.
        CurrencyCase{"Energy", 9910, 3, "", "x", Colour::blanco, true, Colour::azul},
        CurrencyCase{"EventTickets", 9917, 2, "", "x", Colour::blanco, true, Colour::verde_claro}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CartaUITest, ACardThePlayerNeverHeldShowsTheHiddenFaceOnAList) {
  CartaUI* w = Widget("CartaUIList");
  ASSERT_NE(w, nullptr);
  w->UpdateCarta(Card(2), true);
  EXPECT_EQ(Text(w->name_text), "");
  // The rarity's colour is set even though the name is empty, and it stays the same once the card
  // is held.
  EXPECT_EQ(w->name_text->color, Palette(Colour::azul));
  EXPECT_TRUE(Shown(w->obj_incaseHidden));
  EXPECT_FLOAT_EQ(w->mycanvasgroup->alpha, 0.7f);
  auto hidden = engine::Resources::Load<engine::TextAsset>(CartaUI::kHiddenFace);
  ASSERT_TRUE(hidden);
  EXPECT_EQ(w->card_obj_front_image->activeSprite(),
            TextureSpriteManager::GetSpriteFromAsset(hidden, 323, 462).get());
  // Once held, the same widget shows the card's own face and name.
  LoadCartas::AddSpecificCard(Card(2), 1);
  // The same widget is refreshed, which shows that the hidden face and the empty name do not stick
  // after the first copy arrives.
  w->UpdateCarta(Card(2), true);
  EXPECT_EQ(Text(w->name_text), LoadLanguage::gettext(Card(2)->name));
  EXPECT_EQ(w->name_text->color, Palette(Colour::azul));
  auto face = Card(2)->card_jpg_texture_delayed.LoadAsset<engine::TextAsset>();
  ASSERT_TRUE(face);
  EXPECT_EQ(w->card_obj_front_image->activeSprite(),
            TextureSpriteManager::GetSpriteFromAsset(face, 323, 462).get());
  EXPECT_TRUE(w->card_obj_front_image->gameObject()->activeSelf());
}

struct BadgeCase {
  const char* name;
  int card;
  Colour text;
  // The text's alpha differs by rarity, 255 or 200, while the background is opaque and the glow
  // has 128 in every case.
  int textAlpha;
  Colour background, glow;
};
std::ostream& operator<<(std::ostream& os, const BadgeCase& c) {
  return os << c.name;
}
class CartaUIBadgeTest : public CartaUITest, public ::testing::WithParamInterface<BadgeCase> {};

TEST_P(CartaUIBadgeTest, ACardNotYetUnlockedWearsTheNewBadgeInItsRaritysColours) {
  const BadgeCase& c = GetParam();
  CartaUI* w = Widget("CartaUIReward");
  ASSERT_NE(w, nullptr);
  w->UpdateCarta(Card(c.card), false);
  ASSERT_TRUE(w->newcard_alpha->gameObject()->activeSelf());
  EXPECT_EQ(w->newcard_text->color, Palette(c.text, c.textAlpha));
  EXPECT_EQ(w->newcard_bgimage->color, Palette(c.background));
  EXPECT_EQ(w->newcard_fximage->color, Palette(c.glow, 128));
}

INSTANTIATE_TEST_SUITE_P(
    Rarities, CartaUIBadgeTest,
    ::testing::Values(
        BadgeCase{"Grey", 1, Colour::negro, 255, Colour::gris, Colour::gris},
        BadgeCase{"Blue", 2, Colour::azul_claro, 255, Colour::azul, Colour::azul_claro},
        BadgeCase{"Golden", 3, Colour::negro, 200, Colour::amarillo, Colour::amarillo},
        BadgeCase{"Purple", 4, Colour::negro, 200, Colour::morado, Colour::morado_claro}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CartaUITest, AnUnlockedCardShowsNoNewBadge) {
  // The badge follows this saved mark and not the collection: the card has no copies here and
  // still shows none.
  SavedData::VAR_SET_BOOL_CARDUNLOCKED(1, true);
  CartaUI* w = Widget("CartaUIReward");
  w->UpdateCarta(Card(1), false);
  EXPECT_FALSE(w->newcard_alpha->gameObject()->activeSelf());
}

TEST_F(CartaUITest, ACardIsUpgradableOnlyOnceTheTeamScreenIsOpenWhateverItsCopies) {
  // Five copies against the two needed would be enough at any time, so only the saved key below
  // makes the difference between the two refreshes.
  LoadCartas::AddSpecificCard(Card(1), 5);  // level 0 needs 2
  CartaUI* w = Widget("CartaUIList");
  w->UpdateCarta(Card(1), true);
  EXPECT_FALSE(w->isupgradeAvailable);
  EXPECT_FALSE(Shown(w->upgradeAvailable));
  // The copies' progress and the upgrade mark take turns: the progress has alpha 1 while no
  // upgrade is offered and 0 once it is.
  EXPECT_FLOAT_EQ(w->canvasgroup_progresocards->alpha, 1);
  EXPECT_TRUE(Shown(w->btnDetailmissions));
  EXPECT_EQ(Text(w->num_cartas_text), "5/2");
  EXPECT_EQ(Text(w->nivel_carta_text), "1");

  SavedData::SaveInt("mission_4_obj_0", 1);
  w->UpdateCarta(Card(1), true);
  EXPECT_TRUE(w->isupgradeAvailable);
  EXPECT_TRUE(Shown(w->upgradeAvailable));
  EXPECT_FLOAT_EQ(w->canvasgroup_progresocards->alpha, 0);
  EXPECT_FALSE(Shown(w->btnDetailmissions));
  EXPECT_EQ(Text(w->perkorteamtext), "SKILL");
}

TEST_F(CartaUITest, OnARewardScreenAnUpgradableCardWaitsForTheScreenToShowItsMark) {
  SavedData::SaveInt("mission_4_obj_0", 1);
  LoadCartas::AddSpecificCard(Card(1), 5);
  Screen();
  CartaUI* w = Widget("CartaUIReward");
  ASSERT_TRUE(w->RewardsUI);
  w->UpdateCarta(Card(1), false, 3);
  // The state is known right after the refresh, but its mark waits until
  // AvailableToPressToUpgradeNow is called, so the two are checked apart.
  EXPECT_TRUE(w->isupgradeAvailable);
  EXPECT_FALSE(Shown(w->upgradeAvailable));
  w->AvailableToPressToUpgradeNow();
  EXPECT_TRUE(Shown(w->upgradeAvailable));
}

TEST_F(CartaUITest, ANewCardIsAnnouncedOnceOnRewardScreens) {
  LoadCartas::AddSpecificCard(Card(3), 1);
  LoadCartas::AddSpecificCard(Card(1), 1);
  Screen();
  CartaUI* first = Widget("CartaUIReward");
  first->UpdateCarta(Card(1), false, 1);
  EXPECT_TRUE(Shown(first->newCardUnlock));
  EXPECT_EQ(Text(first->newcardunlocktext), "NEW CARD!");
  // A second widget shows the same card without the announcement, so what was announced is
  // remembered outside the widget.
  CartaUI* second = Widget("CartaUIReward");
  second->UpdateCarta(Card(1), false, 1);
  EXPECT_FALSE(Shown(second->newCardUnlock));
  // A perk card is never announced.
  LoadCartas::AddSpecificCard(Card(301), 1);
  CartaUI* perk = Widget("CartaUIReward");
  perk->UpdateCarta(Card(301), false, 1);
  EXPECT_FALSE(Shown(perk->newCardUnlock));
}

// --- the counters --------------------------------------------------------------------------

TEST_F(CartaUITest, TheCopiesCountUpAfterTheOpeningInStepsOfOne) {
  LoadCartas::AddSpecificCard(Card(1), 3);  // level 0: 3 held, 2 needed
  Screen();
  CartaUI* w = Widget("CartaUIReward");
  // The label starts from what was held before the reward: 3 held less the 3 just won is 0.
  w->UpdateCarta(Card(1), false, 3);
  EXPECT_EQ(Text(w->num_cartas_text), "0/2");
  RunFor(2.3);
  EXPECT_EQ(Text(w->num_cartas_text), "0/2");
  // The counting begins between 2.3 and 2.4 seconds after the refresh, so the first step falls
  // into this short run.
  RunFor(0.1);
  EXPECT_EQ(Text(w->num_cartas_text), "1/2");
  RunFor(0.3);
  // The count goes on past the two copies needed, because it ends at the number held.
  EXPECT_EQ(Text(w->num_cartas_text), "3/2");
}

// The values a label showed frame by frame, each kept once while it holds, with the time it
// first showed.
struct Shown_ {
  std::string text;
  double at;
};
// Runs the frames itself and notes each change of the label, with the time since the call. The
// text is read before the frame is stepped, so the first entry is what the label showed at time 0.
std::vector<Shown_> Watch(coverline::testing::EngineTest& test, const engine::Text& label,
                          double seconds, double dt) {
  std::vector<Shown_> seen;
  for (double t = 0; t < seconds; t += dt) {
    // Only a change adds an entry, so a pause appears as a longer gap between two times and not as
    // repeated values.
    if (seen.empty() || seen.back().text != label.text) seen.push_back({label.text, t});
    engine::Runtime::StepFrames(1, dt);
  }
  (void)test;
  return seen;
}

TEST_F(CartaUITest, ADoubledMoneyRewardCountsToHalfPausesASecondAndGoesOnToAll) {
  Screen();
  CartaUI* w = Widget("CartaUIReward");
  w->isCardMoney = true;
  // 30 halves to 15, so the counter should rest there and then go on from 16.
  w->reward_money = 30;
  w->UpdateCarta(Card(991), false, 30, true, false);
  // Frames of 1/120 of a second are much shorter than a counting step of about 0.05, so no value
  // can pass between two looks.
  const std::vector<Shown_> seen = Watch(*this, *w->vnamemoneytext, 4.5, 1.0 / 120);
  std::vector<std::string> values;
  for (const Shown_& s : seen) values.push_back(s.text);
  // The list starts with the empty label shown before the counting and then has every number from
  // 1 to 30; a skipped or repeated one makes the comparison fail.
  std::vector<std::string> expected{""};
  for (int i = 1; i <= 30; ++i) expected.push_back(std::to_string(i));
  EXPECT_EQ(values, expected);
  // A value that never appeared gives -1, which fails the time checks instead of stopping the
  // test.
  auto at = [&](const char* v) {
    for (const Shown_& s : seen)
      if (s.text == v) return s.at;
    return -1.0;
  };
  EXPECT_NEAR(at("1"), 1.5, 0.02);
  // The gap is the pause of one second plus the usual step of 0.05 between two numbers.
  EXPECT_NEAR(at("16") - at("15"), 1.05, 0.03) << "the pause at half";
  EXPECT_TRUE(Shown(w->hardrewardobj));
}

TEST_F(CartaUITest, APremiumMoneyRewardShowsTheBaseAndCountsUpToTheWhole) {
  Screen();
  CartaUI* w = Widget("CartaUIReward");
  w->isCardMoney = true;
  // The whole reward is 150 and the label starts at 100, so the premium part counted up afterwards
  // is the remaining 50.
  w->reward_money = 150;
  w->UpdateCarta(Card(991), false, 150, false, true);
  EXPECT_EQ(Text(w->vnamemoneytext), "100");
  // The base amount holds for at least 2.4 seconds, is moving by 2.7 and has reached the whole by
  // 3.2.
  RunFor(2.4);
  EXPECT_EQ(Text(w->vnamemoneytext), "100");
  RunFor(0.3);
  EXPECT_NE(Text(w->vnamemoneytext), "100");
  RunFor(0.5);
  EXPECT_EQ(Text(w->vnamemoneytext), "150");
  EXPECT_EQ(Text(w->name_text), "150");
}

// --- the opening ---------------------------------------------------------------------------

TEST_F(CartaUITest, APickIsAcceptedOnceAndRevealedASecondLater) {
  LoadCartas::AddSpecificCard(Card(2), 1);
  FakeRewardScreen* screen = Screen();
  screen->deal = Card(2);
  CartaUI* w = Widget("CartaUIReward");
  // The click looks objects up by path, so the widget and its parent canvas are named to make
  // "Rewards/Card" exist.
  w->gameObject()->setName("Card");
  w->transform()->parent()->gameObject()->setName("Rewards");
  ASSERT_TRUE(engine::EventSystem::Click("Rewards/Card"));
  EXPECT_EQ(screen->calls, (std::vector<std::string>{"SelectCard", "GetSortedCard"}));
  EXPECT_TRUE(w->iscardacepted);
  EXPECT_EQ(w->mycartadata, Card(2));
  // The screen is asked again, since the card is not revealed yet, and accepts it again. The
  // widget must then not fetch its contents a second time, so only SelectCard is added.
  ASSERT_TRUE(engine::EventSystem::Click("Rewards/Card"));
  EXPECT_EQ(screen->calls, (std::vector<std::string>{"SelectCard", "GetSortedCard", "SelectCard"}))
      << "a second acceptance does nothing";
  // Just over half a second in, the opening's effects are there but the card still counts as
  // active; the next half second brings the reveal.
  RunFor(0.55);
  EXPECT_TRUE(engine::GameObject::Find("Rewards/Card/Container/Sparks1")) << "the opening's events";
  EXPECT_TRUE(w->isActiva);
  RunFor(0.5);
  EXPECT_FALSE(w->isActiva);
  EXPECT_TRUE(Shown(w->perkorteamobj));
  EXPECT_EQ(Text(w->perkorteamtext), "SKILL");
  EXPECT_TRUE(Shown(w->borde_card_skill));
  EXPECT_EQ(w->perkorteambg->color, Palette(Colour::azul));
  EXPECT_FALSE(w->tembleque) << "the last event stops the shake";
  // Revealed, a tap no longer asks the screen.
  ASSERT_TRUE(engine::EventSystem::Click("Rewards/Card"));
  // The count stays at three: after the reveal the click reaches the widget but no longer the
  // screen.
  EXPECT_EQ(screen->calls.size(), 3u);
}

class CartaUIOfferTest : public CartaUITest {
 protected:
  void SetUp() override {
    CartaUITest::SetUp();
    // A value past the first lessons lets the offers appear; with 1 they are blocked, as a later
    // test shows.
    SavedData::SaveInt("tutorialActivated", 999);
    screen = Screen();
    bar = CanvasUIUpper::FindOrCreate();
    ASSERT_NE(bar, nullptr);
    // The widget reaches the upper bar through the screen, so the screen is given the bar before
    // the widget is made.
    screen->bar = bar;
    screen->deal = Card(1);
    widget = Widget("CartaUIReward");
  }
  FakeRewardScreen* screen = nullptr;
  CanvasUIUpper* bar = nullptr;
  CartaUI* widget = nullptr;
};

TEST_F(CartaUIOfferTest, TheGoldOfferWaitsASecondThenOpensTheCardOnceForItsPrice) {
  Centinelas::addgold(10);
  widget->ShowOpenByGold();
  EXPECT_TRUE(Shown(widget->openbygold_obj));
  EXPECT_EQ(Text(widget->openbygold_price), "1");
  // No time has passed since the offer appeared, so the press is dropped and neither the screen
  // nor the gold is touched.
  widget->OpenByGold();
  EXPECT_TRUE(screen->calls.empty()) << "a press within a second of the offer is ignored";
  RunFor(1.05);
  widget->OpenByGold();
  EXPECT_EQ(screen->calls, (std::vector<std::string>{"OpenByGold", "GetSortedCard"}));
  // The price is 1 at the screen's multiplier of 1, which leaves 9 of the 10.
  EXPECT_EQ(Centinelas::gold(), 9);
  EXPECT_FALSE(Shown(widget->openbygold_obj));
  widget->OpenByGold();
  EXPECT_EQ(Centinelas::gold(), 9) << "the gold is taken once";
  EXPECT_EQ(screen->calls.size(), 2u);
}

TEST_F(CartaUIOfferTest, ShortOfGoldTheBarsGoldStoreOpensAndTheOfferStays) {
  screen->multiplier = 5;
  // The multiplier of 5 raises the price to 5, so 3 are too few. Nothing is taken, and the offer
  // stays for another try.
  Centinelas::addgold(3);
  widget->ShowOpenByGold();
  EXPECT_EQ(Text(widget->openbygold_price), "5");
  RunFor(1.05);
  widget->OpenByGold();
  EXPECT_TRUE(screen->calls.empty());
  EXPECT_EQ(Centinelas::gold(), 3);
  ASSERT_TRUE(bar->GoldPanel);
  // The panel is held through a type without a game object of its own, so it is cast to Component
  // to ask whether it is shown.
  EXPECT_TRUE(Shown(engine::Ref<engine::GameObject>(
      dynamic_cast<engine::Component*>(bar->GoldPanel.get())->gameObject())));
  EXPECT_TRUE(Shown(widget->openbygold_obj));
}

TEST_F(CartaUIOfferTest, DuringTheFirstLessonsTheOfferIsBlocked) {
  SavedData::SaveInt("tutorialActivated", 1);
  widget->ShowOpenByGold();
  EXPECT_TRUE(Shown(widget->blocked_obj));
  EXPECT_FALSE(Shown(widget->openbygold_obj));
}

TEST_F(CartaUIOfferTest, AWatchedVideoOpensTheCardAndCountsOneOfTheDaysVideos) {
  widget->ShowOpenByGold();
  ASSERT_TRUE(Shown(widget->buttonvideo)) << "a video is ready on the local ads service";
  widget->RequestVideo();
  // The mark is set as soon as the video is asked for and has to be cleared when it ends, whatever
  // the result; the test of a skipped video checks the same.
  EXPECT_TRUE(AppExitManager::IsNativePopupOnForeground());
  EXPECT_EQ(screen->calls, std::vector<std::string>{"HideButtonsVideo"});
  // The video's answer comes over the next frames and not inside RequestVideo, so until then only
  // the hidden buttons are logged.
  Step(3);
  EXPECT_EQ(screen->calls,
            (std::vector<std::string>{"HideButtonsVideo", "OpenByVideo", "GetSortedCard"}));
  // The default of -1 makes a counter that was never saved fail here instead of passing for a full
  // one.
  EXPECT_EQ(SavedData::LoadInt(CartaUI::kVideosLeftKey, -1), CartaUI::VIDEO_PER_DAY - 1);
  EXPECT_FALSE(AppExitManager::IsNativePopupOnForeground()) << "cleared when the video ends";
  EXPECT_FALSE(Shown(widget->buttonvideo));
}

TEST_F(CartaUIOfferTest, ASkippedVideoOffersTheVideoAgainAndCountsNothing) {
  auto* ads = dynamic_cast<LocalVideoAdsClient*>(&VideoAdsClient::Get());
  ASSERT_NE(ads, nullptr);
  // One prepared answer replaces the local service's usual one, so the next video ends as skipped.
  ads->answers = {{LocalVideoAdsClient::ShowAnswer::Kind::Answer, VideoAdResult::Skipped}};
  widget->ShowOpenByGold();
  widget->RequestVideo();
  Step(3);
  EXPECT_EQ(screen->calls, std::vector<std::string>{"HideButtonsVideo"});
  EXPECT_TRUE(Shown(widget->buttonvideo));
  // The default is the full allowance, so the check holds both for a counter never saved and for
  // one left at its full value.
  EXPECT_EQ(SavedData::LoadInt(CartaUI::kVideosLeftKey, CartaUI::VIDEO_PER_DAY),
            CartaUI::VIDEO_PER_DAY);
  EXPECT_FALSE(AppExitManager::IsNativePopupOnForeground());
}

TEST_F(CartaUIOfferTest, AGoldFactorOfTwoOrMoreNeverOffersTheVideo) {
  // 2 is the smallest factor that rules the video out; the gold offer itself is still made.
  screen->multiplier = 2;
  widget->ShowOpenByGold();
  EXPECT_TRUE(Shown(widget->openbygold_obj));
  EXPECT_FALSE(Shown(widget->buttonvideo));
}

TEST_F(CartaUIOfferTest, NoVideoIsOfferedOnceTheDaysVideosAreSpent) {
  // The day is saved as today along with the count of 0. With an older day the count would be
  // filled up again and the video offered.
  SavedData::SaveLong(CartaUI::kVideoDayKey, engine::DeviceClock::Now().ToFileTime());
  SavedData::SaveInt(CartaUI::kVideosLeftKey, 0);
  widget->ShowOpenByGold();
  EXPECT_FALSE(Shown(widget->buttonvideo));
}

TEST_F(CartaUITest, TheDailyVideosComeBackOnANewDayAlsoInAnotherYearWithTheSameDayNumber) {
  // 10 March 2023 and 9 March 2024 are both day 69 of their year.
  engine::DeviceClock::SetUtcNow(
      engine::DateTime(2023, 3, 10, 12, 0, 0, engine::DateTimeKind::Utc));
  SavedData::SaveLong(CartaUI::kVideoDayKey, engine::DeviceClock::Now().ToFileTime());
  SavedData::SaveInt(CartaUI::kVideosLeftKey, 0);
  CartaUI* w = Widget("CartaUIReward");
  EXPECT_EQ(SavedData::LoadInt(CartaUI::kVideosLeftKey, -1), 0) << "the same day";
  engine::DeviceClock::SetUtcNow(engine::DateTime(2024, 3, 9, 12, 0, 0, engine::DateTimeKind::Utc));
  ASSERT_EQ(engine::DeviceClock::Now().DayOfYear(), 69);
  // The check is called by hand because the widget started on the earlier date. It fills up the
  // count and saves the new day.
  w->checkVideo();
  EXPECT_EQ(SavedData::LoadInt(CartaUI::kVideosLeftKey, -1), CartaUI::VIDEO_PER_DAY);
  EXPECT_EQ(SavedData::LoadLong(CartaUI::kVideoDayKey, 0), engine::DeviceClock::Now().ToFileTime());
}

TEST_F(CartaUITest, ASavedVideoDayThatIsNoDateCountsAsTodayAndIsLeftAsItIs) {
  // A damaged store: the day of the card videos is no date at all.
  for (const int64_t stored : {int64_t{-1}, INT64_MAX}) {
    SCOPED_TRACE(stored);
    SavedData::SaveLong(CartaUI::kVideoDayKey, stored);
    // A count of 1 is neither empty nor full, so any reset or use of a video would show.
    SavedData::SaveInt(CartaUI::kVideosLeftKey, 1);
    CartaUI* w = Widget("CartaUIReward");
    ASSERT_NE(w, nullptr);
    EXPECT_NO_THROW(w->checkVideo());
    EXPECT_EQ(SavedData::LoadInt(CartaUI::kVideosLeftKey, -1), 1) << "as with no saved day";
    EXPECT_EQ(SavedData::LoadLong(CartaUI::kVideoDayKey, 0), stored);
    EXPECT_TRUE(LogContains("\"cardsvpd\" holds", engine::LogLevel::Warning));
  }
}

// --- lists ---------------------------------------------------------------------------------

TEST_F(CartaUITest, AWaitingUpgradeCountsDownAndFinishesThroughTheCollection) {
  SavedData::SaveInt("mission_4_obj_0", 1);
  SavedData::SaveInt("fucards", 1);
  // Six copies cover the four that level 1 needs, so the upgrade can start; its 60 seconds give
  // the first countdown text below.
  LoadCartas::SetDeck({CombinedDataCards{1, Card(1), 6, 1}});  // level 1: 4 needed, 60 s
  LoadCartas::SetInitialUpgrade(Card(1), 0, Centinelas::monedas());
  CartaUI* w = Widget("CartaUIList");
  w->UpdateCarta(Card(1), true);
  ASSERT_TRUE(Shown(w->counterdownOro_obj));
  EXPECT_EQ(Text(w->counterdownOro_time), "RECEIVE NOW\n00:01:00");
  // The clock jumps ahead without any frames, and the frames that follow let the widget notice: 60
  // less 30 less about 1 leaves 29.
  engine::DeviceClock::Advance(30.0);
  RunFor(1.05);  // the device clock runs with the frames too
  EXPECT_EQ(Text(w->counterdownOro_time), "RECEIVE NOW\n00:00:29");
  // Another 30 seconds pass the end, and the widget finishes the upgrade during the next run. The
  // card goes from level 1 to 2, which the label shows as 3.
  engine::DeviceClock::Advance(30.0);
  RunFor(1.05);
  EXPECT_EQ(LoadCartas::LevelCard(Card(1)), 2);
  EXPECT_FALSE(Shown(w->counterdownOro_obj));
  EXPECT_TRUE(Shown(w->obj_OnUpgradeCompleted));
  EXPECT_EQ(Text(w->nivel_carta_text), "3");
}

TEST_F(CartaUITest, TheUpgradeNowButtonLeadsToTheSkillsScreenOnce) {
  std::vector<std::string> requested;
  Centinelas::OnLoadSceneAsync().AddListener(
      [&](const std::shared_ptr<engine::SceneLoadOperation>& op) {
        requested.push_back(op ? op->sceneName() : "");
        // Activation is held back so that the requested scene does not replace the one the test is
        // still looking at.
        if (op) op->setAllowSceneActivation(false);
      });
  SavedData::SaveInt("mission_4_obj_0", 1);
  LoadCartas::AddSpecificCard(Card(1), 5);
  CartaUI* w = Widget("CartaUIList");
  w->UpdateCarta(Card(1), true);
  w->PressToUpgradeNow();
  // The second press comes before the first has led to a request, which is only made between 0.2
  // and 0.4 seconds later. One entry in `requested` shows that it added nothing.
  w->PressToUpgradeNow();
  RunFor(0.2);
  EXPECT_TRUE(requested.empty());
  RunFor(0.2);
  EXPECT_EQ(requested, std::vector<std::string>{"equipo"});
  EXPECT_EQ(Centinelas::CurrentScreen(), Centinelas::SCREENS::teamCards);
}

TEST_F(CartaUITest, ALockedCardShowsOnceItsLevelIsReachedAndPlaysItsAnimation) {
  CartaUI* w = Widget("CartaUIList");
  engine::GameObject* overlay = engine::GameObject::Create("Lock");
  auto* lock = overlay->AddComponent<cardlocked>();
  lock->level_required_text =
      engine::GameObject::Create("Level", overlay->transform(), true)->AddComponent<engine::Text>();
  // The overlay starts inactive, so that ActiveLock can be seen to show it and to hide the card in
  // exchange.
  overlay->SetActive(false);
  // The level asked for counts from 0 like the collection's, so 2 is written as "LEVEL 3" and is
  // reached exactly at 2.
  lock->ActiveLock(w, 2, "previous");
  EXPECT_TRUE(overlay->activeSelf());
  EXPECT_FALSE(w->gameObject()->activeSelf());
  EXPECT_EQ(lock->level_required_text->text, "LEVEL 3");
  lock->ChecklockCard(1);
  EXPECT_TRUE(overlay->activeSelf());
  lock->ChecklockCard(2);
  EXPECT_FALSE(overlay->activeSelf());
  EXPECT_TRUE(w->gameObject()->activeSelf());
  EXPECT_TRUE(w->animCanvasOnClick->enabled()) << "its animation plays";
  EXPECT_TRUE(lock->unlockOneTime);
  // Once only: a later lock of the same overlay stays.
  lock->ActiveLock(w, 5, "");
  // Level 9 is well above the 5 asked for, so only unlockOneTime, still set from the first
  // unlocking, keeps the overlay in place.
  lock->ChecklockCard(9);
  EXPECT_TRUE(overlay->activeSelf());
}

TEST_F(CartaUITest, SelectionMarksAndUnmarksTheCard) {
  CartaUI* w = Widget("CartaUIList");
  w->Selecciona();
  EXPECT_TRUE(w->isselected);
  EXPECT_TRUE(Shown(w->cardselected_obj));
  w->Deselecciona();
  EXPECT_FALSE(w->isselected);
  EXPECT_FALSE(Shown(w->cardselected_obj));
}

}  // namespace
