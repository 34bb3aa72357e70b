// The application manager's cloud flows against a remote store of test data: the session lock,
// the local-or-cloud question, the failure dialogs of a remote load, the synchronisations of the
// tournament and users files; and, without a remote store, each flow ending at its first step.

#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

#include "app/app_exit_manager.h"
#include "app/cloud_menu_ui.h"
#include "app/game_session.h"
#include "app/replace_save_dialog.h"
#include "core/cards/load_cartas.h"
#include "core/coroutine_wrapper.h"
#include "core/saved_data.h"
#include "core/storage_utils.h"
#include "engine/core/game_object.h"
#include "engine/platform/application.h"
#include "engine/platform/device_clock.h"
#include "engine/platform/system_info.h"
#include "engine/ui/graphic.h"
#include "services/analytics/metricas.h"
#include "services/analytics/tests/recording_metrics.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/test_remote_store.h"
#include "ui/dialogs/dialog_modal.h"
#include "ui/dialogs/error_ui.h"

namespace {

namespace fs = std::filesystem;
using coverline::testing::TestRemoteStore;
using S = SynchronizationState;

// Each test starts from the same local state: 5 gold, three copies of card 1, and a device of
// model "Phone X" with the identifier "id-1". There is no remote store until InstallRemote is
// called. The remote files use other values, such as 99 gold and card 2, so a result tells which
// side it came from.
class CloudFlowsTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::SystemInfo::setDeviceModel("Phone X");
    engine::Application::setDeviceUniqueIdentifier("id-1");
    LoadCartas::SetTablesFolder("cards/small");
    ASSERT_TRUE(LoadCartas::LoadAllCards()) << LoadCartas::TablesError();
    LoadCartas::initializeCards();
    LoadCartas::AddSpecificCard(LoadCartas::GetCardById(1), 3);
    SavedData::LoadAllData();
    SavedData::SaveInt("gold", 5);
    manager = AppExitManager::Instance();
    // The fixture keeps its own share of the recorder, so LastInteraction can read the events
    // after the flows have posted them.
    metrics = std::make_shared<coverline::testing::RecordingMetrics>();
    Metricas::AddMetricsSystem(metrics);
  }

  void InstallRemote() {
    auto store = std::make_unique<TestRemoteStore>(dataDir() / "remote");
    // The plain pointer is taken before the move, since StorageUtils owns the store afterwards. A
    // second call installs a new store and points `remote` at it; the old pointer must not be used
    // after that.
    remote = store.get();
    StorageUtils::SetRemoteStorage(std::move(store));
  }
  // A remote progress file with `gold` and the stamp of a device, `age` seconds old.
  void PutRemoteProgress(int gold, const char* device, const char* id, double age,
                         bool withStamp = true) {
    const engine::DateTime now = engine::DeviceClock::UtcNow();
    // The file is dated one hour ahead (36,000,000,000 ticks), so it is newer than a local save
    // made now. The session stamp below goes the other way: an age of 20 s subtracts 200,000,000
    // ticks.
    std::vector<SavedDataTuple> e{{"gold", "int", std::to_string(gold)},
                                  {SavedData::kTimestampKey, "long",
                                   std::to_string(now.AddTicks(3'600'0000000).ToFileTimeUtc())}};
    // Without the stamp the file also lacks the device's name and identifier, like a save that no
    // session has claimed.
    if (withStamp) {
      e.push_back({GameSessionUtils::TIMESTAMP_SESSION_KEY, "long",
                   std::to_string(now.AddTicks(-static_cast<int64_t>(age * 1e7)).ToFileTimeUtc())});
      e.push_back({GameSessionUtils::DEVICENAME_SESSION_KEY, "string", device});
      e.push_back({GameSessionUtils::DEVICEID_SESSION_KEY, "string", id});
    }
    remote->Put(SavedData::kFileName, SavedData::Serialize(e));
  }
  // Writes the remote collection, dated one hour ahead, with the game's own serialiser. The
  // player's cards are emptied on the way, so the last two lines give back the three copies of
  // card 1 that SetUp had added; without them the local side would have no cards to lose or keep.
  void PutRemoteCards(int id, int count) {
    LoadCartas::CleanPlayerCards();
    std::vector<CombinedDataCards> deck(1);
    deck[0].id = id;
    deck[0].count = count;
    remote->Put(
        LoadCartas::kFileName,
        LoadCartas::Serialize(deck, engine::DeviceClock::UtcNow().AddTicks(36'000'000'000)));
    LoadCartas::initializeCards();
    LoadCartas::AddSpecificCard(LoadCartas::GetCardById(1), 3);
  }

  // Steps until the routine ends (at most `seconds`).
  void RunUntil(const engine::RoutineHandle& h, double seconds = 30) {
    // Counts time in frames at sixty a second, so 30 s is 1,800 steps. Running out is not
    // reported, so the caller has to check the handle afterwards.
    for (int i = 0; i < seconds * 60 && !h.done(); ++i) Step();
  }
  // Steps until the dialog shows (at most `seconds`); false when it never did.
  bool Shown(engine::Behaviour* dialog, double seconds = 5) {
    // Looks before stepping, so a dialog that is already up costs no frame. A null dialog uses up
    // the time and gives false.
    for (int i = 0; i < seconds * 60; ++i) {
      if (dialog && dialog->gameObject()->activeSelf()) return true;
      Step();
    }
    return false;
  }
  int Gold() { return SavedData::LoadInt("gold"); }
  // Gives 0 both for a card the player does not have and for an entry with no copies.
  static int Copies(int id) {
    for (const CombinedDataCards& c : LoadCartas::allyourcards())
      if (c.id == id) return c.count;
    return 0;
  }
  // Searches from the newest event back and passes over a PostUIEvent that has no "interaction".
  // The result is empty when none is found; a value that is not a string would make std::get
  // throw.
  std::string LastInteraction() {
    for (auto it = metrics->events.rbegin(); it != metrics->events.rend(); ++it)
      if (it->name == "PostUIEvent")
        if (auto v = it->Find("interaction")) return std::get<std::string>(*v);
    return "";
  }

  AppExitManager* manager = nullptr;
  TestRemoteStore* remote = nullptr;
  std::shared_ptr<coverline::testing::RecordingMetrics> metrics;
};

// --- without a remote store ---

TEST_F(CloudFlowsTest, WithoutARemoteStoreEveryFlowEndsAtItsFirstStep) {
  struct Case {
    const char* what;
    // A plain function pointer, which lambdas without captures convert to. That is why each one
    // receives the manager as an argument.
    engine::RoutineHandle (*start)(AppExitManager*);
    std::vector<const char*> logs;
  };
  const Case cases[] = {
      {"session lock",
       [](AppExitManager* m) { return m->StartRoutine(m->CheckSession()); },
       {"Remote storage not available"}},
      {"question",
       [](AppExitManager* m) { return m->StartRoutine(m->CheckCloudSynchronization()); },
       {"Remote storage not available"}},
      {"keep local",
       [](AppExitManager* m) { return m->StartRoutine(m->SynchronizeButKeepLocal()); },
       {"Synchronizing session...", "No cloud storage"}},
      {"session",
       [](AppExitManager* m) { return m->StartRoutine(m->SynchronizeSession()); },
       {"Synchronizing session...", "No cloud storage"}},
      {"tournament",
       [](AppExitManager* m) { return m->StartRoutine(m->SynchronizeTournamentFile()); },
       {"No cloud storage"}},
      {"users",
       [](AppExitManager* m) { return m->StartRoutine(m->SynchronizeGeneratedUsers()); },
       {"No cloud storage"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClearLog();
    // No frame is stepped between the start and the checks: StartRoutine itself runs the routine
    // up to its first wait, and without a store there is none.
    engine::RoutineHandle h = c.start(manager);
    EXPECT_TRUE(h.finished()) << "ends at once";
    for (const char* line : c.logs) EXPECT_TRUE(LogContains(line)) << line;
    // Some of these routines yield a bool and others nothing; the pointer is null for the latter,
    // and the check is skipped.
    if (const bool* replaced = h.result<bool>()) EXPECT_FALSE(*replaced);
    EXPECT_FALSE(manager->Error()->gameObject()->activeSelf());
    EXPECT_FALSE(manager->ModalDialog()->gameObject()->activeSelf());
  }
  // Kept out of the table because it does not end at once: even without a store it holds the
  // connecting panel up for a while. It does so without the counted shows, so `connectingCount`
  // stays 0.
  engine::RoutineHandle maintain = manager->StartRoutine(manager->SynchronizeMaintainLocal());
  Step();
  EXPECT_TRUE(manager->isConnectingPanelShown());
  RunUntil(maintain);
  EXPECT_TRUE(maintain.finished());
  EXPECT_FALSE(manager->isConnectingPanelShown());
  EXPECT_EQ(manager->connectingCount(), 0) << "the count is not touched";

  engine::RoutineHandle down = manager->StartRoutine(manager->downloadProgressSaveGame());
  RunUntil(down);
  ASSERT_TRUE(down.finished());
  // A missing store gives the same code, -2, as a download that fails. The other codes met in
  // these tests are 0 for a usable record, -1 for an unreadable one and -3 for a store that timed
  // out.
  EXPECT_EQ(down.result<SavedDataRequest>()->rc, -2);
  engine::RoutineHandle cards = manager->StartRoutine(manager->downloadCards());
  RunUntil(cards);
  EXPECT_EQ(cards.result<DataCardsLoadingResult>()->rc, -2);
}

// --- session lock ---

TEST_F(CloudFlowsTest, AnotherDeviceLiveLocksTheGameUntilItsStampExpires) {
  InstallRemote();
  // A stamp 20 s old still counts as live, and at 40 s it has expired, so the limit lies between
  // the two.
  PutRemoteProgress(99, "Tablet", "id-2", 20);
  engine::RoutineHandle h = manager->StartRoutine(manager->CheckSession());
  ASSERT_TRUE(Shown(manager->Error()));
  EXPECT_EQ(manager->Error()->ContentText->text,
            "The game is open on Tablet. Close it on that device and try again.");
  EXPECT_EQ(manager->Error()->TextBt->text, "RETRY");
  // The clock has to move before the dialog is closed, because closing it is the retry that judges
  // the stamp again.
  engine::DeviceClock::Advance(20.0);  // 40 s old now
  manager->Error()->Close();
  RunUntil(h);
  EXPECT_TRUE(h.finished());
  EXPECT_TRUE(LogContains("Session expired!"));
  EXPECT_FALSE(SavedData::HasData(GameSessionUtils::TIMESTAMP_SESSION_KEY)) << "nothing written";
}

TEST_F(CloudFlowsTest, TheSessionLockKnowsThisDeviceByIdOrModel) {
  struct Case {
    const char* what;
    const char *device, *id;
    bool stamp;
    const char* log;
    // The identifier in the local save afterwards. A recognised session leaves "id-1", while a
    // remote file without a stamp leaves the model name, "Phone X".
    const char* idWritten;
  };
  const Case cases[] = {
      {"this identifier", "Other", "id-1", true, "i'm the current session", "id-1"},
      {"this model, another identifier", "Phone X", "id-9", true, "i'm the current session",
       "id-1"},
      {"no stamp", "", "", false, "No session", "Phone X"},
  };
  InstallRemote();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClearLog();
    // Puts the time of the last query back to -1, so that each case starts as if the remote
    // progress had not been asked for yet.
    SavedData::setLastTimeQuery(-1);
    // A stamp 5 s old is live and would lock the game if it were another device's, so in the first
    // two cases only the recognition of this device keeps the dialog away.
    PutRemoteProgress(99, c.device, c.id, 5, c.stamp);
    engine::RoutineHandle h = manager->StartRoutine(manager->CheckSession());
    RunUntil(h);
    EXPECT_TRUE(h.finished());
    EXPECT_TRUE(LogContains(c.log));
    EXPECT_EQ(SavedData::LoadString(GameSessionUtils::DEVICEID_SESSION_KEY), c.idWritten);
    EXPECT_FALSE(manager->Error()->gameObject()->activeSelf());
  }
}

// --- local or cloud copy ---

TEST_F(CloudFlowsTest, TakingTheCloudCopyKeepsTheReplacedLocalDataInTheBackups) {
  InstallRemote();
  PutRemoteProgress(99, "Tablet", "id-2", 600);
  PutRemoteCards(2, 7);
  engine::RoutineHandle h = manager->StartRoutine(manager->CheckCloudSynchronization());
  ReplaceSaveDialog* question = manager->ReplaceDialog();
  ASSERT_TRUE(Shown(question));
  EXPECT_EQ(question->current->GoldText->text, "5");
  EXPECT_EQ(question->newState->GoldText->text, "99");
  EXPECT_FALSE(question->current_mostrecent_obj->activeSelf()) << "the local store has no date";
  // Taking the cloud copy needs two answers: Button1 here, and Button1 again in the modal dialog
  // that confirms it. Button2 keeps the local data here and refuses the confirmation there.
  question->Button1_Click();
  ASSERT_TRUE(Shown(manager->ModalDialog()));
  EXPECT_EQ(manager->ModalDialog()->Content->text,
            "The progress on this device will be replaced by the cloud save.");
  manager->ModalDialog()->Button1_Click();
  RunUntil(h);
  ASSERT_TRUE(h.finished());
  EXPECT_EQ(Gold(), 99);
  // The collection is replaced and not merged: the seven copies of card 2 arrive and the three of
  // card 1 are gone.
  EXPECT_EQ(Copies(2), 7);
  EXPECT_EQ(Copies(1), 0);
  std::vector<SavedDataTuple> backup;
  // The backups are read with the parsers of the real files, which shows that they can be loaded
  // again and not only that they exist.
  ASSERT_EQ(
      SavedData::ParseEntries(StorageUtils::ReadAllTextLocal(SavedData::kBackupFileName), backup),
      SavedData::kLoaded);
  EXPECT_EQ(SavedDataTupleHelpers::LoadString("gold", "", backup), "5");
  std::vector<CombinedDataCards> cards;
  std::optional<engine::DateTime> date;
  ASSERT_EQ(LoadCartas::ParseCollection(StorageUtils::ReadAllTextLocal(LoadCartas::kBackupFileName),
                                        cards, date),
            LoadCartas::kLoaded);
  ASSERT_EQ(cards.size(), 1u);
  EXPECT_EQ(cards[0].id, 1);
  EXPECT_EQ(LastInteraction(), "ok");
}

TEST_F(CloudFlowsTest, KeepingMineWritesNothing) {
  InstallRemote();
  PutRemoteProgress(99, "Tablet", "id-2", 600);
  engine::RoutineHandle h = manager->StartRoutine(manager->CheckCloudSynchronization());
  ASSERT_TRUE(Shown(manager->ReplaceDialog()));
  manager->ReplaceDialog()->Button2_Click();
  ASSERT_TRUE(Shown(manager->ModalDialog()));
  EXPECT_EQ(manager->ModalDialog()->Content->text,
            "You will keep playing with the progress of this device.");
  manager->ModalDialog()->Button1_Click();
  RunUntil(h);
  EXPECT_TRUE(h.finished());
  EXPECT_EQ(Gold(), 5);
  EXPECT_EQ(Copies(1), 3);
  // A backup is written when local data is replaced, so its absence shows that nothing was.
  EXPECT_FALSE(fs::exists(dataDir() / SavedData::kBackupFileName));
  EXPECT_EQ(LastInteraction(), "cancel");
}

TEST_F(CloudFlowsTest, ARefusedConfirmationAsksAgainAfterTwoSeconds) {
  InstallRemote();
  PutRemoteProgress(99, "Tablet", "id-2", 600);
  engine::RoutineHandle h = manager->StartRoutine(manager->CheckCloudSynchronization());
  ASSERT_TRUE(Shown(manager->ReplaceDialog()));
  manager->ReplaceDialog()->Button1_Click();
  ASSERT_TRUE(Shown(manager->ModalDialog()));
  manager->ModalDialog()->Button2_Click();
  // The question must still be hidden after 1.9 s and gets 0.5 s more to appear, which places its
  // return between 1.9 s and 2.4 s after the refusal.
  RunFor(1.9);
  EXPECT_FALSE(manager->ReplaceDialog()->gameObject()->activeSelf());
  ASSERT_TRUE(Shown(manager->ReplaceDialog(), 0.5));
  EXPECT_EQ(manager->ReplaceDialog()->newState->GoldText->text, "99") << "the same data";
  manager->ReplaceDialog()->Button2_Click();
  ASSERT_TRUE(Shown(manager->ModalDialog()));
  manager->ModalDialog()->Button1_Click();
  RunUntil(h);
  EXPECT_TRUE(h.finished());
  EXPECT_EQ(Gold(), 5);
}

TEST_F(CloudFlowsTest, WithoutARemoteCollectionTheLocalCardsStay) {
  InstallRemote();
  PutRemoteProgress(99, "Tablet", "id-2", 600);
  engine::RoutineHandle h = manager->StartRoutine(manager->CheckCloudSynchronization());
  ASSERT_TRUE(Shown(manager->ReplaceDialog()));
  // With no remote collection to read, the cloud side of the question must still show a combat
  // level.
  EXPECT_EQ(manager->ReplaceDialog()->newState->CombatLevelText->text.empty(), false);
  manager->ReplaceDialog()->Button1_Click();
  ASSERT_TRUE(Shown(manager->ModalDialog()));
  manager->ModalDialog()->Button1_Click();
  RunUntil(h);
  EXPECT_EQ(Gold(), 99);
  // The two files are adopted separately: the gold is the cloud's, while the three local copies of
  // card 1 stay.
  EXPECT_EQ(Copies(1), 3);
}

TEST_F(CloudFlowsTest, TheQuestionIsNotAskedOfThisDeviceNorWithoutAStamp) {
  InstallRemote();
  // The name "Tablet" differs from this device's model, so the match can only come from the
  // identifier. It is compared with the identifier in the local save, which here is the model name
  // and not "id-1".
  PutRemoteProgress(99, "Tablet", "Phone X", 600);  // id key written by InitSession here
  engine::RoutineHandle h = manager->StartRoutine(manager->CheckCloudSynchronization());
  RunUntil(h);
  EXPECT_TRUE(h.finished());
  EXPECT_TRUE(LogContains("[AppExitManager:CheckCloudSynchronization] current device: Phone X"));
  PutRemoteProgress(99, "", "", 0, false);
  h = manager->StartRoutine(manager->CheckCloudSynchronization());
  RunUntil(h);
  EXPECT_TRUE(LogContains("[AppExitManager:CheckCloudSynchronization] no session found!"));
  EXPECT_EQ(Gold(), 5);
}

// --- failure dialogs ---

class DownloadFailureTest : public CloudFlowsTest {
 protected:
  void SetUp() override {
    CloudFlowsTest::SetUp();
    InstallRemote();
  }
  // Loads the remote progress and hands the record to the failure dialogs.
  engine::RoutineHandle LoadAndHandle() {
    // The handler takes the record by reference and fills it again after a retry or a wait, so it
    // is kept in `req`, which outlives the routine; a local variable would be gone while the
    // routine still runs.
    CoroutineWrapper<SavedDataRequest> load(SavedData::LoadRemoteData(manager), manager);
    for (int i = 0; i < 60 && !load.Done(); ++i) Step();
    // The result is read without a test, so the load has to end within the 60 frames above.
    req = *load.Result();
    return manager->StartRoutine(manager->handleProgressDownloadFailure(req));
  }
  // Only for a routine that has ended, since the result is read without a test. True means that
  // the record can be used; false, that the caller has to go on without it.
  static bool Outcome(const engine::RoutineHandle& h) { return *h.result<bool>(); }
  SavedDataRequest req;
};

TEST_F(DownloadFailureTest, AUsableRecordPassesWithoutADialog) {
  PutRemoteProgress(99, "Tablet", "id-2", 600);
  engine::RoutineHandle h = LoadAndHandle();
  // No frame is stepped after the handler starts: a usable record passes through it without any
  // wait.
  ASSERT_TRUE(h.finished());
  EXPECT_TRUE(Outcome(h));
  EXPECT_FALSE(manager->ModalDialog()->gameObject()->activeSelf());
}

TEST_F(DownloadFailureTest, AnUnreadableCopySwitchesTheCloudOffForGood) {
  struct Case {
    const char* what;
    std::string copy;
  };
  const Case cases[] = {
      {"not a store", "not a store"},
      {"a store with a value that does not read as its type",
       SavedData::Serialize({{"gold", "int", "99"}, {"rankpoints", "long", "12a"}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The case before ends with the cloud off, both in the saved setting and for the running game.
    // A new store and the setting put back to true give this case a fresh start.
    InstallRemote();
    SavedData::SaveBool("CLOUD_STORAGE", true);
    remote->Put(SavedData::kFileName, c.copy);
    engine::RoutineHandle h = LoadAndHandle();
    EXPECT_EQ(req.rc, -1);
    EXPECT_TRUE(req.state.empty());
    ASSERT_TRUE(Shown(manager->Error()));
    EXPECT_EQ(manager->Error()->TextBt->text, "OK");
    manager->Error()->Close();
    RunUntil(h);
    EXPECT_FALSE(Outcome(h));
    // The default passed is true, so false can only be a stored value: the setting itself was
    // written, and the cloud stays off on the next start too.
    EXPECT_FALSE(SavedData::LoadBool("CLOUD_STORAGE", true));
    EXPECT_FALSE(StorageUtils::IsCloudStorageAvailable());
    EXPECT_TRUE(LogContains("Notification for Progress enqueued"));
    ClearLog();
  }
}

TEST_F(DownloadFailureTest, AnUnreadableCollectionQueuesTheCardsNotification) {
  remote->Put(LoadCartas::kFileName, "not a collection");
  CoroutineWrapper<DataCardsLoadingResult> load(LoadCartas::LoadRemoteData(manager), manager);
  for (int i = 0; i < 60 && !load.Done(); ++i) Step();
  // Must outlive the routine started below, which works on this record and not on a copy of it.
  DataCardsLoadingResult res = *load.Result();
  ASSERT_EQ(res.rc, -1);
  engine::RoutineHandle h = manager->StartRoutine(manager->handleCardsDownloadFailure(res));
  ASSERT_TRUE(Shown(manager->Error()));
  EXPECT_EQ(manager->Error()->TextBt->text, "CONTINUE");
  manager->Error()->Close();
  RunUntil(h);
  EXPECT_FALSE(*h.result<bool>());
  EXPECT_TRUE(LogContains("Notification for Cards enqueued"));
  EXPECT_FALSE(SavedData::LoadBool("CLOUD_STORAGE", true));
}

TEST_F(DownloadFailureTest, AFailedDownloadRetriesOrGoesOnWithTheCloudOn) {
  PutRemoteProgress(99, "Tablet", "id-2", 600);
  // The script holds one run with a single state, for the first query. The retry finds it used up
  // and loads the file put above, which is how `rc` goes from -2 to 0.
  remote->Script(SavedData::kFileName, {{S::FAILED}});
  engine::RoutineHandle h = LoadAndHandle();
  EXPECT_EQ(req.rc, -2);
  ASSERT_TRUE(Shown(manager->ModalDialog()));
  EXPECT_EQ(manager->ModalDialog()->TextBt1->text, "RETRY");
  manager->ModalDialog()->Button1_Click();
  RunFor(1.5);
  EXPECT_FALSE(h.done()) << "the retry waits 2 s";
  RunUntil(h);
  EXPECT_TRUE(Outcome(h));
  EXPECT_EQ(req.rc, 0);
  EXPECT_EQ(SavedDataTupleHelpers::LoadString("gold", "", req.state), "99");

  // The second half needs a new query to meet the new script, so the time of the last one is put
  // back first.
  SavedData::setLastTimeQuery(-1);
  remote->Script(SavedData::kFileName, {{S::FAILED}});
  h = LoadAndHandle();
  ASSERT_TRUE(Shown(manager->ModalDialog()));
  manager->ModalDialog()->Button2_Click();  // CONTINUE
  RunUntil(h);
  EXPECT_FALSE(Outcome(h));
  // Going on after a failed download gives up this load alone. An unreadable copy or a store that
  // stays busy also switches the cloud off.
  EXPECT_TRUE(StorageUtils::IsCloudStorageAvailable());
}

// Builds one run for TestRemoteStore::Script: the time-out that ends the first load with -3, then
// sixty SYNC states for each second, then `last`. For 4 s that makes 1 + 240 + 1 = 242 states.
std::vector<S> TimeOutThenSyncFor(double seconds, S last) {
  std::vector<S> run{S::TIME_OUT};
  for (int i = 0; i < seconds * 60; ++i) run.push_back(S::SYNC);
  run.push_back(last);
  return run;
}

TEST_F(DownloadFailureTest, WaitingForASlowStoreFillsTheRecordWhenItEnds) {
  PutRemoteProgress(99, "Tablet", "id-2", 600);
  // Four seconds of SYNC stay below the ten that the handler waits, so the wait ends with the data
  // and not with a second question.
  remote->Script(SavedData::kFileName, {TimeOutThenSyncFor(4, S::SUCCESS)});
  engine::RoutineHandle h = LoadAndHandle();
  EXPECT_EQ(req.rc, -3);
  ASSERT_TRUE(Shown(manager->ModalDialog()));
  EXPECT_EQ(manager->ModalDialog()->TextBt1->text, "WAIT");
  manager->ModalDialog()->Button1_Click();
  RunUntil(h, 8);
  ASSERT_TRUE(h.finished());
  EXPECT_TRUE(Outcome(h));
  EXPECT_EQ(SavedDataTupleHelpers::LoadString("gold", "", req.state), "99");
}

TEST_F(DownloadFailureTest, AStoreStillBusyAfterTenSecondsAsksAgain) {
  PutRemoteProgress(99, "Tablet", "id-2", 600);
  SavedData::SaveBool("CLOUD_STORAGE", true);
  // Thirty seconds of SYNC, 1,800 states, outlast the ten-second wait, so the SUCCESS at the end
  // is not reached before the question returns.
  remote->Script(SavedData::kFileName, {TimeOutThenSyncFor(30, S::SUCCESS)});
  engine::RoutineHandle h = LoadAndHandle();
  ASSERT_TRUE(Shown(manager->ModalDialog()));
  manager->ModalDialog()->Button1_Click();  // WAIT
  // No dialog may show for 9.5 s, and the next must come within the following second, which places
  // the end of the wait between 9.5 s and 10.5 s.
  RunFor(9.5);
  EXPECT_FALSE(manager->ModalDialog()->gameObject()->activeSelf());
  ASSERT_TRUE(Shown(manager->ModalDialog(), 1));
  EXPECT_EQ(manager->ModalDialog()->TextBt2->text, "CONTINUE WITHOUT CLOUD");
  manager->ModalDialog()->Button2_Click();
  RunUntil(h);
  EXPECT_FALSE(Outcome(h));
  EXPECT_FALSE(StorageUtils::IsCloudStorageAvailable()) << "off for this run";
  // Here the default is false, so true can only be the value saved at the start of the test. The
  // cloud is off for the running game, but the setting was not touched.
  EXPECT_TRUE(SavedData::LoadBool("CLOUD_STORAGE", false)) << "but not for good";
}

TEST_F(DownloadFailureTest, TheCloudMenusCardLoopRunsOnTheMenuAndGivesUpWithContinue) {
  // The menu is a behaviour of its own: the load and the failure routine run on it, while the
  // dialogs they show are still the manager's.
  CloudMenuUI* menu = engine::GameObject::Create("CloudMenu")->AddComponent<CloudMenuUI>();
  PutRemoteCards(2, 4);
  SavedData::SaveBool("CLOUD_STORAGE", true);
  remote->Script(LoadCartas::kFileName, {TimeOutThenSyncFor(30, S::SUCCESS)});
  CoroutineWrapper<DataCardsLoadingResult> load(LoadCartas::LoadRemoteData(menu), menu);
  for (int i = 0; i < 60 && !load.Done(); ++i) Step();
  DataCardsLoadingResult res = *load.Result();
  ASSERT_EQ(res.rc, -3);
  engine::RoutineHandle h = menu->StartRoutine(menu->handleCardsDownloadFailure(res));
  ASSERT_TRUE(Shown(manager->ModalDialog()));
  EXPECT_EQ(manager->ModalDialog()->TextBt1->text, "WAIT");
  EXPECT_EQ(manager->ModalDialog()->TextBt2->text, "CONTINUE");
  manager->ModalDialog()->Button2_Click();
  RunUntil(h);
  ASSERT_TRUE(h.finished());
  EXPECT_FALSE(*h.result<bool>());
  EXPECT_FALSE(StorageUtils::IsCloudStorageAvailable()) << "off for this run";
  EXPECT_TRUE(SavedData::LoadBool("CLOUD_STORAGE", false));

  // A failed download retried from the menu fills the record it was given.
  StorageUtils::EnableCloudStorage(true);
  // The first half ended with the cloud off for this run and a query already made. Both have to be
  // undone, or the load below could not be counted on to reach the new script.
  LoadCartas::setLastTimeQuery(-1);
  remote->Script(LoadCartas::kFileName, {{S::FAILED}});
  CoroutineWrapper<DataCardsLoadingResult> failed(LoadCartas::LoadRemoteData(menu), menu);
  for (int i = 0; i < 60 && !failed.Done(); ++i) Step();
  res = *failed.Result();
  ASSERT_EQ(res.rc, -2);
  h = menu->StartRoutine(menu->handleCardsDownloadFailure(res));
  ASSERT_TRUE(Shown(manager->ModalDialog()));
  manager->ModalDialog()->Button1_Click();  // RETRY
  RunUntil(h);
  ASSERT_TRUE(h.finished());
  EXPECT_TRUE(*h.result<bool>());
  // The retry wrote into `res` itself: the record that held -2 now has the one remote entry, card
  // 2 with four copies.
  ASSERT_EQ(res.state.size(), 1u);
  EXPECT_EQ(res.state[0].id, 2);
  EXPECT_EQ(res.state[0].count, 4);
}

// --- tournament and users files ---

TEST_F(CloudFlowsTest, ANewerRemoteTournamentOrUsersFileReplacesTheLocalOne) {
  InstallRemote();
  struct Case {
    const char* file;
    // A pointer to a member function, so that one loop can run both synchronisations. The call
    // further down needs its parentheses, because a call binds tighter than `->*`.
    engine::Routine<bool> (AppExitManager::*sync)();
    // Measured back from the local file's date, so a negative age is newer: -1 subtracts
    // -36,000,000,000 ticks, which adds an hour.
    double remoteAgeHours;
    bool replaced;
  };
  const Case cases[] = {
      {"tournament.json", &AppExitManager::SynchronizeTournamentFile, -1, true},
      {"tournament.json", &AppExitManager::SynchronizeTournamentFile, 1, false},
      {"users.json", &AppExitManager::SynchronizeGeneratedUsers, -1, true},
      {"users.json", &AppExitManager::SynchronizeGeneratedUsers, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + (c.replaced ? " newer" : " older"));
    ASSERT_EQ(StorageUtils::WriteAllTextLocal(c.file, "local"), 0);
    // Read back from the file just written and not from the device clock, which the tests can move
    // away from the time the file system uses.
    const engine::DateTime local = *StorageUtils::GetLocalFileDate(c.file);
    remote->Put(c.file, "remote",
                local.AddTicks(-static_cast<int64_t>(c.remoteAgeHours * 36'000'000'000)));
    engine::RoutineHandle h = manager->StartRoutine((manager->*c.sync)());
    RunUntil(h);
    ASSERT_TRUE(h.finished());
    EXPECT_EQ(*h.result<bool>(), c.replaced);
    EXPECT_EQ(StorageUtils::ReadAllTextLocal(c.file), c.replaced ? "remote" : "local");
    // The copying goes one way: even when the local file is the newer one, the remote file keeps
    // its text.
    EXPECT_TRUE(remote->Read(c.file) == "remote");
  }
  remote->Script("users.json", {{S::FAILED}});
  engine::RoutineHandle h = manager->StartRoutine(manager->SynchronizeGeneratedUsers());
  RunUntil(h);
  // False is also the answer for a remote file that is older, so the log line below is what tells
  // a failure apart.
  EXPECT_FALSE(*h.result<bool>());
  EXPECT_TRUE(LogContains("Couldn't Synchronizing users with the cloud"));
}

TEST_F(CloudFlowsTest, SynchronizingTheSessionAdoptsOnlyNewerData) {
  InstallRemote();
  // Two hours ahead (72,000,000,000 ticks) against the remote file's one, so the local save is the
  // newer and must stay.
  SavedData::SaveLong(SavedData::kTimestampKey,
                      engine::DeviceClock::UtcNow().AddTicks(72'000'000'000).ToFileTimeUtc());
  PutRemoteProgress(99, "Tablet", "id-2", 600);  // stamped one hour ahead: older than ours
  engine::RoutineHandle h = manager->StartRoutine(manager->SynchronizeSession());
  RunUntil(h);
  ASSERT_TRUE(h.finished());
  EXPECT_EQ(Gold(), 5);
  EXPECT_FALSE(fs::exists(dataDir() / SavedData::kBackupFileName));
  // The notification is queued although nothing was adopted.
  EXPECT_TRUE(LogContains("Notification for Progress enqueued"));

  SavedData::setLastTimeQuery(-1);
  // Brings the local stamp back to now. The same remote file, about an hour ahead, is then the
  // newer one and is adopted, and this time a backup is left.
  SavedData::SaveLong(SavedData::kTimestampKey, engine::DeviceClock::UtcNow().ToFileTimeUtc());
  h = manager->StartRoutine(manager->SynchronizeSession());
  RunUntil(h);
  EXPECT_EQ(Gold(), 99);
  EXPECT_TRUE(fs::exists(dataDir() / SavedData::kBackupFileName));
}

}  // namespace
