// An event played as a player meets it, in the test process on the engine's set clock: the main
// menu's event tile opens the events screen, the first chapter's card opens the briefing, its
// start spends an event ticket and loads the mission, the auto-play bot wins it, the result and
// reward screens are continued, the mission's end leads back to the events screen, and the
// chapter's gold is collected there.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/centinelas.h"
#include "core/saved_data.h"
#include "devtools/main_job.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/platform/device_clock.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "meta/cards/carta_ui.h"
#include "meta/economy/canvas_ui_recompensa.h"
#include "meta/tournaments/event_menu_controller.h"
#include "meta/tournaments/event_ui_controller.h"
#include "meta/tournaments/main_menu_tiles.h"
#include "missions/runtime/mission.h"
#include "tests/support/engine_fixture.h"
#include "ui/canvas_ui_final.h"
#include "ui/canvas_ui_inicio.h"
#include "ui/main_menu/main_menu_controller.h"
#include "ui/rank/canvas_ui_rank.h"

namespace {

// Empty when no scene is active, so the scene comparisons in the test fail quietly and the closing
// failure message can still print.
std::string ActiveScene() {
  const engine::Scene* scene = engine::SceneManager::GetActiveScene();
  return scene ? scene->name() : std::string();
}

bool Shown(const engine::GameObject* go) {
  return go && go->activeInHierarchy();
}

// Clicks through the event system at the object's screen position instead of calling its handler.
// False when the object is null or inactive or has no screen position, which lets a caller try
// something else.
bool Tap(const engine::GameObject* go) {
  if (!Shown(go)) return false;
  const std::optional<engine::Vector2> at = engine::EventSystem::ScreenPositionOf(go);
  return at && engine::EventSystem::ClickAt(*at);
}

// The first T whose object is active in the hierarchy, so a screen that exists but is still hidden
// counts as absent.
template <class T>
T* ShownOne() {
  for (T* c : engine::FindObjectsOfType<T>())
    if (c && Shown(c->gameObject())) return c;
  return nullptr;
}

class EventsRoadTest : public coverline::testing::EngineTest {};

TEST_F(EventsRoadTest, AChapterMissionWonFromTheEventsScreenGivesItsChapterRewardThere) {
  engine::DeviceClock::SetUtcOffset(engine::TimeSpan::Zero());
  engine::DeviceClock::SetUtcNow(
      engine::DateTime(2026, 6, 10, 12, 0, 0, engine::DateTimeKind::Utc));
  // Installed three days ago: the desert event is available.
  SavedData::SaveInt("install_date", static_cast<int>(Centinelas::datetime_now() - 3 * 86400));
  MainJobOptions options;
  options.seed = 7;
  PrepareMainJobRun(options);
  ASSERT_TRUE(engine::SceneManager::LoadSceneNow("main"));

  // Menu covers both the main scene and the events screen. It ends only when the mission is
  // started, so GotoEvents can be asked for again while the main scene stays active.
  enum class Stage { Menu, Events, Mission, Back, Done } stage = Stage::Menu;
  bool botAdded = false;
  int pause = 0;
  const double dt = 1.0 / 60;
  // At most 54000 steps, fifteen minutes of game time. Running out leaves stage short of Done,
  // which the last check reports.
  for (int frame = 0; frame < 60 * 900 && stage != Stage::Done; ++frame) {
    engine::Runtime::Step(dt);
    AnswerShownLesson();
    // Lessons are answered in every frame, but the road acts only on every eleventh: pause is set
    // to 10, ten frames count it down, and the next one acts.
    if (pause > 0) {
      --pause;
      continue;
    }
    pause = 10;
    const std::string scene = ActiveScene();
    if (stage == Stage::Menu && scene == "main") {
      MainMenuController* menu = engine::FindObjectOfType<MainMenuController>();
      auto* tiles = menu ? dynamic_cast<MainMenuTiles*>(menu->tiles.get()) : nullptr;
      if (tiles && tiles->eventoSeleccionado) menu->GotoEvents();
    } else if (stage == Stage::Menu && scene == EventMenuController::kSceneName) {
      EventMenuController* screen = engine::FindObjectOfType<EventMenuController>();
      ASSERT_NE(screen, nullptr);
      ASSERT_FALSE(screen->event_ui_list.empty());
      screen->event_ui_list[0]->StartGame();
      ASSERT_NE(screen->uiinicial.get(), nullptr);
      // Read after StartGame and before PressStart, so the difference of one belongs to the start
      // alone.
      const int tickets = Centinelas::player_eventtickets();
      ASSERT_GT(tickets, 0);
      screen->uiinicial->PressStart();
      EXPECT_EQ(Centinelas::player_eventtickets(), tickets - 1);
      // The events scene must be gone by the next turn, eleven frames on, because the Mission
      // stage takes its name as the sign of the return.
      stage = Stage::Mission;
    } else if (stage == Stage::Mission) {
      if (IMission::Current() && !botAdded) {
        AddPlayerBot();
        botAdded = true;
      }
      // One screen is answered per turn. With several shown, rank goes before rewards and rewards
      // before the result.
      if (CanvasUIRank* rank = ShownOne<CanvasUIRank>()) {
        Tap(rank->btcontinue.get());
      } else if (CanvasUIRecompensa* rewards = ShownOne<CanvasUIRecompensa>()) {
        // While the continue button cannot be tapped, the first card not yet accepted is tapped
        // instead, one card a turn.
        if (!Tap(rewards->buttoncontinue.get()))
          for (const auto& ref : rewards->CartasSinMostrar)
            if (ref && !ref->iscardacepted && Tap(ref->gameObject())) break;
      } else if (const CanvasUIFinal* result = ShownOne<CanvasUIFinal>()) {
        Tap(result->btn_continue.get());
      }
      if (scene == EventMenuController::kSceneName) stage = Stage::Back;
    } else if (stage == Stage::Back) {
      // Looked up afresh, since the mission replaced the scene that held the earlier screen.
      EventMenuController* screen = engine::FindObjectOfType<EventMenuController>();
      ASSERT_NE(screen, nullptr);
      ASSERT_FALSE(screen->event_ui_list.empty());
      event_ui_controller* first = screen->event_ui_list[0].get();
      EXPECT_EQ(SavedData::LoadInt("event_1_obj_0"), 1);
      // The button must be showing before the direct call below, which would not itself prove that
      // a player could reach the reward.
      ASSERT_TRUE(Shown(first->btn_getChapterReward.get()));
      first->GetChapterReward();
      EXPECT_TRUE(SavedData::LoadBool("EventDesert01_ch_0"));
      stage = Stage::Done;
    }
  }
  EXPECT_EQ(stage, Stage::Done) << "stopped in " << ActiveScene();
}

}  // namespace
