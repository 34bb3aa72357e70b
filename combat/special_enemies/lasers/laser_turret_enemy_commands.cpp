/*
 * Runs a turret enemy as a queue with two producers and one consumer: requestMoveCommand and
 * requestAttackCommand append to the deque, while updateCommands takes from its front and waits
 * for each command to finish before the next. The request counters are raised when a command is
 * queued and lowered on the consuming side, so they cap what is pending. The bridge must be set
 * before startCommandLoops, because a missing bridge counts as dead and ends each loop.
 */
#include "combat/special_enemies/lasers/laser_turret_enemy_commands.h"

#include "combat/player/player_control.h"
#include "combat/special_enemies/custom_enemy.h"
#include "core/follow_parent.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/log/debug.h"
#include "engine/math/random.h"
#include "engine/registry/type_builder.h"
#include "missions/runtime/mission.h"

bool LaserEnemyCommands::BridgeDead() const {
  const CustomEnemy* bridge = EnemyBridge.get();
  return !bridge || bridge->isDead;
}

bool LaserEnemyCommands::KillingHealth() const {
  const CustomEnemy* bridge = EnemyBridge.get();
  return bridge && bridge->CurrentHealth <= kDeathHealth;
}

engine::Routine<> LaserEnemyCommands::requestMoveCommand() {
  while (!BridgeDead()) {
    // The pump does not lower this count for moves; move() has to, or the requests stop at the
    // limit.
    if (moveCommandsRequested < MaxMoveCommandsRequests) {
      commands.push_back(kMoveCommand);
      ++moveCommandsRequested;
    }
    co_await engine::WaitSeconds(MoveCommandFrequency);
  }
}

engine::Routine<> LaserEnemyCommands::requestAttackCommand() {
  while (!BridgeDead()) {
    const CustomEnemy* bridge = EnemyBridge.get();
    // The pause comes before the request, so no sweep is queued at the start. The bridge pointer
    // is used only before the wait and is fetched again after the next test for death.
    co_await engine::WaitSeconds(
        engine::Random::Range(bridge->frequencyShootMin, bridge->frequencyShootMax));
    if (sweepCommandsRequested < MaxSweepCommandsRequests) {
      commands.push_back(kSweepCommand);
      ++sweepCommandsRequested;
    }
  }
}

engine::Routine<> LaserEnemyCommands::updateCommands() {
  for (;;) {
    if (BridgeDead()) {
      commandsEnded();
      co_return;
    }
    if (commands.empty()) {
      // Without this yield an empty queue would spin inside one frame and never give control back.
      co_await engine::NextFrame();
      continue;
    }
    const int command = commands.front();
    commands.pop_front();
    if (command == kSweepCommand) {
      if (sweepAllowed()) {
        sweepCommandTaken();
        co_await sweepAttack(engine::Ref<engine::Transform>(playerObject()));
        sweepCommandDone();
      } else {
        // A refused sweep never reaches sweepAttack, where the count is normally lowered. Without
        // this line two refusals would fill the default limit of 2 and stop further requests.
        --sweepCommandsRequested;
      }
    } else {
      co_await move();
    }
    co_await engine::NextFrame();
  }
}

void LaserEnemyCommands::startCommandLoops() {
  StartRoutine(&LaserEnemyCommands::updateCommands);
  StartRoutine(&LaserEnemyCommands::requestAttackCommand);
  StartRoutine(&LaserEnemyCommands::requestMoveCommand);
}

float LaserEnemyCommands::nextTurnAngle() {
  // The counter moves in steps of one, so equality catches the bounds as long as it starts between
  // them. With a maximum of 3, three left turns from 0 reach 3; the next turn is forced right and
  // lowers it to 2.
  if (orientations == MaxTurnsOnOneSide) {
    --orientations;
    return engine::Random::Range(60.0f, 180.0f);
  }
  if (orientations == -3) {
    ++orientations;
    return engine::Random::Range(-180.0f, -60.0f);
  }
  const int side = engine::Random::Range(0, 2);
  const float magnitude = engine::Random::Range(60.0f, 180.0f);
  if (side == 1) {
    ++orientations;
    return -magnitude;
  }
  --orientations;
  return magnitude;
}

engine::Transform* LaserEnemyCommands::playerObject() const {
  PlayerControl* p = player.get();
  if (!p) return nullptr;
  if (engine::Transform* t = p->tr.get()) return t;
  return p->transform();
}

void LaserEnemyCommands::describe(engine::TypeBuilder<LaserEnemyCommands>& t) {
  using L = LaserEnemyCommands;
  t.field("EnemyBridge", &L::EnemyBridge)
      .field("MaxMoveCommandsRequests", &L::MaxMoveCommandsRequests)
      .field("MaxSweepCommandsRequests", &L::MaxSweepCommandsRequests)
      .field("MaxTurnsOnOneSide", &L::MaxTurnsOnOneSide)
      .field("MoveCommandFrequency", &L::MoveCommandFrequency)
      .field("DelayCommands", &L::DelayCommands)
      .field("orientations", &L::orientations);
}
ENGINE_TYPE(LaserEnemyCommands);

namespace laser_enemies {

void PlaceAtFirstPoint(engine::Transform* self, const CustomEnemy& bridge) {
  engine::Transform* point = bridge.InitialPath.empty() ? nullptr : bridge.InitialPath[0].get();
  if (!point) {
    engine::Debug::LogWarning("[LaserEnemy] " + self->gameObject()->name() +
                              " has no path point; it stays where it stands");
    return;
  }
  if (point->gameObject()->GetComponent<FollowPArent>()) {
    self->SetParent(point, false);
    self->SetLocalPositionAndRotation(engine::Vector3::zero(), engine::Quaternion::identity());
  } else {
    self->SetPositionAndRotation(point->position(), point->rotation());
  }
}

bool MissionPlaying() {
  const IMission* scene = IMission::Current();
  return scene && scene->isplayingmision();
}

PlayerControl* MissionPlayer() {
  const IMission* scene = IMission::Current();
  return scene ? scene->myplayercontrol() : nullptr;
}

void DamagePlayer(PlayerControl* player, float damage, const engine::Vector3& direction) {
  if (!player) return;
  const engine::Transform* chest = player->Spine2.get();
  const engine::Vector3 point = chest ? chest->position() : player->transform()->position();
  player->ApplyDirectDamage(damage, direction, point, PlayerControl::origenDamage::enemigo);
}

void ShowExplosion(engine::GameObject* explosion, const engine::Vector3& point) {
  if (!explosion) return;
  engine::Transform* t = explosion->transform();
  t->setPosition(point);
  // The parent is dropped with the world pose kept, so the explosion stays at the point and no
  // longer depends on the parent being active.
  t->SetParent(nullptr, true);
  explosion->SetActive(true);
}

Bearing BearingOf(const engine::Transform& root, const engine::Vector3& worldDirection) {
  engine::Vector3 local = root.InverseTransformDirection(worldDirection);
  // Dropping the height makes the angle pure yaw: a local (-3, 5, 3) becomes (-3, 0, 3), which is
  // 45 degrees with side -1.
  local.y = 0;
  Bearing b;
  b.local = local.normalized();
  b.angle = engine::Vector3::Angle(engine::Vector3::forward(), b.local);
  b.side = b.local.x < 0 ? -1 : 1;
  return b;
}

}  // namespace laser_enemies
