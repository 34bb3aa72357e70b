#pragma once
// Counts of changes to game objects' components (and their objects' layers): a system that keeps
// what it read off many objects' components tells in one compare that none of them changed.

#include <cstdint>

namespace engine {

namespace detail {
inline uint64_t g_componentChanges = 0;
inline uint64_t g_listenerArrivals = 0;
// GameObject::LayerChanges(), read inline (the physics world's queries ask it twice a ray).
inline uint64_t g_layerChanges = 0;
}  // namespace detail

// Moves whenever any game object's components version moves (a component added to an object or
// removed from it).
inline uint64_t ComponentChanges() {
  return detail::g_componentChanges;
}

// A count that moves whenever a component that may hear contacts or triggers comes to an object
// (a behaviour that overrides one of their callbacks, or one of a type the registry does not
// know): unchanged since a caller last looked means no collider can have become heard through
// a listener of its own object's or of its body's.
inline uint64_t ListenerArrivals() {
  return detail::g_listenerArrivals;
}

}  // namespace engine
