#pragma once
// CombatLevelUI: the player's combat level (LoadCartas::ActualLevelCombat) on the skills screen.
// It counts up to a new level in steps of a tenth of the gap (at least 1) every 0.05 s; the first
// count after the label is made starts from 500 without the effect, later ones from the value
// shown, with the effect when the level changed. A level at or below the value shown is shown at
// once. Its press toggles a short description.
//
// When it starts, while the menu tutorial is not past its fourth lesson (saved
// "tutorialMenuActivated", default 0, at most 4), it opens the menu tutorial
// ("CentinelasPrefabs/CanvasUITutMenus"); a missing template is logged once and skipped.

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace engine {
class CanvasGroup;
class GameObject;
class Text;
template <class C>
class TypeBuilder;
}  // namespace engine
class CanvasUIUpper;

class CombatLevelUI : public engine::Behaviour {
 public:
  static constexpr const char* kMenuTutorial = "CentinelasPrefabs/CanvasUITutMenus";
  static constexpr int kNothingCounted = 500;
  static constexpr float kStepSeconds = 0.05f;

  int actualcombatlevel = 501;
  int lastcombatlevel = kNothingCounted;
  engine::Ref<engine::Text> levelCombattext;
  engine::Ref<engine::GameObject> fx_increaseCombatlevel, obj_description;
  engine::Ref<engine::CanvasGroup> mycanvasgroup;
  engine::Ref<CanvasUIUpper> UIUpper;  // screen data only

  void Start() override;
  void UpdateLevelCombat();
  void Press_NC();

  static void describe(engine::TypeBuilder<CombatLevelUI>& t);

 private:
  engine::Routine<> CountUp();
};
