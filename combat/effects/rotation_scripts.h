#pragma once
// Small decorative turns of level, menu and effect objects, configured on their objects: a punch
// into a final angle, a wobble that dies away, a timed turn, random turns one after another, a
// random start angle and steady spins about the object's own Z axis. Each acts on its own object
// (or the one it names) and is called by no other code. Times are seconds of game time, angles
// degrees.

#include <vector>

#include "core/ease_function.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace engine {
class Transform;
}

// Punches `target` from its local rotation into `FinalAngle` over `time` seconds: a fast
// overshooting blend (clamped to the end rotation) that settles, then the end rotation exactly.
class RotateWithPunch : public engine::Behaviour {
 public:
  engine::Vector3 FinalAngle{0, 0, 0};
  float Speed = 1;
  float time = 1;
  engine::Ref<engine::Transform> target;  // the component's own object when empty

  // --- run time ---
  engine::Quaternion i;   // start rotation
  engine::Quaternion iq;  // end rotation

  // The punch's blend factor (before clamping) at the share v of the time.
  static float Punch(float speed, float v);

  void Start() override;

  static void describe(engine::TypeBuilder<RotateWithPunch>& t);

 private:
  engine::Routine<> PunchInto();
};

// For `tiempo` seconds, turns `target` by `angulo` degrees per second scaled by a wobble that
// swings every 0.3 s and dies away within about a second.
class RotateOnStart : public engine::Behaviour {
 public:
  engine::Vector3 angulo{0, 0, 0};  // degrees per second
  float amplitud = 0;
  float tiempo = 0;
  engine::Ref<engine::Transform> target;  // the component's own object when empty

  // --- run time ---
  float countertime = 0;

  // The wobble at `v` seconds: 0 at exactly 0 and 1, else 2^(-10 v) a sin(v 2 pi / 0.3).
  static float Punch(float a, float v);

  void Update() override;

  static void describe(engine::TypeBuilder<RotateOnStart>& t);
};

// Turns its object by `angulo` from its start angles over `tiempo` seconds, eased in with
// `isEaseInOut`. The share is not clamped: the last frame may pass the end by its own share.
class RotateTo : public engine::Behaviour {
 public:
  engine::Vector3 angulo{0, 0, 0};
  float tiempo = 0;
  bool isEaseInOut = false;

  // --- run time ---
  engine::Vector3 initialRotation{0, 0, 0};  // local Euler angles at start
  float countertime = 0;

  void Start() override;
  void Update() override;

  static void describe(engine::TypeBuilder<RotateTo>& t);
};

// Random turns one after another: each one blends from the current rotation to the start
// rotation times a random rotation between `AnguloRotateMin` and `AnguloRotateMax`, over
// `rotationTime` seconds by an ease; the next follows `TimeLoop` (+ up to
// `TimeLoopRandomOfsset`) seconds after the last ended. `TimeLoop` 0: one turn only. An ease
// that reaches 1 early (an overshooting one) ends its turn there.
class RandomRotateLoop : public engine::Behaviour {
 public:
  float rotationTime = 2;
  EaseFunction::tipoEase _tipoEase = EaseFunction::tipoEase::linear;
  engine::Vector3 AnguloRotateMin{0, 0, 0};
  engine::Vector3 AnguloRotateMax{0, 0, 0};
  float TimeLoop = 2;
  float TimeLoopRandomOfsset = 0;

  // --- run time ---
  engine::Quaternion initialRotate, lastRotate, TargetRotate;
  float rotationCounter = 0;
  bool isStopped = true;

  // Draws the next turn and starts it.
  void NewRotation();

  void Start() override;
  void LateUpdate() override;

  static void describe(engine::TypeBuilder<RandomRotateLoop>& t);
};

// Turns about its own Z axis by a random whole number of degrees from -180 to 179 when it starts.
class RandomRotate : public engine::Behaviour {
 public:
  void Start() override;
};

// Spins about its own Z axis by `zvalue` degrees per second and backs along that axis at 1 m/s;
// each trail object jitters along its own X and Y axes.
class AutoRotate : public engine::Behaviour {
 public:
  float zvalue = 0;
  std::vector<engine::Ref<engine::Transform>> Traile;

  void Update() override;

  static void describe(engine::TypeBuilder<AutoRotate>& t);
};

// Spins about its own Z axis by `Speed` degrees per second.
class RotateIt : public engine::Behaviour {
 public:
  float Speed = 10;

  void Update() override;

  static void describe(engine::TypeBuilder<RotateIt>& t);
};

// Spins a screen image about its own Z axis by `zvalue` degrees per second.
class imageRotate : public engine::Behaviour {
 public:
  float zvalue = 0;

  void Update() override;

  static void describe(engine::TypeBuilder<imageRotate>& t);
};
