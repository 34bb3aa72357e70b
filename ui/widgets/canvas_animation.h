#pragma once
// CanvasAnimation: the tween of one widget that the screens put on their panels, buttons and
// labels. Four channels, each run only when its duration is above 0, each with a delay (waited
// again on every loop), a loop flag and an ease:
// - position of the widget's layout rectangle, as offsets from its resting position (its local
//   position when the component was created) or as plain local positions; with the customValues
//   ease the position is read from three per-axis curves instead (that form never loops); a
//   looping position jumps back to rest at the end of each run;
// - scale;
// - rotation, from Euler angles to Euler angles, spherically (isSlerp) or per angle; its end
//   tells a linked card widget (IRotationEndListener);
// - alpha of the widget's image or of its canvas group (AffectCanvasGroup); a looping alpha
//   swaps its two ends (ping-pong); its duration and delay may take a random deviation drawn
//   from the engine's random source at each start.
// The eased value is not clamped, so back, spring and elastic eases overshoot during the run.
// When no channel runs any more the animation finishes: the chained animation starts, the
// finish object shows, the hide object hides, OnFinished is raised, and only then the
// animation stops (so a restart from OnFinished is undone). A looping channel never ends.
//
// The creation step (Start) takes the rectangle, image and canvas group and plays the
// animation when isActive is set; each later activation of the widget replays it when
// isActiveOnEnable is set. It freezes while the mission is paused when
// isPauseOnSceneControllerPaused is set, and runs on real frame time with UseUnScaledTime.
// Missing parts (rectangle, image, canvas group, chained animation, objects, card) skip the
// steps that need them.

#include "core/ease_function.h"
#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/math/curve.h"
#include "engine/math/vector.h"

namespace engine {
class CanvasGroup;
class GameObject;
class Image;
class RectTransform;
class Transform;
}  // namespace engine

// What a card widget does when the rotation of its opening animation is over.
class IRotationEndListener {
 public:
  virtual ~IRotationEndListener() = default;
  virtual void Card_EndAnimation() = 0;

 protected:
  IRotationEndListener() = default;
  IRotationEndListener(const IRotationEndListener&) = default;
  IRotationEndListener& operator=(const IRotationEndListener&) = default;
};

class CanvasAnimation : public engine::Behaviour {
 public:
  using Ease = EaseFunction::tipoEase;

  // --- screen data ---
  bool isActiveOnEnable = true;
  bool isActive = true;  // running; at creation: play once created
  bool isPauseOnSceneControllerPaused = false;
  engine::Ref<engine::GameObject> target_manual;  // none: the component's own object
  engine::Ref<CanvasAnimation> activateCanvasOnFinish;
  engine::Ref<engine::GameObject> activateObjectOnFinish;
  engine::Ref<engine::GameObject> HideObjectOnFinish;

  float TimeAniPosition = 0, DelayTimeAniPosition = 0;
  bool isLoopPosition = false;
  bool isOffsetPosition = true;
  Ease _tipoEasePosition = Ease::linear;
  engine::Curve customCurvePosition = engine::Curve::Linear(0, 0, 1, 1);
  engine::Curve customCurvePositionX = engine::Curve::Linear(0, 0, 1, 0);
  engine::Curve customCurvePositionY = engine::Curve::Linear(0, 0, 1, 0);
  engine::Curve customCurvePositionZ = engine::Curve::Linear(0, 0, 1, 0);
  engine::Vector3 initial_Position{0, 0, 0};
  engine::Vector3 target_Position{0, 0, 0};

  float TimeAniScale = 0, DelayTimeAniScale = 0;
  bool isLoopScale = false;
  Ease _tipoEase = Ease::linear;
  engine::Curve customCurveScale = engine::Curve::Linear(0, 0, 1, 1);
  engine::Vector3 initial_scale{1, 1, 1};
  engine::Vector3 target_scale{1, 1, 1};

  float TimeAniRotating = 0, DelayTimeAniRotating = 0;
  bool isLoopRotation = false;
  Ease _tipoEaseRotating = Ease::linear;
  engine::Curve customCurveRotation = engine::Curve::Linear(0, 0, 1, 1);
  bool isSlerp = true;
  engine::Vector3 initial_rotation{1, 1, 1};  // Euler degrees
  engine::Vector3 target_rotation{1, 1, 1};
  engine::InterfaceRef<IRotationEndListener> cartavinculada_onEndRotation;

  float TimeAniAlpha = 0, DelayTimeAniAlpha = 0;
  float DelayTimeAniAlpha_AmplitudDesviacion = 0;  // the random deviation's amplitude
  bool AffectCanvasGroup = false;
  bool isLoopAlpha = false;
  Ease _tipoEaseAlpha = Ease::linear;
  engine::Curve customCurveAlpha = engine::Curve::Linear(0, 0, 1, 1);
  float initial_Alpha = 0, target_Alpha = 1;

  bool UseUnScaledTime = false;
  engine::Event<> OnFinished;

  // --- state ---
  bool firstime = false;  // the creation step has run
  engine::Vector3 starting_position;
  bool isPositioning = false, isScaling = false, isRotating = false, isAlphing = false;
  float countertimePosition = 0, countertimeScale = 0, countertimeRotation = 0,
        countertimeAlpha = 0;
  float TimeAniAlphaFinal = 0, DelayTimeAniAlphaFinal = 0;

  // Restarts every channel whose duration is above 0 (the others are left as they are);
  // position and scale begin `PorcentageToStart` of their duration in, rotation always from
  // its start.
  void Starting(float PorcentageToStart);
  void Starting() { Starting(0); }
  // Activates the component's own object, then Starting(0).
  void StartingAndShow();
  // Freezes every channel where it is; only a restart goes on.
  void Pause();
  // Without any tween: the durations become 0 for good, the channels stop, the object shows
  // and the finish actions run on the next frame.
  void Play();
  void Reset() {}

  // The animated layout rectangle; null until the creation step or without one.
  engine::RectTransform* rect() const;

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void Update() override;

  static void describe(engine::TypeBuilder<CanvasAnimation>& t);

 private:
  // Takes the rectangle, image and canvas group and the resting position, once.
  void Capture();
  engine::Vector3 CurvesAt(float t) const;
  void SetAlpha(float a);
  void StepPosition(float dt);
  void StepScale(engine::Transform* target, float dt);
  void StepRotation(engine::Transform* target, float dt);
  void StepAlpha(float dt);
  void Finish();

  bool captured_ = false;
  engine::Ref<engine::Transform> target_;
  engine::Ref<engine::RectTransform> rect_;
  engine::Ref<engine::Image> image_;
  engine::Ref<engine::CanvasGroup> group_;
};
