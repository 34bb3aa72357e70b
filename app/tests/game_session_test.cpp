// Device session stamps: the three keys, the two same-device tests and the 30 s live rule.

#include <gtest/gtest.h>

#include "app/game_session.h"
#include "core/centinelas.h"
#include "core/saved_data.h"
#include "engine/platform/application.h"
#include "engine/platform/device_clock.h"
#include "engine/platform/system_info.h"
#include "tests/support/engine_fixture.h"

namespace {

// Checks how a device's session stamp is written to the saved data, read back and judged. Some
// tests write through the session calls or a game save and then look at the stored keys; the
// others build entry lists like those of a remote copy, turn them into a session and ask whether
// it is this device and still live. The fixture gives the device a model and an identifier that
// differ, so a stored id tells which of the two was used. Comparisons with the current time are
// exact and hold only while the device clock stands still between the write and the check.
class GameSessionTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::SystemInfo::setDeviceModel("Phone X");
    engine::Application::setDeviceUniqueIdentifier("id-1");
    SavedData::LoadAllData();
  }
  // File time counts ticks of 100 ns since 1601 in UTC, the unit in which the stamp is stored.
  static int64_t Now() { return engine::DeviceClock::UtcNow().ToFileTimeUtc(); }
  // One second is 1e7 ticks, so 30.5 s goes back 305,000,000 ticks. A negative argument gives a
  // time in the future: -120 moves 1,200,000,000 ticks ahead.
  static int64_t SecondsAgo(double s) {
    return engine::DeviceClock::UtcNow().AddTicks(-static_cast<int64_t>(s * 1e7)).ToFileTimeUtc();
  }
};

// InitSession leaves the model under the id key as well; only a renewal puts the identifier there.
TEST_F(GameSessionTest, RenewWritesTheIdentifierAndInitWritesTheModel) {
  GameSessionUtils::InitSession();
  EXPECT_EQ(SavedData::LoadLong(GameSessionUtils::TIMESTAMP_SESSION_KEY), Now());
  EXPECT_EQ(SavedData::LoadString(GameSessionUtils::DEVICENAME_SESSION_KEY), "Phone X");
  EXPECT_EQ(SavedData::LoadString(GameSessionUtils::DEVICEID_SESSION_KEY), "Phone X");
  // Without this step the old and the new stamp would be equal, and the next check would pass even
  // if the renewal wrote no time.
  engine::DeviceClock::Advance(5.0);
  GameSessionUtils::RenewSession();
  EXPECT_EQ(SavedData::LoadLong(GameSessionUtils::TIMESTAMP_SESSION_KEY), Now());
  EXPECT_EQ(SavedData::LoadString(GameSessionUtils::DEVICEID_SESSION_KEY), "id-1");
  ASSERT_TRUE(GameSessionUtils::currentSession());
  EXPECT_EQ(GameSessionUtils::currentSession()->DeviceId(), "id-1");
  GameSessionUtils::EndSession();
  EXPECT_FALSE(SavedData::HasData(GameSessionUtils::TIMESTAMP_SESSION_KEY));
  EXPECT_FALSE(SavedData::HasData(GameSessionUtils::DEVICEID_SESSION_KEY));
}

TEST_F(GameSessionTest, ADeviceWithoutIdentifierStoresItsModelAsTheId) {
  engine::Application::setDeviceUniqueIdentifier("");
  GameSessionUtils::RenewSession();
  EXPECT_EQ(SavedData::LoadString(GameSessionUtils::DEVICEID_SESSION_KEY), "Phone X");
  EXPECT_EQ(GameSessionUtils::GetLastSession().DeviceId(), "Phone X");
}

// The session is made up from the clock and the device's names; the last check shows that asking
// for it has no side effect on the store.
TEST_F(GameSessionTest, TheLastSessionOfAStoreWithoutStampIsNowAndWritesNothing) {
  GameSession s = GameSessionUtils::GetLastSession();
  EXPECT_EQ(s.TimeStamp(), Now());
  EXPECT_EQ(s.DeviceName(), "Phone X");
  EXPECT_EQ(s.DeviceId(), "id-1");
  EXPECT_FALSE(SavedData::HasData(GameSessionUtils::TIMESTAMP_SESSION_KEY));
}

TEST_F(GameSessionTest, EverySaveOfTheGameRenewsTheStamp) {
  Centinelas::savegame(false);
  EXPECT_TRUE(LogContains("[GameSessionUtils:RenewSession]Saving game session"));
  EXPECT_EQ(SavedData::LoadString(GameSessionUtils::DEVICEID_SESSION_KEY), "id-1");
}

// The time is passed as text so that unreadable values can be given too. An empty id leaves its
// entry out altogether, which is not the same as storing an empty one.
std::vector<SavedDataTuple> Entries(std::string time, std::string name, std::string id) {
  std::vector<SavedDataTuple> e{{GameSessionUtils::TIMESTAMP_SESSION_KEY, "long", time},
                                {GameSessionUtils::DEVICENAME_SESSION_KEY, "string", name}};
  if (!id.empty()) e.push_back({GameSessionUtils::DEVICEID_SESSION_KEY, "string", id});
  return e;
}

TEST_F(GameSessionTest, StampsOfARemoteCopyAsTheLockAndTheQuestionSeeThem) {
  // A negative age lies in the future. The lock and the sync tests have separate answers because
  // they judge the same stamp by different rules.
  struct Case {
    const char* what;
    double ageSeconds;
    std::string name, id;
    bool lockSameDevice, syncSameDevice, live;
  };
  // The lock accepts a matching model name or identifier, while sync looks at the id, which may be
  // the identifier or the model. So "Phone X" with "id-9" passes only the lock, and "Tablet" with
  // the id "Phone X" only sync. Exactly 30 s still counts as live, 30.5 s no longer.
  const Case cases[] = {
      {"same device by id", 100, "Other", "id-1", true, true, false},
      {"same model, another id", 100, "Phone X", "id-9", true, false, false},
      {"same model as the id (written by InitSession)", 100, "Tablet", "Phone X", false, true,
       false},
      {"no id entry: the name stands for it", 100, "Phone X", "", true, true, false},
      {"another device 10 s old", 10, "Tablet", "id-2", false, false, true},
      {"another device 30.0 s old", 30, "Tablet", "id-2", false, false, true},
      {"another device 30.5 s old", 30.5, "Tablet", "id-2", false, false, false},
      {"another device 40 s old", 40, "Tablet", "id-2", false, false, false},
      {"another device 2 minutes in the future", -120, "Tablet", "id-2", false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto s = GameSessionUtils::GetSessionFromData(
        Entries(std::to_string(SecondsAgo(c.ageSeconds)), c.name, c.id));
    ASSERT_TRUE(s);
    EXPECT_EQ(GameSessionUtils::IsCurrentDeviceForLock(*s), c.lockSameDevice);
    EXPECT_EQ(GameSessionUtils::IsCurrentDeviceForSync(*s), c.syncSameDevice);
    EXPECT_EQ(GameSessionUtils::IsLive(*s, engine::DeviceClock::UtcNow()), c.live);
  }
  EXPECT_FALSE(GameSessionUtils::currentSession()) << "reading a remote stamp keeps the current";
}

TEST_F(GameSessionTest, AnEntryListWithoutAReadableTimeHasNoStamp) {
  EXPECT_FALSE(GameSessionUtils::GetSessionFromData({{"gold", "int", "3"}}));
  EXPECT_TRUE(LogContains("[GameSessionUtils:GetSessionFromData] time stamp not found"));
  // In turn: empty, trailing letters, too large for 64 bits, a fraction, a negative value and a
  // number past the last date. Each must give no session instead of a partly read one.
  for (const char* bad :
       {"", "12ab", "99999999999999999999999", "1.5", "-1", "2650467744000000000"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(GameSessionUtils::GetSessionFromData(Entries(bad, "Tablet", "id-2")));
  }
  // Looked for once after the loop, so it proves that the message was logged, not that each value
  // logged it.
  EXPECT_TRUE(LogContains("unreadable time stamp"));
}

}  // namespace
