#pragma once
// Markers the level editors leave on objects: they carry what the editor showed (gizmos, tunnel
// lights, path points, light-map previews, light-probe areas) and do nothing when the game runs.
// Scenes that carry them load, keep and clone their values.

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/bounds.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"

namespace engine {
class GameObject;
}  // namespace engine

// Gizmo and editor-panel markers, without settings.
class drawgizmo : public engine::Behaviour {};
class drawgizmocar : public engine::Behaviour {};
class renderGizmo : public engine::Behaviour {};
class DrawWireSphereGizmo : public engine::Behaviour {};
class Editor_LucesTunel : public engine::Behaviour {};
class HandleGUI : public engine::Behaviour {};

// Shows the names and directions of the points tagged `TagToShowOnScene` in the editor.
class interpoints : public engine::Behaviour {
 public:
  std::string TagToShowOnScene;
  bool showname = true;
  bool showDirection = false;
  bool isyellow = false;
  bool isblue = true;
  bool isgreen = false;

  static void describe(engine::TypeBuilder<interpoints>& t);
};

// Previews a mesh's light map around a picked point in the editor.
class lightmapVisualizar : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> lightmap;
  engine::Ref<engine::GameObject> lightmapClone;
  int previewPixels = 256;
  engine::Ref<engine::GameObject> mymesh;
  engine::Vector4 lightscaleoffset;
  float radio = 20.0f;
  int precision = 10;
  engine::Color colorpick;
  engine::Color colorEditor;
  std::string result;

  static void describe(engine::TypeBuilder<lightmapVisualizar>& t);
};

// A box the editor fills with light probes: a grid of `Subdivisions` plus `RandomCount` random
// ones.
struct LightProbeArea {
  engine::Bounds ProbeVolume;
  engine::Vector3 Subdivisions{5, 5, 5};
  int RandomCount = 0;

  static void describe(engine::TypeBuilder<LightProbeArea>& t);
};

// The light-probe areas the editor generates probes in, and the object whose probe group gets
// them: its own object when created without one.
class LightProbeGenerator : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> LightProbes;
  std::vector<LightProbeArea> areas;

  void Awake() override;

  static void describe(engine::TypeBuilder<LightProbeGenerator>& t);
};
