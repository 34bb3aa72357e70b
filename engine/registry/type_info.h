#pragma once
// Runtime type information for components and data records: authored fields in declaration
// order, methods callable by name, a factory, the base type. Filled by static initialisers
// (ENGINE_TYPE in each .cpp) and never reset.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class Component;
class Object;
struct LoadContext;
struct SaveContext;
struct CloneContext;
template <class C>
class TypeBuilder;

// Which per-frame hooks a behaviour type overrides; the runtime only lists what is used.
enum HookBits : uint32_t {
  kHookFixedUpdate = 1u << 0,
  kHookUpdate = 1u << 1,
  kHookLateUpdate = 1u << 2,
};

// A value of any other type passed by address to a call by name (a message with a struct or a
// vector): a method whose parameter has exactly that type takes it; the value must outlive the
// call.
struct MethodPayload {
  const std::type_info* type = nullptr;
  const void* data = nullptr;
};

// The argument of a call by name: none, one plain value, or a payload of another type.
using MethodArg =
    std::variant<std::monostate, bool, int, float, std::string, Object*, MethodPayload>;

struct FieldInfo {
  std::string name;
  std::function<void(void* obj, const nlohmann::json& value, LoadContext& ctx)> read;
  std::function<void(const void* obj, nlohmann::ordered_json& out, SaveContext& ctx)> write;
  std::function<void(const void* src, void* dst, CloneContext& ctx)> copy;
};

struct MethodInfo {
  std::string name;
  int arity = 0;
  const class TypeInfo* owner = nullptr;  // the type that declared it
  // Converts the argument to the parameter type; false when it cannot.
  std::function<bool(void* obj, const MethodArg& arg)> call;
};

class TypeInfo {
 public:
  std::string name;
  std::type_index cppType{typeid(void)};
  const TypeInfo* base = nullptr;
  bool isComponent = false;
  uint32_t hooks = 0;
  std::vector<FieldInfo> fields;     // this type's own, in declaration order
  std::vector<MethodInfo> methods;   // this type's own

  // Records: a new default instance (nullptr for abstract types), and its deleter.
  std::function<void*()> create;
  std::function<void(void*)> destroy;
  // Components: a new default component (nullptr for abstract types) and the casts between the
  // component base and this type's own address.
  std::function<Component*()> createComponent;
  std::function<void*(Component*)> fromComponent;
  // The address of this type's base sub-object.
  std::function<void*(void*)> toBase;

  bool IsA(const TypeInfo* other) const;
  const MethodInfo* FindMethod(std::string_view method) const;  // own, then bases
  // Calls fn(fieldInfo, pointerToDeclaringType) for every field, base fields first.
  void ForEachField(void* obj, const std::function<void(const FieldInfo&, void*)>& fn) const;
  void ForEachField(const void* obj,
                    const std::function<void(const FieldInfo&, const void*)>& fn) const;
  const FieldInfo* FindField(std::string_view field, const TypeInfo** owner = nullptr) const;
};

class Registry {
 public:
  static Registry& instance();

  template <class C>
  bool add(const char* name, void (*describe)(TypeBuilder<C>&));
  template <class C>
  bool add(const char* name);

  const TypeInfo* Find(std::string_view name) const;
  const TypeInfo* Find(std::type_index type) const;
  template <class T>
  const TypeInfo* Of() const { return Find(std::type_index(typeid(T))); }
  // Every registered type deriving from (or equal to) base, in registration order.
  std::vector<const TypeInfo*> DerivedFrom(const TypeInfo* base) const;

  // Calls `method` by name on obj (of the given type). Unknown names and wrong arity log an
  // error and return false.
  static bool Call(const TypeInfo* type, void* obj, std::string_view method,
                   const MethodArg& arg = {});
  static bool HasMethod(const TypeInfo* type, std::string_view method);

  TypeInfo& Emplace(std::string_view name, std::type_index type);

 private:
  std::vector<std::unique_ptr<TypeInfo>> types_;
  std::unordered_map<std::string, TypeInfo*> byName_;
  std::unordered_map<std::type_index, TypeInfo*> byType_;
};

}  // namespace engine

#define ENGINE_TYPE_CONCAT2(a, b) a##b
#define ENGINE_TYPE_CONCAT(a, b) ENGINE_TYPE_CONCAT2(a, b)
// Registers a type with its describe function; put it in the type's .cpp after including
// "engine/registry/type_builder.h".
#define ENGINE_TYPE(C)                                                        \
  [[maybe_unused]] static const bool ENGINE_TYPE_CONCAT(C, _registered_) = \
      ::engine::Registry::instance().add<C>(#C, &C::describe)
// Registers a type that has no fields or methods of its own.
#define ENGINE_TYPE_PLAIN(C)                                                  \
  [[maybe_unused]] static const bool ENGINE_TYPE_CONCAT(C, _registered_) = \
      ::engine::Registry::instance().add<C>(#C)
