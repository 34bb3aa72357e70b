#pragma once
// The VIP badge of the upper bar (VIPButtonUpperUI: the player's level, coloured by whether it is
// active) and one page of the VIP levels panel (VipRewardsUI: a level's length, the points that
// reach it, its notable rewards and, while it is active, the time left). Both read the VIP state
// through VIPUtils and poll it once a second while enabled: these polls are what notice the end
// of a level. The badge takes the level table (VIPUtils::LoadVipLevels) at the first poll after
// an enable that finds a level, so a player without one has no table read for it.

#include <memory>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/math/color.h"
#include "meta/economy/advanced_user_ui.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine
struct VIPLevel;
struct VIPLevelList;

class VIPButtonUpperUI : public engine::Behaviour {
 public:
  engine::Ref<engine::Text> VipLevel, VipLabel;
  engine::Color VipActiveColor1 = engine::Color(1, 0.8f, 0.2f, 1);
  engine::Color VipActiveColor2 = engine::Color(1, 1, 1, 1);
  engine::Color VipUnactiveColor1 = engine::Color(0.5f, 0.5f, 0.5f, 1);
  engine::Color VipUnactiveColor2 = engine::Color(0.6f, 0.6f, 0.6f, 1);
  std::shared_ptr<const VIPLevelList> viplevels;

  void SetVipLevelList(std::shared_ptr<const VIPLevelList> list) {
    viplevels = std::move(list);
    tableDue_ = false;
  }
  // One look at the level (what the poll does every second); level 0 changes nothing.
  void Refresh();

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  static void describe(engine::TypeBuilder<VIPButtonUpperUI>& t);

 private:
  engine::Routine<> Poll();
  engine::RoutineHandle poll_;
  bool tableDue_ = false;  // enabled since the table was last taken
};

class VipRewardsUI : public engine::Behaviour {
 public:
  engine::Ref<engine::Text> VipLevelLabel, VipPointsLabel, VipLengthLabel, VipRewardsLabel,
      VipActiveText;
  const VIPLevel* data = nullptr;  // held by the panel's table
  engine::Ref<engine::GameObject> SecondPlaneBg, FirstPlaneAnim;
  engine::Ref<engine::GameObject> ActiveAnim, CompletedAnim;  // the active and completed looks
  engine::Ref<engine::GameObject> RewardsLine;
  std::vector<VipRewardUIData> PrimaryRewards;
  engine::Ref<engine::Text> PlusLabel, SecondaryRewardsCentered, SecondaryTextLeft,
      SecondaryTextRight;
  engine::Color ActiveColor = engine::Color(0.9f, 0.7f, 0.2f, 1);
  engine::Color UnActiveColor = engine::Color(0.3f, 0.3f, 0.3f, 1);
  engine::Color ActiveColorReward = engine::Color(0.25f, 0.2f, 0.1f, 1);
  engine::Color UnActiveColorReward = engine::Color(0.15f, 0.15f, 0.15f, 1);
  engine::Ref<engine::Image> CurrentVipBg1, CurrentVipBg2;
  bool firstPlane = false;
  bool isActive = false;
  engine::Ref<engine::Image> bgImageVip;

  void SetVipLevelData(const VIPLevel* vip);
  void Refresh();
  void SetActive(bool active);
  void SetFirstPlane();
  void SetSecondPlane();
  void SetEnabled(bool enabled);
  bool InFirstPlane() const { return firstPlane; }

  void OnEnable() override;
  static void describe(engine::TypeBuilder<VipRewardsUI>& t);

 private:
  engine::Routine<> Poll();
  engine::RoutineHandle poll_;
};
