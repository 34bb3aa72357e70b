#pragma once
// Gives a renderer the baked lighting of another: the lightmap it draws on and the area of it.
// Set on a copy of a lit piece (a swapped or broken version) so it shows the same light.

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace engine {
class Renderer;
}

class CopyLightmapCoords : public engine::Behaviour {
 public:
  engine::Ref<engine::Renderer> CopyFrom;  // set on the scene object
  bool recursive = false;                  // the renderers below too, pair by pair

  // When created: from CopyFrom onto its own renderer.
  void Awake() override;

  // Lightmap index and scale-offset from `_from` onto `_to`; with `recursive` also between the
  // renderers found below each (inactive ones included, each list starting with the renderer
  // itself), as many pairs as the shorter list has. Nothing when either is missing.
  static void copylightmapcoords(const engine::Renderer* _from, engine::Renderer* _to,
                                 bool recursive);

  engine::Renderer* renderer() const { return r.get(); }

  static void describe(engine::TypeBuilder<CopyLightmapCoords>& t);

 private:
  engine::Ref<engine::Renderer> r;
};
