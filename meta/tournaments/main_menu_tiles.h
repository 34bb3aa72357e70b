#pragma once
// MainMenuTiles: the main menu's event and tournament tiles (IMainMenuTiles, made for the menu
// through MenuServices).
//
// The event tile picks, once a second, the one event of "Data/events_list" that matters most
// now: one whose rewards wait, one running, one available (its status then saved 1) or one that
// opens within 20 days (announced through EventLocalNotificationUtils), and shows its upper-cased
// title, picture and countdown; without any it shows "Coming soon" at half alpha. Dates of the
// events are the device's local time.
//
// The tournament tile counts down, on the menu's clock started from the internet time, to the
// end of the open tournament or the start of the next one, switches tournaments in the frame a
// window's bound passes, and keeps the menu's news about a new or a finished tournament.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "meta/tournaments/data_events_list.h"
#include "meta/tournaments/data_tournament.h"
#include "ui/menu_links.h"
#include "ui/upper_bar/i_back_button_handler.h"

namespace engine {
class Text;
}

class MainMenuTiles : public IMainMenuTiles {
 public:
  static constexpr int kUpcomingDays = 20;
  static constexpr int kPictureWidth = 376, kPictureHeight = 198;
  static constexpr const char* kEventsScene = "events";
  // A title that shows in its own script instead.
  static constexpr const char* kUndergroundZombiesTitle = "DUZEROZ ERAZEZIVODO";
  static constexpr const char* kUndergroundZombiesShown = "地下丧尸";

  std::shared_ptr<DataEventsList> eventslist;
  const DataEvent* eventoSeleccionado = nullptr;  // the event on the tile
  std::shared_ptr<DataTournaments> alltournaments;
  std::vector<DataTournamentSearch> times;  // one window per tournament, file times UTC

  void checkEvents(MainMenuController& menu) override;
  void GotoEvents(MainMenuController& menu) override;
  engine::Routine<> updateTournaments(MainMenuController& menu) override;
  int updateCurrentTournamentTime(MainMenuController& menu, engine::DateTime now) override;
  void updateTournamentCountdown(MainMenuController& menu, engine::DateTime now) override;
  void CheckTournamentNotifications(MainMenuController& menu) override;
  void showClaimTournamentsRewardsNotification(MainMenuController& menu) override;

  // The definition at `index` of alltournaments; none outside the list (-1 included).
  const DataTournament* TournamentAt(int index) const;
  // The index in alltournaments of the tournament with `id`; -1 when there is none.
  int IndexOf(int id) const;

 private:
  void PutNews(MainMenuController& menu, const std::string& text);
  void FillWindows(engine::DateTime now);
};

// The event's reward preview that the main menu opens before the event: its opening-time label;
// the back key destroys it.
class canvasui_event_showrewards : public engine::Behaviour, public IBackButtonHandler {
 public:
  engine::Ref<engine::Text> openin_text;
  int counter = 0;

  int BacksCounter() const override { return counter; }
  void setBacksCounter(int value) override { counter = value; }
  bool CanHandleBack() override { return true; }
  void OnBack() override;
  void PressBackButton();

  static void describe(engine::TypeBuilder<canvasui_event_showrewards>& t);
};
