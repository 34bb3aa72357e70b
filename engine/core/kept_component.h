#pragma once
// A GetComponent<T>() of one object kept between calls: looked up again only after a component
// came to the object or left it (GameObject::componentsVersion), or the one found was marked
// for destruction. Those before it were no T or were marked already, and a mark stays, so the
// one kept is the one a look-up would find. Get is defined in engine/core/game_object.h.

#include <cstdint>

namespace engine {

class GameObject;

template <class T>
class KeptComponent {
 public:
  T* Get(const GameObject& go) const;

 private:
  mutable T* found_ = nullptr;
  mutable uint64_t version_ = ~uint64_t{0};
};

}  // namespace engine
