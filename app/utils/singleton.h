#pragma once
// The backend library's utilities: a find-or-create singleton component, with a persistent
// variant. Distinct from the game's own Singleton<T> (core/singleton.h).
//
//   NVBeacon* beacon = NorvikGames::Utils::PersistentSingleton<NVBeacon>::Instance();
//
// Instance() finds the live T of the loaded scenes (destroying any second one with an error
// line), else instantiates the template "Singleton/<TypeName>" when the resources hold one,
// else makes an empty object with a T; the object is named after the type. The accessor itself
// does not keep the object across scene loads: a Persistent component on the template does.
// Once the application quits, nothing is made again and Instance() answers null with a
// warning. The statics are guarded by a lock, so the three accessors may be called from any
// thread, but finding and making objects is the main thread's.

#include <mutex>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/runtime.h"
#include "engine/log/debug.h"
#include "engine/resources/resources.h"
#include "engine/scene/template_asset.h"

namespace NorvikGames::Utils {

namespace detail {
// The registered type name of a component type ("Singleton" when it has none).
template <class T>
std::string TypeName() {
  const engine::TypeInfo* info = engine::detail::TypeOf<T>();
  return info ? info->name : std::string("Singleton");
}
}  // namespace detail

template <class T>
class Singleton : public engine::Behaviour {
 public:
  static T* Instance() {
    std::lock_guard lock(lock_);
    Registered();
    if (disallowToCreate_) {
      engine::Debug::LogWarning("[PersistentSingleton] Instance '" + detail::TypeName<T>() +
                                "' already destroyed on application quit. Won't create again - "
                                "returning null.");
      return nullptr;
    }
    if (!instance_.get()) {
      instance_ = engine::FindObjectOfType<T>(false);
      std::vector<T*> all = engine::FindObjectsOfType<T>(false);
      if (all.size() > 1) {
        engine::Debug::LogError(
            "[Singleton] Something went really wrong  - there should never be more than 1 "
            "singleton! Reopening the scene might fix it.");
        for (size_t i = 1; i < all.size(); ++i) engine::Destroy(all[i]->gameObject());
        instance_ = all.front();
      }
      if (!instance_.get()) {
        const std::string name = detail::TypeName<T>();
        engine::GameObject* go = nullptr;
        if (auto tmpl = engine::Resources::Load<engine::Template>("Singleton/" + name);
            tmpl && tmpl->root())
          go = engine::Instantiate(tmpl->root());
        T* component = go ? go->GetComponent<T>() : nullptr;
        if (!component) {
          go = engine::GameObject::Create(name);
          component = go->AddComponent<T>();
        }
        go->setName(name);
        instance_ = component;
      }
    }
    return instance_.get();
  }

  static bool IsInstanceValid() {
    std::lock_guard lock(lock_);
    if (disallowToCreate_) return false;
    return instance_.get() || engine::FindObjectOfType<T>(false);
  }

  static bool AppIsQuitting() {
    std::lock_guard lock(lock_);
    return disallowToCreate_;
  }

  void OnDestroy() override {
    std::lock_guard lock(lock_);
    instance_ = nullptr;  // whichever T went
  }
  void OnApplicationQuit() override {
    std::lock_guard lock(lock_);
    disallowToCreate_ = true;
  }

 private:
  // An engine reset forgets the instance and the quit.
  static void Registered() {
    static const bool once = [] {
      engine::Runtime::AddResetHook([] {
        std::lock_guard lock(lock_);
        instance_ = nullptr;
        disallowToCreate_ = false;
      });
      return true;
    }();
    (void)once;
  }

  static inline engine::Ref<T> instance_;
  static inline bool disallowToCreate_ = false;
  static inline std::recursive_mutex lock_;
};

template <class T>
class PersistentSingleton : public Singleton<T> {};

// Keeps its object across scene loads.
class Persistent : public engine::Behaviour {
 public:
  void Awake() override;
  static void describe(engine::TypeBuilder<Persistent>& t);
};

template <class T1, class T2>
class Tuple {
 public:
  Tuple(T1 first, T2 second) : first_(std::move(first)), second_(std::move(second)) {}
  const T1& First() const { return first_; }
  const T2& Second() const { return second_; }

  static Tuple New(T1 first, T2 second) { return Tuple(std::move(first), std::move(second)); }

 private:
  T1 first_;
  T2 second_;
};

}  // namespace NorvikGames::Utils
