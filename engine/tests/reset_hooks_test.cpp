// Reset hooks: every reset hook runs, then every after-reset hook, whatever the order in which
// they were registered, so that an installation survives the reset of what it installs into.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/runtime.h"
#include "tests/support/engine_fixture.h"

namespace engine {
namespace {

std::vector<std::string>& Calls() {
  static std::vector<std::string> calls;
  return calls;
}
// The state a lower part resets and a higher part installs into.
int g_service = 0;

class ResetHooksTest : public coverline::testing::EngineTest {};

TEST_F(ResetHooksTest, AfterResetHooksRunOnceEveryResetHookHasRun) {
  // Registered in the wrong order on purpose: the installation first.
  Runtime::AddAfterResetHook([] {
    Calls().push_back("install");
    g_service = 2;
  });
  Runtime::AddResetHook([] {
    Calls().push_back("reset");
    g_service = 0;
  });
  Calls().clear();
  Runtime::Reset();
  EXPECT_EQ(Calls(), (std::vector<std::string>{"reset", "install"}));
  EXPECT_EQ(g_service, 2);
  Runtime::Reset();
  EXPECT_EQ(Calls(), (std::vector<std::string>{"reset", "install", "reset", "install"}));
}

}  // namespace
}  // namespace engine
