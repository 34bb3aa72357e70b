// Chapter 1's soldiers walk in: played by the bot, every soldier that enters one of the chapter's
// missions walks its path from the first point to the last (its cover's spot) instead of standing
// at the first point, and mission_2's grenade soldier takes the grenade cover once alarmed.

#include <map>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "combat/enemies/cobertura_enemy.h"
#include "combat/enemies/enemy_controller.h"
#include "core/centinelas.h"
#include "devtools/main_job.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::Vector3;

struct WalkInCase {
  const char* mission;
  int firstTurnSoldiers;     // soldiers of wave 0, turn 0, all walkers
  const char* coverSoldier;  // a soldier that must hold `cover` after the alarm, or none
  const char* cover;
};

void PrintTo(const WalkInCase& c, std::ostream* os) {
  *os << c.mission;
}

// What one soldier did: where its walk started and ended, and whether it held the cover.
struct Walk {
  Vector3 first, last, start, end;
  bool ended = false;
  bool heldCover = false;
  int enteredAt = 0;  // the frame
};

class ChapterOneWalkInTest : public coverline::testing::EngineTest,
                             public ::testing::WithParamInterface<WalkInCase> {
 protected:
  void TearDown() override {
    Centinelas::mission_load.clear();
    EngineTest::TearDown();
  }
};

TEST_P(ChapterOneWalkInTest, EverySoldierThatEntersWalksItsPathToTheEnd) {
  const WalkInCase& c = GetParam();
  MainJobOptions options;
  options.mission = c.mission;
  MainJobResult r;
  ASSERT_TRUE(BeginMainJob(options, r));

  std::map<EnemyController*, Walk> walks;
  constexpr int kFrames = 60 * 40;
  int frame = 0;
  for (; frame < kFrames && !MainJobEnded(); ++frame) {
    Step();
    AnswerShownLesson();  // as the main job does
    for (EnemyController* e : engine::FindObjectsOfType<EnemyController>(true)) {
      if (!e->isActivo || e->InitialPath.size() < 2 || !e->InitialPath.back()) continue;
      auto [it, entered] = walks.try_emplace(e);
      Walk& w = it->second;
      if (entered) {
        w.first = e->InitialPath.front()->position();
        w.last = e->InitialPath.back()->position();
        w.start = e->transform()->position();
        w.enteredAt = frame;
      }
      if (!w.ended && !e->isDead && e->waypoints_bezier.empty()) {
        w.ended = true;
        w.end = e->transform()->position();
      }
      if (c.coverSoldier && e->gameObject()->name() == c.coverSoldier && e->isCover &&
          e->cover_Actual && e->cover_Actual->gameObject()->name() == c.cover)
        w.heldCover = true;
    }
  }

  int firstTurn = 0;
  bool coverHeld = false;
  for (const auto& [e, w] : walks) {
    SCOPED_TRACE(e->gameObject()->name());
    if (e->OleadaAsignada == 0 && e->TurnoEnOleada == 0) ++firstTurn;
    EXPECT_LT(Vector3::Distance(w.start, w.first), 0.1f) << "enters at its first point";
    if (!w.ended) {
      // One that came in the last seconds may still be on its way, but walking.
      if (!e->isDead && frame - w.enteredAt < 60 * 10) {
        EXPECT_GT(Vector3::Distance(e->transform()->position(), w.first), 1.0f)
            << "entered " << (frame - w.enteredAt) / 60.0f
            << " s before the end and left its first point";
        continue;
      }
      EXPECT_TRUE(e->isDead) << "a live soldier still on its way after 40 s";
      continue;
    }
    EXPECT_LT(Vector3::Distance(w.end, w.last), 0.6f) << "ends its walk at the last point";
    EXPECT_GT(Vector3::Distance(w.end, w.first), 1.0f) << "left its first point";
    coverHeld = coverHeld || w.heldCover;
  }
  EXPECT_EQ(firstTurn, c.firstTurnSoldiers);
  if (c.coverSoldier) EXPECT_TRUE(coverHeld) << c.coverSoldier << " never held " << c.cover;
}

INSTANTIATE_TEST_SUITE_P(Chapter1, ChapterOneWalkInTest,
                         ::testing::Values(WalkInCase{"mission_1", 1, nullptr, nullptr},
                                           WalkInCase{"mission_2", 2, "enemy1_0_0", "c_grenade"},
                                           WalkInCase{"mission_3", 2, nullptr, nullptr},
                                           WalkInCase{"mission_4", 2, nullptr, nullptr},
                                           WalkInCase{"mission_5", 2, nullptr, nullptr},
                                           WalkInCase{"mission_6", 4, nullptr, nullptr},
                                           WalkInCase{"mission_7", 1, nullptr, nullptr},
                                           WalkInCase{"mission_8", 1, nullptr, nullptr},
                                           WalkInCase{"mission_9", 2, nullptr, nullptr},
                                           WalkInCase{"mission_10", 3, nullptr, nullptr}),
                         [](const auto& info) { return std::string(info.param.mission); });

}  // namespace
