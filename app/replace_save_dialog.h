#pragma once
// Two whole game states side by side. GameStateUI sums one up (an entry list of the saved store
// and an owned-card list): rank points, VIP points, coins, cups, gold, energy, tickets, combat
// level and the save's date. ReplaceSaveDialog is the question that puts the local state (left)
// and the other one (right) side by side when the player must keep one of them; it marks the
// more recent side by the states' "timestamp" dates (the left one when they are equal, neither
// when one has no date) and reports each time it is shown.

#include <optional>
#include <string>
#include <vector>

#include "core/cards/combined_data_cards.h"
#include "core/saved_data.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "ui/dialogs/dialog_modal.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

class GameStateUI : public engine::Behaviour {
 public:
  std::optional<std::vector<SavedDataTuple>> gamestate;
  std::optional<std::vector<CombinedDataCards>> cards;
  engine::Ref<engine::Text> RankText, VIPText, MoneyText, CupText, GoldText, TicketsText,
      EnergyText, CombatLevelText;
  engine::Ref<engine::Text> TextDate;  // optional

  void SetProgress(std::vector<SavedDataTuple> data);
  void SetCards(std::vector<CombinedDataCards> data);

  // "{long date}, {short time}" in local time of a UTC date.
  static std::string DateText(engine::DateTime utc);

  static void describe(engine::TypeBuilder<GameStateUI>& t);

 private:
  void Refresh();
};

class ReplaceSaveDialog : public DialogModal {
 public:
  engine::Ref<GameStateUI> current;   // the local state
  engine::Ref<GameStateUI> newState;  // the other state
  engine::Ref<engine::Text> CurrentText, NewText;
  engine::Ref<engine::GameObject> current_mostrecent_obj, new_mostrecent_obj;

  void SetSaveProgress(const std::vector<SavedDataTuple>& currentState,
                       const std::vector<SavedDataTuple>& otherState);
  void SetSaveCards(const std::vector<CombinedDataCards>& currentCards,
                    const std::vector<CombinedDataCards>& otherCards);
  void SetTextDesciptions(const std::string& text1, const std::string& text2);

  static void describe(engine::TypeBuilder<ReplaceSaveDialog>& t);

 protected:
  void OnShow() override;
};
