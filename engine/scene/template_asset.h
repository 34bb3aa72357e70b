#pragma once
// A template ("prefab"): a prototype object tree loaded from a .tmpl.json file. Its objects never
// run; Instantiate copies them into the scene.

#include <memory>
#include <string_view>

#include "engine/core/ref.h"
#include "engine/resources/asset.h"

namespace engine {

class GameObject;

class Template : public Asset {
 public:
  explicit Template(GameObject* root);
  ~Template() override;
  GameObject* root() const { return root_.get(); }

  // Parses a template document; throws LoadError naming the file and the place.
  static std::shared_ptr<Template> FromText(std::string_view file, const std::string& text);

 private:
  Ref<GameObject> root_;
};

}  // namespace engine
