// A game object made at once under a parent, and what its layer change tells the systems that
// read layers off their components' objects (GameObject::LayerChanges).

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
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
    const uint64_t before = GameObject::LayerChanges();
    go->setLayer(c.layer);
    EXPECT_EQ(GameObject::LayerChanges() != before, c.counted);
    EXPECT_EQ(go->layer(), c.layer < 32 ? c.layer : 0);
  }
}

// Create(name, parent, active) ends as Create, SetActive(active) and SetParent(parent, false)
// do: the same place among the parent's children (or the scene's roots), the same activity and
// scene, the identity local pose.
struct MadeUnder {
  const char* name;
  std::function<Transform*()> parent;  // null: at the root
  bool active;
};

void PrintTo(const MadeUnder& c, std::ostream* os) {
  *os << c.name;
}

class CreateUnderTest : public GameObjectTest, public ::testing::WithParamInterface<MadeUnder> {};

struct Outcome {
  Transform* parent;
  int siblingIndex;
  bool activeSelf, activeInHierarchy;
  Scene* scene;
  std::vector<std::string> roots;
  Vector3 position;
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
  Transform* parent = c.parent();
  GameObject::Create("after");  // a root already there
  GameObject* stepwise = GameObject::Create("made");
  stepwise->SetActive(c.active);
  stepwise->transform()->SetParent(parent, false);
  const Outcome expected = OutcomeOf(stepwise);
  DestroyImmediate(stepwise);
  GameObject* made = GameObject::Create("made", parent, c.active);
  EXPECT_EQ(OutcomeOf(made), expected);
  EXPECT_EQ(made->transform()->localPosition(), Vector3(0, 0, 0));
}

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
       DontDestroyOnLoad(p->gameObject());
       return p;
     },
     true},
};

INSTANTIATE_TEST_SUITE_P(Parents, CreateUnderTest, ::testing::ValuesIn(kMadeUnder),
                         [](const ::testing::TestParamInfo<MadeUnder>& i) { return i.param.name; });

TEST_F(GameObjectTest, ATemplatesObjectIsRefusedAsTheParent) {
  auto kept = Template::FromText(
      "parent.tmpl.json", R"({"format": "template/1", "root": {"name": "T"}})");
  ASSERT_NE(kept, nullptr);
  GameObject* made = GameObject::Create("made", kept->root()->transform(), true);
  EXPECT_TRUE(LogContains("across a template and a scene", LogLevel::Error));
  EXPECT_EQ(made->transform()->parent(), nullptr);
  EXPECT_TRUE(made->activeInHierarchy());
  EXPECT_EQ(kept->root()->transform()->childCount(), 0);
}

}  // namespace
}  // namespace engine
