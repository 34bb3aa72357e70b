/*
 * Shows which way damage comes from with a fixed pool of lines. Start copies the template into the
 * pool, UpdateDamage assigns an attacker and a time to a line, and LateUpdate counts that time
 * down, using it as the line's opacity as well. A line returns to the pool when its time runs out
 * or its attacker is gone, so time_left and objcreator together carry all the state between the
 * methods.
 */
#include "combat/player/damage_lines.h"

#include <cmath>

#include "combat/player/camera_player_links.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/math/color.h"
#include "engine/math/mathf.h"
#include "engine/platform/screen.h"
#include "engine/registry/type_builder.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"

namespace {

engine::Camera* LinksCamera() {
  CameraPlayerLinks* links = CameraPlayerLinks::_instance;
  return links ? links->CamaraPlayerLocal_cam.get() : nullptr;
}

}  // namespace

namespace {
// An engine reset drops every object without its destroy step: the instance must not outlive it.
const bool kResetHook = [] {
  engine::Runtime::AddResetHook([] { DamageLines::_instance = nullptr; });
  return true;
}();
}  // namespace

void DamageLines::Start() {
  _instance = this;
  // With no rig yet, any camera set in the editor stays, and LateUpdate tries the rig again if
  // there is none.
  if (engine::Camera* cam = LinksCamera()) CameraPlayer = cam;
  proporcionScreen =
      static_cast<float>(engine::Screen::width()) / static_cast<float>(engine::Screen::height());
  engine::GameObject* tmpl = damageline_template.get();
  if (!tmpl) return;
  engine::Transform* parent = tmpl->transform()->parent();
  damagelines_clones.clear();
  damagelines_clones.reserve(kPoolSize);
  for (int i = 0; i < kPoolSize; ++i) {
    engine::GameObject* copy = engine::Instantiate(tmpl, parent);
    if (!copy) continue;
    copy->transform()->setLocalPosition(engine::Vector3{0, 0, 0});
    damagelineObj line;
    line.obj = copy;
    if (auto* r = copy->GetComponent<engine::Renderer>()) {
      // Copies start visible; the first LateUpdate that has a camera hides them, since they have
      // no attacker yet.
      r->setEnabled(true);
      line.render = r;
    }
    damagelines_clones.push_back(line);
  }
  // Switched off only after the loop, so the copies are taken from the template as it was set up.
  tmpl->SetActive(false);
}

void DamageLines::OnDestroy() {
  if (_instance == this) _instance = nullptr;
}

void DamageLines::UpdateDamage(engine::GameObject* _obj) {
  if (!_obj) return;
  // This pass runs to the end before a free line is taken, so one attacker never holds two lines.
  // The time is set, not added: 0.3 s left becomes 1 s.
  for (damagelineObj& line : damagelines_clones) {
    if (line.time_left > 0 && line.objcreator.get() == _obj) {
      line.time_left = kRenewTime;
      return;
    }
  }
  for (damagelineObj& line : damagelines_clones) {
    if (line.time_left <= 0) {
      line.time_left = kNewTime;
      line.objcreator = _obj;
      return;
    }
  }
}

void DamageLines::LateUpdate() {
  if (!CameraPlayer)
    if (engine::Camera* cam = LinksCamera()) CameraPlayer = cam;
  engine::Camera* cam = CameraPlayer.get();
  if (!cam) return;
  const float dt = engine::Time::deltaTime();
  for (damagelineObj& line : damagelines_clones) {
    engine::Renderer* render = line.render.get();
    engine::GameObject* attacker = line.objcreator.get();
    // Covers both a free line and an attacker destroyed while its line showed; either way the line
    // ends up hidden and free.
    if (!attacker) {
      if (render) render->setEnabled(false);
      line.time_left = 0;
      continue;
    }
    line.time_left -= dt;
    if (line.time_left > 0) {
      if (render) {
        // The remaining seconds are the alpha: a new line starts near 0.5, a renewed one near 1.
        render->setEnabled(true);
        if (engine::Material* m = render->material())
          m->SetColor("_TintColor", engine::Color{0.35f, 0.35f, 0.35f, line.time_left});
      }
      const engine::Vector3 vp = cam->WorldToViewportPoint(attacker->transform()->position());
      // Angles are taken about the viewport point (0.5, 0.15). An attacker in front at (1, 0.15)
      // gives 0 + 90 = 90 degrees, and one at (0.5, 0.65) gives 90 + 90 = 180. Behind the camera z
      // is negative and the projection is mirrored, so the offset differs by 180 degrees to turn
      // the line round.
      const float angle = std::atan2(vp.y - 0.15f, vp.x - 0.5f) * engine::Mathf::Rad2Deg +
                          (vp.z >= 0 ? 90.0f : -90.0f);
      if (engine::GameObject* obj = line.obj.get())
        obj->transform()->setEulerAngles(engine::Vector3{0, 0, angle});
    } else {
      if (render) render->setEnabled(false);
      line.time_left = 0;
      line.objcreator = nullptr;
    }
  }
}

void DamageLines::describe(engine::TypeBuilder<DamageLines>& t) {
  using C = DamageLines;
  t.field("CameraPlayer", &C::CameraPlayer)
      .field("damageline_template", &C::damageline_template)
      .field("proporcionScreen", &C::proporcionScreen);
}
ENGINE_TYPE(DamageLines);
