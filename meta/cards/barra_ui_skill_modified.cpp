#include "meta/cards/barra_ui_skill_modified.h"

#include "core/load_language.h"
#include "engine/core/game_object.h"
#include "engine/registry/type_builder.h"
#include "engine/ui/graphic.h"

namespace {
void Show(const engine::Ref<engine::Image>& icon, bool on, engine::Color color) {
  engine::Image* i = icon.get();
  if (!i) return;
  i->gameObject()->SetActive(on);
  if (on) i->color = color;
}
}  // namespace

void barraUISkillModified::UpdateBarGame(const std::string& newname, float valueGlobal,
                                         const std::string& valorstring, bool positiveisUP) {
  if (engine::Text* t = txt_name.get()) t->text = LoadLanguage::gettext(newname);
  const bool up = valueGlobal > 1;
  const bool down = valueGlobal < 1;
  if (engine::Text* t = txt_value.get()) t->text = up || down ? valorstring : std::string();
  if (!up && !down) {
    Show(icon_up, false, colorUp);
    Show(icon_down, false, colorDown);
    return;
  }
  // A raised multiplier is good news: the up colour, whichever way the value itself moves
  // (when lower is better the value goes down and the arrow with it).
  const bool arrowUp = up == positiveisUP;
  const engine::Color color = up ? colorUp : colorDown;
  Show(icon_up, arrowUp, color);
  Show(icon_down, !arrowUp, color);
}

void barraUISkillModified::describe(engine::TypeBuilder<barraUISkillModified>& t) {
  using B = barraUISkillModified;
  t.field("txt_name", &B::txt_name)
      .field("txt_value", &B::txt_value)
      .field("icon_up", &B::icon_up)
      .field("icon_down", &B::icon_down)
      .field("colorUp", &B::colorUp)
      .field("colorDown", &B::colorDown);
}
ENGINE_TYPE(barraUISkillModified);
