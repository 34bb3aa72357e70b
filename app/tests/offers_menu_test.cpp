// The main menu's offers as a player meets them: nothing on a fresh profile; once mission_2 is
// won the field kit unlocks and pops up over the menu, and the back key closes it; in its last
// hour the offers button opens it, the channel's video and the store's approval buy it and the
// reward screen shows the pack, which counts as bought at the next start.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "core/cards/load_cartas.h"
#include "core/load_language.h"
#include "core/saved_data.h"
#include "engine/core/game_object.h"
#include "engine/platform/device_clock.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/graphic.h"
#include "meta/economy/canvas_ui_recompensa.h"
#include "meta/store/offer_pack.h"
#include "meta/store/offer_popup.h"
#include "meta/store/offers_controller.h"
#include "meta/store/purchaseable_pack_utils.h"
#include "platform/channel/channel_ad_bridge.h"
#include "tests/support/engine_fixture.h"
#include "ui/upper_bar/canvas_ui_upper.h"

namespace {

class OffersMenuTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Prepare();
  }
  void Prepare() {
    ASSERT_TRUE(LoadLanguage::setLanguage("en"));
    ASSERT_TRUE(LoadCartas::LoadAllCards());
    LoadCartas::initializeCards();
    SavedData::SaveInt("tutorialMenuActivated", 999);
  }
  void Restart() {
    RestartEngine();
    Prepare();
  }
  OffersController* LoadMain() {
    engine::SceneManager::LoadScene("main");
    Step(2);
    const engine::Scene* active = engine::SceneManager::GetActiveScene();
    EXPECT_TRUE(active && active->name() == "main");
    controller = engine::FindObjectOfType<OffersController>();
    popup = controller ? controller->OfferPopUp.get() : nullptr;
    RunFor(0.5);  // the store and the time
    return controller;
  }
  const OfferPack* FieldKit() const {
    for (const auto& o : controller->offers->offers)
      if (o->packname == "field_kit") return o.get();
    return nullptr;
  }

  OffersController* controller = nullptr;
  OfferPopUp* popup = nullptr;
};

TEST_F(OffersMenuTest, AFreshProfileMeetsNoOffer) {
  ASSERT_NE(LoadMain(), nullptr);
  ASSERT_NE(popup, nullptr);
  EXPECT_FALSE(popup->isOpen());
  EXPECT_TRUE(controller->icon_packs->activeSelf());
  EXPECT_EQ(controller->notificationTime_text->text, "OFFERS");
  EXPECT_FALSE(controller->NotificationMark->activeSelf());
}

TEST_F(OffersMenuTest, TheFieldKitOpensAfterMissionTwoAndIsBoughtThroughTheVideoAndTheStore) {
  SavedData::SaveInt("mission_2_nplayed_OK", 1);
  ASSERT_NE(LoadMain(), nullptr);
  ASSERT_TRUE(popup->isOpen()) << "its first announcement is due at the unlock";
  const OfferPack* kit = FieldKit();
  ASSERT_NE(kit, nullptr);
  EXPECT_TRUE(PurchaseablePackUtils::IsPackUnlocked(*kit));
  EXPECT_EQ(popup->pack(), static_cast<const IPurchaseablePack*>(kit));
  EXPECT_FALSE(popup->isLastChance);
  EXPECT_EQ(popup->PrizeBtText->text, "1.99€") << "the store's price";
  CanvasUIUpper::instance()->Press_backButton();  // the back key, as the menu bot presses it
  RunFor(0.5);
  EXPECT_FALSE(popup->isOpen());

  // Twenty-three and a half hours later, the offers button in its last hour.
  engine::DeviceClock::Advance(23.5 * 3600);
  Step();
  controller->ShowCurrentOffer();
  RunFor(0.5);
  ASSERT_TRUE(popup->isOpen());
  EXPECT_FALSE(popup->isLastChance);
  popup->Purchase_Click();
  dynamic_cast<LocalChannelAdBridge&>(ChannelAdBridge::Get()).WaitIdle();
  RunFor(1.5);
  auto* rewards = engine::FindObjectOfType<CanvasUIRecompensa>();
  ASSERT_NE(rewards, nullptr);
  EXPECT_EQ(rewards->InvokerScene, "PACK");
  EXPECT_FALSE(popup->isOpen());

  Restart();
  ASSERT_NE(LoadMain(), nullptr);
  EXPECT_TRUE(PurchaseablePackUtils::IsPackPurchased(*FieldKit()));
  EXPECT_FALSE(popup->isOpen()) << "bought once: never offered again";
}

}  // namespace
