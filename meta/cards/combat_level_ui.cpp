/*
 * Animates the level label and opens the menu tutorial when it is still due. Start and outside
 * callers go through UpdateLevelCombat, which reads the current level, decides on the effect and
 * hands over to the CountUp routine. Both share lastcombatlevel, the value on show, which CountUp
 * alone advances.
 */
#include "meta/cards/combat_level_ui.h"

#include <algorithm>
#include <string>

#include "core/cards/load_cartas.h"
#include "core/saved_data.h"
#include "engine/core/game_object.h"
#include "engine/log/debug.h"
#include "engine/registry/type_builder.h"
#include "engine/resources/resources.h"
#include "engine/scene/template_asset.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "ui/upper_bar/canvas_ui_upper.h"

void CombatLevelUI::Start() {
  if (SavedData::LoadInt("tutorialMenuActivated", 0) <= 4) {
    auto tutorial = engine::Resources::Load<engine::Template>(kMenuTutorial);
    if (tutorial && tutorial->root())
      engine::Instantiate(tutorial->root());
    else
      engine::Debug::LogWarning(std::string("[CombatLevelUI] no menu tutorial '") + kMenuTutorial +
                                "'; the skills screen opens without it");
  }
  UpdateLevelCombat();
}

void CombatLevelUI::UpdateLevelCombat() {
  actualcombatlevel = LoadCartas::ActualLevelCombat();
  // Has to be decided before CountUp starts, because that routine moves lastcombatlevel. The value
  // 500 means nothing was counted yet, so the first count is not treated as a change.
  if (actualcombatlevel != lastcombatlevel && lastcombatlevel != kNothingCounted) {
    if (engine::GameObject* fx = fx_increaseCombatlevel.get()) fx->SetActive(true);
    if (CanvasUIUpper* bar = UIUpper.get()) bar->UpdateValues();
  }
  StartRoutine(&CombatLevelUI::CountUp);
}

engine::Routine<> CombatLevelUI::CountUp() {
  const int diff = actualcombatlevel - lastcombatlevel;
  // From 500 to 537 the gap is 37 and the step 3; the loop leaves at 539 and the assignment after
  // it brings the value back to 537. The minimum of 1 matters for gaps below 10, where a step of 0
  // would never end.
  const int step = std::max(1, diff / 10);
  while (lastcombatlevel < actualcombatlevel) {
    if (engine::Text* text = levelCombattext.get()) text->text = std::to_string(lastcombatlevel);
    co_await engine::WaitSeconds(kStepSeconds);
    lastcombatlevel += step;
  }
  lastcombatlevel = actualcombatlevel;
  if (engine::Text* text = levelCombattext.get()) text->text = std::to_string(lastcombatlevel);
}

void CombatLevelUI::Press_NC() {
  if (engine::GameObject* description = obj_description.get())
    description->SetActive(!description->activeSelf());
}

void CombatLevelUI::describe(engine::TypeBuilder<CombatLevelUI>& t) {
  using C = CombatLevelUI;
  t.field("levelCombattext", &C::levelCombattext)
      .field("fx_increaseCombatlevel", &C::fx_increaseCombatlevel)
      .field("obj_description", &C::obj_description)
      .field("mycanvasgroup", &C::mycanvasgroup)
      .field("UIUpper", &C::UIUpper)
      .method("UpdateLevelCombat", &C::UpdateLevelCombat)
      .method("Press_NC", &C::Press_NC);
}
ENGINE_TYPE(CombatLevelUI);
