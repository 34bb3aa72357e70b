// The simulated tournament's files (tournament.json in the engine form, or the tree form when the
// first byte is odd; the same text read as users.json gives the population its entries link
// to), read and then played for a day as the tournament screen plays them: the player added,
// every entry's day planned, its hours played, wins spread, the day completed.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/math/random.h"
#include "engine/platform/date_time.h"
#include "fuzz/fuzz_support.h"
#include "meta/tournaments/player_data.h"
#include "meta/tournaments/simulation/simulation.h"
#include "meta/tournaments/simulation/tournaments_bots_data.h"
#include "meta/tournaments/simulation/user_generator.h"

namespace {

void Play(Simulation& s) {
  static const TournamentsBotsData kNoBots;
  PlayerData player;
  player.Name = "Me";
  player.Score = 10;
  UserGenerator::AddPlayerDataToSimulation(s, player);
  for (FakeUserEntry& e : s.entries) {
    // A new day's plan, shifted by the time zone of the entry's user.
    if (e.User()) UserGenerator::RecalculateParams(*s.seed, e, s, kNoBots);
    UserGenerator::DistributeWinsAlongHours(e, s, 3);
    UserGenerator::DistributeLosesAlongHours(e, s, 2);
    UserGenerator::SimulateUserTimeStep(e, engine::TimeSpan(12, 30, 0), s, kNoBots);
    UserGenerator::SimulateCompleteDay(e, s, kNoBots);
  }
  UserGenerator::SimulateCCTimeStep(s, 0, s.Total, s.StartTime, s.StartTime, kNoBots);
  player.Score = 20;
  UserGenerator::UpdatePlayerData(s, player);
  UserGenerator::SerializeSimulationJson(s);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  coverline::fuzz::StartEngine();
  if (size == 0) return 0;
  const std::string_view text = coverline::fuzz::Text(data + 1, size - 1);
  FakeUsersList users;
  try {
    users = UserGenerator::ParseUsersListJson(text);
  } catch (const std::exception&) {
    // Not a users file: the tournament's entries then link to nobody.
  }
  auto seed = std::make_shared<engine::RandomSource>(7);
  std::shared_ptr<Simulation> s;
  try {
    if (data[0] & 1) {
      const auto tree = nlohmann::ordered_json::parse(text, nullptr, false);
      if (tree.is_discarded()) return 0;
      s = UserGenerator::LoadSimulation(tree, users, seed);
    } else {
      s = UserGenerator::LoadSimulationFromJson(text, users, seed);
    }
  } catch (const std::exception&) {
    return 0;  // refused: the game makes a new tournament
  }
  Play(*s);
  return 0;
}
