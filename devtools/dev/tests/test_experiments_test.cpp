// The developers' experiment scenes: the triangular print, the title brainstorm's word counts and
// " of ", the stream of values that never repeats one of the last eight, and the rendering stress
// test's scattered copies, camera sway, overlay line and material cycling.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/master_generator.h"
#include "devtools/dev/test_experiments.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/random.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/overlay.h"
#include "meta/tournaments/simulation/user_generator.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::GameObject;
using engine::Overlay;
using engine::OverlayItem;
using engine::Vector3;

// Adds nothing to the engine fixture; it names the group and serves as the base of
// RenderStressTest, which loads its scene in SetUp.
class TestExperimentsTest : public coverline::testing::EngineTest {};

// The words of each title of a brainstorm message (", \n" before each title, a blank after
// each word, " of " after a first word).
std::vector<std::vector<std::string>> TitlesOf(const std::string& message, int* withOf) {
  // Cuts the message at its separators and returns one word list per title. *withOf is added to,
  // not reset, so callers start it at zero. For ", \nIron Dawn , \nEdge of Storm " the result is
  // {Iron, Dawn} and {Edge, Storm}, with *withOf raised by one.
  std::vector<std::vector<std::string>> titles;
  const std::string sep = ", \n";
  size_t at = message.find(sep);
  EXPECT_EQ(at, 0u) << "the message starts with a separator";
  while (at != std::string::npos) {
    const size_t start = at + sep.size();
    // In that example the first title starts at 3 and the next separator is found at 13, giving
    // ten characters. After the last title the search gives npos, which makes substr take the rest
    // and ends the loop.
    at = message.find(sep, start);
    const std::string title = message.substr(start, at == std::string::npos ? at : at - start);
    EXPECT_FALSE(title.empty());
    EXPECT_EQ(title.back(), ' ') << title;
    std::istringstream in(title);
    std::vector<std::string> words;
    for (std::string w; in >> w;) {
      // "of" is counted but not stored, so a title's size is its number of drawn words. It has to
      // follow exactly one word.
      if (w == "of") {
        EXPECT_EQ(words.size(), 1u) << title;
        ++*withOf;
        continue;
      }
      words.push_back(w);
    }
    titles.push_back(words);
  }
  return titles;
}

TEST_F(TestExperimentsTest, TheTriangularPrintLogsOneDrawOfAFreshDefaultSeededSourceAHundredTimes) {
  ASSERT_TRUE(engine::SceneManager::LoadSceneNow("dev/test_numbers"));
  Step();
  // A second source with the same seed gives the reference value. Draw() must return it even after
  // the scene has already drawn, so no state may carry over from one draw to the next.
  engine::RandomSource fresh(engine::Random::kDefaultSeed);
  const double expected = UserGenerator::NextTriangular(fresh, 0, 1, 0.7);
  ASSERT_GE(expected, 0.0);
  ASSERT_LE(expected, 1.0);
  EXPECT_EQ(TestNumbers::Draw(), expected);
  const std::vector<std::string> lines = LogLines();
  // The character filter runs first because std::stod throws on ordinary text. 'E' and '-' admit
  // exponent notation, and the tolerance absorbs digits lost in printing.
  const auto printed = std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
    return !l.empty() && l.find_first_not_of("0123456789.E-") == std::string::npos &&
           std::abs(std::stod(l) - expected) < 1e-12;
  });
  EXPECT_EQ(printed, TestNumbers::kDraws);
}

TEST_F(TestExperimentsTest, TheBrainstormsTitlesHaveTheirWordCountsAndPutOfOnlyWhenAsked) {
  struct Case {
    const char* name;
    int numeropalabrasmax;
    bool addOf;
    int minWords, maxWords;
    double ofShareMin, ofShareMax;
  };
  // The word maximum is exclusive: 3 allows two words and 5 allows up to four, but no title goes
  // below two. With a maximum of 4, if half the titles have two words and half of those take "of",
  // about 250 in 1000 do, inside the 150 to 350 allowed.
  const Case cases[] = {
      {"defaults give two words", 3, false, 2, 2, 0, 0},
      {"with addOf about half put of", 3, true, 2, 2, 0.42, 0.58},
      {"up to four words", 5, false, 2, 4, 0, 0},
      {"of only between two words", 4, true, 2, 3, 0.15, 0.35},
      {"a maximum of two or less still gives two", 1, false, 2, 2, 0, 0},
  };
  const std::vector<std::string> words = {"Iron", "Storm", "Dawn", "Ghost", "Edge"};
  for (const Case& c : cases) {
    auto* brainstorm = GameObject::Create("Brainstorm")->AddComponent<NombreAleatorio>();
    brainstorm->nombres = words;
    brainstorm->numeropalabrasmax = c.numeropalabrasmax;
    brainstorm->addOf = c.addOf;
    // Starts at zero for each case, since TitlesOf only adds to it.
    int withOf = 0;
    const auto titles = TitlesOf(brainstorm->Titles(), &withOf);
    ASSERT_EQ(titles.size(), 1000u) << c.name;
    std::set<size_t> counts;
    for (const auto& title : titles) {
      counts.insert(title.size());
      for (const std::string& w : title)
        EXPECT_NE(std::find(words.begin(), words.end(), w), words.end()) << c.name << ": " << w;
    }
    // A std::set is ordered, so its first and last elements are the shortest and longest titles.
    // Both limits must actually occur among the thousand titles, not merely hold.
    EXPECT_EQ(*counts.begin(), static_cast<size_t>(c.minWords)) << c.name;
    EXPECT_EQ(*counts.rbegin(), static_cast<size_t>(c.maxWords)) << c.name;
    // The shares are scaled by the 1000 titles: 0.42 to 0.58 means 420 to 580. A pair of zeros
    // demands that no title has "of".
    EXPECT_GE(withOf, c.ofShareMin * 1000) << c.name;
    EXPECT_LE(withOf, c.ofShareMax * 1000) << c.name;
  }
}

TEST_F(TestExperimentsTest, TheBrainstormSceneLogsItsThousandTitlesAsOneMessage) {
  ASSERT_TRUE(engine::SceneManager::LoadSceneNow("dev/title_brainstorm"));
  auto* brainstorm = GameObject::Find("TitleBrainstorm")->GetComponent<NombreAleatorio>();
  EXPECT_EQ(brainstorm->nombres.size(), 51u);
  Step();
  // As many distinct words as entries means that no word is listed twice.
  EXPECT_EQ(std::set<std::string>(brainstorm->nombres.begin(), brainstorm->nombres.end()).size(),
            51u);
  const std::vector<std::string> lines = LogLines();
  // rfind from position 0 can match only at the very start, so this tests for a prefix without
  // scanning the line.
  const auto message = std::find_if(lines.begin(), lines.end(),
                                    [](const std::string& l) { return l.rfind(", \n", 0) == 0; });
  ASSERT_NE(message, lines.end());
  int withOf = 0;
  EXPECT_EQ(TitlesOf(*message, &withOf).size(), 1000u);
  EXPECT_GT(withOf, 0);

  // Without words there is nothing to draw from.
  ClearLog();
  GameObject::Create("Empty")->AddComponent<NombreAleatorio>();
  Step();
  EXPECT_TRUE(LogContains("NombreAleatorio: no words", engine::LogLevel::Warning));
}

TEST_F(TestExperimentsTest, TheValueStreamNeverRepeatsOneOfTheLastEightValues) {
  // A list left by an earlier run holds its eight values: the stream goes on from them.
  MasterGenerator::ultimos_valores = std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7};
  // The list has to be in place before the scene loads, because the stream's first value is
  // already checked against it.
  ASSERT_TRUE(engine::SceneManager::LoadSceneNow("dev/unique_values"));
  // The values fall at 0, 0.5, and so on up to 30 s, which makes 61. The extra 0.2 s keeps the
  // last one clear of rounding in the frame times.
  RunFor(30.2);
  // The seeded values come first so that the look-back below has eight predecessors even for the
  // first drawn value.
  std::vector<int> values = {0, 1, 2, 3, 4, 5, 6, 7};
  const std::string found = "valor encontrado=";
  std::string lastList;
  for (const std::string& line : LogLines()) {
    // Values are collected in log order, and lastList ends up holding the list as logged after the
    // final draw.
    if (line.rfind(found, 0) == 0) values.push_back(std::stoi(line.substr(found.size())));
    if (line.rfind("listado", 0) == 0) lastList = line;
  }
  // One value at the start, then one every half second.
  ASSERT_EQ(values.size(), 8u + 61u);
  // Eight of the ten possible values are barred at each draw, leaving two. After 0 to 7 the first
  // must be 8 or 9; if it is 8, then 0 drops out of the window and the next must be 0 or 9.
  for (size_t i = 8; i < values.size(); ++i) {
    EXPECT_GE(values[i], 0);
    EXPECT_LE(values[i], 9);
    for (size_t back = 1; back <= 8; ++back)
      EXPECT_NE(values[i], values[i - back]) << "value " << i << " repeats " << back << " back";
  }
  // The shared list keeps exactly the last eight values, oldest first, and the logged list has the
  // same order.
  const std::vector<int> recent(values.end() - 8, values.end());
  EXPECT_EQ(MasterGenerator::ultimos_valores, recent);
  std::string expected = "listado";
  for (int v : recent) expected += ", " + std::to_string(v);
  EXPECT_EQ(lastList, expected);
}

TEST_F(TestExperimentsTest, TheValueStreamStartsTheSharedListWhenThereIsNone) {
  // After the reset the optional holds no list, so NextValue has to create one holding just its
  // own value.
  MasterGenerator::Reset();
  auto* stream = GameObject::Create("Values")->AddComponent<generadorvalores>();
  const int first = stream->NextValue();
  ASSERT_TRUE(MasterGenerator::ultimos_valores);
  EXPECT_EQ(*MasterGenerator::ultimos_valores, std::vector<int>{first});
  EXPECT_TRUE(LogContains("listado, " + std::to_string(first)));
}

// Each test starts one frame after the scene loads, when the copies exist and the overlay has been
// drawn once. A fatal failure in SetUp keeps the test body from running.
class RenderStressTest : public TestExperimentsTest {
 protected:
  void SetUp() override {
    TestExperimentsTest::SetUp();
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("dev/render_stress"));
    stress = GameObject::Find("StressTest")->GetComponent<testShader>();
    ASSERT_NE(stress, nullptr);
    Step();
  }
  // Returns the first item of that kind, or null. The pointer leads into the overlay's list, so
  // tests look the item up again after stepping.
  const OverlayItem* Find(OverlayItem::Kind kind) const {
    for (const OverlayItem& item : Overlay::items())
      if (item.kind == kind) return &item;
    return nullptr;
  }
  void PressNext() {
    const OverlayItem* next = Find(OverlayItem::Kind::Button);
    ASSERT_NE(next, nullptr);
    // The click goes to the button's drawn position, so the button must already be on the overlay;
    // the Step then lets the frame handle the click.
    Overlay::InjectClick(next->rect.center());
    Step();
  }
  // The material every copy shows, or null when they differ.
  const engine::Material* CopiesMaterial() const {
    // Materials are compared by address, so two materials that share a shader still count as
    // different.
    const engine::Material* shown = nullptr;
    for (const auto& copy : stress->copies()) {
      const engine::Material* m = copy->GetComponent<engine::Renderer>()->activeMaterial();
      if (shown && m != shown) return nullptr;
      shown = m;
    }
    return shown;
  }
  testShader* stress = nullptr;
};

TEST_F(RenderStressTest, TheCopiesAreScatteredRoundTheHiddenTemplateWithinTheOffsets) {
  GameObject* crate = stress->objToClone.get();
  ASSERT_NE(crate, nullptr);
  EXPECT_FALSE(crate->activeSelf());
  const Vector3 origin = crate->transform()->position();
  ASSERT_EQ(stress->copies().size(), 1000u);
  // The bounds start inverted, so the first copy replaces both of them.
  Vector3 lo(1e9f, 1e9f, 1e9f), hi(-1e9f, -1e9f, -1e9f);
  std::set<float> xs;
  for (const auto& copy : stress->copies()) {
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->activeInHierarchy());
    EXPECT_NE(copy->GetComponent<engine::Renderer>(), nullptr);
    const Vector3 d = copy->transform()->position() - origin;
    lo = Vector3::Min(lo, d);
    hi = Vector3::Max(hi, d);
    xs.insert(d.x);
  }
  EXPECT_GE(lo.x, -500);
  EXPECT_LE(hi.x, 500);
  EXPECT_GE(lo.y, -500);
  EXPECT_LE(hi.y, 500);
  // The depth range is lopsided: 700 behind the template but only 300 ahead, centred on -200.
  EXPECT_GE(lo.z, -700);
  EXPECT_LE(hi.z, 300);
  // Spread over the whole box, not bunched.
  EXPECT_LT(lo.x, -450);
  // For a uniform spread, the chance that none of 1000 copies lands in the outer 50 of a 1000-wide
  // range is 0.95^1000, about 5e-23, so these limits do not fail by bad luck.
  EXPECT_GT(hi.x, 450);
  EXPECT_LT(lo.z, -650);
  EXPECT_GT(hi.z, 250);
  // A few copies may share an x after rounding to float, hence 990 and not 1000.
  EXPECT_GT(xs.size(), 990u);
}

TEST_F(RenderStressTest, TheCameraSwaysSidewaysFromWhereItStarted) {
  engine::Transform* camera = GameObject::Find("Main Camera")->transform();
  for (int i = 0; i < 3; ++i) {
    RunFor(0.4);
    const Vector3 p = camera->position();
    // The sway is a function of the clock, not a sum of per-frame moves, so it can be checked at
    // any moment without drift.
    EXPECT_NEAR(p.x, 50 * std::sin(engine::Time::time()), 1e-3);
    EXPECT_FLOAT_EQ(p.y, 0);
    EXPECT_FLOAT_EQ(p.z, -800);
  }
}

TEST_F(RenderStressTest, TheOverlayShowsTheSmoothedFrameTimeAndTheCurrentShader) {
  // After one frame the smoothed time is a tenth of the frame's.
  EXPECT_FLOAT_EQ(stress->smoothedFrameTime(), static_cast<float>(frameTime()) * 0.1f);
  const OverlayItem* line = Find(OverlayItem::Kind::Label);
  ASSERT_NE(line, nullptr);
  // 1000 d and 1 / d rounded to a whole number; no material chosen yet.
  EXPECT_EQ(line->text.rfind(" 1.66666", 0), 0u) << line->text;
  // One tenth of a 1/60 s frame is 0.0016667 s, which shows as 1.66666 ms and 600 fps. Only the
  // start of the number is compared, as its last digits depend on float rounding.
  EXPECT_TRUE(line->text.ends_with(" ms (600 fps) mat: ")) << line->text;
  // Across the screen at the top, a line high and in white (a 750-pixel screen: 15).
  EXPECT_FLOAT_EQ(line->rect.x, 0);
  EXPECT_FLOAT_EQ(line->rect.y, 0);
  EXPECT_FLOAT_EQ(line->rect.width, 1334);
  EXPECT_FLOAT_EQ(line->rect.height, 15);
  EXPECT_EQ(line->style, (engine::OverlayStyle{15, engine::Color::white()}));
  const OverlayItem* next = Find(OverlayItem::Kind::Button);
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->text, "next");
  // The button ends at the right edge of the screen: 1234 + 100 = 1334.
  EXPECT_EQ(next->rect, engine::Rect(1234, 50, 100, 55));

  // Each frame closes a tenth of the remaining gap, so after 300 frames about 0.9^300, or 2e-14 of
  // it, is left and the reading has settled at the true frame time.
  Step(300);
  EXPECT_NEAR(stress->smoothedFrameTime(), frameTime(), 1e-6);
  line = Find(OverlayItem::Kind::Label);
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->text.rfind(" 16.66", 0), 0u) << line->text;
  EXPECT_TRUE(line->text.ends_with(" ms (60 fps) mat: ")) << line->text;
}

TEST_F(RenderStressTest, NextGivesEveryCopyTheNextMaterialAndComesBackToTheFirst) {
  ASSERT_EQ(stress->materials.size(), 3u);
  // Four presses over three materials show the wrap: the last gives materials[0] again. Two of the
  // materials share a shader name, so only the pointer check tells them apart.
  const char* shaders[] = {"Standard", "Standard", "SimpleAditiveColor", "Standard"};
  for (int press = 0; press < 4; ++press) {
    PressNext();
    const engine::Material* expected = stress->materials[press % 3].get();
    EXPECT_EQ(CopiesMaterial(), expected) << press;
    EXPECT_EQ(stress->shaderName(), shaders[press]) << press;
    // materialID() is the index the next press will use, not the one on show: it is 1 after the
    // first press and back to 0 after the third.
    EXPECT_EQ(stress->materialID(), (press + 1) % 3) << press;
    // One more frame, so that the label is drawn with the shader the click chose.
    Step();
    const OverlayItem* line = Find(OverlayItem::Kind::Label);
    ASSERT_NE(line, nullptr);
    EXPECT_NE(line->text.find(std::string(" mat: ") + shaders[press]), std::string::npos)
        << line->text;
  }
  // The template keeps its own.
  EXPECT_EQ(stress->objToClone->GetComponent<engine::Renderer>()->activeMaterial(),
            stress->materials[0].get());
}

TEST_F(TestExperimentsTest, WithoutMaterialsNextChangesNothing) {
  GameObject* box = GameObject::Create("Box");
  box->AddComponent<engine::MeshRenderer>();
  auto* stress = GameObject::Create("Stress")->AddComponent<testShader>();
  stress->objToClone = box;
  // Set before the first Step, because that is when the copies are made.
  stress->numeroObjs = 3;
  Step();
  ASSERT_EQ(stress->copies().size(), 3u);
  // Called directly instead of through the button. With an empty list there is no material to
  // take, so the index, the name and the copies' renderers must all stay as they were.
  stress->ReplaceMaterial();
  EXPECT_EQ(stress->materialID(), 0);
  EXPECT_EQ(stress->shaderName(), "");
  for (const auto& copy : stress->copies())
    EXPECT_EQ(copy->GetComponent<engine::Renderer>()->activeMaterial(), nullptr);
}

}  // namespace
