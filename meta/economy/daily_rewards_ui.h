#pragma once
// DailyRewardsUI: the daily tasks screen, a panel of the upper bar (its achievements tab). The
// bar lets it load its tasks when the bar is created, opens and closes it with its tab and
// pushes it on its back stack while it is open; its back closes it. Loading and opening reset
// the tasks when a new local day has begun. Opening fills one row per task from the row
// template, claimable tasks first, then open ones, then claimed ones, and starts the time-left
// ticker. A claim shifts the rows back into place after a short pause.

#include <memory>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "ui/upper_bar/upper_bar_links.h"

namespace engine {
class GameObject;
class RectTransform;
class Text;
class Toggle;
}  // namespace engine
class DailyRewardItemUI;
class DailyReward;
struct DailyRewardsList;

class DailyRewardsUI : public engine::Behaviour, public IUpperBarDailyRewards {
 public:
  engine::Ref<DailyRewardItemUI> DailyRewardItemPrefab;  // its height is the row pitch
  engine::Ref<engine::RectTransform> DailyRewardsContent;
  engine::Ref<engine::GameObject> UIRoot;  // the visible panel
  engine::Ref<engine::GameObject> DailyRewards, Missions;
  engine::Ref<engine::Toggle> DailyRewardsToggle, MissionsToggle;
  engine::Ref<engine::GameObject> inAnim1, inAnim2, outAnim1, outAnim2;
  engine::Ref<engine::Text> TimeLeftLabel;
  std::vector<engine::Ref<DailyRewardItemUI>> dritems;  // the rows, top first
  bool populated = false;
  int claimeds = 0;

  // The task list shown; null until loaded (or when the list asset is missing).
  const std::shared_ptr<DailyRewardsList>& Rewards() const { return rewards; }
  void setRewards(std::shared_ptr<DailyRewardsList> list) { rewards = std::move(list); }

  void Start() override;
  // Loads the list once; a new day resets its tasks.
  void LoadRewards() override;
  // Reports the view, resets the tasks on a new day, shows the panel, fills the rows and starts
  // the ticker.
  void Open() override;
  // Stops the screen's and the rows' routines and plays the out animations.
  void Close() override;
  bool IsOpen() const override;
  bool HasPendingRewards() override;
  // Destroys every row.
  void Clear();
  void ShowDailyRewards(bool ison);
  void Item_OnReward_Claimed(DailyRewardItemUI* item);
  // Moves the first claimed row's task to the bottom, the tasks below it up by one.
  void OnRewardClaimed();
  // Brings the claimable tasks to the top.
  void updateContent();

  int BacksCounter() const override { return counter; }
  void setBacksCounter(int value) override { counter = value; }
  bool CanHandleBack() override { return true; }
  void OnBack() override;

  void OnDestroy() override;
  static void describe(engine::TypeBuilder<DailyRewardsUI>& t);

 private:
  void ResetOnNewDay();
  void FillRows();
  float RowHeight() const;
  engine::Routine<> fitContent(float height);
  engine::Routine<> ticker();
  engine::Routine<> shift();
  engine::Routine<> shiftPositions(int p);
  std::shared_ptr<DailyRewardsList> rewards;
  int counter = 0;
};
