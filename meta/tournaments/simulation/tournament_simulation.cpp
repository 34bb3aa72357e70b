/*
 * Runs one simulated tournament as a scene component: it gets a population, generates or loads a
 * field, adds the player, steps the simulated clock and ranks everyone. Starting or loading sets
 * the tournament, adds the player's data and builds the ranking rows, in that order, and then
 * Begin runs a single step, in real or simulated time. The ranking is a list of pointer pairs into
 * the tournament's entries and the row list, so these are replaced together. When the simulation
 * announces its end, the routines stop, a last ranking is made and the listeners are told.
 * Destruction can save the state and dump the results.
 */
#include "meta/tournaments/simulation/tournament_simulation.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "core/internet_reachability.h"
#include "core/storage_utils.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/log/debug.h"
#include "engine/math/random.h"
#include "engine/platform/device_clock.h"
#include "engine/registry/type_builder.h"
#include "engine/resources/resources.h"
#include "engine/resources/text_asset.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "meta/tournaments/data_tournament.h"
#include "meta/tournaments/player_data.h"
#include "meta/tournaments/simulation/tournament_leaderboard.h"
#include "meta/tournaments/simulation/tournaments_bots_data.h"
#include "meta/tournaments/simulation/user_generator.h"

using engine::Debug;
using UG = UserGenerator;

namespace {

// A fresh seed: a draw of the engine's source, which a run seeds, so a run replays.
uint32_t FreshSeed() {
  return engine::Random::source().NextUInt();
}

std::string ActiveSceneName() {
  const engine::Scene* scene = engine::SceneManager::GetActiveScene();
  return scene ? scene->name() : std::string();
}

const char* TrueFalse(bool v) {
  return v ? "True" : "False";
}

}  // namespace

// --- waking and destruction -----------------------------------------------------------------

void TournamentSimulation::Awake() {
  // The source has to exist before LoadUsers, which may have to create a population and draws from
  // it.
  rng_ =
      std::make_shared<engine::RandomSource>(FixedSeed ? static_cast<uint32_t>(Seed) : FreshSeed());
  if (LoadUsersOnAwake) LoadUsers();
}

void TournamentSimulation::OnDestroy() {
  if (!tournament_) return;
  // The listener holds a pointer to this component, so it is removed before the component goes
  // away.
  Unsubscribe();
  if (SaveSimulation) SaveSimulationState();
  if (DumpData) dump();
}

// --- population -----------------------------------------------------------------------------

void TournamentSimulation::LoadUsers() {
  Debug::Log("[TournamentSimulation:LoadUsers]");
  // A missing file, an unreadable one and one that holds no list all end in createusers, which
  // also deletes the saved tournament. The population is replaced by a loaded one only when
  // reading succeeded.
  if (!StorageUtils::ExistsLocal(UG::USER_GENERATED_FILENAME)) {
    Debug::Log("[TournamentSimulation:LoadUsers] No Local file, creating it");
    createusers();
    return;
  }
  Debug::Log("[TournamentSimulation:LoadUsers] Local file");
  std::shared_ptr<FakeUsersList> loaded;
  try {
    loaded = loadusersjson();
  } catch (const std::exception& e) {
    Debug::LogWarning("[TournamentSimulation:LoadUsers] Error when loading users, creating it");
    Debug::LogWarning(std::string("[TournamentSimulation:LoadUsers] ") + e.what());
    createusers();
    return;
  }
  if (!loaded) {
    Debug::LogWarning(
        "[TournamentSimulation:LoadUsers] Local file created a null users list, creating a new "
        "one");
    createusers();
    return;
  }
  users_ = std::move(loaded);
}

void TournamentSimulation::createusers() {
  Debug::Log("[LoadUsers] No local users. Creating...");
  // Covers a call made before Awake has set up the source.
  if (!rng_) rng_ = std::make_shared<engine::RandomSource>(FreshSeed());
  // The upper bound is not drawn, so the number runs from 1 to MAX_FILES.
  const int n = rng_->Next(1, UG::MAX_FILES + 1);
  const std::string path = "Tournaments/players" + std::to_string(n);
  const auto names = engine::Resources::Load<engine::TextAsset>(path);
  if (!names) Debug::LogWarning("[LoadUsers] No name list \"" + path + "\": anonymous users only");
  // Without a name list the generator reads an empty stream and still returns a population.
  std::istringstream lines(names ? names->text() : std::string());
  users_ = std::make_shared<FakeUsersList>(
      UG::GenerateFakeUsers(lines, *rng_, UsersHardPerc, UsersMidPerc));
  // Written at once, so that the next load finds these users and not a new draw.
  saveusersjson(*users_, StorageUtils::IsCloudStorageAvailable());
  // The saved tournament names users of the old population; the player's own record (the
  // points of the tournament being played) stays.
  deletetournament();
}

void TournamentSimulation::saveusersjson(const FakeUsersList& users, bool /*remote*/) {
  StorageUtils::WriteAllTextLocal(UG::USER_GENERATED_FILENAME, UG::SerializeUsersListToJson(users));
}

void TournamentSimulation::saveusersbinary(const FakeUsersList& users, bool /*remote*/) {
  // The binary form uses the same file name as the JSON one, so each write replaces the other form
  // and the file must be read back by the matching loader.
  const std::vector<uint8_t> bytes = nlohmann::ordered_json::to_cbor(UG::SerializeUsers(users));
  StorageUtils::WriteAllBytesLocal(
      UG::USER_GENERATED_FILENAME,
      std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::shared_ptr<FakeUsersList> TournamentSimulation::loadusersjson() {
  const std::string text = StorageUtils::ReadAllTextLocal(UG::USER_GENERATED_FILENAME);
  // Surrounding blanks are ignored, so a file holding null and a line break also counts as having
  // no list.
  const size_t from = text.find_first_not_of(" \t\r\n");
  const size_t to = text.find_last_not_of(" \t\r\n");
  // An empty file, or one holding null, holds no list.
  if (from == std::string::npos || text.compare(from, to - from + 1, "null") == 0) return nullptr;
  try {
    return std::make_shared<FakeUsersList>(UG::ParseUsersListJson(text));
  } catch (const std::runtime_error& e) {
    // Adds the file name to the parser's message, which LoadUsers then logs.
    throw std::runtime_error(std::string(UG::USER_GENERATED_FILENAME) + ": " + e.what());
  }
}

void TournamentSimulation::loadusersbinary() {
  const std::string bytes = StorageUtils::ReadAllBytesLocal(UG::USER_GENERATED_FILENAME);
  nlohmann::ordered_json tree;
  try {
    tree = nlohmann::ordered_json::from_cbor(bytes);
  } catch (const nlohmann::json::exception& e) {
    throw std::runtime_error(std::string(UG::USER_GENERATED_FILENAME) + ": " + e.what());
  }
  // Assigned last: an error while decoding or building leaves the present population in place.
  users_ = std::make_shared<FakeUsersList>(UG::LoadUsers(tree));
}

// --- simulation life ------------------------------------------------------------------------

std::shared_ptr<const TournamentsBotsData> TournamentSimulation::Bots() const {
  static const TournamentsBotsData kNoBots;  // nobody plays
  // The returned pointer shares ownership with the asset's holder, so a step that spans several
  // frames keeps its configuration even if BotsConfig is replaced meanwhile.
  if (BotsConfig)
    return std::shared_ptr<const TournamentsBotsData>(BotsConfig.holder(), BotsConfig.get());
  // The fallback is a static object, so its pointer gets a deleter that does nothing.
  return std::shared_ptr<const TournamentsBotsData>(&kNoBots, [](const TournamentsBotsData*) {});
}

void TournamentSimulation::SetTournament(std::shared_ptr<Simulation> tournament) {
  // Has to come first, while tournament_ still is the one the listener was added to. The ranking
  // pairs are cleared before the move because they point into the old tournament's entries.
  Unsubscribe();
  leaderboards_.clear();
  leaderboardEntries_.clear();
  playerEntry_ = {};
  tournament_ = std::move(tournament);
}

void TournamentSimulation::Subscribe() {
  // Once per tournament: a second start or continuation of the same tournament must not
  // announce its end twice.
  if (!tournament_ || endListener_ >= 0) return;
  // An index of zero or more means subscribed; Unsubscribe puts it back to -1.
  endListener_ = tournament_->SimulationEnded.AddListener([this] { Simulation_OnEnd(); });
}

void TournamentSimulation::Unsubscribe() {
  if (tournament_ && endListener_ >= 0) tournament_->SimulationEnded.RemoveListener(endListener_);
  endListener_ = -1;
}

void TournamentSimulation::Begin(engine::DateTime now) {
  // An ended tournament is not started again, so neither a listener nor a step is added for it.
  if (!tournament_ || tournament_->Ended) return;
  Subscribe();
  // Both routines make one step and one ranking and then finish; further progress needs another
  // call.
  if (RealTime)
    StartRoutine(&TournamentSimulation::updateAndOrder, now);
  else
    StartRoutine(&TournamentSimulation::fakeupdateAndOrder);
}

void TournamentSimulation::StartSimulation(const DataTournament& t, engine::DateTime start,
                                           engine::DateTime end, engine::DateTime now) {
  // Running steps are stopped before their tournament is replaced.
  StopAllRoutines();
  if (!users_) LoadUsers();
  // The reset comes before the load, so the player enters the new field with fresh data and not
  // with the points of the last tournament.
  PlayerDataHelper::ResetTournamentData();
  const PlayerData data = PlayerDataHelper::LoadTournamentData();
  static const TournamentsBotsData kNoBots;
  const TournamentsBotsData& bots = t.BotsConfiguration ? *t.BotsConfiguration : kNoBots;
  SetTournament(UG::GenerateTournament(t.id, *users_, rng_, start, end, TournamentEntries,
                                       PercentageSimulated, TournamentHardEntriesPerc,
                                       TournamentMidEntriesPerc, t.CopyCatsPercentage, bots));
  // The player must be in the entries before the rows are built: the rows point into that vector,
  // and its last entry is taken as the player's.
  UG::AddPlayerDataToSimulation(*tournament_, data);
  createLeaderBoardsEntries();
  Begin(now);
}

void TournamentSimulation::StartSimulation(
    int id, engine::DateTime start, engine::DateTime end, engine::DateTime now,
    const TriangleCurve& numParticipants, const TriangleCurve& percentageSimulated,
    const TriangleCurve& hardcoreParticipantsPerc, const TriangleCurve& averageParticipantsPerc,
    float copycatsPercentage, engine::AssetRef<TournamentsBotsData> botsConfig) {
  StopAllRoutines();
  // Drops the tournament in memory and the saved file before anything new is generated. This form
  // takes its curves from the arguments, not from the component's fields.
  CleanSimulation();
  PlayerDataHelper::ResetTournamentData();
  const PlayerData data = PlayerDataHelper::LoadTournamentData();
  Debug::Log(std::string("null users: ") + TrueFalse(!users_));
  Debug::Log(std::string("null rng: ") + TrueFalse(!rng_));
  if (!rng_) rng_ = std::make_shared<engine::RandomSource>(FreshSeed());
  if (!users_) LoadUsers();
  // Stored before generating because Bots() reads it, both for the field made here and for the
  // later steps.
  BotsConfig = std::move(botsConfig);
  SetTournament(UG::GenerateTournament(id, *users_, rng_, start, end, numParticipants,
                                       percentageSimulated, hardcoreParticipantsPerc,
                                       averageParticipantsPerc, copycatsPercentage, *Bots()));
  UG::AddPlayerDataToSimulation(*tournament_, data);
  createLeaderBoardsEntries();
  Begin(now);
}

void TournamentSimulation::CleanSimulation() {
  if (tournament_) SetTournament(nullptr);
  // Done even when no tournament is in memory, since a file from an earlier run may remain.
  deletetournament();
}

void TournamentSimulation::deletetournament() {
  if (StorageUtils::ExistsLocal(UG::TOURNAMENT_FILENAME))
    StorageUtils::DeleteLocal(UG::TOURNAMENT_FILENAME);
}

void TournamentSimulation::PauseCurrentSimulation() {
  if (!tournament_) return;
  // Stopped before saving, so no step runs on afterwards. The tournament and its listener stay,
  // and ContinueSimulation can pick them up.
  StopAllRoutines();
  if (SaveSimulation) SaveSimulationState();
}

void TournamentSimulation::SaveSimulationState() {
  if (tournament_) savejson(StorageUtils::IsCloudStorageAvailable());
}

void TournamentSimulation::savejson(bool /*remote*/) {
  if (!tournament_) return;
  StorageUtils::WriteAllTextLocal(UG::TOURNAMENT_FILENAME,
                                  UG::SerializeSimulationJson(*tournament_));
}

void TournamentSimulation::savebinary(bool remote) {
  if (!tournament_) return;
  const std::vector<uint8_t> bytes =
      nlohmann::ordered_json::to_cbor(UG::SerializeSimulation(*tournament_));
  const std::string_view view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  // Shares its file name with the JSON form, which is the one LoadSimulation reads. The remote
  // copy gets the same bytes.
  StorageUtils::WriteAllBytesLocal(UG::TOURNAMENT_FILENAME, view);
  if (remote) StorageUtils::WriteAllBytesRemote(UG::TOURNAMENT_FILENAME, view);
}

void TournamentSimulation::ContinueSimulation(engine::DateTime now) {
  // Prevents a second step routine from running beside one still in progress; the listener is not
  // added twice.
  StopAllRoutines();
  Begin(now);
}

bool TournamentSimulation::LoadSimulation() {
  Debug::Log("[TournamentSimulation:LoadSimulation]");
  // Users come first because the saved entries are resolved against the population. Loading them
  // may create a new population and delete the saved tournament, so the check for the file has to
  // follow.
  if (!users_) {
    Debug::Log("[TournamentSimulation:LoadSimulation] No users, loading them");
    LoadUsers();
  }
  if (!exists()) return false;
  try {
    const std::string text = StorageUtils::ReadAllTextLocal(UG::TOURNAMENT_FILENAME);
    // On success the tournament is ready but not moving; Begin is reached through
    // ContinueSimulation.
    SetTournament(UG::LoadSimulationFromJson(text, *users_, rng_));
    UG::AddPlayerDataToSimulation(*tournament_, PlayerDataHelper::LoadTournamentData());
    createLeaderBoardsEntries();
    return true;
  } catch (const std::exception& e) {
    Debug::LogWarning(std::string("[TournamentSimulation:LoadSimulation] ") + e.what());
    // The error may come after the tournament was set, for example from an entry without a user,
    // so the half-built one is dropped.
    SetTournament(nullptr);
    return false;
  }
}

namespace {
// Decodes CBOR and turns a decoding error into one that names the tournament file.
nlohmann::ordered_json TreeOf(const std::string& bytes) {
  try {
    return nlohmann::ordered_json::from_cbor(bytes);
  } catch (const nlohmann::json::exception& e) {
    throw std::runtime_error(std::string(UG::TOURNAMENT_FILENAME) + ": " + e.what());
  }
}
}  // namespace

void TournamentSimulation::loadlocalbinary() {
  if (!users_) LoadUsers();
  const auto tree = TreeOf(StorageUtils::ReadAllBytesLocal(UG::TOURNAMENT_FILENAME));
  // The tree is decoded and the simulation built before SetTournament runs, so an error goes to
  // the caller and leaves the present tournament untouched. The player's data and the ranking rows
  // are not set up here.
  SetTournament(UG::LoadSimulation(tree, *users_, rng_));
}

void TournamentSimulation::loadremotebinary() {
  if (!users_) LoadUsers();
  const auto tree = TreeOf(StorageUtils::ReadAllBytesRemote(UG::TOURNAMENT_FILENAME));
  SetTournament(UG::LoadSimulation(tree, *users_, rng_));
}

void TournamentSimulation::UpdatePlayerData(PlayerData& p, engine::DateTime now) {
  if (!tournament_ || tournament_->Ended) return;
  // When now lies before the simulated clock, as after the device's clock was set back, the
  // simulation is left alone and p takes the score it holds, or zero if it has no player.
  if (now >= tournament_->Clock())
    UG::UpdatePlayerData(*tournament_, p);
  else
    p.Score = tournament_->player ? tournament_->player->Score : 0;
}

void TournamentSimulation::UpdatePlayerName(const PlayerData& p) {
  if (tournament_ && !tournament_->Ended) UG::UpdatePlayerName(*tournament_, p);
}

// --- ranking --------------------------------------------------------------------------------

int TournamentSimulation::CompareNames(const std::string& a, const std::string& b) {
  // Folds only the letters A to Z. Other bytes compare by their unsigned value, so accented
  // letters in UTF-8 sort after plain ones.
  const auto fold = [](unsigned char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c - 'A' + 'a') : c;
  };
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const unsigned char x = fold(static_cast<unsigned char>(a[i]));
    const unsigned char y = fold(static_cast<unsigned char>(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  // A name that is the beginning of another comes first, so "Ann" precedes "Anna".
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  // Names that differ only in case are ordered by their bytes, "Bob" before "bob", and zero is
  // returned only for identical text.
  return a.compare(b) < 0 ? -1 : a == b ? 0 : 1;
}

namespace {
const std::string& NameOf(const FakeUserEntry& e) {
  return e.User() ? e.User()->Name() : e.Username();
}
}  // namespace

// Orders by higher score, then by more hard, more medium and higher win points, and last by name.
// Two entries at 300 points with 2 and 1 hard go in that order. Equal entries compare false both
// ways, as std::sort requires.
bool TournamentSimulation::CompareParticipants(const TournamentEntryData& a,
                                               const TournamentEntryData& b) {
  const FakeUserEntry& x = *a.User;
  const FakeUserEntry& y = *b.User;
  if (x.Score() != y.Score()) return x.Score() > y.Score();
  if (x.Hard() != y.Hard()) return x.Hard() > y.Hard();
  if (x.Medium() != y.Medium()) return x.Medium() > y.Medium();
  if (x.WinsScore() != y.WinsScore()) return x.WinsScore() > y.WinsScore();
  return CompareNames(NameOf(x), NameOf(y)) < 0;
}

// Three-way form, better position first and then name; both participants must be set.
int TournamentSimulation::orderStats(const ParticipantStats& s1, const ParticipantStats& s2) {
  const FakeUserLeaderboardEntry& a = *s1.participant;
  const FakeUserLeaderboardEntry& b = *s2.participant;
  if (a.Position != b.Position) return a.Position < b.Position ? -1 : 1;
  return CompareNames(a.name, b.name);
}

void TournamentSimulation::createLeaderBoardsEntries() {
  leaderboards_.clear();
  leaderboardEntries_.clear();
  playerEntry_ = {};
  if (!tournament_) return;
  std::vector<FakeUserEntry>& entries = tournament_->entries;
  // Rows are built in a local list, so an entry without a user throws while the members are still
  // empty.
  std::vector<FakeUserLeaderboardEntry> rows;
  rows.reserve(entries.size());
  for (size_t i = 0; i < entries.size(); ++i) {
    const FakeUserEntry& e = entries[i];
    if (!e.User())
      throw std::runtime_error("the entry " + std::to_string(i) + " (\"" + e.Username() +
                               "\") is not a user of the population");
    FakeUserLeaderboardEntry row;
    row.name = e.User()->Name();
    row.Position = row.PrevPosition = static_cast<int>(i);
    row.score = e.Score();
    rows.push_back(std::move(row));
  }
  // Moved into the member before addresses are taken. From here on neither vector may grow or be
  // reallocated while the pairs are in use.
  leaderboardEntries_ = std::move(rows);
  leaderboards_.reserve(entries.size());
  for (size_t i = 0; i < entries.size(); ++i)
    leaderboards_.push_back({&entries[i], &leaderboardEntries_[i]});
  // Has to be read before the sort, while the last pair still belongs to the last entry.
  if (!leaderboards_.empty()) playerEntry_ = leaderboards_.back();
  std::sort(leaderboards_.begin(), leaderboards_.end(), CompareParticipants);
  // Both positions start equal, so the first ranking shows no movement; the indexes set above are
  // overwritten.
  for (size_t i = 0; i < leaderboards_.size(); ++i)
    leaderboards_[i].Entry->Position = leaderboards_[i].Entry->PrevPosition =
        static_cast<int>(i) + 1;
}

void TournamentSimulation::OrderParticipants() {
  orderParticipants();
}

void TournamentSimulation::orderParticipants() {
  // Only the pairs move. The entries keep their places, so the class blocks and the pointers to
  // them stay valid.
  std::sort(leaderboards_.begin(), leaderboards_.end(), CompareParticipants);
  for (size_t i = 0; i < leaderboards_.size(); ++i) {
    FakeUserLeaderboardEntry& row = *leaderboards_[i].Entry;
    // The old position must be saved before it is overwritten. Ranking again without a step in
    // between makes the two equal and wipes the movement.
    row.PrevPosition = row.Position;
    row.Position = static_cast<int>(i) + 1;
    row.score = leaderboards_[i].User->Score();
  }
}

engine::Routine<> TournamentSimulation::orderParticipantsSliced() {
  std::vector<TournamentEntryData> sorted =
      co_await mergesortSliced(&leaderboards_, 0, static_cast<int>(leaderboards_.size()));
  // A stopped part gives a shorter list, and then the old order is kept. This replaces only the
  // order of the pairs; positions and scores in the rows are not written.
  if (sorted.size() == leaderboards_.size()) leaderboards_ = std::move(sorted);
}

engine::Routine<std::vector<TournamentEntryData>> TournamentSimulation::mergesortSliced(
    const std::vector<TournamentEntryData>* list, int from, int to) {
  const int n = to - from;
  // A short range is sorted in one go and ends the recursion; an empty or reversed range gives an
  // empty piece.
  if (n <= kSlicedSortPiece) {
    std::vector<TournamentEntryData> piece(list->begin() + from,
                                           list->begin() + std::max(from, to));
    std::sort(piece.begin(), piece.end(), CompareParticipants);
    co_return piece;
  }
  const int mid = n / 2;
  // Both halves are started before either is awaited. They read the same list through a pointer,
  // so it must not be changed or freed until they finish. A range of 100 to 107 splits into 100 to
  // 103 and 103 to 107.
  engine::RoutineHandle first =
      StartRoutine(&TournamentSimulation::mergesortSliced, list, from, from + mid);
  engine::RoutineHandle second =
      StartRoutine(&TournamentSimulation::mergesortSliced, list, from + mid, to);
  co_await first;
  co_await second;
  const auto* a = first.result<std::vector<TournamentEntryData>>();
  const auto* b = second.result<std::vector<TournamentEntryData>>();
  std::vector<TournamentEntryData> merged;
  if (!a || !b) co_return merged;  // a half was stopped
  merged.reserve(static_cast<size_t>(n));
  size_t i = 0, j = 0;
  while (i < a->size() && j < b->size()) {
    // The head of the first half goes first unless the second's comes strictly before it.
    if (!CompareParticipants((*b)[j], (*a)[i]))
      merged.push_back((*a)[i++]);
    else
      merged.push_back((*b)[j++]);
  }
  // One half is used up by now, so at most one of these two calls adds anything.
  merged.insert(merged.end(), a->begin() + static_cast<long>(i), a->end());
  merged.insert(merged.end(), b->begin() + static_cast<long>(j), b->end());
  co_return merged;
}

// --- stepping -------------------------------------------------------------------------------

engine::Routine<> TournamentSimulation::UpdateTournament(engine::DateTime now) {
  // The given time counts only in real-time mode; otherwise the step follows the simulation's own
  // clock.
  if (RealTime)
    co_await updateAndOrder(now);
  else
    co_await fakeupdateAndOrder();
}

engine::Routine<> TournamentSimulation::UpdateTournament() {
  if (RealTime) {
    // The time for the step is the date in the response, not the device's clock.
    const WWWResponse response = co_await InternetReachability::CheckReachabilityInternet(false);
    Debug::Log("Response: " + response.error.value_or(""));
    co_await updateAndOrder(response.date);
  } else {
    co_await fakeupdateAndOrder();
  }
}

engine::Routine<> TournamentSimulation::updateAndOrder(engine::DateTime now) {
  // The local pointer keeps the simulation alive across the wait even if another tournament is set
  // meanwhile.
  std::shared_ptr<Simulation> s = tournament_;
  if (!s) co_return;
  const engine::DateTime before = s->Clock();
  // Steps shorter than the set number of minutes are put off, except once the end time is reached.
  // With a limit of 10 and the clock at 12:00, 12:06 makes no step and 12:10 does; if the
  // tournament ends at 12:06, that step is made too.
  if (!s->Ended && now >= before &&
      (now >= s->EndTime || (now - before).TotalMinutes() >= UpdateSimulationElapsedMinutes))
    co_await UG::SimulateTimeStep(s, before, now, Bots());
  // Ranked even without a step, so a score changed from outside still reaches the rows.
  orderParticipants();
}

engine::Routine<> TournamentSimulation::fakeupdateAndOrder() {
  std::shared_ptr<Simulation> s = tournament_;
  if (!s) co_return;
  const engine::DateTime before = s->Clock();
  if (s->Ended) {
    orderParticipants();
    co_return;
  }
  // Time advances by a fixed amount from the simulation's clock, whatever the real time is.
  const engine::DateTime now = before.AddMinutes(MINUTES_PER_FRAME);
  co_await UG::SimulateTimeStep(s, before, now, Bots());
  co_await engine::NextFrame();
  orderParticipants();
}

engine::Routine<> TournamentSimulation::update() {
  co_await engine::EndOfFrame();
  std::shared_ptr<Simulation> s = tournament_;
  if (!s) co_return;
  engine::DateTime before = s->Clock();
  for (;;) {
    if (s->Ended) co_return;
    // Keeps the object through a scene change, so the loop survives to notice it below.
    engine::DontDestroyOnLoad(transform()->root()->gameObject());
    const engine::DateTime now = engine::DeviceClock::Now();
    // If the device's clock went back, steps are skipped until it passes the last simulated time
    // again.
    if (now >= before) {
      co_await UG::SimulateTimeStep(s, before, now, Bots());
      before = now;
    }
    co_await engine::WaitSeconds(UpdateSimulationSeconds);
    // Checked after the wait, so leaving the scene is noticed up to one interval late. Destroying
    // the object leads to OnDestroy, which saves and dumps as configured.
    if (ActiveSceneName() != SimulationScene) {
      engine::Destroy(gameObject());
      co_return;
    }
  }
}

engine::Routine<> TournamentSimulation::fakeupdate() {
  std::shared_ptr<Simulation> s = tournament_;
  if (!s) co_return;
  engine::DateTime before = s->Clock();
  for (;;) {
    if (s->Ended) co_return;
    const engine::DateTime now = before.AddMinutes(MINUTES_PER_FRAME);
    // One step a frame until the end, with the sample points checked after each step.
    co_await UG::SimulateTimeStep(s, before, now, Bots());
    checkSamples(*s);
    before = now;
    co_await engine::NextFrame();
  }
}

engine::Routine<> TournamentSimulation::updateorder() {
  std::shared_ptr<Simulation> s = tournament_;
  if (!s) co_return;
  for (;;) {
    // Tested before the wait: if the tournament ends during the wait, the ranking is made once
    // more and the loop then stops.
    if (s->Ended) co_return;
    co_await engine::WaitSeconds(UpdateLearderboardsSeconds);
    orderParticipants();
  }
}

void TournamentSimulation::Simulation_OnEnd() {
  // The order matters: nothing may step the field during the final ranking, and the ranking must
  // be done before listeners read the positions.
  StopAllRoutines();
  orderParticipants();
  notifyTournamentEnd();
}

void TournamentSimulation::notifyTournamentEnd() {
  // With nobody listening outside the simulation scene, the end mark is taken back, so Begin
  // accepts this tournament again. With listeners, or inside that scene, it stays ended.
  if (Simulation_Finished.listenerCount() > 0)
    Simulation_Finished.Invoke();
  else if (ActiveSceneName() != SimulationScene && tournament_)
    tournament_->Ended = false;
}

// --- dumps ----------------------------------------------------------------------------------

std::string TournamentSimulation::buildSimulationPersistantPath() {
  return StorageUtils::BuildLocalPath(UG::TOURNAMENT_FILENAME);
}
std::string TournamentSimulation::buildStatisticsPersistantPath() {
  return StorageUtils::BuildLocalPath(kStatisticsFile);
}
std::string TournamentSimulation::buildStatistics2PersistantPath() {
  return StorageUtils::BuildLocalPath(kStatistics2File);
}
std::string TournamentSimulation::buildResultsPersistantPath() {
  return StorageUtils::BuildLocalPath(kResultsFile);
}
std::string TournamentSimulation::buildResultsJsonPersistantPath() {
  return StorageUtils::BuildLocalPath(kResultsJsonFile);
}
bool TournamentSimulation::exists() const {
  return StorageUtils::ExistsLocal(UG::TOURNAMENT_FILENAME);
}

namespace {
TournamentLeaderboard RankingBoard(const std::vector<TournamentEntryData>& ranking) {
  TournamentLeaderboard board;
  board.entries.reserve(ranking.size());
  // Copies the rows in ranking order, so the index in the board is the rank the dumps and the mean
  // use.
  for (const TournamentEntryData& pair : ranking) board.entries.push_back(*pair.Entry);
  return board;
}
}  // namespace

void TournamentSimulation::dump() {
  TournamentLeaderboard board = RankingBoard(leaderboards_);
  // This dump holds the tournament just played; the board may be replaced by the running mean
  // below.
  TournamentLeaderboard::DumpCSV(buildStatisticsPersistantPath(), board);
  if (StorageUtils::ExistsLocal(kResultsJsonFile)) {
    TournamentLeaderboard results;
    try {
      TournamentLeaderboard::Load(kResultsJsonFile, results);
      // The record read from the file is the base, so its names stay and only the scores are
      // averaged. Without a file, this tournament becomes the first record, with one sample.
      results.AddScore(board);
      board = std::move(results);
    } catch (const std::exception& e) {
      // A results file that does not read starts the mean again from this tournament.
      Debug::LogWarning(std::string("[TournamentSimulation:dump] ") + e.what());
    }
  }
  TournamentLeaderboard::Save(kResultsJsonFile, board);
  // Writes the averaged scores if a record was merged, not those of this tournament alone.
  TournamentLeaderboard::DumpCSVScore(buildResultsPersistantPath(), board);
}

void TournamentSimulation::checkSamples(const Simulation& s) {
  // The share of the tournament already simulated: 12 hours of 48 give 0.25, which is enough for a
  // sample point of 0.25.
  const float progress =
      static_cast<float>(s.ElapsedTime.TotalHours() / (s.EndTime - s.StartTime).TotalHours());
  // Only the next sample point is looked at, so NormSamples must be in rising order. A step that
  // passes two points takes one sample now and the other on the next call.
  if (currentSample_ >= static_cast<int>(NormSamples.size()) ||
      NormSamples[static_cast<size_t>(currentSample_)] > progress)
    return;
  // The rows must be up to date before they are copied into the dump.
  orderParticipants();
  std::string name = kSampleFile;
  // The sample file name must contain the {0} mark; its place takes the number of the sample,
  // counted from zero.
  name.replace(name.find("{0}"), 3, std::to_string(currentSample_));
  TournamentLeaderboard::DumpCSV(StorageUtils::BuildLocalPath(name), RankingBoard(leaderboards_));
  ++currentSample_;
}

void TournamentSimulation::describe(engine::TypeBuilder<TournamentSimulation>& t) {
  using T = TournamentSimulation;
  // Members are registered under plain strings, so the compiler does not notice when a renamed
  // member and its string drift apart.
  t.field("SimulationScene", &T::SimulationScene)
      .field("LoadUsersOnAwake", &T::LoadUsersOnAwake)
      .field("RealTime", &T::RealTime)
      .field("SaveSimulation", &T::SaveSimulation)
      .field("DumpData", &T::DumpData)
      .field("FixedSeed", &T::FixedSeed)
      .field("Seed", &T::Seed)
      .field("MINUTES_PER_FRAME", &T::MINUTES_PER_FRAME)
      .field("UpdateSimulationSeconds", &T::UpdateSimulationSeconds)
      .field("UpdateLearderboardsSeconds", &T::UpdateLearderboardsSeconds)
      .field("UpdateSimulationElapsedMinutes", &T::UpdateSimulationElapsedMinutes)
      .field("PercentageSimulated", &T::PercentageSimulated)
      .field("UsersHardPerc", &T::UsersHardPerc)
      .field("UsersMidPerc", &T::UsersMidPerc)
      .field("TournamentEntries", &T::TournamentEntries)
      .field("TournamentHardEntriesPerc", &T::TournamentHardEntriesPerc)
      .field("TournamentMidEntriesPerc", &T::TournamentMidEntriesPerc)
      .field("NormSamples", &T::NormSamples)
      .field("BotsConfig", &T::BotsConfig)
      .field("Simulation_Finished", &T::Simulation_Finished)
      .method("LoadUsers", &T::LoadUsers)
      .method("CleanSimulation", &T::CleanSimulation)
      .method("PauseCurrentSimulation", &T::PauseCurrentSimulation)
      .method("SaveSimulationState", &T::SaveSimulationState)
      .method("OrderParticipants", &T::OrderParticipants);
}
ENGINE_TYPE(TournamentSimulation);
