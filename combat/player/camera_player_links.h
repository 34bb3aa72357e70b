#pragma once
// The camera rig of a mission scene, reached through `_instance`: the pivot the camera step
// places, its child with the player camera, the sniper camera, the 3D scope with its zoom wheel,
// the blur plane in front of the scope and the muzzle flash seen through it. Everything but
// `_instance` and `Scope3dtr_initiallocalPos` comes with the scene.
//
// `_instance` is set when the rig is created; a newer rig replaces it, and a rig clears it when
// destroyed only if it is the one referenced.

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/vector.h"

namespace engine {
class Camera;
class GameObject;
class Renderer;
class Transform;
}  // namespace engine

class CameraPlayerLinks : public engine::Behaviour {
 public:
  static inline CameraPlayerLinks* _instance = nullptr;

  engine::Ref<engine::Transform> CamaraPlayerRoot;
  engine::Ref<engine::Transform> CamaraPlayerLocal;
  engine::Ref<engine::Camera> CamaraPlayerLocal_cam;
  engine::Ref<engine::GameObject> planoDesenfoque;
  engine::Ref<engine::Transform> Scope3dtr;
  engine::Vector3 Scope3dtr_initiallocalPos{0, 0, 0};
  engine::Ref<engine::GameObject> Scope3dRuedaObj;
  engine::Ref<engine::GameObject> CamaraSniperObj;
  engine::Ref<engine::Camera> CameraSniper;
  engine::Ref<engine::Renderer> muzzle_flash_scope;

  void Awake() override;
  void OnDestroy() override;

  static void describe(engine::TypeBuilder<CameraPlayerLinks>& t);
};

// On the sniper camera's object: the camera starts at the scope's field of view.
class CamSniperAspectRatio : public engine::Behaviour {
 public:
  engine::Ref<engine::Camera> mycam;

  void Awake() override;

  static void describe(engine::TypeBuilder<CamSniperAspectRatio>& t);

 private:
  float defaultFoV = 4.5f;
};
