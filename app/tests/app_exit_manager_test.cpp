// The application manager: one persistent object with the shared dialogs made hidden, and the
// connecting panel that counts its shows, hides when every show is matched and goes with every
// scene change.

#include <gtest/gtest.h>

#include "app/app_exit_manager.h"
#include "core/coroutine_wrapper.h"
#include "engine/core/game_object.h"
#include "engine/scene/scene_manager.h"
#include "tests/support/engine_fixture.h"
#include "ui/dialogs/dialog_modal.h"
#include "ui/dialogs/error_ui.h"

namespace {

class AppExitManagerTest : public coverline::testing::EngineTest {};

TEST_F(AppExitManagerTest, OneManagerKeepsTheSharedDialogsHidden) {
  AppExitManager* m = AppExitManager::Instance();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(AppExitManager::Instance(), m);
  ASSERT_NE(m->ModalDialog(), nullptr);
  ASSERT_NE(m->Error(), nullptr);
  EXPECT_FALSE(m->ModalDialog()->gameObject()->activeSelf());
  EXPECT_FALSE(m->Error()->gameObject()->activeSelf());
  EXPECT_FALSE(m->isConnectingPanelShown());
  // A second manager destroys itself.
  engine::Ref<AppExitManager> second(
      engine::GameObject::Create("Other")->AddComponent<AppExitManager>());
  Step();
  EXPECT_FALSE(second);
  EXPECT_EQ(AppExitManager::Instance(), m);
}

TEST_F(AppExitManagerTest, TheConnectingPanelHidesOnceEveryShowIsMatched) {
  AppExitManager* m = AppExitManager::Instance();
  m->ShowConnectingPanel();
  m->ShowConnectingPanel();
  m->HideConnectingPanel();
  EXPECT_TRUE(m->isConnectingPanelShown());
  m->HideConnectingPanel();
  m->HideConnectingPanel();
  EXPECT_FALSE(m->isConnectingPanelShown());
  EXPECT_EQ(m->connectingCount(), 0) << "surplus hides never go below 0";
}

TEST_F(AppExitManagerTest, ASceneChangeHidesTheConnectingPanelWhateverTheCount) {
  AppExitManager* m = AppExitManager::Instance();
  m->ShowConnectingPanel();
  m->ShowConnectingPanel();
  m->ShowConnectingPanel();
  engine::SceneManager::LoadScene("main");
  Step(2);
  EXPECT_EQ(AppExitManager::Instance(), m) << "kept across the load";
  EXPECT_FALSE(m->isConnectingPanelShown());
  EXPECT_EQ(m->connectingCount(), 0);
}

TEST_F(AppExitManagerTest, TheNativePopupFlagAndTheRemoteStorageOfThisEdition) {
  EXPECT_FALSE(AppExitManager::IsNativePopupOnForeground());
  AppExitManager::setIsNativePopupOnForeground(true);
  EXPECT_TRUE(AppExitManager::IsNativePopupOnForeground());
  AppExitManager* m = AppExitManager::Instance();
  engine::RoutineHandle h = m->StartRoutine(m->InitRemoteStorage());
  EXPECT_TRUE(h.finished()) << "no remote store: it ends at once";
}

}  // namespace
