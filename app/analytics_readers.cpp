// What the analytics read and switch of the parts above them, installed once at start: the
// backend's readers (the mission's counters, the tournaments, the economy, the VIP levels and the
// store's definitions) and the daily bonus switch of the engagement requests.

#include "core/cards/load_cartas.h"
#include "core/saved_data.h"
#include "meta/economy/advanced_user.h"
#include "meta/economy/daily_bonus_collection.h"
#include "meta/economy/daily_reward_utils.h"
#include "meta/economy/gold_purchases.h"
#include "meta/economy/subscriptions.h"
#include "meta/economy/vip_utils.h"
#include "meta/store/purchaseable_pack.h"
#include "meta/tournaments/player_data.h"
#include "meta/tournaments/select_opponent_controller.h"
#include "meta/tournaments/tournament_mission_temp_data.h"
#include "missions/runtime/mission_temp_data.h"
#include "services/analytics/bulwark_tally_metrics.h"
#include "services/analytics/tally_requests_utils.h"

namespace {

// Each call copies the mission's current static values into a new record, so a caller holds a
// snapshot that does not follow later waves; read it again to see new values.
TallyReaders::MissionCounters MissionCounters() {
  using M = MissionTempData;
  TallyReaders::MissionCounters c;
  c.isModeHard = M::isModeHard;
  c.difficulty = M::difficulty;
  // The bound 3 is fixed here, so both objective arrays must hold at least three entries.
  for (int i = 0; i < 3; ++i) c.objectiveCompleted[i] = M::ObjetiveCompleted[i];
  c.playerHealth = M::PlayerHealth;
  c.totalWaves = M::TotalWavesInCurrentMission;
  c.currentWave = M::CurrentWaveInMission;
  c.playerHealthBeforeWave = M::PlayerHealthBeforeWave;
  c.changeCoverAvailable = M::ChangeCoverAvailable;
  c.changedCover = M::ChangedCover;
  // Three separate flags become one array counted from zero: Perk1Ready goes to index 0,
  // Perk3Ready to index 2.
  c.perkReady[0] = M::Perk1Ready;
  c.perkReady[1] = M::Perk2Ready;
  c.perkReady[2] = M::Perk3Ready;
  return c;
}

// Calls the load on every read and keeps no copy here, so the identifier and the tries come from
// the same load and agree with each other.
TallyReaders::TournamentRecord TournamentRecord() {
  const PlayerData pd = PlayerDataHelper::LoadTournamentData();
  return {pd.TournamentID, pd.Tries};
}

TallyReaders::Duel Duel() {
  using T = TournamentMissionTempData;
  TallyReaders::Duel d;
  d.opponentLevelCombat = T::opponentData.LevelCombat;
  d.opponentDifficulty = T::opponent_selected_difficult;
  d.crowns = T::Crowns;
  d.completion = T::completion;
  d.choice = SelectOpponentController::choice;
  return d;
}

TallyReaders::DailyRewardView DailyTask(const DailyReward& dr) {
  return {dr.RewardID, dr.GoldPrize, dr.MoneyPrize, dr.ExperiencePrize};
}

// The braces fill the view by position, so this order must follow the order of GoldView's members.
// The last value is not stored in the purchase: it is asked anew on each call.
TallyReaders::GoldView Gold(const GoldPurchase& g) {
  return {g.Quantity, g.VIPPoints, g.FirstTimeBonusPerc, GoldPurchasesUtils::IsFirstPurchase(g)};
}

// Lines whose card does not resolve are left out, so the result can be shorter than the pack:
// three lines with one unresolved give two. Readers of the result therefore get no null card.
std::vector<TallyReaders::CardLine> PackCards(const IPurchaseablePack& pack) {
  std::vector<TallyReaders::CardLine> lines;
  for (const PurchaseableCard& line : pack.GetCards())
    if (const DataCard* card = line.card()) lines.push_back({card, line.GrantedQuantity()});
  return lines;
}

// A boost counts only when both its reward data and that reward's associated card exist. Order is
// kept and duplicates stay, so two boosts with one card give two entries.
std::vector<const DataCard*> BoostCards(const std::vector<VipReward>& boosts) {
  std::vector<const DataCard*> cards;
  for (const VipReward& b : boosts)
    if (const VIPRewardData* data = b.reward())
      if (const DataCard* card = data->associatedCard()) cards.push_back(card);
  return cards;
}

TallyReaders::AUView AdvancedUser(const AdvancedUserIAP& au) {
  TallyReaders::AUView view;
  // Comes before the loop because the loop finds cards by identifier among the loaded ones. An
  // identifier that finds nothing is skipped.
  LoadCartas::LoadAllCards();
  for (const RewardLine& line : au.Cards)
    if (const DataCard* card = LoadCartas::GetCardById(line.card))
      view.cards.push_back({card, line.num_cards});
  view.boostCards = BoostCards(au.Boosts);
  return view;
}

TallyReaders::SubscriptionView SubscriptionOf(const Subscription& s) {
  TallyReaders::SubscriptionView view;
  view.id = s.Id;
  view.boostCards = BoostCards(s.Boosts);
  // Without a VIP level the view keeps the default points it was constructed with.
  if (const VIPLevel* vip = s.vipLevel()) view.vipPoints = vip->VipPoints;
  return view;
}

// An empty result means that the level has no data, which a caller can tell apart from a length of
// 0 days.
std::optional<int> VipLevelLengthDays(int level) {
  const VIPLevel* data = VIPUtils::GetVipLevelData(level);
  if (!data) return std::nullopt;
  return data->LenghtDays;
}

// The lambda runs once while the program's globals are initialised, and the constant exists only
// to make that happen. Apart from fetching the two tables it only stores function addresses, so no
// mission, save or store data is read at that point; the reads happen when analytics calls a
// reader.
const bool kInstalled = [] {
  TallyReaders& r = BulwarkTallyMetrics::readers();
  r.mission = &MissionCounters;
  r.lastTournamentPlayed = &PlayerDataHelper::LastTournamentPlayed;
  r.tournamentRank = &PlayerDataHelper::GetTournamentRank;
  r.tournamentRecord = &TournamentRecord;
  r.duel = &Duel;
  r.dailyRewardsCompleted = &DailyRewardUtils::CountDailyRewardsCompleted;
  r.dailyReward = &DailyTask;
  r.gold = &Gold;
  r.packCards = &PackCards;
  r.vipLevelLengthDays = &VipLevelLengthDays;
  r.vipActiveDate = &VIPUtils::GetVipActiveDate;
  r.au = &AdvancedUser;
  r.subscription = &SubscriptionOf;
  TallyRequestsUtils::hooks().setDailyBonusAvailable =
      &DailyBonusCollection::SetDailyBonusAvailable;
  return true;
}();

}  // namespace
