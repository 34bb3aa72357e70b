// The backend library's utilities: the singleton finding, de-duplicating, loading or making its
// component and refusing to once the application quits; the persistent template surviving a
// scene load; game events raised from the last listener to the first, each listener once.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/utils/game_events.h"
#include "app/utils/singleton.h"
#include "engine/core/game_object.h"
#include "engine/platform/application.h"
#include "engine/registry/type_builder.h"
#include "engine/scene/scene_manager.h"
#include "tests/support/engine_fixture.h"

namespace {

using NorvikGames::GameEvents::GameEvent;
using NorvikGames::GameEvents::GameEventHandle;
using NorvikGames::GameEvents::IGameEventRegister;
using NorvikGames::Utils::PersistentSingleton;
using NorvikGames::Utils::Singleton;
using NorvikGames::Utils::Tuple;

class PlainProbe : public Singleton<PlainProbe> {
 public:
  static void describe(engine::TypeBuilder<PlainProbe>&) {}
};
// The registered name is what Instance() gives the object it makes; an unregistered type would
// fall back to "Singleton".
ENGINE_TYPE(PlainProbe);

class TemplatedProbe : public PersistentSingleton<TemplatedProbe> {
 public:
  // Zero unless the template sets it, so a 7 in the test shows that the component came from the
  // template and was not added to an empty object.
  int setting = 0;
  static void describe(engine::TypeBuilder<TemplatedProbe>& t) {
    t.field("setting", &TemplatedProbe::setting);
  }
};
ENGINE_TYPE(TemplatedProbe);

using UtilsTest = coverline::testing::EngineTest;

TEST_F(UtilsTest, WithoutAnObjectOrATemplateANewObjectNamedAfterTheTypeIsMade) {
  PlainProbe* probe = Singleton<PlainProbe>::Instance();
  ASSERT_NE(probe, nullptr);
  EXPECT_EQ(probe->gameObject()->name(), "PlainProbe");
  EXPECT_EQ(Singleton<PlainProbe>::Instance(), probe);
  EXPECT_TRUE(Singleton<PlainProbe>::IsInstanceValid());
}

TEST_F(UtilsTest, ASecondLiveObjectIsDestroyedAndTheFirstStays) {
  PlainProbe* first = engine::GameObject::Create("a")->AddComponent<PlainProbe>();
  engine::GameObject::Create("b")->AddComponent<PlainProbe>();
  // With two live objects, Instance() keeps the front of the found list, here the one created
  // first, and destroys the game objects of the rest.
  EXPECT_EQ(Singleton<PlainProbe>::Instance(), first);
  EXPECT_TRUE(
      LogContains("[Singleton] Something went really wrong  - there should never be more "
                  "than 1 singleton! Reopening the scene might fix it.",
                  engine::LogLevel::Error));
  // Destruction is carried out as the frame is stepped, so the count and the lookup by name are
  // checked only afterwards.
  Step();
  EXPECT_EQ(engine::FindObjectsOfType<PlainProbe>().size(), 1u);
  EXPECT_EQ(engine::GameObject::Find("b"), nullptr) << "its whole object went";

  // Destroying the instance clears it: the next call finds the survivor or makes one.
  engine::Destroy(first->gameObject());
  // Once the destroyed component's OnDestroy has cleared the shared instance, the next Instance()
  // has to search again; "b" is gone too, so it makes a new object.
  Step();
  // The first object's memory may be reused, so the new one is told by its name, not its
  // address.
  PlainProbe* next = Singleton<PlainProbe>::Instance();
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->gameObject()->name(), "PlainProbe") << "made anew, not the destroyed \"a\"";
}

TEST_F(UtilsTest, TheTemplateBringsItsSettingsAndSurvivesASceneLoad) {
  TemplatedProbe* probe = PersistentSingleton<TemplatedProbe>::Instance();
  ASSERT_NE(probe, nullptr);
  EXPECT_EQ(probe->setting, 7);
  EXPECT_EQ(probe->gameObject()->name(), "TemplatedProbe");
  engine::SceneManager::LoadScene("main");
  Step(2);
  // Had the load destroyed the object, Instance() would have had to find or make another. The same
  // pointer shows that the template's object was kept, which the accessor alone does not do.
  EXPECT_EQ(PersistentSingleton<TemplatedProbe>::Instance(), probe);
}

TEST_F(UtilsTest, NothingIsMadeOnceTheApplicationQuits) {
  // Made before quitting so that a live component receives OnApplicationQuit, the method that sets
  // the flag the checks below depend on.
  Singleton<PlainProbe>::Instance();
  engine::Application::Quit();
  EXPECT_TRUE(Singleton<PlainProbe>::AppIsQuitting());
  EXPECT_FALSE(Singleton<PlainProbe>::IsInstanceValid());
  // The quit flag is tested before the stored instance, so the answer is null even if a component
  // was made earlier.
  EXPECT_EQ(Singleton<PlainProbe>::Instance(), nullptr);
  EXPECT_TRUE(
      LogContains("[PersistentSingleton] Instance 'PlainProbe' already destroyed on "
                  "application quit. Won't create again - returning null.",
                  engine::LogLevel::Warning));
}

// Writes its name to a shared log on each call, so the log shows the order of the calls. With
// leaveFrom set, it also unregisters itself from inside the call, changing the list while Raise()
// is walking it. The log is held by reference and must outlive the recorder.
struct Recorder : IGameEventRegister {
  Recorder(std::vector<std::string>& log, std::string name, GameEvent* leaveFrom = nullptr)
      : log(log), name(std::move(name)), leaveFrom(leaveFrom) {}
  void OnEventRaised() override {
    log.push_back(name);
    if (leaveFrom) leaveFrom->UnregisterListener(this);
  }
  std::vector<std::string>& log;
  std::string name;
  GameEvent* leaveFrom;
};

TEST_F(UtilsTest, AnEventRaisesItsListenersFromTheLastEachOnceEvenWhenOneLeaves) {
  GameEvent event;
  std::vector<std::string> log;
  Recorder a(log, "a"), b(log, "b", &event), c(log, "c");
  event.RegisterListener(&a);
  event.RegisterListener(&b);
  event.RegisterListener(&b);  // listed once
  event.RegisterListener(&c);
  // The list is a, b, c. Index 2 calls c, then index 1 calls b, which removes itself and shifts c
  // down to index 1. The loop goes on to index 0 and calls a, so c is not called twice and a is
  // not missed.
  event.Raise();
  EXPECT_EQ(log, (std::vector<std::string>{"c", "b", "a"}));
  log.clear();
  event.Raise();
  EXPECT_EQ(log, (std::vector<std::string>{"c", "a"})) << "b left while it was called";
}

TEST_F(UtilsTest, AHandleStaysRegisteredUntilItsLastActionGoes) {
  GameEvent event;
  // Declared after the event so that it is destroyed first: its destructor unregisters from the
  // event, which must still exist then.
  GameEventHandle handle;
  handle.setEvent(&event);
  int calls = 0;
  // setEvent has already registered the handle, so this first action adds no second entry to the
  // event.
  const int first = handle.AddEventListener([&] { ++calls; });
  const int second = handle.AddEventListener([&] { calls += 10; });
  handle.Raise();
  // The raise passes through the event and back to the handle once, running both actions: 1 + 10 =
  // 11. A handle listed twice would have given 22.
  EXPECT_EQ(calls, 11);
  handle.RemoveEventListener(first);
  // One action is left, so the handle stays listed; removing the second empties it and takes it
  // off the event.
  EXPECT_EQ(event.ListenerCount(), 1u);
  handle.RemoveEventListener(second);
  EXPECT_EQ(event.ListenerCount(), 0u);
  EXPECT_FALSE(handle.HasActions());

  const auto pair = Tuple<int, std::string>::New(3, "three");
  EXPECT_EQ(pair.First(), 3);
  EXPECT_EQ(pair.Second(), "three");
}

}  // namespace
