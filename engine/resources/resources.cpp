#include "engine/resources/resources.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <exception>
#include <map>
#include <set>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <utility>

#include "engine/log/debug.h"
#include "engine/resources/text_asset.h"
#include "engine/resources/texture.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

struct LoaderEntry {
  std::vector<std::string> extensions;
  Resources::Loader loader;
};

struct Fallback {
  std::function<Resources::Loader(std::type_index)> make;
  std::vector<std::string> extensions;
};

// The loader table and the fallback are filled by static initialisers in other files, so they
// live in function statics (built on first use, whatever the initialisation order).
std::map<std::type_index, LoaderEntry>& LoaderTable() {
  static std::map<std::type_index, LoaderEntry> table;
  return table;
}

Fallback& GetFallback() {
  static Fallback fallback;
  return fallback;
}

// Loaded assets by path and type; looked up with a borrowed path, so a hit allocates nothing.
using CacheKey = std::pair<std::string, std::type_index>;
using CacheProbe = std::pair<std::string_view, std::type_index>;
struct CacheHash {
  using is_transparent = void;
  size_t operator()(const CacheProbe& k) const {
    return std::hash<std::string_view>{}(k.first) ^ (k.second.hash_code() * 0x9E3779B97F4A7C15ull);
  }
  size_t operator()(const CacheKey& k) const { return (*this)(CacheProbe(k.first, k.second)); }
};
struct CacheEqual {
  using is_transparent = void;
  template <class A, class B>
  bool operator()(const A& a, const B& b) const {
    return a.second == b.second && std::string_view(a.first) == std::string_view(b.first);
  }
};

struct State {
  std::vector<fs::path> roots;
  std::unordered_map<CacheKey, std::shared_ptr<void>, CacheHash, CacheEqual> cache;
};

State& GetState() {
  static State state;
  return state;
}

// The loader and extensions for a type: the registered one, else what the fallback gives.
bool FindLoader(std::type_index type, Resources::Loader& loader,
                std::vector<std::string>& extensions) {
  const auto& table = LoaderTable();
  if (auto it = table.find(type); it != table.end()) {
    loader = it->second.loader;
    extensions = it->second.extensions;
    return bool(loader);
  }
  const Fallback& fallback = GetFallback();
  if (!fallback.make) return false;
  loader = fallback.make(type);
  extensions = fallback.extensions;
  return bool(loader);
}

bool EndsWith(const std::string& s, const std::string& suffix) {
  return s.size() >= suffix.size() &&
         s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

void WarnUnsafe(std::string_view path) {
  Debug::LogWarning("Resources: refusing path '" + std::string(path) +
                    "': it would leave the resource roots");
}

std::shared_ptr<Texture2D> LoadTexture(const Resources::LoadRequest& request) {
  auto texture = std::make_shared<Texture2D>();
  if (!texture->LoadImage(request.bytes)) {
    throw std::runtime_error("not a PNG or JPEG image with a readable size");
  }
  texture->setPath(request.path);
  return texture;
}

// Built-in kinds.
[[maybe_unused]] const bool kBuiltInsRegistered = [] {
  Resources::RegisterLoader(typeid(TextAsset), {".txt", ".xml", ".json", ".csv", ".bytes"},
                            [](const Resources::LoadRequest& request) -> std::shared_ptr<void> {
                              return TextAsset::FromString(request.path, request.bytes);
                            });
  Resources::RegisterLoader(typeid(Texture2D), {".png", ".jpg", ".jpeg"}, LoadTexture);
  // A sprite of the whole texture. It shares the texture loaded for the same path when that is
  // the same image.
  Resources::RegisterLoader(typeid(Sprite), {".png", ".jpg", ".jpeg"},
                            [](const Resources::LoadRequest& request) -> std::shared_ptr<void> {
                              auto texture = LoadTexture(request);
                              if (auto shared = Resources::Load<Texture2D>(request.path);
                                  shared && shared->width() == texture->width() &&
                                  shared->height() == texture->height() &&
                                  std::ranges::equal(shared->bytes(), texture->bytes())) {
                                texture = std::move(shared);
                              }
                              auto sprite = Sprite::Create(texture);
                              sprite->setPath(request.path);
                              return sprite;
                            });
  return true;
}();

}  // namespace

void Resources::SetRoots(std::vector<fs::path> roots) {
  GetState().roots = std::move(roots);
}

void Resources::AddRoot(fs::path root) {
  GetState().roots.push_back(std::move(root));
}

const std::vector<fs::path>& Resources::Roots() {
  return GetState().roots;
}

namespace {
// A regular file (a link followed) at `file`.
bool IsRegularFile(const char* file) {
  struct stat st;
  return ::stat(file, &st) == 0 && S_ISREG(st.st_mode);
}
}  // namespace

bool Resources::IsSafePath(std::string_view path) {
  if (!path.empty() && path.front() == '/') return false;
  if (path.find_first_of(std::string_view("\\:\0", 3)) != std::string_view::npos) return false;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    if (path.substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  return true;
}

std::optional<fs::path> Resources::Resolve(std::string_view path,
                                           const std::vector<std::string>& extensions) {
  if (path.empty() || !IsSafePath(path)) return std::nullopt;
  std::string file;
  for (const fs::path& root : GetState().roots) {
    // `root / (path + ext)` as text (the path is relative: a separator joins it to a root that
    // does not end in one), asked of the file system before it is made a path.
    file = root.native();
    if (!file.empty() && file.back() != '/') file += '/';
    file += path;
    const size_t stem = file.size();
    for (const std::string& ext : extensions) {
      file.resize(stem);
      file += ext;
      if (IsRegularFile(file.c_str())) return fs::path(std::move(file));
    }
  }
  return std::nullopt;
}

bool Resources::ReadFile(const fs::path& file, std::string& out) {
  // Read by the system's own calls: no stream, with its locale and buffer, set up for each file.
  // Opened without waiting, so that a named pipe is refused below rather than waited on (reads of
  // a regular file do not heed the flag).
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return false;
  }
  std::string data(static_cast<size_t>(st.st_size), '\0');
  size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ::read(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;  // an error, or the file ended early
    done += static_cast<size_t>(n);
  }
  ::close(fd);
  if (done != data.size()) return false;
  out = std::move(data);
  return true;
}

std::shared_ptr<void> Resources::LoadUntyped(std::type_index type, std::string_view path) {
  if (path.empty()) return nullptr;
  // The cache first: only checked paths are ever stored in it.
  if (auto it = GetState().cache.find(CacheProbe(path, type)); it != GetState().cache.end())
    return it->second;
  if (!IsSafePath(path)) {
    WarnUnsafe(path);
    return nullptr;
  }

  Loader loader;
  std::vector<std::string> extensions;
  if (!FindLoader(type, loader, extensions)) return nullptr;
  const auto file = Resolve(path, extensions);
  if (!file) return nullptr;

  LoadRequest request{std::string(path), *file, {}};
  if (!ReadFile(*file, request.bytes)) {
    Debug::LogError("Resources: cannot read '" + file->generic_string() + "'");
    return nullptr;
  }
  std::shared_ptr<void> asset;
  try {
    asset = loader(request);
  } catch (const std::exception& e) {
    Debug::LogError("Resources: cannot load '" + file->generic_string() + "': " + e.what());
    return nullptr;
  }
  if (!asset) {
    Debug::LogError("Resources: cannot load '" + file->generic_string() + "'");
    return nullptr;
  }
  GetState().cache[CacheKey(std::string(path), type)] = asset;
  return asset;
}

std::vector<std::shared_ptr<void>> Resources::LoadAllUntyped(std::type_index type,
                                                             std::string_view folder) {
  std::vector<std::shared_ptr<void>> out;
  std::string prefix(folder);
  while (!prefix.empty() && prefix.back() == '/') prefix.pop_back();
  if (!IsSafePath(prefix)) {
    WarnUnsafe(folder);
    return out;
  }
  Loader loader;
  std::vector<std::string> extensions;
  if (!FindLoader(type, loader, extensions)) return out;

  // Resource paths (no extension) of every matching file; the longest matching extension is the
  // one taken off, so "a.tmpl.json" is "a" when ".tmpl.json" is registered.
  std::set<std::string> paths;
  for (const fs::path& root : GetState().roots) {
    const fs::path dir = prefix.empty() ? root : root / fs::path(prefix);
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) continue;
    fs::recursive_directory_iterator it(dir, fs::directory_options::skip_permission_denied, ec);
    for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
      if (!it->is_regular_file(ec)) continue;
      const std::string rel = it->path().lexically_relative(root).generic_string();
      const std::string* best = nullptr;
      for (const std::string& ext : extensions) {
        if (EndsWith(rel, ext) && rel.size() > ext.size() && (!best || ext.size() > best->size())) {
          best = &ext;
        }
      }
      if (best) paths.insert(rel.substr(0, rel.size() - best->size()));
    }
  }
  for (const std::string& p : paths) {
    if (auto asset = LoadUntyped(type, p)) out.push_back(std::move(asset));
  }
  return out;
}

void Resources::Unload(const std::shared_ptr<void>& asset) {
  if (!asset) return;
  auto& cache = GetState().cache;
  std::erase_if(cache, [&](const auto& entry) { return entry.second == asset; });
}

void Resources::UnloadUnusedAssets() {
  auto& cache = GetState().cache;
  // Dropping one asset can leave another unused (a sprite's texture), so repeat until none goes.
  while (std::erase_if(cache, [](const auto& entry) { return entry.second.use_count() == 1; }) >
         0) {
  }
}

size_t Resources::CachedCount() {
  return GetState().cache.size();
}

void Resources::RegisterLoader(std::type_index type, std::vector<std::string> extensions,
                               Loader loader) {
  LoaderTable().insert_or_assign(type, LoaderEntry{std::move(extensions), std::move(loader)});
}

bool Resources::HasLoader(std::type_index type) {
  return LoaderTable().count(type) > 0;
}

void Resources::SetFallbackLoader(std::function<Loader(std::type_index)> fallback,
                                  std::vector<std::string> extensions) {
  GetFallback() = Fallback{std::move(fallback), std::move(extensions)};
}

std::pair<std::function<Resources::Loader(std::type_index)>, std::vector<std::string>>
Resources::FallbackLoader() {
  return {GetFallback().make, GetFallback().extensions};
}

void Resources::Reset() {
  State& state = GetState();
  state.roots.clear();
  // Moved out first, so an asset whose destructor asks for resources sees an empty cache.
  auto cache = std::move(state.cache);
  state.cache.clear();
}

}  // namespace engine
