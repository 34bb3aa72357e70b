// Messages by name with a payload: receivers and their order, payload types, and the
// receiver-required option.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/math/vector.h"
#include "engine/registry/type_builder.h"
#include "tests/support/engine_fixture.h"

namespace engine {
namespace {

// Shared by both receiver types that log: entries are appended in call order, so comparing the
// whole vector checks who was called and in which order. Whatever is not taken stays for the next
// comparison.
std::vector<std::string> g_heard;

// A payload type the registry knows nothing about.
struct HitRecord {
  float damage = 0;
  Vector3 point;
  int part = 0;
};

// The casts cut fractions off and only x of the point is used, so damage 12.5 at (3, 0, 0) on part
// 2 reads "12@3/2".
std::string Describe(const HitRecord& h) {
  return std::to_string(static_cast<int>(h.damage)) + "@" +
         std::to_string(static_cast<int>(h.point.x)) + "/" + std::to_string(h.part);
}

class MsgReceiver : public Behaviour {
 public:
  std::string label;
  // Takes the payload by const reference while MsgArmour takes it by value; one send has to serve
  // both forms.
  void OnHit(const HitRecord& h) { g_heard.push_back(label + ":" + Describe(h)); }
  void OnAim(Vector3 p) {
    g_heard.push_back(label + ":aim " + std::to_string(static_cast<int>(p.y)));
  }
  void OnPing() { g_heard.push_back(label + ":ping"); }
  // The strings are the names that sends look up. OnPing is the one without a parameter, which the
  // tests use for sends without a payload.
  static void describe(TypeBuilder<MsgReceiver>& t) {
    t.method("OnHit", &MsgReceiver::OnHit)
        .method("OnAim", &MsgReceiver::OnAim)
        .method("OnPing", &MsgReceiver::OnPing);
  }
};
ENGINE_TYPE(MsgReceiver);

// A second receiver type, so that one object has two receivers in component order.
class MsgArmour : public Behaviour {
 public:
  void OnHit(HitRecord h) { g_heard.push_back(name() + ".armour:" + Describe(h)); }
  static void describe(TypeBuilder<MsgArmour>& t) { t.method("OnHit", &MsgArmour::OnHit); }
};
ENGINE_TYPE(MsgArmour);

// Has an OnHit that takes another type.
class MsgCounter : public Behaviour {
 public:
  int hits = 0;
  // Adds instead of storing, so a second delivery would show in the total.
  void OnHit(int n) { hits += n; }
  static void describe(TypeBuilder<MsgCounter>& t) { t.method("OnHit", &MsgCounter::OnHit); }
};
ENGINE_TYPE(MsgCounter);

// Root > Mid (receiver, armour) > {Left (inactive), Right > Deep}; every object but Mid has a
// receiver labelled with its name.
class MessageTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    g_heard.clear();
    root = Make("Root", nullptr);
    mid = Make("Mid", root);
    // Make() has already added the MsgReceiver, so the armour is the second component. The
    // expected lists with "Mid" before "Mid.armour" rest on this.
    mid->AddComponent<MsgArmour>();
    left = Make("Left", mid);
    // A broadcast is still expected to reach Left, though it is inactive.
    left->SetActive(false);
    right = Make("Right", mid);
    deep = Make("Deep", right);
  }
  // A null parent leaves the object a root. Children line up in the order of the calls, so Left
  // comes before Right in a broadcast.
  static GameObject* Make(const std::string& name, GameObject* parent) {
    GameObject* go = GameObject::Create(name);
    if (parent) go->transform()->SetParent(parent->transform(), false);
    go->AddComponent<MsgReceiver>()->label = name;
    return go;
  }
  // Clears the log after copying it, so the next expectation sees only what later sends add.
  std::vector<std::string> TakeHeard() {
    auto out = g_heard;
    g_heard.clear();
    return out;
  }
  GameObject *root, *mid, *left, *right, *deep;
};

using Heard = std::vector<std::string>;

TEST_F(MessageTest, AStructPayloadReachesReceiversInTheDocumentedOrder) {
  HitRecord hit{12.5f, Vector3(3, 0, 0), 2};
  mid->SendMessage("OnHit", hit);
  EXPECT_EQ(TakeHeard(), (Heard{"Mid:12@3/2", "Mid.armour:12@3/2"})) << "component order";
  // The walk begins at Deep itself and visits all receivers of one object before going to its
  // parent. Left is not on that path.
  deep->SendMessageUpwards("OnHit", hit);
  EXPECT_EQ(TakeHeard(), (Heard{"Deep:12@3/2", "Right:12@3/2", "Mid:12@3/2", "Mid.armour:12@3/2",
                                "Root:12@3/2"}));
  root->BroadcastMessage("OnHit", hit);
  EXPECT_EQ(TakeHeard(), (Heard{"Root:12@3/2", "Mid:12@3/2", "Mid.armour:12@3/2", "Left:12@3/2",
                                "Right:12@3/2", "Deep:12@3/2"}))
      << "depth first in child order, inactive objects included";
  // From a component, and with a vector payload.
  right->GetComponent<MsgReceiver>()->BroadcastMessage("OnAim", Vector3(0, 7, 0));
  EXPECT_EQ(TakeHeard(), (Heard{"Right:aim 7", "Deep:aim 7"}));
  EXPECT_TRUE(LogLines(LogLevel::Error).empty());
}

TEST_F(MessageTest, AReceiverOfAnotherParameterTypeIsNotCalledAndIsLogged) {
  // Mid now has three components with an OnHit, two for the struct and one for int.
  auto* counter = mid->AddComponent<MsgCounter>();
  mid->SendMessage("OnHit", HitRecord{4, Vector3(1, 0, 0), 0});
  EXPECT_EQ(TakeHeard(), (Heard{"Mid:4@1/0", "Mid.armour:4@1/0"})) << "the others still hear it";
  EXPECT_EQ(counter->hits, 0);
  EXPECT_TRUE(LogContains("MsgCounter.OnHit cannot take the given argument", LogLevel::Error));
  // Without this the count below would include the error from the struct send.
  ClearLog();
  mid->SendMessage("OnHit", 3);  // an int: only the counter takes it
  EXPECT_EQ(counter->hits, 3);
  EXPECT_EQ(CountLog("cannot take the given argument"), 2u) << "the two struct receivers";
  EXPECT_TRUE(TakeHeard().empty());
  ClearLog();
  mid->SendMessage("OnPing", HitRecord{});
  EXPECT_TRUE(TakeHeard().empty()) << "a method without a parameter is not given a payload";
  EXPECT_TRUE(LogContains("takes 0 argument(s), called with 1", LogLevel::Error));
}

struct RequireCase {
  const char* name;
  // A plain function pointer, so the lambdas in the table cannot capture; the object to send from
  // comes in as an argument.
  void (*send)(GameObject* from, SendMessageOptions options);
  const char* logged;  // with RequireReceiver
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in place of the raw
// bytes of the struct.
void PrintTo(const RequireCase& c, std::ostream* os) {
  *os << c.name;
}

class MessageRequireTest : public MessageTest, public ::testing::WithParamInterface<RequireCase> {};

TEST_P(MessageRequireTest, AMissingReceiverIsLoggedOnlyWhenRequired) {
  const RequireCase& c = GetParam();
  // The lenient send goes first, while the log is still empty; in the other order the error from
  // the strict send would fail the check.
  c.send(right, SendMessageOptions::DontRequireReceiver);
  EXPECT_TRUE(LogLines(LogLevel::Error).empty());
  c.send(right, SendMessageOptions::RequireReceiver);
  EXPECT_TRUE(LogContains(c.logged, LogLevel::Error)) << c.logged;
  // One error for the whole send, not one per object: a broadcast from Right also passes Deep.
  EXPECT_EQ(LogLines(LogLevel::Error).size(), 1u);
  ClearLog();
  // A receiver anywhere on the path is enough.
  right->SendMessageUpwards("OnPing", SendMessageOptions::RequireReceiver);
  mid->BroadcastMessage("OnPing", SendMessageOptions::RequireReceiver);
  EXPECT_TRUE(LogLines(LogLevel::Error).empty());
  // Upwards from Right gives Right, Mid and Root, 3 pings; the broadcast from Mid gives Mid, Left,
  // Right and Deep, 4 more. The armour registers no OnPing.
  EXPECT_EQ(TakeHeard().size(), 7u);
}

// No receiver type here registers OnLand, so each send finds nobody. The payload varies between
// struct, vector, float and none, to cover the different overloads.
const RequireCase kRequireCases[] = {
    {"SendMessage",
     [](GameObject* go, SendMessageOptions o) { go->SendMessage("OnLand", HitRecord{}, o); },
     "SendMessage 'OnLand' has no receiver on 'Right'."},
    {"SendMessageWithoutArgument",
     [](GameObject* go, SendMessageOptions o) { go->SendMessage("OnLand", o); },
     "SendMessage 'OnLand' has no receiver on 'Right'."},
    {"SendMessageUpwards",
     [](GameObject* go, SendMessageOptions o) { go->SendMessageUpwards("OnLand", Vector3(), o); },
     "SendMessageUpwards 'OnLand' has no receiver on 'Right' or its parents."},
    {"SendMessageUpwardsFromAComponentWithoutArgument",
     [](GameObject* go, SendMessageOptions o) {
       // Sent through the component, yet the expected message names its game object.
       go->GetComponent<MsgReceiver>()->SendMessageUpwards("OnLand", o);
     },
     "SendMessageUpwards 'OnLand' has no receiver on 'Right' or its parents."},
    {"BroadcastMessage",
     [](GameObject* go, SendMessageOptions o) { go->BroadcastMessage("OnLand", 1.5f, o); },
     "BroadcastMessage 'OnLand' has no receiver on 'Right' or its children."},
};

// The names become part of the test names, so they must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, MessageRequireTest, ::testing::ValuesIn(kRequireCases),
                         [](const ::testing::TestParamInfo<RequireCase>& i) {
                           return i.param.name;
                         });

}  // namespace
}  // namespace engine
