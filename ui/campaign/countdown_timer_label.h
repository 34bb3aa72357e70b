#pragma once
// CountdownTimerLabel: a label that counts whole seconds down as hours, minutes and seconds of a
// day ("01:01:01"; whole days are not shown) and calls back at the end. Every other second the
// second colon shows as a blank ("01:01 00"), so the colon blinks.
//
// Set Seconds before the label's object is first activated: the countdown starts when the
// object wakes, so TimeLeft is right from that moment on. A start value of 0 or less never runs
// and never calls back. The callback comes Seconds seconds after the start for an even value and
// one second later for an odd one (the label shows two values per loop).

#include <functional>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace engine {
class Text;
}

class CountdownTimerLabel : public engine::Behaviour {
 public:
  std::function<void()> Callback;  // may be empty
  engine::Ref<engine::Text> TimeLabel;
  int Seconds = 0;  // the start value

  // The seconds left; the start value until the countdown has started.
  int TimeLeft() const { return started_ ? timeLeft : Seconds; }
  // The decimal text of v, with a leading "0" when v is 9 or less.
  static std::string to_string(int v);

  void Awake() override;

  static void describe(engine::TypeBuilder<CountdownTimerLabel>& t);

 private:
  engine::Routine<> countDownUpdate(int s);
  void Show(const char* format);

  int timeLeft = 0;
  bool started_ = false;
};
