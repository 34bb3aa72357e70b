/*
 * Stamps the save with the time and device of its last session, so that a copy from elsewhere can
 * be compared with this device. The stamp is three values in the saved data: they are written by
 * InitSession and RenewSession, read back by GetLastSession, and picked out of another copy's
 * entries by GetSessionFromData. A listener installed at start-up renews it before each save.
 */
#include "app/game_session.h"

#include <charconv>
#include <utility>

#include "core/centinelas.h"
#include "core/saved_data.h"
#include "engine/core/runtime.h"
#include "engine/log/debug.h"
#include "engine/platform/application.h"
#include "engine/platform/device_clock.h"
#include "engine/platform/system_info.h"

namespace {

// The session last started, renewed or loaded here; empty until then and after a runtime reset.
// EndSession removes only the stored values and leaves this one.
std::optional<GameSession> g_current;

// A file time counts steps of 100 nanoseconds, so one second is 10,000,000.
int64_t NowFileTime() {
  return engine::DeviceClock::UtcNow().ToFileTimeUtc();
}

// The id is passed separately because InitSession stores the device name in that place.
void Write(const GameSession& s, const std::string& idValue) {
  SavedData::SaveLong(GameSessionUtils::TIMESTAMP_SESSION_KEY, s.TimeStamp());
  SavedData::SaveString(GameSessionUtils::DEVICENAME_SESSION_KEY, s.DeviceName());
  SavedData::SaveString(GameSessionUtils::DEVICEID_SESSION_KEY, idValue);
}

// The first entry wins if a key occurs twice. The pointer leads into the caller's vector and is
// valid only while that is unchanged.
const SavedDataTuple* Find(const std::vector<SavedDataTuple>& data, std::string_view key) {
  for (const SavedDataTuple& e : data)
    if (e.variable == key) return &e;
  return nullptr;
}

// The stamp is renewed before every save of the game; the game state's events forget their
// listeners when it is reset, so the listener goes back after every reset.
const bool kInstall = [] {
  // Runs during static initialisation, so the hooks exist without anyone calling this code.
  engine::Runtime::AddResetHook([] { g_current.reset(); });
  engine::Runtime::AddAfterResetHook([] {
    Centinelas::OnBeforeSave().AddListener([](bool) { GameSessionUtils::RenewSession(); });
  });
  return true;
}();

}  // namespace

GameSession::GameSession()
    : GameSession(NowFileTime(), GameSessionUtils::GetCurrentDeviceName(),
                  GameSessionUtils::GetCurrentDeviceID()) {}

GameSession::GameSession(int64_t timeStamp_, std::string deviceName_, std::string deviceId_)
    : timeStamp(timeStamp_), deviceName(std::move(deviceName_)), deviceId(std::move(deviceId_)) {}

// Until the next RenewSession the stored id is the device name, a form IsCurrentDeviceForSync also
// accepts.
void GameSessionUtils::InitSession() {
  engine::Debug::Log("[GameSessionUtils:RenewSession]Init game session");
  g_current = GameSession();
  Write(*g_current, g_current->DeviceName());
}

void GameSessionUtils::RenewSession() {
  engine::Debug::Log("[GameSessionUtils:RenewSession]Saving game session");
  g_current = GameSession();
  Write(*g_current, g_current->DeviceId());
}

void GameSessionUtils::EndSession() {
  SavedData::RemoveData(TIMESTAMP_SESSION_KEY);
  SavedData::RemoveData(DEVICENAME_SESSION_KEY);
  SavedData::RemoveData(DEVICEID_SESSION_KEY);
}

// Each missing value falls back to the present time or this device, so an empty store yields a
// session that looks current. The call also replaces the current session.
GameSession GameSessionUtils::GetLastSession() {
  engine::Debug::Log("[GameSessionUtils:GetLastSession]Get Last Session");
  g_current = GameSession(SavedData::LoadLong(TIMESTAMP_SESSION_KEY, NowFileTime()),
                          SavedData::LoadString(DEVICENAME_SESSION_KEY, GetCurrentDeviceName()),
                          SavedData::LoadString(DEVICEID_SESSION_KEY, GetCurrentDeviceID()));
  return *g_current;
}

std::optional<GameSession> GameSessionUtils::GetSessionFromData(
    const std::vector<SavedDataTuple>& data) {
  const SavedDataTuple* time = Find(data, TIMESTAMP_SESSION_KEY);
  if (!time) {
    engine::Debug::Log("[GameSessionUtils:GetSessionFromData] time stamp not found");
    return std::nullopt;
  }
  engine::Debug::Log("[GameSessionUtils:GetSessionFromData] time stamp found");
  // The remote copy is outside input: a time that is not a whole number, or no date of the
  // calendar (before 1601 or after 9999), counts as no stamp.
  int64_t stamp = 0;
  const std::string& text = time->valor;
  // Parsing stops at the first character that is no digit: "123abc" gives 123 but leaves the end
  // short of the text, so it is refused. Empty and overflowing texts set the error code.
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), stamp);
  if (ec != std::errc() || end != text.data() + text.size() ||
      !engine::DateTime::TryFromFileTimeUtc(stamp)) {
    engine::Debug::LogWarning("[GameSessionUtils:GetSessionFromData] unreadable time stamp: " +
                              text);
    return std::nullopt;
  }
  const SavedDataTuple* name = Find(data, DEVICENAME_SESSION_KEY);
  const SavedDataTuple* id = Find(data, DEVICEID_SESSION_KEY);
  // Only the time is required; a missing name or id becomes an empty string.
  return GameSession(stamp, name ? name->valor : std::string(), id ? id->valor : std::string());
}

std::string GameSessionUtils::GetCurrentDeviceName() {
  return engine::SystemInfo::deviceModel();
}

std::string GameSessionUtils::GetCurrentDeviceID() {
  return engine::Application::deviceUniqueIdentifier();
}

// Either match is enough, so another device of the same model counts as this one.
bool GameSessionUtils::IsCurrentDeviceForLock(const GameSession& session) {
  return session.DeviceId() == GetCurrentDeviceID() ||
         session.DeviceName() == GetCurrentDeviceName();
}

// Looks at the id alone, which may hold a device id or, after InitSession, a name.
bool GameSessionUtils::IsCurrentDeviceForSync(const GameSession& session) {
  return session.DeviceId() == GetCurrentDeviceID() || session.DeviceId() == GetCurrentDeviceName();
}

// The limit itself still counts as live, and so does a stamp ahead of utcNow, whose difference is
// negative.
bool GameSessionUtils::IsLive(const GameSession& session, engine::DateTime utcNow) {
  const engine::DateTime stamp = engine::DateTime::FromFileTimeUtc(session.TimeStamp());
  return (utcNow - stamp).TotalSeconds() <= kLiveSessionSeconds;
}

const std::optional<GameSession>& GameSessionUtils::currentSession() {
  return g_current;
}
