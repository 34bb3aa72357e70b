#pragma once
// SkillUI: one skill card of the skills screen ("equipo"), and SkillMenuController, the screen's
// controller. A level-up is a timed upgrade: the player pays its money price, a timer runs for
// the level's upgrade time, and when it is out the card gains the level. While it runs the
// player may finish at once for gold, at a price that falls with the time left (at least 2), or
// watch rewarded videos that shorten it (a quarter of the time left above
// SECONDS_COMPLETE_UPDATE_BY_VIDEO, else the rest). At most NUM_CARDS_TOUPGRADE_ATTIME upgrades
// wait at once. The upgrade records belong to LoadCartas; the card shows them and acts on them.
//
// Videos: "ucvpd" (the day of the count, a local file time) and "ucvpdl" (videos left), read
// with MaxVideos (4) by checkVideos, which restores them on a new local day, and with 5 by the
// video's answer and showVideoRequest. While a video plays the application manager's native
// pop-up flag is set; it is cleared when the video ends.
//
// The coin price of an upgrade is reported to analytics by the collection when the upgrade
// starts (LoadCartas::OnUpgradeStarted); the card reports the finishes.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/cards/combined_data_cards.h"
#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/math/vector.h"
#include "meta/cards/rewarded_videos.h"
#include "ui/upper_bar/i_back_button_handler.h"
#include "ui/upper_bar/upper_bar_links.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
template <class C>
class TypeBuilder;
}  // namespace engine
class CanvasUIUpper;
class CombatLevelUI;
class DataCard;

class SkillUI : public engine::Behaviour {
 public:
  enum class CardUpgradeType { TIME = 0, VIDEO = 1, GOLD = 2 };
  static constexpr const char* kDetailTemplate = "CentinelasPrefabs/CanvasUICardDetailMissions";
  static constexpr const char* kVideoDayKey = "ucvpd";
  static constexpr const char* kVideosLeftKey = "ucvpdl";

  // The card shown (screen data: its id in the card table).
  int mycartadata_id = 0;
  const DataCard* mycartadata = nullptr;
  std::optional<CombinedDataCards> mycombinedcartadata;
  bool isupgrade = false, isupgrading = false, isLevelMax = false;
  int money_needed = 0, gold_needed = 0, real_gold_needed = 0;
  int64_t timeleft = 0, originaltime = 0;
  float running_fill = 0, initial_fill = 0, target_fill = 0;
  engine::Vector3 initialposition{};
  int MaxVideos = 4;
  engine::Ref<CanvasUIUpper> UIUpper;
  engine::InterfaceRef<IRewardedVideos> uads;
  engine::Ref<CombatLevelUI> mycombatlevelui;
  engine::Event<> OnPressUpgrade, OnUpgradeCompleted;

  // Screen data.
  engine::Ref<engine::Image> imagecard, image_fill_cards, countdown_time_image_fill;
  engine::Ref<engine::GameObject> obj_info, obj_locked, obj_animation_uncloked, obj_bg_background,
      obj_btn_only_info, obj_upgrade_available, obj_btn_upgrade_money, obj_upgrade_available_gold,
      obj_btn_upgrade_gold, obj_countdown_receive, obj_countdown_receive_premium,
      obj_upgrade_gold_completed, request_video_obj, request_video_info_obj;
  engine::Ref<engine::Text> info_level_txt, info_cards_txt, info_cardname, prize_upgrade_money,
      prize_upgrade_gold, countdown_time_receive_txt, countdown_next_level_txt,
      countdown_time_receive_premium_txt, request_video_text;
  // Made non-interactable by the menu tutorial during its skills lesson.
  engine::Ref<engine::Button> button_generic, button_back_bg, button_moreinfo;
  int indexId = 0;

  void Awake() override;
  void Start() override;
  void Update() override;

  void UpdateInfo();
  // The action panel (the card and its backdrop).
  void Press_Skill();
  void PressOut_Skill();
  // The card detail popup.
  void Press_Info();
  // Starts a timed upgrade (also after a gold-to-cash exchange).
  void Press_Upgrade_by_Money();
  // Finishes the running upgrade now.
  void Press_Upgrade_by_Gold();
  void RequestVideo();
  void MejoraNivelCartaNow(CardUpgradeType upgradetype, int gold_needed, int goldbefore);
  void checkVideos();
  void showVideoRequest();
  void hideVideoRequest();
  void CheckTextVideoTime();
  void VideoCallback(bool success, const std::string& msg);

  static void describe(engine::TypeBuilder<SkillUI>& t);

 private:
  engine::Routine<> Countdown();
  void PlaceCard();
  void UpdateImage();
  static engine::Routine<> PlayVideo(engine::Ref<SkillUI> card);
  engine::RoutineHandle countdown_;
};

class SkillMenuController : public engine::Behaviour,
                            public IBackButtonHandler,
                            public IUpperBarScreen {
 public:
  std::vector<engine::Ref<SkillUI>> skill_list;
  engine::Ref<CombatLevelUI> combat_ui;
  bool HandleBackBt = true;
  engine::Ref<CanvasUIUpper> UIUpper;
  engine::Ref<engine::GameObject> showMoreCardsOBJ;
  int counter = 0;

  int BacksCounter() const override { return counter; }
  void setBacksCounter(int value) override { counter = value; }
  bool CanHandleBack() override { return HandleBackBt; }
  void OnBack() override;
  UpperBarScreenKind upperBarScreenKind() const override { return UpperBarScreenKind::Skills; }

  void Start() override;
  void PressBackButton();
  void CheckNeedMoreCards();

  static void describe(engine::TypeBuilder<SkillMenuController>& t);
};
