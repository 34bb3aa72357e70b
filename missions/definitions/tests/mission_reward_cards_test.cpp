// The card-to-missions index built from the campaign of content/: the chapter list gives the
// missions in order, each mission document's potential rewards the cards it can drop.

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/cards/load_cartas.h"
#include "tests/support/engine_fixture.h"

namespace {

struct DropCase {
  int card;
  std::vector<std::string> missions;  // empty: the card drops nowhere
};

void PrintTo(const DropCase& c, std::ostream* os) {
  *os << "card " << c.card;
}

class CardMissionsTest : public coverline::testing::EngineTest,
                         public ::testing::WithParamInterface<DropCase> {};

// By hand from content/missions: mission_1 drops 1 2, mission_2 drops 2 3 5, mission_3 drops
// 3 4, mission_4 drops 4 5, mission_5 drops 5 6, mission_6 drops 6 and the grenade perk card
// 305, mission_7 drops 6 and the perk card 301, mission_8 drops 301 302, mission_9 drops 302
// 305, mission_10 drops 302 and the character card 105, mission2_1 drops 5 6, mission2_2 drops
// 6 301, mission2_3 drops 301 302 105. The hard-mode lists (105, 205, 206...), the first-time
// cards and the secondary mission (outside the chapter list) do not count.
TEST_P(CardMissionsTest, ListsTheMissionsThatDropTheCard) {
  const DropCase& c = GetParam();
  std::optional<std::vector<std::string>> missions = LoadCartas::GetListMissions_FromCard(c.card);
  if (c.missions.empty()) {
    EXPECT_EQ(missions, std::nullopt);
  } else {
    ASSERT_TRUE(missions);
    EXPECT_EQ(*missions, c.missions);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Campaign, CardMissionsTest,
    ::testing::Values(
        DropCase{1, {"mission_1"}}, DropCase{2, {"mission_1", "mission_2"}},
        DropCase{3, {"mission_2", "mission_3"}}, DropCase{4, {"mission_3", "mission_4"}},
        DropCase{5, {"mission_2", "mission_4", "mission_5", "mission2_1"}},
        DropCase{6, {"mission_5", "mission_6", "mission_7", "mission2_1", "mission2_2"}},
        DropCase{301, {"mission_7", "mission_8", "mission2_2", "mission2_3", "mission3_1"}},
        DropCase{
            302,
            {"mission_8", "mission_9", "mission_10", "mission2_3", "mission3_1", "mission3_2"}},
        DropCase{105,
                 {"mission_10", "mission2_3", "mission3_2", "mission3_3", "mission4_1",
                  "mission4_2", "mission5_1", "mission5_2", "mission5_3", "mission5_4",
                  "mission5_5", "mission5_6", "mission5_7"}},
        DropCase{305, {"mission_6", "mission_9"}}, DropCase{205, {}}, DropCase{206, {}},
        DropCase{0, {}}),
    [](const auto& p) { return "Card" + std::to_string(p.param.card); });

}  // namespace
