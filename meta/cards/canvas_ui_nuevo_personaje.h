#pragma once
// CanvasUINuevoPersonaje: the full-screen presentation of one character or weapon card
// ("CentinelasPrefabs/CanvasUIDetailPersonaje"): the model on its stage (a character holds the
// weapon of its mode), its name, class and level, the skill changes of its first level and, for
// a weapon, its stat bars; bullets fly in the background of a character.
//
// Opened by the reward screen for each character or weapon a reward unlocked (select and
// continue shown; continue hands back to the reward screen), by a card tile of the briefing
// (ICardDetailPopup: neither button; only there does it take the back key) and by the team
// screen's detail (no select button).

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "meta/cards/card_reward_screen.h"
#include "ui/menu_links.h"
#include "ui/upper_bar/i_back_button_handler.h"

namespace engine {
class GameObject;
class Image;
class Text;
class Transform;
template <class T>
class TypeBuilder;
}  // namespace engine
class AnimCharacterMenu;
class CanvasUIUpper;
class DataCard;
class DataCharacter;
class DataWeapon;
class WeaponStatsUI;
class canvasuiinicio_card;

class CanvasUINuevoPersonaje : public engine::Behaviour,
                               public IBackButtonHandler,
                               public ICardDetailPopup {
 public:
  static constexpr float kSkillRowStepX = 5;
  static constexpr float kSkillRowStepY = -43;

  static inline engine::Ref<CanvasUINuevoPersonaje> _instance;

  // Set by the opener before the screen's first frame.
  const DataCard* cartalinked = nullptr;
  engine::InterfaceRef<ICardRewardScreen> myuirecompensa;
  bool show_btn_select = false;
  bool show_btn_continue = true;
  bool EnableUpperUIOnDestroy = true;
  bool isTest = false;
  int idtest = 0;

  // Derived when the screen builds.
  bool isCharacter = false;
  const DataCharacter* mydatacharacter = nullptr;
  const DataWeapon* mydataweapon = nullptr;
  engine::Ref<engine::GameObject> obj_char;
  engine::Ref<engine::GameObject> obj_weapon;
  engine::Ref<AnimCharacterMenu> anim_character;
  engine::Ref<CanvasUIUpper> upperui;
  engine::Ref<canvasuiinicio_card> mycardinfo;

  // Widgets.
  engine::Ref<engine::GameObject> btn_continue;
  engine::Ref<engine::GameObject> btn_select_obj;
  engine::Ref<engine::GameObject> select_no_obj;
  engine::Ref<engine::GameObject> select_yes_obj;
  engine::Ref<engine::Transform> refPosCharacter;
  engine::Ref<engine::Transform> refPosWeapon;
  engine::Ref<engine::Text> name_text;
  engine::Ref<engine::Image> name_image;
  engine::Ref<engine::Text> combatstyle_text;
  engine::Ref<engine::Text> actualranktext;
  std::vector<engine::Ref<engine::GameObject>> typemissions_icon;  // by player mode
  engine::Ref<engine::GameObject> skilltemplate;
  engine::Ref<engine::GameObject> perkAvailable_template;
  engine::Ref<engine::GameObject> bulletrandomtemplate;
  engine::Ref<WeaponStatsUI> WeaponStats;

  void Start() override;
  void OnDestroy() override;

  void GetUnlockable();
  void create_character(int idnewchar);
  void create_weapon(int idweapon);
  void RandomBulletGenerador();
  void SelectThis();
  void CloseThisWindow();
  void PressBackButton();

  // The briefing's tile: the card shown without continue or select.
  void ShowCardDetail(const DataCard* card) override;

  int BacksCounter() const override { return counter; }
  void setBacksCounter(int value) override { counter = value; }
  bool CanHandleBack() override { return true; }
  void OnBack() override;

  static void describe(engine::TypeBuilder<CanvasUINuevoPersonaje>& t);

 private:
  void ShowModeIcon(int mode);
  int counter = 0;
};
