#pragma once
// ErrorUI: an error or information message with one button. Show fills and shows it with a
// callback for the button; ShowCoroutine shows it without one and is a routine that yields
// false every frame until the button is pressed, then true once, and ends at the next frame
// (never, while the button is not pressed). Run it on the caller's behaviour: the button hides
// the dialog, which stops the routines the dialog itself runs. A dialog destroyed while the
// routine waits ends it with false.

#include <functional>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace engine {
class Text;
}

class ErrorUI : public engine::Behaviour {
 public:
  engine::Ref<engine::Text> TitleText;
  engine::Ref<engine::Text> ContentText;
  engine::Ref<engine::Text> TextBt;

  // Keeps the callback (until the next Show or ShowCoroutine), sets the labels and activates
  // the dialog's object.
  void Show(const std::string& title, const std::string& content, const std::string& textBt,
            std::function<void()> callback);
  engine::Routine<bool> ShowCoroutine(std::string title, std::string content, std::string textBt);
  // The button's click: records the press, deactivates the dialog's object, runs the callback
  // when there is one.
  void Close();

  static void describe(engine::TypeBuilder<ErrorUI>& t);

 private:
  std::function<void()> callback_;
  bool okPressed_ = false;
};
