/*
 * Shows a one-button message and reports the press in two ways, by callback or by a routine that
 * polls okPressed_. Close serves both: it sets the flag the routine waits on and runs the callback
 * stored by the last Show, which is none for ShowCoroutine.
 */
#include "ui/dialogs/error_ui.h"

#include <utility>

#include "engine/core/game_object.h"
#include "engine/registry/type_builder.h"
#include "engine/ui/graphic.h"

namespace {
void SetLabel(const engine::Ref<engine::Text>& label, const std::string& text) {
  if (engine::Text* t = label.get()) t->SetText(text);
}
}  // namespace

void ErrorUI::Show(const std::string& title, const std::string& content, const std::string& textBt,
                   std::function<void()> callback) {
  callback_ = std::move(callback);
  SetLabel(TitleText, title);
  SetLabel(ContentText, content);
  SetLabel(TextBt, textBt);
  gameObject()->SetActive(true);
}

engine::Routine<bool> ErrorUI::ShowCoroutine(std::string title, std::string content,
                                             std::string textBt) {
  engine::Ref<ErrorUI> self(this);
  // Cleared here because Show does not touch it; a press left from an earlier message would end
  // the wait at once.
  okPressed_ = false;
  Show(title, content, textBt, nullptr);
  while (!self->okPressed_) {
    co_yield false;
    if (!self) co_return false;
  }
  co_yield true;
  co_return true;
}

void ErrorUI::Close() {
  okPressed_ = true;
  // Hidden before the callback runs, so a message the callback shows stays up.
  gameObject()->SetActive(false);
  // A copy: the callback may show the dialog again with another.
  if (auto callback = callback_) callback();
}

void ErrorUI::describe(engine::TypeBuilder<ErrorUI>& t) {
  t.field("TitleText", &ErrorUI::TitleText)
      .field("ContentText", &ErrorUI::ContentText)
      .field("TextBt", &ErrorUI::TextBt)
      .method("Close", &ErrorUI::Close);
}
ENGINE_TYPE(ErrorUI);
