#pragma once
// cardopenevents: the events a card's opening animation sends: events 1 to 4 light the particle
// groups particles1 to particles4; every event sets the card's shake (event 5 stops it).
// cardlocked: a lock overlay that hides a card until the player reaches a level.

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace engine {
class GameObject;
class Text;
template <class C>
class TypeBuilder;
}  // namespace engine
class CartaUI;
class DataCard;

class cardopenevents : public engine::Behaviour {
 public:
  std::vector<engine::Ref<engine::GameObject>> particles1, particles2, particles3, particles4;
  engine::Ref<CartaUI> mycartaui;

  void cardopen(int idevent);
  // Hides this component's own object.
  void hideCard();

  static void describe(engine::TypeBuilder<cardopenevents>& t);
};

class cardlocked : public engine::Behaviour {
 public:
  engine::Ref<CartaUI> cardlinked;
  int level_required = 0;
  engine::Ref<engine::Text> level_required_text;
  bool unlockOneTime = false;

  // Locks the card until `levelr`: the overlay ("LEVEL " and levelr + 1) shows and the card hides.
  // The previous card's name is not used.
  void ActiveLock(CartaUI* mycard, int levelr, const std::string& previouscardname);
  // Once, when `actuallevel` reaches the required level: the overlay goes, the card shows and
  // plays its animation.
  void ChecklockCard(int actuallevel);

  static void describe(engine::TypeBuilder<cardlocked>& t);
};
