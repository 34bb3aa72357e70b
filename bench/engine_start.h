#pragma once
// A fresh engine on the game's project for a benchmark: quiet, saving under a temporary folder of
// its own ("coverline-bench-<name>").

#include <filesystem>
#include <string>

#include "engine/core/runtime.h"
#include "engine/log/debug.h"
#include "engine/platform/application.h"

namespace bench_support {

inline void StartEngine(const std::string& name) {
  engine::Runtime::LoadProject(COVERLINE_CONTENT_DIR);
  engine::Runtime::Reset();
  engine::Debug::SetEcho(false);
  engine::Application::setPersistentDataPath(
      (std::filesystem::temp_directory_path() / ("coverline-bench-" + name)).string());
}

}  // namespace bench_support
