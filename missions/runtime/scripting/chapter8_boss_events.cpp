/*
 * Ties the boss fight to the enemies placed in the mission. Awake hooks the bridge enemy, whose
 * activation calls init to count the living enemies and hook their deaths. Each death goes to
 * LaserDestroyed, which either starts nextTurn when a turn is cleared or kills the bridge when no
 * enemy is left.
 */
#include "missions/runtime/scripting/chapter8_boss_events.h"

#include "combat/effects/animation_scripts.h"
#include "combat/player/player_control.h"
#include "combat/special_enemies/custom_enemy.h"
#include "engine/core/game_object.h"
#include "engine/log/debug.h"
#include "engine/registry/type_builder.h"
#include "missions/runtime/scene_controller.h"

void Chapter8_Boss_Events::Awake() {
  if (CustomEnemy* bridge = EnemyBridge.get()) {
    // The callbacks hold a Ref and check it, as the bridge may outlive this component.
    engine::Ref<Chapter8_Boss_Events> self(this);
    bridge->OnPreActivateCallback = [self] {
      if (Chapter8_Boss_Events* s = self.get()) s->init();
    };
    bridge->OnPostActivateCallback = [self] {
      if (Chapter8_Boss_Events* s = self.get()) s->start();
    };
    bridge->isBoss = true;
  }
  // One slot per name, left null when nothing is found, so that a slot's index stays equal to its
  // turn.
  animations.assign(anims_names.size(), nullptr);
  for (size_t i = 0; i < anims_names.size(); ++i) {
    engine::GameObject* go = engine::GameObject::Find(anims_names[i]);
    if (go) animations[i] = go->GetComponent<PlayAnimationOnEnable>();
    if (!animations[i])
      engine::Debug::LogWarning("Chapter8_Boss_Events: no stage animation \"" + anims_names[i] +
                                "\" for turn " + std::to_string(i));
  }
}

void Chapter8_Boss_Events::init() {
  scene = SceneController::_instance;
  SceneController* s = scene.get();
  if (!s) return;
  const int count = std::max(0, s->TurnsInWave(Wave));
  turns.assign(static_cast<size_t>(count), 0);
  engine::Ref<Chapter8_Boss_Events> self(this);
  for (const auto& ref : s->map_custom_enemies) {
    CustomEnemy* e = ref.get();
    // The bridge isn't counted, or the total could not reach zero while it lives, and it is that
    // zero which kills it.
    if (!e || e == EnemyBridge.get() || e->isDead) continue;
    if (e->GetWave() == Wave && e->GetTurn() >= 0 && e->GetTurn() < count) ++turns[e->GetTurn()];
    // Counts the enemies of every wave, while turns holds just those of Wave.
    ++enemies;
    e->DeadCallback = [self] {
      if (Chapter8_Boss_Events* c = self.get()) c->LaserDestroyed();
    };
  }
}

// With turns at 2 and 1 and enemies at 3, the second death clears turn 0 and starts turn 1; the
// third brings enemies to 0 and kills the bridge. That test comes first, so the last death starts
// no further turn.
void Chapter8_Boss_Events::LaserDestroyed() {
  if (--enemies == 0) {
    if (CustomEnemy* bridge = EnemyBridge.get()) bridge->Kill();
    return;
  }
  const SceneController* s = scene.get();
  if (!s || s->id_oleada_actual != Wave || currentTurn >= TotalTurns) return;
  if (currentTurn >= static_cast<int>(turns.size())) {
    engine::Debug::LogWarning("Chapter8_Boss_Events: turn " + std::to_string(currentTurn) +
                              " of wave " + std::to_string(Wave) +
                              " is not in the mission's turns; no next turn");
    return;
  }
  if (--turns[currentTurn] == 0) StartRoutine(&Chapter8_Boss_Events::nextTurn, currentTurn + 1);
}

// Bad slots and missing stages are ignored, so callers needn't check.
void Chapter8_Boss_Events::EnableStage(int slot) {
  if (slot < 0 || slot >= static_cast<int>(animations.size())) return;
  if (PlayAnimationOnEnable* stage = animations[slot].get()) stage->setEnabled(true);
}

engine::Routine<> Chapter8_Boss_Events::nextTurn(int turn) {
  SceneController* s = scene.get();
  if (!s || s->id_oleada_actual <= 0) co_return;
  if (PlayerControl* player = s->myplayercontrol.get()) player->StartCutscene(2);
  // Plays the stage of the turn just cleared, so it must run before currentTurn moves on.
  EnableStage(currentTurn);
  currentTurn = turn;
  if (currentTurn < s->turnoEnOleadaActual) {
    co_await engine::WaitSeconds(1);
    // Looked up again because the scene may have gone during the wait.
    if (SceneController* now = scene.get()) now->ForceNextTurn();
  }
}

engine::Routine<> Chapter8_Boss_Events::waitAndStartAnimation() {
  co_await engine::WaitSeconds(0.5f);
  EnableStage(0);
}

void Chapter8_Boss_Events::describe(engine::TypeBuilder<Chapter8_Boss_Events>& t) {
  using C = Chapter8_Boss_Events;
  t.field("EnemyBridge", &C::EnemyBridge)
      .field("anims_names", &C::anims_names)
      .field("Wave", &C::Wave)
      .field("TotalTurns", &C::TotalTurns)
      .method("LaserDestroyed", &C::LaserDestroyed);
}
ENGINE_TYPE(Chapter8_Boss_Events);
