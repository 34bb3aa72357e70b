/*
 * Checks Prefs, a typed key-value store kept in prefs.json inside the application's data folder. A
 * set or delete writes the file at once through a temporary file. Prefs::Reset forgets what is in
 * memory, and the next access loads the file from the data folder in force at that time. The tests
 * therefore change values, reset, and look at both the getters and the JSON on disk, while
 * captured log lines show what was refused.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/log/debug.h"
#include "engine/platform/application.h"
#include "engine/platform/prefs.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class PrefsTest : public ::testing::Test {
 protected:
  // The data path must be set before Prefs is used, or the file would be looked for in another
  // folder. Capturing the log without echo lets the tests search the warnings and errors.
  void SetUp() override {
    data_ = fs::temp_directory_path() /
            ("coverline_prefs_" + std::to_string(::getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(data_);
    Debug::Reset();
    Debug::SetEcho(false);
    Debug::SetCapture(true);
    Application::Reset();
    Application::setPersistentDataPath(data_.string());
    Prefs::Reset();
  }
  void TearDown() override {
    Prefs::Reset();
    Application::Reset();
    Debug::Reset();
    // The overloads with an error code do not throw, so a folder that was not created cannot make
    // the teardown fail.
    std::error_code ec;
    fs::permissions(data_, fs::perms::owner_all, ec);
    fs::remove_all(data_, ec);
  }
  // A restart of the game: memory forgotten, the file read again.
  static void Restart() { Prefs::Reset(); }
  fs::path File() const { return data_ / "prefs.json"; }
  std::string ReadFile() const {
    std::ifstream in(File());
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Creates the folder first, because an output stream does not create missing folders and would
  // write nothing.
  void WriteFile(const std::string& text) const {
    fs::create_directories(data_);
    std::ofstream(File()) << text;
  }
  fs::path data_;
};

// No call to Save appears here: the values reach the disk through the setters alone. The quotes
// and the two-byte UTF-8 letter check the escaping, and the float has to come back bit for bit.
TEST_F(PrefsTest, ValuesSurviveARestart) {
  Prefs::SetInt("sensitivity", 7);
  Prefs::SetFloat("volume", 0.35f);
  Prefs::SetString("player", "Kestrel \"K\" \xc3\xa9");
  Restart();
  EXPECT_EQ(Prefs::GetInt("sensitivity"), 7);
  EXPECT_EQ(Prefs::GetFloat("volume"), 0.35f);
  EXPECT_EQ(Prefs::GetString("player"), "Kestrel \"K\" \xc3\xa9");
  EXPECT_TRUE(Prefs::HasKey("volume"));
  EXPECT_FALSE(fs::exists(data_ / "prefs.json.tmp"));

  // The file holds one table per type, and the key sits inside the table of its type.
  const auto doc = nlohmann::json::parse(ReadFile());
  EXPECT_EQ(doc["ints"]["sensitivity"], 7);
  EXPECT_EQ(doc["strings"]["player"], "Kestrel \"K\" \xc3\xa9");
  EXPECT_TRUE(doc["floats"].contains("volume"));
}

// JSON has no way to write infinity, so the value itself is lost and reads back as NaN. The file
// must still parse, which the untouched neighbour and the missing warning show.
TEST_F(PrefsTest, NonFiniteFloatDoesNotSpoilTheFile) {
  Prefs::SetInt("kept", 5);
  Prefs::SetFloat("odd", std::numeric_limits<float>::infinity());
  Restart();
  EXPECT_EQ(Prefs::GetInt("kept"), 5);
  EXPECT_TRUE(std::isnan(Prefs::GetFloat("odd")));
  EXPECT_FALSE(Debug::HasLine("prefs.json"));
}

TEST_F(PrefsTest, MissingKeysAndOtherTypesGiveTheDefault) {
  EXPECT_EQ(Prefs::GetInt("none", -4), -4);
  EXPECT_EQ(Prefs::GetString("none", "dflt"), "dflt");
  Prefs::SetString("mode", "hard");
  // A stored key of another type is not converted; the getter treats it as absent.
  EXPECT_EQ(Prefs::GetInt("mode", 3), 3);
  EXPECT_EQ(Prefs::GetFloat("mode", 1.5f), 1.5f);
  Prefs::SetInt("mode", 2);  // a key holds one type: the string is replaced
  Restart();
  EXPECT_EQ(Prefs::GetInt("mode"), 2);
  EXPECT_EQ(Prefs::GetString("mode", "gone"), "gone");
  EXPECT_FALSE(fs::exists(data_ / "prefs.json.tmp"));
}

TEST_F(PrefsTest, DeletionsAreWritten) {
  Prefs::SetInt("a", 1);
  Prefs::SetInt("b", 2);
  Prefs::DeleteKey("a");
  Restart();
  EXPECT_FALSE(Prefs::HasKey("a"));
  EXPECT_TRUE(Prefs::HasKey("b"));
  Prefs::DeleteAll();
  Restart();
  EXPECT_FALSE(Prefs::HasKey("b"));
}

TEST_F(PrefsTest, FailedWriteKeepsTheOldFile) {
  Prefs::SetInt("coins", 10);
  const std::string before = ReadFile();
  // A folder under the temporary name blocks the write before the real file is touched.
  fs::create_directories(data_ / "prefs.json.tmp");  // the temporary file cannot be created

  Prefs::SetInt("coins", 20);
  EXPECT_TRUE(Debug::HasLine(File().string(), LogLevel::Error));
  EXPECT_EQ(ReadFile(), before);
  EXPECT_EQ(Prefs::GetInt("coins"), 20);  // still set for this run
  // Save reports the failure through its result, while the setter above could report it just
  // through the log.
  EXPECT_FALSE(Prefs::Save());

  fs::remove(data_ / "prefs.json.tmp");
  // The value 20 was still in memory, so once the way is free Save alone brings the file up to
  // date.
  EXPECT_TRUE(Prefs::Save());
  Restart();
  EXPECT_EQ(Prefs::GetInt("coins"), 20);
}

TEST_F(PrefsTest, CorruptFileWarnsStartsEmptyAndIsKeptUntilTheNextWrite) {
  const std::vector<std::string> corrupt = {
      "{\"ints\": {\"a\": 1",                 // cut short
      "[1, 2, 3]",                            // not an object
      "{\"ints\": {\"a\": \"one\"}}",         // wrong value type
      "{\"ints\": {}, \"bools\": {}}",        // unknown table
      "{\"ints\": {\"a\": 99999999999}}",     // does not fit
  };
  for (const std::string& text : corrupt) {
    // The reset comes before the file is written because loading waits for the next access, here
    // HasKey.
    Prefs::Reset();
    // Without this, the warning from the previous text would satisfy the check for this one.
    Debug::ClearCaptured();
    WriteFile(text);
    EXPECT_FALSE(Prefs::HasKey("a")) << text;
    EXPECT_TRUE(Debug::HasLine(File().string(), LogLevel::Warning)) << text;
    // Loading must not rewrite the file, so that a player's damaged data can still be recovered by
    // hand.
    EXPECT_EQ(ReadFile(), text) << "left alone until the next write";
  }
  Prefs::SetInt("fresh", 1);
  Restart();
  EXPECT_EQ(Prefs::GetInt("fresh"), 1);
}

// A number out of its table's range is refused alone: a warning names the file and the key, the
// key reads as missing, the others read, and a write keeps the number as it stood.
struct OutOfRange {
  const char* name;
  const char* table;
  const char* number;
};

// GoogleTest finds this function by its argument type and prints the case name in place of raw
// bytes.
void PrintTo(const OutOfRange& c, std::ostream* os) {
  *os << c.name;
}

class PrefsOutOfRangeTest : public PrefsTest, public ::testing::WithParamInterface<OutOfRange> {};

TEST_P(PrefsOutOfRangeTest, IsRefusedAndKeptAsItStood) {
  const OutOfRange& c = GetParam();
  // For the case IntAboveTheRange this gives {"strings": {"kept": "yes"}, "ints": {"odd":
  // 2147483648}}.
  WriteFile(std::string(R"({"strings": {"kept": "yes"}, ")") + c.table + R"(": {"odd": )" +
            c.number + "}}");
  // Parsed so that the later comparison is by value and not by spelling; 1e300 may be written back
  // in another form.
  const nlohmann::json number = nlohmann::json::parse(c.number);
  EXPECT_FALSE(Prefs::HasKey("odd"));
  EXPECT_EQ(Prefs::GetInt("odd", -4), -4);
  EXPECT_EQ(Prefs::GetFloat("odd", 1.5f), 1.5f);
  EXPECT_EQ(Prefs::GetString("kept"), "yes");
  EXPECT_TRUE(Debug::HasLine(File().string() + ": \"" + c.table + "\".\"odd\"", LogLevel::Warning));

  // Setting an unrelated key forces the whole file to be written again, which is where the refused
  // number could get lost.
  Prefs::SetInt("other", 1);
  Restart();
  EXPECT_EQ(nlohmann::json::parse(ReadFile())[c.table]["odd"], number);
  EXPECT_FALSE(Prefs::HasKey("odd"));
  EXPECT_EQ(Prefs::GetInt("other"), 1);
}

// The int cases lie one step outside the 32-bit range, plus the largest unsigned 64-bit number,
// which would turn into -1 if it were read as signed. The largest float is about 3.4028e38, so
// -3.5e38 is just past the lower end.
INSTANTIATE_TEST_SUITE_P(Numbers, PrefsOutOfRangeTest,
                         ::testing::Values(OutOfRange{"IntLargestUnsigned", "ints",
                                                      "18446744073709551615"},
                                           OutOfRange{"IntAboveTheRange", "ints", "2147483648"},
                                           OutOfRange{"IntBelowTheRange", "ints", "-2147483649"},
                                           OutOfRange{"FloatHuge", "floats", "1e300"},
                                           OutOfRange{"FloatBelowTheRange", "floats", "-3.5e38"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The limits themselves belong to the range. A refused number is kept for the file, but setting
// its key replaces it and deleting its key removes it from the file.
TEST_F(PrefsTest, TheLimitsOfEachTypeReadAndARefusedKeyCanBeSetOrDeleted) {
  WriteFile(R"({"ints": {"max": 2147483647, "min": -2147483648, "big": 2147483648},)"
            R"( "floats": {"top": 3.4028234663852886e38, "huge": 1e300}})");
  EXPECT_EQ(Prefs::GetInt("max"), 2147483647);
  // Written as a subtraction because 2147483648 does not fit an int, so its negation would not be
  // an int either.
  EXPECT_EQ(Prefs::GetInt("min"), -2147483647 - 1);
  EXPECT_EQ(Prefs::GetFloat("top"), std::numeric_limits<float>::max());
  Prefs::SetInt("big", 3);
  Prefs::DeleteKey("huge");
  Restart();
  EXPECT_EQ(Prefs::GetInt("big"), 3);
  EXPECT_FALSE(nlohmann::json::parse(ReadFile())["floats"].contains("huge"));
}

TEST_F(PrefsTest, ResetReloadsFromTheCurrentDataFolder) {
  Prefs::SetInt("where", 1);
  // Lies inside the test's own folder, so the teardown removes it too.
  const fs::path other = data_ / "second";
  Application::setPersistentDataPath(other.string());
  // Changing the path alone does not reload; the reset drops the values read from the first
  // folder.
  Prefs::Reset();
  EXPECT_FALSE(Prefs::HasKey("where"));
  Prefs::SetInt("where", 2);
  EXPECT_EQ(Prefs::FilePath(), (other / "prefs.json").string());
  EXPECT_TRUE(fs::exists(other / "prefs.json"));

  Application::setPersistentDataPath(data_.string());
  Prefs::Reset();
  // The first file still holds 1, so the write of 2 went to the second folder alone.
  EXPECT_EQ(Prefs::GetInt("where"), 1);
}

}  // namespace
}  // namespace engine
