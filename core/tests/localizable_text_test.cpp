// Labels that show a text-table key in the current language.

#include <gtest/gtest.h>

#include "core/load_language.h"
#include "core/localizable_text.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/resources/resources.h"
#include "engine/scene/template_asset.h"
#include "engine/ui/graphic.h"
#include "tests/support/engine_fixture.h"

namespace {

class LocalizableTextTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_EQ(LoadLanguage::LoadTable(), 0);
    ASSERT_TRUE(LoadLanguage::setLanguage("es"));
    auto tmpl = engine::Resources::Load<engine::Template>("ui/localized_labels");
    ASSERT_TRUE(tmpl);
    root_ = engine::Instantiate(tmpl->root(), nullptr);
  }
  engine::GameObject* Child(const char* name) const {
    return root_->transform()->Find(name)->gameObject();
  }
  std::string Shown(const char* name) const {
    return Child(name)->GetComponent<engine::Text>()->text;
  }
  LocalizableText* Label(const char* name) const {
    return Child(name)->GetComponent<LocalizableText>();
  }

  engine::GameObject* root_ = nullptr;
};

TEST_F(LocalizableTextTest, ShowsTheKeyInTheLanguageWhenEnabledAndOnCheckText) {
  EXPECT_EQ(Shown("Play"), "Jugar");  // the authored text is the key
  EXPECT_EQ(Label("Play")->key, "Play");
  EXPECT_EQ(Shown("Error"), "Algo ha salido mal.");  // the key field wins over the text

  LoadLanguage::change_language();  // fr: nothing changes until the labels are asked
  EXPECT_EQ(Shown("Play"), "Jugar");
  for (LocalizableText* label : engine::FindObjectsOfType<LocalizableText>()) label->CheckText();
  EXPECT_EQ(Shown("Play"), "Jouer");
  EXPECT_EQ(Shown("Error"), "Une erreur s'est produite.");

  // A disabled label reads the table again when enabled.
  Label("Play")->setEnabled(false);
  ASSERT_TRUE(LoadLanguage::setLanguage("it"));
  Label("Play")->setEnabled(true);
  EXPECT_EQ(Shown("Play"), "Gioca");
}

TEST_F(LocalizableTextTest, ACopyOfATranslatedLabelKeepsTheKey) {
  ASSERT_EQ(Shown("Play"), "Jugar");
  ASSERT_TRUE(LoadLanguage::setLanguage("de"));
  engine::GameObject* copy = engine::Instantiate(Child("Play"), root_->transform());
  EXPECT_EQ(copy->GetComponent<engine::Text>()->text, "Spielen");
  EXPECT_EQ(copy->GetComponent<LocalizableText>()->key, "Play");
}

TEST_F(LocalizableTextTest, ALabelNotYetAwakeTakesItsKeyFirst) {
  // The inactive label has not woken; asking it must not lose its key.
  Label("Hidden")->CheckText();
  EXPECT_EQ(Shown("Hidden"), "Jugar");
  EXPECT_EQ(Label("Hidden")->key, "Play");
  Child("Hidden")->SetActive(true);
  EXPECT_EQ(Shown("Hidden"), "Jugar");
}

TEST_F(LocalizableTextTest, WithoutATextItReportsAndChangesNothing) {
  engine::GameObject* bare = engine::GameObject::Create("Bare");
  auto* label = bare->AddComponent<LocalizableText>();
  EXPECT_TRUE(LogContains("'Bare' has no Text", engine::LogLevel::Error));
  label->CheckText();
  EXPECT_EQ(label->key, "");
}

}  // namespace
