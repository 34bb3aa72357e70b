#pragma once
// ActiveCardList: the player's active timed perk cards, each with the seconds it has left, in
// the order the player chose. A static list, loaded from the saved store on first use and
// written back into it (in memory; the caller's save writes the file) before every save: the
// game's (Centinelas::OnBeforeSave) and an upgrade's (LoadCartas::OnBeforeSave).
//
// Saved form, per slot i: "ActiveCard_<i>_id" (int, the card id) and "ActiveCard_<i>_timeleft"
// (float, seconds left). Loading reads slots 0 to 9 and keeps the records compact (a missing
// slot or an id no card has is skipped); saving writes the first
// Centinelas::num_max_active_perk_slots records to slots 0.. in list order and removes the keys
// of every other slot from 0 to 9, so that a removed card, or a card read from slot 9, does not
// come back at the next load. A list never loaded leaves the store as it is.

#include <string>
#include <vector>

class DataCard;

class ActiveCardList {
 public:
  struct ActivePerkCardInfo {
    const DataCard* datacard = nullptr;  // the card's definition, not owned
    float activeseconds_left = 0;
    bool operator==(const ActivePerkCardInfo&) const = default;
  };

  // Slots read at load (0 to 9).
  static constexpr int kSlotsRead = 10;

  // The list; loaded from the store on first access.
  static std::vector<ActivePerkCardInfo>& myactivePerkCards();
  static bool IsLoaded();
  // Builds the list anew from the store.
  static void LoadInfoFromDisk();
  // Writes the loaded list into the store (no file write); nothing when it was never loaded.
  static void SaveInfoToDisk();

  // The records' cards, in list order.
  static std::vector<const DataCard*> activePerkDatacardlist();
  // Empties the list when it is loaded.
  static void CleanList();
  // The records at the given old indices, in that order; logs "_myactivePerkCards:" and the
  // card's name for each. An index outside the list is refused with an error and changes nothing.
  static void ReOrderBy(const std::vector<int>& neworderid);
  // Appends a record (num_veces records) with the card's full duration_powerup.
  static void AddPerkCard(const DataCard* datacard);
  static void AddPerkCard(const DataCard* datacard, int num_veces);
  // Takes seconds from the record at the index and removes it at 0 or less; does not load the
  // list, and an index outside it changes nothing.
  static void RemoveTimeToPerk(int indexperkcard, float seconds);
  // Removes the first record equal to the one given; does not load the list.
  static void RemovePerk(const ActivePerkCardInfo& cardperkremove);

  static std::string IdKey(int slot);        // "ActiveCard_<slot>_id"
  static std::string TimeLeftKey(int slot);  // "ActiveCard_<slot>_timeleft"

  // Forgets the list (engine reset).
  static void Reset();
};
