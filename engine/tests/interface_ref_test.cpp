// InterfaceRef<I>: a weak handle through an interface, in code and in template fields.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/registry/load_context.h"
#include "engine/registry/type_builder.h"
#include "engine/scene/scene_loader.h"
#include "tests/support/engine_fixture.h"

namespace engine {
namespace {

// Exercises a weak handle typed on an interface, where the object behind it is an engine component
// reached through a second base class. Two tests build the handle in code: from a live component,
// which is followed past its destruction, and from a plain C++ object and a null pointer. The
// other two load a template text in which a listener's field names a component on a child, one
// that implements the interface and one that does not.
class Signal {
 public:
  virtual ~Signal() = default;
  virtual int Strength() const = 0;
};

// A component that implements the interface, one that does not, and one that holds a field of it.
class TestBeacon : public Behaviour, public Signal {
 public:
  // The in-code test reads this default of 3 through the interface; the template sets 7, so
  // reading 7 there shows that the loaded value arrived.
  int strength = 3;
  int Strength() const override { return strength; }
  static void describe(TypeBuilder<TestBeacon>& t) { t.field("strength", &TestBeacon::strength); }
};
ENGINE_TYPE(TestBeacon);

class TestMute : public Behaviour {
 public:
  static void describe(TypeBuilder<TestMute>&) {}
};
ENGINE_TYPE(TestMute);

class TestListener : public Behaviour {
 public:
  InterfaceRef<Signal> heard;
  static void describe(TypeBuilder<TestListener>& t) { t.field("heard", &TestListener::heard); }
};
ENGINE_TYPE(TestListener);

// Not an engine object.
struct LooseSignal : Signal {
  int Strength() const override { return 1; }
};

class InterfaceRefTest : public coverline::testing::EngineTest {
 protected:
  TestBeacon* MakeBeacon(const char* name) {
    return GameObject::Create(name)->AddComponent<TestBeacon>();
  }
};

TEST_F(InterfaceRefTest, ReadsTheComponentUntilTheEndOfItsDestroyingFrame) {
  TestBeacon* beacon = MakeBeacon("B");
  // Signal is the second base, so this pointer generally differs in address from the Behaviour
  // part; the ref has to find the engine object from the interface pointer alone.
  InterfaceRef<Signal> ref(static_cast<Signal*>(beacon));
  InterfaceRef<Signal> copy = ref;
  ASSERT_TRUE(ref);
  EXPECT_EQ(ref->Strength(), 3);
  EXPECT_TRUE(ref == copy);
  EXPECT_EQ(ref.handle(), beacon->handle());
  Destroy(beacon->gameObject());
  EXPECT_EQ(ref.get(), beacon) << "still there in the frame it is destroyed in";
  Step();
  EXPECT_FALSE(ref);
  EXPECT_EQ(ref.get(), nullptr);
  EXPECT_EQ(copy.get(), nullptr);
  EXPECT_TRUE(ref == nullptr);
}

TEST_F(InterfaceRefTest, APointerThatIsNoEngineObjectHoldsNothing) {
  LooseSignal loose;
  InterfaceRef<Signal> ref(&loose);
  EXPECT_FALSE(ref);
  EXPECT_EQ(ref.get(), nullptr);
  InterfaceRef<Signal> none(nullptr);
  EXPECT_FALSE(none);
}

TEST_F(InterfaceRefTest, ATemplateFieldTakesAComponentThatImplementsTheInterfaceInEachCopy) {
  // The ref's 2 is the id of child K, and comp picks the component on it. K stands later in the
  // text than the field that names it.
  const std::string doc = R"({"format":"template/1","root":{"name":"R","components":[
      {"type":"TestListener","fields":{"heard":{"ref":2,"comp":"TestBeacon"}}}],
      "children":[{"id":2,"name":"K","components":[{"type":"TestBeacon","fields":{"strength":7}}]}]}})";
  SceneBuilder b("listener.tmpl.json", doc, nullptr, true);
  b.Finish();
  ASSERT_EQ(b.roots().size(), 1u);
  GameObject* copy = Instantiate(b.roots()[0]);
  b.Discard();
  auto* listener = copy->GetComponent<TestListener>();
  ASSERT_NE(listener, nullptr);
  Signal* own = copy->transform()->Find("K")->gameObject()->GetComponent<TestBeacon>();
  EXPECT_EQ(listener->heard.get(), own) << "the copy's own beacon, not the prototype's";
  EXPECT_EQ(listener->heard->Strength(), 7);
}

TEST_F(InterfaceRefTest, ATemplateFieldRefusesAComponentThatDoesNotImplementIt) {
  const std::string doc = R"({"format":"template/1","root":{"name":"R","components":[
      {"type":"TestListener","fields":{"heard":{"ref":2,"comp":"TestMute"}}}],
      "children":[{"id":2,"name":"K","components":[{"type":"TestMute"}]}]}})";
  SceneBuilder b("listener.tmpl.json", doc, nullptr, true);
  try {
    // FAIL returns from the test at once, so the success path has to call Discard before it, just
    // as the handler does.
    b.Finish();
    b.Discard();
    FAIL() << "loaded";
  } catch (const LoadError& e) {
    b.Discard();
    EXPECT_NE(std::string(e.what()).find("heard"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace engine
