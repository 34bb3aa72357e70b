// UI canvases: which canvas is a root as the hierarchy and the canvases above it change (the
// answer is kept between changes, so each change must reach it), and the module's list of
// enabled canvases as canvases are enabled, disabled and destroyed.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_module.h"
#include "tests/support/engine_fixture.h"

namespace engine {
namespace {

class UiCanvasRootsTest : public coverline::testing::EngineTest {
 protected:
  // grand (no canvas) > outer (canvas) > panel > inner (canvas).
  void SetUp() override {
    EngineTest::SetUp();
    grand = RectTransform::Create("grand");
    outer = RectTransform::Create("outer", grand);
    outerCanvas = outer->gameObject()->AddComponent<Canvas>();
    RectTransform* panel = RectTransform::Create("panel", outer);
    inner = RectTransform::Create("inner", panel);
    innerCanvas = inner->gameObject()->AddComponent<Canvas>();
  }

  // The enabled canvases the module lists, in order, by object name.
  static std::vector<std::string> Listed() {
    std::vector<std::string> out;
    for (const Ref<Canvas>& r : UiModule::Get().canvases)
      if (Canvas* c = r.get()) out.push_back(c->gameObject()->name());
    return out;
  }

  RectTransform* grand = nullptr;
  RectTransform* outer = nullptr;
  RectTransform* inner = nullptr;
  Canvas* outerCanvas = nullptr;
  Canvas* innerCanvas = nullptr;
};

// Each step changes the hierarchy or a canvas above the inner one and is followed by a frame;
// the inner canvas's answer is asked before and after the frame (the frame's canvas pass asks
// too, so a kept answer that missed the change shows).
TEST_F(UiCanvasRootsTest, TheInnerCanvasIsARootExactlyWhenNoEnabledCanvasIsAboveIt) {
  struct Change {
    const char* what;
    std::function<void()> apply;
    bool innerIsRoot;
  };
  Canvas* grandCanvas = nullptr;
  const std::vector<Change> changes = {
      {"as made", [] {}, false},
      {"outer canvas disabled", [&] { outerCanvas->setEnabled(false); }, true},
      {"outer canvas enabled again", [&] { outerCanvas->setEnabled(true); }, false},
      {"inner moved to the scene root", [&] { inner->SetParent(nullptr, false); }, true},
      {"inner moved back under outer", [&] { inner->SetParent(outer, false); }, false},
      {"override sorting", [&] { innerCanvas->overrideSorting = true; }, true},
      {"override sorting off", [&] { innerCanvas->overrideSorting = false; }, false},
      // Outer's canvas is switched off while its object is inactive (no callback then), and the
      // object comes back: nothing above the inner canvas is enabled any more.
      {"outer canvas disabled while outer is inactive",
       [&] {
         outer->gameObject()->SetActive(false);
         outerCanvas->setEnabled(false);
         outer->gameObject()->SetActive(true);
       },
       true},
      {"a canvas added to grand",
       [&] { grandCanvas = grand->gameObject()->AddComponent<Canvas>(); }, false},
      {"grand's canvas destroyed", [&] { DestroyImmediate(grandCanvas); }, true},
      {"outer canvas enabled while outer is inactive",
       [&] {
         outer->gameObject()->SetActive(false);
         outerCanvas->setEnabled(true);
         outer->gameObject()->SetActive(true);
       },
       false},
      // Marked for destruction, it is no longer found, though freed only at the frame's end.
      {"outer's canvas destroyed", [&] { Destroy(outerCanvas); }, true},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    c.apply();
    EXPECT_EQ(innerCanvas->isRootCanvas(), c.innerIsRoot);
    Step();
    EXPECT_EQ(innerCanvas->isRootCanvas(), c.innerIsRoot);
  }
}

// Disabling leaves an empty place, enabling again lists the canvas last; many such rounds keep
// the list from growing with them, and the canvases keep the order of their latest enabling.
TEST_F(UiCanvasRootsTest, TheListKeepsTheOrderOfEnablingAndDropsEmptyPlaces) {
  EXPECT_EQ(Listed(), (std::vector<std::string>{"outer", "inner"}));
  outerCanvas->setEnabled(false);
  EXPECT_EQ(Listed(), (std::vector<std::string>{"inner"}));
  outerCanvas->setEnabled(true);
  EXPECT_EQ(Listed(), (std::vector<std::string>{"inner", "outer"}));

  RectTransform* extra = RectTransform::Create("extra");
  Canvas* extraCanvas = extra->gameObject()->AddComponent<Canvas>();
  for (int i = 0; i < 100; ++i) {
    extraCanvas->setEnabled(false);
    innerCanvas->setEnabled(false);
    Step();
    innerCanvas->setEnabled(true);
    extraCanvas->setEnabled(true);
  }
  EXPECT_EQ(Listed(), (std::vector<std::string>{"outer", "inner", "extra"}));
  EXPECT_LE(UiModule::Get().canvases.size(), 6u);

  // A destroyed canvas leaves the list; the frame's canvas pass goes on past its place.
  Destroy(extra->gameObject());
  Step();
  EXPECT_EQ(Listed(), (std::vector<std::string>{"outer", "inner"}));
  Step();
}

}  // namespace
}  // namespace engine
