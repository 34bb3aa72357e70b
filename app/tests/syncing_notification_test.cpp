// The save panels, through frames: the panel up with its text, each distinct notification
// holding it for its second, equal ones dropped, the error icon after 5 s without any, linear
// slides; the local panel fed by the progress and card saves (labelled as such), the remote one by
// the remote store's writes and the "Saving" notices; a menu scene's panels after a save.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "app/app_exit_manager.h"
#include "app/syncing_notification.h"
#include "core/cards/load_cartas.h"
#include "core/centinelas.h"
#include "core/load_language.h"
#include "core/saved_data.h"
#include "core/storage_utils.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/resources/resources.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/template_asset.h"
#include "engine/ui/graphic.h"
#include "meta/tournaments/player_data.h"
#include "tests/support/engine_fixture.h"

namespace {

// A remote store that is there and writes nothing.
class StubRemote : public StorageUtilsImpl {
 public:
  // Being available is what sets this store apart from having no remote store, where the remote
  // panel stays down.
  bool IsAvailable() const override { return true; }
  bool Exists(const std::string&) const override { return false; }
  // Exists answers false for every name, so there is nothing to hand back and a read throws with
  // the file's name.
  std::string ReadAllBytes(const std::string& file) const override {
    throw std::runtime_error("no " + file);
  }
  // Drops the bytes but still announces a successful write, which is the part that the panels
  // listen to.
  void WriteAllBytes(const std::string& file, std::string_view) override {
    FileWritten.Invoke(file, true);
  }
  bool Delete(const std::string&) override { return false; }
  std::optional<engine::DateTime> GetFileDate(const std::string&) const override {
    return std::nullopt;
  }
  // The co_return makes this a coroutine, as the interface asks, though it has nothing to wait
  // for.
  engine::Routine<SynchronizationState> SynchronizeFile(std::string) override {
    co_return SynchronizationState::FAILED;
  }
  engine::Routine<SynchronizationState> SynchronizeAll() override {
    co_return SynchronizationState::FAILED;
  }
};

class SyncingNotificationTest : public coverline::testing::EngineTest {
 protected:
  // A copy of a panel's template, started.
  SyncingNotification* Make(const char* path) {
    auto tmpl = engine::Resources::Load<engine::Template>(path);
    if (!tmpl) return nullptr;
    auto* panel = engine::Instantiate(tmpl->root())->GetComponent<SyncingNotification>();
    // One frame lets the panel start, which leaves it hidden at its lower position before a test
    // touches it.
    Step();
    return panel;
  }
  // A part that the template lacks counts as not shown. Only the part's own flag is read, so it
  // can be on while the panel around it is hidden.
  static bool Shown(const engine::Component* part) {
    return part && part->gameObject()->activeSelf();
  }
  static float RootY(const SyncingNotification* p) { return p->Root->localPosition().y; }
  // Differs from Visible while the panel slides down: Visible turns false as soon as hiding
  // begins, but the root stays active until the slide ends.
  static bool Up(const SyncingNotification* p) { return p->Root->gameObject()->activeSelf(); }
  static std::string Result(const SyncingNotification* p) { return p->ResultText->text; }
};

TEST_F(SyncingNotificationTest, ASecondShowWhileUpKeepsTheFirstText) {
  SyncingNotification* panel = Make("CentinelasPrefabs/CanvasUISaveNotification");
  ASSERT_NE(panel, nullptr);
  EXPECT_FALSE(Up(panel));
  panel->ShowSyncing("Saving");
  panel->ShowSyncing("Syncing");
  EXPECT_TRUE(panel->Visible());
  // The first call's text stays, and it is the translated form, so the key is looked up here too.
  EXPECT_EQ(panel->SyncingText->text, LoadLanguage::gettext("Saving"));
  EXPECT_TRUE(Shown(panel->SyncImg.get()));
  EXPECT_TRUE(Shown(panel->SyncingText.get()));
  // While syncing, the result text and both result icons stay off; they belong to a finished
  // notification.
  EXPECT_FALSE(Shown(panel->ResultText.get()));
  EXPECT_FALSE(Shown(panel->SuccessImg.get()));
  EXPECT_FALSE(Shown(panel->ErrorImg.get()));
}

TEST_F(SyncingNotificationTest, ThePanelSlidesUpAndDownLinearly) {
  SyncingNotification* panel = Make("CentinelasPrefabs/CanvasUISaveNotification");
  // Taken before the panel is shown, as every later height is this one plus a share of LocalYUp.
  const float hidden = RootY(panel);
  const float slide = panel->time;
  panel->ShowSyncing("Saving");
  EXPECT_TRUE(Up(panel));
  RunFor(slide / 2);
  // Half the slide time gives half the height when the movement is linear. The tenth of tolerance
  // allows for the frame on which the measurement falls.
  EXPECT_NEAR(RootY(panel), hidden + panel->LocalYUp / 2, panel->LocalYUp * 0.1f);
  // One and a half slide times in all, so a movement that did not stop at its end would overshoot
  // the exact height tested next.
  RunFor(slide);
  EXPECT_FLOAT_EQ(RootY(panel), hidden + panel->LocalYUp) << "exactly at the top";
  panel->Hide();
  EXPECT_FALSE(panel->Visible());
  RunFor(slide / 2);
  EXPECT_NEAR(RootY(panel), hidden + panel->LocalYUp / 2, panel->LocalYUp * 0.1f);
  RunFor(slide);
  EXPECT_FLOAT_EQ(RootY(panel), hidden);
  EXPECT_FALSE(Up(panel)) << "hidden again";
}

TEST_F(SyncingNotificationTest, ANotificationHoldsThePanelOneSecondShowingItsSave) {
  SyncingNotification* panel = Make("CentinelasPrefabs/CanvasUISaveNotification");
  // A notification raises the panel by itself, with no ShowSyncing before it.
  panel->EnqueueNotification("Progress", true);
  EXPECT_TRUE(panel->Visible());
  EXPECT_TRUE(panel->HasPendingNotifications());
  Step();
  EXPECT_EQ(Result(panel), LoadLanguage::gettext("Progress"));
  EXPECT_TRUE(Shown(panel->SuccessImg.get()));
  // Just under the one second that a notification is held; the 0.2 s below goes past it.
  RunFor(0.9);
  EXPECT_TRUE(panel->Visible());
  RunFor(0.2);
  EXPECT_FALSE(panel->Visible());
  EXPECT_FALSE(panel->HasPendingNotifications());
  // The panel is already on its way down here, and the extra 0.05 s covers the last frame of the
  // slide.
  RunFor(panel->time + 0.05);
  EXPECT_FALSE(Up(panel));
}

TEST_F(SyncingNotificationTest, ANotificationEqualToAQueuedOneIsDropped) {
  SyncingNotification* panel = Make("CentinelasPrefabs/CanvasUISaveNotification");
  panel->EnqueueNotification("Progress", true);
  Step();  // the pump waits on the first
  panel->EnqueueNotification("Cards", true);
  panel->EnqueueNotification("Cards", true);
  // The notification being shown no longer counts as queued, so of the three sent so far only one
  // "Cards" is waiting.
  EXPECT_EQ(panel->QueuedCount(), 1u);
  panel->EnqueueNotification("Cards", false);  // another result: another notification
  EXPECT_EQ(panel->QueuedCount(), 2u);
  // Progress, Cards with success and Cards with failure take a second each: at 2.9 s the last is
  // still up, at 3.1 s the panel is going down.
  RunFor(2.9);
  EXPECT_TRUE(panel->Visible());
  RunFor(0.2);
  EXPECT_FALSE(panel->Visible()) << "three notifications, three seconds";
}

TEST_F(SyncingNotificationTest, UpWithoutANotificationForFiveSecondsItTurnsToTheErrorIcon) {
  SyncingNotification* panel = Make("CentinelasPrefabs/CanvasUISaveNotification");
  panel->ShowSyncing("Saving");
  // The limit is 5 s from the showing: 4.9 s is still before it, and 0.2 s more is past it.
  RunFor(4.9);
  EXPECT_TRUE(panel->Visible());
  EXPECT_FALSE(Shown(panel->ErrorImg.get()));
  RunFor(0.2);
  EXPECT_FALSE(panel->Visible());
  // The icon changes as the panel starts down, so the player sees the error during the slide.
  EXPECT_TRUE(Shown(panel->ErrorImg.get()));
  EXPECT_FALSE(Shown(panel->SuccessImg.get()));
  EXPECT_FALSE(Shown(panel->SyncImg.get()));
  // No notification arrived, so there is no save to name and only the icon tells of the failure.
  EXPECT_TRUE(Result(panel).empty());
  RunFor(panel->time + 0.05);
  EXPECT_FALSE(Up(panel));
}

TEST_F(SyncingNotificationTest, TheLocalPanelLabelsProgressAndCardSaves) {
  SyncingNotification* panel = Make("CentinelasPrefabs/CanvasUISaveNotificationLocal");
  // Calls the handler directly, so the labels are tested without a real save.
  panel->OnDeckSaved(true);
  Step();
  EXPECT_EQ(Result(panel), LoadLanguage::gettext("Cards")) << "the collection's own entry";
  panel->OnProgressSaved(false);
  // The cards' second is over and the queued progress notification takes the panel, this time with
  // the error icon as its save failed.
  RunFor(1.0);
  EXPECT_EQ(Result(panel), LoadLanguage::gettext("Progress"));
  EXPECT_TRUE(Shown(panel->ErrorImg.get()));
  // Without the files listed: the plain names.
  RunFor(2.0);
  ASSERT_FALSE(panel->Visible());
  // Files is where the panel finds its labels. With the list empty it falls back on the plain
  // lower-case names, untranslated.
  panel->Files.clear();
  panel->OnDeckSaved(true);
  panel->OnProgressSaved(true);
  EXPECT_EQ(Result(panel), "cards");
  EXPECT_EQ(panel->QueuedCount(), 1u) << "one is shown, the other waits";
  RunFor(1.0);
  EXPECT_EQ(Result(panel), "progress");
}

TEST_F(SyncingNotificationTest, TheRemotePanelTakesOnlyTheFilesItKnows) {
  SyncingNotification* panel = Make("CentinelasPrefabs/CanvasUISaveNotification");
  // A write of a file without an entry in the panel's list is ignored, even a successful one.
  panel->OnCloudStorageWritten("users.json", true);
  EXPECT_FALSE(panel->Visible()) << "not listed: nothing";
  panel->OnCloudStorageWritten("miscartas.dat", true);
  Step();
  EXPECT_EQ(Result(panel), LoadLanguage::gettext("Cards"));
  panel->OnCloudStorageWritten("", false);
  EXPECT_EQ(panel->QueuedCount(), 1u) << "an empty name is its own name";
}

// The menu scenes carry both panels; here a scene of just them.
class SavePanelsSceneTest : public SyncingNotificationTest {
 protected:
  void Load() {
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("save_notice"))
        << engine::SceneManager::lastError();
    // The panels need a frame to start before they react to saves.
    Step();
    local = engine::GameObject::Find("CanvasUISaveNotificationLocal")
                ->GetComponent<SyncingNotification>();
    remote =
        engine::GameObject::Find("CanvasUISaveNotification")->GetComponent<SyncingNotification>();
    ASSERT_TRUE(local && remote);
  }
  SyncingNotification* local = nullptr;
  SyncingNotification* remote = nullptr;
};

TEST_F(SavePanelsSceneTest, ASaveOfTheStoreShowsThenHidesTheLocalPanel) {
  Load();
  ASSERT_TRUE(local->Local);
  SavedData::SaveInt("gold", 3);
  // The save raises the panel before it returns, so visibility is checked without stepping a
  // frame.
  SavedData::saveAllDataLocal();
  ASSERT_TRUE(SavedData::lastSaveSucceeded());
  EXPECT_TRUE(local->Visible());
  EXPECT_FALSE(remote->Visible()) << "no remote store: the remote panel stays down";
  Step();
  EXPECT_EQ(Result(local), LoadLanguage::gettext("Progress"));
  EXPECT_TRUE(Shown(local->SuccessImg.get()));
  // The notification's second, the slide down, and a tenth of a second to spare.
  RunFor(1.1 + local->time);
  EXPECT_FALSE(local->Visible());
  EXPECT_FALSE(Up(local));
}

TEST_F(SavePanelsSceneTest, AnUpgradesCardSaveIsLabelledAsCards) {
  Load();
  const DataCard* card = LoadCartas::GetCardById(1);
  ASSERT_NE(card, nullptr);
  LoadCartas::AddSpecificCard(card, 1);
  // Saves twice: the first save is on the panel as progress and the second waits as cards, which
  // makes the queue one long.
  LoadCartas::SetInitialUpgrade(card, 10, 100);  // the store, then the collection
  EXPECT_EQ(local->QueuedCount(), 1u);
  RunFor(1.0);
  EXPECT_EQ(Result(local), LoadLanguage::gettext("Cards"));
}

TEST_F(SavePanelsSceneTest, WithACloudTheRemotePanelShowsSavingAndTheWrittenFiles) {
  // Installed before the scene loads, so that the store is already there when the panels start.
  StorageUtils::SetRemoteStorage(std::make_unique<StubRemote>());
  Load();
  // Saving the record just as it was loaded is enough: the notice follows the save and not a
  // change in the data.
  PlayerDataHelper::SaveTournamentData(PlayerDataHelper::LoadTournamentData());
  EXPECT_TRUE(remote->Visible());
  EXPECT_EQ(remote->SyncingText->text, LoadLanguage::gettext("Saving"));
  // Stands in for the store finishing a write. The name is one that the panel lists, so it is
  // labelled as progress.
  StorageUtils::RemoteStorage()->FileWritten.Invoke("misdatos.dat", true);
  Step();
  EXPECT_EQ(Result(remote), LoadLanguage::gettext("Progress"));
  // Gone with its scene, the panels hear nothing more.
  ASSERT_TRUE(engine::SceneManager::LoadSceneNow("history_other"));
  // Lets the old scene's objects go before the events below are raised.
  Step();
  // Nothing is expected of these two calls except that they return: a panel still subscribed after
  // its scene is gone would be called on a destroyed object.
  StorageUtils::RemoteStorage()->FileWritten.Invoke("misdatos.dat", true);
  SavedData::saveAllDataLocal();
  Step();
}

TEST_F(SavePanelsSceneTest, WithoutACloudTheTournamentRecordShowsNoSavingNotice) {
  Load();
  // The same save as with a remote store, but the "Saving" notice depends on that store being
  // there, while the local panel does not.
  PlayerDataHelper::SaveTournamentData(PlayerDataHelper::LoadTournamentData());
  EXPECT_FALSE(remote->Visible());
  EXPECT_TRUE(local->Visible()) << "the local save still shows";
}

// The main menu carries the application manager, which carries both panels: the saves of the
// menu show the local one.
TEST_F(SyncingNotificationTest, TheMainMenusSavesShowItsLocalPanel) {
  engine::SceneManager::LoadScene("main");
  // Two frames: the scene is loaded and its objects are started before the manager is asked for.
  Step(2);
  AppExitManager* manager = AppExitManager::Instance();
  EXPECT_EQ(manager->gameObject()->name(), AppExitManager::kObjectName);
  SyncingNotification* panel = manager->NotificationUILocal();
  SyncingNotification* remote = manager->NotificationUI();
  ASSERT_TRUE(panel && remote);
  ASSERT_TRUE(panel->Local);
  EXPECT_FALSE(remote->Local);
  // The check that follows needs a panel that is down, or a notice left from the start could pass
  // for that of the save below.
  RunFor(3);  // whatever the menu's start saved has been shown
  ASSERT_FALSE(panel->Visible());
  Centinelas::savegame(false);
  EXPECT_TRUE(panel->Visible());
  // Covers the notification's second and the slide down, after which the root must be inactive as
  // well.
  RunFor(2.5);
  EXPECT_FALSE(panel->Visible());
  EXPECT_FALSE(Up(panel));
}

}  // namespace
