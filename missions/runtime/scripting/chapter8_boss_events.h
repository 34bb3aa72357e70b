#pragma once
// The scripted final boss of chapter 8. The boss is a scripted enemy (the bridge) bound to the
// mission's other scripted enemies: it dies when the last of them is destroyed. Each time the
// scripted enemies of one turn of the boss wave are all destroyed, the player watches a short
// cutscene while the arena's stage animation of that turn plays, and the mission's turn is
// forced on when it lags behind. The counts are taken when the bridge activates.
//
// A stage-animation name that no active object carries leaves its turn without an animation
// (a warning names it); a turn past the mission's table of turns opens no next turn.

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

class CustomEnemy;
class PlayAnimationOnEnable;
class SceneController;

class Chapter8_Boss_Events : public engine::Behaviour {
 public:
  engine::Ref<SceneController> scene;    // taken when the bridge activates
  engine::Ref<CustomEnemy> EnemyBridge;  // level: the boss
  std::vector<std::string> anims_names;  // level: objects with the stage animations, turn order
  int Wave = 2;                          // the boss wave
  int TotalTurns = 2;                    // turns of the boss wave the script follows
  std::vector<engine::Ref<PlayAnimationOnEnable>> animations;  // one slot per name

  void Awake() override;

  // The bridge's pre-activation callback: counts the living scripted enemies, per turn of the
  // boss wave and in all, and takes over their death callbacks.
  void init();
  // The bridge's post-activation callback.
  void start() {}
  // The death callback of every other scripted enemy.
  void LaserDestroyed();
  // Moves the script on to `turn` (only past the mission's first wave).
  engine::Routine<> nextTurn(int turn);
  // 0.5 s, then the first stage animation.
  engine::Routine<> waitAndStartAnimation();

  int EnemiesAlive() const { return enemies; }
  int CurrentTurn() const { return currentTurn; }
  const std::vector<int>& TurnsAlive() const { return turns; }

  static void describe(engine::TypeBuilder<Chapter8_Boss_Events>& t);

 private:
  void EnableStage(int slot);
  int enemies = 0;
  std::vector<int> turns;
  int currentTurn = 0;
};
