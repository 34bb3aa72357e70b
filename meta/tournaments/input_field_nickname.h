#pragma once
// inputfieldnickname: the nickname field of the tournament screen. When it is enabled it shows
// the stored nickname (saved key `variabletosave`, "nickname"), or, on a profile without one, a
// generated first name that it passes once through the field's end-of-edit event (and then the
// name the player is signed in with to the game services, when he is). OnChangeNickname stores
// the field's text and raises OnChange with it.

#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"

namespace engine {
class InputField;
}

class inputfieldnickname : public engine::Behaviour {
 public:
  engine::Ref<engine::InputField> mainInputField;  // the field of this object when unset
  std::string variabletosave = "nickname";
  engine::Event<std::string> OnChange;  // raised once a change has been stored

  engine::InputField* MainInputField();

  // The field's text under `variabletosave`, in memory.
  void SaveValue();
  // Logs the new text, stores it and raises OnChange with it.
  void OnChangeNickname();
  void OnChangeNickname(const std::string& nickname);

  void OnEnable() override;
  static void describe(engine::TypeBuilder<inputfieldnickname>& t);
};
