// A game object made at once under a parent, what its layer change tells the systems that read
// layers off their components' objects (GameObject::LayerChanges), the version of its component
// list, and behaviours told apart by their type information.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/registry/type_builder.h"
#include "engine/render/mesh.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/template_asset.h"
#include "engine/tests/test_types.h"
#include "tests/support/engine_fixture.h"

namespace engine {
namespace {

class GameObjectTest : public coverline::testing::EngineTest {};

GameObject* WithBox() {
  GameObject* go = GameObject::Create("box");
  go->AddComponent<BoxCollider>();
  return go;
}

TEST_F(GameObjectTest, ALayerChangeCountsWhereAComponentCanReadIt) {
  // A new object is on layer 0, which makes 0 the "own layer" case. Layers run from 0 to 31, so 32
  // is the first one refused. A bare transform does not count as a reader of layers, so changing
  // its object's layer leaves the counter alone.
  struct Case {
    const char* name;
    std::function<GameObject*()> make;
    int layer;
    bool counted;
  } cases[] = {
      {"its transform alone", [] { return GameObject::Create("bare"); }, 9, false},
      {"a collider", WithBox, 9, true},
      {"a behaviour",
       [] {
         GameObject* go = GameObject::Create("health");
         go->AddComponent<testtypes::TestHealth>();
         return go;
       },
       9, true},
      {"a collider, given its own layer again", WithBox, 0, false},
      {"a collider, given a layer out of range", WithBox, 32, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* go = c.make();
    // The counter is static and carries on from case to case, so it is compared with its value
    // just before the change. How far it moves is not checked.
    const uint64_t before = GameObject::LayerChanges();
    go->setLayer(c.layer);
    EXPECT_EQ(GameObject::LayerChanges() != before, c.counted);
    // A refused layer leaves the object on layer 0, where it started.
    EXPECT_EQ(go->layer(), c.layer < 32 ? c.layer : 0);
  }
}

// Create(name, parent, active) ends as Create, SetActive(active) and SetParent(parent, false)
// do: the same place among the parent's children (or the scene's roots), the same activity and
// scene, the identity local pose.
struct MadeUnder {
  const char* name;
  // A function rather than a pointer, because the table is built during static initialisation and
  // the parent has to be made inside the running test's world.
  std::function<Transform*()> parent;  // null: at the root
  bool active;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the raw
// bytes of the struct.
void PrintTo(const MadeUnder& c, std::ostream* os) {
  *os << c.name;
}

// Takes the parameter through WithParamInterface because the fixture already derives from
// ::testing::Test; TestWithParam would bring in that base a second time.
class CreateUnderTest : public GameObjectTest, public ::testing::WithParamInterface<MadeUnder> {};

// What can be seen of an object once it is in place. It holds no pointer to the object itself, so
// outcomes of two different objects can be equal, and one stays usable after its object is
// destroyed.
struct Outcome {
  Transform* parent;
  int siblingIndex;
  bool activeSelf, activeInHierarchy;
  Scene* scene;
  // Names, not pointers: both ways of making the object call it "made", so the lists agree if it
  // stands at the same place among the roots.
  std::vector<std::string> roots;
  Vector3 position;
  // The defaulted comparison covers all members; the parent and the scene are compared by address.
  bool operator==(const Outcome&) const = default;
};

Outcome OutcomeOf(GameObject* go) {
  Outcome o{go->transform()->parent(), go->transform()->GetSiblingIndex(), go->activeSelf(),
            go->activeInHierarchy(), go->scene(), {}, go->transform()->position()};
  for (GameObject* root : SceneManager::GetActiveScene()->roots()) o.roots.push_back(root->name());
  return o;
}

TEST_P(CreateUnderTest, EndsAsTheStepsItStandsFor) {
  const MadeUnder& c = GetParam();
  // Called once, so that both objects are made under the very same parent.
  Transform* parent = c.parent();
  GameObject::Create("after");  // a root already there
  GameObject* stepwise = GameObject::Create("made");
  stepwise->SetActive(c.active);
  stepwise->transform()->SetParent(parent, false);
  const Outcome expected = OutcomeOf(stepwise);
  // The first object must be gone before the second is made, and at once rather than at the end of
  // the frame. Under a parent with one older child both then get sibling index 1; otherwise the
  // second would get 2.
  DestroyImmediate(stepwise);
  GameObject* made = GameObject::Create("made", parent, c.active);
  EXPECT_EQ(OutcomeOf(made), expected);
  // An identity local pose means the object takes its parent's place: under the parent at (1, 2,
  // 3) its world position is (1, 2, 3), which the outcome compares.
  EXPECT_EQ(made->transform()->localPosition(), Vector3(0, 0, 0));
}

// The parent is moved off the origin so that local and world positions differ; at the origin,
// keeping the wrong one of the two would go unnoticed. The older child makes the sibling index
// differ from 0.
Transform* MovedParent(bool active) {
  GameObject* p = GameObject::Create("parent");
  p->transform()->setPosition({1, 2, 3});
  GameObject::Create("older", p->transform(), true);  // a child already there
  p->SetActive(active);
  return p->transform();
}

const MadeUnder kMadeUnder[] = {
    {"ActiveUnderAnActiveParent", [] { return MovedParent(true); }, true},
    {"InactiveUnderAnActiveParent", [] { return MovedParent(true); }, false},
    {"ActiveUnderAnInactiveParent", [] { return MovedParent(false); }, true},
    {"ActiveAtTheRoot", []() -> Transform* { return nullptr; }, true},
    {"InactiveAtTheRoot", []() -> Transform* { return nullptr; }, false},
    {"UnderAPersistentParent",
     [] {
       Transform* p = MovedParent(true);
       // Marked persistent before the object under test is made, so the object joins a parent that
       // is persistent already.
       DontDestroyOnLoad(p->gameObject());
       return p;
     },
     true},
};

// GoogleTest accepts letters, digits and underscores in these names, which is why this table's
// names have no spaces, unlike those given to SCOPED_TRACE elsewhere.
INSTANTIATE_TEST_SUITE_P(Parents, CreateUnderTest, ::testing::ValuesIn(kMadeUnder),
                         [](const ::testing::TestParamInfo<MadeUnder>& i) { return i.param.name; });

// A behaviour type known to the registry only as the base of a registered one, and one never
// registered at all.
class BaseOnlyBehaviour : public Behaviour {};
class OnBaseOnlyBehaviour : public BaseOnlyBehaviour {
 public:
  // Naming the base here is what makes BaseOnlyBehaviour known to the registry; it has no
  // ENGINE_TYPE of its own.
  static void describe(TypeBuilder<OnBaseOnlyBehaviour>& t) { t.base<BaseOnlyBehaviour>(); }
};
ENGINE_TYPE(OnBaseOnlyBehaviour);
class UnregisteredBehaviour : public Behaviour {};

TEST_F(GameObjectTest, BehavioursAreToldApartByTheirTypeInformation) {
  GameObject* go = GameObject::Create("kinds");
  // The initialisers add the components as the table is built, all to one object, so that object
  // has to exist first.
  struct Case {
    const char* name;
    Component* c;
    bool behaviour;
  } cases[] = {
      {"a registered behaviour", go->AddComponent<testtypes::TestHealth>(), true},
      {"a behaviour known only as a base", go->AddComponent<BaseOnlyBehaviour>(), true},
      {"one deriving from it", go->AddComponent<OnBaseOnlyBehaviour>(), true},
      {"an unregistered behaviour", go->AddComponent<UnregisteredBehaviour>(), true},
      {"a collider (a behaviour here)", go->AddComponent<BoxCollider>(), true},
      {"a mesh filter", go->AddComponent<MeshFilter>(), false},
      {"the transform", go->transform(), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(detail::IsKindOf<Behaviour>(c.c), c.behaviour);
    // The answer has to match dynamic_cast for all the types, registered or not. The written
    // column above guards against both being wrong in the same way.
    EXPECT_EQ(detail::IsKindOf<Behaviour>(c.c), dynamic_cast<Behaviour*>(c.c) != nullptr);
  }
}

TEST_F(GameObjectTest, TheComponentsVersionMovesWithEveryComponentAddedOrRemoved) {
  struct Case {
    const char* name;
    std::function<void(GameObject*)> change;
    bool moves;
  } cases[] = {
      {"a component added", [](GameObject* go) { go->AddComponent<BoxCollider>(); }, true},
      {"a component added by name", [](GameObject* go) { go->AddComponent("MeshFilter"); }, true},
      {"a component destroyed at once",
       [](GameObject* go) { DestroyImmediate(go->GetComponent<testtypes::TestHealth>()); }, true},
      {"a component destroyed at the end of the frame",
       [](GameObject* go) {
         Destroy(go->GetComponent<testtypes::TestHealth>());
         // Destroy alone just marks the component. This carries out the pending removals without
         // stepping a frame, so the version can be read after the component has left the list.
         World::Get().ProcessDestroys();
       },
       true},
      {"the layer changed", [](GameObject* go) { go->setLayer(4); }, false},
      {"the object deactivated", [](GameObject* go) { go->SetActive(false); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* go = GameObject::Create("versioned");
    go->AddComponent<testtypes::TestHealth>();
    // Read after the health component is added, so that the set-up does not count as the change.
    const uint64_t before = go->componentsVersion();
    c.change(go);
    EXPECT_EQ(go->componentsVersion() != before, c.moves);
  }
}

// A kept look-up answers as GetComponent does after every change of the object's components.
TEST_F(GameObjectTest, AKeptComponentFollowsTheObjectsComponents) {
  using testtypes::TestHealth;
  struct Case {
    const char* name;
    // With 0 the first look-up finds nothing, and that empty answer must not be kept once a
    // component is added.
    int before;  // healths on the object before the change
    std::function<void(GameObject*)> change;
  } cases[] = {
      {"one added to none", 0, [](GameObject* go) { go->AddComponent<TestHealth>(); }},
      {"another added behind it", 1, [](GameObject* go) { go->AddComponent<TestHealth>(); }},
      {"the found one marked for destruction", 1,
       [](GameObject* go) { Destroy(go->GetComponent<TestHealth>()); }},
      {"the first of two marked", 2, [](GameObject* go) { Destroy(go->GetComponent<TestHealth>()); }},
      {"the found one removed at once", 1,
       [](GameObject* go) { DestroyImmediate(go->GetComponent<TestHealth>()); }},
      {"another kind of component added and removed", 1,
       [](GameObject* go) { DestroyImmediate(go->AddComponent<BoxCollider>()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* go = GameObject::Create("kept");
    for (int i = 0; i < c.before; ++i) go->AddComponent<TestHealth>();
    KeptComponent<TestHealth> kept;
    // The first Get fills the kept answer before the change; without it, the second would be a
    // fresh look-up and prove nothing.
    EXPECT_EQ(kept.Get(*go), go->GetComponent<TestHealth>());
    c.change(go);
    // Compared with GetComponent rather than a fixed pointer, since the right answer depends on
    // the case. In the marked cases the removal has not been carried out yet, so the kept look-up
    // has to take notice of the mark itself.
    EXPECT_EQ(kept.Get(*go), go->GetComponent<TestHealth>());
  }
}

TEST_F(GameObjectTest, ATemplatesObjectIsRefusedAsTheParent) {
  auto kept = Template::FromText(
      "parent.tmpl.json", R"({"format": "template/1", "root": {"name": "T"}})");
  // Ends the test if the text did not load, as the template is dereferenced from here on. The
  // variable also holds on to the template while its root is in use.
  ASSERT_NE(kept, nullptr);
  // The refusal concerns the parent, not the object: an error is logged, and the object is still
  // made, active and with no parent, while the template's root gains no child.
  GameObject* made = GameObject::Create("made", kept->root()->transform(), true);
  EXPECT_TRUE(LogContains("across a template and a scene", LogLevel::Error));
  EXPECT_EQ(made->transform()->parent(), nullptr);
  EXPECT_TRUE(made->activeInHierarchy());
  EXPECT_EQ(kept->root()->transform()->childCount(), 0);
}

}  // namespace
}  // namespace engine
