#pragma once
// The events screen's schedule over "Data/events_list": every event sorted into ended, running,
// available and upcoming by its saved status and its opening rule, on the device's local clock,
// and the one event to show. An available event that is shown is started here (status 2, start
// moment now); the notification lists are refilled on the way.

#include <vector>

#include "meta/tournaments/data_events_list.h"

struct EventSchedule {
  std::vector<DataEventRangeDates> ended, running, available, upcoming;
  const DataEvent* picked = nullptr;  // the event shown; none when no event is under way
  bool pickedEnded = false;           // the shown event's time is up: its final result is due

  // The schedule of `events` at the device clock.
  static EventSchedule Run(const DataEventsList& events);
};
