/*
 * Sorts every event by its saved status and opening rule, then shows one: ended before running,
 * running before available. The loop carries a reference moment that starts at the install date
 * and moves on at each chained event, so the order of list_events matters. The "_status" and
 * "_timestarted" keys hold the state between runs: an event started in one run is found as running
 * or ended in the next.
 */
#include "meta/tournaments/event_schedule.h"

#include <algorithm>
#include <string>

#include "core/centinelas.h"
#include "core/saved_data.h"
#include "engine/platform/device_clock.h"

using engine::DateTime;
using engine::TimeSpan;

namespace {

DateTime FromSeconds(const std::string& key, int64_t fallback) {
  return Centinelas::from_seconds(SavedData::LoadLong(key, fallback));
}

// The earliest candidate, unless a yearly event starts inside its window.
const DataEvent* Pick(std::vector<DataEventRangeDates>& list) {
  // The sort is stable, so candidates that compare equal keep the order of the events list.
  std::stable_sort(list.begin(), list.end(),
                   [](const DataEventRangeDates& a, const DataEventRangeDates& b) {
                     return DataEventRangeDates::Comparer(a, b) < 0;
                   });
  const DataEventRangeDates& first = list.front();
  for (const DataEventRangeDates& d : list) {
    // Only the earliest yearly event is tested, as the loop breaks after it. With a first
    // candidate opening on day 10 for 5 days, a yearly event on day 12 wins, but one on day 15
    // does not.
    if (d.Event->EventType != DataEvent::DataEventType::DATE) continue;
    if (d.StartDate >= first.StartDate && d.StartDate < first.StartDate + first.Length)
      return d.Event;
    break;
  }
  return first.Event;
}

}  // namespace

// The lists and `picked` point into `events`, which must outlive the returned schedule.
EventSchedule EventSchedule::Run(const DataEventsList& events) {
  EventSchedule s;
  const DateTime now = engine::DeviceClock::Now();
  const int64_t nowSeconds = Centinelas::datetime_now();
  DateTime reference = FromSeconds("install_date", nowSeconds);
  const int build = Centinelas::InstallBuild();
  EventLocalNotificationUtils::Reset();
  for (const DataEvent& e : events.list_events) {
    // A chained event waits for the one before it to close and counts from its start; the
    // events after it keep that reference.
    if (e.SecondsToOpenFromPreviousEvent > 0) {
      if (SavedData::LoadInt(e.PreviousEventClosedToOpenThis + "_status", 0) != 3) continue;
      reference = FromSeconds(e.PreviousEventClosedToOpenThis + "_timestarted", nowSeconds + 1);
    }
    const int status = SavedData::LoadInt(e.EventKey + "_status", 0);
    const TimeSpan length = e.CalculateEndDateTimeSpan();
    const DateTime opening = e.CalculateOpenDate(reference);
    const bool open =
        e.IsOpen(now, reference) || ((status == 0 || status == 1) && e.IsOpenLate(now, reference));
    // Once started, an event is judged by its saved start plus its length alone; the opening rule
    // no longer counts.
    if (status == 2) {
      const DateTime started = FromSeconds(e.EventKey + "_timestarted", nowSeconds + 1);
      (now < started + length ? s.running : s.ended).push_back({&e, started, length});
    } else if (open && (status == 0 || status == 1)) {
      // A negative MaxIdBuild means no limit; otherwise a player whose install build is higher
      // gets the event in no list.
      if (e.MaxIdBuild < 0 || e.MaxIdBuild >= build) s.available.push_back({&e, opening, length});
    } else if (!open && status == 0) {
      if (e.EventType != DataEvent::DataEventType::INSTALL || now < opening)
        s.upcoming.push_back({&e, opening, length});
    } else if (!open && status == 3 && e.EventType == DataEvent::DataEventType::DATE) {
      s.upcoming.push_back({&e, opening, length});
    }
  }
  // An ended event comes first, so its final result is due before another event can start.
  if (!s.ended.empty()) {
    s.picked = s.ended.front().Event;
    s.pickedEnded = true;
  } else if (!s.running.empty()) {
    s.picked = s.running.front().Event;
  } else if (!s.available.empty()) {
    s.picked = Pick(s.available);
    SavedData::SaveInt(s.picked->EventKey + "_status", 2);
    SavedData::SaveInt(s.picked->EventKey + "_timestarted", static_cast<int>(nowSeconds));
    EventLocalNotificationUtils::CurrentOpened = *s.picked;
  } else if (!s.upcoming.empty()) {
    EventLocalNotificationUtils::Pending.push_back(*Pick(s.upcoming));
  }
  return s;
}
