#pragma once
// DailyRewardItemUI: one row of the daily tasks screen. It shows the task's description, its
// progress, its prizes (gold, cash, experience, with the multiplier badges), the time left in the
// day for a timed open task, and a claim button that is only usable on a complete task. A claim
// pays the prizes times the daily-task multiplier through the scene's upper bar at once, raises
// OnReward_Claimed and shows the claimed state after the claim delay.

#include <memory>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/math/color.h"
#include "engine/registry/asset_ref.h"
#include "meta/economy/daily_reward_utils.h"

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class Image;
class Sprite;
class Text;
class Toggle;
}  // namespace engine
class CanvasUIUpper;

// The icon and text colour of a kind of prize (0 gold, 1 cash, 2 experience).
struct Prize {
  engine::AssetRef<engine::Sprite> PrizeImg;
  engine::Color TextColor = engine::Color(1, 1, 1, 1);

  static void describe(engine::TypeBuilder<Prize>& t);
};

// One prize slot of a row.
struct PrizePanel {
  engine::Ref<engine::Image> PrizeImage;
  engine::Ref<engine::Text> PrizeQtyText;
  engine::Ref<engine::GameObject> Multiplier;  // shown when a multiplier above 1 applies
  engine::Ref<engine::Text> MultiplierLbl;

  static void describe(engine::TypeBuilder<PrizePanel>& t);
};

class DailyRewardItemUI : public engine::Behaviour {
 public:
  DailyReward data;
  std::vector<Prize> PrizeTypes;
  std::vector<PrizePanel> Prizes;
  engine::Ref<engine::Text> TaskNameLabel, CompletedLabel, CompletionLabel, TimerLabel;
  engine::Ref<engine::GameObject> CompletionNotClaimedEffect, ClaimedMark, Rewards;
  engine::Ref<engine::GameObject> ClaimAnimation;
  engine::Ref<engine::Button> ClaimBt;
  engine::Ref<engine::Text> ClaimBtText;
  engine::Ref<engine::Image> BtExtraImage;
  engine::Ref<engine::Toggle> ToggleClaimed;
  engine::Ref<engine::Image> CompletedBg;
  engine::Color EnabledColor = engine::Color(1, 1, 1, 1);
  engine::Color DisabledColor = engine::Color(0.5f, 0.5f, 0.5f, 1);
  float ClaimDelay = 0.5f;
  bool claimed = false;
  bool showTimer = false;
  engine::Ref<CanvasUIUpper> Upper;
  engine::Ref<engine::CanvasGroup> canvas;
  engine::Event<DailyRewardItemUI*> OnReward_Claimed;

  const DailyReward& Data() const { return data; }

  void Awake() override;
  void Populate(const DailyReward& dataProvider);
  void Refresh();
  // The claim button.
  void OnClaimed();
  void FadeIn();
  void FadeOut();

  static void describe(engine::TypeBuilder<DailyRewardItemUI>& t);

 private:
  void FillPrizes();
  engine::Routine<> timer();
  engine::Routine<> refreshAfter(float seconds);
  engine::Routine<> fade(float target);
};
