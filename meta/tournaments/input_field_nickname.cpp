/*
 * Keeps a text field and one saved string in step. Enabling the object fills the field from the
 * saved value or a generated name, and OnChangeNickname writes the field's text back and tells the
 * listeners. Both go through MainInputField and do nothing when there is no field.
 */
#include "meta/tournaments/input_field_nickname.h"

#include "core/saved_data.h"
#include "core/singleton.h"
#include "engine/core/game_object.h"
#include "engine/log/debug.h"
#include "engine/registry/type_builder.h"
#include "engine/ui/input_field.h"
#include "meta/tournaments/simulation/user_generator.h"
#include "services/platform/achievements_manager.h"

// Looks the field up on this object on first use and keeps it; the result can still be null.
engine::InputField* inputfieldnickname::MainInputField() {
  if (!mainInputField) mainInputField = GetComponent<engine::InputField>();
  return mainInputField.get();
}

void inputfieldnickname::SaveValue() {
  if (engine::InputField* field = MainInputField())
    SavedData::SaveString(variabletosave, field->text());
}

void inputfieldnickname::OnChangeNickname() {
  engine::InputField* field = MainInputField();
  if (!field) return;
  const std::string text = field->text();
  engine::Debug::Log("Value Changed To: " + text);
  // Stored before the event is raised, so a listener that reads the saved value gets the new one.
  SaveValue();
  OnChange.Invoke(text);
}

// The argument is ignored; the text is read from the field itself.
void inputfieldnickname::OnChangeNickname(const std::string&) {
  OnChangeNickname();
}

void inputfieldnickname::OnEnable() {
  engine::InputField* field = MainInputField();
  if (!field) return;
  std::string value;
  // Tests for the key, not for a non-empty value: a stored empty name generates nothing and leaves
  // the field untouched.
  if (SavedData::HasData(variabletosave)) {
    value = SavedData::LoadString(variabletosave, "");
  } else {
    // A fresh profile: the generated name goes through the end-of-edit handlers once, then the
    // signed-in name when there is one; the field keeps showing the generated name.
    value = UserGenerator::GeneratePlayerName();
    field->SetText(value);
    field->onEndEdit.Invoke(field->text());
    AchievementsManager* services = Singleton<AchievementsManager>::Instance();
    if (services && services->IsUserAuthed()) {
      field->SetText(services->UserID());
      field->onEndEdit.Invoke(field->text());
    }
  }
  if (!value.empty()) field->SetText(value);
}

void inputfieldnickname::describe(engine::TypeBuilder<inputfieldnickname>& t) {
  using C = inputfieldnickname;
  // The cast picks the overload with the string parameter, since the bare name is ambiguous.
  t.field("mainInputField", &C::mainInputField)
      .field("variabletosave", &C::variabletosave)
      .field("OnChange", &C::OnChange)
      .method("SaveValue", &C::SaveValue)
      .method("OnChangeNickname",
              static_cast<void (C::*)(const std::string&)>(&C::OnChangeNickname));
}
ENGINE_TYPE(inputfieldnickname);
