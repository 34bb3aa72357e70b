#pragma once
// Places the developer menu on the main menu of a developer build: whenever the scene "main"
// loads, an instance of the panel's template (content/scenes/dev/developer_menu.tmpl.json)
// joins it. A release build leaves this file out, so its menus carry no developer panel.

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

class DeveloperPanels {
 public:
  static constexpr const char* kPanelTemplate = "scenes/dev/developer_menu";
  static constexpr const char* kMenuScene = "main";
  // The panel placed in `scene` when it is the main menu; null otherwise (or when the template
  // does not load, with the error logged).
  static engine::GameObject* PlaceOn(engine::Scene* scene);
};
