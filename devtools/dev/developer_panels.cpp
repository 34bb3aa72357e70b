/*
 * A registered runtime module subscribes to scene loads, and its listener hands each loaded scene
 * to PlaceOn, which turns away all but the main menu and instantiates the panel's template there.
 */
#include "devtools/dev/developer_panels.h"

#include <memory>
#include <string>
#include <typeindex>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/log/debug.h"
#include "engine/resources/resources.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/template_asset.h"

namespace {

// Listens for scene loads. Made afresh by every engine reset, after the scene manager's own
// reset has dropped the listeners of the engine before.
class DeveloperPanelsModule : public engine::RuntimeModule {
 public:
  DeveloperPanelsModule() {
    engine::SceneManager::sceneLoaded().AddListener(
        [](engine::Scene* scene) { DeveloperPanels::PlaceOn(scene); });
  }
};
// The constant exists for its initialiser, which registers the module's factory during static
// initialisation.
const bool kRegistered =
    engine::Runtime::RegisterModule(std::type_index(typeid(DeveloperPanelsModule)), 1100,
                                    [] { return std::make_unique<DeveloperPanelsModule>(); });

}  // namespace

engine::GameObject* DeveloperPanels::PlaceOn(engine::Scene* scene) {
  if (!scene || scene->name() != kMenuScene) return nullptr;
  auto tmpl = engine::Resources::Load<engine::Template>(kPanelTemplate);
  if (!tmpl || !tmpl->root()) {
    engine::Debug::LogError(std::string("The developer menu could not be placed: no template ") +
                            kPanelTemplate);
    return nullptr;
  }
  // `scene` serves only for the name test above. It is not passed to Instantiate, so the panel's
  // place depends on where the engine puts new objects.
  engine::GameObject* panel = engine::Instantiate(tmpl->root());
  panel->setName("DeveloperMenu");
  return panel;
}
