#pragma once
// BulwarkTallyMetrics: the analytics backend that reports to the analytics service. Each report
// becomes an AnalyticsEvent: the base event (the player's balances, caps, rank, VIP, progress,
// tournament standing and device at that moment; buildBaseEvent) and the report's own
// parameters, recorded through the process-wide analytics client (dropped without one). It
// keeps no state besides two saved keys of the gold bought with real money ("iapsgold",
// "iaprecent"). Split by concern: bulwark_tally_metrics.cpp (base event, the small events,
// attribution), _missions.cpp (mission starts and ends), _economy.cpp (rewards, transactions,
// store purchases).
//
// What it reads of the parts above the analytics (tournaments, economy, store definitions)
// comes through TallyReaders, which those parts' installer sets once (app/); a reader not
// installed gives the default noted beside it, or ends the report where the value is needed.

#include <optional>
#include <string>
#include <vector>

#include "engine/platform/date_time.h"
#include "services/analytics/bulwark_game_metrics.h"

class AnalyticsEvent;
class AnalyticsProduct;
struct AnalyticsDate;
class DataCard;

struct TallyReaders {
  // --- the running mission's counters (the mission runtime sits above the analytics) ---
  struct MissionCounters {
    bool isModeHard = false;
    int difficulty = 0;
    bool objectiveCompleted[3] = {false, false, false};  // this play, first objective first
    float playerHealth = 0;
    int totalWaves = 0;
    int currentWave = 0;
    int playerHealthBeforeWave = 0;
    bool changeCoverAvailable = false;
    bool changedCover = false;
    bool perkReady[3] = {false, false, false};  // slots 1, 2, and 3 and later
  };
  MissionCounters (*mission)() = nullptr;  // without: a mission event ends

  // --- the player's tournament record and the duel ---
  int (*lastTournamentPlayed)() = nullptr;  // without: -1
  int (*tournamentRank)() = nullptr;        // without: 999
  struct TournamentRecord {
    int tournamentId = 0;
    int tries = 0;
  };
  TournamentRecord (*tournamentRecord)() = nullptr;  // without: a tournament event ends
  struct Duel {
    int opponentLevelCombat = 0;
    int opponentDifficulty = 0;  // 0-based
    int crowns = 0;
    float completion = 0;  // 0 to 1
    int choice = -1;       // the opponent choice of the tournament screen
  };
  Duel (*duel)() = nullptr;  // without: a tournament event ends

  // --- economy ---
  int (*dailyRewardsCompleted)() = nullptr;  // without: 0
  // The length in days of a VIP level (negative: it never ends), none when the level has no
  // data; without the reader, none.
  std::optional<int> (*vipLevelLengthDays)(int level) = nullptr;
  engine::DateTime (*vipActiveDate)() = nullptr;  // without: now

  struct DailyRewardView {
    int rewardId = 0;
    int gold = 0;
    int money = 0;
    int experience = 0;
  };
  DailyRewardView (*dailyReward)(const DailyReward&) = nullptr;  // without: the report ends

  // --- store definitions (without a view the purchase's report ends) ---
  struct CardLine {
    const DataCard* card = nullptr;
    int quantity = 0;
  };
  struct GoldView {
    int quantity = 0;
    int vipPoints = 0;
    float firstTimeBonusPerc = 0;
    bool firstPurchase = false;
  };
  GoldView (*gold)(const GoldPurchase&) = nullptr;
  std::vector<CardLine> (*packCards)(const IPurchaseablePack&) = nullptr;
  struct SubscriptionView {
    std::string id;
    std::vector<const DataCard*> boostCards;  // the boosts whose reward has a card
    int vipPoints = 0;
  };
  SubscriptionView (*subscription)(const Subscription&) = nullptr;
  struct AUView {
    std::vector<CardLine> cards;
    std::vector<const DataCard*> boostCards;
  };
  AUView (*au)(const AdvancedUserIAP&) = nullptr;
};

class BulwarkTallyMetrics : public BulwarkGameMetrics {
 public:
  static constexpr const char* DATA_VERSION = "1.1.2";
  static constexpr const char* kIapGoldKey = "iapsgold";
  static constexpr const char* kIapRecentKey = "iaprecent";

  // Kept by the engine reset (installed once).
  static TallyReaders& readers();

  std::string Name() const override { return "BulwarkTallyMetrics"; }

  void PostNavigationEvent(const std::string& current,
                           const std::string& sceneDestination) override;
  void PostCampaignStartMission(const std::string& mission) override;
  void PostCampaignMissionCompleted() override;
  void PostCampaignMissionFailed() override;
  void PostTournamentStartMission() override;
  void PostTournamentCompletedMission() override;
  void PostTournamentFailedMission() override;
  void PostEventStartMission(const std::string& eventName) override;
  void PostEventCompletedMission(const std::string& eventName) override;
  void PostEventStarted() override;
  void PostEventCompleted() override;
  void PostEventMilestone(int milestone) override;
  void PostEventFailedMission(const std::string& eventName) override;
  void PostLoadGame() override;
  void PostOpenChestTournament() override;
  // Not implemented by this backend: throws std::logic_error (nothing calls it).
  void PostOptionsEvent() override;
  void PostOptionsChangeEvent(const std::string& option, const std::string& value) override;
  void PostTutorialEvent(const std::string& tutorial, int step) override;
  void PostUIEvent(const std::string& control, const std::string& screen,
                   const std::string& interaction) override;
  void PostGoldPurchaseTransactionEvent(const PurchaseEventArgs& args,
                                        const GoldPurchase* p) override;
  void PostGoldPurchaseTransactionEvent(const StoreProduct& product,
                                        const GoldPurchase* p) override;
  void PostPackPurchaseTransactionEvent(const StoreProduct& product,
                                        const IPurchaseablePack* p) override;
  void PostSubscriptionPurchaseTransactionEvent(const StoreProduct& product,
                                                const Subscription* p) override;
  void PostAUPurchaseTransactionEvent(const StoreProduct& product,
                                      const AdvancedUserIAP* p) override;
  void PostTransactionTradeEvent(const std::string& name, const Trade& t) override;
  void PostLevelUpEvent() override;
  void PostDailyRewardCompleted(const DailyReward& dr) override;
  void PostReward(const std::string& source, const std::string& name,
                  const MyTransaction& t) override;
  void PostCampaignReward(const std::string& source, const std::string& name, int stars,
                          const MyTransaction& t) override;
  void PostCampaignTransaction(const std::string& name, const std::string& type, int stars,
                               const MyTransaction& t) override;
  void PostTransaction(const std::string& name, const std::string& area, const std::string& type,
                       const MyTransaction& t) override;
  void PostSocialAction(const std::string& platform, const std::string& action,
                        const std::string& email, bool success) override;
  void PostFTUELandmark(const FTUEData& ftuedata) override;
  void PostAttriboAttributionEvent(const std::string& attrData) override;
  void PostAdRequest(double elapsedTime, const std::string& error) override;
  void PostAdShow(const std::string& status, const std::string& point) override;
  void PostAdClosed(const std::string& status) override;
  void PostNotificationSent(int n_type) override;
  void PostNotificationOpened(int n_type) override;
  void Flush() override;

  // --- the events' parts (public for the tests and the benchmarks) ---
  static AnalyticsEvent buildBaseEvent(const std::string& name);
  static AnalyticsEvent buildMissionBaseEvent(const std::string& name);
  static void fillAdData(AnalyticsEvent& ev);
  static void fillCampaignNullFields(AnalyticsEvent&) {}
  static void fillTournamentNullFields(AnalyticsEvent&) {}
  static void fillEventNullFields(AnalyticsEvent&) {}
  static void fillMissionData(AnalyticsEvent& ev);
  // True on a first try (the mission's play counter is 0).
  static bool fillCampaignData(AnalyticsEvent& ev);
  static void fillCampaignObjetives(AnalyticsEvent& ev);
  static void fillTournamentData(AnalyticsEvent& ev, const TallyReaders::TournamentRecord& pd);
  static void AddPerksToEvent(AnalyticsEvent& ev);
  static void AddPerksUsesToEvent(AnalyticsEvent& ev);
  static std::string playerModeToMissionClass(int mode);
  static std::string skinToCharacterName(int skin);
  static void PostEventReward(const std::string& source, const std::string& name,
                              const MyTransaction& t);
  static void FillInfo(const DataCard& card, int quantity, AnalyticsProduct& product);
  static void FillPackInfo(const std::vector<TallyReaders::CardLine>& cards,
                           AnalyticsProduct& product);
  // "iapsgold": gold bought in the store and not spent yet (never below 0).
  static int MoneyBag();
  static void MoneyBag(int value);
  // "iaprecent": a gold purchase happened since the last gold spending.
  static bool IAP();
  static void IAP(bool value);
  // The event recorded through the client, dropped without one.
  static void Record(const AnalyticsEvent& ev);
  static AnalyticsDate ToAnalyticsDate(const engine::DateTime& d);
};
