#pragma once
// The cells of the team screen's rows: canvasui_characterequipo (a character) and
// canvasui_weaponequipo (a weapon) show the face picture, the lock and the copies still needed,
// the class icon, whether the item is the shown one, and a marker the first time after it was
// unlocked. Pressing a cell chooses its item; dragging a cell drags the whole row.
// btn_Equipo_miniselect is a small circular character button; uicharacterstarslevel a row of
// level stars.

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/ui/event_data.h"

namespace engine {
class GameObject;
class Image;
class Text;
template <class T>
class TypeBuilder;
}  // namespace engine
class DataCard;
class DelayedAsset;
class DataCharacter;
class DataWeapon;
class SceneEquipmentController;

// What both cells show and do; the item's kind is the subclass's.
class EquipmentCell : public engine::Behaviour,
                      public engine::IPointerClickHandler,
                      public engine::IBeginDragHandler,
                      public engine::IDragHandler,
                      public engine::IEndDragHandler {
 public:
  static constexpr int kFaceWidth = 245;
  static constexpr int kFaceHeight = 295;

  engine::Ref<SceneEquipmentController> mycontroller;
  bool isunlock = false;
  engine::Ref<engine::Image> imagecharacter;
  engine::Ref<engine::GameObject> Lock;
  std::vector<engine::Ref<engine::GameObject>> objhideLock;
  std::vector<engine::Ref<engine::GameObject>> objhideUnLock;
  engine::Ref<engine::Text> cardstounlocktext;
  engine::Ref<engine::Text> cardstounlocktext_infounlock;
  engine::Ref<engine::GameObject> panel_infounlock;
  engine::Ref<engine::GameObject> selectedobj;
  engine::Ref<engine::GameObject> newunlock_obj;
  engine::Ref<engine::GameObject> upgradeavailable_obj;
  engine::Ref<engine::GameObject> ChooseActionObj;
  std::vector<engine::Ref<engine::GameObject>> icon_type;  // by player mode

  // "held/needed": the copies held at this level and the copies that unlock the item.
  static std::string CountText(const DataCard* card, int numCardsToUnlock);

  void PressThis();
  void CloseChooseAction();
  virtual void SelectThis() = 0;
  virtual void ShowMoreInfo() = 0;
  virtual void ShowInfoCard() = 0;

  void OnPointerClick(engine::PointerEventData& /*eventData*/) override {}
  void OnBeginDrag(engine::PointerEventData& eventData) override;
  void OnDrag(engine::PointerEventData& data) override;
  void OnEndDrag(engine::PointerEventData& data) override;

  static void describe(engine::TypeBuilder<EquipmentCell>& t);

 protected:
  virtual void DragRow(float delta) = 0;
  // Steps 2-8 of a refresh, shared by both cells.
  void Refresh(const DataCard* card, int numCardsToUnlock, int tipoPlayer, bool unlocked,
               bool isShown, bool keepTextWhenUnlocked, bool selectedEvenLocked);
  void SetFace(DelayedAsset& face);

 private:
  float lastDragDelta_ = 0;
};

class canvasui_characterequipo : public EquipmentCell {
 public:
  const DataCharacter* mycharacter = nullptr;

  void UpdateChar(float delayimage);
  void UpdateChar() { UpdateChar(0); }
  void SelectThis() override;
  void ShowMoreInfo() override;
  void ShowInfoCard() override;

  static void describe(engine::TypeBuilder<canvasui_characterequipo>& t);

 protected:
  void DragRow(float delta) override;

 private:
  engine::Routine<> UpdateImage(float delayimage);
};

class canvasui_weaponequipo : public EquipmentCell {
 public:
  const DataWeapon* myweapon = nullptr;

  void UpdateChar();
  void SelectThis() override;
  void ShowMoreInfo() override;
  void ShowInfoCard() override;

  static void describe(engine::TypeBuilder<canvasui_weaponequipo>& t);

 protected:
  void DragRow(float delta) override;
};

class btn_Equipo_miniselect : public engine::Behaviour {
 public:
  engine::Ref<SceneEquipmentController> EquipmentController;
  int indexListCharacter = 0;
  int characterId = 0;  // the character it stands for (screen data)
  const DataCharacter* characterdata = nullptr;
  engine::Ref<engine::GameObject> circle_bg;
  engine::Ref<engine::GameObject> circle_select;
  engine::Ref<engine::GameObject> circle_locked;
  bool is_character_unlocked = false;

  void Start() override;
  void UpdateIcon();
  void SelectThisCharacter();

  static void describe(engine::TypeBuilder<btn_Equipo_miniselect>& t);
};

class uicharacterstarslevel : public engine::Behaviour {
 public:
  std::vector<engine::Ref<engine::GameObject>> starsOK;

  void UpdateLevel(int newlevel);

  static void describe(engine::TypeBuilder<uicharacterstarslevel>& t);
};
