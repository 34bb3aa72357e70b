/*
 * Fills two summaries of a saved game and marks the newer one. The dialog passes each side its
 * entries and cards through separate calls, and each GameStateUI keeps its own copy and redraws
 * after either. The marks come straight from the two entry lists, not from the summaries, so they
 * are right even when a side has no GameStateUI.
 */
#include "app/replace_save_dialog.h"

#include "core/cards/load_cartas.h"
#include "core/centinelas.h"
#include "core/text_format.h"
#include "engine/core/game_object.h"
#include "engine/registry/type_builder.h"
#include "engine/ui/graphic.h"
#include "services/analytics/metricas.h"

namespace {

void SetLabel(const engine::Ref<engine::Text>& label, const std::string& text) {
  if (engine::Text* t = label.get()) t->SetText(text);
}

void SetActive(const engine::Ref<engine::GameObject>& go, bool on) {
  if (engine::GameObject* g = go.get()) g->SetActive(on);
}

}  // namespace

// The conversion comes first because it can change the day: 1 May 23:30 UTC reads as 2 May 01:30
// on a device two hours ahead.
std::string GameStateUI::DateText(engine::DateTime utc) {
  const engine::DateTime local = utc.ToLocalTime();
  return TextFormat::Format("{0}, {1}", local.ToString("D"), local.ToString("t"));
}

void GameStateUI::SetProgress(std::vector<SavedDataTuple> data) {
  gamestate = std::move(data);
  Refresh();
}

void GameStateUI::SetCards(std::vector<CombinedDataCards> data) {
  cards = std::move(data);
  Refresh();
}

// Runs after either setter, so it must cope with one half still unset. An unset or empty state
// leaves the labels of the first block as they were.
void GameStateUI::Refresh() {
  if (gamestate && !gamestate->empty()) {
    const std::vector<SavedDataTuple>& s = *gamestate;
    // A missing entry reads as "0". The two maximums below default to an empty text instead, so 5
    // energy without a stored maximum shows "5/".
    auto value = [&s](const char* key) { return SavedDataTupleHelpers::LoadString(key, "0", s); };
    SetLabel(RankText, value("rankpoints"));
    SetLabel(VIPText, value("VIP_POINTS"));
    SetLabel(MoneyText, value("monedas"));
    SetLabel(CupText, value("cups"));
    SetLabel(GoldText, value("gold"));
    SetLabel(EnergyText, TextFormat::Format(
                             "{0}/{1}", value("player_energy"),
                             SavedDataTupleHelpers::LoadString("player_CurrentMAXenergy", "", s)));
    SetLabel(TicketsText, TextFormat::Format("{0}/{1}", value("player_tickets"),
                                             SavedDataTupleHelpers::LoadString(
                                                 "player_CurrentMAXtickets", "", s)));
    // The date label may be absent, and then the date is not read at all. A state without a date
    // shows "--".
    if (TextDate) {
      const std::optional<engine::DateTime> date = SavedData::GetSaveGameDate(s);
      SetLabel(TextDate, date ? DateText(*date) : std::string("--"));
    }
  }
  // The combat level needs both halves, so it first appears with whichever setter comes second and
  // is worked out again after each later call.
  if (cards && gamestate)
    SetLabel(CombatLevelText, std::to_string(LoadCartas::CalculateLevelCombat(*cards, *gamestate)));
}

void GameStateUI::describe(engine::TypeBuilder<GameStateUI>& t) {
  t.field("RankText", &GameStateUI::RankText)
      .field("VIPText", &GameStateUI::VIPText)
      .field("MoneyText", &GameStateUI::MoneyText)
      .field("CupText", &GameStateUI::CupText)
      .field("GoldText", &GameStateUI::GoldText)
      .field("TicketsText", &GameStateUI::TicketsText)
      .field("EnergyText", &GameStateUI::EnergyText)
      .field("CombatLevelText", &GameStateUI::CombatLevelText)
      .field("TextDate", &GameStateUI::TextDate);
}
ENGINE_TYPE(GameStateUI);

// Call this together with SetSaveCards, in either order; without the cards the combat level labels
// stay unfilled.
void ReplaceSaveDialog::SetSaveProgress(const std::vector<SavedDataTuple>& currentState,
                                        const std::vector<SavedDataTuple>& otherState) {
  if (GameStateUI* left = current.get()) left->SetProgress(currentState);
  if (GameStateUI* right = newState.get()) right->SetProgress(otherState);
  const std::optional<engine::DateTime> leftDate = SavedData::GetSaveGameDate(currentState);
  const std::optional<engine::DateTime> rightDate = SavedData::GetSaveGameDate(otherState);
  // One missing date makes the comparison meaningless, so both marks are switched off, including
  // one left on by an earlier call.
  if (!leftDate || !rightDate) {
    SetActive(current_mostrecent_obj, false);
    SetActive(new_mostrecent_obj, false);
    return;
  }
  // From here exactly one side is marked: 10:00 on the left against 10:05 on the right marks the
  // right, and 10:05 on both marks the left.
  const bool leftMoreRecent = *leftDate >= *rightDate;
  SetActive(current_mostrecent_obj, leftMoreRecent);
  SetActive(new_mostrecent_obj, !leftMoreRecent);
}

// Leaves the marks alone, since the cards carry no date; each side only redraws with its new list.
void ReplaceSaveDialog::SetSaveCards(const std::vector<CombinedDataCards>& currentCards,
                                     const std::vector<CombinedDataCards>& otherCards) {
  if (GameStateUI* left = current.get()) left->SetCards(currentCards);
  if (GameStateUI* right = newState.get()) right->SetCards(otherCards);
}

void ReplaceSaveDialog::SetTextDesciptions(const std::string& text1, const std::string& text2) {
  SetLabel(CurrentText, text1);
  SetLabel(NewText, text2);
}

// The base class's own step runs first, then the showing is reported with the name of the screen
// the dialog opened over.
void ReplaceSaveDialog::OnShow() {
  DialogModal::OnShow();
  Metricas::AddUIInteraction("ReplaceSaveDialog",
                             Centinelas::ScreenName(Centinelas::CurrentScreen()), "show");
}

// The base description is added first, so the dialog's own fields extend those of DialogModal and
// do not replace them.
void ReplaceSaveDialog::describe(engine::TypeBuilder<ReplaceSaveDialog>& t) {
  t.base<DialogModal>()
      .field("current", &ReplaceSaveDialog::current)
      .field("newState", &ReplaceSaveDialog::newState)
      .field("CurrentText", &ReplaceSaveDialog::CurrentText)
      .field("NewText", &ReplaceSaveDialog::NewText)
      .field("current_mostrecent_obj", &ReplaceSaveDialog::current_mostrecent_obj)
      .field("new_mostrecent_obj", &ReplaceSaveDialog::new_mostrecent_obj);
}
ENGINE_TYPE(ReplaceSaveDialog);
