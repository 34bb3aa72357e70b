#pragma once
// CanvasUINuevoPersonaje: the unlock detail screen of a character or weapon a reward unlocked
// ("CentinelasPrefabs/CanvasUIDetailPersonaje"). The reward screen sets the card shown and
// itself; closing the screen hands the continue back to the reward screen, which shows the next
// unlocked card or goes on.

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "meta/cards/card_reward_screen.h"

namespace engine {
template <class T>
class TypeBuilder;
}
class DataCard;

class CanvasUINuevoPersonaje : public engine::Behaviour {
 public:
  const DataCard* cartalinked = nullptr;
  engine::InterfaceRef<ICardRewardScreen> myuirecompensa;
  bool show_btn_select = false;
  bool show_btn_continue = false;
  bool EnableUpperUIOnDestroy = true;

  // Destroys the screen and calls the reward screen's continue.
  void Close();

  static void describe(engine::TypeBuilder<CanvasUINuevoPersonaje>& t);
};
