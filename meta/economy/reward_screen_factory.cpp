/*
 * Loads the reward screen's template, makes an instance and hands back its screen component, or
 * null after a logged warning.
 */
#include "meta/economy/reward_screen_factory.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/log/debug.h"
#include "engine/resources/resources.h"
#include "engine/scene/template_asset.h"
#include "meta/economy/canvas_ui_recompensa.h"

CanvasUIRecompensa* CreateRewardScreen(std::string_view caller) {
  auto tmpl = engine::Resources::Load<engine::Template>(CanvasUIRecompensa::kTemplate);
  engine::GameObject* go = tmpl && tmpl->root() ? engine::Instantiate(tmpl->root()) : nullptr;
  CanvasUIRecompensa* screen = go ? go->GetComponent<CanvasUIRecompensa>() : nullptr;
  if (!screen) {
    // An instance without the component is destroyed here, as the caller gets only null and could
    // not remove it.
    if (go) engine::Destroy(go);
    engine::Debug::LogWarning("[" + std::string(caller) + "] no reward screen '" +
                              CanvasUIRecompensa::kTemplate + "'");
  }
  return screen;
}
