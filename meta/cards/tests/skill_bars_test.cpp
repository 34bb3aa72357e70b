// The stat bars of the card screens: a column of summed skill changes from a list of cards
// (several factors of one skill summed less their count, the signed percentages, the skills no
// card changes, the combat level bar full from 50 points either way, an absent list), and one
// bar's comparison with the team's change and its mission form.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/cards/data_card.h"
#include "core/cards/load_cartas.h"
#include "core/centinelas.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/graphic.h"
#include "meta/cards/barra_ui_skill_modified.h"
#include "tests/support/engine_fixture.h"

namespace {

using Palette = Centinelas::enumcolores;
engine::Color Colour(Palette c) {
  return Centinelas::palette(c);
}

// A bar object with every widget of its own.
barraUISkillModified* MakeBar(engine::Transform* parent, const char* name = "Bar") {
  // A null parent is allowed: the tests of a single bar pass one and get a bar outside any column.
  engine::GameObject* go = engine::GameObject::Create(name, parent, true);
  auto* bar = go->AddComponent<barraUISkillModified>();
  // The widgets hang below the bar and not beside it, so the direct children of a column are bars
  // alone. The child count in the rebuild test relies on that.
  auto text = [&](const char* n) {
    return engine::GameObject::Create(n, go->transform(), true)->AddComponent<engine::Text>();
  };
  auto image = [&](const char* n) {
    return engine::GameObject::Create(n, go->transform(), true)->AddComponent<engine::Image>();
  };
  bar->skill_name = text("Name");
  bar->skill_valor = text("Value");
  bar->skill_valor_actual = text("Actual");
  bar->icon_upper = image("Up");
  bar->icon_down = image("Down");
  bar->skill_box_plus = image("Plus");
  bar->skill_box_plus_front = image("Front");
  bar->skill_box_minus = image("Minus");
  return bar;
}

// Gives each test an empty column with a template bar and a hidden combat level bar. The test
// fills the panel's lists and flags and then calls CreateBars, which reads them; nothing is built
// before that. The skills come from the loaded card data, while the cards are made here so that
// their factors are known.
class SkillBarsTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_TRUE(LoadCartas::LoadAllCards());
    engine::GameObject* column = engine::GameObject::Create("Column");
    panel = column->AddComponent<PanelSkillModificadas>();
    panel->skill_template = MakeBar(column->transform(), "Template")->gameObject();
    panel->LevelCombatUI = MakeBar(column->transform(), "CombatLevel");
    // Hidden at first, so a test can tell whether CreateBars showed it.
    panel->LevelCombatUI->gameObject()->SetActive(false);
  }
  // A card whose first level changes skills by these factors and gives `combat` points.
  const DataCard* Card(std::vector<std::pair<int, float>> mods, int combat = 0) {
    auto card = std::make_unique<DataCard>();
    // Numbers from 9000 upwards by position, so that the cards of one test differ in id.
    card->id = 9000 + static_cast<int>(cards_.size());
    DataMejora level;
    level.NivelCombate = combat;
    for (auto [skill, factor] : mods) {
      DataModifySkill m;
      m.habilidadTomodify_id = skill;
      // Skill 0 stands for a modification that names no skill and gets a null pointer. The panel
      // has to cope with such entries.
      m.habilidadTomodify = skill ? Skill(skill) : nullptr;
      m.ValorToModify = factor;
      level.SkillModificadas.push_back(m);
    }
    card->nivelesMejora.push_back(level);
    // The fixture owns the card. When the vector grows it moves the unique_ptrs and not the cards,
    // so pointers returned earlier stay valid until the fixture is destroyed.
    cards_.push_back(std::move(card));
    return cards_.back().get();
  }
  static const DataHabilidad* Skill(int id) {
    // Iterates by reference, because the address of the element is returned and must point into
    // the loaded table, not to a copy. An unknown id gives null.
    for (const DataHabilidad& s : LoadCartas::myskills()->Habilidades)
      if (s.id == id) return &s;
    return nullptr;
  }
  // The skill bars in the order of the panel's list. The combat level bar is not among them.
  std::vector<barraUISkillModified*> Bars() const {
    std::vector<barraUISkillModified*> out;
    for (const auto& ref : panel->barrasSkillsobj)
      out.push_back(ref.get()->GetComponent<barraUISkillModified>());
    return out;
  }
  PanelSkillModificadas* panel = nullptr;

 private:
  std::vector<std::unique_ptr<DataCard>> cards_;
};

// The outer list holds cards, and each card is a list of skill id and factor pairs. A factor of 1
// means no change, so 1.1 is a raise of 10% and 0.9 a cut of 10%.
struct ColumnCase {
  const char* name;
  std::vector<std::vector<std::pair<int, float>>> cards;
  bool showAll;
  int bars;
  const char* value;  // the first bar's text
  float plus, minus;  // its fills
  Palette colour;     // its text colour
};

class SkillColumnTest : public SkillBarsTest, public ::testing::WithParamInterface<ColumnCase> {};

TEST_P(SkillColumnTest, EachSkillGetsOneBarWithItsSummedChange) {
  const ColumnCase& c = GetParam();
  panel->showAll = c.showAll;
  // The text for a skill without change. The case with showAll expects it in the first bar.
  panel->simboloencasocero = "-";
  std::vector<const DataCard*> list;
  for (const auto& mods : c.cards) list.push_back(Card(mods));
  panel->CardWithhabilidadesToShow = list;
  panel->CreateBars();
  const auto bars = Bars();
  // A fatal check, since the lines below index the first bar.
  ASSERT_EQ(static_cast<int>(bars.size()), c.bars);
  ASSERT_FALSE(bars.empty());
  EXPECT_EQ(bars[0]->skill_valor->text, c.value);
  EXPECT_NEAR(bars[0]->skill_box_plus->fillAmount(), c.plus, 1e-5);
  EXPECT_NEAR(bars[0]->skill_box_plus_front->fillAmount(), c.plus, 1e-5);
  EXPECT_NEAR(bars[0]->skill_box_minus->fillAmount(), c.minus, 1e-5);
  EXPECT_EQ(bars[0]->skill_valor->color, Colour(c.colour));
  // Bars stand 50 apart, each right after the template, which is hidden.
  for (size_t i = 0; i < bars.size(); ++i)
    EXPECT_FLOAT_EQ(bars[i]->transform()->localPosition().y, 50.0f * static_cast<float>(i));
  EXPECT_FALSE(panel->skill_template->activeSelf());
  // Each new bar is placed right after the template and pushes the earlier ones back, so the last
  // one made is the template's direct neighbour and the sibling order is the reverse of the list.
  EXPECT_EQ(bars.back()->transform()->GetSiblingIndex(),
            panel->skill_template->transform()->GetSiblingIndex() + 1);
}

// Two factors of 1.1 give 1.1 + 1.1 - 2 = 0.2, so "+20%"; multiplying them would give 21%. The
// entry with skill 0 gets no bar, which leaves skill 3 with 1.25 as the first. With showAll the
// first of eight bars belongs to the unchanged skill 1 and shows "-" in grey, although skill 2 is
// raised.
INSTANTIATE_TEST_SUITE_P(
    Cases, SkillColumnTest,
    ::testing::Values(
        ColumnCase{"TwoRaisesOfOneSkill",
                   {{{1, 1.1f}}, {{1, 1.1f}}},
                   false,
                   1,
                   "+20%",
                   0.2f,
                   0,
                   Palette::verde},
        ColumnCase{"AShorterReload", {{{2, 0.9f}}}, false, 1, "-10%", 0, 0.1f, Palette::rojo},
        ColumnCase{"AModificationWithoutSkill",
                   {{{0, 1.5f}, {3, 1.25f}}},
                   false,
                   1,
                   "+25%",
                   0.25f,
                   0,
                   Palette::verde},
        ColumnCase{"EverySkillWithShowAll", {{{2, 1.3f}}}, true, 8, "-", 0, 0, Palette::gris}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SkillBarsTest, ShowAllGivesTheChangedSkillItsValueAmongTheOthers) {
  panel->showAll = true;
  panel->CardWithhabilidadesToShow = std::vector<const DataCard*>{Card({{2, 1.3f}})};
  panel->CreateBars();
  // The second bar is skill 2, as the bars follow the order of the skill table; 1.3 - 1 gives
  // +30%.
  EXPECT_EQ(Bars()[1]->skill_valor->text, "+30%");
  // A second build replaces the bars.
  panel->CreateBars();
  // The children are counted after a frame, so the bars of the first build have to be gone by
  // then.
  Step();
  EXPECT_EQ(Bars().size(), 8u);
  // The template, the combat level bar and eight skill bars. Had the first build's bars stayed,
  // there would be 18.
  EXPECT_EQ(panel->gameObject()->transform()->childCount(), 2 + 8);
}

TEST_F(SkillBarsTest, AnAbsentListLeavesAnEmptyColumnAndTheTemplateAsItWas) {
  // The list to show was never assigned. CreateBars then stops before it hides the template or
  // shows the combat level bar, so the column looks the same as before the call.
  panel->CreateBars();
  EXPECT_TRUE(Bars().empty());
  EXPECT_TRUE(panel->skill_template->activeSelf());
  EXPECT_FALSE(panel->LevelCombatUI->gameObject()->activeSelf());
}

struct CombatCase {
  int points;
  const char* text;
  float plus, minus;
};

class CombatLevelBarTest : public SkillBarsTest,
                           public ::testing::WithParamInterface<CombatCase> {};

// The bar has no partial fill in these cases: 49 points leave it empty and 50 fill it, as
// whole-number division by 50 would give. A negative total fills the other side, and -60 does not
// go beyond 1.
TEST_P(CombatLevelBarTest, TheCombatLevelBarIsFullFromFiftyPointsEitherWay) {
  const CombatCase& c = GetParam();
  // A card with points and no skill changes, so the combat level is shown even when there are no
  // skill bars to build.
  panel->CardWithhabilidadesToShow = std::vector<const DataCard*>{Card({}, c.points)};
  panel->CreateBars();
  barraUISkillModified* level = panel->LevelCombatUI.get();
  EXPECT_TRUE(level->gameObject()->activeSelf());
  EXPECT_EQ(level->skill_valor->text, c.text);
  EXPECT_FLOAT_EQ(level->skill_box_plus->fillAmount(), c.plus);
  EXPECT_FLOAT_EQ(level->skill_box_minus->fillAmount(), c.minus);
}

// The pairs 49 and 50 pin the threshold. Zero is written with a plus sign, "+0".
INSTANTIATE_TEST_SUITE_P(Cases, CombatLevelBarTest,
                         ::testing::Values(CombatCase{49, "+49", 0, 0}, CombatCase{50, "+50", 1, 0},
                                           CombatCase{-49, "-49", 0, 0},
                                           CombatCase{-60, "-60", 0, 1},
                                           CombatCase{0, "+0", 0, 0}));

TEST_F(SkillBarsTest, AComparisonShowsTheTeamsChangeWithTheCardsShareAsABand) {
  barraUISkillModified* bar = MakeBar(nullptr);
  // The card's own change is 0.1 and the team's 0.3. The text and the long bar show the team's
  // 30%. The front bar covers 0.3 - 0.1 = 0.2, which leaves the last 0.1 visible as the card's
  // band. The second argument does not appear in the text.
  bar->UpdateBarCompare("SKILL_DAMAGE", "ignored", 0.1f, 0.3f);
  EXPECT_EQ(bar->skill_valor->text, "30%");
  EXPECT_EQ(bar->skill_valor->color, Colour(Palette::verde));
  EXPECT_TRUE(bar->icon_upper->gameObject()->activeSelf());
  EXPECT_FALSE(bar->icon_down->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(bar->icon_upper->color.a, 0.5f);
  EXPECT_FLOAT_EQ(bar->skill_box_plus->fillAmount(), 0.3f);
  EXPECT_NEAR(bar->skill_box_plus_front->fillAmount(), 0.2f, 1e-6);
  EXPECT_EQ(bar->skill_box_plus_front->color, Colour(Palette::azul_oscuro_casinegro));
  // A card that lowers the skill against a raised team.
  bar->UpdateBarCompare("SKILL_DAMAGE", "", -0.1f, 0.3f);
  EXPECT_TRUE(bar->icon_down->gameObject()->activeSelf());
  EXPECT_EQ(bar->skill_valor->color, Colour(Palette::rojo));
  EXPECT_NEAR(bar->skill_box_plus_front->fillAmount(), 0.2f, 1e-6);
  // No change of its own: no text and no arrow.
  bar->UpdateBarCompare("SKILL_DAMAGE", "", 0, -0.2f);
  EXPECT_EQ(bar->skill_valor->text, "");
  EXPECT_FALSE(bar->icon_upper->gameObject()->activeSelf());
  EXPECT_FALSE(bar->icon_down->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(bar->skill_box_plus->fillAmount(), 0);
}

TEST_F(SkillBarsTest, TheMissionFormEmptiesAtOneAndGivesAFlippedArrowTheOtherArrowsColour) {
  barraUISkillModified* bar = MakeBar(nullptr);
  // The arrows get two different colours so that a swapped colour can be told apart.
  bar->icon_upper->color = engine::Color::green();
  bar->icon_down->color = engine::Color::red();
  // At a factor of exactly 1 the text for the maximum is dropped and both arrows are hidden, while
  // the text for the current value is kept.
  bar->UpdateBarActualMax("SKILL_RELOAD", 1, "max", "now", true);
  EXPECT_EQ(bar->skill_valor->text, "");
  EXPECT_EQ(bar->skill_valor_actual->text, "now");
  EXPECT_FALSE(bar->icon_upper->gameObject()->activeSelf());
  EXPECT_FALSE(bar->icon_down->gameObject()->activeSelf());
  // With false as the last argument, a factor above 1 shows the down arrow. It takes the green of
  // the up arrow, so the direction is flipped but the colour still marks the raise.
  bar->UpdateBarGame("SKILL_RELOAD", 1.2f, "20%", false);
  EXPECT_EQ(bar->skill_valor->text, "20%");
  EXPECT_FALSE(bar->icon_upper->gameObject()->activeSelf());
  EXPECT_TRUE(bar->icon_down->gameObject()->activeSelf());
  EXPECT_EQ(bar->icon_down->color, engine::Color::green());
}

TEST_F(SkillBarsTest, TheTeamComparisonStartsFromEverySkill) {
  panel->ShowRelativeToGlobal = true;
  panel->CardWithhabilidadesGlobales = {Card({{1, 1.3f}})};
  panel->CardWithhabilidadesToShow = std::vector<const DataCard*>{Card({{1, 1.1f}})};
  panel->CreateBars();
  ASSERT_EQ(Bars().size(), 1u);
  // The team's totals hold an entry for all eight skills though its one card changes a single
  // skill. The bars still follow the card's own list, hence one bar.
  EXPECT_EQ(panel->skillmejoras_Acumulated_global.size(), 8u);
  // The team's 1.3 gives 30% on its own; the card's 10% is not added to it. The front bar is again
  // the difference, 0.3 - 0.1 = 0.2.
  EXPECT_EQ(Bars()[0]->skill_valor->text, "30%");
  EXPECT_NEAR(Bars()[0]->skill_box_plus_front->fillAmount(), 0.2f, 1e-5);
}

}  // namespace
