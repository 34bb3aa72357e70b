/*
 * Keeps the timed perk cards in one process-wide state that fills itself from the saved store on
 * first access. Loading also subscribes to the two save events, whose handlers copy the list back
 * into the store. Reading, adding and reordering load the list when needed, while removing,
 * clearing and saving act only on one already loaded. An engine reset drops the list and the
 * subscription flag together, so the next access starts over.
 */
#include "meta/cards/active_card_list.h"

#include <algorithm>
#include <optional>

#include "core/cards/data_card.h"
#include "core/cards/load_cartas.h"
#include "core/centinelas.h"
#include "core/saved_data.h"
#include "engine/core/runtime.h"
#include "engine/log/debug.h"

namespace {

struct State {
  // Empty means never loaded, which differs from loaded with no records: saving the first touches
  // nothing, saving the second removes the stored slots.
  std::optional<std::vector<ActiveCardList::ActivePerkCardInfo>> list;
  bool listening = false;  // to both save events, since the list was loaded
};

State& S() {
  static State state;
  return state;
}

// Initialising this constant registers the reset hook at program start, so no caller has to do it.
const bool kResetHook = [] {
  engine::Runtime::AddResetHook([] { ActiveCardList::Reset(); });
  return true;
}();

// Only a loaded list has anything to write, so the save events are heard from the first load
// on (the events forget their listeners when the game state is reset, and so does the list).
void ListenToSaves() {
  State& s = S();
  if (s.listening) return;
  s.listening = true;
  Centinelas::OnBeforeSave().AddListener([](bool) { ActiveCardList::SaveInfoToDisk(); });
  LoadCartas::OnBeforeSave().AddListener([] { ActiveCardList::SaveInfoToDisk(); });
}

// Linear search by id; null when there is no card table or no match. The pointer refers into the
// table itself, so it is valid only while that table keeps its cards in place.
const DataCard* FindCard(int id) {
  const DataCards* all = LoadCartas::allcards();
  if (!all) return nullptr;
  for (const DataCard& card : all->cards)
    if (card.id == id) return &card;
  return nullptr;
}

std::vector<ActiveCardList::ActivePerkCardInfo>& Loaded() {
  if (!S().list) ActiveCardList::LoadInfoFromDisk();
  return *S().list;
}

}  // namespace

std::string ActiveCardList::IdKey(int slot) {
  return "ActiveCard_" + std::to_string(slot) + "_id";
}

std::string ActiveCardList::TimeLeftKey(int slot) {
  return "ActiveCard_" + std::to_string(slot) + "_timeleft";
}

std::vector<ActiveCardList::ActivePerkCardInfo>& ActiveCardList::myactivePerkCards() {
  return Loaded();
}

bool ActiveCardList::IsLoaded() {
  return S().list.has_value();
}

void ActiveCardList::LoadInfoFromDisk() {
  State& s = S();
  // Drops any earlier records, and comes first so that an access made while loading finds a list
  // and does not start a second load.
  s.list.emplace();
  ListenToSaves();
  LoadCartas::LoadAllCards();
  for (int slot = 0; slot < kSlotsRead; ++slot) {
    const std::string idKey = IdKey(slot);
    if (!SavedData::HasData(idKey)) continue;
    const DataCard* card = FindCard(SavedData::LoadInt(idKey, 0));
    if (!card) continue;
    s.list->push_back({card, SavedData::LoadFloat(TimeLeftKey(slot), 0)});
  }
}

void ActiveCardList::SaveInfoToDisk() {
  const auto& list = S().list;
  if (!list) return;
  // With 3 records and a limit of at least 3, slots 0 to 2 are written and slots 3 to 9 are
  // cleared. Records beyond the limit stay in memory but are not stored.
  const int saved = std::min(static_cast<int>(list->size()), Centinelas::num_max_active_perk_slots);
  for (int slot = 0; slot < kSlotsRead; ++slot) {
    const std::string idKey = IdKey(slot);
    const std::string timeKey = TimeLeftKey(slot);
    if (slot < saved) {
      const ActivePerkCardInfo& record = (*list)[slot];
      SavedData::SaveInt(idKey, record.datacard ? record.datacard->id : 0);
      SavedData::SaveFloat(timeKey, record.activeseconds_left);
    } else {
      if (SavedData::HasData(idKey)) SavedData::RemoveData(idKey);
      if (SavedData::HasData(timeKey)) SavedData::RemoveData(timeKey);
    }
  }
}

std::vector<const DataCard*> ActiveCardList::activePerkDatacardlist() {
  std::vector<const DataCard*> cards;
  for (const ActivePerkCardInfo& record : Loaded()) cards.push_back(record.datacard);
  return cards;
}

void ActiveCardList::CleanList() {
  // The list stays loaded though empty, so the next save removes its stored slots.
  if (S().list) S().list->clear();
}

void ActiveCardList::ReOrderBy(const std::vector<int>& neworderid) {
  auto& list = Loaded();
  // All indices are checked before anything is moved, so one bad index leaves the order untouched.
  for (int index : neworderid) {
    if (index < 0 || index >= static_cast<int>(list.size())) {
      engine::Debug::LogError("[ActiveCardList] ReOrderBy: no record at index " +
                              std::to_string(index) + " of " + std::to_string(list.size()));
      return;
    }
  }
  std::vector<ActivePerkCardInfo> reordered;
  reordered.reserve(neworderid.size());
  // Records are copied by index: {2, 0} on A, B, C gives C, A and drops B, while a repeated index
  // duplicates its record.
  for (int index : neworderid) reordered.push_back(list[index]);
  list = std::move(reordered);
  for (const ActivePerkCardInfo& record : list)
    engine::Debug::Log("_myactivePerkCards:" + (record.datacard ? record.datacard->name : ""));
}

void ActiveCardList::AddPerkCard(const DataCard* datacard) {
  AddPerkCard(datacard, 1);
}

void ActiveCardList::AddPerkCard(const DataCard* datacard, int num_veces) {
  if (!datacard) return;
  auto& list = Loaded();
  // A count of zero or less appends nothing.
  for (int i = 0; i < num_veces; ++i) list.push_back({datacard, datacard->duration_powerup});
}

void ActiveCardList::RemoveTimeToPerk(int indexperkcard, float seconds) {
  auto& list = S().list;
  if (!list || indexperkcard < 0 || indexperkcard >= static_cast<int>(list->size())) return;
  ActivePerkCardInfo& record = (*list)[indexperkcard];
  record.activeseconds_left -= seconds;
  // Erasing moves the later records down one index, so a caller stepping through the list must
  // allow for that.
  if (record.activeseconds_left <= 0) list->erase(list->begin() + indexperkcard);
}

void ActiveCardList::RemovePerk(const ActivePerkCardInfo& cardperkremove) {
  auto& list = S().list;
  if (!list) return;
  // Equality covers the card and the exact seconds left, so a copy taken before time was deducted
  // no longer matches and nothing is removed.
  auto it = std::find(list->begin(), list->end(), cardperkremove);
  if (it != list->end()) list->erase(it);
}

void ActiveCardList::Reset() {
  // Clearing the listening flag as well makes the next load subscribe again.
  S() = State{};
}
