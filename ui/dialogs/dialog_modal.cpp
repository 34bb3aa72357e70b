/*
 * Runs one dialog object that is shown and hidden rather than rebuilt. Show fills it, and both
 * buttons end in Answer, which hides it, records the choice and then runs a callback. ShowDialog
 * takes the same path without callbacks and polls the recorded flags, so those flags are all that
 * links a click to the waiting routine.
 */
#include "ui/dialogs/dialog_modal.h"

#include <utility>

#include "engine/core/game_object.h"
#include "engine/log/debug.h"
#include "engine/registry/type_builder.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"

namespace {
// The exit question's texts in Chinese, replaced whole.
std::string Substituted(const std::string& text, const char* from, const char* to) {
  return text == from ? std::string(to) : text;
}
void SetLabel(const engine::Ref<engine::Text>& label, const std::string& text) {
  if (engine::Text* t = label.get()) t->SetText(text);
}
}  // namespace

void DialogModal::Show(const std::string& title, const std::string& text,
                       const std::string& button1Text, const std::string& button2Text,
                       std::function<void()> bt1_callback, std::function<void()> bt2_callback) {
  SetLabel(Title, Substituted(title, "TARNWATCH", "塔恩守望者"));
  SetLabel(Content, Substituted(text, "您是否希望退出Tarnwatch？", "您是否希望退出塔恩守望者？"));
  SetLabel(TextBt1, button1Text);
  SetLabel(TextBt2, Substituted(button2Text, "开", "是"));
  Button1_OnClick = std::move(bt1_callback);
  Button2_OnClick = std::move(bt2_callback);
  gameObject()->SetActive(true);
  OnShow();
}

// The strings come by value so that the routine's frame owns them; references could dangle once
// the caller's temporaries were gone.
engine::Routine<bool> DialogModal::ShowDialog(std::string title, std::string text,
                                              std::string button1Text, std::string button2Text) {
  engine::Ref<DialogModal> self(this);
  Show(title, text, button1Text, button2Text, nullptr, nullptr);
  hasResponsed_ = false;
  button1Pressed_ = false;
  while (!self->hasResponsed_) {
    co_yield false;
    // Checked right after each resume, before the loop condition reads a member through self.
    if (!self) co_return false;
  }
  // Copied before the yield, because the dialog may be destroyed or shown again by the time the
  // routine resumes.
  const bool answer = self->button1Pressed_;
  co_yield answer;
  co_return answer;
}

void DialogModal::Answer(bool first) {
  // Hiding comes before the callback, since a callback that shows the dialog again would otherwise
  // have it hidden at once.
  Close();
  hasResponsed_ = true;
  button1Pressed_ = first;
  // A copy: the callback may show the dialog again with others.
  if (auto callback = first ? Button1_OnClick : Button2_OnClick) callback();
}

void DialogModal::Button1_Click() {
  engine::Debug::Log("Button1_Click");
  Answer(true);
}

void DialogModal::Button2_Click() {
  engine::Debug::Log("Button2_Click");
  Answer(false);
}

void DialogModal::Close() {
  gameObject()->SetActive(false);
}

void DialogModal::describe(engine::TypeBuilder<DialogModal>& t) {
  t.field("Title", &DialogModal::Title)
      .field("Content", &DialogModal::Content)
      .field("TextBt1", &DialogModal::TextBt1)
      .field("TextBt2", &DialogModal::TextBt2)
      .field("button1", &DialogModal::button1)
      .field("button2", &DialogModal::button2)
      .method("Button1_Click", &DialogModal::Button1_Click)
      .method("Button2_Click", &DialogModal::Button2_Click)
      .method("Close", &DialogModal::Close);
}
ENGINE_TYPE(DialogModal);
