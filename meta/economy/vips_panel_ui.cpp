/*
 * Opens and closes the VIP levels panel and its bottom menu, fills the menu from the saved level
 * and points, and builds one page per level in a horizontal scroll view. Enabling the panel builds
 * the pages once and starts a move to the level held. The arrows and that move only shift the
 * scroll position; the listener added in Awake answers scroll changes, picks the page in front and
 * updates currentLevel. Pages point into the level table, so the panel holds a shared pointer to
 * it.
 */
#include "meta/economy/vips_panel_ui.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/centinelas.h"
#include "core/load_language.h"
#include "core/text_format.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/registry/type_builder.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "meta/economy/vip_rewards_ui.h"
#include "meta/economy/vip_utils.h"
#include "services/analytics/metricas.h"
#include "ui/upper_bar/canvas_ui_upper.h"

namespace {

// An unset reference is skipped, so a label can be left out without a check at each call.
void SetText(const engine::Ref<engine::Text>& label, const std::string& text) {
  if (engine::Text* t = label.get()) t->SetText(text);
}

void SetShown(const engine::Ref<engine::GameObject>& go, bool shown) {
  if (engine::GameObject* o = go.get()) o->SetActive(shown);
}

// `go` must not be null. An object without a RectTransform counts as 0 wide, which leaves only the
// separation between pages.
float WidthOf(engine::GameObject* go) {
  auto* rect = dynamic_cast<engine::RectTransform*>(go->transform());
  return rect ? rect->rect().width : 0.0f;
}

}  // namespace

// --- the bottom menu -------------------------------------------------------------------------

void VIPBottomMenuUI::Open() {
  // Taken before RefreshInfo, which reads it. A failed load leaves it null and is tried again at
  // the next opening.
  if (!VIPLevels) VIPLevels = VIPUtils::LoadVipLevels();
  SetShown(OutAnim, false);
  gameObject()->SetActive(true);
  RefreshInfo();
}

void VIPBottomMenuUI::Close() {
  SetShown(OutAnim, true);
  // The closing animation ends with the menu hidden.
  gameObject()->SetActive(false);
}

void VIPBottomMenuUI::RefreshInfo() {
  const int level = VIPUtils::GetVIPLevel();
  const int points = VIPUtils::GetVIPPoints();
  SetShown(NoVipInfo, points < 1);
  SetShown(VipInfo, points >= 1);
  SetText(CurrentVipLevel, std::to_string(level));
  const int entries = VIPLevels ? static_cast<int>(VIPLevels->VipLevels.size()) : 0;
  engine::Slider* slider = NextLevelSlider.get();
  // Covers the top level and a missing table alike: with no table `entries` is 0, which every
  // level reaches. Past this branch the table exists and `level` is a valid index.
  if (level >= entries) {
    SetText(VipLevelPoints, "");
    SetText(NextVipLevel, "");
    SetText(NextVipLevelPointsInfo, "");
    if (slider) {
      slider->gameObject()->SetActive(false);
      slider->SetValueWithoutNotify(1);
    }
    return;
  }
  // The record of level n sits at n - 1, so the index `level` gives the one after it: at level 2,
  // index 2 holds level 3.
  const VIPLevel& next = VIPLevels->VipLevels[level];
  SetText(VipLevelPoints, TextFormat::Format("{0}/{1} 点", points, next.VipPoints));
  SetText(NextVipLevel, TextFormat::Format("VIP {0}", level + 1));
  SetText(NextVipLevelPointsInfo,
          TextFormat::Format(LoadLanguage::gettext("WIN_VIP_POINTS"), next.VipPoints - points));
  if (slider) {
    // Shown again once the points were taken back below the top level.
    slider->gameObject()->SetActive(true);
    // Shows levels, not points: level 2 of 5 gives 0.4 however many points lie in between. Setting
    // it without notifying keeps the slider's change listeners from running.
    slider->SetValueWithoutNotify(static_cast<float>(level) / static_cast<float>(entries));
  }
}

void VIPBottomMenuUI::ShowVIPButton() {
  SetShown(VipBt, true);
  SetShown(ShopBt, false);
}

void VIPBottomMenuUI::ShowShopButton() {
  SetShown(VipBt, false);
  SetShown(ShopBt, true);
}

void VIPBottomMenuUI::describe(engine::TypeBuilder<VIPBottomMenuUI>& t) {
  t.field("NoVipInfo", &VIPBottomMenuUI::NoVipInfo)
      .field("VipInfo", &VIPBottomMenuUI::VipInfo)
      .field("OutAnim", &VIPBottomMenuUI::OutAnim)
      .field("NextLevelSlider", &VIPBottomMenuUI::NextLevelSlider)
      .field("VipLevelPoints", &VIPBottomMenuUI::VipLevelPoints)
      .field("NextVipLevelPointsInfo", &VIPBottomMenuUI::NextVipLevelPointsInfo)
      .field("NextVipLevel", &VIPBottomMenuUI::NextVipLevel)
      .field("CurrentVipLevel", &VIPBottomMenuUI::CurrentVipLevel)
      .field("VipBt", &VIPBottomMenuUI::VipBt)
      .field("ShopBt", &VIPBottomMenuUI::ShopBt)
      .method("Open", &VIPBottomMenuUI::Open)
      .method("Close", &VIPBottomMenuUI::Close)
      .method("ShowVIPButton", &VIPBottomMenuUI::ShowVIPButton)
      .method("ShowShopButton", &VIPBottomMenuUI::ShowShopButton);
}
ENGINE_TYPE(VIPBottomMenuUI);

// --- the levels panel ------------------------------------------------------------------------

void VipsPanelUI::Awake() {
  // A bar set beforehand is kept; the scene is searched only when there is none.
  if (!UpperUI) UpperUI = engine::FindObjectOfType<CanvasUIUpper>();
  if (engine::ScrollRect* scroll = VipScroll.get())
    scrollListener_ =
        scroll->onValueChanged.AddListener([this](engine::Vector2 v) { OnScrollChange(v); });
}

void VipsPanelUI::OnDestroy() {
  // The listener captures this panel, so it must not outlive it. An id of -1 means that none was
  // added.
  if (engine::ScrollRect* scroll = VipScroll.get(); scroll && scrollListener_ >= 0)
    scroll->onValueChanged.RemoveListener(scrollListener_);
  VIPLevels.reset();
  // Drops the shared copy too, so the next LoadVipLevels reads the asset again. A bottom menu that
  // already took the table keeps its own hold on it.
  VIPUtils::UnloadVipLevels();
}

void VipsPanelUI::OpenPanel() {
  SetShown(OutAnim, false);
  // On a hidden panel this is what leads to OnEnable, and so to the pages and the move to the
  // level held. On an open one the scroll stays where it is.
  gameObject()->SetActive(true);
  RefreshInfo();
  Metricas::AddUIInteraction("vipinfo", Centinelas::CurrentScreenName(), "info");
}

void VipsPanelUI::Close() {
  SetShown(OutAnim, true);
  // The closing animation ends with the panel hidden.
  gameObject()->SetActive(false);
}

void VipsPanelUI::RefreshInfo() {
  VIPBottomMenuUI* menu = BottomMenu.get();
  if (!menu) return;
  // A menu already open is not filled again here; only its button is switched.
  if (!menu->gameObject()->activeSelf()) menu->Open();
  menu->ShowShopButton();
}

void VipsPanelUI::OpenShopButton() {
  Close();
  if (CanvasUIUpper* bar = UpperUI.get()) bar->ShowGoldPanel();
}

int VipsPanelUI::levelCount() const {
  return VIPLevels ? static_cast<int>(VIPLevels->VipLevels.size()) : 0;
}

// Levels count from 1. Null stands for no such page, which lets OnScrollChange ask for the
// neighbours of the first and last page without its own range checks.
VipRewardsUI* VipsPanelUI::Page(int level) const {
  if (level < 1 || level > static_cast<int>(vipsLevelsPanels.size())) return nullptr;
  return vipsLevelsPanels[level - 1].get();
}

void VipsPanelUI::OnEnable() {
  StartRoutine(&VipsPanelUI::BuildPages);
  if (engine::ScrollRect* scroll = VipScroll.get()) scroll->setHorizontalNormalizedPosition(0);
  // Must agree with the scroll position just set to 0, since MoveTo works out its duration from
  // currentLevel.
  currentLevel = 1;
  for (size_t i = 0; i < vipsLevelsPanels.size(); ++i)
    if (VipRewardsUI* page = vipsLevelsPanels[i].get()) {
      if (i == 0)
        page->SetFirstPlane();
      else
        page->SetSecondPlane();
    }
  SetVipLevelPosition(VIPUtils::GetVIPLevel());
}

engine::Routine<> VipsPanelUI::BuildPages() {
  // The table doubles as the mark that the pages were built, so later enables reuse them. If it
  // failed to load it stays null, and the next enable tries again.
  if (VIPLevels) co_return;
  VIPLevels = VIPUtils::LoadVipLevels();
  VipRewardsUI* tmpl = VipRewardsUIPrefab.get();
  if (!VIPLevels || !tmpl) co_return;
  panelSize = WidthOf(tmpl->gameObject());
  engine::Transform* parent = RewardsRoot ? RewardsRoot->transform() : transform();
  float x = 0;
  const auto& levels = VIPLevels->VipLevels;
  for (size_t i = 0; i < levels.size(); ++i) {
    const bool last = i + 1 == levels.size();
    // The distance from the first page to the last, which scroll positions 0 to 1 stand for. Five
    // pages 400 wide with a separation of 20 lie at 0, 420, 840, 1260 and 1680, so it is 1680.
    if (last) totalLength = x;
    engine::GameObject* go = engine::Instantiate(tmpl->gameObject(), parent);
    go->SetActive(true);
    go->transform()->setLocalScale({1, 1, 1});
    auto* page = go->GetComponent<VipRewardsUI>();
    // The page keeps this raw pointer, so the table has to stay loaded while the page uses it.
    page->SetVipLevelData(&levels[i]);
    vipsLevelsPanels.emplace_back(page);
    go->transform()->setLocalPosition({x, 0, 0});
    // Half a separation follows the last page: in the example above, x ends at 1680 + 400 + 10 =
    // 2090, the width given to the root.
    x += WidthOf(go) + VipLevelsSep * (last ? 0.5f : 1.0f);
  }
  co_await engine::EndOfFrame();
  if (engine::RectTransform* root = RewardsRoot.get()) root->setSizeDelta({x, 0});
}

void VipsPanelUI::SetVipLevelPosition(int level) {
  // Two moves at once would both write the scroll position, so the earlier one ends first. Level 0
  // goes to the first page.
  StopRoutine(move_);
  move_ = StartRoutine(&VipsPanelUI::MoveTo, std::max(level, 1));
}

engine::Routine<> VipsPanelUI::MoveTo(int level) {
  positioning = true;
  engine::ScrollRect* scroll = VipScroll.get();
  // Level 3 of the five pages in the example gives 2 * 420 / 1680 = 0.5. With one page or none,
  // totalLength is 0 and the division is skipped.
  const float target =
      totalLength > 0 ? (level - 1) * (panelSize + VipLevelsSep) / totalLength : 0.0f;
  const float start = scroll ? scroll->horizontalNormalizedPosition() : 0.0f;
  // From page 1 to page 4 at 0.1 seconds each this is 0.3. For the page already in front it is 0,
  // so the loop, which divides by it, is skipped and the scroll jumps to the target.
  moveDuration_ = std::abs(level - currentLevel) * VipTransitionTime;
  float left = moveDuration_;
  while (left > 0) {
    // `left` falls from the full duration towards 0, so the position goes evenly from `start` to
    // `target`.
    if (scroll)
      scroll->setHorizontalNormalizedPosition(start +
                                              (target - start) * (1 - left / moveDuration_));
    left -= engine::Time::deltaTime();
    co_await engine::NextFrame();
  }
  // The loop ends without having written the target itself, so it is set exactly here.
  if (scroll) scroll->setHorizontalNormalizedPosition(target);
  positioning = false;
}

void VipsPanelUI::NextVip() {
  // Ignored during a move, because currentLevel changes on the way and the next page would be
  // counted from a passing one.
  if (currentLevel >= levelCount() || positioning) return;
  Metricas::AddUIInteraction("vipinfo", Centinelas::CurrentScreenName(), "swapMenu");
  SetVipLevelPosition(currentLevel + 1);
}

void VipsPanelUI::PreviousVip() {
  if (currentLevel < 2 || positioning) return;
  Metricas::AddUIInteraction("vipinfo", Centinelas::CurrentScreenName(), "swapMenu");
  SetVipLevelPosition(currentLevel - 1);
}

// Takes the old page back while currentLevel still names it. The level is not checked here; a
// missing page is just skipped.
void VipsPanelUI::BringToFront(int level) {
  if (VipRewardsUI* page = Page(currentLevel)) page->SetSecondPlane();
  currentLevel = level;
  if (VipRewardsUI* page = Page(currentLevel)) page->SetFirstPlane();
}

void VipsPanelUI::OnScrollChange(engine::Vector2 scroll) {
  const int levels = levelCount();
  const int pages = static_cast<int>(vipsLevelsPanels.size());
  // Scroll changes can arrive before the pages exist; there is nothing to bring to the front then.
  if (levels == 0 || currentLevel < 0 || currentLevel > levels || pages == 0) return;
  currentLevel = std::clamp(currentLevel, 0, pages);
  // At either end the position alone decides, whichever page was in front, so a jump to an end
  // needs no steps through the pages between.
  if (scroll.x <= 0) {
    if (currentLevel != 1) BringToFront(1);
  } else if (scroll.x >= 1) {
    if (currentLevel != levels) BringToFront(levels);
  } else if (VipRewardsUI* page = Page(currentLevel); page && CenterPosition && PreviousPosition) {
    // In the local space of each mark, a negative x lies on its left side. The next page comes
    // forward once the front page is left of both marks.
    const engine::Vector3 at = page->transform()->position();
    if (CenterPosition->InverseTransformPoint(at).x < 0) {
      if (PreviousPosition->InverseTransformPoint(at).x < 0 && Page(currentLevel + 1))
        BringToFront(currentLevel + 1);
    } else if (VipRewardsUI* previous = Page(currentLevel - 1);
               previous &&
               PreviousPosition->InverseTransformPoint(previous->transform()->position()).x > 0) {
      // Going back uses the same mark: the front page is not left of the centre and the one before
      // it has come out to the right of PreviousPosition. Each call moves by one page at most, so
      // a longer way takes several scroll changes.
      BringToFront(currentLevel - 1);
    }
  }
  // Worked out after the page change, so the arrows match the new front page during drags and
  // animated moves alike.
  const bool first = currentLevel == 1;
  SetShown(btn_right, first || currentLevel != levels);
  SetShown(btn_left, !first);
}

void VipsPanelUI::describe(engine::TypeBuilder<VipsPanelUI>& t) {
  // Only the set-up references, settings and callable methods are registered; currentLevel, the
  // pages and the measured lengths are worked out at run time.
  t.field("UpperUI", &VipsPanelUI::UpperUI)
      .field("BottomMenu", &VipsPanelUI::BottomMenu)
      .field("OutAnim", &VipsPanelUI::OutAnim)
      .field("RewardsRoot", &VipsPanelUI::RewardsRoot)
      .field("VipRewardsUIPrefab", &VipsPanelUI::VipRewardsUIPrefab)
      .field("CenterPosition", &VipsPanelUI::CenterPosition)
      .field("PreviousPosition", &VipsPanelUI::PreviousPosition)
      .field("btn_left", &VipsPanelUI::btn_left)
      .field("btn_right", &VipsPanelUI::btn_right)
      .field("VipLevelsSep", &VipsPanelUI::VipLevelsSep)
      .field("VipScroll", &VipsPanelUI::VipScroll)
      .field("VipTransitionTime", &VipsPanelUI::VipTransitionTime)
      .method("OpenPanel", &VipsPanelUI::OpenPanel)
      .method("Close", &VipsPanelUI::Close)
      .method("NextVip", &VipsPanelUI::NextVip)
      .method("PreviousVip", &VipsPanelUI::PreviousVip)
      .method("OpenShopButton", &VipsPanelUI::OpenShopButton)
      .method("OnPointerUp", &VipsPanelUI::OnPointerUp)
      .method("Swipe_OnGesture", &VipsPanelUI::Swipe_OnGesture);
}
ENGINE_TYPE(VipsPanelUI);
