// The cloud-save screen of the options, from the options' own template: without a remote store
// (the switch off, the local state and date alone) and against a remote store of test data (the
// cloud's state read at the show, upload, download of a good and of a bad cloud copy, a failed
// synchronisation, and a new game).

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/app_exit_manager.h"
#include "app/cloud_menu_ui.h"
#include "app/replace_save_dialog.h"
#include "core/cards/load_cartas.h"
#include "core/load_language.h"
#include "core/saved_data.h"
#include "core/storage_utils.h"
#include "engine/core/game_object.h"
#include "engine/platform/application.h"
#include "engine/platform/device_clock.h"
#include "engine/platform/system_info.h"
#include "engine/resources/resources.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/template_asset.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/test_remote_store.h"
#include "ui/dialogs/dialog_modal.h"

namespace {

namespace fs = std::filesystem;
using coverline::testing::TestRemoteStore;
using S = SynchronizationState;

// Puts the cloud-save panel through whole user flows. The fixture starts from a local player with
// 5 gold and three copies of card 1, optionally installs a test store behind StorageUtils, and
// opens the menu from its template. The tests call the menu's handlers, click the buttons of the
// modal dialog that the exit manager hands out, and step frames so that the flow can go on.
// Results are read back from SavedData, LoadCartas, the save files and the remote store, while the
// exit manager's connecting count shows whether each flow gave its panel back.
class CloudMenuUITest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::SystemInfo::setDeviceModel("Phone X");
    engine::Application::setDeviceUniqueIdentifier("id-1");
    // The folder has to be set before LoadAllCards reads the tables, and the tables have to be
    // loaded before GetCardById can find card 1.
    LoadCartas::SetTablesFolder("cards/small");
    ASSERT_TRUE(LoadCartas::LoadAllCards()) << LoadCartas::TablesError();
    LoadCartas::initializeCards();
    LoadCartas::AddSpecificCard(LoadCartas::GetCardById(1), 3);
    SavedData::LoadAllData();
    SavedData::SaveInt("gold", 5);
    SavedData::saveAllDataLocal();
    manager = AppExitManager::Instance();
  }
  void InstallRemote() {
    auto store = std::make_unique<TestRemoteStore>(dataDir() / "remote");
    // The raw pointer is taken before the move, because StorageUtils owns the store afterwards. A
    // second call installs a new store and points remote at that one, so pointers to the earlier
    // store must not be kept.
    remote = store.get();
    StorageUtils::SetRemoteStorage(std::move(store));
  }
  // The options screen's cloud menu, made after the remote store (it subscribes when made).
  void OpenMenu() {
    const auto tmpl = engine::Resources::Load<engine::Template>("CentinelasPrefabs/CanvasOptions");
    ASSERT_TRUE(tmpl);
    // Each call instantiates another options canvas and does not destroy an earlier one; menu
    // follows the newest.
    engine::GameObject* options = engine::Instantiate(tmpl->root());
    engine::Transform* cloud = options->transform()->Find("CloudStorage");
    ASSERT_TRUE(cloud);
    menu = cloud->gameObject()->GetComponent<CloudMenuUI>();
    ASSERT_TRUE(menu);
    menu->Show();
    Step(3);
  }
  // Fills the store directly under the names the game uses for its own files, so the cloud can
  // differ from the local save without SavedData or LoadCartas changing.
  void PutRemote(const std::string& progress, const std::string& cards) {
    remote->Put(SavedData::kFileName, progress);
    remote->Put(LoadCartas::kFileName, cards);
  }
  // Uses the game's own serializer, so the result is a well-formed store with a single int entry;
  // the download test cuts this text in half to get a damaged one.
  static std::string Progress(int gold) {
    return SavedData::Serialize({{"gold", "int", std::to_string(gold)}});
  }
  static std::string Cards(int id, int count) {
    std::vector<CombinedDataCards> deck(1);
    deck[0].id = id;
    deck[0].count = count;
    return LoadCartas::Serialize(deck, engine::DeviceClock::UtcNow());
  }
  // Steps up to seconds * 60 frames, so the default allows 300 and 0.5 allows 30. The check comes
  // before each step: a dialog that is already open returns true without a frame passing. A null
  // dialog uses up all the frames and gives false.
  bool Shown(engine::Behaviour* dialog, double seconds = 5) {
    for (int i = 0; i < seconds * 60; ++i) {
      if (dialog && dialog->gameObject()->activeSelf()) return true;
      Step();
    }
    return false;
  }
  // An empty reference counts as not active, here and in the template below, so a false result
  // does not prove that the object exists.
  static bool Active(const engine::Ref<engine::GameObject>& go) { return go && go->activeSelf(); }
  template <class C>
  static bool Active(const engine::Ref<C>& c) {
    return c && c->gameObject()->activeSelf();
  }
  // A card missing from the collection counts as 0 copies.
  static int Copies(int id) {
    for (const CombinedDataCards& c : LoadCartas::allyourcards())
      if (c.id == id) return c.count;
    return 0;
  }
  DialogModal* Question() { return manager->ModalDialog(); }
  // The gold of the cloud's progress file, -1 without a readable one.
  int RemoteGold() const {
    std::vector<SavedDataTuple> e;
    const auto text = remote->Read(SavedData::kFileName);
    if (!text || SavedData::ParseEntries(*text, e) != SavedData::kLoaded) return -1;
    // A file that parses but has no gold entry also gives -1, through the default. The value must
    // be numeric, since std::stoi throws otherwise.
    return std::stoi(SavedDataTupleHelpers::LoadString("gold", "-1", e));
  }

  AppExitManager* manager = nullptr;
  TestRemoteStore* remote = nullptr;
  // Null until OpenMenu; the instantiated canvas holds the component, and the fixture only points
  // at it.
  CloudMenuUI* menu = nullptr;
};

TEST_F(CloudMenuUITest, WithoutARemoteStoreItShowsTheLocalStateAndTheCloudOff) {
  OpenMenu();
  EXPECT_FALSE(menu->CloudToogle->isOn());
  EXPECT_TRUE(Active(menu->UnactiveImage));
  EXPECT_TRUE(Active(menu->CurrentState));
  EXPECT_FALSE(Active(menu->UploadState));
  EXPECT_FALSE(Active(menu->DownloadState));
  EXPECT_FALSE(Active(menu->MultideviceInfo));
  EXPECT_EQ(menu->CurrentState->GoldText->text, "5");
  EXPECT_FALSE(menu->CurrentStateDate->text.empty()) << "the local save's date";
  EXPECT_EQ(menu->LastSyncDate->text, "LAST SYNCHRONIZATION: --");
  // Searches for a part of the label, because only the state word with its colour tag matters here
  // and not the text around it.
  EXPECT_NE(menu->ActiveText->text.find("<color=#314259FF>DISABLED</color>"), std::string::npos)
      << menu->ActiveText->text;
  EXPECT_EQ(manager->connectingCount(), 0) << "no remote load is tried";
  // Nothing was downloaded, so no reload is asked for; the download test expects true after an
  // adopted copy.
  EXPECT_FALSE(menu->ReloadScene());
}

TEST_F(CloudMenuUITest, WithTheCloudOnItShowsBothStatesAndTheirDates) {
  InstallRemote();
  // The cloud's 99 gold differs from the local 5, so a panel that showed the wrong side would
  // fail: the upload side must show 5 and the download side 99.
  PutRemote(Progress(99), Cards(2, 7));
  OpenMenu();
  EXPECT_TRUE(menu->CloudToogle->isOn());
  EXPECT_TRUE(Active(menu->UploadState));
  EXPECT_TRUE(Active(menu->DownloadState));
  EXPECT_FALSE(Active(menu->CurrentState));
  EXPECT_FALSE(Active(menu->NotAvailableRoot));
  EXPECT_EQ(menu->UploadState->GoldText->text, "5");
  EXPECT_EQ(menu->DownloadState->GoldText->text, "99");
  EXPECT_TRUE(menu->DownloadBt->interactable);
  EXPECT_NE(menu->LastSyncDate->text, "LAST SYNCHRONIZATION: --");
  EXPECT_NE(menu->ActiveText->text.find("ENABLED"), std::string::npos);
  EXPECT_EQ(manager->connectingCount(), 0) << "every show of the panel was matched";
}

TEST_F(CloudMenuUITest, ADownloadAdoptsOnlyACloudCopyThatReads) {
  struct Case {
    const char* what;
    std::string progress, cards;
    bool adopted;
  };
  // Every rejected case pairs one bad file with one good file, so adopting just the good half
  // would show. With "not cards", for example, the progress alone would read as 99 gold, yet the
  // local 5 must stay. The "9x9" case is a well-formed store whose value does not fit its declared
  // type, next to a valid rankpoints entry.
  const Case cases[] = {
      {"a good copy", Progress(99), Cards(2, 7), true},
      {"a progress file that is not a store", "<datas><data id=", Cards(2, 7), false},
      {"a progress file cut short", Progress(99).substr(0, Progress(99).size() / 2), Cards(2, 7),
       false},
      {"a progress file with a value that does not read as its type",
       SavedData::Serialize({{"gold", "int", "9x9"}, {"rankpoints", "int", "40"}}), Cards(2, 7),
       false},
      {"a collection that is not one", Progress(99), "not cards", false},
  };
  // Each round gets its own store and menu but shares the player, so every round has to end with 5
  // gold and three copies of card 1.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    InstallRemote();
    PutRemote(c.progress, c.cards);
    OpenMenu();
    menu->DownloadCloudSave();
    ASSERT_TRUE(Shown(Question()));
    EXPECT_EQ(Question()->Title->text, "LOAD THE PROGRESS");
    Question()->Button1_Click();
    Step(10);
    if (c.adopted) {
      EXPECT_EQ(SavedData::LoadInt("gold"), 99);
      EXPECT_EQ(Copies(2), 7);
      EXPECT_TRUE(menu->ReloadScene());
      // Clears the values in memory first, so the 99 read next has to come from the save file.
      SavedData::CleanPlayersData();
      EXPECT_EQ(SavedData::LoadInt("gold"), 99) << "written to the save file";
      // The backup must hold the 5 gold from before the download, which keeps the replaced
      // progress recoverable.
      std::vector<SavedDataTuple> backup;
      ASSERT_EQ(SavedData::ParseEntries(StorageUtils::ReadAllTextLocal(SavedData::kBackupFileName),
                                        backup),
                SavedData::kLoaded);
      EXPECT_EQ(SavedDataTupleHelpers::LoadString("gold", "", backup), "5");
      // Back to this device's player for the next case.
      SavedData::SaveInt("gold", 5);
      SavedData::saveAllDataLocal();
      // The adopted deck holds card 2, so it is emptied before card 1 is given its three copies
      // again.
      LoadCartas::SetDeck({});
      LoadCartas::AddSpecificCard(LoadCartas::GetCardById(1), 3);
    } else {
      // The same dialog asks both the first question and the failure one, so the title checked
      // next is what tells them apart.
      ASSERT_TRUE(Shown(Question())) << "the failure question";
      EXPECT_EQ(Question()->Title->text, LoadLanguage::gettext("DATA_LOADING_ERROR"));
      EXPECT_EQ(Question()->Content->text, "");
      // The second button declines the retry; the half second gives a late adoption time to show
      // before the local state is checked.
      Question()->Button2_Click();
      RunFor(0.5);
      EXPECT_EQ(SavedData::LoadInt("gold"), 5) << "the local save stays";
      EXPECT_EQ(Copies(1), 3);
      EXPECT_FALSE(menu->ReloadScene());
    }
    EXPECT_EQ(manager->connectingCount(), 0);
  }
}

TEST_F(CloudMenuUITest, AFailedSynchronisationOffersARetryThatAsksAgainAfterTwoSeconds) {
  InstallRemote();
  PutRemote(Progress(99), Cards(2, 7));
  OpenMenu();
  // Scripted after the menu has opened, so the failure meets the download and not the read at the
  // show. Both cloud files are good, which leaves the synchronisation state as the only cause of
  // the error.
  remote->Script(SavedData::kFileName, {{S::SYNC, S::FAILED}});
  menu->DownloadCloudSave();
  ASSERT_TRUE(Shown(Question()));
  Question()->Button1_Click();
  ASSERT_TRUE(Shown(Question()));
  EXPECT_EQ(Question()->Title->text, LoadLanguage::gettext("DATA_LOADING_ERROR"));
  Question()->Button1_Click();
  // Brackets the two-second delay: still hidden at 1.9 s, then shown within the next 0.5 s, so by
  // about 2.4 s.
  RunFor(1.9);
  EXPECT_FALSE(Question()->gameObject()->activeSelf());
  ASSERT_TRUE(Shown(Question(), 0.5));
  // The retry returns to the first confirmation instead of downloading straight away, so the
  // player can still cancel.
  EXPECT_EQ(Question()->Title->text, "LOAD THE PROGRESS");
  Question()->Button2_Click();
  RunFor(0.5);
  EXPECT_EQ(SavedData::LoadInt("gold"), 5);
  EXPECT_EQ(manager->connectingCount(), 0);
}

TEST_F(CloudMenuUITest, TheUploadsPanelGoesAtTheLatestTenSecondsAfterTheSaves) {
  InstallRemote();
  OpenMenu();
  menu->UploadCloudSave();
  ASSERT_TRUE(Shown(Question()));
  EXPECT_EQ(Question()->Title->text, "SAVE THE PROGRESS");
  // The connecting panel is already held while the question is open, so the cancel path has to
  // release it too.
  EXPECT_EQ(manager->connectingCount(), 1);
  Question()->Button2_Click();
  Step(2);
  EXPECT_EQ(manager->connectingCount(), 0) << "cancel gives the panel back";

  menu->UploadCloudSave();
  ASSERT_TRUE(Shown(Question()));
  Question()->Button1_Click();
  Step(2);
  EXPECT_TRUE(remote->Read(SavedData::kFileName)) << "the progress went to the cloud";
  // Half a second beyond the ten-second limit, as a margin.
  RunFor(10.5);
  EXPECT_FALSE(manager->isConnectingPanelShown());
}

// The upload button sends the progress and the cards as they are now, even right after the
// game's own saves handed an older state to the cloud (they do so at most every 120 s).
TEST_F(CloudMenuUITest, AnUploadRightAfterTheGamesOwnCloudSaveSendsTheCurrentProgress) {
  InstallRemote();
  OpenMenu();
  SavedData::SaveInt("gold", 7);
  SavedData::saveAllDataRemote();  // a scene change's save
  LoadCartas::Save_TusCartas();
  // Proves that the older state reached the cloud, so the 9 found later can only come from the
  // upload.
  ASSERT_EQ(RemoteGold(), 7);
  SavedData::SaveInt("gold", 9);  // a purchase saved on this device only
  SavedData::saveAllDataLocal();
  LoadCartas::AddSpecificCard(LoadCartas::GetCardById(2), 4);
  LoadCartas::Save_TusCartas_local();
  RunFor(5);  // well within the 120 s

  menu->UploadCloudSave();
  ASSERT_TRUE(Shown(Question()));
  Question()->Button1_Click();
  Step(2);
  EXPECT_EQ(RemoteGold(), 9);
  std::vector<CombinedDataCards> deck;
  std::optional<engine::DateTime> date;
  const auto cards = remote->Read(LoadCartas::kFileName);
  ASSERT_TRUE(cards);
  ASSERT_EQ(LoadCartas::ParseCollection(*cards, deck, date), LoadCartas::kLoaded);
  // Starts at 0, so a cloud deck without card 2 fails the check below.
  int copies = 0;
  for (const CombinedDataCards& c : deck)
    if (c.id == 2) copies = c.count;
  EXPECT_EQ(copies, 4);
}

TEST_F(CloudMenuUITest, ANewGameDeletesTheLocalSaveKeepsItsBackupsAsideAndRestartsTheGame) {
  InstallRemote();
  PutRemote(Progress(99), Cards(2, 7));
  // Makes sure there is a backup for the reset to set aside.
  SavedData::CreateBackup();
  OpenMenu();
  menu->ResetGame();
  ASSERT_TRUE(Shown(Question()));
  EXPECT_EQ(Question()->Title->text, "START A NEW GAME");
  Question()->Button1_Click();
  Step(3);
  // The scene change saves the new, empty game; neither file holds the old progress.
  for (const char* file : {SavedData::kFileName, SavedData::kBackupFileName}) {
    // A file that is gone passes as well; one that exists must have no gold entry, which the empty
    // default reveals.
    if (!fs::exists(dataDir() / file)) continue;
    std::vector<SavedDataTuple> entries;
    SavedData::ParseEntries(StorageUtils::ReadAllTextLocal(file), entries);
    EXPECT_EQ(SavedDataTupleHelpers::LoadString("gold", "", entries), "") << file;
  }
  bool kept = false;
  // rfind with position 0 tests for the prefix only, because the rest of the kept backup's name is
  // not fixed here.
  for (const auto& e : fs::directory_iterator(dataDir()))
    kept |= e.path().filename().string().rfind("misdatos.dat.bk.reset-", 0) == 0;
  EXPECT_TRUE(kept);
  EXPECT_TRUE(remote->Read(SavedData::kFileName)) << "the cloud's copy is not touched";
  const engine::Scene* active = engine::SceneManager::GetActiveScene();
  ASSERT_TRUE(active);
  EXPECT_EQ(active->name(), "intro");
}

}  // namespace
