#pragma once
// The system pointer's lock state and visibility, as the program asks the platform for them. The
// headless engine shows no pointer: the state is kept for whoever reads it back.

namespace engine {

// None: free; Locked: held at the window's centre; Confined: kept inside the window.
enum class CursorLockMode { None, Locked, Confined };

class Cursor {
 public:
  static CursorLockMode lockState();
  static void setLockState(CursorLockMode mode);
  static bool visible();  // true at start
  static void setVisible(bool on);

  static void Reset();
};

}  // namespace engine
