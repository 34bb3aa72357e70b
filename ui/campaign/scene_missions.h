#pragma once
// SceneMissions: the bootstrap of the scene "missions". It finds the campaign map of the scene
// (or makes one from its template) and, a quarter of a second later, makes sure the scene has an
// upper bar with the map on its back stack.

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

class CanvasUIMissions;
class CanvasUIUpper;

class SceneMissions : public engine::Behaviour {
 public:
  static constexpr float kMenuUpperSeconds = 0.25f;

  engine::Ref<CanvasUIMissions> mymissions;
  engine::Ref<CanvasUIUpper> myupper;

  // The scene's bar, else a new one with the map pushed on it.
  void MenuUpper();

  void Awake() override;

  static void describe(engine::TypeBuilder<SceneMissions>& t);
};
