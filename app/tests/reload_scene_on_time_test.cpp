// The idle reload of the first scenes and the expansion-file error text.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/reload_scene_on_time.h"
#include "core/centinelas.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/platform/application.h"
#include "engine/platform/system_info.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/graphic.h"
#include "tests/support/engine_fixture.h"

namespace {

// Checks the idle clock that reloads the main menu from an early scene, and the text shown when
// the expansion file is not found. One ReloadSceneOnTime holds the last scene's build index and
// the real time at which it was entered, and the tests write both to reach the 30-minute limit
// quickly. Reloads are counted through the scene-load event of Centinelas. The two parts meet in
// the build indexes: the error screen has to lie past the last index that the idle reload covers.
class ReloadSceneOnTimeTest : public coverline::testing::EngineTest {
 protected:
  ReloadSceneOnTime* Make() {
    return engine::GameObject::Create("ReloadSceneOnTime")->AddComponent<ReloadSceneOnTime>();
  }
  // The listener captures the fixture, so the caller must remove it by the returned id before the
  // fixture is gone.
  int Listen() {
    return Centinelas::OnLoadSceneAsync().AddListener(
        [this](std::shared_ptr<engine::SceneLoadOperation>) { ++reloads; });
  }
  int reloads = 0;
};

TEST_F(ReloadSceneOnTimeTest, ASecondCopyRemovesItselfAndTheFirstKeepsItsClock) {
  ReloadSceneOnTime* first = Make();
  first->TimeSinceLoad = 12;
  // A Ref turns false once its object is destroyed, so the removed copy can be tested without
  // touching a dangling pointer.
  engine::Ref<ReloadSceneOnTime> second(Make());
  Step();
  EXPECT_FALSE(second);
  EXPECT_EQ(ReloadSceneOnTime::_instance(), first);
  EXPECT_EQ(first->TimeSinceLoad, 12);
}

TEST_F(ReloadSceneOnTimeTest, EnteringAnotherSceneRestartsTheClockButTheSameOneDoesNot) {
  ReloadSceneOnTime* r = Make();
  // Two seconds pass first so that the new stamp, expected above 1.5, cannot be mistaken for one
  // taken at the start.
  RunFor(2);
  engine::SceneManager::LoadScene("missions");
  Step(2);
  EXPECT_EQ(r->lastsceneindex, engine::SceneManager::GetBuildIndexByName("missions"));
  // TimeSinceLoad is a moment on the clock and not a running count, which is why it can be
  // compared for exact equality after another second.
  const float entered = r->TimeSinceLoad;
  EXPECT_GT(entered, 1.5f);
  RunFor(1);
  engine::SceneManager::LoadScene("missions");
  Step(2);
  EXPECT_EQ(r->TimeSinceLoad, entered);
}

TEST_F(ReloadSceneOnTimeTest, ThirtyMinutesOnAnEarlySceneReloadTheMainMenu) {
  struct Case {
    int buildIndex;
    bool reloads;
  };
  // The two sides of the bound: index 7 still reloads, index 8 no longer does.
  for (const Case c : {Case{7, true}, Case{8, false}}) {
    SCOPED_TRACE(c.buildIndex);
    reloads = 0;
    // The component may outlive the first turn's reload, and a second copy would remove itself, so
    // an existing one is reused.
    ReloadSceneOnTime* r = ReloadSceneOnTime::_instance() ? ReloadSceneOnTime::_instance() : Make();
    const int listener = Listen();
    Step();
    // At two frames a second the half hour takes about 3600 steps.
    SetFrameRate(2);
    r->lastsceneindex = c.buildIndex;
    // The idle time counts from here: 1799 s is one second short of the 1800 s limit, and 1.5 s
    // more goes just past it.
    r->TimeSinceLoad = engine::Time::realtimeSinceStartup();
    RunFor(1799);
    EXPECT_EQ(reloads, 0);
    RunFor(1.5);
    EXPECT_EQ(reloads, c.reloads ? 1 : 0);
    if (c.reloads) EXPECT_TRUE(LogContains("[Centinelas:LoadSceneAsync] Loading scene: main"));
    // Left in place, this listener would count the next turn's reloads a second time.
    Centinelas::OnLoadSceneAsync().RemoveListener(listener);
  }
}

TEST(ObbErrorTest, TheMessageFollowsTheSystemLanguageWithTheDeviceLine) {
  struct Case {
    const char* language;
    const char* start;
  };
  // Polish has no text of its own here and gets the English one, as a language without a
  // translation should.
  const Case cases[] = {
      {"Spanish", "El Archivo de expansión no existe."},
      {"Russian", "Файл расширения не обнаружен."},
      {"German", "Schließen Sie ein WLAN-Netzwerk an"},
      {"English", "Expansion File not found."},
      {"Polish", "Expansion File not found."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    const std::string text = obberror::Message(c.language, "Phone X", "Android 14");
    EXPECT_EQ(text.rfind(c.start, 0), 0u);
    EXPECT_TRUE(text.ends_with("<size=16> \n(Phone X - Android 14) </size>"));
  }
}

class ObbErrorSceneTest : public coverline::testing::EngineTest {};

TEST_F(ObbErrorSceneTest, EverySceneOfTheGameHasABuildIndexTheErrorScreenPastTheIdleReloadsBound) {
  // Outside the list a scene's index is -1, which the idle reload would count as a first scene.
  for (const auto& entry : std::filesystem::directory_iterator(contentDir() / "scenes")) {
    const std::string file = entry.path().filename().string();
    // Other files in the folder are skipped; what remains is named after its scene once the suffix
    // is cut off.
    if (!entry.is_regular_file() || !file.ends_with(".scene.json")) continue;
    const std::string name = file.substr(0, file.size() - std::string(".scene.json").size());
    EXPECT_GE(engine::SceneManager::GetBuildIndexByName(name), 0) << name;
  }
  EXPECT_GT(engine::SceneManager::GetBuildIndexByName("obberror"),
            ReloadSceneOnTime::kLastReloadedBuildIndex);
}

TEST_F(ObbErrorSceneTest, TheErrorScreenShowsTheMessageOfTheDevice) {
  // The language and device are set before the scene loads, as the label is read after a single
  // frame.
  engine::Application::setSystemLanguage("French");
  engine::SystemInfo::setDeviceModel("Phone X");
  engine::SystemInfo::setOperatingSystem("Android 14");
  engine::SceneManager::LoadScene("obberror");
  Step();
  engine::GameObject* label = engine::GameObject::Find("CanvasObbError/ErrorText");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->GetComponent<engine::Text>()->text,
            obberror::Message("French", "Phone X", "Android 14"));
}

}  // namespace
