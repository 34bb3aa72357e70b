/*
 * Tests the layer of the entering collider's own object against TriggerLayers and, on a match,
 * detaches that same object; the layer of a parent above it plays no part.
 */
#include "missions/runtime/scripting/on_trigger_parent_null.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/registry/type_builder.h"

void OnTriggerParentNull::OnTriggerEnter(engine::Collider* other) {
  if (!other) return;
  engine::GameObject* go = other->gameObject();
  if (TriggerLayers.Contains(go->layer())) go->transform()->SetParent(nullptr, true);
}

void OnTriggerParentNull::describe(engine::TypeBuilder<OnTriggerParentNull>& t) {
  t.field("TriggerLayers", &OnTriggerParentNull::TriggerLayers);
}
ENGINE_TYPE(OnTriggerParentNull);
