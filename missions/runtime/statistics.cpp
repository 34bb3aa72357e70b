/*
 * Reads and writes lifetime counters as integers in SavedData and works out ratios from them on
 * demand. A macro generates the getter and setter of each plain counter, while each average rests
 * on a total and a counter that its Add method advances together. No value is cached here.
 */
#include "missions/runtime/statistics.h"

#include "core/saved_data.h"

namespace {
// The cast comes before the division to keep the fraction: a total of 13 over 5 gives 2.6, not 2.
float Ratio(const char* totalKey, const char* counterKey) {
  const int counter = SavedData::LoadInt(counterKey, 0);
  if (counter < 1) return 0.0f;
  return static_cast<float>(SavedData::LoadInt(totalKey, 0)) / static_cast<float>(counter);
}
void AddTo(const char* key, int value) {
  SavedData::SaveInt(key, SavedData::LoadInt(key, 0) + value);
}
}  // namespace

// `Name` is also pasted after "set", so both members must be declared in the class under exactly
// those names.
#define COVERLINE_STAT(Name, key, def)    \
  int Statistics::Name() {                \
    return SavedData::LoadInt(key, def);  \
  }                                       \
  void Statistics::set##Name(int value) { \
    SavedData::SaveInt(key, value);       \
  }

COVERLINE_STAT(Indice_Gamer, "stats_IG", 100)
COVERLINE_STAT(First_Missions_Win, "stats_FMW", 0)
COVERLINE_STAT(First_Missions_Loses, "stats_FML", 0)
COVERLINE_STAT(Missions_Win, "stats_MW", 0)
COVERLINE_STAT(Missions_Loses, "stats_ML", 0)
COVERLINE_STAT(Num_Missions_Played, "stats_NMP", 0)
COVERLINE_STAT(Disparos_Total, "stats_DT", 0)
COVERLINE_STAT(Disparos_Certeros, "stats_DC", 0)
COVERLINE_STAT(Disparos_Fallidos, "stats_DF", 0)
COVERLINE_STAT(Enemies_Died, "stats_ED", 0)
COVERLINE_STAT(Enemies_Headshots, "stats_EH", 0)
COVERLINE_STAT(Enemies_DoubleKill, "stats_DK", 0)
COVERLINE_STAT(Enemies_TripleKill, "stats_TK", 0)
COVERLINE_STAT(Enemies_Drones, "stats_EDR", 0)
COVERLINE_STAT(Enemies_Spiders, "stats_ESP", 0)
COVERLINE_STAT(Enemies_Mechs, "stats_EME", 0)
COVERLINE_STAT(Enemies_Turrets, "stats_ETU", 0)
COVERLINE_STAT(Enemies_Bosses, "stats_EBO", 0)
COVERLINE_STAT(Playing_Time_Seconds, "stats_PTS", 0)

#undef COVERLINE_STAT

float Statistics::Precission() {
  // 30 accurate shots out of 40 give 0.75; the stored count of missed shots plays no part.
  const int total = Disparos_Total();
  if (total < 1) return 0.0f;
  return static_cast<float>(Disparos_Certeros()) / static_cast<float>(total);
}

float Statistics::Average_Health_Assault() {
  return Ratio("stats_AHA_total", "stats_AHA_counter");
}
float Statistics::Average_Stars() {
  return Ratio("stats_AS_total", "stats_AS_counter");
}

// Both keys must move together: 80 then 60 leaves 140 over 2, an average of 70.
void Statistics::Add_Health_Assault(int numberhealth) {
  AddTo("stats_AHA_total", numberhealth);
  AddTo("stats_AHA_counter", 1);
}

void Statistics::AddStars(int numberstars) {
  AddTo("stats_AS_total", numberstars);
  AddTo("stats_AS_counter", 1);
}
