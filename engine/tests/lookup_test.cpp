// The world's look-up indexes (components by type, objects by tag) across the changes of a
// scene, and GetComponent's order.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/registry/type_builder.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/template_asset.h"
#include "engine/tests/test_types.h"
#include "tests/support/engine_fixture.h"

namespace engine {
namespace {

class LookBase : public Behaviour {};
ENGINE_TYPE_PLAIN(LookBase);
class LookDerived : public LookBase {
 public:
  static void describe(TypeBuilder<LookDerived>& t) { t.base<LookBase>(); }
};
ENGINE_TYPE(LookDerived);
// Registered without naming its base: only a cast shows that it is a LookBase.
class LookLoose : public LookBase {};
ENGINE_TYPE_PLAIN(LookLoose);
class LookOther : public Behaviour {};
ENGINE_TYPE_PLAIN(LookOther);

using Names = std::vector<std::string>;

template <class T>
Names NamesOf(const std::vector<T*>& found) {
  Names out;
  for (T* c : found) out.push_back(c->gameObject()->name());
  return out;
}
Names NamesOf(const std::vector<GameObject*>& found) {
  Names out;
  for (GameObject* go : found) out.push_back(go->name());
  return out;
}

// A (root, LookBase, tag Player) with child B (LookDerived, tag Player), then roots C (LookOther)
// and U (LookLoose).
struct LookScene {
  GameObject* a = nullptr;
  GameObject* b = nullptr;
  GameObject* c = nullptr;
  GameObject* u = nullptr;
};

class IndexTest;

struct IndexCase {
  const char* name;
  std::function<void(LookScene&, IndexTest&)> change;
  Names ofBase;          // FindObjectsOfType<LookBase>()
  Names ofBaseInactive;  // FindObjectsOfType<LookBase>(true)
  Names ofDerived;       // FindObjectsOfType<LookDerived>()
  Names tagged;          // FindGameObjectsWithTag("Player")
};

void PrintTo(const IndexCase& c, std::ostream* os) {
  *os << c.name;
}

class IndexTest : public coverline::testing::EngineTest,
                  public ::testing::WithParamInterface<IndexCase> {
 protected:
  void Build() {
    s.a = GameObject::Create("A");
    s.a->AddComponent<LookBase>();
    s.a->setTag("Player");
    s.b = GameObject::Create("B");
    s.b->transform()->SetParent(s.a->transform(), false);
    s.b->AddComponent<LookDerived>();
    s.b->setTag("Player");
    s.c = GameObject::Create("C");
    s.c->AddComponent<LookOther>();
    s.u = GameObject::Create("U");
    s.u->AddComponent<LookLoose>();
    Step();
  }

 public:
  void Frame() { Step(); }  // for the cases
  LookScene s;
};

TEST_P(IndexTest, AnswersFollowTheScene) {
  const IndexCase& c = GetParam();
  Build();
  c.change(s, *this);
  EXPECT_EQ(NamesOf(FindObjectsOfType<LookBase>()), c.ofBase);
  EXPECT_EQ(NamesOf(FindObjectsOfType<LookBase>(true)), c.ofBaseInactive);
  EXPECT_EQ(NamesOf(FindObjectsOfType<LookDerived>()), c.ofDerived);
  EXPECT_EQ(NamesOf(GameObject::FindGameObjectsWithTag("Player")), c.tagged);
  // The single forms answer the first of the lists.
  LookBase* first = FindObjectOfType<LookBase>();
  EXPECT_EQ(first ? first->gameObject()->name() : "", c.ofBase.empty() ? "" : c.ofBase.front());
  GameObject* firstTagged = GameObject::FindWithTag("Player");
  EXPECT_EQ(firstTagged ? firstTagged->name() : "", c.tagged.empty() ? "" : c.tagged.front());
}

const IndexCase kIndexCases[] = {
    {"AsBuilt", [](LookScene&, IndexTest&) {}, {"A", "B", "U"}, {"A", "B", "U"}, {"B"}, {"A", "B"}},
    {"ComponentAddedLaterComesLast",
     [](LookScene& s, IndexTest&) { s.c->AddComponent<LookDerived>(); },
     {"A", "B", "U", "C"},
     {"A", "B", "U", "C"},
     {"B", "C"},
     {"A", "B"}},
    {"ComponentMarkedForDestruction",
     [](LookScene& s, IndexTest&) { Destroy(s.b->GetComponent<LookDerived>()); },
     {"A", "U"},
     {"A", "U"},
     {},
     {"A", "B"}},
    {"ComponentDestroyedAtTheEndOfTheFrame",
     [](LookScene& s, IndexTest& t) {
       Destroy(s.b->GetComponent<LookDerived>());
       t.Frame();
     },
     {"A", "U"},
     {"A", "U"},
     {},
     {"A", "B"}},
    {"ParentDeactivated",
     [](LookScene& s, IndexTest&) { s.a->SetActive(false); },
     {"U"},
     {"A", "B", "U"},
     {},
     {}},
    {"ParentReactivated",
     [](LookScene& s, IndexTest&) {
       s.a->SetActive(false);
       s.a->SetActive(true);
     },
     {"A", "B", "U"},
     {"A", "B", "U"},
     {"B"},
     {"A", "B"}},
    {"BehaviourDisabledIsStillFound",
     [](LookScene& s, IndexTest&) { s.b->GetComponent<LookDerived>()->setEnabled(false); },
     {"A", "B", "U"},
     {"A", "B", "U"},
     {"B"},
     {"A", "B"}},
    {"TreeDestroyed",
     [](LookScene& s, IndexTest& t) {
       Destroy(s.a);
       t.Frame();
     },
     {"U"},
     {"U"},
     {},
     {}},
    {"ChildDestroyedAtOnce",
     [](LookScene& s, IndexTest&) { DestroyImmediate(s.b); },
     {"A", "U"},
     {"A", "U"},
     {},
     {"A"}},
    {"Retagged",
     [](LookScene& s, IndexTest&) {
       s.b->setTag("Untagged");
       s.c->setTag("Player");
     },
     {"A", "B", "U"},
     {"A", "B", "U"},
     {"B"},
     {"A", "C"}},
    {"RetaggedBackKeepsCreationOrder",
     [](LookScene& s, IndexTest&) {
       s.a->setTag("Untagged");
       s.a->setTag("Player");
     },
     {"A", "B", "U"},
     {"A", "B", "U"},
     {"B"},
     {"A", "B"}},
    {"Instantiated",
     [](LookScene& s, IndexTest&) {
       Instantiate(s.a)->transform()->GetChild(0)->gameObject()->setName("B2");
     },
     {"A", "B", "U", "A(Clone)", "B2"},
     {"A", "B", "U", "A(Clone)", "B2"},
     {"B", "B2"},
     {"A", "B", "A(Clone)", "B2"}},
    {"SceneLoadKeepsOnlyPersistentObjects",
     [](LookScene& s, IndexTest&) {
       DontDestroyOnLoad(s.a);
       ASSERT_TRUE(SceneManager::LoadSceneNow("test_other")) << SceneManager::lastError();
     },
     {"A", "B"},
     {"A", "B"},
     {"B"},
     {"A", "B"}},
    {"TemplateObjectsAreNeverFound",
     [](LookScene&, IndexTest&) {
       static std::shared_ptr<Template> kept;
       kept = Template::FromText(
           "look.tmpl.json", R"({"format": "template/1", "root": {"name": "T", "tag": "Player",)"
                             R"( "components": [{"type": "LookDerived"}]}})");
       ASSERT_NE(kept, nullptr);
     },
     {"A", "B", "U"},
     {"A", "B", "U"},
     {"B"},
     {"A", "B"}},
};

INSTANTIATE_TEST_SUITE_P(Changes, IndexTest, ::testing::ValuesIn(kIndexCases),
                         [](const ::testing::TestParamInfo<IndexCase>& i) { return i.param.name; });

class LookupTest : public coverline::testing::EngineTest {};

TEST_F(LookupTest, AStagedSceneIsFoundOnlyOnceActivated) {
  using testtypes::TestHealth;
  ASSERT_TRUE(SceneManager::LoadSceneNow("test_basic")) << SceneManager::lastError();
  // File order: the template instance (Alpha, Head) comes before Keeper.
  EXPECT_EQ(NamesOf(FindObjectsOfType<TestHealth>()), (Names{"Alpha", "Head", "Keeper"}));
  EXPECT_EQ(NamesOf(GameObject::FindGameObjectsWithTag("metal")), (Names{"Wall"}));
  auto op = SceneManager::LoadSceneAsync("test_other");
  op->setAllowSceneActivation(false);
  Step(10);
  ASSERT_FALSE(op->isDone());
  EXPECT_EQ(NamesOf(FindObjectsOfType<TestHealth>(true)), (Names{"Alpha", "Head", "Keeper"}))
      << "objects of a scene still loading are not found";
  op->setAllowSceneActivation(true);
  Step();
  ASSERT_TRUE(op->isDone());
  EXPECT_EQ(NamesOf(FindObjectsOfType<TestHealth>()),
            (Names{"Keeper", "A", "B", "C", "D", "E", "F", "G", "H"}));
  EXPECT_TRUE(GameObject::FindGameObjectsWithTag("metal").empty());
}

TEST_F(LookupTest, ManyRemovalsLeaveTheRestInOrder) {
  // Enough removals, at once and at the end of a frame, to compact the indexes.
  std::vector<GameObject*> made;
  Names kept;
  for (int i = 0; i < 60; ++i) {
    GameObject* go = GameObject::Create("N" + std::to_string(i));
    if (i % 2)
      go->AddComponent<LookBase>();
    else
      go->AddComponent<LookDerived>();
    go->setTag("Respawn");
    made.push_back(go);
  }
  for (int i = 0; i < 60; ++i) {
    if (i % 5 == 0)
      kept.push_back(made[static_cast<size_t>(i)]->name());
    else if (i % 2)
      DestroyImmediate(made[static_cast<size_t>(i)]);
    else
      Destroy(made[static_cast<size_t>(i)]);
  }
  Step();
  EXPECT_EQ(NamesOf(FindObjectsOfType<LookBase>()), kept);
  EXPECT_EQ(NamesOf(GameObject::FindGameObjectsWithTag("Respawn")), kept);
  GameObject::Create("Late")->AddComponent<LookBase>()->gameObject()->setTag("Respawn");
  kept.push_back("Late");
  EXPECT_EQ(NamesOf(FindObjectsOfType<LookBase>()), kept);
  EXPECT_EQ(NamesOf(GameObject::FindGameObjectsWithTag("Respawn")), kept);
}

TEST_F(LookupTest, GetComponentAnswersTheFirstInComponentOrder) {
  GameObject* go = GameObject::Create("X");
  auto* derived = go->AddComponent<LookDerived>();
  auto* base = go->AddComponent<LookBase>();
  auto* loose = go->AddComponent<LookLoose>();
  EXPECT_EQ(go->GetComponent<LookBase>(), derived) << "a derived component before the exact one";
  EXPECT_EQ(go->GetComponent<LookDerived>(), derived);
  EXPECT_EQ(go->GetComponent<LookLoose>(), loose);
  EXPECT_EQ(go->GetComponents<LookBase>(), (std::vector<LookBase*>{derived, base, loose}));
  EXPECT_EQ(go->GetComponent<Transform>(), go->transform());
  EXPECT_EQ(go->GetComponent<Behaviour>(), derived);
  Destroy(derived);
  EXPECT_EQ(go->GetComponent<LookBase>(), base) << "a component marked for destruction is skipped";
  EXPECT_EQ(go->GetComponent<LookDerived>(), nullptr);
  EXPECT_EQ(go->GetComponent<LookOther>(), nullptr);
}

}  // namespace
}  // namespace engine
