/*
 * Fans game reports out to the registered analytics backends and, when METRICAS_SAVELOCALTXT is
 * on, writes some of them to a local text log. A report builds its log line if it has one, then
 * runs a call over the backends through StopAndLog, PerBackend or Contained, which differ in what
 * a failing backend does to the others and in what is logged. Registering a backend also
 * subscribes to screen, tutorial and upgrade events, which come back in as ordinary reports.
 * Backends, flags and the duel reader live in one State, which Reset clears except for the reader.
 */
#include "services/analytics/metricas.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "core/cards/combined_data_cards.h"
#include "core/cards/data_card.h"
#include "core/cards/load_cartas.h"
#include "core/centinelas.h"
#include "engine/core/runtime.h"
#include "engine/log/debug.h"
#include "engine/platform/application.h"
#include "missions/runtime/mission_temp_data.h"
#include "platform/analytics/analytics_client.h"
#include "services/analytics/ftue_data.h"
#include "services/analytics/my_transaction.h"

namespace {

// The state shared by the static methods of Metricas. The list shares ownership of the backends
// with whoever registered them; init is only stored and handed back here, and no report depends on
// it.
struct State {
  std::vector<std::shared_ptr<BulwarkGameMetrics>> metrics;
  bool init = false;
  bool subscribed = false;
  Metricas::DuelResultReader duelResult = nullptr;  // kept by the reset
};

// Built on the first call, so it is ready even for code that runs during static initialisation,
// when the order between source files is not defined.
State& S() {
  static State s;
  return s;
}

// The constant exists for the side effect of its initialiser, which registers the hook at
// start-up. Its value carries no information.
const bool kResetHook = [] {
  engine::Runtime::AddResetHook([] { Metricas::Reset(); });
  return true;
}();

// The one switch of the local log. AppendLocalLine does not test it, so a caller must; many
// reports also test it early to spare themselves building the line.
bool LocalLogOn() {
  return Centinelas::METRICAS_SAVELOCALTXT;
}

// The log rewritten whole with `line` appended; throws when it cannot be written.
void AppendLocalLine(const std::string& line) {
  const std::filesystem::path file = Metricas::LocalFilePath();
  std::string old;
  // The old content has to be in memory before the file is opened below, since trunc empties it.
  // The reader's scope ends with this if, so the file is closed again by then. Binary mode on both
  // sides keeps the line breaks as they are.
  if (std::ifstream in(file, std::ios::binary); in) {
    old.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  } else {
    engine::Debug::Log("Archivo inicial no existe");
  }
  // The error code overload does not throw. If the folder could not be made, the file fails to
  // open and the check after close reports it.
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << old << line << '\n';
  // Closing pushes out the buffered text, and a failure there sets the stream's state; tested any
  // earlier, the stream could still look good.
  out.close();
  if (!out) throw std::runtime_error("cannot write " + file.string());
  engine::Debug::Log("linea añadida a: " + file.string());
}

// The local log's line of an operation outside the stop+log guard: a failed write is logged and
// the backends still get the report.
void LocalLine(const std::string& line) {
  if (!LocalLogOn()) return;
  try {
    AppendLocalLine(line);
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("Metricas: ") + e.what());
  }
}

// The backends in registration order. Indexed, so that a backend registered from inside a
// report is called too and nothing is copied.
template <class Call>
void EachBackend(Call&& call) {
  for (size_t i = 0; i < S().metrics.size(); ++i) {
    // This copy of the pointer keeps the backend alive during its call, even if the call registers
    // another one and the vector reallocates, or clears the list through Reset. In the latter case
    // the size is then 0 and the loop ends.
    const std::shared_ptr<BulwarkGameMetrics> backend = S().metrics[i];
    call(*backend);
  }
}

// stop+log: the line and the whole fan-out under one guard.
template <class Call>
void StopAndLog(const char* operation, const std::string* line, Call&& call) {
  // The order matters: a log line that cannot be written means no backend is called, and a backend
  // that throws ends the report for those after it. A null line means the operation has no log
  // line, as in FlushEvents. Nothing thrown inside leaves this function.
  try {
    if (line && LocalLogOn()) AppendLocalLine(*line);
    EachBackend(call);
  } catch (...) {
    engine::Debug::LogError(std::string("[") + operation + "] crashed");
  }
}

// per backend: a failing backend is skipped silently.
template <class Call>
void PerBackend(Call&& call) {
  // The try stands inside the loop's call, so with three backends and the second one throwing, the
  // first and third still get the report.
  EachBackend([&call](BulwarkGameMetrics& b) {
    try {
      call(b);
    } catch (...) {
    }
  });
}

// The operations the game leaves unguarded: each backend on its own, a failure logged.
template <class Call>
void Contained(const char* operation, Call&& call) {
  EachBackend([operation, &call](BulwarkGameMetrics& b) {
    try {
      call(b);
    } catch (...) {
      engine::Debug::LogError(std::string("[") + operation + "] crashed");
    }
  });
}

// The state text starts with a space of its own, so two spaces follow the mission: "MISSION
// STARTED: m1  STATUS: Oro:5 Money:10 Energy:3".
std::string StartLine(const std::string& mission) {
  return "MISSION STARTED: " + mission + " " + Metricas::actual_state();
}

std::string Flag(bool b) {
  return b ? "True" : "False";
}

// A float in its shortest form ("0.5", "1", "0").
std::string Shortest(float v) {
  // The shortest form of a float fits easily in 32 characters, so the to_string branch is only a
  // fallback; it would print 0.5 as "0.500000". to_chars writes no terminating null, hence the
  // string is built from the two ends.
  char buffer[32];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
  return ec == std::errc() ? std::string(buffer, end) : std::to_string(v);
}

// Reads MissionTempData as it stands at the moment of the call, so it must run while that still
// describes the finished mission. The block spans several lines of the log although it is appended
// as one.
std::string CompletedBlock(const std::string& mission) {
  using M = MissionTempData;
  return "------------ \nMISSION COMPLETED: " + mission +
         "\nISCOMPLETED:" + Flag(M::ObjetiveCompleted[0]) +
         " Objetive2:" + Flag(M::ObjetiveCompleted[1]) +
         " Objetive3:" + Flag(M::ObjetiveCompleted[2]) + "\nPERKS USED:" + M::idPerksUsed +
         "  LEVELPERK:" + Shortest(M::batteryLevelPerkUsed) + "\n ------------";
}

// The player's record of the card (level, copies); an unloaded collection answers level 0.
CombinedDataCards RecordOf(const DataCard& card) {
  // Returned by value, so the caller's copy does not change with the collection. The substitute
  // made below points at the caller's card and is valid only as long as that card.
  if (auto record = LoadCartas::GetCombinedDataCard(&card)) return *record;
  CombinedDataCards none;
  none.datacard = &card;
  none.id = card.id;
  return none;
}

// Multiples of 100 are characters, 0 included, and none of the ranges below contains one. For
// example 200 is CHARACTER, 150 SKILL, 9960 PERK, 5120 WEAPON, 9915 GAME_FEATURES, and 250 or 9930
// falls through to CARD.
const char* ItemType(int id) {
  if (id % 100 == 0) return "CHARACTER";
  if (id >= 101 && id <= 199) return "SKILL";
  if (id >= 9951 && id <= 9999) return "PERK";
  if (id >= 5101 && id <= 5199) return "WEAPON";
  if (id >= 9910 && id <= 9919) return "GAME_FEATURES";
  return "CARD";
}

// A skill upgrade paid with coins: the coins given for one level of the card.
void ReportUpgradeStarted(int cardId, int price, int moneyBefore) {
  const DataCard* card = LoadCartas::GetCardById(cardId);
  // An id without a card is reported neither to the log nor to the backends.
  if (!card) return;
  Metricas::Add_UpgradeCard(*card, price, moneyBefore);
  MyTransaction t;
  // The payment is marked virtual, so AddTransactionLines writes no receipt for it. A price of 200
  // gives paidQuantity 200, items 1, item0Quantity 1 for the one level, and currencies 0.
  t.paid = TradeCurrency{"Money", "GRIND", price, true};
  t.items.push_back(TradeItem{card->name, "levelUp", 1});
  Metricas::AddTransaction("levelUp", "skill", "PURCHASE", t);
}

void Subscribe() {
  // Each registration comes through here, but only the first after a start or a Reset adds the
  // listeners. Without the flag, two backends would mean two sets of listeners, and each backend
  // would get every screen change twice.
  if (S().subscribed) return;
  S().subscribed = true;
  Centinelas::OnScreenChange().AddListener([](Centinelas::SCREENS from, Centinelas::SCREENS to) {
    Metricas::Add_LoadScene(Centinelas::ScreenName(from), Centinelas::ScreenName(to));
  });
  LoadCartas::OnTutorialStep().AddListener(
      [](std::string name, int step) { Metricas::AddTutorialEvent(name, step); });
  LoadCartas::OnUpgradeStarted().AddListener(&ReportUpgradeStarted);
}

}  // namespace

// --- registration and control --------------------------------------------------------------

void Metricas::AddMetricsSystem(std::shared_ptr<BulwarkGameMetrics> rm) {
  // A null backend is dropped before subscribing, so EachBackend can dereference each entry.
  // Duplicates are not filtered: a backend registered twice gets each report twice.
  if (!rm) return;
  Subscribe();
  S().metrics.push_back(std::move(rm));
}

size_t Metricas::BackendCount() {
  return S().metrics.size();
}
bool Metricas::Init() {
  return S().init;
}
void Metricas::Init(bool value) {
  S().init = value;
}

void Metricas::StartBackgroundUploading() {
  // Uploading belongs to the analytics client, not to the registered backends; without a client
  // the call does nothing.
  if (AnalyticsClient* client = AnalyticsClient::Get()) client->StartBackgroundUpload();
}
void Metricas::StopBackgroundUploading() {
  if (AnalyticsClient* client = AnalyticsClient::Get()) client->StopBackgroundUpload();
}

void Metricas::FlushEvents() {
  // LocalMetricsRecorder::Flush throws when its file cannot be written. The guard logs that, the
  // backends after it are not flushed in this call, and the recorder keeps its queue for the next
  // one.
  StopAndLog("FlushEvents", nullptr, [](BulwarkGameMetrics& b) { b.Flush(); });
}

// --- mission reports ------------------------------------------------------------------------

void Metricas::Add_LoadScene(const std::string& current, const std::string& next) {
  // The log line names only the scene being left; the backends get both names.
  const std::string line = "CHANGE SCENE: " + current;
  StopAndLog("Add_LoadScene", &line,
             [&](BulwarkGameMetrics& b) { b.PostNavigationEvent(current, next); });
}

void Metricas::Add_StartCampaignMission(const std::string& mission) {
  // The line is built only when the log is on, which spares reading the player's state. StopAndLog
  // tests the switch again, so the empty string is not written.
  const std::string line = LocalLogOn() ? StartLine(mission) : std::string();
  StopAndLog("Add_StartCampaignMission", &line,
             [&](BulwarkGameMetrics& b) { b.PostCampaignStartMission(mission); });
}

void Metricas::Add_StartTournamentMission(const std::string& mission) {
  const std::string line = LocalLogOn() ? StartLine(mission) : std::string();
  StopAndLog("Add_StartTournamentMission", &line,
             [](BulwarkGameMetrics& b) { b.PostTournamentStartMission(); });
}

void Metricas::Add_StartEventMission(const std::string& mission) {
  // Written outside the backends' guard: if the log fails, LocalLine reports the error and the
  // backends are still called.
  if (LocalLogOn()) LocalLine(StartLine(mission));
  Contained("Add_StartEventMission",
            [&](BulwarkGameMetrics& b) { b.PostEventStartMission(mission); });
}

void Metricas::Add_CampaignCompletedMission(const std::string& mission) {
  // The objective flags and perks belong to the mission named in MissionTempData, so a report
  // about any other mission is dropped, log line included.
  if (mission != MissionTempData::MissionNameId) return;
  const std::string line = LocalLogOn() ? CompletedBlock(mission) : std::string();
  // Read once before the fan-out, so that the backends all get the same outcome.
  const bool won = MissionTempData::ObjetiveCompleted[0];
  StopAndLog("Add_CampaignCompletedMission", &line, [won](BulwarkGameMetrics& b) {
    if (won)
      b.PostCampaignMissionCompleted();
    else
      b.PostCampaignMissionFailed();
  });
}

void Metricas::Add_TournamentFinishedMission(const std::string& mission) {
  if (mission != MissionTempData::MissionNameId) return;
  const std::string line = LocalLogOn() ? CompletedBlock(mission) : std::string();
  const auto reader = S().duelResult;
  // Without a reader the duel counts as lost and the failed report goes out. The objective flags
  // play no part in a tournament's outcome, though the log block still shows them.
  const bool won = reader && reader();
  StopAndLog("Add_TournamentFinishedMission", &line, [won](BulwarkGameMetrics& b) {
    if (won)
      b.PostTournamentCompletedMission();
    else
      b.PostTournamentFailedMission();
  });
}

void Metricas::Add_EventMissionCompleted(const std::string& mission) {
  if (LocalLogOn()) LocalLine(StartLine(mission));
  // The first objective decides, as for the campaign, but here the backends also get the mission's
  // name.
  const bool won = MissionTempData::ObjetiveCompleted[0];
  Contained("Add_EventMissionCompleted", [&](BulwarkGameMetrics& b) {
    if (won)
      b.PostEventCompletedMission(mission);
    else
      b.PostEventFailedMission(mission);
  });
}

// --- events, screens and store --------------------------------------------------------------

void Metricas::AddEventStarted() {
  Contained("AddEventStarted", [](BulwarkGameMetrics& b) { b.PostEventStarted(); });
}
void Metricas::AddEventCompleted() {
  Contained("AddEventCompleted", [](BulwarkGameMetrics& b) { b.PostEventCompleted(); });
}
void Metricas::AddEventMilestone(int milestone) {
  Contained("AddEventMilestone",
            [milestone](BulwarkGameMetrics& b) { b.PostEventMilestone(milestone); });
}
void Metricas::AddLoadGame() {
  Contained("AddLoadGame", [](BulwarkGameMetrics& b) { b.PostLoadGame(); });
}
void Metricas::AddOpenChestTournament() {
  Contained("AddOpenChestTournament", [](BulwarkGameMetrics& b) { b.PostOpenChestTournament(); });
}
void Metricas::AddOptionsMetric() {}

void Metricas::AddOptionsChange(const std::string& option, const std::string& newvalue) {
  // No log line and no message on failure: a backend that throws simply misses the change.
  PerBackend([&](BulwarkGameMetrics& b) { b.PostOptionsChangeEvent(option, newvalue); });
}

void Metricas::AddTutorialEvent(const std::string& tutorialName, int step) {
  PerBackend([&](BulwarkGameMetrics& b) { b.PostTutorialEvent(tutorialName, step); });
}

void Metricas::AddUIInteraction(const std::string& control, const std::string& screen,
                                const std::string& interaction) {
  Contained("AddUIInteraction",
            [&](BulwarkGameMetrics& b) { b.PostUIEvent(control, screen, interaction); });
}

void Metricas::AddAdRequest(double elapsedTime, const std::string& error) {
  Contained("AddAdRequest", [&](BulwarkGameMetrics& b) { b.PostAdRequest(elapsedTime, error); });
}
void Metricas::AddAdShow(const std::string& status, const std::string& point) {
  Contained("AddAdShow", [&](BulwarkGameMetrics& b) { b.PostAdShow(status, point); });
}
void Metricas::AddAdClosed(const std::string& status) {
  Contained("AddAdClosed", [&](BulwarkGameMetrics& b) { b.PostAdClosed(status); });
}

namespace {
// The codes that the kind function in productViews must answer with; a product with any other
// value is not reported.
constexpr int kGold = 0, kPack = 1, kSubscription = 2, kAU = 3;

// The product's kind, asked again for each backend; -1 without the store's views.
int KindOf(const IPurchaseableProduct& p) {
  const auto kind = Metricas::productViews().kind;
  return kind ? kind(p) : -1;
}
template <class T>
const T* View(const T* (*view)(const IPurchaseableProduct&), const IPurchaseableProduct& p) {
  // A view that was not set gives a null definition. The report still goes out, and
  // MetricEventBackend records it with product false.
  return view ? view(p) : nullptr;
}
}  // namespace

void Metricas::AddPurchaseTransaction(const PurchaseEventArgs& args,
                                      const IPurchaseableProduct& p) {
  // From purchase arguments only gold is reported; the other kinds go out through the StoreProduct
  // overload alone.
  PerBackend([&](BulwarkGameMetrics& b) {
    if (KindOf(p) == kGold) b.PostGoldPurchaseTransactionEvent(args, View(productViews().gold, p));
  });
}

void Metricas::AddPurchaseTransaction(const StoreProduct& product, const IPurchaseableProduct& p) {
  const ProductViews& views = productViews();
  PerBackend([&](BulwarkGameMetrics& b) {
    // The kind and the view are asked inside PerBackend's guard, so one that throws costs that
    // backend the report and nothing more. An unknown kind, or -1 when no kind function is set,
    // ends in the default without a report.
    switch (KindOf(p)) {
      case kGold:
        b.PostGoldPurchaseTransactionEvent(product, View(views.gold, p));
        break;
      case kPack:
        b.PostPackPurchaseTransactionEvent(product, View(views.pack, p));
        break;
      case kSubscription:
        b.PostSubscriptionPurchaseTransactionEvent(product, View(views.subscription, p));
        break;
      case kAU:
        b.PostAUPurchaseTransactionEvent(product, View(views.au, p));
        break;
      default:
        break;
    }
  });
}

void Metricas::AddLevelUpMetric() {
  PerBackend([](BulwarkGameMetrics& b) { b.PostLevelUpEvent(); });
}
void Metricas::AddTradeTransaction(const std::string& type, const Trade& t) {
  PerBackend([&](BulwarkGameMetrics& b) { b.PostTransactionTradeEvent(type, t); });
}
void Metricas::AddDailyRewardMetric(const DailyReward& dr) {
  PerBackend([&](BulwarkGameMetrics& b) { b.PostDailyRewardCompleted(dr); });
}
void Metricas::AddTransaction(const std::string& name, const std::string& area,
                              const std::string& type, const MyTransaction& t) {
  PerBackend([&](BulwarkGameMetrics& b) { b.PostTransaction(name, area, type, t); });
}
void Metricas::AddExtraTransactionMissionRewards(const std::string& name, const std::string& type,
                                                 int initialstars, const MyTransaction& t) {
  // The stars given here arrive in the backend as the plain stars of PostCampaignTransaction.
  PerBackend(
      [&](BulwarkGameMetrics& b) { b.PostCampaignTransaction(name, type, initialstars, t); });
}
void Metricas::AddMissionReward(const std::string& source, const std::string& name, int stars,
                                const MyTransaction& t) {
  PerBackend([&](BulwarkGameMetrics& b) { b.PostCampaignReward(source, name, stars, t); });
}
void Metricas::AddReward(const std::string& source, const std::string& name,
                         const MyTransaction& t) {
  PerBackend([&](BulwarkGameMetrics& b) { b.PostReward(source, name, t); });
}
void Metricas::AddSocialAction(const std::string& platform, const std::string& action,
                               const std::string& email, bool success) {
  // The address is handed on unchanged, so what becomes of it is up to each backend;
  // MetricEventBackend reduces it to hasEmail.
  PerBackend([&](BulwarkGameMetrics& b) { b.PostSocialAction(platform, action, email, success); });
}
void Metricas::AddFTUEStep(const FTUEData& ftue) {
  PerBackend([&](BulwarkGameMetrics& b) { b.PostFTUELandmark(ftue); });
}
void Metricas::AddAttriboEvent(const std::string& attrData) {
  PerBackend([&](BulwarkGameMetrics& b) { b.PostAttriboAttributionEvent(attrData); });
}
void Metricas::AddNotificationOpened(int notification_type) {
  PerBackend(
      [notification_type](BulwarkGameMetrics& b) { b.PostNotificationOpened(notification_type); });
}
void Metricas::AddNotificationSent(int notification_type) {
  PerBackend(
      [notification_type](BulwarkGameMetrics& b) { b.PostNotificationSent(notification_type); });
}

// --- reports of the local log only -----------------------------------------------------------

void Metricas::Add_Card(const DataCard& card, int cantidad) {
  // LocalLine tests the switch as well; testing it here first spares the lookup of the card's
  // record.
  if (!LocalLogOn()) return;
  LocalLine("CARD ADDED: " + card.name + "  CANTIDAD:" + std::to_string(cantidad) +
            " TOTALCARTAS:" + std::to_string(RecordOf(card).count));
}

void Metricas::Add_CardAvailableToUpgrade(const CombinedDataCards& mycombinecard) {
  if (!LocalLogOn()) return;
  // A record without its card is logged under its id, so id 150 appears as "150" in place of a
  // name.
  const std::string name =
      mycombinecard.datacard ? mycombinecard.datacard->name : std::to_string(mycombinecard.id);
  LocalLine("CARD AVAILABLE TO UPGRADE: " + name + " LEVEL:" + std::to_string(mycombinecard.level));
}

// With a cost of 200 and 950 coins, a card at level 3 ends its line with "LEVEL:3  MONEYCOST:200
// YOURMONEY:950". The level comes from the collection at the time of the call, the money from the
// caller.
void Metricas::Add_UpgradeCard(const DataCard& card, int moneycost, int actualmoney) {
  if (!LocalLogOn()) return;
  LocalLine("CARD PRESS UPGRADE: " + card.name + "  LEVEL:" + std::to_string(RecordOf(card).level) +
            "  MONEYCOST:" + std::to_string(moneycost) +
            "  YOURMONEY:" + std::to_string(actualmoney));
}

// No separator is needed before the state, which begins with a space.
void Metricas::Add_UpgradeCompletedByGold(const DataCard& card, int goldcost, int goldbefore) {
  if (!LocalLogOn()) return;
  LocalLine("CARD UPGRADE BY GOLD: " + card.name + "  LEVEL:" +
            std::to_string(RecordOf(card).level) + "  GOLDCOST:" + std::to_string(goldcost) +
            "  YOURGOLD:" + std::to_string(goldbefore) + actual_state());
}

void Metricas::Add_UpgradeCompletedByTime(const DataCard& card) {
  if (!LocalLogOn()) return;
  LocalLine("CARD UPGRADE BY TIME: " + card.name +
            "  LEVEL:" + std::to_string(RecordOf(card).level) + actual_state());
}

// The four gold and money reports go to the local log only, and LocalLine does the test of the
// switch. Amounts are written as given, so a consumption of 50 reads "GOLD CONSUMED: 50", with no
// sign added.
void Metricas::AddGold(const std::string& origen, int cantidadadd) {
  LocalLine("GOLD ADDED: " + std::to_string(cantidadadd) + "  ORIGEN:" + origen);
}
void Metricas::AddMoney(const std::string& origen, int cantidadadd) {
  LocalLine("MONEY ADDED: " + std::to_string(cantidadadd) + "  ORIGEN:" + origen);
}
void Metricas::ConsumeGold(const std::string& origen, int cantidadadd) {
  LocalLine("GOLD CONSUMED: " + std::to_string(cantidadadd) + "  ORIGEN:" + origen);
}
void Metricas::consumeMoney(const std::string& origen, int cantidadadd) {
  LocalLine("MONEY CONSUMED: " + std::to_string(cantidadadd) + "  ORIGEN:" + origen);
}

// --- transactions ---------------------------------------------------------------------------

void Metricas::FillTransaction(const std::vector<SortedCards>& cards, int numCards,
                               MyTransaction& t) {
  // Values below 1 are caught before the cast, since a negative int would turn into a huge size_t.
  // With five cards, numCards 3 takes three, 9 takes five, and 0 or -1 takes none.
  const size_t count = numCards < 1 ? 0 : std::min(cards.size(), static_cast<size_t>(numCards));
  for (size_t i = 0; i < count; ++i) {
    const DataCard* card = cards[i].card_info;
    // An entry without a card is skipped but still uses up one of the numCards places.
    if (!card) continue;
    // Ids 991 to 999 stand for currencies and the rest become items: 990 is an item of type CARD,
    // 1000 one of type CHARACTER. Entries are appended, so whatever the transaction already holds
    // stays, and its payment is not touched.
    if (card->id >= 991 && card->id <= 999) {
      const bool premium = card->name == "Gold" || card->name == "Cups";
      t.currencies.push_back(
          TradeCurrency{card->name, premium ? "PREMIUM" : "GRIND", cards[i].num_cards, true});
    } else {
      t.items.push_back(TradeItem{card->name, ItemType(card->id), cards[i].num_cards});
    }
  }
}

// --- the local log --------------------------------------------------------------------------

std::string Metricas::actual_state() {
  // Begins with a space so that it can be put straight after other text. The amounts are those at
  // the time of the call.
  return " STATUS: Oro:" + std::to_string(Centinelas::gold()) +
         " Money:" + std::to_string(Centinelas::monedas()) +
         " Energy:" + std::to_string(Centinelas::player_energy());
}

void Metricas::Add_Metrica_LocalFile(const std::string& linetoinclude) {
  LocalLine(linetoinclude);
}

void Metricas::RESET_Metrica_LocalFile() {
  if (!LocalLogOn()) return;
  const std::filesystem::path file = LocalFilePath();
  // A missing file is only noted, since it is about to be created. The temporary reader is closed
  // at the end of this statement, before the file is opened for writing.
  if (!std::ifstream(file, std::ios::binary)) engine::Debug::Log("Archivo inicial no existe");
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << "New Install\n";
  out.close();
  // Unlike AppendLocalLine this does not throw, so a failed reset ends in the error log and the
  // caller carries on.
  if (!out) engine::Debug::LogError("Metricas: cannot write " + file.string());
}

std::string Metricas::LocalFilePath() {
  const std::string& platform = engine::Application::platform();
  const std::filesystem::path data = engine::Application::persistentDataPath();
  const bool phone = platform == "Android" || platform == "IPhonePlayer";
  // On a phone the file lies in the data folder itself, elsewhere in a DataPlayer folder beside
  // it: with data at /data/Game the file goes to /data/DataPlayer. The ".." is resolved on the
  // text alone, so the folders need not exist yet.
  return ((phone ? data : data / ".." / "DataPlayer") / metricaslocales_filename)
      .lexically_normal()
      .string();
}

// Handed out by reference so that the functions can be filled in from outside. Reset leaves them
// in place.
Metricas::ProductViews& Metricas::productViews() {
  static ProductViews views;
  return views;
}

// Passing null removes the reader, after which tournament missions are reported as failed.
void Metricas::SetTournamentResultReader(DuelResultReader reader) {
  S().duelResult = reader;
}

void Metricas::Reset() {
  State& s = S();
  // Drops the list's share of the backends without flushing them, so FlushEvents has to come first
  // if queued events are to be written.
  s.metrics.clear();
  s.init = false;
  // The core's events are reset with the engine; the next backend subscribes again.
  s.subscribed = false;
}
