/*
 * Arrival asks the linked scene controller about the main objective and, while it is unmet, deals
 * damage to the controller's own player; the arriving object itself is ignored.
 */
#include "missions/runtime/scripting/kill_if_not_completed.h"

#include "engine/core/transform.h"
#include "engine/log/debug.h"
#include "engine/registry/type_builder.h"
#include "missions/runtime/scene_controller.h"

void KillIfNotCompleted::Arrive(engine::GameObject*) {
  ::SceneController* scene = SceneController.get();
  if (!scene) {
    engine::Debug::LogError("KillIfNotCompleted '" + name() + "' has no mission controller");
    return;
  }
  if (scene->IsMainObjetiveAccomplished()) return;
  PlayerControl* player = scene->myplayercontrol.get();
  if (!player) return;
  const engine::Transform* head = player->Head.get();
  // Without a head the hit is placed at the player's own position.
  const engine::Vector3 at = head ? head->position() : player->transform()->position();
  // The amount is the life still left, so a player with 40 takes 40; the direction is the reverse
  // of this object's forward.
  player->ApplyDirectDamage(player->actual_life, -transform()->forward(), at, OriginDamage);
}

void KillIfNotCompleted::describe(engine::TypeBuilder<KillIfNotCompleted>& t) {
  t.base<SmartObject>()
      .field("SceneController", &KillIfNotCompleted::SceneController)
      .field("OriginDamage", &KillIfNotCompleted::OriginDamage);
}
ENGINE_TYPE(KillIfNotCompleted);
