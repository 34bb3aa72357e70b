/*
 * Makes one renderer sample the same baked light as another by copying its lightmap index and
 * scale-offset. Waking does this once for the component's own renderer, through a static routine
 * that other code can call without an instance.
 */
#include "combat/effects/copy_lightmap_coords.h"

#include <algorithm>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/registry/type_builder.h"
#include "engine/render/renderer.h"

void CopyLightmapCoords::Awake() {
  r = GetComponent<engine::Renderer>();
  copylightmapcoords(CopyFrom.get(), r.get(), recursive);
}

void CopyLightmapCoords::copylightmapcoords(const engine::Renderer* _from, engine::Renderer* _to,
                                            bool recursive) {
  if (!_from || !_to) return;
  _to->lightmapIndex = _from->lightmapIndex;
  _to->lightmapScaleOffset = _from->lightmapScaleOffset;
  if (!recursive) return;
  const std::vector<engine::Renderer*> from =
      _from->GetComponentsInChildren<engine::Renderer>(true);
  const std::vector<engine::Renderer*> to = _to->GetComponentsInChildren<engine::Renderer>(true);
  // Renderers are matched by list position alone, so both hierarchies need the same order. With 5
  // sources and 3 targets, the first 3 pairs are copied.
  const size_t pairs = std::min(from.size(), to.size());
  for (size_t i = 0; i < pairs; ++i) {
    to[i]->lightmapIndex = from[i]->lightmapIndex;
    to[i]->lightmapScaleOffset = from[i]->lightmapScaleOffset;
  }
}

void CopyLightmapCoords::describe(engine::TypeBuilder<CopyLightmapCoords>& t) {
  t.field("CopyFrom", &CopyLightmapCoords::CopyFrom)
      .field("recursive", &CopyLightmapCoords::recursive);
}
ENGINE_TYPE(CopyLightmapCoords);
