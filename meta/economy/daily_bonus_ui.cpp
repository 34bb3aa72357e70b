/*
 * Turns the saved day of the ladder in play into the state of a row of cells, and turns a press of
 * the claim button into a grant. Show fetches the ladder into currentDB, and Collect later grants
 * from that same pointer, so Show has to come first for a prize to be given. The day index is read
 * from the save each time and doubles as the cell index.
 */
#include "meta/economy/daily_bonus_ui.h"

#include <string>

#include "core/saved_data.h"
#include "engine/core/game_object.h"
#include "engine/log/debug.h"
#include "engine/registry/type_builder.h"
#include "meta/economy/daily_bonus_collection.h"
#include "meta/economy/daily_bonus_ui_item.h"

namespace {

// Null covers both an index outside the row and an unset reference, which lets callers pass d - or
// d + 1 - without checking it.
DailyBonusUIItem* Cell(const std::vector<engine::Ref<DailyBonusUIItem>>& items, int i) {
  if (i < 0 || i >= static_cast<int>(items.size())) return nullptr;
  return items[static_cast<size_t>(i)].get();
}

}  // namespace

void DailyBonusUI::Show() {
  gameObject()->SetActive(true);
  currentDB = DailyBonusCollection::LoadCurrentDailyBonus();
  if (!currentDB) return;
  // A ladder of 6 days needs 7 cells, the last one for the final prize.
  const int days = static_cast<int>(currentDB->Prizes.size());
  if (static_cast<int>(items.size()) < days + 1)
    engine::Debug::LogWarning("[DailyBonusUI] " + std::to_string(items.size()) +
                              " cells for a ladder of " + std::to_string(days) +
                              " days and its final prize: the days past the cells are not shown");
  for (int i = 0; i < days; ++i)
    if (DailyBonusUIItem* cell = Cell(items, i)) {
      // Each regular cell is first put back to a neutral state, so that marks from an earlier Show
      // do not survive; the passes below then add today's.
      cell->ShowDailyBonus(currentDB->Prizes[static_cast<size_t>(i)], i + 1);
      cell->SetClaimed(false);
      cell->SetPending(false);
      cell->SetActive(false);
    }
  // With d = 2, cells 0 and 1 become claimed, cell 2 gets the button, cell 3 is pending and cells
  // from 3 on are covered. With d = -1, all cells are covered and cell 0 is pending.
  const int d = SavedData::LoadInt(DailyBonusCollection::DB_DAY_KEY, -1);
  for (int i = d + 1; i < static_cast<int>(items.size()); ++i)
    if (DailyBonusUIItem* cell = Cell(items, i)) cell->HideContent(true);
  for (int i = 0; i < d; ++i)
    if (DailyBonusUIItem* cell = Cell(items, i)) {
      cell->SetClaimed(true);
      cell->SetPending(false);
    }
  if (DailyBonusUIItem* cell = Cell(items, d)) {
    cell->SetActive(true);
    cell->SetPending(false);
  }
  if (DailyBonusUIItem* next = Cell(items, d + 1)) next->SetPending(true);
  // The final prize takes the last cell whatever the ladder's length. It is written last, so in a
  // row that is too short it replaces the regular day shown there.
  if (DailyBonusUIItem* last = Cell(items, static_cast<int>(items.size()) - 1))
    last->ShowFinalDailyBonus(currentDB->FinalPrizeCandidates, static_cast<int>(items.size()));
}

void DailyBonusUI::Collect() {
  // Read before GrantPrize, because claiming the final prize sets the saved day back to -1.
  const int d = SavedData::LoadInt(DailyBonusCollection::DB_DAY_KEY, 0);
  if (DailyBonusUIItem* cell = Cell(items, d)) cell->SetClaimed(true);
  if (currentDB) DailyBonusCollection::GrantPrize(d, *currentDB);
  // Closing comes last, as it may destroy the object this method runs on.
  Close();
}

void DailyBonusUI::Close() {
  if (DestroyOnClose)
    engine::Destroy(gameObject());
  else
    gameObject()->SetActive(false);
}

void DailyBonusUI::describe(engine::TypeBuilder<DailyBonusUI>& t) {
  t.field("items", &DailyBonusUI::items)
      .field("DestroyOnClose", &DailyBonusUI::DestroyOnClose)
      .method("Show", &DailyBonusUI::Show)
      .method("Collect", &DailyBonusUI::Collect)
      .method("Close", &DailyBonusUI::Close);
}
ENGINE_TYPE(DailyBonusUI);
