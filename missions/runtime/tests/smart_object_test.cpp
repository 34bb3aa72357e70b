// Smart objects and their owners: who arrives at which smart object of a list and in what order,
// the owner kind compared for equality, departures reaching the held ones whatever their
// availability, the soldier's weapon, the turret station and the destructible switch, empty
// entries of level lists, and the conditions' switching.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "missions/runtime/scripting/smart_object.h"
#include "missions/runtime/scripting/smart_object_owners.h"
#include "tests/support/engine_fixture.h"

namespace {

using List = SmartObjectOwners::List;

// Writes every call to a shared journal as "<name>.<call>[:<owner>]". Records the owner at
// Arrive and clears it at Leave when `recordsOwner` is set.
class RecordingSmartObject : public SmartObject {
 public:
  // Borrowed, not owned, and dereferenced without a check in each call below, so it must point at
  // a live vector before the object is used. Make does this; OwnerEqualityTest, which doesn't use
  // Make, sets it by hand.
  std::vector<std::string>* journal = nullptr;
  // Set to false, it stands in for a kind that accepts an arrival but keeps no trace of who came,
  // so a later departure has no owner to match.
  bool recordsOwner = true;

  // A null arrival is written as "-" instead of being dereferenced.
  void Arrive(engine::GameObject* o) override {
    journal->push_back(name() + ".Arrive:" + (o ? o->name() : "-"));
    if (recordsOwner) owner = o;
  }
  void Use() override { journal->push_back(name() + ".Use"); }
  void StopUse() override { journal->push_back(name() + ".StopUse"); }
  // The journal line is written whether or not an owner was held, so a call too many shows up in
  // the expected lists.
  void Leave() override {
    journal->push_back(name() + ".Leave");
    if (recordsOwner) owner.reset();
  }
};

// A condition whose result the test sets.
class FixedCondition : public SmartObjectCondition {
 public:
  bool result = true;
  // The outcome goes to the base class handlers, which switch the availability of the smart
  // objects in the four SOsTo lists. The same value is returned so that a test can assert on it
  // directly.
  bool CheckCondition() override {
    result ? OnConditionMet() : OnConditionFailed();
    return result;
  }
  // Evaluating during Arrive is what lets a condition open or close entries that stand after it in
  // the list being walked. Neither this nor the other calls record an owner or write to the
  // journal, so journal checks speak for the RecordingSmartObjects alone.
  void Arrive(engine::GameObject*) override { CheckCondition(); }
  void Use() override { CheckCondition(); }
  void StopUse() override {}
  void Leave() override {}
};

// Gives its tests one journal, one arriving player and one cover point. The cover point's name,
// "cover_start", is what the expected error lines quote.
class SmartObjectTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    player = engine::GameObject::Create("Player");
    coverPoint = engine::GameObject::Create("cover_start");
  }
  void TearDown() override {
    // Applies to each test of this fixture: none of the calls under test may end in StopUse. Lines
    // dropped by journal.clear() are no longer seen here, so the check covers what was written
    // since the last clear.
    for (const auto& line : journal) EXPECT_EQ(line.find("StopUse"), std::string::npos) << line;
    EngineTest::TearDown();
  }

  // Puts the smart object on a game object of its own, so name() gives the prefix of its journal
  // lines. Availability isn't touched: the tests count on a new smart object being available and
  // close the ones they need closed.
  RecordingSmartObject* Make(const std::string& name, OwnerType kind,
                             SmartObjectType type = SmartObjectType::OTHER) {
    auto* so = engine::GameObject::Create(name)->AddComponent<RecordingSmartObject>();
    so->journal = &journal;
    so->ownerType = kind;
    so->type = type;
    return so;
  }

  // One vector for all smart objects of a test, so the order of calls across different objects can
  // be compared, not just the calls of one.
  std::vector<std::string> journal;
  engine::GameObject* player = nullptr;
  engine::GameObject* coverPoint = nullptr;
};

// The list mixes the reasons to pass an entry over: enemyOnly fails on its owner kind, closed on
// availability. The three that remain must be called in list order.
TEST_F(SmartObjectTest, PlayerArrivesAtItsOwnKindInOrderAndLeavesWhatItHolds) {
  auto* first = Make("first", OwnerType::PLAYER);
  auto* enemyOnly = Make("enemyOnly", OwnerType::ENEMY);
  auto* closed = Make("closed", OwnerType::PLAYER);
  auto* notRecording = Make("notRecording", OwnerType::PLAYER);
  notRecording->recordsOwner = false;
  auto* last = Make("last", OwnerType::PLAYER);
  closed->setIsAvailable(false);
  List list{first, enemyOnly, closed, notRecording, last};

  SmartObjectOwners::ArriveAtCoverPoint(list, OwnerType::PLAYER, player, coverPoint);
  EXPECT_EQ(journal, (std::vector<std::string>{"first.Arrive:Player", "notRecording.Arrive:Player",
                                               "last.Arrive:Player"}));

  // Made unavailable while held: still left. A kind that records no owner is never left.
  first->setIsAvailable(false);
  // Cleared so that the next comparison holds the departure's calls alone.
  journal.clear();
  SmartObjectOwners::LeaveCoverPoint(list, player, coverPoint);
  EXPECT_EQ(journal, (std::vector<std::string>{"first.Leave", "last.Leave"}));
  EXPECT_EQ(first->Owner(), nullptr);

  // Someone else's departure leaves nothing.
  SmartObjectOwners::ArriveAtCoverPoint(list, OwnerType::PLAYER, player, coverPoint);
  // On this second arrival first is still unavailable, but last is taken by the player again.
  // Something is therefore held when the other object departs, and the empty journal shows that
  // the holder is compared with whoever leaves.
  journal.clear();
  SmartObjectOwners::LeaveCoverPoint(list, engine::GameObject::Create("Ally"), coverPoint);
  EXPECT_TRUE(journal.empty());
  EXPECT_TRUE(LogLines(engine::LogLevel::Error).empty());
}

// Availability must be read when the walk reaches an entry, not collected beforehand. Here cond is
// entry 0 and gated entry 1: arriving at cond closes gated, and the walk then finds it closed.
// Filtering the list up front would still call gated.
TEST_F(SmartObjectTest, AConditionEarlierInTheListDecidesLaterEntriesOfTheSameArrival) {
  auto* cond = engine::GameObject::Create("cond")->AddComponent<FixedCondition>();
  cond->ownerType = OwnerType::PLAYER;
  auto* gated = Make("gated", OwnerType::PLAYER);
  // The same object sits in the true and the false list, so changing cond->result is enough to
  // reverse its availability.
  cond->SOsToDisableOnTrue = {gated};
  cond->SOsToEnableOnFalse = {gated};
  List list{cond, gated};

  SmartObjectOwners::ArriveAtCoverPoint(list, OwnerType::PLAYER, player, coverPoint);
  EXPECT_TRUE(journal.empty());
  EXPECT_FALSE(gated->IsAvailable());
  // Opened again from outside: arrived at on the next arrival only.
  gated->setIsAvailable(true);
  // Changing availability doesn't by itself call Arrive, even though the player has already
  // arrived at this cover point.
  EXPECT_TRUE(journal.empty());
  // With a true result the condition would close gated again before the walk got to it, undoing
  // the opening by hand above.
  cond->result = false;
  SmartObjectOwners::ArriveAtCoverPoint(list, OwnerType::PLAYER, player, coverPoint);
  EXPECT_EQ(journal, std::vector<std::string>{"gated.Arrive:Player"});
}

// Covers two ways for an entry to be empty: null from the start, and an object destroyed after the
// list was filled. In both cases the walk goes on to the entries behind it.
TEST_F(SmartObjectTest, EmptyEntriesAreSkippedWithAnErrorNamingTheirPlaceAndOwner) {
  auto* a = Make("a", OwnerType::PLAYER);
  auto* gone = Make("gone", OwnerType::PLAYER);
  auto* b = Make("b", OwnerType::PLAYER);
  List list{a, nullptr, gone, b};
  // Must come after the list is built, so that entry 2 held a live smart object first and reads as
  // empty later.
  engine::DestroyImmediate(gone->gameObject());

  SmartObjectOwners::ArriveAtCoverPoint(list, OwnerType::PLAYER, player, coverPoint);
  SmartObjectOwners::LeaveCoverPoint(list, player, coverPoint);
  EXPECT_EQ(journal,
            (std::vector<std::string>{"a.Arrive:Player", "b.Arrive:Player", "a.Leave", "b.Leave"}));
  // Places are counted from 0, with a as entry 0, so the null is entry 1 and the destroyed object
  // entry 2.
  EXPECT_TRUE(LogContains(
      "smart objects of 'cover_start': entry 1 is empty, skipped at the arrival of 'Player'",
      engine::LogLevel::Error));
  EXPECT_TRUE(LogContains(
      "smart objects of 'cover_start': entry 2 is empty, skipped at the departure of 'Player'",
      engine::LogLevel::Error));
  // Two empty entries, reported once at the arrival and once at the departure: 2 x 2 = 4.
  EXPECT_EQ(CountLog("is empty"), 4u);
}

// The associated smart object is passed separately from the list and is subject to the same
// availability rule. The list is walked after it in any case, also when it is closed or null.
TEST_F(SmartObjectTest, SoldierTakesTheAssociatedSmartObjectFirstAndLeavesOnlyAlive) {
  engine::GameObject* soldier = engine::GameObject::Create("soldier_1");
  engine::GameObject* cover = engine::GameObject::Create("cover_e1");
  auto* associated = Make("associated", OwnerType::ENEMY);
  auto* listed = Make("listed", OwnerType::ENEMY);
  auto* forPlayer = Make("forPlayer", OwnerType::PLAYER);
  auto* closed = Make("closed", OwnerType::ENEMY);
  closed->setIsAvailable(false);
  List list{listed, forPlayer, closed};

  SmartObjectOwners::ArriveAtEnemyCover(associated, list, soldier, cover);
  EXPECT_EQ(journal,
            (std::vector<std::string>{"associated.Arrive:soldier_1", "listed.Arrive:soldier_1"}));
  journal.clear();
  // The fourth argument tells whether the soldier is alive; with true, both held smart objects are
  // left in the order they were taken.
  SmartObjectOwners::LeaveEnemyCover(associated, list, soldier, true, cover);
  EXPECT_EQ(journal, (std::vector<std::string>{"associated.Leave", "listed.Leave"}));

  // A cover freed after its soldier died calls nothing: the smart objects keep the dead owner.
  SmartObjectOwners::ArriveAtEnemyCover(associated, list, soldier, cover);
  journal.clear();
  SmartObjectOwners::LeaveEnemyCover(associated, list, soldier, false, cover);
  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(associated->Owner(), soldier);
  EXPECT_EQ(listed->Owner(), soldier);

  // No associated smart object, or one that is closed: only the list.
  associated->setIsAvailable(false);
  // From here listed still has the soldier as its owner, since the departure above called nothing.
  // It gets Arrive again in both passes, so being held already doesn't block an arrival.
  journal.clear();
  SmartObjectOwners::ArriveAtEnemyCover(associated, list, soldier, cover);
  SmartObjectOwners::ArriveAtEnemyCover(nullptr, list, soldier, cover);
  EXPECT_EQ(journal,
            (std::vector<std::string>{"listed.Arrive:soldier_1", "listed.Arrive:soldier_1"}));
  // A null associated smart object is a normal case and logs no error, unlike a null entry inside
  // a list.
  EXPECT_TRUE(LogLines(engine::LogLevel::Error).empty());
}

TEST_F(SmartObjectTest, SoldierBurstsWorkAWeaponSmartObjectUnlessItMansATurret) {
  auto* weapon = Make("weapon", OwnerType::ENEMY, SmartObjectType::WEAPON);
  auto* other = Make("other", OwnerType::ENEMY, SmartObjectType::OTHER);
  weapon->setIsAvailable(false);  // the soldier's Use ignores availability
  // The result tells whether Use was called. The three calls after it change one thing each: the
  // soldier mans a turret, the type isn't WEAPON, or there is no smart object.
  EXPECT_TRUE(SmartObjectOwners::UseSoldierSmartObject(weapon, false));
  EXPECT_FALSE(SmartObjectOwners::UseSoldierSmartObject(weapon, true));
  EXPECT_FALSE(SmartObjectOwners::UseSoldierSmartObject(other, false));
  EXPECT_FALSE(SmartObjectOwners::UseSoldierSmartObject(nullptr, false));
  // One line for four calls: the refused ones must not reach Use at all, besides returning false.
  EXPECT_EQ(journal, std::vector<std::string>{"weapon.Use"});
}

// Leave needs three things together: a station, an owner recorded on it, and a turret that isn't
// manned. The calls before the last each miss one of them.
TEST_F(SmartObjectTest, AnUnmannedTurretLeavesItsHeldStationWhenDestroyed) {
  auto* station = Make("station", OwnerType::PLAYER);
  SmartObjectOwners::LeaveTurretStation(station, false);  // not held
  // Called directly on the station, since recording the player as owner is all that is needed to
  // make it held.
  station->Arrive(player);
  SmartObjectOwners::LeaveTurretStation(station, true);  // manned
  SmartObjectOwners::LeaveTurretStation(nullptr, false);
  SmartObjectOwners::LeaveTurretStation(station, false);
  // Just one Leave after the Arrive, which accounts for the last call and shows that the others
  // did nothing.
  EXPECT_EQ(journal, (std::vector<std::string>{"station.Arrive:Player", "station.Leave"}));
}

TEST_F(SmartObjectTest, ADestroyedSwitchUsesItsAvailableSmartObjectsInOrder) {
  engine::GameObject* sw = engine::GameObject::Create("switch_a");
  auto* one = Make("one", OwnerType::PLAYER);
  auto* closed = Make("closed", OwnerType::PLAYER);
  // The destruction is given no owner kind to compare with, so this object is used whatever its
  // owner value is.
  auto* two = Make("two", OwnerType{3});
  closed->setIsAvailable(false);
  // The closed entry is passed over without a message, while the null one is reported. Closed
  // entries still count for the place, which makes the null entry 2.
  SmartObjectOwners::UseSwitchSmartObjects({one, closed, nullptr, two}, sw);
  EXPECT_EQ(journal, (std::vector<std::string>{"one.Use", "two.Use"}));
  EXPECT_TRUE(
      LogContains("smart objects of 'switch_a': entry 2 is empty, skipped at the destruction",
                  engine::LogLevel::Error));
}

// The object both is in the enable and the disable list of the true result, so its final state
// reveals the order: enabled, then disabled, ends closed. The reverse order would leave it open.
TEST_F(SmartObjectTest, ConditionsEnableBeforeTheyDisableAndSkipEmptyEntries) {
  auto* cond = engine::GameObject::Create("cond")->AddComponent<FixedCondition>();
  auto* both = Make("both", OwnerType::PLAYER);
  auto* opened = Make("opened", OwnerType::PLAYER);
  opened->setIsAvailable(false);
  // The null stands before opened on purpose: opened becoming available shows that the walk
  // continues past an empty entry.
  cond->SOsToEnableOnTrue = {both, nullptr, opened};
  cond->SOsToDisableOnTrue = {both};
  cond->SOsToEnableOnFalse = {both};
  cond->SOsToDisableOnFalse = {opened};

  EXPECT_TRUE(cond->CheckCondition());
  EXPECT_FALSE(both->IsAvailable());
  EXPECT_TRUE(opened->IsAvailable());
  EXPECT_TRUE(LogContains("smart object condition 'cond': entry 1 of SOsToEnableOnTrue is empty",
                          engine::LogLevel::Error));
  // The false result uses its own two lists and reverses both states: both is opened again and
  // opened is closed.
  cond->result = false;
  EXPECT_FALSE(cond->CheckCondition());
  EXPECT_TRUE(both->IsAvailable());
  EXPECT_FALSE(opened->IsAvailable());
  // Empty lists change nothing.
  auto* bare = engine::GameObject::Create("bare")->AddComponent<FixedCondition>();
  EXPECT_TRUE(bare->CheckCondition());
  // Switching changes availability and nothing more; no Arrive, Use or Leave reaches the switched
  // objects.
  EXPECT_TRUE(journal.empty());
}

// Each owner kind against every owner value of a smart object: taken only on equality.
struct OwnerCase {
  OwnerType arriving;
  // Kept as a plain number so the cases can run over a range of values, and cast to OwnerType in
  // the test.
  int ownerValue;
};

class OwnerEqualityTest : public coverline::testing::EngineTest,
                          public ::testing::WithParamInterface<OwnerCase> {};

TEST_P(OwnerEqualityTest, OnlyTheSameOwnerValueIsArrivedAt) {
  const OwnerCase& c = GetParam();
  std::vector<std::string> journal;
  auto* so = engine::GameObject::Create("so")->AddComponent<RecordingSmartObject>();
  so->journal = &journal;
  so->ownerType = static_cast<OwnerType>(c.ownerValue);
  engine::GameObject* owner = engine::GameObject::Create("owner");
  engine::GameObject* place = engine::GameObject::Create("place");
  // Soldiers have their own entry point. The same smart object is passed both as the associated
  // one and as the list's single entry, so both paths are tested in one call.
  if (c.arriving == OwnerType::ENEMY)
    SmartObjectOwners::ArriveAtEnemyCover(so, {so}, owner, place);
  else
    SmartObjectOwners::ArriveAtCoverPoint({so}, c.arriving, owner, place);
  // A match gives two journal lines for a soldier, one from the associated object and one from the
  // list, and one line for the other kinds. A mismatch gives none.
  const size_t expected = c.ownerValue == static_cast<int>(c.arriving)
                              ? (c.arriving == OwnerType::ENEMY ? 2u : 1u)
                              : 0u;
  EXPECT_EQ(journal.size(), expected);
}

// Three kinds by nine values, 0 to 8, make 27 cases.
std::vector<OwnerCase> OwnerCases() {
  std::vector<OwnerCase> out;
  for (OwnerType kind : {OwnerType::PLAYER, OwnerType::ENEMY, OwnerType::SUPPORT})
    for (int value = 0; value <= 8; ++value) out.push_back({kind, value});
  return out;
}

// GoogleTest needs names that are unique and free of spaces or punctuation. Kind and number
// together ensure that, as in "PlayerAtOwnerValue3".
std::string OwnerCaseName(const ::testing::TestParamInfo<OwnerCase>& info) {
  const char* kind = info.param.arriving == OwnerType::PLAYER  ? "Player"
                     : info.param.arriving == OwnerType::ENEMY ? "Soldier"
                                                               : "Ally";
  return std::string(kind) + "AtOwnerValue" + std::to_string(info.param.ownerValue);
}

INSTANTIATE_TEST_SUITE_P(SmartObjects, OwnerEqualityTest, ::testing::ValuesIn(OwnerCases()),
                         OwnerCaseName);

}  // namespace
