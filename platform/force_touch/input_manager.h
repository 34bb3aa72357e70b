#pragma once
// The phone's force-touch reader: whether the touches carry a pressure the game may use. The
// options screens ask it before they offer the force-touch switch. This local reader answers
// from the engine's input: Available when the device reports touch pressure, else Unavailable;
// a platform's own reader may also answer Unknown (not read yet) or IncompatibleOS.

class InputManager {
 public:
  enum class ForceTouchState { Available = 0, Unavailable = 1, Unknown = 2, IncompatibleOS = 3 };

  static InputManager& instance();
  ForceTouchState forceTouchState() const;
};
