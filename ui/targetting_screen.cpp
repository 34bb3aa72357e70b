#include "ui/targetting_screen.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/registry/type_builder.h"

namespace {
// An engine reset drops every object without its destroy step: the instance must not outlive it.
const bool kResetHook = [] {
  engine::Runtime::AddResetHook([] { TargettingScreen::_instance = nullptr; });
  return true;
}();
}  // namespace

void TargettingScreen::Start() {
  _instance = this;
  bindings.resize(markers.size());
}

void TargettingScreen::OnDestroy() {
  if (_instance == this) _instance = nullptr;
}

engine::GameObject* TargettingScreen::MarkerOf(const engine::GameObject* obj) const {
  if (!obj) return nullptr;
  for (size_t i = 0; i < bindings.size() && i < markers.size(); ++i)
    if (bindings[i].get() == obj) return markers[i].get();
  return nullptr;
}

void TargettingScreen::CreateTargetting(engine::GameObject* obj) {
  if (!obj) return;
  bindings.resize(markers.size());
  if (engine::GameObject* marker = MarkerOf(obj)) {
    marker->SetActive(true);
    return;
  }
  const size_t n = std::min(markers.size(), static_cast<size_t>(kPoolSize));
  for (size_t i = 0; i < n; ++i) {
    engine::GameObject* marker = markers[i].get();
    if (!marker || marker->activeSelf()) continue;
    bindings[i] = obj;
    marker->SetActive(true);
    return;
  }
}

void TargettingScreen::DestroyTargetting(engine::GameObject* obj) {
  if (engine::GameObject* marker = MarkerOf(obj)) marker->SetActive(false);
}

void TargettingScreen::describe(engine::TypeBuilder<TargettingScreen>& t) {
  t.field("markers", &TargettingScreen::markers);
}
ENGINE_TYPE(TargettingScreen);
