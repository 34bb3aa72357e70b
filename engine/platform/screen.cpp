/*
 * Keeps the screen's size, mode, orientation and sleep timeout in one function-local static behind
 * the class's static methods. The setters store what they are given, and no window or device is
 * touched.
 */
#include "engine/platform/screen.h"

namespace engine {
namespace {

struct State {
  int width = 1334;
  int height = 750;
  float dpi = 326.0f;
  bool fullScreen = true;
  std::vector<Screen::ResolutionRequest> requests;
  ScreenOrientation orientation = ScreenOrientation::LandscapeLeft;
  int sleepTimeout = SleepTimeout::SystemSetting;
};

State& S() {
  static State state;
  return state;
}

}  // namespace

int Screen::width() { return S().width; }
int Screen::height() { return S().height; }
float Screen::dpi() { return S().dpi; }

void Screen::setSize(int w, int h) {
  S().width = w;
  S().height = h;
}

void Screen::setDpi(float value) { S().dpi = value; }

void Screen::SetResolution(int w, int h, bool fullScreen) {
  // Unlike setSize, this leaves a record of the request before changing the size, and a repeated
  // request is recorded again.
  S().requests.push_back({w, h, fullScreen});
  S().width = w;
  S().height = h;
  S().fullScreen = fullScreen;
}

const std::vector<Screen::ResolutionRequest>& Screen::resolutionRequests() { return S().requests; }
bool Screen::fullScreen() { return S().fullScreen; }
void Screen::setFullScreen(bool on) { S().fullScreen = on; }
ScreenOrientation Screen::orientation() { return S().orientation; }
void Screen::setOrientation(ScreenOrientation o) { S().orientation = o; }
int Screen::sleepTimeout() { return S().sleepTimeout; }
void Screen::setSleepTimeout(int t) { S().sleepTimeout = t; }

// Also empties the request list, so a reference obtained earlier from resolutionRequests() then
// shows an empty list.
void Screen::Reset() { S() = State{}; }

}  // namespace engine
