#pragma once
// The VIP levels panel of the upper bar (VipsPanelUI: one page per level side by side in a
// horizontal scroll view, the page in front in the first plane, arrows and animated moves from
// page to page) and the bottom menu it shares with the gold store (VIPBottomMenuUI: the level,
// the points towards the next one and a button switching between the two panels). Both are open
// while their objects are active; their closing animations end with them hidden.

#include <memory>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/math/vector.h"
#include "ui/upper_bar/upper_bar_links.h"

namespace engine {
class GameObject;
class RectTransform;
class ScrollRect;
class Slider;
class Text;
}  // namespace engine
class CanvasUIUpper;
class VipRewardsUI;
struct VIPLevelList;

class VIPBottomMenuUI : public engine::Behaviour, public IUpperBarVipBottomMenu {
 public:
  engine::Ref<engine::GameObject> NoVipInfo, VipInfo, OutAnim;
  engine::Ref<engine::Slider> NextLevelSlider;
  engine::Ref<engine::Text> VipLevelPoints, NextVipLevelPointsInfo, NextVipLevel, CurrentVipLevel;
  std::shared_ptr<const VIPLevelList> VIPLevels;  // loaded on first open
  engine::Ref<engine::GameObject> VipBt, ShopBt;

  void Open();
  // Starts the closing animation.
  void Close() override;
  void RefreshInfo();
  // The switch to the VIP panel (under the gold store) or to the store (under the VIP panel).
  void ShowVIPButton();
  void ShowShopButton();

  static void describe(engine::TypeBuilder<VIPBottomMenuUI>& t);
};

class VipsPanelUI : public engine::Behaviour, public IUpperBarVipPanel {
 public:
  engine::Ref<CanvasUIUpper> UpperUI;  // found in the scene when not set
  engine::Ref<VIPBottomMenuUI> BottomMenu;
  std::shared_ptr<const VIPLevelList> VIPLevels;  // taken when the pages are built
  engine::Ref<engine::GameObject> OutAnim;
  engine::Ref<engine::RectTransform> RewardsRoot;
  engine::Ref<VipRewardsUI> VipRewardsUIPrefab;
  engine::Ref<engine::RectTransform> CenterPosition, PreviousPosition;  // page-change marks
  engine::Ref<engine::GameObject> btn_left, btn_right;
  float VipLevelsSep = 20;
  engine::Ref<engine::ScrollRect> VipScroll;
  int currentLevel = 1;                                     // the page in front, 1-based
  float VipTransitionTime = 0.1f;                           // seconds per page of an animated move
  std::vector<engine::Ref<VipRewardsUI>> vipsLevelsPanels;  // in level order
  bool positioning = false;
  float totalLength = 0;
  float panelSize = 0;

  void OpenPanel() override;
  // Starts the closing animation.
  void Close() override;
  void RefreshInfo();
  void NextVip();
  void PreviousVip();
  void OpenShopButton();
  void OnScrollChange(engine::Vector2 scroll);
  void OnPointerUp() {}
  void Swipe_OnGesture() {}
  // Starts an animated move to the page of `level` (at least the first).
  void SetVipLevelPosition(int level);
  // How long the running move lasts, in seconds.
  float moveDuration() const { return moveDuration_; }

  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;
  static void describe(engine::TypeBuilder<VipsPanelUI>& t);

 private:
  engine::Routine<> BuildPages();
  engine::Routine<> MoveTo(int level);
  VipRewardsUI* Page(int level) const;
  void BringToFront(int level);
  int levelCount() const;

  engine::RoutineHandle move_;
  float moveDuration_ = 0;
  int scrollListener_ = -1;
};
