#pragma once
// The offers' tests' stage: the card collection, the upper bar with its store connected, the
// offer popup of the content and offers made in code.

#include <memory>
#include <string>
#include <vector>

#include "core/cards/load_cartas.h"
#include "core/saved_data.h"
#include "engine/core/game_object.h"
#include "engine/platform/device_clock.h"
#include "engine/resources/resources.h"
#include "engine/scene/template_asset.h"
#include "meta/store/offer_pack.h"
#include "meta/store/offer_popup.h"
#include "meta/store/purchaseable_pack.h"
#include "meta/store/purchaser.h"
#include "platform/channel/channel_ad_bridge.h"
#include "platform/store/store_client.h"
#include "tests/support/engine_fixture.h"
#include "ui/upper_bar/canvas_ui_upper.h"

namespace coverline::testing {

class OffersStage : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_TRUE(LoadCartas::LoadAllCards());
    LoadCartas::initializeCards();
    SavedData::SaveInt("tutorialMenuActivated", 999);
    store = dynamic_cast<LocalStoreClient*>(&StoreClient::Get());
    bridge = dynamic_cast<LocalChannelAdBridge*>(&ChannelAdBridge::Get());
    auto tmpl = engine::Resources::Load<engine::Template>(CanvasUIUpper::kTemplate);
    ASSERT_TRUE(tmpl);
    bar = engine::Instantiate(tmpl->root())->GetComponent<CanvasUIUpper>();
    auto offer = engine::Resources::Load<engine::Template>("CentinelasPrefabs/CanvasUIOffer");
    ASSERT_TRUE(offer);
    popup = engine::Instantiate(offer->root())->GetComponent<OfferPopUp>();
    ASSERT_NE(popup, nullptr);
    Step(2);
    ASSERT_TRUE(Purchaser::Instance()->IsInitialized());
  }
  // An in-game offer of a day, announced at its unlock and an hour later; its contents a pack
  // of 500 cash and 3 of card 1, unlocked by `mission` (none: it never unlocks by itself).
  std::shared_ptr<OfferPack> Offer(const std::string& name, const std::string& mission = "") {
    auto contents = std::make_shared<PurchaseablePack>();
    contents->MissionUnlocksIt = mission;
    contents->Cards = {{991, 500, "", PurchaseType::CONSUMABLE},
                       {1, 3, "", PurchaseType::CONSUMABLE}};
    auto o = std::make_shared<OfferPack>();
    o->packname = name;
    o->Id = "offer_" + name;
    o->OfferType = OfferPack::EOfferType::INGAME;
    o->AvailableDays = 1;
    o->TimesToShow = {{0, 0, 0, ""}, {0, 0, 60, ""}};
    o->pack = engine::AssetRef<PurchaseablePack>(contents);
    o->defaultPrize = 2;
    o->defaultCurrency = "USD";
    o->purchaserExperienceOnBuy = 10;
    o->purchaserExperienceOnDecline = 4;
    o->description = "OFFER_FIELD_KIT_DESC";
    o->Info.Load("CentinelasPrefabs/Store/PackInfoOffer");
    return o;
  }
  // Saved as unlocked `minutesAgo` minutes ago.
  static void Unlock(const OfferPack& o, double minutesAgo = 0) {
    SavedData::SaveBool(o.packname + "_unlocked", true);
    SavedData::SaveLong(o.packname + "_unlocked_date",
                        engine::DeviceClock::UtcNow().AddSeconds(-minutesAgo * 60).ToFileTimeUtc());
  }
  // The channel's answer handed to the main thread.
  void Deliver() {
    bridge->WaitIdle();
    Step();
  }

  LocalStoreClient* store = nullptr;
  LocalChannelAdBridge* bridge = nullptr;
  CanvasUIUpper* bar = nullptr;
  OfferPopUp* popup = nullptr;
};

}  // namespace coverline::testing
