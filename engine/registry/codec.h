#pragma once
// Codec<F>: how one field kind is read from JSON, written as ordered JSON and cloned. Picked at
// compile time: a field type without a codec does not compile. Included by .cpp files that
// describe types (through type_builder.h), never by widely used headers.

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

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
#include "engine/registry/load_context.h"
#include "engine/registry/type_info.h"

namespace engine {

using json = nlohmann::json;
using ordered_json = nlohmann::ordered_json;

template <class F, class Enable = void>
struct Codec;  // no codec for this field type

// ------------------------------------------------------------------ helpers
namespace detail {
// The shortest decimal that reads back to the same float, stored as a double.
double ShortestFloat(float v);
const char* JsonTypeName(const json& j);
float ReadFloat(const json& j, LoadContext& ctx);
void ReadFloats(const json& j, LoadContext& ctx, float* out, size_t n, const char* what);
ordered_json WriteFloats(const float* v, size_t n);

// "template", "TextAsset"... for messages about wrong asset kinds.
std::string AssetKindName(std::type_index type);

// Enum names registered with enum_names<E>().
struct EnumTable {
  std::vector<std::pair<std::string, int>> names;
};
EnumTable& EnumTableFor(std::type_index type);
}  // namespace detail

// Registers the names an enum may be written with in data (it is written as a number).
template <class E>
void enum_names(std::initializer_list<std::pair<const char*, int>> names) {
  auto& t = detail::EnumTableFor(std::type_index(typeid(E)));
  t.names.clear();
  for (auto& [n, v] : names) t.names.emplace_back(n, v);
}

template <class T>
concept Described = requires(TypeBuilder<T>& b) { T::describe(b); };

// ------------------------------------------------------------------ scalars
template <>
struct Codec<bool> {
  static void read(bool& v, const json& j, LoadContext& ctx) {
    if (!j.is_boolean()) ctx.Fail(std::string("expected true or false, found ") + detail::JsonTypeName(j));
    v = j.get<bool>();
  }
  static void write(const bool& v, ordered_json& out, SaveContext&) { out = v; }
  static void copy(const bool& s, bool& d, CloneContext&) { d = s; }
};

template <class I>
struct Codec<I, std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool>>> {
  static void read(I& v, const json& j, LoadContext& ctx) {
    if (j.is_number_integer()) {
      if constexpr (std::is_unsigned_v<I>) {
        if (j.is_number_unsigned()) {
          v = static_cast<I>(j.get<uint64_t>());
          return;
        }
        if (j.get<int64_t>() < 0) ctx.Fail("expected a number of at least 0");
      }
      v = static_cast<I>(j.get<int64_t>());
      return;
    }
    if (j.is_number_float()) {
      double d = j.get<double>();
      if (std::floor(d) == d) {
        v = static_cast<I>(d);
        return;
      }
      ctx.Fail("expected a whole number, found " + j.dump());
    }
    ctx.Fail(std::string("expected a whole number, found ") + detail::JsonTypeName(j));
  }
  static void write(const I& v, ordered_json& out, SaveContext&) { out = v; }
  static void copy(const I& s, I& d, CloneContext&) { d = s; }
};

template <>
struct Codec<float> {
  static void read(float& v, const json& j, LoadContext& ctx) { v = detail::ReadFloat(j, ctx); }
  static void write(const float& v, ordered_json& out, SaveContext&) {
    out = detail::ShortestFloat(v);
  }
  static void copy(const float& s, float& d, CloneContext&) { d = s; }
};

template <>
struct Codec<double> {
  static void read(double& v, const json& j, LoadContext& ctx) {
    if (!j.is_number()) ctx.Fail(std::string("expected a number, found ") + detail::JsonTypeName(j));
    v = j.get<double>();
  }
  static void write(const double& v, ordered_json& out, SaveContext&) { out = v; }
  static void copy(const double& s, double& d, CloneContext&) { d = s; }
};

template <>
struct Codec<std::string> {
  static void read(std::string& v, const json& j, LoadContext& ctx) {
    if (!j.is_string()) ctx.Fail(std::string("expected a text, found ") + detail::JsonTypeName(j));
    v = j.get<std::string>();
  }
  static void write(const std::string& v, ordered_json& out, SaveContext&) { out = v; }
  static void copy(const std::string& s, std::string& d, CloneContext&) { d = s; }
};

template <class E>
struct Codec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static void read(E& v, const json& j, LoadContext& ctx) {
    if (j.is_number_integer()) {
      v = static_cast<E>(j.get<int64_t>());
      return;
    }
    if (j.is_string()) {
      const auto& t = detail::EnumTableFor(std::type_index(typeid(E)));
      for (const auto& [n, value] : t.names)
        if (n == j.get<std::string>()) {
          v = static_cast<E>(value);
          return;
        }
      ctx.Fail("unknown value '" + j.get<std::string>() + "'");
    }
    ctx.Fail(std::string("expected a name or a number, found ") + detail::JsonTypeName(j));
  }
  static void write(const E& v, ordered_json& out, SaveContext&) {
    out = static_cast<int64_t>(static_cast<std::underlying_type_t<E>>(v));
  }
  static void copy(const E& s, E& d, CloneContext&) { d = s; }
};

// ------------------------------------------------------------------ math
template <class V, size_t N>
struct FloatArrayCodec {
  static void read(V& v, const json& j, LoadContext& ctx) {
    detail::ReadFloats(j, ctx, reinterpret_cast<float*>(&v), N, "numbers");
  }
  static void write(const V& v, ordered_json& out, SaveContext&) {
    out = detail::WriteFloats(reinterpret_cast<const float*>(&v), N);
  }
  static void copy(const V& s, V& d, CloneContext&) { d = s; }
};
template <>
struct Codec<Vector2> : FloatArrayCodec<Vector2, 2> {};
template <>
struct Codec<Vector3> : FloatArrayCodec<Vector3, 3> {};
template <>
struct Codec<Vector4> : FloatArrayCodec<Vector4, 4> {};
template <>
struct Codec<Rect> : FloatArrayCodec<Rect, 4> {};

template <>
struct Codec<Quaternion> {
  // [x, y, z, w], or {"euler": [x, y, z]} in degrees.
  static void read(Quaternion& v, const json& j, LoadContext& ctx);
  static void write(const Quaternion& v, ordered_json& out, SaveContext&) {
    out = detail::WriteFloats(&v.x, 4);
  }
  static void copy(const Quaternion& s, Quaternion& d, CloneContext&) { d = s; }
};

template <>
struct Codec<Color> {
  // [r, g, b] or [r, g, b, a] in 0..1, or "#RRGGBB" / "#RRGGBBAA".
  static void read(Color& v, const json& j, LoadContext& ctx);
  static void write(const Color& v, ordered_json& out, SaveContext&) {
    out = detail::WriteFloats(&v.r, 4);
  }
  static void copy(const Color& s, Color& d, CloneContext&) { d = s; }
};

template <>
struct Codec<Bounds> {
  // {"center": [..], "size": [..]}
  static void read(Bounds& v, const json& j, LoadContext& ctx);
  static void write(const Bounds& v, ordered_json& out, SaveContext&);
  static void copy(const Bounds& s, Bounds& d, CloneContext&) { d = s; }
};

template <>
struct Codec<LayerMask> {
  // A number (the bits), or a list of layer numbers or names.
  static void read(LayerMask& v, const json& j, LoadContext& ctx);
  static void write(const LayerMask& v, ordered_json& out, SaveContext&) { out = v.value; }
  static void copy(const LayerMask& s, LayerMask& d, CloneContext&) { d = s; }
};

template <>
struct Codec<Curve> {
  // [[t, v], ...] or {"keys": [[t, v, in, out], ...], "pre": "clamp", "post": "loop"}
  static void read(Curve& v, const json& j, LoadContext& ctx);
  static void write(const Curve& v, ordered_json& out, SaveContext&);
  static void copy(const Curve& s, Curve& d, CloneContext&) { d = s; }
};

// ------------------------------------------------------------------ references
namespace detail {
// Resolves {"ref": id, "comp": "Type", "index": n} or {"cref": cid} against the file's ids.
// accept() tells whether a component is of the wanted C++ type.
Object* ResolveReference(const json& j, LoadContext& ctx, int kind,
                         const std::function<bool(Component*)>& accept,
                         const std::string& where);
void WriteReference(const Object* o, ordered_json& out, SaveContext& ctx);
enum RefKind { kRefGameObject = 0, kRefTransform = 1, kRefComponent = 2 };
}  // namespace detail

template <class T>
struct Codec<Ref<T>> {
  static constexpr int kind() {
    if constexpr (std::is_same_v<T, GameObject>) return detail::kRefGameObject;
    else if constexpr (std::is_base_of_v<Transform, T>) return detail::kRefTransform;
    else return detail::kRefComponent;
  }
  static void read(Ref<T>& v, const json& j, LoadContext& ctx) {
    if (j.is_null()) {
      v = nullptr;
      return;
    }
    if (!j.is_object() || (!j.contains("ref") && !j.contains("cref")))
      ctx.Fail("expected a reference such as {\"ref\": 3}");
    std::string where = ctx.Where();
    LoadContext* c = &ctx;
    json copy = j;
    ctx.deferred.push_back([&v, c, copy, where] {
      Object* o = detail::ResolveReference(
          copy, *c, kind(), [](Component* comp) { return dynamic_cast<T*>(comp) != nullptr; },
          where);
      if constexpr (std::is_same_v<T, GameObject>) {
        v = static_cast<GameObject*>(o);
      } else {
        v = o ? dynamic_cast<T*>(static_cast<Component*>(o)) : nullptr;
      }
    });
  }
  static void write(const Ref<T>& v, ordered_json& out, SaveContext& ctx) {
    detail::WriteReference(v.get(), out, ctx);
  }
  static void copy(const Ref<T>& s, Ref<T>& d, CloneContext& ctx) {
    T* src = s.get();
    if (!src) {
      d = nullptr;
      return;
    }
    if (Object* mapped = ctx.Map(src))
      d = static_cast<T*>(mapped);
    else
      d = s;
  }
};

template <class T>
struct Codec<AssetRef<T>> {
  static void read(AssetRef<T>& v, const json& j, LoadContext& ctx) {
    if (j.is_null()) {
      v.reset();
      return;
    }
    if (!j.is_object() || !j.contains("asset") || !j["asset"].is_string())
      ctx.Fail("expected an asset reference such as {\"asset\": \"Prefabs/Bullet\"}");
    std::string path = j["asset"].get<std::string>();
    if (path.find('#') != std::string::npos) {
      if constexpr (Described<T>) {
        if (!ctx.subasset) ctx.Fail("sub-asset '" + path + "' outside a data asset");
        std::shared_ptr<void> p = ctx.subasset(path, Registry::instance().Of<T>());
        if (!p) ctx.Fail("missing sub-asset '" + path + "'");
        v = AssetRef<T>(path, p, static_cast<T*>(p.get()));
        return;
      } else {
        ctx.Fail("'" + path + "': only data records have sub-assets");
      }
    }
    if (!v.Load(path)) ctx.Fail("missing asset '" + path + "' (or not a " + detail::AssetKindName(typeid(T)) + ")");
  }
  static void write(const AssetRef<T>& v, ordered_json& out, SaveContext&) {
    if (v.path().empty())
      out = nullptr;
    else
      out = ordered_json{{"asset", v.path()}};
  }
  static void copy(const AssetRef<T>& s, AssetRef<T>& d, CloneContext&) { d = s; }
};

// ------------------------------------------------------------------ containers
template <class T>
struct Codec<std::vector<T>> {
  static void read(std::vector<T>& v, const json& j, LoadContext& ctx) {
    if (!j.is_array()) ctx.Fail(std::string("expected a list, found ") + detail::JsonTypeName(j));
    v.clear();
    v.resize(j.size());  // sized first: deferred references keep element addresses
    for (size_t i = 0; i < j.size(); ++i) {
      KeyScope k(ctx, "[" + std::to_string(i) + "]");
      Codec<T>::read(v[i], j[i], ctx);
    }
  }
  static void write(const std::vector<T>& v, ordered_json& out, SaveContext& ctx) {
    out = ordered_json::array();
    for (const T& e : v) {
      ordered_json x;
      Codec<T>::write(e, x, ctx);
      out.push_back(std::move(x));
    }
  }
  static void copy(const std::vector<T>& s, std::vector<T>& d, CloneContext& ctx) {
    d.clear();
    d.resize(s.size());
    for (size_t i = 0; i < s.size(); ++i) Codec<T>::copy(s[i], d[i], ctx);
  }
};

template <class T, size_t N>
struct Codec<std::array<T, N>> {
  static void read(std::array<T, N>& v, const json& j, LoadContext& ctx) {
    if (!j.is_array() || j.size() != N)
      ctx.Fail("expected a list of " + std::to_string(N) + " values");
    for (size_t i = 0; i < N; ++i) {
      KeyScope k(ctx, "[" + std::to_string(i) + "]");
      Codec<T>::read(v[i], j[i], ctx);
    }
  }
  static void write(const std::array<T, N>& v, ordered_json& out, SaveContext& ctx) {
    out = ordered_json::array();
    for (const T& e : v) {
      ordered_json x;
      Codec<T>::write(e, x, ctx);
      out.push_back(std::move(x));
    }
  }
  static void copy(const std::array<T, N>& s, std::array<T, N>& d, CloneContext& ctx) {
    for (size_t i = 0; i < N; ++i) Codec<T>::copy(s[i], d[i], ctx);
  }
};

template <class T>
struct Codec<std::optional<T>> {
  static void read(std::optional<T>& v, const json& j, LoadContext& ctx) {
    if (j.is_null()) {
      v.reset();
      return;
    }
    v.emplace();
    Codec<T>::read(*v, j, ctx);
  }
  static void write(const std::optional<T>& v, ordered_json& out, SaveContext& ctx) {
    if (!v)
      out = nullptr;
    else
      Codec<T>::write(*v, out, ctx);
  }
  static void copy(const std::optional<T>& s, std::optional<T>& d, CloneContext& ctx) {
    if (!s) {
      d.reset();
      return;
    }
    d.emplace();
    Codec<T>::copy(*s, *d, ctx);
  }
};

template <class M>
struct StringMapCodec {
  using T = typename M::mapped_type;
  static void read(M& v, const json& j, LoadContext& ctx) {
    if (!j.is_object()) ctx.Fail(std::string("expected an object, found ") + detail::JsonTypeName(j));
    v.clear();
    for (auto it = j.begin(); it != j.end(); ++it) {
      KeyScope k(ctx, it.key());
      Codec<T>::read(v[it.key()], it.value(), ctx);
    }
  }
  static void write(const M& v, ordered_json& out, SaveContext& ctx) {
    out = ordered_json::object();
    std::map<std::string, const T*> sorted;
    for (const auto& [key, value] : v) sorted[key] = &value;
    for (const auto& [key, value] : sorted) Codec<T>::write(*value, out[key], ctx);
  }
  static void copy(const M& s, M& d, CloneContext& ctx) {
    d.clear();
    for (const auto& [key, value] : s) Codec<T>::copy(value, d[key], ctx);
  }
};
template <class T>
struct Codec<std::map<std::string, T>> : StringMapCodec<std::map<std::string, T>> {};
template <class T>
struct Codec<std::unordered_map<std::string, T>>
    : StringMapCodec<std::unordered_map<std::string, T>> {};

// ------------------------------------------------------------------ records
namespace detail {
void ReadRecord(const TypeInfo* type, void* obj, const json& j, LoadContext& ctx);
void WriteRecord(const TypeInfo* type, const void* obj, ordered_json& out, SaveContext& ctx);
void CopyRecord(const TypeInfo* type, const void* src, void* dst, CloneContext& ctx);
const TypeInfo* RequireType(std::type_index type, const char* what);
// The registered type named by "$type", checked to derive from `base`.
const TypeInfo* PolymorphicType(const json& j, const TypeInfo* base, LoadContext& ctx);
// The address of the `base` sub-object of an object of `type`.
void* UpcastTo(const TypeInfo* type, void* obj, const TypeInfo* base);
}  // namespace detail

template <class T>
  requires Described<T>
struct Codec<T> {
  static const TypeInfo* type() { return detail::RequireType(typeid(T), "record"); }
  static void read(T& v, const json& j, LoadContext& ctx) { detail::ReadRecord(type(), &v, j, ctx); }
  static void write(const T& v, ordered_json& out, SaveContext& ctx) {
    detail::WriteRecord(type(), &v, out, ctx);
  }
  static void copy(const T& s, T& d, CloneContext& ctx) { detail::CopyRecord(type(), &s, &d, ctx); }
};

// A polymorphic record: {"$type": "Derived", ...fields}.
template <class T>
struct Codec<std::unique_ptr<T>> {
  static void read(std::unique_ptr<T>& v, const json& j, LoadContext& ctx) {
    if (j.is_null()) {
      v.reset();
      return;
    }
    const TypeInfo* base = detail::RequireType(typeid(T), "record");
    const TypeInfo* t = detail::PolymorphicType(j, base, ctx);
    void* obj = t->create();
    v.reset(static_cast<T*>(detail::UpcastTo(t, obj, base)));
    detail::ReadRecord(t, obj, j, ctx);
  }
  static void write(const std::unique_ptr<T>& v, ordered_json& out, SaveContext& ctx) {
    if (!v) {
      out = nullptr;
      return;
    }
    const TypeInfo* t = detail::RequireType(typeid(*v), "record");
    out = ordered_json::object();
    out["$type"] = t->name;
    detail::WriteRecord(t, dynamic_cast<const void*>(v.get()), out, ctx);
  }
  static void copy(const std::unique_ptr<T>& s, std::unique_ptr<T>& d, CloneContext& ctx) {
    if (!s) {
      d.reset();
      return;
    }
    const TypeInfo* base = detail::RequireType(typeid(T), "record");
    const TypeInfo* t = detail::RequireType(typeid(*s), "record");
    void* obj = t->create();
    detail::CopyRecord(t, dynamic_cast<const void*>(s.get()), obj, ctx);
    d.reset(static_cast<T*>(detail::UpcastTo(t, obj, base)));
  }
  static_assert(std::is_polymorphic_v<T>, "polymorphic records need a virtual destructor");
};

// ------------------------------------------------------------------ events
namespace detail {
void ReadListeners(std::vector<PersistentListener>& out, const json& j, LoadContext& ctx);
void WriteListeners(const std::vector<PersistentListener>& in, ordered_json& out, SaveContext& ctx);
void CopyListeners(const std::vector<PersistentListener>& s, std::vector<PersistentListener>& d,
                   CloneContext& ctx);
}  // namespace detail

template <class... A>
struct Codec<Event<A...>> {
  static void read(Event<A...>& v, const json& j, LoadContext& ctx) {
    detail::ReadListeners(v.persistent(), j, ctx);
  }
  static void write(const Event<A...>& v, ordered_json& out, SaveContext& ctx) {
    detail::WriteListeners(v.persistent(), out, ctx);
  }
  static void copy(const Event<A...>& s, Event<A...>& d, CloneContext& ctx) {
    detail::CopyListeners(s.persistent(), d.persistent(), ctx);
  }
};

}  // namespace engine
