#pragma once
// The HUD layer of target markers. Soldiers, bosses, mechs, drones, spiders, vehicles, grenades,
// mines, missiles and destructibles ask for a marker on a scene object (CreateTargetting) and
// give it back (DestroyTargetting). The layer keeps a pool of five markers made from its
// template when it starts (none is made or destroyed during play); after every frame's updates
// it projects each bound object from the player camera onto the HUD's UI camera ("CameraUI").
//
// An entry is free (not active, unbound), bound (active, following its object) or released (not
// active, still bound until the next marker update drops the binding; asking again for the same
// object in between gives it back). A sixth request while five are active is dropped. While the
// mission ends (prefinal, finalmision) no marker shows and the bindings are kept.

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace engine {
class Camera;
class GameObject;
class Renderer;
struct Vector3;
}  // namespace engine
class Nadir_LookupFilter;

class TargettingScreen : public engine::Behaviour {
 public:
  static constexpr int kPoolSize = 5;
  static constexpr float kSpinDegreesPerSecond = 20;

  struct TargettingObj {
    engine::Ref<engine::GameObject> obj;         // the marker
    engine::Ref<engine::Renderer> render;        // its renderer
    engine::Ref<engine::GameObject> objcreator;  // the object marked, or none
    bool isActive = false;                       // the binding is wanted
  };

  // The screen that started last; cleared when that one goes.
  static inline TargettingScreen* _instance = nullptr;

  engine::Ref<engine::Camera> CameraPlayer;
  engine::Ref<Nadir_LookupFilter> myfilterlook;  // optional
  engine::Ref<engine::Camera> CameraUI;
  engine::Ref<engine::GameObject> Targetting_template;  // deactivated once the pool is built
  std::vector<TargettingObj> Targetting_clones;

  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;

  void CreateTargetting(engine::GameObject* obj);
  void DestroyTargetting(engine::GameObject* obj);

  // The entry bound to obj (active or released), or null.
  const TargettingObj* EntryOf(const engine::GameObject* obj) const;
  // Whether obj has a wanted marker.
  bool IsMarked(const engine::GameObject* obj) const;

  static void describe(engine::TypeBuilder<TargettingScreen>& t);

 private:
  void TakePlayerCamera();
  // A viewport point of the player camera on the whole screen: mapped into the rectangle of a
  // camera that draws into a part of it (and pulled in by the scope's lens there).
  engine::Vector3 MapIntoCamera(engine::Vector3 viewport) const;
};
