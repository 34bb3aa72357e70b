#include "services/analytics/metricas.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "core/cards/combined_data_cards.h"
#include "core/cards/data_card.h"
#include "engine/core/runtime.h"
#include "engine/log/debug.h"
#include "missions/runtime/mission_temp_data.h"
#include "services/analytics/my_transaction.h"

namespace {
std::vector<std::shared_ptr<BulwarkGameMetrics>>& Backends() {
  static std::vector<std::shared_ptr<BulwarkGameMetrics>> backends;
  return backends;
}
bool g_backgroundUploading = false;
const bool kResetHook = [] {
  engine::Runtime::AddResetHook([] { Metricas::Reset(); });
  return true;
}();

// Runs `call` on every backend; a failure is logged with the backend and the action.
template <class Call>
void ForEachBackend(const std::string& action, Call call) {
  // A copy: a backend may register or unregister others while it runs.
  const std::vector<std::shared_ptr<BulwarkGameMetrics>> backends = Backends();
  for (const auto& backend : backends) {
    try {
      call(*backend);
    } catch (const std::exception& e) {
      engine::Debug::LogError("Metricas: backend " + backend->Name() + " failed on " + action +
                              ": " + e.what());
    } catch (...) {
      engine::Debug::LogError("Metricas: backend " + backend->Name() + " failed on " + action);
    }
  }
}
}  // namespace

void Metricas::RegisterBackend(std::shared_ptr<BulwarkGameMetrics> backend) {
  if (!backend) return;
  auto& backends = Backends();
  if (std::find(backends.begin(), backends.end(), backend) == backends.end())
    backends.push_back(std::move(backend));
}

void Metricas::UnregisterBackend(const BulwarkGameMetrics* backend) {
  auto& backends = Backends();
  std::erase_if(backends, [backend](const auto& b) { return b.get() == backend; });
}

size_t Metricas::BackendCount() {
  return Backends().size();
}

void Metricas::SendEvent(const MetricEvent& event) {
  ForEachBackend("'" + event.name + "'", [&event](BulwarkGameMetrics& b) { b.SendEvent(event); });
}

void Metricas::AddTutorialEvent(const std::string& tutorialName, int step) {
  MetricEvent event{tutorialName, {}};
  event.Add("step", step);
  SendEvent(event);
}

void Metricas::FlushEvents() {
  ForEachBackend("flush", [](BulwarkGameMetrics& b) { b.FlushEvents(); });
}

namespace {
void SendStart(const char* kind, const std::string& mission) {
  MetricEvent event{"missionStart", {}};
  event.Add("mission", mission).Add("kind", std::string(kind));
  Metricas::SendEvent(event);
}

void SendEnd(const char* kind, const std::string& mission) {
  using M = MissionTempData;
  const bool won = M::ObjetiveCompleted[0];
  engine::Debug::Log("Metricas: " + std::string(kind) + " mission " + mission + " " +
                     (won ? "completed" : "failed") + ", objectives met " +
                     std::to_string(M::ObjetivesCompleted) + ", perk used '" + M::idPerksUsed +
                     "'");
  MetricEvent event{won ? "missionCompleted" : "missionFailed", {}};
  event.Add("mission", mission)
      .Add("kind", std::string(kind))
      .Add("missionHealth", M::PlayerHealth)
      .Add("missionLastWave", M::CurrentWaveInMission)
      .Add("missionHealthLastWave", M::PlayerHealthBeforeWave)
      .Add("missionStarsGained", won ? M::ObjetivesCompleted : 0);
  Metricas::SendEvent(event);
}
}  // namespace

void Metricas::Add_StartCampaignMission(const std::string& mission) {
  SendStart("campaign", mission);
}
void Metricas::Add_StartTournamentMission(const std::string& mission) {
  SendStart("tournament", mission);
}
void Metricas::Add_StartEventMission(const std::string& mission) {
  SendStart("event", mission);
}
void Metricas::Add_CampaignCompletedMission(const std::string& mission) {
  SendEnd("campaign", mission);
}
void Metricas::Add_EventMissionCompleted(const std::string& mission) {
  SendEnd("event", mission);
}
void Metricas::Add_TournamentFinishedMission(const std::string& mission) {
  SendEnd("tournament", mission);
}

namespace {
void AddCurrency(MetricEvent& event, const std::string& prefix, const TradeCurrency& c) {
  event.Add(prefix + "Name", c.name)
      .Add(prefix + "Type", c.type)
      .Add(prefix + "Quantity", c.quantity)
      .Add(prefix + "Virtual", c.IsVirtual);
}

void AddTransactionLines(MetricEvent& event, const MyTransaction& t) {
  if (t.paid) AddCurrency(event, "paid", *t.paid);
  event.Add("items", static_cast<int>(t.items.size()));
  for (size_t i = 0; i < t.items.size(); ++i) {
    const std::string prefix = "item" + std::to_string(i);
    event.Add(prefix + "Name", t.items[i].name)
        .Add(prefix + "Type", t.items[i].type)
        .Add(prefix + "Quantity", t.items[i].quantity);
  }
  event.Add("currencies", static_cast<int>(t.currencies.size()));
  for (size_t i = 0; i < t.currencies.size(); ++i)
    AddCurrency(event, "currency" + std::to_string(i), t.currencies[i]);
}

void SendGold(const char* name, const std::string& origen, int amount) {
  MetricEvent event{name, {}};
  event.Add("origin", origen).Add("amount", amount);
  Metricas::SendEvent(event);
}

const char* ItemType(int id) {
  if (id % 100 == 0) return "CHARACTER";
  if (id >= 101 && id <= 199) return "SKILL";
  if (id >= 9951 && id <= 9999) return "PERK";
  if (id >= 5101 && id <= 5199) return "WEAPON";
  if (id >= 9910 && id <= 9919) return "GAME_FEATURES";
  return "CARD";
}
}  // namespace

void Metricas::AddUIInteraction(const std::string& control, const std::string& screen,
                                const std::string& interaction) {
  MetricEvent event{"uiInteraction", {}};
  event.Add("control", control).Add("screen", screen).Add("interaction", interaction);
  SendEvent(event);
}

void Metricas::AddTransaction(const std::string& name, const std::string& area,
                              const std::string& type, const MyTransaction& t) {
  MetricEvent event{"transaction", {}};
  event.Add("name", name).Add("area", area).Add("type", type);
  AddTransactionLines(event, t);
  SendEvent(event);
}

void Metricas::AddReward(const std::string& source, const std::string& name,
                         const MyTransaction& t) {
  MetricEvent event{"reward", {}};
  event.Add("source", source).Add("name", name);
  AddTransactionLines(event, t);
  SendEvent(event);
}

void Metricas::AddMissionReward(const std::string& source, const std::string& name, int stars,
                                const MyTransaction& t) {
  MetricEvent event{"missionReward", {}};
  event.Add("source", source).Add("name", name).Add("stars", stars);
  AddTransactionLines(event, t);
  SendEvent(event);
}

void Metricas::AddGold(const std::string& origen, int cantidadadd) {
  SendGold("goldAdded", origen, cantidadadd);
}

void Metricas::ConsumeGold(const std::string& origen, int cantidadadd) {
  SendGold("goldConsumed", origen, cantidadadd);
}

void Metricas::AddLevelUpMetric() {
  SendEvent(MetricEvent{"levelUp", {}});
}

void Metricas::AddOptionsChange(const std::string& option, const std::string& newvalue) {
  MetricEvent event{"optionsChange", {}};
  event.Add("option", option).Add("value", newvalue);
  SendEvent(event);
}

void Metricas::Add_CardAvailableToUpgrade(const CombinedDataCards& card) {
  MetricEvent event{"cardAvailableToUpgrade", {}};
  event.Add("card", card.datacard ? card.datacard->name : std::to_string(card.id))
      .Add("level", card.level);
  SendEvent(event);
}

void Metricas::FillTransaction(const std::vector<SortedCards>& cards, int numCards,
                               MyTransaction& t) {
  const size_t count = numCards < 1 ? 0 : std::min(cards.size(), static_cast<size_t>(numCards));
  for (size_t i = 0; i < count; ++i) {
    const DataCard* card = cards[i].card_info;
    if (!card) continue;
    if (card->id >= 991 && card->id <= 999) {
      const bool premium = card->name == "Gold" || card->name == "Cups";
      t.currencies.push_back(
          TradeCurrency{card->name, premium ? "PREMIUM" : "GRIND", cards[i].num_cards, true});
    } else {
      t.items.push_back(TradeItem{card->name, ItemType(card->id), cards[i].num_cards});
    }
  }
}

void Metricas::StartBackgroundUploading() {
  g_backgroundUploading = true;
  ForEachBackend("background upload",
                 [](BulwarkGameMetrics& b) { b.SetBackgroundUploading(true); });
}

void Metricas::StopBackgroundUploading() {
  g_backgroundUploading = false;
  ForEachBackend("background upload",
                 [](BulwarkGameMetrics& b) { b.SetBackgroundUploading(false); });
}

bool Metricas::IsBackgroundUploading() {
  return g_backgroundUploading;
}

void Metricas::Reset() {
  Backends().clear();
  g_backgroundUploading = false;
}
