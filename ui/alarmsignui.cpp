/*
 * Projects the world position of a soldier or grenade through the player's camera and turns it
 * into a place, an arrow angle and two alphas on the HUD panel, again at each Update. The
 * controller's newAlarm clones a sign, gives it its camera, controller and threat, and activates
 * it last, so the links are in place when it starts to run. The sign then drives itself until its
 * threat ends, when Hide takes it off the controller's list and deactivates its object. That list
 * is also what stops a second sign for the same threat.
 */
#include "ui/alarmsignui.h"

#include <algorithm>

#include "combat/effects/grenade_controller.h"
#include "combat/enemies/soldier_view.h"
#include "combat/player/camera_player_links.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/registry/type_builder.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "missions/runtime/mission.h"

using engine::Vector2;
using engine::Vector3;

alarmsignui::Placement alarmsignui::Place(Vector3 viewport, float w, float h) {
  const Vector2 centre(0.5f, 0.5f);
  const Vector2 raw(viewport.x, viewport.y);
  const Vector2 clamped(engine::Mathf::Clamp01(viewport.x), engine::Mathf::Clamp01(viewport.y));
  // Measured from the unclamped point, so a threat far off screen still counts as outside the
  // circle. Inside the circle the clamp changes nothing, because a point within 0.25 of the centre
  // already lies in 0..1.
  const float dist = Vector2::Distance(raw, centre);
  Vector2 p = clamped;
  // The clamped point gives just the direction here. Viewport (0.9, 0.5) is 0.4 from the centre
  // and moves to (0.75, 0.5); on a 1920 by 1080 panel that is local position (480, 0) with the
  // arrow at 0 degrees.
  if (dist >= kCircle) p = centre + (clamped - centre).normalized() * kCircle;
  Placement out;
  out.position = Vector2(w * p.x - w / 2, h * p.y - h / 2);
  out.arrowAngle = engine::Mathf::Atan2(h * p.y - h / 2, w * p.x - w / 2) * engine::Mathf::Rad2Deg;
  if (dist <= kFade) {
    // Both alphas are exactly 1 at kFade, so nothing jumps at the edge of the fade, and the arrow
    // goes first: at distance 0.1 the icon has 0.5 - 0.2 = 0.3 while the arrow has 0.5 - 1,
    // clamped to 0.
    out.alpha = engine::Mathf::Clamp01(5 * dist - 2 * (kFade - dist));
    out.arrowAlpha = engine::Mathf::Clamp01(5 * dist - 10 * (kFade - dist));
  }
  return out;
}

alarmsignui::Placement alarmsignui::PlaceGrenade(Vector3 viewport, float w, float h, float k) {
  Placement out = Place(viewport, w, h);
  // Turns the local position back into a fraction of the panel; a zero width or height is replaced
  // by 1 to keep the division finite.
  const Vector2 p((out.position.x + w / 2) / (w != 0 ? w : 1),
                  (out.position.y + h / 2) / (h != 0 ? h : 1));
  out.arrowAngle =
      engine::Mathf::Atan2(h * p.y - 0.5f * h, w * p.x - 0.55f * w) * engine::Mathf::Rad2Deg;
  const float dist = Vector2::Distance(Vector2(viewport.x, viewport.y), Vector2(0.5f, 0.5f));
  out.alpha = engine::Mathf::Clamp01(k);
  out.arrowAlpha = 1;
  if (dist <= 0.4f) {
    out.alpha = engine::Mathf::Clamp01((5 * dist - 2 * (kFade - dist)) * k);
    // The arrow fades sooner than the icon: at distance 0.2 and k = 1 the icon is full while the
    // arrow has 0.6, and it reaches 1 at about 0.231.
    out.arrowAlpha = engine::Mathf::Clamp01(3 * dist - 10 * (kFade - dist));
  }
  return out;
}

void alarmsignui::FollowGrenade(GrenadeController& grenade) {
  if (grenade.IsExploded()) {
    isActive = false;
    Hide();
    return;
  }
  engine::Camera* camera = CameraPlayer.get();
  engine::RectTransform* panel = panelmaster.get();
  if (!camera || !panel) return;
  const engine::Renderer* light = grenade.grenadeAdd_renderer.get();
  const float k = light && light->enabled() ? 1.0f : 0.4f;
  const engine::Rect area = panel->rect();
  const Placement at = PlaceGrenade(camera->WorldToViewportPoint(grenade.transform()->position()),
                                    area.width, area.height, k);
  engine::Transform* self = transform();
  self->setLocalPosition(Vector3(at.position.x, at.position.y, self->localPosition().z));
  if (engine::CanvasGroup* group = mycanvasgroup.get()) group->alpha = at.alpha;
  if (engine::Image* a = arrow.get()) {
    a->transform()->setLocalRotation(engine::Quaternion::Euler(0, 0, at.arrowAngle));
    a->color.a = at.arrowAlpha;
  }
}

// Leaving the list lets a later newAlarm for the same threat make a new sign; the object itself is
// deactivated, not destroyed.
void alarmsignui::Hide() {
  if (alarmsignuiController* owner = alarmcontroller.get()) owner->HideAlarm(this);
  gameObject()->SetActive(false);
}

void alarmsignui::Update() {
  if (GrenadeController* grenade = grenadelinked.get(); grenade && isActive) {
    FollowGrenade(*grenade);
    return;
  }
  const SoldierView* enemy = enemylinked.get();
  if (!isActive || !enemy) return;
  if (enemy->IsDead()) {
    isActive = false;
    Hide();
    return;
  }
  IMission* mission = enemy->Mission();
  if (!mission) mission = IMission::Current();
  if (mission && mission->estadoescena() == IMission::EstadosEscena::detectado) {
    Hide();
    return;
  }
  // Set before the camera check, so the bar keeps moving without a camera. An AlarmFilled of 0.25
  // gives a fill of 0.75.
  if (engine::Image* bar = counterfilled.get()) bar->setFillAmount(1 - enemy->AlarmFilled());
  engine::Camera* camera = CameraPlayer.get();
  engine::RectTransform* panel = panelmaster.get();
  if (!camera || !panel) return;
  const engine::Transform* body = enemy->AlarmPoint();
  const engine::Rect area = panel->rect();
  const Placement at =
      Place(camera->WorldToViewportPoint(body->position()), area.width, area.height);
  engine::Transform* self = transform();
  self->setLocalPosition(Vector3(at.position.x, at.position.y, self->localPosition().z));
  if (engine::CanvasGroup* group = mycanvasgroup.get()) group->alpha = at.alpha;
  if (engine::Image* a = arrow.get()) {
    a->transform()->setLocalRotation(engine::Quaternion::Euler(0, 0, at.arrowAngle));
    a->color.a = at.arrowAlpha;
  }
}

void alarmsignui::describe(engine::TypeBuilder<alarmsignui>& t) {
  t.field("panelmaster", &alarmsignui::panelmaster)
      .field("mycanvasgroup", &alarmsignui::mycanvasgroup)
      .field("arrow", &alarmsignui::arrow)
      .field("counterfilled", &alarmsignui::counterfilled);
}
ENGINE_TYPE(alarmsignui);

void alarmsignuiController::FindCamera() {
  if (!IMission::Current()) return;
  if (CameraPlayerLinks* rig = CameraPlayerLinks::_instance)
    CameraPlayer = rig->CamaraPlayerLocal_cam;
}

void alarmsignuiController::Start() {
  // With the template inactive its clones start inactive too, which gives newAlarm time to set the
  // threat before the sign runs.
  if (engine::GameObject* tmpl = alarmui_template.get()) tmpl->SetActive(false);
  FindCamera();
}

void alarmsignuiController::newAlarm(SoldierView* enemy) {
  if (!enemy) return;
  for (const engine::Ref<alarmsignui>& shown : alarmsigns_list)
    if (shown && shown->enemylinked.get() == enemy) return;
  if (alarmsignui* sign = NewSign()) {
    sign->enemylinked = enemy;
    sign->gameObject()->SetActive(true);
  }
}

void alarmsignuiController::newAlarm(GrenadeController* grenade) {
  if (!grenade) return;
  for (const engine::Ref<alarmsignui>& shown : alarmsigns_list)
    if (shown && shown->grenadelinked.get() == grenade) return;
  if (alarmsignui* sign = NewSign()) {
    sign->grenadelinked = grenade;
    sign->gameObject()->SetActive(true);
  }
}

// A listed clone of the template, still inactive, or null.
alarmsignui* alarmsignuiController::NewSign() {
  engine::GameObject* tmpl = alarmui_template.get();
  if (!tmpl) return nullptr;
  // The player's camera may have come after the HUD started.
  if (!CameraPlayer) FindCamera();
  engine::Transform* from = tmpl->transform();
  engine::GameObject* copy = engine::Instantiate(tmpl, from->parent(), true);
  if (!copy) return nullptr;
  copy->transform()->setLocalPosition(from->localPosition());
  copy->transform()->setLocalScale(from->localScale());
  alarmsignui* sign = copy->GetComponent<alarmsignui>();
  if (!sign) {
    copy->SetActive(true);
    return nullptr;
  }
  // The sign does not look for a camera itself, so it gets the controller's here; alarmcontroller
  // is what lets its Hide reach HideAlarm.
  sign->CameraPlayer = CameraPlayer;
  sign->alarmcontroller = this;
  alarmsigns_list.emplace_back(sign);
  return sign;
}

void alarmsignuiController::HideAlarm(alarmsignui* alarmtohide) {
  auto it = std::find_if(alarmsigns_list.begin(), alarmsigns_list.end(),
                         [alarmtohide](const auto& s) { return s.get() == alarmtohide; });
  if (it != alarmsigns_list.end()) alarmsigns_list.erase(it);
}

void alarmsignuiController::describe(engine::TypeBuilder<alarmsignuiController>& t) {
  t.field("alarmui_template", &alarmsignuiController::alarmui_template);
}
ENGINE_TYPE(alarmsignuiController);
