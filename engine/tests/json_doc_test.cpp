// The engine's JSON document: an object's members placed by key as nlohmann's map places them.

#include "engine/registry/json_doc.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/scene/json_read.h"
#include "tests/support/json_same.h"

namespace engine {
namespace {

using json = nlohmann::json;

// The keys of every object in walking order, each with its value's kind and text, as one line.
std::string Keys(const JsonNode& node) {
  std::string out;
  if (node.is_object()) {
    out += "{";
    for (const JsonMember& m : node.members())
      out += json(std::string(m.first)).dump() + ":" + Keys(m.second) + ",";
    out += "}";
  } else if (node.is_array()) {
    out += "[";
    for (const JsonNode& item : node.items()) out += Keys(item) + ",";
    out += "]";
  } else {
    out += ToJson(node).dump();
  }
  return out;
}

std::string Keys(const json& value) {
  std::string out;
  if (value.is_object()) {
    out += "{";
    for (auto it = value.begin(); it != value.end(); ++it)
      out += json(it.key()).dump() + ":" + Keys(*it) + ",";
    out += "}";
  } else if (value.is_array()) {
    out += "[";
    for (const json& item : value) out += Keys(item) + ",";
    out += "]";
  } else {
    out += value.dump();
  }
  return out;
}

// Keys that tell a byte-wise order from others: one key the start of another, long shared starts
// differing in the last byte, bytes past 0x7f (after every ASCII byte), a decoded nul inside a
// key, and repeated keys, moved past others, of which the last value stays; objects of up to and
// past 32 members (placed by two ways).
TEST(JsonDocTest, AnObjectsMembersComeInNlohmannsKeyOrderWithTheLastOfARepeatedKey) {
  std::string many = "{";
  for (int i = 40; i-- > 0;)
    many += "\"k" + std::to_string(i % 17) + "\": " + std::to_string(i) + (i ? ", " : "}");
  const std::string texts[] = {
      R"({"ab": 1, "a": 2, "abc": 3, "": 4, "b": 5})",
      R"({"anchor_min": 1, "anchor_max": 2, "anchor_mid": 3, "anchor": 4, "anchor_": 5})",
      "{\"z\": 1, \"\xc3\xa9\": 2, \"\x7f\": 3, \"\xc3\xa8\": 4, \"A\": 5}",
      R"({"a\u0000b": 1, "a": 2, "a\u0000": 3, "a\u0001": 4})",
      R"({"id": 1, "name": "x", "rect": {}, "components": [], "children": [], "id": 2})",
      R"({"c": 1, "b": 2, "a": 3, "b": 4, "c": 5, "a": 6, "d": [{"y": 1, "x": 2, "y": 3}]})",
      many,
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    JsonDoc doc;
    ASSERT_TRUE(ReadJsonQuickly(text, doc));
    EXPECT_EQ(Keys(doc.root()), Keys(json::parse(text)));
    JsonDoc made;
    JsonDoc::FromJson(json::parse(text), made);
    EXPECT_EQ(Keys(made.root()), Keys(json::parse(text)));
  }
}

}  // namespace
}  // namespace engine
