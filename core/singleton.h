#pragma once
// Find-or-create singleton components kept across scene loads.
//
//   auto* ads = Singleton<OrbisAdsHandler>::Instance();

#include <string>
#include <typeinfo>

#include "engine/core/game_object.h"
#include "engine/platform/application.h"

template <class T>
class Singleton {
 public:
  // The live component of type T; when there is none, a new object named after the type
  // (`name`, or the registered type name) with the component, kept across scene loads. Null
  // while the application quits. Nothing is cached, so an engine reset leaves nothing behind.
  static T* Instance(const std::string& name = {}) {
    if (engine::Application::isQuitting()) return nullptr;
    if (T* found = engine::FindObjectOfType<T>(true)) return found;
    std::string objectName = name;
    if (objectName.empty()) {
      const engine::TypeInfo* info = engine::detail::TypeOf<T>();
      objectName = info ? info->name : std::string("Singleton");
    }
    engine::GameObject* go = engine::GameObject::Create(objectName);
    T* component = go->AddComponent<T>();
    engine::DontDestroyOnLoad(go);
    return component;
  }
};
