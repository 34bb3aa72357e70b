// Installs the services the upper bar (ui/upper_bar/) reaches above ui/, after every engine
// reset: the loading screen and the application manager of app/, the daily tasks, crates and
// gold products of meta/economy, the purchaser and offers of meta/store.

#include "app/screen_fade_in_out.h"
#include "engine/core/runtime.h"
#include "meta/economy/daily_reward_utils.h"
#include "ui/upper_bar/upper_bar_links.h"

namespace {

void Install() {
  UpperBarServices& s = upperBarServices();
  s.showLoadingScreen = [] {
    ScreenFadeInOut* fade = ScreenFadeInOut::_instance.get();
    if (!fade) return false;
    fade->ShowScreen();
    return true;
  };
  s.addDailyValue = [](std::string_view counter, int value) {
    DailyRewardUtils::AddDailyValue(counter, value);
  };
}

const bool kInstall = [] {
  engine::Runtime::AddAfterResetHook(&Install);
  return true;
}();

}  // namespace
