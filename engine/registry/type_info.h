#pragma once
// Runtime type information for components and data records: authored fields in declaration
// order, methods callable by name, a factory, the base type. Filled by static initialisers
// (ENGINE_TYPE in each .cpp) and never reset.

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <variant>
#include <vector>

namespace engine {

class Behaviour;
class Collider;
class Component;
struct Collision;
class Object;
struct FieldType;
template <class C>
class TypeBuilder;

// Which per-frame hooks a behaviour type overrides; the runtime only lists what is used. The
// physics only hands contacts and triggers to behaviours that override one of their callbacks,
// the camera pass OnWillRenderObject and the animator's IK pass OnAnimatorIK only to those that
// override it.
enum HookBits : uint32_t {
  kHookFixedUpdate = 1u << 0,
  kHookUpdate = 1u << 1,
  kHookLateUpdate = 1u << 2,
  kHookPhysicsMessages = 1u << 3,
  kHookWillRenderObject = 1u << 4,
  kHookAnimatorIK = 1u << 5,
  kHookContactGate = 1u << 6,  // HearsContactsNow
  // Each contact and trigger callback apart (kHookPhysicsMessages is any of them): a phase of a
  // pair is handed to a side only where one of the listeners of its object (or of its body's
  // object) overrides that phase's callback; the other listeners there run Behaviour's empty one.
  kHookTriggerEnter = 1u << 7,
  kHookTriggerStay = 1u << 8,
  kHookTriggerExit = 1u << 9,
  kHookCollisionEnter = 1u << 10,
  kHookCollisionStay = 1u << 11,
  kHookCollisionExit = 1u << 12,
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

namespace detail {
template <class T>
constexpr uint32_t HooksOf() {
  uint32_t h = 0;
  if constexpr (std::is_base_of_v<Behaviour, T>) {
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Behaviour::*)()>)
      h |= kHookFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Behaviour::*)()>) h |= kHookUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Behaviour::*)()>)
      h |= kHookLateUpdate;
    using Trigger = void (Behaviour::*)(Collider*);
    using Contact = void (Behaviour::*)(const Collision&);
    if constexpr (!std::is_same_v<decltype(&T::OnTriggerEnter), Trigger>) h |= kHookTriggerEnter;
    if constexpr (!std::is_same_v<decltype(&T::OnTriggerStay), Trigger>) h |= kHookTriggerStay;
    if constexpr (!std::is_same_v<decltype(&T::OnTriggerExit), Trigger>) h |= kHookTriggerExit;
    if constexpr (!std::is_same_v<decltype(&T::OnCollisionEnter), Contact>)
      h |= kHookCollisionEnter;
    if constexpr (!std::is_same_v<decltype(&T::OnCollisionStay), Contact>) h |= kHookCollisionStay;
    if constexpr (!std::is_same_v<decltype(&T::OnCollisionExit), Contact>) h |= kHookCollisionExit;
    if (h & (kHookTriggerEnter | kHookTriggerStay | kHookTriggerExit | kHookCollisionEnter |
             kHookCollisionStay | kHookCollisionExit))
      h |= kHookPhysicsMessages;
    if constexpr (!std::is_same_v<decltype(&T::OnWillRenderObject), void (Behaviour::*)()>)
      h |= kHookWillRenderObject;
    if constexpr (!std::is_same_v<decltype(&T::OnAnimatorIK), void (Behaviour::*)(int)>)
      h |= kHookAnimatorIK;
    if constexpr (!std::is_same_v<decltype(&T::HearsContactsNow), bool (Behaviour::*)() const>)
      h |= kHookContactGate;
  }
  return h;
}
}  // namespace detail

// One authored field: its name, its kind (read and written by engine/registry/codec.h) and
// where it lies in an object of the declaring type.
struct FieldInfo {
  std::string name;
  const FieldType* type = nullptr;
  // The field inside `obj` (an object of the declaring type).
  void* in(void* obj) const { return address(*this, obj); }
  const void* in(const void* obj) const { return address(*this, const_cast<void*>(obj)); }

  void* (*address)(const FieldInfo& self, void* obj) = nullptr;
  unsigned char member[sizeof(void*) * 2] = {};  // the member pointer, for `address`
};

struct MethodInfo {
  std::string name;
  int arity = 0;
  const class TypeInfo* owner = nullptr;  // the type that declared it
  // Converts the argument to the parameter type; false when it cannot.
  bool call(void* obj, const MethodArg& arg) const { return thunk(*this, obj, arg); }

  bool (*thunk)(const MethodInfo& self, void* obj, const MethodArg& arg) = nullptr;
  unsigned char member[sizeof(void*) * 2] = {};  // the member function pointer, for `thunk`
};

class TypeInfo {
 public:
  std::string name;
  std::type_index cppType{typeid(void)};
  const TypeInfo* base = nullptr;
  bool isComponent = false;
  // A behaviour type (derives from Behaviour): components are told apart without a cast.
  bool isBehaviour = false;
  uint32_t hooks = 0;
  std::vector<FieldInfo> fields;     // this type's own, in declaration order
  std::vector<MethodInfo> methods;   // this type's own

  // Records: a new default instance (nullptr for abstract types), and its deleter.
  void* (*create)() = nullptr;
  void (*destroy)(void*) = nullptr;
  // Components: a new default component (nullptr for abstract types) and the casts between the
  // component base and this type's own address.
  Component* (*createComponent)() = nullptr;
  void* (*fromComponent)(Component*) = nullptr;
  // The address of this type's base sub-object.
  void* (*toBase)(void*) = nullptr;

  bool IsA(const TypeInfo* other) const;
  const MethodInfo* FindMethod(std::string_view method) const;  // own, then bases
  // Calls fn(fieldInfo, pointerToDeclaringType) for every field, base fields first.
  template <class Fn>
  void ForEachField(void* obj, Fn&& fn) const {
    VisitFields(obj, &fn,
                [](void* ctx, const FieldInfo& f, void* p) { (*static_cast<Fn*>(ctx))(f, p); });
  }
  template <class Fn>
  void ForEachField(const void* obj, Fn&& fn) const {
    VisitFields(const_cast<void*>(obj), &fn, [](void* ctx, const FieldInfo& f, void* p) {
      (*static_cast<Fn*>(ctx))(f, static_cast<const void*>(p));
    });
  }
  const FieldInfo* FindField(std::string_view field, const TypeInfo** owner = nullptr) const;

 private:
  void VisitFields(void* obj, void* ctx, void (*fn)(void* ctx, const FieldInfo&, void*)) const;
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
  // Gives a type its registered name (it is found by it from now on).
  void Name(TypeInfo& type, const char* name);

 private:
  Registry();
  struct Tables;
  Tables* tables_;  // lives as long as the program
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
