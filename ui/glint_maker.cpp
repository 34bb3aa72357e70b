/*
 * Runs a timer-driven cycle for the hint glint. Update counts the time in cover, calls ChooseEnemy
 * when the wait is over, then places, turns and fades the glint until it ends and the cycle
 * restarts. countertime covers both the wait and the showing, while isActive and enemylinked tell
 * which of the two is running.
 */
#include "ui/glint_maker.h"

#include <algorithm>
#include <cmath>

#include "combat/enemies/enemy_controller.h"
#include "combat/player/camera_player_links.h"
#include "combat/player/player_control.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/registry/type_builder.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

void glint_maker::Start() {
  if (CameraPlayerLinks* links = CameraPlayerLinks::_instance)
    CameraPlayer = links->CamaraPlayerLocal_cam;
  SetAlpha(0);
}

void glint_maker::SetAlpha(float a) {
  if (engine::CanvasGroup* group = canvas_glint.get()) group->alpha = a;
}

void glint_maker::Update() {
  IMission* mission = myscenecontroller.get();
  const PlayerControl* player = mission ? mission->myplayercontrol() : nullptr;
  if (!mission || !mission->isplayingmision() || !player || !player->istercerapersona) {
    // Only a count still waiting restarts here; a glint already showing keeps its count, so it is
    // hidden and later goes on from the same point.
    if (!isActive) countertime = 0;
    SetAlpha(0);
    return;
  }
  countertime += engine::Time::deltaTime();
  if (!isActive && countertime > durationToActivate && !enemylinked) ChooseEnemy();
  EnemyController* enemy = enemylinked.get();
  if (!enemy || !isActive) return;

  // Maps the showing time to 0..1 for the curves: with a wait of 3, a count of 4 gives (4 - 3) *
  // 0.5 = 0.5. The factor is one over kShowSeconds, so the two must change together.
  const float t = std::clamp((countertime - durationToActivate) * 0.5f, 0.0f, 1.0f);
  const float scale = animationScale.Evaluate(t);
  SetAlpha(animationAlpha.Evaluate(t));
  if (const engine::Camera* cam = CameraPlayer.get(); cam && enemy->Spine2)
    if (engine::RectTransform* panel = panelmaster.get()) {
      const engine::Vector3 v = cam->WorldToViewportPoint(enemy->Spine2->position());
      const float x = std::clamp(v.x, 0.0f, 1.0f), y = std::clamp(v.y, 0.0f, 1.0f);
      const engine::Vector2 size = panel->rect().size();
      // Viewport fractions become offsets from the panel's centre: on a panel 800 wide, x = 0.75
      // gives 600 - 400 = 200.
      transform()->setLocalPosition(
          engine::Vector3(size.x * x - size.x * 0.5f, size.y * y - size.y * 0.5f, 0));
    }
  engine::Transform* tr = transform();
  tr->setLocalRotation(tr->localRotation() *
                       engine::Quaternion::Euler(engine::Vector3(0, 0, speedRot)));
  tr->setLocalScale(engine::Vector3(scale, scale, scale));
  if (countertime > durationToActivate + kShowSeconds || enemy->isDead) {
    // Clearing the count as well as the link makes the next glint wait the full durationToActivate
    // again.
    isActive = false;
    countertime = 0;
    enemylinked = nullptr;
    SetAlpha(0);
  }
}

void glint_maker::ChooseEnemy() {
  enemylinked = nullptr;
  const IMission* mission = myscenecontroller.get();
  const engine::Camera* cam = CameraPlayer.get();
  if (!mission || !cam) return;
  float best = kNoBest;
  for (const auto& ref : mission->map_enemies_OleadaActual()) {
    EnemyController* e = ref.get();
    if (!e || !e->isActivo || e->isDead || e->isinitialclimbing || !e->Spine2) continue;
    const engine::Vector3 v = cam->WorldToViewportPoint(e->Spine2->position());
    // Distance is in viewport fractions from the centre: a point at (0.8, 0.9) is sqrt(0.09 +
    // 0.16) = 0.5 away, far below the kNoBest start.
    const float dx = v.x - 0.5f, dy = v.y - 0.5f;
    // Only a strictly nearer one replaces the best: the first of equally near ones stays.
    const float distance = std::sqrt(dx * dx + dy * dy);
    if (distance < best) {
      best = distance;
      enemylinked = e;
    }
  }
  if (enemylinked) isActive = true;
}

void glint_maker::describe(engine::TypeBuilder<glint_maker>& t) {
  t.field("myscenecontroller", &glint_maker::myscenecontroller)
      .field("panelmaster", &glint_maker::panelmaster)
      .field("canvas_glint", &glint_maker::canvas_glint)
      .field("animationAlpha", &glint_maker::animationAlpha)
      .field("animationScale", &glint_maker::animationScale)
      .field("speedRot", &glint_maker::speedRot)
      .field("durationToActivate", &glint_maker::durationToActivate)
      .field("CameraPlayer", &glint_maker::CameraPlayer);
}
ENGINE_TYPE(glint_maker);
