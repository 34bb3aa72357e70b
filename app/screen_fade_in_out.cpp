#include "app/screen_fade_in_out.h"

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/registry/type_builder.h"
#include "engine/ui/canvas.h"

namespace {
const bool kResetHook = [] {
  engine::Runtime::AddResetHook([] { ScreenFadeInOut::_instance = nullptr; });
  return true;
}();
}  // namespace

void ScreenFadeInOut::Awake() {
  _instance = this;
}

void ScreenFadeInOut::OnDestroy() {
  if (_instance.get() == this) _instance = nullptr;
}

void ScreenFadeInOut::ShowScreen() {
  ShowScreen(true);
}

void ScreenFadeInOut::ShowScreen(bool showtips) {
  if (fading_.valid()) StopRoutine(fading_);
  isshowtips = showtips;
  if (auto* group = GetComponent<engine::CanvasGroup>()) {
    group->alpha = 1;
    group->blocksRaycasts = true;
  }
}

void ScreenFadeInOut::HideSoftlyScreen() {
  if (fading_.valid()) StopRoutine(fading_);
  fading_ = StartRoutine(FadeOut());
}

engine::Routine<> ScreenFadeInOut::FadeOut() {
  auto* group = GetComponent<engine::CanvasGroup>();
  if (!group) co_return;
  const float from = group->alpha;
  const float start = engine::Time::realtimeSinceStartup();
  for (;;) {
    const float t = (engine::Time::realtimeSinceStartup() - start) / kFadeOutSeconds;
    if (t >= 1) break;
    group->alpha = from * (1 - t);
    co_await engine::NextFrame();
  }
  group->alpha = 0;
  group->blocksRaycasts = false;
}

void ScreenFadeInOut::describe(engine::TypeBuilder<ScreenFadeInOut>& t) {
  t.field("isshowtips", &ScreenFadeInOut::isshowtips)
      .method("HideSoftlyScreen", &ScreenFadeInOut::HideSoftlyScreen);
}
ENGINE_TYPE(ScreenFadeInOut);
