/*
 * Keeps the tables that lead from a name or a C++ type to its TypeInfo, and reads, writes, copies
 * and calls into objects through those descriptions. A read walks a record's JSON members, finds
 * the field for each, moves the object pointer to the level that declares it and passes both to
 * ReadField, while LoadContext holds the path of keys for messages. Listener targets are put off
 * with Defer and resolved by RunDeferred, so the JSON must live until then. Copying follows a plan
 * of offsets made once for a type, with CloneMap leading from source objects to their copies. The
 * type tables, enum tables, write counts and copy plans are shared by the whole process.
 */
#include <algorithm>
#include <array>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/log/debug.h"
#include "engine/math/mathf.h"
#include "engine/registry/codec.h"
#include "engine/registry/index_key.h"
#include "engine/registry/record_writes.h"
#include "engine/registry/registry_detail.h"
#include "engine/registry/type_lookup.h"
#include "engine/registry/type_builder.h"
#include "engine/registry/type_info.h"

namespace engine {

namespace {
// The types whose record writes are counted, with their counts (a few at most).
std::vector<std::pair<const TypeInfo*, uint64_t>> g_recordWrites;

// Compares the pointer itself, so a write to a derived type does not count for its base. The scan
// runs for each record read or copied, so a long list would slow every load and clone.
void CountRecordWrite(const TypeInfo* type) {
  for (auto& [t, n] : g_recordWrites)
    if (t == type) ++n;
}
}  // namespace

void CountRecordWritesOf(const TypeInfo* type) {
  if (!type) return;
  for (const auto& entry : g_recordWrites)
    if (entry.first == type) return;
  // Reached only for a type not yet in the list, so an earlier count is never set back to 0.
  g_recordWrites.emplace_back(type, 0);
}

uint64_t RecordWritesOf(const TypeInfo* type) {
  for (const auto& [t, n] : g_recordWrites)
    if (t == type) return n;
  return 0;
}

// ------------------------------------------------------------------ TypeInfo

bool TypeInfo::IsA(const TypeInfo* other) const {
  // Starts at the type itself, so a type is its own IsA. A null `other` gives false, as the loop
  // ends before comparing null.
  for (const TypeInfo* t = this; t; t = t->base)
    if (t == other) return true;
  return false;
}

// The nearest level is searched first, so a method described on a derived type hides one of the
// same name on its base.
const MethodInfo* TypeInfo::FindMethod(std::string_view method) const {
  for (const TypeInfo* t = this; t; t = t->base)
    for (const MethodInfo& m : t->methods)
      if (m.name == method) return &m;
  return nullptr;
}

void TypeInfo::VisitFields(void* obj, void* ctx,
                           void (*fn)(void* ctx, const FieldInfo&, void*)) const {
  // Pointers of each level, from this type down to the root base.
  std::vector<std::pair<const TypeInfo*, void*>> levels;
  // `p` is moved along with `t`, because a field's accessor expects the address of the level that
  // declares the field, which may differ from `obj`.
  void* p = obj;
  for (const TypeInfo* t = this; t; t = t->base) {
    levels.emplace_back(t, p);
    // A level without toBase has its base at the same address.
    if (t->base) p = t->toBase ? t->toBase(p) : p;
  }
  // The chain was gathered from the type to its root and is walked backwards: for C derived from B
  // derived from A, the levels are C, B, A and the fields come as A's, B's, C's.
  for (auto it = levels.rbegin(); it != levels.rend(); ++it)
    for (const FieldInfo& f : it->first->fields) fn(ctx, f, it->second);
}

// Searches from the type towards its root, the opposite way to VisitFields, so a derived field
// hides a base field of the same name. `owner` is the level that has the field, which a caller
// needs to shift the object pointer; it is left untouched when nothing is found.
const FieldInfo* TypeInfo::FindField(std::string_view field, const TypeInfo** owner) const {
  for (const TypeInfo* t = this; t; t = t->base)
    for (const FieldInfo& f : t->fields)
      if (f.name == field) {
        if (owner) *owner = t;
        return &f;
      }
  return nullptr;
}

// ------------------------------------------------------------------ Registry

namespace {
// Names hashed as the map's own strings are, so that a name is looked up without a copy.
struct NameHash {
  using is_transparent = void;
  // The is_transparent mark here and std::equal_to<> in the map are both needed for find to take a
  // string_view; without either, a lookup by view would not compile.
  size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};
}  // namespace

// `types` owns the descriptions and the two maps only point at them. Each sits in its own
// allocation, so its address holds while the vector grows; plans, FindTypeNamed's slots and base
// links may keep plain pointers.
struct Registry::Tables {
  std::vector<std::unique_ptr<TypeInfo>> types;
  std::unordered_map<std::string, TypeInfo*, NameHash, std::equal_to<>> byName;
  std::unordered_map<std::type_index, TypeInfo*> byType;
};

Registry::Registry() : tables_(new Tables) {}

// Built at the first call, so code that registers types during static initialization finds it
// ready whatever the order of the source files.
Registry& Registry::instance() {
  static Registry r;
  return r;
}

TypeInfo& Registry::Emplace(std::string_view name, std::type_index type) {
  auto& byType_ = tables_->byType;
  // A C++ type has one description: a second call returns the first one and ignores the name it
  // was given.
  if (auto it = byType_.find(type); it != byType_.end()) return *it->second;
  auto t = std::make_unique<TypeInfo>();
  t->name = std::string(name);
  t->cppType = type;
  TypeInfo* raw = t.get();
  tables_->types.push_back(std::move(t));
  byType_[type] = raw;
  // emplace does not replace, so if another type already has this name, that type keeps it in
  // byName.
  tables_->byName.emplace(raw->name, raw);
  return *raw;
}

// Unlike Emplace, this takes the name over from whichever type had it. The entry under the type's
// former name stays, so both names find it.
void Registry::Name(TypeInfo& type, const char* name) {
  type.name = name;
  tables_->byName[name] = &type;
}

const TypeInfo* Registry::Find(std::string_view name) const {
  auto it = tables_->byName.find(name);
  return it == tables_->byName.end() ? nullptr : it->second;
}

const TypeInfo* Registry::Find(std::type_index type) const {
  auto it = tables_->byType.find(type);
  return it == tables_->byType.end() ? nullptr : it->second;
}

// In order of registration, with `base` itself among them when it is registered, since IsA holds
// for the type itself.
std::vector<const TypeInfo*> Registry::DerivedFrom(const TypeInfo* base) const {
  std::vector<const TypeInfo*> out;
  for (const auto& t : tables_->types)
    if (t->IsA(base)) out.push_back(t.get());
  return out;
}

namespace detail {
// Moves the pointer one level at a time: from C to A over B it applies C's toBase, then B's.
// `base` must be on the type's chain, as the walk otherwise runs on past the root.
void* UpcastTo(const TypeInfo* type, void* obj, const TypeInfo* base) {
  for (const TypeInfo* t = type; t && t != base; t = t->base)
    obj = t->toBase ? t->toBase(obj) : obj;
  return obj;
}
}  // namespace detail

// Refusals are logged and returned as false, not thrown, so a wrong name or argument does not stop
// the caller. A null type is treated as one without methods.
bool Registry::Call(const TypeInfo* type, void* obj, std::string_view method, const MethodArg& arg) {
  std::string typeName = type ? type->name : "?";
  const MethodInfo* m = type ? type->FindMethod(method) : nullptr;
  if (!m) {
    Debug::LogError("No method '" + std::string(method) + "' on " + typeName + ".");
    return false;
  }
  // std::monostate stands for no argument, so a method is called with either none or one.
  bool hasArg = !std::holds_alternative<std::monostate>(arg);
  if (m->arity != (hasArg ? 1 : 0)) {
    Debug::LogError("Method " + typeName + "." + std::string(method) + " takes " +
                    std::to_string(m->arity) + " argument(s), called with " +
                    std::to_string(hasArg ? 1 : 0) + ".");
    return false;
  }
  // The method may be inherited, and its call expects a pointer to the level that declares it, not
  // to the object's full type.
  void* self = detail::UpcastTo(type, obj, m->owner);
  if (!m->call(self, arg)) {
    Debug::LogError("Method " + typeName + "." + std::string(method) +
                    " cannot take the given argument.");
    return false;
  }
  return true;
}

// Looks at the name alone: the arity is not compared and nothing is logged, so Call may still
// refuse the method.
bool Registry::HasMethod(const TypeInfo* type, std::string_view method) {
  return type && type->FindMethod(method);
}

// ------------------------------------------------------------------ LoadContext

std::string LoadContext::Where() const {
  std::string out;
  AppendWhere(out);
  return out;
}

void LoadContext::AppendWhere(std::string& out) const {
  // Every reference read keeps its place for a later message: its length counted first, then
  // its pieces copied in one go.
  static constexpr std::string_view kNoFile = "<data>", kObject = ": object '",
                                    kComponent = ", component ", kKey = ", key ";
  const std::string_view head = file.empty() ? kNoFile : std::string_view(file);
  // A key is joined to the one before it by a point, but for an index ("[3]").
  auto joined = [this](size_t i) { return i && (keys[i].empty() || keys[i].front() != '['); };
  // The sum must follow the writing below condition by condition, since `put` copies without
  // checking for room. A piece added to one must be added to the other.
  size_t size = head.size();
  // The extra 1 is the closing quote.
  if (!objectPath.empty()) size += kObject.size() + objectPath.size() + 1;
  if (!component.empty()) size += kComponent.size() + component.size();
  if (!keys.empty()) size += kKey.size();
  // joined(i) adds 1 where a point goes: items, [3], pos count 5 + 3 + 4 = 12.
  for (size_t i = 0; i < keys.size(); ++i) size += keys[i].size() + joined(i);
  // `out` may already hold text, such as the earlier places in `places`, so writing starts at its
  // old end.
  const size_t start = out.size();
  out.resize(start + size);
  char* at = out.data() + start;
  auto put = [&at](std::string_view piece) {
    std::memcpy(at, piece.data(), piece.size());
    at += piece.size();
  };
  put(head);
  if (!objectPath.empty()) {
    put(kObject);
    put(objectPath);
    *at++ = '\'';
  }
  if (!component.empty()) {
    put(kComponent);
    put(component);
  }
  if (!keys.empty()) put(kKey);
  for (size_t i = 0; i < keys.size(); ++i) {
    if (joined(i)) *at++ = '.';
    put(keys[i]);
  }
}

void LoadContext::Defer(void (*run)(const Deferred& d, LoadContext& ctx), void* target,
                        const void* type, const void* value) {
  // The places share one text: no allocation of its own for each reference's. Room for some
  // forty places and references at the first, rather than growing through every smaller size.
  if (deferred.empty() && deferred.capacity() < 32) {
    // Done once for a context: clear() in RunDeferred leaves the capacity, so a later Defer does
    // not come back here.
    deferred.reserve(32);
    places.reserve(4096);
  }
  // The place is kept as an offset and a length, not as a view, because `places` may move while it
  // grows. If the first place takes 30 bytes, the second is kept with placeAt 30.
  const size_t at = places.size();
  AppendWhere(places);
  deferred.push_back({run, target, type, value, at, places.size() - at});
}

// ------------------------------------------------------------------ CloneMap

size_t CloneMap::SlotOf(const Object* src) const {
  // Fibonacci hashing of the address: its high bits pick the first slot, then the next ones in
  // turn up to the entry or an empty slot (the table is never full).
  const size_t mask = slots_.size() - 1;
  // For 16 slots shift_ is 4, and shifting the product right by 60 leaves 0 to 15. The table must
  // have slots by now: a shift_ of 0 would mean a shift by 64, which C++ leaves undefined. That is
  // why find tests for an empty table and operator[] grows it first.
  size_t i = static_cast<size_t>((reinterpret_cast<uintptr_t>(src) * 0x9E3779B97F4A7C15ull) >>
                                 (64 - shift_)) & mask;
  while (slots_[i].first && slots_[i].first != src) i = (i + 1) & mask;
  return i;
}

// `slots` must be a power of two, as SlotOf masks with the size less one. Entries move, so a
// reference taken from operator[] earlier is no longer valid.
void CloneMap::Rehash(size_t slots) {
  std::vector<std::pair<const Object*, Object*>> old = std::move(slots_);
  slots_.assign(slots, {nullptr, nullptr});
  // Set before the entries are placed, because SlotOf reads it: 32 slots give 5.
  shift_ = 0;
  while ((size_t{1} << shift_) < slots) ++shift_;
  for (const auto& entry : old)
    if (entry.first) slots_[SlotOf(entry.first)] = entry;
}

// Keeps the table at most half full: for 20 entries the size goes 16, 32, 64, the first that is at
// least 40. It never shrinks.
void CloneMap::reserve(size_t n) {
  size_t slots = 16;
  while (slots < 2 * n) slots *= 2;
  if (slots > slots_.size()) Rehash(slots);
}

// The reference is good only until the table next grows, so it should be assigned before another
// entry is asked for. `src` must not be null, since a null key marks an empty slot.
Object*& CloneMap::operator[](const Object* src) {
  // Checked before the lookup, so asking for a source already present may grow the table too. With
  // 16 slots, 8 entries fit; the next request sees 18 > 16 and doubles them.
  if (2 * (size_ + 1) > slots_.size()) Rehash(slots_.empty() ? 16 : 2 * slots_.size());
  auto& slot = slots_[SlotOf(src)];
  if (!slot.first) {
    slot.first = src;
    // Counted as soon as it is asked for, even if no copy is assigned.
    ++size_;
  }
  return slot.second;
}

Object* CloneMap::find(const Object* src) const {
  if (!src || slots_.empty()) return nullptr;
  // For a source without an entry this is an empty slot, whose copy is null, so no separate test
  // is needed.
  return slots_[SlotOf(src)].second;
}

void LoadContext::Fail(std::string_view message) const {
  throw LoadError(Where() + ": " + std::string(message));
}

void LoadContext::Unknown(std::string_view message) const {
  // Fail throws, so the warning is reached only outside strict mode. With both flags off, as
  // FromJsonString sets them, the message is dropped.
  if (strict) Fail(message);
  if (warnUnknown) Debug::LogWarning(Where() + ": " + std::string(message));
}

void LoadContext::RunDeferred() {
  // Deferred work may add more (references inside records read late).
  for (size_t i = 0; i < deferred.size(); ++i) {
    // Copied out, because the work may call Defer and the vector may then move its records. For
    // the same reason the loop goes by index and asks for the size anew each time.
    const Deferred d = deferred[i];
    d.run(d, *this);
  }
  // Cleared after the whole loop, not one by one, since each record's offset counts from the start
  // of `places`.
  deferred.clear();
  places.clear();
}

// ------------------------------------------------------------------ codec helpers

namespace detail {

// Widening 0.1f directly gives 0.10000000149011612, which is what the JSON would show. Its
// shortest decimal, 0.1, read back as a double is written as 0.1 and still gives the same float.
double ShortestFloat(float v) {
  // NaN and the infinities have no decimal form to shorten and are passed on as they are.
  if (!std::isfinite(v)) return static_cast<double>(v);
  char buf[64];
  // to_chars writes no closing zero, which strtod needs, so one is put after the digits. The
  // shortest form of a float is far below 64 characters.
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  *r.ptr = 0;
  return std::strtod(buf, nullptr);
}

const char* JsonTypeName(const json& j) {
  switch (j.type()) {
    case json::value_t::null: return "null";
    case json::value_t::object: return "an object";
    case json::value_t::array: return "a list";
    case json::value_t::string: return "a text";
    case json::value_t::boolean: return "a true/false value";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
    case json::value_t::number_float: return "a number";
    default: return "a value";
  }
}

const char* JsonTypeName(const JsonNode& j) {
  switch (j.kind()) {
    case JsonNode::Kind::Null: return "null";
    case JsonNode::Kind::Object: return "an object";
    case JsonNode::Kind::Array: return "a list";
    case JsonNode::Kind::String: return "a text";
    case JsonNode::Kind::Boolean: return "a true/false value";
    // Integer, Unsigned and Float are the kinds left; a kind added to JsonNode would be called a
    // number here until it gets its own case.
    default: return "a number";
  }
}

namespace {
template <class J>
float ReadFloatOf(const J& j, LoadContext& ctx) {
  if (!j.is_number()) ctx.Fail(std::string("expected a number, found ") + JsonTypeName(j));
  const double d = j.template get<double>();
  // Tested before the cast: 1e300 is a valid JSON number but beyond any float, and converting it
  // would be undefined.
  if (!Mathf::FiniteAsFloat(d)) ctx.Fail("a number out of range: " + j.dump());
  return static_cast<float>(d);
}

// A number's value as a double, as get<double>() gives it; false for any other value.
bool NumberOf(const json& j, double& d) {
  // get_ptr gives null when asked for another kind's type, so each case asks for the type it has
  // just matched.
  switch (j.type()) {
    case json::value_t::number_float:
      d = *j.get_ptr<const json::number_float_t*>();
      return true;
    case json::value_t::number_integer:
      d = static_cast<double>(*j.get_ptr<const json::number_integer_t*>());
      return true;
    case json::value_t::number_unsigned:
      d = static_cast<double>(*j.get_ptr<const json::number_unsigned_t*>());
      return true;
    default:
      return false;
  }
}

bool NumberOf(const JsonNode& j, double& d) {
  if (!j.is_number()) return false;
  d = j.get<double>();
  return true;
}

template <class J>
void ReadFloatsOf(const J& j, LoadContext& ctx, float* out, size_t n, const char* what) {
  // size() of an object counts its members, so anything but a list is taken as 0 here.
  const size_t size = j.is_array() ? j.size() : 0;
  // The list test stands on its own because for n = 0 a value that is no list would also have the
  // matching size.
  if (!j.is_array() || size != n)
    ctx.Fail("expected a list of " + std::to_string(n) + " " + what + ", found " +
             (j.is_array() ? std::to_string(size) + " values" : std::string(JsonTypeName(j))));
  for (size_t i = 0; i < n; ++i) {
    const J& e = j[i];
    // `d` is set only when NumberOf returns true, so the order of the two tests matters. Elements
    // before a bad one have already been written to `out` when the reading fails.
    if (double d; NumberOf(e, d) && Mathf::FiniteAsFloat(d)) {
      out[i] = static_cast<float>(d);
      continue;
    }
    // Not a float: ReadFloat fails, naming the element.
    KeyScope k(ctx, "[" + std::to_string(i) + "]");
    out[i] = ReadFloatOf(e, ctx);
  }
}
}  // namespace

float ReadFloat(const json& j, LoadContext& ctx) {
  return ReadFloatOf(j, ctx);
}

float ReadFloat(const JsonNode& j, LoadContext& ctx) {
  return ReadFloatOf(j, ctx);
}

void ReadFloats(const JsonNode& j, LoadContext& ctx, float* out, size_t n, const char* what) {
  // The document's items walked in place, each number's double and its range (what
  // Mathf::FiniteAsFloat asks: a NaN or an infinity fails the comparison) read in line; the
  // first item that is not such a number is left to the general reading, which fails on it.
  const std::span<const JsonNode> items = j.items();
  // items() is empty for a value that is no list, so with n = 0 the size alone would accept it.
  if (items.size() == n && j.is_array()) {
    for (size_t i = 0; i < n; ++i) {
      const JsonNode& e = items[i];
      double d;
      switch (e.kind()) {
        case JsonNode::Kind::Float:
        case JsonNode::Kind::Integer:
        case JsonNode::Kind::Unsigned:
          d = e.get<double>();
          break;
        default:
          // The general reading starts again at the first item, writing the same floats once more,
          // and throws at this one with its index in the place.
          return ReadFloatsOf(j, ctx, out, n, what);
      }
      // Written as a negated <= on purpose: the test d > FLT_MAX is false for NaN and would let it
      // through.
      if (!(std::fabs(d) <= static_cast<double>(FLT_MAX)))
        return ReadFloatsOf(j, ctx, out, n, what);
      out[i] = static_cast<float>(d);
    }
    return;
  }
  ReadFloatsOf(j, ctx, out, n, what);
}

void ReadFloats(const json& j, LoadContext& ctx, float* out, size_t n, const char* what) {
  ReadFloatsOf(j, ctx, out, n, what);
}

ordered_json WriteFloats(const float* v, size_t n) {
  ordered_json a = ordered_json::array();
  for (size_t i = 0; i < n; ++i) a.push_back(ShortestFloat(v[i]));
  return a;
}

// A type asked for the first time gets an empty table, not an error. References stay valid while
// other enums are added, because the map does not move its elements.
EnumTable& EnumTableFor(std::type_index type) {
  static std::unordered_map<std::type_index, EnumTable> tables;
  return tables[type];
}

void SetEnumNames(const std::type_info& type,
                  std::initializer_list<std::pair<const char*, int>> names) {
  auto& t = EnumTableFor(std::type_index(type));
  // Naming an enum again replaces its names instead of adding to them.
  t.names.clear();
  for (auto& [n, v] : names) t.names.emplace_back(n, v);
}

// Gives a word for messages: the registered name if there is one, then "template" for a
// GameObject, then a general phrase, so it needs no failure case.
std::string AssetKindName(std::type_index type) {
  if (const TypeInfo* t = Registry::instance().Find(type)) return t->name;
  if (type == std::type_index(typeid(GameObject))) return "template";
  return "asset of the field's kind";
}

const TypeInfo* RequireType(std::type_index type, const char* what) {
  const TypeInfo* t = Registry::instance().Find(type);
  // Thrown without a file or key, as no LoadContext is at hand; type.name() is the compiler's own
  // spelling of the type.
  if (!t) throw LoadError(std::string("the ") + what + " type " + type.name() + " is not registered");
  return t;
}

namespace {
template <class J>
const TypeInfo* PolymorphicTypeOf(const J& j, const TypeInfo* base, LoadContext& ctx) {
  // The order counts: JsonNode's [] dereferences what find returns, so contains must have answered
  // first, and only for an object.
  if (!j.is_object() || !j.contains("$type") || !j["$type"].is_string())
    ctx.Fail("expected a record with \"$type\" naming a " + base->name);
  std::string name = j["$type"].template get<std::string>();
  const TypeInfo* t = Registry::instance().Find(name);
  if (!t) ctx.Fail("unknown type '" + name + "'");
  // `base` itself passes, as IsA includes the type asked about.
  if (!t->IsA(base)) ctx.Fail("'" + name + "' is not a " + base->name);
  if (!t->create) ctx.Fail("'" + name + "' cannot be created (abstract)");
  return t;
}

// Only the members present in the JSON are visited, so a field without one keeps the value it had.
// Fields are written straight into `obj`; a failure midway leaves the earlier ones changed.
template <class J>
void ReadRecordOf(const TypeInfo* type, void* obj, const J& j, LoadContext& ctx) {
  if (!j.is_object()) ctx.Fail(std::string("expected an object, found ") + JsonTypeName(j));
  // After the kind test, so a value that is no object is not counted, but before the fields, so a
  // read that fails on one of them is.
  CountRecordWrite(type);
  // The members in the document's order (its map's), walked on the map itself.
  for (const auto& [key, value] : MembersOf(j)) {
    // PolymorphicType reads this member; without the skip it would be reported as an unknown
    // field.
    if (std::string_view(key) == "$type") continue;  // by length first, without a call
    const TypeInfo* owner = nullptr;
    const FieldInfo* f = type->FindField(key, &owner);
    if (!f) {
      // Adds the unknown key to the place, so the message points at it and not just at the record.
      KeyScope k(ctx, key);
      ctx.Unknown("unknown field '" + std::string(key) + "' of " + type->name);
      continue;
    }
    // A field found on a base level is read at that level's address, hence the upcast to `owner`.
    ReadField(*f, UpcastTo(type, obj, owner), value, ctx);
  }
}
}  // namespace

const TypeInfo* PolymorphicType(const json& j, const TypeInfo* base, LoadContext& ctx) {
  return PolymorphicTypeOf(j, base, ctx);
}

const TypeInfo* PolymorphicType(const JsonNode& j, const TypeInfo* base, LoadContext& ctx) {
  return PolymorphicTypeOf(j, base, ctx);
}

void ReadRecord(const TypeInfo* type, void* obj, const json& j, LoadContext& ctx) {
  ReadRecordOf(type, obj, j, ctx);
}

void ReadRecord(const TypeInfo* type, void* obj, const JsonNode& j, LoadContext& ctx) {
  ReadRecordOf(type, obj, j, ctx);
}

void WriteRecord(const TypeInfo* type, const void* obj, ordered_json& out, SaveContext& ctx) {
  // An object passed in keeps the members it has, so a caller can put some in first; any other
  // value is replaced.
  if (!out.is_object()) out = ordered_json::object();
  type->ForEachField(obj, [&](const FieldInfo& f, const void* p) {
    ordered_json v;
    WriteField(f, p, v, ctx);
    // When a derived field shares a base field's name, its value replaces the base's, at the place
    // the base's had.
    out[f.name] = std::move(v);
  });
}

namespace {
// How a record of one type is copied: the fields of its levels, the base's first, each at its
// place from the start of the object (a field's place within its level and a level's within the
// object are the same in every object of the type: no registered type has a virtual base).
struct CopyPlan {
  struct Step {
    ptrdiff_t offset;
    const FieldInfo* field;
    void (*assign)(const void* src, void* dst);  // the whole value copied as it is, else null
  };
  std::vector<Step> steps;
  // Each level's fields as the plan found them: a type described further is planned again.
  std::vector<std::pair<const FieldInfo*, size_t>> levels;

  // Tells whether the plan still matches the type. Levels are kept from the root up, while the
  // walk goes from the type down to the root, so they are compared from the last. A field added
  // changes the count, and a moved list changes the address, which would also leave the steps'
  // field pointers stale. A new plan has no levels and so never fits.
  bool Fits(const TypeInfo* type) const {
    size_t i = levels.size();
    for (const TypeInfo* t = type; t; t = t->base)
      if (i == 0 || levels[--i] != std::pair(t->fields.data(), t->fields.size())) return false;
    return i == 0;
  }
};

// The kinds CopyValue copies with the type's `assign`.
bool CopiedWhole(FieldKind kind) {
  // The kinds listed go through CopyValue, which gets the CloneContext; the others are assigned
  // without it. A new kind lands in the default, so one that needs the context must be added to
  // the list.
  switch (kind) {
    case FieldKind::Ref:
    case FieldKind::Record:
    case FieldKind::Polymorphic:
    case FieldKind::List:
    case FieldKind::FixedList:
    case FieldKind::Optional:
    case FieldKind::TextMap:
    case FieldKind::Listeners:
    case FieldKind::Custom:
      return false;
    default:
      return true;
  }
}

// `level` moves to the base at each step while `object` stays the start of the whole, so every
// offset is counted from the same point. The base is planned first, which puts its fields first.
void PlanLevels(const TypeInfo* type, const void* level, const void* object, CopyPlan& plan) {
  if (type->base)
    PlanLevels(type->base, type->toBase ? type->toBase(const_cast<void*>(level)) : level, object,
               plan);
  plan.levels.emplace_back(type->fields.data(), type->fields.size());
  // A field 8 bytes into a level that starts 16 bytes into the object gets the offset 24.
  for (const FieldInfo& f : type->fields)
    plan.steps.push_back({static_cast<const char*>(f.in(level)) - static_cast<const char*>(object),
                          &f, CopiedWhole(f.type->kind) ? f.type->assign : nullptr});
}

const CopyPlan& PlanOf(const TypeInfo* type, const void* src) {
  // CopyValue may copy a nested record and so plan another type while CopyRecord is walking this
  // one's steps; the map does not move its elements, so the reference returned stays valid.
  static std::unordered_map<const TypeInfo*, CopyPlan> plans;
  CopyPlan& plan = plans[type];
  if (!plan.Fits(type)) {
    plan = CopyPlan();
    // `src` serves only to measure offsets; the plan then holds for every object of the type.
    PlanLevels(type, src, src, plan);
  }
  return plan;
}
}  // namespace

// `src` and `dst` must both point at the start of an object of this type, since each step adds one
// offset to both.
void CopyRecord(const TypeInfo* type, const void* src, void* dst, CloneContext& ctx) {
  CountRecordWrite(type);
  const auto* from = static_cast<const char*>(src);
  auto* to = static_cast<char*>(dst);
  for (const CopyPlan::Step& step : PlanOf(type, src).steps) {
    if (step.assign)
      step.assign(from + step.offset, to + step.offset);
    else
      CopyValue(*step.field->type, from + step.offset, to + step.offset, ctx);
  }
}


namespace {
template <class J>
Object* ResolveReferenceOf(const J& j, LoadContext& ctx, int kind, bool (*accept)(Component*),
                           std::string_view where) {
  // Uses `where`, the place kept when the reference was read: by the time deferred work runs, the
  // context's own keys no longer lead to it.
  auto fail = [&](const std::string& msg) -> Object* {
    throw LoadError(std::string(where) + ": " + msg);
  };
  // The reference's members, found in one walk over its keys (it is an object: see ReadRef and
  // ReadListeners).
  const J *crefValue = nullptr, *refValue = nullptr, *indexValue = nullptr, *compValue = nullptr;
  for (const auto& [name, value] : MembersOf(j)) {
    if (const std::string_view key = name; key == "ref")
      refValue = &value;
    else if (key == "comp")
      compValue = &value;
    else if (key == "cref")
      crefValue = &value;
    else if (key == "index")
      indexValue = &value;
  }
  // A "cref" names a component by its cid and wins over a "ref" given beside it; "comp" and
  // "index" are then not looked at.
  if (crefValue) {
    if (!crefValue->is_number_integer()) fail("\"cref\" must be a number");
    int64_t cid = crefValue->template get<int64_t>();
    Component* c = ctx.componentByCid ? ctx.componentByCid(cid) : nullptr;
    if (!c) fail("no component with cid " + std::to_string(cid) + " in this file");
    // A field for a game object or a transform takes those of the component named, without asking
    // `accept`.
    if (kind == kRefGameObject) return c->gameObject();
    if (kind == kRefTransform) return c->transform();
    if (!accept(c)) fail("component with cid " + std::to_string(cid) + " is not of the field's type");
    return c;
  }
  if (!refValue || !refValue->is_number_integer()) fail("\"ref\" must be a number");
  int64_t id = refValue->template get<int64_t>();
  // Without a lookup set on the context, every id counts as not found and fails below.
  GameObject* go = ctx.objectById ? ctx.objectById(id) : nullptr;
  if (!go) fail("no object with id " + std::to_string(id) + " in this file");
  if (kind == kRefGameObject) return go;
  if (kind == kRefTransform) {
    if (!accept(go->transform())) fail("object " + std::to_string(id) + " has no such transform");
    return go->transform();
  }
  // Left out, the index is 0: the first component that matches.
  int index = 0;
  if (indexValue) {
    if (!indexValue->is_number_integer()) fail("\"index\" must be a number");
    index = indexValue->template get<int>();
  }
  const TypeInfo* named = nullptr;
  if (compValue) {
    if (!compValue->is_string()) fail("\"comp\" must be a type name");
    const std::string_view comp = TextOf(*compValue);
    named = FindTypeNamed(comp);
    if (!named) fail("unknown component type '" + std::string(comp) + "'");
  }
  // Counts only components that pass both tests below. On an object with Light, Collider, Light,
  // the name "Light" with index 1 gives the third component. A negative index matches none and
  // ends in the failure.
  int seen = 0;
  for (const auto& c : go->components()) {
    if (named && !(c->typeInfo() && c->typeInfo()->IsA(named))) continue;
    if (!accept(c.get())) continue;
    if (seen++ == index) return c.get();
  }
  fail("object " + std::to_string(id) + " ('" + go->name() + "') has no " +
       (named ? named->name : std::string("component of the field's type")) +
       (index ? " at index " + std::to_string(index) : std::string()));
  return nullptr;
}
}  // namespace

Object* ResolveReference(const json& j, LoadContext& ctx, int kind, bool (*accept)(Component*),
                         std::string_view where) {
  return ResolveReferenceOf(j, ctx, kind, accept, where);
}

Object* ResolveReference(const JsonNode& j, LoadContext& ctx, int kind,
                         bool (*accept)(Component*), std::string_view where) {
  return ResolveReferenceOf(j, ctx, kind, accept, where);
}

void WriteReference(const Object* o, ordered_json& out, SaveContext& ctx) {
  // Without idOf there are no file ids to write, so the reference becomes null as it does for no
  // object.
  if (!o || !ctx.idOf) {
    out = nullptr;
    return;
  }
  // A Transform is left to the end of the function, where it is written as its game object's "ref"
  // alone, with no "comp".
  if (auto* c = dynamic_cast<const Component*>(o); c && !dynamic_cast<const Transform*>(c)) {
    out = ordered_json{{"ref", ctx.idOf(c->gameObject())}};
    if (c->typeInfo()) out["comp"] = c->typeInfo()->name;
    int index = 0;
    for (const auto& other : c->gameObject()->components()) {
      if (other.get() == c) break;
      // Only components of the very same type before this one count: in Light, Collider, Light the
      // last is written with index 1 and the first without any.
      if (other->typeInfo() == c->typeInfo()) ++index;
    }
    if (index) out["index"] = index;
    return;
  }
  const GameObject* go = dynamic_cast<const GameObject*>(o);
  // `o` is a Transform if it is no GameObject, as other components have returned above, so the
  // cast to Component holds.
  if (!go) go = static_cast<const Component*>(o)->gameObject();
  out = ordered_json{{"ref", ctx.idOf(go)}};
}

// ------------------------------------------------------------------ persistent listeners

namespace {

template <class J>
void ResolveDeferredListener(const LoadContext::Deferred& d, LoadContext& ctx) {
  auto& l = *static_cast<PersistentListener*>(d.target);
  const J& e = *static_cast<const J*>(d.value);
  const std::string_view where = ctx.Place(d);
  // "comp" or "cref" means the listener calls a component; a bare "ref" means the game object
  // itself.
  const bool wantsComponent = e.contains("comp") || e.contains("cref");
  Object* o = ResolveReference(e, ctx, wantsComponent ? kRefComponent : kRefGameObject,
                               [](Component*) { return true; }, where);
  if (auto* comp = dynamic_cast<Component*>(o)) {
    // The method is looked up while loading, so a misspelt name fails with its place in the file
    // and not at the event's first call.
    if (!Registry::HasMethod(comp->typeInfo(), l.method))
      throw LoadError(std::string(where) + ": " +
                      (comp->typeInfo() ? comp->typeInfo()->name : "component") +
                      " has no method '" + l.method + "'");
  } else if (l.method != "SetActive") {
    throw LoadError(std::string(where) + ": a game object target only has the method 'SetActive'");
  }
  // A handle is kept, not a pointer: CallPersistent resolves it at each call and so notices a
  // target that is gone.
  l.target = o->handle();
}

template <class J>
void ReadListenersOf(std::vector<PersistentListener>& out, const J& j, LoadContext& ctx) {
  if (!j.is_array()) ctx.Fail("expected a list of listeners");
  out.clear();
  // Sized once before the loop, because Defer keeps the address of each entry and growing would
  // move them. The clear before it gives every entry its default state; otherwise one without an
  // "arg" could keep an old one.
  out.resize(j.size());
  for (size_t i = 0; i < j.size(); ++i) {
    // Declared before the scope, which only views its text, and so destroyed after it.
    const IndexKey index(i);
    KeyScope k(ctx, index.view());
    const J& e = j[i];
    if (!e.is_object() || !e.contains("fn") || !e["fn"].is_string())
      ctx.Fail("a listener needs \"fn\" and a target {\"ref\": id, \"comp\": \"Type\"}");
    if (!e.contains("ref") && !e.contains("cref")) ctx.Fail("a listener needs a target \"ref\"");
    PersistentListener& l = out[i];
    l.method = e["fn"].template get<std::string>();
    if (e.contains("arg")) {
      const J& a = e["arg"];
      // The JSON kind decides the type kept: true is a bool, 2 an int, 2.5 a float. A null, a list
      // or an object is refused.
      if (a.is_boolean()) l.arg = a.template get<bool>();
      else if (a.is_number_integer()) l.arg = a.template get<int>();
      else if (a.is_number_float()) l.arg = static_cast<float>(a.template get<double>());
      else if (a.is_string()) l.arg = a.template get<std::string>();
      else ctx.Fail("a listener's \"arg\" must be a plain value");
    }
    // The document outlives the deferred work; `out` is not resized until it has run.
    ctx.Defer(&ResolveDeferredListener<J>, &l, nullptr, &e);
  }
}
}  // namespace

void ReadListeners(std::vector<PersistentListener>& out, const json& j, LoadContext& ctx) {
  ReadListenersOf(out, j, ctx);
}

void ReadListeners(std::vector<PersistentListener>& out, const JsonNode& j, LoadContext& ctx) {
  ReadListenersOf(out, j, ctx);
}

void WriteListeners(const std::vector<PersistentListener>& in, ordered_json& out,
                    SaveContext& ctx) {
  out = ordered_json::array();
  for (const PersistentListener& l : in) {
    ordered_json e;
    WriteReference(ObjectTable::Resolve(l.target), e, ctx);
    // The reference is null when the target is gone or there is no idOf; an object is needed to
    // hold "fn", so the listener is still written, without a target.
    if (!e.is_object()) e = ordered_json::object();
    e["fn"] = l.method;
    // A listener without an argument holds std::monostate, which matches neither branch, so no
    // "arg" is written.
    std::visit(
        [&](const auto& v) {
          using V = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<V, float>) e["arg"] = ShortestFloat(v);
          else if constexpr (std::is_same_v<V, bool> || std::is_same_v<V, int> ||
                             std::is_same_v<V, std::string>)
            e["arg"] = v;
        },
        l.arg);
    out.push_back(std::move(e));
  }
}

void CopyListeners(const std::vector<PersistentListener>& s, std::vector<PersistentListener>& d,
                   CloneContext& ctx) {
  // Targets that were copied along are then turned to their copies; a target outside the copied
  // tree has no entry in the map and stays shared with the source.
  d = s;
  for (PersistentListener& l : d)
    if (Object* mapped = ctx.Map(ObjectTable::Resolve(l.target))) l.target = mapped->handle();
}

void CallPersistent(const PersistentListener& l, const MethodArg& eventArg) {
  Object* o = ObjectTable::Resolve(l.target);
  if (!o) return;  // the target is gone
  // An argument stored with the listener wins over the one the event passes.
  const MethodArg& arg = std::holds_alternative<std::monostate>(l.arg) ? eventArg : l.arg;
  if (auto* go = dynamic_cast<GameObject*>(o)) {
    if (l.method == "SetActive") {
      // A whole number is taken as well: 0 switches the object off, any other value on.
      if (auto* b = std::get_if<bool>(&arg)) go->SetActive(*b);
      else if (auto* i = std::get_if<int>(&arg)) go->SetActive(*i != 0);
      else Debug::LogError("GameObject.SetActive listener needs a true/false argument.");
    } else {
      Debug::LogError("A game object has no method '" + l.method + "'.");
    }
    return;
  }
  auto* c = static_cast<Component*>(o);
  const TypeInfo* t = c->typeInfo();
  // Without fromComponent there is no way to get the typed pointer that Call needs, so the
  // listener does nothing.
  if (!t || !t->fromComponent) return;
  const MethodInfo* m = t->FindMethod(l.method);
  // A method without parameters ignores the event's own argument.
  MethodArg use = (m && m->arity == 0 && std::holds_alternative<std::monostate>(l.arg)) ? MethodArg{} : arg;
  // If the method was not found, Call looks again and logs it. A stored argument for a method
  // without parameters is also passed on, and Call refuses it for its arity.
  Registry::Call(t, t->fromComponent(c), l.method, use);
}

}  // namespace detail

const TypeInfo* FindTypeNamed(std::string_view name) {
  // An empty name has no first or last character for the slot's number below.
  if (name.empty()) return Registry::instance().Find(name);
  // One slot for each number and one table for each thread, so a hit costs a string comparison and
  // no hashing or lock.
  thread_local std::array<const TypeInfo*, 64> recent{};
  // For "Light" the sum is 5 * 31 + 76 * 7 + 116 = 803, and 803 % 64 gives slot 35.
  const TypeInfo*& slot = recent[(name.size() * 31 + static_cast<unsigned char>(name.front()) * 7 +
                                  static_cast<unsigned char>(name.back())) %
                                 recent.size()];
  // Different names can share a slot, so the name is always compared; the one looked up last takes
  // the slot.
  if (slot && slot->name == name) return slot;
  const TypeInfo* t = Registry::instance().Find(name);
  // A name not found is not remembered, so a type registered later is found at the next call.
  if (t) slot = t;
  return t;
}

}  // namespace engine
