#pragma once
// A count that moves whenever any game object's components version moves (a component added to
// an object or removed from it): a system that keeps what it read off many objects' components
// tells in one compare that none of them changed.

#include <cstdint>

namespace engine {

namespace detail {
inline uint64_t g_componentChanges = 0;
}  // namespace detail

inline uint64_t ComponentChanges() {
  return detail::g_componentChanges;
}

}  // namespace engine
