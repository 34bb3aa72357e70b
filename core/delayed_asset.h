#pragma once
// A resource path whose asset is loaded on first use and can be released. Data records hold
// these for large models and textures, released on scene change through DelayedAssetCache.
//
//   DelayedAsset model{"Prefabs/Soldier"};
//   auto tmpl = model.LoadAsset<engine::Template>();   // null when the path does not load

#include <memory>
#include <string>
#include <typeindex>
#include <utility>

#include "engine/resources/resources.h"

namespace engine {
template <class T>
class TypeBuilder;
}

class DelayedAsset {
 public:
  std::string path;

  DelayedAsset() = default;
  explicit DelayedAsset(std::string p) : path(std::move(p)) {}
  // A copy names the same path and loads on its own.
  DelayedAsset(const DelayedAsset& o) : path(o.path) {}
  DelayedAsset& operator=(const DelayedAsset& o) {
    if (this != &o) {
      UnloadAsset();
      path = o.path;
    }
    return *this;
  }
  DelayedAsset(DelayedAsset&&) noexcept = default;
  DelayedAsset& operator=(DelayedAsset&&) noexcept = default;
  ~DelayedAsset() = default;

  // The asset at `path`, loaded on first use; null when the path is empty or does not load.
  template <class T>
  std::shared_ptr<T> LoadAsset() {
    std::type_index type(typeid(T));
    if (slot_ && slot_->asset && slot_->type == type) return std::static_pointer_cast<T>(slot_->asset);
    if (path.empty()) return nullptr;
    std::shared_ptr<void> asset = engine::Resources::LoadUntyped(type, path);
    if (!asset) return nullptr;
    Keep(type, asset);
    return std::static_pointer_cast<T>(asset);
  }
  // Releases the loaded asset (dropped from the resource cache too).
  void UnloadAsset();
  bool isEmpty() const { return path.empty(); }
  bool isLoaded() const { return slot_ && slot_->asset; }

  static void describe(engine::TypeBuilder<DelayedAsset>& t);

  struct Slot {
    std::type_index type = std::type_index(typeid(void));
    std::shared_ptr<void> asset;
  };

 private:
  void Keep(std::type_index type, std::shared_ptr<void> asset);
  std::shared_ptr<Slot> slot_;
};

// Every delayed asset loaded since the last clean.
class DelayedAssetCache {
 public:
  // Unloads every loaded delayed asset.
  static void CleanCache();
  static size_t LoadedCount();
  static void Register(const std::shared_ptr<DelayedAsset::Slot>& slot);
  static void Reset();
};
