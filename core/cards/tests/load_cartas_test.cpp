// The card collection: its file, the save protocol, selections, team skills and combat level.

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "core/cards/load_cartas.h"
#include "core/saved_data.h"
#include "core/storage_utils.h"
#include "engine/core/runtime.h"
#include "engine/platform/device_clock.h"
#include "tests/support/engine_fixture.h"

namespace {

namespace fs = std::filesystem;
using coverline::testing::EngineTest;

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

// The small fixture tables: a team of five characters and weapons, two skill cards.
class CollectionTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    LoadCartas::SetTablesFolder("cards/small");
    ASSERT_TRUE(LoadCartas::LoadAllCards()) << LoadCartas::TablesError();
  }
  fs::path File(const char* name = LoadCartas::kFileName) const { return dataDir() / name; }
  void PutHandWritten() {
    fs::copy_file(fixturesDir() / "cards" / "miscartas_handwritten.dat", File());
  }
  static const DataCard* Card(int id) { return LoadCartas::GetCardById(id); }
  static std::vector<std::tuple<int, int, int>> Saved() {
    std::vector<std::tuple<int, int, int>> out;
    for (const auto& r : LoadCartas::allyourcards()) out.emplace_back(r.id, r.count, r.level);
    return out;
  }
  // Reads the collection again from disk.
  static int Reload() {
    LoadCartas::CleanPlayerCards();
    return LoadCartas::initializeCards();
  }
};

TEST_F(CollectionTest, HandWrittenFileLoads) {
  PutHandWritten();
  EXPECT_EQ(LoadCartas::initializeCards(), LoadCartas::kLoaded);
  EXPECT_TRUE(LoadCartas::TuscartasLoaded());
  using T = std::tuple<int, int, int>;
  EXPECT_EQ(Saved(),
            (std::vector<T>{{1, 9, 1}, {101, 1, 0}, {205, 12, 0}, {105, 3, 0}, {999, 2, 4}}));
  ASSERT_TRUE(LoadCartas::LastModificationDate());
  EXPECT_EQ(LoadCartas::LastModificationDate()->ToFileTimeUtc(), 133500000000000000);
  // Level fields: a skill card counts the copies its lower levels used; an owner card counts
  // all copies against the owner's need; a card the tables lack keeps its record.
  const auto& cards = LoadCartas::allyourcards();
  EXPECT_EQ(cards[0].datacard, Card(1));
  EXPECT_EQ(cards[0].num_cards_needed_thislevel, 4);
  EXPECT_EQ(cards[0].num_cards_actual_thislevel, 7);
  EXPECT_EQ(cards[2].num_cards_needed_thislevel, 10);
  EXPECT_EQ(cards[2].num_cards_actual_thislevel, 12);
  EXPECT_EQ(cards[4].datacard, nullptr);
  int money = 0;
  EXPECT_TRUE(LoadCartas::CheckCardsSuficientesToMejorar(Card(1), money));
  EXPECT_EQ(money, 300);
  EXPECT_TRUE(LoadCartas::isCharacterOrWeaponUnlocked(Card(205)));
  EXPECT_FALSE(LoadCartas::isCharacterOrWeaponUnlocked(Card(105)));
}

TEST_F(CollectionTest, RoundTripsExactly) {
  PutHandWritten();
  ASSERT_EQ(LoadCartas::initializeCards(), LoadCartas::kLoaded);
  LoadCartas::AddSpecificCard(Card(2), 3);
  LoadCartas::AddSpecificCard(Card(1), 1);
  auto before = Saved();
  auto date = LoadCartas::LastModificationDate();
  ASSERT_TRUE(LoadCartas::Save_TusCartas());
  std::string first = ReadAll(File());

  EXPECT_EQ(Reload(), LoadCartas::kLoaded);
  EXPECT_EQ(Saved(), before);
  EXPECT_EQ(LoadCartas::LastModificationDate()->ToFileTimeUtc(), date->ToFileTimeUtc());
  ASSERT_TRUE(LoadCartas::Save_TusCartas());
  EXPECT_EQ(ReadAll(File()), first);
  EXPECT_TRUE(fs::exists(File(LoadCartas::kBackupFileName)));
  EXPECT_FALSE(fs::exists(File(LoadCartas::kTempFileName)));
}

TEST_F(CollectionTest, SaveRaisesOnCardsSaved) {
  std::vector<bool> seen;
  LoadCartas::OnCardsSaved().AddListener([&](bool ok) { seen.push_back(ok); });
  EXPECT_EQ(LoadCartas::initializeCards(), LoadCartas::kNoFile);
  LoadCartas::AddSpecificCard(Card(1), 2);
  EXPECT_TRUE(LoadCartas::Save_TusCartas_local());
  EXPECT_EQ(seen, std::vector<bool>{true});
}

// A crash before any step of a save leaves a file that reads back whole: the old collection
// while the main file is not yet replaced, the new one after.
struct CrashCase {
  const char* step;
  bool newOnDisk;
};

class SaveCrashTest : public CollectionTest, public ::testing::WithParamInterface<CrashCase> {};

TEST_P(SaveCrashTest, LosesNothing) {
  const CrashCase& c = GetParam();
  ASSERT_EQ(LoadCartas::initializeCards(), LoadCartas::kNoFile);
  LoadCartas::AddSpecificCard(Card(1), 4);
  bool backupStep = std::string_view(c.step).starts_with("backup-");
  if (!backupStep) {
    ASSERT_TRUE(LoadCartas::Save_TusCartas());  // the old collection, with backup
  }
  auto oldDeck = Saved();
  LoadCartas::AddSpecificCard(Card(2), 5);
  LoadCartas::AddSpecificCard(Card(101), 1);
  auto newDeck = Saved();

  LoadCartas::SetSaveFaultForTesting([&](std::string_view step) { return step == c.step; });
  EXPECT_FALSE(LoadCartas::Save_TusCartas());
  LoadCartas::SetSaveFaultForTesting(nullptr);

  int rc = Reload();
  EXPECT_TRUE(rc == LoadCartas::kLoaded) << rc;
  EXPECT_EQ(Saved(), c.newOnDisk ? newDeck : (backupStep ? newDeck : oldDeck));
  // The next save completes and clears what the crash left.
  LoadCartas::SetDeck([&] {
    std::vector<CombinedDataCards> d;
    for (auto [id, count, level] : newDeck) d.push_back({id, nullptr, count, level, 0, 0});
    return d;
  }());
  ASSERT_TRUE(LoadCartas::Save_TusCartas());
  EXPECT_EQ(Reload(), LoadCartas::kLoaded);
  EXPECT_EQ(Saved(), newDeck);
}

INSTANTIATE_TEST_SUITE_P(Steps, SaveCrashTest,
                         ::testing::Values(CrashCase{"write-temp", false},
                                           CrashCase{"verify", false}, CrashCase{"replace", false},
                                           CrashCase{"backup-write-temp", true},
                                           CrashCase{"backup-replace", true}),
                         [](const auto& p) {
                           std::string s = p.param.step;
                           for (char& c : s)
                             if (c == '-') c = '_';
                           return s;
                         });

TEST_F(CollectionTest, DamagedMainFileFallsBackToTheBackup) {
  PutHandWritten();
  fs::copy_file(File(), File(LoadCartas::kBackupFileName));
  std::ofstream(File(), std::ios::trunc) << "<cartas><carta id=";
  EXPECT_EQ(LoadCartas::initializeCards(), LoadCartas::kLoaded);
  EXPECT_TRUE(LoadCartas::LoadedFromBackup());
  EXPECT_TRUE(LogContains("loaded the backup"));
  EXPECT_EQ(Saved().size(), 5u);
  // A good main file is read, not the backup.
  ASSERT_TRUE(LoadCartas::Save_TusCartas());
  EXPECT_EQ(Reload(), LoadCartas::kLoaded);
  EXPECT_FALSE(LoadCartas::LoadedFromBackup());
  EXPECT_EQ(Saved().size(), 5u);
}

// When the main file and its backup both fail, the backup's own code is the answer.
struct BothBad {
  const char* label;
  const char* main;
  const char* backup;
  int code;
  friend void PrintTo(const BothBad& b, std::ostream* os) { *os << b.label; }
};

class BothBadTest : public CollectionTest, public ::testing::WithParamInterface<BothBad> {};

TEST_P(BothBadTest, AnswersTheBackupsCode) {
  const BothBad& c = GetParam();
  std::ofstream(File(), std::ios::binary) << c.main;
  std::ofstream(File(LoadCartas::kBackupFileName), std::ios::binary) << c.backup;
  EXPECT_EQ(LoadCartas::initializeCards(), c.code);
  EXPECT_FALSE(LoadCartas::TuscartasLoaded());
  EXPECT_FALSE(LoadCartas::LoadedFromBackup());
  EXPECT_EQ(ReadAll(File()), c.main);
}

constexpr const char* kUnreadableText = "<cartas><carta id=";
constexpr const char* kCorruptText =
    "<cartas><carta id=\"1\" count=\"many\" level=\"0\"/></cartas>";

INSTANTIATE_TEST_SUITE_P(Files, BothBadTest,
                         ::testing::Values(BothBad{"UnreadableMainCorruptBackup", kUnreadableText,
                                                   kCorruptText, LoadCartas::kCorrupt},
                                           BothBad{"CorruptMainUnreadableBackup", kCorruptText,
                                                   kUnreadableText, LoadCartas::kUnreadable}),
                         [](const auto& p) { return std::string(p.param.label); });

// A collection file that cannot be read is never replaced by an empty collection.
struct DamagedFile {
  const char* label;
  const char* text;
  int code;
};

class DamagedFileTest : public CollectionTest, public ::testing::WithParamInterface<DamagedFile> {};

TEST_P(DamagedFileTest, IsNeverOverwritten) {
  const DamagedFile& c = GetParam();
  std::ofstream(File(), std::ios::binary) << c.text;
  EXPECT_EQ(LoadCartas::initializeCards(), c.code);
  EXPECT_FALSE(LoadCartas::TuscartasLoaded());
  EXPECT_TRUE(LogContains(LoadCartas::kFileName));
  LoadCartas::AddSpecificCard(Card(1), 3);
  EXPECT_TRUE(LoadCartas::allyourcards().empty());
  EXPECT_FALSE(LoadCartas::GetCombinedDataCard(Card(1)).has_value());
  EXPECT_FALSE(LoadCartas::Save_TusCartas());
  LoadCartas::CreateBackup();
  EXPECT_EQ(ReadAll(File()), c.text);
  EXPECT_FALSE(fs::exists(File(LoadCartas::kBackupFileName)));
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedFileTest,
    ::testing::Values(DamagedFile{"Empty", "", LoadCartas::kUnreadable},
                      DamagedFile{"Truncated", "<?xml version=\"1.0\"?><cartas><carta id=\"1\" co",
                                  LoadCartas::kUnreadable},
                      DamagedFile{"WrongRoot", "<datas><data id=\"gold\">5</data></datas>",
                                  LoadCartas::kUnreadable},
                      DamagedFile{"CountNotANumber",
                                  "<cartas><carta id=\"1\" count=\"many\" level=\"0\"/></cartas>",
                                  LoadCartas::kCorrupt},
                      DamagedFile{"NegativeLevel",
                                  "<cartas><carta id=\"1\" count=\"2\" level=\"-1\"/></cartas>",
                                  LoadCartas::kCorrupt},
                      DamagedFile{"NoId", "<cartas><carta count=\"2\" level=\"0\"/></cartas>",
                                  LoadCartas::kCorrupt},
                      DamagedFile{"BadTimestamp", "<cartas><timestamp>soon</timestamp></cartas>",
                                  LoadCartas::kCorrupt}),
    [](const auto& p) { return std::string(p.param.label); });

TEST_F(CollectionTest, QueriesWriteNothing) {
  PutHandWritten();
  ASSERT_EQ(LoadCartas::initializeCards(), LoadCartas::kLoaded);
  auto before = Saved();
  size_t keys = SavedData::datos().size();

  std::optional<CombinedDataCards> unowned = LoadCartas::GetCombinedDataCard(Card(2));
  ASSERT_TRUE(unowned);
  EXPECT_EQ(unowned->count, 0);
  EXPECT_EQ(unowned->level, 0);
  EXPECT_EQ(unowned->num_cards_needed_thislevel, 3);
  EXPECT_EQ(LoadCartas::LevelCard(Card(2)), 0);
  EXPECT_EQ(LoadCartas::FindOwnedCard(Card(2)), nullptr);
  LoadCartas::UpdateActualCharacterDatabyMode();
  LoadCartas::UpdateActualWeaponsDatabyMode();
  LoadCartas::Update_skillmejoras_Acumulated_global();
  (void)LoadCartas::ActualLevelCombat();
  (void)LoadCartas::numcardsAvailableToUpgrade();
  (void)LoadCartas::NCardsUpgradedPendingTime();

  EXPECT_EQ(Saved(), before);
  EXPECT_EQ(SavedData::datos().size(), keys);
  EXPECT_FALSE(SavedData::HasData("id_selectedweapon_submachine"));
}

// The reward screen's latches on one card, each asked twice as two refreshes would. The
// collection holds the card (unless `count` is negative) and, unless `alone`, card 2 as well.
enum class Answers { Never, Once, UntilMarked };  // false false, true false, true true

struct UnlockCase {
  const char* name;
  int card;  // a fixture card, or 0 for a rare card (a category the fixture tables lack)
  int count;
  int level;
  bool alone;
  bool shownBefore;  // "showunlock_<id>" set before
  Answers newCard;   // isNewCardUnlocked
  Answers newCharacterOrWeapon;
  bool shownAfter;
};

void PrintTo(const UnlockCase& c, std::ostream* os) {
  *os << c.name;
}

class UnlockTest : public CollectionTest, public ::testing::WithParamInterface<UnlockCase> {
 protected:
  template <class F>
  static Answers AskTwice(F ask) {
    bool first = ask(), second = ask();
    return first ? (second ? Answers::UntilMarked : Answers::Once) : Answers::Never;
  }
};

TEST_P(UnlockTest, AnswersTrueOncePerCard) {
  const UnlockCase& c = GetParam();
  DataCard rare;
  rare.id = 400;
  rare.categoria = DataCard::_categoria::carta_rara;
  const DataCard* card = c.card ? Card(c.card) : &rare;
  ASSERT_NE(card, nullptr);
  std::vector<CombinedDataCards> deck;
  if (c.count >= 0) deck.push_back({card->id, nullptr, c.count, c.level, 0, 0});
  if (!c.alone) deck.push_back({2, nullptr, 1, 0, 0, 0});
  LoadCartas::SetDeck(deck);
  std::string key = "showunlock_" + std::to_string(card->id);
  if (c.shownBefore) SavedData::SaveBool(key, true);

  EXPECT_EQ(AskTwice([&] { return LoadCartas::isNewCardUnlocked(card); }), c.newCard);
  EXPECT_EQ(AskTwice([&] { return LoadCartas::isNewCharacterOrWeaponUnlocked(card); }),
            c.newCharacterOrWeapon);
  EXPECT_EQ(SavedData::LoadBool(key, false), c.shownAfter);
}

constexpr Answers kNever = Answers::Never, kOnce = Answers::Once, kUntil = Answers::UntilMarked;
INSTANTIATE_TEST_SUITE_P(
    Cards, UnlockTest,
    ::testing::Values(
        // name, card, count, level, alone, shown before, new card, new owner, shown after
        UnlockCase{"SkillAtLevel0", 1, 1, 0, false, false, kOnce, kNever, true},
        UnlockCase{"SkillAtLevel0Alone", 1, 2, 0, true, false, kOnce, kNever, true},
        UnlockCase{"SkillAtLevel1", 1, 9, 1, false, false, kNever, kNever, false},
        UnlockCase{"SkillNotOwned", 1, -1, 0, false, false, kNever, kNever, false},
        UnlockCase{"NothingOwned", 1, -1, 0, true, false, kNever, kNever, false},
        UnlockCase{"SkillAlreadyShown", 1, 1, 0, false, true, kNever, kNever, true},
        UnlockCase{"Temporal", 301, 1, 0, false, false, kOnce, kNever, true},
        UnlockCase{"Rare", 0, 1, 0, false, false, kOnce, kNever, true},
        UnlockCase{"Other", 992, 1, 0, false, false, kNever, kNever, false},
        // The owner's numCardsToUnlock is 10 for cards 105 and 205, 0 for card 101.
        UnlockCase{"CharacterEnoughCopies", 105, 10, 0, false, false, kNever, kOnce, true},
        UnlockCase{"CharacterTooFewCopies", 105, 9, 0, false, false, kNever, kNever, false},
        UnlockCase{"CharacterNeedsNoneNotOwned", 101, -1, 0, false, false, kNever, kNever, false},
        UnlockCase{"CharacterNeedsNoneOwned", 101, 0, 0, false, false, kNever, kOnce, true},
        UnlockCase{"CharacterAlreadyShown", 105, 10, 0, false, true, kNever, kNever, true},
        UnlockCase{"CharacterAtLevel1", 105, 10, 1, false, false, kNever, kNever, false},
        // A weapon card leaves the key to SetCharacterOrWeaponUnlocked.
        UnlockCase{"WeaponEnoughCopies", 205, 12, 0, false, false, kNever, kUntil, false},
        UnlockCase{"WeaponTooFewCopies", 205, 3, 0, false, false, kNever, kNever, false},
        UnlockCase{"WeaponAlreadyShown", 205, 12, 0, false, true, kNever, kNever, true}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(CollectionTest, WeaponUnlockEndsWhenMarkedShown) {
  LoadCartas::SetDeck({{205, nullptr, 12, 0, 0, 0}});
  EXPECT_TRUE(LoadCartas::isNewCharacterOrWeaponUnlocked(Card(205)));
  EXPECT_TRUE(LoadCartas::isNewCharacterOrWeaponUnlocked(Card(205)));
  LoadCartas::SetCharacterOrWeaponUnlocked(Card(205));
  EXPECT_FALSE(LoadCartas::isNewCharacterOrWeaponUnlocked(Card(205)));
}

// The latch lives in the saved store: once answered, a saved and reloaded store (and collection)
// keeps answering false.
TEST_F(CollectionTest, UnlockLatchSurvivesASaveAndReload) {
  ASSERT_EQ(SavedData::LoadAllData(), SavedData::kNoData);
  ASSERT_EQ(LoadCartas::initializeCards(), LoadCartas::kNoFile);
  LoadCartas::AddSpecificCard(Card(1), 1);
  LoadCartas::AddSpecificCard(Card(2), 1);
  LoadCartas::AddSpecificCard(Card(105), 10);
  ASSERT_TRUE(LoadCartas::Save_TusCartas());
  EXPECT_TRUE(LoadCartas::isNewCardUnlocked(Card(1)));
  EXPECT_TRUE(LoadCartas::isNewCharacterOrWeaponUnlocked(Card(105)));
  SavedData::saveAllDataLocal();
  ASSERT_TRUE(SavedData::lastSaveSucceeded());

  SavedData::CleanPlayersData();
  ASSERT_EQ(SavedData::LoadAllData(), SavedData::kLoaded);
  ASSERT_EQ(Reload(), LoadCartas::kLoaded);
  EXPECT_FALSE(LoadCartas::isNewCardUnlocked(Card(1)));
  EXPECT_FALSE(LoadCartas::isNewCharacterOrWeaponUnlocked(Card(105)));
  EXPECT_TRUE(LoadCartas::isNewCardUnlocked(Card(2)));  // a card not yet shown still answers once
  EXPECT_FALSE(LoadCartas::isNewCardUnlocked(Card(2)));
}

// Stored selection ids outside 1 to 22, or naming nothing, give the mode's default.
struct SelectionCase {
  int stored;
  int expected;
};

class SelectionTest : public CollectionTest, public ::testing::WithParamInterface<SelectionCase> {};

TEST_P(SelectionTest, FallsBackToTheDefault) {
  const SelectionCase& c = GetParam();
  SavedData::SaveInt("id_selectedweapon_submachine", c.stored);
  SavedData::SaveInt("id_selectedplayer_submachine", c.stored);
  SavedData::SaveInt("id_selectedweapon_hacker", c.stored);
  LoadCartas::UpdateActualWeaponsDatabyMode();
  LoadCartas::UpdateActualCharacterDatabyMode();
  ASSERT_NE(LoadCartas::myselectWeapon_submachine, nullptr);
  EXPECT_EQ(LoadCartas::myselectWeapon_submachine->id, c.expected);
  EXPECT_EQ(LoadCartas::myselectCharacter_submachine->id, c.expected);
  // The hacker's default is 4; a valid stored id of another mode's weapon is kept as stored.
  EXPECT_EQ(LoadCartas::myselectWeapon_hacker->id, c.expected == 1 ? 4 : c.expected);
  EXPECT_EQ(LoadCartas::myselectWeapon_sniper->id, 2);
  EXPECT_EQ(LoadCartas::myselectWeapon_bazooka->id, 3);
  EXPECT_EQ(SavedData::LoadInt("id_selectedweapon_submachine", -100), c.stored);
}

INSTANTIATE_TEST_SUITE_P(Ids, SelectionTest,
                         ::testing::Values(SelectionCase{0, 1}, SelectionCase{-3, 1},
                                           SelectionCase{23, 1}, SelectionCase{1000, 1},
                                           SelectionCase{12, 1},  // in range, no such definition
                                           SelectionCase{5, 5}, SelectionCase{22, 1}),
                         [](const ::testing::TestParamInfo<SelectionCase>& i) {
                           const int v = i.param.stored;
                           return std::string(v < 0 ? "StoredMinus" : "Stored") +
                                  std::to_string(v < 0 ? -v : v);
                         });

TEST_F(CollectionTest, SetActualSavesByTheItemsMode) {
  LoadCartas::SetActualWeapon(LoadCartas::GetActualWeaponDatabyId(5));
  LoadCartas::SetActualCharacter(LoadCartas::GetActualCharacterDatabyId(3));
  EXPECT_EQ(SavedData::LoadInt("id_selectedweapon_submachine", 0), 5);
  EXPECT_EQ(SavedData::LoadInt("id_selectedplayer_bazooka", 0), 3);
  EXPECT_EQ(LoadCartas::SelectedWeapon(mode_player::submachinegun)->id, 5);
  EXPECT_EQ(LoadCartas::myselectCharacter_bazooka->id, 3);
}

// Team skills and combat level on the fixture team, by hand:
//   default team cards: 101 102 103 104 201 202 203 204 (level 0), 1 (level 1), 2 (unowned, 0)
//   combat level = 7 + 8 + 9 + 6 + 4 x 3 + 20 + 5 = 67
//   skill 1: 101 (1.1) + 201 (1.2) + card 1 at level 1 (1.1) = 3.4 over 3
//   skill 2: 102, 103, 104 (1.05 each) + card 2 at level 0 (1.0) = 4.15 over 4
// With character 5 and weapon 5 in the assault mode: 67 - 7 + 50 - 3 + 40 = 147;
//   skill 2 first (card 105): 4 x 1.05 + 1.0 = 5.2 over 5; skill 1: 1.1 over 1.
struct TeamCase {
  int assaultCharacter;
  int assaultWeapon;
  int combatLevel;
  std::vector<std::tuple<int, int, float>> skills;  // id, count, sum
  size_t teamSize;
};

class TeamTest : public CollectionTest, public ::testing::WithParamInterface<TeamCase> {};

TEST_P(TeamTest, MatchesHandComputedValues) {
  const TeamCase& c = GetParam();
  PutHandWritten();
  ASSERT_EQ(LoadCartas::initializeCards(), LoadCartas::kLoaded);
  if (c.assaultCharacter) SavedData::SaveInt("id_selectedplayer_submachine", c.assaultCharacter);
  if (c.assaultWeapon) SavedData::SaveInt("id_selectedweapon_submachine", c.assaultWeapon);
  LoadCartas::UpdateActualCharacterDatabyMode();
  LoadCartas::UpdateActualWeaponsDatabyMode();
  EXPECT_EQ(LoadCartas::habilidades_globales(), nullptr);
  LoadCartas::UpdateHabilidadesGlobales();
  ASSERT_NE(LoadCartas::habilidades_globales(), nullptr);
  EXPECT_EQ(LoadCartas::habilidades_globales()->size(), c.teamSize);
  LoadCartas::Update_skillmejoras_Acumulated_global();
  const auto& acc = LoadCartas::skillmejoras_Acumulated_global();
  ASSERT_EQ(acc.size(), c.skills.size());
  for (size_t i = 0; i < acc.size(); ++i) {
    auto [id, count, sum] = c.skills[i];
    EXPECT_EQ(acc[i].skill_id, id) << i;
    ASSERT_NE(acc[i].skill, nullptr);
    EXPECT_EQ(acc[i].skill->id, id);
    EXPECT_EQ(acc[i].counter_acumulated, count) << i;
    EXPECT_NEAR(acc[i].valortomodify_Acumulated, sum, 1e-5) << i;
  }
  EXPECT_EQ(LoadCartas::ActualLevelCombat(), c.combatLevel);
  EXPECT_EQ(LoadCartas::CalculateLevelCombat(LoadCartas::allyourcards(), SavedData::datos()),
            c.combatLevel);
}

INSTANTIATE_TEST_SUITE_P(Teams, TeamTest,
                         ::testing::Values(TeamCase{0, 0, 67, {{1, 3, 3.4f}, {2, 4, 4.15f}}, 10},
                                           TeamCase{5, 5, 147, {{2, 5, 5.2f}, {1, 1, 1.1f}}, 10}),
                         [](const ::testing::TestParamInfo<TeamCase>& i) {
                           const TeamCase& c = i.param;
                           if (!c.assaultCharacter && !c.assaultWeapon)
                             return std::string("StoredSelection");
                           return "AssaultCharacter" + std::to_string(c.assaultCharacter) +
                                  "Weapon" + std::to_string(c.assaultWeapon);
                         });

TEST_F(CollectionTest, CombatLevelOfAnotherStateUsesItsEntries) {
  std::vector<CombinedDataCards> deck = {{1, nullptr, 30, 2, 0, 0}, {2, nullptr, 3, 1, 0, 0}};
  std::vector<SavedDataTuple> entries = {{"id_selectedplayer_submachine", "int", "5"},
                                         {"id_selectedweapon_submachine", "int", "30"}};
  // 50 (105) + 8 + 9 + 6 + 4 x 3 (201..204, weapon 30 falls back to 1) + 35 + 12
  EXPECT_EQ(LoadCartas::CalculateLevelCombat(deck, entries), 50 + 8 + 9 + 6 + 12 + 35 + 12);
}

TEST_F(CollectionTest, TimedUpgradeRunsOnTheClock) {
  engine::DeviceClock::SetUtcNow(engine::DateTime(2024, 3, 1, 12, 0, 0, engine::DateTimeKind::Utc));
  ASSERT_EQ(LoadCartas::initializeCards(), LoadCartas::kNoFile);
  SavedData::SaveInt("fucards", 1);  // past the first quick upgrade
  LoadCartas::AddSpecificCard(Card(1), 6);
  LoadCartas::MejoraNivelCartaNow(Card(1), true, 0, 0);  // level 1
  ASSERT_EQ(LoadCartas::LevelCard(Card(1)), 1);
  LoadCartas::SetInitialUpgrade(Card(1), 300, 1000);
  EXPECT_EQ(LoadCartas::CheckCardPendingCompleteUpdate(), 1);
  int64_t left = 0;
  EXPECT_TRUE(LoadCartas::UpdateTimeCountdownOro(Card(1), left));
  EXPECT_EQ(left, 120);
  EXPECT_EQ(LoadCartas::NCardsUpgradedPendingTime(), 1);
  LoadCartas::MejoraNivelCartaNow(Card(1), false, 0, 0);  // still running: nothing
  EXPECT_EQ(LoadCartas::LevelCard(Card(1)), 1);
  engine::DeviceClock::Advance(121.0);
  LoadCartas::MejoraNivelCartaNow(Card(1), false, 0, 0);
  EXPECT_EQ(LoadCartas::LevelCard(Card(1)), 2);
  EXPECT_FALSE(SavedData::HasData("skill_isupgrade_1_1"));
  EXPECT_TRUE(LoadCartas::listCards_PendingCompleteUpdate().empty());
  // The last level is the top: nothing more to upgrade. Its need of 0 copies must not make a
  // maxed card count as upgradable, in the card's own check nor in the count of upgradable cards.
  LoadCartas::MejoraNivelCartaNow(Card(1), true, 0, 0);
  EXPECT_EQ(LoadCartas::LevelCard(Card(1)), 2);
  int money = -1;
  EXPECT_FALSE(LoadCartas::CheckCardsSuficientesToMejorar(Card(1), money));
  EXPECT_EQ(money, 0);
  EXPECT_EQ(LoadCartas::numcardsAvailableToUpgrade(), 0);
  EXPECT_EQ(Reload(), LoadCartas::kLoaded);  // the upgrades saved the collection
  EXPECT_EQ(LoadCartas::LevelCard(Card(1)), 2);
}

// A timed upgrade finished (its time out, or now for gold) reaches the saved store (the upgrade
// no longer waits, the gold spent) and the collection (the new level) one after the other: the
// game stopped between the two writes keeps the level it paid for at the next start, and a
// second start gives no second level.
class UpgradeStopTest : public CollectionTest, public ::testing::WithParamInterface<bool> {
 protected:
  // A new start of the game over the same files.
  void Restart() {
    RestartEngine();
    LoadCartas::SetTablesFolder("cards/small");
    ASSERT_TRUE(LoadCartas::LoadAllCards()) << LoadCartas::TablesError();
    ASSERT_EQ(LoadCartas::initializeCards(), LoadCartas::kLoaded);
  }
};

TEST_P(UpgradeStopTest, AFinishedUpgradeStoppedBeforeTheCollectionIsWrittenKeepsItsLevel) {
  const bool byGold = GetParam();
  engine::DeviceClock::SetUtcNow(engine::DateTime(2024, 3, 1, 12, 0, 0, engine::DateTimeKind::Utc));
  ASSERT_EQ(LoadCartas::initializeCards(), LoadCartas::kNoFile);
  SavedData::SaveInt("fucards", 1);
  LoadCartas::AddSpecificCard(Card(1), 6);
  LoadCartas::MejoraNivelCartaNow(Card(1), true, 0, 0);  // level 1, both files written
  ASSERT_EQ(LoadCartas::LevelCard(Card(1)), 1);
  LoadCartas::SetInitialUpgrade(Card(1), 300, 1000);
  if (!byGold) engine::DeviceClock::Advance(121.0);
  // Killed as the collection's new file was to replace the old one.
  LoadCartas::SetSaveFaultForTesting([](std::string_view step) { return step == "replace"; });
  LoadCartas::MejoraNivelCartaNow(Card(1), byGold, 0, 0);
  LoadCartas::SetSaveFaultForTesting(nullptr);
  ASSERT_EQ(LoadCartas::LevelCard(Card(1)), 2);

  Restart();
  EXPECT_EQ(LoadCartas::LevelCard(Card(1)), 2);
  EXPECT_FALSE(SavedData::VAR_GET_BOOL_CARD_WAITTOUPGRADE(1, 1));
  SavedData::saveAllDataLocal();
  Restart();
  EXPECT_EQ(LoadCartas::LevelCard(Card(1)), 2) << "the level is not given twice";
}

INSTANTIATE_TEST_SUITE_P(TimeOrGold, UpgradeStopTest, ::testing::Values(false, true),
                         [](const auto& p) { return std::string(p.param ? "ByGold" : "ByTime"); });

TEST_F(CollectionTest, PremiumHalvesAndBoostShortensTheUpgrade) {
  ASSERT_EQ(LoadCartas::initializeCards(), LoadCartas::kNoFile);
  SavedData::SaveInt("fucards", 1);
  LoadCartas::AddSpecificCard(Card(2), 3);
  CombinedDataCards rec = *LoadCartas::FindOwnedCard(Card(2));
  int64_t left = 0, original = 0;
  LoadCartas::UpdateTimeCountdownOro(rec, left, original);
  EXPECT_EQ(original, 30);
  LoadCartas::hooks().isPremiumSubscriptionActive = [] { return true; };
  LoadCartas::UpdateTimeCountdownOro(rec, left, original);
  EXPECT_EQ(original, 15);
  LoadCartas::hooks().isNoSkillsTimesBoostActive = [] { return true; };
  LoadCartas::UpdateTimeCountdownOro(rec, left, original);
  EXPECT_EQ(original, 1);
  SavedData::SaveInt("fucards", 0);
  LoadCartas::hooks() = {};
  LoadCartas::UpdateTimeCountdownOro(rec, left, original);
  EXPECT_EQ(original, 2);  // the first upgrade is quick
}

TEST_F(CollectionTest, MissionWeaponCopyNeverReachesTheDefinition) {
  const DataWeapon* w = LoadCartas::GetActualWeaponDatabyId(2);
  ASSERT_NE(w, nullptr);
  WeaponParameters mission = w->MissionParameters();
  mission._params.setClipSize(mission._params.ClipSize() * 3);
  mission._params.setCadency(0.01f);
  EXPECT_EQ(w->WeaponParameters._params.ClipSize(), 12);
  EXPECT_EQ(w->MissionParameters()._params.ClipSize(), 12);
  EXPECT_FLOAT_EQ(w->WeaponParameters._params.Damage(), 20);
}

// The card-to-missions index over a stand-in campaign (the mission definitions' own source is
// tested with the content's chapters beside them).
TEST_F(CollectionTest, CardMissionsIndexInvertsTheCampaign) {
  struct RestoreSource {
    LoadCartas::MissionRewardsSource previous;
    ~RestoreSource() { LoadCartas::SetMissionRewardsSource(std::move(previous)); }
  };
  int reads = 0;
  RestoreSource restore{LoadCartas::SetMissionRewardsSource([&reads] {
    ++reads;
    return std::vector<LoadCartas::MissionRewardCards>{
        {"m1", {1, 2, 1}}, {"m2", {2}}, {"m3", {}}, {"m4", {7, 2}}};
  })};
  using Missions = std::vector<std::string>;
  EXPECT_EQ(LoadCartas::GetListMissions_FromCard(2), (Missions{"m1", "m2", "m4"}));
  EXPECT_EQ(LoadCartas::GetListMissions_FromCard(1), Missions{"m1"});  // each mission once
  EXPECT_EQ(LoadCartas::GetListMissions_FromCard(7), Missions{"m4"});
  EXPECT_EQ(LoadCartas::GetListMissions_FromCard(3), std::nullopt);
  EXPECT_EQ(reads, 1);  // built once, on the first question
  LoadCartas::GetlistCardsMissions();
  EXPECT_EQ(reads, 2);  // an explicit build reads the campaign again

  LoadCartas::SetMissionRewardsSource(nullptr);
  EXPECT_EQ(LoadCartas::GetListMissions_FromCard(2), std::nullopt);
}

TEST_F(CollectionTest, RemoteLoadWithoutRemoteStoreFails) {
  EXPECT_FALSE(LoadCartas::CanUseCloud());
  EXPECT_FALSE(LoadCartas::ExistRemoteSaveGame());
  DataCardsLoadingResult r;
  // Without a remote store a synchronisation answers FAILED at once.
  r.sync =
      engine::Runtime::StartGlobalRoutine(StorageUtils::SynchronizeFileCoroutine("miscartas.dat"));
  ASSERT_TRUE(r.sync.finished());
  LoadCartas::FillRemoteDataRequest(r);
  EXPECT_EQ(r.rc, -2);
}

}  // namespace
