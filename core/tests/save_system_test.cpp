// The typed enciphered files: their line form against cipher texts worked out apart from the
// game (PBKDF2-HMAC-SHA1 and AES-256-CBC of the test settings), every type read back, the log
// lines of missing files, damaged and cut files, and the cipher settings missing.

#include "core/save_system.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/platform/prefs.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::LogLevel;

// The two bytes are the UTF-8 form of U+0111. They lie outside the Base64 alphabet, so a separator
// can't be mistaken for part of a cipher text, and a plain value may hold the same character
// because it is enciphered before it is joined into a line.
const std::string kSep = "\xC4\x91";
// Worked out with Python's hashlib and the openssl command for "Pw4Save", "Salt1234" and
// "Vector0123456789".
const std::string kCoins = "nxD+khLaTrqBmKOrjkhvvQ==";
// One 16-byte cipher block takes 24 Base64 characters, so both constants are 24 long. The line for
// coins = 5 is therefore 24 + 2 + 24 characters and a newline, 51 bytes in all; the cut test
// counts its offsets from this.
const std::string kFive = "/Do/XcwIMWoyg481ifvTWg==";

// The helpers read and write the profile file directly, past SaveSystem, so that tests can compare
// exact bytes and plant files that SaveSystem itself would not write.
class SaveSystemTest : public coverline::testing::EngineTest {
 protected:
  // This override replaces the base method, so the engine's own set-up runs only through the
  // explicit call, and it has to come before the settings are stored.
  void SetUp() override {
    EngineTest::SetUp();
    SetSettings();
  }
  // The salt has the 8 characters and the vector the 16 that the cipher demands. The known cipher
  // texts hold for these three values only, so changing one means working out the constants again.
  // The settings test also calls this to undo the broken value of its previous case.
  static void SetSettings() {
    engine::Prefs::SetString(SaveSystem::kPasswordSetting, "Pw4Save");
    engine::Prefs::SetString(SaveSystem::kSaltSetting, "Salt1234");
    engine::Prefs::SetString(SaveSystem::kVectorSetting, "Vector0123456789");
  }
  // Binary mode keeps "\r\n" and "\n" apart on every platform. A file that does not exist gives
  // the empty string, the same as an empty file, so tests that must tell these apart ask
  // SaveSystem::Exists.
  static std::string FileText(const char* name = "profile") {
    std::ifstream in(SaveSystem::FilePath(name), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // An output stream does not make folders and would fail silently without the Data folder, hence
  // the first step. The stream is a temporary that closes at the end of its statement, so the text
  // is on disk before the next call reads it.
  static void WriteFileText(const std::string& text, const char* name = "profile") {
    std::filesystem::create_directories(SaveSystem::FilePath(name).parent_path());
    std::ofstream(SaveSystem::FilePath(name), std::ios::binary) << text;
  }
  // getline drops the "\n" but keeps a "\r" before it. A blank line in the middle counts as an
  // entry, while the newline at the end of the file adds none: "a\n\nb\n" gives three lines.
  static std::vector<std::string> Lines(const char* name = "profile") {
    std::vector<std::string> lines;
    std::istringstream in(FileText(name));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
};

TEST_F(SaveSystemTest, TheCipherGivesTheKnownTextsForTheSettings) {
  // Lengths count in bytes, not characters: the last text has five characters but eight bytes, and
  // still fits one block.
  const struct {
    const char* plain;
    const char* cipher;
  } cases[] = {
      {"coins", "nxD+khLaTrqBmKOrjkhvvQ=="},
      {"5", "/Do/XcwIMWoyg481ifvTWg=="},
      // One whole block takes no padding block: 16 bytes, 24 characters.
      {"exactly 16 bytes", "y4Vd7nnGcu3cou+RrUXQsg=="},
      {"", ""},
      {"\xC3\xA9t\xC3\xA9 \xC4\x91", "sFbSkgaVLj6cN4UDRo6VMQ=="},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.plain);
    EXPECT_EQ(SaveSystem::Encrypt(c.plain), c.cipher);
    EXPECT_EQ(SaveSystem::Decrypt(c.cipher), c.plain);
  }
}

// Each call below writes the same key, so the file stays at one line and the form of each type can
// be read straight from Lines()[0].
TEST_F(SaveSystemTest, AnIntIsOneLineOfTheEncipheredKeyTheSeparatorAndTheValue) {
  EXPECT_FALSE(SaveSystem::Exists("profile"));
  SaveSystem::SetInt("coins", 5, "profile");
  EXPECT_EQ(SaveSystem::FilePath("profile"), dataDir() / "Data" / "profile.dat");
  EXPECT_EQ(FileText(), kCoins + kSep + kFive + "\n");
  EXPECT_EQ(SaveSystem::GetInt("coins", "profile"), 5);
  // Set again, the line is replaced.
  SaveSystem::SetInt("coins", 7, "profile");
  EXPECT_EQ(Lines().size(), 1u);
  EXPECT_EQ(SaveSystem::GetInt("coins", "profile"), 7);
  // An empty string ends the line right after the key's separator.
  SaveSystem::SetString("coins", "", "profile");
  // The line form does not record a type. An empty string and an empty array leave the same line,
  // so the getter a caller picks decides how the text is understood.
  EXPECT_EQ(Lines()[0], kCoins + kSep);
  EXPECT_EQ(SaveSystem::GetString("coins", "profile"), "");
  // Collections end with a separator; an empty one right after the key's.
  SaveSystem::SetIntArray("coins", {5}, "profile");
  // The closing separator is what sets a one-element array apart from the plain int 5 in the file:
  // key, separator, value, separator.
  EXPECT_EQ(Lines()[0], kCoins + kSep + kFive + kSep);
  SaveSystem::SetIntArray("coins", {}, "profile");
  EXPECT_EQ(Lines()[0], kCoins + kSep);
  // A vector's components are joined without a separator at the end.
  SaveSystem::SetVector2("coins", {5, 5}, "profile");
  // A float 5 is written as the text "5", so each component has the same cipher text as the int.
  EXPECT_EQ(Lines()[0], kCoins + kSep + kFive + kSep + kFive);
}

// Writing and reading with the same code would hide an error made in both directions. A file from
// another source shows that the reader follows the line form itself.
TEST_F(SaveSystemTest, AFileWrittenApartFromTheGameReadsBack) {
  // tests/fixtures/savesystem: written by a script of its own from the line form, with a
  // deleted entry.
  std::ifstream in(fixturesDir() / "savesystem" / "savesystem_profile.dat", std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  WriteFileText(text.str());
  EXPECT_EQ(SaveSystem::GetInt("coins", "profile"), 5);
  // The literal is split because a hex escape takes every hex digit that follows it: "\xADa" would
  // be read as one escape too large for a char.
  EXPECT_EQ(SaveSystem::GetString("name", "profile"),
            "Ana Mar\xC3\xAD"
            "a");
  EXPECT_EQ(SaveSystem::GetIntArray("scores", "profile"), (std::vector<int>{3, 1}));
  EXPECT_EQ(SaveSystem::GetVector3("spawn", "profile"), engine::Vector3(1, 2.5f, -3));
  EXPECT_EQ(SaveSystem::GetStringList("tags", "profile"),
            (std::vector<std::string>{"red", "blue"}));
  EXPECT_TRUE(SaveSystem::GetBool("music", "profile"));
  // Written again, its lines stay as they were but the one set.
  SaveSystem::SetInt("coins", 5, "profile");
  // The cipher gives the same text for the same input, so setting coins to the 5 it already holds
  // must reproduce the file byte for byte, including the blank line of the deleted entry.
  EXPECT_EQ(FileText(), text.str());
}

TEST_F(SaveSystemTest, EveryTypeReadsBackAsItWasSet) {
  // The lowest int is written as a subtraction because 2147483648 does not fit an int, so its
  // negation would be a value of a wider type.
  SaveSystem::SetInt("i", -2147483647 - 1, "f");
  SaveSystem::SetFloat("f", 0.1f, "f");
  SaveSystem::SetFloat("big", 1e16f, "f");
  SaveSystem::SetFloat("neg0", -0.0f, "f");
  SaveSystem::SetFloat("inf", INFINITY, "f");
  SaveSystem::SetBool("b", true, "f");
  // The value holds the separator character. Splitting the line must happen on the cipher texts,
  // before deciphering, or this string would come back cut in two.
  SaveSystem::SetString("s", "caf\xC3\xA9 \xC4\x91 with the separator", "f");
  SaveSystem::SetString("empty", "", "f");
  SaveSystem::SetIntArray("ia", {3, -1, 0}, "f");
  SaveSystem::SetFloatArray("fa", {1.5f, -2.25f}, "f");
  SaveSystem::SetBoolArray("ba", {true, false, true}, "f");
  // The empty element in the middle must keep its place. A reader that dropped empty pieces would
  // return two elements here instead of three.
  SaveSystem::SetStringArray("sa", {"a", "", "c"}, "f");
  SaveSystem::SetIntList("il", {9}, "f");
  SaveSystem::SetFloatList("fl", {0.5f}, "f");
  SaveSystem::SetBoolList("bl", {false}, "f");
  SaveSystem::SetStringList("sl", {"x", "y"}, "f");
  SaveSystem::SetVector2("v2", {1, 2}, "f");
  SaveSystem::SetVector3("v3", {1, 2, 3}, "f");
  SaveSystem::SetColor("c", {0.25f, 0.5f, 0.75f, 0.5f}, "f");
  SaveSystem::SetQuaternion("q", {0, 0.7071068f, 0, 0.7071068f}, "f");

  EXPECT_EQ(SaveSystem::GetInt("i", "f"), -2147483647 - 1);
  // The comparison is exact, without a tolerance, so the stored text must carry enough digits to
  // give back the very same float.
  EXPECT_EQ(SaveSystem::GetFloat("f", "f"), 0.1f);
  EXPECT_EQ(SaveSystem::GetFloat("big", "f"), 1e16f);
  // -0.0f == 0.0f is true, so an equality check could not notice a lost sign; signbit can.
  EXPECT_TRUE(std::signbit(SaveSystem::GetFloat("neg0", "f")));
  EXPECT_EQ(SaveSystem::GetFloat("inf", "f"), INFINITY);
  EXPECT_TRUE(SaveSystem::GetBool("b", "f"));
  EXPECT_EQ(SaveSystem::GetString("s", "f"), "caf\xC3\xA9 \xC4\x91 with the separator");
  EXPECT_EQ(SaveSystem::GetString("empty", "f"), "");
  // GetString also answers "" for a key that is missing, so HasKey is what shows that the empty
  // value was really stored.
  EXPECT_TRUE(SaveSystem::HasKey("empty", "f"));
  EXPECT_EQ(SaveSystem::GetIntArray("ia", "f"), (std::vector<int>{3, -1, 0}));
  EXPECT_EQ(SaveSystem::GetFloatArray("fa", "f"), (std::vector<float>{1.5f, -2.25f}));
  EXPECT_EQ(SaveSystem::GetBoolArray("ba", "f"), (std::vector<bool>{true, false, true}));
  EXPECT_EQ(SaveSystem::GetStringArray("sa", "f"), (std::vector<std::string>{"a", "", "c"}));
  EXPECT_EQ(SaveSystem::GetIntList("il", "f"), std::vector<int>{9});
  EXPECT_EQ(SaveSystem::GetFloatList("fl", "f"), std::vector<float>{0.5f});
  EXPECT_EQ(SaveSystem::GetBoolList("bl", "f"), std::vector<bool>{false});
  EXPECT_EQ(SaveSystem::GetStringList("sl", "f"), (std::vector<std::string>{"x", "y"}));
  EXPECT_EQ(SaveSystem::GetVector2("v2", "f"), engine::Vector2(1, 2));
  EXPECT_EQ(SaveSystem::GetVector3("v3", "f"), engine::Vector3(1, 2, 3));
  const engine::Color c = SaveSystem::GetColor("c", "f");
  EXPECT_EQ((std::vector<float>{c.r, c.g, c.b, c.a}),
            (std::vector<float>{0.25f, 0.5f, 0.75f, 0.5f}));
  const engine::Quaternion q = SaveSystem::GetQuaternion("q", "f");
  EXPECT_EQ((std::vector<float>{q.x, q.y, q.z, q.w}),
            (std::vector<float>{0, 0.7071068f, 0, 0.7071068f}));
  // Twenty different keys were set, one line for each. Strings, collections and vectors must not
  // spread over more than one line.
  EXPECT_EQ(Lines("f").size(), 20u);
}

TEST_F(SaveSystemTest, ATransformKeepsItsWorldPositionLocalAnglesAndScale) {
  engine::GameObject* parent = engine::GameObject::Create("parent");
  parent->transform()->setPosition({10, 0, 0});
  // The parent stands at x = 10 and the child at world x = 1, so its offset to the parent is -9.
  // The loaded transform has no parent, and would end up at x = -9 if the local position were
  // stored instead of the world one.
  engine::GameObject* saved = engine::GameObject::Create("saved", parent->transform(), true);
  saved->transform()->setPosition({1, 2, 3});
  saved->transform()->setLocalEulerAngles({0, 90, 0});
  saved->transform()->setLocalScale({2, 2, 2});
  SaveSystem::SetTransform("pose", *saved->transform(), "scene");

  engine::Transform* loaded = engine::GameObject::Create("loaded")->transform();
  SaveSystem::GetTransform("pose", *loaded, "scene");
  EXPECT_NEAR(loaded->position().x, 1, 1e-5);
  EXPECT_NEAR(loaded->position().y, 2, 1e-5);
  EXPECT_NEAR(loaded->position().z, 3, 1e-5);
  // The angle has a wider tolerance than the position because angles pass through a rotation and
  // back, which costs some precision.
  EXPECT_NEAR(loaded->localEulerAngles().y, 90, 1e-3);
  EXPECT_EQ(loaded->localScale(), engine::Vector3(2, 2, 2));

  // Position, angles and scale make nine numbers, so eight are one short. GetVector2 and its kind
  // answer a default for too few numbers, but a transform read throws, as it also does for an
  // absent key or file.
  SaveSystem::SetFloatArray("short", {1, 2, 3, 4, 5, 6, 7, 8}, "scene");
  EXPECT_THROW(SaveSystem::GetTransform("short", *loaded, "scene"), SaveSystemError);
  EXPECT_THROW(SaveSystem::GetTransform("none", *loaded, "scene"), SaveSystemError);
  EXPECT_THROW(SaveSystem::GetTransform("pose", *loaded, "missing"), SaveSystemError);
}

TEST_F(SaveSystemTest, ElementsAreOnlyTheValuesAfterTheKey) {
  // A key that reads as a number is never one of its own elements.
  SaveSystem::SetIntArray("7", {1, 2}, "f");
  EXPECT_EQ(SaveSystem::GetIntArray("7", "f"), (std::vector<int>{1, 2}));
  // Number readers skip the elements that do not read as their type.
  SaveSystem::SetStringArray("mixed", {"1", "two", "3"}, "f");
  // The element that is no number is left out rather than replaced by 0, so later elements move
  // forward: "3" stood at index 2 and is read at index 1.
  EXPECT_EQ(SaveSystem::GetIntArray("mixed", "f"), (std::vector<int>{1, 3}));
  SaveSystem::SetIntArray("empty", {}, "f");
  EXPECT_TRUE(SaveSystem::GetIntArray("empty", "f").empty());
  // The string reader could take the nothing after the key's separator for one empty element. It
  // must return an empty list here too.
  EXPECT_TRUE(SaveSystem::GetStringArray("empty", "f").empty());
  // Too few numbers give the defaults.
  SaveSystem::SetFloatArray("one", {4}, "f");
  EXPECT_EQ(SaveSystem::GetVector2("one", "f"), engine::Vector2());
  EXPECT_EQ(SaveSystem::GetColor("absent", "f"), engine::Color::black());
  const engine::Quaternion q = SaveSystem::GetQuaternion("absent", "f");
  // An absent quaternion reads as the identity rotation (0, 0, 0, 1), not as four zeros, which
  // would be no rotation at all.
  EXPECT_EQ((std::vector<float>{q.x, q.y, q.z, q.w}), (std::vector<float>{0, 0, 0, 1}));
}

// The deleted line is emptied, not taken out, so c stays on the third line. A later set of b does
// not reuse the gap but adds a fourth line, so a file grows with every round of deleting and
// setting.
TEST_F(SaveSystemTest, DeletingAKeyLeavesAnEmptyLineAndALaterSetAppends) {
  SaveSystem::SetInt("a", 1, "f");
  SaveSystem::SetInt("b", 2, "f");
  SaveSystem::SetInt("c", 3, "f");
  EXPECT_TRUE(SaveSystem::HasKey("a", "f")) << "a key on the first of three lines";
  SaveSystem::DeleteKey("b", "f");
  EXPECT_FALSE(SaveSystem::HasKey("b", "f"));
  EXPECT_EQ(Lines("f").size(), 3u);
  EXPECT_EQ(Lines("f")[1], "");
  EXPECT_EQ(SaveSystem::GetInt("c", "f"), 3);
  SaveSystem::SetInt("b", 4, "f");
  EXPECT_EQ(Lines("f").size(), 4u);
  EXPECT_EQ(SaveSystem::GetInt("b", "f"), 4);
  SaveSystem::Delete("f");
  EXPECT_FALSE(SaveSystem::Exists("f"));
}

TEST_F(SaveSystemTest, MissingAndEmptyFilesAreReportedAsTheGameLogsThem) {
  // A null line means that the call must log no error; the level is then not looked at. Otherwise
  // the call must log exactly that one line at the given level.
  struct Case {
    const char* what;
    bool fileWithNoLines;
    std::function<void()> call;
    const char* line;  // the expected log line, or null
    LogLevel level;
  };
  // The table keeps a pointer into this string, so it has to live as long as the cases do.
  const std::string noKey = "The save file is empty, there's no k to be deleted.";
  // The getters differ on purpose between a missing file and one with no lines. For a missing file
  // a list getter logs an error and returns an empty list, while an array getter throws without
  // logging. For a file with no lines the list getter is silent and the array getter logs. Callers
  // rely on these differences, so one shared path for lists and arrays would fail here.
  const Case cases[] = {
      {"int", false, [] { EXPECT_EQ(SaveSystem::GetInt("k", "f"), 0); }, "The save file is empty.",
       LogLevel::Error},
      {"string", false, [] { EXPECT_EQ(SaveSystem::GetString("k", "f"), ""); },
       "The save file is empty.", LogLevel::Error},
      {"vector", false, [] { EXPECT_EQ(SaveSystem::GetVector3("k", "f"), engine::Vector3()); },
       "The save file is empty.", LogLevel::Error},
      {"list", false, [] { EXPECT_TRUE(SaveSystem::GetIntList("k", "f").empty()); },
       "The save file is empty.", LogLevel::Error},
      {"list, no lines", true, [] { EXPECT_TRUE(SaveSystem::GetStringList("k", "f").empty()); },
       nullptr, LogLevel::Error},
      {"array", false, [] { EXPECT_THROW(SaveSystem::GetIntArray("k", "f"), SaveSystemError); },
       nullptr, LogLevel::Error},
      {"array, no lines", true, [] { EXPECT_TRUE(SaveSystem::GetBoolArray("k", "f").empty()); },
       "The save file is empty.", LogLevel::Error},
      {"has key", false, [] { EXPECT_FALSE(SaveSystem::HasKey("k", "f")); },
       "The file you are trying to access doesn't exist.", LogLevel::Warning},
      {"has key, no lines", true, [] { EXPECT_FALSE(SaveSystem::HasKey("k", "f")); },
       "The save file is empty.", LogLevel::Error},
      {"delete key", false, [] { SaveSystem::DeleteKey("k", "f"); },
       "The file you are trying to delete doesn't exist.", LogLevel::Warning},
      {"delete key, no lines", true, [] { SaveSystem::DeleteKey("k", "f"); }, noKey.c_str(),
       LogLevel::Warning},
      {"delete", false, [] { SaveSystem::Delete("f"); },
       "The file you are trying to delete doesn't exist.", LogLevel::Warning},
      {"transform, no lines", true,
       [] {
         engine::Transform* t = engine::GameObject::Create("t")->transform();
         // With no lines in the file the transform is left at its start position and nothing is
         // thrown, whereas a missing file makes the same call throw.
         SaveSystem::GetTransform("k", *t, "f");
         EXPECT_EQ(t->position(), engine::Vector3());
       },
       "The save file is empty.", LogLevel::Error},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Removing a file that isn't there is no error, so each case starts without the file whatever
    // the case before it did.
    std::filesystem::remove(SaveSystem::FilePath("f"));
    if (c.fileWithNoLines) WriteFileText("", "f");
    // The log is cleared after the file is prepared, so that the exact comparison below sees only
    // what the call itself logs.
    ClearLog();
    c.call();
    if (c.line)
      EXPECT_EQ(LogLines(c.level), std::vector<std::string>{c.line});
    else
      EXPECT_TRUE(LogLines(LogLevel::Error).empty());
  }
}

TEST_F(SaveSystemTest, ADamagedEntryFailsItsOwnReadsAndOtherEntriesSurviveWrites) {
  SaveSystem::SetInt("coins", 5, "profile");
  SaveSystem::SetString("name", "abc", "profile");
  // The key is enciphered properly, so the entry can be found, and only its value is bad: '*' is
  // not a Base64 character.
  const std::string damaged = SaveSystem::Encrypt("gems") + kSep + "not*base64";
  WriteFileText(FileText() + damaged + "\r\n");

  try {
    SaveSystem::GetInt("gems", "profile");
    // Without this line the test would pass unnoticed if the read returned a value and the catch
    // block never ran.
    ADD_FAILURE() << "a damaged entry read";
  } catch (const SaveSystemError& e) {
    EXPECT_EQ(std::string(e.what()),
              "Data/profile.dat, entry \"gems\" is damaged: not Base64 text");
  }
  // A text that is no int fails with its own reason.
  EXPECT_THROW(
      {
        try {
          SaveSystem::GetInt("name", "profile");
        } catch (const SaveSystemError& e) {
          EXPECT_EQ(std::string(e.what()),
                    "Data/profile.dat, entry \"name\" does not read as an int");
          // The inner handler checks the message, then passes the same exception on, so that
          // EXPECT_THROW still sees it and fails if nothing was thrown.
          throw;
        }
      },
      SaveSystemError);
  // A line of another platform's ends reads, and a write keeps the damaged line as it was.
  EXPECT_EQ(SaveSystem::GetInt("coins", "profile"), 5);
  SaveSystem::SetInt("coins", 6, "profile");
  // Lines() would keep a "\r", so this equality also shows that the write gave the damaged line a
  // plain "\n" end, though its text is otherwise untouched.
  EXPECT_EQ(Lines()[2], damaged);
  EXPECT_EQ(SaveSystem::GetString("name", "profile"), "abc");
  // Setting the damaged key mends it.
  SaveSystem::SetInt("gems", 1, "profile");
  EXPECT_EQ(SaveSystem::GetInt("gems", "profile"), 1);
  // The damaged line is replaced in its place, as its key still matches. An appended line would
  // make four.
  EXPECT_EQ(Lines().size(), 3u);
}

TEST_F(SaveSystemTest, AFileCutShortLosesOnlyItsLastEntryAndTheNextWriteEndsItsLines) {
  SaveSystem::SetInt("coins", 5, "profile");
  SaveSystem::SetString("name", "a longer name than one block", "profile");
  const std::string whole = FileText();
  // The name has 28 bytes, hence two blocks and 44 Base64 characters, and the whole file is 51 +
  // 24 + 2 + 44 + 1 = 122 bytes. The first cut, at 117, leaves 40 characters of the value, which
  // decode to 30 bytes and no whole number of blocks. The second, at 60, leaves nine characters of
  // the second key.
  for (const size_t cut : {whole.size() - 5, kCoins.size() + kSep.size() + kFive.size() + 10}) {
    SCOPED_TRACE(cut);
    WriteFileText(whole.substr(0, cut));
    EXPECT_EQ(SaveSystem::GetInt("coins", "profile"), 5);
    // Cut within the value: the entry is damaged; within the key: it is missing.
    if (cut > whole.size() - 10)
      EXPECT_THROW(SaveSystem::GetString("name", "profile"), SaveSystemError);
    else
      EXPECT_EQ(SaveSystem::GetString("name", "profile"), "");
    SaveSystem::SetInt("coins", 8, "profile");
    const std::string text = FileText();
    // The cut took the last newline away. Unless the write ends that line first, an entry added
    // after it would run into the leftover text and neither could be read.
    EXPECT_EQ(text.back(), '\n');
    EXPECT_EQ(text.substr(0, kCoins.size() + kSep.size()), kCoins + kSep);
    EXPECT_EQ(SaveSystem::GetInt("coins", "profile"), 8);
    SaveSystem::SetString("name", "new", "profile");
    EXPECT_EQ(SaveSystem::GetString("name", "profile"), "new");
  }
}

TEST_F(SaveSystemTest, AWriteThatFailsLeavesTheOldFileWholeAndThrows) {
  SaveSystem::SetInt("coins", 5, "profile");
  const std::string before = FileText();
  // The temporary file cannot be made where a folder stands.
  std::filesystem::path tmp = SaveSystem::FilePath("profile");
  // The += operator joins the suffix to the file name, giving profile.dat.tmp, where /= would name
  // a file inside a folder called profile.dat.
  tmp += ".tmp";
  // The inner folder keeps the one in the way from being empty, so a plain remove or rename can't
  // clear it and the write has to fail.
  std::filesystem::create_directories(tmp / "in the way");
  EXPECT_THROW(SaveSystem::SetInt("coins", 6, "profile"), SaveSystemError);
  // New content goes to the temporary file before the real one is touched, so a failure there
  // leaves the old bytes and the old value 5 in place.
  EXPECT_EQ(FileText(), before);
  EXPECT_EQ(SaveSystem::GetInt("coins", "profile"), 5);
}

TEST_F(SaveSystemTest, WithoutTheCipherSettingsNothingIsStoredOrRead) {
  // The file is made while the settings are good, so the reads below can't answer 0 merely because
  // there is no entry.
  SaveSystem::SetInt("coins", 5, "profile");
  const std::string before = FileText();
  // The vector case has the right length, 15 visible characters and one control character, so it
  // fails on the character rule and not on the count.
  const struct {
    const char* setting;
    const char* value;
    const char* reason;
  } cases[] = {
      {SaveSystem::kPasswordSetting, "", "is not set"},
      {SaveSystem::kSaltSetting, "short", "must be 8 printable ASCII characters"},
      {SaveSystem::kVectorSetting, "Vector012345678\x01", "must be 16 printable ASCII characters"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.setting);
    // All three settings are restored first, so that a case breaks exactly one of them and the
    // logged name can't come from the case before.
    SetSettings();
    engine::Prefs::SetString(c.setting, c.value);
    ClearLog();
    SaveSystem::SetInt("coins", 6, "profile");
    EXPECT_EQ(SaveSystem::GetInt("coins", "profile"), 0);
    EXPECT_FALSE(SaveSystem::HasKey("coins", "profile"));
    const std::string line = std::string("SaveSystem: the cipher setting ") + c.setting + " " +
                             c.reason + ": nothing is stored or read";
    // The set, the get and the key check log the line once each. They answer with nothing done, 0
    // and false instead of throwing; the direct cipher calls below do throw.
    EXPECT_EQ(CountLog(line), 3u);
    // An empty text is contained in every log line, so for an empty value the check looks for a
    // newline instead.
    EXPECT_FALSE(LogContains(c.value[0] ? c.value : "\n")) << "the value never reaches the log";
    EXPECT_THROW(SaveSystem::Encrypt("x"), SaveSystemError);
    EXPECT_THROW(SaveSystem::Decrypt(""), SaveSystemError);
    EXPECT_EQ(FileText(), before);
  }
}

}  // namespace
