#pragma once
// The debug tournament: the tournament simulation run outside the game's screens. A small
// population made from a list of names plays a tournament at `MINUTES_PER_FRAME` simulated
// minutes a frame, one row per participant showing its hour plan, its wins and the hour it last
// played; the rows re-sort by wins at every simulated day. Its files ("users.json" and
// "tournament.json", in the tree form) stay in the "debug/" folder of the data folder, never
// beside the game's own, which the game reads in another form.
//
// `SimulationTest` starts a real tournament simulation for a definition and shows it on a
// leaderboard screen.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "engine/platform/date_time.h"
#include "engine/registry/asset_ref.h"
#include "meta/tournaments/data_tournament.h"

namespace engine {
class Image;
class RandomSource;
class Text;
class Transform;
}  // namespace engine

class FakeUserEntry;
class LeaderboardsUI;
class Simulation;
class TournamentSimulation;
class TournamentsBotsData;
struct FakeUsersList;

// The row of one participant.
class FakeUserUIData : public engine::Behaviour {
 public:
  static constexpr int kHours = 24;
  using Images = std::vector<engine::Ref<engine::Image>>;
  using Texts = std::vector<engine::Ref<engine::Text>>;

  engine::Ref<engine::Text> LabelName, VipLevel, ScoreText, NormalVictories, HardVictories,
      EasyVictories;
  int Score = 0;  // the participant's wins
  Images HourImgs, HourImgsWeekend;
  Texts HourText, HourTextWeekend;
  Texts VictoriesText, VictoriesTextWeekend;  // planned wins by hour
  engine::Color AvailableHourColor = engine::Color(0.3f, 0.8f, 0.3f, 1);
  engine::Color NotAvailableHourColor = engine::Color(0.3f, 0.3f, 0.3f, 1);

  void Start() override;
  void Update() override;

  // Binds the row to the entry at `index` of the tournament and shows it.
  void Populate(std::shared_ptr<Simulation> tournament, size_t index);
  // The hour and planned-win texts again, when bound.
  void Refresh();
  // "{hour}:0{offset}" below 10 minutes, else "{hour}:{offset}".
  static std::string HourLabel(int hour, int minutesOffset);
  int lastHourShown() const { return lastHour_; }

  static void describe(engine::TypeBuilder<FakeUserUIData>& t);

 private:
  const FakeUserEntry* Entry() const;
  int EntryLastHour() const;
  void ShowHours();
  void ShowVictories();
  void Mark(int hour, const engine::Color& c);

  std::shared_ptr<Simulation> tournament_;
  size_t index_ = 0;
  int lastHour_ = -1;
  Images markers_, markersWeekend_;  // the "border" child of each hour's image
};

class DebugTournamentSimulation : public engine::Behaviour {
 public:
  static constexpr const char* kFolder = "debug";
  static constexpr const char* kUsersFile = "debug/users.json";
  static constexpr const char* kTournamentFile = "debug/tournament.json";

  std::vector<std::string> names = {"Ana", "Bo", "Cai", "Dov"};
  float MINUTES_PER_FRAME = 1;
  engine::Ref<engine::Transform> startMark, endMark;  // the ends of the time-of-day bar
  engine::Ref<engine::Transform> DaytimeBar;          // the marker moved along it
  std::vector<engine::Ref<FakeUserUIData>> DataContainers;
  int Days = 3;
  bool SaveState = true;
  bool Restore = true;
  TriangleCurve hardusers, midusers, PercentageSimulated;
  engine::AssetRef<TournamentsBotsData> BotsData;

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // On every simulated day: the rows refresh and re-sort by wins, highest first.
  void RefreshRows();

  const std::shared_ptr<Simulation>& tournament() const { return tournament_; }
  const std::vector<FakeUserUIData*>& rows() const { return rows_; }
  float dayFraction() const { return dayFraction_; }
  bool saved() const { return saved_; }

  static void describe(engine::TypeBuilder<DebugTournamentSimulation>& t);

 private:
  // From the debug folder's files; false (with a warning) when one is missing or unreadable.
  bool RestoreFromFiles();
  void Generate(engine::DateTime now);
  static bool WriteDebugFile(const char* file, const std::string& text);

  std::shared_ptr<Simulation> tournament_;
  std::shared_ptr<FakeUsersList> users_;
  std::shared_ptr<engine::RandomSource> random_;
  std::shared_ptr<const TournamentsBotsData> bots_;
  float dayFraction_ = 0, dayStep_ = 0;
  engine::DateTime now_, last_;
  std::vector<float> heights_;
  std::vector<FakeUserUIData*> rows_;
  bool saved_ = false;
  int dayListener_ = -1;
};

class SimulationTest : public engine::Behaviour {
 public:
  engine::Ref<TournamentSimulation> simulator;
  engine::Ref<LeaderboardsUI> UI;
  DataTournament Tournament;
  int Days = 3;  // not read

  void Start() override;

  static void describe(engine::TypeBuilder<SimulationTest>& t);
};
