#pragma once
// LocalizableText: a label that shows a text-table key in the current language. It sits beside a
// UI Text. The key is the field `key`, or, when that is empty, the Text's content as authored
// (the table's keys are mostly the English text), taken when the object wakes; the key is kept
// in the field, so a copy of the label carries the key and not the translation. On enable, and
// on CheckText (the options screen asks every label of the scene after a language change), the
// Text shows LoadLanguage::gettext(key). Without a Text beside it, it logs an error when it
// wakes and changes nothing.

#include <string>

#include "engine/core/behaviour.h"

namespace engine {
class Text;
}

class LocalizableText : public engine::Behaviour {
 public:
  std::string key;

  void Awake() override;
  void OnEnable() override;
  // Sets the Text to the key's text in the current language.
  void CheckText();

  static void describe(engine::TypeBuilder<LocalizableText>& t);

 private:
  bool keyTaken_ = false;
  // The Text beside this one, with the key taken from it first when none is set yet.
  engine::Text* Label();
};
