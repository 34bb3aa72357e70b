// The menu screens a player meets, looked at as a finger finds them: every button on show lies
// on the screen and inside its parent, and a tap at its centre reaches it rather than something
// drawn over it (tests/support/ui_layout_sweep.h). The player is well into the campaign, so that
// the screens show what they unlock.

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/centinelas.h"
#include "core/saved_data.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/platform/device_clock.h"
#include "engine/platform/screen.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "meta/economy/market_controller.h"
#include "meta/store/offer_popup.h"
#include "meta/tournaments/ui_tournament_controller.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/ui_layout_sweep.h"
#include "ui/campaign/canvas_ui_missions.h"
#include "ui/campaign/mission_ui.h"
#include "ui/canvas_ui_inicio.h"
#include "ui/options/options_menu.h"

namespace {

using coverline::testing::LayoutSweep;
using coverline::testing::SweepLayout;

struct ScreenCase {
  const char* name;
  const char* scene;
  std::vector<std::string> under;  // the buttons looked at
  std::function<void()> open;      // what the player opens first, if anything
  std::function<void()> before;    // saved state before the scene loads, if any
};

// A card widget's missions button hangs below the card.
const std::vector<std::string> kHungControls = {"DetailMissions"};

void PrintTo(const ScreenCase& c, std::ostream* os) {
  *os << c.name;
}

class MenuScreensLayoutTest : public coverline::testing::EngineTest,
                              public ::testing::WithParamInterface<ScreenCase> {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::DeviceClock::SetUtcNow(
        engine::DateTime(2024, 5, 10, 9, 0, 0, engine::DateTimeKind::Utc));
    for (int i = 1; i <= 8; ++i) {
      SavedData::SaveInt("mission_" + std::to_string(i) + "_obj_0", 1);
      SavedData::SaveInt("mission_" + std::to_string(i) + "_nplayed_OK", 1);
    }
    SavedData::SaveInt("AU_LEVEL", 1);  // the advanced pass's widget shows in the bar
  }
};

TEST_P(MenuScreensLayoutTest, EveryButtonOnShowLiesOnTheScreenAndTakesATapAtItsCentre) {
  const ScreenCase& c = GetParam();
  if (c.before) c.before();
  engine::SceneManager::LoadScene(c.scene);
  RunFor(2);  // past the arrival's animations and the connecting panels
  ASSERT_EQ(engine::SceneManager::GetActiveScene()->name(), c.scene);
  if (c.open) {
    c.open();
    RunFor(1);
  }
  const LayoutSweep sweep = SweepLayout({c.under, std::nullopt, kHungControls});
  EXPECT_GT(sweep.buttons, 0);
  for (const std::string& fault : sweep.faults) ADD_FAILURE() << fault;
}

// The main menu's timed offer popup, which comes up over the menu on arrival, closed.
void CloseTheMenusOffer() {
  for (OfferPopUp* popup : engine::FindObjectsOfType<OfferPopUp>())
    if (popup->transform()->path() == "CanvasUIOffer") popup->Close();
}

// The briefing of the first mission the map lets the player start, opened by its entry.
void OpenTheFirstBriefing() {
  CanvasUIMissions* map = engine::FindObjectOfType<CanvasUIMissions>();
  ASSERT_NE(map, nullptr);
  for (const auto& ref : map->MissionUIs)
    if (MissionUI* entry = ref.get();
        entry && entry->missionData.Chapter > 0 && entry->isActivePlay) {
      ASSERT_TRUE(engine::EventSystem::Click(entry->transform()->path()));
      return;
    }
  FAIL() << "no mission to start";
}

// The options screen, opened over the main menu.
void OpenTheOptions() {
  CloseTheMenusOffer();
  OptionsMenu* options = engine::FindObjectOfType<OptionsMenu>(true);
  ASSERT_NE(options, nullptr);
  options->ShowOptions();
}

// The scrap market, opened from the market as its button does.
void OpenTheScrapMarket() {
  MarketController* market = engine::FindObjectOfType<MarketController>();
  ASSERT_NE(market, nullptr);
  market->OpenScrapMarket();
}

const ScreenCase kScreens[] = {
    // The bar's counters end at the screen's right edge: their plus buttons sit inside them, and
    // the pass's widget stands under the counters rather than over the gold counter.
    {"UpperBarOnTheMainMenu", "main", {"CanvasUIUpper/"}, CloseTheMenusOffer},
    {"UpperBarOnTheMap", "missions", {"CanvasUIUpper/"}, nullptr},
    {"UpperBarOnTheSkills", "equipo", {"CanvasUIUpper/"}, nullptr},
    {"UpperBarOnTheMarket", "market", {"CanvasUIUpper/"}, nullptr},
    {"UpperBarOnTheCards", "perks", {"CanvasUIUpper/"}, nullptr},
    {"UpperBarOnTheEvents", "events", {"CanvasUIUpper/"}, nullptr},
    {"UpperBarOnTheTeam", "Characters", {"CanvasUIUpper/"}, nullptr},
    // The third column of tiles (crates, events) lies on the screen.
    {"MainMenu", "main", {"MainMenu/"}, CloseTheMenusOffer},
    // The options' panel under the bar's pass widget, not under it.
    {"Options", "main", {"CanvasOptions/"}, OpenTheOptions},
    // The screen's own way back to the menu lies beside the bar's back, not under its tabs.
    // The reward strip's currencies and cards stand side by side.
    {"Briefing", "missions", {"CanvasUIInicio/"}, OpenTheFirstBriefing},
    {"Events", "events", {"CanvasUIEvents/"}, nullptr},
    // Its way back lies beside the bar's back, not under the bar's tabs; its eight offers on
    // the screen.
    {"ScrapMarket", "market", {"CanvasUICardMarket(Clone)/"}, OpenTheScrapMarket},
    // An install from before the crates moved down shows the card shop under them: its renewal
    // beside the cash video, its eight offers in one row between the cash video and the
    // featured hero.
    {"MarketOfAnEarlyInstall", "market", {"CanvasMarket/"}, nullptr,
     [] { SavedData::SaveInt("idbuild", 80); }},
    // Photo mode's button inside its poses panel.
    {"TeamPhotoMode",
     "Characters",
     {"Characters/PhotoControls/", "Characters/ShowHidePanels"},
     [] { ASSERT_TRUE(engine::EventSystem::Click("Characters/ShowHidePanels")); }},
    // The characters' and weapons' tabs stand clear of the bar's subscription banner.
    {"Team",
     "Characters",
     {"Characters/MainButtons/", "Characters/InfoPanel/", "Characters/Team"},
     nullptr},
};

// The same screens on phones of other sizes: smaller than the one they are drawn for, wider,
// and as square as a tablet. Each canvas shows the whole of the drawn screen, as large as the
// screen allows (the drawn width or height filling it), so every button stays on the screen.
TEST_P(MenuScreensLayoutTest, OnOtherScreenSizesEveryButtonStaysOnTheScreen) {
  const ScreenCase& c = GetParam();
  const std::pair<int, int> sizes[] = {{1136, 640}, {2340, 1080}, {1024, 768}};
  for (const auto& [w, h] : sizes) {
    engine::Screen::setSize(w, h);
    if (c.before) c.before();
    engine::SceneManager::LoadScene(c.scene);
    RunFor(2);
    if (c.open) {
      c.open();
      RunFor(1);
    }
    const engine::Rect units = engine::GameObject::Find("CanvasUIUpper")
                                   ->GetComponent<engine::RectTransform>()
                                   ->rect();
    EXPECT_TRUE(units.width >= 1333.9f && units.height >= 749.9f &&
                (std::abs(units.width - 1334) < 0.1f || std::abs(units.height - 750) < 0.1f))
        << w << " x " << h << ": the bar's canvas is " << units.width << " x " << units.height;
    const LayoutSweep sweep = SweepLayout({c.under, std::nullopt, kHungControls});
    EXPECT_GT(sweep.buttons, 0);
    for (const std::string& fault : sweep.faults) ADD_FAILURE() << w << " x " << h << ": " << fault;
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, MenuScreensLayoutTest, ::testing::ValuesIn(kScreens),
                         [](const auto& info) { return std::string(info.param.name); });

// The rectangle a shown object covers on the screen.
engine::Rect ScreenRectOf(engine::Transform* t) {
  std::array<engine::Vector3, 4> c;
  t->gameObject()->GetComponent<engine::RectTransform>()->GetWorldCorners(c);
  return engine::Rect::MinMaxRect(c[0].x, c[0].y, c[2].x, c[2].y);
}

bool Within(const engine::Rect& r, const engine::Rect& area) {
  return r.xMin() >= area.xMin() && r.xMax() <= area.xMax() && r.yMin() >= area.yMin() &&
         r.yMax() <= area.yMax();
}

// Named rectangles of the screen.
using Pieces = std::vector<std::pair<std::string, engine::Rect>>;

// No two of the pieces overlap (`where` begins each failure's message).
void ExpectApart(const Pieces& pieces, const std::string& where = "") {
  for (size_t i = 0; i < pieces.size(); ++i)
    for (size_t j = i + 1; j < pieces.size(); ++j)
      EXPECT_FALSE(pieces[i].second.Overlaps(pieces[j].second))
          << where << pieces[i].first << " overlaps " << pieces[j].first;
}

// Each shown piece of the bar over the screens: the tabs, the counters, the rank and combat
// level, the back button, the pass's widget and the subscription banner.
Pieces PiecesOfTheBar() {
  Pieces pieces;
  engine::Transform* bar = engine::GameObject::Find("CanvasUIUpper")->transform();
  engine::Transform* row = bar->Find("UpperCanvasRoot");  // hidden with the bar
  for (engine::Transform* parent : {row, bar})
    for (int i = 0; i < parent->childCount(); ++i) {
      engine::Transform* t = parent->GetChild(i);
      if (t == row || !t->gameObject()->activeInHierarchy() ||
          !t->gameObject()->GetComponent<engine::RectTransform>())
        continue;
      const engine::Rect r = ScreenRectOf(t);
      if (r.width * r.height < 1334.0f * 750.0f / 2) pieces.emplace_back(t->path(), r);  // panels
    }
  return pieces;
}

TEST_F(MenuScreensLayoutTest, TheBarsTabsCountersAndWidgetsOverlapNoneOther) {
  engine::SceneManager::LoadScene("main");
  RunFor(2);
  const Pieces pieces = PiecesOfTheBar();
  EXPECT_GE(pieces.size(), 13u);
  ExpectApart(pieces);
}

TEST_F(MenuScreensLayoutTest, TheTournamentsAvatarsStandInTheirGrid) {
  // Opened at once, before the screen's connection check sends an offline player back.
  engine::SceneManager::LoadScene("tournament");
  Step(2);
  UITournamentController* screen = engine::FindObjectOfType<UITournamentController>();
  ASSERT_NE(screen, nullptr);
  screen->OpenSelectAvatar();
  Step();
  const LayoutSweep sweep = SweepLayout({{"CanvasUITournament/SelectAvatar/"}});
  EXPECT_EQ(sweep.buttons, 13) << "twelve avatars and the close button";
  for (const std::string& fault : sweep.faults) ADD_FAILURE() << fault;
}

// Every replay of the first eight missions spent, the last one just now.
void SpendTheReplays() {
  const auto now = static_cast<int>(Centinelas::datetime_now());
  for (int i = 1; i <= 8; ++i) {
    SavedData::SaveInt("mission_" + std::to_string(i) + "_numreplaysdisponibles", 0);
    SavedData::SaveInt("mission_" + std::to_string(i) + "_replaylasttime", now);
  }
}

// The briefing of a mission far above the player's combat level: the locked panel in Start's
// place.
void OpenALockedBriefing() {
  OpenTheFirstBriefing();
  CanvasUIInicio* briefing = engine::FindObjectOfType<CanvasUIInicio>();
  ASSERT_NE(briefing, nullptr);
  briefing->checkLevelLocked(1000);
}

// The briefing's lower half: the combat level row, the progress circles, the reward strip with
// its title, the replays and the buttons in Start's place stand clear of one another, whichever
// of them the mission shows.
TEST_F(MenuScreensLayoutTest, TheBriefingsRewardsReplaysAndButtonsOverlapNoneOther) {
  struct Case {
    const char* what;
    std::function<void()> before;  // saved state before the map opens
    std::function<void()> open;
    std::vector<std::string> shown;  // pieces that must be on show
  };
  const Case cases[] = {
      {"a mission to start", nullptr, OpenTheFirstBriefing, {"Start", "RewardStrip"}},
      {"a locked mission", nullptr, OpenALockedBriefing, {"Locked", "RewardStrip"}},
      // Last: the replays stay spent.
      {"its replays spent", SpendTheReplays, OpenTheFirstBriefing, {"Wait", "Refill", "Replays"}},
  };
  const std::string panel = "CanvasUIInicio/Screen/Panel/";
  const char* const pieces[] = {"CombatLevel", "CombatLevelInfo", "Difficulty", "Progress",
                                "RewardStrip", "RewardStrip/Title", "Replays", "Start",
                                "Locked", "Wait", "Refill", "GodMode"};
  for (const Case& c : cases) {
    if (c.before) c.before();
    engine::SceneManager::LoadScene("missions");
    RunFor(2);
    c.open();
    RunFor(1);
    Pieces shown;
    for (const char* name : pieces)
      if (engine::GameObject* piece = engine::GameObject::Find(panel + name))
        shown.emplace_back(name, ScreenRectOf(piece->transform()));
    for (const std::string& name : c.shown)
      EXPECT_TRUE(engine::GameObject::Find(panel + name)) << c.what << ": " << name << " hidden";
    ExpectApart(shown, std::string(c.what) + ": ");
    // The rows built from a template: the replay pips in their box, the progress circles (the
    // boss's last) in their row, each beside the other.
    for (const char* row : {"Replays", "Progress"}) {
      engine::GameObject* parent = engine::GameObject::Find(panel + row);
      if (!parent) continue;
      const engine::Rect area = ScreenRectOf(parent->transform());
      std::vector<engine::Rect> items;
      for (int i = 0; i < parent->transform()->childCount(); ++i) {
        engine::Transform* item = parent->transform()->GetChild(i);
        const std::string& name = item->gameObject()->name();
        if (!item->gameObject()->activeInHierarchy() ||
            (name.find("Pip") != 0 && name.find("Circle") == std::string::npos))
          continue;
        const engine::Rect r = ScreenRectOf(item);
        EXPECT_TRUE(Within(r, area)) << c.what << ": " << item->path() << " outside its row";
        for (const engine::Rect& other : items)
          EXPECT_FALSE(r.Overlaps(other)) << c.what << ": " << item->path() << " over another";
        items.push_back(r);
      }
      EXPECT_GE(items.size(), 2u) << c.what << ": " << row;
    }
    const LayoutSweep sweep = SweepLayout({{"CanvasUIInicio/"}});
    for (const std::string& fault : sweep.faults) ADD_FAILURE() << c.what << ": " << fault;
  }
}

// The screen area of an endless row between its arrows.
engine::Rect MiddleOfTheRow(const std::string& row) {
  const auto corners = [](const std::string& path) {
    std::array<engine::Vector3, 4> c;
    engine::GameObject::Find(path)->GetComponent<engine::RectTransform>()->GetWorldCorners(c);
    return c;
  };
  const auto all = corners(row), previous = corners(row + "/Previous"),
             next = corners(row + "/Next");
  return engine::Rect::MinMaxRect(previous[2].x, all[0].y, next[0].x, all[2].y);
}

TEST_F(MenuScreensLayoutTest, TheTeamsRowsTakeATapOnEveryCellBetweenTheirArrows) {
  engine::SceneManager::LoadScene("Characters");
  RunFor(2);
  const auto cellsOfRow = [](const std::string& row) {
    return SweepLayout({{row + "/Cells/"}, MiddleOfTheRow(row)});
  };
  const LayoutSweep characters = cellsOfRow("Characters/CharacterRow");
  EXPECT_GE(characters.buttons, 6);
  for (const std::string& fault : characters.faults) ADD_FAILURE() << fault;
  // The weapons' tab shows their row in the same place.
  ASSERT_TRUE(engine::EventSystem::Click("Characters/MainButtons/Weapons"));
  RunFor(1);
  const LayoutSweep weapons = cellsOfRow("Characters/WeaponRow");
  EXPECT_GE(weapons.buttons, 6);
  for (const std::string& fault : weapons.faults) ADD_FAILURE() << fault;
}

// The team screen under the bar (a pass holder's, whose widget and banner stand under the
// counters): its tabs, info panel, team, skills and panels' switch clear of the bar and of one
// another, the info panel's rows clear of one another inside it, on both tabs.
TEST_F(MenuScreensLayoutTest, TheTeamScreensPanelsStandClearOfTheBarAndOfOneAnother) {
  engine::SceneManager::LoadScene("Characters");
  RunFor(2);
  const std::string screen = "Characters/";
  const Pieces bar = PiecesOfTheBar();
  for (const char* tab : {"Characters", "Weapons"}) {
    ASSERT_TRUE(engine::EventSystem::Click(screen + "MainButtons/" + tab));
    RunFor(1);
    Pieces pieces;
    for (const char* name : {"MainButtons", "CharacterRow", "WeaponRow", "InfoPanel", "Team",
                             "TeamSkills", "ShowHidePanels"})
      if (engine::GameObject* piece = engine::GameObject::Find(screen + name))
        pieces.emplace_back(name, ScreenRectOf(piece->transform()));
    EXPECT_GE(pieces.size(), 6u) << tab;
    for (const auto& [piece, area] : pieces)
      for (const auto& [name, r] : bar)
        EXPECT_FALSE(area.Overlaps(r)) << tab << ": " << piece << " lies under " << name;
    ExpectApart(pieces, std::string(tab) + ": ");
    // The info panel's rows: the skill bars stand for their panel.
    engine::Transform* info = engine::GameObject::Find(screen + "InfoPanel")->transform();
    const engine::Rect area = ScreenRectOf(info);
    Pieces rows;
    for (int i = 0; i < info->childCount(); ++i) {
      engine::Transform* row = info->GetChild(i);
      const std::string& name = row->gameObject()->name();
      if (!row->gameObject()->activeInHierarchy() || name == "ChangeEffect") continue;
      if (name == "SelectedSkills" || name == "WeaponStats") {
        for (int k = 0; k < row->childCount(); ++k)
          if (row->GetChild(k)->gameObject()->activeInHierarchy())
            rows.emplace_back(name + "/" + row->GetChild(k)->gameObject()->name(),
                              ScreenRectOf(row->GetChild(k)));
        continue;
      }
      rows.emplace_back(name, ScreenRectOf(row));
    }
    for (const auto& [name, r] : rows)
      EXPECT_TRUE(Within(r, area)) << tab << ": " << name << " outside the info panel";
    ExpectApart(rows, std::string(tab) + ": ");
  }
}

// The options' panel and the credits and cloud storage panels it opens lie clear of the bar,
// which is drawn over them: its pass widget, banners and back button.
TEST_F(MenuScreensLayoutTest, TheOptionsPanelsStandClearOfTheBar) {
  engine::SceneManager::LoadScene("main");
  RunFor(2);
  OpenTheOptions();
  RunFor(1);
  OptionsMenu* options = engine::FindObjectOfType<OptionsMenu>();
  ASSERT_NE(options, nullptr);
  const Pieces bar = PiecesOfTheBar();
  const std::pair<const char*, std::function<void()>> panels[] = {
      {"Panel", [] {}},
      {"Credits", [options] { options->OpenCredits(); }},
      {"CloudStorage", [options] { options->OpenStorageOptions(); }},
  };
  for (const auto& [name, open] : panels) {
    open();
    RunFor(1);
    engine::GameObject* panel = engine::GameObject::Find(std::string("CanvasOptions/") + name);
    ASSERT_NE(panel, nullptr) << name;
    const engine::Rect r = ScreenRectOf(panel->transform());
    for (const auto& [piece, area] : bar)
      EXPECT_FALSE(r.Overlaps(area)) << name << " lies under " << piece;
  }
}

// Photo mode hides the bar whole: its pass widget and banners do not stay over the photo.
TEST_F(MenuScreensLayoutTest, PhotoModeShowsNoPieceOfTheBar) {
  engine::SceneManager::LoadScene("Characters");
  RunFor(2);
  ASSERT_FALSE(PiecesOfTheBar().empty());
  ASSERT_TRUE(engine::EventSystem::Click("Characters/ShowHidePanels"));
  RunFor(1);
  for (const auto& [name, area] : PiecesOfTheBar()) ADD_FAILURE() << name << " over the photo";
}

}  // namespace
