/*
 * Filters typed characters, stores the resulting text and mirrors it into a label and a
 * placeholder. AppendText builds the new text with the help of Allows and hands it to Set, which
 * cuts, stores, refreshes the label and notifies. Focus is held twice, in the field's own flag and
 * in the UiModule's reference, and activating or deactivating keeps the two in step.
 */
#include "engine/ui/input_field.h"

#include <cctype>
#include <string_view>

#include "engine/core/game_object.h"
#include "engine/registry/type_builder.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_module.h"

namespace engine {

// The cast is needed because the isdigit family is undefined for negative char values. Set does
// not call this, so text assigned by code may hold characters that typing would refuse.
bool InputField::Allows(char c, size_t at) const {
  const auto u = static_cast<unsigned char>(c);
  switch (contentType) {
    case ContentType::IntegerNumber:
      return std::isdigit(u) || (c == '-' && at == 0);
    case ContentType::DecimalNumber:
      return std::isdigit(u) || (c == '-' && at == 0) ||
             (c == '.' && text_.find('.') == std::string::npos);
    case ContentType::Pin:
      return std::isdigit(u);
    case ContentType::Alphanumeric:
      return std::isalnum(u);
    case ContentType::Name:
      return std::isalpha(u) || c == ' ' || c == '\'' || c == '-';
    case ContentType::EmailAddress:
      return std::isalnum(u) || std::string_view("@.!#$%&'*+-/=?^_`{|}~").find(c) != std::string_view::npos;
    case ContentType::Standard:
    case ContentType::Password:
      // Bytes from 0x80 up pass, so the parts of a UTF-8 character get in one by one; a tab (0x09)
      // does not.
      return (u >= 0x20 && u != 0x7f) || (multiLine && c == '\n');
  }
  return true;
}

void InputField::Set(std::string_view s, bool notify) {
  std::string v(s);
  // The cut comes before the comparison: with a limit of 3 and "abc" held, setting "abcd" counts
  // as no change and notifies nobody.
  if (characterLimit > 0 && v.size() > static_cast<size_t>(characterLimit))
    v.resize(static_cast<size_t>(characterLimit));
  if (v == text_) {
    UpdateLabel();
    return;
  }
  text_ = std::move(v);
  UpdateLabel();
  if (notify) onValueChanged.Invoke(text_);
}

void InputField::UpdateLabel() {
  if (Text* t = textComponent.get())
    t->text = contentType == ContentType::Password || contentType == ContentType::Pin
                  ? std::string(text_.size(), '*')
                  : text_;
  if (Graphic* p = placeholder.get()) p->setEnabled(text_.empty());
}

void InputField::ActivateInputField() {
  if (!isActiveAndEnabled() || !IsInteractable() || readOnly) return;
  UiModule& m = UiModule::Get();
  // The other field ends its edit first, so its onEndEdit runs before this one takes the focus.
  if (InputField* other = m.focused.get(); other && other != this) other->DeactivateInputField();
  focused_ = true;
  m.focused = this;
  if (EventSystem::currentSelectedGameObject() != gameObject()) Select();
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  // Cleared before the event, so a handler that deactivates the field again does not end the edit
  // twice.
  focused_ = false;
  UiModule& m = UiModule::Get();
  if (m.focused == this) m.focused = nullptr;
  onEndEdit.Invoke(text_);
}

void InputField::AppendText(std::string_view typed) {
  if (!focused_ || readOnly) return;
  // Edits a copy, so one call notifies at most once: "ab\bc" typed into an empty standard field
  // stores "ac" in one change.
  std::string v = text_;
  for (char c : typed) {
    if (c == '\b') {
      if (!v.empty()) v.pop_back();
      continue;
    }
    if (c == '\n' && !multiLine) {
      // Stored first so that onEndEdit receives the finished text; whatever follows the line break
      // is dropped.
      Set(v, true);
      DeactivateInputField();
      return;
    }
    if (characterLimit > 0 && v.size() >= static_cast<size_t>(characterLimit)) continue;
    if (Allows(c, v.size())) v += c;
  }
  Set(v, true);
}

void InputField::OnPointerClick(PointerEventData& e) {
  if (e.button != PointerButton::Left) return;
  ActivateInputField();
}

void InputField::OnDeselect() {
  Selectable::OnDeselect();
  DeactivateInputField();
}

void InputField::OnEnable() {
  // The registered field refers to text_ directly, past Set, so the limit is applied here too,
  // without a notification.
  if (characterLimit > 0 && text_.size() > static_cast<size_t>(characterLimit))
    text_.resize(static_cast<size_t>(characterLimit));
  UpdateLabel();
}

void InputField::OnDisable() {
  Selectable::OnDisable();
  DeactivateInputField();
}

void InputField::describe(TypeBuilder<InputField>& t) {
  enum_names<ContentType>({{"Standard", 0}, {"IntegerNumber", 1}, {"DecimalNumber", 2},
                           {"Alphanumeric", 3}, {"Name", 4}, {"EmailAddress", 5},
                           {"Password", 6}, {"Pin", 7}});
  t.base<Selectable>()
      .field("text", &InputField::text_)
      .field("textComponent", &InputField::textComponent)
      .field("placeholder", &InputField::placeholder)
      .field("characterLimit", &InputField::characterLimit)
      .field("contentType", &InputField::contentType)
      .field("readOnly", &InputField::readOnly)
      .field("multiLine", &InputField::multiLine)
      .field("onValueChanged", &InputField::onValueChanged)
      .field("onEndEdit", &InputField::onEndEdit)
      .method("SetText", &InputField::SetText)
      .method("ActivateInputField", &InputField::ActivateInputField)
      .method("DeactivateInputField", &InputField::DeactivateInputField);
}
ENGINE_TYPE(InputField);

}  // namespace engine
