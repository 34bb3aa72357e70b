/*
 * Keeps a list of (card id, quantity) pairs both in memory and in numbered slots of the saved
 * store, and its edits write both. Adding appends behind the loaded list, taking a card closes the
 * gap it leaves, and loading rebuilds memory from the slots. Showing loads first, drops pairs
 * whose card is unknown, then hands the screen a first batch that stays stored until it is
 * consumed. The count ends the list, so an edit that changes the length must write it too.
 */
#include "meta/economy/rewards_helper.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/cards/data_card.h"
#include "core/cards/load_cartas.h"
#include "core/saved_data.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/log/debug.h"
#include "engine/resources/resources.h"
#include "engine/scene/template_asset.h"
#include "meta/economy/canvas_ui_recompensa.h"
#include "services/analytics/my_transaction.h"

namespace {

PendingRewardsData& Record() {
  static PendingRewardsData record;
  return record;
}

// The constant is there for its initialiser: running it registers the reset hook during static
// initialisation, without a call from elsewhere.
const bool kResetHook = [] {
  engine::Runtime::AddResetHook([] { RewardsHelper::Reset(); });
  return true;
}();

std::string IdKey(size_t n) {
  return "PENDING_REWARDS_" + std::to_string(n);
}
std::string QuantityKey(size_t n) {
  return IdKey(n) + "_QUANTITY";
}

// Writes one slot and leaves the count to the caller; until the count covers it, a new slot is
// ignored by the next load.
void SaveSlot(size_t n, const std::pair<int, int>& pair) {
  SavedData::SaveInt(IdKey(n), pair.first);
  SavedData::SaveInt(QuantityKey(n), pair.second);
}

void SaveCount() {
  SavedData::SaveInt(RewardsHelper::PENDING_REWARDS_QUANTIY_KEY,
                     static_cast<int>(Record().pendingcards.size()));
}

void Append(const std::vector<std::pair<int, int>>& pairs) {
  // An empty record may only mean that nothing was loaded in this run. Without this load the new
  // pairs would be written from slot 0 over those an earlier run saved.
  if (Record().IsEmpty()) RewardsHelper::LoadPendingRewards();
  PendingRewardsData& record = Record();
  record.pendingcards.insert(record.pendingcards.end(), pairs.begin(), pairs.end());
  for (size_t n = 0; n < record.pendingcards.size(); ++n) SaveSlot(n, record.pendingcards[n]);
  // Set after the load above, which clears the flag when the saved count is below 1.
  SavedData::SaveBool(RewardsHelper::PENDING_REWARDS_KEY, true);
  SaveCount();
}

std::vector<std::pair<int, int>> PairsOf(const std::vector<SortedCards>& cards) {
  std::vector<std::pair<int, int>> pairs;
  pairs.reserve(cards.size());
  for (const SortedCards& e : cards) {
    if (!e.card_info) {
      engine::Debug::LogWarning("[RewardsHelper] an entry without a card is not kept pending");
      continue;
    }
    pairs.emplace_back(e.card_info->id, e.num_cards);
  }
  return pairs;
}

}  // namespace

PendingRewardsData& RewardsHelper::PendingRewards() {
  return Record();
}

bool RewardsHelper::ExistsPendingRewards() {
  return SavedData::LoadBool(PENDING_REWARDS_KEY, false);
}

void RewardsHelper::LoadPendingRewards() {
  const int count = SavedData::LoadInt(PENDING_REWARDS_QUANTIY_KEY, 0);
  if (count < 1) {
    ConsumePendingRewards();
    return;
  }
  PendingRewardsData fresh;
  // The slots are written one after another from 0: a count far past the last one (a damaged
  // file) ends a run of missing slots after it, instead of reading two billion slots that are
  // not there. A missing slot or a few between saved ones read as empty, as before.
  constexpr int kMissingRun = 64;
  int missing = 0;
  for (int n = 0; n < count; ++n) {
    if (!SavedData::HasData(IdKey(static_cast<size_t>(n)))) {
      // With slots 0 to 2 saved and a count of 1000, n = 3 to 66 are the 64 missing ones; the loop
      // stops there and reports 66 + 1 - 64 = 3 slots read.
      if (++missing < kMissingRun) continue;
      engine::Debug::LogWarning("[RewardsHelper] saved \"" +
                                std::string(PENDING_REWARDS_QUANTIY_KEY) + "\" " +
                                std::to_string(count) + " is past the slots saved: " +
                                std::to_string(n + 1 - missing) + " are read");
      break;
    }
    // Only an unbroken run of gaps ends the loop, so a saved slot starts the tally again.
    missing = 0;
    const int id = SavedData::LoadInt(IdKey(static_cast<size_t>(n)), 0);
    const int quantity = SavedData::LoadInt(QuantityKey(static_cast<size_t>(n)), 0);
    if (id >= 1 && quantity >= 1) fresh.pendingcards.emplace_back(id, quantity);
  }
  Record() = std::move(fresh);
}

void RewardsHelper::AddPendingRewards(const std::vector<SortedCards>& cards) {
  Append(PairsOf(cards));
}

void RewardsHelper::AddPendingRewards(const std::vector<std::pair<int, int>>& cards) {
  Append(cards);
}

void RewardsHelper::SetPendingRewards(const std::vector<SortedCards>& cards) {
  const std::vector<std::pair<int, int>> pairs = PairsOf(cards);
  SavedData::SaveBool(PENDING_REWARDS_KEY, true);
  SavedData::SaveInt(PENDING_REWARDS_QUANTIY_KEY, static_cast<int>(pairs.size()));
  PendingRewardsData fresh;
  for (size_t n = 0; n < pairs.size(); ++n) {
    SaveSlot(n, pairs[n]);
    fresh.pendingcards.push_back(pairs[n]);
  }
  Record() = std::move(fresh);
}

void RewardsHelper::ConsumePending(const SortedCards& card) {
  // An entry without a card becomes id 0, which matches no loaded pair, as loading skips ids below
  // 1.
  ConsumePendingPair(card.card_info ? card.card_info->id : 0, card.num_cards);
}

void RewardsHelper::ConsumePendingPair(int id, int quantity) {
  std::vector<std::pair<int, int>>& list = Record().pendingcards;
  auto it = std::find(list.begin(), list.end(), std::make_pair(id, quantity));
  if (it != list.end()) {
    // Taking (7,2) from (5,1), (7,2), (9,3) writes (9,3) into slot 1 and into the list; slot 2
    // keeps its old value but falls outside the new count of 2.
    for (size_t j = static_cast<size_t>(it - list.begin()); j + 1 < list.size(); ++j) {
      SaveSlot(j, list[j + 1]);
      list[j] = list[j + 1];
    }
    list.pop_back();
  }
  if (list.empty())
    ConsumePendingRewards();
  else
    SaveCount();
}

void RewardsHelper::ConsumePendingRewards() {
  SavedData::SaveBool(PENDING_REWARDS_KEY, false);
  SavedData::SaveInt(PENDING_REWARDS_QUANTIY_KEY, 0);
  Record() = PendingRewardsData();
}

bool RewardsHelper::CanCollectPendingRewards() {
  LoadPendingRewards();
  // The record is tested first, so the scene is searched only when something is pending.
  return !Record().IsEmpty() && !engine::FindObjectOfType<CanvasUIRecompensa>();
}

bool RewardsHelper::ShowPendingRewards() {
  LoadPendingRewards();
  if (Record().IsEmpty() || engine::FindObjectOfType<CanvasUIRecompensa>()) return false;
  // Must come before the pruning below: without a catalogue the lookups would fail and valid
  // rewards would be dropped from the store.
  if (!LoadCartas::LoadAllCards()) {
    engine::Debug::LogError(
        "[RewardsHelper] the card catalogue cannot be loaded; the pending "
        "rewards wait");
    return false;
  }
  // A pair whose card the catalogue lacks could never be taken: it leaves the store.
  for (const auto& [id, quantity] : std::vector<std::pair<int, int>>(Record().pendingcards))
    if (!LoadCartas::GetCardById(id)) {
      engine::Debug::LogWarning("[RewardsHelper] no card " + std::to_string(id) +
                                " in the catalogue: its pending reward of " +
                                std::to_string(quantity) + " is dropped");
      // This shortens the pending list, which is why the loop walks a copy of it.
      ConsumePendingPair(id, quantity);
    }
  // The pruning may have removed the last pair.
  if (Record().IsEmpty()) return false;
  auto tmpl = engine::Resources::Load<engine::Template>(CanvasUIRecompensa::kTemplate);
  if (!tmpl || !tmpl->root()) return false;
  engine::GameObject* go = engine::Instantiate(tmpl->root());
  CanvasUIRecompensa* screen = go ? go->GetComponent<CanvasUIRecompensa>() : nullptr;
  if (!screen) return false;
  // With 12 pairs the screen gets the first 5; the other 7 stay in the record and the store for a
  // later call.
  std::vector<std::pair<int, int>> shown;
  for (const auto& pair : Record().pendingcards)
    if (shown.size() < kShownAtOnce) shown.push_back(pair);
  screen->CreateSortedCardsFromClosedList(shown, true);
  return true;
}

// Touches memory only: the saved slots stay, and the next load brings the list back.
void RewardsHelper::Reset() {
  Record() = PendingRewardsData();
}
