/*
 * Two independent behaviours that switch card objects on and off: one reacts to numbered animation
 * events, the other swaps a card for its lock and back.
 */
#include "meta/cards/card_open_events.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/registry/type_builder.h"
#include "engine/ui/graphic.h"
#include "meta/cards/carta_ui.h"

void cardopenevents::cardopen(int idevent) {
  const std::vector<engine::Ref<engine::GameObject>>* groups[] = {&particles1, &particles2,
                                                                  &particles3, &particles4};
  // The range check protects the array index: event 3 reads groups[2], which is particles3. Other
  // numbers light nothing but still reach the shake line below.
  if (idevent >= 1 && idevent <= 4)
    for (const engine::Ref<engine::GameObject>& obj : *groups[idevent - 1])
      if (engine::GameObject* go = obj.get()) go->SetActive(true);
  if (CartaUI* card = mycartaui.get()) card->tembleque = idevent != 5;
}

void cardopenevents::hideCard() {
  gameObject()->SetActive(false);
}

void cardopenevents::describe(engine::TypeBuilder<cardopenevents>& t) {
  using C = cardopenevents;
  t.field("particles1", &C::particles1)
      .field("particles2", &C::particles2)
      .field("particles3", &C::particles3)
      .field("particles4", &C::particles4)
      .field("mycartaui", &C::mycartaui)
      .method("cardopen", &C::cardopen)
      .method("hideCard", &C::hideCard);
}
ENGINE_TYPE(cardopenevents);

void cardlocked::ActiveLock(CartaUI* mycard, int levelr, const std::string&) {
  cardlinked = mycard;
  level_required = levelr;
  // Levels count from 0, so a levelr of 4 reads "LEVEL 5".
  if (engine::Text* text = level_required_text.get())
    text->text = "LEVEL " + std::to_string(levelr + 1);
  gameObject()->SetActive(true);
  if (mycard) mycard->gameObject()->SetActive(false);
}

void cardlocked::ChecklockCard(int actuallevel) {
  // With level_required at 4, level 3 returns here and 4 unlocks. Once unlockOneTime is set, later
  // calls do nothing.
  if (unlockOneTime || actuallevel < level_required) return;
  gameObject()->SetActive(false);
  if (CartaUI* card = cardlinked.get()) {
    // ActiveLock deactivated the card, so it is switched on before its animation starts.
    card->gameObject()->SetActive(true);
    card->Card_ActivateAnimation();
  }
  unlockOneTime = true;
}

void cardlocked::describe(engine::TypeBuilder<cardlocked>& t) {
  using C = cardlocked;
  t.field("cardlinked", &C::cardlinked)
      .field("level_required", &C::level_required)
      .field("level_required_text", &C::level_required_text)
      .field("unlockOneTime", &C::unlockOneTime)
      .method("ChecklockCard", &C::ChecklockCard);
}
ENGINE_TYPE(cardlocked);
