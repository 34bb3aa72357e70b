// The main menu scene, content/scenes/main, loaded by name through the engine's frames: its
// upper bar counts a grant and refills energy on the device clock, every control of its bar
// takes a tap at its centre, its team tab changes scene
// once however often it is pressed, and its scene history starts with it; the screens it leads
// to share its application manager and have their loading screen.

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/app_exit_manager.h"
#include "app/screen_fade_in_out.h"
#include "app/syncing_notification.h"
#include "core/centinelas.h"
#include "core/convert_time.h"
#include "core/saved_data.h"
#include "engine/core/game_object.h"
#include "engine/platform/device_clock.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "meta/store/offer_popup.h"
#include "meta/store/pack_tiles.h"
#include "tests/support/engine_fixture.h"
#include "ui/dialogs/dialog_modal.h"
#include "ui/dialogs/error_ui.h"
#include "ui/upper_bar/canvas_ui_upper.h"
#include "ui/upper_bar/scene_name_logger.h"

namespace {

class MainSceneTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::DeviceClock::SetUtcNow(
        engine::DateTime(2024, 5, 10, 9, 0, 0, engine::DateTimeKind::Utc));
  }
  CanvasUIUpper* LoadMain() {
    engine::SceneManager::LoadScene("main");
    Step(2);
    const engine::Scene* active = engine::SceneManager::GetActiveScene();
    EXPECT_TRUE(active && active->name() == "main");
    return CanvasUIUpper::instance();
  }
};

TEST_F(MainSceneTest, TheBarCountsAGrantAndRefillsEnergyOnTheClock) {
  SavedData::SaveInt("gold", 100);
  Centinelas::setplayer_energy(3);
  const int64_t now = ConvertTime::convert_seconds_timenow();
  SavedData::VAR_SET_LONG_LASTENERGYUP_TIMESTAMP(now - 2500, false);
  CanvasUIUpper* bar = LoadMain();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(Centinelas::player_energy(), 5);
  EXPECT_EQ(bar->health_text->text, "5/10");
  bar->AddGold(20);
  EXPECT_EQ(Centinelas::gold(), 120);
  RunFor(0.5);
  EXPECT_EQ(bar->gold_text->text, "110") << "counting";
  RunFor(1.0);
  EXPECT_EQ(bar->gold_text->text, "120");
  // The next unit comes one full period after the kept remainder.
  engine::DeviceClock::Advance(1100.0);
  RunFor(1.1);
  EXPECT_EQ(Centinelas::player_energy(), 6);
}

TEST_F(MainSceneTest, TheTeamTabPressedTwiceChangesSceneOnce) {
  SavedData::SaveInt("mission_4_obj_0", 1);
  std::vector<std::string> requested;
  Centinelas::OnLoadSceneAsync().AddListener(
      [&](const std::shared_ptr<engine::SceneLoadOperation>& op) {
        requested.push_back(op ? op->sceneName() : "");
        if (op) op->setAllowSceneActivation(false);  // the menu stays under its loading screen
      });
  ASSERT_NE(LoadMain(), nullptr);
  ASSERT_TRUE(engine::EventSystem::Click("CanvasUIUpper/UpperCanvasRoot/Team"));
  Step();
  ASSERT_TRUE(engine::EventSystem::Click("CanvasUIUpper/UpperCanvasRoot/Team"));
  RunFor(0.4);
  EXPECT_EQ(requested, std::vector<std::string>{"equipo"});
  EXPECT_EQ(Centinelas::CurrentScreen(), Centinelas::SCREENS::teamCards);
  ASSERT_NE(ScreenFadeInOut::_instance.get(), nullptr);
  EXPECT_EQ(ScreenFadeInOut::_instance->GetComponent<engine::CanvasGroup>()->alpha, 1.0f)
      << "the loading screen covers the change";
}

TEST_F(MainSceneTest, TheSceneHistoryStartsWithTheMenu) {
  ASSERT_NE(LoadMain(), nullptr);
  ASSERT_NE(SceneNameLogger::_instance.get(), nullptr);
  EXPECT_EQ(SceneNameLogger::_instance->getlastscene(), "main");
  // Loaded again, the menu keeps one history and one bar.
  LoadMain();
  EXPECT_EQ(engine::FindObjectsOfType<SceneNameLogger>().size(), 1u);
  EXPECT_EQ(SceneNameLogger::_instance->LastScenesName, (std::vector<std::string>{"main"}));
  EXPECT_EQ(engine::FindObjectsOfType<CanvasUIUpper>().size(), 1u);
}

TEST_F(MainSceneTest, TheMenuScreensShareTheManagersSavePanelsAndTheLoadingCards) {
  // Loaded alone, then reached from the menu: either way one manager with one panel of each
  // kind, so that a save is reported once.
  for (const char* scene : {"tournament", "main", "tournament", "main", "equipo", "main",
                            "Characters", "main", "market"}) {
    SCOPED_TRACE(scene);
    engine::SceneManager::LoadScene(scene);
    Step(2);
    ASSERT_EQ(engine::SceneManager::GetActiveScene()->name(), scene);
    ASSERT_EQ(engine::FindObjectsOfType<AppExitManager>().size(), 1u);
    AppExitManager* manager = AppExitManager::Instance();
    const std::vector<SyncingNotification*> panels =
        engine::FindObjectsOfType<SyncingNotification>();
    ASSERT_EQ(panels.size(), 2u);
    for (SyncingNotification* panel : panels)
      EXPECT_TRUE(panel == manager->NotificationUI() || panel == manager->NotificationUILocal());
    ASSERT_NE(ScreenFadeInOut::_instance.get(), nullptr);
    EXPECT_FALSE(ScreenFadeInOut::_instance->fichas.empty()) << "the loading screen has its cards";
    EXPECT_NE(ScreenFadeInOut::_instance->barra_loading.get(), nullptr);
  }
}

TEST_F(MainSceneTest, EveryControlOfTheBarTakesATapAtItsCentre) {
  // The tabs and the counters share the bar's top row: a tab under a counter's plus button
  // would open the refill panel instead of its screen.
  for (int i = 1; i <= 8; ++i) SavedData::SaveInt("mission_" + std::to_string(i) + "_obj_0", 1);
  SavedData::SaveInt("AU_LEVEL", 1);  // the pass's widget shows in the row too
  for (const char* scene :
       {"main", "missions", "equipo", "market", "perks", "tournament", "events", "Characters"}) {
    SCOPED_TRACE(scene);
    engine::SceneManager::LoadScene(scene);
    RunFor(2);  // past the connecting panel of the screens that connect first
    int controls = 0;
    for (engine::Button* button : engine::FindObjectsOfType<engine::Button>()) {
      const std::string path = button->transform()->path();
      if (path.rfind("CanvasUIUpper/", 0) != 0 || !button->IsInteractable()) continue;
      std::array<engine::Vector3, 4> c;
      button->GetComponent<engine::RectTransform>()->GetWorldCorners(c);
      const engine::RaycastResult hit =
          engine::EventSystem::Raycast({(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2});
      ASSERT_TRUE(hit.isValid()) << path;
      EXPECT_EQ(hit.gameObject->transform()->path().rfind(path, 0), 0u)
          << path << " is covered by " << hit.gameObject->transform()->path();
      ++controls;
    }
    EXPECT_GE(controls, 8) << "the tabs and the counters' buttons";
  }
}

// Whether a tap at the centre of the shown object at `path` reaches it: the centre lies on the
// screen and nothing is drawn over it there.
::testing::AssertionResult TakesATapAtItsCentre(const std::string& path) {
  engine::GameObject* go = engine::GameObject::Find(path);
  if (!go) return ::testing::AssertionFailure() << path << " is not shown";
  std::array<engine::Vector3, 4> c;
  go->GetComponent<engine::RectTransform>()->GetWorldCorners(c);
  const engine::Vector2 centre{(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
  if (centre.x < 0 || centre.x > 1334 || centre.y < 0 || centre.y > 750)
    return ::testing::AssertionFailure()
           << path << " is off the screen, at (" << centre.x << ", " << centre.y << ")";
  const engine::RaycastResult hit = engine::EventSystem::Raycast(centre);
  if (!hit.isValid()) return ::testing::AssertionFailure() << path << " takes no tap";
  const std::string top = hit.gameObject->transform()->path();
  if (top.rfind(path, 0) != 0)
    return ::testing::AssertionFailure() << path << " is covered by " << top;
  return ::testing::AssertionSuccess();
}

struct BarPanelCase {
  const char* name;
  std::function<void(CanvasUIUpper&)> open;
  std::function<void()> then;  // a tap on what opened, a few frames later
  std::vector<std::string> controls;
  bool overTheMenusOffer = false;  // shown over the menu's timed offer popup
};

// The offer popup whose object is at `path` (the menu's own or the one the bar carries).
OfferPopUp* OfferAt(const std::string& path) {
  for (OfferPopUp* popup : engine::FindObjectsOfType<OfferPopUp>(true))
    if (popup->transform()->path() == path) return popup;
  return nullptr;
}

TEST_F(MainSceneTest, TheBarsPanelsAndDialogsShowTheirControlsOnTopOfTheScreen) {
  for (int i = 1; i <= 8; ++i) SavedData::SaveInt("mission_" + std::to_string(i) + "_obj_0", 1);
  for (int i = 1; i <= 3; ++i)  // the packs these missions unlock get their store tiles
    SavedData::SaveInt("mission_" + std::to_string(i) + "_nplayed_OK", 1);
  SavedData::SaveInt("AU_LEVEL", 1);  // the pass's widget shows in the bar's top row
  const auto openPackOffer = [] {
    PackItemUI* tile = nullptr;
    for (PackItemUI* t : engine::FindObjectsOfType<PackItemUI>())
      if (t->pack && !tile) tile = t;
    ASSERT_NE(tile, nullptr);
    engine::Button* info = nullptr;  // the tile's contents button opens the offer
    for (engine::Button* b : tile->gameObject()->GetComponentsInChildren<engine::Button>())
      if (b->gameObject()->name() == "Info") info = b;
    ASSERT_NE(info, nullptr);
    info->Press();
  };
  const BarPanelCase cases[] = {
      {"the store",
       [](CanvasUIUpper& bar) { bar.ShowGoldPanel(); },
       nullptr,
       {"CanvasUIUpper/GoldPanel/Close", "CanvasUIUpper/VipBottomMenu/Vip"}},
      {"the VIP levels",
       [](CanvasUIUpper& bar) { bar.ShowVIPPanel(); },
       nullptr,
       {"CanvasUIUpper/VipPanel/Close", "CanvasUIUpper/VipBottomMenu/Gold"}},
      {"a pack's offer opened from the store",
       [](CanvasUIUpper& bar) { bar.ShowGoldPanel(); },
       openPackOffer,
       {"CanvasUIUpper/StoreOfferPopUp/Panel/Buy"}},
      {"the pending purchase's notice over the store",
       [](CanvasUIUpper& bar) {
         bar.ShowGoldPanel();
         bar.ErrorDialog->Show("PENDING", "", "OK", nullptr);
       },
       nullptr,
       {"CanvasUIUpper/ErrorDialog/Panel/Button"}},
      {"the store offer's purchase error",
       [](CanvasUIUpper& bar) { bar.ShowGoldPanel(); },
       [openPackOffer] {
         openPackOffer();
         OfferAt("CanvasUIUpper/StoreOfferPopUp")->ErrorPanel->Show("ERROR", "", "OK", nullptr);
       },
       {"CanvasUIUpper/StoreOfferPopUp/ErrorPanel/Panel/Button"}},
      {"the menu offer's purchase error",
       [](CanvasUIUpper&) {
         OfferAt("CanvasUIOffer")->ErrorPanel->Show("ERROR", "", "OK", nullptr);
       },
       nullptr,
       {"CanvasUIOffer/ErrorPanel/Panel/Button"},
       true},
      {"the menu offer's last chance question",
       [](CanvasUIUpper&) {
         OfferAt("CanvasUIOffer")
             ->RetryPanel->Show("LAST CHANCE", "", "NO", "YES", nullptr, nullptr);
       },
       nullptr,
       {"CanvasUIOffer/RetryPanel/Panel/Button1", "CanvasUIOffer/RetryPanel/Panel/Button2"},
       true},
  };
  for (const BarPanelCase& c : cases) {
    SCOPED_TRACE(c.name);
    CanvasUIUpper* bar = LoadMain();
    ASSERT_NE(bar, nullptr);
    RunFor(2);
    // The menu's timed offer popup: answered first, or on show for the cases over it.
    OfferPopUp* menuOffer = OfferAt("CanvasUIOffer");
    ASSERT_NE(menuOffer, nullptr);
    if (c.overTheMenusOffer)
      menuOffer->gameObject()->SetActive(true);
    else if (menuOffer->gameObject()->activeSelf())
      menuOffer->Close();
    Step();
    c.open(*bar);
    RunFor(1);
    if (c.then) {
      c.then();
      Step(2);
    }
    for (const std::string& control : c.controls) EXPECT_TRUE(TakesATapAtItsCentre(control));
  }
}

}  // namespace
