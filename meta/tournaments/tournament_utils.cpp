/*
 * Moves tournaments through a repeating calendar held as file times, in the same ticks as
 * StepTicks and TimeSpan, so plain integer arithmetic works on them. The saving overload of
 * CalculateNextDates starts from the stored pair, or from the authored strings where nothing is
 * stored, steps it on until its end is not before now and writes it back; the loaders then answer
 * from the store. The other overload ignores the store and writes nothing to it.
 * CheckVerficationDates reads the same dates and may overwrite them with narrower ones.
 */
#include "meta/tournaments/tournament_utils.h"

#include "core/convert_time.h"
#include "core/saved_data.h"
#include "engine/log/debug.h"
#include "meta/tournaments/data_tournament.h"

namespace {
int64_t FileTime(const std::string& text, engine::DateTime now) {
  return ConvertTime::convertStringUTCDateIgnoreYear(text, now).ToFileTimeUtc();
}
std::string Shown(int64_t fileTime) {
  return engine::DateTime::FromFileTimeUtc(fileTime).ToString();
}
}  // namespace

std::string TournamentUtils::StartKey(int tournamentId) {
  return "TOURNAMENT_" + std::to_string(tournamentId) + "_START_DATE";
}
std::string TournamentUtils::EndKey(int tournamentId) {
  return "TOURNAMENT_" + std::to_string(tournamentId) + "_END_DATE";
}

void TournamentUtils::CalculateNextDates(const DataTournament& tournament, engine::DateTime now) {
  const int64_t step = tournament.StepTicks();
  if (step <= 0) {
    engine::Debug::LogError("[TournamentUtils] tournament " + std::to_string(tournament.id) +
                            " has no calendar step; it is not scheduled");
    return;
  }
  int64_t start = LoadUTCStartDate(tournament, now);
  int64_t end = LoadUTCEndDate(tournament, now);
  const int64_t current = now.ToFileTimeUtc();
  // Rounds up to whole steps: end 100, now 250, step 60 gives (150 + 59) / 60 = 3 and a new end of
  // 280. At now 220 it gives 2 and an end of 220, which still runs. Start moves by the same
  // amount, so the length is kept.
  if (end < current) {
    // As many whole steps as bring the end to now or later, in one go.
    const int64_t steps = (current - end + step - 1) / step;
    start += steps * step;
    end += steps * step;
  }
  // Saved even when nothing moved, so the authored dates become the stored ones on the first call.
  SaveTournamentDates(tournament.id, start, end);
}

void TournamentUtils::GenerateNextDates(const std::vector<DataTournament>& tournaments,
                                        engine::DateTime now) {
  for (const DataTournament& t : tournaments) CalculateNextDates(t, now);
}

// Without the keys the loaders fall back to the authored strings, so the next CalculateNextDates
// builds the schedule afresh from them.
void TournamentUtils::ClearDates(const std::vector<DataTournament>& tournaments) {
  for (const DataTournament& t : tournaments) {
    SavedData::RemoveData(StartKey(t.id));
    SavedData::RemoveData(EndKey(t.id));
  }
}

void TournamentUtils::SaveTournamentDates(int tournmanentId, int64_t startdate, int64_t enddate) {
  SavedData::SaveLong(StartKey(tournmanentId), startdate);
  SavedData::SaveLong(EndKey(tournmanentId), enddate);
}

// While a date is stored it wins: an edited authored string has no effect until ClearDates removes
// the key.
int64_t TournamentUtils::LoadUTCStartDate(const DataTournament& tournament, engine::DateTime now) {
  if (const std::optional<engine::DateTime> saved =
          SavedData::LoadFileTimeUtc(StartKey(tournament.id)))
    return saved->ToFileTimeUtc();
  return FileTime(tournament.DateTimeStringStart, now);
}

int64_t TournamentUtils::LoadUTCEndDate(const DataTournament& tournament, engine::DateTime now) {
  if (const std::optional<engine::DateTime> saved =
          SavedData::LoadFileTimeUtc(EndKey(tournament.id)))
    return saved->ToFileTimeUtc();
  return FileTime(tournament.DateTimeStringEnd, now);
}

// With an id alone there is no authored string to fall back on. If neither key is stored, start
// and end both come back as now, an occurrence of no length.
int64_t TournamentUtils::LoadUTCStartDate(int tournament_id, engine::DateTime now) {
  return SavedData::LoadFileTimeUtc(StartKey(tournament_id), now.ToFileTimeUtc()).ToFileTimeUtc();
}

int64_t TournamentUtils::LoadUTCEndDate(int tournament_id, engine::DateTime now) {
  return SavedData::LoadFileTimeUtc(EndKey(tournament_id), now.ToFileTimeUtc()).ToFileTimeUtc();
}

namespace {
int64_t ThroughLocalTime(const std::string& text) {
  const engine::DateTime utc =
      ConvertTime::convertStringUTCDateIgnoreYear(text, engine::DateTime());
  return utc.ToLocalTime().ToFileTimeUtc();
}
}  // namespace

int64_t TournamentUtils::LoadLocalStartDate(const DataTournament& tournament) {
  const std::string key = StartKey(tournament.id);
  return SavedData::HasData(key) ? SavedData::LoadLong(key)
                                 : ThroughLocalTime(tournament.DateTimeStringStart);
}

int64_t TournamentUtils::LoadLocalEndDate(const DataTournament& tournament) {
  const std::string key = EndKey(tournament.id);
  return SavedData::HasData(key) ? SavedData::LoadLong(key)
                                 : ThroughLocalTime(tournament.DateTimeStringEnd);
}

// Tests the start where the saving overload tests the end. With start 100, end 130, now 110 and
// step 60 it answers 160 to 190, though the first occurrence is still running. Both outputs are
// written before the early return, so they are set in that case too.
void TournamentUtils::CalculateNextDates(const DataTournament& tournament, engine::DateTime now,
                                         int64_t& start, int64_t& end) {
  start = FileTime(tournament.DateTimeStringStart, now);
  end = FileTime(tournament.DateTimeStringEnd, now);
  const int64_t step = tournament.StepTicks();
  const int64_t current = now.ToFileTimeUtc();
  if (step <= 0 || start >= current) return;
  const int64_t steps = (current - start + step - 1) / step;
  start += steps * step;
  end += steps * step;
}

int TournamentUtils::SortAvailableDataTournamentSearch(const DataTournamentSearch& t1,
                                                       const DataTournamentSearch& t2) {
  if (t1.start != t2.start) return t1.start < t2.start ? -1 : 1;
  const DataTournament* a = t1.tournament;
  const DataTournament* b = t2.tournament;
  // From here on a null tournament, like a full tie at the end, answers 1 whichever way round the
  // two are passed, so only -1 states an order.
  if (!a || !b) return 1;
  if (a->Periodicity != b->Periodicity) return a->Periodicity > b->Periodicity ? -1 : 1;
  if (a->mode_player != b->mode_player) return a->mode_player < b->mode_player ? -1 : 1;
  if (a->id != b->id) return a->id < b->id ? -1 : 1;
  return 1;
}

void TournamentUtils::CheckVerficationDates(engine::DateTime timenow) {
  engine::Debug::Log("[CheckVerficationDates]");
  if (SavedData::LoadBool(kVerifiedKey, false))
    engine::Debug::Log("[CheckVerficationDates] Previously Verified!");
  const auto list = DataTournaments::Load();
  if (!list) return;
  constexpr int64_t kHour = engine::TimeSpan::TicksPerHour;
  const DataTournament* previous = nullptr;
  DataTournamentSearch a;
  for (const DataTournament& t : list->list_tournaments) {
    DataTournamentSearch b{&t, LoadUTCStartDate(t, timenow), LoadUTCEndDate(t, timenow)};
    engine::Debug::Log("tournament Name: " + t.name);
    engine::Debug::Log("tournament Start: " + Shown(b.start));
    engine::Debug::Log("tournament End: " + Shown(b.end));
    // Compares neighbours in list order, which need not be date order, so either of the two may
    // come first.
    if (previous && previous != &t) {
      int64_t gap = 0;
      bool checked = false;
      const bool aFirst = a.start < b.start;
      if (aFirst) {
        // Touching counts as overlapping: an end equal to the other start is logged here.
        // Overlapping pairs are reported but not altered, as checked stays false.
        if (a.end >= b.start) {
          engine::Debug::Log("tournaments INCORRECTOS en fecha 1");
        } else {
          engine::Debug::Log("tournaments correctos en fecha A < B");
          gap = b.start - a.end;
          checked = true;
        }
      } else if (b.end >= a.start) {
        engine::Debug::Log("tournaments INCORRECTOS en fecha 2");
      } else {
        engine::Debug::Log("tournaments correctos en fecha B < A");
        gap = a.start - b.end;
        checked = true;
      }
      if (checked && gap >= kHour) {
        engine::Debug::Log("tournaments correctos en fecha y HORA");
        SavedData::SaveBool(kVerifiedKey, true);
      } else if (checked) {
        const engine::TimeSpan span(gap);
        engine::Debug::Log(std::string(aFirst ? "tournament A tiene una diferencia de menos de 1 "
                                                "hora con B:"
                                              : "tournament B tiene una diferencia de menos de 1 "
                                                "hora con A:") +
                           std::to_string(span.TotalHours()) +
                           " minutos:" + std::to_string(span.TotalMinutes()));
        // Both are trimmed by an hour at both ends, so a gap of 20 minutes becomes 2 hours 20
        // minutes, whichever of them is first.
        b.start += kHour;
        b.end -= kHour;
        a.start += kHour;
        a.end -= kHour;
        engine::Debug::Log("tournament New Start: " + Shown(b.start));
        engine::Debug::Log("tournament New Last End: " + Shown(a.end));
        SaveTournamentDates(b.tournament->id, b.start, b.end);
        SaveTournamentDates(a.tournament->id, a.start, a.end);
      }
    }
    previous = &t;
    // Carries the dates as narrowed above, so the next pair is measured against what was saved.
    a = b;
  }
}
