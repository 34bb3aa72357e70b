#pragma once

#include <string>

namespace engine {

// What the device reports about itself. Plain defaults, settable by tests.
class SystemInfo {
 public:
  static const std::string& deviceModel();  // "Headless"
  static void setDeviceModel(std::string v);
  static const std::string& deviceName();  // "coverline"
  static void setDeviceName(std::string v);
  static const std::string& operatingSystem();  // "Linux"
  static void setOperatingSystem(std::string v);
  static int systemMemorySize();  // in MB, 4096
  static void setSystemMemorySize(int megabytes);
  static int processorCount();  // 4
  static void setProcessorCount(int n);
  static const std::string& graphicsDeviceName();  // "Null Device"
  static void setGraphicsDeviceName(std::string v);
  // Whether cameras may post-process their image (true), and whether the depth buffer runs from
  // 1 at the near plane to 0 at the far plane (false).
  static bool supportsImageEffects();
  static void setSupportsImageEffects(bool v);
  // Whether cameras may render into render targets (true).
  static bool supportsRenderTextures();
  static void setSupportsRenderTextures(bool v);
  static bool usesReversedZBuffer();
  static void setUsesReversedZBuffer(bool v);

  static void Reset();
};

}  // namespace engine
