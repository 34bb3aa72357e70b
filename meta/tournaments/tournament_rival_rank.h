#pragma once
// The rival rank's list panel on the tournament screen (TournamentRivalRank) and its rows
// (CanvasRivalRankUserItem): ten rows, the nine bots and the player, with place, name, country
// flag and points, a line telling the player the points missing to climb, and a short glide of
// the player's row from its place at the last visit ("RR_prevpos") to the new one.
//
// The rows are made on the first refresh from the row template, in ranking order from the
// lowest place, and reused. Rows place themselves every frame by their index among the
// container's children: one element stands ahead of them, so with nine bots index 1 is tenth
// place and index 10 first place, 25 units apart below the reference point of first place; a
// row whose index changes glides there in 1.5 s.

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/platform/date_time.h"

namespace engine {
class GameObject;
class Image;
class ScrollRect;
class Text;
class Transform;
}  // namespace engine
class DataTournament;

class CanvasRivalRankUserItem : public engine::Behaviour {
 public:
  static constexpr float kRowPitch = 25;
  static constexpr const char* kFlagsFolder = "CentinelasPrefabs/countryFlags/";

  engine::Ref<engine::Transform> refTr;  // the place of the first row
  engine::Ref<engine::Text> UserPos, UserName, UserCrowns;
  engine::Ref<engine::Image> UserCountry;
  engine::Ref<engine::GameObject> bg_selected;         // shown on the player's row only
  std::vector<engine::Ref<engine::GameObject>> stars;  // places 1, 2 and 3
  bool isupdated = false;
  int lastposition = -1;
  bool ismoving = false;
  float countertime = 0;
  float timeduration = 1.5f;
  int lastfinalpos = -1;

  void UpdateUI(bool isplayer, const std::string& nameu, const std::string& country, int puntos);
  // The place the row shows (n - k + 2 for n bots and child index k).
  int ShownPlace() const { return lastfinalpos; }

  void Update() override;
  static void describe(engine::TypeBuilder<CanvasRivalRankUserItem>& t);

 private:
  void Place(float height);
};

class TournamentRivalRank : public engine::Behaviour {
 public:
  static constexpr const char* kPrevPosKey = "RR_prevpos";
  static constexpr const char* kPromoteText = "GET {0} MORE TO PROMOTE TO {1}";
  static constexpr float kMoveBackSeconds = 1;

  engine::Ref<engine::Text> info;  // may be absent
  engine::Ref<engine::GameObject> RankingItemTemplate;
  std::vector<engine::Ref<CanvasRivalRankUserItem>> listRivalRankUI;
  engine::Ref<engine::ScrollRect> scrollrect;

  // Advances the league to `datenow` of the tournament and redraws the rows; `withanimation`
  // glides the player's row from its last place and scrolls the view to it.
  void UpdateRankData(const DataTournament& currenttournament, engine::DateTime datenow,
                      bool withanimation, bool isfinished);
  // The player's row of the last refresh.
  CanvasRivalRankUserItem* PlayerRow() const { return playerRow_.get(); }

  static void describe(engine::TypeBuilder<TournamentRivalRank>& t);

 private:
  void MakeRows();
  engine::Routine<> MovePlayerRow(engine::Ref<CanvasRivalRankUserItem> row);

  engine::Ref<CanvasRivalRankUserItem> playerRow_;
};
