#pragma once
// Project settings from content/project.json: layer names and the collision matrix, tags, the
// scene list (order gives the build index), clock and screen defaults, and raw sections that
// other modules read (physics, shaders). Kept across engine resets.

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/math/layer_mask.h"

namespace engine {

class Project {
 public:
  // Throws LoadError naming the file and the place.
  static void Load(const std::filesystem::path& contentRoot);
  // Applies the loaded settings to a fresh engine: resource roots, clock, screen.
  static void Apply();
  static bool loaded();
  static void Clear();
  static const std::filesystem::path& contentRoot();

  static const std::string& LayerToName(int layer);  // "" for unnamed layers
  static int NameToLayer(std::string_view name);      // -1 when unknown
  // Layers by name or number ("8"); unknown names log an error and are skipped.
  static LayerMask GetMask(std::initializer_list<std::string_view> layers);
  // Whether contacts between the two layers are reported (symmetric).
  static bool LayersCollide(int a, int b);
  static void IgnoreLayerCollision(int a, int b, bool ignore = true);
  // The contact row of a layer: every layer it collides with.
  static LayerMask CollisionMask(int layer);
  // Moves whenever a layer's row may have changed (a load, Apply, Clear, IgnoreLayerCollision).
  static uint64_t CollisionMatrixVersion();

  static const std::vector<std::string>& tags();
  static bool HasTag(std::string_view tag);
  static const std::vector<std::string>& scenes();
  static int SceneBuildIndex(std::string_view name);  // -1 when not listed
  // The build's own part of the scene list, kept until the next Load or Clear: scenes it lists
  // after the project's (each not listed yet gets the next build index), and folders of scenes
  // it leaves out ("dev" withholds "dev/menu"), which no load reaches.
  static void AddBuildScenes(const std::vector<std::string>& names);
  static void WithholdSceneFolder(std::string_view folder);
  static bool SceneWithheld(std::string_view name);

  // A raw section ("physics", "shaders"...): a null value when absent.
  static const nlohmann::json& section(std::string_view name);
};

}  // namespace engine
