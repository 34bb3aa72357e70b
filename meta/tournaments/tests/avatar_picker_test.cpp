// The tournament screen's avatar picker: the twelve avatars of the screen laid out five to a
// row from the template, a choice stored as "avatar_id" and shown by the screen's avatar image,
// and the saved choice taken back when the screen is made.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/load_language.h"
#include "core/saved_data.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/resources/text_asset.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "meta/tournaments/ui_tournament_controller.h"
#include "tests/support/engine_fixture.h"
#include "ui/menu_models/canvas_select_avatar.h"

namespace {

class AvatarPickerTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    LoadLanguage::setLanguage("en");
  }
  UITournamentController* OpenScreen() {
    engine::SceneManager::LoadScene(UITournamentController::kSceneName);
    Step(2);
    return engine::FindObjectOfType<UITournamentController>();
  }
};

TEST_F(AvatarPickerTest, TwelveAvatarsStandInRowsOfFiveFiveAndTwoAndAChoiceIsStoredAndShown) {
  UITournamentController* screen = OpenScreen();
  ASSERT_NE(screen, nullptr);
  ASSERT_EQ(screen->avatarCount(), 12);
  EXPECT_EQ(screen->yourAvatar(), screen->avatarAt(0));  // nothing saved yet
  screen->OpenSelectAvatar();
  Step();
  CanvasSelectAvatar* picker = engine::FindObjectOfType<CanvasSelectAvatar>();
  ASSERT_NE(picker, nullptr);
  engine::Transform* grid = picker->avatar_template->transform()->parent();
  const engine::Vector3 origin = picker->avatar_template->transform()->localPosition();
  std::vector<engine::Transform*> cells;
  for (int i = 0; i < grid->childCount(); ++i)
    if (engine::Transform* t = grid->GetChild(i); t != picker->avatar_template->transform())
      cells.push_back(t);
  ASSERT_EQ(cells.size(), 12u);
  std::vector<int> perRow(3, 0);
  for (size_t i = 0; i < cells.size(); ++i) {
    const engine::Vector3 at = cells[i]->localPosition() - origin;
    EXPECT_EQ(at, engine::Vector3(60.0f * static_cast<float>(i % 5),
                                  -60.0f * static_cast<float>(i / 5), 0));
    ++perRow[static_cast<size_t>(-at.y / 60)];
    EXPECT_NE(cells[i]->gameObject()->GetComponent<engine::Image>()->activeSprite(), nullptr);
  }
  EXPECT_EQ(perRow, (std::vector<int>{5, 5, 2}));
  // The eighth avatar's button (the screen's connecting panel covers it while it loads).
  cells[7]->gameObject()->GetComponent<engine::Button>()->onClick.Invoke();
  EXPECT_EQ(SavedData::LoadInt("avatar_id", 0), 7);
  EXPECT_EQ(screen->yourAvatar(), screen->avatarAt(7));
  EXPECT_FALSE(picker->gameObject()->activeSelf());
  EXPECT_TRUE(LogContains("Press avatar n# 7"));
  // The chosen avatar's image, hidden with the tournament's panel, shows it once the panel does.
  const std::vector<avatar_image*> images = engine::FindObjectsOfType<avatar_image>(true);
  ASSERT_EQ(images.size(), 1u);
  screen->TournamentInfo->SetActive(true);
  EXPECT_NE(images[0]->avataricon->activeSprite(), nullptr);
  // The next visit starts from the saved choice.
  UITournamentController* again = OpenScreen();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->yourAvatar(), again->avatarAt(7));
}

}  // namespace
