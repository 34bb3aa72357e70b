/*
 * Fills a Text with the translation of its key: enabling the component runs CheckText, which gets
 * the Text and, the first time, the key through Label.
 */
#include "core/localizable_text.h"

#include "core/load_language.h"
#include "engine/core/game_object.h"
#include "engine/log/debug.h"
#include "engine/registry/type_builder.h"
#include "engine/ui/graphic.h"

engine::Text* LocalizableText::Label() {
  auto* label = GetComponent<engine::Text>();
  // The flag is set even when the authored text was empty, so text put there later is never taken
  // for the key.
  if (label && !keyTaken_) {
    if (key.empty()) key = label->text;
    keyTaken_ = true;
  }
  return label;
}

void LocalizableText::Awake() {
  if (!Label())
    engine::Debug::LogError("[LocalizableText] '" + gameObject()->name() +
                            "' has no Text beside it");
}

void LocalizableText::OnEnable() {
  CheckText();
}

void LocalizableText::CheckText() {
  if (engine::Text* label = Label()) label->text = LoadLanguage::gettext(key);
}

void LocalizableText::describe(engine::TypeBuilder<LocalizableText>& t) {
  t.field("key", &LocalizableText::key).method("CheckText", &LocalizableText::CheckText);
}
ENGINE_TYPE(LocalizableText);
