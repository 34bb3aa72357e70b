/*
 * Hands out a fixed pool of markers and moves them over their targets once a frame. Requests only
 * change an entry's flag and binding; LateUpdate does the hiding, placing and unbinding, so a
 * change shows at the next marker update. Placing goes from the target's world position to the
 * player camera's viewport, through MapIntoCamera, and back to a world position under the UI
 * camera. The player camera may appear after Start, and until it is found no entry is updated.
 */
#include "ui/targetting_screen.h"

#include <optional>

#include "combat/effects/nadir_lookup_filter.h"
#include "combat/player/camera_player_links.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/log/debug.h"
#include "engine/math/quaternion.h"
#include "engine/registry/type_builder.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "missions/runtime/mission.h"

namespace {
// An engine reset drops every object without its destroy step: the instance must not outlive it.
const bool kResetHook = [] {
  engine::Runtime::AddResetHook([] { TargettingScreen::_instance = nullptr; });
  return true;
}();

void SetShown(const engine::Ref<engine::Renderer>& render, bool on) {
  // Writes only on a change, since LateUpdate calls this for the markers every frame, and passes
  // over a renderer that is gone.
  if (engine::Renderer* r = render.get(); r && r->enabled() != on) r->setEnabled(on);
}
}  // namespace

void TargettingScreen::Start() {
  _instance = this;
  if (IMission::Current()) TakePlayerCamera();
  if (engine::GameObject* ui = engine::GameObject::Find("CameraUI"))
    CameraUI = ui->GetComponent<engine::Camera>();
  engine::GameObject* model = Targetting_template.get();
  // Without a template the pool stays empty, and requests find no entry to take.
  if (!model) return;
  engine::Transform* parent = model->transform()->parent();
  Targetting_clones.clear();
  Targetting_clones.reserve(kPoolSize);
  for (int i = 0; i < kPoolSize; ++i) {
    engine::GameObject* copy = engine::Instantiate(model, parent);
    copy->transform()->setLocalPosition(engine::Vector3());
    copy->SetActive(true);
    TargettingObj entry;
    entry.obj = copy;
    // The search includes inactive children. From here on a marker is shown or hidden through this
    // renderer alone, while its object stays active.
    entry.render = copy->GetComponentInChildren<engine::Renderer>(true);
    SetShown(entry.render, true);
    Targetting_clones.push_back(entry);
  }
  model->SetActive(false);
}

void TargettingScreen::OnDestroy() {
  // A newer screen may already have taken the place, and the old one going must not clear it.
  if (_instance == this) _instance = nullptr;
}

void TargettingScreen::TakePlayerCamera() {
  CameraPlayerLinks* links = CameraPlayerLinks::_instance;
  // Leaves the camera unset when the rig is not there yet; LateUpdate tries again each frame until
  // it has one.
  if (!links) return;
  CameraPlayer = links->CamaraPlayerLocal_cam;
  if (engine::Camera* cam = CameraPlayer.get())
    myfilterlook = cam->GetComponent<Nadir_LookupFilter>();
}

const TargettingScreen::TargettingObj* TargettingScreen::EntryOf(
    const engine::GameObject* obj) const {
  // Free entries hold an empty objcreator, so a null argument would otherwise match the first of
  // them.
  if (!obj) return nullptr;
  for (const TargettingObj& e : Targetting_clones)
    if (e.objcreator.get() == obj) return &e;
  return nullptr;
}

bool TargettingScreen::IsMarked(const engine::GameObject* obj) const {
  const TargettingObj* e = EntryOf(obj);
  return e && e->isActive;
}

void TargettingScreen::CreateTargetting(engine::GameObject* obj) {
  if (!obj) return;
  // The whole pool is searched for this object before a free entry is taken; otherwise an object
  // whose entry was just released could end up with two.
  for (TargettingObj& e : Targetting_clones)
    if (e.objcreator.get() == obj) {
      e.isActive = true;
      return;
    }
  for (TargettingObj& e : Targetting_clones)
    if (!e.isActive) {
      e.objcreator = obj;  // a stale binding is overwritten
      e.isActive = true;
      return;
    }
}

void TargettingScreen::DestroyTargetting(engine::GameObject* obj) {
  if (!obj) return;
  for (TargettingObj& e : Targetting_clones)
    if (e.objcreator.get() == obj) {
      // The binding stays, so an object disabled and enabled again between two marker updates
      // keeps the same marker.
      e.isActive = false;
      return;
    }
}

engine::Vector3 TargettingScreen::MapIntoCamera(engine::Vector3 v) const {
  // Needs a player camera: LateUpdate returns before calling this when there is none.
  const engine::Camera* cam = CameraPlayer.get();
  // A player camera drawing into a part of the screen only: the point into its rectangle, pulled
  // toward the origin by the scope's lens.
  if (cam->rect.width < 1) {
    // With x 0.25 and width 0.5, a point at 0.5 stays at 0.5. A lens with bubblemultiplier 1 then
    // scales it by 0.75 to 0.375, and a multiplier of 0 leaves it alone.
    v.x = cam->rect.x + v.x * cam->rect.width;
    v.y = cam->rect.y + v.y * cam->rect.height;
    if (const Nadir_LookupFilter* lens = myfilterlook.get()) {
      const float pull = 1 - 0.25f * lens->bubblemultiplier;
      v.x *= pull;
      v.y *= pull;
    }
  }
  return v;
}

void TargettingScreen::LateUpdate() {
  if (!CameraPlayer && CameraPlayerLinks::_instance) TakePlayerCamera();
  const engine::Camera* player = CameraPlayer.get();
  if (!player) return;
  if (const IMission* mission = IMission::Current()) {
    using State = IMission::EstadosEscena;
    const State state = mission->estadoescena();
    // Returns before the loop below, so releases and dead targets wait as well while the mission
    // ends.
    if (state == State::prefinal || state == State::finalmision) {
      for (TargettingObj& e : Targetting_clones) SetShown(e.render, false);
      return;
    }
  }
  const engine::Camera* ui = CameraUI.get();
  // The markers' common spin of this frame, worked out for the first marker placed.
  std::optional<engine::Quaternion> spin;
  for (TargettingObj& e : Targetting_clones) {
    engine::GameObject* target = e.objcreator.get();
    // Frees the entry of a target that went without calling DestroyTargetting.
    if (!target || target->isDestroying()) {
      SetShown(e.render, false);
      e.isActive = false;
      e.objcreator = nullptr;
      continue;
    }
    if (!e.isActive) {
      SetShown(e.render, false);
      e.objcreator = nullptr;
      continue;
    }
    // A hidden target is only logged; its marker goes on following it.
    if (!target->activeInHierarchy())
      engine::Debug::Log("el objetivo se ha ocultado:" + target->name());
    const engine::Vector3 raw = player->WorldToViewportPoint(target->transform()->position());
    // Tested on the unmapped point, so the limits are the edges of the player camera's own view,
    // borders included. A point at (0.4, 1.2) is hidden for its height. Depth may go down to -1,
    // so a target up to one unit behind the camera still passes.
    SetShown(e.render, !(raw.x > 1 || raw.x < 0 || raw.y > 1 || raw.y < 0 || raw.z < -1));
    engine::GameObject* marker = e.obj.get();
    if (!marker) continue;
    engine::Transform* tr = marker->transform();
    if (ui) {
      const engine::Vector3 v = MapIntoCamera(raw);
      engine::Vector3 p = ui->ViewportToWorldPoint(engine::Vector3(v.x, v.y, 0));
      // Only x and y come from the projection; the marker keeps its own depth in the HUD.
      p.z = tr->position().z;
      tr->setPosition(p);
    }
    // Taken from the clock rather than added up, so markers bound at different moments turn in
    // step: 60 degrees at 3 s, a full turn every 18 s.
    if (!spin)
      spin = engine::Quaternion::Euler(
          engine::Vector3(kSpinDegreesPerSecond * engine::Time::time(), 90, 90));
    tr->setRotation(*spin);
  }
}

void TargettingScreen::describe(engine::TypeBuilder<TargettingScreen>& t) {
  // Targetting_clones is not registered; Start fills it from the template.
  t.field("CameraPlayer", &TargettingScreen::CameraPlayer)
      .field("myfilterlook", &TargettingScreen::myfilterlook)
      .field("CameraUI", &TargettingScreen::CameraUI)
      .field("Targetting_template", &TargettingScreen::Targetting_template);
}
ENGINE_TYPE(TargettingScreen);
