// The enciphered typed files (Data/<name>.dat): whatever a file holds, every reader answers or
// fails with SaveSystemError, and a value set afterwards reads back.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/save_system.h"
#include "engine/core/game_object.h"
#include "engine/platform/application.h"
#include "engine/platform/prefs.h"
#include "fuzz/fuzz_support.h"

namespace {

// The settings of the seeds (tests/fixtures/savesystem).
void StartSaveSystem() {
  // The lambda runs once per process, on the first input; later inputs find the data path and the
  // three settings already in place.
  static const bool started = [] {
    coverline::fuzz::StartEngine();
    engine::Application::setPersistentDataPath(coverline::fuzz::ScratchDir().string());
    engine::Prefs::SetString(SaveSystem::kPasswordSetting, "Pw4Save");
    engine::Prefs::SetString(SaveSystem::kSaltSetting, "Salt1234");
    engine::Prefs::SetString(SaveSystem::kVectorSetting, "Vector0123456789");
    return true;
  }();
  (void)started;
}

// Runs one read and swallows SaveSystemError alone, so another exception type still ends the run.
// Wrapping each read separately lets the next reader run after one has failed.
template <class F>
void Guarded(F read) {
  try {
    read();
  } catch (const SaveSystemError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  StartSaveSystem();
  // Static, so the inputs share one object instead of each adding another to the engine.
  static engine::Transform* const pose = engine::GameObject::Create("pose")->transform();
  coverline::fuzz::WriteFile(SaveSystem::FilePath("fuzz"), coverline::fuzz::Text(data, size));
  // Each key goes through all the readers, whatever type the file holds for it, so reads of a
  // mismatched type and of an absent key are covered too.
  for (const char* key : {"coins", "name", "scores", "spawn", "tags", "music", "7"}) {
    Guarded([&] { SaveSystem::GetInt(key, "fuzz"); });
    Guarded([&] { SaveSystem::GetFloat(key, "fuzz"); });
    Guarded([&] { SaveSystem::GetBool(key, "fuzz"); });
    Guarded([&] { SaveSystem::GetString(key, "fuzz"); });
    Guarded([&] { SaveSystem::GetIntArray(key, "fuzz"); });
    Guarded([&] { SaveSystem::GetStringArray(key, "fuzz"); });
    Guarded([&] { SaveSystem::GetFloatList(key, "fuzz"); });
    Guarded([&] { SaveSystem::GetBoolList(key, "fuzz"); });
    Guarded([&] { SaveSystem::GetVector3(key, "fuzz"); });
    Guarded([&] { SaveSystem::GetQuaternion(key, "fuzz"); });
    Guarded([&] { SaveSystem::GetTransform(key, *pose, "fuzz"); });
    Guarded([&] { SaveSystem::HasKey(key, "fuzz"); });
  }
  // These calls stand outside Guarded: after any file content, damaged or not, setting, reading
  // back and deleting must work without throwing.
  SaveSystem::SetInt("coins", 1, "fuzz");
  if (SaveSystem::GetInt("coins", "fuzz") != 1) std::abort();  // a set that does not read back
  SaveSystem::DeleteKey("coins", "fuzz");
  if (SaveSystem::HasKey("coins", "fuzz")) std::abort();
  return 0;
}
