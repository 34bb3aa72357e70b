// Scenes: loading a document, template instances, asynchronous loads, persistence, bad files.

#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/platform/application.h"
#include "engine/registry/data_asset.h"
#include "engine/registry/load_context.h"
#include "engine/resources/resources.h"
#include "engine/scene/json_nesting.h"
#include "engine/scene/project.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/template_asset.h"
#include "engine/tests/test_types.h"
#include "tests/support/engine_fixture.h"

namespace engine {
namespace {

using namespace testtypes;

// Objects L1, L2, ... each holding the next in "children"; `leaf` adds keys to the deepest one.
std::string NestedObjects(size_t depth, const std::string& leaf = "") {
  // Two passes build the text: the first opens every object and leaves it open, the second closes
  // them from the inside out. Depth 2 gives {"name": "L1", "children": [{"name": "L2"}]}. The
  // depth must be at least 1, since 0 would leave a lone closing brace.
  std::string text;
  for (size_t i = 1; i <= depth; ++i) {
    text += R"({"name": "L)" + std::to_string(i) + "\"";
    if (i < depth) text += R"(, "children": [)";
  }
  // Added while the deepest object is still open and right after its name, so a leaf has to begin
  // with a comma.
  text += leaf;
  // Each "}]" closes a child and the list that holds it, depth - 1 times in all; the "}" in the
  // return closes L1.
  for (size_t i = 1; i < depth; ++i) text += "}]";
  return text + "}";
}
std::string NestedScene(size_t depth, const std::string& leaf = "") {
  // In the scene form the brackets nest 2 * depth + 1 deep: two for the document and its list, one
  // for each object, and one for each "children" list between them.
  return R"({"format": "scene/1", "objects": [)" + NestedObjects(depth, leaf) + "]}";
}
std::string NestedTemplate(size_t depth) {
  return R"({"format": "template/1", "root": )" + NestedObjects(depth) + "}";
}

// The same chain written flat: P0, P1, ... each naming the one before as "parent".
std::string ParentChainScene(size_t count, const std::string& leaf = "") {
  // Ids run one ahead of the names: P0 has id 1, P1 has id 2 and parent 1, P2 has id 3 and parent
  // 2. The brackets stay three deep whatever the count, so a long chain tests the depth of the
  // object tree apart from the depth of the JSON.
  std::string text = R"({"format": "scene/1", "objects": [)";
  for (size_t i = 0; i < count; ++i) {
    if (i) text += ", ";
    text += R"({"id": )" + std::to_string(i + 1) + R"(, "name": "P)" + std::to_string(i) + "\"";
    if (i) text += R"(, "parent": )" + std::to_string(i);
    // Only the last object, the deepest of the chain, gets the extra keys.
    if (i + 1 == count) text += leaf;
    text += "}";
  }
  return text + "]}";
}

class SceneTest : public coverline::testing::EngineTest {
 protected:
  // The log is static and so shared by the tests. It is cleared after the base set-up, so a test's
  // log starts empty whatever ran before it.
  void SetUp() override {
    EngineTest::SetUp();
    TestHealth::log.clear();
  }
  // Writes a scene file under the data folder (a third resource root).
  void WriteScene(const std::string& name, const std::string& text) {
    // A name may hold a folder, such as "tools/panel", so the file's own parent folder is created
    // and not just "scenes".
    auto file = dataDir() / "root" / "scenes" / (name + ".scene.json");
    std::filesystem::create_directories(file.parent_path());
    // The unnamed stream closes at the end of the statement, so the text is on disk before a load
    // reads it. Writing a name again replaces its file, which lets several tests loop over one
    // name.
    std::ofstream(file) << text;
    Resources::AddRoot(dataDir() / "root");
  }
};

TEST_F(SceneTest, FixtureSceneBuildsEveryReferenceFormAndOverride) {
  ASSERT_TRUE(SceneManager::LoadSceneNow("test_basic")) << SceneManager::lastError();
  Scene* s = SceneManager::GetActiveScene();
  EXPECT_EQ(s->name(), "test_basic");
  // This asserts, and does not merely expect, because the lines below index into the roots.
  ASSERT_EQ(s->rootCount(), 4) << "the persistent root moved to the kept scene";
  EXPECT_EQ(s->roots()[0]->name(), "Controller");
  EXPECT_EQ(s->roots()[1]->name(), "Spawns");
  GameObject* spawns = s->roots()[1];
  ASSERT_EQ(spawns->transform()->childCount(), 3);
  EXPECT_EQ(spawns->transform()->GetChild(0)->gameObject()->name(), "S0");
  EXPECT_EQ(spawns->transform()->GetChild(2)->gameObject()->name(), "Flat") << "\"parent\" form";

  auto* ctl = GameObject::Find("Controller")->GetComponent<TestSpawner>();
  EXPECT_FLOAT_EQ(ctl->interval, 2.5f);
  ASSERT_EQ(ctl->points.size(), 3u);
  // The comparisons are by pointer, so each reference has to resolve to what its field holds: a
  // component for points, the object itself for leader, and the transform for anchor.
  EXPECT_EQ(ctl->points[0].get(), GameObject::Find("S0")->GetComponent<TestPoint>());
  EXPECT_EQ(ctl->points[1].get(), GameObject::Find("S1")->GetComponent<TestPoint>()) << "cref";
  EXPECT_FALSE(ctl->points[2]) << "null";
  EXPECT_EQ(ctl->leader.get(), GameObject::Find("Wall"));
  EXPECT_EQ(ctl->anchor.get(), spawns->transform());
  ASSERT_TRUE(ctl->prefab);
  EXPECT_EQ(ctl->prefab->name(), "Bullet");

  GameObject* wall = GameObject::Find("Wall");
  EXPECT_EQ(wall->tag(), "metal");
  EXPECT_EQ(wall->layer(), 9);
  EXPECT_EQ(wall->transform()->localScale(), Vector3(4, 2, 0.5f));
  Transform* s0 = GameObject::Find("S0")->transform();
  // A tolerance is used because an angle worked out in floats need not come back as exactly 180.
  EXPECT_NEAR(s0->eulerAngles().y, 180, 1e-3);
  EXPECT_FLOAT_EQ(GameObject::Find("S1")->GetComponent<TestPoint>()->radius, 4);

  GameObject* squad = GameObject::Find("Squad_A");
  ASSERT_NE(squad, nullptr) << "a template instance takes the instance's name";
  EXPECT_EQ(squad->transform()->position(), Vector3(10, 0, 0));
  auto* sq = squad->GetComponent<TestSpawner>();
  EXPECT_FLOAT_EQ(sq->interval, 9) << "override at the root";
  EXPECT_EQ(sq->leader.get(), wall) << "override references use scene ids";
  EXPECT_EQ(sq->points[0].get(),
            squad->transform()->Find("Alpha")->gameObject()->GetComponent<TestPoint>())
      << "the template's own references point inside the instance";
  // Two objects of one instance are compared, 150 on Bravo's Head and 100 on Alpha, so a value
  // meant for one must not reach the other.
  EXPECT_EQ(squad->transform()->Find("Bravo/Head")->gameObject()->GetComponent<TestHealth>()->max,
            150);
  EXPECT_EQ(squad->transform()->Find("Alpha")->gameObject()->GetComponent<TestHealth>()->max, 100);
}

TEST_F(SceneTest, LoadedSceneAwakesAllThenEnablesAllThenSceneLoadedThenStarts) {
  std::vector<std::string> order;
  // The entry carries the build index as well as the name; test_other gives -1, the same answer
  // GetBuildIndexByName gives for a name it does not know.
  SceneManager::sceneLoaded().AddListener([&](Scene* s) {
    order.push_back("loaded:" + s->name() + "#" + std::to_string(s->buildIndex()));
  });
  ASSERT_TRUE(SceneManager::LoadSceneNow("test_other"));
  // Each log line goes in just before the last entry, which is the "loaded" one, so the lines keep
  // their own order. The listener must have run by now, because end() - 1 needs an element to
  // point at.
  for (auto& l : TestHealth::log) order.insert(order.end() - 1, l);
  // Eight Awakes, eight OnEnables and the "loaded" entry make 17. Asserting the size keeps the
  // indexes below in range.
  ASSERT_GE(order.size(), 17u);
  EXPECT_EQ(order[0], "A.Awake");
  EXPECT_EQ(order[7], "H.Awake");
  EXPECT_EQ(order[8], "A.OnEnable");
  // The entry is at index 16 only if exactly 16 log lines came before it, so this also shows that
  // no Start has run yet.
  EXPECT_EQ(order[16], "loaded:test_other#-1");
  // Cleared so that front() is the first line written by the coming frame.
  TestHealth::log.clear();
  Step();
  EXPECT_EQ(TestHealth::log.front(), "A.Start");
}

TEST_F(SceneTest, AsyncLoadReportsProgressAndHoldsAtNinetyPercent) {
  ASSERT_TRUE(SceneManager::LoadSceneNow("test_basic"));
  auto op = SceneManager::LoadSceneAsync("test_other");
  // Holding activation separates the two halves of the load: objects may be built, but the scene
  // switch has to wait.
  op->setAllowSceneActivation(false);
  std::vector<float> progress;
  // Ten frames are more than this load needs, so the last readings show the value it rests at
  // while held.
  for (int i = 0; i < 10; ++i) {
    Step();
    progress.push_back(op->progress());
  }
  // Equal neighbours count as sorted, so progress may stand still but never fall.
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
  EXPECT_LT(progress.front(), 0.9f) << "progress visibly rises";
  EXPECT_FLOAT_EQ(progress.back(), 0.9f);
  EXPECT_FALSE(op->isDone());
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "test_basic") << "the old scene stays";
  EXPECT_NE(GameObject::Find("Controller"), nullptr);

  // A routine waiting for the operation resumes once activation is allowed.
  auto* waiter = GameObject::Find("Keeper")->GetComponent<TestHealth>();
  bool resumed = false;
  // The lambda captures nothing and takes what it needs as parameters. A coroutine's parameters
  // are copied into its frame, while captures stay in the lambda object and could be gone when the
  // routine resumes.
  auto wait = [](std::shared_ptr<SceneLoadOperation> o, bool* r) -> Routine<> {
    co_await o;
    *r = true;
  };
  // The routine runs on Keeper because that object outlives the scene change, as the last check
  // shows. The flag is still false here, since the load is held.
  waiter->StartRoutine(wait(op, &resumed));
  op->setAllowSceneActivation(true);
  // A single frame has to do it all: activate the new scene, finish the operation and resume the
  // routine.
  Step();
  EXPECT_TRUE(op->isDone());
  EXPECT_FLOAT_EQ(op->progress(), 1.0f);
  EXPECT_TRUE(resumed);
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "test_other");
  EXPECT_EQ(GameObject::Find("Controller"), nullptr);
  EXPECT_NE(GameObject::Find("Keeper"), nullptr) << "persistent objects survive";
}

TEST_F(SceneTest, TheBackgroundLoadingPrioritySetsHowManyFramesALoadTakes) {
  EXPECT_EQ(Application::backgroundLoadingPriority(), ThreadPriority::Normal);
  // The scene has 32 objects. Taking off the frame that reads the file, the expected counts leave
  // 1, 4, 8 and 16 frames for building, which comes to 32, 8, 4 and 2 objects a frame from High
  // down to Low.
  WriteScene("wide", ParentChainScene(32));
  // A frame reads the file, then the objects are built in slices.
  const std::vector<std::pair<ThreadPriority, int>> cases = {
      {ThreadPriority::High, 2},
      {ThreadPriority::Normal, 5},
      {ThreadPriority::BelowNormal, 9},
      {ThreadPriority::Low, 17},
  };
  for (const auto& [priority, frames] : cases) {
    Application::setBackgroundLoadingPriority(priority);
    auto op = SceneManager::LoadSceneAsync("wide");
    // With activation held, progress stops at 0.9, so the loop below counts the reading and
    // building frames and not the switch.
    op->setAllowSceneActivation(false);
    int taken = 0;
    // The limit of 100 turns a load that never gets there into a failed count instead of a hung
    // test.
    while (op->progress() < 0.9f && taken < 100) {
      Step();
      ++taken;
    }
    EXPECT_EQ(taken, frames) << static_cast<int>(priority);
    // The load is let through before the next case, so no two loads overlap and each count starts
    // from nothing.
    op->setAllowSceneActivation(true);
    Step();
    EXPECT_TRUE(op->isDone());
  }
  // A load under way takes up a change at its next frame.
  Application::setBackgroundLoadingPriority(ThreadPriority::Low);
  // Activation is not held this time, so isDone() can turn true as soon as building ends.
  auto op = SceneManager::LoadSceneAsync("wide");
  // At Low, two frames read the file and build one slice of 2 objects. The other 30 would take 15
  // more frames at that pace, but fit into one at High.
  Step(2);
  Application::setBackgroundLoadingPriority(ThreadPriority::High);
  Step();
  EXPECT_TRUE(op->isDone());
}

// A caller may hold a load past an engine reset (a loading screen keeps one): what the load had
// built went with the old world, so releasing it frees nothing of the new world and reads nothing
// of the old.
TEST_F(SceneTest, AnUnfinishedLoadHeldAcrossAResetIsReleasedWithoutTouchingTheNewWorld) {
  ASSERT_TRUE(SceneManager::LoadSceneNow("test_basic"));
  auto op = SceneManager::LoadSceneAsync("test_other");
  op->setAllowSceneActivation(false);
  // Two frames are enough to read the file and build a first slice, yet too few to finish, which
  // the two assertions below confirm.
  Step(2);
  ASSERT_FALSE(op->isDone());
  ASSERT_GT(op->progress(), 0.1f) << "some of its objects are built";

  Runtime::Reset();
  // The test needs the fixtures folder among the roots again to find test_other after the reset.
  Resources::AddRoot(fixturesDir());
  ASSERT_TRUE(SceneManager::LoadSceneNow("test_other"));
  Step();
  // Counted after a frame of the new world and right before the release, so a difference can come
  // only from dropping the operation.
  const size_t live = ObjectTable::LiveCount();
  op.reset();
  EXPECT_EQ(ObjectTable::LiveCount(), live);
  EXPECT_NE(GameObject::Find("H"), nullptr);
  // One more frame runs after the release, to show that the new world still works and not only
  // that its count is right.
  Step();
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "test_other");
}

TEST_F(SceneTest, SyncLoadAskedInUpdateHappensAtTheEndOfTheFrame) {
  ASSERT_TRUE(SceneManager::LoadSceneNow("test_basic"));
  // The behaviour asks for the load and then looks for an object of the old scene within the same
  // Update. Had the load taken place inside the call, Find would no longer see Controller.
  struct Loader : Behaviour {
    bool sawOldScene = false;
    void Update() override {
      SceneManager::LoadScene("test_other");
      sawOldScene = GameObject::Find("Controller") != nullptr;
    }
  };
  GameObject* keep = GameObject::Create("LoaderObject");
  // The object has to survive the switch, because the test reads sawOldScene from it after the old
  // scene is gone.
  DontDestroyOnLoad(keep);
  auto* l = keep->AddComponent<Loader>();
  Step();
  EXPECT_TRUE(l->sawOldScene);
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "test_other");
  EXPECT_EQ(GameObject::Find("Controller"), nullptr);
  EXPECT_NE(GameObject::Find("LoaderObject"), nullptr);
}

TEST_F(SceneTest, BadScenesGiveAClearErrorAndKeepTheOldScene) {
  ASSERT_TRUE(SceneManager::LoadSceneNow("test_other"));
  // Each row gives a scene name, the file's text and a piece of the error it must cause. The
  // number 1e400 is beyond a double, so the parser itself refuses it. The row badrefpastnine puts
  // 12 nulls before the bad reference, so the place printed needs the two-digit index points[12].
  struct Case {
    const char* name;
    const char* text;
    const char* wants;
  } cases[] = {
      {"truncated", R"({"format": "scene/1", "objects": [{"name": "X")", "not valid JSON"},
      {"notscene", R"({"format": "template/1", "root": {}})", "scene/1"},
      {"badtype",
       R"({"format": "scene/1", "objects": [{"name": "X", "components": [{"type": "Nope"}]}]})",
       "object 'X'"},
      {"badfield",
       R"({"format": "scene/1", "objects": [{"name": "X", "children": [{"name": "Y", "components": [{"type": "TestHealth", "fields": {"maxx": 1}}]}]}]})",
       "X/Y"},
      {"badfieldaftergood",
       R"({"format": "scene/1", "objects": [{"name": "X", "components": [{"type": "TestHealth", "fields": {"max": 5}}], "children": [{"name": "Y", "components": [{"type": "TestHealth", "fields": {"maxx": 1}}]}]}]})",
       "object 'X/Y', component TestHealth, key fields"},
      {"badref",
       R"({"format": "scene/1", "objects": [{"name": "X", "components": [{"type": "TestSpawner", "fields": {"leader": {"ref": 9}}}]}]})",
       "no object with id 9"},
      // A reference resolved after every object exists names the place it was read from.
      {"badrefinlist",
       R"({"format": "scene/1", "objects": [{"name": "X", "components": [{"type": "TestSpawner", "fields": {"points": [null, {"ref": 9}]}}]}]})",
       "object 'X', component TestSpawner, key fields.points[1]: no object with id 9"},
      {"badrefpastnine",
       R"({"format": "scene/1", "objects": [{"name": "X", "components": [{"type": "TestSpawner", "fields": {"points": [null, null, null, null, null, null, null, null, null, null, null, null, {"ref": 9}]}}]}]})",
       "object 'X', component TestSpawner, key fields.points[12]: no object with id 9"},
      {"badtemplate", R"({"format": "scene/1", "objects": [{"template": "Prefabs/Nowhere"}]})",
       "missing template 'Prefabs/Nowhere'"},
      {"dupid",
       R"({"format": "scene/1", "objects": [{"id": 1, "name": "X"}, {"id": 1, "name": "Y"}]})",
       "duplicate id 1"},
      {"hugenumber", R"({"format": "scene/1", "objects": [{"name": "X", "layer": 1e400}]})",
       "not valid JSON"},
      // Keys as long as the ones the builder knows, one letter off: each is refused.
      {"neartopkey", R"({"format": "scene/1", "objects": [], "objectz": []})",
       "key objectz: unknown key"},
      {"nearobjectkey", R"({"format": "scene/1", "objects": [{"name": "X", "childrem": []}]})",
       "object 'X', key childrem: unknown object key"},
      {"nearidkey", R"({"format": "scene/1", "objects": [{"name": "X", "ix": 1}]})",
       "object 'X', key ix: unknown object key"},
      {"neartransformkey",
       R"({"format": "scene/1", "objects": [{"name": "X", "transform": {"P": [0, 0, 0]}}]})",
       "object 'X', key transform.P: unknown transform key"},
      {"nearcomponentkey",
       R"({"format": "scene/1", "objects": [{"name": "X", "components": [{"type": "TestHealth", "fieldz": {}}]}]})",
       "object 'X', key components[0].fieldz: unknown component key"},
      {"neartypefield",
       R"({"format": "scene/1", "objects": [{"name": "X", "components": [{"type": "TestHealth", "fields": {"$type": "TestHealth", "$typo": 1}}]}]})",
       "unknown field '$typo' of TestHealth"},  // "$type" itself passed over
  };
  // Taken once, with test_other loaded, and compared after the whole table, so objects left behind
  // by any of the failed loads show up.
  size_t before = ObjectTable::LiveCount();
  for (const Case& c : cases) {
    WriteScene(c.name, c.text);
    EXPECT_FALSE(SceneManager::LoadSceneNow(c.name)) << c.name;
    const std::string& err = SceneManager::lastError();
    // The file name is checked apart from the reason, since an error must tell both where and
    // what.
    EXPECT_NE(err.find(std::string(c.name) + ".scene.json"), std::string::npos) << err;
    EXPECT_NE(err.find(c.wants), std::string::npos) << c.name << ": " << err;
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "test_other");
    EXPECT_NE(GameObject::Find("H"), nullptr);
  }
  EXPECT_EQ(ObjectTable::LiveCount(), before) << "nothing half-built is left";
  // This name has no file behind it at all, unlike the rows above.
  EXPECT_FALSE(SceneManager::LoadSceneNow("no_such_scene"));
  // The same bad file, written by the loop above, is loaded asynchronously. Here the failure
  // arrives through the operation: it counts as done and holds the error text.
  auto op = SceneManager::LoadSceneAsync("badtype");
  Step(3);
  EXPECT_TRUE(op->isDone());
  EXPECT_FALSE(op->error().empty());
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "test_other");
}

TEST_F(SceneTest, TheBuildListsItsOwnScenesAndNoLoadReachesAWithheldFolder) {
  // Both files exist before the folder is withheld, so the refusal below cannot come from a
  // missing file.
  WriteScene("tools/panel", R"({"format": "scene/1", "objects": [{"name": "Panel"}]})");
  WriteScene("toolsbox", R"({"format": "scene/1", "objects": [{"name": "Box"}]})");
  // The project's own scenes are counted first. Indexes start at 0, so this count is also the
  // index the next added scene gets.
  const int listed = SceneManager::sceneCountInBuildSettings();
  // Three names add one entry: "main" is already in the project's list and the second "toolsbox"
  // repeats the first.
  Project::AddBuildScenes({"toolsbox", "main", "toolsbox"});
  EXPECT_EQ(SceneManager::GetBuildIndexByName("toolsbox"), listed) << "after the project's own";
  EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), listed + 1) << "each scene listed once";

  ASSERT_TRUE(SceneManager::LoadSceneNow("test_other"));
  // "tools/panel" lies inside the folder, while "toolsbox" only starts with the same letters and
  // must stay loadable.
  Project::WithholdSceneFolder("tools");
  EXPECT_FALSE(SceneManager::LoadSceneNow("tools/panel"));
  EXPECT_EQ(SceneManager::lastError(),
            "Scene 'tools/panel' couldn't be loaded: scene not available in this build");
  auto op = SceneManager::LoadSceneAsync("tools/panel");
  Step(2);
  EXPECT_TRUE(op->isDone());
  EXPECT_FALSE(op->error().empty());
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "test_other");
  EXPECT_TRUE(SceneManager::LoadSceneNow("toolsbox")) << "a folder, not a prefix of names";

  // Loading the project again drops both run-time changes, the added scene and the withheld
  // folder.
  Runtime::LoadProject(contentDir().string());
  EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), listed) << "a new load starts afresh";
  EXPECT_FALSE(Project::SceneWithheld("tools/panel"));
}

TEST_F(SceneTest, BadProjectFilesNameTheFileAndPlace) {
  // Two rows use numbers just past 32 bits: 4294967298 is 2^32 + 2 and 4294967297 is 2^32 + 1. Cut
  // to 32 bits they would pass as layer 2 and width 1, so the range has to be checked on the full
  // value.
  struct Case {
    std::string text;
    const char* wants;
  } cases[] = {
      {R"({"format": "project/1", "layers": {"40": "X"}})", "layers"},
      {R"({"format": "project/1", "time": {"fixed_step": -1}})", "fixed_step"},
      {R"({"format": "project/1", "layres": {}})", "layres"},
      {R"({"format": "project/1", )", "not valid JSON"},
      {R"({"format": "project/1", "time": {"fixed_step": 1e400}})", "not valid JSON"},
      {R"({"format": "project/1", "collision_matrix": {"1": {"ignores": [)" +
           std::string(100000, '[') + std::string(100000, ']') + "]}}}",
       "values nest deeper than 64 levels"},
      {R"([1, 2])", "project/1"},
      {R"({"format": {"format": "project/1"}})", "project/1"},
      {R"({"format": "project/1", "collision_matrix": {"1": {"ignores": [4294967298]}}})",
       "unknown layer 4294967298"},
      {R"({"format": "project/1", "screen": {"width": 4294967297}})", "width"},
  };
  for (const Case& c : cases) {
    std::filesystem::path root = dataDir() / "proj";
    std::filesystem::create_directories(root);
    // Every row overwrites the same project.json, so each load sees only its own text.
    std::ofstream(root / "project.json") << c.text;
    try {
      Project::Load(root);
      // Reaching this line means that nothing was thrown. The text is cut to 100 characters
      // because one row holds 200000 brackets.
      ADD_FAILURE() << "loaded " << c.text.substr(0, 100);
    } catch (const LoadError& e) {
      std::string msg = e.what();
      EXPECT_NE(msg.find("project.json"), std::string::npos) << msg;
      EXPECT_NE(msg.find(c.wants), std::string::npos) << msg;
    }
  }
  // The settings checked here were loaded before the loop, and the failed loads must have replaced
  // none of them.
  EXPECT_TRUE(Project::loaded()) << "a failed load keeps the settings in force";
  EXPECT_EQ(Project::NameToLayer("Enemy"), 8);
}

TEST_F(SceneTest, ProjectLayersTagsAndMatrix) {
  EXPECT_EQ(Project::LayerToName(28), "Dead");
  // Each layer sets the bit of its own number: 8 gives 256 and 12 gives 4096, so the mask is 4352.
  EXPECT_EQ(Project::GetMask({"Enemy", "PlayerHit"}).value, (1u << 8) | (1u << 12));
  EXPECT_FALSE(Project::LayersCollide(28, 8));
  EXPECT_FALSE(Project::LayersCollide(8, 28)) << "symmetric";
  EXPECT_TRUE(Project::LayersCollide(8, 0));
  // The pair is set as (8, 9) and asked as (9, 8), so a run-time change has to reach both
  // directions too.
  Project::IgnoreLayerCollision(8, 9);
  EXPECT_FALSE(Project::LayersCollide(9, 8));
  Runtime::Reset();
  EXPECT_TRUE(Project::LayersCollide(9, 8)) << "run-time changes end with the engine";
  EXPECT_TRUE(Project::HasTag("metal"));
  EXPECT_EQ(SceneManager::GetBuildIndexByName("main"), 0);
  // A name that is not listed gives -1, which cannot be mistaken for a real index, as those start
  // at 0.
  EXPECT_EQ(SceneManager::GetBuildIndexByName("no_such_scene"), -1);
}

TEST_F(SceneTest, DocumentsNestedTooDeeplyAreRefusedWithThePlace) {
  const std::string deepValue = std::string(20000, '[') + std::string(20000, ']');
  // Two limits are told apart, one on objects and one on JSON values. With 257 nested children the
  // brackets are 515 deep and the object limit must still be the one reported; at 4500 children
  // they are 9001 deep and the value limit answers first. The parent chain of 257 is only three
  // brackets deep, so there the object depth must come from following parents.
  struct Case {
    const char* name;
    std::string text;
    const char* wants;
    const char* where;
  } cases[] = {
      {"children257", NestedScene(SceneBuilder::kMaxDepth + 1),
       "objects nest deeper than 256 levels", "object 'L1/L2/L3/"},
      {"children4500", NestedScene(4500), "values nest deeper than", ""},
      {"parents257", ParentChainScene(SceneBuilder::kMaxDepth + 1),
       "objects nest deeper than 256 levels", "object 'P0/P1/P2/"},
      {"deepfield",
       NestedScene(
           2, R"(, "components": [{"type": "TestHealth", "fields": {"max": )" + deepValue + "}}]"),
       "values nest deeper than", ""},
  };
  size_t before = ObjectTable::LiveCount();
  for (const Case& c : cases) {
    WriteScene(c.name, c.text);
    EXPECT_FALSE(SceneManager::LoadSceneNow(c.name)) << c.name;
    const std::string& err = SceneManager::lastError();
    EXPECT_NE(err.find(std::string(c.name) + ".scene.json"), std::string::npos)
        << err.substr(0, 300);
    EXPECT_NE(err.find(c.wants), std::string::npos) << c.name << ": " << err.substr(0, 300);
    EXPECT_NE(err.find(c.where), std::string::npos) << c.name << ": " << err.substr(0, 300);
  }
  EXPECT_EQ(ObjectTable::LiveCount(), before) << "nothing half-built is left";

  // Templates have the same limits.
  for (const std::string& text :
       {NestedTemplate(4500), NestedTemplate(SceneBuilder::kMaxDepth + 1)}) {
    try {
      // The text is passed in directly and no such file is written; the path serves to name the
      // document in the error.
      Template::FromText("Prefabs/deep.tmpl.json", text);
      ADD_FAILURE() << "loaded " << text.substr(0, 80);
    } catch (const LoadError& e) {
      EXPECT_NE(std::string(e.what()).find("Prefabs/deep.tmpl.json"), std::string::npos)
          << e.what();
      // The wording common to both limits is looked for, since the two texts break different ones.
      EXPECT_NE(std::string(e.what()).find("nest deeper than"), std::string::npos)
          << std::string(e.what()).substr(0, 300);
    }
  }
}

// A template text the quick reader leaves to nlohmann's parser (here for its byte-order mark) is
// built from that parser's value as any other: its names, fields, references and listeners.
TEST_F(SceneTest, ATemplateNlohmannsParserReadsBuildsAsTheSame) {
  // The leader's reference and the listener's both name id 2, an object that comes later in the
  // text, so they can be resolved only once it exists. The child's name is written with a JSON
  // escape.
  const std::string body = R"({"format": "template/1", "root": {"id": 1, "name": "Squad",
      "components": [{"type": "TestSpawner", "fields": {"interval": 0.75, "leader": {"ref": 2},
                      "onFire": [{"fn": "SetActive", "ref": 2, "arg": false}]}}],
      "children": [{"id": 2, "name": "Le\u00efla", "components": [{"type": "TestHealth",
                    "fields": {"max": 7}}]}]}})";
  // The same body is read plain and then with the three bytes of a UTF-8 byte-order mark in front,
  // and both must pass the same checks.
  for (const std::string& text : {body, "\xEF\xBB\xBF" + body}) {
    SCOPED_TRACE(text.substr(0, 3));
    const auto tmpl = Template::FromText("Prefabs/squad.tmpl.json", text);
    GameObject* root = tmpl->root();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->name(), "Squad");
    const auto* spawner = root->GetComponent<TestSpawner>();
    ASSERT_TRUE(spawner);
    // An exact comparison works because 0.75 has an exact binary form.
    EXPECT_EQ(spawner->interval, 0.75f);
    Transform* mate = root->transform()->Find("Le\xC3\xAFla");
    ASSERT_TRUE(mate);
    EXPECT_EQ(spawner->leader.get(), mate->gameObject());
    ASSERT_EQ(spawner->onFire.persistent().size(), 1u);
    EXPECT_EQ(spawner->onFire.persistent()[0].method, "SetActive");
    // The listener stores its target as a handle, so it is compared with the object's handle and
    // not with a pointer.
    EXPECT_EQ(spawner->onFire.persistent()[0].target, mate->gameObject()->handle());
    EXPECT_EQ(mate->gameObject()->GetComponent<TestHealth>()->max, 7);
  }
}

// The nesting count skips strings, whose brackets do not count, however their quotes are
// escaped; text that is not valid JSON gets a count too.
TEST(JsonNestingTest, BracketsInStringsDoNotCount) {
  // Each text is paired with its deepest level of open brackets, counting both kinds: {"a": [1,
  // {"b": []}]} opens four inside one another. The last row ends on a backslash with nothing after
  // it, so skipping an escape must not run past the end of the text.
  const struct {
    const char* text;
    size_t depth;
  } cases[] = {
      {"", 0},
      {"3", 0},
      {R"({"a": [1, {"b": []}]})", 4},
      {R"(["[[[", "{{"])", 1},
      {R"(["a\"[[", [1]])", 2},   // an escaped quote does not end the string
      {R"(["a\\", [1]])", 2},     // an escaped backslash does not escape the quote
      {R"(["a\\\"[[[", 1])", 1},  // three backslashes: the quote is escaped
      {R"([["\\\\"], "\\\\\\\"]"])", 2},
      {"[\"never closed [[[[", 1},  // a string to the end of the text
      {"]]]{[", 2},                 // closing more than was opened counts from zero
      {R"("\)", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(JsonNesting(c.text), c.depth) << c.text;
}

// A transform's members are applied in their own order whatever the file's: a rotation "q" after
// the angles "r".
TEST_F(SceneTest, ATransformsRotationGivenTwiceTakesTheQuaternion) {
  // JSON gives the members of an object no order, and a parser that sorts keys would hand over "q"
  // before "r". If members were applied as they come, the 90 degree turn could then win over the
  // quaternion.
  WriteScene("pose", R"({"format": "scene/1", "objects": [{"name": "X", "transform": )"
                     R"({"s": [2, 3, 4], "r": [0, 90, 0], "q": [0, 0, 0, 1], "p": [1, 2, 3]}}]})");
  ASSERT_TRUE(SceneManager::LoadSceneNow("pose")) << SceneManager::lastError();
  Transform* t = GameObject::Find("X")->transform();
  EXPECT_EQ(t->localPosition(), Vector3(1, 2, 3));
  EXPECT_EQ(t->localRotation(), Quaternion(0, 0, 0, 1));
  EXPECT_EQ(t->localScale(), Vector3(2, 3, 4));
}

// Each key an object may have, with its last letter changed (the same length and first letter),
// is refused by name.
TEST_F(SceneTest, EachObjectKeyOneLetterOffIsRefused) {
  // Each key is copied into a string of its own, so its last letter can be changed in place.
  for (std::string key : {"id", "name", "active", "layer", "tag", "persistent", "transform", "rect",
                          "components", "children", "parent", "template", "overrides"}) {
    // "id" becomes "iq" and "children" becomes "childreq". The other letter is there for a key
    // that already ends in 'q', which would otherwise stay unchanged and valid.
    key.back() = key.back() == 'q' ? 'w' : 'q';
    WriteScene("offkey", R"({"format": "scene/1", "objects": [{"name": "X", ")" + key +
                             R"(": 1}]})");
    EXPECT_FALSE(SceneManager::LoadSceneNow("offkey")) << key;
    // The message must quote the altered key in full, so an error about something else does not
    // pass.
    EXPECT_NE(SceneManager::lastError().find("object 'X', key " + key + ": unknown object key"),
              std::string::npos)
        << SceneManager::lastError();
  }
}

// Ids far apart and alike in their low bits, negative and past 32 bits: every reference and
// every "parent" finds its own object, and an id given twice is still refused.
TEST_F(SceneTest, ManySparseIdsEachFindTheirOwnObject) {
  // Three kinds of id are mixed: 3 gives 196608, 4 gives -16384 and 5 gives 42949672960. All are
  // multiples of 4096, so their low 12 bits are zero, and a lookup that relied on those bits alone
  // would see them as equal. Object 0 gets id 0, which has to work as an id as well.
  auto idOf = [](int i) {
    return i % 3 == 0 ? int64_t{i} * 65536 : i % 3 == 1 ? -int64_t{i} * 4096 : (int64_t{i} << 33);
  };
  constexpr int kCount = 300;
  std::string text = R"({"format": "scene/1", "objects": [)";
  for (int i = 0; i < kCount; ++i) {
    if (i) text += ", ";
    text += R"({"id": )" + std::to_string(idOf(i)) + R"(, "name": "S)" + std::to_string(i) + '"';
    // Every tenth object hangs under the first of its ten: S9 under S0, S19 under S10. The parent
    // is already listed by then, as the builder requires.
    if (i % 10 == 9) text += R"(, "parent": )" + std::to_string(idOf(i - 9));
    text += R"(, "components": [{"type": "TestSpawner", "fields": {"leader": )";
    // Each object refers to the one before it. S0 has none and takes null, which is why the
    // checking loop starts at 1.
    text += i ? R"({"ref": )" + std::to_string(idOf(i - 1)) + "}" : std::string("null");
    text += "}}]}";
  }
  WriteScene("sparse", text + "]}");
  ASSERT_TRUE(SceneManager::LoadSceneNow("sparse")) << SceneManager::lastError().substr(0, 300);
  for (int i = 1; i < kCount; ++i) {
    GameObject* go = GameObject::Find("S" + std::to_string(i));
    ASSERT_NE(go, nullptr) << i;
    EXPECT_EQ(go->GetComponent<TestSpawner>()->leader.get(),
              GameObject::Find("S" + std::to_string(i - 1)))
        << i;
    if (i % 10 == 9)
      EXPECT_EQ(go->transform()->parent()->gameObject()->name(), "S" + std::to_string(i - 9)) << i;
  }
  // The repeated id is 2^33, whose low 32 bits are all zero, and another id stands between its two
  // uses. The error must print it whole.
  WriteScene("sparsedup", R"({"format": "scene/1", "objects": [{"id": 8589934592, "name": "A"}, )"
                          R"({"id": 65536, "name": "B"}, {"id": 8589934592, "name": "C"}]})");
  EXPECT_FALSE(SceneManager::LoadSceneNow("sparsedup"));
  EXPECT_NE(SceneManager::lastError().find("duplicate id 8589934592"), std::string::npos)
      << SceneManager::lastError();
}

TEST_F(SceneTest, DeepTreesLoadAndErrorsNameTheWholePath) {
  // Exactly the greatest depth allowed, one less than the texts refused in the nesting test, so
  // the two tests fix the limit from both sides.
  WriteScene("deepest", NestedScene(SceneBuilder::kMaxDepth));
  ASSERT_TRUE(SceneManager::LoadSceneNow("deepest")) << SceneManager::lastError().substr(0, 300);
  GameObject* leaf = GameObject::Find("L256");
  ASSERT_NE(leaf, nullptr);
  size_t up = 0;
  // Counts the steps up to the root: L256 has 255 objects above it, one less than the depth.
  for (Transform* t = leaf->transform(); t->parent(); t = t->parent()) ++up;
  EXPECT_EQ(up, SceneBuilder::kMaxDepth - 1);

  WriteScene("chain", ParentChainScene(SceneBuilder::kMaxDepth));
  ASSERT_TRUE(SceneManager::LoadSceneNow("chain")) << SceneManager::lastError().substr(0, 300);
  // Names in the chain start at 0, so the last of 256 objects is P255.
  ASSERT_NE(GameObject::Find("P255"), nullptr);
  EXPECT_EQ(GameObject::Find("P255")->transform()->parent()->gameObject()->name(), "P254");

  // Most rows put the mistake at the bottom of a tree, and the error must give the path from the
  // root, whether the tree was written with "children" or with "parent". An object without a name
  // appears in the path as GameObject.
  struct Case {
    const char* name;
    std::string text;
    const char* wants;
  } cases[] = {
      {"deepbadtype", NestedScene(3, R"(, "components": [{"type": "Nope"}])"),
       "object 'L1/L2/L3', key components[0]: unknown component type 'Nope'"},
      {"deepbadkey", NestedScene(3, R"(, "colour": 1)"), "object 'L1/L2/L3', key colour"},
      {"chainbadfield",
       ParentChainScene(3, R"(, "components": [{"type": "TestHealth", "fields": {"maxx": 1}}])"),
       "object 'P0/P1/P2', component TestHealth, key fields"},
      {"deepbadref",
       NestedScene(
           2, R"(, "components": [{"type": "TestSpawner", "fields": {"leader": {"ref": 9}}}])"),
       "object 'L1/L2'"},
      {"parentlater",
       R"({"format": "scene/1", "objects": [{"name": "A", "parent": 2}, {"id": 2}]})",
       "parent id 2 must be listed before its child"},
      {"parentnotid",
       R"({"format": "scene/1", "objects": [{"id": 2, "children": [{"parent": "2"}]}]})",
       "object 'GameObject': \"parent\" must be an object id"},
      {"childrennotlist", NestedScene(2, R"(, "id": 5, "children": 3)"),
       "object 'L1/L2', key children: expected a list of objects"},
  };
  for (const Case& c : cases) {
    WriteScene(c.name, c.text);
    EXPECT_FALSE(SceneManager::LoadSceneNow(c.name)) << c.name;
    EXPECT_NE(SceneManager::lastError().find(c.wants), std::string::npos)
        << c.name << ": " << SceneManager::lastError();
  }
}

TEST_F(SceneTest, ATemplateThatInstancesItselfIsRefused) {
  // Loop instances itself directly, while PingA and PingB instance each other, so the check has to
  // follow the whole chain of templates being loaded and not just the last one.
  std::filesystem::create_directories(dataDir() / "root" / "Prefabs");
  std::ofstream(dataDir() / "root" / "Prefabs" / "Loop.tmpl.json")
      << R"({"format": "template/1", "root": {"name": "L", "children": [{"template": "Prefabs/Loop"}]}})";
  std::ofstream(dataDir() / "root" / "Prefabs" / "PingA.tmpl.json")
      << R"({"format": "template/1", "root": {"template": "Prefabs/PingB"}})";
  std::ofstream(dataDir() / "root" / "Prefabs" / "PingB.tmpl.json")
      << R"({"format": "template/1", "root": {"template": "Prefabs/PingA"}})";
  for (const char* path : {"Prefabs/Loop", "Prefabs/PingA"}) {
    WriteScene("loop",
               std::string(R"({"format": "scene/1", "objects": [{"template": ")") + path + "\"}]}");
    EXPECT_FALSE(SceneManager::LoadSceneNow("loop")) << path;
    // The cause is split between two places: the scene's error only calls the template missing,
    // and the log says that it contains itself.
    EXPECT_NE(SceneManager::lastError().find(std::string("missing template '") + path),
              std::string::npos)
        << SceneManager::lastError();
    EXPECT_TRUE(LogContains(std::string("template '") + path + "' contains itself")) << path;
  }
}

// A template or scene file read again (its asset dropped as unused, or the engine reset) is built
// from the document kept from its first reading while its bytes stay the same; a changed file is
// read anew, and neither a text that does not read nor one past the kept size is kept.
TEST_F(SceneTest, AFileReadAgainIsBuiltFromItsKeptDocumentUntilItChanges) {
  // Documents kept from earlier loads would upset the counts below, so the test starts from none.
  SceneBuilder::ForgetKeptDocuments();
  const auto file = dataDir() / "root" / "Prefabs" / "Kept.tmpl.json";
  std::filesystem::create_directories(file.parent_path());
  Resources::AddRoot(dataDir() / "root");
  // Writing and unloading go together: while the template stays in memory, a load could return it
  // without looking at the file again.
  const auto write = [&](const std::string& text) {
    std::ofstream(file, std::ios::trunc) << text;
    Resources::UnloadUnusedAssets();
  };
  // The name is returned as a copy, and the template is let go when the lambda ends, so the next
  // unload finds it unused. A failed load gives "none".
  const auto rootName = [] {
    auto t = Resources::Load<Template>("Prefabs/Kept");
    return t ? t->root()->name() : std::string("none");
  };
  const auto named = [](const std::string& name) {
    return R"({"format": "template/1", "root": {"name": ")" + name + R"("}})";
  };
  // The steps run in order on one file, so each depends on what the step before left behind. The
  // kept count never passes 1, because a new reading takes the place of the old; it falls to 0
  // when the new text is too large or does not parse.
  const struct {
    std::string text, root;
    size_t kept;
  } steps[] = {
      {named("First"), "First", 1},
      {named("First"), "First", 1},    // the same bytes: the kept document
      {named("Second"), "Second", 1},  // changed: read anew, in the first one's place
      {named("Second") + std::string(size_t{1} << 20, ' '), "Second", 0},  // too large to keep
      {"{\"format\": ", "none", 0},                                        // does not read
      // Read by nlohmann's parser (the quick reader leaves a byte-order mark to it).
      {"\xEF\xBB\xBF" + named("Marked"), "Marked", 1},
      {"\xEF\xBB\xBF" + named("Marked"), "Marked", 1},
      {named("Third"), "Third", 1},
  };
  for (const auto& step : steps) {
    write(step.text);
    EXPECT_EQ(rootName(), step.root);
    EXPECT_EQ(SceneBuilder::KeptDocuments(), step.kept) << step.root;
  }
  // Two texts that do not fit together: the one read last stays.
  const std::string pad((size_t{1} << 20) / 2 + 1, ' ');
  std::ofstream(file.parent_path() / "Other.tmpl.json") << named("Other") + pad;
  write(named("Third") + pad);
  // Going back to Kept at the end shows that it can push out Other in its turn; the count stays at
  // 1 throughout.
  for (const char* path : {"Prefabs/Kept", "Prefabs/Other", "Prefabs/Kept"}) {
    Resources::UnloadUnusedAssets();
    EXPECT_TRUE(Resources::Load<Template>(path)) << path;
    EXPECT_EQ(SceneBuilder::KeptDocuments(), 1u) << path;
  }
  // Made small again, so there is room for the scene's document next to the template's.
  write(named("Third"));
  EXPECT_EQ(rootName(), "Third");
  WriteScene("kept", R"({"format": "scene/1", "objects": [{"name": "Kept"}]})");
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("kept")) << SceneManager::lastError();
    EXPECT_TRUE(GameObject::Find("Kept"));
    // One document for the template and one for the scene. The second round reads the same bytes
    // and so must not add a third.
    EXPECT_EQ(SceneBuilder::KeptDocuments(), 2u);
  }
  SceneBuilder::ForgetKeptDocuments();
  EXPECT_EQ(SceneBuilder::KeptDocuments(), 0u);
}

// Every JSON document under content/ loads strictly.
TEST_F(SceneTest, EveryContentDocumentLoads) {
  namespace fs = std::filesystem;
  int checked = 0;
  for (const auto& entry : fs::recursive_directory_iterator(contentDir())) {
    if (!entry.is_regular_file()) continue;
    std::string file = entry.path().string();
    auto ends = [&](const std::string& suffix) {
      // The file must be longer than the suffix, which also keeps the subtraction from wrapping
      // below zero.
      return file.size() > suffix.size() &&
             file.compare(file.size() - suffix.size(), suffix.size(), suffix) == 0;
    };
    std::string rel = fs::relative(entry.path(), contentDir()).generic_string();
    // A release tree has no developer tools for the developer scenes and panels to use.
    if (rel.starts_with("scenes/dev/") && !developerToolsBuilt()) continue;
    std::string text;
    ASSERT_TRUE(Resources::ReadFile(entry.path(), text));
    // The longer suffixes are tried first, because ".json" matches them all and would reduce every
    // document to a mere syntax check.
    if (ends(".scene.json")) {
      // LoadSceneNow takes a name and not a path, so "scenes/dev/x.scene.json" becomes "dev/x".
      // This relies on scene files lying under "scenes/".
      std::string name = rel.substr(std::string("scenes/").size());
      name = name.substr(0, name.size() - std::string(".scene.json").size());
      EXPECT_TRUE(SceneManager::LoadSceneNow(name)) << SceneManager::lastError();
      ++checked;
    } else if (ends(".tmpl.json")) {
      EXPECT_NO_THROW(Template::FromText(file, text)) << file;
      ++checked;
    } else if (ends(".asset.json")) {
      EXPECT_NO_THROW(DataAssetFile::FromText(file, text, rel)) << file;
      ++checked;
    } else if (ends(".json")) {
      // The false argument turns exceptions off, so a bad text comes back as a discarded value
      // that can be tested here.
      EXPECT_FALSE(nlohmann::json::parse(text, nullptr, false).is_discarded()) << file;
      ++checked;
    }
  }
  // Guards against a pass that checked nothing, for instance when the folder is empty.
  EXPECT_GT(checked, 1);
}

}  // namespace
}  // namespace engine
