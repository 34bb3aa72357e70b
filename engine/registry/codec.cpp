/*
 * Turns field values into JSON and back, and copies them when objects are cloned. Reading, writing
 * and copying each switch on the field's kind, and containers call the same function again for
 * their elements, while records go through ReadRecord, WriteRecord and CopyRecord. Reading is a
 * template over the two document types, json and JsonNode. The readers rely on ctx.Fail not
 * returning, since the code after it uses the value it checked. References are only noted while
 * reading and are resolved later, so the document and the fields' addresses must last until then.
 */
#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/math/bounds.h"
#include "engine/math/color.h"
#include "engine/math/curve.h"
#include "engine/math/layer_mask.h"
#include "engine/math/quaternion.h"
#include "engine/math/rect.h"
#include "engine/math/vector.h"
#include "engine/registry/asset_ref.h"
#include "engine/registry/codec.h"
#include "engine/registry/index_key.h"
#include "engine/registry/registry_detail.h"

namespace engine {

int LayerFromName(std::string_view name);  // project settings

namespace detail {
namespace {

// ------------------------------------------------------------------ math kinds

// [x, y, z, w], or {"euler": [x, y, z]} (or [x, y, z]) in degrees.
template <class J>
void ReadQuaternion(Quaternion& v, const J& j, LoadContext& ctx) {
  // An array of three is taken as angles and one of four as raw components, so the length alone
  // decides the meaning. ReadFloats fills the floats from &v.x onwards, which needs x, y, z and w
  // to lie next to each other in that order.
  if (j.is_object() && j.contains("euler")) {
    Vector3 e;
    KeyScope k(ctx, "euler");
    ReadFloats(j["euler"], ctx, &e.x, 3, "angles");
    v = Quaternion::Euler(e);
    return;
  }
  if (j.is_array() && j.size() == 3) {
    Vector3 e;
    ReadFloats(j, ctx, &e.x, 3, "angles");
    v = Quaternion::Euler(e);
    return;
  }
  ReadFloats(j, ctx, &v.x, 4, "numbers (x, y, z, w)");
}

// [r, g, b] or [r, g, b, a] in 0..1, or "#RRGGBB" / "#RRGGBBAA".
template <class J>
void ReadColor(Color& v, const J& j, LoadContext& ctx) {
  if (j.is_string()) {
    if (!Color::TryParseHex(j.template get<std::string>(), v))
      ctx.Fail("expected a colour such as \"#FF8800\" or \"#FF8800CC\", found \"" +
               j.template get<std::string>() + "\"");
    return;
  }
  if (j.is_array() && j.size() == 3) {
    ReadFloats(j, ctx, &v.r, 3, "numbers");
    // ReadFloats has filled only r, g and b, so alpha is set here; otherwise the colour would keep
    // whatever alpha it had before.
    v.a = 1;
    return;
  }
  ReadFloats(j, ctx, &v.r, 4, "numbers (r, g, b, a)");
}

// {"center": [..], "size": [..]}
template <class J>
void ReadBounds(Bounds& v, const J& j, LoadContext& ctx) {
  if (!j.is_object() || !j.contains("center") || !j.contains("size"))
    ctx.Fail("expected {\"center\": [x, y, z], \"size\": [x, y, z]}");
  Vector3 c, s;
  {
    KeyScope k(ctx, "center");
    ReadFloats(j["center"], ctx, &c.x, 3, "numbers");
  }
  {
    KeyScope k(ctx, "size");
    ReadFloats(j["size"], ctx, &s.x, 3, "numbers");
  }
  // Assigned only after both parts have been read, so a failure in either leaves the old bounds
  // untouched.
  v = Bounds(c, s);
}

void WriteBounds(const Bounds& v, ordered_json& out) {
  Vector3 size = v.size();
  out = ordered_json::object();
  out["center"] = WriteFloats(&v.center.x, 3);
  out["size"] = WriteFloats(&size.x, 3);
}

// A number (the bits), or a list of layer numbers or names.
template <class J>
void ReadLayerMask(LayerMask& v, const J& j, LoadContext& ctx) {
  if (j.is_number_integer()) {
    // The cast keeps the low 32 bits, so -1 selects all 32 layers.
    v = LayerMask(static_cast<uint32_t>(j.template get<int64_t>()));
    return;
  }
  if (!j.is_array()) ctx.Fail("expected a layer mask: a number, or a list of layers");
  uint32_t bits = 0;
  for (size_t i = 0; i < j.size(); ++i) {
    const IndexKey index(i);
    KeyScope k(ctx, index.view());
    // Stays -1 for an entry that is neither a whole number nor a text, so the range check below
    // rejects it too. That check also keeps the shift within the 32 bits of the mask. The list [0,
    // 5] gives 1 | 32 = 33, a layer named twice changes nothing, and an empty list gives 0.
    int layer = -1;
    if (j[i].is_number_integer())
      layer = j[i].template get<int>();
    else if (j[i].is_string())
      layer = LayerFromName(j[i].template get<std::string>());
    if (layer < 0 || layer > 31) ctx.Fail("unknown layer " + j[i].dump());
    bits |= 1u << layer;
  }
  v = LayerMask(bits);
}

template <class J>
WrapMode ReadWrap(const J& j, LoadContext& ctx) {
  if (!j.is_string()) ctx.Fail("expected \"clamp\", \"loop\" or \"pingpong\"");
  std::string s = j.template get<std::string>();
  if (s == "clamp") return WrapMode::Clamp;
  if (s == "loop") return WrapMode::Loop;
  if (s == "pingpong") return WrapMode::PingPong;
  ctx.Fail("expected \"clamp\", \"loop\" or \"pingpong\", found \"" + s + "\"");
}
// ReadWrap accepts each name returned here. Any value other than Loop and PingPong is written as
// "clamp".
const char* WrapName(WrapMode m) {
  switch (m) {
    case WrapMode::Loop:
      return "loop";
    case WrapMode::PingPong:
      return "pingpong";
    default:
      return "clamp";
  }
}

// [[t, v], ...] or {"keys": [[t, v, in, out], ...], "pre": "clamp", "post": "loop"}
template <class J>
void ReadCurve(Curve& v, const J& j, LoadContext& ctx) {
  // Points at the document itself for the short form, or at its "keys" for the object form. The
  // curve is reset first, so a missing "pre" or "post" leaves the wrap mode that Curve() sets, not
  // the one the field had.
  const J* keys = &j;
  v = Curve();
  if (j.is_object()) {
    if (!j.contains("keys")) ctx.Fail("a curve object needs \"keys\"");
    keys = &j["keys"];
    if (j.contains("pre")) {
      KeyScope k(ctx, "pre");
      v.preWrap = ReadWrap(j["pre"], ctx);
    }
    if (j.contains("post")) {
      KeyScope k(ctx, "post");
      v.postWrap = ReadWrap(j["post"], ctx);
    }
  }
  if (!keys->is_array()) ctx.Fail("expected a curve: [[t, v], ...]");
  std::vector<Keyframe> out;
  for (size_t i = 0; i < keys->size(); ++i) {
    const IndexKey index(i);
    KeyScope k(ctx, index.view());
    const J& key = (*keys)[i];
    if (!key.is_array() || (key.size() != 2 && key.size() != 4))
      ctx.Fail("a key is [t, v] or [t, v, inTangent, outTangent]");
    float f[4] = {};
    // The size check above keeps n inside the four floats. The key's length then picks the
    // constructor, so tangents are passed on only when the document gives them.
    for (size_t n = 0; n < key.size(); ++n) f[n] = ReadFloat(key[n], ctx);
    out.push_back(key.size() == 4 ? Keyframe(f[0], f[1], f[2], f[3]) : Keyframe(f[0], f[1]));
  }
  // Only a step back in time fails: times 0, 1, 1 are accepted, while 0, 2, 1 are refused.
  // Starting at 1 also lets an empty curve and a single key through.
  for (size_t i = 1; i < out.size(); ++i)
    if (out[i].time < out[i - 1].time) ctx.Fail("curve keys must be in time order");
  v.keys = std::move(out);
}

void WriteCurve(const Curve& v, ordered_json& out) {
  ordered_json keys = ordered_json::array();
  for (const Keyframe& k : v.keys) {
    ordered_json key = ordered_json::array({ShortestFloat(k.time), ShortestFloat(k.value)});
    // Tangents are left out for a key without them, because ReadCurve tells the two sorts of key
    // apart by their two or four numbers.
    if (k.hasTangents) {
      key.push_back(ShortestFloat(k.inTangent));
      key.push_back(ShortestFloat(k.outTangent));
    }
    keys.push_back(std::move(key));
  }
  // The short form has no place for wrap modes, so it is used only when both are Clamp. If just
  // one differs, both are written.
  if (v.preWrap == WrapMode::Clamp && v.postWrap == WrapMode::Clamp) {
    out = std::move(keys);
    return;
  }
  out = ordered_json::object();
  out["keys"] = std::move(keys);
  out["pre"] = WrapName(v.preWrap);
  out["post"] = WrapName(v.postWrap);
}

// ------------------------------------------------------------------ kinds

template <class J>
void ReadInt(const FieldType& t, void* v, const J& j, LoadContext& ctx) {
  // An unsigned field takes numbers the document holds as unsigned through uint64_t, so values
  // above the int64_t maximum are not turned negative on the way. A number held as signed must be
  // at least 0 and then goes through setInt like the others.
  if (j.is_number_integer()) {
    if (t.isUnsigned) {
      if (j.is_number_unsigned()) {
        t.setUInt(v, j.template get<uint64_t>());
        return;
      }
      if (j.template get<int64_t>() < 0) ctx.Fail("expected a number of at least 0");
    }
    t.setInt(v, j.template get<int64_t>());
    return;
  }
  if (j.is_number_float()) {
    double d = j.template get<double>();
    // A number written with a fraction part is accepted when that part is zero: 3.0 is read as 3,
    // while 3.5 fails.
    if (std::floor(d) == d) {
      t.setDouble(v, d);
      return;
    }
    ctx.Fail("expected a whole number, found " + j.dump());
  }
  ctx.Fail(std::string("expected a whole number, found ") + JsonTypeName(j));
}

// The names of the enum `type`, looked up in their map once for each of the enum types read
// lately (a file names the same few again and again; an entry's place in the map never moves).
const EnumTable& EnumNamesOf(const std::type_info& type) {
  struct Seen {
    const std::type_info* type = nullptr;
    const EnumTable* table = nullptr;
  };
  // Each thread has its own slots, so the cache needs no lock.
  thread_local std::array<Seen, 32> seen{};
  // The shift leaves the top 5 of 64 bits, an index from 0 to 31, so it has to change together
  // with the array's size. Two types that share a slot push each other out, which costs another
  // lookup but never gives a wrong table, because the type's address is compared before the slot
  // is used.
  Seen& s = seen[((reinterpret_cast<uintptr_t>(&type) * 0x9E3779B97F4A7C15ull) >> 59)];
  if (s.type != &type) s = {&type, &EnumTableFor(std::type_index(type))};
  return *s.table;
}

template <class J>
void ReadEnum(const FieldType& t, void* v, const J& j, LoadContext& ctx) {
  // WriteValue writes enums as numbers, so a number is stored as it stands, without looking for it
  // among the names.
  if (j.is_number_integer()) {
    t.setInt(v, j.template get<int64_t>());
    return;
  }
  if (j.is_string()) {
    // The names compared with the document's text itself, by length first.
    const std::string_view name = TextOf(j);
    const auto& table = EnumNamesOf(*t.type);
    // The match is exact, including upper and lower case, and the first entry with the name wins.
    for (const auto& [n, value] : table.names)
      if (std::string_view(n) == name) {
        t.setInt(v, value);
        return;
      }
    ctx.Fail("unknown value '" + std::string(name) + "'");
  }
  ctx.Fail(std::string("expected a name or a number, found ") + JsonTypeName(j));
}

// The cast to GameObject is not checked at run time: when refKind is kRefGameObject, o has to be
// null or a GameObject. Other kinds leave the conversion to the field type's own setRef.
void SetObjectRef(const FieldType& t, void* v, Object* o) {
  if (t.refKind == kRefGameObject)
    *static_cast<Ref<GameObject>*>(v) = static_cast<GameObject*>(o);
  else
    t.setRef(v, o);
}

// Used when a field type has no accepts test of its own, so that ResolveReference is still given a
// function to call.
bool AcceptAny(Component*) {
  return true;
}

template <class J>
void ResolveDeferredRef(const LoadContext::Deferred& d, LoadContext& ctx) {
  // The pointers come back untyped from ReadRef's Defer call, which passes the instance for its
  // own J, so the cast of d.value matches the document type. The place is taken from d because the
  // key scopes of the original read have ended by now.
  const auto& type = *static_cast<const FieldType*>(d.type);
  Object* o = ResolveReference(*static_cast<const J*>(d.value), ctx, type.refKind,
                               type.accepts ? type.accepts : &AcceptAny, ctx.Place(d));
  SetObjectRef(type, d.target, o);
}

template <class J>
void ReadRef(const FieldType& t, void* v, const J& j, LoadContext& ctx) {
  if (j.is_null()) {
    SetObjectRef(t, v, nullptr);
    return;
  }
  // A reference names its target by "ref" or "cref": its few keys walked once.
  bool named = false;
  if (j.is_object())
    for (const auto& member : MembersOf(j))
      if (const std::string_view key = member.first; key == "ref" || key == "cref") {
        named = true;
        break;
      }
  // Only the presence of the key is checked here; its value is looked at when ResolveDeferredRef
  // runs. Until then the address v is kept, so the field must not move.
  if (!named) ctx.Fail("expected a reference such as {\"ref\": 3}");
  // Resolved once every object of the file exists, from the document itself (it outlives the
  // deferred work: see LoadContext::deferred).
  ctx.Defer(&ResolveDeferredRef<J>, v, &t, &j);
}

template <class J>
void ReadAsset(const FieldType& t, void* v, const J& j, LoadContext& ctx) {
  if (j.is_null()) {
    t.resetAsset(v);
    return;
  }
  if (!j.is_object() || !j.contains("asset") || !j["asset"].is_string())
    ctx.Fail("expected an asset reference such as {\"asset\": \"Prefabs/Bullet\"}");
  std::string path = j["asset"].template get<std::string>();
  // A '#' anywhere in the path marks a sub-asset, which comes from the context's subasset function
  // and not from loadAsset. It needs a described type, whose registry entry is passed along, and a
  // context that provides that function.
  if (path.find('#') != std::string::npos) {
    if (!t.described) ctx.Fail("'" + path + "': only data records have sub-assets");
    if (!ctx.subasset) ctx.Fail("sub-asset '" + path + "' outside a data asset");
    std::shared_ptr<void> p =
        ctx.subasset(path, Registry::instance().Find(std::type_index(*t.type)));
    if (!p) ctx.Fail("missing sub-asset '" + path + "'");
    t.setSubasset(v, path, &p);
    return;
  }
  if (!t.loadAsset(v, path))
    ctx.Fail("missing asset '" + path + "' (or not a " + AssetKindName(*t.type) + ")");
}

template <class J>
void ReadPolymorphic(const FieldType& t, void* v, const J& j, LoadContext& ctx) {
  if (j.is_null()) {
    t.own(v, nullptr);
    return;
  }
  const TypeInfo* base = RequireType(*t.type, "record");
  const TypeInfo* type = PolymorphicType(j, base, ctx);
  void* obj = type->create();
  // The field owns the new object before its contents are read, so a failure inside ReadRecord
  // does not leave it without an owner. The field gets the address of the base part, which can
  // differ from obj, while ReadRecord needs obj itself because it works with the derived type.
  t.own(v, UpcastTo(type, obj, base));
  ReadRecord(type, obj, j, ctx);
}

void WritePolymorphic(const FieldType& t, const void* v, ordered_json& out, SaveContext& ctx) {
  const std::type_info* dynamic = nullptr;
  const void* obj = t.dynamicGet(v, &dynamic);
  if (!obj) {
    out = nullptr;
    return;
  }
  const TypeInfo* type = RequireType(*dynamic, "record");
  out = ordered_json::object();
  // Set before the fields because ordered_json keeps insertion order, so the type name comes first
  // in the object.
  out["$type"] = type->name;
  WriteRecord(type, obj, out, ctx);
}

// Creates the copy with the source object's actual type, not the field's declared one, so the
// fields of a derived record are copied too. Source and copy each own a separate object.
void CopyPolymorphic(const FieldType& t, const void* s, void* d, CloneContext& ctx) {
  const std::type_info* dynamic = nullptr;
  const void* src = t.dynamicGet(s, &dynamic);
  if (!src) {
    t.own(d, nullptr);
    return;
  }
  const TypeInfo* base = RequireType(*t.type, "record");
  const TypeInfo* type = RequireType(*dynamic, "record");
  void* obj = type->create();
  CopyRecord(type, src, obj, ctx);
  t.own(d, UpcastTo(type, obj, base));
}

// Map entries by key, for writing in key order.
std::vector<std::pair<const std::string*, const void*>> Entries(const FieldType& t, const void* m) {
  // The pairs point into the map itself, so they are valid only while the map is unchanged. The
  // lambda captures nothing and reaches this vector through the context pointer.
  std::vector<std::pair<const std::string*, const void*>> out;
  t.forEach(m, &out, [](void* ctx, const std::string& key, const void* value) {
    static_cast<std::vector<std::pair<const std::string*, const void*>>*>(ctx)->emplace_back(&key,
                                                                                             value);
  });
  return out;
}

// The const_cast lets one helper serve reading, writing and copying. Callers that pass a const
// field must only read through the result.
std::vector<PersistentListener>& ListenersOf(const FieldType& t, const void* v) {
  return *static_cast<std::vector<PersistentListener>*>(t.listeners(const_cast<void*>(v)));
}

}  // namespace

// ------------------------------------------------------------------ one value

namespace {
template <class J>
void ReadValueOf(const FieldType& t, void* v, const J& j, LoadContext& ctx) {
  // The casts trust t completely: v must point at a live object of exactly the type that t
  // describes.
  switch (t.kind) {
    case FieldKind::Bool:
      if (!j.is_boolean())
        ctx.Fail(std::string("expected true or false, found ") + JsonTypeName(j));
      *static_cast<bool*>(v) = j.template get<bool>();
      return;
    case FieldKind::Int:
      ReadInt(t, v, j, ctx);
      return;
    case FieldKind::Float:
      *static_cast<float*>(v) = ReadFloat(j, ctx);
      return;
    case FieldKind::Double:
      if (!j.is_number()) ctx.Fail(std::string("expected a number, found ") + JsonTypeName(j));
      *static_cast<double*>(v) = j.template get<double>();
      return;
    case FieldKind::String:
      if (!j.is_string()) ctx.Fail(std::string("expected a text, found ") + JsonTypeName(j));
      *static_cast<std::string*>(v) = j.template get<std::string>();
      return;
    case FieldKind::Enum:
      ReadEnum(t, v, j, ctx);
      return;
    case FieldKind::Floats:
      ReadFloats(j, ctx, static_cast<float*>(v), t.count, "numbers");
      return;
    case FieldKind::Quaternion:
      ReadQuaternion(*static_cast<Quaternion*>(v), j, ctx);
      return;
    case FieldKind::Color:
      ReadColor(*static_cast<Color*>(v), j, ctx);
      return;
    case FieldKind::Bounds:
      ReadBounds(*static_cast<Bounds*>(v), j, ctx);
      return;
    case FieldKind::LayerMask:
      ReadLayerMask(*static_cast<LayerMask*>(v), j, ctx);
      return;
    case FieldKind::Curve:
      ReadCurve(*static_cast<Curve*>(v), j, ctx);
      return;
    case FieldKind::Ref:
      ReadRef(t, v, j, ctx);
      return;
    case FieldKind::AssetRef:
      ReadAsset(t, v, j, ctx);
      return;
    case FieldKind::Record:
      ReadRecord(RequireType(*t.type, "record"), v, j, ctx);
      return;
    case FieldKind::Polymorphic:
      ReadPolymorphic(t, v, j, ctx);
      return;
    case FieldKind::List:
      if (!j.is_array()) ctx.Fail(std::string("expected a list, found ") + JsonTypeName(j));
      t.resize(v, j.size());  // sized first: deferred references keep element addresses
      for (size_t i = 0; i < j.size(); ++i) {
        const IndexKey index(i);
        KeyScope k(ctx, index.view());
        ReadValueOf(*t.element, t.at(v, i), j[i], ctx);
      }
      return;
    case FieldKind::FixedList:
      // The length must match exactly, because the storage cannot grow or shrink: with a count of
      // 4, a list of three fails instead of filling the first three.
      if (!j.is_array() || j.size() != t.count)
        ctx.Fail("expected a list of " + std::to_string(t.count) + " values");
      for (size_t i = 0; i < t.count; ++i) {
        const IndexKey index(i);
        KeyScope k(ctx, index.view());
        ReadValueOf(*t.element, t.at(v, i), j[i], ctx);
      }
      return;
    case FieldKind::Optional:
      // The null is used up here and never reaches the element's reader. An optional that holds a
      // null reference is therefore written as null and reads back as empty.
      if (j.is_null()) {
        t.clear(v);
        return;
      }
      ReadValueOf(*t.element, t.emplace(v), j, ctx);
      return;
    case FieldKind::TextMap:
      if (!j.is_object()) ctx.Fail(std::string("expected an object, found ") + JsonTypeName(j));
      // Old entries go first, so the map ends up with the document's keys only. A reference inside
      // a value is deferred with the address that insert returned, so inserting later keys must
      // not move earlier values.
      t.clear(v);
      for (const auto& [key, value] : MembersOf(j)) {
        KeyScope k(ctx, key);
        // The keys of json are passed to insert as they are, while those of a JsonNode are first
        // made into a std::string.
        if constexpr (std::is_same_v<J, json>)
          ReadValueOf(*t.element, t.insert(v, key), value, ctx);
        else
          ReadValueOf(*t.element, t.insert(v, std::string(key)), value, ctx);
      }
      return;
    case FieldKind::Listeners:
      ReadListeners(ListenersOf(t, v), j, ctx);
      return;
    case FieldKind::Custom:
      if constexpr (std::is_same_v<J, json>)
        t.customRead(v, &j, ctx);
      else
        t.customReadNode(v, j, ctx);
      return;
  }
}
}  // namespace

// The two overloads are the ways into the template from outside, one for each document type.
void ReadValue(const FieldType& t, void* v, const json& j, LoadContext& ctx) {
  ReadValueOf(t, v, j, ctx);
}
void ReadValue(const FieldType& t, void* v, const JsonNode& j, LoadContext& ctx) {
  ReadValueOf(t, v, j, ctx);
}

void WriteValue(const FieldType& t, const void* v, ordered_json& out, SaveContext& ctx) {
  switch (t.kind) {
    case FieldKind::Bool:
      out = *static_cast<const bool*>(v);
      return;
    case FieldKind::Int:
      if (t.isUnsigned)
        out = t.getUInt(v);
      else
        out = t.getInt(v);
      return;
    case FieldKind::Float:
      out = ShortestFloat(*static_cast<const float*>(v));
      return;
    case FieldKind::Double:
      out = *static_cast<const double*>(v);
      return;
    case FieldKind::String:
      out = *static_cast<const std::string*>(v);
      return;
    case FieldKind::Enum:
      out = t.getInt(v);
      return;
    case FieldKind::Floats:
      out = WriteFloats(static_cast<const float*>(v), t.count);
      return;
    case FieldKind::Quaternion:
      // Written as the four raw components, not as angles, so reading back involves no conversion.
      out = WriteFloats(&static_cast<const Quaternion*>(v)->x, 4);
      return;
    case FieldKind::Color:
      out = WriteFloats(&static_cast<const Color*>(v)->r, 4);
      return;
    case FieldKind::Bounds:
      WriteBounds(*static_cast<const Bounds*>(v), out);
      return;
    case FieldKind::LayerMask:
      // Written as the bits, so the file does not depend on the layer names in the project
      // settings.
      out = static_cast<const LayerMask*>(v)->value;
      return;
    case FieldKind::Curve:
      WriteCurve(*static_cast<const Curve*>(v), out);
      return;
    case FieldKind::Ref:
      WriteReference(t.getRef(v), out, ctx);
      return;
    case FieldKind::AssetRef: {
      const std::string& path = t.assetPath(v);
      // The path is all that a file can say about an asset, so a field with an empty path is
      // written as null even if it holds one.
      if (path.empty())
        out = nullptr;
      else
        out = ordered_json{{"asset", path}};
      return;
    }
    case FieldKind::Record:
      WriteRecord(RequireType(*t.type, "record"), v, out, ctx);
      return;
    case FieldKind::Polymorphic:
      WritePolymorphic(t, v, out, ctx);
      return;
    case FieldKind::List:
    case FieldKind::FixedList: {
      out = ordered_json::array();
      size_t n = t.kind == FieldKind::List ? t.size(v) : t.count;
      for (size_t i = 0; i < n; ++i) {
        ordered_json x;
        WriteValue(*t.element, t.at(const_cast<void*>(v), i), x, ctx);
        out.push_back(std::move(x));
      }
      return;
    }
    case FieldKind::Optional:
      if (!t.has(v))
        out = nullptr;
      else
        WriteValue(*t.element, t.at(const_cast<void*>(v), 0), out, ctx);
      return;
    case FieldKind::TextMap: {
      out = ordered_json::object();
      auto entries = Entries(t, v);
      // Sorted so that equal maps give equal output whatever order forEach visits them in. The
      // order is that of std::string, so "B" comes before "a".
      std::sort(entries.begin(), entries.end(),
                [](const auto& a, const auto& b) { return *a.first < *b.first; });
      for (const auto& [key, value] : entries) WriteValue(*t.element, value, out[*key], ctx);
      return;
    }
    case FieldKind::Listeners:
      WriteListeners(ListenersOf(t, v), out, ctx);
      return;
    case FieldKind::Custom:
      t.customWrite(v, &out, ctx);
      return;
  }
}

// The kinds with a case of their own can contain references or owned objects, or have their own
// copy function; the rest are plainly assigned.
void CopyValue(const FieldType& t, const void* s, void* d, CloneContext& ctx) {
  switch (t.kind) {
    case FieldKind::Ref: {
      // A reference to an object that ctx.Map knows is redirected to its counterpart, so a clone's
      // inner links stay inside the clone. Without a counterpart the copy refers to the same
      // object as the source.
      Object* src = t.getRef(s);
      if (!src)
        SetObjectRef(t, d, nullptr);
      else if (Object* mapped = ctx.Map(src))
        SetObjectRef(t, d, mapped);
      else
        t.assign(s, d);
      return;
    }
    case FieldKind::Record:
      CopyRecord(RequireType(*t.type, "record"), s, d, ctx);
      return;
    case FieldKind::Polymorphic:
      CopyPolymorphic(t, s, d, ctx);
      return;
    case FieldKind::List: {
      size_t n = t.size(s);
      t.resize(d, n);
      for (size_t i = 0; i < n; ++i)
        CopyValue(*t.element, t.at(const_cast<void*>(s), i), t.at(d, i), ctx);
      return;
    }
    case FieldKind::FixedList:
      for (size_t i = 0; i < t.count; ++i)
        CopyValue(*t.element, t.at(const_cast<void*>(s), i), t.at(d, i), ctx);
      return;
    case FieldKind::Optional:
      if (!t.has(s)) {
        t.clear(d);
        return;
      }
      CopyValue(*t.element, t.at(const_cast<void*>(s), 0), t.emplace(d), ctx);
      return;
    case FieldKind::TextMap: {
      // The target is cleared before the source is listed, so s and d must be different maps. No
      // sorting is needed, as the order of insertion does not affect which entries result.
      t.clear(d);
      for (const auto& [key, value] : Entries(t, s))
        CopyValue(*t.element, value, t.insert(d, *key), ctx);
      return;
    }
    case FieldKind::Listeners:
      CopyListeners(ListenersOf(t, s), ListenersOf(t, d), ctx);
      return;
    case FieldKind::Custom:
      t.customCopy(s, d, ctx);
      return;
    // Asset references land here too. A new kind that can contain object references needs its own
    // case above, or its copies would still point at the source's objects.
    default:
      t.assign(s, d);
      return;
  }
}

}  // namespace detail

// ------------------------------------------------------------------ fields

void ReadField(const FieldInfo& f, void* obj, const json& j, LoadContext& ctx) {
  // Keeps the field's name in the context while the value is read, so that a failure or a deferred
  // reference can tell where it belongs.
  KeyScope k(ctx, f.name);
  detail::ReadValue(*f.type, f.in(obj), j, ctx);
}

void ReadField(const FieldInfo& f, void* obj, const JsonNode& j, LoadContext& ctx) {
  KeyScope k(ctx, f.name);
  detail::ReadValue(*f.type, f.in(obj), j, ctx);
}

// Writes the bare value into out; choosing the key it is stored under is left to the caller.
void WriteField(const FieldInfo& f, const void* obj, ordered_json& out, SaveContext& ctx) {
  detail::WriteValue(*f.type, f.in(obj), out, ctx);
}

void CopyField(const FieldInfo& f, const void* src, void* dst, CloneContext& ctx) {
  detail::CopyValue(*f.type, f.in(src), f.in(dst), ctx);
}

}  // namespace engine
