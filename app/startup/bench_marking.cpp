/*
 * Measures the frame rate from Update, one call per frame, with no routine of its own until the
 * end. Start sets two time marks; Update counts frames between them and closes a sample each time
 * updateInterval has passed. When the measuring time is over, Update switches itself off and hands
 * the average to Finish, which stores the level and goes on to LoadMission, directly or by way of
 * SlowDeviceNotice.
 */
#include "app/startup/bench_marking.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <fmt/format.h>

#include "app/app_exit_manager.h"
#include "core/centinelas.h"
#include "core/coroutine_wrapper.h"
#include "core/load_language.h"
#include "core/saved_data.h"
#include "engine/core/time.h"
#include "engine/log/debug.h"
#include "engine/registry/type_builder.h"
#include "engine/ui/graphic.h"
#include "missions/definitions/m_load_mission.h"
#include "services/analytics/ftue_metrics.h"
#include "services/analytics/metricas.h"
#include "ui/dialogs/error_ui.h"

namespace {

constexpr float kSlowFps = 30;
constexpr float kNoticeSeconds = 2;

}  // namespace

int BenchMarking::LevelOf(float averageFps) {
  if (averageFps >= 60) return 0;
  if (averageFps >= 20) return 1;
  return 2;
}

void BenchMarking::Start() {
  FTUEMetrics::AddBenchmarkStartStep();
  frames = 0;
  // Both marks lie in the future, so until the wait is over Update sees a negative elapsed time
  // and stays at stage 0.
  initialTestInterval = lastInterval =
      engine::Time::realtimeSinceStartupAsDouble() + initial_time_start;
  if (engine::Text* label = loading_text.get()) label->SetText(LoadLanguage::gettext("bench0"));
}

void BenchMarking::Update() {
  if (!isActive) return;
  const double now = engine::Time::realtimeSinceStartupAsDouble();
  // Only the frames of the measuring time count: the wait's would swell the first sample.
  frames = now > lastInterval ? frames + 1 : 0;
  const double percent =
      std::clamp(std::ceil((now - initialTestInterval) / duration_test * 100), 0.0, 100.0);
  // One stage per 20 percent, rounded up: 3 s into a 6 s test gives 50 percent, 2.5, stage 3.
  const int stage = std::clamp(static_cast<int>(std::ceil(percent * 0.05)), 0, 5);
  if (now > lastInterval + updateInterval) {
    // Divides by the time really elapsed, not by updateInterval: 7 frames in 0.112 s give 62.5
    // fps.
    fps = static_cast<float>(frames / (now - lastInterval));
    frames = 0;
    lastInterval = now;
    if (stage >= 1) {
      acumulated_fps += fps;
      ++counter_acumulated;
    }
  }
  std::string text = fmt::format("{}...", LoadLanguage::gettext(fmt::format("bench{}", stage)));
  if (now > initialTestInterval + duration_test) {
    // Cleared before Finish, so the result is saved and the next scene requested once.
    isActive = false;
    // The plain mean of the samples. With no sample taken it is 0, which leads to level 2 and the
    // slow-device notice.
    const float average = counter_acumulated > 0 ? acumulated_fps / counter_acumulated : 0;
    text += fmt::format(" {}", static_cast<int>(std::ceil(average)));
    Finish(average);
  }
  if (engine::Text* label = loading_text.get()) label->SetText(text);
}

void BenchMarking::Finish(float average) {
  const int level = LevelOf(average);
  SavedData::SaveInt("LevelGraphics", level);
  Centinelas::UpdateScreenResolution();
  engine::Debug::Log(fmt::format("[BenchMarking] graphics level {} at {:.1f} fps", level, average));
  Centinelas::setBenchmark(level);
  FTUEMetrics::AddBenchmarkEndStep();
  // This limit is separate from the level bounds: 25 fps and 45 fps both give level 1, but only 25
  // brings up the notice.
  if (average >= kSlowFps)
    LoadMission();
  else
    StartRoutine(&BenchMarking::SlowDeviceNotice);
}

engine::Routine<> BenchMarking::SlowDeviceNotice() {
  Metricas::AddUIInteraction("SlowMobileNotification",
                             Centinelas::ScreenName(Centinelas::CurrentScreen()), "show");
  AppExitManager* manager = AppExitManager::Instance();
  // Without a manager or its dialog the notice is skipped, and the mission still loads after the
  // wait below.
  if (ErrorUI* dialog = manager ? manager->Error() : nullptr) {
    CoroutineWrapper<bool> closed(
        dialog->ShowCoroutine(LoadLanguage::gettext("SLOW_MOBILE_TITLE"),
                              LoadLanguage::gettext("SLOW_MOBILE_NOTIFICATION"),
                              LoadLanguage::gettext("OK")),
        this);
    co_await closed;
  }
  co_await engine::WaitSeconds(kNoticeSeconds);
  LoadMission();
}

void BenchMarking::LoadMission() {
  Centinelas::Navigate(Centinelas::SCREENS::battleCampaign);
  const auto& config = MLoadMission::missionconfigData;
  // The scene name comes from the selected mission, so without one only the error is logged and no
  // load begins.
  if (!config) {
    engine::Debug::LogError("[BenchMarking] no mission selected");
    return;
  }
  Centinelas::LoadSceneAsync(config->scene, true);
}

void BenchMarking::describe(engine::TypeBuilder<BenchMarking>& t) {
  t.field("loading_text", &BenchMarking::loading_text)
      .field("updateInterval", &BenchMarking::updateInterval)
      .field("initial_time_start", &BenchMarking::initial_time_start)
      .field("duration_test", &BenchMarking::duration_test);
}
ENGINE_TYPE(BenchMarking);
