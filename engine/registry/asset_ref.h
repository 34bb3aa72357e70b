#pragma once
// AssetRef<T>: a field that names a resource by path ({"asset": "Prefabs/Bullet"}) and holds it.
// For T = GameObject the asset is a template and get() gives its (never running) root object.

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>

namespace engine {

class GameObject;

namespace detail {
std::shared_ptr<void> LoadAssetUntyped(std::type_index type, std::string_view path);
}

// How a field of type AssetRef<T> loads its asset; specialised for kinds whose handle differs
// from the stored object (templates).
template <class T>
struct AssetTraits {
  static std::pair<std::shared_ptr<void>, T*> Load(std::string_view path) {
    std::shared_ptr<void> p = detail::LoadAssetUntyped(std::type_index(typeid(T)), path);
    T* ptr = static_cast<T*>(p.get());
    return {std::move(p), ptr};
  }
};
template <>
struct AssetTraits<GameObject> {
  static std::pair<std::shared_ptr<void>, GameObject*> Load(std::string_view path);
};

template <class T>
class AssetRef {
 public:
  AssetRef() = default;
  AssetRef(std::string path, std::shared_ptr<void> holder, T* ptr)
      : path_(std::move(path)), holder_(std::move(holder)), ptr_(ptr) {}
  explicit AssetRef(std::shared_ptr<T> asset, std::string path = {})
      : path_(std::move(path)), holder_(asset), ptr_(asset.get()) {}

  // Loads `path` now; false (and empty) when it is missing.
  bool Load(std::string_view path) {
    auto [holder, ptr] = AssetTraits<T>::Load(path);
    path_ = std::string(path);
    holder_ = std::move(holder);
    ptr_ = ptr;
    return ptr_ != nullptr;
  }
  void reset() {
    path_.clear();
    holder_.reset();
    ptr_ = nullptr;
  }

  T* get() const { return ptr_; }
  T* operator->() const { return ptr_; }
  T& operator*() const { return *ptr_; }
  explicit operator bool() const { return ptr_ != nullptr; }
  const std::string& path() const { return path_; }
  const std::shared_ptr<void>& holder() const { return holder_; }

 private:
  std::string path_;
  std::shared_ptr<void> holder_;
  T* ptr_ = nullptr;
};

}  // namespace engine
