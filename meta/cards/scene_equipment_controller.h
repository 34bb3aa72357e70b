#pragma once
// SceneEquipmentController: the team screen ("Characters"), on which the player looks at every
// character and weapon, sees which are locked and chooses the character and the weapon each of
// the four player modes takes into missions.
//
// Two modes: characters (a row of character cells, the shown soldier holding the weapon of its
// mode, the information panel) and weapons (a row of weapon cells, the weapon alone, the panel
// and the stat bars). Four team images show the equipped characters or weapons. The rows are
// endless rings that glide after a drag; a finger turns the model and a pinch zooms the camera.
//
// scene_equipment_controller.cpp holds the screen's state, modes, panels, equipping and the way
// out; scene_equipment_rows.cpp the rows, the models and the gestures.

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "ui/menu_models/character_pose_control_ui.h"
#include "ui/upper_bar/i_back_button_handler.h"

namespace engine {
class Camera;
class GameObject;
class Image;
class Text;
class Transform;
struct FingerMotion;
struct PinchGesture;
struct SwipeGesture;
template <class T>
class TypeBuilder;
}  // namespace engine
class AnimCharacterMenu;
class CanvasUIUpper;
class DataCard;
class DataCharacter;
class DataWeapon;
class PanelSkillModificadas;
class WeaponStatsUI;
class canvasui_characterequipo;
class canvasui_weaponequipo;

class SceneEquipmentController : public engine::Behaviour,
                                 public IBackButtonHandler,
                                 public IPoseModeScreen {
 public:
  static constexpr float kCellStep = 146;    // units between two cells of a row
  static constexpr float kWrapLeft = 220;    // the first cell past this left of the template
  static constexpr float kWrapRight = 100;   // the first cell closer than this
  static constexpr float kButtonStep = 15;   // a next or previous button's move
  static constexpr float kGlideStop = 0.1f;  // a glide step below this stops
  static constexpr int kCharactersMode = 2;
  static constexpr int kWeaponsMode = 3;
  static constexpr const char* kCardDetail = "CentinelasPrefabs/CanvasUICardDetailMissions";
  static constexpr const char* kDetail3D = "CentinelasPrefabs/CanvasUIDetailPersonaje";
  static constexpr const char* kUpperBar = "CentinelasPrefabs/CanvasUIUpper";

  // --- state ---
  int modeOpen = 0;
  int actualIndexPlayer_selected = 0;  // the shown character's id (screen data; 0: the assault's)
  int actualIndexWeapon_selected = 0;
  bool isshown = true;
  bool HandleBackBt = true;
  bool DragActivated = false;
  bool isDragging = false;
  float deltaslidertarget = 0;
  float deltamoving = 0;
  float actualPinch = 0;
  int lastcombatlevel = 0;
  engine::Ref<CanvasUIUpper> UpperUI;
  engine::Ref<CanvasUIUpper> canvasuiupper;
  std::vector<engine::Ref<canvasui_characterequipo>> list_canvasslidercharacters;
  std::vector<engine::Ref<canvasui_weaponequipo>> list_canvassliderweapons;
  std::vector<engine::Ref<engine::GameObject>> btn_list_slidercharacters;
  std::vector<engine::Ref<engine::GameObject>> btn_list_sliderweapons;

  // --- mode switching ---
  engine::Ref<engine::GameObject> MainButtons;
  engine::Ref<engine::GameObject> mainbutton_characters_selected;
  engine::Ref<engine::GameObject> mainbutton_weapons_selected;
  engine::Ref<engine::GameObject> panelCharacters;
  engine::Ref<engine::GameObject> panelSliderCharacters;
  engine::Ref<engine::GameObject> panelSliderWeapons;
  engine::Ref<engine::GameObject> panelCombatLevel;
  engine::Ref<engine::GameObject> CameraPlayer;
  engine::Ref<engine::Transform> baseplayerRef;
  engine::Ref<engine::GameObject> particlesUI;
  engine::Ref<engine::GameObject> particlesBasePlayer;

  // --- information panel ---
  engine::Ref<engine::Text> name_selected;
  engine::Ref<engine::Image> name_image_selected;
  engine::Ref<engine::Text> description_selected;
  engine::Ref<engine::Text> type_selected;
  std::vector<engine::Ref<engine::GameObject>> icon_type_selected;        // by player mode
  std::vector<engine::Ref<engine::GameObject>> perks_availables_seleted;  // by perk id - 1
  engine::Ref<engine::GameObject> PerksPanel;
  engine::Ref<PanelSkillModificadas> panelskill_selected;
  engine::Ref<PanelSkillModificadas> panelskill_equipo;
  engine::Ref<engine::GameObject> fx_changeline_selected;
  engine::Ref<WeaponStatsUI> WeaponStatsPanel;

  // --- team ---
  engine::Ref<engine::Image> image_selected_assault;
  engine::Ref<engine::Image> image_selected_sniper;
  engine::Ref<engine::Image> image_selected_bazooka;
  engine::Ref<engine::Image> image_selected_hacker;
  engine::Ref<engine::GameObject> effectfx_team_assault;
  engine::Ref<engine::GameObject> effectfx_team_sniper;
  engine::Ref<engine::GameObject> effectfx_team_bazooka;
  engine::Ref<engine::GameObject> effectfx_team_hacker;
  engine::Ref<engine::GameObject> btn_select_this_character;
  engine::Ref<engine::GameObject> btn_select_this_weapon;

  // --- other ---
  engine::Ref<engine::GameObject> btn_showhidepanel;
  engine::Ref<engine::Text> btn_showhidepaneltext;
  engine::Ref<CharacterPoseControlUI> PhotocallControl;
  engine::Ref<engine::Text> levelCombattext;
  engine::Ref<engine::GameObject> fx_increaseCombatlevel;
  engine::Ref<engine::GameObject> LevelUpcombatLevel;

  // --- rows, models and gestures ---
  engine::Ref<engine::GameObject> btn_characterselector_template;
  engine::Ref<engine::GameObject> btn_weaponselector_template;
  engine::Ref<engine::Transform> slidercharacterselectortr;
  engine::Ref<engine::Transform> sliderweaponselectortr;
  engine::Ref<engine::Transform> baseplayer_submachine_Ref;
  engine::Ref<engine::Transform> baseweapon_Ref;
  engine::Ref<engine::GameObject> playerobj_selected;
  engine::Ref<engine::GameObject> weaponobj_actual;
  engine::Ref<AnimCharacterMenu> myanimcharacter_actual_menu;
  engine::Ref<engine::Camera> CameraPlayerCam;
  float DefaultZoom = 65;
  float MinZoom = 45;
  float MaxZoom = 70;

  const DataCharacter* selected_character() const;
  const DataWeapon* actual_weapon() const;

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // --- bound to the screen's buttons ---
  void OpenCharacters();
  void OpenWeapons();
  void PressSelectCharacterOrWeapon();
  void PressSelectWeapon();
  void showdetail3D_assault();
  void showdetail3D_sniper();
  void Press_GotoBlackMarket();
  void ShowHidePanels();
  void UpdateLevelCombat();
  void UpdatePanelsAndUIChars();
  void UpgradeCardLevel();
  void PressDragCharacterNext();
  void PressDragCharacterPrevious();
  void PressDragWeaponNext();
  void PressDragWeaponPrevious();
  // Kept for bindings; they do nothing.
  void MejoraNivelCharacterNow() {}
  void Press_Upgrade_LevelCharacter() {}
  void UpdateAllCards() {}
  void ShowNextCharacter() {}
  void ShowPreviousCharacter() {}
  void EndMejoraNivelCharacterNow() {}

  // --- called by the cells ---
  void PressCharacterScroll(const DataCharacter* chracterpressed);
  void PressWeaponScroll(const DataWeapon* weaponpressed);
  void ShowInfoCard(const DataCharacter* chracterpressed);
  void ShowInfoCard(const DataWeapon* weaponpressed);
  void UnselectAllBtns(const canvasui_characterequipo* btpress);
  void UnselectAllBtns(const canvasui_weaponequipo* btpress);
  void ShowCharacterbyIndex(int newindex);
  void StartDragSliderCharacter() { isDragging = true; }
  void StopDragSliderCharacter(float deltaslide);
  void DragSliderCharacter(float deltaslide);
  void DragSliderWeapon(float deltaslide);

  // --- internal, some scheduled by name ---
  void CheckUpperMenu();
  engine::Routine<> OpenCharactersAction();
  void UpdatePanelSkill_Characters();
  void UpdatePanelSkill_Weapons();
  void UpdateImages(bool isTeamCharacters);
  void checkIfCanPressSelectCharacter(const DataCharacter* chracterpressed);
  void checkIfCanPressSelectWeapon(const DataWeapon* weaponpressed);
  void ShowDetailCardMissions(const DataCard* mycartadata);
  void showdetail3D(const DataCard* cartalinked);
  void PressBackButton();
  void Creating_Characters();
  void Creating_Weapons_forCharacter();
  void Creating_Weapons();
  engine::Routine<> Creating_sliderCharacterSelector();
  void Creating_sliderWeaponsSelector();
  void ForceCenterSliderCharacter();
  void ForceCenterSliderWeapon();
  engine::Routine<> CreateCharacterOBJ(float delaytime, const DataCharacter* charactertocreate);
  engine::Routine<> CreateWeaponOBJ(float delaytime, const DataWeapon* weapontocreate,
                                    bool sinpersonaje);

  // --- gestures (horizontal motion and pinch in centimetres of the screen) ---
  void OnFingerMove(const engine::FingerMotion& e);
  void OnPinch(const engine::PinchGesture& gesture);
  void OnSwipe(const engine::SwipeGesture& gesture);

  int BacksCounter() const override { return counter; }
  void setBacksCounter(int value) override { counter = value; }
  bool CanHandleBack() override { return HandleBackBt; }
  void OnBack() override;
  void SetPhotoModeHold(bool held) override { isDragging = held; }

  static void describe(engine::TypeBuilder<SceneEquipmentController>& t);

 private:
  void ShowModeWidgets(int mode);
  void MoveRow(bool characters, float deltaslide);
  void SetTypeLabel(int tipoPlayer);
  void RefreshCharacterCells();
  void RefreshWeaponCells();
  int counter = 0;
  int gestureIds_[3] = {-1, -1, -1};
  std::vector<int> loggedPerkIds_;
};
