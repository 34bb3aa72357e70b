// The campaign played to the end: every mission of the chapters of "Data/chapters_list", every
// secondary mission, every event mission ("event_*" documents) and every duel of the tournaments'
// rotation, each from a fresh profile, played by the campaign player through the program's main
// job until its result screen has saved the progress (a duel: until its reward screen has booked
// it, against the opponent its document's test values describe); every one must end won. Each
// case leaves its result in the results folder, from which scripts/test.sh prints the table
// (mission, result, stars, kills, game time).

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "devtools/main_job.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/log/debug.h"
#include "meta/tournaments/data_tournament.h"
#include "missions/definitions/m_load_mission.h"
#include "tests/support/campaign_player.h"
#include "tests/support/engine_fixture.h"

namespace {

namespace fs = std::filesystem;

struct CampaignMission {
  std::string id;
  int order = 0;  // its place in the campaign's table
};

void PrintTo(const CampaignMission& m, std::ostream* os) {
  *os << m.id;
}

// The campaign's missions in chapter order, then the secondary missions of each chapter's folder,
// the event missions, then the duels of the tournaments' rotation (each once, in rotation order).
std::vector<CampaignMission> CampaignMissions() {
  engine::Runtime::LoadProject(fs::path(COVERLINE_CONTENT_DIR));
  engine::Runtime::Reset();
  std::vector<std::string> ids = MLoadMission::GetListMissionsString();
  engine::Runtime::Reset();
  std::vector<std::string> secondaries;
  const fs::path folder = fs::path(COVERLINE_CONTENT_DIR) / "missions" / "Secondaries";
  std::error_code ec;
  for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file() && it->path().extension() == ".xml")
      secondaries.push_back(it->path().stem().string());
  std::sort(secondaries.begin(), secondaries.end());
  ids.insert(ids.end(), secondaries.begin(), secondaries.end());
  std::vector<std::string> events;
  for (const auto& entry : fs::directory_iterator(fs::path(COVERLINE_CONTENT_DIR) / "missions"))
    if (entry.path().extension() == ".xml" && entry.path().stem().string().rfind("event_", 0) == 0)
      events.push_back(entry.path().stem().string());
  std::sort(events.begin(), events.end());
  ids.insert(ids.end(), events.begin(), events.end());
  for (const SceneMissionTournament& duel : DataTournament::missions())
    if (std::find(ids.begin(), ids.end(), duel.mission) == ids.end()) ids.push_back(duel.mission);
  std::vector<CampaignMission> out;
  for (size_t i = 0; i < ids.size(); ++i) out.push_back({ids[i], static_cast<int>(i)});
  return out;
}

class CampaignTest : public coverline::testing::EngineTest,
                     public ::testing::WithParamInterface<CampaignMission> {};

TEST_P(CampaignTest, TheMissionIsWonFromAFreshProfile) {
  const CampaignMission& m = GetParam();
  // CAMPAIGN_TRACE=1 traces the player's targets and life; CAMPAIGN_TRACE=2 also echoes the log.
  const char* trace = std::getenv("CAMPAIGN_TRACE");
  if (trace && std::string(trace) == "2") engine::Debug::SetEcho(true);
  engine::Ref<coverline::testing::CampaignPlayer> player;
  MainJobOptions options;
  options.mission = m.id;
  // CAMPAIGN_SEED=N plays the missions under another seed (7 by default).
  const char* seed = std::getenv("CAMPAIGN_SEED");
  options.seed = seed ? static_cast<uint32_t>(std::strtoul(seed, nullptr, 10)) : 7u;
  options.seconds = 600;
  options.addPlayer = [&player, trace] {
    player = engine::GameObject::Create("CampaignPlayer")
                 ->AddComponent<coverline::testing::CampaignPlayer>();
    player->trace = trace != nullptr;
  };
  const MainJobResult r = PlayMainJob(options);

  const fs::path results = COVERLINE_CAMPAIGN_RESULTS_DIR;
  fs::create_directories(results);
  nlohmann::json row = {{"order", m.order},  {"mission", m.id},
                        {"ended", r.ended},  {"result", r.won ? "won" : "lost"},
                        {"stars", r.stars},  {"kills", r.kills},
                        {"time", r.gameTime}};
  std::ofstream(results / (m.id + ".json")) << row.dump() << "\n";

  ASSERT_TRUE(r.loaded);
  const std::string aiming = player ? player->Aiming() : std::string();
  const std::string left = player ? player->WaveLeft() : std::string();
  EXPECT_TRUE(r.ended) << r.Line() << "; aiming at: " << aiming << "; " << left;
  EXPECT_TRUE(r.won) << r.Line() << "; " << left;
  EXPECT_TRUE(r.saved) << r.saveError;
}

INSTANTIATE_TEST_SUITE_P(Campaign, CampaignTest, ::testing::ValuesIn(CampaignMissions()),
                         [](const auto& info) { return info.param.id; });

}  // namespace
