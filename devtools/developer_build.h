#pragma once
// Whether this program carries the developer tools (the build option COVERLINE_DEVTOOLS: on in
// developer builds, off in a release) and the developer scenes it lists. The developer menu,
// the debug tournament, the test scenes, the test drivers and the debug cameras and overlays
// (devtools/dev/) are built only in a developer build; their scenes sit in content/scenes/dev/.

#include <span>
#include <string_view>

namespace engine {
struct DateTime;
}

class DeveloperBuild {
 public:
  static bool enabled();
  // The developer scenes, "dev/<name>" (none in a release build).
  static std::span<const std::string_view> scenes();
  // The moment (device local time) after which the developer menu hides for good: the build
  // setting COVERLINE_DEVELOPER_CUTOFF.
  static engine::DateTime menuCutoff();
  // Lists the developer scenes after the project's own (a developer build), or withholds their
  // folder so that a load of one fails with "scene not available in this build" (a release).
  // Called after each load of the project settings.
  static void ApplyToProject();
};
