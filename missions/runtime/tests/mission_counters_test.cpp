// Mission counters and lifetime statistics: the reset of every per-mission static, the kill and
// shot counters, snapshots, the "stats_" keys over the saved store and the destructible tables.

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/saved_data.h"
#include "missions/runtime/mission_temp_data.h"
#include "missions/runtime/scene_controller.h"
#include "missions/runtime/statistics.h"
#include "tests/support/engine_fixture.h"

namespace {

using MissionCountersTest = coverline::testing::EngineTest;
using M = MissionTempData;

TEST_F(MissionCountersTest, ResetGivesEveryPerMissionStaticItsValueAndKeepsTheRest) {
  // The mission reset makes the list of destroyed objects, and the engine reset leaves it null, so
  // this call must come before the first push_back through it.
  M::resetValues();
  // This handle on the list from before the reset lets the last checks tell a new list from the
  // same one emptied.
  auto oldList = M::objetosDestrozados;
  oldList->push_back({ObjetoData::TipoObjeto::jeep, 150});
  // Per-mission counters, all away from their reset values.
  M::MissionNameId = "mission_1";
  M::ObjetivesCompleted = 2;
  M::ObjetiveCompleted = {true, true, true};
  M::vidaRestante = 12;
  // The four values hold 3 each, 12 in sum; after the reset their sum is checked against 0.
  M::tiempojuego = M::initialtiempojuego = M::tiempoObjetivo = M::batteryLevelPerkUsed = 3;
  M::objetive_isCounterTimeActivo = M::ChangedCover = M::ChangeCoverAvailable = M::GrandeHit = true;
  M::idPerksUsed = "perk";
  // These 22 counters are written through pointers here and read by value after the reset, in the
  // same order. A new per-mission counter has to go into both lists: in the second alone it might
  // never have left 0, and the check would prove nothing.
  for (int* counter : {&M::puntosEnemigosEliminados,
                       &M::puntosObjetosDestrozados,
                       &M::enemiesDied,
                       &M::bossesDied,
                       &M::civilesDied,
                       &M::mechDied,
                       &M::headshots,
                       &M::num_dosmuertosUnaBala,
                       &M::num_tresmuertosUnaBala,
                       &M::num_maxmuertosUnaBala,
                       &M::num_jeepDestrozadosTotal,
                       &M::num_jeepDestrozadosEnMovimiento,
                       &M::num_torretas_destrozadas,
                       &M::num_maxmuertosExplosion,
                       &M::num_totalmuertosExplosion,
                       &M::disparos_Certeros,
                       &M::disparos_Fallidos,
                       &M::num_disparos,
                       &M::num_granadas_enemigas_acertadas,
                       &M::num_muertos_por_cargador,
                       &M::num_clips_consumed,
                       &M::num_muertos_duranteFrontAssault})
    *counter = 7;
  // These two return to 1 and 100 instead of 0, so they stand outside the counter loop.
  M::EnemiesGrenadesSlowTimeMultiplier = 0.5f;
  M::CoverHealth = 40;
  // Kept values.
  M::RecordGame = M::isModeHard = M::Played = M::Beaten = true;
  // The kept values are set away from false and 0, and factorHard away from its start-up 1, so a
  // reset that wiped one of them would show in the last checks.
  M::factorHard = 2;
  M::EpisodioId = 3;
  M::EnemiesDelayAlarm = 1.5f;
  M::Attempts = 4;
  M::CurrentWaveInMission = 2;
  M::PlayerHealth = 80;
  // The reset at the top may have logged already. With the log cleared, the line checked below can
  // come from the second reset alone.
  ClearLog();

  M::resetValues();

  EXPECT_TRUE(LogContains("RESET Missions TEMP VALUES"));
  EXPECT_EQ(M::MissionNameId, "");
  EXPECT_EQ(M::ObjetivesCompleted, 0);
  EXPECT_EQ(M::ObjetiveCompleted, (std::array<bool, 3>{false, false, false}));
  // The life a mission starts from is 500 here, while the engine reset leaves 0.
  EXPECT_EQ(M::vidaRestante, 500);
  EXPECT_EQ(M::tiempojuego + M::initialtiempojuego + M::tiempoObjetivo + M::batteryLevelPerkUsed,
            0);
  EXPECT_FALSE(M::objetive_isCounterTimeActivo || M::ChangedCover || M::ChangeCoverAvailable ||
               M::GrandeHit);
  EXPECT_EQ(M::idPerksUsed, "");
  for (int counter : {M::puntosEnemigosEliminados,
                      M::puntosObjetosDestrozados,
                      M::enemiesDied,
                      M::bossesDied,
                      M::civilesDied,
                      M::mechDied,
                      M::headshots,
                      M::num_dosmuertosUnaBala,
                      M::num_tresmuertosUnaBala,
                      M::num_maxmuertosUnaBala,
                      M::num_jeepDestrozadosTotal,
                      M::num_jeepDestrozadosEnMovimiento,
                      M::num_torretas_destrozadas,
                      M::num_maxmuertosExplosion,
                      M::num_totalmuertosExplosion,
                      M::disparos_Certeros,
                      M::disparos_Fallidos,
                      M::num_disparos,
                      M::num_granadas_enemigas_acertadas,
                      M::num_muertos_por_cargador,
                      M::num_clips_consumed,
                      M::num_muertos_duranteFrontAssault})
    EXPECT_EQ(counter, 0);
  EXPECT_EQ(M::EnemiesGrenadesSlowTimeMultiplier, 1.0f);
  EXPECT_EQ(M::CoverHealth, 100);
  // This one is an ASSERT because the lines after it go through the pointer.
  ASSERT_NE(M::objetosDestrozados, nullptr);
  EXPECT_NE(M::objetosDestrozados, oldList);  // a new list, the old one emptied
  EXPECT_TRUE(M::objetosDestrozados->empty());
  // A holder of the old handle sees an empty list too, so no object of the last mission lingers
  // there.
  EXPECT_TRUE(oldList->empty());

  EXPECT_TRUE(M::RecordGame && M::isModeHard && M::Played && M::Beaten);
  EXPECT_EQ(M::factorHard, 2);
  EXPECT_EQ(M::EpisodioId, 3);
  EXPECT_EQ(M::EnemiesDelayAlarm, 1.5f);
  EXPECT_EQ(M::Attempts, 4);
  EXPECT_EQ(M::CurrentWaveInMission, 2);
  EXPECT_EQ(M::PlayerHealth, 80);
}

// The engine reset goes back to the start-up values, which differ from a mission's reset in the
// life and the list of destroyed objects, clears the kept flags too and writes no log line.
TEST_F(MissionCountersTest, TheEngineResetGivesTheStartUpValuesSilently) {
  // Gives the list a value first, so that finding it null at the end proves the engine reset
  // dropped it.
  M::resetValues();
  M::vidaRestante = 12;
  M::enemiesDied = M::headshots = 7;
  M::MissionNameId = "mission_1";
  M::CoverHealth = 40;
  M::EnemiesGrenadesSlowTimeMultiplier = 0.5f;
  M::RecordGame = M::Played = true;
  M::factorHard = 2;
  M::CurrentWaveInMission = 2;
  // Without this, a line logged by the mission reset above would fail the check for silence.
  ClearLog();

  M::Reset();

  EXPECT_FALSE(LogContains("RESET Missions TEMP VALUES"));
  // Life 0 and a null list are the two start-up values that differ from a mission's reset, so code
  // that uses the list needs resetValues to have run after this.
  EXPECT_EQ(M::vidaRestante, 0);
  EXPECT_EQ(M::objetosDestrozados, nullptr);
  EXPECT_EQ(M::enemiesDied + M::headshots, 0);
  EXPECT_EQ(M::MissionNameId, "");
  EXPECT_EQ(M::CoverHealth, 100);
  EXPECT_EQ(M::EnemiesGrenadesSlowTimeMultiplier, 1.0f);
  EXPECT_FALSE(M::RecordGame || M::Played);
  EXPECT_EQ(M::factorHard, 1.0f);
  EXPECT_EQ(M::CurrentWaveInMission, 0);
}

// A triple kill adds 3 deaths and counts as one double and one triple. The double after it brings
// the deaths to 3 + 2 = 5.
TEST_F(MissionCountersTest, KillsCountInTheMissionTheDailyTasksAndTheLifetimeTotal) {
  M::resetValues();
  M::AddTripleKill();
  EXPECT_EQ(M::enemiesDied, 3);
  EXPECT_EQ(M::num_dosmuertosUnaBala, 1);
  EXPECT_EQ(M::num_tresmuertosUnaBala, 1);
  M::AddDoubleKill();
  EXPECT_EQ(M::enemiesDied, 5);
  // Both saved totals match the mission's 5, so a triple that also raises the double count still
  // saves its three deaths once.
  EXPECT_EQ(SavedData::LoadInt("DAILY_REWARDS_KILLS"), 5);
  EXPECT_EQ(SavedData::LoadInt("enemies_killed"), 5);

  M::AddHeadshot();
  M::AddHeadshot();
  EXPECT_EQ(M::headshots, 2);
  EXPECT_EQ(SavedData::LoadInt("DAILY_REWARDS_HEADSHOTS"), 2);

  M::AddCivilianKilled();
  M::AddHittingShoot();
  M::AddFailingShoot();
  M::AddFailingShoot();
  // The highest value is kept: 3 is stored, and the 2 that follows does not lower it.
  M::MaxKillsOnShoot(3);
  M::MaxKillsOnShoot(2);
  EXPECT_EQ(M::civilesDied, 1);
  EXPECT_EQ(M::disparos_Certeros, 1);
  EXPECT_EQ(M::disparos_Fallidos, 2);
  EXPECT_EQ(M::num_maxmuertosUnaBala, 3);
}

// The snapshot holds its list by value while the live one is reached through a pointer. The jeep
// and the fifth death come after the copy, so the snapshot must still show one object and 4
// deaths.
TEST_F(MissionCountersTest, ASnapshotKeepsItsOwnCopyOfTheDestroyedObjects) {
  M::resetValues();
  M::objetosDestrozados->push_back({ObjetoData::TipoObjeto::mesa, 15});
  M::enemiesDied = 4;
  M::num_totalmuertosExplosion = 2;
  MissionStats snapshot = M::CopyData();
  M::objetosDestrozados->push_back({ObjetoData::TipoObjeto::jeep, 150});
  M::enemiesDied = 5;

  EXPECT_EQ(snapshot.vidaRestante, 500);
  EXPECT_EQ(snapshot.enemiesDied, 4);
  EXPECT_EQ(snapshot.num_totalmuertosExplosion, 2);
  // Stops the test on a wrong size before element 0 is read.
  ASSERT_EQ(snapshot.objetosDestrozados.size(), 1u);
  EXPECT_EQ(snapshot.objetosDestrozados[0]._tipoObjeto, ObjetoData::TipoObjeto::mesa);
}

// One row for a lifetime statistic: its getter and setter as plain function pointers, the store
// key both must use, and the value read while nothing is saved under that key.
struct StatCase {
  const char* name;
  int (*get)();
  void (*set)(int);
  const char* key;
  int fresh;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// StatCase. Without it a failing case is printed as raw bytes.
void PrintTo(const StatCase& c, std::ostream* os) {
  *os << c.name;
}

// Joins the engine fixture with GoogleTest's parameter interface, which gives the test body
// GetParam.
class StatisticsKeysTest : public coverline::testing::EngineTest,
                           public ::testing::WithParamInterface<StatCase> {};

// Getter and setter are checked apart against the raw store, so a pair that agreed with each other
// on a wrong key would still fail.
TEST_P(StatisticsKeysTest, ReadsItsKeyWithItsDefaultAndWritesMemoryOnly) {
  const StatCase& c = GetParam();
  // Must run before the first write, as the default shows only while the key is absent.
  EXPECT_EQ(c.get(), c.fresh);
  c.set(42);
  // The fallback of -1 makes a setter that wrote under another key show up as -1 instead of 42.
  EXPECT_EQ(SavedData::LoadInt(c.key, -1), 42);
  // Now the store is written directly: the getter has to follow it to 7, so it may not keep a
  // value of its own.
  SavedData::SaveInt(c.key, 7);
  EXPECT_EQ(c.get(), 7);
  // Neither the setter nor SaveInt may create the file; writing to disk is a separate step.
  EXPECT_FALSE(std::filesystem::exists(dataDir() / SavedData::kFileName));
}

// Builds the case name, getter and setter from one word, so a row cannot mix two statistics:
// Missions_Win gives Statistics::Missions_Win and Statistics::setMissions_Win. It relies on that
// naming pair in Statistics.
#define STAT(Name, key, fresh)                                   \
  StatCase {                                                     \
#Name, &Statistics::Name, &Statistics::set##Name, key, fresh \
  }
// Indice_Gamer is the one row that starts at 100; the others start at 0. The statistic's name
// becomes the test name, so names must be unique and hold just letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Statistics, StatisticsKeysTest,
    ::testing::Values(STAT(Indice_Gamer, "stats_IG", 100), STAT(First_Missions_Win, "stats_FMW", 0),
                      STAT(First_Missions_Loses, "stats_FML", 0), STAT(Missions_Win, "stats_MW", 0),
                      STAT(Missions_Loses, "stats_ML", 0),
                      STAT(Num_Missions_Played, "stats_NMP", 0),
                      STAT(Disparos_Total, "stats_DT", 0), STAT(Disparos_Certeros, "stats_DC", 0),
                      STAT(Disparos_Fallidos, "stats_DF", 0), STAT(Enemies_Died, "stats_ED", 0),
                      STAT(Enemies_Headshots, "stats_EH", 0),
                      STAT(Enemies_DoubleKill, "stats_DK", 0),
                      STAT(Enemies_TripleKill, "stats_TK", 0), STAT(Enemies_Drones, "stats_EDR", 0),
                      STAT(Enemies_Spiders, "stats_ESP", 0), STAT(Enemies_Mechs, "stats_EME", 0),
                      STAT(Enemies_Turrets, "stats_ETU", 0), STAT(Enemies_Bosses, "stats_EBO", 0),
                      STAT(Playing_Time_Seconds, "stats_PTS", 0)),
    [](const ::testing::TestParamInfo<StatCase>& info) { return std::string(info.param.name); });
#undef STAT

// With no count yet the ratios must give 0 instead of dividing by zero.
TEST_F(MissionCountersTest, RatiosAreFloatsAndZeroWithoutACount) {
  EXPECT_EQ(Statistics::Precission(), 0.0f);
  EXPECT_EQ(Statistics::Average_Stars(), 0.0f);
  EXPECT_EQ(Statistics::Average_Health_Assault(), 0.0f);

  // One hit in three shots must give 0.333; an integer division of the two saved counts would give
  // 0.
  Statistics::setDisparos_Total(3);
  Statistics::setDisparos_Certeros(1);
  EXPECT_FLOAT_EQ(Statistics::Precission(), 1.0f / 3.0f);
  // The average is the sum over the number of calls: (3 + 2) / 2 = 2.5, with that number saved
  // under its own key.
  Statistics::AddStars(3);
  Statistics::AddStars(2);
  EXPECT_FLOAT_EQ(Statistics::Average_Stars(), 2.5f);
  EXPECT_EQ(SavedData::LoadInt("stats_AS_counter"), 2);
  // The total and the number of calls are stored, not the average: (50 + 25) / 2 = 37.5 is worked
  // out on reading, so no rounding builds up.
  Statistics::Add_Health_Assault(50);
  Statistics::Add_Health_Assault(25);
  EXPECT_FLOAT_EQ(Statistics::Average_Health_Assault(), 37.5f);
  EXPECT_EQ(SavedData::LoadInt("stats_AHA_total"), 75);
}

TEST_F(MissionCountersTest, DestructibleKindsGiveTheirPointsAndNames) {
  using T = ObjetoData::TipoObjeto;
  struct Row {
    T kind;
    float points;
    const char* name;
  };
  // A kind's name is not its enumerator: caja_madera gives "caja" and hormigon gives "pieza
  // hormigon". The last row casts 99, a value none of the other rows uses, which must give 0
  // points instead of failing.
  const Row rows[] = {{T::indeterminado, 0, ""},
                      {T::andamio, 100, "andamio"},
                      {T::caja_madera, 15, "caja"},
                      {T::jarron, 15, "jarron"},
                      {T::coche, 120, ""},
                      {T::basura, 15, "basura"},
                      {T::mesa, 15, "mesa"},
                      {T::botella, 10, "botella"},
                      {T::lata, 10, "lata"},
                      {T::cartel, 15, "cartel"},
                      {T::saco_arena, 0, ""},
                      {T::neumatico, 20, "neumatico"},
                      {T::hormigon, 20, "pieza hormigon"},
                      {T::torreta, 100, "torreta"},
                      {T::jeep, 150, "jeep"},
                      {static_cast<T>(99), 0, ""}};
  for (const Row& r : rows) {
    // The kind is printed as a number so that a failing row can be found in the table.
    EXPECT_EQ(SceneController::devuelvePuntaje(r.kind), r.points) << static_cast<int>(r.kind);
    EXPECT_EQ(SceneController::devuelveNombre(r.kind), r.name) << static_cast<int>(r.kind);
  }
}

}  // namespace
