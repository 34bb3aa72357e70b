// The simulated users: decorated names, the population and its split into strength classes,
// the users file in both its forms and back, and the random helpers, all from fixed seeds (the
// expected values were worked out apart from the game's code).

#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/storage_utils.h"
#include "engine/math/random.h"
#include "meta/tournaments/data_tournament.h"
#include "meta/tournaments/simulation/user_generator.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::RandomSource;
using UG = UserGenerator;

// Minimum, maximum and mode all equal, so a draw from it returns exactly x; tests use it to make
// the class shares exact numbers instead of random ones.
TriangleCurve Fixed(double x) {
  return TriangleCurve{x, x, x};
}

// Keeps the list's order, so one comparison of vectors checks both who is in a list and where.
std::vector<std::string> Names(const std::vector<std::shared_ptr<FakeUser>>& list) {
  std::vector<std::string> out;
  for (const auto& u : list) out.push_back(u->Name());
  return out;
}

class UserGeneratorTest : public coverline::testing::EngineTest {};

// `name` becomes the suffix of the test's name, so it must be unique in the suite and hold only
// letters, digits or underscores.
struct DecorationCase {
  const char* name;
  const char* line;
  uint32_t seed;
  const char* decorated;
};

class DecorationTest : public UserGeneratorTest,
                       public ::testing::WithParamInterface<DecorationCase> {};

// The seed decides word order, separator and kept word together. In "R.Fox H." the separator is a
// full stop: it follows each initial, while the whole word is followed by a blank. With a blank as
// separator the same words give "R Fox H", with nothing left at the end. The three cases ending in
// 3650 share seed 11, so they also show that trimming blanks takes no draw from the source.
TEST_P(DecorationTest, KeepsOneWordWholeAndCutsTheOthersToInitials) {
  RandomSource r(GetParam().seed);
  EXPECT_EQ(UG::generateName(GetParam().line, r), GetParam().decorated);
}

// Seeds whose shuffle keeps "Red Fox Hill" in order, then draw the separator and the kept word.
INSTANTIATE_TEST_SUITE_P(
    Names, DecorationTest,
    ::testing::Values(DecorationCase{"SecondWordFullStop", "Red Fox Hill", 40, "R.Fox H."},
                      DecorationCase{"SecondWordBlank", "Red Fox Hill", 5, "R Fox H"},
                      DecorationCase{"LastWordFullStop", "Red Fox Hill", 55, "R.F.Hill"},
                      DecorationCase{"FirstWordFullStop", "Red Fox Hill", 58, "Red F.H."},
                      DecorationCase{"OneWordGetsANumber", "Falcon", 11, "Falcon3650"},
                      DecorationCase{"BlanksAroundAreTrimmed", "  Falcon ", 11, "Falcon3650"},
                      DecorationCase{"AnEmptyLineIsTheBareNumber", "", 11, "3650"},
                      DecorationCase{"TwoBlanksInARowMakeNoEmptyWord", "Red  Fox", 11, "F.Red"}),
    [](const ::testing::TestParamInfo<DecorationCase>& info) { return info.param.name; });

// The name comes from no seeded source here, so the test samples fifty of them and checks only the
// range. Simulated anonymous users are numbered from 2000 up, which is why 1999 must stay the
// highest number given to a player.
TEST_F(UserGeneratorTest, TheDefaultNicknameIsAnAnonymousNumberNoSimulatedUserBears) {
  for (int i = 0; i < 50; ++i) {
    const std::string name = UG::GeneratePlayerName();
    ASSERT_EQ(name.rfind("ANONYMOUS", 0), 0u) << name;
    // Skips the nine letters of "ANONYMOUS"; std::stoi would throw if no digits followed.
    const int n = std::stoi(name.substr(9));
    EXPECT_GE(n, 1000);
    EXPECT_LT(n, 2000);
  }
}

// A small population from names taken as they are, seed 7, hard share 0.1-0.5 (mode 0.3),
// medium 0.3-0.7 (mode 0.5).
class UsersFileTest : public UserGeneratorTest {
 protected:
  // The source is created anew on each call, so two calls give equal values in separate objects.
  // Tests rely on this to build the expected list a second time. The six names end up two to a
  // class.
  static FakeUsersList Population() {
    RandomSource r(7);
    return UG::GenerateFakeUsersFromNames(
        {"Red Fox", "Ada", "Kestrel Moon", "Orrin", "Vela Stone", "Tamsin"}, r,
        TriangleCurve{0.1, 0.5, 0.3}, TriangleCurve{0.3, 0.7, 0.5});
  }
  // Compared as raw text, so key order, number types and the absence of blanks all count. `users`
  // holds everybody, hard first, then medium, then easy, and each user is written out again under
  // its class, where `easy` comes before `medium`. Both levels equal the class: 2 hard, 1 medium,
  // 0 easy.
  static constexpr const char* kEngineForm =
      R"({"users":[{"name":"Orrin","timezone":20,"viplevel":2,"playerlevel":2},)"
      R"({"name":"Kestrel Moon","timezone":2,"viplevel":2,"playerlevel":2},)"
      R"({"name":"Ada","timezone":4,"viplevel":1,"playerlevel":1},)"
      R"({"name":"Red Fox","timezone":17,"viplevel":1,"playerlevel":1},)"
      R"({"name":"Tamsin","timezone":7,"viplevel":0,"playerlevel":0},)"
      R"({"name":"Vela Stone","timezone":6,"viplevel":0,"playerlevel":0}],)"
      R"("hard":[{"name":"Orrin","timezone":20,"viplevel":2,"playerlevel":2},)"
      R"({"name":"Kestrel Moon","timezone":2,"viplevel":2,"playerlevel":2}],)"
      R"("easy":[{"name":"Tamsin","timezone":7,"viplevel":0,"playerlevel":0},)"
      R"({"name":"Vela Stone","timezone":6,"viplevel":0,"playerlevel":0}],)"
      R"("medium":[{"name":"Ada","timezone":4,"viplevel":1,"playerlevel":1},)"
      R"({"name":"Red Fox","timezone":17,"viplevel":1,"playerlevel":1}]})";
  // Differs from the engine form in more than the quotes: there is no `users` list, the level is
  // stored once as `vip`, and the classes run hard, medium, easy. A reader has to rebuild the full
  // list and the player level from these.
  static constexpr const char* kTreeForm = R"({"hard":[{"name":"Orrin","timezone":"20","vip":"2"},)"
                                           R"({"name":"Kestrel Moon","timezone":"2","vip":"2"}],)"
                                           R"("medium":[{"name":"Ada","timezone":"4","vip":"1"},)"
                                           R"({"name":"Red Fox","timezone":"17","vip":"1"}],)"
                                           R"("easy":[{"name":"Tamsin","timezone":"7","vip":"0"},)"
                                           R"({"name":"Vela Stone","timezone":"6","vip":"0"}]})";
};

// Comparing the shared pointers themselves tests identity: a change made through `hard` is seen
// through `users` as well.
TEST_F(UsersFileTest, AFixedSeedWritesTheSameFileInTheEngineForm) {
  const FakeUsersList users = Population();
  EXPECT_EQ(users.hard[0], users.users[0]) << "a generated list shares its users";
  EXPECT_EQ(UG::SerializeUsersListToJson(users), kEngineForm);
}

// Goes through storage and not just a string, so writing, reading and parsing are checked
// together. A return of 0 from the write means success.
TEST_F(UsersFileTest, TheFileReadsBackAsEqualUsersInTheSameOrders) {
  ASSERT_EQ(StorageUtils::WriteAllTextLocal(UG::USER_GENERATED_FILENAME,
                                            UG::SerializeUsersListToJson(Population())),
            0);
  const FakeUsersList back = UG::LoadUsersListFromJson(UG::USER_GENERATED_FILENAME);
  const FakeUsersList want = Population();
  // Compares the users behind the pointers, as the pointers differ after reading. The size check
  // comes first because the loop indexes `b` by the length of `a`; an ASSERT leaves only this
  // lambda, so the later lists are still compared.
  const auto equal = [](const auto& a, const auto& b) {
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(*a[i], *b[i]) << i;
  };
  equal(back.users, want.users);
  equal(back.hard, want.hard);
  equal(back.medium, want.medium);
  equal(back.easy, want.easy);
  // The text spells a user out once in `users` and once in its class, and reading creates one
  // object for each, so the sharing of a generated list is lost.
  EXPECT_NE(back.hard[0], back.users[0]) << "read back: separate copies";
}

TEST_F(UsersFileTest, TheTreeFormHoldsEveryValueAsTextAndReadsHardMediumEasy) {
  // An ordered_json keeps keys in insertion order. A plain nlohmann::json would sort them, and the
  // dump would no longer match the expected text.
  const nlohmann::ordered_json tree = UG::SerializeUsers(Population());
  EXPECT_EQ(tree.dump(), kTreeForm);
  const FakeUsersList back = UG::LoadUsers(nlohmann::ordered_json::parse(kTreeForm));
  // The full list is put together from the classes in the order hard, medium, easy, which is the
  // order the generator gave it.
  EXPECT_EQ(Names(back.users), (std::vector<std::string>{"Orrin", "Kestrel Moon", "Ada", "Red Fox",
                                                         "Tamsin", "Vela Stone"}));
  EXPECT_EQ(back.users[1]->TimeZone(), 2);
  EXPECT_EQ(back.users[3]->VIPLevel(), 1);
  // The tree text has no player level; the value 1 can only come from `vip`, which fills both
  // levels.
  EXPECT_EQ(back.users[3]->PlayerLevel(), 1);
}

// Covers an unknown key inside a user, whose value is an array to be skipped whole, and one at the
// top level. The absent time zone stays 0 and the absent `hard` list stays empty.
TEST_F(UsersFileTest, UnknownKeysAreIgnoredAndMissingOnesKeepTheirDefaults) {
  const FakeUsersList list =
      UG::ParseUsersListJson(R"({"users":[{"name":"Ada","extra":[1,2],"viplevel":1}],"v":2})");
  ASSERT_EQ(list.users.size(), 1u);
  EXPECT_EQ(list.users[0]->Name(), "Ada");
  EXPECT_EQ(list.users[0]->TimeZone(), 0);
  EXPECT_EQ(list.users[0]->VIPLevel(), 1);
  EXPECT_TRUE(list.hard.empty());
}

struct BadFileCase {
  const char* name;
  const char* text;
};

class BadUsersFileTest : public UsersFileTest, public ::testing::WithParamInterface<BadFileCase> {};

// A try block is used instead of EXPECT_THROW because the message is checked too: it must name the
// file. An exception not derived from std::runtime_error passes the handler by and fails the test.
TEST_P(BadUsersFileTest, IsReportedToTheCallerNamingTheFile) {
  ASSERT_EQ(StorageUtils::WriteAllTextLocal("users.json", GetParam().text), 0);
  try {
    UG::LoadUsersListFromJson("users.json");
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("users.json"), std::string::npos) << e.what();
  }
}

// The cases go from broken syntax, through valid JSON of the wrong shape, to values out of range.
// 300 does not fit a byte and would turn into 44 if it were merely cut down; 24 does fit, but
// hours end at 23, so it needs a check of its own.
INSTANTIATE_TEST_SUITE_P(
    Files, BadUsersFileTest,
    ::testing::Values(BadFileCase{"NotJson", R"({"users":[{"name":"Ada")"},
                      BadFileCase{"NotAnObject", "[1, 2]"},
                      BadFileCase{"AListThatIsNot", R"({"users":{"name":"Ada"}})"},
                      BadFileCase{"ANameThatIsNotText", R"({"users":[{"name":7}]})"},
                      BadFileCase{"ATimeZoneOutOfItsByte", R"({"users":[{"timezone":300}]})"},
                      BadFileCase{"ATimeZoneOutsideTheDay", R"({"users":[{"timezone":24}]})"}),
    [](const ::testing::TestParamInfo<BadFileCase>& info) { return info.param.name; });

// The bad file cases write this same name, so the test holds only when it starts from storage
// without that file.
TEST_F(UserGeneratorTest, AMissingUsersFileIsReported) {
  EXPECT_THROW(UG::LoadUsersListFromJson("users.json"), std::runtime_error);
}

// With no lines to read, the population is just the 2000 anonymous users that are added in any
// case.
TEST_F(UserGeneratorTest, AnEmptyNameListYieldsTheTwoThousandAnonymousUsers) {
  std::istringstream none;
  RandomSource r(3);
  const FakeUsersList list = UG::GenerateFakeUsers(none, r, Fixed(0.2), Fixed(0.5));
  ASSERT_EQ(list.users.size(), 2000u);
  std::vector<int> numbers;
  for (const auto& u : list.users) {
    ASSERT_EQ(u->Name().rfind("ANONYMOUS", 0), 0u);
    numbers.push_back(std::stoi(u->Name().substr(9)));
    EXPECT_LT(u->TimeZone(), 24);
  }
  // The users do not come in number order. Once sorted, each number must be one above the last,
  // which rules out gaps and duplicates at once.
  std::sort(numbers.begin(), numbers.end());
  EXPECT_GE(numbers.front(), 2000);
  // The 2000 consecutive numbers begin somewhere from 2000 to 4999, so the highest possible one is
  // 4999 + 1999 = 6998.
  EXPECT_LE(numbers.back(), 6998);
  for (size_t i = 1; i < numbers.size(); ++i) ASSERT_EQ(numbers[i], numbers[i - 1] + 1);
}

TEST_F(UserGeneratorTest, TwelveThousandLinesGiveTenThousandNamesAndTheClassesTheirShares) {
  std::ostringstream lines;
  for (int i = 0; i < 12000; ++i) lines << "Name" << i << " Sur\n";
  std::istringstream reader(lines.str());
  RandomSource r(21);
  const FakeUsersList list = UG::GenerateFakeUsers(reader, r, Fixed(0.2), Fixed(0.5));
  ASSERT_EQ(list.users.size(), 12000u);
  EXPECT_EQ(list.hard.size(), 2400u);
  EXPECT_EQ(list.medium.size(), 4800u);
  EXPECT_EQ(list.easy.size(), 4800u);
  size_t anonymous = 0;
  for (const auto& u : list.users) {
    anonymous += u->Name().rfind("ANONYMOUS", 0) == 0;
    EXPECT_EQ(u->VIPLevel(), u->PlayerLevel());
  }
  EXPECT_EQ(anonymous, 2000u);
  for (const auto& u : list.hard) EXPECT_EQ(u->VIPLevel(), 2);
  for (const auto& u : list.easy) EXPECT_EQ(u->VIPLevel(), 0);
}

// A share of 1.5 of three users would be 4.5, so the hard count is capped at 3. Nothing remains
// for medium, whatever its share, and the three sizes still add up to the population.
TEST_F(UserGeneratorTest, SharesAboveOneStillKeepEveryUserInOneClass) {
  RandomSource r(1);
  const FakeUsersList list =
      UG::GenerateFakeUsersFromNames({"A", "B", "C"}, r, Fixed(1.5), Fixed(2));
  EXPECT_EQ(list.hard.size(), 3u);
  EXPECT_TRUE(list.medium.empty());
  EXPECT_TRUE(list.easy.empty());
}

// a is the minimum, b the maximum and c the mode.
struct TriangleCase {
  uint32_t seed;
  double a, b, c;
  double value;
};

TEST_F(UserGeneratorTest, TriangularDrawsAtKnownValues) {
  // The first two rows land above the mode. For 0, 10 and 4 the curve changes sides at (4 - 0) /
  // 10 = 0.4; a uniform draw of 0.474 gives 10 - sqrt(0.526 * 10 * 6), about 4.38. With the mode
  // at an end one side has no width, which the last two rows cover.
  for (const TriangleCase& t : {TriangleCase{3, 0, 10, 4, 4.38200704673462},  // u 0.474 < 0.4
                                TriangleCase{5, 0, 10, 4, 6.399535530996596},
                                TriangleCase{9, 2, 8, 2, 3.3887846781335043},     // mode at min
                                TriangleCase{4, 1, 3, 3, 1.8614152728858468}}) {  // mode at max
    RandomSource r(t.seed);
    EXPECT_DOUBLE_EQ(UG::NextTriangular(r, t.a, t.b, t.c), t.value) << t.seed;
  }
  // Here the maximum minus the minimum is zero, so the usual formula has nothing to divide by; the
  // draw must still be exactly 0.25.
  RandomSource r(1);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(UG::NextTriangular(r, Fixed(0.25)), 0.25);
}

// Negative input must mirror positive input, as erf(-x) = -erf(x). The tolerance of 3e-7 leaves
// room for an approximation, while zero is held to 1e-9.
TEST_F(UserGeneratorTest, ErfAndTheGaussianDraw) {
  EXPECT_NEAR(UG::Erf(0), 0, 1e-9);
  EXPECT_NEAR(UG::Erf(0.5), 0.5204998778, 3e-7);
  EXPECT_NEAR(UG::Erf(1), 0.8427007929, 3e-7);
  EXPECT_NEAR(UG::Erf(-1), -0.8427007929, 3e-7);
  EXPECT_NEAR(UG::Erf(3), 0.9999779095, 3e-7);
  RandomSource r(13);
  EXPECT_DOUBLE_EQ(UG::NextGaussian(r, 100, 50), 0.14642913478636796) << "mu and sigma unused";
}

TEST_F(UserGeneratorTest, ShufflesSwapFromTheEndAndARangeStaysInside) {
  std::vector<int> v = {0, 1, 2, 3, 4, 5, 6, 7};
  // `same` starts equal to `r` and is advanced by hand, so comparing the two shows how many draws
  // a shuffle took, and with which bounds.
  RandomSource r(2), same(2);
  // The end index is exclusive: positions 2 to 5 may move, position 6 may not.
  UG::Shuffle(r, v, 2, 6);
  EXPECT_EQ(v[0], 0);
  EXPECT_EQ(v[1], 1);
  EXPECT_EQ(v[6], 6);
  EXPECT_EQ(v[7], 7);
  // Sorted before comparing, as only the set of values is promised here, not their new order.
  std::vector<int> middle(v.begin() + 2, v.begin() + 6);
  std::sort(middle.begin(), middle.end());
  EXPECT_EQ(middle, (std::vector<int>{2, 3, 4, 5}));
  // Three draws for four items: Next(4), Next(3), Next(2).
  same.Next(4), same.Next(3), same.Next(2);
  EXPECT_EQ(r, same);
  std::vector<int> one = {9};
  UG::Shuffle(r, one);
  EXPECT_EQ(r, same) << "fewer than two items draw nothing";
  EXPECT_EQ(UG::Clamp(12, 0, 10), 10);
  EXPECT_EQ(UG::Clamp(-3, 0, 10), 0);
}

}  // namespace
