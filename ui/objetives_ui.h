#pragma once
// The HUD's objectives panel: three rows, each a check box, a tick and a text made of the
// objective's title and its live status, drawn in one of four states. The mission controller
// fills the rows when the mission is built and refreshes a row after every evaluation of its
// objective.

#include <memory>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/color.h"

namespace engine {
class CanvasGroup;
class Image;
class Text;
}  // namespace engine
class InGameHUD;
class MissionObjetive;

class ObjetiveUI : public engine::Behaviour {
 public:
  enum class ObjetiveState : int { NOT_COMPLETED = 0, COMPLETED = 1, ACCOMPLISHED = 2, FAILED = 3 };

  engine::Ref<engine::Image> Objetive_Toggle;
  engine::Ref<engine::Image> Objetive_ToggleCheckAdd;
  engine::Ref<engine::Text> Objetive_Text;
  // Set in the editor; the row draws with the palette colours instead.
  engine::Color AccomplishedColor, FailedColor, NotCompletedColor, CompletedColor;
  std::shared_ptr<MissionObjetive> objetiveData;
  ObjetiveState currentState = ObjetiveState::NOT_COMPLETED;
  engine::Ref<InGameHUD> Hud;  // found in the scene on first use

  // Activates or deactivates the row's object.
  void Show(bool visibility);
  // Redraws when the state differs from the current one, and records it.
  void SetState(ObjetiveState state);
  // Binds the objective and draws its state without recording it.
  void SetData(std::shared_ptr<MissionObjetive> data);
  // The text, then the state drawn and recorded when it changed. Without a bound objective it
  // logs "No objetive data binded" and changes nothing.
  void RefreshData();

  // The state an objective shows: met in this play, failed, met in an earlier play, or open.
  static ObjetiveState StateOf(const MissionObjetive& o);

  static void describe(engine::TypeBuilder<ObjetiveUI>& t);

 private:
  void setColor(ObjetiveState state);
  // The HUD's objectives panel is visible.
  bool PanelVisible();
};

class ObjetivesUI : public engine::Behaviour {
 public:
  std::vector<engine::Ref<ObjetiveUI>> Objetives;  // the rows
  engine::Ref<engine::CanvasGroup> Objetives_Canvas;

  // Shown: the panel's alpha 1. Hidden: alpha 0 and every row deactivated.
  void Show(bool visible);
  // Row idx activated or deactivated; showing it also shows the panel.
  void ShowObjetive(int idx, bool visible);
  void SetObjetiveContent(int idx, std::shared_ptr<MissionObjetive> data);
  void RefreshObjetiveData(int idx);
  void SetObjetiveState(int idx, ObjetiveUI::ObjetiveState state);

  static void describe(engine::TypeBuilder<ObjetivesUI>& t);

 private:
  // Row idx, or null when the panel has no such row.
  ObjetiveUI* Row(int idx) const;
};
