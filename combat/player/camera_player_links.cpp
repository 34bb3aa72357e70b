/*
 * Publishes the scene's camera rig through a static pointer and fills in what the scene left open
 * when it wakes. The pointer is cleared in two ways, by OnDestroy and by the engine's reset hook,
 * so users have to test it for null. A second small component sets the starting field of view of
 * its camera.
 */
#include "combat/player/camera_player_links.h"

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/registry/type_builder.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"

namespace {
// An engine reset drops every object without its destroy step: the rig must not outlive it.
const bool kResetHook = [] {
  engine::Runtime::AddResetHook([] { CameraPlayerLinks::_instance = nullptr; });
  return true;
}();
}  // namespace

void CameraPlayerLinks::Awake() {
  _instance = this;
  // Records the scope's resting position before anything moves it; without a scope the field keeps
  // its zero default.
  if (engine::Transform* scope = Scope3dtr.get())
    Scope3dtr_initiallocalPos = scope->localPosition();
  // A camera set in the scene wins; the lookup on the sniper object is only the fallback.
  if (!CameraSniper)
    if (engine::GameObject* obj = CamaraSniperObj.get())
      CameraSniper = obj->GetComponent<engine::Camera>();
}

void CameraPlayerLinks::OnDestroy() {
  if (_instance == this) _instance = nullptr;
}

void CameraPlayerLinks::describe(engine::TypeBuilder<CameraPlayerLinks>& t) {
  using C = CameraPlayerLinks;
  t.field("CamaraPlayerRoot", &C::CamaraPlayerRoot)
      .field("CamaraPlayerLocal", &C::CamaraPlayerLocal)
      .field("CamaraPlayerLocal_cam", &C::CamaraPlayerLocal_cam)
      .field("planoDesenfoque", &C::planoDesenfoque)
      .field("Scope3dtr", &C::Scope3dtr)
      .field("Scope3dRuedaObj", &C::Scope3dRuedaObj)
      .field("CamaraSniperObj", &C::CamaraSniperObj)
      .field("CameraSniper", &C::CameraSniper)
      .field("muzzle_flash_scope", &C::muzzle_flash_scope);
}
ENGINE_TYPE(CameraPlayerLinks);

void CamSniperAspectRatio::Awake() {
  if (engine::Camera* cam = mycam.get()) cam->fieldOfView = defaultFoV;
}

void CamSniperAspectRatio::describe(engine::TypeBuilder<CamSniperAspectRatio>& t) {
  t.field("mycam", &CamSniperAspectRatio::mycam);
}
ENGINE_TYPE(CamSniperAspectRatio);
