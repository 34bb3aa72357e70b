/*
 * Holds the installed identifier source and implements the local one. The unique identifier comes
 * from memory, then from the data folder's file, then from a new random number; the advertising
 * answer goes through a routine that waits one frame.
 */
#include "platform/device_ids/device_ids.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <utility>

#include "engine/core/routine.h"
#include "engine/core/runtime.h"
#include "engine/platform/application.h"

namespace {

std::unique_ptr<DeviceIds>& Installed() {
  static std::unique_ptr<DeviceIds> ids = std::make_unique<LocalDeviceIds>();
  return ids;
}

const bool kResetHook = [] {
  engine::Runtime::AddResetHook([] { Installed() = std::make_unique<LocalDeviceIds>(); });
  return true;
}();

// The values are taken by copy because the routine outlives the call that started it. `ids` is
// only compared, never dereferenced, as its object may be gone by then.
engine::Routine<> AnswerNextFrame(DeviceIds* ids, std::string id, bool tracking, std::string error,
                                  DeviceIds::AdvertisingAnswer answer) {
  co_await engine::NextFrame();
  if (&DeviceIds::Get() != ids) co_return;  // replaced meanwhile
  if (answer) answer(id, tracking, error);
}

}  // namespace

DeviceIds& DeviceIds::Get() {
  return *Installed();
}

void DeviceIds::Install(std::unique_ptr<DeviceIds> ids) {
  Installed() = ids ? std::move(ids) : std::make_unique<LocalDeviceIds>();
}

std::string LocalDeviceIds::DeviceUniqueIdentifier() {
  if (!uniqueIdentifier.empty()) return uniqueIdentifier;
  const std::filesystem::path file =
      std::filesystem::path(engine::Application::persistentDataPath()) / "device_id";
  std::ifstream in(file);
  std::string id;
  // Only a first line of exactly 32 characters is accepted; a missing, empty or shorter one leads
  // to a new id, which overwrites the file.
  if (in && std::getline(in, id) && id.size() == 32) return uniqueIdentifier = id;
  std::random_device device;
  static const char* kDigits = "0123456789abcdef";
  id.clear();
  for (int i = 0; i < 32; ++i) id.push_back(kDigits[device() % 16]);
  std::ofstream(file) << id << '\n';
  return uniqueIdentifier = id;
}

void LocalDeviceIds::RequestAdvertisingIdentifier(AdvertisingAnswer answer) {
  ++requests;
  // The answer is fixed now: changing the fields before the next frame affects only later
  // requests.
  engine::Runtime::StartGlobalRoutine(
      AnswerNextFrame(this, advertisingId, trackingEnabled, error, std::move(answer)));
}
