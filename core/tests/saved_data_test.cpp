// The saved key-value store: file format, typed access, the checked write protocol, backups, the
// load results of damaged files and of values that do not read, and the reasons of failed saves.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/saved_data.h"
#include "core/saved_key.h"
#include "core/storage_utils.h"
#include "engine/core/runtime.h"
#include "engine/platform/device_clock.h"
#include "tests/support/engine_fixture.h"

namespace {

namespace fs = std::filesystem;

// The helpers go to the files in the data folder directly, past SavedData, so tests can plant
// damaged files and see what a save really left on disk. Load and save themselves are static, so
// the state under test is shared by the whole process.
class SavedDataTest : public coverline::testing::EngineTest {
 protected:
  fs::path File(const char* name) const { return dataDir() / name; }
  // A missing file reads as an empty string. Where that difference matters, tests ask fs::exists.
  std::string Read(const char* name) const {
    std::ifstream in(File(name), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  // The stream closes at the end of the function, so the text is on disk when the caller goes on
  // to load it. An existing file is replaced as a whole.
  void Write(const char* name, const std::string& text) const {
    std::ofstream out(File(name), std::ios::binary);
    out << text;
  }
  // A fixture that can't be opened gives an empty text. Written as the save file it loads as
  // corrupt, so the test stops at its first ASSERT instead of going on with no entries.
  std::string Fixture(const char* name) const {
    std::ifstream in(fixturesDir() / "core" / name, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  // Forgets the in-memory store, as a restart of the game would.
  static int Restart() {
    // The fault hook is taken away first, since it may refer to a local of the test and would
    // otherwise still act on saves made after the restart. Reset then drops the entries without
    // saving them, so what loads next comes from disk alone.
    SavedData::SetSaveFaultForTesting(nullptr);
    SavedData::Reset();
    return SavedData::LoadAllData();
  }
};

TEST_F(SavedDataTest, HandWrittenFileLoadsEveryType) {
  Write(SavedData::kFileName, Fixture("misdatos_all_types.dat"));
  ASSERT_EQ(SavedData::LoadAllData(), SavedData::kLoaded);
  EXPECT_EQ(SavedData::LoadString("nickname"), "Tom & Jerry <3");
  EXPECT_EQ(SavedData::LoadInt("monedas", 0), 12500);
  // The value is a file time, the count of 100-nanosecond steps since 1601, which needs 64 bits
  // and would not fit the int getter.
  EXPECT_EQ(SavedData::LoadLong("energylastup", 0), 133500000000000000LL);
  EXPECT_FLOAT_EQ(SavedData::LoadFloat("sensitivity", 0), 1.25f);
  EXPECT_TRUE(SavedData::LoadBool("music", false));
  // The default passed is the opposite of the stored value in both bool checks, so a getter that
  // fell back to its default would be noticed.
  EXPECT_FALSE(SavedData::LoadBool("soundfx", true));
  EXPECT_EQ(SavedData::LoadString("chino"), "无法读取");
  // An entry with an empty text is present, not missing, so the default "x" must not be used. The
  // same goes for the blank one, whose single space must survive the parsing.
  EXPECT_EQ(SavedData::LoadString("empty", "x"), "");
  EXPECT_EQ(SavedData::LoadString("blank", "x"), " ");
  EXPECT_TRUE(SavedData::HasData("timestamp"));
  EXPECT_FALSE(SavedData::HasData("missing"));
  EXPECT_EQ(SavedData::LoadInt("missing", 7), 7);
  ASSERT_TRUE(SavedData::GetCurrentSaveDate().has_value());
  EXPECT_EQ(SavedData::GetCurrentSaveDate()->ToFileTimeUtc(), 133500000000000000LL);
}

TEST_F(SavedDataTest, FirstAccessLoadsTheFile) {
  Write(SavedData::kFileName, Fixture("misdatos_all_types.dat"));
  // Nothing has called LoadAllData here: a getter on a store that is not loaded reads the file by
  // itself before it answers.
  EXPECT_EQ(SavedData::LoadInt("monedas", 0), 12500);
  EXPECT_TRUE(SavedData::isLoaded());
}

TEST_F(SavedDataTest, SaveRoundTripsEveryEntryExactly) {
  ASSERT_EQ(SavedData::LoadAllData(), SavedData::kNoData);
  SavedData::SaveString("nickname", "<Zoë & \"Li\">'");
  SavedData::SaveString("zh", "设备空间已满");
  // XML parsers may turn "\r\n" into "\n" when they read text, so the carriage return has to be
  // written in a form that survives parsing.
  SavedData::SaveString("lines", "a\nb\r\nc\t ");
  SavedData::SaveString("spaces", "  ");
  SavedData::SaveString("key with <odd> & \"chars\"", "v");
  SavedData::SaveString("tab\tkey", "bell\x07 > end");  // control characters as references
  SavedData::SaveInt("monedas", -2147483647 - 1);
  SavedData::SaveLong("big", 9223372036854775807LL);
  SavedData::SaveFloat("f", 1.23456f);
  SavedData::SaveFloat("neg", -0.0005f);
  SavedData::SaveBool("b", true);
  SavedData::saveAllDataLocal();
  ASSERT_TRUE(SavedData::lastSaveSucceeded());
  // The copy is taken after the save because the save adds the timestamp entry. Taken earlier, it
  // would lack that entry and the comparison after the restart would fail.
  std::vector<SavedDataTuple> before = SavedData::CopyCurrentData();

  ASSERT_EQ(Restart(), SavedData::kLoaded);
  EXPECT_EQ(SavedData::CopyCurrentData(), before);
  EXPECT_EQ(SavedData::LoadString("nickname"), "<Zoë & \"Li\">'");
  EXPECT_EQ(SavedData::LoadString("zh"), "设备空间已满");
  EXPECT_EQ(SavedData::LoadString("lines"), "a\nb\r\nc\t ");
  EXPECT_EQ(SavedData::LoadString("spaces"), "  ");
  EXPECT_EQ(SavedData::LoadString("key with <odd> & \"chars\""), "v");
  EXPECT_EQ(SavedData::LoadString("tab\tkey"), "bell\x07 > end");
  EXPECT_EQ(SavedData::LoadInt("monedas"), -2147483647 - 1);
  EXPECT_EQ(SavedData::LoadLong("big"), 9223372036854775807LL);
  // Floats are kept with three decimals.
  EXPECT_EQ(SavedData::LoadString("f"), "1.235");
  EXPECT_FLOAT_EQ(SavedData::LoadFloat("f"), 1.235f);
  // The value -0.0005 rounds to -0.001 and keeps its sign. What is lost to the three decimals is
  // lost for good: 1.23456 is 1.235 after the restart.
  EXPECT_EQ(SavedData::LoadString("neg"), "-0.001");
  EXPECT_TRUE(SavedData::LoadBool("b"));
}

TEST_F(SavedDataTest, FileFormatIsTheSharedOne) {
  SavedData::LoadAllData();
  SavedData::SaveInt("monedas", 5);
  SavedData::SaveBool("music", false);
  SavedData::saveAllDataLocal();
  std::string text = Read(SavedData::kFileName);
  EXPECT_NE(text.find("<datas>"), std::string::npos);
  // The exact spelling counts here, with the order of the attributes and the capital in False,
  // since files already written in this form must go on loading.
  EXPECT_NE(text.find("<data id=\"monedas\" type=\"int\">5</data>"), std::string::npos);
  EXPECT_NE(text.find("<data id=\"music\" type=\"bool\">False</data>"), std::string::npos);
  EXPECT_NE(text.find("<data id=\"timestamp\" type=\"long\">"), std::string::npos);
}

TEST_F(SavedDataTest, TimestampAndEventOnEverySave) {
  SavedData::LoadAllData();
  std::vector<bool> results;
  SavedData::OnProgressSaved().AddListener([&](bool ok) { results.push_back(ok); });
  // The clock is set before the save so that the stamp is a known time and can be compared
  // exactly.
  engine::DeviceClock::SetUtcNow(engine::DateTime(2026, 3, 4, 5, 6, 7, engine::DateTimeKind::Utc));
  SavedData::saveAllDataLocal();
  // The listener gets one call for one save, with true for a save that reached the file.
  ASSERT_EQ(results, std::vector<bool>{true});
  EXPECT_EQ(SavedData::LoadLong("timestamp"),
            engine::DateTime(2026, 3, 4, 5, 6, 7, engine::DateTimeKind::Utc).ToFileTimeUtc());
  EXPECT_EQ(SavedData::saveCounter(), 1);
}

TEST_F(SavedDataTest, UnreadableTextKeepsItsTextAndReadsAsTheDefault) {
  Write(SavedData::kFileName,
        "<datas><data id=\"n\" type=\"int\">12abc</data><data id=\"f\" type=\"float\">1,5</data>"
        "<data id=\"b\" type=\"bool\">yes</data><data id=\"l\" type=\"long\"></data></datas>");
  ASSERT_EQ(SavedData::LoadAllData(), SavedData::kLoaded);
  // The default 42 comes back, not the 12 at the front of the text: a number must take up the
  // whole text to count. In the same way "1,5" is no float, and an empty text is no long.
  EXPECT_EQ(SavedData::LoadInt("n", 42), 42);
  EXPECT_FLOAT_EQ(SavedData::LoadFloat("f", 2.5f), 2.5f);
  EXPECT_TRUE(SavedData::LoadBool("b", true));
  EXPECT_EQ(SavedData::LoadLong("l", -3), -3);
  // The getters leave the entry alone, so a save writes the unreadable text back as it was and the
  // default never replaces what the file held.
  SavedData::saveAllDataLocal();
  ASSERT_EQ(Restart(), SavedData::kLoaded);
  EXPECT_EQ(SavedData::LoadString("n"), "12abc");
  EXPECT_EQ(SavedData::LoadString("f"), "1,5");
  EXPECT_EQ(SavedData::LoadString("b"), "yes");
}

TEST_F(SavedDataTest, AStoredDateThatIsNoDateCountsAsMissingAndStaysInTheStore) {
  using engine::DateTime;
  const int64_t lastUsable = 2618911007999999999;  // the end of 9899
  const int64_t fallback = DateTime(2026, 5, 1, 0, 0, 0, engine::DateTimeKind::Utc).ToFileTimeUtc();
  // The table walks across the limits: -1 is before the first file time, 0 is the first valid one,
  // and 2618911007999999999 and the next number lie on the two sides of the upper limit. A missing
  // entry gives no date and no warning, but a stored one out of range gives a warning.
  struct Case {
    const char* stored;  // nullptr: no entry
    std::optional<int64_t> date;
    bool logged;
  };
  const Case cases[] = {{nullptr, std::nullopt, false},
                        {"-1", std::nullopt, true},
                        {"0", 0, false},
                        {"133500000000000000", 133500000000000000LL, false},
                        {"2618911007999999999", lastUsable, false},
                        // Dates past 9899 would carry the game's arithmetic out of range.
                        {"2618911008000000000", std::nullopt, true},
                        {"2650467743999999999", std::nullopt, true},  // the largest date
                        {"2650467744000000000", std::nullopt, true},
                        {"9223372036854775807", std::nullopt, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored ? c.stored : "no entry");
    // The store outlives a turn of the loop, so it is reset before the next file is written and
    // read.
    SavedData::Reset();
    ClearLog();
    std::string file = "<datas>";
    if (c.stored) file += std::string("<data id=\"day\" type=\"long\">") + c.stored + "</data>";
    Write(SavedData::kFileName, file + "</datas>");
    ASSERT_EQ(SavedData::LoadAllData(), SavedData::kLoaded);
    const std::optional<DateTime> date = SavedData::LoadFileTimeUtc("day");
    // This has to stop the test on a mismatch, because the next line reads c.date, which must not
    // happen when it holds nothing.
    ASSERT_EQ(date.has_value(), c.date.has_value());
    if (date) EXPECT_EQ(date->ToFileTimeUtc(), *c.date);
    const int64_t expected = c.date.value_or(fallback);
    // The overload with a fallback must agree with the optional one: for "-1" it answers the
    // fallback date, for "0" the stored date itself and not the fallback.
    EXPECT_EQ(SavedData::LoadFileTimeUtc("day", fallback), DateTime::FromFileTimeUtc(expected));
    EXPECT_EQ(SavedData::LoadFileTime("day", fallback).ticks,
              DateTime::FromFileTime(expected).ticks);
    EXPECT_EQ(LogContains("\"day\" holds", engine::LogLevel::Warning), c.logged);
    if (c.stored) EXPECT_EQ(SavedData::LoadString("day"), c.stored) << "the entry is kept";
  }
}

TEST_F(SavedDataTest, EntriesShowTheirTypeNamesAndKeepOnesTheGameDoesNotWrite) {
  Write(SavedData::kFileName,
        "<datas><data id=\"n\" type=\"int\">1</data><data id=\"d\" type=\"double\">2.5</data>"
        "<data id=\"u\">x</data></datas>");
  ASSERT_EQ(SavedData::LoadAllData(), SavedData::kLoaded);
  const std::vector<SavedDataTuple>& e = SavedData::datos();
  ASSERT_EQ(e.size(), 3u);
  EXPECT_EQ(e[0].tipo, "int");
  EXPECT_EQ(e[1].tipo, "double");
  // An entry without a type attribute gets an empty type name instead of being refused, and is
  // written again below without the attribute.
  EXPECT_TRUE(e[2].tipo.empty());
  SavedData::SaveString("n", "now text");
  // Saving a string over an int changes the type of the entry in its place, still at index 0.
  EXPECT_EQ(std::string(SavedData::datos()[0].tipo), "string");
  SavedData::saveAllDataLocal();
  std::string text = Read(SavedData::kFileName);
  EXPECT_NE(text.find("<data id=\"d\" type=\"double\">2.5</data>"), std::string::npos);
  EXPECT_NE(text.find("<data id=\"u\">x</data>"), std::string::npos);
  ASSERT_EQ(Restart(), SavedData::kLoaded);
  // A type the game has no getter for must survive the full way through parsing, saving and
  // parsing again under its own name.
  EXPECT_EQ(SavedData::datos()[1].tipo, SavedDataType("double"));
}

TEST_F(SavedDataTest, RemoveAndOverwrite) {
  SavedData::LoadAllData();
  SavedData::SaveInt("a", 1);
  SavedData::SaveString("a", "text");
  EXPECT_EQ(SavedData::LoadString("a"), "text");
  // Saving the same key under another type replaces the entry, so the count stays at 1. There is
  // no timestamp in the count because nothing has been saved to disk yet.
  EXPECT_EQ(SavedData::CopyCurrentData().size(), 1u);
  SavedData::SaveInt("b", 2);
  SavedData::RemoveData("a");
  EXPECT_FALSE(SavedData::HasData("a"));
  EXPECT_EQ(SavedData::LoadInt("b"), 2);
  // Removing an absent key is allowed and changes nothing.
  SavedData::RemoveData("never there");
  EXPECT_EQ(SavedData::CopyCurrentData().size(), 1u);
}

// Damaged main files: each gives its result, nothing on disk is lost, and no later save
// overwrites the file or its backup.
struct Damaged {
  const char* name;
  // A std::string, not a char pointer, because the binary case contains a zero byte that would end
  // a C string.
  std::string text;
  // GoogleTest finds this by argument lookup and prints the short name in its messages instead of
  // the damaged text, which may hold unprintable bytes.
  friend void PrintTo(const Damaged& d, std::ostream* os) { *os << d.name; }
};

class SavedDataDamagedTest : public SavedDataTest, public ::testing::WithParamInterface<Damaged> {};

TEST_P(SavedDataDamagedTest, GivesCorruptAndLosesNothing) {
  const std::string text = GetParam().text;
  Write(SavedData::kFileName, text);
  EXPECT_EQ(SavedData::LoadAllData(), SavedData::kCorrupt);
  // Corrupt data leaves the store unloaded, unlike a missing file, which starts a new game. That
  // difference is what makes the changes and saves below have no effect on disk.
  EXPECT_FALSE(SavedData::isLoaded());
  EXPECT_TRUE(LogContains(SavedData::kFileName, engine::LogLevel::Error));
  SavedData::SaveInt("monedas", 1);
  SavedData::saveAllDataLocal();
  SavedData::CreateBackup();
  EXPECT_EQ(Read(SavedData::kFileName), text);
  // The refused save must stop before the protocol starts, so not even a temporary file is left.
  EXPECT_FALSE(fs::exists(File(SavedData::kTempFileName)));
}

TEST_P(SavedDataDamagedTest, GoodBackupIsLoadedAndReported) {
  Write(SavedData::kBackupFileName, "<datas><data id=\"monedas\" type=\"int\">77</data></datas>");
  Write(SavedData::kFileName, GetParam().text);
  EXPECT_EQ(SavedData::LoadAllData(), SavedData::kLoaded);
  // The result is kLoaded in both cases, so a caller that wants to know where the data came from
  // has to ask LoadedFromBackup.
  EXPECT_TRUE(SavedData::LoadedFromBackup());
  EXPECT_TRUE(LogContains("loaded the backup", engine::LogLevel::Warning));
  EXPECT_EQ(SavedData::LoadInt("monedas"), 77);
  // The next save mends the main file, and the next load reads it.
  SavedData::saveAllDataLocal();
  EXPECT_EQ(Restart(), SavedData::kLoaded);
  EXPECT_FALSE(SavedData::LoadedFromBackup());
  EXPECT_EQ(SavedData::LoadInt("monedas"), 77);
}

TEST_P(SavedDataDamagedTest, DamagedBackupToo) {
  Write(SavedData::kBackupFileName, GetParam().text);
  Write(SavedData::kFileName, GetParam().text);
  EXPECT_EQ(SavedData::LoadAllData(), SavedData::kCorrupt);
  EXPECT_FALSE(SavedData::LoadedFromBackup());
  // With both copies damaged the store is not loaded, and the save must not touch the backup
  // either: its text may still be of use.
  SavedData::saveAllDataLocal();
  EXPECT_EQ(Read(SavedData::kBackupFileName), GetParam().text);
}

// The cases range from no content to well-formed XML that is no store, such as another root
// element or an entry without an id. The binary case passes its length of 4, since the text would
// otherwise end at the zero byte in front.
INSTANTIATE_TEST_SUITE_P(
    Files, SavedDataDamagedTest,
    ::testing::Values(
        Damaged{"Empty", ""}, Damaged{"BlankLines", "\n\n"},
        Damaged{"Truncated",
                "<?xml version=\"1.0\"?>\n<datas>\n  <data id=\"monedas\" type=\"int\">12"},
        Damaged{"NotXml", "{\"monedas\": 5}"}, Damaged{"Binary", std::string("\0\x01\xff\xfe", 4)},
        Damaged{"OtherRoot", "<cartas><carta id=\"1\" count=\"2\" level=\"0\"/></cartas>"},
        Damaged{"EntryWithoutId", "<datas><data type=\"int\">5</data></datas>"}),
    [](const ::testing::TestParamInfo<Damaged>& i) { return std::string(i.param.name); });

// A value that does not read as its type: the file is named with the key, the backup's value
// is loaded instead of the default the getter would answer, and the next save writes it back to
// both files.
struct BadValue {
  const char* name;
  const char* type;
  const char* bad;
  const char* good;
  friend void PrintTo(const BadValue& b, std::ostream* os) { *os << b.name; }
};

class SavedDataBadValueTest : public SavedDataTest, public ::testing::WithParamInterface<BadValue> {
 protected:
  // The int entry next to the tested one is readable in both files, so the value of "v" alone
  // decides which copy is taken. The value is inserted as it is, so it must not need escaping.
  static std::string Store(const BadValue& b, const char* value) {
    return std::string("<datas><data id=\"monedas\" type=\"int\">12</data><data id=\"v\" type=\"") +
           b.type + "\">" + value + "</data></datas>";
  }
};

TEST_P(SavedDataBadValueTest, KeepsTheBackupsValue) {
  const BadValue& b = GetParam();
  Write(SavedData::kBackupFileName, Store(b, b.good));
  Write(SavedData::kFileName, Store(b, b.bad));
  ASSERT_EQ(SavedData::LoadAllData(), SavedData::kLoaded);
  EXPECT_TRUE(SavedData::LoadedFromBackup());
  // The message must give the full path along with the key, so that the log tells which of the two
  // files holds the bad value.
  EXPECT_TRUE(LogContains(File(SavedData::kFileName).string() + ": the value of \"v\"",
                          engine::LogLevel::Error));
  EXPECT_EQ(SavedData::LoadString("v"), b.good);
  SavedData::saveAllDataLocal();
  ASSERT_TRUE(SavedData::lastSaveSucceeded());
  const std::string kept = std::string(">") + b.good + "</data>";
  EXPECT_NE(Read(SavedData::kFileName).find(kept), std::string::npos);
  // This is the first save of the run, so it writes the backup as well as the main file, and the
  // good text must be found in both.
  EXPECT_NE(Read(SavedData::kBackupFileName).find(kept), std::string::npos);
}

// The limits are tried just past their ends where that is possible: 2147483648 is one more than
// the largest int. A float ends near 3.4e38, so 1e39 is too large both in exponent form and
// written out with forty digits.
INSTANTIATE_TEST_SUITE_P(
    Values, SavedDataBadValueTest,
    ::testing::Values(BadValue{"IntText", "int", "abc", "3"},
                      BadValue{"IntTooLarge", "int", "99999999999999999999", "3"},
                      BadValue{"IntBeyond32Bits", "int", "2147483648", "3"},
                      BadValue{"LongWithTrailingText", "long", "133500000000000000x",
                               "133500000000000000"},
                      BadValue{"LongBeyond64Bits", "long", "9999999999999999999", "7"},
                      BadValue{"FloatBeyondItsRange", "float", "1e39", "0.500"},
                      BadValue{"FloatOfFortyDigits", "float",
                               "1000000000000000000000000000000000000000.000", "0.500"},
                      BadValue{"FloatWithAComma", "float", "1,5", "1.500"},
                      BadValue{"BoolWord", "bool", "yes", "True"}),
    [](const ::testing::TestParamInfo<BadValue>& i) { return std::string(i.param.name); });

// With no copy that reads whole, the one with bad values loads as it is (its other entries are
// the player's), the main file before the backup.
struct NoCleanCopy {
  const char* name;
  const char* main;
  const char* backup;
  int monedas;
  bool fromBackup;
  friend void PrintTo(const NoCleanCopy& c, std::ostream* os) { *os << c.name; }
};

class SavedDataNoCleanCopyTest : public SavedDataTest,
                                 public ::testing::WithParamInterface<NoCleanCopy> {};

TEST_P(SavedDataNoCleanCopyTest, LoadsTheDoubtfulCopyAsItIs) {
  const NoCleanCopy& c = GetParam();
  // An empty text here stands for a file that is not written at all. Writing it would instead make
  // an empty file, which counts as damaged.
  if (*c.main) Write(SavedData::kFileName, c.main);
  if (*c.backup) Write(SavedData::kBackupFileName, c.backup);
  ASSERT_EQ(SavedData::LoadAllData(), SavedData::kLoaded);
  EXPECT_EQ(SavedData::LoadedFromBackup(), c.fromBackup);
  EXPECT_TRUE(LogContains("reads whole", engine::LogLevel::Warning));
  // The readable entry shows which copy was loaded, as the two texts differ in it, while "n" keeps
  // its unreadable text in the store.
  EXPECT_EQ(SavedData::LoadInt("monedas"), c.monedas);
  EXPECT_EQ(SavedData::LoadString("n"), "12abc");
}

// This and the next text hold the same bad value and differ in the readable number, 5 against 4.
// BothDoubtful expects the 5 of the main file; MainDamaged expects the 4, since its main file
// can't be parsed at all.
constexpr const char* kDoubtfulWith5 =
    "<datas><data id=\"monedas\" type=\"int\">5</data><data id=\"n\" "
    "type=\"int\">12abc</data></datas>";
constexpr const char* kDoubtfulWith4 =
    "<datas><data id=\"monedas\" type=\"int\">4</data><data id=\"n\" "
    "type=\"int\">12abc</data></datas>";

INSTANTIATE_TEST_SUITE_P(
    Files, SavedDataNoCleanCopyTest,
    ::testing::Values(NoCleanCopy{"NoBackup", kDoubtfulWith5, "", 5, false},
                      NoCleanCopy{"BackupDamaged", kDoubtfulWith5, "<datas><data", 5, false},
                      NoCleanCopy{"BothDoubtful", kDoubtfulWith5, kDoubtfulWith4, 5, false},
                      NoCleanCopy{"MainDamaged", "<datas><data", kDoubtfulWith4, 4, true}),
    [](const ::testing::TestParamInfo<NoCleanCopy>& i) { return std::string(i.param.name); });

// A save that does not reach the file says so and why, even after one that did; the next that
// does clears the reason.
TEST_F(SavedDataTest, AFailedSaveIsReportedWithItsReason) {
  SavedData::LoadAllData();
  SavedData::saveAllDataLocal();
  ASSERT_TRUE(SavedData::lastSaveSucceeded());
  EXPECT_EQ(SavedData::lastSaveError(), "");

  // The hook answers true for any file name, so the retry of a write fails as well as the first
  // attempt.
  StorageUtils::SetWriteFaultForTesting([](const std::string&) { return true; });
  SavedData::saveAllDataLocal();
  EXPECT_FALSE(SavedData::lastSaveSucceeded());
  EXPECT_EQ(SavedData::lastSaveError(),
            "could not write " + StorageUtils::BuildLocalPath(SavedData::kFileName));
  StorageUtils::SetWriteFaultForTesting(nullptr);
  SavedData::saveAllDataLocal();
  EXPECT_TRUE(SavedData::lastSaveSucceeded());
  EXPECT_EQ(SavedData::lastSaveError(), "");

  // Both files damaged: the store does not load, and a save is refused.
  Write(SavedData::kFileName, "<datas><data");
  Write(SavedData::kBackupFileName, "<datas><data");
  // Loading again gives up the store that was in memory. The save after it has nothing it may
  // write and fails with another reason than a failed write.
  ASSERT_EQ(SavedData::LoadAllData(), SavedData::kCorrupt);
  SavedData::saveAllDataLocal();
  EXPECT_FALSE(SavedData::lastSaveSucceeded());
  EXPECT_EQ(SavedData::lastSaveError(), "the store is not loaded");
}

TEST_F(SavedDataTest, NoFilesAtAllIsANewGame) {
  EXPECT_EQ(SavedData::LoadAllData(), SavedData::kNoData);
  // No file at all still counts as loaded, with an empty store, so the first save of a new game is
  // allowed to create the file.
  EXPECT_TRUE(SavedData::isLoaded());
  SavedData::SaveInt("monedas", 3);
  SavedData::saveAllDataLocal();
  EXPECT_TRUE(fs::exists(File(SavedData::kFileName)));
}

TEST_F(SavedDataTest, ASaveBeforeAnythingReadTheStoreKeepsTheFile) {
  Write(SavedData::kFileName, "<datas><data id=\"gold\" type=\"int\">9</data></datas>");
  ASSERT_FALSE(SavedData::isLoaded());
  // The store in memory is still unread at this point. A save that simply wrote it out would
  // replace the file with an empty one, yet the call must report success.
  SavedData::saveAllDataLocal();
  EXPECT_TRUE(SavedData::lastSaveSucceeded());
  // This drops what is in memory, so the 9 read next has to come from the file.
  SavedData::CleanPlayersData();
  EXPECT_EQ(SavedData::LoadInt("gold"), 9);
}

TEST_F(SavedDataTest, MissingMainWithBackupLoadsTheBackup) {
  Write(SavedData::kBackupFileName, "<datas><data id=\"gold\" type=\"int\">9</data></datas>");
  EXPECT_EQ(SavedData::LoadAllData(), SavedData::kLoaded);
  EXPECT_TRUE(SavedData::LoadedFromBackup());
  EXPECT_EQ(SavedData::LoadInt("gold"), 9);
}

TEST_F(SavedDataTest, GoodMainIsReadBeforeTheBackup) {
  Write(SavedData::kBackupFileName, "<datas><data id=\"gold\" type=\"int\">9</data></datas>");
  Write(SavedData::kFileName, "<datas><data id=\"gold\" type=\"int\">10</data></datas>");
  EXPECT_EQ(SavedData::LoadAllData(), SavedData::kLoaded);
  // The two files differ in their number, and the flag must be false here: the backup is for a
  // main file that is missing or fails to read.
  EXPECT_FALSE(SavedData::LoadedFromBackup());
  EXPECT_EQ(SavedData::LoadInt("gold"), 10);
}

TEST_F(SavedDataTest, CorruptMainWithoutBackupIsNotANewGame) {
  Write(SavedData::kFileName, "<datas><data");
  EXPECT_EQ(SavedData::LoadAllData(), SavedData::kCorrupt);
  EXPECT_FALSE(SavedData::isLoaded());
}

// A crash before each step of the protocol leaves a loadable main or backup file, and no entry
// is lost beyond the save in flight.
class SavedDataCrashTest : public SavedDataTest,
                           public ::testing::WithParamInterface<const char*> {};

TEST_P(SavedDataCrashTest, LeavesALoadableFile) {
  const std::string step = GetParam();
  SavedData::LoadAllData();
  SavedData::SaveInt("first", 1);
  SavedData::saveAllDataLocal();  // writes main and backup
  // At one frame a second, Step(n) moves the game's time on by n seconds. The third save comes 30
  // + 40 = 70 seconds after the first backup, so it is due to write a backup again and passes
  // through all five steps.
  SetFrameRate(1);
  Step(30);
  SavedData::SaveInt("second", 2);
  SavedData::saveAllDataLocal();  // main only: the backup is less than a minute old
  Step(40);
  SavedData::SaveInt("third", 3);
  // Returning true at a step breaks the save off there. The lambda holds step by reference, which
  // is sound as Restart takes the hook away before the test ends.
  SavedData::SetSaveFaultForTesting([&](std::string_view s) { return s == step; });
  SavedData::saveAllDataLocal();

  int rc = Restart();
  ASSERT_EQ(rc, SavedData::kLoaded);
  EXPECT_EQ(SavedData::LoadInt("first"), 1);
  EXPECT_EQ(SavedData::LoadInt("second"), 2);
  // The main file is put in place before the backup is begun, so a break in either backup step
  // comes too late to lose the third entry. In the three earlier steps the main file still holds
  // the second save.
  bool replaced = step == "backup-write-temp" || step == "backup-replace";
  EXPECT_EQ(SavedData::HasData("third"), replaced);
  // The next save works whatever the crash left behind.
  SavedData::saveAllDataLocal();
  EXPECT_TRUE(SavedData::lastSaveSucceeded());
  EXPECT_EQ(Restart(), SavedData::kLoaded);
}

INSTANTIATE_TEST_SUITE_P(Steps, SavedDataCrashTest,
                         ::testing::Values("write-temp", "verify", "replace", "backup-write-temp",
                                           "backup-replace"),
                         [](const ::testing::TestParamInfo<const char*>& i) {
                           std::string n = i.param;
                           // GoogleTest does not accept a dash in the name of a test, so
                           // "write-temp" becomes "write_temp" here; the parameter itself keeps
                           // its dash for the comparison with the step.
                           for (char& c : n)
                             if (c == '-') c = '_';
                           return n;
                         });

TEST_F(SavedDataTest, CrashWhileWritingTheTempFileKeepsTheMainFile) {
  SavedData::LoadAllData();
  SavedData::SaveInt("a", 1);
  SavedData::saveAllDataLocal();
  std::string good = Read(SavedData::kFileName);
  SavedData::SaveInt("a", 2);
  // The temporary file is cut halfway; the retry fails too.
  StorageUtils::SetWriteFaultForTesting(
      [](const std::string& f) { return f == SavedData::kTempFileName; });
  // Starting from true makes sure that the false checked below was really sent by the event.
  bool result = true;
  SavedData::OnProgressSaved().AddListener([&](bool ok) { result = ok; });
  SavedData::saveAllDataLocal();
  EXPECT_FALSE(result);
  EXPECT_EQ(Read(SavedData::kFileName), good);
  StorageUtils::SetWriteFaultForTesting(nullptr);
  EXPECT_EQ(Restart(), SavedData::kLoaded);
  // The 2 was only in memory when the restart came, and the main file was never replaced, so the
  // older 1 is read.
  EXPECT_EQ(SavedData::LoadInt("a"), 1);
}

TEST_F(SavedDataTest, BackupAtMostOnceAMinute) {
  SetFrameRate(1);
  SavedData::LoadAllData();
  SavedData::SaveInt("v", 1);
  SavedData::saveAllDataLocal();
  ASSERT_TRUE(fs::exists(File(SavedData::kBackupFileName)));
  std::string first = Read(SavedData::kBackupFileName);
  // These saves come 10, 20, 30 and 40 seconds after the first backup, all within the minute, so
  // the backup must stay the same byte for byte while the main file moves on.
  for (int v = 2; v <= 5; ++v) {
    Step(10);
    SavedData::SaveInt("v", v);
    SavedData::saveAllDataLocal();
    EXPECT_EQ(Read(SavedData::kBackupFileName), first) << v;
  }
  Step(21);  // 61 s after the first backup
  SavedData::SaveInt("v", 6);
  SavedData::saveAllDataLocal();
  EXPECT_NE(Read(SavedData::kBackupFileName), first);
  // The new backup holds the value of the save that wrote it, 6, and not the 5 that was in the
  // main file before.
  EXPECT_NE(Read(SavedData::kBackupFileName).find(">6</data>"), std::string::npos);
}

TEST_F(SavedDataTest, SaveAskedDuringASaveRunsAfterIt) {
  SavedData::LoadAllData();
  int events = 0;
  SavedData::OnProgressSaved().AddListener([&](bool) {
    // The count lets only the first event ask for another save. Without it every save would ask
    // for the next and the call would not come to an end.
    if (++events == 1) {
      SavedData::SaveInt("late", 1);
      SavedData::saveAllDataLocal();  // asked while the first save is still running
    }
  });
  SavedData::SaveInt("early", 1);
  SavedData::saveAllDataLocal();
  // The inner request is neither lost nor run in the middle of the outer save: both have finished,
  // with one event each, when the outer call returns.
  EXPECT_EQ(events, 2);
  ASSERT_EQ(Restart(), SavedData::kLoaded);
  EXPECT_TRUE(SavedData::HasData("late"));
}

TEST_F(SavedDataTest, ExplicitBackupAndDates) {
  SavedData::LoadAllData();
  SavedData::SaveInt("x", 1);
  std::vector<SavedDataTuple> other = {{"x", "int", "2"}};
  engine::DeviceClock::SetUtcNow(engine::DateTime(2026, 5, 1, 0, 0, 0, engine::DateTimeKind::Utc));
  // This writes the given list, not the store, which still holds x = 1. It also stamps the copy
  // with the time just set, as the list passed in has no timestamp of its own.
  SavedData::CreateBackup(other);
  std::vector<SavedDataTuple> back;
  // Parsing goes into a separate list, so the backup can be looked at without changing the store.
  ASSERT_EQ(SavedData::ParseEntries(Read(SavedData::kBackupFileName), back), SavedData::kLoaded);
  EXPECT_EQ(SavedDataTupleHelpers::LoadString("x", "", back), "2");
  EXPECT_TRUE(SavedData::GetSaveGameDate(back).has_value());
  // The store has no timestamp yet: any stamped list is newer.
  EXPECT_TRUE(SavedData::IsNewerThanCurrentSaveGame(back));
  // A minute passes, so the stamp of the next save is later than the one in the backup and the
  // comparison turns round.
  engine::DeviceClock::Advance(60.0);
  SavedData::saveAllDataLocal();
  EXPECT_FALSE(SavedData::IsNewerThanCurrentSaveGame(back));
  EXPECT_FALSE(SavedData::LocalSaveModificationDate().empty());
}

TEST_F(SavedDataTest, NoRemoteStoreInThisEdition) {
  SavedData::LoadAllData();
  EXPECT_FALSE(SavedData::CanUseCloud());
  EXPECT_FALSE(SavedData::ExistRemoteSaveGame());
  // Asking for a remote save must be harmless: it leaves the last result a success and logs no
  // remote write.
  SavedData::saveAllDataRemote();
  EXPECT_TRUE(SavedData::lastSaveSucceeded());
  EXPECT_FALSE(LogContains("[WriteAllBytesRemote]"));

  auto handle = engine::Runtime::StartGlobalRoutine(SavedData::LoadRemoteData(nullptr));
  Step();
  // The result may be read only once the routine has ended, and one frame has to be enough since
  // there is nothing to wait for.
  ASSERT_TRUE(handle.finished());
  EXPECT_EQ(handle.template result<SavedDataRequest>()->rc, -2);
  EXPECT_EQ(SavedData::GetLocalizedLoadingError(-2), "The download failed. Please try again.");
}

TEST_F(SavedDataTest, RemoveFileDataKeepsTheBackup) {
  SavedData::LoadAllData();
  SavedData::SaveInt("x", 1);
  SavedData::saveAllDataLocal();
  SavedData::RemoveFileData(true);
  EXPECT_FALSE(fs::exists(File(SavedData::kFileName)));
  EXPECT_TRUE(fs::exists(File(SavedData::kBackupFileName)));
  // Removing the file also drops the entries in memory. The getter then loads again, finds no main
  // file and takes the backup, which the one earlier save had written.
  EXPECT_EQ(SavedData::LoadInt("x"), 1);  // reloaded from the backup
}

TEST_F(SavedDataTest, PlayerStatusCopyHoldsOnlyStatusKeys) {
  SavedData::LoadAllData();
  SavedData::SaveInt("monedas", 10);
  SavedData::SaveInt("rankpoints", 500);
  SavedData::SaveInt("tutorialActivated", 0);
  auto status = SavedData::GetPlayerStatusCopy();
  // Two of the three keys are status keys. The third is left out of the copy, so the lookup below
  // answers its default "none" and not "0".
  ASSERT_EQ(status.size(), 2u);
  EXPECT_EQ(SavedDataTupleHelpers::LoadString("tutorialActivated", "none", status), "none");
}

// Every save writes the store as it stands, whatever changed since the last one (a save writes
// again only the entries that changed).
TEST_F(SavedDataTest, EverySaveWritesTheWholeStoreAsItStandsNow) {
  const SavedDataKey kept("kept");
  // Inside this test the name hides the fixture's Step function, so time can't be moved on here
  // without changing one of the two names.
  struct Step {
    const char* name;
    std::function<void()> change;
  };
  // The steps run in this order on one store, and later ones need what earlier ones left: "a"
  // grows from two digits to six, shrinks to one, changes its type and is removed. Putting them in
  // another order changes what they cover.
  const Step steps[] = {
      {"keys of every type added",
       [] {
         SavedData::SaveInt("a", 12);
         SavedData::SaveString("s", "x & <y>");
         SavedData::SaveBool("b", true);
         SavedData::SaveFloat("f", 2.5f);
         SavedData::SaveLong("l", 133500000000000000LL);
       }},
      {"a value changed within its type, longer", [] { SavedData::SaveInt("a", 123456); }},
      {"a value changed within its type, shorter", [] { SavedData::SaveInt("a", 7); }},
      {"a value set to what it holds", [] { SavedData::SaveInt("a", 7); }},
      {"a type changed", [] { SavedData::SaveString("a", "now text"); }},
      {"a value emptied", [] { SavedData::SaveString("s", ""); }},
      {"an empty value filled", [] { SavedData::SaveString("s", "back"); }},
      {"a long value with entities",
       [] { SavedData::SaveString("s", std::string(70, 'v') + " & \"q\" <t>\tend"); }},
      {"a key with characters written as entities",
       [] { SavedData::SaveString("odd \"key\" <&>\x01", "v"); }},
      {"an earlier entry removed", [] { SavedData::RemoveData("a"); }},
      {"a kept key added and changed",
       [&] {
         SavedData::SaveInt(kept, 1);
         SavedData::SaveInt(kept, 22);
       }},
      {"entries replaced as a whole",
       [] {
         SavedData::SetData({{"x", "int", "1"}, {"y", "", "free text"}, {"z", "string", ""}});
       }},
      {"the file read again and changed",
       [] {
         SavedData::Reset();
         SavedData::LoadAllData();
         SavedData::SaveInt("x", 2);
       }},
  };
  ASSERT_EQ(SavedData::LoadAllData(), SavedData::kNoData);
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    step.change();
    SavedData::saveAllDataLocal();
    ASSERT_TRUE(SavedData::lastSaveSucceeded());
    // The file is compared with the whole store written afresh, so a part kept from the last save
    // that should have been renewed shows up as a difference. The comparison comes after the save,
    // when the store already holds the new timestamp.
    EXPECT_EQ(Read(SavedData::kFileName), SavedData::Serialize(SavedData::datos()));
  }
}

// A kept key reads and writes its entry through every change of the store around it.
TEST_F(SavedDataTest, AKeptKeyFollowsItsEntry) {
  const SavedDataKey key("kept");
  struct Step {
    const char* name;
    std::function<void()> change;
    // The value -1 stands for a missing entry, so no step may store -1 itself.
    int read;  // LoadInt(key, -1) after the change
  };
  // The steps move the entry about while the key stays the same object: the store grows by 100
  // entries, and removing "first" moves the entry one place forward. The last step expects 5 and
  // not 9, because the 9 was set in memory but not saved, and the last save to disk held 5.
  const Step steps[] = {
      {"absent", [] {}, -1},
      {"added by its name", [] { SavedData::SaveInt("kept", 3); }, 3},
      {"entries added after it, the store grown",
       [] {
         for (int i = 0; i < 100; ++i) SavedData::SaveInt("after" + std::to_string(i), i);
       },
       3},
      {"written through it", [&] { SavedData::SaveInt(key, 4); }, 4},
      {"an entry before it removed", [] { SavedData::RemoveData("first"); }, 4},
      {"removed through it", [&] { SavedData::RemoveData(key); }, -1},
      {"added again through it", [&] { SavedData::SaveInt(key, 5); }, 5},
      {"saved and the store read again",
       [] {
         SavedData::saveAllDataLocal();
         SavedData::Reset();
       },
       5},
      {"entries replaced as a whole",
       [] {
         SavedData::SetData({{"other", "int", "1"}, {"kept", "int", "9"}});
       },
       9},
      {"the store forgotten", [] { SavedData::CleanPlayersData(); }, 5},
  };
  ASSERT_EQ(SavedData::LoadAllData(), SavedData::kNoData);
  // This entry stands before the kept one, so that its removal later shifts the kept one's
  // position.
  SavedData::SaveInt("first", 1);
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    step.change();
    EXPECT_EQ(SavedData::LoadInt(key, -1), step.read);
    // Reading by name looks the entry up independently of the kept key, so the two together show
    // that the key has not gone on to some other entry.
    EXPECT_EQ(SavedData::LoadInt("kept", -1), step.read);
    EXPECT_EQ(SavedData::HasData(key), step.read != -1);
  }
  // Writing through the key may also change the entry's type, here from int to bool, with the text
  // "True".
  SavedData::SaveBool(key, true);
  EXPECT_TRUE(SavedData::LoadBool(key));
  EXPECT_EQ(SavedData::LoadString("kept"), "True");
}

// A hand-edited file may hold a key twice: the first entry is the key's, the second comes
// forward once the first is removed.
TEST_F(SavedDataTest, AKeyWrittenTwiceInAFileIsItsFirstEntry) {
  Write(SavedData::kFileName,
        "<datas><data id=\"d\" type=\"int\">1</data><data id=\"x\" type=\"int\">0</data>"
        "<data id=\"d\" type=\"int\">2</data></datas>");
  ASSERT_EQ(SavedData::LoadAllData(), SavedData::kLoaded);
  const SavedDataKey d("d");
  EXPECT_EQ(SavedData::LoadInt("d"), 1);
  SavedData::SaveInt(d, 5);
  EXPECT_EQ(SavedData::datos()[0].valor, "5");
  // The write through the key reached the first entry at index 0, and its twin at index 2 still
  // has the 2 from the file.
  EXPECT_EQ(SavedData::datos()[2].valor, "2");
  // One call removes one entry. A key deleted this way can still be there afterwards with the
  // value of its twin, so HasData may stay true.
  SavedData::RemoveData("d");
  EXPECT_EQ(SavedData::LoadInt(d), 2);
  EXPECT_EQ(SavedData::LoadInt("d"), 2);
}

TEST_F(SavedDataTest, NumbersReadAsTheirTypeOrGiveTheDefault) {
  // The two results are kept apart because a text may be too large for an int and still be a long:
  // 2147483648 gives the default in the first and its own value in the second.
  struct Case {
    const char* text;
    std::optional<int64_t> asInt;  // none: the default
    std::optional<int64_t> asLong;
  };
  // Spaces around a number, a plus sign and leading zeros are accepted. A lone minus, a space
  // between digits or a trailing letter makes the whole text unreadable, with no partial result.
  // At both ends of the range the last value that fits is read exactly.
  const Case cases[] = {
      {"12", 12, 12},
      {"-7", -7, -7},
      {"007", 7, 7},
      {"-0", 0, 0},
      {" 12 ", 12, 12},
      {"+5", 5, 5},
      {"999999999", 999999999, 999999999},
      {"2147483647", 2147483647, 2147483647},
      {"-2147483648", -2147483647 - 1, -2147483648LL},
      {"2147483648", std::nullopt, 2147483648LL},
      {"9223372036854775807", std::nullopt, 9223372036854775807LL},
      {"9223372036854775808", std::nullopt, std::nullopt},
      {"12a", std::nullopt, std::nullopt},
      {"1 2", std::nullopt, std::nullopt},
      {"-", std::nullopt, std::nullopt},
      {"", std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.text + "\"");
    SavedData::SetData({{"n", "int", c.text}});
    // 42 is not the value of any case, so getting it back can only mean the default. The second
    // check goes through a SavedDataKey made for the call and must agree.
    EXPECT_EQ(SavedData::LoadInt("n", 42), c.asInt ? static_cast<int>(*c.asInt) : 42);
    EXPECT_EQ(SavedData::LoadInt(SavedDataKey("n"), 42), c.asInt ? static_cast<int>(*c.asInt) : 42);
    EXPECT_EQ(SavedData::LoadLong("n", 42), c.asLong.value_or(42));
  }
}

// Building a key needs no engine and no store, so this is a plain test without the fixture.
TEST(SavedKeyTest, AKeyPutTogetherFromPartsIsTheNameTheyMake) {
  // With 60 characters in the first part, the name comes to 64 once "12" and "_x" are added, so
  // the joining is also tried on a long key. The lowest int and int64 check the longest numbers
  // with a sign.
  const std::string longPart(60, 'k');
  struct Case {
    SavedKey key;
    std::string name;
  };
  const Case cases[] = {
      {SavedKey("ScrapStoreItemId_").Add(3).Add("_sold"), "ScrapStoreItemId_3_sold"},
      {SavedKey("n").Add(-2147483647 - 1), "n-2147483648"},
      {SavedKey("l").Add(int64_t{-9223372036854775807LL - 1}), "l-9223372036854775808"},
      {SavedKey(longPart).Add(12).Add("_x"), longPart + "12_x"},
      {SavedKey(std::string(50, 'a')).Add(int64_t{123456789012}),
       std::string(50, 'a') + "123456789012"},
      {SavedKey(), ""},
  };
  for (const Case& c : cases) EXPECT_EQ(c.key.view(), c.name);
}

}  // namespace
