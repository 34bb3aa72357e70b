#pragma once
// FieldType: how the registry reaches into one kind of field without knowing its C++ type. A
// describe() call makes one constant table per field type (kFieldType<F>): its kind and the few
// typed operations the kind needs (assign, element access, reference casts...). Reading and
// writing data (JSON) is done once for every kind in engine/registry/codec.cpp, so describing
// fields pulls no JSON into the component's file.
//
// Kinds: bool, integers, float, double, std::string, enums (names from enum_names<E>), the math
// types, LayerMask, Curve, Ref<T> and InterfaceRef<I> (any component that implements I),
// AssetRef<T>, described records, std::unique_ptr<Record> (polymorphic, "$type"), lists
// (std::vector), fixed lists (std::array), std::optional, maps keyed by text (std::map /
// std::unordered_map), Event<...> (persistent listeners), and field kinds of a type's own:
// specialise FieldCodec<F> (see codec.h) in the .cpp that describes it.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/object.h"

namespace engine {

class Object;
class Component;
class GameObject;
class Transform;
class TypeInfo;
class JsonNode;
struct LoadContext;
struct SaveContext;
struct CloneContext;
struct Vector2;
struct Vector3;
struct Vector4;
struct Rect;
struct Quaternion;
struct Color;
struct Bounds;
struct LayerMask;
class Curve;
template <class T>
class Ref;
template <class I>
class InterfaceRef;
template <class T>
class AssetRef;
template <class... A>
class Event;
template <class C>
class TypeBuilder;

// A field kind of a type's own, read and written by hand: specialise with static
//   void read(F&, const json&, LoadContext&);
//   void read(F&, const JsonNode&, LoadContext&);  // the same of the engine's documents
// (one template of the value's type serves both: the readers of codec.h take either)
//   void write(const F&, ordered_json&, SaveContext&);
//   void copy(const F&, F&, CloneContext&);
// before the describe() that lists such a field.
template <class F>
struct FieldCodec;

template <class T>
concept Described = requires(TypeBuilder<T>& b) {
  T::describe(b);
};

enum class FieldKind : uint8_t {
  Bool,
  Int,
  Float,
  Double,
  String,
  Enum,
  Floats,  // Vector2, Vector3, Vector4, Rect: `count` floats
  Quaternion,
  Color,
  Bounds,
  LayerMask,
  Curve,
  Ref,
  AssetRef,
  Record,
  Polymorphic,
  List,
  FixedList,
  Optional,
  TextMap,
  Listeners,
  Custom,
};

enum RefKind { kRefGameObject = 0, kRefTransform = 1, kRefComponent = 2 };

struct FieldType {
  FieldKind kind = FieldKind::Bool;
  size_t count = 0;         // Floats: number of floats; FixedList: number of elements
  bool isUnsigned = false;  // Int
  bool described = false;   // AssetRef: the target is a record (sub-assets allowed)
  int refKind = kRefGameObject;
  // Enum: the enum; Ref, AssetRef: the target; Record: the record; Polymorphic: the base.
  const std::type_info* type = nullptr;
  const FieldType* element = nullptr;  // containers

  // A plain copy of a whole value.
  void (*assign)(const void* src, void* dst) = nullptr;
  // Int, Enum (the underlying value).
  int64_t (*getInt)(const void* f) = nullptr;
  uint64_t (*getUInt)(const void* f) = nullptr;
  void (*setInt)(void* f, int64_t v) = nullptr;
  void (*setUInt)(void* f, uint64_t v) = nullptr;
  void (*setDouble)(void* f, double v) = nullptr;
  // Ref: whether a component is a T, set the target (components and transforms), read it.
  bool (*accepts)(Component* c) = nullptr;
  void (*setRef)(void* f, Object* o) = nullptr;
  Object* (*getRef)(const void* f) = nullptr;
  // AssetRef: load by path, hold a sub-asset (`holder` is a const std::shared_ptr<void>*).
  bool (*loadAsset)(void* f, std::string_view path) = nullptr;
  void (*setSubasset)(void* f, std::string_view path, const void* holder) = nullptr;
  const std::string& (*assetPath)(const void* f) = nullptr;
  void (*resetAsset)(void* f) = nullptr;
  // List, FixedList, TextMap, Optional.
  size_t (*size)(const void* f) = nullptr;
  void (*resize)(void* f, size_t n) = nullptr;  // List: cleared, then n default elements
  void* (*at)(void* f, size_t i) = nullptr;
  void (*clear)(void* f) = nullptr;                            // TextMap, Optional
  void* (*insert)(void* f, const std::string& key) = nullptr;  // TextMap: the value at key
  void (*forEach)(const void* f, void* ctx,
                  void (*fn)(void* ctx, const std::string& key, const void* value)) = nullptr;
  bool (*has)(const void* f) = nullptr;  // Optional
  void* (*emplace)(void* f) = nullptr;   // Optional: a new default value
  // Polymorphic: the most derived object and its type; take ownership of `base` (a T*).
  const void* (*dynamicGet)(const void* f, const std::type_info** type) = nullptr;
  void (*own)(void* f, void* base) = nullptr;
  // Listeners: the std::vector<PersistentListener> of an Event.
  void* (*listeners)(void* f) = nullptr;
  // Custom: FieldCodec<F>'s functions (`json` is the nlohmann value).
  void (*customRead)(void* f, const void* json, LoadContext& ctx) = nullptr;
  void (*customReadNode)(void* f, const JsonNode& j, LoadContext& ctx) = nullptr;
  void (*customWrite)(const void* f, void* json, SaveContext& ctx) = nullptr;
  void (*customCopy)(const void* src, void* dst, CloneContext& ctx) = nullptr;
};

namespace detail {

// Enum names registered with enum_names<E>().
void SetEnumNames(const std::type_info& type,
                  std::initializer_list<std::pair<const char*, int>> names);

template <class F>
void Assign(const void* s, void* d) {
  *static_cast<F*>(d) = *static_cast<const F*>(s);
}

template <class F>
concept HasFieldCodec = requires {
  sizeof(FieldCodec<F>);
};
template <class F>
concept ListLike = !std::is_same_v<F, std::string> && requires(F & v, const F& cv, size_t n) {
  typename F::value_type;
  typename F::allocator_type;
  v.resize(n);
  v[n];
  cv.size();
  v.clear();
};
template <class F>
concept FixedListLike = requires(F& v, size_t n) {
  typename F::value_type;
  v[n];
  std::tuple_size<F>::value;
};
template <class F>
concept TextMapLike = requires(F& v, const std::string& k) {
  typename F::key_type;
  typename F::mapped_type;
  v[k];
  v.clear();
}
&&std::is_same_v<typename F::key_type, std::string>;
template <class F>
concept OptionalLike = requires(F& v, const F& cv) {
  typename F::value_type;
  cv.has_value();
  v.emplace();
  v.reset();
  *v;
};
template <class F>
concept OwnerLike = requires(F& v) {
  typename F::element_type;
  typename F::deleter_type;
  v.get();
  v.release();
};

template <class P>
struct CodecSignature;
template <class A, class B, class C>
struct CodecSignature<void (*)(A, B, C)> {
  using Second = std::remove_cvref_t<B>;
};

template <class T>
struct RefTarget {};
template <class T>
struct RefTarget<Ref<T>> {
  using type = T;
};
template <class I>
struct RefTarget<InterfaceRef<I>> {
  using type = I;
};
template <class T>
struct AssetTarget {};
template <class T>
struct AssetTarget<AssetRef<T>> {
  using type = T;
};
template <class T>
struct IsEvent : std::false_type {};
template <class... A>
struct IsEvent<Event<A...>> : std::true_type {};

template <class F>
constexpr FieldType MakeFieldType();

}  // namespace detail

// The table of field type F (a constant: no start-up order to care about).
template <class F>
inline constexpr FieldType kFieldType = detail::MakeFieldType<F>();

// Registers the names an enum may be written with in data (it is written as a number).
template <class E>
void enum_names(std::initializer_list<std::pair<const char*, int>> names) {
  static_assert(std::is_enum_v<E>);
  detail::SetEnumNames(typeid(E), names);
}

namespace detail {

template <class F>
constexpr FieldType MakeFieldType() {
  FieldType t;
  if constexpr (HasFieldCodec<F>) {
    using C = FieldCodec<F>;
    t.kind = FieldKind::Custom;
    t.customRead = [](void* f, const void* j, LoadContext& ctx) {
      C::read(*static_cast<F*>(f), *static_cast<const nlohmann::json*>(j), ctx);
    };
    t.customReadNode = [](void* f, const JsonNode& j, LoadContext& ctx) {
      C::read(*static_cast<F*>(f), j, ctx);
    };
    t.customWrite = [](const void* f, void* j, SaveContext& ctx) {
      using J = typename CodecSignature<decltype(&C::write)>::Second;
      C::write(*static_cast<const F*>(f), *static_cast<J*>(j), ctx);
    };
    t.customCopy = [](const void* s, void* d, CloneContext& ctx) {
      C::copy(*static_cast<const F*>(s), *static_cast<F*>(d), ctx);
    };
  } else if constexpr (std::is_same_v<F, bool>) {
    t.kind = FieldKind::Bool;
    t.assign = &Assign<F>;
  } else if constexpr (std::is_integral_v<F>) {
    t.kind = FieldKind::Int;
    t.isUnsigned = std::is_unsigned_v<F>;
    t.assign = &Assign<F>;
    t.getInt = [](const void* f) { return static_cast<int64_t>(*static_cast<const F*>(f)); };
    t.getUInt = [](const void* f) { return static_cast<uint64_t>(*static_cast<const F*>(f)); };
    t.setInt = [](void* f, int64_t v) { *static_cast<F*>(f) = static_cast<F>(v); };
    t.setUInt = [](void* f, uint64_t v) { *static_cast<F*>(f) = static_cast<F>(v); };
    t.setDouble = [](void* f, double v) { *static_cast<F*>(f) = static_cast<F>(v); };
  } else if constexpr (std::is_same_v<F, float>) {
    t.kind = FieldKind::Float;
    t.assign = &Assign<F>;
  } else if constexpr (std::is_same_v<F, double>) {
    t.kind = FieldKind::Double;
    t.assign = &Assign<F>;
  } else if constexpr (std::is_same_v<F, std::string>) {
    t.kind = FieldKind::String;
    t.assign = &Assign<F>;
  } else if constexpr (std::is_enum_v<F>) {
    using U = std::underlying_type_t<F>;
    t.kind = FieldKind::Enum;
    t.type = &typeid(F);
    t.assign = &Assign<F>;
    t.getInt = [](const void* f) {
      return static_cast<int64_t>(static_cast<U>(*static_cast<const F*>(f)));
    };
    t.setInt = [](void* f, int64_t v) { *static_cast<F*>(f) = static_cast<F>(v); };
  } else if constexpr (std::is_same_v<F, Vector2> || std::is_same_v<F, Vector3> ||
                       std::is_same_v<F, Vector4> || std::is_same_v<F, Rect>) {
    static_assert(sizeof(F) % sizeof(float) == 0);
    t.kind = FieldKind::Floats;
    t.count = sizeof(F) / sizeof(float);
    t.assign = &Assign<F>;
  } else if constexpr (std::is_same_v<F, Quaternion>) {
    t.kind = FieldKind::Quaternion;
    t.assign = &Assign<F>;
  } else if constexpr (std::is_same_v<F, Color>) {
    t.kind = FieldKind::Color;
    t.assign = &Assign<F>;
  } else if constexpr (std::is_same_v<F, Bounds>) {
    t.kind = FieldKind::Bounds;
    t.assign = &Assign<F>;
  } else if constexpr (std::is_same_v<F, LayerMask>) {
    t.kind = FieldKind::LayerMask;
    t.assign = &Assign<F>;
  } else if constexpr (std::is_same_v<F, Curve>) {
    t.kind = FieldKind::Curve;
    t.assign = &Assign<F>;
  } else if constexpr (requires { typename RefTarget<F>::type; }) {
    using T = typename RefTarget<F>::type;
    t.kind = FieldKind::Ref;
    t.type = &typeid(T);
    t.assign = &Assign<F>;
    t.getRef = [](const void* f) {
      return ObjectTable::Resolve(static_cast<const F*>(f)->handle());
    };
    if constexpr (std::is_same_v<T, GameObject>) {
      t.refKind = kRefGameObject;
    } else {
      t.refKind = std::is_base_of_v<Transform, T> ? kRefTransform : kRefComponent;
      t.accepts = [](Component* c) { return dynamic_cast<T*>(c) != nullptr; };
      t.setRef = [](void* f, Object* o) { *static_cast<F*>(f) = dynamic_cast<T*>(o); };
    }
  } else if constexpr (requires { typename AssetTarget<F>::type; }) {
    using T = typename AssetTarget<F>::type;
    t.kind = FieldKind::AssetRef;
    t.type = &typeid(T);
    t.described = Described<T>;
    t.assign = &Assign<F>;
    t.loadAsset = [](void* f, std::string_view path) { return static_cast<F*>(f)->Load(path); };
    t.setSubasset = [](void* f, std::string_view path, const void* holder) {
      using H = std::remove_cvref_t<decltype(std::declval<const F&>().holder())>;
      const H& p = *static_cast<const H*>(holder);
      *static_cast<F*>(f) = F(std::string(path), p, static_cast<T*>(p.get()));
    };
    t.assetPath = [](const void* f) -> const std::string& {
      return static_cast<const F*>(f)->path();
    };
    t.resetAsset = [](void* f) { static_cast<F*>(f)->reset(); };
  } else if constexpr (IsEvent<F>::value) {
    t.kind = FieldKind::Listeners;
    t.listeners = [](void* f) -> void* { return &static_cast<F*>(f)->persistent(); };
  } else if constexpr (Described<F>) {
    t.kind = FieldKind::Record;
    t.type = &typeid(F);
  } else if constexpr (OwnerLike<F>) {
    using T = typename F::element_type;
    static_assert(std::is_polymorphic_v<T>, "polymorphic records need a virtual destructor");
    t.kind = FieldKind::Polymorphic;
    t.type = &typeid(T);
    t.dynamicGet = [](const void* f, const std::type_info** type) -> const void* {
      const T* p = static_cast<const F*>(f)->get();
      if (!p) return nullptr;
      *type = &typeid(*p);
      return dynamic_cast<const void*>(p);
    };
    t.own = [](void* f, void* base) { static_cast<F*>(f)->reset(static_cast<T*>(base)); };
  } else if constexpr (TextMapLike<F>) {
    using T = typename F::mapped_type;
    t.kind = FieldKind::TextMap;
    t.element = &kFieldType<T>;
    t.clear = [](void* f) { static_cast<F*>(f)->clear(); };
    t.insert = [](void* f, const std::string& key) -> void* { return &(*static_cast<F*>(f))[key]; };
    t.forEach = [](const void* f, void* ctx, void (*fn)(void*, const std::string&, const void*)) {
      for (const auto& [key, value] : *static_cast<const F*>(f)) fn(ctx, key, &value);
    };
  } else if constexpr (ListLike<F>) {
    using T = typename F::value_type;
    static_assert(!std::is_same_v<T, bool>, "a list of true/false values is not a field kind");
    t.kind = FieldKind::List;
    t.element = &kFieldType<T>;
    t.size = [](const void* f) { return static_cast<size_t>(static_cast<const F*>(f)->size()); };
    t.resize = [](void* f, size_t n) {
      F& v = *static_cast<F*>(f);
      v.clear();
      v.resize(n);
    };
    t.at = [](void* f, size_t i) -> void* { return &(*static_cast<F*>(f))[i]; };
  } else if constexpr (FixedListLike<F>) {
    using T = typename F::value_type;
    t.kind = FieldKind::FixedList;
    t.count = std::tuple_size<F>::value;
    t.element = &kFieldType<T>;
    t.at = [](void* f, size_t i) -> void* { return &(*static_cast<F*>(f))[i]; };
  } else if constexpr (OptionalLike<F>) {
    using T = typename F::value_type;
    t.kind = FieldKind::Optional;
    t.element = &kFieldType<T>;
    t.has = [](const void* f) { return static_cast<const F*>(f)->has_value(); };
    t.clear = [](void* f) { static_cast<F*>(f)->reset(); };
    t.emplace = [](void* f) -> void* { return &static_cast<F*>(f)->emplace(); };
    t.at = [](void* f, size_t) -> void* { return &**static_cast<F*>(f); };
  } else {
    static_assert(sizeof(F) == 0,
                  "no field kind for this type: use a supported kind, describe it as a record, "
                  "or specialise FieldCodec<F>");
  }
  return t;
}

}  // namespace detail

}  // namespace engine
