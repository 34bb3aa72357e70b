#pragma once
// DialogModal: a question with two buttons. Show fills and shows it with a callback per button;
// ShowDialog shows it without callbacks and is a routine that yields false every frame until a
// button is pressed, then the answer (true for button 1) once, and ends at the next frame:
//
//   CoroutineWrapper<bool> answer(dialog->ShowDialog(title, text, "NO", "YES"), this);
//   co_await answer;
//   if (*answer.Result()) ...          // button 1
//
// Run the routine on the caller's behaviour: a button hides the dialog, and hiding its object
// stops the routines the dialog itself runs. A dialog destroyed while the routine waits ends it
// with false. Showing the dialog again replaces its texts, and ShowDialog clears the last
// answer, so routines waiting on one dialog share its answer.
//
// The main menu's exit question has its Chinese texts replaced whole: the title "TARNWATCH"
// shows "塔恩守望者", the text "您是否希望退出Tarnwatch？" shows "您是否希望退出塔恩守望者？" and
// the second button "开" shows "是"; any other text shows as it is.

#include <functional>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace engine {
class Text;
class Button;
}  // namespace engine

class DialogModal : public engine::Behaviour {
 public:
  engine::Ref<engine::Text> Title;
  engine::Ref<engine::Text> Content;
  engine::Ref<engine::Text> TextBt1;
  engine::Ref<engine::Text> TextBt2;
  engine::Ref<engine::Button> button1;  // its click calls Button1_Click
  engine::Ref<engine::Button> button2;  // its click calls Button2_Click
  std::function<void()> Button1_OnClick;
  std::function<void()> Button2_OnClick;

  // Sets the labels, keeps both callbacks (none replaces an earlier one), activates the
  // dialog's object and runs OnShow.
  void Show(const std::string& title, const std::string& text, const std::string& button1Text,
            const std::string& button2Text, std::function<void()> bt1_callback,
            std::function<void()> bt2_callback);
  engine::Routine<bool> ShowDialog(std::string title, std::string text, std::string button1Text,
                                   std::string button2Text);
  // Log "Button1_Click" / "Button2_Click", hide the dialog, record the answer, then run the
  // button's callback when there is one.
  void Button1_Click();
  void Button2_Click();
  // Deactivates the dialog's object.
  void Close();
  // The last answer was button 1.
  bool IsOk() const { return button1Pressed_; }

  static void describe(engine::TypeBuilder<DialogModal>& t);

 protected:
  // Run at the end of Show; dialogs made from this one report that they were shown.
  virtual void OnShow() {}

 private:
  void Answer(bool first);
  bool hasResponsed_ = false;
  bool button1Pressed_ = false;
};
