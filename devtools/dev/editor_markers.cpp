/*
 * Registers the editor markers with the engine's type registry, so that scenes can hold them.
 * Markers without settings need only the plain registration, while the others pair each field's
 * name with its member in `describe`. LightProbeGenerator alone also runs code, filling in a
 * default when it wakes.
 */
#include "devtools/dev/editor_markers.h"

#include "engine/core/game_object.h"
#include "engine/registry/type_builder.h"

using namespace engine;

ENGINE_TYPE_PLAIN(drawgizmo);
ENGINE_TYPE_PLAIN(drawgizmocar);
ENGINE_TYPE_PLAIN(renderGizmo);
ENGINE_TYPE_PLAIN(DrawWireSphereGizmo);
ENGINE_TYPE_PLAIN(Editor_LucesTunel);
ENGINE_TYPE_PLAIN(HandleGUI);

void interpoints::describe(TypeBuilder<interpoints>& t) {
  t.field("TagToShowOnScene", &interpoints::TagToShowOnScene)
      .field("showname", &interpoints::showname)
      .field("showDirection", &interpoints::showDirection)
      .field("isyellow", &interpoints::isyellow)
      .field("isblue", &interpoints::isblue)
      .field("isgreen", &interpoints::isgreen);
}
ENGINE_TYPE(interpoints);

void lightmapVisualizar::describe(TypeBuilder<lightmapVisualizar>& t) {
  t.field("lightmap", &lightmapVisualizar::lightmap)
      .field("lightmapClone", &lightmapVisualizar::lightmapClone)
      .field("previewPixels", &lightmapVisualizar::previewPixels)
      .field("mymesh", &lightmapVisualizar::mymesh)
      .field("lightscaleoffset", &lightmapVisualizar::lightscaleoffset)
      .field("radio", &lightmapVisualizar::radio)
      .field("precision", &lightmapVisualizar::precision)
      .field("colorpick", &lightmapVisualizar::colorpick)
      .field("colorEditor", &lightmapVisualizar::colorEditor)
      .field("result", &lightmapVisualizar::result);
}
ENGINE_TYPE(lightmapVisualizar);

// A plain struct rather than a behaviour. It is described and registered too because
// LightProbeGenerator holds a list of them in its registered field `areas`.
void LightProbeArea::describe(TypeBuilder<LightProbeArea>& t) {
  t.field("ProbeVolume", &LightProbeArea::ProbeVolume)
      .field("Subdivisions", &LightProbeArea::Subdivisions)
      .field("RandomCount", &LightProbeArea::RandomCount);
}
ENGINE_TYPE(LightProbeArea);

void LightProbeGenerator::Awake() {
  // An object chosen in the scene is kept, and only an empty reference falls back to the marker's
  // own object.
  if (!LightProbes) LightProbes = Ref<GameObject>(gameObject());
}

void LightProbeGenerator::describe(TypeBuilder<LightProbeGenerator>& t) {
  t.field("LightProbes", &LightProbeGenerator::LightProbes)
      .field("areas", &LightProbeGenerator::areas);
}
ENGINE_TYPE(LightProbeGenerator);
