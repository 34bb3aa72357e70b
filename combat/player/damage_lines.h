#pragma once
// The direction-of-damage indicator of the player's view, a component of the mission's HUD
// canvas: up to ten lines that point from the lower centre of the screen towards whoever just
// hurt the player, and fade out. The player's damage intake reports each attacker through
// `_instance`. The ten lines are copies of the editor-set template made once at start; a report
// while all ten show is dropped.

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace engine {
class Camera;
class GameObject;
class Renderer;
}  // namespace engine

class DamageLines : public engine::Behaviour {
 public:
  // One pooled line; free while `time_left` <= 0.
  struct damagelineObj {
    engine::Ref<engine::GameObject> obj;
    engine::Ref<engine::Renderer> render;
    float time_left = 0;
    engine::Ref<engine::GameObject> objcreator;  // the attacker it points at
  };

  static constexpr int kPoolSize = 10;
  static constexpr float kRenewTime = 1.0f;  // a repeated report from a shown attacker
  static constexpr float kNewTime = 0.5f;    // a new attacker

  // The indicator of the current mission, set when it starts.
  static inline DamageLines* _instance = nullptr;

  engine::Ref<engine::Camera> CameraPlayer;
  // Its renderer's material must have a "_TintColor" property.
  engine::Ref<engine::GameObject> damageline_template;
  std::vector<damagelineObj> damagelines_clones;
  float proporcionScreen = 1;  // screen width over height; nothing reads it

  // Publishes `_instance`, takes the player camera and makes the pool.
  void Start() override;
  // Fades the shown lines and turns them towards their attackers.
  void LateUpdate() override;
  void OnDestroy() override;

  // `_obj` hurt the player: its shown line is renewed to 1 s, else the first free line shows for
  // 0.5 s; nothing when `_obj` is missing or every line shows.
  void UpdateDamage(engine::GameObject* _obj);

  static void describe(engine::TypeBuilder<DamageLines>& t);
};
