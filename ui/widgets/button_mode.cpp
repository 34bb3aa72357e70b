/*
 * Switches a button between its looks by writing the canvas group, then the marker, then starting
 * the matching animation. Nothing records the current look, so calling a method again simply
 * applies it and replays its animation.
 */
#include "ui/widgets/button_mode.h"

#include "engine/core/game_object.h"
#include "engine/registry/type_builder.h"
#include "engine/ui/canvas.h"
#include "ui/widgets/canvas_animation.h"

namespace {
void SetGroup(engine::CanvasGroup* g, bool interactable, float alpha) {
  if (!g) return;
  g->interactable = interactable;
  g->alpha = alpha;
}
}  // namespace

void buttonMode::Activar() {
  // The group is written before the animation starts, so an animation fading this same group puts
  // its own initial alpha over the value set here.
  SetGroup(canvas.get(), true, 1);
  if (engine::GameObject* o = objactive.get()) o->SetActive(true);
  if (CanvasAnimation* a = animatorIn.get()) a->StartingAndShow();
}

void buttonMode::Desactivar() {
  SetGroup(canvas.get(), true, kDisabledAlpha);
  if (engine::GameObject* o = objactive.get()) o->SetActive(false);
  if (CanvasAnimation* a = animatorInDisble.get()) a->StartingAndShow();
}

void buttonMode::Ocultar() {
  // Neither animation is started here, so hiding takes effect at once.
  SetGroup(canvas.get(), false, 0);
}

void buttonMode::describe(engine::TypeBuilder<buttonMode>& t) {
  t.field("canvas", &buttonMode::canvas)
      .field("objactive", &buttonMode::objactive)
      .field("animatorIn", &buttonMode::animatorIn)
      .field("animatorInDisble", &buttonMode::animatorInDisble)
      .method("Activar", &buttonMode::Activar)
      .method("Desactivar", &buttonMode::Desactivar)
      .method("Ocultar", &buttonMode::Ocultar);
}
ENGINE_TYPE(buttonMode);
