// The small economy dialogs: the gold price of a cash shortfall, the not-enough-gold question
// and the refill preview of a pack tile.

#include <string>

#include <gtest/gtest.h>

#include "core/centinelas.h"
#include "core/saved_data.h"
#include "engine/core/game_object.h"
#include "engine/resources/resources.h"
#include "engine/scene/template_asset.h"
#include "engine/ui/graphic.h"
#include "meta/economy/canvas_ui_convert_gold_to_cash.h"
#include "meta/economy/ticketspack_sim_ui.h"
#include "tests/support/engine_fixture.h"
#include "ui/dialogs/canvas_ui_no_gold.h"
#include "ui/upper_bar/canvas_ui_upper.h"

namespace {

// Checks three small pieces of economy UI without loading a scene: the exchange dialog comes from
// its template, the gold question from its own Open call, and the pack preview is assembled by
// hand. Each test sets the balances or amounts it needs, drives the dialog through its public
// calls, and reads back its texts and the player's balances. The gold question is confirmed twice,
// because its outcome depends on whether an upper bar exists.
class EconomyDialogsTest : public coverline::testing::EngineTest {};

TEST_F(EconomyDialogsTest, ACashShortfallCostsItsGoldRoundedUpInSinglePrecision) {
  auto tmpl =
      engine::Resources::Load<engine::Template>("CentinelasPrefabs/CanvasUIConvertMoneyGold");
  ASSERT_NE(tmpl, nullptr);
  auto* dialog = engine::Instantiate(tmpl->root())->GetComponent<canvasuiconvertgoldtocash>();
  ASSERT_NE(dialog, nullptr);
  // One gold covers 500 cash and any remainder costs one more, so 501 needs 2. At 7500 the exact
  // quotient is 15, but the float result lands just above it and rounds up to 16; 15000 and 50000
  // go the same way, while 5000 stays at 10. Exact or double arithmetic would break these prices.
  const struct {
    int cash, gold;
  } cases[] = {{500, 1}, {501, 2}, {5000, 10}, {7500, 16}, {15000, 31}, {50000, 101}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cash);
    // The same dialog serves every case, so each call has to replace the amounts and the price
    // text of the one before.
    dialog->UpdateInfo(c.cash);
    EXPECT_EQ(dialog->gold, c.gold);
    EXPECT_EQ(dialog->monedas, c.cash);
    EXPECT_EQ(dialog->priceText->text, std::to_string(c.gold));
  }
  SavedData::SaveInt("gold", 16);
  // Called again because the loop left the dialog at 50000. Purchase works from the latest
  // amounts: the 16 gold are exactly enough and end at 0.
  dialog->UpdateInfo(7500);
  dialog->Purchase();
  EXPECT_EQ(Centinelas::gold(), 0);
  EXPECT_EQ(Centinelas::monedas(), 7500);
}

TEST_F(EconomyDialogsTest, TheNotEnoughGoldDialogAsksForTheGoldMissing) {
  canvasuinogold* dialog = canvasuinogold::Open(65);
  ASSERT_NE(dialog, nullptr);
  ASSERT_NE(dialog->title.get(), nullptr);
  EXPECT_EQ(dialog->title->text, "You need 65  Gold, would you like to go to the store?");
  dialog->Confirm();  // no upper bar: its store button does nothing
  Step();
  // Without a bar to lead to the store the dialog stays open, so the same object can be confirmed
  // again below.
  EXPECT_EQ(engine::FindObjectOfType<canvasuinogold>(), dialog);

  auto bar = engine::Resources::Load<engine::Template>(CanvasUIUpper::kTemplate);
  ASSERT_TRUE(bar);
  engine::Instantiate(bar->root());
  Step(2);
  dialog->Confirm();
  Step();
  // The dialog is gone one frame after a successful Confirm, so its pointer mustn't be used from
  // here on.
  EXPECT_EQ(engine::FindObjectOfType<canvasuinogold>(), nullptr);
  EXPECT_EQ(Centinelas::CurrentScreen(), Centinelas::SCREENS::store) << "the gold store opened";
}

TEST_F(EconomyDialogsTest, TheRefillPreviewShowsTheResourceNowAndAfterThePack) {
  Centinelas::setplayer_energy(3);
  Centinelas::setplayer_tickets(2);
  Centinelas::setplayer_eventtickets(1);
  using K = ticketspack_simUI::_tipotickets;
  // Energy goes from 3 to 18 and both tickets rise by 5, while each limit grows by 1. The result
  // may stand above the limit, as in "18/11".
  const struct {
    K kind;
    const char* now;
    const char* after;
    const char* line;
  } cases[] = {{K::energy, "3/10", "18/11", "Refills your energy and 30 more"},
               {K::tickets, "2/5", "7/6", "Refills your tickets and 15 more"},
               {K::eventtickets, "1/5", "6/6", "Refills your event tickets and 10 more"}};
  for (const auto& c : cases) {
    // Created inactive so that the kind and the three labels are in place before SetActive brings
    // the component to life.
    auto* go = engine::GameObject::Create("Tile", nullptr, false);
    auto* preview = go->AddComponent<ticketspack_simUI>();
    preview->tipotickets = c.kind;
    preview->actual_value = engine::GameObject::Create("Now")->AddComponent<engine::Text>();
    preview->destino_value = engine::GameObject::Create("After")->AddComponent<engine::Text>();
    preview->description = engine::GameObject::Create("Line")->AddComponent<engine::Text>();
    go->SetActive(true);
    Step();
    EXPECT_EQ(preview->actual_value->text, c.now);
    EXPECT_EQ(preview->destino_value->text, c.after);
    EXPECT_EQ(preview->description->text, c.line);
  }
}

}  // namespace
