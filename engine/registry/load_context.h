#pragma once
// State carried while data files are read into registered types, and while objects are cloned.

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class Object;
class GameObject;
class Component;
class TypeInfo;

// A data file that cannot be read as asked; the message names the file and the place.
class LoadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct LoadContext {
  std::string file;        // for messages
  std::string objectPath;  // the object being read, "" outside objects
  std::string component;   // the component type being read
  std::vector<std::string> keys;
  bool strict = true;      // unknown keys are errors (else warnings)
  bool warnUnknown = true; // outside strict mode: log unknown keys

  // Reference targets of the file being read (scenes and templates).
  std::function<GameObject*(int64_t id)> objectById;
  std::function<Component*(int64_t cid)> componentByCid;
  // Sub-assets of the data asset being read ("#n"), and of others ("Path#n").
  std::function<std::shared_ptr<void>(std::string_view ref, const TypeInfo* want)> subasset;

  // Work done once every object of the file exists (references). It reads the JSON values the
  // records were read from: whoever runs it keeps the document until RunDeferred returns.
  std::vector<std::function<void()>> deferred;

  std::string Where() const;
  [[noreturn]] void Fail(std::string_view message) const;
  // Fails in strict mode, else logs a warning.
  void Unknown(std::string_view message) const;
  void RunDeferred();
};

struct KeyScope {
  LoadContext& ctx;
  KeyScope(LoadContext& c, std::string key) : ctx(c) { ctx.keys.push_back(std::move(key)); }
  ~KeyScope() { ctx.keys.pop_back(); }
  KeyScope(const KeyScope&) = delete;
  KeyScope& operator=(const KeyScope&) = delete;
};

struct SaveContext {
  // Scene writers map objects to file ids; without a map references are written as null.
  std::function<int64_t(const Object*)> idOf;
};

struct CloneContext {
  std::unordered_map<const Object*, Object*> map;  // source -> copy
  Object* Map(const Object* src) const {
    auto it = map.find(src);
    return it == map.end() ? nullptr : it->second;
  }
};

}  // namespace engine
