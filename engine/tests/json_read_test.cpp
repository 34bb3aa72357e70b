// The quicker JSON reader: the values nlohmann's parser makes, or a hand-over to it.

#include "engine/scene/json_read.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

namespace engine {
namespace {

using json = nlohmann::json;

// Equal as values and as types, down to the bits of each float and the order of every object's
// keys (json's own == takes 1 and 1.0 as equal).
bool Same(const json& a, const json& b) {
  if (a.type() != b.type()) return false;
  switch (a.type()) {
    case json::value_t::object: {
      if (a.size() != b.size()) return false;
      for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j)
        if (i.key() != j.key() || !Same(*i, *j)) return false;
      return true;
    }
    case json::value_t::array:
      if (a.size() != b.size()) return false;
      for (size_t i = 0; i < a.size(); ++i)
        if (!Same(a[i], b[i])) return false;
      return true;
    case json::value_t::number_float: {
      const double x = a.get<double>(), y = b.get<double>();
      return std::memcmp(&x, &y, sizeof x) == 0;
    }
    default:
      return a == b;
  }
}

TEST(ReadJsonTest, TakesWhatNlohmannsParserTakesAsTheSameValues) {
  const char* texts[] = {
      R"({"b": 1, "a": [true, false, null], "c": {}, "d": []})",
      "  \n\t\r[ 1 ,2\n,\t3 ]  ",
      "7",
      R"("top")",
      // Whole numbers: unsigned unless negative, the widest of each, and past them floats.
      "[0, -0, 42, -42, 123456789012345678, -123456789012345678]",
      "[18446744073709551615, 18446744073709551616, 9223372036854775807]",
      "[-9223372036854775808, -9223372036854775809, 1234567890123456789012345]",
      // Floats, correctly rounded, down to the smallest and up to the largest.
      "[0.1, -0.0, 1e5, 1E+5, 2.5e-3, 1.7976931348623157e308, 2.2250738585072014e-308]",
      "[4.9e-324, 1e-400, 0.30000000000000004, 3.14159265358979323846264338327950288]",
      // Escapes, pairs of halves, a nul, and raw UTF-8 at the edges of its ranges.
      R"(["\"\\\/\b\f\n\r\t", "\u00e9\u20AC", "\ud83d\ude00", "a\u0000b"])",
      ("[\"\xc3\xa9\", \"\xe2\x82\xac\", \"\xf0\x9f\x98\x80\", \"\xed\x9f\xbf\", "
       "\"\xf4\x8f\xbf\xbf\"]"),
      // The last of a repeated key, whatever it held before.
      R"({"a": {"x": 1}, "a": [2], "b": 1, "b": "two"})",
      R"({"k": [{"n": [[], [{}]]}], "": 0})",
  };
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    json quick;
    ASSERT_TRUE(ReadJsonQuickly(text, quick));
    EXPECT_TRUE(Same(quick, json::parse(text))) << quick.dump();
  }
}

// Malformed texts, which nlohmann's parser refuses with its own error; and texts it takes that
// this reader leaves to it (a byte-order mark, nesting deeper than the reader recurses), which
// ReadJson still reads.
TEST(ReadJsonTest, GivesUpOnWhatItDoesNotTakeAndReadJsonAnswersAsNlohmann) {
  const std::string deep = std::string(300, '[') + std::string(300, ']');
  const std::string texts[] = {
      "",
      "  ",
      "01",
      "1.",
      ".5",
      "+1",
      "-",
      "1e",
      "1e+",
      "[1,]",
      R"({"a": 1,})",
      R"({"a" 1})",
      "[1 2]",
      "tru",
      "truex",
      "nul",
      "[1] 2",
      "// a note\n1",
      R"({a: 1})",
      "\"abc",
      "\"a\x01z\"",
      R"("\x")",
      R"("\u12")",
      R"("\udc00")",
      R"("\ud800")",
      R"("\ud800\u0041")",
      "\"\xc0\x80\"",
      "\"\xed\xa0\x80\"",
      "\"\xf4\x90\x80\x80\"",
      "\"\xe2\x82\"",
      "\"\xff\"",
      "1e400",
      "[-1e400]",
      "\xEF\xBB\xBF{\"a\": 1}",
      deep,
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(text.substr(0, 40));
    json quick;
    EXPECT_FALSE(ReadJsonQuickly(text, quick));
    std::string theirs, ours;
    json expected, got;
    try {
      expected = json::parse(text);
    } catch (const json::exception& e) {
      theirs = e.what();
    }
    try {
      got = ReadJson(text);
    } catch (const json::exception& e) {
      ours = e.what();
    }
    EXPECT_EQ(ours, theirs);
    EXPECT_TRUE(Same(got, expected));
  }
}

// Every JSON file the game ships (scenes, templates, tables, settings) reads as nlohmann reads it.
TEST(ReadJsonTest, ReadsEveryJsonFileOfTheContentAsNlohmannsParserDoes) {
  size_t files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(COVERLINE_CONTENT_DIR)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    json expected;
    try {
      expected = json::parse(text.str());
    } catch (const json::exception&) {
      continue;  // not ours to read
    }
    json quick;
    ASSERT_TRUE(ReadJsonQuickly(text.str(), quick)) << entry.path();
    EXPECT_TRUE(Same(quick, expected)) << entry.path();
    ++files;
  }
  EXPECT_GT(files, 100u);
}

}  // namespace
}  // namespace engine
