#pragma once
// The tournament calendar: each tournament's current or next occurrence, computed from its
// authored date strings and period and kept in the saved store ("TOURNAMENT_{id}_START_DATE",
// "TOURNAMENT_{id}_END_DATE", file times UTC) so that an occurrence, once stored, stays until its
// end has passed. Dates passed in are UTC; dates answered as int64_t are file times UTC. The
// keys are written to the store in memory only; whoever saves next writes them.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/date_time.h"

class DataTournament;
struct DataTournamentSearch;

class TournamentUtils {
 public:
  static std::string StartKey(int tournamentId);  // "TOURNAMENT_{id}_START_DATE"
  static std::string EndKey(int tournamentId);    // "TOURNAMENT_{id}_END_DATE"
  static constexpr const char* kVerifiedKey = "skirmish_verified";

  // The stored occurrence (or the authored one) moved on by whole steps while its end is
  // strictly before now (an end equal to now still runs), then saved. A date string of another
  // form throws std::runtime_error("Wrong datetime format"). A definition without a step is
  // logged and left unscheduled.
  static void CalculateNextDates(const DataTournament& tournament, engine::DateTime now);
  // CalculateNextDates for each, in order (the first failure ends the refresh).
  static void GenerateNextDates(const std::vector<DataTournament>& tournaments,
                                engine::DateTime now);
  static void ClearDates(const std::vector<DataTournament>& tournaments);
  static void SaveTournamentDates(int tournmanentId, int64_t startdate, int64_t enddate);

  // The stored value; without one the authored string read as UTC.
  static int64_t LoadUTCStartDate(const DataTournament& tournament, engine::DateTime now);
  static int64_t LoadUTCEndDate(const DataTournament& tournament, engine::DateTime now);
  // The stored value; without one `now`.
  static int64_t LoadUTCStartDate(int tournament_id, engine::DateTime now);
  static int64_t LoadUTCEndDate(int tournament_id, engine::DateTime now);
  // The stored value; without one the authored string read as UTC, through the local time zone
  // and back (the same instant).
  static int64_t LoadLocalStartDate(const DataTournament& tournament);
  static int64_t LoadLocalEndDate(const DataTournament& tournament);

  // The first occurrence that starts at or after now, from the authored strings alone (a running
  // one is skipped); nothing read or saved. Without a step the authored occurrence.
  static void CalculateNextDates(const DataTournament& tournament, engine::DateTime now,
                                 int64_t& start, int64_t& end);

  // The order of tournaments competing for the same moment: the earlier start, then the longer
  // period, the lower player mode, the lower id; -1 or 1, never 0.
  static int SortAvailableDataTournamentSearch(const DataTournamentSearch& t1,
                                               const DataTournamentSearch& t2);

  // Checks consecutive tournaments of the list asset for at least one hour between them and
  // narrows both of a pair that is closer (maintenance; the game's flows do not call it).
  static void CheckVerficationDates(engine::DateTime timenow);
};
