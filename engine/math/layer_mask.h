#pragma once
// A set of the 32 layers, one bit per layer. Layer names live in the project settings.

#include <cstdint>
#include <initializer_list>

namespace engine {

struct LayerMask {
  uint32_t value = 0;

  constexpr LayerMask() = default;
  explicit constexpr LayerMask(uint32_t bits) : value(bits) {}
  constexpr operator uint32_t() const { return value; }

  // False for layers outside 0..31.
  constexpr bool Contains(int layer) const {
    return layer >= 0 && layer < 32 && (value >> layer) & 1u;
  }
  // Layers outside 0..31 are ignored.
  static constexpr LayerMask FromLayers(std::initializer_list<int> layers) {
    uint32_t bits = 0;
    for (int l : layers) {
      if (l >= 0 && l < 32) bits |= 1u << l;
    }
    return LayerMask(bits);
  }
  static constexpr LayerMask Everything() { return LayerMask(0xFFFFFFFFu); }
  static constexpr LayerMask Nothing() { return LayerMask(0u); }

  constexpr LayerMask with(int layer) const {
    return (layer >= 0 && layer < 32) ? LayerMask(value | (1u << layer)) : *this;
  }
  constexpr LayerMask without(int layer) const {
    return (layer >= 0 && layer < 32) ? LayerMask(value & ~(1u << layer)) : *this;
  }
};

}  // namespace engine
