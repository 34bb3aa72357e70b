/*
 * Stores the requested lock mode and visibility for reading back; no platform call is made.
 */
#include "engine/input/cursor.h"

namespace engine {
namespace {

struct CursorState {
  CursorLockMode lock = CursorLockMode::None;
  bool visible = true;
};

CursorState& C() {
  // Built on first use, so static initialisation order does not matter.
  static CursorState state;
  return state;
}

}  // namespace

CursorLockMode Cursor::lockState() {
  return C().lock;
}
void Cursor::setLockState(CursorLockMode mode) {
  C().lock = mode;
}
bool Cursor::visible() {
  return C().visible;
}
void Cursor::setVisible(bool on) {
  C().visible = on;
}
void Cursor::Reset() {
  C() = CursorState{};
}

}  // namespace engine
