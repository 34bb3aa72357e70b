#pragma once
// State carried while data files are read into registered types, and while objects are cloned.

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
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
  std::string_view component;  // the component type being read: a view of a name that outlives it
  // The keys from the record read down to the value read: views of the names they are read by
  // (a field's, the document's own keys) or of the text a KeyScope holds (an index).
  std::vector<std::string_view> keys;
  bool strict = true;      // unknown keys are errors (else warnings)
  bool warnUnknown = true; // outside strict mode: log unknown keys

  // Reference targets of the file being read (scenes and templates).
  std::function<GameObject*(int64_t id)> objectById;
  std::function<Component*(int64_t cid)> componentByCid;
  // Sub-assets of the data asset being read ("#n"), and of others ("Path#n").
  std::function<std::shared_ptr<void>(std::string_view ref, const TypeInfo* want)> subasset;

  // Work done once every object of the file exists (references), in the order it was asked
  // for. It reads the JSON values the records were read from: whoever runs it keeps the
  // document until RunDeferred returns. Each is a plain record, not a closure: no block of its
  // own for each reference.
  struct Deferred {
    void (*run)(const Deferred& d, LoadContext& ctx);
    void* target;                  // what is set (a field's value, a listener)
    const void* type;              // how (its field's type), or null
    const void* value;             // the reference read (a nlohmann::json or a JsonNode: `run` knows)
    size_t placeAt, placeSize;     // its place for messages, in `places`
  };
  std::vector<Deferred> deferred;
  std::string places;  // the places of the deferred work, one after another

  // Keeps work for the file's end with the place read now.
  void Defer(void (*run)(const Deferred& d, LoadContext& ctx), void* target, const void* type,
             const void* value);
  // The place a deferred work was asked for at (valid until RunDeferred returns).
  std::string_view Place(const Deferred& d) const {
    return std::string_view(places).substr(d.placeAt, d.placeSize);
  }

  std::string Where() const;
  void AppendWhere(std::string& out) const;  // Where() added at the end of `out`
  [[noreturn]] void Fail(std::string_view message) const;
  // Fails in strict mode, else logs a warning.
  void Unknown(std::string_view message) const;
  void RunDeferred();
};

// A key of the place read, for the scope's life. A name given as a view (a literal, a field's
// name, a key of the document) must outlive the scope; a text made for it (an index such as
// "[3]") is kept by the scope itself.
struct KeyScope {
  LoadContext& ctx;
  [[gnu::always_inline]] KeyScope(LoadContext& c, std::string_view key) : ctx(c) {
    ctx.keys.push_back(key);
  }
  [[gnu::always_inline]] KeyScope(LoadContext& c, const char* key)
      : KeyScope(c, std::string_view(key)) {}
  [[gnu::always_inline]] KeyScope(LoadContext& c, const std::string& key)
      : KeyScope(c, std::string_view(key)) {}
  KeyScope(LoadContext& c, std::string&& key) : ctx(c), made_(std::move(key)) {
    ctx.keys.push_back(made_);
  }
  ~KeyScope() { ctx.keys.pop_back(); }
  KeyScope(const KeyScope&) = delete;
  KeyScope& operator=(const KeyScope&) = delete;

 private:
  std::string made_;
};

struct SaveContext {
  // Scene writers map objects to file ids; without a map references are written as null.
  std::function<int64_t(const Object*)> idOf;
};

// Source objects mapped to their copies: a table of its own (open addressing on the
// pointer), one block for the whole copy of a tree instead of a node for each entry.
class CloneMap {
 public:
  // Room for `n` entries in all without growing.
  void reserve(size_t n);
  // The copy of `src`, null until assigned.
  Object*& operator[](const Object* src);
  // The copy of `src`, null when it has none.
  Object* find(const Object* src) const;
  size_t size() const { return size_; }

 private:
  size_t SlotOf(const Object* src) const;  // its entry's slot, or the empty slot for it
  void Rehash(size_t slots);

  std::vector<std::pair<const Object*, Object*>> slots_;  // a power of two, at most half full
  int shift_ = 0;  // slots_.size() is 2^shift_
  size_t size_ = 0;
};

struct CloneContext {
  CloneMap map;  // source -> copy
  Object* Map(const Object* src) const { return map.find(src); }
};

}  // namespace engine
