#pragma once
// Component: something attached to a game object. Behaviour adds the enabled flag, the
// lifecycle hooks, routines and calls scheduled by name.

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/object.h"
#include "engine/registry/type_info.h"

namespace engine {

class GameObject;
class Transform;

// Whether a message by name that no component takes is an error (logged with the object and
// the name) or fine.
enum class SendMessageOptions { RequireReceiver, DontRequireReceiver };

namespace detail {
// Where a message by name goes from its object.
enum class MessageReach { Object, Upwards, Broadcast };

// The argument of a message: plain values as themselves, game objects and components as
// objects, any other type as a payload by address (valid for the call). Options given in
// place of the argument stand for none.
template <class A>
MethodArg MessageArg(const A& value) {
  if constexpr (std::is_same_v<A, MethodArg>)
    return value;
  else if constexpr (std::is_same_v<A, SendMessageOptions>)
    return MethodArg{};
  else if constexpr (std::is_same_v<A, bool>)
    return MethodArg{value};
  else if constexpr (std::is_integral_v<A> || std::is_enum_v<A>)
    return MethodArg{static_cast<int>(value)};
  else if constexpr (std::is_floating_point_v<A>)
    return MethodArg{static_cast<float>(value)};
  else if constexpr (std::is_convertible_v<const A&, std::string_view>)
    return MethodArg{std::string(std::string_view(value))};
  else if constexpr (std::is_pointer_v<A> &&
                     std::is_base_of_v<Object, std::remove_cv_t<std::remove_pointer_t<A>>>)
    return MethodArg{
        static_cast<Object*>(const_cast<std::remove_cv_t<std::remove_pointer_t<A>>*>(value))};
  else
    return MethodArg{MethodPayload{&typeid(A), &value}};
}

// The options of a message: given alone in place of the argument, or after it.
template <class A>
SendMessageOptions MessageOptions(const A& value, SendMessageOptions options) {
  if constexpr (std::is_same_v<A, SendMessageOptions>)
    return value;
  else
    return options;
}

// Messages by name, sent alike from a game object and from its components: T delivers them
// through its Message.
template <class T>
class MessageSender {
 public:
  template <class A = MethodArg>
  void SendMessage(std::string_view method, const A& value = {},
                   SendMessageOptions options = SendMessageOptions::DontRequireReceiver) const {
    self().Message(MessageReach::Object, method, MessageArg(value), MessageOptions(value, options));
  }
  template <class A = MethodArg>
  void SendMessageUpwards(
      std::string_view method, const A& value = {},
      SendMessageOptions options = SendMessageOptions::DontRequireReceiver) const {
    self().Message(MessageReach::Upwards, method, MessageArg(value),
                   MessageOptions(value, options));
  }
  template <class A = MethodArg>
  void BroadcastMessage(
      std::string_view method, const A& value = {},
      SendMessageOptions options = SendMessageOptions::DontRequireReceiver) const {
    self().Message(MessageReach::Broadcast, method, MessageArg(value),
                   MessageOptions(value, options));
  }

 private:
  const T& self() const { return static_cast<const T&>(*this); }
};
}  // namespace detail

// A component sends messages by name as GameObject's, from its object.
class Component : public Object, public detail::MessageSender<Component> {
 public:
  ~Component() override;

  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const;
  const TypeInfo* typeInfo() const { return type_; }
  const std::string& name() const;
  const std::string& tag() const;
  bool CompareTag(std::string_view tag) const;

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInParent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponents() const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

 protected:
  Component() = default;

 private:
  friend class GameObject;
  friend class World;
  friend class detail::MessageSender<Component>;
  void Message(detail::MessageReach reach, std::string_view method, const MethodArg& arg,
               SendMessageOptions options) const;
  GameObject* gameObject_ = nullptr;
  const TypeInfo* type_ = nullptr;
  uint64_t indexSeq_ = 0;  // attach number in the world's look-up index; 0: not indexed
  uint32_t indexBucket_ = 0;
};

}  // namespace engine
