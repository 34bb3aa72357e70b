#include "fuzz/fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "engine/core/runtime.h"
#include "engine/log/debug.h"
#include "engine/platform/application.h"

namespace coverline::fuzz {

std::filesystem::path ContentDir() {
  return COVERLINE_CONTENT_DIR;
}
std::filesystem::path FixturesDir() {
  return COVERLINE_FIXTURES_DIR;
}

// The folder is removed at exit by a handler registered while its path is made, so the handler
// runs after that path's destructor would (exit runs them in the reverse order): the path is
// never destroyed.
const std::filesystem::path& ScratchDir() {
  static const std::filesystem::path* const dir = [] {
    auto* d = new std::filesystem::path(std::filesystem::temp_directory_path() /
                                        ("coverline-fuzz-" + std::to_string(::getpid())));
    std::filesystem::remove_all(*d);
    std::filesystem::create_directories(*d);
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(ScratchDir(), ec);
    });
    return d;
  }();
  return *dir;
}

void WriteFile(const std::filesystem::path& file, std::string_view bytes) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) {
    std::fprintf(stderr, "fuzz: cannot write %s\n", file.c_str());
    std::abort();
  }
}

void StartEngine() {
  static const bool started = [] {
    engine::Debug::SetDefaultEcho(false);
    engine::Runtime::LoadProject(ContentDir());
    engine::Runtime::Reset();
    engine::Application::setPersistentDataPath((ScratchDir() / "data").string());
    std::filesystem::create_directories(ScratchDir() / "data");
    return true;
  }();
  (void)started;
}

}  // namespace coverline::fuzz
