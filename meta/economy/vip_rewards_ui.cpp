/*
 * Shows the player's VIP state in two places: a small badge with the current level, and a page
 * describing one level with its rewards, length and time left. Both take their facts from VIPUtils
 * and run a routine that refreshes them once a second, so an expiry shows without reopening the
 * screen. The badge loads the level table itself and drops it when destroyed. The page shows
 * nothing until SetVipLevelData hands it a level; that call fills the fixed texts and slots, and
 * Refresh then keeps only the active state and the countdown current.
 */
#include "meta/economy/vip_rewards_ui.h"

#include <algorithm>
#include <string>

#include "core/load_language.h"
#include "core/text_format.h"
#include "core/texture_sprite_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/registry/type_builder.h"
#include "engine/resources/text_asset.h"
#include "engine/ui/graphic.h"
#include "meta/economy/vip_utils.h"

namespace {

using LL = LoadLanguage;

// A null reference is skipped, here and in the two helpers below, so a template may leave a widget
// unset.
void SetText(const engine::Ref<engine::Text>& label, const std::string& text) {
  if (engine::Text* t = label.get()) t->SetText(text);
}

void SetShown(const engine::Ref<engine::GameObject>& go, bool shown) {
  if (engine::GameObject* o = go.get()) o->SetActive(shown);
}

// G is deduced from the reference, so different graphic types share this helper.
template <class G>
void SetColor(const engine::Ref<G>& graphic, const engine::Color& c) {
  if (G* g = graphic.get()) g->SetColor(c);
}

}  // namespace

// --- the badge -------------------------------------------------------------------------------

void VIPButtonUpperUI::OnEnable() {
  // Each enable asks for the table again at the first refresh that finds a level; the old routine
  // is stopped first so that two never run together.
  tableDue_ = true;
  StopRoutine(poll_);
  poll_ = StartRoutine(&VIPButtonUpperUI::Poll);
}

void VIPButtonUpperUI::OnDisable() {
  StopRoutine(poll_);
}

void VIPButtonUpperUI::OnDestroy() {
  // The badge lets go of its own reference before VIPUtils is told to unload the table.
  viplevels.reset();
  VIPUtils::UnloadVipLevels();
}

engine::Routine<> VIPButtonUpperUI::Poll() {
  for (;;) {
    // Refreshing before the wait makes the badge right as soon as the routine starts, not a second
    // later.
    Refresh();
    co_await engine::WaitSeconds(1.0f);
  }
}

void VIPButtonUpperUI::Refresh() {
  const int level = VIPUtils::GetVIPLevel();
  if (level <= 0) return;
  if (tableDue_) {  // the enable's table, asked for once there is a level to show
    viplevels = VIPUtils::LoadVipLevels();
    tableDue_ = false;
  }
  // Levels count from 1 and the table from 0: level 3 reads entry 2 and needs at least three
  // entries. With no table, or a level beyond its end, the badge keeps what it showed before.
  if (!viplevels || static_cast<size_t>(level) > viplevels->VipLevels.size()) return;
  const VIPLevel& entry = viplevels->VipLevels[level - 1];
  SetText(VipLevel, std::to_string(level));
  const bool active = VIPUtils::IsVipActive(entry);
  SetColor(VipLabel, active ? VipActiveColor1 : VipUnactiveColor1);
  SetColor(VipLevel, active ? VipActiveColor2 : VipUnactiveColor2);
}

void VIPButtonUpperUI::describe(engine::TypeBuilder<VIPButtonUpperUI>& t) {
  t.field("VipLevel", &VIPButtonUpperUI::VipLevel)
      .field("VipLabel", &VIPButtonUpperUI::VipLabel)
      .field("VipActiveColor1", &VIPButtonUpperUI::VipActiveColor1)
      .field("VipActiveColor2", &VIPButtonUpperUI::VipActiveColor2)
      .field("VipUnactiveColor1", &VIPButtonUpperUI::VipUnactiveColor1)
      .field("VipUnactiveColor2", &VIPButtonUpperUI::VipUnactiveColor2);
}
ENGINE_TYPE(VIPButtonUpperUI);

// --- a level's page --------------------------------------------------------------------------

void VipRewardsUI::SetVipLevelData(const VIPLevel* vip) {
  // The pointer is kept, not the level's contents, and Poll reads through it every second: the
  // level must outlive its use here. Null empties the page's source and makes later refreshes
  // return at once.
  data = vip;
  if (!data) return;
  const int level = data->Level;
  SetText(VipLevelLabel, std::to_string(level));
  SetText(VipRewardsLabel, LL::gettext("AS A VIP LEVEL") + TextFormat::Format(" {0} ", level) +
                               LL::gettext("YOU WILL GET"));
  // A negative length means the level never runs out; Refresh tests the same sign to choose
  // between a plain active text and a countdown.
  if (data->LenghtDays < 0)
    SetText(VipLengthLabel, LL::gettext("LENGTH: UNLIMITED"));
  else
    SetText(VipLengthLabel, LL::gettext("LENGTH") + TextFormat::Format(": {0} ", data->LenghtDays) +
                                LL::gettext("DAYS"));
  isActive = VIPUtils::IsVipActive(*data);
  // Above the player's level the page tells the points needed, e.g. 500 points and level 3 give
  // "OBTAIN 500 POINTS TO REACH LEVEL 3" before translation. The Refresh further down leaves this
  // text alone unless the level is active.
  if (VIPUtils::GetVIPLevel() < level) {
    SetText(VipPointsLabel, LL::gettext("OBTAIN") + TextFormat::Format(" {0} ", data->VipPoints) +
                                LL::gettext("POINTS TO REACH LEVEL") +
                                TextFormat::Format(" {0}", level));
    SetActive(false);
  } else {
    SetActive(isActive);
    SetText(VipPointsLabel, "");
  }

  // The notable rewards fill the first slots; the line under them spans the slots used.
  const size_t slots = PrimaryRewards.size();
  const size_t n = std::min(data->NotableRewards.size(), slots);
  // The loop covers the unused slots too, since the page may have shown a level with more rewards
  // before.
  for (size_t i = 0; i < slots; ++i) {
    VipRewardUIData& slot = PrimaryRewards[i];
    if (i >= n) {
      SetShown(slot.RewardRoot, false);
      continue;
    }
    SetShown(slot.RewardRoot, true);
    const VipReward& reward = data->NotableRewards[i];
    if (const VIPRewardData* kind = reward.reward()) {
      if (engine::Image* icon = slot.RewardIdcon.get()) icon->sprite = kind->Icon;
      SetText(slot.Description,
              TextFormat::Format(LL::gettext(kind->MainDescription), reward.Quantity));
    }
  }
  if (engine::GameObject* line = RewardsLine.get(); line && slots > 1) {
    engine::Vector3 scale = line->transform()->localScale();
    // The line joins the slots, so it spans the gaps between them: with 5 slots, 3 rewards give
    // 2/4 = 0.5 and a single one gives 0. The test for n == 0 is needed because n - 1 is unsigned
    // and would wrap to a huge number; slots > 1 keeps the divisor above zero.
    scale.x = n == 0 ? 0.0f : static_cast<float>(n - 1) / static_cast<float>(slots - 1);
    line->transform()->setLocalScale(scale);
  }
  if (data->ExtraRewards.empty()) {
    SetText(PlusLabel, "");
    SetText(SecondaryTextLeft, "");
    SetText(SecondaryTextRight, "");
    SetText(SecondaryRewardsCentered, "");
  }
  if (engine::Image* bg = bgImageVip.get(); bg && data->ImageAsset) {
    // This pointer shares ownership with the asset's holder while pointing at the text asset
    // itself, so the bytes stay alive as long as it is held.
    const std::shared_ptr<engine::TextAsset> bytes(data->ImageAsset.holder(),
                                                   data->ImageAsset.get());
    bg->sprite = engine::AssetRef<engine::Sprite>(TextureSpriteManager::GetSpriteFromAsset(bytes));
  }
  Refresh();
  StopRoutine(poll_);
  // A page filled while hidden starts no routine here; OnEnable does it later, as data is then
  // set.
  if (gameObject()->activeInHierarchy() && enabled()) poll_ = StartRoutine(&VipRewardsUI::Poll);
}

void VipRewardsUI::OnEnable() {
  if (!data) return;
  StopRoutine(poll_);
  poll_ = StartRoutine(&VipRewardsUI::Poll);
}

engine::Routine<> VipRewardsUI::Poll() {
  for (;;) {
    // Waits first because SetVipLevelData has just refreshed the page.
    co_await engine::WaitSeconds(1.0f);
    Refresh();
  }
}

void VipRewardsUI::Refresh() {
  if (!data) return;
  isActive = VIPUtils::IsVipActive(*data);
  // Returning here keeps the points text that SetVipLevelData wrote for a level not yet reached.
  if (!isActive) {
    SetActive(false);
    return;
  }
  SetActive(true);
  if (data->LenghtDays < 0) {
    SetText(VipActiveText, LL::gettext("ACTIVE"));
  } else {
    const engine::TimeSpan left = VIPUtils::TimeLeft(*data);
    int amount = left.Days();
    const char* unit = "DAYS LEFT";
    // The largest unit with at least one whole count is shown: 30 hours left read as 1 day, 5
    // hours 40 minutes as 5 hours, and under an hour the minutes.
    if (left.TotalDays() < 1) {
      amount = left.Hours();
      unit = "HOURS LEFT";
      if (left.TotalHours() < 1) {
        amount = left.Minutes();
        unit = "MINUTES LEFT";
      }
    }
    SetText(VipActiveText,
            LL::gettext("ACTIVE") + TextFormat::Format(", {0} ", amount) + LL::gettext(unit));
  }
  SetText(VipPointsLabel, "");
}

void VipRewardsUI::SetActive(bool active) {
  SetShown(ActiveAnim, active);
  // A player without any VIP level sees the page backgrounds in the active colour too; the reward
  // slots below follow the active state alone.
  const engine::Color& bg = active || VIPUtils::GetVIPLevel() < 1 ? ActiveColor : UnActiveColor;
  SetColor(CurrentVipBg1, bg);
  SetColor(CurrentVipBg2, bg);
  for (VipRewardUIData& slot : PrimaryRewards) {
    SetColor(slot.BgImage, active ? ActiveColorReward : UnActiveColorReward);
    if (engine::Image* cover = slot.UnActiveImg.get()) cover->setEnabled(!active);
  }
  // The player's own level, run out: shown as completed (nothing hides it again).
  if (!active && data && data->Level == VIPUtils::GetVIPLevel()) SetShown(CompletedAnim, true);
}

// Hides the backdrop that SetSecondPlane and SetEnabled(true) show.
void VipRewardsUI::SetFirstPlane() {
  SetShown(FirstPlaneAnim, true);
  SetShown(SecondPlaneBg, false);
  firstPlane = true;
}

void VipRewardsUI::SetSecondPlane() {
  SetShown(SecondPlaneBg, true);
  firstPlane = false;
}

void VipRewardsUI::SetEnabled(bool enabled) {
  if (enabled) SetShown(SecondPlaneBg, true);
}

void VipRewardsUI::describe(engine::TypeBuilder<VipRewardsUI>& t) {
  // Only what the template supplies is registered; data, isActive, firstPlane and poll_ are set at
  // run time.
  t.field("VipLevelLabel", &VipRewardsUI::VipLevelLabel)
      .field("VipPointsLabel", &VipRewardsUI::VipPointsLabel)
      .field("VipLengthLabel", &VipRewardsUI::VipLengthLabel)
      .field("VipRewardsLabel", &VipRewardsUI::VipRewardsLabel)
      .field("VipActiveText", &VipRewardsUI::VipActiveText)
      .field("SecondPlaneBg", &VipRewardsUI::SecondPlaneBg)
      .field("FirstPlaneAnim", &VipRewardsUI::FirstPlaneAnim)
      .field("ActiveAnim", &VipRewardsUI::ActiveAnim)
      .field("CompletedAnim", &VipRewardsUI::CompletedAnim)
      .field("RewardsLine", &VipRewardsUI::RewardsLine)
      .field("PrimaryRewards", &VipRewardsUI::PrimaryRewards)
      .field("PlusLabel", &VipRewardsUI::PlusLabel)
      .field("SecondaryRewardsCentered", &VipRewardsUI::SecondaryRewardsCentered)
      .field("SecondaryTextLeft", &VipRewardsUI::SecondaryTextLeft)
      .field("SecondaryTextRight", &VipRewardsUI::SecondaryTextRight)
      .field("ActiveColor", &VipRewardsUI::ActiveColor)
      .field("UnActiveColor", &VipRewardsUI::UnActiveColor)
      .field("ActiveColorReward", &VipRewardsUI::ActiveColorReward)
      .field("UnActiveColorReward", &VipRewardsUI::UnActiveColorReward)
      .field("CurrentVipBg1", &VipRewardsUI::CurrentVipBg1)
      .field("CurrentVipBg2", &VipRewardsUI::CurrentVipBg2)
      .field("bgImageVip", &VipRewardsUI::bgImageVip);
}
ENGINE_TYPE(VipRewardsUI);
