#pragma once
// LoadCartas: the card collection. The definitions of cards, characters, weapons, skills, perks
// and the team come from the data tables (CardTables); the player's owned cards (copies and
// level) live in their own file "miscartas.dat" in the persistent data folder:
//
//   <?xml version="1.0" encoding="utf-8"?>
//   <cartas>
//     <timestamp>133527312000000000</timestamp>      UTC file time of the last change
//     <carta id="12" count="5" level="1" />
//     ...
//   </cartas>
//
// The file is written like the saved store's: a temporary file read back and compared record by
// record, a rename over the file, a backup at most once a minute, a remote copy at most every
// 120 s when a remote store is set and allowed (ProtectedFile).
//
// Both load on first use. A collection file that cannot be read (nor its backup) leaves the
// collection unloaded: nothing is added to it and nothing overwrites the file until it is loaded
// again or replaced (SetDeck). Queries never change the collection nor the saved store: asking
// for a card the player does not own answers a record with no copies without keeping it. The
// two unlock latches (isNewCardUnlocked, isNewCharacterOrWeaponUnlocked) are the exception:
// answering true, they save "showunlock_<id>" in the store so that the next answer is false.
//
// The selections per player mode are the saved ints "id_selectedplayer_<mode>" and
// "id_selectedweapon_<mode>" (mode: submachine, sniper, bazooka, hacker; defaults 1, 2, 3, 4);
// an id outside 1 to 22, or one no definition has, counts as the default.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/cards/card_tables.h"
#include "core/cards/combined_data_cards.h"
#include "engine/core/event.h"
#include "engine/core/routine.h"
#include "engine/platform/date_time.h"

namespace engine {
class Behaviour;
}
struct SavedDataTuple;

class LoadCartas {
 public:
  static constexpr const char* kFileName = "miscartas.dat";
  static constexpr const char* kTempFileName = "miscartas.dat.tmp";
  static constexpr const char* kBackupFileName = "miscartas.dat.bk";

  // Load codes of the collection (initializeCards).
  static constexpr int kLoaded = 0;
  static constexpr int kNoFile = 1;  // a new player: an empty collection
  static constexpr int kUnreadable = -1;
  static constexpr int kCorrupt = -2;

  static constexpr int kMinSelectionId = 1;
  static constexpr int kMaxSelectionId = 22;

  // --- definitions ---
  // The resource folder of the tables ("Data"); changing it forgets the loaded tables.
  static void SetTablesFolder(std::string folder);
  // Loads the tables once. False when they cannot be loaded; the error is logged and kept.
  static bool LoadAllCards();
  static const std::string& TablesError();
  // The tables, loaded on first use; null when they cannot be loaded.
  static const CardTables* tables();
  static const DataCards* allcards();
  static const DataCharacters* mycharacters();
  static const DataWeapons* myweapons();
  static const DataHabilidades* myskills();
  static const DataPerks* myperks();
  static const DataEquipo* myequipo();
  static const DataCard* GetCardById(int id);
  static const DataCharacter* GetActualCharacterDatabyId(int id);
  static const DataWeapon* GetActualWeaponDatabyId(int id);
  static void UnloadDataCharacters();
  static void UnloadDataWeapons();

  // --- the collection ---
  // Loads the definitions and the collection once, refreshes every record and answers the
  // collection's load code (the same code on later calls).
  static int initializeCards();
  static bool TuscartasLoaded();
  // True when the collection was read from the backup because the main file was missing or
  // damaged (initializeCards then answers kLoaded).
  static bool LoadedFromBackup();
  static const std::vector<CombinedDataCards>& allyourcards();
  // The player's record of the card, refreshed. An unowned card answers a record with count 0
  // and level 0 that is not kept. None only when the collection cannot be loaded.
  static std::optional<CombinedDataCards> GetCombinedDataCard(const DataCard* card);
  // The kept record of an owned card, or null.
  static const CombinedDataCards* FindOwnedCard(const DataCard* card);
  static int LevelCard(const DataCard* card);  // 0 when not owned
  // Adds copies (a new record when the player has none) and refreshes the record; no file write.
  static void AddSpecificCard(const DataCard* card, int countercards);
  static void UpdateCombinedCards();
  static void UpdateCombinedCard(CombinedDataCards& record);

  // --- upgrades ---
  // False with price 0 for a character or weapon card and at the last level; otherwise whether
  // the copies held towards the next level reach its need, with that level's money price.
  static bool CheckCardsSuficientesToMejorar(const DataCard* card, int& moneyneeded);
  static int numcardsAvailableToUpgrade();
  static int NCardsUpgradedPendingTime();
  static const std::vector<const DataCard*>& listCards_PendingCompleteUpdate();
  static int CheckCardPendingCompleteUpdate();
  static void SetInitialUpgrade(const DataCard* card, int costmoney, int actualmoney);
  // The waiting flag of the card's timed upgrade; `timeleft` = duration - (now - start).
  static bool UpdateTimeCountdownOro(const DataCard* card, int64_t& timeleft);
  static bool UpdateTimeCountdownOro(const CombinedDataCards& record, int64_t& timeleft,
                                     int64_t& originaltime);
  static void MejoraNivelCartaNow(const DataCard* card, bool isbygold, int goldneeded,
                                  int goldbefore);
  static void RemoveResidualMejoras(const DataCard* card);

  // --- unlocks ---
  // The reward screen's "new card" latch, asked on every refresh: true once per card. A skill,
  // temporary or rare card the player owns at level 0 (in a collection that is not empty)
  // answers true while the saved bool "showunlock_<id>" is not set, and sets it in doing so.
  static bool isNewCardUnlocked(const DataCard* card);
  // A character or weapon card at level 0 holding at least its owner's numCardsToUnlock copies,
  // while "showunlock_<id>" is not set: true. A character card sets the key at once; a weapon
  // card keeps answering true until SetCharacterOrWeaponUnlocked sets it.
  static bool isNewCharacterOrWeaponUnlocked(const DataCard* card);
  // Saves "showunlock_<id>" = true.
  static void SetCharacterOrWeaponUnlocked(const DataCard* card);
  static bool CheckIfUnlockCharacter(const DataCharacter* character);
  static bool CheckIfUnlockWeapon(const DataWeapon* weapon);
  static bool isCharacterOrWeaponUnlocked(const DataCard* card);

  // --- selections per player mode ---
  static inline const DataCharacter* myselectCharacter_submachine = nullptr;
  static inline const DataCharacter* myselectCharacter_sniper = nullptr;
  static inline const DataCharacter* myselectCharacter_bazooka = nullptr;
  static inline const DataCharacter* myselectCharacter_hacker = nullptr;
  static inline const DataWeapon* myselectWeapon_submachine = nullptr;
  static inline const DataWeapon* myselectWeapon_sniper = nullptr;
  static inline const DataWeapon* myselectWeapon_bazooka = nullptr;
  static inline const DataWeapon* myselectWeapon_hacker = nullptr;
  static const char* CharacterSelectionKey(mode_player mode);
  static const char* WeaponSelectionKey(mode_player mode);
  static int DefaultSelectionId(mode_player mode);  // 1, 2, 3, 4
  // Read the saved selections (no write).
  static void UpdateActualCharacterDatabyMode();
  static void UpdateActualWeaponsDatabyMode();
  // By the item's tipoPlayer: saves its id (in memory) and sets the selection.
  static void SetActualCharacter(const DataCharacter* character);
  static void SetActualWeapon(const DataWeapon* weapon);
  static const DataCharacter* SelectedCharacter(mode_player mode);
  static const DataWeapon* SelectedWeapon(mode_player mode);

  // --- team skills and combat level ---
  // The team's cards: the linked card of each selected character (submachine, sniper, bazooka,
  // hacker), then of each selected weapon, then the team's attack and defence skill cards.
  static void UpdateHabilidadesGlobales();
  // Null until built.
  static const std::vector<const DataCard*>* habilidades_globales();
  // Sums per skill the changes of the current level of every team card (an unowned card counts
  // at level 0, the level it is asked at).
  static void Update_skillmejoras_Acumulated_global();
  static const std::vector<AcumulatedSkillMejora>& skillmejoras_Acumulated_global();
  // Adds the changes of `card` at `level` to `list`, one entry per skill.
  static void AccumulateCard(std::vector<AcumulatedSkillMejora>& list, const DataCard* card,
                             int level);
  // The sum of NivelCombate of the current level of every team card.
  static int ActualLevelCombat();
  // The same for another collection and saved store (selections read from `entries`).
  static int CalculateLevelCombat(const std::vector<CombinedDataCards>& cards,
                                  const std::vector<SavedDataTuple>& entries);

  // --- copies and levels owed across a stop ---
  // A reward taken from the saved store (its pending entry removed) and added to the collection,
  // and a timed upgrade finished (no longer waiting in the store, its gold spent) and its level
  // raised in the collection, reach the two files one after the other. So that a stop between
  // the two saves loses nothing, the saved store records, in the same save, the copies and the
  // level each such card must reach: slots "CARDS_TO_REACH_<n>" (card id),
  // "CARDS_TO_REACH_<n>_COPIES" (copies) and "CARDS_TO_REACH_<n>_LEVEL" (level) for n below
  // "CARDS_TO_REACH" (their count). When the collection loads, a card with fewer copies is
  // topped up to its figure, one below its level is raised to it (at most its last level), and
  // the collection written; the record is then dropped. A successful write of the collection
  // drops it too (in memory: the next save of the store forgets it), so copies spent later are
  // never given back.
  static constexpr const char* kCopiesToReachKey = "CARDS_TO_REACH";
  // Records the copies and the level the player holds now as the figures `card` must reach.
  static void RecordCopiesToReach(const DataCard* card);
  // The recorded (card id, copies) pairs, in recording order.
  static std::vector<std::pair<int, int>> CopiesToReach();

  // --- saving ---
  // Writes the collection (remote copy when allowed); false before the collection is loaded
  // or when the write fails. OnCardsSaved is raised after each local write with its result.
  static bool Save_TusCartas();
  static bool Save_TusCartas_local();
  static engine::Event<bool>& OnCardsSaved();
  static std::optional<engine::DateTime> LastModificationDate();
  static void CreateBackup();
  static void CreateBackup(const std::vector<CombinedDataCards>& deck);
  // Replaces the owned-card list (a cloud copy chosen by the player, for instance).
  static void SetDeck(std::vector<CombinedDataCards> deck,
                      std::optional<engine::DateTime> date = std::nullopt);
  static void RemoveCartasFile(bool removeRemote);
  // Forgets the collection and the selections; the next access loads them again.
  static void CleanPlayerCards();

  // The file's text and its reading; ParseCollection answers kLoaded, kUnreadable or kCorrupt.
  static std::string Serialize(const std::vector<CombinedDataCards>& deck,
                               std::optional<engine::DateTime> date);
  static int ParseCollection(std::string_view text, std::vector<CombinedDataCards>& out,
                             std::optional<engine::DateTime>& date, std::string* error = nullptr);

  // --- cloud ---
  static bool CanUseCloud();
  static bool ExistRemoteSaveGame();
  static engine::Routine<DataCardsLoadingResult> LoadRemoteData(engine::Behaviour* caller);
  static void FillRemoteDataRequest(DataCardsLoadingResult& result);
  static std::string GetLocalizedLoadingError(int rc);
  static double LastTimeQuery();
  // A negative value makes the next remote load synchronise and the next remote save hand the
  // file over at once.
  static void setLastTimeQuery(double seconds);

  // --- where cards drop ---
  // A campaign mission and the ids of the cards it may reward.
  struct MissionRewardCards {
    std::string mission;
    std::vector<int> cards;
  };
  // The campaign's missions in campaign order, each with its reward cards. Mission documents
  // belong to the mission definitions, which install the source when the game starts; Reset
  // keeps it. Without a source no card drops anywhere.
  using MissionRewardsSource = std::function<std::vector<MissionRewardCards>()>;
  // Installs `source` and answers the one it replaces.
  static MissionRewardsSource SetMissionRewardsSource(MissionRewardsSource source);
  // Builds the index from card id to the missions that can drop it, in campaign order, reading
  // the source again; a card a mission lists twice counts once.
  static void GetlistCardsMissions();
  // The mission ids of card `index`; none when it drops nowhere. Builds the index when missing.
  static std::optional<std::vector<std::string>> GetListMissions_FromCard(int index);

  // Set before a mission reload: the next mission starts without the briefing.
  static inline bool forzarEmpezarSinCartas = false;

  // Services of later parts of the game; Reset() restores the neutral defaults.
  struct Hooks {
    std::function<bool()> isPremiumSubscriptionActive;  // halves upgrade times; default false
    std::function<bool()> isNoSkillsTimesBoostActive;   // upgrades take 1 s; default false
  };
  static Hooks& hooks();
  // Raised so that later parts can react (analytics, notices, the active perk list).
  static engine::Event<int, int, int>& OnUpgradeStarted();   // card id, price, money before
  static engine::Event<std::string, int>& OnTutorialStep();  // event name, step
  static engine::Event<>& OnSavingNotice();                  // a cloud copy is about to be written
  static engine::Event<>& OnBeforeSave();                    // before an upgrade's saves

  // Test hook for the save protocol (see ProtectedFile::Save for the step names).
  static void SetSaveFaultForTesting(std::function<bool(std::string_view step)> hook);

  static void Reset();
};
