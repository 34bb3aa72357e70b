/*
 * Holds the rotation of duel missions, loads the tournament definitions and answers what a
 * definition or a tier table is asked: who may play, how long a calendar step is, which tier some
 * points reach and which tiers lie beside it. Load uses StepTicks to drop definitions whose
 * calendar cannot advance, so a list obtained through it starts out with positive steps only. The
 * methods for neighbouring tiers treat a tier's id as its position in the table and continue past
 * the end with records made from Increment.
 */
#include "meta/tournaments/data_tournament.h"

#include <algorithm>

#include "core/cards/load_cartas.h"
#include "engine/log/debug.h"
#include "engine/platform/date_time.h"
#include "engine/registry/type_builder.h"
#include "engine/resources/resources.h"
#include "engine/resources/text_asset.h"
#include "meta/tournaments/ranked_rewards.h"
#include "meta/tournaments/simulation/tournaments_bots_data.h"
#include "meta/tournaments/tournament_opponent_difficulty_level.h"

const std::vector<SceneMissionTournament>& DataTournament::missions() {
  // Built on the first call and kept for the rest of the program, so the returned reference stays
  // valid. Position is what identifies a duel: the first and the sixteenth entry are the same
  // scene and mission, so a search by name cannot tell where in the rotation a player stands.
  // Inserting or reordering entries changes the duel that later positions give.
  static const std::vector<SceneMissionTournament> rotation = {
      {"scene_firingSelva", "SK1_S_Mission_firingSelva"},
      {"scene_firingRange", "SK1_S_Mission_firingRange"},
      {"scene_firingIndustry", "SK1_S_Mission_firingIndustry"},
      {"scene_firingSelva", "SK2_S_Mission_firingSelva"},
      {"scene_firingRange", "SK2_S_Mission_firingRange"},
      {"scene_firingIndustry", "SK2_S_Mission_firingIndustry"},
      {"scene_firingSelva", "SK3_S_Mission_firingSelva"},
      {"scene_firingIndustry", "SKD03_S_Mission_firingIndustry"},
      {"scene_firingRange", "SK3_S_Mission_firingRange"},
      {"scene_firingSelva", "SK4_S_Mission_firingSelva"},
      {"scene_firingIndustry", "SK3_S_Mission_firingIndustry"},
      {"scene_firingRange", "SK4_S_Mission_firingRange"},
      {"scene_firingSelva", "SK5_S_Mission_firingSelva"},
      {"scene_firingIndustry", "SKD01_S_Mission_firingIndustry"},
      {"scene_firingRange", "SK5_S_Mission_firingRange"},
      {"scene_firingSelva", "SK1_S_Mission_firingSelva"},
      {"scene_firingIndustry", "SK4_S_Mission_firingIndustry"},
      {"scene_firingRange", "SK6_S_Mission_firingRange"},
      {"scene_firingIndustry", "SK5_S_Mission_firingIndustry"},
      {"scene_firingSelva", "SK2_S_Mission_firingSelva"},
      {"scene_firingRange", "SKD02_S_Mission_firingRange"},
      {"scene_firingIndustry", "SK6_S_Mission_firingIndustry"},
      {"scene_firingRange", "SK7_S_Mission_firingRange"},
      {"scene_firingSelva", "SK3_S_Mission_firingSelva"},
      {"scene_firingIndustry", "SK7_S_Mission_firingIndustry"},
      {"scene_firingRange", "SK8_S_Mission_firingRange"},
      {"scene_firingIndustry", "SKD02_S_Mission_firingIndustry"},
      {"scene_firingRange", "SK9_S_Mission_firingRange"},
      {"scene_firingSelva", "SK4_S_Mission_firingSelva"},
      {"scene_firingIndustry", "SK8_S_Mission_firingIndustry"},
      {"scene_firingRange", "SK10_S_Mission_firingRange"},
      {"scene_firingIndustry", "SK9_S_Mission_firingIndustry"},
      {"scene_firingSelva", "SK5_S_Mission_firingSelva"},
      {"scene_firingRange", "SKD03_S_Mission_firingRange"},
      {"scene_firingIndustry", "SK10_S_Mission_firingIndustry"},
  };
  return rotation;
}

std::vector<const DataCharacter*> DataTournament::CompatibleCharacters() const {
  std::vector<const DataCharacter*> out;
  // An id without a character is skipped, so the result can be shorter than characters_compatibles
  // and its indexes need not match. A repeated id gives a repeated pointer. The characters are
  // borrowed, not owned by the caller.
  for (int characterId : characters_compatibles)
    if (const DataCharacter* c = LoadCartas::GetActualCharacterDatabyId(characterId))
      out.push_back(c);
  return out;
}

int64_t DataTournament::StepTicks() const {
  // Rejecting Next below 1 here means that 0 is the one signal for a calendar without a step,
  // which is what Load tests for.
  if (Next < 1) return 0;
  const int64_t day = engine::TimeSpan::TicksPerDay;
  // With Next 2 the step is 2 days for DAILY, 14 for WEEKLY and 56 for MONTHLY, each multiplied by
  // the ticks of a day.
  switch (Periodicity) {
    case TournamentPeriodicity::DAILY:
      return Next * day;
    case TournamentPeriodicity::WEEKLY:
      return Next * 7 * day;
    case TournamentPeriodicity::MONTHLY:
      // A month is a fixed four weeks, so occurrences keep their weekday but drift through the
      // calendar: a start on 1 January is followed by one on 29 January.
      return Next * 28 * day;
  }
  // Reached when the stored number matches no enumerator. A new periodicity needs its own case
  // above, or its tournaments are dropped by Load.
  return 0;
}

std::shared_ptr<DataTournaments> DataTournaments::Load(std::string_view path) {
  auto list = engine::Resources::Load<DataTournaments>(path);
  if (!list) {
    engine::Debug::LogError("[DataTournaments] no tournament list " + std::string(path));
    return nullptr;
  }
  // Done straight after loading because erasing moves the later elements, and records such as
  // DataTournamentSearch point at them. The message prints both Next and the periodicity, since
  // either can be the cause of a zero step.
  std::erase_if(list->list_tournaments, [](const DataTournament& t) {
    if (t.StepTicks() > 0) return false;
    engine::Debug::LogError("[DataTournaments] tournament " + std::to_string(t.id) +
                            " is left out: its calendar has no step (Next " +
                            std::to_string(t.Next) + ", periodicity " +
                            std::to_string(static_cast<int>(t.Periodicity)) + ")");
    return true;
  });
  return list;
}

rankedtiertypes DataTournamentRankedTier::CalculateRank(int points) const {
  // An empty table gives a default record (id 0, no points, win points 250, 500 and 900), since
  // back() on an empty vector is undefined.
  if (rankedtiers_list.empty()) return {};
  // Stops at the first tier above the points and takes the one before it, which relies on
  // ascending minPoints. With tiers at 0, 100 and 300, 150 points stop at the third tier and give
  // the second; exactly 100 also gives the second, because the comparison is strict. Points of 300
  // or more run off the loop and get the last listed tier, not one made from Increment.
  for (size_t i = 0; i < rankedtiers_list.size(); ++i)
    if (rankedtiers_list[i].minPoints > points) return rankedtiers_list[i == 0 ? 0 : i - 1];
  return rankedtiers_list.back();
}

rankedtiertypes DataTournamentRankedTier::CalculateNextRank(const rankedtiertypes& current) const {
  // The id is used as an index, so in the table each id must equal its position. The test for 0 or
  // more keeps a negative id from turning into a huge index in the cast.
  const int next = current.id + 1;
  if (next >= 0 && next < static_cast<int>(rankedtiers_list.size()))
    return rankedtiers_list[static_cast<size_t>(next)];
  // Past the table the points grow by one step per tier: after id 2 at 300 points, an Increment of
  // 200 gives id 3 at 500, then id 4 at 700. The cups are Increment's own value, not a sum, and
  // the win points keep the struct's defaults.
  rankedtiertypes made;
  made.id = next;
  made.minPoints = current.minPoints + Increment.minPoints;
  made.reward_cup = Increment.reward_cup;
  return made;
}

rankedtiertypes DataTournamentRankedTier::CalculatePreviousRank(
    const rankedtiertypes& current) const {
  const int previous = current.id - 1;
  // The size is cast to int so that a previous of -1 compares as negative; it is then raised to 0,
  // which makes the first tier its own predecessor. The emptiness test is needed because -1 is
  // below a size of 0 too, and there is no element 0 to return.
  if (previous < static_cast<int>(rankedtiers_list.size()) && !rankedtiers_list.empty())
    return rankedtiers_list[static_cast<size_t>(std::max(previous, 0))];
  // Reached from tiers at least two places past the table. With three listed tiers and a step of
  // 200, id 4 at 700 points gives id 3 at 500; from id 3 the listed tier 2 is returned instead.
  rankedtiertypes made;
  made.id = previous;
  made.minPoints = current.minPoints - Increment.minPoints;
  made.reward_cup = Increment.reward_cup;
  return made;
}

const rankedtiertypes* DataTournamentRankedTier::FindRankedTier(int id) const {
  // Searches by id rather than by position, so it works even where the two differ; of duplicates
  // the first wins. The pointer refers into the vector and is invalid once the table is changed or
  // destroyed.
  for (const auto& tier : rankedtiers_list)
    if (tier.id == id) return &tier;
  return nullptr;
}

const DataCard* DataTournamentItems::Card() const {
  // Looked up on each call and not kept, so the offer itself stores only the card's id.
  return LoadCartas::GetCardById(mycard);
}

void TriangleCurve::describe(engine::TypeBuilder<TriangleCurve>& t) {
  t.field("Min", &TriangleCurve::Min)
      .field("Max", &TriangleCurve::Max)
      .field("Mode", &TriangleCurve::Mode);
}
ENGINE_TYPE(TriangleCurve);

void DataTournament::describe(engine::TypeBuilder<DataTournament>& t) {
  using D = DataTournament;
  // Both name tables repeat the enumerator values of the header; a new enumerator has to be added
  // in both places.
  engine::enum_names<TournamentPeriodicity>({{"DAILY", 0}, {"WEEKLY", 1}, {"MONTHLY", 2}});
  engine::enum_names<list_modes>({{"submachine", 0},
                                  {"sniper", 1},
                                  {"bazooka", 2},
                                  {"drone", 3},
                                  {"jeep", 4},
                                  {"helicopter", 5}});
  t.field("id", &D::id)
      .field("name", &D::name)
      .field("description", &D::description)
      .field("imageloading", &D::imageloading)
      .field("characters_compatibles", &D::characters_compatibles)
      .field("DefaultEnemyAvailable", &D::DefaultEnemyAvailable)
      .field("mode_player", &D::mode_player)
      .field("DateTimeStringStart", &D::DateTimeStringStart)
      .field("DateTimeStringEnd", &D::DateTimeStringEnd)
      .field("NumberOfParcipants", &D::NumberOfParcipants)
      .field("HardCompetitorsPercentage", &D::HardCompetitorsPercentage)
      .field("AverageCompetitorsPercentage", &D::AverageCompetitorsPercentage)
      .field("SimulatedPercentage", &D::SimulatedPercentage)
      .field("CopyCatsPercentage", &D::CopyCatsPercentage)
      .field("Periodicity", &D::Periodicity)
      .field("Next", &D::Next)
      .field("BotsConfiguration", &D::BotsConfiguration)
      .field("Difficulty", &D::Difficulty)
      .field("Rewards", &D::Rewards);
}
ENGINE_TYPE(DataTournament);

void DataTournaments::describe(engine::TypeBuilder<DataTournaments>& t) {
  t.field("list_tournaments", &DataTournaments::list_tournaments);
}
ENGINE_TYPE(DataTournaments);

void rankedtiertypes::describe(engine::TypeBuilder<rankedtiertypes>& t) {
  t.field("id", &rankedtiertypes::id)
      .field("minPoints", &rankedtiertypes::minPoints)
      .field("reward_cup", &rankedtiertypes::reward_cup)
      .field("winPointsOp1", &rankedtiertypes::winPointsOp1)
      .field("winPointsOp2", &rankedtiertypes::winPointsOp2)
      .field("winPointsOp3", &rankedtiertypes::winPointsOp3);
}
ENGINE_TYPE(rankedtiertypes);

void DataTournamentRankedTier::describe(engine::TypeBuilder<DataTournamentRankedTier>& t) {
  // Increment is registered as a whole tier record, but the tier methods read only its minPoints
  // and reward_cup.
  t.field("rankedtiers_list", &DataTournamentRankedTier::rankedtiers_list)
      .field("Increment", &DataTournamentRankedTier::Increment);
}
ENGINE_TYPE(DataTournamentRankedTier);

void DataTournamentItems::describe(engine::TypeBuilder<DataTournamentItems>& t) {
  t.field("id", &DataTournamentItems::id)
      .field("name", &DataTournamentItems::name)
      .field("mycard", &DataTournamentItems::mycard)
      .field("counter_cards", &DataTournamentItems::counter_cards)
      .field("price_cups", &DataTournamentItems::price_cups);
}
ENGINE_TYPE(DataTournamentItems);

void DataTournametItemsList::describe(engine::TypeBuilder<DataTournametItemsList>& t) {
  t.field("storeitems", &DataTournametItemsList::storeitems);
}
ENGINE_TYPE(DataTournametItemsList);
