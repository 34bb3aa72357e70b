#pragma once
// The leaderboard panel of the tournament screen (LeaderboardsUI) and its rows
// (LeaderboardEntryUI). Two views the player switches with two toggles: the top view, the first
// MAX_LEADERS_ENTRIES participants with a separator line under the first three, and the global
// view, a window of MAX_ENTRIES_NEAR_PLAYER + 1 participants around the player with the player's
// row marked and the view scrolled to it. While the panel is shown and the tournament runs, the
// rows are refilled every RefreshRequencySeconds; once the tournament has ended, once more.
//
// The rows are made once, on the first Populate, from the row templates and placed top-down
// (each template's root anchored to the top of its content area). A ranking smaller than the
// rows of a view fills the rows it has and hides the others.

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/math/color.h"
#include "engine/registry/asset_ref.h"
#include "meta/tournaments/simulation/simulation.h"

namespace engine {
class GameObject;
class Image;
class RectTransform;
class ScrollRect;
class Text;
class ToggleGroup;
}  // namespace engine
class TournamentSimulation;

class LeaderboardEntryUI : public engine::Behaviour {
 public:
  engine::Ref<engine::Text> PositionLabel;
  engine::Ref<engine::Text> PrevPositionLabel;  // the change of place, "+3" or "-3"
  engine::Ref<engine::Text> NameLabel;
  engine::Ref<engine::Text> ScoreLabel;
  engine::Ref<engine::GameObject> UpArrow;
  engine::Ref<engine::GameObject> DownArrow;
  engine::Ref<engine::Image> TopSymbol;  // tinted for the first three places
  engine::Ref<engine::Image> PositionBg;
  engine::Ref<engine::GameObject> PlayerBg;  // the marks of the player's row
  engine::Ref<engine::GameObject> PlayerPositionBg;
  engine::Ref<engine::GameObject> Animation;  // replayed when the row's place changes
  engine::Color FirstPlaceColor = engine::Color::white();
  engine::Color SecondPlaceColor = engine::Color::white();
  engine::Color ThirdPlaceColor = engine::Color::white();
  engine::Color OtherPlaceColor = engine::Color::white();
  engine::Color FirstPlaceColorBg = engine::Color::white();
  engine::Color SecondPlaceColorBg = engine::Color::white();
  engine::Color ThirdPlaceColorBg = engine::Color::white();
  engine::Color TextColorPlayer = engine::Color::white();  // name and points, global view
  engine::Color TextColor = engine::Color::white();
  // Carried by the row's design; nothing uses them.
  engine::Ref<engine::Image> SelectedImg;
  engine::Color SelectedColor = engine::Color::white();
  engine::Color NotSelectedColor = engine::Color::white();
  engine::Color OtherPlaceColorBg = engine::Color::white();

  // Fills the row: name, points, place, the change of place with its arrow, the place colours.
  void Populate(const TournamentEntryData& entry);
  // The player's colours and marks, or the others'.
  void SetPlayer(bool isplayer);
  void SetSelected(bool selected) { (void)selected; }
  const TournamentEntryData& Entry() const { return entry_; }
  bool IsPlayer() const { return isPlayer_; }
  bool IsSelected() const { return selected_; }

  // A new row shows nothing: no arrows, empty texts.
  void Awake() override;
  static void describe(engine::TypeBuilder<LeaderboardEntryUI>& t);

 private:
  TournamentEntryData entry_;
  int position_ = 0;  // the place last shown
  bool isPlayer_ = false;
  bool selected_ = false;
};

class LeaderboardsUI : public engine::Behaviour {
 public:
  // Parts shown and hidden with the panel.
  engine::Ref<engine::GameObject> PanelTitle;
  engine::Ref<engine::GameObject> Bg;
  engine::Ref<engine::ToggleGroup> LeaderboardSelection;
  // Row templates of the global and the top view, and the separator under the top three.
  engine::AssetRef<engine::GameObject> EntryUIPrefab;
  engine::AssetRef<engine::GameObject> TopPlayersPrefab;
  engine::AssetRef<engine::GameObject> LineSeparator;
  engine::Ref<TournamentSimulation> Simulator;
  float RefreshRequencySeconds = 1;
  engine::Ref<engine::GameObject> TopLeaderboards;
  engine::Ref<engine::GameObject> PlayerLeaderboards;
  engine::Ref<engine::RectTransform> LeadersContentRoot;
  engine::Ref<engine::RectTransform> PlayerContentRoot;
  engine::Ref<engine::ScrollRect> LeadersScroll;
  engine::Ref<engine::ScrollRect> PlayerScroll;
  int MAX_LEADERS_ENTRIES = 20;
  int MAX_ENTRIES_NEAR_PLAYER = 20;  // the global view has one row more
  int VISIBLE_ENTRIES = 4;           // rows visible at once in the global view
  engine::Ref<engine::Text> TopLeaderboardsLabel;
  engine::Ref<engine::Text> GlobalLeaderboardsLabel;
  engine::Color ToggleSelectedColor = engine::Color::white();
  engine::Color ToggleNotSelectedColor = engine::Color::white();

  // Takes the simulation, makes the rows on first use, fills them and refreshes.
  void Populate(TournamentSimulation* simulator);
  void Populate();
  // Refills both views from the current ranking.
  void RefreshLeaderboards();
  void Show(bool show);
  // The toggles: true reports the switch and opens that view; false does nothing.
  void ShowTop(bool show);
  void ShowGlobal(bool show);
  bool IsVisible() const { return visible_; }

  int selection() const { return selection_; }
  float totalHeight() const { return totalHeight_; }
  const std::vector<engine::Ref<LeaderboardEntryUI>>& leadersEntries() const {
    return leadersEntries_;
  }
  const std::vector<engine::Ref<LeaderboardEntryUI>>& nearPlayerEntries() const {
    return nearPlayerEntries_;
  }
  // The first participant (0-based) of the global view for the player's place p of n.
  static int GlobalWindowStart(int p, int n, int nearPlayer);
  // Where the global view scrolls for the player's place p among n entries: 1 the top, 0 the
  // bottom.
  static float CenteringTarget(int p, int n, int nearPlayer, int visible);

  static void describe(engine::TypeBuilder<LeaderboardsUI>& t);

 private:
  engine::Routine<> Refresh();
  engine::Routine<> ScrollTo(engine::Ref<engine::ScrollRect> scroll, float target);
  void MakeRows();
  void OpenTop();
  void OpenGlobal();
  void CenterOnPlayer();
  void ReportSwap();

  std::vector<engine::Ref<LeaderboardEntryUI>> leadersEntries_;
  std::vector<engine::Ref<LeaderboardEntryUI>> nearPlayerEntries_;
  TournamentEntryData selectedEntry_;
  int selection_ = 1;  // 0 top, 1 global
  float totalHeight_ = 0;
  bool visible_ = false;
};
