/*
 * Keeps the player's card collection in memory and ties it to the static card tables, its XML
 * file, timed upgrades, unlocks, team selections and the cloud copy. Shared data sits in one State
 * behind S(), apart from the selection slots and the mission source. Reads pass through
 * EnsureCollection, which loads the tables and then the file on first use. A change edits a
 * record, refreshes its derived figures with UpdateCombinedCard, stamps the time with Touch and
 * reaches disk through SaveCollection. Records point into the tables, so Link has to run again
 * whenever the tables or the records are replaced.
 */
#include "core/cards/load_cartas.h"

#include <algorithm>
#include <charconv>
#include <memory>
#include <pugixml.hpp>
#include <unordered_map>
#include <utility>

#include "core/convert_time.h"
#include "core/load_language.h"
#include "core/protected_file.h"
#include "core/remote_load.h"
#include "core/saved_data.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/log/debug.h"
#include "engine/platform/device_clock.h"

namespace {

// Holds what Reset throws away by assigning a fresh State, so a new field with a default value is
// reset without further code.
struct State {
  std::string folder = "Data";
  // Owns the cards that each record's datacard points to. Replacing it leaves those pointers
  // dangling until Link runs.
  std::unique_ptr<CardTables> tables;
  // Set before the load is attempted, so a failed load is not repeated on each access;
  // SetTablesFolder and Reset clear it.
  bool tablesTried = false;
  std::string tablesError;

  std::vector<CombinedDataCards> cards;
  // The record of each catalogue card by its position in the card table (-1: none), rebuilt
  // on first use after the records or the tables change.
  std::vector<int> recordOfCard;
  bool recordIndexStale = true;
  // Together with loadFailed this gives three states: not tried (both false), usable (loaded) and
  // refused (loadFailed). In the refused state reads find nothing and saves are turned down.
  bool loaded = false;
  bool loadFailed = false;
  // Result code of the last load, empty until one was attempted or a deck was set.
  std::optional<int> initCode;
  std::optional<engine::DateTime> lastModification;
  ProtectedFile file{LoadCartas::kFileName};
  // True while a save runs, so a save requested from inside it returns at once instead of nesting.
  bool saving = false;

  // Empty optional means not computed yet, which differs from a computed team without cards.
  std::optional<std::vector<const DataCard*>> globales;
  std::vector<AcumulatedSkillMejora> acumulated;
  std::vector<const DataCard*> pending;
  // Starts negative, the range that setLastTimeQuery treats as a forced query.
  double lastTimeQuery = -1;

  // Card id -> the missions that can drop it; none until built.
  std::optional<std::unordered_map<int, std::vector<std::string>>> cardsMissions;

  LoadCartas::Hooks hooks;
  engine::Event<bool> onCardsSaved;
  engine::Event<int, int, int> onUpgradeStarted;
  engine::Event<std::string, int> onTutorialStep;
  engine::Event<> onSavingNotice;
  engine::Event<> onBeforeSave;
};

// The function-local static is built on the first call, so it does not depend on the order in
// which source files initialise their globals.
State& S() {
  static State s;
  return s;
}

// The value is never used; its initialiser runs at start-up and registers Reset with the runtime.
const bool kResetHook = [] {
  engine::Runtime::AddResetHook([] { LoadCartas::Reset(); });
  return true;
}();

// Indexed by player mode 0 to 3, in the same order as the cases of CharacterSlot; kWeaponKeys
// pairs with WeaponSlot in the same way.
constexpr std::array<const char*, 4> kCharacterKeys = {
    "id_selectedplayer_submachine", "id_selectedplayer_sniper", "id_selectedplayer_bazooka",
    "id_selectedplayer_hacker"};
constexpr std::array<const char*, 4> kWeaponKeys = {
    "id_selectedweapon_submachine", "id_selectedweapon_sniper", "id_selectedweapon_bazooka",
    "id_selectedweapon_hacker"};

// Returns the address of the static pointer, so one function serves reading, setting and clearing.
// Callers dereference the result without a check and must therefore pass a mode from 0 to 3.
const DataCharacter** CharacterSlot(int mode) {
  switch (mode) {
    case 0:
      return &LoadCartas::myselectCharacter_submachine;
    case 1:
      return &LoadCartas::myselectCharacter_sniper;
    case 2:
      return &LoadCartas::myselectCharacter_bazooka;
    case 3:
      return &LoadCartas::myselectCharacter_hacker;
  }
  return nullptr;
}

const DataWeapon** WeaponSlot(int mode) {
  switch (mode) {
    case 0:
      return &LoadCartas::myselectWeapon_submachine;
    case 1:
      return &LoadCartas::myselectWeapon_sniper;
    case 2:
      return &LoadCartas::myselectWeapon_bazooka;
    case 3:
      return &LoadCartas::myselectWeapon_hacker;
  }
  return nullptr;
}

// A stored selection id, or the default when it is outside 1 to 22.
int SelectionId(int stored, int def) {
  // With a default of 2, a stored 0 or 23 gives 2, while 1 and 22 are kept. The range check does
  // not prove that the id exists in a table; CharacterFor and WeaponFor handle that.
  return stored < LoadCartas::kMinSelectionId || stored > LoadCartas::kMaxSelectionId ? def
                                                                                      : stored;
}

// Accepts a whole decimal number with blanks around it: " 42 " gives 42, while "", "42x" and "+42"
// fail. The blanks are trimmed by hand because std::from_chars does not skip them.
bool ParseInt(std::string_view t, int64_t& out) {
  while (!t.empty() &&
         (t.front() == ' ' || t.front() == '\t' || t.front() == '\n' || t.front() == '\r'))
    t.remove_prefix(1);
  while (!t.empty() &&
         (t.back() == ' ' || t.back() == '\t' || t.back() == '\n' || t.back() == '\r'))
    t.remove_suffix(1);
  if (t.empty()) return false;
  auto r = std::from_chars(t.data(), t.data() + t.size(), out);
  // from_chars stops quietly at the first character that is not a digit, so the end pointer is
  // compared to reject trailing text.
  return r.ec == std::errc() && r.ptr == t.data() + t.size();
}

// The record is a small list in SavedData: the bare key holds the number of entries, and entry n
// has its card id under this key plus copies and level under the two keys derived from it.
std::string CopiesIdKey(int n) {
  return std::string(LoadCartas::kCopiesToReachKey) + "_" + std::to_string(n);
}
std::string CopiesCountKey(int n) {
  return CopiesIdKey(n) + "_COPIES";
}
std::string CopiesLevelKey(int n) {
  return CopiesIdKey(n) + "_LEVEL";
}

void ClearCopiesToReach() {
  // Checked first because the reads below need SavedData, and a save of the collection can end up
  // here before it was loaded.
  if (!SavedData::isLoaded()) return;  // nothing recorded in this run
  const int count = SavedData::LoadInt(LoadCartas::kCopiesToReachKey, 0);
  // A stored count of zero still has its key removed; the function returns early when the key does
  // not exist at all.
  if (count <= 0 && !SavedData::HasData(LoadCartas::kCopiesToReachKey)) return;
  for (int n = 0; n < count; ++n) {
    SavedData::RemoveData(CopiesIdKey(n));
    SavedData::RemoveData(CopiesCountKey(n));
    SavedData::RemoveData(CopiesLevelKey(n));
  }
  SavedData::RemoveData(LoadCartas::kCopiesToReachKey);
}

bool SaveCollection(bool remote);
CombinedDataCards* FindRecord(const DataCard* card);
void Touch();

// Tops the freshly loaded collection up to the recorded figures, writes it when a card was
// short, then drops the record (kept when that write fails, so the next load tries again).
void ApplyCopiesToReach() {
  bool short_ = false;
  // Needs the collection marked as loaded, because FindRecord and AddSpecificCard pass through
  // EnsureCollection.
  const int count = SavedData::LoadInt(LoadCartas::kCopiesToReachKey, 0);
  for (int n = 0; n < count; ++n) {
    const int id = SavedData::LoadInt(CopiesIdKey(n), 0);
    const int copies = SavedData::LoadInt(CopiesCountKey(n), 0);
    // An entry without a valid id or without copies is skipped whole, its level included.
    if (id < 1 || copies < 1) continue;
    const DataCard* card = LoadCartas::GetCardById(id);
    if (!card) {
      engine::Debug::LogWarning("[LoadCartas] no card " + std::to_string(id) +
                                " in the catalogue for its recorded copies");
      continue;
    }
    const CombinedDataCards* r = FindRecord(card);
    // The record holds totals and not increments, so applying it twice does no harm: with 3 held
    // and 5 recorded 2 are added, with 7 held nothing is.
    const int held = r ? r->count : 0;
    if (held < copies) {
      engine::Debug::Log("[LoadCartas] card " + std::to_string(id) + " topped up from " +
                         std::to_string(held) + " to " + std::to_string(copies) +
                         " copies (a reward granted before the last stop)");
      LoadCartas::AddSpecificCard(card, copies - held);
      short_ = true;
    }
    // The level an upgrade finished before the last stop reached, within the card's levels.
    const int levels = static_cast<int>(card->nivelesMejora.size());
    // A card with 5 level entries has levels 0 to 4, so a recorded 9 becomes 4. A card without
    // entries gives -1, which is below any stored level and changes nothing.
    const int level = std::min(SavedData::LoadInt(CopiesLevelKey(n), 0), levels - 1);
    // Looked up again because AddSpecificCard may have appended a record, which can move the
    // vector and invalidate the earlier pointer.
    CombinedDataCards* owned = FindRecord(card);
    if (owned && owned->level < level) {
      engine::Debug::Log("[LoadCartas] card " + std::to_string(id) + " raised from level " +
                         std::to_string(owned->level) + " to " + std::to_string(level) +
                         " (an upgrade finished before the last stop)");
      owned->level = level;
      LoadCartas::UpdateCombinedCard(*owned);
      Touch();
      short_ = true;
    }
  }
  // A successful save clears the record itself; the call below covers the case where no card was
  // short and nothing was written.
  if (short_ && !SaveCollection(false)) return;
  ClearCopiesToReach();
}

// Points each record at its card in the current tables, or at null when the id is unknown or no
// tables are loaded. It reads S().tables directly and does not trigger a load, since LoadAllCards
// itself calls it.
void Link(std::vector<CombinedDataCards>& deck) {
  S().recordIndexStale = true;
  const CardTables* t = S().tables.get();
  for (auto& r : deck) r.datacard = t ? t->Card(r.id) : nullptr;
}

bool LoadCollection();

// Loads the collection on its first use; true while it is loaded.
bool EnsureCollection() {
  State& s = S();
  if (s.loaded) return true;
  // A failed load is not retried here; CleanPlayerCards, SetDeck or Reset has to clear loadFailed
  // first.
  return !s.loadFailed && LoadCollection();
}

bool LoadCollection() {
  State& s = S();
  // The tables come first so that Link and UpdateCombinedCards have cards to work with. If they
  // fail to load, the collection is still read, with null datacard pointers.
  LoadCartas::LoadAllCards();
  std::vector<CombinedDataCards> deck;
  std::optional<engine::DateTime> date;
  int rc = s.file.Load(
      [&](std::string_view text, std::string& error) {
        // ParseCollection empties deck and date before it reads, so a rejected text leaves nothing
        // behind in them.
        return LoadCartas::ParseCollection(text, deck, date, &error);
      },
      "LoadCartas:LoadTusCartas");
  s.initCode = rc;
  if (rc == ProtectedFile::kLoaded || rc == ProtectedFile::kNoFile) {
    // A missing file is a valid start with an empty collection, unlike a file that exists but
    // cannot be read.
    if (rc == ProtectedFile::kNoFile) deck.clear(), date.reset();
    s.cards = std::move(deck);
    s.lastModification = date;
    Link(s.cards);
    // Has to be set before ApplyCopiesToReach, whose lookups would otherwise enter LoadCollection
    // again and whose save would be refused.
    s.loaded = true;
    LoadCartas::UpdateCombinedCards();
    ApplyCopiesToReach();
  } else {
    s.cards.clear();
    s.recordIndexStale = true;
    // With loaded still false, SaveCollection refuses to write, which keeps an empty collection
    // from replacing the file on disk.
    s.loadFailed = true;
    engine::Debug::LogError(
        "[LoadCartas] the card collection could not be loaded; it stays as it is on disk and "
        "is not saved over");
  }
  return s.loaded;
}

// Finds the record of a card through its position in the table instead of searching the deck. The
// pointer leads into s.cards, so adding a record or replacing the deck invalidates it. Null stands
// for a null card, a card that is not owned and a collection that could not be loaded.
CombinedDataCards* FindRecord(const DataCard* card) {
  if (!card || !EnsureCollection()) return nullptr;
  State& s = S();
  const CardTables* t = s.tables.get();
  const std::vector<DataCard>* all = t ? &t->cards.cards : nullptr;
  if (all && !all->empty() && card >= all->data() && card < all->data() + all->size()) {
    // Only positions are stored, so changes to count or level leave the index valid; adding
    // records or relinking them does not.
    if (s.recordIndexStale) {
      s.recordOfCard.assign(all->size(), -1);
      for (size_t k = 0; k < s.cards.size(); ++k)
        if (const DataCard* c = t->Card(s.cards[k].id)) {
          int& slot = s.recordOfCard[size_t(c - all->data())];
          // With duplicate ids the first record wins, as it does in the search by id below.
          if (slot < 0) slot = static_cast<int>(k);
        }
      s.recordIndexStale = false;
    }
    const int k = s.recordOfCard[size_t(card - all->data())];
    return k < 0 ? nullptr : &s.cards[size_t(k)];
  }
  // A card outside the table (a test's own, say): by id.
  for (auto& r : s.cards)
    if (r.id == card->id) return &r;
  return nullptr;
}

// Moves the modification date that Serialize writes into the file. It does not save.
void Touch() {
  S().lastModification = engine::DeviceClock::UtcNow();
}

std::string UpgradeKey(const char* prefix, int id) {
  // The id appears twice: prefix "skill_isupgrade_" and card 12 give "skill_isupgrade_12_12".
  // Setting and removing the flag must build the key the same way.
  return std::string(prefix) + std::to_string(id) + "_" + std::to_string(id);
}

int OwnerCardsToUnlock(const DataCard* card) {
  if (card->character_owned) return card->character_owned->numCardsToUnlock;
  if (card->weapon_owned) return card->weapon_owned->numCardsToUnlock;
  return 0;
}

// Works out an upgrade's length in seconds. The order matters: the table value, then the
// first-upgrade replacement, then the boost to 1 second, then the subscription's halving. A table
// value of 3601 becomes 1801 with the subscription alone.
int64_t UpgradeDuration(const DataCard* card, int level, int64_t firstUpgradeSeconds) {
  const DataMejora* m = card->LevelAt(level);
  int64_t d = m ? m->TiempoMejora : 0;
  // Until "fucards" reaches 1, an upgrade from level 0 takes the caller's short time in place of
  // the table's.
  if (SavedData::LoadInt("fucards", 0) < 1 && level == 0) d = firstUpgradeSeconds;
  const auto& h = S().hooks;
  // A hook may be unset, and calling an empty std::function throws, so each one is tested before
  // the call.
  if (h.isNoSkillsTimesBoostActive && h.isNoSkillsTimesBoostActive()) d = 1;
  // Halves rounding up, so the boosted 1 second stays 1 instead of dropping to 0.
  if (h.isPremiumSubscriptionActive && h.isPremiumSubscriptionActive()) d = (d + 1) / 2;
  return d;
}

// The team's cards for the given selections.
std::vector<const DataCard*> TeamOf(const std::array<const DataCharacter*, 4>& chars,
                                    const std::array<const DataWeapon*, 4>& weapons) {
  // Collects the cards linked to the chosen characters and weapons, then the team's attack and
  // defence skills. Missing selections and selections without a linked card are left out, so the
  // length varies.
  std::vector<const DataCard*> out;
  for (const DataCharacter* c : chars)
    if (c && c->CardLinkedToUnlock) out.push_back(c->CardLinkedToUnlock);
  for (const DataWeapon* w : weapons)
    if (w && w->CardLinkedToUnlock) out.push_back(w->CardLinkedToUnlock);
  if (const DataEquipo* e = LoadCartas::myequipo()) {
    for (const DataCard* c : e->habilidades_ataque) out.push_back(c);
    for (const DataCard* c : e->habilidades_defensa) out.push_back(c);
  }
  return out;
}

template <class Get>
int SelectedIdFrom(Get get, const char* key, int def) {
  return SelectionId(get(key, def), def);
}

// Falls back twice: an id outside the range becomes the default, and so does an id within the
// range that has no character. For mode 2, both a stored 0 and an unknown 20 lead to character 3.
// Null remains possible when the tables are not loaded or lack the default.
const DataCharacter* CharacterFor(int mode, int stored) {
  int def = mode + 1;
  int id = SelectionId(stored, def);
  const DataCharacter* c = LoadCartas::GetActualCharacterDatabyId(id);
  return c ? c : LoadCartas::GetActualCharacterDatabyId(def);
}

// Applies the same two fallbacks as CharacterFor, with weapons.
const DataWeapon* WeaponFor(int mode, int stored) {
  int def = mode + 1;
  int id = SelectionId(stored, def);
  const DataWeapon* w = LoadCartas::GetActualWeaponDatabyId(id);
  return w ? w : LoadCartas::GetActualWeaponDatabyId(def);
}

// pugixml may hand over the document in several chunks, so write has to append and not assign.
struct StringWriter : pugi::xml_writer {
  std::string out;
  void write(const void* data, size_t size) override {
    out.append(static_cast<const char*>(data), size);
  }
};

// Compares pair by pair, so the order counts. Serialize and ParseCollection both keep the order,
// which lets a faithful round trip pass.
bool SameDeck(const std::vector<CombinedDataCards>& a, const std::vector<CombinedDataCards>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (!a[i].SameSaved(b[i])) return false;
  return true;
}

// Builds a check that parses the written text again and compares it with what was meant to be
// saved. The deck is captured by reference and must outlive the verifier and stay unchanged while
// it is in use; the date is copied.
ProtectedFile::Verifier VerifierFor(const std::vector<CombinedDataCards>& deck,
                                    std::optional<engine::DateTime> date) {
  return [&deck, date](std::string_view text) {
    std::vector<CombinedDataCards> back;
    std::optional<engine::DateTime> backDate;
    if (LoadCartas::ParseCollection(text, back, backDate) != LoadCartas::kLoaded) return false;
    // Dates are compared as file times, the form in which they stand in the file; two missing
    // dates count as equal.
    bool sameDate = backDate.has_value() == date.has_value() &&
                    (!date || backDate->ToFileTimeUtc() == date->ToFileTimeUtc());
    return sameDate && SameDeck(back, deck);
  };
}

// The one path by which the collection reaches its main file. It returns false when the collection
// is not loaded, when a save is already running, or when the write stops or fails.
bool SaveCollection(bool remote) {
  State& s = S();
  if (!s.loaded) {
    engine::Debug::LogWarning("[LoadCartas:Save_TusCartas] the collection is not loaded; " +
                              std::string(LoadCartas::kFileName) + " is left as it is");
    return false;
  }
  if (s.saving) return false;
  s.saving = true;
  // The file gets a date even if nothing was changed since a load without one.
  if (!s.lastModification) s.lastModification = engine::DeviceClock::UtcNow();
  std::optional<engine::DateTime> date = s.lastModification;
  std::string text = LoadCartas::Serialize(s.cards, date);
  ProtectedFile::SaveResult r;
  try {
    // The remote part needs both the caller's request and CanUseCloud, so a local save stays local
    // even with the cloud available.
    r = s.file.Save(text, VerifierFor(s.cards, date), remote && LoadCartas::CanUseCloud(),
                    "LoadCartas:Save_TusCartas");
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("[LoadCartas:Save_TusCartas] ") + e.what());
  }
  // Reached after an exception too; if the flag stayed set, later saves would return at the check
  // above.
  s.saving = false;
  // A stopped save ends without the event and leaves the recorded copies in place for the next
  // load.
  if (r.stopped) return false;
  // The file now holds these figures, so the record that would restore them is dropped, before
  // listeners hear of the save.
  if (r.ok) ClearCopiesToReach();
  s.onCardsSaved.Invoke(r.ok);
  return r.ok;
}

// Reads the cloud copy into the request without touching the player's own records. The code is -2
// when no text could be read, also after an exception, -1 when the text does not parse, and 0 on
// success.
void ParseRemote(DataCardsLoadingResult& req) {
  std::optional<std::string> text;
  try {
    text = StorageUtils::ReadAllTextRemote(LoadCartas::kFileName);
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("[LoadCartas:LoadRemoteData] ") + e.what());
  }
  if (!text) {
    req.rc = -2;
    return;
  }
  req.rc = LoadCartas::ParseCollection(*text, req.state, req.date) == LoadCartas::kLoaded ? 0 : -1;
  // Link also marks the index of the player's own collection as stale, which costs one rebuild and
  // changes no record.
  if (req.rc == 0) Link(req.state);
}

}  // namespace

// ------------------------------------------------------------------ definitions

void LoadCartas::SetTablesFolder(std::string folder) {
  // Nothing is loaded from the new folder here; the next call that needs the tables does it. What
  // pointed into the old tables is cleared, so selections have to be refreshed afterwards.
  State& s = S();
  s.folder = std::move(folder);
  s.tables.reset();
  s.tablesTried = false;
  s.tablesError.clear();
  s.globales.reset();
  for (int m = 0; m < 4; ++m) *CharacterSlot(m) = nullptr, *WeaponSlot(m) = nullptr;
  // With the tables gone, this sets each record's datacard to null until LoadAllCards links them
  // again.
  Link(s.cards);
}

bool LoadCartas::LoadAllCards() {
  State& s = S();
  // Later calls repeat the first outcome, be it success or failure.
  if (s.tablesTried) return s.tables != nullptr;
  s.tablesTried = true;
  try {
    s.tables = CardTables::Load(s.folder);
  } catch (const std::exception& e) {
    s.tablesError = e.what();
    engine::Debug::LogError(std::string("[LoadCartas:LoadAllCards] ") + e.what());
    return false;
  }
  // Records may have been loaded before the tables, so they are linked now.
  Link(s.cards);
  return true;
}

const std::string& LoadCartas::TablesError() {
  return S().tablesError;
}

// Loads on first use and returns null after a failure; the accessors below pass that null on, so
// their callers have to test for it.
const CardTables* LoadCartas::tables() {
  State& s = S();
  if (!s.tablesTried) LoadAllCards();
  return s.tables.get();
}
const DataCards* LoadCartas::allcards() {
  const CardTables* t = tables();
  return t ? &t->cards : nullptr;
}
const DataCharacters* LoadCartas::mycharacters() {
  const CardTables* t = tables();
  return t ? &t->characters : nullptr;
}
const DataWeapons* LoadCartas::myweapons() {
  const CardTables* t = tables();
  return t ? &t->weapons : nullptr;
}
const DataHabilidades* LoadCartas::myskills() {
  const CardTables* t = tables();
  return t ? &t->skills : nullptr;
}
const DataPerks* LoadCartas::myperks() {
  const CardTables* t = tables();
  return t ? &t->perks : nullptr;
}
const DataEquipo* LoadCartas::myequipo() {
  const CardTables* t = tables();
  return t ? &t->equipo : nullptr;
}
const DataCard* LoadCartas::GetCardById(int id) {
  const CardTables* t = tables();
  return t ? t->Card(id) : nullptr;
}
const DataCharacter* LoadCartas::GetActualCharacterDatabyId(int id) {
  const CardTables* t = tables();
  return t ? t->Character(id) : nullptr;
}
const DataWeapon* LoadCartas::GetActualWeaponDatabyId(int id) {
  const CardTables* t = tables();
  return t ? t->Weapon(id) : nullptr;
}

void LoadCartas::UnloadDataCharacters() {
  // Reads the stored tables directly, because going through tables() could load them just to
  // unload their assets. UnloadDataWeapons does the same.
  if (const CardTables* t = S().tables.get())
    for (const auto& c : t->characters.characterslist) c.UnloadAssets();
}

void LoadCartas::UnloadDataWeapons() {
  if (const CardTables* t = S().tables.get())
    for (const auto& w : t->weapons.weaponslist) w.UnloadAssets();
}

// ------------------------------------------------------------------ the collection

int LoadCartas::initializeCards() {
  EnsureCollection();
  if (S().loaded) UpdateCombinedCards();
  return S().initCode.value_or(kNoFile);
}

bool LoadCartas::TuscartasLoaded() {
  return S().loaded;
}

bool LoadCartas::LoadedFromBackup() {
  return S().file.loadedFromBackup();
}

// Refers to the live vector, so adding a card can invalidate iterators into it. After a failed
// load it is empty, which looks like a new player; TuscartasLoaded tells the two apart.
const std::vector<CombinedDataCards>& LoadCartas::allyourcards() {
  EnsureCollection();
  return S().cards;
}

// Returns a copy with fresh figures. A card that is not owned gives a record with its id that is
// not added to the collection, so an empty result means a null card or an unloaded collection.
std::optional<CombinedDataCards> LoadCartas::GetCombinedDataCard(const DataCard* card) {
  if (!card || !EnsureCollection()) return std::nullopt;
  if (CombinedDataCards* r = FindRecord(card)) {
    UpdateCombinedCard(*r);
    return *r;
  }
  CombinedDataCards empty;
  empty.id = card->id;
  empty.datacard = card;
  UpdateCombinedCard(empty);
  return empty;
}

const CombinedDataCards* LoadCartas::FindOwnedCard(const DataCard* card) {
  return FindRecord(card);
}

// Level 0 also stands for a card that is not owned; use FindOwnedCard where the difference
// matters.
int LoadCartas::LevelCard(const DataCard* card) {
  const CombinedDataCards* r = FindRecord(card);
  return r ? r->level : 0;
}

// Adds copies in memory, creating the record for a first copy. Nothing is written, so the caller
// has to save afterwards.
void LoadCartas::AddSpecificCard(const DataCard* card, int countercards) {
  if (!card) return;
  if (!EnsureCollection()) {
    engine::Debug::LogError("[LoadCartas:AddSpecificCard] the collection is not loaded; card " +
                            std::to_string(card->id) + " not added");
    return;
  }
  if (countercards <= 0) {
    engine::Debug::LogWarning("[LoadCartas:AddSpecificCard] card " + std::to_string(card->id) +
                              ": no copies to add (" + std::to_string(countercards) + ")");
    return;
  }
  CombinedDataCards* r = FindRecord(card);
  if (!r) {
    CombinedDataCards fresh;
    fresh.id = card->id;
    fresh.datacard = card;
    S().cards.push_back(fresh);
    S().recordIndexStale = true;
    // Taken after push_back, which may have moved the whole vector.
    r = &S().cards.back();
  }
  r->count += countercards;
  UpdateCombinedCard(*r);
  Touch();
  engine::Debug::Log("[LoadCartas:AddSpecificCard] card " + std::to_string(card->id) + " +" +
                     std::to_string(countercards) + " = " + std::to_string(r->count));
}

// Notes a card's current total and level in SavedData, from where ApplyCopiesToReach restores them
// if the collection file was not saved in time. Call it after the record has changed, because it
// reads the figures as they are now.
void LoadCartas::RecordCopiesToReach(const DataCard* card) {
  if (!card) return;
  const CombinedDataCards* r = FindRecord(card);
  const int copies = r ? r->count : 0;
  const int count = std::max(0, SavedData::LoadInt(kCopiesToReachKey, 0));
  // Starts as "append" and turns into the entry the card already has. With entries for cards 7 and
  // 9, card 9 overwrites entry 1, while card 12 becomes entry 2 and the count rises to 3.
  int slot = count;
  for (int n = 0; n < count; ++n)
    if (SavedData::LoadInt(CopiesIdKey(n), 0) == card->id) slot = n;
  SavedData::SaveInt(CopiesIdKey(slot), card->id);
  SavedData::SaveInt(CopiesCountKey(slot), copies);
  SavedData::SaveInt(CopiesLevelKey(slot), r ? r->level : 0);
  if (slot == count) SavedData::SaveInt(kCopiesToReachKey, count + 1);
}

std::vector<std::pair<int, int>> LoadCartas::CopiesToReach() {
  std::vector<std::pair<int, int>> pairs;
  const int count = SavedData::LoadInt(kCopiesToReachKey, 0);
  for (int n = 0; n < count; ++n) {
    const int id = SavedData::LoadInt(CopiesIdKey(n), 0);
    const int copies = SavedData::LoadInt(CopiesCountKey(n), 0);
    // The same filter as in ApplyCopiesToReach, so the list shows the entries that would be
    // considered on load.
    if (id >= 1 && copies >= 1) pairs.emplace_back(id, copies);
  }
  return pairs;
}

void LoadCartas::UpdateCombinedCards() {
  for (auto& r : S().cards) UpdateCombinedCard(r);
}

// Recomputes the two progress figures, which are not in the file and go stale whenever count,
// level or datacard changes.
void LoadCartas::UpdateCombinedCard(CombinedDataCards& r) {
  const DataCard* c = r.datacard;
  if (!c) {
    r.num_cards_needed_thislevel = 0;
    r.num_cards_actual_thislevel = r.count;
    return;
  }
  // Character and weapon cards use no upgrade steps: all copies count towards the number that
  // unlocks the owner.
  if (c->character_owned || c->weapon_owned) {
    r.num_cards_needed_thislevel = OwnerCardsToUnlock(c);
    r.num_cards_actual_thislevel = r.count;
    return;
  }
  int levels = static_cast<int>(c->nivelesMejora.size());
  // Copies are not taken from count when a level is gained; those spent are worked out from the
  // level. With steps of 10, 20 and 50, level 2 and 35 copies, 30 are used and 5 remain towards
  // the 50.
  int used = 0;
  for (int i = 0; i < std::min(r.level, levels); ++i)
    used += c->nivelesMejora[size_t(i)].NumCartasNecesarias;
  // The last entry has no level above it, so the need is 0 there: with 5 entries that applies from
  // level 4 on.
  r.num_cards_needed_thislevel =
      r.level < levels - 1 ? c->nivelesMejora[size_t(r.level)].NumCartasNecesarias : 0;
  r.num_cards_actual_thislevel = r.count - used;
}

// ------------------------------------------------------------------ upgrades

bool LoadCartas::CheckCardsSuficientesToMejorar(const DataCard* card, int& moneyneeded) {
  // Stays 0 on the early returns. The function compares copies alone; whether the player has the
  // money is left to the caller.
  moneyneeded = 0;
  if (!card || card->character_owned || card->weapon_owned) return false;
  const CombinedDataCards* r = FindRecord(card);
  int level = r ? r->level : 0;
  int count = r ? r->count : 0;
  int levels = static_cast<int>(card->nivelesMejora.size());
  if (level < 0 || level >= levels - 1) return false;  // nothing above the last level
  int used = 0;
  for (int i = 0; i < level; ++i) used += card->nivelesMejora[size_t(i)].NumCartasNecesarias;
  const DataMejora& m = card->nivelesMejora[size_t(level)];
  // Filled in even when copies are missing, so the price is available along with a false result.
  moneyneeded = m.MoneyNecesario;
  return count - used >= m.NumCartasNecesarias;
}

// Counts skill cards with enough copies for the next level. Cards still at level 0 are left out,
// and money is not considered.
int LoadCartas::numcardsAvailableToUpgrade() {
  if (!EnsureCollection()) return 0;
  int n = 0;
  for (const auto& r : S().cards) {
    if (!r.datacard || r.datacard->categoria != DataCard::_categoria::carta_habilidad ||
        r.level <= 0)
      continue;
    int money = 0;
    if (CheckCardsSuficientesToMejorar(r.datacard, money)) ++n;
  }
  return n;
}

int LoadCartas::NCardsUpgradedPendingTime() {
  if (!EnsureCollection()) return 0;
  int n = 0;
  for (const auto& r : S().cards) {
    if (!r.datacard) continue;
    int64_t left = 0;
    // Both conditions are needed: the time is also computed for cards without an upgrade, and a
    // finished one has none left.
    if (UpdateTimeCountdownOro(r.datacard, left) && left > 0) ++n;
  }
  return n;
}

const std::vector<const DataCard*>& LoadCartas::listCards_PendingCompleteUpdate() {
  return S().pending;
}

int LoadCartas::CheckCardPendingCompleteUpdate() {
  State& s = S();
  // An empty list is rebuilt from the saved flags, which restores running upgrades after a
  // restart. A list with entries is returned as it stands.
  if (s.pending.empty() && EnsureCollection())
    for (const auto& r : s.cards)
      if (r.datacard && SavedData::VAR_GET_BOOL_CARD_WAITTOUPGRADE(r.id, r.id))
        s.pending.push_back(r.datacard);
  return static_cast<int>(s.pending.size());
}

// Starts a timed upgrade. The level stays as it is until MejoraNivelCartaNow, and the two money
// figures are just passed on to listeners.
void LoadCartas::SetInitialUpgrade(const DataCard* card, int costmoney, int actualmoney) {
  if (!card) return;
  State& s = S();
  SavedData::VAR_SET_LONG_CARD_UPGRADENITIALTIMESTAMP(card->id, card->id,
                                                      ConvertTime::convert_seconds_timenow());
  SavedData::SaveBool(UpgradeKey("skill_isupgrade_", card->id), true);
  // Keeps the card in the list once, even if the upgrade is started again.
  if (std::find(s.pending.begin(), s.pending.end(), card) == s.pending.end())
    s.pending.push_back(card);
  s.onUpgradeStarted.Invoke(card->id, costmoney, actualmoney);
  if (CanUseCloud()) s.onSavingNotice.Invoke();
  // Raised before saveAllDataLocal so that values listeners store in SavedData go into the same
  // write.
  s.onBeforeSave.Invoke();
  SavedData::saveAllDataLocal();
  Save_TusCartas();
}

// Returns whether an upgrade is waiting and gives the seconds left, which can be negative. With
// start 1000 and duration 600, time 1200 gives 400 and time 1700 gives -100. The time is filled in
// even when the result is false.
bool LoadCartas::UpdateTimeCountdownOro(const DataCard* card, int64_t& timeleft) {
  timeleft = 0;
  if (!card) return false;
  bool waiting = SavedData::VAR_GET_BOOL_CARD_WAITTOUPGRADE(card->id, card->id);
  int64_t start = SavedData::VAR_GET_LONG_CARD_UPGRADENITIALTIMESTAMP(card->id, card->id);
  int64_t duration = UpgradeDuration(card, LevelCard(card), 1);
  timeleft = duration - (ConvertTime::convert_seconds_timenow() - start);
  return waiting;
}

// Works from the given record instead of looking up the player's own, and also returns the full
// duration that the time left is measured against.
bool LoadCartas::UpdateTimeCountdownOro(const CombinedDataCards& record, int64_t& timeleft,
                                        int64_t& originaltime) {
  timeleft = 0;
  originaltime = 0;
  const DataCard* card = record.datacard;
  if (!card) return false;
  bool waiting = SavedData::VAR_GET_BOOL_CARD_WAITTOUPGRADE(card->id, card->id);
  int64_t start = SavedData::VAR_GET_LONG_CARD_UPGRADENITIALTIMESTAMP(card->id, card->id);
  int levels = static_cast<int>(card->nivelesMejora.size());
  // Keeps the level within the card's entries; a card without entries ends at 0, because the outer
  // max is applied last.
  int level = std::max(0, std::min(record.level, levels - 1));
  originaltime = UpgradeDuration(card, level, 2);
  timeleft = originaltime - (ConvertTime::convert_seconds_timenow() - start);
  return waiting;
}

// Completes an upgrade by one level. A purchase with gold skips the wait; otherwise the call does
// nothing while time is left.
void LoadCartas::MejoraNivelCartaNow(const DataCard* card, bool isbygold, int, int) {
  if (!card) return;
  CombinedDataCards* r = FindRecord(card);
  if (!r) {
    engine::Debug::LogWarning("[LoadCartas:MejoraNivelCartaNow] card " + std::to_string(card->id) +
                              " is not owned");
    return;
  }
  if (!isbygold) {
    int64_t left = 0;
    // This has to come before "fucards" is raised, since the duration it computes depends on that
    // value.
    if (UpdateTimeCountdownOro(card, left) && left > 0) return;
    if (r->level == 0) {
      int fu = SavedData::LoadInt("fucards", 0);
      // Marks the first upgrade as used, after which UpgradeDuration goes by the table for level 0
      // too.
      if (fu < 1) SavedData::SaveInt("fucards", fu + 1);
    }
  }
  int levels = static_cast<int>(card->nivelesMejora.size());
  // With 5 entries, level 3 becomes 4 and level 4 stays 4, so a repeated call cannot pass the last
  // level.
  r->level = std::max(0, std::min(r->level + 1, levels - 1));
  SavedData::RemoveData(UpgradeKey("skill_isupgrade_", card->id));
  SavedData::RemoveData(UpgradeKey("skill_upgradetime_", card->id));
  State& s = S();
  std::erase(s.pending, card);
  UpdateCombinedCard(*r);
  Touch();
  // The store's save below ends the upgrade; the level it reached goes with it.
  RecordCopiesToReach(card);
  int improved = SavedData::LoadInt("skillsimproved", 0);
  // The counter is compared before it is raised, so 1 means that this is the second counted
  // upgrade and 5 the sixth.
  if (improved == 1)
    s.onTutorialStep.Invoke("skill_tutorial", 3);
  else if (improved == 5)
    s.onTutorialStep.Invoke("skill_tutorial", 4);
  SavedData::SaveInt("skillsimproved", improved + 1);
  if (CanUseCloud()) s.onSavingNotice.Invoke();
  s.onBeforeSave.Invoke();
  // SavedData goes first, carrying both the end of the upgrade and the recorded level. If the run
  // stops before the next line finishes, the next load can raise the card from that record.
  SavedData::saveAllDataLocal();
  Save_TusCartas();
}

// Drops the stored values of a timed upgrade without raising the card's level.
void LoadCartas::RemoveResidualMejoras(const DataCard* card) {
  if (!card) return;
  SavedData::RemoveData(UpgradeKey("skill_isupgrade_", card->id));
  SavedData::RemoveData(UpgradeKey("skill_upgradetime_", card->id));
  engine::Debug::LogWarning("[LoadCartas:RemoveResidualMejoras] card " + std::to_string(card->id) +
                            ": removed a residual timed upgrade");
}

// ------------------------------------------------------------------ unlocks

namespace {
std::string ShowUnlockKey(const DataCard* card) {
  return "showunlock_" + std::to_string(card->id);
}
}  // namespace

// Answers true at most once per card while its flag is kept, because the call itself sets the
// flag. It is for owned cards still at level 0 and excludes character, weapon and other cards.
bool LoadCartas::isNewCardUnlocked(const DataCard* card) {
  if (!card) return false;
  using C = DataCard::_categoria;
  if (card->categoria == C::carta_personaje || card->categoria == C::carta_weapon ||
      card->categoria == C::carta_otras)
    return false;
  if (!EnsureCollection() || S().cards.empty()) return false;
  const CombinedDataCards* r = FindRecord(card);
  if (!r || r->level >= 1) return false;
  std::string key = ShowUnlockKey(card);
  if (SavedData::LoadBool(key, false)) return false;
  SavedData::SaveBool(key, true);
  return true;
}

// Reports a character or weapon card that has reached its number of copies and was not shown yet.
bool LoadCartas::isNewCharacterOrWeaponUnlocked(const DataCard* card) {
  if (!card || (!card->character_owned && !card->weapon_owned)) return false;
  const CombinedDataCards* r = FindRecord(card);
  if (!r || r->level != 0 || r->count < OwnerCardsToUnlock(card)) return false;
  if (SavedData::LoadBool(ShowUnlockKey(card), false)) return false;
  // A character is marked as shown here, while a weapon keeps answering true until
  // SetCharacterOrWeaponUnlocked is called for it.
  if (card->character_owned) SetCharacterOrWeaponUnlocked(card);
  return true;
}

void LoadCartas::SetCharacterOrWeaponUnlocked(const DataCard* card) {
  if (card) SavedData::SaveBool(ShowUnlockKey(card), true);
}

bool LoadCartas::CheckIfUnlockCharacter(const DataCharacter* c) {
  if (!c) return false;
  // Character 1 is open without any cards. For the others a record must exist, so a character that
  // needs 0 copies stays locked while its card is not owned.
  if (c->id == 1) return true;
  const CombinedDataCards* r = FindRecord(c->CardLinkedToUnlock);
  return r && r->count >= c->numCardsToUnlock;
}

bool LoadCartas::CheckIfUnlockWeapon(const DataWeapon* w) {
  if (!w) return false;
  const CombinedDataCards* r = FindRecord(w->CardLinkedToUnlock);
  int count = r ? r->count : 0;
  // Unlike characters, a weapon that needs no copies is open even without a record.
  if (w->numCardsToUnlock <= 0 || count >= w->numCardsToUnlock) return true;
  // Weapons 1 to 4 are open however many copies are held: with 9 of 10 copies weapon 4 is open and
  // weapon 5 is not.
  return w->id < 5;
}

bool LoadCartas::isCharacterOrWeaponUnlocked(const DataCard* card) {
  if (!card || (!card->character_owned && !card->weapon_owned)) return false;
  const CombinedDataCards* r = FindRecord(card);
  // Compares copies alone, without the exceptions by id that CheckIfUnlockCharacter and
  // CheckIfUnlockWeapon make.
  return (r ? r->count : 0) >= OwnerCardsToUnlock(card);
}

// ------------------------------------------------------------------ where cards drop

namespace {
LoadCartas::MissionRewardsSource& RewardsSource() {
  static LoadCartas::MissionRewardsSource source;  // kept across resets, like a registration
  return source;
}
}  // namespace

LoadCartas::MissionRewardsSource LoadCartas::SetMissionRewardsSource(MissionRewardsSource source) {
  // The index was built from the previous source, so it is dropped and rebuilt on the next query.
  S().cardsMissions.reset();
  // Hands back the previous source, so a caller can put it back later.
  return std::exchange(RewardsSource(), std::move(source));
}

// Turns the list of missions with their cards into a list of missions per card. A mission "A" with
// cards 5, 5 and 7 gives 5: A and 7: A.
void LoadCartas::GetlistCardsMissions() {
  std::unordered_map<int, std::vector<std::string>> index;
  if (const MissionRewardsSource& source = RewardsSource())
    for (const MissionRewardCards& m : source())
      for (int card : m.cards) {
        // A card a mission lists twice counts once: that mission is already the last entry.
        std::vector<std::string>& missions = index[card];
        if (missions.empty() || missions.back() != m.mission) missions.push_back(m.mission);
      }
  // Stored even when there is no source, so the empty index counts as built and is not rebuilt on
  // each query.
  S().cardsMissions = std::move(index);
}

// An empty result means that no mission drops the card. The list is returned as a copy, so a later
// rebuild does not affect it.
std::optional<std::vector<std::string>> LoadCartas::GetListMissions_FromCard(int index) {
  if (!S().cardsMissions) GetlistCardsMissions();
  auto it = S().cardsMissions->find(index);
  if (it == S().cardsMissions->end()) return std::nullopt;
  return it->second;
}

// ------------------------------------------------------------------ selections

const char* LoadCartas::CharacterSelectionKey(mode_player m) {
  return modeplayer::IsValid(m) ? kCharacterKeys[size_t(m)] : "";
}
const char* LoadCartas::WeaponSelectionKey(mode_player m) {
  return modeplayer::IsValid(m) ? kWeaponKeys[size_t(m)] : "";
}
int LoadCartas::DefaultSelectionId(mode_player m) {
  // Modes 0 to 3 give ids 1 to 4; the mode is not checked here.
  return static_cast<int>(m) + 1;
}

void LoadCartas::UpdateActualCharacterDatabyMode() {
  for (int m = 0; m < 4; ++m)
    *CharacterSlot(m) = CharacterFor(m, SavedData::LoadInt(kCharacterKeys[size_t(m)], m + 1));
}

void LoadCartas::UpdateActualWeaponsDatabyMode() {
  for (int m = 0; m < 4; ++m)
    *WeaponSlot(m) = WeaponFor(m, SavedData::LoadInt(kWeaponKeys[size_t(m)], m + 1));
}

// Stores the choice under the character's own mode and keeps the pointer itself, so the character
// must outlive the slot. The team list is not recomputed; UpdateHabilidadesGlobales does that.
void LoadCartas::SetActualCharacter(const DataCharacter* c) {
  if (!c || !modeplayer::IsValid(c->tipoPlayer)) return;
  int m = static_cast<int>(c->tipoPlayer);
  SavedData::SaveInt(kCharacterKeys[size_t(m)], c->id);
  *CharacterSlot(m) = c;
}

void LoadCartas::SetActualWeapon(const DataWeapon* w) {
  if (!w || !modeplayer::IsValid(w->tipoPlayer)) return;
  int m = static_cast<int>(w->tipoPlayer);
  SavedData::SaveInt(kWeaponKeys[size_t(m)], w->id);
  *WeaponSlot(m) = w;
}

// Returns what the slot holds without loading anything, so it is null until a selection was set or
// refreshed.
const DataCharacter* LoadCartas::SelectedCharacter(mode_player m) {
  return modeplayer::IsValid(m) ? *CharacterSlot(static_cast<int>(m)) : nullptr;
}
const DataWeapon* LoadCartas::SelectedWeapon(mode_player m) {
  return modeplayer::IsValid(m) ? *WeaponSlot(static_cast<int>(m)) : nullptr;
}

// ------------------------------------------------------------------ team skills

void LoadCartas::UpdateHabilidadesGlobales() {
  // The submachine slot speaks for all four, since the update functions fill them in one pass.
  // Selections already in place are not read again from SavedData.
  if (!myselectCharacter_submachine) UpdateActualCharacterDatabyMode();
  if (!myselectWeapon_submachine) UpdateActualWeaponsDatabyMode();
  S().globales = TeamOf({myselectCharacter_submachine, myselectCharacter_sniper,
                         myselectCharacter_bazooka, myselectCharacter_hacker},
                        {myselectWeapon_submachine, myselectWeapon_sniper, myselectWeapon_bazooka,
                         myselectWeapon_hacker});
}

// Null until UpdateHabilidadesGlobales has run. The pointer should not be kept, as clearing the
// team ends what it refers to.
const std::vector<const DataCard*>* LoadCartas::habilidades_globales() {
  return S().globales ? &*S().globales : nullptr;
}

// Adds the skill changes of one card level to the list, one entry per skill id. Two cards that
// change the same skill by 5 and 3 leave a single entry with counter 2 and value 8.
void LoadCartas::AccumulateCard(std::vector<AcumulatedSkillMejora>& list, const DataCard* card,
                                int level) {
  const DataMejora* m = card ? card->LevelAt(level) : nullptr;
  if (!m) return;
  for (const DataModifySkill& mod : m->SkillModificadas) {
    if (!mod.habilidadTomodify) continue;
    auto it = std::find_if(list.begin(), list.end(), [&](const AcumulatedSkillMejora& e) {
      return e.skill_id == mod.habilidadTomodify->id;
    });
    if (it != list.end()) {
      it->valortomodify_Acumulated += mod.ValorToModify;
      it->counter_acumulated += 1;
    } else {
      list.push_back({mod.habilidadTomodify->id, mod.habilidadTomodify, 1, mod.ValorToModify});
    }
  }
}

void LoadCartas::Update_skillmejoras_Acumulated_global() {
  if (!S().globales) UpdateHabilidadesGlobales();
  std::vector<AcumulatedSkillMejora> list;
  // Levels come from the player's collection, so a team card that is not owned counts with its
  // level 0 values.
  for (const DataCard* c : *S().globales) AccumulateCard(list, c, LevelCard(c));
  S().acumulated = std::move(list);
}

const std::vector<AcumulatedSkillMejora>& LoadCartas::skillmejoras_Acumulated_global() {
  return S().acumulated;
}

int LoadCartas::ActualLevelCombat() {
  if (!EnsureCollection()) return 0;
  return CalculateLevelCombat(S().cards, SavedData::datos());
}

// Takes deck and saved entries as arguments, so it can rate a save other than the current one,
// such as a cloud copy. The current selections and records stay untouched.
int LoadCartas::CalculateLevelCombat(const std::vector<CombinedDataCards>& cards,
                                     const std::vector<SavedDataTuple>& entries) {
  if (!tables()) return 0;
  auto stored = [&](const char* key, int def) {
    int64_t v = 0;
    std::string text = SavedDataTupleHelpers::LoadString(key, "", entries);
    // Text that is missing, not a number or too large for an int falls back to the mode's default
    // selection.
    return ParseInt(text, v) && v >= INT32_MIN && v <= INT32_MAX ? static_cast<int>(v) : def;
  };
  std::array<const DataCharacter*, 4> chars{};
  std::array<const DataWeapon*, 4> weapons{};
  for (int m = 0; m < 4; ++m) {
    chars[size_t(m)] = CharacterFor(m, stored(kCharacterKeys[size_t(m)], m + 1));
    weapons[size_t(m)] = WeaponFor(m, stored(kWeaponKeys[size_t(m)], m + 1));
  }
  int total = 0;
  for (const DataCard* c : TeamOf(chars, weapons)) {
    int level = 0;
    // Searches the given deck by id because FindRecord covers the player's own. The first match
    // wins, and a card that is not in the deck counts as level 0.
    for (const auto& r : cards)
      if (r.id == c->id) {
        level = r.level;
        break;
      }
    if (const DataMejora* m = c->LevelAt(level)) total += m->NivelCombate;
  }
  return total;
}

// ------------------------------------------------------------------ the file

std::string LoadCartas::Serialize(const std::vector<CombinedDataCards>& deck,
                                  std::optional<engine::DateTime> date) {
  // Writes id, count and level per card; ParseCollection reads the same names, so the two have to
  // change together.
  pugi::xml_document doc;
  pugi::xml_node decl = doc.append_child(pugi::node_declaration);
  decl.append_attribute("version") = "1.0";
  decl.append_attribute("encoding") = "utf-8";
  pugi::xml_node root = doc.append_child("cartas");
  if (date)
    root.append_child("timestamp")
        .append_child(pugi::node_pcdata)
        .set_value(std::to_string(date->ToFileTimeUtc()).c_str());
  for (const auto& r : deck) {
    pugi::xml_node c = root.append_child("carta");
    c.append_attribute("id") = r.id;
    c.append_attribute("count") = r.count;
    c.append_attribute("level") = r.level;
  }
  StringWriter w;
  // A rough size of 48 bytes per card plus 128 for the frame, 4928 for 100 cards, which saves
  // regrowth. A longer text still fits, as the string grows.
  w.out.reserve(deck.size() * 48 + 128);
  doc.save(w, "  ", pugi::format_default, pugi::encoding_utf8);
  // The text is a member of w and not a local variable itself, so without the move it would be
  // copied.
  return std::move(w.out);
}

// Reads all or nothing: the first error empties both outputs and ends the parse. kUnreadable means
// there is no usable XML or root element, kCorrupt that a value inside it is wrong.
int LoadCartas::ParseCollection(std::string_view text, std::vector<CombinedDataCards>& out,
                                std::optional<engine::DateTime>& date, std::string* error) {
  out.clear();
  date.reset();
  auto fail = [&](int code, std::string message) {
    if (error) *error = std::move(message);
    out.clear();
    date.reset();
    return code;
  };
  pugi::xml_document doc;
  pugi::xml_parse_result pr = doc.load_buffer(text.data(), text.size());
  if (!pr) {
    // A blank file gets its own message, which says more than the parser's description.
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos)
      return fail(kUnreadable, "empty file");
    return fail(kUnreadable,
                std::string(pr.description()) + " at offset " + std::to_string(pr.offset));
  }
  pugi::xml_node root = doc.child("cartas");
  if (!root) return fail(kUnreadable, "no root element <cartas>");
  // The timestamp is optional; without it date stays empty and the cards are still read.
  if (pugi::xml_node ts = root.child("timestamp")) {
    int64_t ft = 0;
    if (!ParseInt(ts.text().get(), ft)) return fail(kCorrupt, "<timestamp> is not a file time");
    try {
      // The conversion can throw for a number outside the range of dates, so this becomes an
      // ordinary parse error.
      date = engine::DateTime::FromFileTimeUtc(ft);
    } catch (const std::exception&) {
      return fail(kCorrupt, "<timestamp> is out of range");
    }
  }
  size_t i = 0;
  for (pugi::xml_node c = root.child("carta"); c; c = c.next_sibling("carta"), ++i) {
    std::string place = "carta " + std::to_string(i + 1);
    CombinedDataCards r;
    const char* names[3] = {"id", "count", "level"};
    int* slots[3] = {&r.id, &r.count, &r.level};
    for (int k = 0; k < 3; ++k) {
      pugi::xml_attribute a = c.attribute(names[k]);
      int64_t v = 0;
      if (!a) return fail(kCorrupt, place + " has no " + names[k]);
      // The upper limit makes the cast below exact. "0" and "2147483647" pass, while "-1", "3.5"
      // and "2147483648" are rejected.
      if (!ParseInt(a.value(), v) || v < 0 || v > INT32_MAX)
        return fail(kCorrupt,
                    place + ": " + names[k] + " '" + a.value() + "' is not a number of at least 0");
      *slots[k] = static_cast<int>(v);
    }
    if (r.id < 1) return fail(kCorrupt, place + ": card ids start at 1");
    out.push_back(r);
  }
  return kLoaded;
}

bool LoadCartas::Save_TusCartas() {
  return SaveCollection(true);
}
bool LoadCartas::Save_TusCartas_local() {
  return SaveCollection(false);
}
engine::Event<bool>& LoadCartas::OnCardsSaved() {
  return S().onCardsSaved;
}
std::optional<engine::DateTime> LoadCartas::LastModificationDate() {
  return S().lastModification;
}

void LoadCartas::CreateBackup() {
  if (!EnsureCollection()) return;
  CreateBackup(S().cards);
}

void LoadCartas::CreateBackup(const std::vector<CombinedDataCards>& deck) {
  std::optional<engine::DateTime> date = S().lastModification;
  // Uses the current time for the backup alone; the stored modification date is left as it was.
  if (!date) date = engine::DeviceClock::UtcNow();
  S().file.WriteBackup(Serialize(deck, date), VerifierFor(deck, date), "LoadCartas:CreateBackup");
}

// Replaces the whole collection in memory, for example with a cloud copy; saving is up to the
// caller. It also lifts the refusal left by a failed load, so the next save may write the file.
void LoadCartas::SetDeck(std::vector<CombinedDataCards> deck,
                         std::optional<engine::DateTime> date) {
  State& s = S();
  LoadAllCards();
  s.cards = std::move(deck);
  // The records may come without card pointers or with old ones, so they are linked to the current
  // tables before the figures are computed.
  Link(s.cards);
  s.loaded = true;
  s.loadFailed = false;
  if (!s.initCode) s.initCode = kLoaded;
  s.lastModification = date ? date : std::optional<engine::DateTime>(engine::DeviceClock::UtcNow());
  UpdateCombinedCards();
}

void LoadCartas::RemoveCartasFile(bool removeRemote) {
  // Memory is cleared first, so no loaded collection is left that a later save could write back.
  CleanPlayerCards();
  StorageUtils::DeleteLocal(kFileName);
  if (removeRemote && StorageUtils::IsCloudStorageAvailable())
    StorageUtils::RemoteStorage()->Delete(kFileName);
}

// Returns to the state before the first load without deleting a file, so the next access reads the
// disk again. The tables, hooks and event listeners stay.
void LoadCartas::CleanPlayerCards() {
  State& s = S();
  s.cards.clear();
  s.recordIndexStale = true;
  s.loaded = false;
  s.loadFailed = false;
  s.initCode.reset();
  s.file.ForgetLoad();
  s.lastModification.reset();
  s.globales.reset();
  s.acumulated.clear();
  s.pending.clear();
  for (int m = 0; m < 4; ++m) *CharacterSlot(m) = nullptr, *WeaponSlot(m) = nullptr;
}

// ------------------------------------------------------------------ cloud

bool LoadCartas::CanUseCloud() {
  return SavedData::CanUseCloud();
}

bool LoadCartas::ExistRemoteSaveGame() {
  return StorageUtils::ExistsRemote(kFileName);
}

// Uses the same reader as FillRemoteDataRequest, so the codes set by ParseRemote mean the same in
// both.
engine::Routine<DataCardsLoadingResult> LoadCartas::LoadRemoteData(engine::Behaviour* caller) {
  return RemoteLoad::Load<DataCardsLoadingResult>(caller, S().lastTimeQuery, kFileName,
                                                  ParseRemote);
}

void LoadCartas::FillRemoteDataRequest(DataCardsLoadingResult& result) {
  RemoteLoad::Fill(result, ParseRemote);
}

std::string LoadCartas::GetLocalizedLoadingError(int rc) {
  return RemoteLoad::LocalizedError(rc);
}

double LoadCartas::LastTimeQuery() {
  return S().lastTimeQuery;
}
void LoadCartas::setLastTimeQuery(double seconds) {
  S().lastTimeQuery = seconds;
  // A forced query asks for the cloud's state as it is now, and the next remote save sends the
  // file as it is now: the upload button sets both.
  if (seconds < 0) S().file.AllowNextRemote();
}

// Hooks and event listeners live in State, so Reset drops them and they have to be registered
// again.
LoadCartas::Hooks& LoadCartas::hooks() {
  return S().hooks;
}
engine::Event<int, int, int>& LoadCartas::OnUpgradeStarted() {
  return S().onUpgradeStarted;
}
engine::Event<std::string, int>& LoadCartas::OnTutorialStep() {
  return S().onTutorialStep;
}
engine::Event<>& LoadCartas::OnSavingNotice() {
  return S().onSavingNotice;
}
engine::Event<>& LoadCartas::OnBeforeSave() {
  return S().onBeforeSave;
}

void LoadCartas::SetSaveFaultForTesting(std::function<bool(std::string_view step)> hook) {
  S().file.SetFaultForTesting(std::move(hook));
}

void LoadCartas::Reset() {
  // The State object stays in place and its contents are replaced, while the static members of
  // LoadCartas lie outside it and are cleared one by one below. The mission source is kept.
  S() = State{};
  forzarEmpezarSinCartas = false;
  for (int m = 0; m < 4; ++m) *CharacterSlot(m) = nullptr, *WeaponSlot(m) = nullptr;
}
