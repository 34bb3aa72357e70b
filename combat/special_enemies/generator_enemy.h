#pragma once
// A power generator that stands in a mission as a custom enemy. It has no behaviour of its own:
// it only answers its bridge's callbacks. When it is shown or activated it stands on its anchor
// (the first point of its path); each hit flashes its casing and updates its health panel; its
// death blows it up, hides the intact casing and leaves the wreck.

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace engine {
class GameObject;
class Renderer;
class Transform;
struct Vector3;
}  // namespace engine

class CanvasEnemy;
class CustomEnemy;

class GeneratorEnemy : public engine::Behaviour {
 public:
  static constexpr float kFlashSeconds = 0.1f;  // a hit's glow lasts this long
  static constexpr float kFlashPeak = 2;        // "_MultiplierDamage" of a hit flash
  static constexpr const char* kExplosion = "Prefabs/splatters/explosionFX";

  engine::Ref<CanvasEnemy> panel;          // its health panel, optional
  engine::Ref<engine::Renderer> casing;    // glows on each hit, optional
  engine::Ref<engine::GameObject> intact;  // hidden at death, optional
  engine::Ref<engine::GameObject> wreck;   // shown at death, optional

  // Hooks its callbacks into the bridge on the same object.
  void Awake() override;
  // The hit flash is over.
  void EndFlash();

  static void describe(engine::TypeBuilder<GeneratorEnemy>& t);

 private:
  void StandOnAnchor();
  void OnHit(engine::Transform* part, float damage, const engine::Vector3& direction,
             const engine::Vector3& point);
  void OnDeath();
  void SetGlow(float value);

  engine::Ref<CustomEnemy> bridge_;
};
