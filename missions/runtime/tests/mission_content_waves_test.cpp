// Every campaign document can be played to its end by the wave rules: waves count from 0 and the
// first has counted enemies, every turn threshold can be reached by the soldiers of its turn,
// every counted enemy stands in a turn that can open, and every boss's turn opens while its wave
// still goes on (so the mission can end on its bosses).

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "engine/resources/resources.h"
#include "engine/resources/text_asset.h"
#include "missions/definitions/mission_config_data.h"
#include "missions/definitions/mission_document.h"
#include "tests/support/engine_fixture.h"

namespace {

// Every kind gives its wave its turns: the wave refresh counts the machines' and mutants' turns
// as it does the soldiers'.
struct Entity {
  int wave;
  int turn;
  bool boss;
  bool counted;  // in the wave total
};

std::vector<Entity> Entities(const MissionRecords& r) {
  std::vector<Entity> out;
  for (const auto& e : r.enemiesData)
    out.push_back({e.oleada_asignada, e.turno_en_oleada, e.isBoss,
                   !e.isBoss && !e.ActivateOnlyOnSceneDetected});
  for (const auto& e : r.CustomEnemiesData)
    out.push_back({e.Wave, e.Turn, e.isBoss, !e.isBoss && !e.ActivateOnlyOnSceneDetected});
  auto special = [&](const auto& list) {
    for (const auto& e : list)
      out.push_back({e.oleada_asignada, e.turno_en_oleada, e.isBoss, !e.isBoss});
  };
  special(r.MechsData);
  special(r.DronesData);
  special(r.mutantsData);
  for (const auto& e : r.SpidersData)
    out.push_back({e.oleada_asignada, e.turno_en_oleada, e.IsBoss, !e.IsBoss});
  return out;
}

std::vector<std::string> ContentMissionPaths() {
  std::vector<std::string> out;
  std::filesystem::path root = COVERLINE_CONTENT_DIR;
  for (const auto& e : std::filesystem::recursive_directory_iterator(root / "missions")) {
    if (e.path().extension() != ".xml") continue;
    out.push_back(std::filesystem::relative(e.path(), root).replace_extension("").generic_string());
  }
  std::sort(out.begin(), out.end());
  return out;
}

class MissionContentWavesTest : public coverline::testing::EngineTest {};

TEST_F(MissionContentWavesTest, EveryDocumentCanBePlayedToItsEnd) {
  const auto paths = ContentMissionPaths();
  ASSERT_GE(paths.size(), 8u);
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    auto text = engine::Resources::Load<engine::TextAsset>(path);
    ASSERT_NE(text, nullptr);
    MissionConfigData config;
    MissionRecords records;
    auto doc = MissionDocument::Parse(text->text(), path);
    MissionDocument::Read(*doc, path, MissionDocument::Part::Full, config, &records);
    const std::vector<Entity> entities = Entities(records);
    if (entities.empty()) continue;
    const auto& table = config.enemiesDiedToNextTurno_enOleadaActual;

    int waves = 0;
    for (const Entity& e : entities) waves = std::max(waves, e.wave + 1);
    bool firstWaveCounted = false;
    for (const Entity& e : entities) firstWaveCounted |= e.wave == 0 && e.counted;
    EXPECT_TRUE(firstWaveCounted) << "no counted enemy in wave 0";

    for (int w = 0; w < waves; ++w) {
      int turns = 0;
      int total = 0;
      std::map<int, int> counted;
      for (const Entity& e : entities) {
        if (e.wave != w) continue;
        turns = std::max(turns, e.turn + 1);
        if (e.counted) {
          ++total;
          ++counted[e.turn];
        }
      }
      auto list = table.find(w);
      if (list == table.end()) list = table.find(0);
      // The kills that open each turn, and the last turn that opens.
      std::vector<int> toOpen{0};
      int lastOpen = 0;
      for (int t = 0; t + 1 < turns; ++t) {
        const bool has = list != table.end() && t < static_cast<int>(list->second.size());
        if (!has) break;
        const int threshold = list->second[static_cast<size_t>(t)];
        EXPECT_LE(threshold, counted[t]) << "wave " << w << " turn " << t;
        if (threshold > counted[t]) break;
        toOpen.push_back(toOpen.back() + threshold);
        // A turn opens only while the wave goes on.
        if (toOpen.back() >= total) break;
        lastOpen = t + 1;
      }
      // Every entity starts in its turn: a counted one or a boss in a turn that never opens
      // leaves the wave or the mission unfinished.
      for (const Entity& e : entities)
        if (e.wave == w && (e.counted || e.boss))
          EXPECT_LE(e.turn, lastOpen) << "wave " << w << ": the turn of a"
                                      << (e.boss ? " boss" : "n enemy") << " never opens";
    }
  }
}

// A soldier's record gives it all it acts with: an absent value is 0, and a soldier with no
// walking speed never leaves its first point, one with no shot range or hit distance never
// hurts the player, and one with no sight radius never sees the player.
TEST_F(MissionContentWavesTest, EverySoldierRecordCanWalkSeeAndHit) {
  for (const std::string& path : ContentMissionPaths()) {
    auto text = engine::Resources::Load<engine::TextAsset>(path);
    ASSERT_NE(text, nullptr);
    MissionConfigData config;
    MissionRecords records;
    auto doc = MissionDocument::Parse(text->text(), path);
    MissionDocument::Read(*doc, path, MissionDocument::Part::Full, config, &records);
    for (const auto& e : records.enemiesData) {
      SCOPED_TRACE(path + ": soldier " + std::to_string(e.Id));
      EXPECT_GT(e.speedWalking, 0);
      EXPECT_GT(e.speedAlarm, 0);
      EXPECT_GT(e.speed_interpoints, 0) << "between covers";
      EXPECT_GT(e.Radio_Alerta_Front, 0);
      EXPECT_GT(e.rayLengthShoot, 0);
      EXPECT_GT(e.errorDistanceShoot, 0);
      EXPECT_GT(e.rafagaMax, 0) << "bursts";
      EXPECT_GE(e.rafagaMax, e.rafagaMin);
      EXPECT_GE(e.pausaEntreRafagasMax, e.pausaEntreRafagasMin);
    }
  }
}

// A soldier counted in a later wave says in which wave it walks in: an absent entry wave is 0, so
// it would come in at the mission's start with the first wave's soldiers (a chapter's later
// waves all on the field at once). One meant to come in early names that wave.
TEST_F(MissionContentWavesTest, EveryLaterWaveSoldierNamesTheWaveItComesIn) {
  for (const std::string& path : ContentMissionPaths()) {
    auto text = engine::Resources::Load<engine::TextAsset>(path);
    ASSERT_NE(text, nullptr);
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(text->text().c_str())) << path;
    for (pugi::xml_node e : doc.child("mission").child("enemiesData").children("EnemyData")) {
      if (e.child("oleada_asignada").text().as_int() <= 0) continue;
      EXPECT_TRUE(e.child("oleada_aparicion"))
          << path << ": soldier " << e.child_value("Id") << " of wave "
          << e.child_value("oleada_asignada") << " names no wave to come in";
    }
  }
}

}  // namespace
