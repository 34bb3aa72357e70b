/*
 * Answers a card widget at once, so that a test can follow the whole exchange in `calls`.
 * SelectCard, OpenByVideo and OpenByGold log their name and accept the card; on its first
 * acceptance the widget asks GetSortedCard for its contents. The other answers come from public
 * fields, which a test sets before it presses anything.
 */
#pragma once
// Stand-ins for what the card widgets reach above meta/cards: a reward screen that records the
// widget's calls and deals the card it is given.

#include <string>
#include <vector>

#include "core/cards/data_card.h"
#include "engine/core/behaviour.h"
#include "engine/core/routine.h"
#include "meta/cards/card_reward_screen.h"
#include "meta/cards/carta_ui.h"

namespace coverline::testing {

class FakeRewardScreen : public engine::Behaviour, public ICardRewardScreen {
 public:
  std::vector<std::string> calls;
  int multiplier = 1;
  CanvasUIUpper* bar = nullptr;
  const DataCard* deal = nullptr;  // what GetSortedCard deals
  int dealCount = 1;
  bool entryLeft = true;
  std::vector<const DataCard*> unlocked;

  void SelectCard(CartaUI* card) override {
    calls.push_back("SelectCard");
    card->Card_Accepted();
  }
  engine::Routine<> GetSortedCard(CartaUI* card) override {
    calls.push_back("GetSortedCard");
    // Without a `deal` the call is still logged but the widget stays unfilled. The routine ends in
    // its first run, with no frame spent waiting.
    if (deal) card->UpdateCarta(deal, false, dealCount, false, false);
    co_return;
  }
  void HideButtonsVideo() override { calls.push_back("HideButtonsVideo"); }
  void OpenByVideo(CartaUI* card) override {
    calls.push_back("OpenByVideo");
    card->Card_Accepted();
  }
  void OpenByGold(CartaUI* card) override {
    calls.push_back("OpenByGold");
    card->Card_Accepted();
  }
  int GoldPriceMultiplier() const override { return multiplier; }
  bool HasEntryLeft() const override { return entryLeft; }
  void PressContinue() override { calls.push_back("PressContinue"); }
  CanvasUIUpper* UpperBar() const override { return bar; }
  void NoteNewCharacterOrWeapon(const DataCard* card) override { unlocked.push_back(card); }
};

}  // namespace coverline::testing
