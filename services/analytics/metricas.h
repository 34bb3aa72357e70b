#pragma once
// Metricas: the one entry through which the game reports what the player does. It holds the
// registered analytics backends in registration order and hands every report to each of them
// (BulwarkGameMetrics, one operation per kind of report); it knows no analytics service itself.
// Beside the fan-out it can append readable lines to the local log "metricas.txt" while
// Centinelas::METRICAS_SAVELOCALTXT is set; a few reports only write that log.
//
// A backend that fails never reaches the caller. Three guards: the mission starts and ends, the
// screen changes and the flush run their log line and their whole fan-out under one guard, so a
// failure skips the remaining backends and logs "[<operation>] crashed"; most reports guard each
// backend on its own and skip a failing one silently; the rest (the event missions, the event and
// store screens' reports, the ads) guard each backend on its own and log "[<operation>] crashed".
//
// On registering its first backend the facade listens to the core's reports: a screen change
// (Centinelas::OnScreenChange), a tutorial step and an upgrade started (LoadCartas). The engine
// reset drops the backends and those subscriptions.

#include <memory>
#include <string>
#include <vector>

#include "services/analytics/bulwark_game_metrics.h"

class CombinedDataCards;
class DataCard;
class IPurchaseableProduct;
struct SortedCards;

class Metricas {
 public:
  static constexpr const char* metricaslocales_filename = "metricas.txt";

  // --- registration and control ---
  // Appends the backend; no check for duplicates (the start-up uses Init for that).
  static void AddMetricsSystem(std::shared_ptr<BulwarkGameMetrics> rm);
  static size_t BackendCount();
  // Set once the start-up registered its backend, so that it registers only once per run.
  static bool Init();
  static void Init(bool value);
  // Switch the analytics client's periodic background upload on and off (the client, not the
  // backends).
  static void StartBackgroundUploading();
  static void StopBackgroundUploading();
  // Every backend's Flush, in order; the first failure ends the walk ("[FlushEvents] crashed").
  static void FlushEvents();

  // --- mission reports ---
  static void Add_LoadScene(const std::string& current, const std::string& next);
  // Local log line "MISSION STARTED: <mission> <state>".
  static void Add_StartCampaignMission(const std::string& mission);
  // The tournament backends get no mission.
  static void Add_StartTournamentMission(const std::string& mission);
  static void Add_StartEventMission(const std::string& mission);
  // Only for the running mission (MissionTempData::MissionNameId); the local log's block of the
  // objectives and the perk used, then completed when the first objective (a tournament: the
  // duel, TournamentMissionTempData::isWIN) was won, else failed.
  static void Add_CampaignCompletedMission(const std::string& mission);
  static void Add_TournamentFinishedMission(const std::string& mission);
  // No check of the running mission; decided by the first objective.
  static void Add_EventMissionCompleted(const std::string& mission);

  // --- events, screens and store ---
  static void AddEventStarted();
  static void AddEventCompleted();
  static void AddEventMilestone(int milestone);
  static void AddLoadGame();
  static void AddOpenChestTournament();
  static void AddOptionsMetric();  // reports nothing
  static void AddOptionsChange(const std::string& option, const std::string& newvalue);
  static void AddTutorialEvent(const std::string& tutorialName, int step);
  static void AddUIInteraction(const std::string& control, const std::string& screen,
                               const std::string& interaction);
  static void AddAdRequest(double elapsedTime, const std::string& error);
  static void AddAdShow(const std::string& status, const std::string& point);
  static void AddAdClosed(const std::string& status);
  // A completed store purchase, by the product's kind (ProductViews). The notice's form posts
  // only gold products.
  static void AddPurchaseTransaction(const PurchaseEventArgs& args, const IPurchaseableProduct& p);
  static void AddPurchaseTransaction(const StoreProduct& product, const IPurchaseableProduct& p);
  static void AddLevelUpMetric();
  static void AddTradeTransaction(const std::string& type, const Trade& t);
  static void AddDailyRewardMetric(const DailyReward& dr);
  static void AddTransaction(const std::string& name, const std::string& area,
                             const std::string& type, const MyTransaction& t);
  static void AddExtraTransactionMissionRewards(const std::string& name, const std::string& type,
                                                int initialstars, const MyTransaction& t);
  static void AddMissionReward(const std::string& source, const std::string& name, int stars,
                               const MyTransaction& t);
  static void AddReward(const std::string& source, const std::string& name, const MyTransaction& t);
  static void AddSocialAction(const std::string& platform, const std::string& action,
                              const std::string& email, bool success);
  static void AddFTUEStep(const FTUEData& ftue);
  static void AddAttriboEvent(const std::string& attrData);
  static void AddNotificationOpened(int notification_type);
  static void AddNotificationSent(int notification_type);

  // --- reports of the local log only ---
  static void Add_Card(const DataCard& card, int cantidad);
  static void Add_CardAvailableToUpgrade(const CombinedDataCards& mycombinecard);
  static void Add_UpgradeCard(const DataCard& card, int moneycost, int actualmoney);
  static void Add_UpgradeCompletedByGold(const DataCard& card, int goldcost, int goldbefore);
  static void Add_UpgradeCompletedByTime(const DataCard& card);
  static void AddGold(const std::string& origen, int cantidadadd);
  static void AddMoney(const std::string& origen, int cantidadadd);
  static void ConsumeGold(const std::string& origen, int cantidadadd);
  static void consumeMoney(const std::string& origen, int cantidadadd);

  // --- transactions ---
  // Appends the first `numCards` won cards to `t`, in order: ids 991 to 999 stand for a
  // currency (virtual; "PREMIUM" when named "Gold" or "Cups", else "GRIND"), any other card is
  // an item whose type is the first that fits: a multiple of 100 "CHARACTER", 101-199 "SKILL",
  // 9951-9999 "PERK", 5101-5199 "WEAPON", 9910-9919 "GAME_FEATURES", else "CARD". A count
  // below 1 adds nothing, one beyond the list stops at its end, an entry without a card is
  // skipped.
  static void FillTransaction(const std::vector<SortedCards>& cards, int numCards,
                              MyTransaction& t);

  // --- the local log ---
  // " STATUS: Oro:<gold> Money:<coins> Energy:<energy>".
  static std::string actual_state();
  // While the log is on: the file rewritten whole with the line appended (a missing file is
  // logged "Archivo inicial no existe" and started). A failed write is logged.
  static void Add_Metrica_LocalFile(const std::string& linetoinclude);
  // While the log is on: the file rewritten with the single line "New Install".
  static void RESET_Metrica_LocalFile();
  // The persistent data folder on phones, its sibling "DataPlayer" elsewhere.
  static std::string LocalFilePath();

  // How the facade reads a store product, whose types live above it: the kind
  // (ProductTypeHelper: GOLD 0, PACK 1, SUBSCRIPTION 2, AU 3) and the product seen as each
  // definition, null when it is not one. The store installs them once; the engine reset keeps
  // them. Without a kind a purchase posts nothing.
  struct ProductViews {
    int (*kind)(const IPurchaseableProduct&) = nullptr;
    const GoldPurchase* (*gold)(const IPurchaseableProduct&) = nullptr;
    const IPurchaseablePack* (*pack)(const IPurchaseableProduct&) = nullptr;
    const Subscription* (*subscription)(const IPurchaseableProduct&) = nullptr;
    const AdvancedUserIAP* (*au)(const IPurchaseableProduct&) = nullptr;
  };
  static ProductViews& productViews();
  // Whether the tournament duel that just ended was won: the tournaments (above the analytics)
  // install their record's reader once; the engine reset keeps it. Without it a duel reports as
  // lost.
  using DuelResultReader = bool (*)();
  static void SetTournamentResultReader(DuelResultReader reader);

  // Drops every backend and subscription; Init false (engine reset).
  static void Reset();
};
