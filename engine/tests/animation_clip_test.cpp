// Clip animation: keyed channels sampled into the tree, backwards play, loops, events, errors.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/animation.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/registry/load_context.h"
#include "engine/registry/type_builder.h"
#include "engine/resources/resources.h"
#include "tests/support/engine_fixture.h"

namespace engine {
namespace {

class DoorSink : public Behaviour {
 public:
  int opened = 0;
  std::vector<int> marks;
  void OnOpened() { ++opened; }
  void OnSpinMark(int v) { marks.push_back(v); }
  static void describe(TypeBuilder<DoorSink>& t) {
    t.method("OnOpened", &DoorSink::OnOpened).method("OnSpinMark", &DoorSink::OnSpinMark);
  }
};
ENGINE_TYPE(DoorSink);

// A receiver that adds components to its own object, as an event that cuts or rigs a body does.
class Filler : public Behaviour {};
class GrowingSink : public Behaviour {
 public:
  int opened = 0;
  void OnOpened() {
    ++opened;
    for (int i = 0; i < 16; ++i) gameObject()->AddComponent<Filler>();
  }
  static void describe(TypeBuilder<GrowingSink>& t) {
    t.method("OnOpened", &GrowingSink::OnOpened);
  }
};
ENGINE_TYPE(GrowingSink);

class ClipTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    SetFrameRate(50);
    door_ = GameObject::Create("Door");
    door_->SetActive(false);
    leaf_ = GameObject::Create("Leaf")->transform();
    leaf_->SetParent(door_->transform(), false);
    lamp_ = GameObject::Create("Lamp");
    lamp_->transform()->SetParent(door_->transform(), false);
    lamp_->SetActive(false);
    sink_ = door_->AddComponent<DoorSink>();
    anim_ = door_->AddComponent<Animation>();
    anim_->playAutomatically = false;
    ASSERT_TRUE(anim_->clips.Load("animation/door"));
    door_->SetActive(true);
  }
  GameObject* door_ = nullptr;
  Transform* leaf_ = nullptr;
  GameObject* lamp_ = nullptr;
  DoorSink* sink_ = nullptr;
  Animation* anim_ = nullptr;
};

TEST_F(ClipTest, PlaysForwardIntoTheTreeAndStopsAtTheEnd) {
  EXPECT_EQ(anim_->GetClipCount(), 2);
  EXPECT_FLOAT_EQ(anim_->GetClipLength("Open"), 1.0f);
  EXPECT_FLOAT_EQ(anim_->GetClipLength("Shut"), 0.0f);
  ASSERT_TRUE(anim_->Play("Open"));
  EXPECT_TRUE(anim_->IsPlaying("Open"));
  RunFor(0.3);
  EXPECT_NEAR(leaf_->localPosition().x, 0.36f, 0.03f);
  EXPECT_FALSE(lamp_->activeSelf());
  RunFor(0.3);
  EXPECT_TRUE(lamp_->activeSelf());
  RunFor(0.5);
  EXPECT_FALSE(anim_->isPlaying());
  EXPECT_FLOAT_EQ(leaf_->localPosition().x, 1.2f);
  EXPECT_EQ(sink_->opened, 1);
}

TEST_F(ClipTest, NegativeSpeedPlaysBackFromTheEndToTheRestPose) {
  anim_->Play("Open");
  RunFor(1.1);
  AnimationState* s = (*anim_)["Open"];
  ASSERT_NE(s, nullptr);
  s->speed = -1;
  s->time = 0;
  anim_->Play("Open");
  Step();
  EXPECT_NEAR(leaf_->localPosition().x, 1.2f - 0.024f, 1e-3f);
  RunFor(1.1);
  EXPECT_FALSE(anim_->isPlaying());
  EXPECT_FLOAT_EQ(leaf_->localPosition().x, 0.0f);
  EXPECT_FALSE(lamp_->activeSelf());
  EXPECT_EQ(sink_->opened, 1);  // backwards play starts on the event at 1.0, not across it
}

TEST_F(ClipTest, ARaySeesTheColliderTheClipMoved) {
  leaf_->gameObject()->AddComponent<BoxCollider>();
  const Vector3 above(1.2f, 5, 0);
  Step();
  EXPECT_FALSE(Physics::Raycast(above, Vector3::down(), 10).has_value());
  anim_->Play("Open");
  RunFor(1.1);
  auto hit = Physics::Raycast(above, Vector3::down(), 10);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->collider->gameObject(), leaf_->gameObject());
  // Back to the rest pose: the ray misses again.
  (*anim_)["Open"]->speed = -1;
  (*anim_)["Open"]->time = 0;
  anim_->Play("Open");
  RunFor(1.1);
  EXPECT_FALSE(Physics::Raycast(above, Vector3::down(), 10).has_value());
}

TEST_F(ClipTest, LoopingClipFiresItsEventOncePerPass) {
  anim_->Play("Spin");
  RunFor(4.2);
  EXPECT_TRUE(anim_->IsPlaying("Spin"));
  EXPECT_EQ(sink_->marks, (std::vector<int>{2, 2}));
  EXPECT_NEAR(leaf_->localEulerAngles().y, 36.0f, 1.0f);  // 0.2 s into the third pass
  // Playing another clip stops this one.
  anim_->Play("Open");
  EXPECT_FALSE(anim_->IsPlaying("Spin"));
}

TEST_F(ClipTest, AReceiverThatAddsComponentsLeavesTheOthersCalledOnce) {
  auto* grow = door_->AddComponent<GrowingSink>();
  door_->AddComponent<DoorSink>();
  anim_->Play("Open");
  RunFor(1.1);
  EXPECT_EQ(grow->opened, 1);
  EXPECT_EQ(sink_->opened, 1);
  for (DoorSink* s : door_->GetComponents<DoorSink>()) EXPECT_EQ(s->opened, 1);
  EXPECT_EQ(door_->GetComponents<Filler>().size(), 16u);
}

TEST_F(ClipTest, UnknownClipsAndAutomaticPlay) {
  EXPECT_FALSE(anim_->Play("Nope"));
  EXPECT_TRUE(LogContains("no clip 'Nope'"));
  GameObject* other = Instantiate(door_);
  auto* a = other->GetComponent<Animation>();
  EXPECT_FALSE(a->isPlaying());
  a->playAutomatically = true;
  a->clip = "Spin";
  other->SetActive(false);
  other->SetActive(true);
  EXPECT_TRUE(a->IsPlaying("Spin"));
}

// The clip set changed under a playing component: the next step plays from the new set's
// states (none playing until asked), or from none, and leaves the pose where the old clip put it;
// a set without events still poses its channels.
TEST_F(ClipTest, AClipSetChangedWhilePlayingIsTakenAtTheNextStep) {
  struct SwapCase {
    const char* name;
    std::string text;  // "" for no set
    std::vector<std::string> clipNames;
  };
  const std::vector<SwapCase> cases = {
      {"another set", R"({"format": "clips/1", "clips": [{"name": "Slide", "length": 1,
          "channels": [{"path": "Leaf", "prop": "localPosition", "keys": [[0, [0, 0, 0]], [1, [0, 0, 2]]]}]},
          {"name": "Lift", "length": 1}]})",
       {"Slide", "Lift"}},
      {"no set", "", {}},
  };
  for (const SwapCase& c : cases) {
    SCOPED_TRACE(c.name);
    anim_->clips.Load("animation/door");
    anim_->Play("Spin");
    RunFor(0.5);
    ASSERT_TRUE(anim_->IsPlaying("Spin"));
    const Quaternion posed = leaf_->localRotation();
    leaf_->setLocalPosition({0, 0, 0});
    if (c.text.empty())
      anim_->clips = AssetRef<ClipSet>();
    else
      anim_->clips = AssetRef<ClipSet>(ClipSet::FromText("inline.anim.json", c.text));
    Step(3);
    std::vector<std::string> names;
    for (const AnimationState& s : anim_->states()) {
      names.push_back(s.name);
      EXPECT_FALSE(s.enabled) << s.name;
    }
    EXPECT_EQ(names, c.clipNames);
    EXPECT_FALSE(anim_->isPlaying());
    EXPECT_EQ(leaf_->localRotation(), posed);
    if (!c.text.empty()) {
      // Its clip without events plays and poses the leaf.
      ASSERT_TRUE(anim_->Play("Slide"));
      RunFor(0.5);
      EXPECT_NEAR(leaf_->localPosition().z, 1.0f, 0.05f);
      RunFor(0.6);
      EXPECT_FLOAT_EQ(leaf_->localPosition().z, 2.0f);
      EXPECT_FALSE(anim_->isPlaying());
    }
  }
}

// A channel's path poses what it finds at each step: after a rename, a re-parenting, an object
// made under a parent, a sibling order change or a destroyed target, the next step poses the
// transform the path finds then (none when it finds none), never the one it found before.
namespace path_tree {
struct Tree {
  Transform* arm = nullptr;  // its children: Thumb, Hand, Hand (the spare)
  Transform* thumb = nullptr;
  Transform* hand = nullptr;
  Transform* spare = nullptr;
  Transform* away = nullptr;  // under the door, off the path
  Transform* made = nullptr;
};
Transform* Part(const char* name, Transform* parent) {
  return GameObject::Create(name, parent, true)->transform();
}
void Free(Transform*& t) {
  DestroyImmediate(t->gameObject());
  t = nullptr;
}
}  // namespace path_tree

TEST_F(ClipTest, AChannelPosesWhatItsPathFindsAfterEachChangeOfTheTree) {
  using path_tree::Free;
  using path_tree::Part;
  using path_tree::Tree;
  anim_->clips = AssetRef<ClipSet>(ClipSet::FromText("inline.anim.json", R"({"format": "clips/1",
      "clips": [{"name": "Wave", "length": 1, "loop": true, "channels": [{"path": "Arm/Hand",
      "prop": "localPosition", "keys": [[0, [0, 1, 0]], [1, [0, 3, 0]]]}]}]})"));
  struct Case {
    const char* name;
    void (*before)(Tree&);         // then a step that finds what it left
    Transform* (*change)(Tree&);   // returns what the path finds after it
  };
  const std::vector<Case> cases = {
      {"the hand renamed", nullptr,
       [](Tree& t) { t.hand->gameObject()->setName("Fist"); return t.spare; }},
      {"the thumb renamed as the hand", nullptr,
       [](Tree& t) { t.thumb->gameObject()->setName("Hand"); return t.thumb; }},
      {"the hand re-parented", nullptr,
       [](Tree& t) { t.hand->SetParent(t.away); return t.spare; }},
      {"the arm re-parented", nullptr,
       [](Tree& t) -> Transform* { t.arm->SetParent(t.away); return nullptr; }},
      {"the hand re-parented into an arm left without one",
       [](Tree& t) { t.hand->SetParent(t.away); Free(t.spare); },
       [](Tree& t) { t.hand->SetParent(t.arm); return t.hand; }},
      {"the hand destroyed", nullptr, [](Tree& t) { Free(t.hand); return t.spare; }},
      {"the spare made the first sibling", nullptr,
       [](Tree& t) { t.spare->SetAsFirstSibling(); return t.spare; }},
      {"a new hand made the first sibling", nullptr,
       [](Tree& t) { t.made = Part("Hand", t.arm); t.made->SetAsFirstSibling(); return t.made; }},
      {"a hand made under an arm left without one",
       [](Tree& t) { Free(t.hand); Free(t.spare); },
       [](Tree& t) { t.made = Part("Hand", t.arm); return t.made; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Tree t;
    t.arm = Part("Arm", door_->transform());
    t.thumb = Part("Thumb", t.arm);
    t.hand = Part("Hand", t.arm);
    t.spare = Part("Hand", t.arm);
    t.away = Part("Away", door_->transform());
    ASSERT_TRUE(anim_->Play("Wave"));
    Step();
    EXPECT_GT(t.hand->localPosition().y, 0.0f);
    if (c.before) {
      c.before(t);
      Step();
    }
    Transform* const found = c.change(t);
    for (Transform* p : {t.thumb, t.hand, t.spare, t.made})
      if (p) p->setLocalPosition(Vector3::zero());
    Step();
    for (Transform* p : {t.thumb, t.hand, t.spare, t.made})
      if (p) EXPECT_EQ(p->localPosition().y > 0, p == found) << p->path();
    if (t.arm->parent() == door_->transform()) DestroyImmediate(t.arm->gameObject());
    DestroyImmediate(t.away->gameObject());
  }
}

TEST_F(ClipTest, BadClipSetsNameFileAndPlace) {
  struct Bad {
    const char* text;
    const char* place;
  };
  const std::vector<Bad> cases = {
      {R"({"format": "clips/1", "clips": [{"name": "A", "length": -1}]})", "clips[0].length: negative length"},
      {R"({"format": "clips/1", "clips": [{"name": "A", "length": 1,
          "channels": [{"path": "X", "prop": "colour", "keys": [[0, [1, 1, 1]]]}]}]})",
       "clips[0].channels[0].prop: unknown property"},
      {R"({"format": "clips/1", "clips": [{"name": "A", "length": 1,
          "channels": [{"path": "X", "prop": "localPosition", "keys": [[0, [1, 1]]]}]}]})",
       "clips[0].channels[0].keys[0][1]: expected 3 numbers"},
      {R"({"format": "clips/1", "clips": [{"name": "A", "length": 1,
          "channels": [{"path": "X", "prop": "active", "keys": [[0, 1]]}]}]})",
       "keys[0][1]: expected true or false"},
      {R"({"format": "animator/1", "clips": []})", "format"},
      // Left by the quick reader to nlohmann's parser (a byte-order mark): the same message.
      {"\xEF\xBB\xBF" R"({"format": "clips/1", "clips": [{"name": "A", "length": -1}]})",
       "clips[0].length: negative length"},
  };
  for (const Bad& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      ClipSet::FromText("Anim/door.anim.json", c.text);
      ADD_FAILURE() << "no error";
    } catch (const LoadError& e) {
      std::string msg = e.what();
      EXPECT_NE(msg.find("Anim/door.anim.json"), std::string::npos) << msg;
      EXPECT_NE(msg.find(c.place), std::string::npos) << msg;
    }
  }
}

// A clip set nlohmann's parser reads for the quick reader (a byte-order mark) is read from that
// parser's value as any other: its clips, channels' keys and events.
TEST_F(ClipTest, AClipSetNlohmannsParserReadsIsReadTheSame) {
  const std::string body = R"({"format": "clips/1", "clips": [{"name": "Slide", "length": 1,
      "loop": true, "channels": [{"path": "X", "prop": "localPosition",
      "keys": [[0, [0, 0, 0]], [1, [1, 2, 3]]]}], "events": [{"t": 0.5, "fn": "OnStep", "arg": 2}]}]})";
  for (const std::string& text : {body, "\xEF\xBB\xBF" + body}) {
    SCOPED_TRACE(text.substr(0, 3));
    const auto set = ClipSet::FromText("inline.anim.json", text);
    ASSERT_EQ(set->clips.size(), 1u);
    const AnimationClip& clip = set->clips[0];
    EXPECT_EQ(clip.name, "Slide");
    EXPECT_EQ(clip.wrap, ClipWrap::Loop);
    ASSERT_EQ(clip.channels.size(), 1u);
    ASSERT_EQ(clip.channels[0].curves.size(), 3u);
    EXPECT_EQ(clip.channels[0].curves[1].Evaluate(1), 2.0f);
    ASSERT_EQ(clip.events.size(), 1u);
    EXPECT_EQ(std::get<int>(clip.events[0].arg), 2);
  }
}

}  // namespace
}  // namespace engine
