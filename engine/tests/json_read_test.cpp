// The quicker JSON reader: the values nlohmann's parser makes, or a hand-over to it.

#include "engine/scene/json_read.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/registry/json_doc.h"
#include "engine/scene/json_nesting.h"
#include "tests/support/json_same.h"

namespace engine {
namespace {

using json = nlohmann::json;

using coverline::testing::SameJson;

// Whether a document's value is nlohmann's: the same kinds, numbers to the bit, texts, and the
// members of every object in the same order with the same keys (each once).
bool SameDoc(const JsonNode& a, const json& b) {
  switch (a.kind()) {
    case JsonNode::Kind::Null: return b.is_null();
    case JsonNode::Kind::Boolean: return b.is_boolean() && a.get<bool>() == b.get<bool>();
    case JsonNode::Kind::Integer:
      return b.type() == json::value_t::number_integer && a.get<int64_t>() == b.get<int64_t>();
    case JsonNode::Kind::Unsigned:
      return b.type() == json::value_t::number_unsigned && a.get<uint64_t>() == b.get<uint64_t>();
    case JsonNode::Kind::Float: {
      if (!b.is_number_float()) return false;
      const double x = a.get<double>(), y = b.get<double>();
      return std::memcmp(&x, &y, sizeof x) == 0;
    }
    case JsonNode::Kind::String:
      return b.is_string() && a.text() == b.get_ref<const std::string&>();
    case JsonNode::Kind::Array:
      if (!b.is_array() || a.size() != b.size()) return false;
      for (size_t i = 0; i < a.size(); ++i)
        if (!SameDoc(a[i], b[i])) return false;
      return true;
    case JsonNode::Kind::Object: {
      if (!b.is_object() || a.size() != b.size()) return false;
      auto it = b.begin();
      for (const JsonMember& m : a.members()) {
        if (m.first != it.key() || !SameDoc(m.second, *it)) return false;
        ++it;
      }
      return true;
    }
  }
  return false;
}

// The quick reader's two kinds of value for one text, each read from a copy of the text that is
// gone after (a document's views must be of its own copy), and a document that takes its copy
// itself: all take the text or all give up (nlohmann's value then null, the taken text given
// back whole and the taking document null), and what they take is the same value. Returns
// nlohmann's value, or nothing where they give up.
std::optional<json> ReadQuicklyBothWays(const std::string& text,
                                        int deepest = kReadJsonQuicklyDepth) {
  json quick;
  const bool taken = ReadJsonQuickly(std::string(text), quick, deepest);
  JsonDoc doc, owner;
  EXPECT_EQ(ReadJsonQuickly(std::string(text), doc, deepest), taken);
  std::string given = text;
  EXPECT_EQ(ReadJsonQuicklyTakingText(std::move(given), owner, deepest), taken);
  if (!taken) {
    EXPECT_TRUE(quick.is_null());
    EXPECT_EQ(given, text);
    EXPECT_TRUE(owner.root().is_null());
    return std::nullopt;
  }
  EXPECT_TRUE(SameDoc(doc.root(), quick)) << ToJson(doc.root()).dump();
  EXPECT_TRUE(SameDoc(owner.root(), quick)) << ToJson(owner.root()).dump();
  EXPECT_EQ(owner.text(), text);
  return quick;
}

// ReadJson and ReadJsonOrDiscarded into both kinds of value answer as nlohmann's parser: its value,
// or its very error (a discarded value, or false, from the quiet forms).
void ExpectReadJsonAnswersAsNlohmann(const std::string& text) {
  std::string theirs;
  json expected;
  try {
    expected = json::parse(text);
  } catch (const json::exception& e) {
    theirs = e.what();
  }
  std::string ours, oursInDoc;
  json got;
  JsonDoc doc;
  try {
    got = ReadJson(text);
  } catch (const json::exception& e) {
    ours = e.what();
  }
  try {
    ReadJson(text, doc);
  } catch (const json::exception& e) {
    oursInDoc = e.what();
  }
  EXPECT_EQ(ours, theirs);
  EXPECT_EQ(oursInDoc, theirs);
  const json quiet = ReadJsonOrDiscarded(text);
  JsonDoc quietDoc;
  const bool quietTaken = ReadJsonOrDiscarded(text, quietDoc);
  EXPECT_EQ(quietTaken, theirs.empty());
  if (!theirs.empty()) {
    EXPECT_TRUE(quiet.is_discarded());
    return;
  }
  EXPECT_TRUE(SameJson(got, expected));
  EXPECT_TRUE(SameDoc(doc.root(), expected)) << ToJson(doc.root()).dump();
  EXPECT_TRUE(SameJson(quiet, expected));
  EXPECT_TRUE(SameDoc(quietDoc.root(), expected)) << ToJson(quietDoc.root()).dump();
}

TEST(ReadJsonTest, TakesWhatNlohmannsParserTakesAsTheSameValues) {
  const char* texts[] = {
      "{}",
      "[]",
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
      // Keys out of order, and a repeated key that is not the last so far.
      R"({"b": 1, "a": 2, "c": {"a": [1, 2, {"z": null}]}, "a": 3})",
      // Decoded keys with decoded texts for values, read after their keys; a repeated decoded key.
      R"({"\u00e9t\u00e9": "caf\u00e9", "\n": {"\t": "\u20ac\\"}, "\u00e9t\u00e9": ["\u00e0", 1]})",
      // Past sixteen bytes, crossed sixteen at a time: spaces, plain bytes, then what stops them.
      "[\n                                        1,\n\t                   2]",
      R"("a plain string longer than sixteen bytes, with \"an escape\" past them")",
      "\"sixteen plain bytes, then caf\xC3\xA9 and \x7F, then more plain bytes\"",
      R"({"a key longer than sixteen bytes": "and a value \u00e9 longer than sixteen bytes"})",
  };
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    const std::optional<json> quick = ReadQuicklyBothWays(text);
    ASSERT_TRUE(quick);
    EXPECT_TRUE(SameJson(*quick, json::parse(text))) << quick->dump();
    ExpectReadJsonAnswersAsNlohmann(text);
    // The engine's own document made from nlohmann's value, and nlohmann's made from it.
    JsonDoc doc, made;
    ASSERT_TRUE(ReadJsonQuickly(text, doc));
    EXPECT_TRUE(SameJson(ToJson(doc.root()), *quick));
    JsonDoc::FromJson(json::parse(text), made);
    EXPECT_TRUE(SameDoc(made.root(), *quick)) << ToJson(made.root()).dump();
  }
}

// An object's members are found by key and walked in key order; a member's key is its last
// value's, whatever came between.
TEST(ReadJsonTest, ADocumentsObjectsGiveTheLastValueOfEachKeyInKeyOrder) {
  JsonDoc doc;
  ASSERT_TRUE(ReadJsonQuickly(
      R"({"c": 1, "a": {"x": [1]}, "b": true, "a": 2.5, "é": "café", "c": "three"})", doc));
  const JsonNode& top = doc.root();
  ASSERT_EQ(top.size(), 4u);
  std::string keys;
  for (const JsonMember& m : top.members()) keys += std::string(m.first) + " ";
  EXPECT_EQ(keys, "a b c \xc3\xa9 ");
  ASSERT_TRUE(top.contains("a") && top["a"].is_number_float());
  EXPECT_EQ(top["a"].get<double>(), 2.5);
  EXPECT_EQ(top["c"].text(), "three");
  EXPECT_EQ(top["\xc3\xa9"].text(), "caf\xc3\xa9");
  EXPECT_FALSE(top.contains("d"));
  EXPECT_FALSE(top["b"].contains("a"));
}

// An object's members placed as nlohmann's map places them, whatever their number and order: keys
// that differ past eight bytes or only in their length, bytes past ASCII against ASCII (bytes
// compare unsigned), decoded keys, repeated keys anywhere (the last value kept), objects of a few
// members and of many, sorted, reversed and shuffled.
TEST(ReadJsonTest, PlacesTheMembersOfAnyObjectAsNlohmannsMap) {
  const std::string keys[] = {
      "", "a", "b", "ab", "Z", "~", "\x7f", "\xc3\xa9", "\xc3\xa9" "a", R"(\u00e9)", R"(a\n)",
      "abcdefgh", "abcdefghi", "abcdefgi", "abcdefgh\xc3\xa9", "abcdefghabcdefgh",
      "abcdefghabcdefgX", "abcdefghabcdefgh!", "m_Name", "m_NameX",
  };
  const size_t kinds = std::size(keys);
  uint64_t state = 0x2545F4914F6CDD1Du;  // a fixed sequence of keys
  auto next = [&state] {
    state = state * 6364136223846793005u + 1442695040888963407u;
    return static_cast<size_t>(state >> 33);
  };
  for (const size_t members : {1, 2, 3, 5, 8, 17, 31, 32, 33, 34, 64, 200}) {
    // 0: sorted as written, each key once; 1: reversed; 2: shuffled, keys repeated; 3: sorted,
    // the last key repeated at the end.
    for (int order = 0; order < 4; ++order) {
      std::vector<std::string> names;
      for (size_t i = 0; i < members; ++i) {
        const std::string& key = keys[order == 2 ? next() % kinds : i % kinds];
        names.push_back(members > kinds && order != 2 ? key + std::to_string(i) : key);
      }
      if (order != 2) std::sort(names.begin(), names.end());
      if (order == 1) std::reverse(names.begin(), names.end());
      if (order == 3) names.push_back(names.back());
      std::string text = "{";
      for (size_t i = 0; i < names.size(); ++i)
        text += (i ? ", \"" : "\"") + names[i] + "\": " + std::to_string(i);
      text += "}";
      SCOPED_TRACE(text.substr(0, 80));
      const std::optional<json> quick = ReadQuicklyBothWays(text);
      ASSERT_TRUE(quick);
      EXPECT_TRUE(SameJson(*quick, json::parse(text))) << quick->dump();
    }
  }
}

// Decimals written with a point and no exponent, the form of nearly every float in the content:
// up to 15 digits they are read by one exact division, past them by the general conversion; both
// must give the bits nlohmann's parser gives. Every length of digits with the point at every place,
// each a spread of digit strings, some with leading and trailing zeros, both signs.
TEST(ReadJsonTest, ReadsShortDecimalsToTheBitsOfNlohmannsParser) {
  uint64_t state = 0x9E3779B97F4A7C15u;  // a fixed sequence of digits
  auto next = [&state] {
    state = state * 6364136223846793005u + 1442695040888963407u;
    return static_cast<unsigned>(state >> 33);
  };
  std::string list = "[";
  size_t count = 0;
  for (int digits = 1; digits <= 17; ++digits)
    for (int point = 1; point < digits || (digits == 1 && point == 1); ++point)
      for (int n = 0; n < 40; ++n) {
        std::string number = n % 2 ? "-" : "";
        for (int d = 0; d < digits; ++d) {
          if (d == point) number += '.';
          const bool zero = (n % 5 == 1 && d > 0 && d < 3) || (n % 5 == 2 && d + 2 >= digits);
          number += static_cast<char>('0' + (zero ? 0 : next() % 10));
        }
        if (digits == 1) number += ".5";
        if (number.find('.') == std::string::npos) continue;
        // A first digit of zero only before the point, as JSON writes it.
        if (number[number[0] == '-'] == '0' && number[(number[0] == '-') + 1] != '.')
          number[number[0] == '-'] = '1';
        list += (count++ ? ", " : "") + number;
      }
  list += "]";
  ASSERT_GT(count, 4000u);
  const std::optional<json> read = ReadQuicklyBothWays(list);
  ASSERT_TRUE(read);
  const json& quick = *read;
  const json slow = json::parse(list);
  ASSERT_EQ(quick.size(), slow.size());
  for (size_t i = 0; i < quick.size(); ++i)
    ASSERT_TRUE(SameJson(quick[i], slow[i])) << slow[i].dump() << " read as " << quick[i].dump();
}

// The reader takes values nested as deep as it is asked to take, as JsonNesting counts them, and
// gives up one level deeper; never deeper than kReadJsonQuicklyDepth.
TEST(ReadJsonTest, TakesNestingUpToTheDepthAskedFor) {
  const auto nested = [](int levels) {
    std::string text;
    for (int i = 0; i < levels; ++i) text += i % 2 ? "[" : "{\"k\": ";
    text += "1";
    for (int i = levels; i-- > 0;) text += i % 2 ? "]" : "}";
    return text;
  };
  const struct {
    int levels, deepest;
    bool taken;
  } cases[] = {
      {0, 0, true},    {1, 0, false},    {3, 3, true},      {4, 3, false},      {64, 64, true},
      {65, 64, false}, {256, 256, true}, {257, 256, false}, {257, 1000, false},
  };
  for (const auto& c : cases) {
    const std::string text = nested(c.levels);
    SCOPED_TRACE(std::to_string(c.levels) + " levels, " + std::to_string(c.deepest));
    ASSERT_EQ(JsonNesting(text), static_cast<size_t>(c.levels));
    const std::optional<json> quick = ReadQuicklyBothWays(text, c.deepest);
    EXPECT_EQ(quick.has_value(), c.taken);
    if (quick) EXPECT_TRUE(SameJson(*quick, json::parse(text)));
  }
}

// FreeJson leaves null whatever it frees: a read document, one nested past the reader's depth
// (nlohmann's own destructor takes the levels below), and values of each kind.
TEST(ReadJsonTest, FreeJsonFreesAnyValueToNull) {
  const std::string deep = std::string(5000, '[') + std::string(5000, ']');
  const std::string texts[] = {R"({"a": [1, {"b": [[], {}]}], "c": "text"})",
                               deep,
                               "[1, 2.5, \"s\", true, null]",
                               "7",
                               "\"s\"",
                               "{}"};
  for (const std::string& text : texts) {
    json value = ReadJson(text);
    FreeJson(value);
    EXPECT_TRUE(value.is_null()) << text.substr(0, 40);
  }
}

// Malformed texts, which nlohmann's parser refuses with its own error; and texts it takes that
// this reader leaves to it (a byte-order mark, nesting deeper than the reader recurses), which
// ReadJson still reads, and ReadJsonOrDiscarded reads or discards.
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
      std::string("{}\0 after", 9),
      "{",
      R"({1: 2})",
      "[true false]",
      "/* a comment */ 1",
      "\"never closed",
      "\"more than sixteen plain bytes\x1F\"",
      "\"more than sixteen plain bytes \xFF\"",
      "\"more than sixteen plain bytes, never closed",
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(text.substr(0, 40));
    EXPECT_FALSE(ReadQuicklyBothWays(text));
    ExpectReadJsonAnswersAsNlohmann(text);
  }
}

// A text cut after any byte, or with a NUL put there before the rest, reads as nlohmann reads it:
// where its text is a string's own, the reader tests the byte after a token without asking first
// whether the text ended there (the NUL after the string stands for the end), so every place a
// token can end is tried with the end, and with a NUL, right after it.
TEST(ReadJsonTest, ReadsATextCutOrStoppedByANulAnywhereAsNlohmannsParserDoes) {
  const std::string texts[] = {
      // Keys, a separator's one space, numbers of every form, literals, texts and empty lists.
      R"({"a": [1, -2.5, 3e2, 0, true], "b": {"c": "d", "e": null}, "f": [], "g": {}})",
      // Lines and indentation, numbers ending lists, a decoded text, spaces around a colon.
      "{\n  \"k\": [\n    0.25,\n    -10\n  ],\n  \"s\" :  \"caf\\u00e9\",\t\"t\": false\n}",
      // A list at the top, a long text (crossed sixteen bytes at a time) and a long key.
      R"([{"a key longer than sixteen bytes": "a text longer than sixteen bytes"}, 1.5e-3, "x"])",
  };
  for (const std::string& text : texts) {
    for (size_t cut = 0; cut <= text.size(); ++cut) {
      const std::string head = text.substr(0, cut);
      const std::string variants[] = {head, head + '\0' + text.substr(cut)};
      for (const std::string& variant : variants) {
        const bool stopped = &variant == &variants[1];
        SCOPED_TRACE(testing::Message() << "cut at " << cut << (stopped ? " by a NUL" : ""));
        const bool theirs = json::accept(variant);
        const std::optional<json> quick = ReadQuicklyBothWays(variant);
        // A NUL the reader gives up on, which nlohmann's parser may take as the end.
        if (!stopped) EXPECT_EQ(quick.has_value(), theirs);
        if (quick) EXPECT_TRUE(theirs && SameJson(*quick, json::parse(variant)));
        ExpectReadJsonAnswersAsNlohmann(variant);
      }
    }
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
    SCOPED_TRACE(entry.path().string());
    const std::optional<json> quick = ReadQuicklyBothWays(text.str());
    ASSERT_TRUE(quick);
    EXPECT_TRUE(SameJson(*quick, expected));
    ++files;
  }
  EXPECT_GT(files, 100u);
}

}  // namespace
}  // namespace engine
