// UI from data: a template with a canvas, groups, widgets and click listeners bound to methods
// by name; malformed UI data fails naming the file and the place.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/registry/load_context.h"
#include "engine/registry/type_builder.h"
#include "engine/resources/resources.h"
#include "engine/scene/template_asset.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "tests/support/engine_fixture.h"

namespace engine {
namespace {

// Loads UI templates from JSON and checks both the objects they produce and the errors that bad
// data raises. The probe component counts calls and is registered under its type and method names,
// so that click listeners in template data can reach it. One test instantiates a menu, reads back
// its layout and widget fields, clicks a button by path, then repeats the click on a second copy.
// The other feeds in broken roots one by one and searches each error's text.
class MenuProbe : public Behaviour {
 public:
  int plays = 0;
  int level = 0;
  void Play() { ++plays; }
  void SetLevel(int l) { level = l; }
  static void describe(TypeBuilder<MenuProbe>& t) {
    // The strings are the names that listener data uses in "fn"; changing one breaks templates
    // that bind to it. "Quit" must stay unregistered, because a malformed case below relies on its
    // absence.
    t.method("Play", &MenuProbe::Play).method("SetLevel", &MenuProbe::SetLevel);
  }
};
ENGINE_TYPE(MenuProbe);

class UiLoadTest : public coverline::testing::EngineTest {};

TEST_F(UiLoadTest, TemplateButtonCallsMethodsBoundByName) {
  auto tmpl = Resources::Load<Template>("ui/menu");
  ASSERT_TRUE(tmpl);
  GameObject* menu = Instantiate(tmpl->root());
  auto* probe = menu->GetComponent<MenuProbe>();
  // The instance carries a "(Clone)" suffix, so paths into it start with "Menu(Clone)" until it is
  // renamed.
  GameObject* play = GameObject::Find("Menu(Clone)/Panel/Play");
  ASSERT_TRUE(play);
  auto* rt = dynamic_cast<RectTransform*>(play->transform());
  ASSERT_TRUE(rt);
  EXPECT_EQ(rt->rect().size(), Vector2(160, 40));
  EXPECT_EQ(rt->anchoredPosition(), Vector2(0, -50));
  auto* image = play->GetComponent<Image>();
  EXPECT_EQ(image->fillMethod, FillMethod::Radial90);
  // 0.25 has an exact binary form, so plain equality holds here.
  EXPECT_EQ(image->fillAmount(), 0.25f);
  EXPECT_FALSE(image->fillClockwise);
  EXPECT_FLOAT_EQ(image->effectiveAlpha(), 0.5f);  // the panel's group
  const Text* label = GameObject::Find("Menu(Clone)/Panel/Play/Label")->GetComponent<Text>();
  EXPECT_EQ(label->text, "<color=#ffcc00>Play</color>");
  EXPECT_TRUE(label->resizeTextForBestFit);
  EXPECT_EQ(label->resizeTextMinSize, 10);
  EXPECT_EQ(label->resizeTextMaxSize, 32);
  EXPECT_EQ(menu->GetComponent<Canvas>()->sortingOrder, 2);

  EXPECT_TRUE(EventSystem::Click("Menu(Clone)/Panel/Play"));
  EXPECT_EQ(probe->plays, 1);
  // The click passes only a path, so the 3 comes from the argument stored with the listener.
  EXPECT_EQ(probe->level, 3);
  EXPECT_FALSE(GameObject::Find("Menu(Clone)/Panel/Hint"));  // deactivated by the listener
  // A second copy's listeners call the copy's own probe.
  GameObject* second = Instantiate(tmpl->root());
  // Without a new name both copies would answer to "Menu(Clone)" and the path could not tell them
  // apart.
  second->setName("Second");
  // One above the first menu's order of 2, as that menu is still active with its button in the
  // same place.
  second->GetComponent<Canvas>()->sortingOrder = 3;
  EXPECT_TRUE(EventSystem::Click("Second/Panel/Play"));
  EXPECT_EQ(second->GetComponent<MenuProbe>()->plays, 1);
  // Would read 2 if the copy's listener still pointed at the first menu's probe.
  EXPECT_EQ(probe->plays, 1);
}

TEST_F(UiLoadTest, MalformedUiDataNamesFileAndPlace) {
  struct Case {
    const char* label;
    const char* root;  // the template's root object
    // Fragments that must all occur in the message, in any order; the wording between them is
    // free.
    std::vector<std::string> wanted;
  };
  // In the missing-method case "ref": 1 matches the root's own id and the probe is present, so
  // only the lookup of "Quit" can fail.
  const Case cases[] = {
      {"unknown fill method",
       R"({"name": "Hud", "rect": {}, "components": [{"type": "Image", "fields": {"fillMethod": "Diagonal"}}]})",
       {"object 'Hud'", "component Image", "key fields.fillMethod", "unknown value 'Diagonal'"}},
      {"anchor below 0",
       R"({"name": "Hud", "rect": {}, "children": [{"name": "Bar", "rect": {"anchor_min": [-0.1, 0]}}]})",
       {"object 'Hud/Bar'", "key rect.anchor_min", "0..1"}},
      {"anchor above 1",
       R"({"name": "Hud", "rect": {"anchor_max": [1, 1.5]}})",
       {"object 'Hud'", "key rect.anchor_max", "0..1", "1.5"}},
      {"fill amount outside 0..1",
       R"({"name": "Hud", "rect": {}, "components": [{"type": "Image", "fields": {"fillAmount": 2}}]})",
       {"key fields.fillAmount", "0..1"}},
      {"unknown rect key",
       R"({"name": "Hud", "rect": {"anchors": [0, 1]}})",
       {"object 'Hud'", "anchors"}},
      {"size of the wrong kind",
       R"({"name": "Hud", "rect": {"size": "big"}})",
       {"key rect.size", "expected a list of 2 numbers"}},
      {"listener calling a missing method",
       R"({"id": 1, "name": "Hud", "rect": {}, "components": [{"type": "MenuProbe"},
           {"type": "Button", "fields": {"onClick": [{"ref": 1, "comp": "MenuProbe", "fn": "Quit"}]}}]})",
       {"object 'Hud'", "onClick", "no method 'Quit'"}},
  };
  for (const Case& c : cases) {
    const std::string text = std::string(R"({"format": "template/1", "root": )") + c.root + "}";
    try {
      Template::FromText("ui/broken.tmpl.json", text);
      // Reached only if nothing was thrown; it records the failure and lets the remaining cases
      // run.
      ADD_FAILURE() << c.label << ": loaded";
    } catch (const LoadError& e) {
      const std::string msg = e.what();
      EXPECT_NE(msg.find("ui/broken.tmpl.json"), std::string::npos) << c.label << ": " << msg;
      for (const std::string& w : c.wanted)
        EXPECT_NE(msg.find(w), std::string::npos) << c.label << ": '" << w << "' not in: " << msg;
    }
  }
  // Through the resource loader: logged, and no template.
  EXPECT_FALSE(Resources::Load<Template>("ui/bad_fill"));
  // The loader returns null instead of throwing, so the cause is checked in the log.
  EXPECT_TRUE(LogContains("bad_fill.tmpl.json"));
  EXPECT_TRUE(LogContains("unknown value 'Spiral'"));
}

}  // namespace
}  // namespace engine
