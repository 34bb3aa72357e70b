// The start-up's own cloud checks against a remote store of test data: the session lock, the
// choice a first install is offered when a save waits in the cloud, the comparison a returning
// player sharing the save gets; and, without a remote store, each check ending in its first
// frame. Then the whole start-up of a first install that takes the cloud's save.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/app_exit_manager.h"
#include "app/game_session.h"
#include "app/replace_save_dialog.h"
#include "app/startup/intro_script.h"
#include "core/cards/load_cartas.h"
#include "core/load_language.h"
#include "core/saved_data.h"
#include "core/storage_utils.h"
#include "engine/core/game_object.h"
#include "engine/platform/application.h"
#include "engine/platform/device_clock.h"
#include "engine/platform/system_info.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/graphic.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/test_remote_store.h"
#include "ui/dialogs/dialog_modal.h"
#include "ui/dialogs/error_ui.h"

namespace {

namespace fs = std::filesystem;
using coverline::testing::TestRemoteStore;

// Plays the player's answers to the start-up's cloud questions and checks which save survives.
// Most tests start one routine of a disabled start-up component and step frames until its handle
// is done, clicking the dialogs in between; the others destroy that component and load the whole
// scene, polling until another scene is active. The saved data, the card collection and the remote
// storage are shared static state, so loops over several cases set up again what they depend on.
// Card tables must be loaded before cards are added, and a remote store installed before remote
// files are put.
class IntroCloudChecksTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // These two values are what "this device" means in the tests; "Tablet" with "id-2" stands for
    // another one.
    engine::SystemInfo::setDeviceModel("Phone X");
    engine::Application::setDeviceUniqueIdentifier("id-1");
    // The folder has to be chosen before LoadAllCards.
    LoadCartas::SetTablesFolder("cards/small");
    ASSERT_TRUE(LoadCartas::LoadAllCards()) << LoadCartas::TablesError();
    // Kept through later scene loads, where the tests go on asking it for the dialogs.
    manager = AppExitManager::Instance();
    // The start-up's component on its own (it loads the store as it is made): its routines are
    // run by the tests, not its start.
    intro = engine::GameObject::Create("Intro")->AddComponent<introScript>();
    intro->setEnabled(false);
    // Comes after the component is made: making it loads the store, which could replace a profile
    // filled in earlier.
    LocalPlayer();
  }
  // The player of this device: 5 gold and three copies of card 1.
  static void LocalPlayer() {
    // Both the progress and the deck are emptied first, because tests call this again between
    // cases and the cloud's gold or cards of the round before would otherwise remain.
    SavedData::SetData({});
    SavedData::SaveInt("gold", 5);
    LoadCartas::SetDeck({});
    LoadCartas::AddSpecificCard(LoadCartas::GetCardById(1), 3);
  }
  // StorageUtils owns the store; `remote` is only a view of it and is renewed by each call, when
  // the former store is handed over for replacement.
  void InstallRemote() {
    auto store = std::make_unique<TestRemoteStore>(dataDir() / "remote");
    // Taken before the move, after which `store` is null.
    remote = store.get();
    StorageUtils::SetRemoteStorage(std::move(store));
  }
  // A remote progress file with `gold`, stamped by a device `age` seconds ago (or unstamped).
  void PutRemoteProgress(int gold, const char* device, const char* id, double age,
                         bool withStamp = true) {
    const engine::DateTime now = engine::DeviceClock::UtcNow();
    std::vector<SavedDataTuple> e{{"gold", "int", std::to_string(gold)}};
    // Without a stamp all three session entries are left out, so `device`, `id` and `age` have no
    // effect.
    if (withStamp) {
      e.push_back({GameSessionUtils::TIMESTAMP_SESSION_KEY, "long",
                   std::to_string(now.AddTicks(-static_cast<int64_t>(age * 1e7)).ToFileTimeUtc())});
      e.push_back({GameSessionUtils::DEVICENAME_SESSION_KEY, "string", device});
      e.push_back({GameSessionUtils::DEVICEID_SESSION_KEY, "string", id});
    }
    remote->Put(SavedData::kFileName, SavedData::Serialize(e));
  }
  // A deck of a single card whose save time is one second ago (10,000,000 ticks).
  void PutRemoteCards(int id, int count) {
    std::vector<CombinedDataCards> deck(1);
    deck[0].id = id;
    deck[0].count = count;
    remote->Put(LoadCartas::kFileName,
                LoadCartas::Serialize(deck, engine::DeviceClock::UtcNow().AddTicks(-10'000'000)));
  }
  // The gold of the remote progress file as it stands.
  int RemoteGold() const {
    std::vector<SavedDataTuple> e;
    const auto text = remote->Read(SavedData::kFileName);
    // A missing or unreadable file gives -1, as does a file without a gold entry, so none of these
    // can be mistaken for a new game's 0 gold.
    if (!text || SavedData::ParseEntries(*text, e) != SavedData::kLoaded) return -1;
    return std::stoi(SavedDataTupleHelpers::LoadString("gold", "-1", e));
  }
  // Counts 60 frames to a second, so the default allows 1800. It also returns when the time is up,
  // which is why callers check h.finished() afterwards.
  void RunUntil(const engine::RoutineHandle& h, double seconds = 30) {
    for (int i = 0; i < seconds * 60 && !h.done(); ++i) Step();
  }
  // Looks before it steps, so a dialog already open is found without running a frame. A null
  // dialog or one that stays closed gives false after the allowed frames, 300 by default.
  bool Shown(engine::Behaviour* dialog, double seconds = 5) {
    for (int i = 0; i < seconds * 60; ++i) {
      if (dialog && dialog->gameObject()->activeSelf()) return true;
      Step();
    }
    return false;
  }
  // A card that is not in the collection counts as 0 copies.
  static int Copies(int id) {
    for (const CombinedDataCards& c : LoadCartas::allyourcards())
      if (c.id == id) return c.count;
    return 0;
  }
  // The first install's question, answered: the cloud's save (true) or a new game.
  engine::RoutineHandle AskFirstInstall() {
    // Set before the routine starts, because StartRoutine already runs its first part.
    intro->firstinstall = true;
    return intro->StartRoutine(intro->AskForCloudSavegameCoroutine());
  }

  AppExitManager* manager = nullptr;
  // Dangles once a test has destroyed the object, so the tests of the whole start do not use it
  // after that.
  introScript* intro = nullptr;
  // Null until InstallRemote is called; the Put helpers need it.
  TestRemoteStore* remote = nullptr;
};

TEST_F(IntroCloudChecksTest, WithoutARemoteStoreTheThreeChecksEndInTheirFirstFrame) {
  using Start = engine::RoutineHandle (*)(introScript*);
  // Lambdas without captures convert to plain function pointers, so one loop can start the three
  // routines.
  const Start starts[] = {
      [](introScript* s) { return s->StartRoutine(s->CheckSession()); },
      [](introScript* s) { return s->StartRoutine(s->AskForCloudSavegameCoroutine()); },
      [](introScript* s) { return s->StartRoutine(s->CheckCloudSynchronization()); },
  };
  for (Start start : starts) {
    engine::RoutineHandle h = start(intro);
    // No frame is stepped before this check, so the routine must have ended inside StartRoutine
    // itself.
    EXPECT_TRUE(h.finished());
  }
  EXPECT_FALSE(manager->Error()->gameObject()->activeSelf());
  EXPECT_FALSE(manager->ReplaceDialog()->gameObject()->activeSelf());
}

// The stamp is 10 s old when the check starts. Closing the dialog repeats the check: the first
// time the age is still under 30 s and the dialog returns, the second time it is at least 35 s and
// the routine ends.
TEST_F(IntroCloudChecksTest, AnotherDevicesFreshStampHoldsTheStartUntilItIsOlderThanThirtySeconds) {
  InstallRemote();
  PutRemoteProgress(99, "Tablet", "id-2", 10);
  engine::RoutineHandle h = intro->StartRoutine(intro->CheckSession());
  ASSERT_TRUE(Shown(manager->Error()));
  EXPECT_EQ(manager->Error()->TextBt->text, "RETRY");
  EXPECT_NE(manager->Error()->ContentText->text.find("Tablet"), std::string::npos);
  manager->Error()->Close();
  ASSERT_TRUE(Shown(manager->Error())) << "still live: asked again";
  // The clock moves while the dialog is still open, so the check that follows the next Close
  // already sees the older stamp.
  engine::DeviceClock::Advance(25.0);
  manager->Error()->Close();
  RunUntil(h);
  EXPECT_TRUE(h.finished());
  EXPECT_FALSE(manager->Error()->gameObject()->activeSelf());
}

TEST_F(IntroCloudChecksTest, ThisDevicesStampOrNoStampNeverHoldsTheStart) {
  struct Case {
    const char *what, *device, *id;
    bool stamp;
  };
  const Case cases[] = {{"this identifier", "Other", "id-1", true},
                        {"this model", "Phone X", "id-9", true},
                        {"no stamp", "", "", false}};
  InstallRemote();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Reset for each case, so that the query time left by the round before does not carry over.
    SavedData::setLastTimeQuery(-1);
    // One second old would be live for another device, so only the matching device or the missing
    // stamp can let the start through.
    PutRemoteProgress(99, c.device, c.id, 1, c.stamp);
    engine::RoutineHandle h = intro->StartRoutine(intro->CheckSession());
    RunUntil(h, 2);
    EXPECT_TRUE(h.finished());
    EXPECT_FALSE(manager->Error()->gameObject()->activeSelf());
    // The cloud holds 99 gold. Still having 5 shows that the check looks at the stamp without
    // taking over the remote progress.
    EXPECT_EQ(SavedData::LoadInt("gold"), 5);
  }
}

// The same answer must work whether or not the cloud's save says who wrote it. The second case
// expects the question to name the device "UNKNOWN".
TEST_F(IntroCloudChecksTest, AFirstInstallThatTakesTheCloudsSaveGoesOnAsThatPlayer) {
  struct Case {
    const char* what;
    bool stamp;
    const char* device;
  };
  for (const Case c : {Case{"stamped by another device", true, "Tablet"},
                       Case{"without a stamp", false, "UNKNOWN"}}) {
    SCOPED_TRACE(c.what);
    // Only the progress is emptied. In the first round the three copies of card 1 from SetUp are
    // still there, so finding none at the end shows that the collection was replaced and not
    // merged.
    SavedData::SetData({});
    SavedData::SaveInt("gold", 0);
    InstallRemote();
    PutRemoteProgress(99, "Tablet", "id-2", 600, c.stamp);
    PutRemoteCards(2, 7);
    engine::RoutineHandle h = AskFirstInstall();
    ReplaceSaveDialog* question = manager->ReplaceDialog();
    ASSERT_TRUE(Shown(question));
    EXPECT_NE(question->Content->text.find(c.device), std::string::npos) << question->Content->text;
    // The new state of the dialog is the cloud's save, here with its 99 gold, not the local 0.
    EXPECT_EQ(question->newState->GoldText->text, "99");
    question->Button1_Click();
    RunUntil(h);
    ASSERT_TRUE(h.finished());
    // Taking the cloud's save clears the flag that AskFirstInstall set; a new game leaves it set.
    EXPECT_FALSE(intro->firstinstall) << "the start ends on the main menu";
    EXPECT_EQ(SavedData::LoadInt("gold"), 99);
    // Marks the save as shared, the flag by which a later start decides to compare the cloud's
    // copy.
    EXPECT_TRUE(SavedData::LoadBool("multidevice"));
    EXPECT_EQ(Copies(2), 7);
    EXPECT_EQ(Copies(1), 0);
  }
}

// Goes through the question twice: a new game is chosen and refused at the confirmation, then
// chosen again and confirmed. Only the confirmed round may touch the cloud.
TEST_F(IntroCloudChecksTest, ANewGameOverTheCloudsSaveKeepsItInTheBackupsAndIsAskedAgainOnNo) {
  SavedData::SetData({});
  SavedData::SaveInt("gold", 0);
  InstallRemote();
  PutRemoteProgress(99, "Tablet", "id-2", 600);
  PutRemoteCards(2, 7);
  engine::RoutineHandle h = AskFirstInstall();
  ReplaceSaveDialog* question = manager->ReplaceDialog();
  DialogModal* sure = manager->ModalDialog();
  ASSERT_TRUE(Shown(question));
  question->Button2_Click();
  ASSERT_TRUE(Shown(sure));
  EXPECT_EQ(sure->Title->text, "ARE YOU SURE?");
  // Button2 of the confirmation means no and leads back to the first question.
  sure->Button2_Click();
  // The question must still be hidden at 1.9 s and be back within the next half second, so its
  // return falls between 1.9 s and about 2.4 s.
  RunFor(1.9);
  EXPECT_FALSE(question->gameObject()->activeSelf());
  ASSERT_TRUE(Shown(question, 0.5)) << "asked again after 2 s";
  question->Button2_Click();
  ASSERT_TRUE(Shown(sure));
  sure->Button1_Click();
  RunUntil(h);
  ASSERT_TRUE(h.finished());
  EXPECT_TRUE(intro->firstinstall) << "the first install goes on";
  EXPECT_EQ(SavedData::LoadInt("gold"), 0);
  // The file had 99 gold before, so 0 can only come from the local progress written over it.
  EXPECT_EQ(RemoteGold(), 0) << "the new game replaced the cloud's";
  std::vector<SavedDataTuple> backup;
  // The local backup now holds the cloud's progress, the one that was replaced, and not the new
  // game's.
  ASSERT_EQ(
      SavedData::ParseEntries(StorageUtils::ReadAllTextLocal(SavedData::kBackupFileName), backup),
      SavedData::kLoaded);
  EXPECT_EQ(SavedDataTupleHelpers::LoadString("gold", "", backup), "99");
  EXPECT_TRUE(fs::exists(dataDir() / LoadCartas::kBackupFileName));
}

// Both answers pass through a confirmation here, and the backup holds whichever progress was
// replaced on this device.
TEST_F(IntroCloudChecksTest, ASharedSavePlayedElsewhereIsTakenWithTheLocalOneBackedUpOrKept) {
  struct Case {
    const char* what;
    bool takeCloud;
    int gold, card2;
  };
  for (const Case c : {Case{"the cloud's", true, 99, 7}, Case{"mine", false, 5, 0}}) {
    SCOPED_TRACE(c.what);
    // The first round ends with the cloud's 99 gold and its cards, so the local player is set up
    // again before the second.
    LocalPlayer();
    InstallRemote();
    PutRemoteProgress(99, "Tablet", "id-2", 600);
    PutRemoteCards(2, 7);
    // LocalPlayer leaves "multidevice" unset and the question still appears, so whether a save is
    // shared is decided before this routine is started.
    engine::RoutineHandle h = intro->StartRoutine(intro->CheckCloudSynchronization());
    ReplaceSaveDialog* question = manager->ReplaceDialog();
    ASSERT_TRUE(Shown(question));
    c.takeCloud ? question->Button1_Click() : question->Button2_Click();
    ASSERT_TRUE(Shown(manager->ModalDialog()));
    manager->ModalDialog()->Button1_Click();
    RunUntil(h);
    ASSERT_TRUE(h.finished());
    EXPECT_EQ(SavedData::LoadInt("gold"), c.gold);
    EXPECT_EQ(Copies(2), c.card2);
    // Keeping the local save replaces nothing on the device, so the backup is checked only when
    // the cloud's is taken.
    if (c.takeCloud) {
      std::vector<SavedDataTuple> backup;
      ASSERT_EQ(SavedData::ParseEntries(StorageUtils::ReadAllTextLocal(SavedData::kBackupFileName),
                                        backup),
                SavedData::kLoaded);
      EXPECT_EQ(SavedDataTupleHelpers::LoadString("gold", "", backup), "5")
          << "the replaced local progress is kept";
    }
  }
}

// A whole start on a new device whose player has a save in the cloud: taken, the start ends on
// the main menu with the cloud's progress.
TEST_F(IntroCloudChecksTest, AFirstStartThatTakesTheCloudsSaveEndsOnTheMainMenu) {
  // The scene brings its own start-up component; the fixture's one is removed so that it does not
  // stay beside it.
  engine::Destroy(intro->gameObject());
  // Memory and file both have to go: with the file left, the start would load the old progress
  // again.
  SavedData::CleanPlayersData();
  StorageUtils::DeleteLocal(SavedData::kFileName);
  InstallRemote();
  PutRemoteProgress(99, "Tablet", "id-2", 600);
  PutRemoteCards(2, 7);
  engine::SceneManager::LoadScene(introScript::kScene);
  std::string reached;
  // At most 600 rounds of 0.1 s, one minute of game time. If the start never leaves its scene,
  // `reached` stays empty and the comparison below fails.
  for (int i = 0; i < 600 && reached.empty(); ++i) {
    RunFor(0.1);
    // An error dialog waits for its button and could hold the start, so it is closed whenever it
    // is seen.
    if (ErrorUI* e = manager->Error(); e && e->gameObject()->activeSelf()) e->Close();
    if (ReplaceSaveDialog* q = manager->ReplaceDialog(); q && q->gameObject()->activeSelf())
      q->Button1_Click();
    const engine::Scene* active = engine::SceneManager::GetActiveScene();
    if (active && active->name() != introScript::kScene) reached = active->name();
  }
  EXPECT_EQ(reached, "main");
  EXPECT_EQ(SavedData::LoadInt("gold"), 99);
  EXPECT_EQ(Copies(2), 7);
}

// A returning player's start compares the cloud's copy only when the save is shared; keeping
// the local one leads on to the main menu with it.
TEST_F(IntroCloudChecksTest, AReturningStartAsksForTheCloudsCopyOnlyWhenTheSaveIsShared) {
  engine::Destroy(intro->gameObject());
  for (const bool shared : {false, true}) {
    SCOPED_TRACE(shared ? "shared" : "not shared");
    LocalPlayer();
    // Together with the gold this makes the profile a returning player's, not a first install.
    SavedData::SaveLong("install_date", 1'700'000'000);
    SavedData::SaveBool("multidevice", shared);
    // The profile goes to the file and is then dropped from memory, so the start has to read it as
    // a new launch would.
    SavedData::saveAllDataLocal();
    SavedData::CleanPlayersData();
    InstallRemote();
    PutRemoteProgress(99, "Tablet", "id-2", 600);
    engine::SceneManager::LoadScene(introScript::kScene);
    std::string reached;
    // Raised at each poll that finds the question open. A count of 1 therefore also shows that the
    // click closed it before the next poll.
    int questions = 0;
    for (int i = 0; i < 600 && reached.empty(); ++i) {
      RunFor(0.1);
      if (ErrorUI* e = manager->Error(); e && e->gameObject()->activeSelf()) e->Close();
      if (ReplaceSaveDialog* q = manager->ReplaceDialog(); q && q->gameObject()->activeSelf()) {
        ++questions;
        q->Button2_Click();  // KEEP_MINE
      }
      if (DialogModal* sure = manager->ModalDialog(); sure && sure->gameObject()->activeSelf())
        sure->Button1_Click();
      const engine::Scene* active = engine::SceneManager::GetActiveScene();
      if (active && active->name() != introScript::kScene) reached = active->name();
    }
    EXPECT_EQ(reached, "main");
    EXPECT_EQ(questions, shared ? 1 : 0);
    EXPECT_EQ(SavedData::LoadInt("gold"), 5) << "the local save kept";
  }
}

// A shared save whose cloud copy carries another device's stamp that is no date (before the
// calendar's first day, or a tick after its last) holds nothing: the start goes on to the main
// menu.
TEST_F(IntroCloudChecksTest, AnotherDevicesStampThatIsNoDateNeverStopsTheStart) {
  engine::Destroy(intro->gameObject());
  // Both values fit in 64 bits, so they can be read as numbers and fail only when taken as dates.
  for (const char* stamp : {"-1", "2650467744000000000"}) {
    SCOPED_TRACE(stamp);
    LocalPlayer();
    SavedData::SaveLong("install_date", 1'700'000'000);
    SavedData::SaveBool("multidevice", true);
    SavedData::saveAllDataLocal();
    SavedData::CleanPlayersData();
    InstallRemote();
    // Written entry by entry, because PutRemoteProgress works its stamp out from an age and cannot
    // produce these values.
    remote->Put(
        SavedData::kFileName,
        SavedData::Serialize({{"gold", "int", "99"},
                              {GameSessionUtils::TIMESTAMP_SESSION_KEY, "long", stamp},
                              {GameSessionUtils::DEVICENAME_SESSION_KEY, "string", "Tablet"},
                              {GameSessionUtils::DEVICEID_SESSION_KEY, "string", "id-2"}}));
    engine::SceneManager::LoadScene(introScript::kScene);
    std::string reached;
    // No error dialog is closed in this loop, so one that held the start would leave `reached`
    // empty and fail the test.
    for (int i = 0; i < 600 && reached.empty(); ++i) {
      RunFor(0.1);
      if (ReplaceSaveDialog* q = manager->ReplaceDialog(); q && q->gameObject()->activeSelf())
        q->Button2_Click();  // KEEP_MINE
      if (DialogModal* sure = manager->ModalDialog(); sure && sure->gameObject()->activeSelf())
        sure->Button1_Click();
      const engine::Scene* active = engine::SceneManager::GetActiveScene();
      if (active && active->name() != introScript::kScene) reached = active->name();
    }
    EXPECT_EQ(reached, "main");
    // An exception inside a routine is logged and does not reach the test, so the log is the place
    // to look for it.
    EXPECT_FALSE(LogContains("Routine stopped by an exception"));
    EXPECT_EQ(SavedData::LoadInt("gold"), 5) << "the local save kept";
  }
}

// A device too full to keep the save's reserve is told so, and the start goes on.
TEST_F(IntroCloudChecksTest, AFirstStartWithoutTheDiskReserveSaysSoAndGoesOn) {
  engine::Destroy(intro->gameObject());
  // The reserve file has to be absent, so that the start must write it and meets the fault.
  StorageUtils::DeleteLocal(StorageUtils::kReserveFile);
  // Only the reserve file fails. Other local writes still work, so the start can save its new
  // game.
  StorageUtils::SetWriteFaultForTesting(
      [](const std::string& file) { return file == StorageUtils::kReserveFile; });
  SavedData::CleanPlayersData();
  StorageUtils::DeleteLocal(SavedData::kFileName);
  engine::SceneManager::LoadScene(introScript::kScene);
  std::string reached;
  std::vector<std::string> told;
  for (int i = 0; i < 600 && reached.empty(); ++i) {
    RunFor(0.1);
    if (ErrorUI* e = manager->Error(); e && e->gameObject()->activeSelf()) {
      told.push_back(e->ContentText->text);
      e->Close();
    }
    const engine::Scene* active = engine::SceneManager::GetActiveScene();
    if (active && active->name() != introScript::kScene) reached = active->name();
  }
  // Taken off before the checks, because a failing ASSERT leaves the test at once and the static
  // hook would stay on for the tests after it.
  StorageUtils::SetWriteFaultForTesting(nullptr);
  EXPECT_EQ(reached, "BenchMark");
  // Exactly one message, and also the guard for reading told[0] below.
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0], LoadLanguage::gettext("DISK_SPACE_FULL"));
}

}  // namespace
