// Mission documents: every campaign document reads and writes back equal; objective trees, turn
// thresholds, first-time-user blocks, approach counts and path offsets read into the expected
// records; malformed documents give errors that name the file and the element.

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "engine/resources/resources.h"
#include "engine/resources/text_asset.h"
#include "missions/definitions/m_load_mission.h"
#include "missions/definitions/mission_document.h"
#include "missions/definitions/mission_writer.h"
#include "tests/support/engine_fixture.h"

namespace {

using coverline::testing::EngineTest;
using Cond = BlackboardObjetive::Condition;
using Comp = BlackboardObjetive::CompositeCondition;

// What one read produces: the mission's settings and its lists of enemies and civilians. The two
// are filled together and written back together, so the round-trip checks have to compare both.
struct Read {
  MissionConfigData config;
  MissionRecords records;
};

// Reads from memory. The file argument opens nothing: it is the name that errors and log lines
// carry. A MissionDocumentError passes through to the caller, which the tests for malformed text
// depend on.
Read ReadText(const std::string& text, const std::string& file) {
  Read r;
  auto doc = MissionDocument::Parse(text, file);
  MissionDocument::Read(*doc, file, MissionDocument::Part::Full, r.config, &r.records);
  return r;
}

std::string ResourceText(const std::string& path) {
  auto t = engine::Resources::Load<engine::TextAsset>(path);
  // A missing resource gives empty text, which Parse refuses as not XML. A wrong path therefore
  // ends the test with an exception and not with an empty record.
  return t ? t->text() : std::string();
}

// Every mission document under content/missions, as resource paths.
std::vector<std::string> ContentMissionPaths() {
  std::vector<std::string> out;
  std::filesystem::path root = COVERLINE_CONTENT_DIR;
  for (const auto& e : std::filesystem::recursive_directory_iterator(root / "missions")) {
    // Other files and the folders themselves are passed over.
    if (e.path().extension() != ".xml") continue;
    // Paths are made relative to the content folder and lose their ending, since resources are
    // loaded that way: <content>/missions/mission_1.xml becomes "missions/mission_1".
    // generic_string then gives forward slashes on Windows too.
    auto rel = std::filesystem::relative(e.path(), root).replace_extension("");
    out.push_back(rel.generic_string());
  }
  return out;
}

class MissionDocumentTest : public EngineTest {};

TEST_F(MissionDocumentTest, EveryContentDocumentReadsAndWritesBackEqual) {
  auto paths = ContentMissionPaths();
  // Guards against a wrong content folder. With no paths the loop below would check nothing and
  // still pass.
  ASSERT_GE(paths.size(), 8u);
  for (const auto& path : paths) {
    // Adds the path to the message of a failing check, which otherwise would not say which
    // document it concerns.
    SCOPED_TRACE(path);
    Read first = ReadText(ResourceText(path), path);
    EXPECT_FALSE(first.config.objetives.empty());
    std::string written = MissionWriter::Write(first.config, first.records);
    // The second read carries a different label, so an error in the written text is not mistaken
    // for one in the content file.
    Read second = ReadText(written, path + " (written)");
    // Equal records mean that no field the reader fills is lost by the writer. A field added to a
    // record and to the reader but not to the writer fails here once a document gives it a value
    // other than its default.
    EXPECT_TRUE(first.config == second.config);
    EXPECT_TRUE(first.records == second.records);
    // Writing is stable: the written document writes itself again unchanged.
    EXPECT_EQ(written, MissionWriter::Write(second.config, second.records));
  }
}

TEST_F(MissionDocumentTest, ContentDocumentsCarryWhatTheCampaignNeeds) {
  Read ftue = ReadText(ResourceText("missions/mission_1"), "mission_1");
  EXPECT_TRUE(ftue.config.IsFTUEMission);
  EXPECT_EQ(ftue.config.next_mission, "mission_2");
  EXPECT_EQ(ftue.records.enemiesData.size(), 3u);
  EXPECT_EQ(ftue.records.enemiesData[1].Covers_Preferentes, std::vector<std::string>{"c_wall"});
  EXPECT_FLOAT_EQ(ftue.records.civilesData.at(0).speedWalking, 1.2f);

  Read hard = ReadText(ResourceText("missions/mission_2_HARD"), "mission_2_HARD");
  Read normal = ReadText(ResourceText("missions/mission_2"), "mission_2");
  // Compared with each other and not with fixed numbers, so both documents can be rebalanced as
  // long as the hard one stays harder.
  EXPECT_GT(hard.config.factor_hard, normal.config.factor_hard);
  EXPECT_GT(hard.records.enemiesData[0].Damage_Objetive, normal.records.enemiesData[0].Damage_Objetive);

  Read third = ReadText(ResourceText("missions/mission_3"), "mission_3");
  // at() throws when the list is shorter, where plain indexing would read past its end. The
  // shielded soldier is the fifth entry, so a record inserted before it in the document breaks
  // this test.
  const EnemyData& shielded = third.records.enemiesData.at(4);
  EXPECT_TRUE(shielded.hasShield);
  ASSERT_EQ(shielded.shield.Children.size(), 2u);
  EXPECT_TRUE(shielded.shield.Children[1].AbsorbExplosionDamage);
  EXPECT_EQ(shielded.JeepPath, "convoy_a");
  EXPECT_FLOAT_EQ(shielded.nodeRadius, 0.5f);  // absent: the documented default
  EXPECT_TRUE(third.config.Zbuffer3person);
  EXPECT_FLOAT_EQ(third.config.max_timeattack_time, 39);

  Read spider = ReadText(ResourceText("missions/mission2_1"), "mission2_1");
  ASSERT_EQ(spider.records.SpidersData.size(), 1u);
  EXPECT_EQ(spider.records.SpidersData[0].Parts.size(), 2u);
  EXPECT_EQ(spider.records.SpiderSpawnersData.at(0).Slots.size(), 1u);
  EXPECT_EQ(spider.config.mode_player, MissionConfigData::list_modes_player::submachinegun);

  Read support = ReadText(ResourceText("missions/mission2_2"), "mission2_2");
  EXPECT_TRUE(support.config.IsMissionApoyo);
  EXPECT_EQ(support.config.supportData.start_cover, "cover_support");
  ASSERT_EQ(support.config.supportData.changes.size(), 2u);
  EXPECT_TRUE(support.config.supportData.changes[0].shoot);
  EXPECT_EQ(support.records.CustomEnemiesData.at(0).Speed, 2);  // default
  EXPECT_TRUE(support.records.CustomEnemiesData.at(0).AllowTargetMark);
  EXPECT_TRUE(support.config.mission_name.empty());
}

TEST_F(MissionDocumentTest, ObjectiveTreeReadsIntoTheExpectedStructure) {
  Read r = ReadText(ResourceText("missions/objectives"), "objectives");
  ASSERT_EQ(r.config.objetives.size(), 3u);
  EXPECT_EQ(r.config.objetives[0]->ObjType(), MissionObjetiveTypes::ENEMIES_KILLED);
  EXPECT_EQ(r.config.objetives[0]->Name(), "obj_kill_all");
  EXPECT_EQ(r.config.objetives[2]->ObjType(), MissionObjetiveTypes::PRECISSION);
  EXPECT_FLOAT_EQ(r.config.objetives[2]->Value(), 0.6f);
  // The mask has a single bit set, bit 18, which is 262144.
  EXPECT_EQ(r.config.objetives[2]->GetMask(), 1u << 18);

  // The list holds objectives by their base type. The condition tree is reached through the
  // concrete type, and a null result here means the reader built another kind.
  auto* bb = dynamic_cast<BlackboardObjetive*>(r.config.objetives[1].get());
  ASSERT_NE(bb, nullptr);
  EXPECT_EQ(bb->ObjType(), MissionObjetiveTypes::BLACKBOARD_CONDITION);
  EXPECT_EQ(bb->Name(), "obj_blackboard");
  EXPECT_FLOAT_EQ(bb->Value(), 1.5f);
  // Reading gives an objective without any outcome: it is neither met nor failed until the mission
  // runs.
  EXPECT_FALSE(bb->Accomplished() || bb->Failed() || bb->AccomplishedAlready());

  auto* root = dynamic_cast<Comp*>(bb->condition.get());
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->Op, Comp::LogicalOp::OR);
  EXPECT_FALSE(root->Negate);
  EXPECT_TRUE(root->IsMonitor());
  // Five entries in document order. The checks below address them by index.
  ASSERT_EQ(root->conditions.size(), 5u);

  auto* kills = dynamic_cast<Cond*>(root->conditions[0].get());
  ASSERT_NE(kills, nullptr);
  EXPECT_TRUE(kills->IsMonitor());
  EXPECT_EQ(kills->Cmp, Cond::ComparisonType::GT);
  EXPECT_EQ(kills->DType, Cond::DataType::INT);
  EXPECT_EQ(kills->DataInt, -3);
  EXPECT_EQ(kills->DataName, "kills");

  // Children in any order; the value is read by the kind named after it.
  auto* ratio = dynamic_cast<Cond*>(root->conditions[1].get());
  ASSERT_NE(ratio, nullptr);
  EXPECT_FALSE(ratio->IsMonitor());
  EXPECT_EQ(ratio->DType, Cond::DataType::FLOAT);
  EXPECT_FLOAT_EQ(ratio->DataFloat, 0.25f);
  // Only the field of the chosen kind is filled. The others keep their defaults, so DataType has
  // to be looked at before a value is used.
  EXPECT_EQ(ratio->DataInt, 0);

  // Any type other than "0" is a composite.
  auto* nested = dynamic_cast<Comp*>(root->conditions[2].get());
  ASSERT_NE(nested, nullptr);
  EXPECT_TRUE(nested->Negate);
  EXPECT_EQ(nested->Op, Comp::LogicalOp::AND);
  // A composite does not become a monitor through its entries. This one holds door, which is a
  // monitor, but is none itself and so is missing from the list of the root.
  EXPECT_FALSE(nested->IsMonitor());
  ASSERT_EQ(nested->conditions.size(), 2u);
  auto* alarm = dynamic_cast<Cond*>(nested->conditions[0].get());
  auto* door = dynamic_cast<Cond*>(nested->conditions[1].get());
  ASSERT_TRUE(alarm && door);
  EXPECT_TRUE(alarm->DataBool);
  EXPECT_EQ(door->DataString, "gate open");
  EXPECT_EQ(door->Cmp, Cond::ComparisonType::NEQ);
  ASSERT_EQ(nested->monitors.size(), 1u);
  // monitors holds plain pointers to entries owned by conditions, so the very same object is
  // expected. Such a pointer is valid only as long as its entry stays in conditions.
  EXPECT_EQ(nested->monitors[0], door);

  auto* empty = dynamic_cast<Comp*>(root->conditions[3].get());
  ASSERT_NE(empty, nullptr);
  EXPECT_TRUE(empty->conditions.empty());

  // A kind outside 0..3 reads no value.
  auto* odd = dynamic_cast<Cond*>(root->conditions[4].get());
  ASSERT_NE(odd, nullptr);
  // The number 9 is kept in the enum although it names no kind, so code that switches over DType
  // must cope with values outside the named ones.
  EXPECT_EQ(static_cast<int>(odd->DType), 9);
  EXPECT_TRUE(odd->DataString.empty());

  // Monitors: the entries that were monitors when added, in order.
  ASSERT_EQ(root->monitors.size(), 2u);
  EXPECT_EQ(root->monitors[0], kills);
  EXPECT_EQ(root->monitors[1], empty);

  // The tree writes back equal.
  Read again = ReadText(MissionWriter::Write(r.config, r.records), "objectives (written)");
  // The two lists come from separate reads and share no object, so this equality has to compare
  // the trees by content.
  EXPECT_TRUE(r.config.objetives == again.config.objetives);
}

// Text values come back exactly as they were written, whatever their line ends and spaces.
struct TextCase {
  const char* name;
  std::string text;
  // googletest prints the parameter through this function. The case name keeps raw line ends and
  // tabs out of the test output.
  friend void PrintTo(const TextCase& t, std::ostream* os) { *os << t.name; }
};

class MissionTextTest : public EngineTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(MissionTextTest, WrittenTextReadsBackTheSame) {
  const std::string& text = GetParam().text;
  // A minimal document supplies a valid record. The text is then set in memory, so the writer is
  // the first to turn it into XML.
  Read r = ReadText("<mission><info><mission_id>1</mission_id></info></mission>", "text");
  r.config.mission_title = text;
  r.records.enemiesData.emplace_back().prefab_name = text;
  // The second entry shows that the text neither swallows its neighbour nor splits into more
  // entries.
  r.records.enemiesData.back().inital_Path = {text, "p2"};
  auto obj = std::make_unique<BlackboardObjetive>();
  obj->setName(text);
  auto leaf = std::make_unique<Cond>();
  // The kind must be STRING for DataString to be the value that is written.
  leaf->DType = Cond::DataType::STRING;
  leaf->DataString = text;
  leaf->DataName = text;
  obj->condition = std::move(leaf);
  r.config.objetives.push_back(std::move(obj));

  std::string written = MissionWriter::Write(r.config, r.records);
  // An XML parser turns a raw carriage return, alone or before a line feed, into a line feed. The
  // writer has to escape it, as a raw one would come back changed.
  EXPECT_EQ(written.find('\r'), std::string::npos);
  Read back = ReadText(written, "text (written)");
  EXPECT_EQ(back.config.mission_title, text);
  ASSERT_EQ(back.records.enemiesData.size(), 1u);
  EXPECT_EQ(back.records.enemiesData[0].prefab_name, text);
  EXPECT_EQ(back.records.enemiesData[0].inital_Path, (std::vector<std::string>{text, "p2"}));
  EXPECT_TRUE(r.config == back.config);
  EXPECT_TRUE(r.records == back.records);
}

// Each case is something a parser or writer may alter: line ends, leading and trailing spaces, and
// text made of spaces alone, which parsers often drop as layout. The last one needs escaping, and
// "]]>" would end a CDATA section early.
INSTANTIATE_TEST_SUITE_P(
    Texts, MissionTextTest,
    ::testing::Values(TextCase{"CarriageReturn", "\r"}, TextCase{"CrLf", "\r\n"},
                      TextCase{"LinesWithCrLf", "first\r\nsecond\rthird\n"},
                      TextCase{"Tabs", "\tcolumn\tcolumn\t"},
                      TextCase{"SurroundingSpaces", "  gate open  "}, TextCase{"OnlySpaces", "   "},
                      TextCase{"OnlyTabAndLine", "\t\n"}, TextCase{"Markup", "<a> & \"b\" ]]>"}),
    [](const ::testing::TestParamInfo<TextCase>& p) { return std::string(p.param.name); });

// The approach of a looping walk is a count of path points; documents that wrote it as a flag
// still read, as one point or none. The count writes back as a number.
struct ApproachCase {
  const char* name;
  const char* text;
  int count;
};

class ApproachCountTest : public EngineTest, public ::testing::WithParamInterface<ApproachCase> {};

TEST_P(ApproachCountTest, ReadsAsACountForSoldiersMutantsAndDrones) {
  const ApproachCase& c = GetParam();
  // The same element goes into a soldier, a mutant and a drone, so the three readers must agree on
  // its meaning.
  const std::string v = std::string("<isloopingwayfirstPath>") + c.text + "</isloopingwayfirstPath>";
  Read r = ReadText("<mission><enemiesData><EnemyData>" + v + "</EnemyData></enemiesData>" +
                        "<mutantsData><MutantData>" + v + "</MutantData></mutantsData>" +
                        "<DronesData><DroneData>" + v + "</DroneData></DronesData></mission>",
                    "approach");
  ASSERT_EQ(r.records.enemiesData.size(), 1u);
  EXPECT_EQ(r.records.enemiesData[0].isloopingwayfirstPath, c.count);
  EXPECT_EQ(r.records.mutantsData[0].isloopingwayfirstPath, c.count);
  EXPECT_EQ(r.records.DronesData[0].isloopingwayfirstPath, c.count);
  const std::string written = MissionWriter::Write(r.config, r.records);
  // 0 is the default, so the writer is free to leave the element out. The read-back below covers
  // that case. Other counts must appear as digits: the old flag "true" is written as 1.
  if (c.count != 0)
    EXPECT_NE(written.find("<isloopingwayfirstPath>" + std::to_string(c.count) + "<"),
              std::string::npos)
        << written;
  Read back = ReadText(written, "approach (written)");
  EXPECT_TRUE(r.records == back.records);
}

// Spaces around a number are ignored, as in " 5 ". The flags are accepted in both spellings, true
// meaning one point and false none.
INSTANTIATE_TEST_SUITE_P(
    Approaches, ApproachCountTest,
    ::testing::Values(ApproachCase{"None", "0", 0}, ApproachCase{"TwoPoints", "2", 2},
                      ApproachCase{"FivePoints", " 5 ", 5}, ApproachCase{"OldTrue", "true", 1},
                      ApproachCase{"OldCapitalTrue", "True", 1},
                      ApproachCase{"OldFalse", "false", 0}),
    [](const ::testing::TestParamInfo<ApproachCase>& p) { return std::string(p.param.name); });

TEST_F(MissionDocumentTest, ASoldiersPathOffsetReadsAndWritesItsThreeAxes) {
  Read r = ReadText(
      "<mission><enemiesData><EnemyData><pathOffset><x>0.5</x><z>-1.25</z></pathOffset>"
      "</EnemyData><EnemyData/></enemiesData></mission>",
      "offset");
  ASSERT_EQ(r.records.enemiesData.size(), 2u);
  // The y element is left out and reads as 0. The second soldier has no offset at all and gets the
  // default one.
  EXPECT_EQ(r.records.enemiesData[0].pathOffset, (PathOffset{0.5f, 0, -1.25f}));
  EXPECT_EQ(r.records.enemiesData[1].pathOffset, PathOffset{});
  const std::string written = MissionWriter::Write(r.config, r.records);
  // The first and the last occurrence are the same, so the element is not written twice and the
  // default offset of the second soldier is left out. The comparison after it shows that the first
  // offset was not lost.
  EXPECT_EQ(written.find("<pathOffset>"), written.rfind("<pathOffset>")) << "only the first";
  Read back = ReadText(written, "offset (written)");
  EXPECT_TRUE(r.records == back.records);
}

// Deep nesting: a limit with an error naming the element, never a stack overflow.
std::string NestedConditions(int depth) {
  std::string text = "<mission><Objetivos><Objetivo><CheckerId>25</CheckerId>";
  // One level takes 27 characters to open and 12 to close, so 40 per level is enough to build the
  // text without growing it again. For 20000 levels that is about 800 KB.
  text.reserve(text.size() + static_cast<size_t>(depth) * 40 + 200);
  for (int i = 0; i < depth; ++i) text += "<condition type=\"1\" op=\"0\">";
  // The innermost condition is a leaf holding an integer, with the given number of composites
  // around it.
  text += "<condition type=\"0\"><data>0</data><value>1</value><name>n</name></condition>";
  for (int i = 0; i < depth; ++i) text += "</condition>";
  return text + "</Objetivo></Objetivos></mission>";
}

TEST_F(MissionDocumentTest, DeeplyNestedConditionsFailWithTheirPlace) {
  try {
    ReadText(NestedConditions(20000), "missions/deep");
    FAIL() << "no error";
  } catch (const MissionDocumentError& e) {
    std::string what = e.what();
    // The place begins with the outermost elements in full. Further in, the middle is replaced by
    // a count of what was left out, and the last element follows.
    EXPECT_NE(what.find("missions/deep: mission/Objetivos/Objetivo[1]/condition/condition[1]/"),
              std::string::npos)
        << what;
    EXPECT_NE(what.find("more)/condition[1]"), std::string::npos) << what;
    EXPECT_NE(what.find("nested deeper than 64 elements"), std::string::npos) << what;
    // Without the shortening, 20000 steps of "/condition[1]" would make a message of more than 200
    // KB.
    EXPECT_LT(what.size(), 300u);
  }
  // Up to the limit a tree reads, and writes back equal.
  Read r = ReadText(NestedConditions(59), "missions/deep59");
  ASSERT_EQ(r.config.objetives.size(), 1u);
  auto* bb = dynamic_cast<BlackboardObjetive*>(r.config.objetives[0].get());
  ASSERT_TRUE(bb && bb->condition);
  int depth = 0;
  // Follows the first entry down from the root. The cast fails on the leaf and ends the loop, so
  // depth counts composites alone.
  for (const auto* c = bb->condition.get(); auto* comp = dynamic_cast<const Comp*>(c);
       c = comp->conditions.at(0).get())
    ++depth;
  EXPECT_EQ(depth, 59);
  Read again = ReadText(MissionWriter::Write(r.config, r.records), "missions/deep59 (written)");
  EXPECT_TRUE(r.config == again.config);
}

TEST_F(MissionDocumentTest, DeeplyNestedRecordsFailWithTheirPlace) {
  // The limit holds for records as well as for conditions. A shield can contain further shields,
  // and each turn adds two elements, Children and ShieldParams, so the text is 40000 elements
  // deeper than the shield.
  std::string text = "<mission><enemiesData><EnemyData><shield>";
  for (int i = 0; i < 20000; ++i) text += "<Children><ShieldParams>";
  for (int i = 0; i < 20000; ++i) text += "</ShieldParams></Children>";
  text += "</shield></EnemyData></enemiesData></mission>";
  try {
    ReadText(text, "missions/deep");
    FAIL() << "no error";
  } catch (const MissionDocumentError& e) {
    std::string what = e.what();
    EXPECT_NE(what.find("mission/enemiesData/EnemyData[1]/shield/Children/ShieldParams[1]"),
              std::string::npos)
        << what;
    EXPECT_NE(what.find("nested deeper than 64 elements"), std::string::npos) << what;
  }
}

TEST(CompositeConditionTree, DeepTreeIsDestroyedWithoutRecursion) {
  auto root = std::make_unique<Comp>();
  Comp* last = root.get();
  for (int i = 0; i < 200000; ++i) {
    auto next = std::make_unique<Comp>();
    // The raw pointer is taken before the move, which leaves next empty. The tree owns the node
    // afterwards, and the pointer is used to hang the following level below it.
    Comp* n = next.get();
    last->AddCondition(std::move(next));
    last = n;
  }
  last->AddCondition(std::make_unique<Cond>());
  root.reset();  // overflowed the stack when each level destroyed the next
  // Getting this far is the check itself: a stack overflow would end the whole test program, not
  // just this test. The destructor therefore has to take the levels apart in a loop.
  SUCCEED();
}

TEST_F(MissionDocumentTest, CompositeConditionsCombineTheirEntries) {
  // Leaves judged by a stand-in evaluator: true when their name is "yes".
  Cond::SetEvaluator([](const Cond& c) { return c.DataName == "yes"; });
  // Builds a leaf whose name decides its result and whose flag decides whether CheckMonitor looks
  // at it.
  auto leaf = [](const char* name, bool monitor) {
    auto c = std::make_unique<Cond>();
    c->DataName = name;
    c->SetMonitor(monitor);
    return c;
  };
  // A new composite is an AND that is not negated, as the results below show.
  Comp andNode;
  andNode.AddCondition(leaf("yes", false));
  andNode.AddCondition(leaf("no", true));
  EXPECT_FALSE(andNode.Eval());
  EXPECT_FALSE(andNode.CheckMonitor());  // the monitor leaf fails
  andNode.Negate = true;
  // The same entries as before, yes and no, give false, and Negate turns that into true.
  EXPECT_TRUE(andNode.Eval());

  Comp orNode;
  orNode.Op = Comp::LogicalOp::OR;
  EXPECT_FALSE(orNode.Eval());          // an empty OR
  EXPECT_FALSE(orNode.CheckMonitor());  // no monitors under OR
  orNode.AddCondition(leaf("no", false));
  orNode.AddCondition(leaf("yes", false));
  // One true entry is enough for an OR, even after a false one.
  EXPECT_TRUE(orNode.Eval());
  Comp emptyAnd;
  // With no entries an AND is true and an OR is false, so an empty composite read from a document
  // has a result that depends on its operator.
  EXPECT_TRUE(emptyAnd.Eval());
  EXPECT_TRUE(emptyAnd.CheckMonitor());
  // A leaf that is no monitor always passes the monitor check.
  EXPECT_TRUE(leaf("no", false)->CheckMonitor());
  // The evaluator is shared by all conditions, so it is taken out again for the tests that follow.
  // Without one a leaf is false, whatever its name.
  Cond::SetEvaluator({});
  EXPECT_FALSE(leaf("yes", false)->Eval());
}

TEST_F(MissionDocumentTest, TurnThresholdsGroupByWave) {
  Read r = ReadText(R"(<mission><ConfigEnemigos>
      <saltoTurnos wave="2">4</saltoTurnos>
      <saltoTurnos>7</saltoTurnos>
      <saltoTurnos wave="2">5</saltoTurnos>
      <saltoTurnos wave="1"> 3 </saltoTurnos>
    </ConfigEnemigos></mission>)",
                    "turns");
  // A threshold without a wave belongs to wave 0. Within a wave the document order is kept, so
  // wave 2 gets 4 and then 5 although another entry stands between them, and the spaces around 3
  // are ignored.
  std::map<int, std::vector<int>> expected{{0, {7}}, {1, {3}}, {2, {4, 5}}};
  EXPECT_EQ(r.config.enemiesDiedToNextTurno_enOleadaActual, expected);

  Read content = ReadText(ResourceText("missions/mission_2"), "mission_2");
  std::map<int, std::vector<int>> m2{{0, {2, 1}}, {1, {1, 2}}};
  EXPECT_EQ(content.config.enemiesDiedToNextTurno_enOleadaActual, m2);
}

TEST_F(MissionDocumentTest, CompleteFirstTimeUserDataIsStored) {
  Read r = ReadText(ResourceText("missions/mission_1"), "mission_1");
  // Stops the test when the block is absent, because the next line dereferences the optional.
  ASSERT_TRUE(r.config.FTUEData_.has_value());
  const FTUEMissionData& f = *r.config.FTUEData_;
  EXPECT_EQ(f.missionLoadingStart_step, 1);
  EXPECT_EQ(f.missionWin_step, 9);
  EXPECT_EQ(f.missionGachaLastOpen_step, 14);
  // The arrays are indexed by the wave number itself, so the first wave is at 1 and the slot at 0
  // keeps its default.
  EXPECT_EQ(f.waves_start_step[1], 5);
  EXPECT_EQ(f.waves_fk_step[1], 6);
  EXPECT_EQ(f.waves_end_step[1], 7);
  EXPECT_TRUE(f.notify_grenades[1]);
  EXPECT_EQ(f.waves_start_step[2], -1);  // absent wave entries keep -1
  EXPECT_EQ(f.waves_start_step[0], -1);
  EXPECT_FALSE(f.notify_grenades[2]);
}

TEST_F(MissionDocumentTest, IncompleteFirstTimeUserDataRejectsOnlyThatBlock) {
  Read r = ReadText(ResourceText("missions/ftue_incomplete"), "ftue_incomplete");
  EXPECT_FALSE(r.config.IsFTUEMission);
  // The block is stored whole or not at all. One missing step leaves the optional empty and the
  // mission is no longer treated as a first-time-user one, but the load as a whole succeeds.
  EXPECT_FALSE(r.config.FTUEData_.has_value());
  EXPECT_EQ(r.config.mission_id, 4);  // the rest of the document still reads
  EXPECT_TRUE(LogContains("gacha_last_step"));
  // The accessor can be called without a block and then gives steps of -1, so callers need not
  // test the optional first.
  EXPECT_EQ(r.config.FTUEData().missionLoadingStart_step, -1);

  // An unparsable step rejects the block the same way.
  pugi::xml_document doc;
  // The first step parses and the second does not. The value already read must not be left behind
  // in the configuration.
  ASSERT_TRUE(doc.load_string(
      "<ftuedata><loading_start_step>1</loading_start_step><loading_end_step>x2</loading_end_step>"
      "</ftuedata>"));
  MissionConfigData config;
  // A bad number in this block gives false, whereas elsewhere in a document it throws.
  EXPECT_FALSE(MLoadMission::fill_ftue_data(doc.first_child(), config));
  EXPECT_FALSE(config.FTUEData_.has_value());
}

TEST(FTUEMissionDataNames, LandmarksFormatTheIdsInDecimal) {
  EXPECT_EQ(FTUEMissionData::BuildMissionLoadingStarName(1), "mission1LoadingStart");
  EXPECT_EQ(FTUEMissionData::BuildMissionGachaLastOpenName(12), "mission12GachaLastOpen");
  // The mission id comes before the wave, both plain numbers without padding. Two ints are easy to
  // swap in a call, and a swap would still give a well-formed name.
  EXPECT_EQ(FTUEMissionData::BuildWaveStartName(3, 2), "mission3Wave2Start");
  EXPECT_EQ(FTUEMissionData::BuildWaveFirstKill(3, 4), "mission3Wave4FirstKill");
  EXPECT_EQ(FTUEMissionData::BuildWaveEndName(10, 1), "mission10Wave1End");
}

struct MalformedCase {
  const char* name;
  const char* text;
  // Each part must occur somewhere in the message. Their order is not checked, so wording around
  // them may change.
  std::vector<std::string> expected;  // parts of the error text
  friend void PrintTo(const MalformedCase& c, std::ostream* os) { *os << c.name; }
};

// No engine fixture is needed, as these documents are read from text and load no resource.
class MalformedDocumentTest : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedDocumentTest, ErrorNamesTheFileAndThePlace) {
  const MalformedCase& c = GetParam();
  // The exception is caught by hand because its message is examined. An exception of another type
  // is not caught here and fails the test.
  try {
    ReadText(c.text, "missions/broken");
    FAIL() << "no error";
  } catch (const MissionDocumentError& e) {
    std::string what = e.what();
    EXPECT_NE(what.find("missions/broken"), std::string::npos) << what;
    for (const auto& part : c.expected) EXPECT_NE(what.find(part), std::string::npos) << what;
  }
}

// A place is the path from the root, with a position counted from one for list entries and "@"
// before an attribute. DeepConditionValue expects its path in full: at twelve elements it is not
// shortened, and condition[2] appears because an empty composite stands before that branch.
// Unknown elements and wrong list entries are errors, not skipped, so a misspelt name such as Fov
// for FoV cannot silently leave a default in place.
INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedDocumentTest,
    ::testing::Values(
        MalformedCase{"NotXml", "<mission><info></mission>", {"line 1", "not XML"}},
        MalformedCase{"Empty", "", {"not XML"}},
        MalformedCase{"WrongRoot", "<missions/>", {"<missions>", "not <mission>"}},
        MalformedCase{"BadInteger",
                      "<mission><info><mission_id>1x</mission_id></info></mission>",
                      {"mission/info/mission_id", "'1x' is not an integer"}},
        MalformedCase{"CommaDecimal",
                      "<mission><enemiesData><EnemyData/><EnemyData><Damage_Objetive>1,5"
                      "</Damage_Objetive></EnemyData></enemiesData></mission>",
                      {"mission/enemiesData/EnemyData[2]/Damage_Objetive", "'1,5'"}},
        MalformedCase{"EmptyNumber",
                      "<mission><setup><FoV></FoV></setup></mission>",
                      {"mission/setup/FoV", "not a number"}},
        MalformedCase{"BadBoolean",
                      "<mission><info><IsEventMission>yes</IsEventMission></info></mission>",
                      {"IsEventMission", "not a boolean"}},
        MalformedCase{"UnknownCheckerId",
                      "<mission><Objetivos><Objetivo><CheckerId>28</CheckerId></Objetivo>"
                      "</Objetivos></mission>",
                      {"Objetivo[1]/CheckerId", "unknown CheckerId 28"}},
        MalformedCase{"NegativeCheckerId",
                      "<mission><Objetivos><Objetivo><CheckerId>-1</CheckerId></Objetivo>"
                      "</Objetivos></mission>",
                      {"unknown CheckerId -1"}},
        MalformedCase{"MissingCheckerId",
                      "<mission><Objetivos><Objetivo><title>a</title></Objetivo></Objetivos>"
                      "</mission>",
                      {"needs <CheckerId>"}},
        MalformedCase{"BlackboardWithoutCondition",
                      "<mission><Objetivos><Objetivo><CheckerId>25</CheckerId></Objetivo>"
                      "</Objetivos></mission>",
                      {"needs <condition>"}},
        MalformedCase{"BadConditionValue",
                      "<mission><Objetivos><Objetivo><CheckerId>25</CheckerId><condition "
                      "type=\"0\"><data>0</data><value>2.5</value></condition></Objetivo>"
                      "</Objetivos></mission>",
                      {"condition/value", "'2.5' is not an integer"}},
        MalformedCase{"BadWave",
                      "<mission><ConfigEnemigos><saltoTurnos wave=\"a\">1</saltoTurnos>"
                      "</ConfigEnemigos></mission>",
                      {"saltoTurnos[1]/@wave"}},
        MalformedCase{"UnknownElement",
                      "<mission><setup><Fov>40</Fov></setup></mission>",
                      {"mission/setup/Fov", "unknown element"}},
        MalformedCase{"UnknownBlock",
                      "<mission><enemies/></mission>",
                      {"mission/enemies", "unknown element"}},
        MalformedCase{"WrongListEntry",
                      "<mission><enemiesData><Enemy/></enemiesData></mission>",
                      {"enemiesData/Enemy[1]", "expected <EnemyData>"}},
        MalformedCase{"ValueWithChildren",
                      "<mission><info><scene><a/></scene></info></mission>",
                      {"info/scene", "not child elements"}},
        MalformedCase{
            "DeepConditionValue",
            "<mission><Objetivos><Objetivo><CheckerId>25</CheckerId><condition type=\"1\">"
            "<condition type=\"1\"><condition type=\"1\"/><condition type=\"1\">"
            "<condition type=\"1\"><condition type=\"1\"><condition type=\"1\">"
            "<condition type=\"1\"><condition type=\"0\"><data>0</data><value>x</value>"
            "</condition></condition></condition></condition></condition></condition>"
            "</condition></condition></Objetivo></Objetivos></mission>",
            {"missions/broken: mission/Objetivos/Objetivo[1]/condition/condition[1]/"
             "condition[2]/condition[1]/condition[1]/condition[1]/condition[1]/"
             "condition[1]/value: 'x' is not an integer"}},
        MalformedCase{"ApproachNeitherCountNorFlag",
                      "<mission><DronesData><DroneData><isloopingwayfirstPath>2.5"
                      "</isloopingwayfirstPath></DroneData></DronesData></mission>",
                      {"DroneData[1]/isloopingwayfirstPath", "'2.5' is not a count"}},
        MalformedCase{"Repeated",
                      "<mission><info><scene>a</scene><scene>b</scene></info></mission>",
                      {"info/scene", "given twice"}}),
    [](const ::testing::TestParamInfo<MalformedCase>& p) { return std::string(p.param.name); });

}  // namespace
