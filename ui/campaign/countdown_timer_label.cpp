/*
 * Runs a countdown as a routine that writes the remaining time into a label and calls back once it
 * has run out.
 */
#include "ui/campaign/countdown_timer_label.h"

#include "core/text_format.h"
#include "engine/platform/date_time.h"
#include "engine/registry/type_builder.h"
#include "engine/ui/graphic.h"

std::string CountdownTimerLabel::to_string(int v) {
  return v <= 9 ? "0" + std::to_string(v) : std::to_string(v);
}

void CountdownTimerLabel::Awake() {
  if (Seconds > 0) StartRoutine(countDownUpdate(Seconds));
}

void CountdownTimerLabel::Show(const char* format) {
  engine::Text* label = TimeLabel.get();
  if (!label) return;
  const engine::TimeSpan left = engine::TimeSpan::FromSeconds(timeLeft);
  label->text = TextFormat::Format(format, to_string(left.Hours()), to_string(left.Minutes()),
                                   to_string(left.Seconds()));
}

engine::Routine<> CountdownTimerLabel::countDownUpdate(int s) {
  // From here TimeLeft() reports the running value instead of Seconds.
  started_ = true;
  timeLeft = s;
  while (timeLeft > 0) {
    Show("{0}:{1}:{2}");
    co_await engine::WaitSeconds(1);
    --timeLeft;
    Show("{0}:{1} {2}");
    co_await engine::WaitSeconds(1);
    --timeLeft;
  }
  // Each pass takes two seconds off, so a start value of 3 shows 3, 2, 1, 0 and arrives here with
  // timeLeft at -1.
  if (Callback) Callback();
}

void CountdownTimerLabel::describe(engine::TypeBuilder<CountdownTimerLabel>& t) {
  t.field("TimeLabel", &CountdownTimerLabel::TimeLabel)
      .field("Seconds", &CountdownTimerLabel::Seconds);
}
ENGINE_TYPE(CountdownTimerLabel);
