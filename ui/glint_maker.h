#pragma once
// The hint glint of the mission HUD: once the player has spent `durationToActivate` seconds (3)
// behind cover in third-person view during play, it marks the soldier of the current wave
// nearest the screen centre (active, alive, not in its initial climb; the first of equally near
// ones) for two seconds, following the soldier's chest or the nearest screen edge, turning and
// scaling by its curves. Leaving cover view (to aim) restarts the count; a glint whose soldier
// dies goes at once. When no soldier qualifies the choice is tried again every frame.

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/curve.h"
#include "missions/runtime/mission.h"

namespace engine {
class Camera;
class CanvasGroup;
class RectTransform;
}  // namespace engine
class EnemyController;

class glint_maker : public engine::Behaviour {
 public:
  static constexpr float kShowSeconds = 2;
  static constexpr float kNoBest = 100000;

  MissionRef myscenecontroller;
  engine::Ref<engine::RectTransform> panelmaster;
  engine::Ref<engine::CanvasGroup> canvas_glint;
  engine::Curve animationAlpha = engine::Curve::Linear(0, 0, 1, 1);
  engine::Curve animationScale = engine::Curve::Linear(0, 1, 1, 1);
  float speedRot = 1;
  float durationToActivate = 3;
  float countertime = 0;
  bool isActive = false;
  engine::Ref<EnemyController> enemylinked;
  engine::Ref<engine::Camera> CameraPlayer;

  void Start() override;
  void Update() override;
  // Links the soldier of the current wave nearest the screen centre, if any.
  void ChooseEnemy();

  static void describe(engine::TypeBuilder<glint_maker>& t);

 private:
  void SetAlpha(float a);
};
