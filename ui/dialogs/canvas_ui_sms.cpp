/*
 * Fills a notice's label and times its end with a delayed call; both Starting forms end in the
 * longer one.
 */
#include "ui/dialogs/canvas_ui_sms.h"

#include "engine/core/game_object.h"
#include "engine/registry/type_builder.h"
#include "engine/ui/graphic.h"

void CanvasUISMS::Starting(const std::string& newtext) {
  Starting(newtext, Time);
}

void CanvasUISMS::Starting(const std::string& newtext, float time) {
  if (engine::Text* t = smstext.get()) t->SetText(newtext);
  // The method is called by name, so this string has to match the name registered in describe.
  Invoke("Destroy", time);
}

void CanvasUISMS::Destroy() {
  engine::Destroy(gameObject());
}

void CanvasUISMS::describe(engine::TypeBuilder<CanvasUISMS>& t) {
  t.field("smstext", &CanvasUISMS::smstext)
      .field("Time", &CanvasUISMS::Time)
      .method("Destroy", &CanvasUISMS::Destroy);
}
ENGINE_TYPE(CanvasUISMS);
