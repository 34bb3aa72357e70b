#pragma once
// Small scenery scripts of levels and menus, configured on their objects: sand that rises out of
// the ground, gusts of wind that blow papers and smoke, segments that spread apart as the camera
// backs away, and a screen image that shifts with the camera. None is called by other code.

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/layer_mask.h"
#include "engine/math/vector.h"

namespace engine {
class Camera;
class ParticleSystem;
class RectTransform;
class Transform;
}  // namespace engine

// Sand that rises out of the ground: `tr` leaves its parent, is placed 2 x `subidaY` below the
// ground found under the component (a ray 20 m down against `layerground`), shown 1 s later and
// raised by `subidaY` over `tiempoSubida` seconds. Without ground below nothing happens.
class arenasube : public engine::Behaviour {
 public:
  engine::Ref<engine::Transform> tr;
  float subidaY = 0.5f;
  float tiempoSubida = 3;
  engine::LayerMask layerground;

  // --- run time ---
  engine::Vector3 posInitial{0, 0, 0};
  float tiempoActual = 0;
  bool isStarted = false;
  bool isFinished = false;

  // Shows the sand and starts its rise.
  void StartArena();

  void Start() override;
  void Update() override;

  static void describe(engine::TypeBuilder<arenasube>& t);
};

// Gusts of wind: the first 2 to 14 whole seconds after it starts, then every `minTime` to
// `maxTime` seconds. A gust releases 0 to 2 papers and a puff of smoke at a random speed and
// lifetime. Disabling the component cancels the next gust for good.
class paperswind : public engine::Behaviour {
 public:
  engine::Ref<engine::ParticleSystem> smoke;
  engine::Ref<engine::ParticleSystem> papers;
  float minTime = 2;
  float maxTime = 15;

  // One gust, and the next one scheduled.
  void activeWind();

  void Start() override;
  void OnDisable() override;

  static void describe(engine::TypeBuilder<paperswind>& t);
};

// Segments that spread apart with the camera's distance: each moves from its stored local
// position by `offset` (alternately + and -) times the share of the way from `distMin` to
// `distMax` the camera `objCamM` is from it.
class cremallera : public engine::Behaviour {
 public:
  std::vector<engine::Ref<engine::Transform>> segmentos;
  engine::Ref<engine::Transform> objCamM;
  engine::Vector3 offset{0, 0, 0};
  float distMin = 10;
  float distMax = 50;  // greater than distMin; otherwise the spread is all or nothing at distMin

  // --- run time ---
  std::vector<engine::Vector3> storedPositions;
  std::vector<float> signs;

  void Start() override;
  void Update() override;

  static void describe(engine::TypeBuilder<cremallera>& t);
};

// A screen image that shifts sideways by `multiplier` times its horizontal viewport position in
// `cameraref` (or by `refpos` without a camera). With `ClampToCameraViewport` a shift that would
// uncover the viewport's left or right edge holds the image where it is.
class parallaximage : public engine::Behaviour {
 public:
  engine::Ref<engine::Camera> cameraref;
  engine::Vector3 refpos{0, 0, 0};
  float multiplier = 10;
  bool ClampToCameraViewport = false;

  // --- run time ---
  engine::Vector3 basePosition{0, 0, 0};  // local
  engine::Ref<engine::RectTransform> imageRect;

  void Start() override;
  void Update() override;

  static void describe(engine::TypeBuilder<parallaximage>& t);
};
