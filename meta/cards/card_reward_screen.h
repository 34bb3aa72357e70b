#pragma once
// What the card widget (CartaUI) and the unlock detail screen (CanvasUINuevoPersonaje) reach of
// the reward screen they belong to, which lives above this folder (meta/economy's
// CanvasUIRecompensa implements it). The widget holds it through an engine::InterfaceRef.

#include "engine/core/routine.h"

class CanvasUIUpper;
class CartaUI;
class DataCard;

class ICardRewardScreen {
 public:
  virtual ~ICardRewardScreen() = default;

  // A tap on a face-down widget: a free pick while picks are left.
  virtual void SelectCard(CartaUI* cardSelected) = 0;
  // Reveals and grants the screen's next entry on the widget; the widget runs it on itself.
  virtual engine::Routine<> GetSortedCard(CartaUI* cartaUIrequested) = 0;
  // The video offer was pressed: every face-down widget hides its video button.
  virtual void HideButtonsVideo() = 0;
  // An extra opening paid by a rewarded video or by gold (the widget has taken the gold).
  virtual void OpenByVideo(CartaUI* cardSelected) = 0;
  virtual void OpenByGold(CartaUI* cardSelected) = 0;
  // The factor of the gold price of an extra opening (1, 5 or 10: MultiplierOpenedByGold).
  virtual int GoldPriceMultiplier() const = 0;
  // The screen's upper bar (UpperUI), through which an extra opening's gold is taken; may be null.
  virtual CanvasUIUpper* UpperBar() const = 0;
  // Whether one more opening would reveal an entry (the list may be shorter than the widgets).
  virtual bool HasEntryLeft() const = 0;
  // A revealed card unlocked a character or weapon: the continue route shows it.
  virtual void NoteNewCharacterOrWeapon(const DataCard* card) = 0;
  // The continue route (the unlock detail screen calls it again when it closes).
  virtual void PressContinue() = 0;
};
