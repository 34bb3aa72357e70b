#pragma once
// CrateStackUI: the menu widget of the timed crates (CratesStack). It shows the next three
// crates of the cycle, the countdown of the current wait (with the premium subscription also
// the wait it would have been without it; after the speed purchase a count that runs as many
// times faster), and slides the crate row as the wait runs down. While more than 10 s remain it
// offers to receive the crate at once for gold, priced by the share of the wait left (5 gold at
// least); once the crate is ready the claim button opens it on the reward screen ("CRATE"),
// which counts for the daily task "DAILY_REWARDS_CRATES".

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/math/color.h"
#include "engine/platform/date_time.h"
#include "engine/registry/asset_ref.h"

namespace engine {
class GameObject;
class Image;
class Sprite;
class Text;
class Transform;
template <class T>
class TypeBuilder;
}  // namespace engine
class CanvasAnimation;
class CratesData;

struct CrateTypeDesc {
  engine::AssetRef<engine::Sprite> img;
  engine::Color color = engine::Color::white();

  static void describe(engine::TypeBuilder<CrateTypeDesc>& t);
};

class CrateStackUI : public engine::Behaviour {
 public:
  static constexpr const char* kNextCrate = "NEXT CRATE";
  static constexpr int kMinReceiveNowGold = 5;
  static constexpr double kReceiveNowHiddenSeconds = 10;
  static constexpr int kPaidRowFrames = 30;

  engine::Ref<engine::Text> TimeLeft, TimeLeftPremiumSimulated;
  engine::Ref<engine::GameObject> obj_premium;
  std::vector<engine::Ref<engine::Image>> Crates, FxCrates;
  std::vector<CrateTypeDesc> CrateTypes;               // by crate type
  std::vector<engine::Ref<engine::Transform>> Points;  // the crate row's two places
  engine::Ref<engine::GameObject> ClaimBt, notif;
  engine::AssetRef<CratesData> Data;
  engine::Ref<CanvasAnimation> flechas_animadas;
  engine::Ref<engine::GameObject> receive_now_obj;
  int real_gold_needed = 0;
  engine::Ref<engine::Text> receive_now_prize;
  bool pay_by_gold = false;
  engine::Ref<engine::GameObject> btn_open_receive_now, btn_close_receive_now;
  engine::Ref<CanvasAnimation> receive_now_animation_scaleOut, receive_now_animation_scaleIn;
  int CrateSpeedMultiplier = 1;
  engine::Ref<engine::GameObject> video_reward_obj;

  void Awake() override;

  void UpdateSpeedCrates();
  void UpdateCounterDown();
  engine::Routine<> refresh();
  void setCrate(int crate, int type);
  // Hours (all of them, a wait of a day or more included), minutes and seconds, two digits each.
  static std::string FormatTimeSpan(engine::TimeSpan ts, const std::string& hoursSep,
                                    const std::string& minutesSep);

  void OnClaim();
  void OnPressReceiveNow();
  void PressOpen_ReceiveNow();
  void PressClose_ReceiveNow();

  static void describe(engine::TypeBuilder<CrateStackUI>& t);

 private:
  void PlaceRow(float t);
  void Restart();
  engine::RoutineHandle refresh_;
};
