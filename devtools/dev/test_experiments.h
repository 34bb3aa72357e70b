#pragma once
// Small experiments that the developers run in scenes of their own: a print of the triangular
// draw, a brainstorm of random titles, a stream of values that never repeat the last ones, and a
// rendering stress test of many copies cycling through materials.

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/math/vector.h"
#include "engine/registry/asset_ref.h"

namespace engine {
class GameObject;
class Material;
class Transform;
}  // namespace engine

// When the scene starts, logs 100 triangular draws (minimum 0, maximum 1, mode 0.7), each from a
// new random source with the engine's default seed, so all of them are the same number.
class TestNumbers : public engine::Behaviour {
 public:
  static constexpr int kDraws = 100;

  void Start() override;
  // One draw as the print makes it.
  static double Draw();

  static void describe(engine::TypeBuilder<TestNumbers>& t);
};

// When the scene starts, makes `numerocombos` titles of random words of `nombres` and logs them
// as one message, each after ", " and a line break. A title has 2 up to (not including)
// `numeropalabrasmax` words, each followed by a blank; with `addOf`, a two-word title puts " of "
// after its first word on a coin's 0.
class NombreAleatorio : public engine::Behaviour {
 public:
  std::vector<std::string> nombres;
  int numeropalabrasmax = 3;
  int numerocombos = 1000;
  bool addOf = false;

  void Start() override;
  // The message, drawn from the engine's random source; empty without words.
  std::string Titles() const;

  static void describe(engine::TypeBuilder<NombreAleatorio>& t);
};

// From the start of the scene, every `kInterval` seconds: a value of 0 to 9 that is not in the
// shared list of recent values (`MasterGenerator::ultimos_valores`), appended to it, the oldest
// dropped past `kRemembered`; logs "valor encontrado=<value>" and "listado, <v>, <v>...".
class generadorvalores : public engine::Behaviour {
 public:
  static constexpr float kInterval = 0.5f;
  static constexpr size_t kRemembered = 8;

  void Start() override;
  // One step of the stream: the value found.
  int NextValue();

  static void describe(engine::TypeBuilder<generadorvalores>& t);

 private:
  engine::Routine<> Loop();
};

// A rendering stress test: hides `objToClone` and scatters `numeroObjs` active copies of it round
// its position (x and y within 500, z from -700 to 300), turned at random; sways `CameraTr`
// sideways by 50 sin(time) from where it started; shows the smoothed frame time, the frame rate
// and the current material's shader on the overlay, with a "next" button that gives every copy
// the next of `materials` (back to the first after the last).
class testShader : public engine::Behaviour {
 public:
  static constexpr float kSpreadXY = 500.0f;
  static constexpr float kSpreadZMin = -700.0f;
  static constexpr float kSpreadZMax = 300.0f;
  static constexpr float kSway = 50.0f;
  static constexpr const char* kLineFormat = " {0} ms ({1:0.} fps) mat: {2}";

  engine::Ref<engine::GameObject> objToClone;
  int numeroObjs = 1000;
  engine::Ref<engine::Transform> CameraTr;
  std::vector<engine::AssetRef<engine::Material>> materials;

  void Start() override;
  void Update() override;
  // Gives every copy the material at `materialID` and moves on to the next.
  void ReplaceMaterial();

  // The overlay's line for the current values.
  std::string Line() const;
  const std::vector<engine::Ref<engine::GameObject>>& copies() const { return copies_; }
  float smoothedFrameTime() const { return frameTime_; }
  int materialID() const { return materialID_; }
  const std::string& shaderName() const { return shaderName_; }

  static void describe(engine::TypeBuilder<testShader>& t);

 private:
  std::vector<engine::Ref<engine::GameObject>> copies_;
  engine::Vector3 cameraStart_;
  float frameTime_ = 0.0f;
  int materialID_ = 0;
  std::string shaderName_;
};
