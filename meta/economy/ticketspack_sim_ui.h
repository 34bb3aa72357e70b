#pragma once
// ticketspack_simUI: the refill preview on a refill pack's tile. When the tile is made it shows
// the resource now over its maximum, what the pack would make of it, and the pack's line
// ("TICKETSPACK_REFILL_*_TAG" with the amount it gives).

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace engine {
class Text;
template <class T>
class TypeBuilder;
}  // namespace engine

class ticketspack_simUI : public engine::Behaviour {
 public:
  enum class _tipotickets { energy = 0, tickets = 1, eventtickets = 2 };

  _tipotickets tipotickets = _tipotickets::energy;
  engine::Ref<engine::Text> actual_value, destino_value, description;
  int incrementoMax = 1;  // carried by the layout, not read

  void Start() override;

  static void describe(engine::TypeBuilder<ticketspack_simUI>& t);
};
