#pragma once
// InputField: an editable text. A click focuses it; while focused, typed text (from the keys of
// Input, or given to AppendText) edits it within the character limit and the content type.
// Return ends the edit of a single-line field, as does losing the selection.

#include <string>
#include <string_view>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/ui/selectable.h"

namespace engine {

class Text;

enum class ContentType {
  Standard = 0, IntegerNumber, DecimalNumber, Alphanumeric, Name, EmailAddress, Password, Pin
};

class InputField : public Selectable, public IPointerClickHandler {
 public:
  Ref<Text> textComponent;
  Ref<Graphic> placeholder;  // shown while the text is empty
  int characterLimit = 0;    // 0: no limit
  ContentType contentType = ContentType::Standard;
  bool readOnly = false;
  bool multiLine = false;
  Event<std::string> onValueChanged;
  Event<std::string> onEndEdit;

  const std::string& text() const { return text_; }
  // Cut to the limit; notifies onValueChanged when it changes.
  void setText(std::string_view s) { Set(s, true); }
  void SetText(const std::string& s) { Set(s, true); }
  void SetTextWithoutNotify(std::string_view s) { Set(s, false); }

  bool isFocused() const { return focused_; }
  void ActivateInputField();
  // Ends the edit: onEndEdit with the text.
  void DeactivateInputField();
  // Typed characters: '\b' erases the last one, '\n' ends a single-line edit; others are added
  // when the content type allows them and the limit leaves room.
  void AppendText(std::string_view typed);

  void OnPointerClick(PointerEventData& e) override;
  void OnDeselect() override;
  void OnEnable() override;
  void OnDisable() override;

  static void describe(TypeBuilder<InputField>& t);

 private:
  void Set(std::string_view s, bool notify);
  bool Allows(char c, size_t at) const;
  void UpdateLabel();

  std::string text_;
  bool focused_ = false;
};

}  // namespace engine
