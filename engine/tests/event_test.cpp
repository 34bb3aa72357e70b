// Events whose listeners change while they are being dispatched.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/event.h"

namespace engine {
namespace {

using Log = std::vector<std::string>;

// Listeners log "<name><dispatch argument>"; a case arranges them, then the event fires with
// 1 and then 2.
struct Rig {
  Event<int> event;
  Log log;
  std::vector<int> ids;  // ids of the listeners added by Add, in order
  int Add(const std::string& name, std::function<void(Rig&, int)> also = {}) {
    int id = event.AddListener([this, name, also](int v) {
      log.push_back(name + std::to_string(v));
      if (also) also(*this, v);
    });
    ids.push_back(id);
    return id;
  }
};

struct ChangeCase {
  const char* name;
  std::function<void(Rig&)> arrange;
  Log first;   // dispatch with 1
  Log second;  // dispatch with 2
  size_t countAfter;
};

void PrintTo(const ChangeCase& c, std::ostream* os) {
  *os << c.name;
}

class EventChangeTest : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(EventChangeTest, ChangesMadeDuringADispatchTakeEffectAfterIt) {
  const ChangeCase& c = GetParam();
  Rig rig;
  c.arrange(rig);
  rig.event.Invoke(1);
  EXPECT_EQ(rig.log, c.first);
  rig.log.clear();
  rig.event.Invoke(2);
  EXPECT_EQ(rig.log, c.second);
  EXPECT_EQ(rig.event.listenerCount(), c.countAfter);
}

const ChangeCase kChangeCases[] = {
    {"AddedDuringDispatchRunsFromTheNext",
     [](Rig& r) {
       r.Add("A", [](Rig& rig, int v) {
         if (v == 1) rig.Add("D");
       });
       r.Add("B");
     },
     {"A1", "B1"},
     {"A2", "B2", "D2"},
     3},
    {"RemovedBeforeItsTurnStillRunsInThatDispatch",
     [](Rig& r) {
       r.Add("A", [](Rig& rig, int v) {
         if (v == 1) rig.event.RemoveListener(rig.ids[1]);
       });
       r.Add("B");
       r.Add("C");
     },
     {"A1", "B1", "C1"},
     {"A2", "C2"},
     2},
    {"ListenerRemovingItselfRunsOnce",
     [](Rig& r) {
       r.Add("A");
       r.Add("B", [](Rig& rig, int) { rig.event.RemoveListener(rig.ids[1]); });
       r.Add("C");
     },
     {"A1", "B1", "C1"},
     {"A2", "C2"},
     2},
    {"AddedAndRemovedInOneDispatchNeverRuns",
     [](Rig& r) {
       r.Add("A", [](Rig& rig, int v) {
         if (v == 1) rig.event.RemoveListener(rig.Add("D"));
       });
     },
     {"A1"},
     {"A2"},
     1},
    {"RemoveAllDuringDispatchFinishesIt",
     [](Rig& r) {
       r.Add("A", [](Rig& rig, int) { rig.event.RemoveAllListeners(); });
       r.Add("B");
     },
     {"A1", "B1"},
     {},
     0},
    // The nested dispatch starts after D was added and C removed: it calls D and not C, while
    // the outer one, started before either change, goes on to call C and not D.
    {"NestedDispatchSeesTheChangesMadeBeforeItStarted",
     [](Rig& r) {
       r.Add("A", [](Rig& rig, int v) {
         if (v != 1) return;
         rig.Add("D");
         rig.event.RemoveListener(rig.ids[2]);
         rig.event.Invoke(9);
       });
       r.Add("B");
       r.Add("C");
     },
     {"A1", "A9", "B9", "D9", "B1", "C1"},
     {"A2", "B2", "D2"},
     3},
};

INSTANTIATE_TEST_SUITE_P(Listeners, EventChangeTest, ::testing::ValuesIn(kChangeCases),
                         [](const ::testing::TestParamInfo<ChangeCase>& i) {
                           return i.param.name;
                         });

TEST(EventTest, ListenersGrowingTheListWhileRunningKeepTheirCaptures) {
  // Each call adds listeners, so the list reallocates under the running listener.
  Event<> event;
  std::string seen;
  std::string name = "a long enough name to live outside the small-string buffer";
  event.AddListener([&event, &seen, name] {
    for (int i = 0; i < 64; ++i) event.AddListener([] {});
    seen = name;
  });
  event.Invoke();
  EXPECT_EQ(seen, name);
  EXPECT_EQ(event.listenerCount(), 65u);
}

TEST(EventTest, ACopyHasTheLiveListenersAndRemovesThemByTheSameIds) {
  Event<int> event;
  int sum = 0;
  int a = event.AddListener([&](int v) { sum += v; });
  int b = event.AddListener([&](int v) { sum += 10 * v; });
  event.RemoveListener(a);
  Event<int> copy = event;
  copy.Invoke(1);
  EXPECT_EQ(sum, 10);
  copy.RemoveListener(b);
  copy.Invoke(1);
  EXPECT_EQ(sum, 10);
  event.Invoke(1);
  EXPECT_EQ(sum, 20) << "the original keeps its own listeners";
}

}  // namespace
}  // namespace engine
