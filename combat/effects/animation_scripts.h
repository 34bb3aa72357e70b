#pragma once
// Small animation scripts of levels, effects and menus, configured on their objects: a scale
// animation, a blink, a delayed clip and a clip's start time, a sprite cycle, an animated shader
// value and scrolling hologram textures. None has game logic of its own.

#include <string>
#include <vector>

#include "core/ease_function.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "engine/math/curve.h"
#include "engine/math/vector.h"
#include "engine/registry/asset_ref.h"

namespace engine {
class Animation;
class GameObject;
class Image;
class Material;
class MeshRenderer;
class Sprite;
class Transform;
}  // namespace engine

// Scales `target` from `initial_scale` to `target_scale` over `AnimTime` seconds by an ease
// (after `Delay`, once), then back with `PingPong`, and again and again with `Loop`.
class ScaleAnim : public engine::Behaviour {
 public:
  engine::Ref<engine::Transform> target;
  float AnimTime = 1;
  float Delay = 0;
  engine::Vector3 initial_scale{1, 1, 1};
  engine::Vector3 target_scale{1, 1, 1};
  EaseFunction::tipoEase EaseType = EaseFunction::tipoEase::linear;
  engine::Curve customCurveScale = engine::Curve::Linear(0, 0, 1, 1);  // for the custom eases
  bool Loop = false;
  bool PingPong = false;
  bool PlayOnEnable = false;

  // Starts the scale routine unless one has been started since the last enable.
  void Play();
  bool IsPlaying() const { return playing_; }

  void OnEnable() override;
  void OnDisable() override;  // forgets the routine (a deactivated object stops it)

  static void describe(engine::TypeBuilder<ScaleAnim>& t);

 private:
  engine::Routine<> Animate();
  engine::Routine<> Run(engine::Vector3 from, engine::Vector3 to);
  engine::RoutineHandle routine_;
  bool playing_ = false;
};

// Blinks `Target`: active for `Interval` seconds, inactive for as long, for ever.
class EnableDisableAnimation : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> Target;
  bool PlayOnEnable = true;
  float Interval = 1;

  // Stops every routine of the component and starts the blink.
  void Play();
  void OnEnable() override;

  static void describe(engine::TypeBuilder<EnableDisableAnimation>& t);

 private:
  engine::Routine<> Blink();
};

// Plays the clip `Clip` on `Anim` `Delay` seconds after it starts, once.
class PlayAnimationOnEnable : public engine::Behaviour {
 public:
  engine::Ref<engine::Animation> Anim;
  std::string Clip;
  float Delay = 0;

  void Start() override;

  static void describe(engine::TypeBuilder<PlayAnimationOnEnable>& t);

 private:
  engine::Routine<> PlayLater();
};

// Cycles `sprites` on `image`, each for `animationSpeed` seconds, for ever.
class spriteanimation : public engine::Behaviour {
 public:
  std::vector<engine::AssetRef<engine::Sprite>> sprites;
  engine::Ref<engine::Image> image;
  float animationSpeed = 0.1f;  // seconds per sprite

  void Start() override;

  static void describe(engine::TypeBuilder<spriteanimation>& t);

 private:
  engine::Routine<> Cycle();
};

// Animates one property of a material over `TargetTime` seconds by curves: a float (with
// optional Perlin noise) or a colour from three channel curves. A disable puts back the value
// the property had when the animation was first started.
class AnimationShader : public engine::Behaviour {
 public:
  enum class TipoValorShader { vfloat = 0, vint = 1, vcolor = 2 };

  bool isActive = false;  // animating; a non-looping run clears it at its end
  bool isActiveOnEnable = false;
  engine::AssetRef<engine::Material> materialToAnimator;
  std::string Property;
  TipoValorShader tipoValorShader = TipoValorShader::vfloat;
  bool isLoop = false;
  float TargetTime = 1;
  engine::Curve animationCurveFloat;
  bool isPerlinNoise = false;
  float PerlinNoiseRange = 0;
  engine::Curve animationCurveColorR, animationCurveColorG, animationCurveColorB;

  // --- run time ---
  bool firstime = false;  // Starting has run
  float currentTime = 0;
  float initialFloat = 0;
  engine::Color initialColor;

  // Marks the component started and remembers the property's value.
  void Starting();

  void Update() override;
  void OnEnable() override;
  void OnDisable() override;

  static void describe(engine::TypeBuilder<AnimationShader>& t);
};

// Sets the time of the clip `animationstring` of its object's clip player when it starts.
class animationTime : public engine::Behaviour {
 public:
  std::string animationstring = "recorrido";
  float pointToStart = 0;  // seconds

  void Start() override { updatePoint(); }
  void updatePoint();

  static void describe(engine::TypeBuilder<animationTime>& t);
};

// Scrolls the main and normal-map textures of its renderers' own materials by `speedOffset` per
// second and tells them how far the main camera is.
class Hologram : public engine::Behaviour {
 public:
  std::vector<engine::Ref<engine::MeshRenderer>> renderers;  // "gameObject" in data
  engine::Vector4 speedOffset{0, 0, 0, 0};                   // main x, y, normal map x, y

  // --- run time ---
  engine::Vector4 offset{0, 0, 0, 0};
  float camDistance = 0;

  Hologram();
  ~Hologram() override;
  void Start() override;
  void Update() override;

  static void describe(engine::TypeBuilder<Hologram>& t);

 private:
  struct Properties;  // a renderer's material properties set every frame, named once
  std::vector<Properties> properties_;  // parallel to renderers
};
