#pragma once
// The player's collection: one record per owned card, and the records built from it.

#include <cstdint>
#include <optional>
#include <vector>

#include "core/storage_utils.h"
#include "engine/platform/date_time.h"

class DataCard;
class DataHabilidad;

// One owned card.
class CombinedDataCards {
 public:
  int id = 0;  // the card's id, kept even when the card table no longer has it
  const DataCard* datacard = nullptr;
  int count = 0;  // copies held
  int level = 0;
  // Character and weapon cards: the owner's numCardsToUnlock and all copies held. Other cards:
  // the copies needed to leave this level (0 at the last level) and the copies held towards it.
  int num_cards_needed_thislevel = 0;
  int num_cards_actual_thislevel = 0;

  // What the collection file keeps.
  bool SameSaved(const CombinedDataCards& o) const {
    return id == o.id && count == o.count && level == o.level;
  }
};

// The upgrades of one skill summed over a list of cards.
struct AcumulatedSkillMejora {
  int skill_id = 0;
  const DataHabilidad* skill = nullptr;
  int counter_acumulated = 0;          // number of upgrades summed
  float valortomodify_Acumulated = 0;  // the sum of their factors
};

// Result of a remote load of the collection file.
struct DataCardsLoadingResult {
  int32_t rc = 0;
  std::vector<CombinedDataCards> state;
  std::optional<engine::DateTime> date;  // the file's timestamp
  // The synchronisation the load started, still running after a time-out (see SavedDataRequest).
  engine::RoutineHandle sync;
};
