/*
 * Builds a column of rows from the shared task list and keeps it in step with claims. FillRows
 * decides the order from the saved flags and places each row by a running offset of one template
 * height. Open stops old routines, rebuilds the rows and starts the ticker, while Close stops the
 * routines of the screen and its rows. A row's claim event leads to shift, which lays the rows out
 * again and refreshes them. OnRewardClaimed and updateContent work differently: the row objects
 * stay in place and the tasks move between them through Populate.
 */
#include "meta/economy/daily_rewards_ui.h"

#include <string>

#include "core/centinelas.h"
#include "core/text_format.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/registry/type_builder.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "meta/economy/daily_reward_item_ui.h"
#include "meta/economy/daily_reward_utils.h"
#include "services/analytics/metricas.h"

namespace {
void SetShown(const engine::Ref<engine::GameObject>& go, bool shown) {
  if (engine::GameObject* o = go.get()) o->SetActive(shown);
}
}  // namespace

void DailyRewardsUI::Start() {
  if (!rewards) {
    rewards = DailyRewardUtils::LoadRewardsList();
    FillRows();
  }
  if (engine::Toggle* toggle = DailyRewardsToggle.get()) toggle->SetIsOn(true);
}

// Needs the list, because the tasks name the counters and flags to clear. ResetData stamps today,
// so a second call on the same day does nothing and both LoadRewards and Open can make it.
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
  // LoadRewards returns early once a list is held, so a midnight that passed since then is caught
  // here. It has to come before FillRows, which reads the flags.
  ResetOnNewDay();
  SetShown(inAnim1, true);
  SetShown(inAnim2, true);
  SetShown(outAnim1, false);
  SetShown(outAnim2, false);
  SetShown(UIRoot, true);
  // Without this, reopening would leave two tickers running. It must also come before FillRows,
  // since it would cancel the fitContent routine started there.
  StopAllRoutines();
  if (populated) Clear();
  FillRows();
  populated = true;
  StartRoutine(&DailyRewardsUI::ticker);
}

// The screen's StopAllRoutines does not reach the rows, so each row is stopped as well. A claim
// display still waiting for its delay is dropped; the next Open rebuilds the rows from the saved
// flags.
void DailyRewardsUI::Close() {
  StopAllRoutines();
  for (const auto& row : dritems)
    if (DailyRewardItemUI* r = row.get()) r->StopAllRoutines();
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

// Asking has a side effect: tasks that have just met their target get their completed flag saved.
bool DailyRewardsUI::HasPendingRewards() {
  return rewards && DailyRewardUtils::CheckPendingRewards(rewards->Rewards);
}

void DailyRewardsUI::Clear() {
  for (const auto& row : dritems)
    if (DailyRewardItemUI* r = row.get()) engine::Destroy(r->gameObject());
  dritems.clear();
}

// Gives 0 when the template is missing or has no RectTransform; rows would then all sit at the
// same position.
float DailyRewardsUI::RowHeight() const {
  DailyRewardItemUI* tmpl = DailyRewardItemPrefab.get();
  auto* rect = tmpl ? dynamic_cast<engine::RectTransform*>(tmpl->transform()) : nullptr;
  return rect ? rect->rect().height : 0.0f;
}

void DailyRewardsUI::FillRows() {
  if (!rewards) return;
  const std::vector<DailyReward>& tasks = rewards->Rewards;
  // Called for its latching, with the result ignored, so that the three passes below read
  // up-to-date flags. With A open, B claimed, C claimable and D open, the order becomes C, A, D,
  // B.
  DailyRewardUtils::CheckPendingRewards(tasks);
  // These pointers lead into rewards->Rewards, so that vector must not be changed until the rows
  // are filled.
  std::vector<const DailyReward*> order;
  order.reserve(tasks.size());
  for (const DailyReward& t : tasks)
    if (DailyRewardUtils::IsCompleted(t) && !DailyRewardUtils::IsRewardClaimed(t))
      order.push_back(&t);
  for (const DailyReward& t : tasks)
    if (!DailyRewardUtils::IsCompleted(t) && !DailyRewardUtils::IsRewardClaimed(t))
      order.push_back(&t);
  for (const DailyReward& t : tasks)
    if (DailyRewardUtils::IsRewardClaimed(t)) {
      order.push_back(&t);
      ++claimeds;
    }
  const float h = RowHeight();
  float y = 0;
  DailyRewardItemUI* tmpl = DailyRewardItemPrefab.get();
  engine::RectTransform* content = DailyRewardsContent.get();
  for (const DailyReward* task : order) {
    if (!tmpl) break;
    engine::GameObject* go =
        engine::Instantiate(tmpl->gameObject(), content ? content : tmpl->transform()->parent());
    go->SetActive(true);
    auto* row = go->GetComponent<DailyRewardItemUI>();
    // The listener holds a Ref instead of a bare pointer, so an event raised after the screen is
    // gone finds null and does nothing.
    row->OnReward_Claimed.AddListener(
        [self = engine::Ref<DailyRewardsUI>(this)](DailyRewardItemUI* item) {
          if (DailyRewardsUI* screen = self.get()) screen->Item_OnReward_Claimed(item);
        });
    // Rows go downwards, hence the minus sign: with a height of 120 three rows sit at 0, -120 and
    // -240, and y ends at 360, the content height passed to fitContent.
    go->transform()->setLocalPosition(engine::Vector3(0, -y, 0));
    if (content) go->transform()->setLocalScale(content->localScale());
    dritems.emplace_back(row);
    row->Populate(*task);
    y += h;
  }
  StartRoutine(&DailyRewardsUI::fitContent, y);
}

engine::Routine<> DailyRewardsUI::fitContent(float height) {
  co_await engine::NextFrame();
  if (engine::RectTransform* content = DailyRewardsContent.get())
    content->setSizeDelta(engine::Vector2(content->sizeDelta().x, height));
}

// Switches the separator between a colon and a space each second, which makes it blink. The loop
// has no exit of its own and runs until the screen's routines are stopped.
engine::Routine<> DailyRewardsUI::ticker() {
  bool colon = false;
  for (;;) {
    const engine::TimeSpan left = DailyRewardUtils::TimeLeft();
    if (engine::Text* label = TimeLeftLabel.get())
      label->text =
          TextFormat::Format(colon ? "{0}H:{1}MIN" : "{0}H {1}MIN", left.Hours(), left.Minutes());
    colon = !colon;
    co_await engine::WaitSeconds(1);
  }
}

void DailyRewardsUI::ShowDailyRewards(bool ison) {
  SetShown(DailyRewards, ison);
  SetShown(Missions, !ison);
}

void DailyRewardsUI::Item_OnReward_Claimed(DailyRewardItemUI*) {
  StartRoutine(&DailyRewardsUI::shift);
}

// Waits 2.1 seconds and a frame, then puts every row at its index in dritems. That order itself is
// not changed here; Refresh updates what the rows show.
engine::Routine<> DailyRewardsUI::shift() {
  co_await engine::WaitSeconds(1);
  co_await engine::WaitSeconds(1.1f);
  co_await engine::NextFrame();
  const float h = RowHeight();
  for (size_t i = 0; i < dritems.size(); ++i)
    if (DailyRewardItemUI* row = dritems[i].get()) {
      row->transform()->setLocalPosition(engine::Vector3(0, -static_cast<float>(i) * h, 0));
      row->Refresh();
    }
}

void DailyRewardsUI::OnRewardClaimed() {
  // The cast to int matters for an empty list: the limit becomes -1 and the method returns, where
  // an unsigned size would wrap. With 5 tasks the move is made while claimeds is below 4.
  if (!rewards || claimeds >= static_cast<int>(rewards->Rewards.size()) - 1) return;
  ++claimeds;
  int p = -1;
  for (size_t i = 0; i < dritems.size(); ++i)
    if (DailyRewardItemUI* row = dritems[i].get(); row && row->claimed) {
      p = static_cast<int>(i);
      break;
    }
  if (p >= 0) StartRoutine(&DailyRewardsUI::shiftPositions, p);
}

// Rotates the tasks from row p down by one place: rows A, B, C, D with p = 1 become A, C, D, B.
// The row at p fades out with the claimed task and fades in with the one that followed it.
engine::Routine<> DailyRewardsUI::shiftPositions(int p) {
  co_await engine::WaitSeconds(1);
  if (DailyRewardItemUI* row = dritems[static_cast<size_t>(p)].get()) row->FadeOut();
  co_await engine::WaitSeconds(1.1f);
  if (static_cast<size_t>(p) >= dritems.size()) co_return;
  DailyRewardItemUI* first = dritems[static_cast<size_t>(p)].get();
  if (!first) co_return;
  // Has to be a copy, because the first Populate in the loop overwrites this row's data.
  const DailyReward moved = first->Data();
  for (size_t i = static_cast<size_t>(p); i + 1 < dritems.size(); ++i)
    if (DailyRewardItemUI* row = dritems[i].get(); row && dritems[i + 1].get())
      row->Populate(dritems[i + 1].get()->Data());
  if (DailyRewardItemUI* last = dritems.back().get()) last->Populate(moved);
  if (DailyRewardItemUI* row = dritems[static_cast<size_t>(p)].get()) row->FadeIn();
}

// Swaps the k-th claimable task into row k. With C and E claimable in A, B, C, D, E, the result is
// C, E, A, D, B. The indices are collected in ascending order, so claimable[k] is at least k and a
// swap never displaces a claimable task still to be moved.
void DailyRewardsUI::updateContent() {
  std::vector<size_t> claimable;
  for (size_t i = 0; i < dritems.size(); ++i)
    if (DailyRewardItemUI* row = dritems[i].get(); row &&
                                                   DailyRewardUtils::IsCompleted(row->Data()) &&
                                                   !DailyRewardUtils::IsRewardClaimed(row->Data()))
      claimable.push_back(i);
  for (size_t k = 0; k < claimable.size(); ++k) {
    DailyRewardItemUI* a = dritems[k].get();
    DailyRewardItemUI* b = dritems[claimable[k]].get();
    if (!a || !b || a == b) continue;
    // Copied before a is repopulated, since Data() returns a reference to the row's own task.
    const DailyReward taskA = a->Data();
    a->Populate(b->Data());
    b->Populate(taskA);
  }
}

void DailyRewardsUI::OnBack() {
  --counter;
  Close();
}

// Both the screen's reference and the shared cache are dropped, as either one would keep the list
// alive. CountDailyRewardsCompleted then answers 0 until the list is loaded again.
void DailyRewardsUI::OnDestroy() {
  rewards.reset();
  DailyRewardUtils::UnloadRewardsList();
}

void DailyRewardsUI::describe(engine::TypeBuilder<DailyRewardsUI>& t) {
  using C = DailyRewardsUI;
  t.field("DailyRewardItemPrefab", &C::DailyRewardItemPrefab)
      .field("DailyRewardsContent", &C::DailyRewardsContent)
      .field("UIRoot", &C::UIRoot)
      .field("DailyRewards", &C::DailyRewards)
      .field("Missions", &C::Missions)
      .field("DailyRewardsToggle", &C::DailyRewardsToggle)
      .field("MissionsToggle", &C::MissionsToggle)
      .field("inAnim1", &C::inAnim1)
      .field("inAnim2", &C::inAnim2)
      .field("outAnim1", &C::outAnim1)
      .field("outAnim2", &C::outAnim2)
      .field("TimeLeftLabel", &C::TimeLeftLabel)
      .method("Open", &C::Open)
      .method("Close", &C::Close)
      .method("Clear", &C::Clear)
      .method("ShowDailyRewards", &C::ShowDailyRewards)
      .method("OnRewardClaimed", &C::OnRewardClaimed)
      .method("updateContent", &C::updateContent);
}
ENGINE_TYPE(DailyRewardsUI);
