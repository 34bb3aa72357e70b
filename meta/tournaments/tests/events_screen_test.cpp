// The events screen, content/scenes/events, through the engine's frames on a set device clock:
// the content's first event started on entry, the chapter cards' states as time passes, a
// chapter started with and without event tickets, the chapter reward, the final panel of an
// event cleared and of one whose time ran out (the coins shown are the coins granted), and the
// close that removes the missions' progress keys. Also the schedule's DATE window across the new
// year.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/centinelas.h"
#include "core/load_language.h"
#include "core/saved_data.h"
#include "engine/core/game_object.h"
#include "engine/platform/device_clock.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "meta/economy/canvas_ui_recompensa.h"
#include "meta/tournaments/data_events_list.h"
#include "meta/tournaments/event_menu_controller.h"
#include "meta/tournaments/event_schedule.h"
#include "meta/tournaments/event_ui_controller.h"
#include "meta/tournaments/tournament_mission_temp_data.h"
#include "tests/support/engine_fixture.h"
#include "ui/canvas_ui_inicio.h"

namespace {

using engine::DateTime;
using engine::DateTimeKind;
using engine::DeviceClock;

// In seconds, the unit in which the saved moments install_date and timestarted are compared with
// Centinelas::datetime_now().
constexpr int kDay = 86400;
const DateTime kNow(2026, 6, 10, 12, 0, 0, DateTimeKind::Utc);

class EventsScreenTest : public coverline::testing::EngineTest {
 protected:
  // The base SetUp comes first because the language, the clock and the saved data set here belong
  // to the engine it starts. With an offset of zero the device's local time equals UTC, so day
  // limits fall where the tests write them.
  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_TRUE(LoadLanguage::setLanguage("en"));
    DeviceClock::SetUtcOffset(engine::TimeSpan::Zero());
    DeviceClock::SetUtcNow(kNow);
    // Scene loads requested through Centinelas are held before activation. A started mission would
    // otherwise replace the events screen while a test still reads its objects through plain
    // pointers.
    Centinelas::OnLoadSceneAsync().AddListener(
        [](const std::shared_ptr<engine::SceneLoadOperation>& op) {
          if (op) op->setAllowSceneActivation(false);
        });
    // Installed three days ago: the desert event (open two days after install) is available.
    SavedData::SaveInt("install_date", static_cast<int>(Centinelas::datetime_now() - 3 * kDay));
  }
  // Loads the scene directly, not through Centinelas, so the held activation doesn't apply to it.
  // Saved data must be written before this call, since the screen reads it on entry. The result
  // may be null, and the callers assert on it.
  EventMenuController* Open() {
    engine::SceneManager::LoadScene(EventMenuController::kSceneName);
    Step(2);
    return engine::FindObjectOfType<EventMenuController>();
  }
  // A null reference counts as not shown, as an inactive object does.
  static bool Shown(const engine::Ref<engine::GameObject>& go) { return go && go->activeSelf(); }
  static std::string Text(const engine::Ref<engine::Text>& t) { return t ? t->text : "<none>"; }
  // Marks a mission as cleared through its first objective's key: "event_1" becomes event_1_obj_0
  // = 1. These are the keys that closing the event removes.
  static void Clear(const std::string& mission) { SavedData::SaveInt(mission + "_obj_0", 1); }
};

TEST_F(EventsScreenTest, EnteringStartsTheAvailableEventAndItsChaptersOpenDayByDay) {
  EventMenuController* screen = Open();
  ASSERT_NE(screen, nullptr);
  ASSERT_NE(screen->eventoSeleccionado, nullptr);
  EXPECT_EQ(screen->eventoSeleccionado->EventKey, "EventDesert01");
  EXPECT_EQ(SavedData::LoadInt("EventDesert01_status"), 2);
  EXPECT_EQ(SavedData::LoadInt("EventDesert01_timestarted"), Centinelas::datetime_now());
  // The size is asserted, not expected, because the cards are indexed right below.
  ASSERT_EQ(screen->event_ui_list.size(), 3u);
  // Three cards 300 wide: template x - 530, - 230, + 70.
  const auto x = [&](int i) {
    // A card without a RectTransform gives 0, which matches none of the three expected places.
    auto* rect = dynamic_cast<engine::RectTransform*>(screen->event_ui_list[i]->transform());
    return rect ? rect->anchoredPosition().x : 0;
  };
  EXPECT_FLOAT_EQ(x(0), -530);
  EXPECT_FLOAT_EQ(x(1), -230);
  EXPECT_FLOAT_EQ(x(2), 70);
  EXPECT_FALSE(Shown(screen->chapter_template_obj));
  // Plain pointers into the screen's own list: they hold as long as this screen and its cards do.
  event_ui_controller* first = screen->event_ui_list[0].get();
  event_ui_controller* third = screen->event_ui_list[2].get();
  EXPECT_TRUE(Shown(first->open_obj));
  EXPECT_EQ(first->missiontoplay, "event_1");
  EXPECT_TRUE(Shown(third->locked_obj));
  EXPECT_EQ(Text(third->titleLocked_txt), LoadLanguage::gettext("第") + "\n" +
                                              LoadLanguage::gettext("N") + "3\n" +
                                              LoadLanguage::gettext("天"));
  // Chapter 3 opens two days after the start, and the event has started at this very moment, so
  // the whole 2 d 00 h is left.
  EXPECT_EQ(Text(third->openin_txt), LoadLanguage::gettext("OPEN IN") + "\n2 d 00 h");
  // 30 hours later the card of day 3 opens in 18 h; day 2 waits for day 1's mission.
  SavedData::SaveInt("EventDesert01_timestarted",
                     static_cast<int>(Centinelas::datetime_now() - 30 * 3600));
  // The start was moved in saved data behind the open screen, so each card has to read it again.
  // Day 3 opens at 48 h and 30 h have passed, which leaves 18 h. Day 2 opened at 24 h, so time no
  // longer holds it back, but event_1 isn't cleared.
  for (const auto& card : screen->event_ui_list) card->RefreshState();
  EXPECT_EQ(Text(third->openin_txt), LoadLanguage::gettext("OPEN IN") + "\n18 h 00 min");
  EXPECT_TRUE(Shown(screen->event_ui_list[1]->completeprevious_obj));
  EXPECT_FALSE(Shown(screen->finalRewardsObj));
}

TEST_F(EventsScreenTest, AChapterStartsWithAnEventTicketAndOpensTheRefillWithout) {
  // The scene is opened anew for each amount, so the second pass begins without the first one's
  // briefing or press.
  for (const int tickets : {0, 2}) {
    SCOPED_TRACE(tickets);
    Centinelas::setplayer_eventtickets(tickets);
    EventMenuController* screen = Open();
    ASSERT_NE(screen, nullptr);
    ASSERT_FALSE(screen->event_ui_list.empty());
    // StartGame only shows the briefing and names the mission to load; the ticket is spent later,
    // by PressStart.
    screen->event_ui_list[0]->StartGame();
    CanvasUIInicio* briefing = screen->uiinicial.get();
    ASSERT_NE(briefing, nullptr);
    EXPECT_TRUE(briefing->showingcanvas);
    EXPECT_EQ(Centinelas::mission_load, "event_1");
    // Empties the log so that "chapter1" can only come from the start that follows, not from
    // opening the screen.
    ClearLog();
    briefing->PressStart();
    Step();
    // With 2 tickets one is left; with 0 the count stays at 0 and doesn't go below.
    EXPECT_EQ(Centinelas::player_eventtickets(), tickets > 0 ? tickets - 1 : 0);
    EXPECT_EQ(screen->ispresstostart, tickets > 0);
    if (tickets > 0) {
      EXPECT_EQ(EventMissionTempData::EventName, "Desert Storm");
      EXPECT_TRUE(LogContains("chapter1"));
    }
    // A second press while the mission loads spends nothing more.
    screen->StartMission();
    EXPECT_EQ(Centinelas::player_eventtickets(), tickets > 0 ? tickets - 1 : 0);
  }
}

TEST_F(EventsScreenTest, AClearedChapterGivesItsGoldOnceAndAClearedEventItsFinalRewards) {
  // Two days and a minute after the start, all three one-day chapters are open and the event still
  // has most of a day to run. The final panel therefore appears because the missions are cleared,
  // not because time is up.
  for (const char* m : {"event_1", "event_2", "event_3"}) Clear(m);
  SavedData::SaveInt("EventDesert01_status", 2);
  SavedData::SaveInt("EventDesert01_timestarted",
                     static_cast<int>(Centinelas::datetime_now() - 2 * kDay - 60));
  EventMenuController* screen = Open();
  ASSERT_NE(screen, nullptr);
  ASSERT_EQ(screen->event_ui_list.size(), 3u);
  event_ui_controller* first = screen->event_ui_list[0].get();
  EXPECT_TRUE(Shown(first->btn_getChapterReward));
  EXPECT_FALSE(Shown(screen->event_ui_list[2]->btn_getChapterReward)) << "the last has none";
  first->GetChapterReward();
  // Gives the reward canvas the frames it needs to appear before it is looked up.
  Step(2);
  EXPECT_TRUE(SavedData::LoadBool("EventDesert01_ch_0"));
  EXPECT_FALSE(Shown(first->btn_getChapterReward));
  const CanvasUIRecompensa* reward = engine::FindObjectOfType<CanvasUIRecompensa>();
  ASSERT_NE(reward, nullptr);
  EXPECT_EQ(reward->InvokerScene, "EVENT");
  // The gold shown is the gold granted.
  ASSERT_EQ(reward->RandomSortedCards.size(), 1u);
  EXPECT_EQ(reward->RandomSortedCards[0].num_cards, 10);
  // Every mission cleared: the completed variant at once.
  EXPECT_FLOAT_EQ(screen->progression_total, 1);
  EXPECT_TRUE(Shown(screen->finalRewardsObj));
  EXPECT_TRUE(Shown(screen->result_OK));
  EXPECT_FALSE(Shown(screen->result_NOK));
  EXPECT_EQ(Text(screen->finalresult_title), "DESERT STORM");
  // Closing saves status 3 and removes the missions' progress keys, so a mission can be played
  // again from nothing. The keys of the chapter rewards remain.
  screen->GetFinalRewardsOK();
  EXPECT_EQ(SavedData::LoadInt("EventDesert01_status"), 3);
  EXPECT_FALSE(SavedData::HasData("event_1_obj_0"));
  EXPECT_TRUE(SavedData::LoadBool("EventDesert01_ch_0")) << "the chapter keys stay";
  EXPECT_FALSE(Shown(screen->finalRewardsObj));
  EXPECT_TRUE(Shown(screen->eventClosed_obj));
}

TEST_F(EventsScreenTest, AnEventWhoseTimeRanOutGrantsTheCoinsItShows) {
  // One mission of three is cleared and the start lies three days and a minute back, just past the
  // three one-day chapters. The screen then opens straight on the failed result.
  Clear("event_1");
  SavedData::SaveInt("EventDesert01_status", 2);
  SavedData::SaveInt("EventDesert01_timestarted",
                     static_cast<int>(Centinelas::datetime_now() - 3 * kDay - 60));
  EventMenuController* screen = Open();
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(Shown(screen->finalRewardsObj));
  EXPECT_TRUE(Shown(screen->result_NOK));
  // The amount is computed from the screen's own progression, a third here. The same number must
  // then appear in the panel's text and on the reward's card, so the three can't drift apart
  // unnoticed.
  const int coins = EventMenuController::FailedCoins(screen->progression_total);
  EXPECT_EQ(coins, 13333);
  EXPECT_EQ(Text(screen->finalresult_conversiontext1), "33%");
  EXPECT_EQ(Text(screen->finalresult_conversiontext2), "13333");
  screen->GetFinalRewardsNOK();
  Step(2);
  const CanvasUIRecompensa* reward = engine::FindObjectOfType<CanvasUIRecompensa>();
  ASSERT_NE(reward, nullptr);
  ASSERT_EQ(reward->RandomSortedCards.size(), 1u);
  EXPECT_EQ(reward->RandomSortedCards[0].num_cards, coins);
  EXPECT_EQ(SavedData::LoadInt("EventDesert01_status"), 3);
  EXPECT_FALSE(SavedData::HasData("event_1_obj_0"));
}

TEST_F(EventsScreenTest, AYearlyWindowThatCrossesTheNewYearStaysOpenInJanuary) {
  DataEvent e;
  e.EventType = DataEvent::DataEventType::DATE;
  e.AvailableDateDay = 28;
  e.AvailableDateMonth = 12;
  // Seven chapters from 28 December cover four days of December and 1 to 3 January, so the window
  // ends as 4 January begins.
  e.list_chapters.resize(7);
  // Builds local moments; the second moment passed to IsOpen is the same in all four calls, so the
  // first one decides the result.
  const auto at = [](int y, int mo, int d, int h) {
    return DateTime(y, mo, d, h, 0, 0, DateTimeKind::Local);
  };
  EXPECT_FALSE(e.IsOpen(at(2026, 12, 27, 12), at(2026, 1, 1, 0)));
  EXPECT_TRUE(e.IsOpen(at(2026, 12, 31, 12), at(2026, 1, 1, 0)));
  // The year has changed, so the start must be taken from the December before, not from the one to
  // come.
  EXPECT_TRUE(e.IsOpen(at(2027, 1, 3, 12), at(2026, 1, 1, 0)));
  // The end is exclusive: midnight on 4 January is already outside.
  EXPECT_FALSE(e.IsOpen(at(2027, 1, 4, 0), at(2026, 1, 1, 0)));
}

}  // namespace
