/*
 * Draws mission objectives as rows whose colours follow a state worked out from the bound
 * objective. ObjetivesUI passes calls on to a row by index and controls the panel's alpha;
 * ObjetiveUI holds the objective and the last recorded state. Filling a row binds the objective
 * first and then refreshes it, since the refresh reads the bound pointer. Recolouring is skipped
 * when the recorded state has not changed, while the text is rebuilt on each refresh.
 */
#include "ui/objetives_ui.h"

#include <utility>

#include "core/centinelas.h"
#include "core/load_language.h"
#include "engine/core/game_object.h"
#include "engine/log/debug.h"
#include "engine/registry/type_builder.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "missions/definitions/mission_objetive.h"
#include "ui/in_game_hud.h"

namespace {

using State = ObjetiveUI::ObjetiveState;

engine::Color WithAlpha(engine::Color c, float a) {
  c.a = a;
  return c;
}

// Accepts null, so a row lacking one of its images still draws the rest.
void Paint(engine::Image* image, const engine::Color& c) {
  if (image) image->color = c;
}

}  // namespace

// --- a row ---

ObjetiveUI::ObjetiveState ObjetiveUI::StateOf(const MissionObjetive& o) {
  // The order decides when several conditions hold: success in this play wins over failure, and
  // failure wins over success in an earlier play.
  if (o.Accomplished()) return State::ACCOMPLISHED;
  if (o.Failed()) return State::FAILED;
  if (o.AccomplishedAlready()) return State::COMPLETED;
  return State::NOT_COMPLETED;
}

void ObjetiveUI::Show(bool visibility) {
  gameObject()->SetActive(visibility);
}

void ObjetiveUI::SetState(ObjetiveState state) {
  if (state == currentState) return;
  setColor(state);
  currentState = state;
}

void ObjetiveUI::SetData(std::shared_ptr<MissionObjetive> data) {
  objetiveData = std::move(data);
  // This draw matters when a row is bound again: if the new objective's state equals currentState,
  // RefreshData returns before painting.
  if (objetiveData) setColor(StateOf(*objetiveData));
}

void ObjetiveUI::RefreshData() {
  const MissionObjetive* o = objetiveData.get();
  if (!o) {
    engine::Debug::LogError("No objetive data binded");
    return;
  }
  // The text comes before the state check because the status part can change while the state stays
  // the same.
  if (engine::Text* text = Objetive_Text.get()) {
    if (o->Name() == "Free all civilians")
      text->text = "释放所有平民";
    else if (o->Name() == "Achieve 1 headshots")
      text->text = "爆头1次";
    else
      text->text = LoadLanguage::gettext(o->Name()) + o->LabelStatus();
  }
  const ObjetiveState state = StateOf(*o);
  if (state == currentState) return;
  setColor(state);
  currentState = state;
}

// Looks the HUD up once and keeps the reference. A missing HUD or canvas group counts as not
// visible.
bool ObjetiveUI::PanelVisible() {
  if (!Hud) Hud = engine::FindObjectOfType<InGameHUD>();
  const InGameHUD* hud = Hud.get();
  return hud && hud->ObjetivesPanelCanvasGroup && hud->ObjetivesPanelCanvasGroup->alpha > 0;
}

// Palette alphas are whole numbers up to 255, while engine::Color alphas are fractions: 173 is
// about 0.68. Open and COMPLETED rows both hide the box and tick with alpha 0, so the text colour
// alone tells them apart. Missing widgets are skipped.
void ObjetiveUI::setColor(ObjetiveState state) {
  using C = Centinelas::enumcolores;
  engine::Image* box = Objetive_Toggle.get();
  engine::Image* tick = Objetive_ToggleCheckAdd.get();
  engine::Text* text = Objetive_Text.get();
  switch (state) {
    case State::NOT_COMPLETED:
      Paint(box, WithAlpha(engine::Color::white(), 0));
      Paint(tick, Centinelas::palette(C::azul, 0));
      if (text) text->color = WithAlpha(engine::Color::white(), 0.5f);
      break;
    case State::COMPLETED:
      Paint(box, WithAlpha(engine::Color::white(), 0));
      Paint(tick, Centinelas::palette(C::azul_claro, 0));
      if (text) text->color = Centinelas::palette(C::azul_claro, 255);
      break;
    case State::ACCOMPLISHED:
      Paint(box, Centinelas::palette(C::azul, 173));
      if (PanelVisible()) Paint(tick, Centinelas::palette(C::azul, 173));
      if (text) text->color = Centinelas::palette(C::azul, 200);
      break;
    case State::FAILED:
      Paint(box, engine::Color(1, 0, 0, 0.65f));
      if (PanelVisible()) Paint(tick, Centinelas::palette(C::rojo, 100));
      if (text) text->color = engine::Color(1, 0, 0, 0.9f);
      break;
  }
}

// The bound objective and currentState are not registered; they are set at run time through
// SetData, SetState and RefreshData.
void ObjetiveUI::describe(engine::TypeBuilder<ObjetiveUI>& t) {
  t.field("Objetive_Toggle", &ObjetiveUI::Objetive_Toggle)
      .field("Objetive_ToggleCheckAdd", &ObjetiveUI::Objetive_ToggleCheckAdd)
      .field("Objetive_Text", &ObjetiveUI::Objetive_Text)
      .field("AccomplishedColor", &ObjetiveUI::AccomplishedColor)
      .field("FailedColor", &ObjetiveUI::FailedColor)
      .field("NotCompletedColor", &ObjetiveUI::NotCompletedColor)
      .field("CompletedColor", &ObjetiveUI::CompletedColor)
      .field("Hud", &ObjetiveUI::Hud);
}
ENGINE_TYPE(ObjetiveUI);

// --- the panel ---

ObjetiveUI* ObjetivesUI::Row(int idx) const {
  // The size is cast to int so that a negative index is compared as signed. Callers treat null as
  // nothing to do, so a bad index is ignored.
  if (idx < 0 || idx >= static_cast<int>(Objetives.size())) return nullptr;
  return Objetives[static_cast<size_t>(idx)].get();
}

void ObjetivesUI::Show(bool visible) {
  if (engine::CanvasGroup* g = Objetives_Canvas.get()) g->alpha = visible ? 1.0f : 0.0f;
  // Showing the panel does not bring back rows deactivated by an earlier hide; each needs
  // ShowObjetive.
  if (visible) return;
  for (const auto& row : Objetives)
    if (ObjetiveUI* r = row.get()) r->Show(false);
}

void ObjetivesUI::ShowObjetive(int idx, bool visible) {
  if (visible)
    if (engine::CanvasGroup* g = Objetives_Canvas.get()) g->alpha = 1;
  if (ObjetiveUI* r = Row(idx)) r->Show(visible);
}

void ObjetivesUI::SetObjetiveContent(int idx, std::shared_ptr<MissionObjetive> data) {
  if (ObjetiveUI* r = Row(idx)) {
    // Passing null unbinds the row, and the refresh that follows then logs the error and leaves
    // the old text.
    r->SetData(std::move(data));
    r->RefreshData();
  }
}

void ObjetivesUI::RefreshObjetiveData(int idx) {
  if (ObjetiveUI* r = Row(idx)) r->RefreshData();
}

// A state set here lasts until the next refresh of a bound row, which works it out again from the
// objective.
void ObjetivesUI::SetObjetiveState(int idx, ObjetiveUI::ObjetiveState state) {
  if (ObjetiveUI* r = Row(idx)) r->SetState(state);
}

void ObjetivesUI::describe(engine::TypeBuilder<ObjetivesUI>& t) {
  t.field("Objetives", &ObjetivesUI::Objetives)
      .field("Objetives_Canvas", &ObjetivesUI::Objetives_Canvas);
}
ENGINE_TYPE(ObjetivesUI);
