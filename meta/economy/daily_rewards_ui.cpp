#include "meta/economy/daily_rewards_ui.h"

#include "core/centinelas.h"
#include "engine/core/game_object.h"
#include "engine/registry/type_builder.h"
#include "meta/economy/daily_reward_utils.h"
#include "services/analytics/metricas.h"

namespace {
void SetShown(const engine::Ref<engine::GameObject>& go, bool shown) {
  if (engine::GameObject* o = go.get()) o->SetActive(shown);
}
}  // namespace

void DailyRewardsUI::ResetOnNewDay() {
  if (rewards && DailyRewardUtils::CheckDayPassed()) DailyRewardUtils::ResetData(rewards->Rewards);
}

void DailyRewardsUI::LoadRewards() {
  if (rewards) return;
  rewards = DailyRewardUtils::LoadRewardsList();
  ResetOnNewDay();
}

void DailyRewardsUI::Open() {
  Metricas::AddUIInteraction("dailyrewards", Centinelas::ScreenName(Centinelas::CurrentScreen()),
                             "info");
  LoadRewards();
  ResetOnNewDay();
  SetShown(inAnim1, true);
  SetShown(inAnim2, true);
  SetShown(outAnim1, false);
  SetShown(outAnim2, false);
  SetShown(UIRoot, true);
}

void DailyRewardsUI::Close() {
  StopAllRoutines();
  SetShown(outAnim1, true);
  SetShown(outAnim2, true);
  SetShown(inAnim1, false);
  SetShown(inAnim2, false);
  // The out animation ends with the panel hidden.
  SetShown(UIRoot, false);
}

bool DailyRewardsUI::IsOpen() const {
  const engine::GameObject* root = UIRoot.get();
  return root && root->activeSelf();
}

bool DailyRewardsUI::HasPendingRewards() {
  return rewards && DailyRewardUtils::CheckPendingRewards(rewards->Rewards);
}

void DailyRewardsUI::OnBack() {
  --counter;
  Close();
}

void DailyRewardsUI::OnDestroy() {
  rewards.reset();
  DailyRewardUtils::UnloadRewardsList();
}

void DailyRewardsUI::describe(engine::TypeBuilder<DailyRewardsUI>& t) {
  t.field("UIRoot", &DailyRewardsUI::UIRoot)
      .field("inAnim1", &DailyRewardsUI::inAnim1)
      .field("inAnim2", &DailyRewardsUI::inAnim2)
      .field("outAnim1", &DailyRewardsUI::outAnim1)
      .field("outAnim2", &DailyRewardsUI::outAnim2)
      .method("Open", &DailyRewardsUI::Open)
      .method("Close", &DailyRewardsUI::Close);
}
ENGINE_TYPE(DailyRewardsUI);
