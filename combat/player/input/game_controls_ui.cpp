#include "combat/player/input/game_controls_ui.h"

#include "engine/core/game_object.h"
#include "engine/registry/type_builder.h"
#include "engine/ui/graphic.h"

void GameControlsUI::describe(engine::TypeBuilder<GameControlsUI>& t) {
  t.field("btn_apuntar_image", &GameControlsUI::btn_apuntar_image)
      .field("btn_disparar_image", &GameControlsUI::btn_disparar_image)
      .field("panelperks", &GameControlsUI::panelperks);
}
ENGINE_TYPE(GameControlsUI);
