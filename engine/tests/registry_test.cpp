// The field registry: ordered JSON, reading back, cloning, strict loading and calls by name.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/math/rect.h"
#include "engine/math/vector.h"
#include "engine/registry/codec.h"
#include "engine/registry/data_asset.h"
#include "engine/registry/json_doc.h"
#include "engine/registry/json_io.h"
#include "engine/registry/type_builder.h"
#include "engine/resources/resources.h"
#include "engine/scene/json_read.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/template_asset.h"
#include "engine/tests/test_types.h"
#include "tests/support/engine_fixture.h"

namespace engine {
namespace {

using namespace testtypes;

// Adds nothing to the engine fixture. The two table-driven fixtures further down derive from it
// and add only their parameter.
class RegistryTest : public coverline::testing::EngineTest {};

// Every container and number kind a field may have.
struct TestShelf {
  uint8_t small = 0;
  int64_t big = 0;
  double precise = 0;
  std::map<std::string, int> byName;
  // An unordered map has no order of its own to write, so the golden text below holds only if the
  // writer sorts the keys.
  std::unordered_map<std::string, Vector2> spots;
  // Empty is written as null, and reading null empties it again.
  std::optional<float> maybe;
  std::array<int, 3> triple{};
  std::vector<std::vector<int>> grid;
  std::vector<TestStats> stats;
  Rect area;
  // The order of these calls is the order of the keys in the written JSON. Moving one changes the
  // golden text of the round-trip test.
  static void describe(TypeBuilder<TestShelf>& t) {
    t.field("small", &TestShelf::small)
        .field("big", &TestShelf::big)
        .field("precise", &TestShelf::precise)
        .field("byName", &TestShelf::byName)
        .field("spots", &TestShelf::spots)
        .field("maybe", &TestShelf::maybe)
        .field("triple", &TestShelf::triple)
        .field("grid", &TestShelf::grid)
        .field("stats", &TestShelf::stats)
        .field("area", &TestShelf::area);
  }
};
ENGINE_TYPE(TestShelf);

TEST_F(RegistryTest, ContainersRoundTripWithMapsInKeyOrder) {
  TestShelf s;
  // The values lie where a narrower type would lose them: 200 is past a signed byte,
  // -5'000'000'000 is past 32 bits, and 0.125 is exact in binary, so it prints without rounding.
  s.small = 200;
  s.big = -5'000'000'000;
  s.precise = 0.125;
  s.byName = {{"b", 2}, {"a", 1}};
  // Inserted out of key order on purpose: the golden text has east, north, west.
  s.spots = {{"west", Vector2(-1, 0)}, {"east", Vector2(1, 0)}, {"north", Vector2(0, 1)}};
  s.maybe = 2.5f;
  s.triple = {1, 2, 3};
  s.grid = {{1}, {}, {2, 3}};
  s.stats = {{2, 0.5f}};
  s.area = Rect(1, 2, 3, 4);
  // Float members print with a point even when whole (1.0), integer members without one. The empty
  // inner list must survive as [].
  const std::string golden =
      R"({"small":200,"big":-5000000000,"precise":0.125,"byName":{"a":1,"b":2},)"
      R"("spots":{"east":[1.0,0.0],"north":[0.0,1.0],"west":[-1.0,0.0]},"maybe":2.5,)"
      R"("triple":[1,2,3],"grid":[[1],[],[2,3]],"stats":[{"attack":2,"speed":0.5}],)"
      R"("area":[1.0,2.0,3.0,4.0]})";
  EXPECT_EQ(ToJsonString(s), golden);

  TestShelf back;
  // Filled beforehand so that a reader which merged or appended would leave "stale" or the three
  // sevens in the second output.
  back.byName = {{"stale", 9}};
  back.grid = {{7, 7, 7}};
  std::string error;
  ASSERT_TRUE(FromJsonString(golden, back, &error)) << error;
  EXPECT_EQ(ToJsonString(back), golden) << "read lists and maps replace what was there";

  TestShelf copy;
  CloneContext ctx;
  // The record pointers are untyped here, so both must point to the type whose TypeInfo is passed.
  // Comparing the JSON of the copy checks every registered field at once.
  detail::CopyRecord(Registry::instance().Of<TestShelf>(), &s, &copy, ctx);
  EXPECT_EQ(ToJsonString(copy), golden);

  // Reads into the already filled record: maybe held 2.5 and small held 200, so both checks below
  // see a real change.
  ASSERT_TRUE(FromJsonString(R"({"maybe":null,"small":7.0})", back));
  EXPECT_FALSE(back.maybe.has_value());
  EXPECT_EQ(back.small, 7) << "a whole number written with a point";
  EXPECT_NE(ToJsonString(back).find(R"("maybe":null)"), std::string::npos);
}

// A list of floats takes every kind of number the reader makes: a negative whole number, one
// past the signed range (an unsigned value), a fraction and a plain whole number.
TEST_F(RegistryTest, AListOfFloatsTakesEveryKindOfNumber) {
  TestShelf s;
  std::string error;
  ASSERT_TRUE(FromJsonString(R"({"area":[-3,18446744073709551615,0.1,2]})", s, &error)) << error;
  EXPECT_EQ(s.area.x, -3.0f);
  // 2^64 - 1 has no exact float; both sides round to 2^64.
  EXPECT_EQ(s.area.y, static_cast<float>(18446744073709551615.0));
  EXPECT_EQ(s.area.width, 0.1f);
  EXPECT_EQ(s.area.height, 2.0f);
}

// Three floats read from the engine's document are those read from nlohmann's values of the
// same text, to the bit, with what a failure leaves written and its message the same.
TEST_F(RegistryTest, FloatsFromADocumentAreThoseFromNlohmannsValues) {
  // The rows cover the ends of the 64-bit whole numbers, the largest float with either sign, a
  // value too small for a float (1e-50), negative zero, doubles too large for a float (3.5e38,
  // -1e39, 1e308), wrong kinds in each position, wrong lengths, and values that aren't lists.
  const char* const texts[] = {
      "[1, -2, 0.5]",
      "[18446744073709551615, -9223372036854775808, 3.4028234663852886e38]",
      "[1e-50, -0.0, -3.4028234663852886e38]",
      "[3.5e38, 0, 0]",
      "[0, -1e39, 0]",
      "[1, 2, 1e308]",
      "[1, \"2\", 3]",
      "[1, null, 3]",
      "[true, 0, 0]",
      "[1, 2]",
      "[1, 2, 3, 4]",
      "[]",
      "{\"x\": 1}",
      "7",
  };
  for (const char* text : texts) {
    JsonDoc doc;
    ReadJson(text, doc);
    const nlohmann::json value = nlohmann::json::parse(text);
    // Both arrays start at 7, so an element that one reader wrote before failing and the other
    // left alone shows up as a difference.
    float fromDoc[3] = {7, 7, 7}, fromValue[3] = {7, 7, 7};
    std::string docError = "none", valueError = "none";
    // Separate contexts keep one read from affecting the other. They share a file name because the
    // error messages are compared whole.
    LoadContext a, b;
    a.file = b.file = "floats.json";
    try {
      detail::ReadFloats(doc.root(), a, fromDoc, 3, "numbers");
    } catch (const LoadError& e) {
      docError = e.what();
    }
    try {
      detail::ReadFloats(value, b, fromValue, 3, "numbers");
    } catch (const LoadError& e) {
      valueError = e.what();
    }
    EXPECT_EQ(docError, valueError) << text;
    // Compares bits, since == would take -0.0 and 0.0 as equal.
    EXPECT_EQ(std::memcmp(fromDoc, fromValue, sizeof fromDoc), 0) << text;
  }
}

// A record ten levels deep, one field on each level (named "v0" for the root's up to "v9").
template <int N>
struct Tier : Tier<N - 1> {
  // Each level declares its own member of this name, which hides the one below. A Tier<9> thus
  // holds ten separate ints, and reaching one takes a cast to its level.
  int own = 0;
  static void describe(TypeBuilder<Tier>& t) {
    // The base goes first, so v0 leads and this level's field comes last. The word template is
    // required because the type of t depends on N.
    t.template base<Tier<N - 1>>().field("v" + std::to_string(N), &Tier::own);
  }
};
// Ends the recursion: without it Tier<0> would derive from Tier<-1>, and so on without end.
template <>
struct Tier<0> {
  int own = 0;
  static void describe(TypeBuilder<Tier>& t) { t.field("v0", &Tier::own); }
};
// Levels run from 0 to kTiers - 1, so the deepest type is Tier<9> and no Tier<10> is registered.
constexpr int kTiers = 10;
// The comma fold runs left to right, so Tier0 is added first and each base is registered before
// the type derived from it.
template <int... N>
bool RegisterTiers(std::integer_sequence<int, N...>) {
  (Registry::instance().add<Tier<N>>(("Tier" + std::to_string(N)).c_str(), &Tier<N>::describe),
   ...);
  return true;
}
// Exists only for its initializer, which registers the tiers during static initialization, before
// a test body asks for them.
[[maybe_unused]] const bool kTiersRegistered =
    RegisterTiers(std::make_integer_sequence<int, kTiers>{});

// Reads each level's own through a cast, since r.own alone would give only the top one. The result
// is ordered from level 0 up.
template <int... N>
std::array<int, kTiers> TierValues(const Tier<kTiers - 1>& r, std::integer_sequence<int, N...>) {
  return {static_cast<const Tier<N>&>(r).own...};
}

TEST_F(RegistryTest, ACopyCarriesTheFieldsOfEveryLevelOfADeepRecord) {
  Tier<kTiers - 1> s;
  // The lambda is a template only to deduce the pack N. Levels 0 to 9 get 100 to 109, so a copy
  // that mixed up two levels or skipped one would differ.
  [&]<int... N>(std::integer_sequence<int, N...>) {
    ((static_cast<Tier<N>&>(s).own = 100 + N), ...);
  }(std::make_integer_sequence<int, kTiers>{});
  Tier<kTiers - 1> copy;
  CloneContext ctx;
  detail::CopyRecord(Registry::instance().Of<Tier<kTiers - 1>>(), &s, &copy, ctx);
  const auto levels = std::make_integer_sequence<int, kTiers>{};
  // Checked directly as well as through JSON, so the copy is proved without relying on the writer
  // to visit every level.
  EXPECT_EQ(TierValues(copy, levels), TierValues(s, levels));
  EXPECT_EQ(ToJsonString(copy), ToJsonString(s));
}

// A copy's map of sources to copies, over addresses packed close together (consecutive slots
// taken) and far apart with the same low bits, past the room it was given and with none given.
TEST_F(RegistryTest, ACloneMapFindsEveryCopyItWasGiven) {
  struct Case {
    // Distance in bytes between neighbouring keys. With 1 << 20, all 64 addresses share their low
    // 20 bits, so a hash taken from those bits alone would put them in one place.
    uintptr_t stride;
    size_t count;
    // Passed to reserve before filling. 17 entries with 16 reserved goes one past the room asked
    // for, and 0 makes the map grow from nothing.
    size_t reserved;
  } cases[] = {{8, 1, 0}, {8, 17, 16}, {16, 1000, 0}, {4096, 300, 100}, {uintptr_t{1} << 20, 64, 64}};
  // Made-up addresses, used only as keys and values. They must not be dereferenced, as no Object
  // lives there.
  auto at = [](uintptr_t a) { return reinterpret_cast<Object*>(a); };
  for (const Case& c : cases) {
    CloneMap map;
    map.reserve(c.reserved);
    // Not zero, so null is never among the keys and the null lookup below must miss.
    const uintptr_t base = 0x10000;
    // The copies lie 16 bytes apart from 0x900000, so every key has a different value and an
    // answer taken from a neighbour's entry is caught.
    for (size_t i = 0; i < c.count; ++i) map[at(base + i * c.stride)] = at(0x900000 + 16 * i);
    // 0x700000 lies below every value given in the loop, so finding it proves the entry was
    // overwritten. The size check after it proves no second entry was added.
    map[at(base)] = at(0x700000);  // assigned again: the same entry
    EXPECT_EQ(map.size(), c.count) << c.stride;
    EXPECT_EQ(map.find(at(base)), at(0x700000)) << c.stride;
    // Starts at 1 because entry 0 was just given another value.
    for (size_t i = 1; i < c.count; ++i)
      ASSERT_EQ(map.find(at(base + i * c.stride)), at(0x900000 + 16 * i)) << c.stride << " " << i;
    // With stride 8 and 17 entries the keys end at base + 128, and this asks for base + 136.
    // Probing must stop with null rather than return a nearby entry.
    EXPECT_EQ(map.find(at(base + c.count * c.stride)), nullptr) << "past the last";
    // Half a stride, such as base + 4 for stride 8, is no key, but a lookup that dropped low
    // address bits could take it for one.
    EXPECT_EQ(map.find(at(base + c.stride / 2)), nullptr) << "between two";
    EXPECT_EQ(map.find(nullptr), nullptr);
  }
  EXPECT_EQ(CloneMap().find(at(0x10000)), nullptr) << "an empty map";
}

// A record whose base is not at its start (it comes after another class of no fields), copied
// twice: the second copy goes by what the first found of the type.
struct CopyPad {
  // These 24 bytes come before CopyBase inside CopyDerived. A copy that forgot to move the pointer
  // to the base would write b and label here.
  int64_t pad[3] = {7, 7, 7};
};
struct CopyBase {
  int b = 0;
  std::string label;
  static void describe(TypeBuilder<CopyBase>& t) {
    t.field("b", &CopyBase::b).field("label", &CopyBase::label);
  }
};
ENGINE_TYPE(CopyBase);
// The order of the bases matters: with CopyBase first it would sit at offset 0, and the test would
// no longer exercise the adjustment.
struct CopyDerived : CopyPad, CopyBase {
  float d = 0;
  std::vector<int> list;
  static void describe(TypeBuilder<CopyDerived>& t) {
    // Only CopyBase is named as a base. CopyPad has no registered fields, so a copy has nothing to
    // do there.
    t.base<CopyBase>().field("d", &CopyDerived::d).field("list", &CopyDerived::list);
  }
};
ENGINE_TYPE(CopyDerived);

TEST_F(RegistryTest, ACopyFindsABaseAfterAnotherClass) {
  // Fetched once and used in both rounds, so whatever is remembered about the type in round 1 is
  // in effect in round 2.
  const TypeInfo* type = Registry::instance().Of<CopyDerived>();
  for (int round = 1; round <= 2; ++round) {
    CopyDerived s;
    // Every value depends on the round (b is 10, then 20), so data left over from the first copy
    // can't pass for the second.
    s.b = 10 * round;
    s.label = "label " + std::to_string(round);
    s.d = 0.5f * static_cast<float>(round);
    s.list = {round, round + 1};
    CopyDerived copy;
    CloneContext ctx;
    detail::CopyRecord(type, &s, &copy, ctx);
    EXPECT_EQ(copy.b, s.b) << round;
    EXPECT_EQ(copy.label, s.label) << round;
    EXPECT_EQ(copy.d, s.d) << round;
    EXPECT_EQ(copy.list, s.list) << round;
    EXPECT_EQ(copy.pad[0], 7) << "nothing written outside the fields";
  }
}

struct ShelfErrorCase {
  // Becomes the end of the test's name, so it must be unique in the table and use only characters
  // googletest accepts in names.
  const char* name;
  const char* doc;
  const char* wants;  // in the message
};

// Uses WithParamInterface because RegistryTest already derives from the googletest base class.
// TestWithParam would bring in that base a second time.
class ShelfErrorTest : public RegistryTest, public ::testing::WithParamInterface<ShelfErrorCase> {};

TEST_P(ShelfErrorTest, NamesTheKeyAndTheFault) {
  TestShelf s;
  std::string error;
  EXPECT_FALSE(FromJsonString(GetParam().doc, s, &error));
  // Looks for a part of the message, so text around the key and fault may change without breaking
  // the table.
  EXPECT_NE(error.find(GetParam().wants), std::string::npos) << error;
}

// Key paths join map keys with a point and list positions with zero-based brackets: in
// [[1],[2,"x"]] the text is at grid[1][1]. The value 1e300 is a valid double, so the document
// parses and the failure comes from the narrower float.
INSTANTIATE_TEST_SUITE_P(
    Table, ShelfErrorTest,
    ::testing::Values(ShelfErrorCase{"NegativeUnsigned", R"({"small":-1})",
                                     "key small: expected a number of at least 0"},
                      ShelfErrorCase{"Fraction", R"({"big":1.5})",
                                     "key big: expected a whole number, found 1.5"},
                      ShelfErrorCase{"MapValue", R"({"byName":{"a":"x"}})",
                                     "key byName.a: expected a whole number"},
                      ShelfErrorCase{"MapNotObject", R"({"spots":[]})",
                                     "key spots: expected an object, found a list"},
                      ShelfErrorCase{"FixedLength", R"({"triple":[1,2]})",
                                     "key triple: expected a list of 3 values"},
                      ShelfErrorCase{"NestedList", R"({"grid":[[1],[2,"x"]]})",
                                     "key grid[1][1]: expected a whole number"},
                      ShelfErrorCase{"RecordInList", R"({"stats":[{"attack":true}]})",
                                     "key stats[0].attack: expected a whole number"},
                      ShelfErrorCase{"OptionalValue", R"({"maybe":"x"})",
                                     "key maybe: expected a number, found a text"},
                      ShelfErrorCase{"RectLength", R"({"area":[1,2,3]})",
                                     "key area: expected a list of 4 numbers, found 3 values"},
                      ShelfErrorCase{"FloatOutOfRange", R"({"area":[1,2,3,1e300]})",
                                     "key area[3]: a number out of range: 1e+300"},
                      ShelfErrorCase{"FloatNotANumber", R"({"area":[1,"x",3,4]})",
                                     "key area[1]: expected a number, found a text"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(RegistryTest, GoldenWriterAndReadBack) {
  TestCard c;
  c.id = 7;
  c.name = "Sniper";
  c.rarity = Rarity::Epic;
  // Has no exact binary form. The golden text wants 0.1, not the longer digits that show when the
  // float is widened to a double.
  c.weight = 0.1f;
  c.levels = {1, 2, 3};
  c.stats = {4, 0.25f};
  c.tint = Color(1, 0.5f, 0, 1);
  // Keys given only a time and a value are written as pairs, and a curve of such keys as a plain
  // list.
  c.falloff = Curve({Keyframe(0, 1), Keyframe(1, 0)});
  // Layers are bit positions: 2^8 + 2^12 = 256 + 4096 = 4352, the number in the golden text.
  c.mask = LayerMask::FromLayers({8, 12});
  // The enum is written as its number, 2 for Epic, and the empty extra pointer as null rather than
  // being left out.
  const std::string golden =
      R"({"id":7,"name":"Sniper","rarity":2,"weight":0.1,"levels":[1,2,3],)"
      R"("stats":{"attack":4,"speed":0.25},"tint":[1.0,0.5,0.0,1.0],)"
      R"("falloff":[[0.0,1.0],[1.0,0.0]],"mask":4352,"extra":null})";
  std::string written = ToJsonString(c);
  EXPECT_EQ(written, golden);
  TestCard back;
  // Unlike a key missing from the document, one that is present must replace this.
  back.name = "kept";
  ASSERT_TRUE(FromJsonString(written, back));
  EXPECT_EQ(back.id, 7);
  EXPECT_EQ(back.name, "Sniper");
  EXPECT_EQ(back.rarity, Rarity::Epic);
  EXPECT_EQ(back.weight, 0.1f);
  EXPECT_EQ(back.levels, c.levels);
  EXPECT_EQ(back.stats, c.stats);
  EXPECT_EQ(back.tint, c.tint);
  EXPECT_EQ(back.falloff, c.falloff);
  EXPECT_EQ(back.mask.value, c.mask.value);
  EXPECT_EQ(ToJsonString(back), golden) << "a second write is identical";

  // Keys with tangents keep them; wrap modes switch to the object form.
  c.falloff = Curve({Keyframe(0, 1, 0.5f, 0.5f)});
  // A second reason for the longer form, on top of the tangents, so one read checks that both come
  // back.
  c.falloff.postWrap = WrapMode::Loop;
  TestCard again;
  ASSERT_TRUE(FromJsonString(ToJsonString(c), again));
  EXPECT_EQ(again.falloff, c.falloff);
}

TEST_F(RegistryTest, ReadingIgnoresUnknownKeysAndKeepsMissingOnes) {
  TestCard c;
  // Neither name nor weight is in the document below, so both must come through the read
  // unchanged.
  c.name = "before";
  c.weight = 3;
  ASSERT_TRUE(FromJsonString(R"({"id": 4, "nonsense": [1, 2], "rarity": "Rare"})", c));
  EXPECT_EQ(c.id, 4);
  EXPECT_EQ(c.rarity, Rarity::Rare) << "enums read by name or number";
  EXPECT_EQ(c.name, "before");
  EXPECT_EQ(c.weight, 3.0f);
  std::string error;
  // An unknown key is skipped, but a known key with the wrong kind of value fails the read, and
  // the message names the key.
  EXPECT_FALSE(FromJsonString(R"({"id": "four"})", c, &error));
  EXPECT_NE(error.find("id"), std::string::npos) << error;
  // Text that isn't JSON at all also comes back as false instead of an exception reaching the
  // caller.
  EXPECT_FALSE(FromJsonString("{not json", c, &error));
}

TEST_F(RegistryTest, PolymorphicRecordsRoundTripWithTheirType) {
  TestCard c;
  auto inner = std::make_unique<TestCard>();
  inner->id = 9;
  inner->name = "inner";
  // The outer card now owns the inner one, so inner is null from here on.
  c.extra = std::move(inner);
  std::string json = ToJsonString(c);
  // The type name has to be written with the record, since the reader learns from it which type to
  // create. The search stops after name, leaving the remaining fields open.
  EXPECT_NE(json.find(R"("extra":{"$type":"TestCard","id":9,"name":"inner")"), std::string::npos)
      << json;
  TestCard back;
  ASSERT_TRUE(FromJsonString(json, back));
  // Gives null if the reader made some other type, and the assert then stops the test before e is
  // used.
  auto* e = dynamic_cast<TestCard*>(back.extra.get());
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->id, 9);
  EXPECT_EQ(e->name, "inner");
}

TEST_F(RegistryTest, TemplateClonesKeepReferencesInsideEachCopy) {
  auto tmpl = Resources::Load<Template>("Prefabs/TestSquad");
  ASSERT_TRUE(tmpl);
  GameObject* outside = GameObject::Create("Outside");
  // A live object referring outside itself.
  GameObject* a = Instantiate(tmpl->root());
  // Set on the live object and not on the template: it isn't a registered field, so the copy b
  // must start again at 0 and not take the 5.
  a->GetComponent<TestSpawner>()->spawned = 5;
  // Points to an object outside the tree being copied. The clone has no copy of it to redirect to,
  // so b must keep this same pointer.
  a->GetComponent<TestSpawner>()->leader = outside;
  // Copied from a live object, while a and c come from the template. The loop below holds both
  // ways to the same rules.
  GameObject* b = Instantiate(a);
  GameObject* c = Instantiate(tmpl->root());
  for (GameObject* copy : {a, b, c}) {
    auto* s = copy->GetComponent<TestSpawner>();
    ASSERT_EQ(s->points.size(), 2u);
    // The expected point is found by name within the same copy. A reference still aimed at the
    // template or at another copy would be a different address.
    EXPECT_EQ(s->points[0].get(), copy->transform()->Find("Alpha")->gameObject()->GetComponent<TestPoint>());
    EXPECT_EQ(s->points[1].get(), copy->transform()->Find("Bravo")->gameObject()->GetComponent<TestPoint>());
    EXPECT_EQ(s->anchor.get(), copy->transform()->Find("Bravo"));
    EXPECT_EQ(s->prefab.get(), Resources::Load<Template>("Prefabs/TestBullet")->root())
        << "assets are shared";
  }
  EXPECT_EQ(b->GetComponent<TestSpawner>()->leader.get(), outside) << "outer references kept";
  EXPECT_EQ(b->GetComponent<TestSpawner>()->spawned, 0) << "run-time members take constructor values";
  // The leader of c was never changed, so it shows the template's own inner reference, redirected
  // to the Alpha of c.
  EXPECT_EQ(c->GetComponent<TestSpawner>()->leader.get(), c->transform()->Find("Alpha")->gameObject());
  EXPECT_EQ(a->name(), "Squad(Clone)");
  // The persistent listener targets the copy's own point.
  b->GetComponent<TestSpawner>()->onFire.Invoke();
  EXPECT_EQ(b->transform()->Find("Alpha")->gameObject()->GetComponent<TestPoint>()->marks, 7);
  EXPECT_EQ(a->transform()->Find("Alpha")->gameObject()->GetComponent<TestPoint>()->marks, 0);
}

TEST_F(RegistryTest, CopiesKeepEachBehavioursEnabledState) {
  GameObject* a = GameObject::Create("A");
  // One behaviour off and one on at the same object, so copying a single state for the whole
  // object would fail one of the checks.
  a->AddComponent<TestPoint>()->setEnabled(false);
  a->AddComponent<TestHealth>();
  GameObject* child = GameObject::Create("C");
  child->transform()->SetParent(a->transform(), false);
  // The state must also be kept below the root; here the child's TestHealth is off while the
  // root's is on.
  child->AddComponent<TestHealth>()->setEnabled(false);
  GameObject* b = Instantiate(a);
  EXPECT_FALSE(b->GetComponent<TestPoint>()->enabled());
  EXPECT_TRUE(b->GetComponent<TestHealth>()->enabled());
  EXPECT_FALSE(b->transform()->Find("C")->gameObject()->GetComponent<TestHealth>()->enabled());
}

TEST_F(RegistryTest, InactiveTemplateGivesInactiveCopiesThatRunNothing) {
  // The template's root is inactive, and the copy must take that over and not wake on creation.
  auto tmpl = Resources::Load<Template>("Prefabs/TestBullet");
  ASSERT_TRUE(tmpl);
  GameObject* copy = Instantiate(tmpl->root());
  EXPECT_FALSE(copy->activeSelf());
  EXPECT_EQ(copy->layer(), 16);
  EXPECT_FALSE(copy->GetComponent<TestPoint>()->started());
}

TEST_F(RegistryTest, MethodsByName) {
  auto* p = GameObject::Create("P")->AddComponent<TestPoint>();
  const TypeInfo* t = p->typeInfo();
  // Call works on an untyped object pointer, and fromComponent makes the right one from the
  // component. Passing p itself would skip that conversion.
  EXPECT_TRUE(Registry::Call(t, t->fromComponent(p), "Mark", MethodArg{3}));
  EXPECT_EQ(p->marks, 3);
  // Mark adds to the count: 3, then 2.9 cut to 2, gives 5. Rounding would give 6.
  EXPECT_TRUE(Registry::Call(t, t->fromComponent(p), "Mark", MethodArg{2.9f})) << "floats truncate";
  EXPECT_EQ(p->marks, 5);
  // Too few arguments is refused and logged; no default is filled in.
  EXPECT_FALSE(Registry::Call(t, t->fromComponent(p), "Mark"));
  EXPECT_TRUE(LogContains("takes 1 argument", LogLevel::Error));
  // Numbers convert between kinds, but text isn't turned into a number.
  EXPECT_FALSE(Registry::Call(t, t->fromComponent(p), "Mark", MethodArg{std::string("x")}));
  EXPECT_FALSE(Registry::Call(t, t->fromComponent(p), "Nope"));
  EXPECT_TRUE(LogContains("No method 'Nope' on TestPoint", LogLevel::Error));
  // Still 5, so none of the three refused calls ran the method.
  EXPECT_EQ(p->marks, 5);
  auto* s = p->gameObject()->AddComponent<TestSpawner>();
  // Here the method is found by name among the object's components, without naming TestSpawner.
  p->gameObject()->SendMessage("SpawnNext");
  EXPECT_EQ(s->spawned, 1);
}

TEST_F(RegistryTest, LookupByBaseType) {
  const TypeInfo* behaviour = Registry::instance().Of<Behaviour>();
  auto derived = Registry::instance().DerivedFrom(behaviour);
  // Compares names, so the order in which DerivedFrom lists the types doesn't matter.
  auto has = [&](const char* name) {
    for (auto* t : derived)
      if (t->name == name) return true;
    return false;
  };
  EXPECT_TRUE(has("TestPoint"));
  EXPECT_TRUE(has("TestSpawner"));
  GameObject* go = GameObject::Create("X");
  go->AddComponent("TestHealth");
  // The object has no component of exactly this type: TestHealth is found because it derives from
  // Behaviour.
  EXPECT_NE(go->GetComponent("Behaviour"), nullptr);
  // An unknown name gives null and a logged error, not an exception.
  EXPECT_EQ(go->AddComponent("NoSuchType"), nullptr);
  EXPECT_TRUE(LogContains("NoSuchType", LogLevel::Error));
}

TEST_F(RegistryTest, FindsATypeByAnyViewOfItsName) {
  const TypeInfo* spawner = Registry::instance().Of<TestSpawner>();
  ASSERT_NE(spawner, nullptr);
  const std::string text = "TestSpawnerTestPoint";
  // TestSpawner is 11 characters long, and in memory the view is followed directly by TestPoint,
  // not by a zero. Reading it as a C string would look up the whole text.
  EXPECT_EQ(Registry::instance().Find(std::string_view(text).substr(0, 11)), spawner)
      << "a view that runs on into more text";
  EXPECT_EQ(Registry::instance().Find(std::string_view(text).substr(11)),
            Registry::instance().Of<TestPoint>());
  // Ten characters give TestSpawne, which must not match as a prefix of a registered name.
  EXPECT_EQ(Registry::instance().Find(std::string_view(text).substr(0, 10)), nullptr);
  const TypeInfo* deep = Registry::instance().Of<Tier<kTiers - 1>>();
  ASSERT_NE(deep, nullptr);
  EXPECT_EQ(Registry::instance().Find("Tier" + std::to_string(kTiers - 1)), deep);
  // Tier10 is one past the last registered tier; Tier9 above is the deepest.
  EXPECT_EQ(Registry::instance().Find("Tier" + std::to_string(kTiers)), nullptr);
}

struct StrictCase {
  const char* name;
  const char* doc;
  // Separated by a bar, and each part is searched for on its own, so their order in the message
  // isn't checked.
  const char* wants;  // parts of the message
};

class StrictLoadTest : public RegistryTest, public ::testing::WithParamInterface<StrictCase> {};

TEST_P(StrictLoadTest, FailsNamingFilePathAndKey) {
  const StrictCase& c = GetParam();
  try {
    // The error may come from this constructor, while the text is read, or from Finish, when
    // references are resolved. Both are inside the try.
    SceneBuilder b("bad.tmpl.json", c.doc, nullptr, true);
    b.Finish();
    // Reached only when the load wrongly succeeds. It runs before FAIL, which returns from the
    // test at once.
    b.Discard();
    FAIL() << "loaded";
  } catch (const LoadError& e) {
    std::string msg = e.what();
    EXPECT_NE(msg.find("bad.tmpl.json"), std::string::npos) << msg;
    std::string wants = c.wants;
    size_t pos = 0;
    // For "R/K|TestPoint|raduis" the bars are at 3 and 13, so parts start at 0, 4 and 14. After
    // the last part no bar is found, and pos moves to the end to stop the loop.
    while (pos < wants.size()) {
      size_t bar = wants.find('|', pos);
      std::string part = wants.substr(pos, bar == std::string::npos ? std::string::npos : bar - pos);
      EXPECT_NE(msg.find(part), std::string::npos) << "'" << part << "' in: " << msg;
      pos = bar == std::string::npos ? wants.size() : bar + 1;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, StrictLoadTest,
    ::testing::Values(
        StrictCase{"MisspeltField",
                   R"({"format":"template/1","root":{"name":"R","children":[{"name":"K","components":[{"type":"TestPoint","fields":{"raduis":2}}]}]}})",
                   "R/K|TestPoint|raduis"},
        StrictCase{"UnknownType",
                   R"({"format":"template/1","root":{"name":"R","components":[{"type":"Nope"}]}})",
                   "'R'|unknown component type 'Nope'"},
        StrictCase{"MissingId",
                   R"({"format":"template/1","root":{"name":"R","components":[{"type":"TestSpawner","fields":{"leader":{"ref":42}}}]}})",
                   "leader|no object with id 42"},
        StrictCase{"ReferenceWithoutTarget",
                   R"({"format":"template/1","root":{"name":"R","components":[{"type":"TestSpawner","fields":{"leader":{"comp":"TestPoint","refs":1}}}]}})",
                   "leader|expected a reference such as"},
        StrictCase{"ReferenceNotAnObject",
                   R"({"format":"template/1","root":{"name":"R","components":[{"type":"TestSpawner","fields":{"leader":3}}]}})",
                   "leader|expected a reference such as"},
        StrictCase{"WrongAssetType",
                   R"({"format":"template/1","root":{"name":"R","components":[{"type":"TestSpawner","fields":{"prefab":{"asset":"Data/TestRewards"}}}]}})",
                   "prefab|Data/TestRewards"},
        StrictCase{"MissingAsset",
                   R"({"format":"template/1","root":{"name":"R","components":[{"type":"TestSpawner","fields":{"prefab":{"asset":"Prefabs/Gone"}}}]}})",
                   "prefab|missing asset 'Prefabs/Gone'"},
        StrictCase{"WrongValueKind",
                   R"({"format":"template/1","root":{"name":"R","components":[{"type":"TestPoint","fields":{"radius":"big"}}]}})",
                   "radius|expected a number"},
        StrictCase{"Truncated", R"({"format":"template/1","root":{"name":"R",)", "not valid JSON|line 1"},
        StrictCase{"WrongFormat", R"({"format":"scene/1","objects":[]})", "template/1"},
        StrictCase{"UnknownObjectKey", R"({"format":"template/1","root":{"name":"R","colour":1}})",
                   "colour"},
        StrictCase{"BadLayer", R"({"format":"template/1","root":{"name":"R","layer":"Nowhere"}})",
                   "layer|Nowhere"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(RegistryTest, ReferencesResolvedAfterTheWholeFileNameTheirWholePlace) {
  // References and listeners are resolved once every object exists, from the document itself:
  // the message names the place they were read at, whatever was read after them.
  struct Case {
    // Written as a whole JSON object, because it is pasted unquoted into the document built in the
    // loop.
    const char* fields;  // TestSpawner's, on object "K" under "R" (id 1, with a TestPoint)
    // The complete message, compared for equality. A wrong index, object path or component name
    // fails, as does any change of wording.
    const char* message;
  };
  // Some rows put a valid field before or after the faulty one, so a message naming the last key
  // read, and not the failing one, would be caught.
  const Case cases[] = {
      {R"({"leader": {"ref": 42}, "interval": 2})",
       "bad.tmpl.json: object 'R/K', component TestSpawner, key fields.leader: no object with id 42 "
       "in this file"},
      {R"({"points": [{"ref": 1}, {"ref": 7, "comp": "TestPoint"}], "anchor": {"ref": 1}})",
       "bad.tmpl.json: object 'R/K', component TestSpawner, key fields.points[1]: no object with "
       "id 7 in this file"},
      {R"({"anchor": {"ref": 1}, "points": [{"ref": 1, "comp": "TestHealth"}]})",
       "bad.tmpl.json: object 'R/K', component TestSpawner, key fields.points[0]: object 1 ('R') "
       "has no TestHealth"},
      {R"({"onFire": [{"ref": 1, "comp": "TestPoint", "fn": "Mark"}, {"ref": 1, "comp": "TestPoint", "fn": "Nope"}]})",
       "bad.tmpl.json: object 'R/K', component TestSpawner, key fields.onFire[1]: TestPoint has no "
       "method 'Nope'"},
      {R"({"onFire": [{"ref": 5, "fn": "SetActive"}]})",
       "bad.tmpl.json: object 'R/K', component TestSpawner, key fields.onFire[0]: no object with id "
       "5 in this file"},
      // A listener and a reference each wrong: the one read first is the one told, either way.
      {R"({"onFire": [{"ref": 1, "comp": "TestPoint", "fn": "Nope"}], "points": [{"ref": 7}]})",
       "bad.tmpl.json: object 'R/K', component TestSpawner, key fields.onFire[0]: TestPoint has no "
       "method 'Nope'"},
      {R"({"leader": {"ref": 42}, "onFire": [{"ref": 1, "comp": "TestPoint", "fn": "Nope"}]})",
       "bad.tmpl.json: object 'R/K', component TestSpawner, key fields.leader: no object with id 42 "
       "in this file"},
      // Each member of a reference, read wrong.
      {R"({"leader": {"ref": "1"}})",
       "bad.tmpl.json: object 'R/K', component TestSpawner, key fields.leader: \"ref\" must be a "
       "number"},
      {R"({"leader": {"cref": 1.5}})",
       "bad.tmpl.json: object 'R/K', component TestSpawner, key fields.leader: \"cref\" must be a "
       "number"},
      {R"({"leader": {"cref": 3}})",
       "bad.tmpl.json: object 'R/K', component TestSpawner, key fields.leader: no component with "
       "cid 3 in this file"},
      {R"({"points": [{"ref": 1, "comp": "TestPoint", "index": "0"}]})",
       "bad.tmpl.json: object 'R/K', component TestSpawner, key fields.points[0]: \"index\" must "
       "be a number"},
      {R"({"points": [{"ref": 1, "comp": 3}]})",
       "bad.tmpl.json: object 'R/K', component TestSpawner, key fields.points[0]: \"comp\" must be "
       "a type name"},
      {R"({"points": [{"ref": 1, "comp": "Nope"}]})",
       "bad.tmpl.json: object 'R/K', component TestSpawner, key fields.points[0]: unknown "
       "component type 'Nope'"},
      {R"({"points": [{"ref": 1, "comp": "TestPoint", "index": 1}]})",
       "bad.tmpl.json: object 'R/K', component TestSpawner, key fields.points[0]: object 1 ('R') "
       "has no TestPoint at index 1"},
  };
  for (const Case& c : cases) {
    // Object "After" and its TestPoint are read after K. By the time references are resolved, the
    // place last read is R/After, yet the message must still say R/K and TestSpawner.
    const std::string doc =
        R"({"format":"template/1","root":{"id":1,"name":"R","components":[{"type":"TestPoint"}],)"
        R"("children":[{"name":"K","components":[{"type":"TestSpawner","fields":)" +
        std::string(c.fields) + R"(}]},{"name":"After","components":[{"type":"TestPoint"}]}]}})";
    try {
      SceneBuilder b("bad.tmpl.json", doc, nullptr, true);
      b.Finish();
      b.Discard();
      // Records the failure and goes on, so the remaining rows still run; FAIL would leave the
      // test here.
      ADD_FAILURE() << "loaded: " << c.fields;
    } catch (const LoadError& e) {
      EXPECT_EQ(std::string(e.what()), c.message) << c.fields;
    }
  }
}

TEST_F(RegistryTest, DataAssetWithANumberOutOfRangeIsALoadError) {
  try {
    // 1e400 is past the largest double, about 1.8e308, so the parser rejects the text itself. This
    // differs from 1e300 above, which parses and fails only at the float field.
    const std::string text =
        R"({"format": "asset/1", "type": "TestReward", "fields": {"gold": 1e400}})";
    DataAssetFile::FromText("Data/Huge.asset.json", text, "Data/Huge");
    ADD_FAILURE() << "loaded";
  } catch (const LoadError& e) {
    EXPECT_NE(std::string(e.what()).find("Data/Huge.asset.json: not valid JSON"), std::string::npos)
        << e.what();
  }
}

// A data asset nlohmann's parser reads for the quick reader (a byte-order mark, a value nested
// past the reader's depth) is read from that parser's value as any other: its sub-assets, in any
// order, and the message of a field given the wrong kind of value, however deep.
TEST_F(RegistryTest, ADataAssetNlohmannsParserReadsIsReadTheSame) {
  const std::string body =
      R"({"format": "asset/1", "type": "TestRewardList", "fields": {"title": "D\u00e9j\u00e0",)"
      R"( "rewards": [{"asset": "#3"}, {"asset": "#2"}]}, "subassets": {"3": {"type": "TestReward",)"
      R"( "fields": {"id": 3, "gold": 7}}, "2": {"type": "TestReward", "fields": {"gold": 5, "id": 2}}}})";
  // The same body without and with the three bytes of a UTF-8 byte-order mark; both must give
  // equal assets.
  for (const std::string& text : {body, "\xEF\xBB\xBF" + body}) {
    SCOPED_TRACE(text.substr(0, 3));
    const auto file = DataAssetFile::FromText("Data/Two.asset.json", text, "Data/Two");
    // The cast is unchecked and relies on the document's "type" being TestRewardList.
    const auto* list = static_cast<const TestRewardList*>(file->root().get());
    // The decoded title as UTF-8: U+00E9 is C3 A9 and U+00E0 is C3 A0.
    EXPECT_EQ(list->title, "D\xC3\xA9j\xC3\xA0");
    ASSERT_EQ(list->rewards.size(), 2u);
    EXPECT_EQ(list->rewards[0]->id, 3);
    EXPECT_EQ(list->rewards[0]->gold, 7);
    EXPECT_EQ(list->rewards[1]->id, 2);
    EXPECT_EQ(list->rewards[1]->gold, 5);
  }
  // 100000 lists inside one another. The field wants a whole number, so the outermost list is
  // already the wrong kind, and the message must name fields.gold with no inner index.
  const std::string deep = R"({"format": "asset/1", "type": "TestReward", "fields": {"gold": )" +
                           std::string(100000, '[') + std::string(100000, ']') + "}}";
  try {
    DataAssetFile::FromText("Data/Deep.asset.json", deep, "Data/Deep");
    ADD_FAILURE() << "loaded";
  } catch (const LoadError& e) {
    // Compared whole: a complaint about the nesting, or a longer key path, would fail.
    EXPECT_EQ(std::string(e.what()),
              "Data/Deep.asset.json, key fields.gold: expected a whole number, found a list");
  }
}

TEST_F(RegistryTest, DataAssetWithSubAssetsAndTheirGoldenJson) {
  auto list = Resources::Load<TestRewardList>("Data/TestRewards");
  ASSERT_TRUE(list);
  EXPECT_EQ(list->title, "Daily");
  ASSERT_EQ(list->rewards.size(), 3u);
  EXPECT_EQ(list->rewards[0]->gold, 5);
  EXPECT_EQ(list->rewards[1]->id, 3);
  EXPECT_EQ(list->rewards[2]->gold, 50) << "a sub-asset of another file";
  // Compares the pointers, so a second load must give the very same asset and not an equal one.
  EXPECT_EQ(Resources::Load<TestRewardList>("Data/TestRewards"), list) << "cached and shared";
  // Written by value here, but as a reference inside the list below: the record passed to the
  // writer is spelled out, the assets it points to aren't.
  EXPECT_EQ(ToJsonString(*list->rewards[0]), R"({"id":2,"gold":5})");
  // A sub-asset of the same file is written as # and its id alone, while one from another file
  // carries that file's path in front, as in Data/TestBonus#1.
  EXPECT_EQ(ToJsonString(*list),
            R"({"title":"Daily","rewards":[{"asset":"#2"},{"asset":"#3"},{"asset":"Data/TestBonus#1"}]})");
  // The path exists and was just loaded, but its root is a list. Asking for another type must give
  // null and log an error, not return the cached asset under the wrong type.
  EXPECT_EQ(Resources::Load<TestReward>("Data/TestRewards"), nullptr) << "wrong record type";
  EXPECT_TRUE(LogContains("not a TestReward", LogLevel::Error));
}

}  // namespace
}  // namespace engine
