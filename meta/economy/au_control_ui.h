#pragma once
// AUControlUI: the advanced-pass widget of the upper bar, shown while the player holds a pass
// level (saved int "AU_LEVEL", AdvancedUserUtils::GetAULevel), with the pass title and the
// marks of levels 2 and 3; its information panel joins the bar's back stack. The pass itself
// (its products, hours, boosts and countdown) comes with the advanced pass.

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "ui/upper_bar/upper_bar_links.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine
class CanvasUIUpper;

class AdvancedUserUtils {
 public:
  static constexpr const char* kLevelKey = "AU_LEVEL";
  // The active pass level; 0 means no pass.
  static int GetAULevel();
};

class AUControlUI : public engine::Behaviour, public IUpperBarAUControl, public IBackButtonHandler {
 public:
  engine::Ref<engine::GameObject> AUInfo;  // the information panel
  engine::Ref<engine::Text> TimeLabel, TitleLabel;
  engine::Ref<engine::GameObject> objplus, objplusplus;  // level 2 and level 3 marks
  engine::Ref<CanvasUIUpper> uiupper;

  // Shows the widget while a pass level is held, hides it (and its panel) otherwise.
  void CheckAU() override;
  // The widget's button: stacks the widget on the bar and shows the panel.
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
  int counter = 0;
};
