#pragma once
// The game's analytics facade: every event goes to each registered backend in registration
// order. A backend that fails (throws) is logged and skipped; the others still get the event and
// the caller never sees the failure.

#include <memory>
#include <string>
#include <vector>

#include "services/analytics/bulwark_game_metrics.h"

class CombinedDataCards;
struct MyTransaction;
struct SortedCards;

class Metricas {
 public:
  // A backend is registered once; registering it again changes nothing.
  static void RegisterBackend(std::shared_ptr<BulwarkGameMetrics> backend);
  static void UnregisterBackend(const BulwarkGameMetrics* backend);
  static size_t BackendCount();

  // Hands `event` to every backend.
  static void SendEvent(const MetricEvent& event);
  // The tutorial event `tutorialName` with its "step".
  static void AddTutorialEvent(const std::string& tutorialName, int step);
  // Every backend sends its queued events now.
  static void FlushEvents();

  // The start of a campaign, tournament or event mission: "missionStart" with the "mission"
  // and its "kind".
  static void Add_StartCampaignMission(const std::string& mission);
  static void Add_StartTournamentMission(const std::string& mission);
  static void Add_StartEventMission(const std::string& mission);
  // The end of the mission being played: the local log entry (objectives met, perk used), then
  // "missionCompleted" when its first objective was met, else "missionFailed", with the
  // "mission", its "kind", "missionHealth", "missionLastWave", "missionHealthLastWave" and
  // "missionStarsGained" (the objectives met when it was won).
  static void Add_CampaignCompletedMission(const std::string& mission);
  static void Add_EventMissionCompleted(const std::string& mission);
  static void Add_TournamentFinishedMission(const std::string& mission);

  // What the menus report. Each is one event with its values in this order:
  // "uiInteraction" (control, screen, interaction); "transaction" (name, area, type and the
  // transaction's lines); "reward" (source, name, lines); "missionReward" (source, name, stars,
  // lines); "goldAdded" and "goldConsumed" (origin, amount); "levelUp"; "optionsChange"
  // (option, value); "cardAvailableToUpgrade" (card, level). A transaction's lines are
  // "paidName", "paidType", "paidQuantity", "paidVirtual" when something was paid, then
  // "items" (their count) and "item<i>Name", "item<i>Type", "item<i>Quantity" for each, then
  // "currencies" and "currency<i>Name", "currency<i>Type", "currency<i>Quantity",
  // "currency<i>Virtual".
  static void AddUIInteraction(const std::string& control, const std::string& screen,
                               const std::string& interaction);
  static void AddTransaction(const std::string& name, const std::string& area,
                             const std::string& type, const MyTransaction& t);
  static void AddReward(const std::string& source, const std::string& name, const MyTransaction& t);
  static void AddMissionReward(const std::string& source, const std::string& name, int stars,
                               const MyTransaction& t);
  static void AddGold(const std::string& origen, int cantidadadd);
  static void ConsumeGold(const std::string& origen, int cantidadadd);
  static void AddLevelUpMetric();
  static void AddOptionsChange(const std::string& option, const std::string& newvalue);
  static void Add_CardAvailableToUpgrade(const CombinedDataCards& card);

  // Appends the first `numCards` won cards to `t`, in order: ids 991 to 999 stand for a
  // currency (virtual; "PREMIUM" when named "Gold" or "Cups", else "GRIND"), any other card is
  // an item whose type is the first that fits: a multiple of 100 "CHARACTER", 101-199 "SKILL",
  // 9951-9999 "PERK", 5101-5199 "WEAPON", 9910-9919 "GAME_FEATURES", else "CARD". A count
  // below 1 adds nothing, one beyond the list stops at its end, an entry without a card is
  // skipped.
  static void FillTransaction(const std::vector<SortedCards>& cards, int numCards,
                              MyTransaction& t);

  // Switch every backend's periodic upload of its queued events on or off.
  static void StartBackgroundUploading();
  static void StopBackgroundUploading();
  static bool IsBackgroundUploading();

  // Drops every backend (engine reset).
  static void Reset();
};
