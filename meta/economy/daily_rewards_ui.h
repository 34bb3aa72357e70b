#pragma once
// DailyRewardsUI: the daily tasks panel of the upper bar (its achievements tab). The bar lets it
// load its tasks when the bar is created, opens and closes it with its tab and pushes it on its
// back stack while it is open; its back closes it. Loading and opening reset the tasks when a
// new local day has begun. The rows of the tasks come with the panel's own screen.

#include <memory>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "ui/upper_bar/upper_bar_links.h"

namespace engine {
class GameObject;
}
struct DailyRewardsList;

class DailyRewardsUI : public engine::Behaviour, public IUpperBarDailyRewards {
 public:
  engine::Ref<engine::GameObject> UIRoot;  // the visible panel
  engine::Ref<engine::GameObject> inAnim1, inAnim2, outAnim1, outAnim2;

  // The task list shown; null until loaded (or when the list asset is missing).
  const std::shared_ptr<DailyRewardsList>& Rewards() const { return rewards; }
  void setRewards(std::shared_ptr<DailyRewardsList> list) { rewards = std::move(list); }

  // Loads the list once; a new day resets its tasks.
  void LoadRewards() override;
  // Reports the view, resets the tasks on a new day and shows the panel.
  void Open() override;
  // Plays the out animations and hides the panel.
  void Close() override;
  bool IsOpen() const override;
  bool HasPendingRewards() override;

  int BacksCounter() const override { return counter; }
  void setBacksCounter(int value) override { counter = value; }
  bool CanHandleBack() override { return true; }
  void OnBack() override;

  void OnDestroy() override;
  static void describe(engine::TypeBuilder<DailyRewardsUI>& t);

 private:
  void ResetOnNewDay();
  std::shared_ptr<DailyRewardsList> rewards;
  int counter = 0;
};
