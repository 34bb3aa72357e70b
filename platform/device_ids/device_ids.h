#pragma once
// The device's identifiers as the platform gives them: its unique identifier (at once), and its
// advertising identifier with the tracking-enabled flag, asked for and answered later (on the
// main thread) with an error text that is empty when the platform had one.
//
// This machine has no advertising service: LocalDeviceIds stands in for it, answering in the
// next frame with a set id, tracking flag and error; its unique identifier is made once per
// data folder (a random 128-bit number kept in "device_id" there) unless one is set.
// DeviceIds::Get() is the installed one; every engine reset installs a fresh local one.

#include <functional>
#include <memory>
#include <string>

class DeviceIds {
 public:
  using AdvertisingAnswer =
      std::function<void(const std::string& id, bool trackingEnabled, const std::string& error)>;

  virtual ~DeviceIds() = default;
  virtual std::string DeviceUniqueIdentifier() = 0;
  virtual void RequestAdvertisingIdentifier(AdvertisingAnswer answer) = 0;

  static DeviceIds& Get();
  static void Install(std::unique_ptr<DeviceIds> ids);
};

class LocalDeviceIds : public DeviceIds {
 public:
  // The answer to the next requests.
  std::string advertisingId;
  bool trackingEnabled = false;
  std::string error = "advertising identifier unavailable";
  // Set: the unique identifier (else the data folder's own).
  std::string uniqueIdentifier;

  std::string DeviceUniqueIdentifier() override;
  void RequestAdvertisingIdentifier(AdvertisingAnswer answer) override;
  int requests = 0;
};
