/*
 * Shows a message through the scene controller from a routine that Arrive starts and Leave stops;
 * Show does the timing and ShowOnce a single display.
 */
#include "missions/runtime/scripting/show_hint_message_so.h"

#include "core/load_language.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/registry/type_builder.h"
#include "missions/runtime/scene_controller.h"

void ShowHintMessageSO::Arrive(engine::GameObject* who) {
  owner = who;
  StartRoutine(&ShowHintMessageSO::Show);
}

engine::Routine<> ShowHintMessageSO::Show() {
  co_await engine::WaitSeconds(Delay);
  ShowOnce();
  // Repeat is read again before each round, so clearing it during a wait still allows one last
  // showing.
  while (Repeat) {
    // With Time 4 and Frequency 6 a showing starts every 10 s.
    co_await engine::WaitSeconds(Time + Frequency);
    ShowOnce();
  }
}

void ShowHintMessageSO::ShowOnce() {
  // The text is looked up anew for each showing. Without a scene this one is skipped and the
  // repeat goes on.
  if (SceneController* scene = SceneController::_instance)
    scene->UpdateMensajeUpper(LoadLanguage::gettext(Message), Time, MsgColor, ShowOnTop);
}

void ShowHintMessageSO::Leave() {
  owner = nullptr;
  StopAllRoutines();
}

void ShowHintMessageSO::describe(engine::TypeBuilder<ShowHintMessageSO>& t) {
  using S = ShowHintMessageSO;
  t.base<SmartObject>()
      .field("Message", &S::Message)
      .field("Bg", &S::Bg)
      .field("MsgColor", &S::MsgColor)
      .field("ShowOnTop", &S::ShowOnTop)
      .field("Time", &S::Time)
      .field("Delay", &S::Delay)
      .field("Frequency", &S::Frequency)
      .field("Repeat", &S::Repeat);
}
ENGINE_TYPE(ShowHintMessageSO);
