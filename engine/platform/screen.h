#pragma once

#include <vector>

namespace engine {

enum class ScreenOrientation {
  Unknown,
  Portrait,
  PortraitUpsideDown,
  LandscapeLeft,
  LandscapeRight,
  AutoRotation
};

// Values for Screen::sleepTimeout.
struct SleepTimeout {
  static constexpr int NeverSleep = -1;
  static constexpr int SystemSetting = -2;
};

// The device screen, in pixels. Resolution requests are recorded and applied to the size.
class Screen {
 public:
  struct ResolutionRequest {
    int width;
    int height;
    bool fullScreen;
  };

  static int width();   // 1334 by default
  static int height();  // 750 by default
  static float dpi();   // 326 by default
  static void setSize(int w, int h);
  static void setDpi(float dpi);

  static void SetResolution(int w, int h, bool fullScreen);
  static const std::vector<ResolutionRequest>& resolutionRequests();
  static bool fullScreen();  // true by default
  static void setFullScreen(bool on);

  static ScreenOrientation orientation();  // LandscapeLeft by default
  static void setOrientation(ScreenOrientation o);
  static int sleepTimeout();  // SleepTimeout::SystemSetting by default
  static void setSleepTimeout(int t);

  static void Reset();
};

}  // namespace engine
