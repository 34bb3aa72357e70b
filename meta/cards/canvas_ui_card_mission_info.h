#pragma once
// CanvasUICardMissionInfo: the popup that explains one card
// ("CentinelasPrefabs/CanvasUICardDetailMissions"): its name, description and face, what its next
// level brings, and where it can be found. The screens that show cards create it, set
// mydatacard and call UpdateInfo. The layout follows the category: skill and weapon cards show
// their bonus and combat level now and at the next level, character cards their perks and base
// bonuses, perk cards their charge, rare cards their name, description and face; skill, weapon
// and character cards also list the campaign missions the card drops in (played ones only, the
// last first, at most five locked ones), each leading to that mission on the campaign map, after
// the black market's entry.
//
// A level's bonus is the first skill change of that level as a whole percentage; a level or a
// change the card lacks shows "-", and a bar whose top value is 0 stays empty.
//
// It joins the upper bar's back stack when it starts; its back (or its close button) raises
// OnCloseDetail and destroys it (DestroyOnClose) or hides it. It stays on the bar's stack when
// it closes: the bar drops it once it is destroyed. It offers no video.
//
// canvasui_scrollmisiondetail: one entry of the list, a mission or the black market ("market").
// Pressing an available mission saves "<mission>_forceselect" (the campaign map opens that
// mission) and loads "missions"; the market's scene does not exist yet, so its entry only logs.

#include <optional>
#include <string>
#include <vector>

#include "core/cards/combined_data_cards.h"
#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/math/color.h"
#include "meta/cards/rewarded_videos.h"
#include "ui/menu_links.h"
#include "ui/upper_bar/i_back_button_handler.h"

namespace engine {
class CanvasGroup;
class GameObject;
class Image;
class ScrollRect;
class Text;
class Transform;
template <class C>
class TypeBuilder;
}  // namespace engine
class CanvasUIUpper;
class DataCard;

class canvasui_scrollmisiondetail : public engine::Behaviour {
 public:
  static constexpr const char* kMarket = "market";

  engine::Ref<engine::Text> mission_name, availableText;
  engine::Ref<engine::Image> bgimage;
  engine::Ref<engine::GameObject> locked_icon, arrows;
  bool isShop = false;
  bool isavailable = false;
  std::string missionstring;

  void UpdateUI(const std::string& fullname, const std::string& newmissionstring, bool isplayed);
  void PressMission();

  static void describe(engine::TypeBuilder<canvasui_scrollmisiondetail>& t);
};

// A row template of the popup's screen data: a skill's name, its current and upgraded value.
class canvasuidetail_uimejora : public engine::Behaviour {
 public:
  engine::Ref<engine::Text> habilidadtext, currentvaluetext, upgradedvaluetext;

  static void describe(engine::TypeBuilder<canvasuidetail_uimejora>& t);
};

class CanvasUICardMissionInfo : public engine::Behaviour,
                                public IBackButtonHandler,
                                public ICardDetailPopup {
 public:
  enum class CardUpgradeType { TIME = 0, VIDEO = 1, GOLD = 2 };
  static constexpr const char* kTemplate = "CentinelasPrefabs/CanvasUICardDetailMissions";
  static constexpr const char* kHiddenFace = "CentinelasPrefabs/CardTextures/hiddencard";
  static constexpr int kMaxLockedEntries = 5;

  const DataCard* mydatacard = nullptr;
  std::optional<CombinedDataCards> mycombinedcartadata;
  bool ShowOnStart = true, DestroyOnClose = true, HandleBackBt = true;
  int counter = 0;
  std::vector<engine::Ref<canvasui_scrollmisiondetail>> listmissions;
  engine::Color original_color_bg, original_color_text;
  engine::Ref<CanvasUIUpper> UIUpper;
  engine::InterfaceRef<IRewardedVideos> uads;
  engine::Event<> OnPressUpgrade, OnCloseDetail;

  // Screen data.
  engine::Ref<engine::CanvasGroup> mycanvasgroup, RootCanvas;
  engine::Ref<engine::Text> titlecard, descriptioncard, levelcard, levelcard2;
  engine::Ref<engine::GameObject> skill_menu_obj;
  engine::Ref<engine::Image> skill_image_fill_01_bg, skill_image_fill_02_bg, skill_image_fill_01,
      skill_image_fill_02;
  engine::Ref<engine::Text> skill_mejora_skill01_text, skill_mejora_NC_text,
      skill_mejora_skill01_value_text, skill_mejora_NC_value_text,
      skill_mejora_skill01_next_value_text, skill_mejora_NC_next_value_text;
  engine::Ref<engine::Image> card_obj_front_image;
  engine::Ref<engine::GameObject> perkObj;
  engine::Ref<engine::Text> perkvalue, perk_consejo;
  engine::Ref<engine::Image> perkfillbar;
  engine::Ref<engine::Transform> refmin, refmax, linemin_perk;
  engine::Ref<engine::GameObject> character_obj, panelperk_template;
  engine::Ref<engine::ScrollRect> myscrollrect;
  engine::Ref<canvasui_scrollmisiondetail> blackmarket_detail, missiondetail_template;

  int BacksCounter() const override { return counter; }
  void setBacksCounter(int value) override { counter = value; }
  bool CanHandleBack() override { return HandleBackBt; }
  void OnBack() override;

  void Awake() override;
  void Start() override;

  void UpdateInfo();
  void Show(const DataCard* card);
  // A card tile outside the card screens (the briefing's): the popup filled for `card`.
  void ShowCardDetail(const DataCard* card) override;
  void PressBackButton();
  void Close();
  void GotoBlackMarket();
  void PressOpenGoldSubscription();
  void CloseViewCharacter();
  void pressViewCharacter() {}
  void RequestVideo() {}
  void hideVideoRequest() {}
  void showVideoRequest();
  void showVideoError();
  void waitAndCheckVideos(float time);
  void EnableRootCanvas();

  static void describe(engine::TypeBuilder<CanvasUICardMissionInfo>& t);

 private:
  void UpdateInfo_Habilidad();
  void UpdateInfo_Character();
  void UpdateInfo_Rara();
  void UpdateInfo_Temporal();
  void ShowKnownCard(bool perkLayout);
  engine::Routine<> FillMissionList();
};
