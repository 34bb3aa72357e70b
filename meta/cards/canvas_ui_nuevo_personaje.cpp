#include "meta/cards/canvas_ui_nuevo_personaje.h"

#include "engine/core/game_object.h"
#include "engine/registry/type_builder.h"

void CanvasUINuevoPersonaje::Close() {
  engine::Destroy(gameObject());
  ICardRewardScreen* screen = myuirecompensa.get();
  myuirecompensa = nullptr;
  if (screen) screen->PressContinue();
}

void CanvasUINuevoPersonaje::describe(engine::TypeBuilder<CanvasUINuevoPersonaje>& t) {
  t.field("show_btn_select", &CanvasUINuevoPersonaje::show_btn_select)
      .field("show_btn_continue", &CanvasUINuevoPersonaje::show_btn_continue)
      .field("EnableUpperUIOnDestroy", &CanvasUINuevoPersonaje::EnableUpperUIOnDestroy)
      .method("Close", &CanvasUINuevoPersonaje::Close);
}
ENGINE_TYPE(CanvasUINuevoPersonaje);
