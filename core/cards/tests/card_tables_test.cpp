// The card definition tables: the game's own tables, and tables with faults.

#include <filesystem>
#include <fstream>
#include <set>

#include <gtest/gtest.h>

#include "core/cards/card_tables.h"
#include "engine/registry/load_context.h"
#include "engine/resources/resources.h"
#include "tests/support/engine_fixture.h"

namespace {

namespace fs = std::filesystem;
using coverline::testing::EngineTest;

// Checks CardTables::Load from two sides. The first tests load the game's own "Data" folder and
// check its content: which kinds of card occur, that links between cards, characters, weapons and
// perks lead back to where they started, and some values of one weapon. The later tests load
// broken or absent folders and expect an engine::LoadError whose text says where the fault is.
// Tests share no tables; each one loads its own.
class CardTablesTest : public EngineTest {};

TEST_F(CardTablesTest, GameTablesHoldEveryKindOfCardAndEveryMode) {
  // `t` owns the tables. The links compared below are raw pointers into them, so they are usable
  // only while `t` lives.
  std::unique_ptr<CardTables> t = CardTables::Load("Data");
  std::set<int> categories, rarities;
  for (const DataCard& c : t->cards.cards) {
    categories.insert(static_cast<int>(c.categoria));
    rarities.insert(static_cast<int>(c.rareza));
  }
  // Exact sets, not minimums: a new value in the game's tables fails here, and so does the loss of
  // the last card of a kind.
  EXPECT_EQ(categories, (std::set<int>{0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(rarities,
            (std::set<int>{0, 1, 2, 3, 4, 991, 992, 993, 9910, 9911, 9912, 9913, 9917}));
  int charsPerMode[4] = {}, weaponsPerMode[4] = {};
  for (const DataCharacter& c : t->characters.characterslist) {
    ++charsPerMode[static_cast<int>(c.tipoPlayer)];
    // ASSERT stops the test before the next line would dereference a null link.
    ASSERT_NE(c.CardLinkedToUnlock, nullptr) << c.id;
    // Compares addresses, so the card must point back to this very element. The loop has to bind
    // by reference; a copy would have another address and fail.
    EXPECT_EQ(c.CardLinkedToUnlock->character_owned, &c);
  }
  for (const DataWeapon& w : t->weapons.weaponslist) {
    ++weaponsPerMode[static_cast<int>(w.modeplayer)];
    // The same 1 to 22 range as LoadCartas::kMinSelectionId and kMaxSelectionId. A saved selection
    // outside it counts as the default, so such a weapon could not stay selected.
    EXPECT_GE(w.id, 1);
    EXPECT_LE(w.id, 22);
    ASSERT_NE(w.CardLinkedToUnlock, nullptr) << w.id;
    EXPECT_EQ(w.CardLinkedToUnlock->weapon_owned, &w);
    EXPECT_GT(w.WeaponParameters._params.Damage(), 0) << w.id;
  }
  for (int m = 0; m < 4; ++m) {
    EXPECT_GE(charsPerMode[m], 2) << m;
    EXPECT_GE(weaponsPerMode[m], 2) << m;
  }
  // The four default selections exist.
  for (int id = 1; id <= 4; ++id) {
    // One id per player mode serves both tables, as LoadCartas::DefaultSelectionId answers 1 to 4
    // for characters and weapons alike.
    EXPECT_NE(t->Character(id), nullptr);
    EXPECT_NE(t->Weapon(id), nullptr);
  }
  const DataCard* skill = t->Card(1);
  ASSERT_NE(skill, nullptr);
  // Index 1 is read next, so two levels must exist first.
  ASSERT_GE(skill->nivelesMejora.size(), 2u);
  ASSERT_FALSE(skill->nivelesMejora[1].SkillModificadas.empty());
  EXPECT_NE(skill->nivelesMejora[1].SkillModificadas[0].habilidadTomodify, nullptr);
  EXPECT_FALSE(t->equipo.habilidades_ataque.empty());
  EXPECT_FALSE(t->equipo.habilidades_defensa.empty());
  for (const DataPerk& p : t->perks.perkslist) {
    ASSERT_NE(p.card_linked, nullptr);
    EXPECT_EQ(p.card_linked->perkability, &p);
  }
}

TEST_F(CardTablesTest, WeaponPosesAndSoundsComeFromTheTable) {
  std::unique_ptr<CardTables> t = CardTables::Load("Data");
  const DataWeapon* w = t->Weapon(3);
  ASSERT_NE(w, nullptr);
  const DataWeapon::offsetbyCharacter* pose = w->OffsetFor(3);
  ASSERT_NE(pose, nullptr);
  // Compares accessor with field instead of a literal, so changing this value in the table does
  // not break the test.
  EXPECT_FLOAT_EQ(pose->menu_pos_y(), pose->menu_pos.y);
  EXPECT_FLOAT_EQ(pose->detailmenu_ros_y(), 220);
  // A character without a pose for this weapon gets null, not a fallback pose; callers must check.
  EXPECT_EQ(w->OffsetFor(2), nullptr);
  EXPECT_TRUE(w->WeaponParameters._projectilesParams.IsExplosive());
  EXPECT_EQ(w->WeaponParameters._params.Sounds.ShootSfxs().size(), 2u);
  EXPECT_FLOAT_EQ(w->WeaponParameters._params.Sounds.Volume, 1);
}

// Each case copies the small fixture tables, replaces one text and expects a load error naming
// the table, the record and the field.
struct BadTable {
  const char* label;
  const char* table;
  // Only the first occurrence in the file is replaced, so the text must first match at the
  // intended record.
  const char* from;
  const char* to;
  // Fragments that must all occur in the message, in whatever order.
  std::vector<std::string> expected;
};

class BadTablesTest : public EngineTest, public ::testing::WithParamInterface<BadTable> {};

TEST_P(BadTablesTest, FailsNamingTableRecordAndField) {
  const BadTable& c = GetParam();
  fs::path root = dataDir() / "tables";
  fs::create_directories(root / "bad");
  // copy_file throws when the target exists, so "bad" must not hold these tables yet.
  for (const auto& e : fs::directory_iterator(fixturesDir() / "cards" / "small"))
    fs::copy_file(e.path(), root / "bad" / e.path().filename());
  fs::path file = root / "bad" / (std::string(c.table) + ".json");
  std::ifstream in(file);
  std::string text((std::istreambuf_iterator<char>(in)), {});
  in.close();
  size_t at = text.find(c.from);
  ASSERT_NE(at, std::string::npos) << c.from;
  text.replace(at, std::string(c.from).size(), c.to);
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before Load reads it.
  std::ofstream(file, std::ios::trunc) << text;
  // Makes the folder name "bad" resolve, which is why expected messages start with "bad/".
  engine::Resources::AddRoot(root);

  try {
    CardTables::Load("bad");
    // Reached only when Load accepts the broken table. FAIL records the failure and returns; it
    // does not throw into the catch below.
    FAIL() << "loaded";
  } catch (const engine::LoadError& e) {
    std::string msg = e.what();
    for (const auto& part : c.expected) EXPECT_NE(msg.find(part), std::string::npos) << msg << "\nmissing: " << part;
  }
}

// Expected positions are zero-based and show the id after the edit. DuplicateCard turns id 102
// into 101, so the error is expected at "cards[3, id 101]" and must also name the earlier holder,
// "cards[2]". The labels become test names, so they must be unique and hold only letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(
    Faults, BadTablesTest,
    ::testing::Values(
        BadTable{"DanglingCharacter", "card_list", "\"character_owned\": 3", "\"character_owned\": 33",
                 {"bad/card_list.json", "cards[4, id 103]", "character_owned", "no character with id 33",
                  "bad/character_list.json"}},
        BadTable{"DanglingSkill", "card_list", "\"habilidadTomodify\": 2", "\"habilidadTomodify\": 7",
                 {"bad/card_list.json", "cards[1, id 2]", "nivelesMejora[0].SkillModificadas[0].habilidadTomodify",
                  "no skill with id 7"}},
        BadTable{"DanglingPerk", "character_list", "\"perkability_available\": [\n    1", "\"perkability_available\": [\n    4",
                 {"bad/character_list.json", "characterslist[0, id 1]", "perkability_available[0]", "no perk with id 4"}},
        BadTable{"DanglingTeamCard", "equipo", "\"habilidades_defensa\": [\n  2", "\"habilidades_defensa\": [\n  77",
                 {"bad/equipo.json", "habilidades_defensa[0]", "no card with id 77"}},
        BadTable{"DuplicateCard", "card_list", "\"id\": 102", "\"id\": 101",
                 {"bad/card_list.json", "cards[3, id 101]", ".id", "duplicate id 101", "cards[2]"}},
        BadTable{"DuplicateSkill", "skill_list", "\"id\": 2", "\"id\": 1",
                 {"bad/skill_list.json", "Habilidades[1, id 1]", "duplicate id 1"}},
        BadTable{"WrongTypeNumber", "card_list", "\"NivelCombate\": 35", "\"NivelCombate\": \"35\"",
                 {"bad/card_list.json", "cards[0, id 1]", "nivelesMejora[2].NivelCombate", "expected a whole number"}},
        BadTable{"WrongTypeRarity", "card_list", "\"rareza\": \"gris\"", "\"rareza\": \"violet\"",
                 {"bad/card_list.json", "cards[1, id 2]", "rareza", "unknown value 'violet'"}},
        BadTable{"RarityOutOfList", "card_list", "\"rareza\": \"gris\"", "\"rareza\": 7",
                 {"bad/card_list.json", "cards[1, id 2]", "rareza", "unknown rarity 7"}},
        BadTable{"WrongTypeFlag", "weapons_list", "\"numCardsToUnlock\": 0", "\"numCardsToUnlock\": false",
                 {"bad/weapons_list.json", "weaponslist[0, id 1]", "numCardsToUnlock"}},
        BadTable{"UnknownField", "perks_list", "\"name\": \"PERK\"", "\"nmae\": \"PERK\"",
                 {"bad/perks_list.json", "perkslist[0, id 1]", "nmae", "unknown field"}},
        BadTable{"WeaponIdOutOfRange", "weapons_list", "\"id\": 5", "\"id\": 23",
                 {"bad/weapons_list.json", "weaponslist[4, id 23]", "id", "from 1 to 22"}},
        BadTable{"UnknownMode", "character_list", "\"tipoPlayer\": \"hacker\"", "\"tipoPlayer\": 9",
                 {"bad/character_list.json", "characterslist[3, id 4]", "tipoPlayer", "unknown player mode 9"}},
        BadTable{"WrongFormat", "skill_list", "skill_list/1", "skill_list/2",
                 {"bad/skill_list.json", "\"format\": \"skill_list/1\""}},
        BadTable{"NotJson", "perks_list", "{", "{{", {"bad/perks_list.json", "not JSON"}}),
    [](const auto& p) { return std::string(p.param.label); });

TEST_F(CardTablesTest, MissingTableIsNamed) {
  try {
    CardTables::Load("nowhere");
    FAIL() << "loaded";
  } catch (const engine::LoadError& e) {
    // Every table is absent here, yet the message must name skill_list.json. Reporting another
    // missing table first would fail this test.
    EXPECT_NE(std::string(e.what()).find("nowhere/skill_list.json: table not found"), std::string::npos)
        << e.what();
  }
}

}  // namespace
