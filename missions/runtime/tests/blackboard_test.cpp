// The level blackboard: writes, combines and reads of each kind through WriteInBlackboard and the
// store, reads across kinds, CompareBlackboard and CompositeComparison switching smart objects
// (with AND and OR stopping early), a mission document's objective tree judged against a live
// blackboard, and one blackboard per scene.

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "core/centinelas.h"
#include "engine/core/game_object.h"
#include "engine/resources/resources.h"
#include "engine/resources/text_asset.h"
#include "engine/scene/scene_manager.h"
#include "missions/definitions/mission_config_data.h"
#include "missions/definitions/mission_document.h"
#include "missions/runtime/scripting/blackboard_smart_objects.h"
#include "missions/runtime/scripting/smart_object_owners.h"
#include "missions/runtime/scripting/smart_objects_global_blackboard.h"
#include "tests/support/engine_fixture.h"

namespace {

using DataType = SmartObjectsGlobalBlackboard::DataType;
using Op = WriteInBlackboard::WriteTypeOperation;
using Cmp = CompareBlackboard::ComparisonType;

// Gives each test a fresh blackboard and builders for smart objects wired to it. Writer and
// Compare both default to the name "v", so a write, a condition and a direct read through board
// meet on the same entry unless a test passes another name.
class BlackboardTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    board = engine::GameObject::Create("Blackboard")->AddComponent<SmartObjectsGlobalBlackboard>();
  }

  // Creates a new game object on each call and leaves the Data fields at the component's defaults,
  // so a test sets the field for its kind before calling Arrive or Leave. The object name "writer"
  // matters: the missing-blackboard test looks for it in the error text.
  WriteInBlackboard* Writer(DataType kind, Op op, const std::string& name = "v") {
    auto* w = engine::GameObject::Create("writer")->AddComponent<WriteInBlackboard>();
    w->Blackboard = board;
    w->WriteTypeData = kind;
    w->WriteOp = op;
    w->DataName = name;
    w->ownerType = OwnerType::PLAYER;
    return w;
  }

  // The constant to compare with stays at the component's default until a test sets it.
  // AbsentNamesReadAsDefaults relies on this: an absent int reads 0 and is equal to the untouched
  // DataInt.
  CompareBlackboard* Compare(DataType kind, Cmp cmp, const std::string& name = "v") {
    auto* c = engine::GameObject::Create("compare")->AddComponent<CompareBlackboard>();
    c->Blackboard = board;
    c->ReadTypeData = kind;
    c->Comparison = cmp;
    c->DataName = name;
    c->ownerType = OwnerType::PLAYER;
    return c;
  }

  // A smart object to switch: its availability shows what a condition decided.
  CompareBlackboard* Target(const std::string& name, bool available) {
    // A CompareBlackboard serves here just as a ready smart object with an availability flag; the
    // tests never evaluate its own condition on "unused".
    auto* t = Compare(DataType::INT, Cmp::EQ, "unused");
    t->gameObject()->setName(name);
    t->setIsAvailable(available);
    return t;
  }

  // A raw pointer, which dangles once the holder is destroyed. Tests that destroy
  // board->gameObject() must not use board afterwards.
  SmartObjectsGlobalBlackboard* board = nullptr;
};

// --- writes and combines per kind ---

struct Write {
  // Member order matters: the helpers I, F, S, BAnd and BOr fill this struct by position, so
  // moving or inserting a member silently shifts their values.
  DataType kind;
  Op op;
  bool b = false;
  int i = 0;
  float f = 0;
  std::string s;
};

struct WriteCase {
  std::string name;
  std::vector<Write> writes;
  // The alternative held here picks the type of the read in the test: 6 leads to GetData<int>,
  // 3.75f to GetData<float>, BBText("x") to GetData<BBText>.
  BlackBoardValue expected;
};

class BlackboardWriteTest : public BlackboardTest,
                            public ::testing::WithParamInterface<WriteCase> {};

// Uses a new writer for each step, so a combined result such as 3 then 3 giving 6 can come only
// from what the blackboard kept between writes, not from state in a writer.
TEST_P(BlackboardWriteTest, WritesLeaveTheExpectedValue) {
  for (const Write& w : GetParam().writes) {
    WriteInBlackboard* writer = Writer(w.kind, w.op);
    // The four data fields are filled whatever the kind; the writer's WriteTypeData decides which
    // one counts.
    writer->DataBool = w.b;
    writer->DataInt = w.i;
    writer->DataFloat = w.f;
    writer->DataString = w.s;
    writer->Arrive(nullptr);
  }
  // Checked apart from the value because an absent name reads as 0 or false. Without it,
  // BoolOrOnAbsentFalseStoresFalse would pass even if nothing had been stored.
  EXPECT_TRUE(board->ExistsData("v"));
  const BlackBoardValue& want = GetParam().expected;
  // A variant holds one alternative, so at most one of these four lines runs its expectation.
  if (auto* b = std::get_if<bool>(&want)) EXPECT_EQ(board->GetData<bool>("v"), *b);
  if (auto* i = std::get_if<int>(&want)) EXPECT_EQ(board->GetData<int>("v"), *i);
  if (auto* f = std::get_if<float>(&want)) EXPECT_FLOAT_EQ(board->GetData<float>("v"), *f);
  if (auto* s = std::get_if<BBText>(&want)) EXPECT_EQ(board->GetData<BBText>("v"), *s);
  // Each case writes and reads a single kind, so a logged warning means a write was wrongly
  // treated as a mismatch between kinds.
  EXPECT_TRUE(LogLines(engine::LogLevel::Warning).empty());
}

Write I(Op op, int v) {
  return {DataType::INT, op, false, v};
}
// The false and 0 are placeholders for b and i, needed to reach f by position; s keeps its
// default.
Write F(Op op, float v) {
  return {DataType::FLOAT, op, false, 0, v};
}
Write S(Op op, std::string v) {
  return {DataType::STRING, op, false, 0, 0, std::move(v)};
}
Write BAnd(Op op, bool v) {
  return {DataType::BOOL_AND, op, v};
}
Write BOr(Op op, bool v) {
  return {DataType::BOOL_OR, op, v};
}

// Some results are less obvious than plain set or add. The largest int plus 1 wraps to the
// smallest instead of overflowing. BOOL_AND combined on an absent name counts the missing value as
// false, so false and true stores false. BOOL_OR ignores the difference between SET and COMBINE
// here: setting false over true gives true or false, which stays true. The case names become test
// names, so they must be unique and contain no spaces.
INSTANTIATE_TEST_SUITE_P(
    Kinds, BlackboardWriteTest,
    ::testing::Values(
        WriteCase{"IntCombinesAdd", {I(Op::COMBINE, 3), I(Op::COMBINE, 3)}, 6},
        WriteCase{"IntSetReplaces", {I(Op::COMBINE, 3), I(Op::COMBINE, 3), I(Op::SET, 5)}, 5},
        WriteCase{"IntCombineWrapsAtTheEnd",
                  {I(Op::SET, std::numeric_limits<int>::max()), I(Op::COMBINE, 1)},
                  std::numeric_limits<int>::min()},
        WriteCase{"FloatCombinesAdd", {F(Op::COMBINE, 1.5f), F(Op::COMBINE, 2.25f)}, 3.75f},
        WriteCase{
            "StringCombinesAppend", {S(Op::COMBINE, "ab"), S(Op::COMBINE, "cd")}, BBText("abcd")},
        WriteCase{"StringSetReplaces", {S(Op::COMBINE, "ab"), S(Op::SET, "x")}, BBText("x")},
        WriteCase{"EmptyStringIsAText", {S(Op::SET, "")}, BBText("")},
        WriteCase{"BoolAndSetStoresTheValue", {BAnd(Op::SET, true), BAnd(Op::SET, false)}, false},
        WriteCase{"BoolAndCombineKeepsTrue", {BAnd(Op::SET, true), BAnd(Op::COMBINE, true)}, true},
        WriteCase{"BoolAndCombineOnAbsentIsFalse", {BAnd(Op::COMBINE, true)}, false},
        WriteCase{"BoolOrSetFalseKeepsTrue", {BOr(Op::SET, true), BOr(Op::SET, false)}, true},
        WriteCase{"BoolOrOnAbsentFalseStoresFalse", {BOr(Op::COMBINE, false)}, false}),
    [](const ::testing::TestParamInfo<WriteCase>& info) { return info.param.name; });

TEST_F(BlackboardTest, ABooleanNameKeepsTheRuleOfItsStoredValue) {
  board->SetData("or", std::make_unique<BB_Bool>(false, BB_Bool::LogicalCombineType::OR));
  // The OR of the stored value decides, not the rule of the incoming one: false or true gives
  // true, where an AND would have left false.
  board->CombineData("or", std::make_unique<BB_Bool>(true));
  EXPECT_TRUE(board->GetData<bool>("or"));
  board->CombineData("or", std::make_unique<BB_Bool>(false));
  EXPECT_TRUE(board->GetData<bool>("or"));
  // A BOOL_OR write stores a new value with the AND rule, so a later combine of false clears it.
  Writer(DataType::BOOL_OR, Op::COMBINE, "or")->Arrive(nullptr);
  // Holds whatever DataBool the writer carries, since true or anything is true. What matters is
  // the rule the write leaves behind, which the next combine reveals.
  EXPECT_TRUE(board->GetData<bool>("or"));
  // The incoming value asks for OR, but the stored rule is now AND: true and false gives false.
  board->CombineData("or", std::make_unique<BB_Bool>(false, BB_Bool::LogicalCombineType::OR));
  EXPECT_FALSE(board->GetData<bool>("or"));
  // An absent name takes the combined value as it is.
  board->CombineData("fresh", std::make_unique<BB_String>(BBText{}));
  // A null text can be stored: the name exists yet reads as nullopt, exactly like an absent one.
  // ExistsData is what tells the two apart.
  EXPECT_TRUE(board->ExistsData("fresh"));
  EXPECT_EQ(board->GetData<BBText>("fresh"), std::nullopt);
  // Once the name exists, a combine appends, and a null text counts as empty in that step. Null
  // plus null therefore gives "", not null.
  board->CombineData("fresh", std::make_unique<BB_String>(BBText{}));
  EXPECT_EQ(board->GetData<BBText>("fresh"), BBText(""));
}

TEST_F(BlackboardTest, AbsentNamesReadAsDefaults) {
  EXPECT_FALSE(board->ExistsData("never"));
  EXPECT_FALSE(board->GetData<bool>("never"));
  EXPECT_EQ(board->GetData<int>("never"), 0);
  EXPECT_EQ(board->GetData<float>("never"), 0);
  EXPECT_EQ(board->GetData<BBText>("never"), std::nullopt);
  // The absent int reads 0 and DataInt is untouched, so the comparison is 0 == 0.
  EXPECT_TRUE(Compare(DataType::INT, Cmp::EQ, "never")->CheckCondition());
  // An absent text equals no text, not even the empty one.
  EXPECT_FALSE(Compare(DataType::STRING, Cmp::EQ, "never")->CheckCondition());
  EXPECT_TRUE(Compare(DataType::STRING, Cmp::NEQ, "never")->CheckCondition());
  // Repeated after the reads and comparisons above to prove that none of them creates an entry.
  EXPECT_FALSE(board->ExistsData("never"));
  // Names are exact.
  board->SetData("Name", std::make_unique<BB_Int>(1));
  EXPECT_FALSE(board->ExistsData("name"));
}

// Follows one counter through both kinds of writer. UseOnLeave makes Arrive a no-op and Leave the
// write; without it the roles are reversed. The trip through SmartObjectOwners must leave "v"
// absent, because with no owner recorded the leaving step has nobody to match.
TEST_F(BlackboardTest, WriteOnLeaveWritesOnlyWhenLeaveIsCalled) {
  WriteInBlackboard* onLeave = Writer(DataType::INT, Op::COMBINE);
  onLeave->DataInt = 2;
  onLeave->UseOnLeave = true;
  engine::GameObject* player = engine::GameObject::Create("Player");
  engine::GameObject* point = engine::GameObject::Create("cover_a");
  SmartObjectOwners::ArriveAtCoverPoint({onLeave}, OwnerType::PLAYER, player, point);
  SmartObjectOwners::LeaveCoverPoint({onLeave}, player, point);  // records no owner
  EXPECT_FALSE(board->ExistsData("v"));
  onLeave->Leave();
  onLeave->Leave();
  // Two direct calls each add 2 to a name that started absent: 0 + 2 + 2 = 4. Leave needs no
  // earlier arrival.
  EXPECT_EQ(board->GetData<int>("v"), 4);
  WriteInBlackboard* onArrive = Writer(DataType::INT, Op::COMBINE);
  onArrive->DataInt = 1;
  onArrive->Leave();
  // Still 4: a writer without UseOnLeave ignores Leave.
  EXPECT_EQ(board->GetData<int>("v"), 4);
  onArrive->Arrive(player);
  EXPECT_EQ(board->GetData<int>("v"), 5);
  // Writing on arrival does not make the arriving player the owner.
  EXPECT_EQ(onArrive->Owner(), nullptr);
  // No blackboard set: nothing written, an error names the writer.
  onArrive->Blackboard.reset();
  onArrive->Arrive(player);
  EXPECT_TRUE(LogContains("WriteInBlackboard 'writer' has no blackboard; 'v' not written",
                          engine::LogLevel::Error));
}

// Guards the copying of fields declared at different levels of the smart object classes. A field
// added to one of them needs an expectation here, or a copy that drops it goes unnoticed.
TEST_F(BlackboardTest, CopiesKeepTheAuthoredFieldsOfEveryLevel) {
  WriteInBlackboard* w = Writer(DataType::STRING, Op::SET, "door");
  w->DataString = "open";
  w->UseOnLeave = true;
  w->type = SmartObjectType::OTHER;
  w->setIsAvailable(false);  // play state, not authored
  CompareBlackboard* c = Compare(DataType::FLOAT, Cmp::GE, "speed");
  c->DataFloat = 2.5f;
  c->SOsToDisableOnFalse = {w};
  // The two objects are cloned separately, so a reference from one to the other leads outside the
  // cloned object and must keep pointing at the original.
  auto* copyW = engine::Instantiate(w->gameObject())->GetComponent<WriteInBlackboard>();
  auto* copyC = engine::Instantiate(c->gameObject())->GetComponent<CompareBlackboard>();
  ASSERT_TRUE(copyW && copyC);
  EXPECT_EQ(copyW->DataName, "door");
  EXPECT_EQ(copyW->DataString, "open");
  EXPECT_EQ(copyW->WriteTypeData, DataType::STRING);
  EXPECT_EQ(copyW->WriteOp, Op::SET);
  EXPECT_TRUE(copyW->UseOnLeave);
  EXPECT_EQ(copyW->Blackboard.get(), board);
  EXPECT_EQ(copyW->SOType(), SmartObjectType::OTHER);
  EXPECT_EQ(copyW->OwnerT(), OwnerType::PLAYER);
  // The source was closed above, yet its copy starts open, because availability is not carried
  // over.
  EXPECT_TRUE(copyW->IsAvailable());
  EXPECT_EQ(copyC->ReadTypeData, DataType::FLOAT);
  EXPECT_EQ(copyC->Comparison, Cmp::GE);
  EXPECT_EQ(copyC->DataFloat, 2.5f);
  ASSERT_EQ(copyC->SOsToDisableOnFalse.size(), 1u);
  // Still w and not copyW: cloning the condition does not redirect its list to a clone made
  // elsewhere.
  EXPECT_EQ(copyC->SOsToDisableOnFalse[0].get(), w);
}

// --- reads across kinds ---

struct CrossCase {
  // One stored value read as another kind. The alternative in expected must match read, since the
  // test extracts it with std::get, which throws on a mismatch.
  std::string name;
  BlackBoardValue stored;
  DataType read;  // BOOL_AND reads a boolean
  BlackBoardValue expected;
  bool warns;
};

class BlackboardCrossKindTest : public BlackboardTest,
                                public ::testing::WithParamInterface<CrossCase> {};

// Wraps a plain value in the box class of its kind. The last line assumes that whatever is not
// bool, int or float is a text; a new alternative in BlackBoardValue would make std::get throw
// here until it gets its own branch.
std::unique_ptr<BlackBoardData> Box(const BlackBoardValue& v) {
  if (auto* b = std::get_if<bool>(&v)) return std::make_unique<BB_Bool>(*b);
  if (auto* i = std::get_if<int>(&v)) return std::make_unique<BB_Int>(*i);
  if (auto* f = std::get_if<float>(&v)) return std::make_unique<BB_Float>(*f);
  return std::make_unique<BB_String>(std::get<BBText>(v));
}

TEST_P(BlackboardCrossKindTest, ReadsConvertNumbersButNeverTexts) {
  const CrossCase& c = GetParam();
  board->SetData("v", Box(c.stored));
  switch (c.read) {
    case DataType::INT:
      EXPECT_EQ(board->GetData<int>("v"), std::get<int>(c.expected));
      break;
    case DataType::FLOAT:
      EXPECT_FLOAT_EQ(board->GetData<float>("v"), std::get<float>(c.expected));
      break;
    case DataType::STRING:
      EXPECT_EQ(board->GetData<BBText>("v"), std::get<BBText>(c.expected));
      break;
    // Takes the boolean kinds, which share one read: AND and OR differ in how values combine, not
    // in how they are read.
    default:
      EXPECT_EQ(board->GetData<bool>("v"), std::get<bool>(c.expected));
      break;
  }
  // Compared in both directions, so a number conversion that logs the warning fails just as a text
  // read that stays silent does.
  EXPECT_EQ(LogContains("blackboard: 'v' holds", engine::LogLevel::Warning), c.warns);
}

// Float to int drops the fraction toward zero: 2.9 gives 2 and -2.9 gives -2, where rounding down
// would give -3. Values a plain cast cannot represent are settled first: 1e20 becomes the largest
// int and NaN becomes 0. Texts are not parsed, so "7" read as an int is 0 with a warning, and an
// int read as a text is a null text with a warning.
INSTANTIATE_TEST_SUITE_P(
    Kinds, BlackboardCrossKindTest,
    ::testing::Values(CrossCase{"IntAsFloat", 7, DataType::FLOAT, 7.0f, false},
                      CrossCase{"FloatAsIntTruncates", 2.9f, DataType::INT, 2, false},
                      CrossCase{"NegativeFloatAsIntTruncatesTowardZero", -2.9f, DataType::INT, -2,
                                false},
                      CrossCase{"HugeFloatAsIntClamps", 1e20f, DataType::INT,
                                std::numeric_limits<int>::max(), false},
                      CrossCase{"NaNAsIntIsZero", std::nanf(""), DataType::INT, 0, false},
                      CrossCase{"BoolAsInt", true, DataType::INT, 1, false},
                      CrossCase{"BoolAsFloat", true, DataType::FLOAT, 1.0f, false},
                      CrossCase{"ZeroAsBool", 0, DataType::BOOL_AND, false, false},
                      CrossCase{"NonZeroFloatAsBool", 0.5f, DataType::BOOL_AND, true, false},
                      CrossCase{"TextAsInt", BBText("7"), DataType::INT, 0, true},
                      CrossCase{"TextAsBool", BBText("true"), DataType::BOOL_AND, false, true},
                      CrossCase{"IntAsText", 3, DataType::STRING, BBText{}, true}),
    [](const ::testing::TestParamInfo<CrossCase>& info) { return info.param.name; });

TEST_F(BlackboardTest, CombiningAcrossKindsConvertsNumbersAndWarnsForTexts) {
  board->SetData("n", std::make_unique<BB_Int>(1));
  board->CombineData("n", std::make_unique<BB_Float>(2.5f));
  // The stored kind wins: 1 combined with 2.5 stays an int and loses the fraction, giving 3. The
  // boolean below then counts as 1, giving 4.
  EXPECT_EQ(board->GetData<int>("n"), 3);
  board->CombineData("n", std::make_unique<BB_Bool>(true));
  EXPECT_EQ(board->GetData<int>("n"), 4);
  // Has to come before the text combines, which do log warnings.
  EXPECT_TRUE(LogLines(engine::LogLevel::Warning).empty());
  board->CombineData("n", std::make_unique<BB_String>("5"));
  // A text that looks like a number is refused too: "5" leaves the 4 as it was.
  EXPECT_EQ(board->GetData<int>("n"), 4);
  board->SetData("t", std::make_unique<BB_String>("a"));
  board->CombineData("t", std::make_unique<BB_Int>(3));
  EXPECT_EQ(board->GetData<BBText>("t"), BBText("a"));
  EXPECT_TRUE(LogContains("blackboard: 'n' holds an int and a text does not combine into it",
                          engine::LogLevel::Warning));
  EXPECT_TRUE(LogContains("blackboard: 't' holds a text and an int does not combine into it",
                          engine::LogLevel::Warning));
  // A boolean compared with a number reads 0 or 1.
  board->SetData("flag", std::make_unique<BB_Bool>(true));
  CompareBlackboard* c = Compare(DataType::INT, Cmp::GE, "flag");
  c->DataInt = 1;
  EXPECT_TRUE(c->CheckCondition());
}

// --- CompareBlackboard ---

struct CompareCase {
  // The comparison is a plain int so that the table can list values beyond the known ones, such as
  // 6. held and switches are separate because a false result alone does not show whether the
  // comparison was false or did not apply.
  std::string name;
  DataType kind;
  int cmp;
  bool held;      // the comparison's result
  bool switches;  // whether it applies at all
};

class CompareBlackboardTest : public BlackboardTest,
                              public ::testing::WithParamInterface<CompareCase> {};

TEST_P(CompareBlackboardTest, ComparesTheStoredValueWithTheConstant) {
  const CompareCase& c = GetParam();
  board->SetData("v", std::make_unique<BB_Int>(5));
  board->SetData("f", std::make_unique<BB_Float>(1.5f));
  board->SetData("b", std::make_unique<BB_Bool>(true));
  board->SetData("s", std::make_unique<BB_String>("open"));
  // Each kind reads its own entry, stored just above. The boolean kinds and the unknown kind 7
  // fall through to "b".
  const char* name = c.kind == DataType::INT      ? "v"
                     : c.kind == DataType::FLOAT  ? "f"
                     : c.kind == DataType::STRING ? "s"
                                                  : "b";
  CompareBlackboard* cond = Compare(c.kind, static_cast<Cmp>(c.cmp), name);
  cond->DataInt = 4;
  cond->DataFloat = 1.5f;
  cond->DataBool = true;
  cond->DataString = "open";
  // Both targets start closed, so an open one shows which branch ran, and two closed ones show
  // that neither did.
  CompareBlackboard* onTrue = Target("onTrue", false);
  CompareBlackboard* onFalse = Target("onFalse", false);
  cond->SOsToEnableOnTrue = {onTrue};
  cond->SOsToEnableOnFalse = {onFalse};
  // An ordering of booleans or texts, or an unknown kind or comparison, returns false and leaves
  // both lists alone. Code that takes false to mean the OnFalse list was applied would be wrong
  // for these.
  EXPECT_EQ(cond->CheckCondition(), c.held && c.switches);
  EXPECT_EQ(onTrue->IsAvailable(), c.switches && c.held);
  EXPECT_EQ(onFalse->IsAvailable(), c.switches && !c.held);
}

// The stored int is 5 and the constant 4, so NEQ, GT and GE hold while EQ, LT and LE do not. The
// float, boolean and text entries equal their constants. Booleans and texts know just EQ and NEQ:
// BoolOrdering (2) and StringOrdering (5) switch nothing.
INSTANTIATE_TEST_SUITE_P(
    Comparisons, CompareBlackboardTest,
    ::testing::Values(CompareCase{"IntEQ", DataType::INT, 0, false, true},
                      CompareCase{"IntNEQ", DataType::INT, 1, true, true},
                      CompareCase{"IntLT", DataType::INT, 2, false, true},
                      CompareCase{"IntLE", DataType::INT, 3, false, true},
                      CompareCase{"IntGT", DataType::INT, 4, true, true},
                      CompareCase{"IntGE", DataType::INT, 5, true, true},
                      CompareCase{"IntUnknownComparison", DataType::INT, 6, false, false},
                      CompareCase{"FloatEQ", DataType::FLOAT, 0, true, true},
                      CompareCase{"FloatLT", DataType::FLOAT, 2, false, true},
                      CompareCase{"BoolAndEQ", DataType::BOOL_AND, 0, true, true},
                      CompareCase{"BoolOrNEQ", DataType::BOOL_OR, 1, false, true},
                      CompareCase{"BoolOrdering", DataType::BOOL_AND, 2, false, false},
                      CompareCase{"StringEQ", DataType::STRING, 0, true, true},
                      CompareCase{"StringNEQ", DataType::STRING, 1, false, true},
                      CompareCase{"StringOrdering", DataType::STRING, 5, false, false},
                      CompareCase{"UnknownKind", static_cast<DataType>(7), 0, false, false}),
    [](const ::testing::TestParamInfo<CompareCase>& info) { return info.param.name; });

TEST_F(BlackboardTest, ACompareFirstInTheListGatesTheNextEntryOfTheSameArrival) {
  // "door_open" absent: not met, so the writer after it is closed before its turn.
  CompareBlackboard* gate = Compare(DataType::BOOL_AND, Cmp::EQ, "door_open");
  gate->DataBool = true;
  WriteInBlackboard* writer = Writer(DataType::INT, Op::COMBINE, "entered");
  writer->DataInt = 1;
  gate->SOsToDisableOnFalse = {writer};
  gate->SOsToEnableOnTrue = {writer};
  engine::GameObject* player = engine::GameObject::Create("Player");
  engine::GameObject* point = engine::GameObject::Create("cover_a");
  // The order is the point: gate must precede writer. Reversed, the writer would have its turn
  // first and "entered" would be stored on the first arrival.
  SmartObjectOwners::List list{gate, writer};
  SmartObjectOwners::ArriveAtCoverPoint(list, OwnerType::PLAYER, player, point);
  EXPECT_FALSE(writer->IsAvailable());
  EXPECT_FALSE(board->ExistsData("entered"));
  // With the door open, the gate reopens the writer before its turn in the same arrival, so a
  // single arrival is enough to store 0 + 1 = 1.
  board->SetData("door_open", std::make_unique<BB_Bool>(true));
  SmartObjectOwners::ArriveAtCoverPoint(list, OwnerType::PLAYER, player, point);
  EXPECT_EQ(board->GetData<int>("entered"), 1);
}

// --- CompositeComparison ---

TEST_F(BlackboardTest, CompositeAndStopsAtTheFirstFailureAndOrAtTheFirstSuccess) {
  // "no" is deliberately never stored. It reads false against a DataBool of true, which gives a
  // failing leaf without any write.
  board->SetData("yes", std::make_unique<BB_Bool>(true));
  // Returns the condition together with its target. As the target opens on either result, its
  // availability tells whether the leaf was evaluated, not what it decided.
  auto leaf = [&](const char* name, const char* target) {
    CompareBlackboard* c = Compare(DataType::BOOL_AND, Cmp::EQ, name);
    c->DataBool = true;
    // Evaluated, the leaf opens its target whatever its result.
    CompareBlackboard* t = Target(target, false);
    c->SOsToEnableOnTrue = {t};
    c->SOsToEnableOnFalse = {t};
    return std::pair{c, t};
  };
  auto [fails, failsTarget] = leaf("no", "failsTarget");
  auto [holds, holdsTarget] = leaf("yes", "holdsTarget");
  auto* composite = engine::GameObject::Create("composite")->AddComponent<CompositeComparison>();
  CompareBlackboard* met = Target("met", false);
  CompareBlackboard* failed = Target("failed", false);
  composite->SOsToEnableOnTrue = {met};
  composite->SOsToEnableOnFalse = {failed};

  // The failing leaf comes first, so AND is settled at once and the second leaf is not reached.
  // The composite then switches its own lists by its overall result.
  composite->Conditions = {fails, holds};
  EXPECT_FALSE(composite->CheckCondition());
  EXPECT_TRUE(failsTarget->IsAvailable());
  EXPECT_FALSE(holdsTarget->IsAvailable());  // never evaluated
  EXPECT_TRUE(failed->IsAvailable());
  EXPECT_FALSE(met->IsAvailable());

  // Availability lasts between evaluations, so a target opened in the first half must be closed
  // again before it can prove anything in the second.
  failsTarget->setIsAvailable(false);
  composite->Op = CompositeComparison::LogicOperation::OR;
  composite->Conditions = {holds, fails};
  EXPECT_TRUE(composite->CheckCondition());
  EXPECT_TRUE(holdsTarget->IsAvailable());
  EXPECT_FALSE(failsTarget->IsAvailable());  // never evaluated
  EXPECT_TRUE(met->IsAvailable());

  // Negated.
  met->setIsAvailable(false);
  failed->setIsAvailable(false);
  // Negation applies before the lists are switched: the OR still succeeds, but the result becomes
  // false and the OnFalse list is the one opened.
  composite->Negate = true;
  EXPECT_FALSE(composite->CheckCondition());
  EXPECT_TRUE(failed->IsAvailable());
  EXPECT_FALSE(met->IsAvailable());
}

TEST_F(BlackboardTest, CompositeWithAnUnknownOpEvaluatesNothingAndIsMetWhenNegated) {
  CompareBlackboard* entry = Compare(DataType::INT, Cmp::EQ, "never");
  CompareBlackboard* entryTarget = Target("entryTarget", false);
  entry->SOsToEnableOnTrue = {entryTarget};
  auto* composite = engine::GameObject::Create("composite")->AddComponent<CompositeComparison>();
  // A value that is neither AND nor OR. The entry would be met if evaluated (0 == 0) and would
  // open its target, so the closed target at the end proves that neither call looked at it.
  composite->Op = static_cast<CompositeComparison::LogicOperation>(2);
  composite->Conditions = {entry};
  EXPECT_FALSE(composite->CheckCondition());
  composite->Negate = true;
  // The unknown operation yields false and Negate turns that into true, so a bad value can open
  // content when negated.
  EXPECT_TRUE(composite->CheckCondition());
  EXPECT_FALSE(entryTarget->IsAvailable());
  // Empty entries are skipped with an error; an empty AND is met, an empty OR is not.
  composite->Op = CompositeComparison::LogicOperation::AND;
  composite->Negate = false;
  // Skipping the null entry leaves an AND with nothing to fail it, hence met. The error message
  // gives the entry's index, 0.
  composite->Conditions = {nullptr};
  EXPECT_TRUE(composite->CheckCondition());
  EXPECT_TRUE(LogContains("CompositeComparison 'composite': entry 0 of Conditions is empty",
                          engine::LogLevel::Error));
  composite->Op = CompositeComparison::LogicOperation::OR;
  composite->Conditions = {};
  EXPECT_FALSE(composite->CheckCondition());
}

// --- a mission document's objective tree ---

TEST_F(BlackboardTest, AMissionDocumentsObjectiveTreeIsJudgedAgainstTheBlackboard) {
  const char* file = "missions/mission_2";
  auto text = engine::Resources::Load<engine::TextAsset>(file);
  ASSERT_TRUE(text);
  MissionConfigData config;
  auto doc = MissionDocument::Parse(text->text(), file);
  // Fills config from the parsed document. The loop below then picks out the blackboard objective
  // by its dynamic type, keeping the last one if there are several.
  MissionDocument::Read(*doc, file, MissionDocument::Part::Full, config, nullptr);
  BlackboardObjetive* objective = nullptr;
  for (auto& o : config.objetives)
    if (auto* b = dynamic_cast<BlackboardObjetive*>(o.get())) objective = b;
  ASSERT_TRUE(objective && objective->condition);
  BlackboardObjetive::ObjCondition& root = *objective->condition;
  // civilians_killed <= 0 (a monitor) and not (alarm_raised or escaped == "convoy").
  root.SetBlackboard(board);
  // Nothing is stored yet: the absent count reads 0, so 0 <= 0 holds, and neither the alarm nor
  // the escape is true, so the negated OR holds as well.
  EXPECT_TRUE(root.Eval());
  EXPECT_TRUE(root.CheckMonitor());

  board->SetData("escaped", std::make_unique<BB_String>("convoy"));
  EXPECT_FALSE(root.Eval());
  EXPECT_TRUE(root.CheckMonitor());  // only the civilians are watched during play
  // The text must match as a whole: "convoy2" is not "convoy", so the negated branch holds again.
  // The false combined into the absent alarm_raised keeps that side false too.
  board->SetData("escaped", std::make_unique<BB_String>("convoy2"));
  board->CombineData("alarm_raised", std::make_unique<BB_Bool>(false));
  EXPECT_TRUE(root.Eval());
  board->SetData("civilians_killed", std::make_unique<BB_Int>(1));
  EXPECT_FALSE(root.Eval());
  // The count of 1 breaks 1 <= 0, and as this leaf is a monitor the check during play fails along
  // with the full evaluation.
  EXPECT_FALSE(root.CheckMonitor());

  // Without a blackboard every name reads as absent.
  root.SetBlackboard(nullptr);
  // True although the board still holds a count of 1, so the tree reads through the pointer at
  // evaluation time and keeps no earlier values.
  EXPECT_TRUE(root.Eval());
}

TEST_F(BlackboardTest, LeavesCompareEachKindAndMonitorsOnlyWhatIsWatched) {
  using Cond = BlackboardObjetive::Condition;
  using Comp = BlackboardObjetive::CompositeCondition;
  board->SetData("n", std::make_unique<BB_Int>(3));
  board->SetData("f", std::make_unique<BB_Float>(0.5f));
  board->SetData("b", std::make_unique<BB_Bool>(true));
  board->SetData("s", std::make_unique<BB_String>("x"));
  // Builds a leaf with fixed constants (3, 1, true, "x"), so a case varies just the name, kind,
  // comparison and monitor flag. The flag is set before the leaf is handed to a parent, because
  // the parent takes note of it in AddCondition.
  auto leaf = [&](const char* name, Cond::DataType type, int cmp, bool monitor) {
    auto c = std::make_unique<Cond>();
    c->DataName = name;
    c->DType = type;
    c->Cmp = static_cast<Cond::ComparisonType>(cmp);
    c->DataInt = 3;
    c->DataFloat = 1;
    c->DataBool = true;
    c->DataString = "x";
    c->SetMonitor(monitor);
    c->SetBlackboard(board);
    return c;
  };
  EXPECT_TRUE(leaf("n", Cond::DataType::INT, 3, false)->Eval());     // 3 <= 3
  EXPECT_TRUE(leaf("f", Cond::DataType::FLOAT, 2, false)->Eval());   // 0.5 < 1
  EXPECT_TRUE(leaf("b", Cond::DataType::BOOL, 0, false)->Eval());    // true == true
  EXPECT_TRUE(leaf("s", Cond::DataType::STRING, 0, false)->Eval());  // "x" == "x"
  EXPECT_FALSE(leaf("b", Cond::DataType::BOOL, 4, false)->Eval());   // no ordering
  EXPECT_FALSE(leaf("s", Cond::DataType::STRING, 3, false)->Eval());
  EXPECT_FALSE(leaf("n", Cond::DataType::INT, 6, false)->Eval());
  EXPECT_FALSE(leaf("n", static_cast<Cond::DataType>(4), 0, false)->Eval());
  // A missing text is null and so differs from "x".
  EXPECT_FALSE(leaf("missing", Cond::DataType::STRING, 0, false)->Eval());

  // A monitor leaf is checked by its value, others pass; a root OR with no monitors fails.
  EXPECT_FALSE(leaf("n", Cond::DataType::INT, 1, true)->CheckMonitor());
  EXPECT_TRUE(leaf("n", Cond::DataType::INT, 1, false)->CheckMonitor());
  Comp orRoot;
  orRoot.Op = Comp::LogicalOp::OR;
  orRoot.AddCondition(leaf("n", Cond::DataType::INT, 0, false));
  EXPECT_TRUE(orRoot.Eval());
  // Eval is true because 3 == 3, but the monitor check has no watched child to succeed, and an OR
  // over nothing is false.
  EXPECT_FALSE(orRoot.CheckMonitor());
  Comp andRoot;
  // Op is left at its default, which behaves as AND: the false leaf fails Eval, while the monitor
  // check has nothing to fail it and passes.
  andRoot.AddCondition(leaf("n", Cond::DataType::INT, 1, false));
  EXPECT_FALSE(andRoot.Eval());
  EXPECT_TRUE(andRoot.CheckMonitor());
  // A leaf made a monitor after it was added is not watched by its parent.
  auto late = leaf("n", Cond::DataType::INT, 1, false);
  // The raw pointer is taken before the move gives the leaf to andRoot, and stays valid as long as
  // andRoot lives.
  Cond* lateLeaf = late.get();
  andRoot.AddCondition(std::move(late));
  lateLeaf->SetMonitor(true);
  EXPECT_TRUE(andRoot.CheckMonitor());
}

// --- one blackboard per scene ---

TEST_F(BlackboardTest, ASecondLiveBlackboardDestroysItselfAndTheNextSceneTakesOver) {
  // Created while the fixture's blackboard is alive. The newcomer is the one that goes, and the
  // first keeps its place.
  auto* second = engine::GameObject::Create("Second")->AddComponent<SmartObjectsGlobalBlackboard>();
  // A Ref tests false once its object is destroyed, whereas the raw pointer would dangle. The
  // check needs the Step because the removal is completed by a frame.
  engine::Ref<SmartObjectsGlobalBlackboard> secondRef = second;
  Step();
  EXPECT_FALSE(secondRef);
  engine::Ref<SmartObjectsGlobalBlackboard> firstRef = board;
  EXPECT_TRUE(firstRef);

  // Destroy is followed by a Step so that the old blackboard is really gone before its successor
  // appears; otherwise the successor could count as a second one.
  engine::Destroy(board->gameObject());
  Step();
  auto* next = engine::GameObject::Create("Next")->AddComponent<SmartObjectsGlobalBlackboard>();
  engine::Ref<SmartObjectsGlobalBlackboard> nextRef = next;
  Step();
  EXPECT_TRUE(nextRef);
}

TEST_F(BlackboardTest, TheFirstChapterSceneHoldsItsBlackboard) {
  // The fixture's blackboard has to go before the scene loads, or the scene's own would find a
  // live one and destroy itself. The immediate form is used as no frame runs in between.
  engine::DestroyImmediate(board->gameObject());
  // Set before the load, so that the scene starts with this mission selected.
  Centinelas::mission_load = "mission_1";
  ASSERT_TRUE(engine::SceneManager::LoadSceneNow("chapter1"));
  Step();
  engine::GameObject* holder = engine::GameObject::Find("SmartObjectsGlobalBlackboard");
  ASSERT_NE(holder, nullptr);
  EXPECT_NE(holder->GetComponent<SmartObjectsGlobalBlackboard>(), nullptr);
  // Adds one failure for each logged error, with its text, so a broken scene reports its errors
  // together instead of stopping at the first.
  for (const auto& line : LogLines(engine::LogLevel::Error)) ADD_FAILURE() << line;
}

}  // namespace
