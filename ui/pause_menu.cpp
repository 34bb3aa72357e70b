#include "ui/pause_menu.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/registry/type_builder.h"
#include "missions/runtime/mission.h"

void PauseMenu::PauseGame() {
  IMission* controller = IMission::Current();
  if (controller) {
    using State = IMission::EstadosEscena;
    if (controller->estadoescena() == State::prefinal ||
        controller->estadoescena() == State::finalmision)
      return;
    controller->setIsPaused(true);
  }
  if (engine::GameObject* panel = menu.get()) panel->SetActive(true);
  savedTimeScale = engine::Time::timeScale();
  engine::Time::setTimeScale(0);
}

void PauseMenu::describe(engine::TypeBuilder<PauseMenu>& t) {
  t.field("menu", &PauseMenu::menu);
}
ENGINE_TYPE(PauseMenu);
