/*
 * Builds the popup in one call and lets its buttons end it. Open instantiates the template's root,
 * finds the component there and fills it through UpdateInfo before returning it. Confirm hands
 * over to the upper bar and then goes through Close, which destroys the whole object, so a pointer
 * got from Open must not be used once the popup has closed.
 */
#include "ui/dialogs/canvas_ui_no_gold.h"

#include <string>

#include "core/load_language.h"
#include "engine/core/game_object.h"
#include "engine/log/debug.h"
#include "engine/registry/type_builder.h"
#include "engine/resources/resources.h"
#include "engine/scene/template_asset.h"
#include "engine/ui/graphic.h"
#include "ui/upper_bar/canvas_ui_upper.h"

canvasuinogold* canvasuinogold::Open(int goldneeded) {
  auto tmpl = engine::Resources::Load<engine::Template>(kTemplate);
  engine::GameObject* go = tmpl && tmpl->root() ? engine::Instantiate(tmpl->root()) : nullptr;
  canvasuinogold* popup = go ? go->GetComponent<canvasuinogold>() : nullptr;
  if (!popup) {
    engine::Debug::LogWarning(std::string("no not-enough-gold popup '") + kTemplate + "'");
    return nullptr;
  }
  popup->UpdateInfo(goldneeded);
  return popup;
}

void canvasuinogold::UpdateInfo(int needed) {
  goldneeded = needed;
  if (engine::Text* label = goldneeded_text.get()) label->text = std::to_string(needed);
  // The two phrases are translated separately and joined around the number, so a translation
  // cannot move it.
  if (engine::Text* question = title.get())
    question->text = LoadLanguage::gettext("You need") + " " + std::to_string(needed) + "  " +
                     LoadLanguage::gettext("Gold, would you like to go to the store?");
}

void canvasuinogold::Confirm() {
  CanvasUIUpper* bar = CanvasUIUpper::instance();
  // Returning before Close keeps the popup open when there is no bar.
  if (!bar) return;
  bar->ShowGoldPanel();
  Close();
}

void canvasuinogold::Close() {
  engine::Destroy(gameObject());
}

void canvasuinogold::describe(engine::TypeBuilder<canvasuinogold>& t) {
  t.field("title", &canvasuinogold::title)
      .field("goldneeded_text", &canvasuinogold::goldneeded_text)
      .method("Confirm", &canvasuinogold::Confirm)
      .method("Close", &canvasuinogold::Close);
}
ENGINE_TYPE(canvasuinogold);
