#pragma once
// A HUD target-marker layer for tests: its marker model a plain child object, so that the pool
// of five is made when the layer starts (at the next frame).

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "ui/targetting_screen.h"

namespace coverline::testing {

inline TargettingScreen* MakeMarkerLayer(const char* name = "TargettingScreen") {
  engine::GameObject* holder = engine::GameObject::Create(name);
  engine::GameObject* model = engine::GameObject::Create("Marker");
  model->transform()->SetParent(holder->transform(), false);
  auto* screen = holder->AddComponent<TargettingScreen>();
  screen->Targetting_template = model;
  return screen;
}

}  // namespace coverline::testing
