#pragma once
// CanvasUIMenuPerk: the perks pop-up the upper bar opens ("CentinelasPrefabs/CanvasUIPerks").
// When it starts it joins the bar's back stack with the back button shown and lays out one row
// (CanvasUIMenuPerk_item) per perk of the collection, side by side from its row template: the
// perk's name and description, its charge as a bar and a percentage with the perk's suffix, the
// minimum's marker, and either its advice (usable: green, the usable objects shown) or how much
// it needs (red, the unusable objects shown), and which of the team's selected, unlocked
// characters can use it. A row's button opens its card's detail. The back key hides the pop-up
// (it is kept and not rebuilt).

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "ui/upper_bar/i_back_button_handler.h"

namespace engine {
class GameObject;
class Image;
class Text;
class Transform;
template <class C>
class TypeBuilder;
}  // namespace engine
class CanvasUIUpper;
class DataCard;
class DataPerk;
class CanvasUIMenuPerk;

class CanvasUIMenuPerk_item : public engine::Behaviour {
 public:
  engine::Ref<CanvasUIMenuPerk> mymenuperks;
  const DataCard* mydatacard = nullptr;
  engine::Ref<engine::Text> title, description, valor, consejo, chargelevel,
      characteravailablestext;
  engine::Ref<engine::Image> imagebg, barra, LineMin_image, battery1, battery2;
  engine::Ref<engine::Transform> refMin, refMax, LineMin;
  std::vector<engine::Ref<engine::GameObject>> obj_oks, obj_NOoks;
  engine::Ref<engine::GameObject> consejotitle;

  // Fills the row from the perk and its saved charge.
  void Fill(CanvasUIMenuPerk& screen, const DataPerk& perk);
  void PressBtn();

  static void describe(engine::TypeBuilder<CanvasUIMenuPerk_item>& t);
};

class CanvasUIMenuPerk : public engine::Behaviour, public IBackButtonHandler {
 public:
  static constexpr const char* kTemplate = "CentinelasPrefabs/CanvasUIPerks";
  static constexpr const char* kCardDetailTemplate = "CentinelasPrefabs/CanvasUICardDetailMissions";

  engine::Ref<CanvasUIUpper> UpperUI;  // found in the scene when not set
  engine::Ref<engine::GameObject> template_perks;
  float distancebet = 300;
  std::vector<engine::Ref<engine::GameObject>> listperks;
  std::vector<engine::Ref<CanvasUIMenuPerk_item>> listperks_items;
  int counter = 0;

  void Start() override;

  // The card's detail popup.
  void ShowDetailCardMissions(const DataCard* mycartadata);
  void PressBackButton();

  int BacksCounter() const override { return counter; }
  void setBacksCounter(int value) override { counter = value; }
  bool CanHandleBack() override { return true; }
  void OnBack() override;

  // "Available in:" and the selected, unlocked characters that have the perk, each coloured,
  // joined by ", ".
  static std::string CharactersAvailableText(const DataPerk& perk);

  static void describe(engine::TypeBuilder<CanvasUIMenuPerk>& t);
};
