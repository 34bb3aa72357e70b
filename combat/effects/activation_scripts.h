#pragma once
// Small activation scripts of levels, effects and menus: timed showing and hiding of a renderer,
// hiding once particles end or on low graphics quality, switching an object on when created,
// draw-order fixes and a user-interface element drawn in another canvas. None has game logic of
// its own.

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace engine {
class CanvasGroup;
class GameObject;
class Image;
class MeshRenderer;
class ParticleSystem;
class Renderer;
class SpriteRenderer;
class Transform;
}  // namespace engine

// Hides its object's renderer when it starts, shows it `timeonShow` seconds later and hides it
// again `timeonHide` seconds after the start.
class ShowOnHideOn : public engine::Behaviour {
 public:
  float timeonShow = 0;
  float timeonHide = 10;
  engine::Ref<engine::Renderer> myrenderer;  // found when started

  void Start() override;
  void show();
  void hide();

  static void describe(engine::TypeBuilder<ShowOnHideOn>& t);
};

// Enables `myrenderer` when it starts.
class showrendererOnPlay : public engine::Behaviour {
 public:
  engine::Ref<engine::MeshRenderer> myrenderer;

  void Start() override;

  static void describe(engine::TypeBuilder<showrendererOnPlay>& t);
};

// Deactivates its object once its particle system, seen playing, has stopped.
class HideOnParticlesEnd : public engine::Behaviour {
 public:
  engine::Ref<engine::ParticleSystem> myparticles;  // found when created
  bool isActive = false;                            // seen playing since the last hiding

  void Awake() override;
  void Update() override;

  static void describe(engine::TypeBuilder<HideOnParticlesEnd>& t);
};

// At graphics quality `levelmin` or lower (the saved "LevelGraphics" at least `levelmin`: 0 high,
// 1 medium, 2 low), disables `scriptToHide` and, with `HideThis`, deactivates its own object.
class HideOnLowDEvices : public engine::Behaviour {
 public:
  engine::Ref<engine::Behaviour> scriptToHide;
  bool HideThis = false;
  int levelmin = 1;

  void Awake() override;

  static void describe(engine::TypeBuilder<HideOnLowDEvices>& t);
};

// Activates `obj` when created.
class PreActiveOnAwake : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> obj;

  void Awake() override;

  static void describe(engine::TypeBuilder<PreActiveOnAwake>& t);
};

// A marker of effect objects; it does nothing.
class ActivarFXPro : public engine::Behaviour {
 public:
  static void describe(engine::TypeBuilder<ActivarFXPro>& t);
};

// Makes its object's material draw in render queue 3002, after the transparent objects it masks.
class InvisibleMask : public engine::Behaviour {
 public:
  static constexpr int kRenderQueue = 3002;

  void Start() override;

  static void describe(engine::TypeBuilder<InvisibleMask>& t);
};

// Holds its object's sprite renderer at `sortingOrder`.
class sortingOrderLayer : public engine::Behaviour {
 public:
  int sortingOrder = 0;
  engine::Ref<engine::SpriteRenderer> sprite;  // found when created

  void Awake() override;
  void Update() override;

  static void describe(engine::TypeBuilder<sortingOrderLayer>& t);
};

// Moves its user-interface element under `newParent` (another canvas) while it keeps following
// a placeholder left where it was: after every frame's updates it takes the placeholder's
// position, fades with the canvas group of its former parent (or grandparent), and is drawn
// only while its former parent and the placeholder are active.
class fxaddCanvas : public engine::Behaviour {
 public:
  engine::Ref<engine::Transform> newParent;

  // --- run time ---
  engine::Ref<engine::Image> myimage;
  engine::Color myinitialcolor;
  engine::Ref<engine::CanvasGroup> mycanvasgroup;
  engine::Ref<engine::GameObject> obj_ref;         // the placeholder
  engine::Ref<engine::GameObject> obj_ref_parent;  // the former parent
  engine::Vector3 initialScale{1, 1, 1};
  engine::Quaternion initialRotation = engine::Quaternion::identity();

  void Awake() override;
  void LateUpdate() override;

  static void describe(engine::TypeBuilder<fxaddCanvas>& t);
};
