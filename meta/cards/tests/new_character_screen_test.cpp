// The new character or weapon screen ("CentinelasPrefabs/CanvasUIDetailPersonaje"): opened by
// the reward screen (select, done, continue back to it), for a starting character (select only
// with a newer weapon in its hand), from the team screen (no select; continue closes), over the
// briefing (the back key closes it) and elsewhere (the bar greyed until it goes), the skill rows
// of a card's first level at their offsets, a weapon's stat bars, and its own `_instance`.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/cards/data_card.h"
#include "core/cards/data_character.h"
#include "core/cards/data_weapon.h"
#include "core/cards/load_cartas.h"
#include "core/load_language.h"
#include "core/saved_data.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/resources/resources.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/template_asset.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "meta/cards/barra_ui_skill_modified.h"
#include "meta/cards/canvas_ui_card_mission_info.h"
#include "meta/cards/canvas_ui_nuevo_personaje.h"
#include "meta/cards/tests/card_screen_fakes.h"
#include "meta/cards/weapon_stats_ui.h"
#include "platform/ik/ik_solver.h"
#include "tests/support/engine_fixture.h"
#include "ui/canvasuiinicio_card.h"
#include "ui/menu_models/anim_character_menu.h"
#include "ui/upper_bar/canvas_ui_upper.h"

namespace {

using coverline::testing::FakeRewardScreen;
using Mode = mode_player;

// Fixture for the screen's tests: each gets the English texts and the loaded card tables, opens
// the screen through Open and reads its fields directly. ASSERT_ in SetUp stops a test whose
// tables did not load, since the card look-ups below have no checks of their own.
class NewCharacterScreenTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_TRUE(LoadLanguage::setLanguage("en"));
    ASSERT_NE(LoadCartas::initializeCards(), LoadCartas::kUnreadable);
    // Progress far past the early steps keeps the menu tutorial out of these tests; the combat
    // level label, for one, opens its overlay at 4 but not at 5.
    SavedData::SaveInt("tutorialMenuActivated", 999);
  }
  // The screen made from its template, set up as an opener would, started.
  CanvasUINuevoPersonaje* Open(const DataCard* card, bool select, bool withContinue = true,
                               ICardRewardScreen* rewards = nullptr) {
    auto tmpl =
        engine::Resources::Load<engine::Template>("CentinelasPrefabs/CanvasUIDetailPersonaje");
    // ASSERT_ cannot be used here, as it returns void from a function with a result. The failure
    // is recorded and null returned, so a caller should check the result before using it.
    EXPECT_TRUE(tmpl);
    if (!tmpl) return nullptr;
    auto* screen = engine::Instantiate(tmpl->root())->GetComponent<CanvasUINuevoPersonaje>();
    // The fields have to be set between Instantiate and Step: the screen's first frame builds the
    // model, texts and buttons from them, and the tests read the outcome right after Open.
    screen->cartalinked = card;
    screen->show_btn_select = select;
    screen->show_btn_continue = withContinue;
    if (rewards) screen->myuirecompensa = rewards;
    Step();
    return screen;
  }
  // Gives the tables' own card rather than a copy, so tests can compare pointers. The look-up is
  // dereferenced unchecked: pass only ids of characters that the loaded tables hold.
  static const DataCard* CharacterCard(int id) {
    return LoadCartas::GetActualCharacterDatabyId(id)->CardLinkedToUnlock;
  }
  // A missing object counts as not shown. Only the object's own flag is read, so one that is
  // active under an inactive parent still counts as shown.
  static bool Shown(const engine::Ref<engine::GameObject>& o) { return o && o->activeSelf(); }
};

TEST_F(NewCharacterScreenTest, ACharacterFromTheRewardScreenIsSelectedAndContinueHandsBack) {
  auto* rewards = engine::GameObject::Create("Rewards")->AddComponent<FakeRewardScreen>();
  CanvasUINuevoPersonaje* screen = Open(CharacterCard(7), true, true, rewards);
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(CanvasUINuevoPersonaje::_instance.get(), screen);
  EXPECT_TRUE(screen->isCharacter);
  EXPECT_TRUE(Shown(screen->btn_select_obj));
  EXPECT_TRUE(Shown(screen->select_no_obj));
  EXPECT_FALSE(Shown(screen->select_yes_obj));
  EXPECT_TRUE(Shown(screen->btn_continue));
  EXPECT_EQ(screen->actualranktext->text, "1");
  EXPECT_EQ(screen->combatstyle_text->text, "Demolition");
  EXPECT_TRUE(Shown(screen->typemissions_icon[2]));
  // The model on its stage, holding the weapon of its mode at the detail offset.
  ASSERT_TRUE(screen->obj_char);
  EXPECT_EQ(screen->obj_char->transform()->parent(), screen->refPosCharacter.get());
  EXPECT_FLOAT_EQ(screen->obj_char->transform()->localScale().x, 0.7f);
  ASSERT_TRUE(screen->obj_weapon);
  // The weapon comes from the player's current choice for the character's mode, here bazooka, and
  // not from the card itself.
  EXPECT_EQ(screen->mydataweapon, LoadCartas::SelectedWeapon(Mode::bazooka));
  EXPECT_EQ(screen->obj_weapon->transform()->parent(),
            screen->anim_character->HandWeaponReference.get());
  // The IK target is a child of the weapon model, so the hand follows whichever weapon is held.
  EXPECT_EQ(screen->anim_character->handIKSolver->Target(),
            screen->obj_weapon->transform()->Find("handref"));
  EXPECT_FLOAT_EQ(screen->anim_character->HSpeed, 1);
  // Select equips the character for its mode and shows the done state.
  ASSERT_TRUE(engine::EventSystem::Click("CanvasUIDetailPersonaje(Clone)/Select"));
  // The default 0 differs from the id 7, so a selection that was never saved fails here.
  EXPECT_EQ(SavedData::LoadInt("id_selectedplayer_bazooka", 0), 7);
  EXPECT_FALSE(Shown(screen->select_no_obj));
  EXPECT_TRUE(Shown(screen->select_yes_obj));
  // Background bullets come while it shows.
  RunFor(3);
  // The template is itself a child of this parent, so a count above 1 means that at least one
  // bullet was made.
  EXPECT_GT(screen->bulletrandomtemplate->transform()->parent()->childCount(), 1);
  ASSERT_TRUE(engine::EventSystem::Click("CanvasUIDetailPersonaje(Clone)/Continue"));
  Step();
  // Comparing the whole list proves that the reward screen was called exactly once and with
  // nothing else recorded.
  EXPECT_EQ(rewards->calls, std::vector<std::string>{"PressContinue"});
  EXPECT_EQ(engine::FindObjectOfType<CanvasUINuevoPersonaje>(), nullptr);
  EXPECT_FALSE(CanvasUINuevoPersonaje::_instance);
}

struct StarterCase {
  const char* name;
  int character;
  int weaponEquipped;  // for the character's mode
  bool select;
};

// Deriving from the screen's fixture gives each case the same setup and Open; the parameter
// interface only adds GetParam.
class StarterSelectTest : public NewCharacterScreenTest,
                          public ::testing::WithParamInterface<StarterCase> {};

TEST_P(StarterSelectTest, AStartingCharacterOffersSelectOnlyWithANewerWeaponInItsHand) {
  const StarterCase& c = GetParam();
  // The weapon must be equipped before the screen opens, because whether select is offered is
  // settled as the screen starts.
  LoadCartas::SetActualWeapon(LoadCartas::GetActualWeaponDatabyId(c.weaponEquipped));
  CanvasUINuevoPersonaje* screen = Open(CharacterCard(c.character), true);
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(Shown(screen->btn_select_obj), c.select);
}

// Character 3 shows that the weapon decides for a starter: no select with weapon 3, select with
// weapon 7. Character 6 is no starter and gets select with weapon 2. The name becomes part of the
// test's name, so it must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, StarterSelectTest,
                         ::testing::Values(StarterCase{"StarterWithStarterWeapon", 3, 3, false},
                                           StarterCase{"StarterWithANewerWeapon", 3, 7, true},
                                           StarterCase{"AnotherStarter", 1, 1, false},
                                           StarterCase{"ANewerCharacter", 6, 2, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NewCharacterScreenTest, FromTheTeamScreenContinueClosesWithoutANextMission) {
  CanvasUIUpper* bar = CanvasUIUpper::FindOrCreate();
  ASSERT_NE(bar, nullptr);
  CanvasUINuevoPersonaje* screen = Open(CharacterCard(6), false);
  ASSERT_NE(screen, nullptr);
  EXPECT_FALSE(Shown(screen->btn_select_obj));
  EXPECT_TRUE(Shown(screen->btn_continue));
  // Not over the briefing: the bar is greyed and the back key is not taken.
  EXPECT_TRUE(bar->backStack().empty());
  screen->CloseThisWindow();
  Step();
  EXPECT_EQ(engine::FindObjectOfType<CanvasUINuevoPersonaje>(), nullptr);
  // With no reward screen to hand back to, closing must simply remove the screen; this log line
  // would show that it had gone on to a mission.
  EXPECT_FALSE(LogContains("LoadNextMission"));
}

TEST_F(NewCharacterScreenTest, OverTheBriefingTheBackKeyClosesTheScreen) {
  CanvasUIUpper* bar = CanvasUIUpper::FindOrCreate();
  // The briefing's card has to be in the scene before the screen opens, for the screen to put
  // itself on the bar's back stack; without it the stack stays empty, as in the team screen test.
  engine::GameObject::Create("BriefingCard")->AddComponent<canvasuiinicio_card>();
  Step();
  CanvasUINuevoPersonaje* screen = Open(CharacterCard(2), false, false);
  ASSERT_NE(screen, nullptr);
  EXPECT_FALSE(Shown(screen->btn_continue));
  ASSERT_EQ(bar->backStack().size(), 1u);
  EXPECT_EQ(screen->BacksCounter(), 1);
  RunFor(0.6);
  TapKey(engine::KeyCode::Escape);
  Step(2);
  EXPECT_EQ(engine::FindObjectOfType<CanvasUINuevoPersonaje>(), nullptr);
}

// One tile is used twice, so the kind of its card alone decides which screen opens: character card
// 6 leads to this screen, skill card 1 to the card detail. The first screen is closed through the
// bar in between.
TEST_F(NewCharacterScreenTest, TheBriefingsTilesOpenTheCharacterOrTheCardDetail) {
  CanvasUIUpper* bar = CanvasUIUpper::FindOrCreate();
  auto* tile = engine::GameObject::Create("BriefingCard")->AddComponent<canvasuiinicio_card>();
  Step();
  tile->mycard = CharacterCard(6);
  tile->PressMoreInfo();
  Step();
  CanvasUINuevoPersonaje* screen = engine::FindObjectOfType<CanvasUINuevoPersonaje>();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->cartalinked, CharacterCard(6));
  EXPECT_FALSE(Shown(screen->btn_continue));
  EXPECT_FALSE(Shown(screen->btn_select_obj));
  ASSERT_TRUE(screen->obj_char);
  bar->Back();
  Step();
  EXPECT_EQ(engine::FindObjectOfType<CanvasUINuevoPersonaje>(), nullptr);
  tile->mycard = LoadCartas::GetCardById(1);  // a skill card
  tile->PressMoreInfo();
  Step();
  CanvasUICardMissionInfo* detail = engine::FindObjectOfType<CanvasUICardMissionInfo>();
  ASSERT_NE(detail, nullptr);
  EXPECT_EQ(detail->mydatacard, LoadCartas::GetCardById(1));
  EXPECT_FALSE(LogContains("no card detail popup"));
}

TEST_F(NewCharacterScreenTest, TheFirstLevelsChangesGetRowsAtTheirIndexOffsets) {
  // A character card whose first level changes three skills by 1.0, 1.2 and 0.8.
  DataCard card = *CharacterCard(5);
  // The level is copied along with the card, so the edits below leave the shared tables as they
  // were.
  DataMejora level = card.nivelesMejora.front();
  level.SkillModificadas.clear();
  for (auto [skill, factor] : {std::pair{1, 1.0f}, std::pair{2, 1.2f}, std::pair{3, 0.8f}}) {
    DataModifySkill m;
    m.habilidadTomodify_id = skill;
    // Skill ids start at 1 and the table at 0, so skill 3 is read from index 2.
    m.habilidadTomodify = &LoadCartas::myskills()->Habilidades[static_cast<size_t>(skill - 1)];
    m.ValorToModify = factor;
    level.SkillModificadas.push_back(m);
  }
  card.nivelesMejora = {level};
  // The screen keeps a pointer to this local card, so the card must outlive every frame run here.
  CanvasUINuevoPersonaje* screen = Open(&card, false);
  ASSERT_NE(screen, nullptr);
  engine::Transform* tmpl = screen->skilltemplate->transform();
  EXPECT_FALSE(tmpl->gameObject()->activeSelf());
  std::vector<barraUISkillModified*> rows;
  for (int i = 0; i < tmpl->parent()->childCount(); ++i)
    if (engine::Transform* t = tmpl->parent()->GetChild(i); t != tmpl)
      rows.push_back(t->gameObject()->GetComponent<barraUISkillModified>());
  // Three changes give two rows: a factor of 1.0 alters nothing and gets no row.
  ASSERT_EQ(rows.size(), 2u);
  // Each new row goes right after the template: the later change comes first.
  const engine::Vector3 origin = tmpl->localPosition();
  // The offset is the change's index in the level's list times (5, -43). The skipped 1.0 still
  // uses up index 0, so 1.2 at index 1 sits at (5, -43) and 0.8 at index 2 at (10, -86). Counting
  // only visible rows would move both up by one step.
  EXPECT_EQ(rows[0]->transform()->localPosition() - origin, engine::Vector3(10, -86, 0));
  EXPECT_EQ(rows[1]->transform()->localPosition() - origin, engine::Vector3(5, -43, 0));
  for (barraUISkillModified* row : rows) {
    // The text is the distance from 1 in percent, without a sign: 1.2 and 0.8 both give 20%, and
    // only the icon tells them apart. As a float, 0.8 lies slightly above its decimal value, so
    // the distance falls just short of 20 and cutting off the fraction could show 19%.
    EXPECT_EQ(row->skill_valor->text, "20%");
    EXPECT_EQ(row->skill_valor_actual->text, "20%");
  }
  EXPECT_TRUE(rows[1]->icon_upper->gameObject()->activeSelf());  // 1.2 raises
  EXPECT_TRUE(rows[0]->icon_down->gameObject()->activeSelf());   // 0.8 lowers
}

TEST_F(NewCharacterScreenTest, AWeaponCardShowsItsStatBarsAndNoBullets) {
  const DataWeapon* weapon = LoadCartas::GetActualWeaponDatabyId(6);
  CanvasUINuevoPersonaje* screen = Open(weapon->CardLinkedToUnlock, true);
  ASSERT_NE(screen, nullptr);
  EXPECT_FALSE(screen->isCharacter);
  EXPECT_TRUE(Shown(screen->btn_select_obj));
  EXPECT_EQ(screen->name_text->text, "Eagle Eye Rifle");
  EXPECT_EQ(screen->combatstyle_text->text, "Sniper");
  EXPECT_TRUE(screen->WeaponStats->gameObject()->activeSelf());
  ASSERT_TRUE(screen->obj_weapon);
  EXPECT_EQ(screen->obj_weapon->transform()->parent(), screen->refPosWeapon.get());
  EXPECT_FALSE(screen->perkAvailable_template->transform()->parent()->gameObject()->activeSelf());
  RunFor(3);
  // Only the template is left under the parent after the same three seconds that bring bullets for
  // a character.
  EXPECT_EQ(screen->bulletrandomtemplate->transform()->parent()->childCount(), 1);
  screen->SelectThis();
  EXPECT_EQ(SavedData::LoadInt("id_selectedweapon_sniper", 0), 6);
}

TEST_F(NewCharacterScreenTest, AnOlderScreenGoingDoesNotClearTheNewerOnesInstanceNorTheBar) {
  CanvasUIUpper* bar = CanvasUIUpper::FindOrCreate();
  CanvasUINuevoPersonaje* first = Open(CharacterCard(5), false);
  CanvasUINuevoPersonaje* second = Open(CharacterCard(6), false);
  // The flag is read when the screen is destroyed, so setting it after the start is early enough.
  // Only the second screen gets it here.
  second->EnableUpperUIOnDestroy = true;
  ASSERT_EQ(CanvasUINuevoPersonaje::_instance.get(), second);
  engine::Destroy(first->gameObject());
  Step();
  // A screen may clear the shared reference only while it still points to itself; clearing it
  // regardless would lose the newer screen that is still open.
  EXPECT_EQ(CanvasUINuevoPersonaje::_instance.get(), second);
  EXPECT_TRUE(bar->isTemporalDisabled());
  engine::Destroy(second->gameObject());
  // Destroy takes effect with the next frame, so the reference and the bar are checked after a
  // Step.
  Step();
  EXPECT_FALSE(CanvasUINuevoPersonaje::_instance);
  EXPECT_FALSE(bar->isTemporalDisabled());
}

// Skill card 1 has neither a character nor a weapon. Select stays hidden although it was asked
// for, since there is nothing to equip, and the back button must still close the screen.
TEST_F(NewCharacterScreenTest, ACardWithoutCharacterOrWeaponLeavesTheScreenAsMade) {
  CanvasUINuevoPersonaje* screen = Open(LoadCartas::GetCardById(1), true);
  ASSERT_NE(screen, nullptr);
  EXPECT_FALSE(screen->obj_char);
  EXPECT_FALSE(screen->obj_weapon);
  EXPECT_FALSE(Shown(screen->btn_select_obj));
  screen->PressBackButton();
  Step();
  EXPECT_EQ(engine::FindObjectOfType<CanvasUINuevoPersonaje>(), nullptr);
}

}  // namespace
