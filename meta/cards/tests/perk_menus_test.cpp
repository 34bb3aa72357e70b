// The perk menus: the perks pop-up made from its template (a usable and an unusable perk's row,
// the characters that can use a perk) and the rare-cards screen, content/scenes/perks loaded by
// name through the engine's frames (the grid of active cards, free slots and hints; a drag by
// path reordering the saved slots; the spacing by the screen's aspect).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/cards/data_card.h"
#include "core/cards/data_perks.h"
#include "core/cards/load_cartas.h"
#include "core/centinelas.h"
#include "core/load_language.h"
#include "core/saved_data.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/platform/screen.h"
#include "engine/resources/resources.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/template_asset.h"
#include "engine/ui/event_data.h"
#include "engine/ui/graphic.h"
#include "meta/cards/active_card_list.h"
#include "meta/cards/canvas_ui_menu_perk.h"
#include "meta/cards/ui_menu_rare_cards.h"
#include "tests/support/engine_fixture.h"

namespace {

// Loads the language and the card data before a screen opens, because rows and texts are built
// from them. A test saves its charges or adds its active cards first and opens the screen
// afterwards. The perks pop-up is copied from its template, while the rare-cards screen arrives
// with its scene.
class PerkMenusTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_TRUE(LoadLanguage::setLanguage("en"));
    // Just the unreadable result stops the test; other results of the card loading are accepted. A
    // failed ASSERT in SetUp makes GoogleTest skip the test body.
    ASSERT_NE(LoadCartas::initializeCards(), LoadCartas::kUnreadable);
  }
  CanvasUIMenuPerk* OpenPerks() {
    auto tmpl = engine::Resources::Load<engine::Template>(CanvasUIMenuPerk::kTemplate);
    // EXPECT and an explicit null return are used because ASSERT macros work only in functions
    // that return void. Callers therefore check the returned pointer before they use it.
    EXPECT_TRUE(tmpl && tmpl->root());
    if (!tmpl || !tmpl->root()) return nullptr;
    auto* screen = engine::Instantiate(tmpl->root())->GetComponent<CanvasUIMenuPerk>();
    Step(2);
    return screen;
  }
  UIMenuRareCards* OpenRareCards() {
    engine::SceneManager::LoadScene("perks");
    Step(2);
    // Read after the frames, since the instance belongs to the scene that was just loaded.
    return UIMenuRareCards::instance;
  }
  static bool Shown(const engine::Ref<engine::GameObject>& go) { return go && go->activeSelf(); }
  // Counts the active siblings whose name begins with the template's name and leaves out the
  // template itself, so "rfind(name, 0) == 0" is a starts-with test. The template needs a parent.
  // Any other active sibling with the same beginning would be counted too, so names in that
  // container matter.
  static int ActiveCopies(const engine::GameObject* tmpl) {
    int n = 0;
    engine::Transform* parent = tmpl->transform()->parent();
    for (int i = 0; i < parent->childCount(); ++i) {
      const engine::GameObject* go = parent->GetChild(i)->gameObject();
      if (go != tmpl && go->activeSelf() && go->name().rfind(tmpl->name(), 0) == 0) ++n;
    }
    return n;
  }
};

TEST_F(PerkMenusTest, APerkBelowItsMinimumShowsWhatItNeedsInRedAndAUsableOneItsAdvice) {
  SavedData::SaveFloat("perkvalue1", 0.3f);  // the medkit, minimum 0.5
  SavedData::SaveFloat("perkvalue2", 1.0f);  // the damage perk, minimum 1
  CanvasUIMenuPerk* screen = OpenPerks();
  ASSERT_NE(screen, nullptr);
  const DataPerks* perks = LoadCartas::myperks();
  // One row for every perk in the data, usable or not, in the same order. The indices below rely
  // on that.
  ASSERT_EQ(screen->listperks_items.size(), perks->perkslist.size());
  EXPECT_FALSE(screen->template_perks->activeSelf());

  // A charge of 0.3 against a minimum of 0.5: the value shows the charge as 30%, while the advice
  // names the 50% that is needed. The advice title is hidden, as the text is not advice in this
  // state.
  const CanvasUIMenuPerk_item& low = *screen->listperks_items[0].get();
  const engine::Color red = Centinelas::palette(Centinelas::enumcolores::rojo);
  EXPECT_EQ(low.valor->text, "30%" + perks->perkslist[0].sufijo);
  EXPECT_EQ(low.consejo->text, LoadLanguage::gettext("Reach at least") +
                                   " <color=#F99292FF>50%</color> " +
                                   LoadLanguage::gettext("to activate"));
  EXPECT_EQ(low.valor->color, red);
  EXPECT_EQ(low.barra->color, red);
  EXPECT_TRUE(Shown(low.obj_NOoks[0]));
  EXPECT_FALSE(Shown(low.obj_oks[0]));
  EXPECT_FALSE(Shown(low.consejotitle));
  EXPECT_FLOAT_EQ(low.barra->fillAmount(), 0.3f);
  // The minimum of 0.5 puts the marker half-way between the two reference points. The length of
  // the difference is compared, so a shift along any axis fails.
  const engine::Vector3 mid = (low.refMin->localPosition() + low.refMax->localPosition()) * 0.5f;
  EXPECT_NEAR((low.LineMin->localPosition() - mid).magnitude(), 0, 1e-3);

  // The charge of 1 equals this perk's minimum of 1, so reaching the minimum is enough and the row
  // shows its own advice text.
  const CanvasUIMenuPerk_item& full = *screen->listperks_items[1].get();
  EXPECT_EQ(full.valor->text, "100%" + perks->perkslist[1].sufijo);
  EXPECT_EQ(full.consejo->text, LoadLanguage::gettext(perks->perkslist[1].consejo_pre));
  EXPECT_EQ(full.barra->color, Centinelas::palette(Centinelas::enumcolores::verde_radiactivo));
  EXPECT_TRUE(Shown(full.obj_oks[0]));
  EXPECT_TRUE(Shown(full.consejotitle));
  // Compares pointers: the row refers to the very card linked in the perk data.
  EXPECT_EQ(full.mydatacard, perks->perkslist[1].card_linked);
  // Rows side by side, 300 apart.
  EXPECT_NEAR(screen->listperks[1]->transform()->localPosition().x -
                  screen->listperks[0]->transform()->localPosition().x,
              300, 1e-3);
}

TEST_F(PerkMenusTest, TheCharactersOfAPerkAreTheSelectedUnlockedOnesThatHaveIt) {
  // Refreshes the characters before both the expected name and the text under test are read, so
  // that the two rest on the same selection.
  LoadCartas::UpdateActualCharacterDatabyMode();
  const DataPerks* perks = LoadCartas::myperks();
  const DataPerk& grenade = perks->perkslist[4];
  const DataCharacter* assault = LoadCartas::SelectedCharacter(mode_player::submachinegun);
  ASSERT_NE(assault, nullptr);
  // The whole string is compared, so a second character that has the grenade perk would make this
  // fail as well.
  EXPECT_EQ(CanvasUIMenuPerk::CharactersAvailableText(grenade),
            LoadLanguage::gettext("Available in:") + "\n<color=#CAE9F5FF>" +
                LoadLanguage::gettext(assault->name) + "</color>");
  // An id that no character has leaves the heading and its line break with no names after them,
  // not an empty string.
  DataPerk nobodys;
  nobodys.id = 99;
  EXPECT_EQ(CanvasUIMenuPerk::CharactersAvailableText(nobodys),
            LoadLanguage::gettext("Available in:") + "\n");
}

TEST_F(PerkMenusTest, TheBackKeyHidesThePopupThroughTheBar) {
  CanvasUIMenuPerk* screen = OpenPerks();
  ASSERT_NE(screen, nullptr);
  screen->OnBack();
  // The pop-up is deactivated and not destroyed, which is why its counter can still be read on the
  // next line.
  EXPECT_FALSE(screen->gameObject()->activeSelf());
  EXPECT_EQ(screen->BacksCounter(), -1);
}

TEST_F(PerkMenusTest, TwoActiveCardsInNineSlotsFillTwelveCellsInThreeRowsOfFour) {
  // The cards are added before the scene loads, because the grid is laid out from the active list
  // when the screen opens.
  ActiveCardList::AddPerkCard(LoadCartas::GetCardById(301));
  ActiveCardList::AddPerkCard(LoadCartas::GetCardById(302));
  UIMenuRareCards* screen = OpenRareCards();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->activePerks_cards.size(), 2u);
  // Nine slots less two cards leaves seven free ones. With the three hints that makes 2 + 7 + 3 =
  // 12 cells, which fill three rows of four exactly.
  EXPECT_EQ(ActiveCopies(screen->empty_slot.get()), 7);
  EXPECT_EQ(ActiveCopies(screen->extraslotinfo.get()), UIMenuRareCards::kExtraSlotHints);
  // 12 cells of the active section, then the seven timed and rare cards to find: 3 + 2 rows.
  EXPECT_EQ(screen->ncards_total, 12 + 7);
  // The sections do not share a row: 12 cells take three rows, and the seven cards to find take
  // two, the last one with three cards.
  EXPECT_EQ(screen->nrows, 5);
  // Counts cards alone, without the free slots and the hints, and so differs from the 19 cells
  // above.
  EXPECT_EQ(screen->createdcards.size(), 2u + 7u);
  EXPECT_FALSE(screen->card_template->activeSelf());
  const engine::Vector3 first = screen->activePerks_cards[0]->transform()->localPosition();
  const engine::Vector3 second = screen->activePerks_cards[1]->transform()->localPosition();
  EXPECT_NEAR(second.x - first.x, 95, 1e-3);  // at 1334 x 750
}

TEST_F(PerkMenusTest, TheGridSpacingFollowsTheScreensAspect) {
  // Must come before the screen opens, since the spacing is worked out from the size found then.
  engine::Screen::setSize(2340, 1080);
  UIMenuRareCards* screen = OpenRareCards();
  ASSERT_NE(screen, nullptr);
  // The reference aspect 1.7786666 is 1334 / 750, where the spacing is the plain 95. Here the
  // aspect is 2.1667, so the factor is 1 + 0.55 * 0.388 = 1.2134 and the spacing about 115.3. The
  // next line checks the worked number, so a slip in the formula itself would show.
  EXPECT_NEAR(screen->DistanceBetweenCards, 95 * (1 + 0.55f * (2340.0f / 1080 - 1.7786666f)), 1e-2);
  EXPECT_NEAR(screen->DistanceBetweenCards, 115.3f, 0.1f);
}

TEST_F(PerkMenusTest, DraggingTheFirstCardPastTheSecondReordersTheSavedSlots) {
  for (int id : {301, 302, 303}) ActiveCardList::AddPerkCard(LoadCartas::GetCardById(id));
  UIMenuRareCards* screen = OpenRareCards();
  ASSERT_NE(screen, nullptr);
  ASSERT_EQ(screen->activePerks_cards.size(), 3u);
  engine::GameObject* dragged = screen->activePerks_cards[0].get();
  const std::string path = "CanvasUIRareCards/Scroll/Content/ActivePerks/" + dragged->name();
  engine::GameObject* byPath = engine::GameObject::Find(path);
  // Makes sure that the path leads to the dragged card itself and not to another one, which needs
  // the copies to have distinct names.
  ASSERT_EQ(byPath, dragged) << path;
  auto* drag = byPath->GetComponent<DragPerkCard>();
  ASSERT_NE(drag, nullptr);

  engine::PointerEventData e;
  drag->OnBeginDrag(e);
  // The total of 120 lies between the second slot at 95 and the third at 190, so the card passes
  // one neighbour and not two. A frame follows each move, as it would for a real drag.
  for (int i = 0; i < 6; ++i) {  // 6 x 20 = 120 to the right: past the second slot (95)
    e.delta = engine::Vector2(20, 0);
    drag->OnDrag(e);
    // The enlargement is measured against the scale at the start, so it stays at 1.2 times and
    // does not grow with every move.
    EXPECT_NEAR(byPath->transform()->localScale().x, drag->startScale.x * 1.2f, 1e-4);
    Step();
  }
  // Checked before the drag ends: the neighbours change places while the card is still held, and
  // the drop then settles it.
  EXPECT_EQ(byPath->transform()->GetSiblingIndex(), 1);
  drag->OnEndDrag(e);
  Step();

  // The active list must already have the new order in memory, before anything is written to disk.
  std::vector<int> ids;
  for (const auto& r : ActiveCardList::myactivePerkCards()) ids.push_back(r.datacard->id);
  EXPECT_EQ(ids, (std::vector<int>{302, 301, 303}));
  // The same object has moved to the second place, so the reorder did not rebuild the cards.
  EXPECT_EQ(screen->activePerks_cards[1].get(), dragged);
  EXPECT_EQ(screen->activePerkCardDragged.get(), nullptr);
  // On screen: the dragged card sits in the second slot, the others around it.
  EXPECT_NEAR((dragged->transform()->localPosition() - screen->activePerks_cards_initialLocalPos[1])
                  .magnitude(),
              0, 1e-3);
  // Saving is a separate call. The default of 0 matches none of the ids, so a missing key would
  // fail the checks below.
  ActiveCardList::SaveInfoToDisk();
  EXPECT_EQ(SavedData::LoadInt(ActiveCardList::IdKey(0), 0), 302);
  EXPECT_EQ(SavedData::LoadInt(ActiveCardList::IdKey(1), 0), 301);
  EXPECT_EQ(SavedData::LoadInt(ActiveCardList::IdKey(2), 0), 303);
}

}  // namespace
