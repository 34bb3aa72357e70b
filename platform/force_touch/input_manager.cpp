/*
 * Answers whether touches carry pressure by asking the engine's input on each call, through one
 * shared reader without state.
 */
#include "platform/force_touch/input_manager.h"

#include "engine/input/input.h"

InputManager& InputManager::instance() {
  static InputManager reader;
  return reader;
}

InputManager::ForceTouchState InputManager::forceTouchState() const {
  return engine::Input::touchPressureSupported() ? ForceTouchState::Available
                                                 : ForceTouchState::Unavailable;
}
