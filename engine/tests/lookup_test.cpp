// The world's look-up indexes (components by type, objects by tag, objects by name for Find)
// across the changes of a scene, GetComponent's order and the order of a scene's roots.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/registry/type_builder.h"
#include "engine/resources/resources.h"
#include "engine/scene/scene.h"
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
  // Tells the registry of the base, which LookLoose below does not do.
  static void describe(TypeBuilder<LookDerived>& t) { t.base<LookBase>(); }
};
ENGINE_TYPE(LookDerived);
// Registered without naming its base: only a cast shows that it is a LookBase.
class LookLoose : public LookBase {};
ENGINE_TYPE_PLAIN(LookLoose);
class LookOther : public Behaviour {};
ENGINE_TYPE_PLAIN(LookOther);

// Many component types of their own, more than the index remembers by the address of their
// type: some of them share a place there.
template <int N>
class LookMany : public Behaviour {};
constexpr int kManyTypes = 100;
// Adds one registry entry per N through a comma fold, under the names LookMany0 to LookMany99 that
// the scene text further down uses. It returns a value only so that an initializer can call it.
template <int... N>
bool RegisterMany(std::integer_sequence<int, N...>) {
  (Registry::instance().add<LookMany<N>>(("LookMany" + std::to_string(N)).c_str(),
                                         [](TypeBuilder<LookMany<N>>&) {}),
   ...);
  return true;
}
// The initializer does the registering; the value itself is not read, hence the attribute.
[[maybe_unused]] const bool kManyRegistered =
    RegisterMany(std::make_integer_sequence<int, kManyTypes>{});

using Names = std::vector<std::string>;

// Keeps the order and any duplicates of the list, so comparing names also checks the order of the
// answer.
template <class T>
Names NamesOf(const std::vector<T*>& found) {
  Names out;
  for (T* c : found) out.push_back(c->gameObject()->name());
  return out;
}
// This overload is chosen for lists of objects, which are named directly instead of through an
// owner.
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

// Declared early because IndexCase takes an IndexTest in its function while IndexTest needs
// IndexCase as its parameter type.
class IndexTest;

// One row of the table: an edit to the built scene and the four answers expected after it, each in
// the exact order the look-up must give.
struct IndexCase {
  const char* name;
  std::function<void(LookScene&, IndexTest&)> change;
  Names ofBase;          // FindObjectsOfType<LookBase>()
  Names ofBaseInactive;  // FindObjectsOfType<LookBase>(true)
  Names ofDerived;       // FindObjectsOfType<LookDerived>()
  Names tagged;          // FindGameObjectsWithTag("Player")
};

// GoogleTest calls this to show a parameter in its messages; without it the struct would be
// printed as raw bytes.
void PrintTo(const IndexCase& c, std::ostream* os) {
  *os << c.name;
}

class IndexTest : public coverline::testing::EngineTest,
                  public ::testing::WithParamInterface<IndexCase> {
 protected:
  // Creates the objects in the order A, B, C, U, which the expected lists rely on, and runs a
  // frame so that the edit meets a scene that has already been stepped.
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
  // The case functions are lambdas outside the class, so they need a public way to run a frame.
  void Frame() { Step(); }  // for the cases
  // The pointers are not cleared when a case destroys their objects, so after the change the test
  // takes names from the look-ups and not from here.
  LookScene s;
};

TEST_P(IndexTest, AnswersFollowTheScene) {
  const IndexCase& c = GetParam();
  Build();
  // An ASSERT that fails inside a case leaves only its lambda; the comparisons below still run.
  c.change(s, *this);
  EXPECT_EQ(NamesOf(FindObjectsOfType<LookBase>()), c.ofBase);
  EXPECT_EQ(NamesOf(FindObjectsOfType<LookBase>(true)), c.ofBaseInactive);
  EXPECT_EQ(NamesOf(FindObjectsOfType<LookDerived>()), c.ofDerived);
  EXPECT_EQ(NamesOf(GameObject::FindGameObjectsWithTag("Player")), c.tagged);
  // The single forms answer the first of the lists.
  LookBase* first = FindObjectOfType<LookBase>();
  // An empty list must go with a null single answer, as both sides then become "". In
  // ParentDeactivated the first LookBase must be on U, while no tagged object may be found.
  EXPECT_EQ(first ? first->gameObject()->name() : "", c.ofBase.empty() ? "" : c.ofBase.front());
  GameObject* firstTagged = GameObject::FindWithTag("Player");
  EXPECT_EQ(firstTagged ? firstTagged->name() : "", c.tagged.empty() ? "" : c.tagged.front());
}

// Each row lists ofBase, ofBaseInactive, ofDerived and tagged in that order. In AsBuilt, LookBase
// finds U as well, although the registry was not told of that base, and leaves out C, whose
// LookOther is unrelated. A component added to C later comes after U's, because the order follows
// when components were added and not where their objects stand.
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
       // The case before this one reads the lists right after Destroy, and the component is
       // already missing there. Here a frame also passes, and the answers must stay the same. Only
       // the component goes: B keeps its tag and stays in the last list.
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
       // A and B leave the active answers and return to their old places; an index that appended
       // them again would put U first.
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
       // Destroying A takes its child B along, so U's component is the only LookBase left and the
       // tag has no holder.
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
       // B leaves the tag's list and C joins it, while the component lists do not change.
       s.b->setTag("Untagged");
       s.c->setTag("Player");
     },
     {"A", "B", "U"},
     {"A", "B", "U"},
     {"B"},
     {"A", "C"}},
    {"RetaggedBackKeepsCreationOrder",
     [](LookScene& s, IndexTest&) {
       // A list that simply appended on setTag would answer B, A here.
       s.a->setTag("Untagged");
       s.a->setTag("Player");
     },
     {"A", "B", "U"},
     {"A", "B", "U"},
     {"B"},
     {"A", "B"}},
    {"Instantiated",
     [](LookScene& s, IndexTest&) {
       // The copy of A brings a copy of B with it. That child is renamed so the lists can tell it
       // from the original; both copies come after everything made earlier.
       Instantiate(s.a)->transform()->GetChild(0)->gameObject()->setName("B2");
     },
     {"A", "B", "U", "A(Clone)", "B2"},
     {"A", "B", "U", "A(Clone)", "B2"},
     {"B", "B2"},
     {"A", "B", "A(Clone)", "B2"}},
    {"SceneLoadKeepsOnlyPersistentObjects",
     [](LookScene& s, IndexTest&) {
       // This has to come before the load, which frees what is not marked. Marking A is enough to
       // keep its child B too, while C and U go.
       DontDestroyOnLoad(s.a);
       ASSERT_TRUE(SceneManager::LoadSceneNow("test_other")) << SceneManager::lastError();
     },
     {"A", "B"},
     {"A", "B"},
     {"B"},
     {"A", "B"}},
    {"TemplateObjectsAreNeverFound",
     [](LookScene&, IndexTest&) {
       // Static, so the template is still held when the test does its look-ups after this lambda
       // has returned.
       static std::shared_ptr<Template> kept;
       // The root has both the tag and a LookDerived, so a template object that got into an index
       // would show up as an extra T in all four lists.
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

// The case names become part of the test names, so they must be unique and free of spaces and
// punctuation.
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
  // Set before any frame runs, so the load can't activate the scene on its own during the ten
  // steps below.
  op->setAllowSceneActivation(false);
  Step(10);
  ASSERT_FALSE(op->isDone());
  // Asks for inactive objects too, so the staged ones can't be missing merely because they count
  // as inactive.
  EXPECT_EQ(NamesOf(FindObjectsOfType<TestHealth>(true)), (Names{"Alpha", "Head", "Keeper"}))
      << "objects of a scene still loading are not found";
  op->setAllowSceneActivation(true);
  Step();
  ASSERT_TRUE(op->isDone());
  // Alpha and Head went with the old scene, and so did Wall, the one object tagged "metal".
  EXPECT_EQ(NamesOf(FindObjectsOfType<TestHealth>()),
            (Names{"Keeper", "A", "B", "C", "D", "E", "F", "G", "H"}));
  EXPECT_TRUE(GameObject::FindGameObjectsWithTag("metal").empty());
}

TEST_F(LookupTest, ManyRemovalsLeaveTheRestInOrder) {
  // Enough removals, at once and at the end of a frame, to compact the indexes.
  std::vector<GameObject*> made;
  Names kept;
  // Even objects get the derived type and odd ones the base, so a search for LookBase has to merge
  // both kinds in creation order.
  for (int i = 0; i < 60; ++i) {
    GameObject* go = GameObject::Create("N" + std::to_string(i));
    if (i % 2)
      go->AddComponent<LookBase>();
    else
      go->AddComponent<LookDerived>();
    go->setTag("Respawn");
    made.push_back(go);
  }
  // Of the 60 objects, the 12 with a multiple of 5 stay (N0, N5, up to N55). Of the others, 24 odd
  // ones are freed at once and 24 even ones are left for the end of the frame.
  for (int i = 0; i < 60; ++i) {
    if (i % 5 == 0)
      kept.push_back(made[static_cast<size_t>(i)]->name());
    else if (i % 2)
      DestroyImmediate(made[static_cast<size_t>(i)]);
    else
      Destroy(made[static_cast<size_t>(i)]);
  }
  // Ends the frame, so the objects given to Destroy are really freed before the lists are
  // compared.
  Step();
  EXPECT_EQ(NamesOf(FindObjectsOfType<LookBase>()), kept);
  EXPECT_EQ(NamesOf(GameObject::FindGameObjectsWithTag("Respawn")), kept);
  // An object added after the removals must still land at the end, behind N55.
  GameObject::Create("Late")->AddComponent<LookBase>()->gameObject()->setTag("Respawn");
  kept.push_back("Late");
  EXPECT_EQ(NamesOf(FindObjectsOfType<LookBase>()), kept);
  EXPECT_EQ(NamesOf(GameObject::FindGameObjectsWithTag("Respawn")), kept);
}

// GameObject::Find by name: the name index must answer what a walk of the loaded scenes'
// active objects would, whether the name was first asked for before the change (kept up to
// date) or only after it (gathered then). Each case makes its objects and answers the object
// Find("X") must give (null for none).
class FindTest;

struct FindCase {
  const char* name;
  std::function<GameObject*(FindTest&)> change;
};

void PrintTo(const FindCase& c, std::ostream* os) {
  *os << c.name;
}

// The object starts as a root and is then moved, so it passes through the list of roots before it
// becomes a child.
GameObject* Child(const char* name, GameObject* parent) {
  GameObject* go = GameObject::Create(name);
  go->transform()->SetParent(parent->transform(), false);
  return go;
}

// The parameter pairs a case with whether "X" is looked up before the change.
class FindTest : public LookupTest,
                 public ::testing::WithParamInterface<std::tuple<FindCase, bool>> {
 public:
  void Frame() { Step(); }
};

TEST_P(FindTest, AnswersWhatAWalkFinds) {
  const auto& [c, askedBefore] = GetParam();
  // No X exists yet, so the answer is null. Asking makes the index remember the name, and the
  // change then has to update that empty entry.
  if (askedBefore) EXPECT_EQ(GameObject::Find("X"), nullptr);
  GameObject* expected = c.change(*this);
  GameObject* found = GameObject::Find("X");
  EXPECT_EQ(found, expected) << (found ? found->transform()->path() : std::string("null"));
  // Asked again, the answer stays.
  EXPECT_EQ(GameObject::Find("X"), expected);
}

// Each function builds its own objects in the fixture's scene and returns the pointer that
// Find("X") must give.
const FindCase kFindCases[] = {
    {"None",
     [](FindTest&) -> GameObject* {
       GameObject::Create("Y");
       return nullptr;
     }},
    {"Created", [](FindTest&) { return GameObject::Create("X"); }},
    {"CreatedAsAChild", [](FindTest&) { return Child("X", GameObject::Create("P")); }},
    {"RenamedToTheName",
     [](FindTest&) {
       GameObject* go = GameObject::Create("Y");
       go->setName("X");
       return go;
     }},
    {"RenamedAway",
     [](FindTest&) -> GameObject* {
       GameObject* go = GameObject::Create("X");
       // Looking up X here makes the name known in both variants, so the rename has to take the
       // object out of an entry that already holds it.
       EXPECT_EQ(GameObject::Find("X"), go);
       go->setName("Z");
       EXPECT_EQ(GameObject::Find("Z"), go);
       return nullptr;
     }},
    {"RenamedAwayAndBack",
     [](FindTest&) {
       GameObject* go = GameObject::Create("X");
       go->setName("Z");
       go->setName("X");
       return go;
     }},
    {"MarkedForDestructionIsStillFound",
     [](FindTest&) {
       // Unlike a component, which type look-ups skip as soon as it is marked, an object can be
       // found by name until the frame ends.
       GameObject* go = GameObject::Create("X");
       Destroy(go);
       return go;
     }},
    {"DestroyedAtTheEndOfTheFrame",
     [](FindTest& t) -> GameObject* {
       Destroy(GameObject::Create("X"));
       t.Frame();
       return nullptr;
     }},
    {"DestroyedAtOnce",
     [](FindTest&) -> GameObject* {
       DestroyImmediate(GameObject::Create("X"));
       return nullptr;
     }},
    {"ParentDestroyed",
     [](FindTest& t) -> GameObject* {
       GameObject* p = GameObject::Create("P");
       // X is never passed to Destroy itself; it goes only because its parent does.
       Child("X", p);
       Destroy(p);
       t.Frame();
       return nullptr;
     }},
    {"Inactive",
     [](FindTest&) -> GameObject* {
       GameObject::Create("X")->SetActive(false);
       return nullptr;
     }},
    {"Reactivated",
     [](FindTest&) {
       GameObject* go = GameObject::Create("X");
       go->SetActive(false);
       go->SetActive(true);
       return go;
     }},
    {"UnderAnInactiveParent",
     [](FindTest&) -> GameObject* {
       GameObject* p = GameObject::Create("P");
       // X's own active flag stays on. It is hidden by P alone, so the answer depends on the whole
       // chain of parents.
       Child("X", p);
       p->SetActive(false);
       return nullptr;
     }},
    {"ReparentedUnderAnInactiveParent",
     [](FindTest&) -> GameObject* {
       GameObject* p = GameObject::Create("P");
       p->SetActive(false);
       // No SetActive call touches X, so the move by itself must be enough to hide it.
       GameObject::Create("X")->transform()->SetParent(p->transform(), false);
       return nullptr;
     }},
    {"ReparentedOutOfAnInactiveParent",
     [](FindTest&) {
       GameObject* p = GameObject::Create("P");
       p->SetActive(false);
       GameObject* go = Child("X", p);
       // With no parent X is a root again and no longer under the inactive P, so it can be found.
       go->transform()->SetParent(nullptr, false);
       return go;
     }},
    {"TwoOfTheNameFirstInHierarchyOrder",
     [](FindTest&) {
       // The walk goes P, then P's child X, then the root X, so a parent made first puts its later
       // child ahead of the older root.
       GameObject* p = GameObject::Create("P");
       GameObject::Create("X");  // a root after P
       return Child("X", p);     // made last, but first in hierarchy order
     }},
    {"TwoOfTheNameOneInactive",
     [](FindTest&) {
       GameObject* p = GameObject::Create("P");
       GameObject* root = GameObject::Create("X");
       // The child would win by hierarchy order, but it is inactive, so the root X answers.
       Child("X", p)->SetActive(false);
       return root;
     }},
    {"TwoOfTheNameOneRenamed",
     [](FindTest&) {
       GameObject* p = GameObject::Create("P");
       GameObject* root = GameObject::Create("X");
       // The child is first in order until its rename; after that the root is the only X.
       Child("X", p)->setName("W");
       return root;
     }},
    {"ManyOfTheNameAllButOneFreed",
     [](FindTest& t) {
       std::vector<GameObject*> made;
       for (int i = 0; i < 6; ++i) made.push_back(GameObject::Create("X"));
       // Makes the index answer made[0], which is freed on the next line, so an answer kept from
       // here would point to a dead object.
       EXPECT_EQ(GameObject::Find("X"), made[0]);
       DestroyImmediate(made[0]);
       // Entries 0 and 2 are freed at once, 4 and 5 at the end of the frame, and 1 is renamed.
       // Only made[3] is left under the name.
       Destroy(made[4]);
       DestroyImmediate(made[2]);
       made[1]->setName("Z");
       Destroy(made[5]);
       t.Frame();
       return made[3];
     }},
    {"CopiesOfATemplateAreFoundTheTemplateIsNot",
     [](FindTest&) -> GameObject* {
       static std::shared_ptr<Template> kept;
       kept = Template::FromText(
           "find.tmpl.json", R"({"format": "template/1", "root": {"name": "T", "children": [)"
                             R"({"name": "X"}]}})");
       EXPECT_NE(kept, nullptr);
       // The ASSERT macros return without a value and can't be used in a function that returns a
       // pointer, so the null case is left by hand.
       if (!kept) return nullptr;
       EXPECT_EQ(GameObject::Find("X"), nullptr) << "a template's objects are never found";
       // The copy's child is an ordinary object of the scene, so Find must now give it.
       return Instantiate(kept->root())->transform()->GetChild(0)->gameObject();
     }},
    {"CopyOfAnObjectComesAfterIt",
     [](FindTest&) {
       GameObject* p = GameObject::Create("P");
       GameObject* original = Child("X", p);
       // The copy also has an X, but its root comes after P, so the original is met first.
       Instantiate(p);
       return original;
     }},
    {"SceneLoadFreesTheOldScene",
     [](FindTest&) -> GameObject* {
       GameObject::Create("X");
       EXPECT_TRUE(SceneManager::LoadSceneNow("test_other")) << SceneManager::lastError();
       return nullptr;
     }},
    {"SceneLoadKeepsThePersistentObject",
     [](FindTest&) {
       GameObject* go = GameObject::Create("X");
       // Has to precede the load, or X would be freed with the old scene as in the case above.
       DontDestroyOnLoad(go);
       EXPECT_TRUE(SceneManager::LoadSceneNow("test_other")) << SceneManager::lastError();
       return go;
     }},
    {"ObjectOfALoadedScene",
     [](FindTest& t) -> GameObject* {
       auto op = SceneManager::LoadSceneAsync("test_other");
       op->setAllowSceneActivation(false);
       // Gives the load ten frames to go as far as it can while activation is held back.
       for (int i = 0; i < 10; ++i) t.Frame();
       EXPECT_FALSE(op->isDone());
       // Renames an object while another scene is staged; the name must be found in the current
       // scene all the same.
       GameObject::Create("P")->setName("X");
       EXPECT_NE(GameObject::Find("X"), nullptr);
       EXPECT_EQ(GameObject::Find("H"), nullptr) << "an object of a scene still loading";
       op->setAllowSceneActivation(true);
       t.Frame();
       EXPECT_TRUE(op->isDone());
       // Activation makes H available, and the scene check shows that it is the one from the newly
       // active scene.
       GameObject* h = GameObject::Find("H");
       EXPECT_TRUE(h && h->scene() == SceneManager::GetActiveScene());
       return nullptr;  // X went with the old scene
     }},
};

// Combine runs every case twice, for example as Created_AskedBefore and Created_AskedAfter.
INSTANTIATE_TEST_SUITE_P(
    Changes, FindTest, ::testing::Combine(::testing::ValuesIn(kFindCases), ::testing::Bool()),
    [](const ::testing::TestParamInfo<std::tuple<FindCase, bool>>& i) {
      return std::string(std::get<0>(i.param).name) +
             (std::get<1>(i.param) ? "_AskedBefore" : "_AskedAfter");
    });

TEST_F(LookupTest, FindByPathAndByANameWithASlash) {
  GameObject* p = GameObject::Create("P");
  GameObject* x = Child("X", p);
  // This name looks like a path, but there is no object "a" with a child "b", so only a match on
  // the full name can find it.
  GameObject* slashed = GameObject::Create("a/b");
  EXPECT_EQ(GameObject::Find("P/X"), x);
  EXPECT_EQ(GameObject::Find("/P/X"), x);
  // A leading slash ties the path to the roots, and X is a child of P.
  EXPECT_EQ(GameObject::Find("/X"), nullptr) << "not a root";
  EXPECT_EQ(GameObject::Find("a/b"), slashed);
  p->SetActive(false);
  EXPECT_EQ(GameObject::Find("P/X"), nullptr);
}

TEST_F(LookupTest, RootsKeepTheirOrderAsTheyGainAndLoseParents) {
  GameObject* a = GameObject::Create("A");
  GameObject* b = GameObject::Create("B");
  GameObject* c = GameObject::Create("C");
  GameObject* d = GameObject::Create("D");
  // Reads the roots again on each call, so every check sees the latest change.
  auto roots = [] { return NamesOf(SceneManager::GetActiveScene()->roots()); };
  b->transform()->SetParent(a->transform(), false);  // from the middle
  EXPECT_EQ(roots(), (Names{"A", "C", "D"}));
  d->transform()->SetParent(a->transform(), false);  // the last
  EXPECT_EQ(roots(), (Names{"A", "C"}));
  // B does not get its old place between A and C back; an object that loses its parent goes to the
  // end.
  b->transform()->SetParent(nullptr, false);
  EXPECT_EQ(roots(), (Names{"A", "C", "B"}));
  a->transform()->SetParent(c->transform(), false);  // the first
  EXPECT_EQ(roots(), (Names{"C", "B"}));
  // A root's sibling index counts among the roots: C is 0 and B is 1.
  EXPECT_EQ(b->transform()->GetSiblingIndex(), 1);
}

// For N = 7 the answer must be exactly M7a and M7b in that order, so a component of another type
// or a missing one fails the check.
template <int N>
void ExpectTheTwoOf() {
  EXPECT_EQ(NamesOf(FindObjectsOfType<LookMany<N>>()),
            (Names{"M" + std::to_string(N) + "a", "M" + std::to_string(N) + "b"}));
}

TEST_F(LookupTest, EachOfManyTypesIsFoundUnderItsOwnType) {
  // The fold makes one object of every type in round "a" before any in round "b". The type thus
  // changes with each component added, and types that share a place in the index keep displacing
  // each other.
  [&]<int... N>(std::integer_sequence<int, N...>) {
    for (const char* round : {"a", "b"})
      (GameObject::Create("M" + std::to_string(N) + round)->AddComponent<LookMany<N>>(), ...);
    (ExpectTheTwoOf<N>(), ...);
  }(std::make_integer_sequence<int, kManyTypes>{});
}

// A scene naming many component types, more than the builder remembers by their names' length
// and ends: each object gets a component of the very type its file names.
TEST_F(LookupTest, ASceneOfManyComponentTypesMakesEachTheTypeItNames) {
  std::string text = R"({"format": "scene/1", "objects": [)";
  for (int round = 0; round < 2; ++round)
    for (int n = 0; n < kManyTypes; ++n) {
      // Puts a comma before every object but the very first, where both round and n are 0.
      if (round || n) text += ", ";
      // For n = 7 in the first round this gives an object "M7a" whose one component has the type
      // "LookMany7".
      text += R"({"name": "M)" + std::to_string(n) + (round ? "b" : "a") +
              R"(", "components": [{"type": "LookMany)" + std::to_string(n) + R"("}]})";
    }
  auto file = dataDir() / "root" / "scenes" / "many_types.scene.json";
  // The folders must exist first, since opening a file for writing does not create them.
  std::filesystem::create_directories(file.parent_path());
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // the load reads it.
  std::ofstream(file) << text << "]}";
  Resources::AddRoot(dataDir() / "root");
  ASSERT_TRUE(SceneManager::LoadSceneNow("many_types")) << SceneManager::lastError();
  [&]<int... N>(std::integer_sequence<int, N...>) {
    (ExpectTheTwoOf<N>(), ...);
  }(std::make_integer_sequence<int, kManyTypes>{});
}

TEST_F(LookupTest, GetComponentAnswersTheFirstInComponentOrder) {
  GameObject* go = GameObject::Create("X");
  // The derived component is added first on purpose, so that an answer preferring the exact type
  // would differ from one that follows component order.
  auto* derived = go->AddComponent<LookDerived>();
  auto* base = go->AddComponent<LookBase>();
  auto* loose = go->AddComponent<LookLoose>();
  EXPECT_EQ(go->GetComponent<LookBase>(), derived) << "a derived component before the exact one";
  EXPECT_EQ(go->GetComponent<LookDerived>(), derived);
  EXPECT_EQ(go->GetComponent<LookLoose>(), loose);
  EXPECT_EQ(go->GetComponents<LookBase>(), (std::vector<LookBase*>{derived, base, loose}));
  EXPECT_EQ(go->GetComponent<Transform>(), go->transform());
  EXPECT_EQ(go->GetComponent<Behaviour>(), derived);
  // No frame is run after this: the mark alone must be enough to make GetComponent pass over the
  // component.
  Destroy(derived);
  EXPECT_EQ(go->GetComponent<LookBase>(), base) << "a component marked for destruction is skipped";
  EXPECT_EQ(go->GetComponent<LookDerived>(), nullptr);
  EXPECT_EQ(go->GetComponent<LookOther>(), nullptr);
}

}  // namespace
}  // namespace engine
