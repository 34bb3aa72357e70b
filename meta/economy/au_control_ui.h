#pragma once
// AUControlUI: the advanced-pass widget of the upper bar, shown while the player holds a pass
// level (AdvancedUserUtils::GetAULevel), with the pass title, the marks of levels 2 and 3 and a
// countdown of the hours left ("{0:0}:{1:00}:{2:00}", whole days counted as hours), refreshed
// every second; it hides itself once the pass has ended. Its information panel joins the bar's
// back stack.

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "meta/economy/advanced_user.h"
#include "ui/upper_bar/upper_bar_links.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine
class AUInfoUI;
class CanvasUIUpper;

class AUControlUI : public engine::Behaviour, public IUpperBarAUControl, public IBackButtonHandler {
 public:
  engine::Ref<AUInfoUI> AUInfo;  // the information panel: the pass's length and boosts
  engine::Ref<engine::Text> TimeLabel, TitleLabel;
  engine::Ref<engine::GameObject> objplus, objplusplus;  // level 2 and level 3 marks
  engine::Ref<CanvasUIUpper> uiupper;

  // Shows the widget while a pass level is held and starts its countdown, hides it (and its
  // panel) otherwise.
  void CheckAU() override;
  // "40:05:09" for 40 hours, 5 minutes and 9 seconds.
  static std::string FormatTimeLeft(engine::TimeSpan t);
  // The widget's button: stacks the widget on the bar and shows the panel with the pass held.
  void ShowAUInfo();
  // The panel's close: through the bar's back.
  void CloseUIInfo();
  void PressBackButton();

  int BacksCounter() const override { return counter; }
  void setBacksCounter(int value) override { counter = value; }
  bool CanHandleBack() override { return true; }
  void OnBack() override;

  static void describe(engine::TypeBuilder<AUControlUI>& t);

 private:
  engine::Routine<> Countdown();
  void Hide();
  void HideInfo();

  int counter = 0;
  engine::RoutineHandle countdown_;
};
