#pragma once
// The impact marks: which mark belongs to which surface (a bullet hole in concrete, glass, wood,
// metal, sand, snow or water, the mech glass hole, or a blood splatter on a body). A static
// provider: each mark is a template under "Prefabs/splatters/", loaded on its first request and
// kept until the engine resets. A load that fails leaves the slot empty and is tried again
// at the next request.

#include <memory>
#include <string_view>

namespace engine {
class GameObject;
struct Quaternion;
class Template;
class Transform;
struct Vector3;
}  // namespace engine

class BulletHoles {
 public:
  enum class Superficie : int {
    concrete = 0,
    glass = 1,
    wood = 2,
    metal = 3,
    arena = 4,
    snow = 5,
    water = 6,
    glass_mech = 7,
  };

  // The hole for a surface tag; concrete for an unknown or empty tag (tags compare exactly).
  static std::shared_ptr<engine::Template> createdbulletHole(std::string_view tag);
  // The mark for the layer of a hit object and its tag: blood on the enemy layer 8 (metal or
  // radiation blood by tag), glass on 11, full-detail concrete on 14, metal on 17, else by tag.
  static std::shared_ptr<engine::Template> GetSplat(int layer, std::string_view tag);
  // Creates the hole of a surface kind (any other value: concrete) at a point and rotation, as a
  // child of `parent` keeping its world pose when one is given. Null when the template is missing.
  static engine::GameObject* createdbulletHole(const engine::Vector3& puntoImpacto,
                                               const engine::Quaternion& anguloParticulas,
                                               int tiposuperficie,
                                               engine::Transform* parentoobj = nullptr);

  // Empties every slot, so the next requests load again (for tests of the graphics level).
  static void ClearCache();
};
