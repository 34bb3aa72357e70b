/*
 * Runs a simulated tournament in a scene at a chosen speed and shows it as a table of participant
 * rows. DebugTournamentSimulation restores or generates the tournament, binds each row to one
 * entry index, then steps the simulation frame by frame until it ends. Rows and scene share one
 * Simulation object: a row polls its entry for a new last-played hour, while the simulation's day
 * event makes the scene refresh and re-order the rows. That order depends on the Score each row
 * last stored. SimulationTest works apart from them: it starts a TournamentSimulation for one
 * definition and hands it to a leaderboard.
 */
#include "devtools/dev/debug_tournament.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "core/convert_time.h"
#include "core/storage_utils.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/log/debug.h"
#include "engine/math/random.h"
#include "engine/math/vector.h"
#include "engine/platform/device_clock.h"
#include "engine/registry/type_builder.h"
#include "engine/ui/graphic.h"
#include "meta/tournaments/leaderboards_ui.h"
#include "meta/tournaments/simulation/simulation.h"
#include "meta/tournaments/simulation/tournament_simulation.h"
#include "meta/tournaments/simulation/tournaments_bots_data.h"
#include "meta/tournaments/simulation/user_generator.h"

namespace {

void SetText(const engine::Ref<engine::Text>& label, const std::string& text) {
  if (engine::Text* t = label.get()) t->SetText(text);
}

// The index is signed because callers pass hours, where -1 means none. An index outside the list
// and an unset reference both come back as null, so one test at the call covers a list shorter
// than 24 as well.
template <class T>
T* At(const std::vector<engine::Ref<T>>& list, int i) {
  return i >= 0 && i < static_cast<int>(list.size()) ? list[static_cast<size_t>(i)].get() : nullptr;
}

}  // namespace

// --- the row ---

void FakeUserUIData::Start() {
  // The output keeps the size of the input, so index i is the same hour in both lists. An hour
  // without an image or a "border" child leaves an empty reference there, which Mark passes over.
  auto borders = [](const Images& hours, Images& out) {
    out.assign(hours.size(), {});
    for (size_t i = 0; i < hours.size(); ++i)
      if (const engine::Image* img = hours[i].get())
        if (engine::Transform* border = img->transform()->Find("border"))
          out[i] = border->gameObject()->GetComponent<engine::Image>();
  };
  borders(HourImgs, markers_);
  borders(HourImgsWeekend, markersWeekend_);
}

std::string FakeUserUIData::HourLabel(int hour, int minutesOffset) {
  return std::to_string(hour) + (minutesOffset < 10 ? ":0" : ":") + std::to_string(minutesOffset);
}

// The entry is looked up by index on every call, so the row holds no pointer into the list that a
// change to it could leave dangling. Null means that the row is unbound or its index is past the
// end.
const FakeUserEntry* FakeUserUIData::Entry() const {
  if (!tournament_ || index_ >= tournament_->entries.size()) return nullptr;
  return &tournament_->entries[index_];
}

// Gives -1 for an unbound row or an entry without a plan, the value that Mark ignores.
int FakeUserUIData::EntryLastHour() const {
  const FakeUserEntry* e = Entry();
  return e && e->Params() ? e->Params()->LastHourPlayed() : -1;
}

void FakeUserUIData::Populate(std::shared_ptr<Simulation> tournament, size_t index) {
  tournament_ = std::move(tournament);
  index_ = index;
  const FakeUserEntry* e = Entry();
  if (!e) return;
  // Recorded as the starting point for Update: the hour already played at binding time gets no red
  // border, and only a different hour does.
  lastHour_ = EntryLastHour();
  // An entry may have no user behind it; its own name and time zone then stand in, and the VIP
  // level reads 0.
  const FakeUser* user = e->User().get();
  SetText(LabelName, user ? user->Name() : e->Username());
  SetText(VipLevel, "Vip: " + std::to_string(user ? user->VIPLevel() : 0));
  const int zone = user ? user->TimeZone() : e->TimeZone();
  for (int i = 0; i < kHours; ++i) {
    // The tables are read at the hour shifted by the participant's zone, wrapping at midnight:
    // with zone 3, image 22 takes its colour from slot (22 + 3) % 24 = 1.
    const int slot = (i + zone) % kHours;
    if (engine::Image* img = At(HourImgs, i))
      img->SetColor(UserGenerator::TIME_DISTRIBUTION[static_cast<size_t>(slot)]
                        ? AvailableHourColor
                        : NotAvailableHourColor);
    if (engine::Image* img = At(HourImgsWeekend, i))
      img->SetColor(UserGenerator::TIME_DISTRIBUTION_WEEKENDS[static_cast<size_t>(slot)]
                        ? AvailableHourColor
                        : NotAvailableHourColor);
  }
  ShowHours();
  ShowVictories();
}

void FakeUserUIData::Refresh() {
  if (Entry()) ShowHours();
}

// Expects a bound row: Populate and Refresh both check Entry() before calling, and the entry is
// used here without another test. Without a plan the hours show offset 0 and the wins show "0".
void FakeUserUIData::ShowHours() {
  const FakeUserEntry* e = Entry();
  const auto& plan = e->Params();
  const int offset = plan ? plan->MinutesOffset() : 0;
  for (int i = 0; i < kHours; ++i) {
    const std::string hour = HourLabel(i, offset);
    const std::string wins = plan ? std::to_string(plan->Wins[static_cast<size_t>(i)]) : "0";
    if (engine::Text* t = At(HourText, i)) t->SetText(hour);
    if (engine::Text* t = At(HourTextWeekend, i)) t->SetText(hour);
    if (engine::Text* t = At(VictoriesText, i)) t->SetText(wins);
    if (engine::Text* t = At(VictoriesTextWeekend, i)) t->SetText(wins);
  }
}

// Also expects a bound row. Besides the texts it stores Score, the key RefreshRows sorts by, so a
// row's place in the table follows the last call of this method, made by Populate or Update.
void FakeUserUIData::ShowVictories() {
  const FakeUserEntry* e = Entry();
  Score = e->Wins();
  SetText(ScoreText, "Victories: " + std::to_string(e->Wins()));
  SetText(EasyVictories, "E: " + std::to_string(e->Easy()));
  SetText(NormalVictories, "N: " + std::to_string(e->Medium()));
  SetText(HardVictories, "H: " + std::to_string(e->Hard()));
}

void FakeUserUIData::Mark(int hour, const engine::Color& c) {
  if (hour < 0) return;
  if (engine::Image* m = At(markers_, hour)) m->SetColor(c);
  if (engine::Image* m = At(markersWeekend_, hour)) m->SetColor(c);
}

// Compares the entry's last-played hour with the one shown, so the borders and victory texts are
// touched only in frames where that hour changed. If it goes from 9 to 14, border 9 turns black,
// border 14 turns red and the victories are read again.
void FakeUserUIData::Update() {
  if (!Entry()) return;
  const int played = EntryLastHour();
  if (played == lastHour_) return;
  Mark(lastHour_, engine::Color::black());
  lastHour_ = played;
  Mark(lastHour_, engine::Color::red());
  ShowVictories();
}

void FakeUserUIData::describe(engine::TypeBuilder<FakeUserUIData>& t) {
  using F = FakeUserUIData;
  t.field("LabelName", &F::LabelName)
      .field("VipLevel", &F::VipLevel)
      .field("ScoreText", &F::ScoreText)
      .field("NormalVictories", &F::NormalVictories)
      .field("HardVictories", &F::HardVictories)
      .field("EasyVictories", &F::EasyVictories)
      .field("Score", &F::Score)
      .field("HourImgs", &F::HourImgs)
      .field("HourText", &F::HourText)
      .field("HourImgsWeekend", &F::HourImgsWeekend)
      .field("HourTextWeekend", &F::HourTextWeekend)
      .field("VictoriesText", &F::VictoriesText)
      .field("VictoriesTextWeekend", &F::VictoriesTextWeekend)
      .field("AvailableHourColor", &F::AvailableHourColor)
      .field("NotAvailableHourColor", &F::NotAvailableHourColor);
}
ENGINE_TYPE(FakeUserUIData);

// --- the debug scene ---

void DebugTournamentSimulation::Start() {
  const engine::DateTime local = engine::DeviceClock::Now();
  random_ = std::make_shared<engine::RandomSource>(static_cast<uint32_t>(local.Millisecond()));
  // The pointer shares ownership with the asset's holder while pointing at the data itself, so the
  // bots' data stays alive as long as this component needs it.
  if (BotsData)
    bots_ = std::shared_ptr<const TournamentsBotsData>(BotsData.holder(), BotsData.get());
  else
    bots_ = std::make_shared<const TournamentsBotsData>();  // nobody plays
  // Generation is the fallback for both cases: Restore switched off, or a restore that failed.
  // random_ and bots_ have to be set by now, because the two paths use them.
  if (!(Restore && RestoreFromFiles())) Generate(local);

  // Subscribed only after the tournament is settled, since restoring and generating each put a new
  // object in tournament_.
  dayListener_ = tournament_->SimulationDayEvent.AddListener([this] { RefreshRows(); });
  for (size_t i = 0; i < tournament_->entries.size(); ++i) {
    FakeUserUIData* row = At(DataContainers, static_cast<int>(i));
    if (!row) {
      engine::Debug::LogWarning("DebugTournamentSimulation: no row for participant " +
                                std::to_string(i));
      // The participant still plays in the simulation; it just has no row. Rows beyond the number
      // of entries stay unbound and idle.
      continue;
    }
    row->Populate(tournament_, i);
    // Heights and rows are added in pairs. heights_ then keeps its order for good as the list of
    // places, while rows_ is re-sorted over it.
    heights_.push_back(row->transform()->position().y);
    rows_.push_back(row);
  }
  // The share of a day that one frame covers: at 1 minute a frame it is 1/1440, so the marker
  // crosses the bar in 1440 frames.
  dayStep_ = MINUTES_PER_FRAME / 60.0f / 24.0f;
}

void DebugTournamentSimulation::OnDestroy() {
  // The listener captures this, and the rows also hold the tournament, so it can outlive the
  // component; a listener left behind would then call into a destroyed object.
  if (tournament_ && dayListener_ >= 0)
    tournament_->SimulationDayEvent.RemoveListener(dayListener_);
}

bool DebugTournamentSimulation::WriteDebugFile(const char* file, const std::string& text) {
  std::error_code ec;
  // The error code overload does not throw. A folder that could not be made shows up as a failed
  // write just below.
  std::filesystem::create_directories(StorageUtils::BuildLocalPath(kFolder), ec);
  if (StorageUtils::WriteAllTextLocal(file, text) == 0) return true;
  engine::Debug::LogError(std::string("DebugTournamentSimulation: could not write ") + file);
  return false;
}

bool DebugTournamentSimulation::RestoreFromFiles() {
  try {
    const auto users = nlohmann::ordered_json::parse(StorageUtils::ReadAllTextLocal(kUsersFile));
    const auto tree =
        nlohmann::ordered_json::parse(StorageUtils::ReadAllTextLocal(kTournamentFile));
    // The users come first because the saved tournament is rebuilt against them.
    users_ = std::make_shared<FakeUsersList>(UserGenerator::LoadUsers(users));
    tournament_ = UserGenerator::LoadSimulation(tree, *users_, random_);
  } catch (const std::exception& e) {
    engine::Debug::LogWarning(std::string("DebugTournamentSimulation: nothing to restore (") +
                              e.what() + "); a new tournament");
    // Both are dropped, so a failure halfway, such as good users with an unreadable tournament,
    // leaves no mixed state for Generate.
    users_.reset();
    tournament_.reset();
    return false;
  }
  if (!tournament_) return false;
  // The simulated clock goes on from the saved moment, not from the device's time.
  now_ = last_ = tournament_->Clock();
  return true;
}

void DebugTournamentSimulation::Generate(engine::DateTime now) {
  users_ = std::make_shared<FakeUsersList>(
      UserGenerator::GenerateFakeUsersFromNames(names, *random_, hardusers, midusers));
  WriteDebugFile(kUsersFile, UserGenerator::SerializeUsers(*users_).dump());
  now_ = last_ = now;
  // With Days at 3 the end lies two days and 59 minutes after the start.
  const engine::DateTime end = now.AddDays(Days - 1).AddMinutes(59);
  const double everybody = static_cast<double>(users_->users.size());
  // All three values are the population size, for instance 4, 4, 4 with four users, which leaves
  // the curve no spread.
  const TriangleCurve participants{everybody, everybody, everybody};
  tournament_ =
      UserGenerator::GenerateTournament(0, *users_, random_, now, end, participants,
                                        PercentageSimulated, hardusers, midusers, 0.5f, *bots_);
  tournament_->StartTime = now;
}

void DebugTournamentSimulation::Update() {
  if (!tournament_) return;
  if (tournament_->Ended) {
    // The finished tournament is written in a single attempt: saved_ is set whatever the write
    // returns, so the file is not rewritten every frame.
    if (SaveState && !saved_) {
      WriteDebugFile(kTournamentFile, UserGenerator::SerializeSimulation(*tournament_).dump());
      saved_ = true;
    }
    return;
  }
  now_ = now_.AddMinutes(MINUTES_PER_FRAME);
  // Each step covers the span from last_ to now_, and last_ then moves up to now_, so consecutive
  // steps neither overlap nor leave a gap.
  UserGenerator::SimulateCompleteTimeStep(*tournament_, last_, now_, *bots_);
  last_ = now_;
  if (engine::Transform* marker = DaytimeBar.get())
    if (const engine::Transform* a = startMark.get())
      if (const engine::Transform* b = endMark.get())
        marker->setPosition(engine::Vector3::Lerp(a->position(), b->position(), dayFraction_));
  dayFraction_ += dayStep_;
  // Subtracting 1 instead of setting 0 keeps the overshoot, so the marker does not drift from the
  // simulated day.
  if (dayFraction_ >= 1) dayFraction_ -= 1;
}

void DebugTournamentSimulation::RefreshRows() {
  for (FakeUserUIData* row : rows_) row->Refresh();
  // Stable, so rows with equal wins keep their present order instead of swapping from day to day.
  // With scores 2, 5, 5 at heights 300, 200, 100, the second row moves to 300, the third to 200
  // and the first to 100.
  std::stable_sort(
      rows_.begin(), rows_.end(),
      [](const FakeUserUIData* a, const FakeUserUIData* b) { return a->Score > b->Score; });
  for (size_t i = 0; i < rows_.size() && i < heights_.size(); ++i) {
    engine::Vector3 p = rows_[i]->transform()->position();
    p.y = heights_[i];
    rows_[i]->transform()->setPosition(p);
  }
}

void DebugTournamentSimulation::describe(engine::TypeBuilder<DebugTournamentSimulation>& t) {
  using D = DebugTournamentSimulation;
  t.field("names", &D::names)
      .field("MINUTES_PER_FRAME", &D::MINUTES_PER_FRAME)
      .field("startMark", &D::startMark)
      .field("endMark", &D::endMark)
      .field("DaytimeBar", &D::DaytimeBar)
      .field("DataContainers", &D::DataContainers)
      .field("Days", &D::Days)
      .field("SaveState", &D::SaveState)
      .field("Restore", &D::Restore)
      .field("hardusers", &D::hardusers)
      .field("midusers", &D::midusers)
      .field("PercentageSimulated", &D::PercentageSimulated)
      .field("BotsData", &D::BotsData);
}
ENGINE_TYPE(DebugTournamentSimulation);

// --- the test component ---

void SimulationTest::Start() {
  TournamentSimulation* sim = simulator.get();
  if (!sim) return;
  const engine::DateTime now = engine::DeviceClock::Now();
  const engine::DateTime s =
      ConvertTime::convertStringDateIgnoreYear(Tournament.DateTimeStringStart).ToUniversalTime();
  const engine::DateTime e =
      ConvertTime::convertStringDateIgnoreYear(Tournament.DateTimeStringEnd).ToUniversalTime();
  // Only the length of the definition is used: dates two days apart give a tournament that starts
  // now and ends in two days.
  sim->StartSimulation(Tournament, now, now + (e - s), now);
  if (LeaderboardsUI* board = UI.get()) board->Populate(sim);
}

void SimulationTest::describe(engine::TypeBuilder<SimulationTest>& t) {
  t.field("simulator", &SimulationTest::simulator)
      .field("UI", &SimulationTest::UI)
      .field("Tournament", &SimulationTest::Tournament)
      .field("Days", &SimulationTest::Days);
}
ENGINE_TYPE(SimulationTest);
