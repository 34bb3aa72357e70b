#pragma once
// Device session stamps: which device played the save last, and when. A stamp is three keys of
// the saved store, so it travels inside the save file (and its remote copy): the time as a UTC
// file time, the device model and the device's unique identifier. Another device sharing the
// save reads the stamp of the remote copy: the same device renews it, another device with a
// stamp at most 30 seconds old means the game is open there, an older one has expired.
//
// The helpers write only to the in-memory store; the stamp reaches the file with the next save.
// RenewSession runs before every save of Centinelas::savegame (it listens to OnBeforeSave).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/date_time.h"

struct SavedDataTuple;

class GameSession {
 public:
  // The stamp of this device now.
  GameSession();
  GameSession(int64_t timeStamp, std::string deviceName, std::string deviceId);

  int64_t TimeStamp() const { return timeStamp; }
  const std::string& DeviceName() const { return deviceName; }
  // The unique identifier, or the device name when there is none.
  const std::string& DeviceId() const { return deviceId.empty() ? deviceName : deviceId; }

 private:
  int64_t timeStamp;  // UTC file time: 100 ns ticks since 1601-01-01 00:00 UTC
  std::string deviceName;
  std::string deviceId;
};

class GameSessionUtils {
 public:
  static constexpr const char* TIMESTAMP_SESSION_KEY = "TIMESTAMP_SESSION_KEY";
  static constexpr const char* DEVICENAME_SESSION_KEY = "DEVICENAME_SESSION_KEY";
  static constexpr const char* DEVICEID_SESSION_KEY = "DEVICEID_SESSION_KEY";
  // A stamp of another device at most this old (or dated ahead) marks a live session.
  static constexpr double kLiveSessionSeconds = 30;

  // A new stamp with the device model under the id key.
  static void InitSession();
  // A new stamp with the stamp's DeviceId under the id key.
  static void RenewSession();
  static void EndSession();
  // The stamp of the local store (now, this model, this identifier for a missing key); writes
  // nothing.
  static GameSession GetLastSession();
  // The stamp of a list of saved entries; none without a time stamp entry or when its text is
  // not a number (logged).
  static std::optional<GameSession> GetSessionFromData(const std::vector<SavedDataTuple>& data);

  static std::string GetCurrentDeviceName();
  static std::string GetCurrentDeviceID();

  // The session lock's test: the stamp's id is this device's identifier, or its name this model.
  static bool IsCurrentDeviceForLock(const GameSession& session);
  // The local-or-cloud question's test: the stamp's id is this device's identifier or model.
  static bool IsCurrentDeviceForSync(const GameSession& session);
  // At most kLiveSessionSeconds old at `utcNow` (a stamp dated ahead counts as live).
  static bool IsLive(const GameSession& session, engine::DateTime utcNow);

  // The last stamp made or read from the local store.
  static const std::optional<GameSession>& currentSession();
};
