/*
 * Turns a C++ class into a TypeInfo entry whose fields and methods can be reached by name at run
 * time. Registry::add fills in the entry's flags, hooks and factories, then passes a TypeBuilder
 * to the describe function, which appends to the same entry. Member pointers are stored as raw
 * bytes next to a lambda that knows their real type, so one untyped table serves every class.
 * Method arguments pass through ArgTo, which converts them or refuses the call.
 */
#pragma once
// TypeBuilder<C>: what a type's describe() uses to list its fields and methods.
//
//   void WaveSpawner::describe(engine::TypeBuilder<WaveSpawner>& t) {
//     t.field("interval", &WaveSpawner::interval).method("SpawnNext", &WaveSpawner::SpawnNext);
//   }
//   ENGINE_TYPE(WaveSpawner);
//
// Describing fields needs no JSON: each field stores the constant table of its kind
// (field_type.h). Code that reads or writes data includes engine/registry/codec.h. The types
// named here must be complete: include the header of every T in a Ref<T> field and of every
// object type a method takes.

#include <cstring>
#include <string>
#include <tuple>
#include <type_traits>

#include "engine/registry/field_type.h"
#include "engine/registry/type_info.h"

namespace engine {

namespace detail {
template <class P>
bool ArgTo(const MethodArg& arg, P& out) {
  using D = std::decay_t<P>;
  // bool is also an integral type, so it must be tested first; here a float is refused, while the
  // next branch would accept one.
  if constexpr (std::is_same_v<D, bool>) {
    if (auto* b = std::get_if<bool>(&arg)) { out = *b; return true; }
    if (auto* i = std::get_if<int>(&arg)) { out = *i != 0; return true; }
    return false;
  } else if constexpr (std::is_integral_v<D> || std::is_enum_v<D>) {
    if (auto* i = std::get_if<int>(&arg)) { out = static_cast<D>(*i); return true; }
    // Truncates toward zero: 2.9 gives 2 and -2.9 gives -2.
    if (auto* f = std::get_if<float>(&arg)) { out = static_cast<D>(static_cast<int>(*f)); return true; }
    if (auto* b = std::get_if<bool>(&arg)) { out = static_cast<D>(*b ? 1 : 0); return true; }
    return false;
  } else if constexpr (std::is_floating_point_v<D>) {
    if (auto* f = std::get_if<float>(&arg)) { out = static_cast<D>(*f); return true; }
    if (auto* i = std::get_if<int>(&arg)) { out = static_cast<D>(*i); return true; }
    return false;
  } else if constexpr (std::is_same_v<D, std::string>) {
    if (auto* s = std::get_if<std::string>(&arg)) { out = *s; return true; }
    return false;
  } else if constexpr (std::is_pointer_v<D> && std::is_base_of_v<Object, std::remove_pointer_t<D>>) {
    if (auto* o = std::get_if<Object*>(&arg)) {
      out = dynamic_cast<D>(*o);
      // A null object is a valid argument; a non-null one of the wrong class casts to null and is
      // refused.
      return *o == nullptr || out != nullptr;
    }
    return false;
  } else {
    static_assert(std::is_copy_assignable_v<D>, "a payload parameter must be copyable");
    // The type must match exactly: a payload of a class derived from D is refused.
    if (auto* p = std::get_if<MethodPayload>(&arg); p && p->type && *p->type == typeid(D)) {
      out = *static_cast<const D*>(p->data);
      return true;
    }
    return false;
  }
}
}  // namespace detail

// Holds a reference to the entry, so the entry must outlive the builder. Repeated names are
// appended without a check.
template <class C>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& t) : t_(t) {}

  template <class B>
  TypeBuilder& base() {
    static_assert(std::is_base_of_v<B, C>);
    TypeInfo& b = Registry::instance().Emplace(typeid(B).name(), typeid(B));
    b.isBehaviour = std::is_base_of_v<Behaviour, B>;
    // Keeps the address of B's entry, so entries must not move once created.
    t_.base = &b;
    // Casting through C* lets the compiler adjust the address when B does not sit at the start of
    // C.
    t_.toBase = [](void* p) -> void* { return static_cast<B*>(static_cast<C*>(p)); };
    baseSet_ = true;
    return *this;
  }

  template <class F>
  TypeBuilder& field(std::string_view name, F C::*member) {
    FieldInfo f;
    f.name = std::string(name);
    f.type = &kFieldType<F>;
    static_assert(sizeof(member) <= sizeof(f.member));
    std::memcpy(f.member, &member, sizeof(member));
    // obj must be the address of the C itself, since the void* cast cannot adjust a base or
    // derived pointer.
    f.address = [](const FieldInfo& self, void* obj) -> void* {
      F C::*m;
      std::memcpy(&m, self.member, sizeof(m));
      return &(static_cast<C*>(obj)->*m);
    };
    t_.fields.push_back(std::move(f));
    return *this;
  }

  template <class R, class... A>
  TypeBuilder& method(std::string_view name, R (C::*fn)(A...)) {
    static_assert(sizeof...(A) <= 1, "methods called by name take at most one argument");
    using Fn = R (C::*)(A...);
    MethodInfo m;
    m.name = std::string(name);
    m.arity = static_cast<int>(sizeof...(A));
    m.owner = &t_;
    static_assert(sizeof(fn) <= sizeof(m.member));
    std::memcpy(m.member, &fn, sizeof(fn));
    // Returns false without calling the method when the argument does not fit; the method's own
    // result is dropped.
    m.thunk = [](const MethodInfo& info, void* obj, const MethodArg& arg) -> bool {
      Fn fn;
      std::memcpy(&fn, info.member, sizeof(fn));
      C* self = static_cast<C*>(obj);
      if constexpr (sizeof...(A) == 0) {
        if (!std::holds_alternative<std::monostate>(arg)) return false;
        (self->*fn)();
        return true;
      } else {
        using P = std::decay_t<std::tuple_element_t<0, std::tuple<A...>>>;
        // Decay turns const std::string& into std::string, so the method receives a local copy,
        // and P must be default constructible.
        P value{};
        if (!detail::ArgTo(arg, value)) return false;
        (self->*fn)(value);
        return true;
      }
    };
    t_.methods.push_back(std::move(m));
    return *this;
  }

  bool baseSet() const { return baseSet_; }

 private:
  TypeInfo& t_;
  bool baseSet_ = false;
};

template <class C>
bool Registry::add(const char* name, void (*describe)(TypeBuilder<C>&)) {
  TypeInfo& t = Emplace(name, typeid(C));
  Name(t, name);
  t.isComponent = std::is_base_of_v<Component, C>;
  t.isBehaviour = std::is_base_of_v<Behaviour, C>;
  t.hooks = detail::HooksOf<C>();
  constexpr bool kConstructible = std::is_default_constructible_v<C> && !std::is_abstract_v<C>;
  if constexpr (std::is_base_of_v<Component, C>) {
    if constexpr (kConstructible) t.createComponent = []() -> Component* { return new C(); };
    // Yields the C address that the field and method lambdas expect.
    t.fromComponent = [](Component* c) -> void* { return static_cast<C*>(c); };
  } else {
    if constexpr (kConstructible) {
      t.create = []() -> void* { return new C(); };
      // Deletes as C, so p must come from this type's create.
      t.destroy = [](void* p) { delete static_cast<C*>(p); };
    }
  }
  TypeBuilder<C> b(t);
  if (describe) describe(b);
  // Runs after describe so that an explicit base() wins. The is_same tests keep Behaviour and
  // Component from becoming their own base.
  if (!b.baseSet()) {
    if constexpr (std::is_base_of_v<Behaviour, C> && !std::is_same_v<Behaviour, C>)
      b.template base<Behaviour>();
    else if constexpr (std::is_base_of_v<Component, C> && !std::is_same_v<Component, C>)
      b.template base<Component>();
  }
  return true;
}

template <class C>
bool Registry::add(const char* name) {
  return add<C>(name, nullptr);
}

}  // namespace engine
