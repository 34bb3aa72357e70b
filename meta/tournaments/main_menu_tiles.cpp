/*
 * Decides what the main menu shows on its event tile and its tournament tile, and what a tap on
 * the event tile opens. checkEvents sorts the events into four groups by saved status and dates
 * and leaves its choice in eventoSeleccionado, which GotoEvents acts on later. For tournaments,
 * updateTournaments has to run first: it takes the time from the reachability response, fills
 * times and picks the current tournament. updateTournamentCountdown then keeps the label going and
 * picks again when a bound passes. Pending rewards, held through PlayerDataHelper, link the
 * countdown with the notifications.
 */
#include "meta/tournaments/main_menu_tiles.h"

#include <algorithm>
#include <cstdio>
#include <exception>

#include "core/centinelas.h"
#include "core/convert_time.h"
#include "core/internet_reachability.h"
#include "core/load_language.h"
#include "core/saved_data.h"
#include "core/texture_sprite_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/log/debug.h"
#include "engine/platform/device_clock.h"
#include "engine/registry/type_builder.h"
#include "engine/resources/resources.h"
#include "engine/resources/text_asset.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/template_asset.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text_case.h"
#include "meta/tournaments/player_data.h"
#include "meta/tournaments/ranked_rewards.h"
#include "meta/tournaments/tournament_utils.h"
#include "ui/main_menu/main_menu_controller.h"

using engine::DateTime;
using engine::TimeSpan;

namespace {

using Colour = Centinelas::enumcolores;

// The pattern must take exactly two ints; a result longer than 63 characters is cut off.
std::string Two(const char* pattern, int a, int b) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, pattern, a, b);
  return buffer;
}

// What is left of a running event.
std::string Remaining(TimeSpan span) {
  // Days, Hours and Minutes are the parts of the span, not totals: 23 h 59 min gives "23 h 59
  // min", while 29 h 10 min gives "1 d 05 h" and drops the minutes.
  if (span.Days() < 1) return Two("%02d h %02d min", span.Hours(), span.Minutes());
  return Two("%d d %02d h", span.Days(), span.Hours());
}

// The time until an event opens.
std::string UntilOpening(TimeSpan span) {
  // Seconds appear only in the last hour: 45 min 10 s gives "45 min 10 s", and 1 h 5 min goes on
  // to Remaining as "01 h 05 min".
  if (span.Days() < 1 && span.Hours() < 1)
    return Two("%02d min %02d s", span.Minutes(), span.Seconds());
  return Remaining(span);
}

// A reference that holds nothing is skipped here and in the helpers below, so callers pass menu
// parts without checking them.
void SetLabel(const engine::Ref<engine::Text>& label, const std::string& text) {
  if (engine::Text* t = label.get()) t->text = text;
}

void SetColour(const engine::Ref<engine::Text>& label, Colour colour) {
  if (engine::Text* t = label.get()) t->color = Centinelas::palette(colour);
}

void SetShown(const engine::Ref<engine::GameObject>& go, bool shown) {
  if (engine::GameObject* g = go.get()) g->SetActive(shown);
}

// The target is checked before the asset is loaded, so a menu without the image costs no load.
void ShowPicture(const engine::Ref<engine::Image>& image, DelayedAsset& asset) {
  engine::Image* target = image.get();
  if (!target) return;
  target->setSprite(TextureSpriteManager::GetSpriteFromAsset(asset.LoadAsset<engine::TextAsset>(),
                                                             MainMenuTiles::kPictureWidth,
                                                             MainMenuTiles::kPictureHeight));
}

DateTime FromSeconds(const std::string& key, int64_t fallback) {
  return Centinelas::from_seconds(SavedData::LoadInt(key, static_cast<int>(fallback)));
}

// An event not yet opened by the player: untouched (0) or already offered on the tile (1).
bool IsStatusOpenable(int status) {
  return status == 0 || status == 1;
}

// The event of a list of candidates that the tile shows: the earliest, unless a yearly event
// starts inside the earliest one's range.
const DataEvent* TieBreak(std::vector<DataEventRangeDates> list) {
  // The list is the function's own copy, so the caller's order stays. It must not be empty,
  // because front() is read below. Events that compare equal keep their order from the event list.
  std::stable_sort(list.begin(), list.end(),
                   [](const DataEventRangeDates& a, const DataEventRangeDates& b) {
                     return DataEventRangeDates::Comparer(a, b) < 0;
                   });
  const DataEventRangeDates& first = list.front();
  // Only the earliest yearly event is tested; the loop ends after it either way. With a first
  // event that lasts from day 1 to day 6, a yearly one starting on day 3 wins, and one starting on
  // day 9 leaves the first event chosen.
  for (const DataEventRangeDates& d : list) {
    if (d.Event->EventType != DataEvent::DataEventType::DATE) continue;
    if (DateUtils::DateInRange(first.StartDate, first.StartDate + first.Length, d.StartDate))
      return d.Event;
    break;
  }
  return first.Event;
}

std::vector<DataTournamentSearch> Sorted(std::vector<DataTournamentSearch> v) {
  std::stable_sort(v.begin(), v.end(),
                   [](const DataTournamentSearch& a, const DataTournamentSearch& b) {
                     return TournamentUtils::SortAvailableDataTournamentSearch(a, b) < 0;
                   });
  return v;
}

}  // namespace

// --- the event tile ---

void MainMenuTiles::checkEvents(MainMenuController& menu) {
  // Works on saved state and the device clock, and writes back: statuses may change and the
  // notification data is rebuilt on each call.
  const DateTime now = engine::DeviceClock::Now();
  const int64_t nowSeconds = Centinelas::datetime_now();
  // 1. Old installs closed the zombie event under the desert event's key.
  if (SavedData::LoadInt("EventZombie01_status", 0) != 3 &&
      SavedData::LoadInt("EventDesert01_status", 0) == 3)
    SavedData::SaveInt("EventZombie01_status", 3);
  // 2, 3
  const int build = Centinelas::InstallBuild();
  // The base that INSTALL events count from. It starts as the install date, or the present when
  // none is saved, and a chained event further down the list replaces it, so the order of the list
  // matters.
  DateTime reference = FromSeconds("install_date", nowSeconds);
  // Loaded once and then kept, because the candidates and eventoSeleccionado point into this list;
  // replacing it while they are in use would leave them dangling.
  if (!eventslist || eventslist->list_events.empty()) eventslist = DataEventsList::Load();
  EventLocalNotificationUtils::Reset();
  // 4, 5
  std::vector<DataEventRangeDates> ended, running, available, upcoming;
  // Zero counts as soon and exactly kUpcomingDays does not; an opening already in the past gives a
  // negative span and is refused.
  const auto soon = [&](DateTime opening) {
    const TimeSpan ahead = opening - now;
    return ahead >= TimeSpan::Zero() && ahead < TimeSpan::FromDays(kUpcomingDays);
  };
  // Stands in for a list that failed to load, so the loop runs zero times and the tile ends at
  // "Coming soon".
  const std::vector<DataEvent> none;
  for (const DataEvent& e : eventslist ? eventslist->list_events : none) {
    const std::string key = e.EventKey + "_status";
    // The code treats 0 as untouched, 1 as offered on the tile, 2 as started and 3 as closed.
    const int status = SavedData::LoadInt(key, 0);
    const TimeSpan length = e.CalculateEndDateTimeSpan();
    // The fallback lies one second ahead, so an event with no saved start counts as not started
    // and fails the now >= started test below.
    const DateTime started = FromSeconds(e.EventKey + "_timestarted", nowSeconds + 1);
    // 5.1 A chained event waits for the one before it to close and counts from its start; the
    // events after it keep that reference.
    if (e.SecondsToOpenFromPreviousEvent > 0) {
      // The skip comes before reference is changed, so a chained event that is still waiting does
      // not move the base for the events after it.
      if (SavedData::LoadInt(e.PreviousEventClosedToOpenThis + "_status", 0) < 3) continue;
      reference = FromSeconds(e.PreviousEventClosedToOpenThis + "_timestarted", nowSeconds + 1);
    }
    const bool install = e.EventType == DataEvent::DataEventType::INSTALL;
    const DateTime opening = e.CalculateOpenDate(install ? reference : now);
    // 5.2, 5.3
    const bool open =
        e.IsOpen(now, reference) || (IsStatusOpenable(status) && e.IsOpenLate(now, reference));
    // A negative MaxIdBuild sets no limit. Otherwise the install build may not exceed it: with a
    // limit of 120, install build 120 is offered the event and 121 is not.
    const bool buildAllows = e.MaxIdBuild < 0 || e.MaxIdBuild >= build;
    // Counts from the moment the player started, not from the event's opening. Started at 10:00
    // with a length of 2 h, it is running at 11:59 and ended from 12:00 on.
    const auto startedCandidate = [&] {
      (now < started + length ? running : ended).push_back({&e, started, length});
    };
    if (open) {
      // 5.4
      if (IsStatusOpenable(status)) {
        // The candidate carries the opening date, since the player has not started it; TieBreak
        // compares these dates.
        if (buildAllows) available.push_back({&e, opening, length});
      } else if (status == 2) {
        startedCandidate();
      }
      // An open event with status 3 adds no candidate and leaves here. That keeps a closed yearly
      // event from being set back to 0 below while its range is still open.
      continue;
    }
    // 5.5
    if (status == 0) {
      // An INSTALL event has a single opening counted from reference, so once that has passed
      // unopened it does not return as upcoming.
      if (!buildAllows || (install && opening <= now)) continue;
      if (soon(opening)) upcoming.push_back({&e, opening, length});
    } else if (status == 1 || status == 2) {
      // The range is over, but a player who started in it still gets the full length, and then the
      // rewards.
      if (now >= started) startedCandidate();
    } else if (status == 3 && !install) {
      // A yearly event opens again for its next date.
      SavedData::SaveInt(key, 0);
      if (soon(opening)) upcoming.push_back({&e, opening, length});
    }
  }

  // 6
  eventoSeleccionado = nullptr;
  // The order of the branches is the priority: rewards to collect hide a running event, which
  // hides an available one, which hides an upcoming one. Ended and running events take the first
  // in list order, without TieBreak.
  if (!ended.empty()) {
    eventoSeleccionado = ended.front().Event;
    SetLabel(menu.event_time_text, LoadLanguage::gettext("GET REWARDS"));
    SetColour(menu.event_name_text, Colour::amarillo);
    SetColour(menu.event_time_text, Colour::amarillo);
  } else if (!running.empty()) {
    const DataEventRangeDates& r = running.front();
    eventoSeleccionado = r.Event;
    // The span is above zero here, because running only takes events with now < started + length.
    SetLabel(menu.event_time_text, LoadLanguage::gettext("WILL BE CLOSED IN") + " " +
                                       Remaining(r.StartDate + r.Length - now));
    SetColour(menu.event_name_text, Colour::blanco);
    SetColour(menu.event_time_text, Colour::blanco);
    EventLocalNotificationUtils::CurrentOpened = *r.Event;
  } else if (!available.empty()) {
    eventoSeleccionado = TieBreak(available);
    SetLabel(menu.event_time_text, LoadLanguage::gettext("AVAILABLE NOW") + "!");
    SetColour(menu.event_time_text, Colour::verde_radiactivo);
    // Showing the event as available moves it from 0 to 1, and GotoEvents opens the events screen
    // only for 1 or 2.
    SavedData::SaveInt(eventoSeleccionado->EventKey + "_status", 1);
    EventLocalNotificationUtils::CurrentOpened = *eventoSeleccionado;
  } else if (!upcoming.empty()) {
    eventoSeleccionado = TieBreak(upcoming);
    // TieBreak returns only the event, so its opening date is looked up again among the
    // candidates.
    DateTime start = now;
    for (const DataEventRangeDates& d : upcoming)
      if (d.Event == eventoSeleccionado) start = d.StartDate;
    SetLabel(menu.event_time_text, LoadLanguage::gettext("THIS EVENT WILL BE OPENED IN") + " " +
                                       UntilOpening(start - now));
    SetColour(menu.event_name_text, Colour::amarillo);
    SetColour(menu.event_time_text, Colour::rojo);
    EventLocalNotificationUtils::Pending.push_back(*eventoSeleccionado);
  } else {
    SetLabel(menu.event_time_text, LoadLanguage::gettext("Coming soon"));
    SetLabel(menu.event_name_text, "");
    // Nothing was chosen, so the tile is dimmed and the function returns before the code below
    // would read through a null eventoSeleccionado.
    if (engine::CanvasGroup* tile = menu.event_canvasgroup.get()) tile->alpha = 0.5f;
    if (eventslist) ShowPicture(menu.event_image, eventslist->default_image_miniatura_menu);
    return;
  }
  // 7
  const std::string title = engine::ToUpperCase(eventoSeleccionado->Title);
  // The comparison follows the upper-casing, so kUndergroundZombiesTitle has to be in upper case
  // to match.
  SetLabel(menu.event_name_text,
           title == kUndergroundZombiesTitle ? std::string(kUndergroundZombiesShown) : title);
  ShowPicture(menu.event_image, eventoSeleccionado->image_miniatura_menu);
}

// Does nothing until checkEvents has chosen an event. The status is read afresh, so a change saved
// since then counts.
void MainMenuTiles::GotoEvents(MainMenuController& menu) {
  const DataEvent* e = eventoSeleccionado;
  if (!e) return;
  const int status = SavedData::LoadInt(e->EventKey + "_status", 0);
  if (status == 1 || status == 2) {
    if (engine::SceneManager::GetBuildIndexByName(kEventsScene) < 0) {
      engine::Debug::Log("[MainMenuController:GotoEvents] the events screen is not in this build");
      return;
    }
    menu.NavigateTo(static_cast<int>(Centinelas::SCREENS::events), kEventsScene, true);
    return;
  }
  // Status 0 is an upcoming event: it cannot be entered yet, so a tap shows its reward preview
  // instead. A closed event opens nothing.
  if (status != 0) return;
  const std::shared_ptr<engine::Template> preview =
      e->prefab_show_reward_mainmenu.LoadAsset<engine::Template>();
  engine::GameObject* go =
      preview && preview->root() ? engine::Instantiate(preview->root()) : nullptr;
  if (!go) {
    engine::Debug::LogWarning("[MainMenuController:GotoEvents] no reward preview '" +
                              e->prefab_show_reward_mainmenu.path + "'");
    return;
  }
  // The preview takes the tile's countdown text as it stands at the tap.
  if (auto* rewards = go->GetComponentInChildren<canvasui_event_showrewards>())
    if (engine::Text* label = menu.event_time_text.get())
      SetLabel(rewards->openin_text, label->text);
}

// --- the tournament tile ---

const DataTournament* MainMenuTiles::TournamentAt(int index) const {
  // Accepts the -1 that IndexOf and updateCurrentTournamentTime return for "none" and answers with
  // null.
  if (!alltournaments || index < 0 ||
      index >= static_cast<int>(alltournaments->list_tournaments.size()))
    return nullptr;
  return &alltournaments->list_tournaments[static_cast<size_t>(index)];
}

int MainMenuTiles::IndexOf(int id) const {
  if (!alltournaments) return -1;
  const auto& list = alltournaments->list_tournaments;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].id == id) return static_cast<int>(i);
  return -1;
}

// The entries point into list_tournaments, and their bounds are file times. Without a calendar,
// times ends up empty instead of keeping old windows.
void MainMenuTiles::FillWindows(DateTime now) {
  times.clear();
  if (!alltournaments) return;
  for (const DataTournament& t : alltournaments->list_tournaments)
    times.push_back(
        {&t, TournamentUtils::LoadUTCStartDate(t, now), TournamentUtils::LoadUTCEndDate(t, now)});
}

// A coroutine that holds menu by reference across the wait, so the menu and this object must
// outlive it.
engine::Routine<> MainMenuTiles::updateTournaments(MainMenuController& menu) {
  // Stays false while the request is under way, which stops CheckTournamentNotifications before it
  // compares the last played tournament with the calendar.
  menu.tournamentActived = false;
  const WWWResponse response = co_await InternetReachability::CheckReachabilityInternet(false);
  engine::Debug::Log("Response: " + response.error.value_or(""));
  menu.tournamentActived = !response.error.has_value();
  // Tournament windows are measured against the date in the response, whereas checkEvents uses the
  // device clock.
  menu.last_requested_time = DateTime::SpecifyKind(response.date, engine::DateTimeKind::Utc);
  if (!alltournaments) alltournaments = DataTournaments::Load();
  if (!menu.tournamentActived || !alltournaments) co_return;

  const DateTime now = menu.last_requested_time;
  const std::vector<DataTournament>& list = alltournaments->list_tournaments;
  // A calendar error is logged and goes no further. FillWindows stands outside the try, so times
  // is rebuilt in that case too.
  const auto schedule = [&] {
    try {
      TournamentUtils::GenerateNextDates(list, now);
    } catch (const std::exception& e) {
      engine::Debug::LogError(std::string("[MainMenuController] the tournament calendar: ") +
                              e.what());
    }
    FillWindows(now);
  };
  const int64_t t = now.ToFileTimeUtc();
  // Reads times anew on each call, so a call after a repair sees the new windows. Both bounds
  // belong to the window.
  const auto running = [&] {
    std::vector<DataTournamentSearch> open;
    for (const DataTournamentSearch& w : times)
      if (w.start <= t && t <= w.end) open.push_back(w);
    return open;
  };
  // The stored dates are cleared before schedule runs, since it is meant to build them afresh and
  // then refill times.
  const auto repair = [&](const char* problem) {
    engine::Debug::LogWarning(problem);
    TournamentUtils::ClearDates(list);
    schedule();
  };
  schedule();
  // Stored dates whose next start is three days away or more, or two tournaments at once, are
  // generated again from the calendar's own strings; the second check sees the first's repair.
  if (running().empty()) {
    std::vector<DataTournamentSearch> next;
    for (const DataTournamentSearch& w : times)
      if (t < w.start) next.push_back(w);
    next = Sorted(next);
    // Days() drops the hours: a start 2 days 23 hours away gives 2 and keeps the dates, one 3 days
    // away gives 3 and repairs them.
    if (!next.empty() && (DateTime::FromFileTimeUtc(next.front().start) - now).Days() > 2)
      repair("There is a problem with the time. RESET TIME TOURNAMENTS");
  }
  if (running().size() > 1)
    repair("There is a problem with the number of tournaments. RESET TIME TOURNAMENTS");
  // Comes after both repairs because it chooses from times.
  menu.currentTournamentIdx = updateCurrentTournamentTime(menu, now);
  const DataTournament* current = TournamentAt(menu.currentTournamentIdx);
  if (!menu.tournamentAvailable || !current) co_return;
  // The rank the player reached in the tournament he is playing.
  const int points = SavedData::LoadInt(PlayerDataHelper::kTournamentPoints, 0);
  // The saved points belong to the last tournament played, so they say nothing about the rank in a
  // different one.
  if (PlayerDataHelper::LastTournamentPlayed() != current->id || points <= 0) co_return;
  const RankedRewardsList* rewards = current->Rewards.get();
  const RankedRewards* reached = nullptr;
  // The last reward whose score is met wins, which relies on rising scores: with 0, 100 and 300,
  // 150 points reach the second. If none is met, the rank stays unset.
  if (rewards)
    for (const RankedRewards& r : rewards->Rewards)
      if (points >= r.score) reached = &r;
  if (!reached) co_return;
  SetLabel(menu.SkirmishRivezoRezaroText, LoadLanguage::gettext(reached->name));
  SetShown(menu.SkirmishRivezoRezaroObj, true);
}

// Chooses from times without refilling it and returns an index into list_tournaments.
// tournamentAvailable gives currentTournamentEndDate its meaning: the end of the running
// tournament when true, the start of the next one when false.
int MainMenuTiles::updateCurrentTournamentTime(MainMenuController& menu, DateTime now) {
  const int64_t t = now.ToFileTimeUtc();
  // An empty calendar returns -1 before any field of the menu is changed.
  if (!alltournaments || alltournaments->list_tournaments.empty()) return -1;
  std::vector<DataTournamentSearch> open, next;
  for (const DataTournamentSearch& w : times) {
    if (w.start <= t && t <= w.end) open.push_back(w);
    if (t < w.start) next.push_back(w);
  }
  // Index 0 remains when no window is open or ahead; the date is then the first tournament's
  // start.
  int index = 0;
  int64_t date = 0;
  if (open.empty()) {
    menu.tournamentAvailable = false;
    Centinelas::CurrentTournamentID = -1;
    const DataTournament* tournament = &alltournaments->list_tournaments.front();
    if (!next.empty()) {
      tournament = Sorted(next).front().tournament;
      index = IndexOf(tournament->id);
    }
    date = TournamentUtils::LoadUTCStartDate(*tournament, now);
  } else {
    menu.tournamentAvailable = true;
    // If several windows are open at once, the first in SortAvailableDataTournamentSearch order is
    // taken.
    const DataTournament* tournament = Sorted(open).front().tournament;
    Centinelas::CurrentTournamentID = tournament->id;
    index = IndexOf(tournament->id);
    date = TournamentUtils::LoadUTCEndDate(*tournament, now);
  }
  menu.currentTournamentEndDate = DateTime::FromFileTimeUtc(date);
  Centinelas::CurrentTournamentDate = menu.currentTournamentEndDate;
  return index;
}

void MainMenuTiles::updateTournamentCountdown(MainMenuController& menu, DateTime now) {
  // A switch of tournaments refreshes the label for the same moment once, so that the frame in
  // which a window's bound passes already shows the next countdown.
  for (int pass = 0; pass < 2; ++pass) {
    const int points = SavedData::LoadInt(PlayerDataHelper::kTournamentPoints, 0);
    const char* key = "OPEN IN";
    bool switched = false;
    if (menu.tournamentAvailable) {
      // The end itself still belongs to the tournament, as in the window tests above.
      if (now <= menu.currentTournamentEndDate) {
        if (!menu.tournament_time_text) return;
        key = "CLOSE IN";
      } else {
        // Has to look at the ended tournament before the switch below puts another into
        // currentTournamentIdx.
        const DataTournament* ended = TournamentAt(menu.currentTournamentIdx);
        if (PlayerDataHelper::HasPlayerTookPlaceInTournament() &&
            (!ended || PlayerDataHelper::LastTournamentPlayed() != ended->id) &&
            !PlayerDataHelper::HasTournamentPendingRewards())
          PlayerDataHelper::SetPendingRewards(true);
        switched = true;
      }
    } else if (now > menu.currentTournamentEndDate) {
      switched = true;
    }
    if (switched) {
      // If the newly chosen date has passed as well, the label is left alone until the next call
      // instead of switching again.
      if (pass > 0) return;
      menu.currentTournamentIdx = updateCurrentTournamentTime(menu, now);
      // Follows the new choice, so the notifications are judged against the tournament that is now
      // current.
      menu.Checknotifications();
      continue;
    }
    // Pending rewards take the place of the countdown; with no points the label is emptied.
    if (PlayerDataHelper::HasTournamentPendingRewards()) {
      SetLabel(menu.tournament_time_text,
               points < 1 ? std::string() : LoadLanguage::gettext("GET REWARDS"));
      return;
    }
    // Reached only with now at or before the date, so the time left is never negative.
    SetLabel(menu.tournament_time_text,
             LoadLanguage::gettext(key) + " " +
                 ConvertTime::TimeSpanToString(menu.currentTournamentEndDate - now));
    return;
  }
}

void MainMenuTiles::PutNews(MainMenuController& menu, const std::string& text) {
  INewsTicker* news = menu.NewsPanel.get();
  if (!news) return;
  // A negative newsIdx means the ticker holds no tournament item. The count is read before adding,
  // so with 3 items present the new one is remembered as 3; later calls replace its text and add
  // no second item.
  if (menu.newsIdx < 0) {
    menu.newsIdx = news->NewsCount();
    news->AddNewNotification(text, "tournament");
  } else {
    news->SetNewsText(menu.newsIdx, text);
  }
}

// The order of the checks matters: rewards already pending come first, then a player with no last
// tournament, and only then the comparison with the calendar, which needs a successful
// updateTournaments.
void MainMenuTiles::CheckTournamentNotifications(MainMenuController& menu) {
  if (PlayerDataHelper::HasTournamentPendingRewards()) {
    showClaimTournamentsRewardsNotification(menu);
    return;
  }
  const int last = PlayerDataHelper::LastTournamentPlayed();
  if (last < 0) {
    if (!menu.tournamentAvailable || PlayerDataHelper::HasPlayerTookPlaceInTournament()) {
      SetShown(menu.TournamentNotification, false);
      if (menu.newsIdx >= 0) {
        if (INewsTicker* news = menu.NewsPanel.get()) news->RemoveNewsNotification(menu.newsIdx);
        // Reset even when the ticker is gone, so that the next PutNews adds a new item and does
        // not write to an old index.
        menu.newsIdx = -1;
      }
    } else {
      SetShown(menu.TournamentNotification, true);
      PutNews(menu, LoadLanguage::gettext("NEW_SKIRMISH"));
    }
    return;
  }
  if (!menu.tournamentActived) return;
  // The player has a last tournament and none is running now, so that one is over.
  if (!menu.tournamentAvailable) {
    showClaimTournamentsRewardsNotification(menu);
    return;
  }
  const DataTournament* current = TournamentAt(menu.currentTournamentIdx);
  // Another tournament has taken over. An id that the calendar no longer lists raises no claim
  // here.
  if ((!current || current->id != last) && IndexOf(last) >= 0) {
    // The branch after this one covers the same tournament running again: last played on the 5th,
    // with the current window starting on the 10th, means the earlier round is finished.
    showClaimTournamentsRewardsNotification(menu);
  } else if (current && PlayerDataHelper::LastTournamentTimestamp().ToFileTimeUtc() <
                            TournamentUtils::LoadUTCStartDate(*current, menu.last_requested_time)) {
    showClaimTournamentsRewardsNotification(menu);
  }
}

// Setting the rewards pending makes later calls of CheckTournamentNotifications come straight here
// and turns the countdown label to the rewards text. Repeated calls keep reusing one news item.
void MainMenuTiles::showClaimTournamentsRewardsNotification(MainMenuController& menu) {
  SetShown(menu.TournamentNotification, true);
  PutNews(menu, LoadLanguage::gettext("SKIRMISH_FINISHED_NOTIF"));
  PlayerDataHelper::SetPendingRewards(true);
}

// The counter is lowered here and not in PressBackButton, so closing through PressBackButton alone
// leaves it unchanged.
void canvasui_event_showrewards::OnBack() {
  --counter;
  PressBackButton();
}

void canvasui_event_showrewards::PressBackButton() {
  engine::Destroy(gameObject());
}

void canvasui_event_showrewards::describe(engine::TypeBuilder<canvasui_event_showrewards>& t) {
  t.field("openin_text", &canvasui_event_showrewards::openin_text)
      .method("PressBackButton", &canvasui_event_showrewards::PressBackButton);
}
ENGINE_TYPE(canvasui_event_showrewards);
