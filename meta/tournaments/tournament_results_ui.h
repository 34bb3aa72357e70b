#pragma once
// TournamentResultsUI: the results panel of the tournament screen. When a tournament the player
// took part in is over, it shows the tournament's name and banner, the player's final points and
// the ranked tier reached; collecting grants that tier's fixed prizes (random prizes are only
// shown on the tier's card) through the reward screen, once, or reloads the tournament scene when
// no tier was reached.

#include <optional>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "meta/tournaments/ranked_rewards.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine
class DataTournament;
struct TournamentEntryData;

class TournamentResultsUI : public engine::Behaviour {
 public:
  static constexpr const char* kRewardSource = "TOURNAMENT_END";
  static constexpr const char* kRewardName = "tournament_end_rewards";

  engine::Ref<engine::Text> PositionLabel, ScoreLabel, RankLabel, TournamentName;
  engine::Ref<engine::Image> Bg;
  engine::Ref<engine::GameObject> ParticlesEffectBg;

  // --- state ---
  std::optional<RankedRewards> rr;         // the tier whose prizes wait to be granted
  std::optional<rankedrewardtype> reward;  // the place-based tier last shown

  // The player's record at the end of `tournament`: its points and the tier they reach.
  void ShowResults(const DataTournament& tournament);
  // A place-based form: a leaderboard entry's place and points under `rankedReward`.
  void ShowResults(const TournamentEntryData& entry, const rankedrewardtype& rankedReward,
                   const DataTournament& tournament);
  // Grants the waiting tier's prizes, or without one reloads the tournament scene; then closes.
  void ShowRewards();
  void CloseResults();
  bool HasPendingRewards() const { return rr.has_value(); }

  static void describe(engine::TypeBuilder<TournamentResultsUI>& t);

 private:
  void ShowBanner(const DataTournament& tournament);
};
