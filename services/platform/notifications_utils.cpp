/*
 * Plans local notifications from the game's readers and the saved data, and turns each plan into a
 * schedule call. The Plan methods only build lists, with texts and times filled in; the create
 * methods pass those lists to Schedule, which logs, numbers and hands on each entry. Readers and
 * the initialised flag are shared by the whole file and cleared on an engine reset, after which
 * the planners return empty lists until readers are installed again.
 */
#include "services/platform/notifications_utils.h"

#include "core/centinelas.h"
#include "core/load_language.h"
#include "core/saved_data.h"
#include "core/text_format.h"
#include "engine/core/runtime.h"
#include "engine/log/debug.h"
#include "engine/platform/device_clock.h"
#include "services/analytics/metricas.h"

namespace {
bool g_init = false;
NotificationReaders g_readers;
// The constant exists for its initialiser, which registers the hook once at static initialisation.
// Without the hook, readers from before a reset would stay in use.
const bool kResetHook = [] {
  engine::Runtime::AddResetHook([] {
    g_init = false;
    g_readers = {};
  });
  return true;
}();

constexpr double kTournamentReminderHours = 12;

// MinValue stands for a date that was not filled in.
bool IsSet(engine::DateTime date) {
  return date > engine::DateTime::MinValue();
}

// "<time in long form> <date in long form>".
std::string LongForm(engine::DateTime t) {
  return t.ToString("T") + " " + t.ToString("D");
}

// The number is raised before use, so it is the last id taken that goes in and out: with current 3
// and two entries, the ids are 4 and 5 and the answer is 5. An empty plan returns current
// unchanged.
int Schedule(const std::vector<PlannedNotification>& planned, int current) {
  for (const PlannedNotification& n : planned) {
    if (!n.logLine.empty()) engine::Debug::Log(n.logLine);
    ++current;
    NotificationsUtils::AddScheduledLocalNotification(current, n.type, n.text, n.time, false, "",
                                                      0);
  }
  return current;
}

}  // namespace

NotificationReaders& NotificationsUtils::readers() {
  return g_readers;
}

std::vector<PlannedNotification> NotificationsUtils::PlanCrates() {
  // Both readers are needed, and calling an empty std::function would throw.
  if (!g_readers.crateSeconds || !g_readers.crateStartDate) return {};
  const int seconds = g_readers.crateSeconds();
  if (seconds < 1) return {};
  // The time counts from the start of the wait, not from now: a start at 10:00 with 7200 seconds
  // gives 12:00.
  return {{NotificationType::CRATE, LoadLanguage::gettext("New free crate! Claim it!"),
           g_readers.crateStartDate().AddSeconds(seconds), ""}};
}

std::vector<PlannedNotification> NotificationsUtils::PlanTournaments() {
  if (!g_readers.tournamentRewardsPending || !g_readers.tournamentEntered) return {};
  if (SavedData::LoadInt("mission_10_nplayed_OK", 0) < 1) return {};
  const engine::DateTime now = engine::DeviceClock::Now();
  const int entered = g_readers.tournamentEntered();
  const int current = Centinelas::CurrentTournamentID;
  const engine::DateTime ends = Centinelas::CurrentTournamentDate;
  std::vector<PlannedNotification> planned;
  // Builds the log line from the same time that is planned, so the two cannot differ.
  auto plan = [&](engine::DateTime at, const char* key, const char* log) {
    planned.push_back({NotificationType::SKIRMISH, LoadLanguage::gettext(key), at,
                       std::string(log) + LongForm(at)});
  };
  // Pending rewards do not rule out the cases below, so one call can plan this entry and another
  // one.
  if (g_readers.tournamentRewardsPending())
    plan(now.AddHours(1), "SKIRMISH_FINISHED_NOTIF", "Tournament notification: ");
  // A tournament ending at 20:00 gives a reminder at 08:00 the same day. A player whose record
  // holds a different tournament from the current one gets neither this reminder nor the next.
  if (entered >= 0 && entered == current && IsSet(ends))
    plan(ends.AddHours(-kTournamentReminderHours), "SKIRMISH_ALMOST_FINISHED",
         "Tournament incitation to play more notification: ");
  if (entered < 0 && current >= 0 && IsSet(ends))
    plan(ends.AddHours(-kTournamentReminderHours), "SKIRMISH_TAKE_PART",
         "Tournament incitation to play notification: ");
  // A negative current id means that none is running, and the shared date is then used as the next
  // opening.
  if (current < 0) plan(ends, "NEW_SKIRMISH", "Tournament next open tournament: ");
  return planned;
}

std::vector<PlannedNotification> NotificationsUtils::PlanChapter() {
  if (!g_readers.pendingChapter || !g_readers.pendingChapterUnlock) return {};
  const int chapter = g_readers.pendingChapter();
  const engine::DateTime unlock = g_readers.pendingChapterUnlock();
  // The strict comparison also drops an unlock that falls exactly on the present moment.
  if (chapter < 0 || !(unlock > engine::DeviceClock::Now())) return {};
  return {{NotificationType::CHAPTER,
           TextFormat::Format(LoadLanguage::gettext("PLAY CHAPTER NOW"), chapter), unlock, ""}};
}

std::vector<PlannedNotification> NotificationsUtils::PlanEvents() {
  const engine::DateTime now = engine::DeviceClock::Now();
  // Event times are stored as offsets from the install, so this date is the base of both parts
  // below.
  const engine::DateTime install = Centinelas::from_seconds(SavedData::LoadLong("install_date", 0));
  std::vector<PlannedNotification> planned;
  // A missing reader is treated like a reader that reports no opened event.
  const std::optional<EventNotificationSource> opened =
      g_readers.eventOpened ? g_readers.eventOpened() : std::nullopt;
  if (opened) {
    const engine::DateTime opening = install.AddSeconds(opened->SecondsToOpenFromInstall);
    // Starts at 1 because day 0 is the opening itself. With 3 chapters of 86400 seconds, entries
    // fall 86400 and 172800 seconds after the opening; an event with one chapter gives none.
    for (int day = 1; day < opened->chapters; ++day) {
      // The product is taken in double, so a long event cannot overflow int.
      const engine::DateTime at =
          opening.AddSeconds(static_cast<double>(day) * opened->duracionChapter);
      // Days already past are skipped one by one, so an event that is half over still plans its
      // remaining days.
      if (!(at > now)) continue;
      planned.push_back(
          {NotificationType::EVENT,
           opened->Title + ": " + LoadLanguage::gettext("NEW_EVENT_DAY_AVAILABLE"), at,
           "Event open notification, day: " + std::to_string(day) + " " + LongForm(at)});
    }
  }
  if (g_readers.eventsPending)
    for (const EventNotificationSource& e : g_readers.eventsPending()) {
      const engine::DateTime at = install.AddSeconds(e.SecondsToOpenFromInstall);
      if (!(at > now)) continue;
      planned.push_back({NotificationType::EVENT,
                         LoadLanguage::gettext("NEW_EVENT_AVAILABLE") + ": " + e.Title, at,
                         "Event pending notification, name: " + e.Title + " " + LongForm(at)});
    }
  return planned;
}

int NotificationsUtils::create_crates_notifications(int current) {
  return Schedule(PlanCrates(), current);
}

int NotificationsUtils::create_tournaments_notifications(int current) {
  return Schedule(PlanTournaments(), current);
}

int NotificationsUtils::create_events_notifications(int current) {
  return Schedule(PlanEvents(), current);
}

// Numbering starts afresh, so the chapter entry gets id 1, and the count is not returned.
void NotificationsUtils::create_chapter_notification() {
  Schedule(PlanChapter(), 0);
}

void NotificationsUtils::Init() {
  if (!g_init) g_init = true;
}

bool NotificationsUtils::IsInitialised() {
  return g_init;
}

// Does not call the planners; the create methods have to be called separately.
void NotificationsUtils::CreateNotifications() {
  ClearNotifications();
  engine::Debug::Log("Creating notifications");
}

void NotificationsUtils::ClearNotifications() {
  engine::Debug::Log("Clearing notifications");
}

void NotificationsUtils::AddScheduledLocalNotification(int, NotificationType t, const std::string&,
                                                       engine::DateTime, bool, const std::string&,
                                                       int) {
  // Analytics receives the enum's number, so SKIRMISH arrives as 2; reordering NotificationType
  // would change what is reported.
  Metricas::AddNotificationSent(static_cast<int>(t));
}

void NotificationsUtils::NotificationOpened(NotificationType nt) {
  Metricas::AddNotificationOpened(static_cast<int>(nt));
}

// No platform service to switch in this edition.
void NotificationsUtils::EnabledNotifications(bool) {}
void NotificationsUtils::SetNotificationsEnabled(bool) {}
