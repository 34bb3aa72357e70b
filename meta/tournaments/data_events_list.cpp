/*
 * Filters the loaded event definitions down to usable ones and works out from each record when its
 * event opens and whether a given moment lies in its window. The date methods take the moments to
 * compare as arguments and read no clock, so the caller decides what "now" and "from" mean.
 * INSTALL events count seconds from that start, while DATE events count from a yearly local
 * midnight that opening and window tests share through one helper. EventAvailable works
 * differently: it trusts the saved states and looks at no date.
 */
#include "meta/tournaments/data_events_list.h"

#include <algorithm>

#include "core/saved_data.h"
#include "core/saved_key.h"
#include "engine/log/debug.h"
#include "engine/registry/type_builder.h"
#include "engine/resources/resources.h"

using engine::DateTime;
using engine::TimeSpan;

namespace {

// The first offset is widened before the addition, so two large ints cannot overflow:
// 2,000,000,000 + 2,000,000,000 gives 4,000,000,000. The default offsets give 172800 + 0 seconds,
// two days.
int64_t OpeningOffsetSeconds(const DataEvent& e) {
  return int64_t{e.SecondsToOpenFromInstall} + e.SecondsToOpenFromPreviousEvent;
}

// Local midnight of the event's day in `year`; a day the month does not have (29 February in
// another year) falls on the month's last day.
DateTime DayInYear(const DataEvent& e, int year) {
  // The month is clamped first because the upper bound of the day depends on it: day 31 of month 4
  // becomes 30 April.
  const int month = std::clamp(e.AvailableDateMonth, 1, 12);
  const int day = std::clamp(e.AvailableDateDay, 1, DateTime::DaysInMonth(year, month));
  return DateTime(year, month, day, 0, 0, 0, engine::DateTimeKind::Local);
}

}  // namespace

TimeSpan DataEvent::CalculateEndDateTimeSpan() const {
  // Three chapters of 86400 seconds last 259200 seconds, three days. Without chapters the length
  // is zero, and a DATE event is then open at no moment.
  return TimeSpan::FromSeconds(static_cast<double>(list_chapters.size()) * duracionChapter);
}

DateTime DataEvent::CalculateOpenDate(DateTime from) const {
  if (EventType == DataEventType::INSTALL)
    return from.AddSeconds(static_cast<double>(OpeningOffsetSeconds(*this)));
  const DateTime inYear = DayInYear(*this, from.Year());
  // Only the dates are compared, so on the day itself the result is that day's midnight, which may
  // lie before `from`. For an event on 10 March, 10 March 15:00 gives 10 March 00:00 of the same
  // year, and 11 March gives 10 March of the next.
  if (inYear.Date() < from.Date()) return DayInYear(*this, from.Year() + 1);
  return inYear;
}

bool DataEvent::IsOpen(DateTime now, DateTime from) const {
  if (EventType == DataEventType::INSTALL)
    return IsOpenLate(now, from) && now < from + CalculateEndDateTimeSpan();
  const TimeSpan length = CalculateEndDateTimeSpan();
  // Last year's day matters after the new year. An event of 30 December lasting three days is
  // tested on 1 January: this year's day is still ahead, but last year's window runs to 2 January,
  // so the event is open. Both bounds are exclusive.
  for (const int year : {now.Year(), now.Year() - 1}) {
    const DateTime d = DayInYear(*this, year);
    if (now > d && now < d + length) return true;
  }
  return false;
}

bool DataEvent::IsOpenLate(DateTime now, DateTime from) const {
  if (EventType != DataEventType::INSTALL) return false;
  // The first test keeps the event shut until `from` has passed even if the offsets add up to a
  // negative number.
  return now > from &&
         (now - from).TotalSeconds() > static_cast<double>(OpeningOffsetSeconds(*this));
}

int DataEventRangeDates::Comparer(const DataEventRangeDates& d1, const DataEventRangeDates& d2) {
  // Events that start at the same moment compare as equal, so their order is up to the sort that
  // uses this. A standard sort needs a bool, for instance Comparer(a, b) < 0.
  if (d1.StartDate < d2.StartDate) return -1;
  if (d1.StartDate > d2.StartDate) return 1;
  return 0;
}

void EventMissionData::describe(engine::TypeBuilder<EventMissionData>& t) {
  t.field("MissionScene", &EventMissionData::MissionScene)
      .field("MissionFile", &EventMissionData::MissionFile);
}
ENGINE_TYPE(EventMissionData);

void EventRewardsData::describe(engine::TypeBuilder<EventRewardsData>& t) {
  t.field("card", &EventRewardsData::card).field("valor", &EventRewardsData::valor);
}
ENGINE_TYPE(EventRewardsData);

void EventChapterData::describe(engine::TypeBuilder<EventChapterData>& t) {
  t.field("ChapterTitle", &EventChapterData::ChapterTitle)
      .field("image_bgchapter", &EventChapterData::image_bgchapter)
      .field("chapter_reward_gold", &EventChapterData::chapter_reward_gold)
      .field("list_missions", &EventChapterData::list_missions);
}
ENGINE_TYPE(EventChapterData);

void DataEvent::describe(engine::TypeBuilder<DataEvent>& t) {
  using D = DataEvent;
  // The numbers repeat the enumerator values of the header, so both places have to change
  // together.
  engine::enum_names<DataEventType>({{"DATE", 0}, {"INSTALL", 1}});
  t.field("MaxIdBuild", &D::MaxIdBuild)
      .field("id", &D::id)
      .field("EventKey", &D::EventKey)
      .field("EventType", &D::EventType)
      .field("CanBeRepeated", &D::CanBeRepeated)
      .field("Title", &D::Title)
      .field("Description", &D::Description)
      .field("AvailableDateDay", &D::AvailableDateDay)
      .field("AvailableDateMonth", &D::AvailableDateMonth)
      .field("SecondsToOpenFromInstall", &D::SecondsToOpenFromInstall)
      .field("PreviousEventClosedToOpenThis", &D::PreviousEventClosedToOpenThis)
      .field("SecondsToOpenFromPreviousEvent", &D::SecondsToOpenFromPreviousEvent)
      .field("image_main_menu", &D::image_main_menu)
      .field("image_promo", &D::image_promo)
      .field("image_bgmission", &D::image_bgmission)
      .field("image_miniatura_menu", &D::image_miniatura_menu)
      .field("prefab_show_reward_mainmenu", &D::prefab_show_reward_mainmenu)
      .field("prefab_show_reward_eventmenu", &D::prefab_show_reward_eventmenu)
      .field("duracionChapter", &D::duracionChapter)
      .field("list_chapters", &D::list_chapters)
      .field("eventRewards", &D::eventRewards);
}
ENGINE_TYPE(DataEvent);

void DataEventsList::describe(engine::TypeBuilder<DataEventsList>& t) {
  t.field("default_image_miniatura_menu", &DataEventsList::default_image_miniatura_menu)
      .field("list_events", &DataEventsList::list_events);
}
ENGINE_TYPE(DataEventsList);

std::shared_ptr<DataEventsList> DataEventsList::Load() {
  auto list = engine::Resources::Load<DataEventsList>(kResourcePath);
  if (list) RejectUndatedEvents(*list);
  return list;
}

void DataEventsList::RejectUndatedEvents(DataEventsList& list) {
  // Erasing shifts the later events in the vector, so this has to run before anyone keeps a
  // pointer to an element. The order of the remaining events is kept.
  std::erase_if(list.list_events, [](const DataEvent& e) {
    if (e.EventType != DataEvent::DataEventType::DATE) return false;
    // 2001 is not a leap year: its months are the shortest a year has.
    const int day = e.AvailableDateDay, month = e.AvailableDateMonth;
    // The month is checked first so that DaysInMonth is asked only about months 1 to 12. 30 April
    // passes; 31 April and 29 February (29 > 28) are rejected.
    if (month >= 1 && month <= 12 && day >= 1 && day <= DateTime::DaysInMonth(2001, month))
      return false;
    engine::Debug::LogError("Event '" + e.EventKey + "' (" + e.Title + "): day " +
                            std::to_string(day) + " of month " + std::to_string(month) +
                            " is not a date in every year; the event is left out");
    return true;
  });
}

bool CreateDataEventsList::EventAvailable(const DataEventsList& events) {
  // Stops at the first event in play; an empty list gives false. The answer changes only when a
  // saved status does, not when a date passes.
  for (const DataEvent& e : events.list_events) {
    const int status = SavedData::LoadInt(SavedKey(e.EventKey).Add("_status"), 0);
    if (status == 1 || status == 2) return true;
  }
  return false;
}
