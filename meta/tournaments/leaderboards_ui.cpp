/*
 * Shows a tournament's ranking as two lists of reusable rows: the leaders and a window around the
 * player. Populate binds the simulation, builds the rows once and remembers the player's entry;
 * RefreshLeaderboards then refills the same rows from the current ranking. Show opens the tab last
 * selected and starts the periodic refresh, which needs a simulation bound beforehand. Populate
 * and Show both stop all routines first, so after a new Populate the refresh runs again only from
 * the next Show.
 */
#include "meta/tournaments/leaderboards_ui.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/centinelas.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/registry/type_builder.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "meta/tournaments/simulation/tournament_simulation.h"
#include "meta/tournaments/simulation/user_generator.h"
#include "services/analytics/metricas.h"

namespace {

void SetActive(const engine::Ref<engine::GameObject>& go, bool on) {
  if (engine::GameObject* g = go.get()) g->SetActive(on);
}

void SetText(const engine::Ref<engine::Text>& label, const std::string& text) {
  if (engine::Text* t = label.get()) t->text = text;
}

// Takes a null graphic, so a row or tab without that part is simply not tinted.
void Tint(engine::Graphic* g, const engine::Color& c) {
  if (g) g->color = c;
}

// The linked user's name wins; an entry without one falls back on its own Username.
const std::string& NameOf(const FakeUserEntry& e) {
  return e.User() ? e.User()->Name() : e.Username();
}

}  // namespace

// --- a row ----------------------------------------------------------------------------------

void LeaderboardEntryUI::Awake() {
  // Clears the arrows and texts of the template, so a new row shows no sample values before it is
  // populated.
  SetActive(UpArrow, false);
  SetActive(DownArrow, false);
  for (const auto* label : {&PositionLabel, &PrevPositionLabel, &NameLabel, &ScoreLabel})
    SetText(*label, "");
}

// Called again on each refresh for whichever participant now falls on this row. Without a user or
// a ranking entry the row keeps what it showed before.
void LeaderboardEntryUI::Populate(const TournamentEntryData& entry) {
  entry_ = entry;
  if (!entry.User || !entry.Entry) return;
  const FakeUserLeaderboardEntry& row = *entry.Entry;
  SetText(NameLabel, NameOf(*entry.User));
  SetText(ScoreLabel, std::to_string(entry.User->Score()));
  SetText(PositionLabel, std::to_string(row.Position));
  // Positive when the participant climbed, as position 1 is the top: from 7 to 4 gives "+3" and
  // the up arrow, from 4 to 7 gives "-3" and the down arrow. Only the plus sign is added by hand,
  // since to_string writes the minus.
  const int change = row.PrevPosition - row.Position;
  if (row.Position != row.PrevPosition) {
    SetText(PrevPositionLabel, (change > 0 ? "+" : "") + std::to_string(change));
    const bool up = row.Position < row.PrevPosition;
    SetActive(UpArrow, up);
    SetActive(DownArrow, !up);
    // Switching the object off and on restarts its animation. The test against the position this
    // row last showed keeps periodic refreshes from replaying it while nothing moved.
    if (position_ != row.Position && Animation) {
      Animation->SetActive(false);
      Animation->SetActive(true);
    }
  } else {
    SetActive(UpArrow, false);
    SetActive(DownArrow, false);
    SetText(PrevPositionLabel, "");
  }
  position_ = row.Position;
  // Stays null from the fourth place on, which selects the common colours below.
  const engine::Color* place = nullptr;
  const engine::Color* placeBg = nullptr;
  switch (row.Position) {
    case 1:
      place = &FirstPlaceColor, placeBg = &FirstPlaceColorBg;
      break;
    case 2:
      place = &SecondPlaceColor, placeBg = &SecondPlaceColorBg;
      break;
    case 3:
      place = &ThirdPlaceColor, placeBg = &ThirdPlaceColorBg;
      break;
    default:
      break;
  }
  if (place) {
    Tint(NameLabel.get(), *placeBg);
    Tint(ScoreLabel.get(), *placeBg);
    Tint(TopSymbol.get(), *place);
    Tint(PositionLabel.get(), *place);
    Tint(PositionBg.get(), *placeBg);
  } else {
    Tint(NameLabel.get(), OtherPlaceColor);
    Tint(ScoreLabel.get(), OtherPlaceColor);
    Tint(PositionLabel.get(), engine::Color::black());
    Tint(PositionBg.get(), OtherPlaceColor);
  }
}

// Has to follow Populate, which tints the name and score by place; this call replaces those two
// tints. It must also be made with false, because a reused row may have shown the player before.
void LeaderboardEntryUI::SetPlayer(bool isplayer) {
  const engine::Color& c = isplayer ? TextColorPlayer : TextColor;
  Tint(NameLabel.get(), c);
  Tint(ScoreLabel.get(), c);
  SetActive(PlayerBg, isplayer);
  SetActive(PlayerPositionBg, isplayer);
}

void LeaderboardEntryUI::describe(engine::TypeBuilder<LeaderboardEntryUI>& t) {
  using E = LeaderboardEntryUI;
  t.field("PositionLabel", &E::PositionLabel)
      .field("PrevPositionLabel", &E::PrevPositionLabel)
      .field("NameLabel", &E::NameLabel)
      .field("ScoreLabel", &E::ScoreLabel)
      .field("UpArrow", &E::UpArrow)
      .field("DownArrow", &E::DownArrow)
      .field("TopSymbol", &E::TopSymbol)
      .field("PositionBg", &E::PositionBg)
      .field("PlayerBg", &E::PlayerBg)
      .field("PlayerPositionBg", &E::PlayerPositionBg)
      .field("Animation", &E::Animation)
      .field("FirstPlaceColor", &E::FirstPlaceColor)
      .field("SecondPlaceColor", &E::SecondPlaceColor)
      .field("ThirdPlaceColor", &E::ThirdPlaceColor)
      .field("OtherPlaceColor", &E::OtherPlaceColor)
      .field("FirstPlaceColorBg", &E::FirstPlaceColorBg)
      .field("SecondPlaceColorBg", &E::SecondPlaceColorBg)
      .field("ThirdPlaceColorBg", &E::ThirdPlaceColorBg)
      .field("TextColorPlayer", &E::TextColorPlayer)
      .field("TextColor", &E::TextColor)
      .field("SelectedImg", &E::SelectedImg)
      .field("SelectedColor", &E::SelectedColor)
      .field("NotSelectedColor", &E::NotSelectedColor)
      .field("OtherPlaceColorBg", &E::OtherPlaceColorBg);
}
ENGINE_TYPE(LeaderboardEntryUI);

// --- the panel ------------------------------------------------------------------------------

int LeaderboardsUI::GlobalWindowStart(int p, int n, int nearPlayer) {
  // Zero-based index of the window's first row, with the player in the middle where possible. For
  // p = 50, n = 100 and nearPlayer = 20 it is 39, so the 21 rows show positions 40 to 60. Near the
  // end the second term pulls the window back: p = 98 gives 87 - 8 = 79, the rows for 80 to 100.
  const int half = nearPlayer / 2;
  const int first = std::max(0, p - half - 1) - std::max(0, p + half - n);
  // A ranking smaller than the window starts at its first participant.
  return std::max(0, first);
}

// Scroll position that brings the player's row into view, where 1 is the top of the list and 0 the
// bottom. With p = 50, n = 100, nearPlayer = 20 and visible = 7, the player is 10 rows into the
// window, so the result is 1 - 10/21, about 0.52.
float LeaderboardsUI::CenteringTarget(int p, int n, int nearPlayer, int visible) {
  const int a = p - 1;
  const int b = nearPlayer / 2;
  const int c = std::max(0, a - b);
  // The first and last `visible` places, roughly, go straight to the ends of the list.
  if (a < visible) return 1;
  if (a > n - visible) return 0;
  // When fewer than half a window of participants follow, d moves the target further down: in the
  // same example p = 92 gives 1 - 20/21, about 0.05.
  const int d = a + nearPlayer - b > n ? b : 0;
  return 1 - static_cast<float>(a - c + d) / static_cast<float>(nearPlayer + 1);
}

// Fills the panel again from the simulation already set in Simulator.
void LeaderboardsUI::Populate() {
  Populate(Simulator.get());
}

namespace {
// A missing object or one without a RectTransform has height 0, so the layout goes on without a
// gap for it.
float HeightOf(engine::GameObject* go) {
  engine::RectTransform* rect = go ? engine::RectTransform::Cast(go->transform()) : nullptr;
  return rect ? rect->rect().height : 0;
}

// A copy of the template in the content area at (0, -y), with the content area's scale.
engine::GameObject* Place(const engine::AssetRef<engine::GameObject>& tmpl,
                          engine::RectTransform* content, float y) {
  if (!tmpl || !content) return nullptr;
  engine::GameObject* go = engine::Instantiate(tmpl.get(), content);
  go->transform()->setLocalScale(content->localScale());
  if (engine::RectTransform* rect = engine::RectTransform::Cast(go->transform()))
    rect->setAnchoredPosition(engine::Vector2(0, -y));
  return go;
}

void SetHeight(engine::RectTransform* content, float height) {
  if (content) content->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, height);
}
}  // namespace

// Runs once, while leadersEntries_ is empty; later calls of Populate reuse these rows. Both lists
// step by the height of EntryUIPrefab, although the leaders are copies of TopPlayersPrefab.
void LeaderboardsUI::MakeRows() {
  const float h = EntryUIPrefab ? HeightOf(EntryUIPrefab.get()) : 0;
  float y = 0;
  for (int i = 0; i < MAX_LEADERS_ENTRIES; ++i) {
    if (engine::GameObject* go = Place(TopPlayersPrefab, LeadersContentRoot.get(), y))
      leadersEntries_.emplace_back(go->GetComponent<LeaderboardEntryUI>());
    y += h;
    // The separator follows the third row and pushes the rest down by its height: with rows of 100
    // and a separator of 20, it sits at 300 and the fourth row at 320.
    if (i == 2) y += HeightOf(Place(LineSeparator, LeadersContentRoot.get(), y));
  }
  SetHeight(LeadersContentRoot.get(), y);
  y = 0;
  // One row more than MAX_ENTRIES_NEAR_PLAYER, for the player besides the neighbours;
  // CenteringTarget divides by the same count.
  for (int i = 0; i <= MAX_ENTRIES_NEAR_PLAYER; ++i) {
    if (engine::GameObject* go = Place(EntryUIPrefab, PlayerContentRoot.get(), y))
      nearPlayerEntries_.emplace_back(go->GetComponent<LeaderboardEntryUI>());
    y += h;
  }
  totalHeight_ = y;
  SetHeight(PlayerContentRoot.get(), y);
}

void LeaderboardsUI::Populate(TournamentSimulation* simulator) {
  Simulator = engine::Ref<TournamentSimulation>(simulator);
  // Ends the refresh loop and any scrolling that belonged to the previous simulation, even when
  // the new one is null.
  StopAllRoutines();
  if (!simulator) return;
  const std::vector<TournamentEntryData>& ranking = simulator->LeaderboardsRanking();
  if (leadersEntries_.empty()) MakeRows();
  const auto fill = [&ranking](const std::vector<engine::Ref<LeaderboardEntryUI>>& rows) {
    for (size_t i = 0; i < rows.size(); ++i) {
      LeaderboardEntryUI* row = rows[i].get();
      if (!row) continue;
      row->gameObject()->SetActive(i < ranking.size());
      if (i < ranking.size()) row->Populate(ranking[i]);
    }
  };
  fill(leadersEntries_);
  // These rows get the top of the ranking here; RefreshLeaderboards below moves them to the
  // player's window.
  fill(nearPlayerEntries_);
  const TournamentEntryData* player = simulator->PlayerEntry();
  // Set before RefreshLeaderboards, which takes the window and the highlight from it. With no
  // player it is an empty entry.
  selectedEntry_ = player ? *player : TournamentEntryData{};
  RefreshLeaderboards();
}

void LeaderboardsUI::RefreshLeaderboards() {
  TournamentSimulation* simulator = Simulator.get();
  if (!simulator) return;
  const std::vector<TournamentEntryData>& ranking = simulator->LeaderboardsRanking();
  const int n = static_cast<int>(ranking.size());
  for (size_t i = 0; i < leadersEntries_.size(); ++i) {
    LeaderboardEntryUI* row = leadersEntries_[i].get();
    if (!row) continue;
    const bool shown = static_cast<int>(i) < n;
    // Rows past the end of a short ranking are hidden, not destroyed, and come back when it grows.
    row->gameObject()->SetActive(shown);
    if (shown) row->Populate(ranking[i]);
  }
  // Without a player p is 0, so the window starts at the first participant and no row is
  // highlighted.
  const int p = selectedEntry_.Entry ? selectedEntry_.Entry->Position : 0;
  const int first = GlobalWindowStart(p, n, MAX_ENTRIES_NEAR_PLAYER);
  for (size_t i = 0; i < nearPlayerEntries_.size(); ++i) {
    LeaderboardEntryUI* row = nearPlayerEntries_[i].get();
    if (!row) continue;
    const int at = first + static_cast<int>(i);
    const bool shown = at < n;
    row->gameObject()->SetActive(shown);
    if (!shown) continue;
    row->Populate(ranking[static_cast<size_t>(at)]);
    // The null test keeps rows without a user from matching an empty selectedEntry_.
    row->SetPlayer(ranking[static_cast<size_t>(at)].User == selectedEntry_.User &&
                   selectedEntry_.User != nullptr);
  }
}

// The simulation is fetched again on each pass, as it may be gone or replaced after the wait. An
// ended tournament gets one last refresh, so the final ranking stays on screen, and the loop
// finishes.
engine::Routine<> LeaderboardsUI::Refresh() {
  for (;;) {
    TournamentSimulation* simulator = Simulator.get();
    const Simulation* t = simulator ? simulator->Tournament() : nullptr;
    if (!t) co_return;
    if (t->Ended) {
      RefreshLeaderboards();
      co_return;
    }
    co_await engine::WaitSeconds(RefreshRequencySeconds);
    RefreshLeaderboards();
  }
}

void LeaderboardsUI::Show(bool show) {
  SetActive(PanelTitle, show);
  if (engine::ToggleGroup* group = LeaderboardSelection.get()) group->gameObject()->SetActive(show);
  SetActive(Bg, show);
  visible_ = show;
  // Must come before the routines started below: it prevents a second refresh loop when Show(true)
  // is called twice, and stops the updates when the panel is hidden.
  StopAllRoutines();
  if (show) {
    if (Simulator && Simulator->Tournament()) StartRoutine(&LeaderboardsUI::Refresh);
    // selection_ outlives hiding, so the panel reopens on the same tab. The tabs are opened
    // directly, without ReportSwap, since this is no swap by the player.
    if (selection_ == 1)
      OpenGlobal();
    else
      OpenTop();
  } else {
    SetActive(TopLeaderboards, false);
    SetActive(PlayerLeaderboards, false);
  }
}

void LeaderboardsUI::ReportSwap() {
  Metricas::AddUIInteraction("tournamentsleaderboards",
                             Centinelas::ScreenName(Centinelas::CurrentScreen()), "swapMenu");
}

void LeaderboardsUI::ShowTop(bool show) {
  // A toggle being switched off is ignored; the one switched on does the work, so one swap is
  // reported once.
  if (!show) return;
  ReportSwap();
  OpenTop();
}

void LeaderboardsUI::ShowGlobal(bool show) {
  if (!show) return;
  ReportSwap();
  OpenGlobal();
}

void LeaderboardsUI::OpenTop() {
  selection_ = 0;
  SetActive(TopLeaderboards, true);
  SetActive(PlayerLeaderboards, false);
  Tint(GlobalLeaderboardsLabel.get(), ToggleNotSelectedColor);
  Tint(TopLeaderboardsLabel.get(), ToggleSelectedColor);
  // Scrolls the leaders back to the top, where 1 is the upper end.
  if (LeadersScroll) StartRoutine(&LeaderboardsUI::ScrollTo, LeadersScroll, 1.0f);
}

void LeaderboardsUI::OpenGlobal() {
  selection_ = 1;
  SetActive(PlayerLeaderboards, true);
  CenterOnPlayer();
  SetActive(TopLeaderboards, false);
  Tint(GlobalLeaderboardsLabel.get(), ToggleSelectedColor);
  Tint(TopLeaderboardsLabel.get(), ToggleNotSelectedColor);
}

void LeaderboardsUI::CenterOnPlayer() {
  TournamentSimulation* simulator = Simulator.get();
  // With no player entry, simulation or scroll area the list stays where it was.
  if (!selectedEntry_.Entry || !simulator || !simulator->Tournament() || !PlayerScroll) return;
  const int n = static_cast<int>(simulator->Tournament()->entries.size());
  const float target =
      CenteringTarget(selectedEntry_.Entry->Position, n, MAX_ENTRIES_NEAR_PLAYER, VISIBLE_ENTRIES);
  StartRoutine(&LeaderboardsUI::ScrollTo, PlayerScroll, target);
}

// The reference is taken by value because the routine lives on after the caller returns.
engine::Routine<> LeaderboardsUI::ScrollTo(engine::Ref<engine::ScrollRect> scroll, float target) {
  if (!scroll) co_return;
  const float from = scroll->verticalNormalizedPosition();
  // The time in seconds equals the distance, up to one second: from 0.5 to 0.3 takes 0.2 s. With
  // no distance the loop is skipped, so the division by duration never meets 0.
  const float duration = std::min(1.0f, std::abs(from - target));
  float elapsed = 0;
  while (elapsed < duration) {
    co_await engine::NextFrame();
    // The scroll area may have been destroyed during the wait for the frame.
    if (!scroll) co_return;
    elapsed += engine::Time::deltaTime();
    // Capped at 1, so a long frame cannot carry the list past the target.
    const float k = std::min(1.0f, elapsed / duration);
    scroll->setVerticalNormalizedPosition(from + (target - from) * k);
  }
  if (scroll) scroll->setVerticalNormalizedPosition(target);
}

void LeaderboardsUI::describe(engine::TypeBuilder<LeaderboardsUI>& t) {
  using L = LeaderboardsUI;
  // The tuning numbers and colours are registered with the parts, next to the panel's actions. The
  // cast on Populate picks the overload without a parameter, which uses the registered Simulator.
  t.field("PanelTitle", &L::PanelTitle)
      .field("Bg", &L::Bg)
      .field("LeaderboardSelection", &L::LeaderboardSelection)
      .field("EntryUIPrefab", &L::EntryUIPrefab)
      .field("TopPlayersPrefab", &L::TopPlayersPrefab)
      .field("LineSeparator", &L::LineSeparator)
      .field("Simulator", &L::Simulator)
      .field("RefreshRequencySeconds", &L::RefreshRequencySeconds)
      .field("TopLeaderboards", &L::TopLeaderboards)
      .field("PlayerLeaderboards", &L::PlayerLeaderboards)
      .field("LeadersContentRoot", &L::LeadersContentRoot)
      .field("PlayerContentRoot", &L::PlayerContentRoot)
      .field("LeadersScroll", &L::LeadersScroll)
      .field("PlayerScroll", &L::PlayerScroll)
      .field("MAX_LEADERS_ENTRIES", &L::MAX_LEADERS_ENTRIES)
      .field("MAX_ENTRIES_NEAR_PLAYER", &L::MAX_ENTRIES_NEAR_PLAYER)
      .field("VISIBLE_ENTRIES", &L::VISIBLE_ENTRIES)
      .field("TopLeaderboardsLabel", &L::TopLeaderboardsLabel)
      .field("GlobalLeaderboardsLabel", &L::GlobalLeaderboardsLabel)
      .field("ToggleSelectedColor", &L::ToggleSelectedColor)
      .field("ToggleNotSelectedColor", &L::ToggleNotSelectedColor)
      .method("Populate", static_cast<void (L::*)()>(&L::Populate))
      .method("RefreshLeaderboards", &L::RefreshLeaderboards)
      .method("Show", &L::Show)
      .method("ShowTop", &L::ShowTop)
      .method("ShowGlobal", &L::ShowGlobal);
}
ENGINE_TYPE(LeaderboardsUI);
