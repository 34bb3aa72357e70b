/*
 * Looks the configured names up among the mission's civilians, then either withdraws their
 * permission to flee or grants it and, with DoRunAway, sends them off one after another.
 */
#include "missions/runtime/scripting/enable_civilians_run_away.h"

#include "combat/enemies/civilian_controller.h"
#include "engine/core/game_object.h"
#include "engine/log/debug.h"
#include "engine/registry/type_builder.h"
#include "missions/runtime/scene_controller.h"

void EnableCiviliansRunAway::Use() {
  SceneController* scene = SC.get();
  if (!scene) {
    engine::Debug::LogError("EnableCiviliansRunAway '" + name() + "' has no mission controller");
    return;
  }
  // A repeated name lists the same civilian again.
  std::vector<civilianController*> listed;
  for (const std::string& wanted : CivilianNames)
    for (const auto& ref : scene->map_civilians)
      if (civilianController* c = ref.get(); c && c->gameObject()->name() == wanted) {
        // Only the first civilian with the name is taken, and a name nobody carries is passed over
        // silently.
        listed.push_back(c);
        break;
      }
  if (!EnableRunAway) {
    for (civilianController* c : listed) c->puedeHuir = false;
    return;
  }
  // Grows only for civilians actually sent off: with base 1 and step 0.5, three living ones get 1,
  // 1.5 and 2, and a dead one between them leaves no gap.
  float delay = DelayBase;
  for (civilianController* c : listed) {
    if (c->isDead) continue;
    c->puedeHuir = true;
    if (!DoRunAway) continue;
    c->isMoving = false;
    c->Huir(delay);
    delay += DelayBetween;
  }
}

void EnableCiviliansRunAway::describe(engine::TypeBuilder<EnableCiviliansRunAway>& t) {
  using S = EnableCiviliansRunAway;
  t.base<SmartObject>()
      .field("CivilianNames", &S::CivilianNames)
      .field("EnableRunAway", &S::EnableRunAway)
      .field("DoRunAway", &S::DoRunAway)
      .field("SC", &S::SC)
      .field("DelayBetween", &S::DelayBetween)
      .field("DelayBase", &S::DelayBase);
}
ENGINE_TYPE(EnableCiviliansRunAway);
