#pragma once
// The rival rank's prizes: one reward card per final place (RivalRankUIFichaReward), the strip of
// those cards built when it starts (RivalRankUIFichasReward, 250 units apart), and the result
// panel with the card of the player's place and the button that collects it
// (RivalRankResultUI). Collecting turns the place's entries into cards on the shared reward
// screen, which books them as pending rewards; the entries are then forgotten, so the prize is
// given once.

#include <optional>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "meta/economy/crates_data.h"

namespace engine {
class Button;
class GameObject;
class RectTransform;
class Text;
}  // namespace engine
class DataTournament;
class TournamentRivalRank;

class RivalRankUIFichaReward : public engine::Behaviour {
 public:
  engine::Ref<engine::Text> posiciontext;
  engine::Ref<engine::GameObject> fxadd;  // the first three places
  engine::Ref<engine::GameObject> obj_character, obj_weapon, obj_gold, obj_money;
  engine::Ref<engine::Text> reward_character_cards, reward_weapon_cards, reward_gold, reward_money;

  // The card of place `newpos` (0 first): "<n><size=50><suffix></size>", and the character,
  // weapon, gold and money entries of `cartas` with their amounts; others are not shown.
  void UpdateValues(int newpos, const std::vector<CrateCardData>& cartas);

  static void describe(engine::TypeBuilder<RivalRankUIFichaReward>& t);
};

class RivalRankUIFichasReward : public engine::Behaviour {
 public:
  static constexpr float kCardPitch = 250;

  engine::Ref<RivalRankUIFichaReward> fichaTemplate;
  std::vector<engine::Ref<RivalRankUIFichaReward>> fichas;
  engine::Ref<engine::RectTransform> content;

  // One card per place of the league in use, then the content as wide as the cards.
  void UpdateInfo();

  void Start() override { UpdateInfo(); }
  static void describe(engine::TypeBuilder<RivalRankUIFichasReward>& t);
};

class RivalRankResultUI : public engine::Behaviour {
 public:
  static constexpr const char* kRewardTemplate = "CentinelasPrefabs/CanvasUIRecompensa";

  engine::Ref<TournamentRivalRank> myrivalrank;
  engine::Ref<RivalRankUIFichaReward> ficha;
  engine::Ref<engine::Button> RewardsBt;
  engine::Ref<engine::Text> tournamenttitle;
  // The entries of the player's place while they wait to be collected.
  std::optional<std::vector<CrateCardData>> posibles_rewards;

  void ShowResults(const DataTournament& tournament);
  // Collects the remembered prize on the reward screen (once), or without one goes back to the
  // tournament screen; then closes.
  void ShowRewards();
  void CloseResults();

  static void describe(engine::TypeBuilder<RivalRankResultUI>& t);
};
