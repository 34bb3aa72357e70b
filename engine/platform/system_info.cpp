/*
 * Answers questions about the device from one function-local static of preset values instead of
 * asking the system. Each setter replaces one value, which its getter then returns until the next
 * change or Reset.
 */
#include "engine/platform/system_info.h"

#include <utility>

namespace engine {
namespace {

struct State {
  std::string deviceModel = "Headless";
  std::string deviceName = "coverline";
  std::string operatingSystem = "Linux";
  int memory = 4096;
  int processors = 4;
  std::string graphicsDevice = "Null Device";
  bool imageEffects = true;
  bool renderTextures = true;
  bool reversedZ = false;
};

// The state is built on the first call, so it is ready even when a static initialiser elsewhere
// asks for it.
State& S() {
  static State state;
  return state;
}

}  // namespace

// The string getters return a reference into the shared state: a later setter call or Reset
// changes the text seen through it, so copy the string to keep the old value.
const std::string& SystemInfo::deviceModel() { return S().deviceModel; }
void SystemInfo::setDeviceModel(std::string v) { S().deviceModel = std::move(v); }
const std::string& SystemInfo::deviceName() { return S().deviceName; }
void SystemInfo::setDeviceName(std::string v) { S().deviceName = std::move(v); }
const std::string& SystemInfo::operatingSystem() { return S().operatingSystem; }
void SystemInfo::setOperatingSystem(std::string v) { S().operatingSystem = std::move(v); }
int SystemInfo::systemMemorySize() { return S().memory; }
void SystemInfo::setSystemMemorySize(int megabytes) { S().memory = megabytes; }
int SystemInfo::processorCount() { return S().processors; }
void SystemInfo::setProcessorCount(int n) { S().processors = n; }
const std::string& SystemInfo::graphicsDeviceName() { return S().graphicsDevice; }
void SystemInfo::setGraphicsDeviceName(std::string v) { S().graphicsDevice = std::move(v); }
bool SystemInfo::supportsImageEffects() { return S().imageEffects; }
void SystemInfo::setSupportsImageEffects(bool v) { S().imageEffects = v; }
bool SystemInfo::supportsRenderTextures() { return S().renderTextures; }
void SystemInfo::setSupportsRenderTextures(bool v) { S().renderTextures = v; }
bool SystemInfo::usesReversedZBuffer() { return S().reversedZ; }
void SystemInfo::setUsesReversedZBuffer(bool v) { S().reversedZ = v; }

// Assigns over the existing object instead of making another, so references from the getters still
// point at live strings, now holding the defaults.
void SystemInfo::Reset() { S() = State{}; }

}  // namespace engine
