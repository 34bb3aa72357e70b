#pragma once
// Loading assets by path. A path has no extension and uses '/' ("UI/Icons/coin"); it is looked
// up under each root in turn (content first, then any fixture roots tests add), trying the
// extensions registered for the asked type in their order. Results are cached by (path, type).
//
// File kinds plug in through the loader table: each module registers a loader for its type and
// extensions from a static initialiser. Registrations are process-wide and survive Reset().
// Not thread-safe: call from the main loop.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

namespace engine {

class Resources {
 public:
  struct LoadRequest {
    std::string path;            // as asked, e.g. "UI/Icons/coin"
    std::filesystem::path file;  // the file found for it
    std::string bytes;           // its whole contents
  };
  // Gives the asset, or nullptr when the file is unusable; it may also throw, and the message is
  // logged with the file name. The pointer must come from a shared_ptr of exactly the registered
  // type (Load casts it back with static_pointer_cast). The loader may take the request's bytes:
  // nothing reads them after it.
  using Loader = std::function<std::shared_ptr<void>(LoadRequest&)>;

  static void SetRoots(std::vector<std::filesystem::path> roots);
  // Searched after the current roots.
  static void AddRoot(std::filesystem::path root);
  static const std::vector<std::filesystem::path>& Roots();

  // nullptr when no file matches (nothing logged); a file that exists but cannot be read or loaded
  // logs an error naming it and gives nullptr too.
  template <class T>
  static std::shared_ptr<T> Load(std::string_view path) {
    return std::static_pointer_cast<T>(LoadUntyped(std::type_index(typeid(T)), path));
  }
  static std::shared_ptr<void> LoadUntyped(std::type_index type, std::string_view path);

  // Every asset of the type in the folder and its sub-folders, across all roots, in path order.
  // "" is the whole root.
  template <class T>
  static std::vector<std::shared_ptr<T>> LoadAll(std::string_view folder) {
    std::vector<std::shared_ptr<T>> out;
    for (auto& p : LoadAllUntyped(std::type_index(typeid(T)), folder)) {
      out.push_back(std::static_pointer_cast<T>(std::move(p)));
    }
    return out;
  }
  static std::vector<std::shared_ptr<void>> LoadAllUntyped(std::type_index type,
                                                           std::string_view folder);

  // Drops the asset from the cache (under every type it was cached as); the next Load makes a new
  // object. Holders keep theirs.
  static void Unload(const std::shared_ptr<void>& asset);
  // Drops every cached asset nobody else holds (repeated, so a sprite's texture goes with it).
  static void UnloadUnusedAssets();
  static size_t CachedCount();

  // Extensions with the dot, in preference order: {".tmpl.json"}. A second registration for the
  // same type replaces the first.
  static void RegisterLoader(std::type_index type, std::vector<std::string> extensions,
                             Loader loader);
  static bool HasLoader(std::type_index type);
  // For types with no registered loader: gives a loader for the type, or an empty one for "no such
  // kind". Files are looked up with `extensions`. Kept across Reset(), like the loader table;
  // pass an empty function to remove it.
  static void SetFallbackLoader(std::function<Loader(std::type_index)> fallback,
                                std::vector<std::string> extensions = {".asset.json"});
  // The fallback and its extensions as set, so a caller can put them back.
  static std::pair<std::function<Loader(std::type_index)>, std::vector<std::string>>
  FallbackLoader();

  // The first root, then the first extension, with an existing regular file. Nothing for unsafe
  // paths (see IsSafePath).
  static std::optional<std::filesystem::path> Resolve(std::string_view path,
                                                      const std::vector<std::string>& extensions);
  // The whole file, binary. False when it cannot be opened or read.
  static bool ReadFile(const std::filesystem::path& file, std::string& out);

  // False for paths that could leave a root: a ".." segment, a leading '/', a backslash, a colon
  // (drive letters) or a NUL.
  static bool IsSafePath(std::string_view path);

  // Clears the cache and the roots; keeps the loader table and the fallback.
  static void Reset();
};

}  // namespace engine
