/*
 * Passes a component's look-ups and messages to its game object, and a behaviour's enabled changes
 * and calls by name to the World. The schedule of those calls is reached through the World, keyed
 * by behaviour and method name. Routines are held by the behaviour itself, so its destructor has
 * to end them.
 */
#include "engine/core/component.h"

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/log/debug.h"
#include "engine/registry/type_builder.h"

namespace engine {

Component::~Component() = default;

// This and the forwarders below dereference gameObject_ unchecked; it starts null, so they need an
// attached component.
Transform* Component::transform() const { return gameObject_->transform(); }
const std::string& Component::name() const { return gameObject_->name(); }
const std::string& Component::tag() const { return gameObject_->tag(); }
bool Component::CompareTag(std::string_view t) const { return gameObject_->CompareTag(t); }

void Component::Message(detail::MessageReach reach, std::string_view method, const MethodArg& arg,
                        SendMessageOptions options) const {
  gameObject_->Message(reach, method, arg, options);
}

// ---------------------------------------------------------------- Behaviour

Behaviour::~Behaviour() {
  for (auto& task : routines_) {
    task->stopped = true;
    task->owner = nullptr;
    // A routine can destroy its own behaviour while it executes; freeing its frames then would
    // pull the locals from under it, so a running task is only marked.
    if (!task->running) task->DestroyFrames();
  }
}

void Behaviour::setEnabled(bool value) {
  // Setting the same value again notifies nobody.
  if (enabled_ == value) return;
  enabled_ = value;
  if (World::Exists()) World::Get().OnBehaviourEnabledChanged(this);
}

bool Behaviour::isActiveAndEnabled() const {
  return enabled_ && gameObject() && gameObject()->activeInHierarchy();
}

void Behaviour::Invoke(std::string_view method, float delay) {
  World::Get().AddInvoke(this, method, delay, 0);
}

void Behaviour::InvokeRepeating(std::string_view method, float delay, float interval) {
  // An interval of 0 means a single call to AddInvoke, so 0 or -1 here logs and runs once after
  // the delay.
  if (interval <= 0) {
    Debug::LogError("InvokeRepeating of '" + std::string(method) +
                    "' needs an interval above 0; called once instead.");
    World::Get().AddInvoke(this, method, delay, 0);
    return;
  }
  World::Get().AddInvoke(this, method, delay, interval);
}

void Behaviour::CancelInvoke(std::string_view method) {
  World::Get().CancelInvokes(this, method, false);
}
void Behaviour::CancelInvoke() { World::Get().CancelInvokes(this, {}, true); }
bool Behaviour::IsInvoking(std::string_view method) const {
  return World::Get().IsInvoking(this, method, false);
}
bool Behaviour::IsInvoking() const { return World::Get().IsInvoking(this, {}, true); }

ENGINE_TYPE_PLAIN(Component);
ENGINE_TYPE_PLAIN(Behaviour);

}  // namespace engine
