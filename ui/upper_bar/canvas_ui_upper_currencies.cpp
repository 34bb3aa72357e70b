// The upper bar's counters: grants and spends that change the saved balance at once and count
// the label towards it, the refills over time, experience, the timed upgrades that finished
// while the player was away, and the badges and tags of the tabs.

#include <algorithm>
#include <cmath>
#include <string>

#include "core/cards/combined_data_cards.h"
#include "core/cards/data_card.h"
#include "core/cards/data_perks.h"
#include "core/cards/load_cartas.h"
#include "core/centinelas.h"
#include "core/coroutine_wrapper.h"
#include "core/internet_reachability.h"
#include "core/load_language.h"
#include "core/saved_data.h"
#include "core/text_format.h"
#include "engine/core/game_object.h"
#include "engine/log/debug.h"
#include "engine/resources/resources.h"
#include "engine/scene/template_asset.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "services/analytics/metricas.h"
#include "services/analytics/my_transaction.h"
#include "ui/upper_bar/canvas_ui_upper.h"

namespace {

// An unset reference is skipped, so a template may leave out a counter, badge or panel without any
// caller having to test for it.
void SetShown(const engine::Ref<engine::GameObject>& go, bool shown) {
  if (engine::GameObject* o = go.get()) o->SetActive(shown);
}
// An unset object counts as hidden. AddEnergy, for one, then takes its branch for a hidden counter
// and hides the two ticket counters.
bool Shown(const engine::Ref<engine::GameObject>& go) {
  const engine::GameObject* o = go.get();
  return o && o->activeSelf();
}
void SetLabel(const engine::Ref<engine::Text>& label, const std::string& text) {
  if (engine::Text* t = label.get()) t->SetText(text);
}
void SetNumber(const engine::Ref<engine::Text>& label, int value) {
  SetLabel(label, std::to_string(value));
}
std::string OverMax(int count, int maximum) {
  return std::to_string(count) + "/" + std::to_string(maximum);
}
// The boost is asked through a hook. While the hook is unset the answer is false, so energy is
// shown and spent normally.
bool InfiniteEnergy() {
  const auto& active = Centinelas::hooks().isBoostActive;
  return active && active(Centinelas::kBoostInfiniteEnergy);
}
void AddDailyValue(std::string_view counter, int value) {
  if (const auto& add = upperBarServices().addDailyValue) add(counter, value);
}

}  // namespace

// --- display ---------------------------------------------------------------------------------

void CanvasUIUpper::UpdateValues() {
  // Writes the saved balances straight to the labels, without counting. A count still running
  // writes its own value over them at its next tick.
  SetNumber(gold_text, Centinelas::gold());
  SetNumber(money_text, Centinelas::monedas());
  SetNumber(cups_text, Centinelas::cups());
  SetNumber(scrap_text, Centinelas::scrap());
  UpdateEnergy();
  UpdateTickets();
  UpdateEventTickets();
  // The whole part of the rank is the rank shown and the fraction is the progress towards the next
  // one: 3.25 gives "XP 3" and a bar a quarter full. The top rank has no progress to show, so its
  // bar is drawn full.
  const float rank = Centinelas::CalculateRangoByPoints(Centinelas::player_RankPoints(100));
  const float whole = std::floor(rank);
  SetLabel(rank_text, "XP " + std::to_string(static_cast<int>(whole)));
  if (engine::Image* fill = rank_fillimage.get())
    fill->setFillAmount(Centinelas::IsTopRank(rank) ? 1.0f : rank - whole);
  UpdateLevelcombat();
  // Without a mission controller there are no perk charges to show, so the perk strip is hidden.
  if (!sceneController) HideTwoPerks();
}

void CanvasUIUpper::UpdateEnergy() {
  const bool infinite = InfiniteEnergy();
  const int energy = Centinelas::player_energy();
  if (infinite)
    SetLabel(health_text, "--");
  else
    SetEnergyLabel(energy);
  // The tag needs three things at once: no infinite-energy boost, at most 1 energy left, and the
  // energy counter itself showing. It is recomputed on each call, so a refill to 2 takes it down
  // again.
  SetShown(tag_getAdvancedUser, !infinite && energy <= 1 && Shown(obj_energy));
}

void CanvasUIUpper::SetEnergyLabel(int energy) {
  SetLabel(health_text, OverMax(energy, Centinelas::player_CurrentMAXenergy()));
}

void CanvasUIUpper::UpdateTickets() {
  SetLabel(tickets_text,
           OverMax(Centinelas::player_tickets(), Centinelas::player_CurrentMAXtickets()));
}

void CanvasUIUpper::UpdateEventTickets() {
  SetLabel(eventtickets_text,
           OverMax(Centinelas::player_eventtickets(), Centinelas::player_CurrentMAXeventtickets()));
}

void CanvasUIUpper::UpdateLevelcombat() {
  if (levelcombat_text) SetNumber(levelcombat_text, LoadCartas::ActualLevelCombat());
}

// Scrap takes the place of the VIP and cups counters. hideScrapObj is not an exact mirror: it
// brings back VIP and money and leaves the cups hidden.
void CanvasUIUpper::showScrapObj() {
  SetShown(obj_scrap, true);
  SetShown(obj_vip, false);
  SetShown(obj_cups, false);
}

void CanvasUIUpper::hideScrapObj() {
  SetShown(obj_scrap, false);
  SetShown(obj_vip, true);
  SetShown(obj_money, true);
}

void CanvasUIUpper::ShowMoneyIcon() {
  // When money already shows, nothing changes, the cups included. Otherwise money appears, and the
  // cups give way to it only in a scene with UITournament.
  if (Shown(obj_money)) return;
  SetShown(obj_money, true);
  if (UITournament) SetShown(obj_cups, false);
}

// --- counting a label ------------------------------------------------------------------------
//
// A change reads the balance before it as the shown value, changes the saved balance, sets the
// target and the step and schedules its tick every 0.05 s. A second change while the count runs
// starts it again from the balance before that change and adds a second repeat of the tick, so
// the count then runs two steps a tick until the target is passed. A change of 0 counts nothing.

namespace {

// How a counter's ticks end.
struct CountKind {
  // Has to be the string that was given to Begin for the same count, because Tick cancels the
  // repeat by this name. With another name the repeat would go on after the count had ended.
  const char* tick;
  bool endsAtTarget;   // tickets end on reaching the target, the others on passing it
  bool restoresIcons;  // a spend puts the counters back by scene (all but money)
};

// The counting shared by the seven counters. An Add or Quita method changes the balance and calls
// Begin; the tick method named there calls Tick until it returns true. The state lies in the bar's
// Count fields, and a step other than 0 marks a count that is running.
struct Counts {
  // Starts (or restarts) a count; false for a change of 0, which leaves the label alone.
  static bool Begin(CanvasUIUpper& bar, CanvasUIUpper::Count& c, int before, int change, int step,
                    const char* tick) {
    // Returns before touching the count, so one already running goes on undisturbed. Callers
    // redraw the label after a false only when the step is 0; otherwise the label would jump to
    // the end of a running count.
    if (change == 0) return false;
    c.shown = before;
    c.target = before + change;
    c.step = step;
    bar.InvokeRepeating(tick, CanvasUIUpper::kCountTickSeconds, CanvasUIUpper::kCountTickSeconds);
    return true;
  }
  // One tick; true when the count has ended.
  static bool Tick(CanvasUIUpper& bar, CanvasUIUpper::Count& c, bool adding, const CountKind& k) {
    c.shown += adding ? c.step : -c.step;
    // Gold from 100 to 150 in steps of 2 shows 150 on tick 25, which has not passed the target,
    // and ends on tick 26 at 152, about 1.3 s after the grant. endsAtTarget is read only when
    // adding: a count down ends once it is below the target, so 10 to 7 in steps of 1 ends on the
    // fourth tick.
    const bool ended =
        adding ? (k.endsAtTarget ? c.shown >= c.target : c.shown > c.target) : c.shown < c.target;
    if (!ended) return false;
    // Step 0 is how the callers of Begin recognise that no count is running. If it kept its value,
    // a later change of 0 would no longer redraw the label.
    c.step = 0;
    // A step may carry the shown value beyond the target, such as 152 for 150, so it is put back
    // on the target.
    c.shown = c.target;
    bar.CancelInvoke(k.tick);
    // Delayed so that the final value can be read before the counters are rearranged. The flag is
    // looked at only for a spend; a grant leaves the counter it brought up on screen.
    if (!adding && k.restoresIcons) bar.Invoke("RestoreIcons", 0.5f);
    return true;
  }
};

}  // namespace

void CanvasUIUpper::AddGold(int counter) {
  // The balance has to be read before it is changed, because the count starts from this value. The
  // other methods that count follow the same order.
  const int before = Centinelas::gold();
  Centinelas::addgold(counter);
  // The step aims at about 20 ticks whatever the amount: 100 gold counts in steps of 5. The
  // division drops the remainder, so 39 still counts in steps of 1 and takes longer, while a small
  // grant never gets a step of 0.
  const int step = counter < 21 ? 1 : counter / 20;
  if (!Counts::Begin(*this, golds_, before, counter, step, "sumandoGold") && !golds_.step)
    SetNumber(gold_text, Centinelas::gold());
}

void CanvasUIUpper::QuitaGold(int counter) {
  const int before = Centinelas::gold();
  Centinelas::quitagold(counter);
  // An amount of 0 gives a step of 0 here, which is harmless because Begin returns before storing
  // it.
  const int step = counter >= 1 && counter <= 19 ? 1 : counter / 20;
  if (!Counts::Begin(*this, golds_, before, -counter, step, "restandoGolds") && !golds_.step)
    SetNumber(gold_text, Centinelas::gold());
}

void CanvasUIUpper::AddMoney(int counter) {
  // Money and cups take turns on screen: a grant of one shows it and hides the other, so the
  // player sees the counter that is moving. AddCups does the reverse.
  SetShown(obj_money, true);
  SetShown(obj_cups, false);
  const int before = Centinelas::monedas();
  Centinelas::addcoins(counter);
  if (!Counts::Begin(*this, coins_, before, counter, std::max(1, counter / 20), "sumandoCoins") &&
      !coins_.step)
    SetNumber(money_text, Centinelas::monedas());
}

void CanvasUIUpper::QuitaMoney(int counter) {
  const int before = Centinelas::monedas();
  Centinelas::quitacoins(counter);
  if (!Counts::Begin(*this, coins_, before, -counter, std::max(1, counter / 20), "restandoCoins") &&
      !coins_.step)
    SetNumber(money_text, Centinelas::monedas());
}

void CanvasUIUpper::AddCups(int counter) {
  SetShown(obj_cups, true);
  SetShown(obj_money, false);
  const int before = Centinelas::cups();
  Centinelas::addcups(counter);
  if (!Counts::Begin(*this, cups_, before, counter, std::max(1, counter / 20), "sumandoCups") &&
      !cups_.step)
    SetNumber(cups_text, Centinelas::cups());
}

void CanvasUIUpper::QuitaCups(int counter) {
  const int before = Centinelas::cups();
  Centinelas::quitacups(counter);
  // Spends in at most 10 parts, or fewer when the amount is smaller: 7 cups give 7 parts of 1, and
  // 35 give 10 parts with a step of 3. The test for fewer than 1 part keeps an amount of 0 from
  // dividing by zero.
  const int parts = std::min(counter, 10);
  const int step = parts < 1 ? 1 : counter / parts;
  if (!Counts::Begin(*this, cups_, before, -counter, step, "restandoCups") && !cups_.step)
    SetNumber(cups_text, Centinelas::cups());
}

void CanvasUIUpper::AddCScrap(int counter) {
  // Scrap shares its place with the VIP counter, so showing one hides the other. The count is
  // short, with a step of a fifth of the amount: 23 scraps count in steps of 4 and end on the
  // sixth tick.
  SetShown(obj_scrap, true);
  SetShown(obj_vip, false);
  const int before = Centinelas::scrap();
  Centinelas::addscraps(counter);
  if (!Counts::Begin(*this, scrap_, before, counter, std::max(1, counter / 5), "sumandoScraps") &&
      !scrap_.step)
    SetNumber(scrap_text, Centinelas::scrap());
}

void CanvasUIUpper::QuitaScraps(int counter) {
  const int before = Centinelas::scrap();
  Centinelas::quitascraps(counter);
  // Handled before the step is worked out: min(0, 5) is 0, and the division below would be by
  // zero. For other amounts the step is a fifth, or 1 for up to 5 scraps.
  if (counter == 0) {
    if (!scrap_.step) SetNumber(scrap_text, Centinelas::scrap());
    return;
  }
  Counts::Begin(*this, scrap_, before, -counter, counter / std::min(counter, 5), "restandoScraps");
}

void CanvasUIUpper::AddEnergy(int counter, bool isclamp) {
  const int energy = Centinelas::player_energy();
  // Cuts the grant to the room left: at 18 of 20 a grant of 5 becomes 2. The inner max matters
  // when the energy is already above the maximum, as std::clamp needs an upper bound no lower than
  // the lower one; at 25 of 20 the grant becomes 0. Without isclamp the balance may pass the
  // maximum.
  if (isclamp)
    counter = std::clamp(counter, 0, std::max(0, Centinelas::player_CurrentMAXenergy() - energy));
  // Energy, tickets and event tickets share one place on the bar. The counter that receives
  // something is brought up and the other two are hidden; AddTickets and AddeventTickets do the
  // same for theirs.
  if (!Shown(obj_energy)) {
    SetShown(obj_energy, true);
    SetShown(obj_tickets, false);
    SetShown(obj_eventtickets, false);
  }
  Centinelas::setplayer_energy(energy + counter);
  if (!Counts::Begin(*this, energy_, energy, counter, 1, "sumandoEnergy") && !energy_.step)
    UpdateEnergy();
}

bool CanvasUIUpper::QuitaEnergy(int counter) {
  if (!InfiniteEnergy()) {
    const int energy = Centinelas::player_energy();
    // The refusal comes before anything is changed, so after a false the balance, the label and
    // the daily task are as they were. Callers have to check the result before giving what the
    // energy pays for.
    if (energy < counter) return false;
    Centinelas::setplayer_energy(energy - counter);
    // An amount of 0 must not reach the step below, where min(0, 10) would divide by zero. It only
    // redraws the label, and only when no count is running.
    if (counter != 0) {
      Counts::Begin(*this, energy_, energy, -counter, counter / std::min(counter, 10),
                    "restandoEnergy");
      SetShown(animationObjEnergy, true);
    } else if (!energy_.step) {
      UpdateEnergy();
    }
  }
  AddDailyValue("DAILY_REWARDS_ENERGY", counter);
  return true;
}

void CanvasUIUpper::AddTickets(int counter, bool isclamp) {
  const int tickets = Centinelas::player_tickets();
  if (isclamp)
    counter = std::clamp(counter, 0, std::max(0, Centinelas::player_CurrentMAXtickets() - tickets));
  if (!Shown(obj_tickets)) {
    SetShown(obj_tickets, true);
    SetShown(obj_energy, false);
    SetShown(obj_eventtickets, false);
  }
  // Uses the balance read at the top and the amount left after clamping, so the saved balance and
  // the count's target agree. Tickets count in steps of 1, so a grant of 8 takes 8 ticks.
  Centinelas::setplayer_tickets(tickets + counter);
  if (!Counts::Begin(*this, tickets_, tickets, counter, 1, "sumandoTickets") && !tickets_.step)
    UpdateTickets();
}

void CanvasUIUpper::QuitaTickets(int counter) {
  const int tickets = Centinelas::player_tickets();
  // No check that enough tickets are held: the caller has to make it first. This differs from
  // QuitaEnergy, which refuses a spend it cannot cover.
  Centinelas::setplayer_tickets(tickets - counter);
  if (!Counts::Begin(*this, tickets_, tickets, -counter, 1, "restandoTickets") && !tickets_.step)
    UpdateTickets();
}

void CanvasUIUpper::AddeventTickets(int counter, bool isclamp) {
  const int tickets = Centinelas::player_eventtickets();
  if (isclamp)
    counter =
        std::clamp(counter, 0, std::max(0, Centinelas::player_CurrentMAXeventtickets() - tickets));
  if (!Shown(obj_eventtickets)) {
    SetShown(obj_eventtickets, true);
    SetShown(obj_energy, false);
    SetShown(obj_tickets, false);
  }
  Centinelas::setplayer_eventtickets(tickets + counter);
  if (!Counts::Begin(*this, eventtickets_, tickets, counter, 1, "sumandoeventTickets") &&
      !eventtickets_.step)
    UpdateEventTickets();
}

void CanvasUIUpper::QuitaeventTickets(int counter) {
  const int tickets = Centinelas::player_eventtickets();
  Centinelas::setplayer_eventtickets(tickets - counter);
  if (!Counts::Begin(*this, eventtickets_, tickets, -counter, 1, "restandoeventTickets") &&
      !eventtickets_.step)
    UpdateEventTickets();
}

// Spends without a count: the label shows the new balance at once and no tick is scheduled. Like
// QuitaTickets it does not check the balance first.
void CanvasUIUpper::ConsumeTickets(int countere) {
  Centinelas::setplayer_tickets(Centinelas::player_tickets() - countere);
  UpdateTickets();
}

void CanvasUIUpper::ConsumeEventTickets(int countere) {
  Centinelas::setplayer_eventtickets(Centinelas::player_eventtickets() - countere);
  UpdateEventTickets();
}

void CanvasUIUpper::GrantCups(CanvasUIUpper* bar, int cups) {
  if (bar)
    bar->AddCups(cups);
  else
    Centinelas::addcups(cups);
}

void CanvasUIUpper::GrantMoney(CanvasUIUpper* bar, int coins) {
  if (bar)
    bar->AddMoney(coins);
  else
    Centinelas::addcoins(coins);
}

void CanvasUIUpper::GrantGold(CanvasUIUpper* bar, int gold) {
  if (bar)
    bar->AddGold(gold);
  else
    Centinelas::addgold(gold);
}

void CanvasUIUpper::GrantTickets(CanvasUIUpper* bar, int tickets) {
  if (bar)
    bar->ConsumeTickets(-tickets);
  else
    Centinelas::setplayer_tickets(Centinelas::player_tickets() + tickets);
}

void CanvasUIUpper::GrantEventTickets(CanvasUIUpper* bar, int tickets) {
  if (bar)
    bar->AddeventTickets(tickets, true);
  else
    Centinelas::setplayer_eventtickets(Centinelas::player_eventtickets() + tickets);
}

void CanvasUIUpper::GrantEnergy(CanvasUIUpper* bar, int energy) {
  if (bar)
    bar->QuitaEnergy(-energy);
  else
    Centinelas::setplayer_energy(Centinelas::player_energy() + energy);
}

void CanvasUIUpper::AddVIPPoints(int points) {
  Centinelas::addVIPPoints(points);
}

// The raised number is saved before the badge is refreshed. On the perk cards tab the refresh
// returns at once and the badge stays as it is.
void CanvasUIUpper::AddFreeCrate() {
  SavedData::SaveInt("frc", SavedData::LoadInt("frc", 0) + 1);
  CheckNotifFreeCrates();
}

// The ticks, by name.

namespace {
// Each name is written twice, here and in the Begin call that starts the count, and it is also the
// name of the tick method below. Renaming a tick means changing all of them together.
constexpr CountKind kGoldUp{"sumandoGold", false, true};
constexpr CountKind kGoldDown{"restandoGolds", false, true};
constexpr CountKind kCoinsUp{"sumandoCoins", false, false};
constexpr CountKind kCoinsDown{"restandoCoins", false, false};
constexpr CountKind kCupsUp{"sumandoCups", false, true};
constexpr CountKind kCupsDown{"restandoCups", false, true};
constexpr CountKind kScrapUp{"sumandoScraps", false, true};
constexpr CountKind kScrapDown{"restandoScraps", false, true};
constexpr CountKind kEnergyUp{"sumandoEnergy", false, true};
constexpr CountKind kEnergyDown{"restandoEnergy", false, true};
constexpr CountKind kTicketsUp{"sumandoTickets", true, true};
constexpr CountKind kTicketsDown{"restandoTickets", true, true};
constexpr CountKind kEventUp{"sumandoeventTickets", true, true};
constexpr CountKind kEventDown{"restandoeventTickets", true, true};
}  // namespace

void CanvasUIUpper::sumandoGold() {
  const bool ended = Counts::Tick(*this, golds_, true, kGoldUp);
  // The last tick shows the saved balance and not the count's target, so a change made to the
  // balance without a count meanwhile appears in the label. The other ticks end in the same way.
  SetNumber(gold_text, ended ? Centinelas::gold() : golds_.shown);
}
void CanvasUIUpper::restandoGolds() {
  const bool ended = Counts::Tick(*this, golds_, false, kGoldDown);
  SetNumber(gold_text, ended ? Centinelas::gold() : golds_.shown);
}
void CanvasUIUpper::sumandoCoins() {
  const bool ended = Counts::Tick(*this, coins_, true, kCoinsUp);
  SetNumber(money_text, ended ? Centinelas::monedas() : coins_.shown);
}
void CanvasUIUpper::restandoCoins() {
  const bool ended = Counts::Tick(*this, coins_, false, kCoinsDown);
  SetNumber(money_text, ended ? Centinelas::monedas() : coins_.shown);
}
void CanvasUIUpper::sumandoCups() {
  const bool ended = Counts::Tick(*this, cups_, true, kCupsUp);
  SetNumber(cups_text, ended ? Centinelas::cups() : cups_.shown);
}
void CanvasUIUpper::restandoCups() {
  const bool ended = Counts::Tick(*this, cups_, false, kCupsDown);
  SetNumber(cups_text, ended ? Centinelas::cups() : cups_.shown);
}
void CanvasUIUpper::sumandoScraps() {
  const bool ended = Counts::Tick(*this, scrap_, true, kScrapUp);
  SetNumber(scrap_text, ended ? Centinelas::scrap() : scrap_.shown);
}
void CanvasUIUpper::restandoScraps() {
  const bool ended = Counts::Tick(*this, scrap_, false, kScrapDown);
  SetNumber(scrap_text, ended ? Centinelas::scrap() : scrap_.shown);
}
void CanvasUIUpper::sumandoEnergy() {
  const bool ended = Counts::Tick(*this, energy_, true, kEnergyUp);
  // Goes through SetEnergyLabel, so the maximum beside the number is read afresh at each tick.
  SetEnergyLabel(ended ? Centinelas::player_energy() : energy_.shown);
}
void CanvasUIUpper::restandoEnergy() {
  const bool ended = Counts::Tick(*this, energy_, false, kEnergyDown);
  SetEnergyLabel(ended ? Centinelas::player_energy() : energy_.shown);
}
// Tickets count over the base maximum.
void CanvasUIUpper::sumandoTickets() {
  const bool ended = Counts::Tick(*this, tickets_, true, kTicketsUp);
  SetTicketsLabel(tickets_text, ended ? Centinelas::player_tickets() : tickets_.shown,
                  Centinelas::player_MAXtickets());
}
void CanvasUIUpper::restandoTickets() {
  const bool ended = Counts::Tick(*this, tickets_, false, kTicketsDown);
  SetTicketsLabel(tickets_text, ended ? Centinelas::player_tickets() : tickets_.shown,
                  Centinelas::player_MAXtickets());
}
void CanvasUIUpper::sumandoeventTickets() {
  const bool ended = Counts::Tick(*this, eventtickets_, true, kEventUp);
  SetTicketsLabel(eventtickets_text,
                  ended ? Centinelas::player_eventtickets() : eventtickets_.shown,
                  Centinelas::player_MAXeventtickets());
}
void CanvasUIUpper::restandoeventTickets() {
  const bool ended = Counts::Tick(*this, eventtickets_, false, kEventDown);
  SetTicketsLabel(eventtickets_text,
                  ended ? Centinelas::player_eventtickets() : eventtickets_.shown,
                  Centinelas::player_MAXeventtickets());
}

void CanvasUIUpper::SetTicketsLabel(engine::Ref<engine::Text>& label, int count, int maximum) {
  SetLabel(label, TextFormat::Format("{0}/{1}", count, maximum));
}

// --- refills over time -----------------------------------------------------------------------

void CanvasUIUpper::CheckNewEnergy() {
  // The refill comes first, so the label includes what it has just added. The two ticket versions
  // keep the same order.
  Centinelas::RefillEnergy();
  UpdateEnergy();
}

void CanvasUIUpper::CheckNewTickets() {
  Centinelas::RefillTickets();
  UpdateTickets();
}

void CanvasUIUpper::CheckNewEventTickets() {
  Centinelas::RefillEventTickets();
  UpdateEventTickets();
}

// --- experience ------------------------------------------------------------------------------

void CanvasUIUpper::AddExperience(int experience, bool showCanvas) {
  const int points = Centinelas::player_RankPoints();
  const float r0 = Centinelas::CalculateRangoByPoints(points);
  const float r1 = Centinelas::CalculateRangoByPoints(points + experience);
  // Compares whole ranks: going from 2.9 to 3.1 crosses into rank 3 and needs the overlay, while
  // 2.1 to 2.9 only moves the bar. showCanvas asks for the overlay in either case. On this path
  // the points are not added here.
  if (std::floor(r0) != std::floor(r1) || showCanvas) {
    // The rank-up overlay adds the points and plays the climb.
    SavedData::SaveInt("incremento_rankpoints", experience);
    // The overlay is created once and reused. The amount is saved before this, so it is stored by
    // the time the overlay becomes active, and it stays stored when the template does not load.
    if (!UIRank) {
      auto tmpl = engine::Resources::Load<engine::Template>(kRankOverlayTemplate);
      if (!tmpl || !tmpl->root()) {
        engine::Debug::LogWarning(std::string("CanvasUIUpper: no rank-up overlay '") +
                                  kRankOverlayTemplate + "'; the points wait to be added");
        return;
      }
      engine::GameObject* go = engine::Instantiate(tmpl->root());
      IUpperBarRankOverlay* overlay = go->GetComponent<IUpperBarRankOverlay>();
      // Set before the overlay is activated. It is told not to destroy itself on continue, because
      // UIRank keeps it for the next rank-up.
      if (overlay) overlay->SetDestroyOnContinue(false);
      UIRank = overlay;
      go->SetActive(true);
      return;
    }
    // The interface gives no access to the game object, hence the cast to Component; an overlay
    // that is no Component is left as it is.
    if (auto* c = dynamic_cast<engine::Component*>(UIRank.get())) c->gameObject()->SetActive(true);
    return;
  }
  // The points are saved at once and the routine only animates the bar, so stopping it early loses
  // nothing. It gets the old points and the old rank, which is also the new one on this path.
  Centinelas::setplayer_RankPoints(points + experience);
  StartRoutine(XpBarRoutine(points, experience, static_cast<int>(std::floor(r0))));
}

engine::Routine<> CanvasUIUpper::XpBarRoutine(int points, int experience, int rank) {
  const std::vector<int>& table = Centinelas::getRank();
  // The top rank has no next threshold: its bar stays full.
  const bool top = Centinelas::IsTopRank(static_cast<float>(rank)) ||
                   rank + 1 >= static_cast<int>(table.size()) || rank < 0;
  // The bar runs from this rank's threshold to the next. With thresholds 100 and 300, going from
  // 150 to 190 points fills it from 50/200 = 0.25 to 90/200 = 0.45. The table is read only before
  // the first wait.
  const float min = top ? 0.0f : static_cast<float>(table[rank]);
  const float span = top ? 1.0f : static_cast<float>(table[rank + 1] - table[rank]);
  auto fill = [&](float added) {
    // The image is looked up again for every frame, as it may disappear while the routine waits. A
    // span of 0 or less draws a full bar instead of dividing by it.
    if (engine::Image* image = rank_fillimage.get())
      image->setFillAmount(top || span <= 0 ? 1.0f : (points + added - min) / span);
  };
  for (int k = 0; k < 20; ++k) {
    fill(std::floor(k / 20.0f * experience));
    co_await engine::NextFrame();
  }
  // The loop stops at 19/20 of the gain, 38 of 40 points for example, so the exact end value is
  // set here.
  fill(static_cast<float>(experience));
}

// --- timed upgrades --------------------------------------------------------------------------

void CanvasUIUpper::CheckUpgradedCards() {
  std::vector<const DataCard*> finished;
  // A copy: an upgrade takes its card off the list.
  const std::vector<const DataCard*> pending = LoadCartas::listCards_PendingCompleteUpdate();
  for (const DataCard* card : pending) {
    if (!card) continue;
    int64_t remaining = 0;
    const bool waits = LoadCartas::UpdateTimeCountdownOro(card, remaining);
    engine::Debug::Log("[CanvasUIUpper] Carta pendiente de mejora con tiempo =" + card->name +
                       "  Tiempo restante=" + std::to_string(remaining));
    // Passes only cards that were waiting on a timer which has now run out. A card with a second
    // or more left is looked at again on a later call.
    if (remaining >= 1 || !waits) continue;
    const std::optional<CombinedDataCards> record = LoadCartas::GetCombinedDataCard(card);
    if (!record) continue;
    // A card at its last level needs no copies and is never upgradable.
    const bool enough = record->num_cards_needed_thislevel > 0 &&
                        static_cast<float>(record->num_cards_actual_thislevel) /
                                static_cast<float>(record->num_cards_needed_thislevel) >=
                            1.0f;
    // The copies are checked again when the time is up: 20 of 20 gives 1.0 and the upgrade goes
    // ahead, 19 of 20 gives 0.95 and the card's pending upgrade is cleared instead.
    if (enough) {
      engine::Debug::Log("[CanvasUIUpper]  CARTA MEJORADA!!:" + card->name);
      finished.push_back(card);
    } else {
      engine::Debug::Log("[CanvasUIUpper] La carta no tiene porque mejorarse:" + card->name);
      LoadCartas::RemoveResidualMejoras(card);
    }
  }
  if (finished.empty()) return;
  // The count starts from the combat level before the upgrades.
  StartRoutine(counterCombatLevel(5 * static_cast<int>(finished.size())));
  SetShown(subidaCard_fx, true);
  for (const DataCard* card : finished) {
    engine::Debug::Log("[CanvasUIUpper] Carta mejorada con tiempo! =" + card->name);
    // Each finished card is upgraded first, then reported to the analytics as one collected item
    // and added to the daily upgrade task.
    LoadCartas::MejoraNivelCartaNow(card, false, 0, 0);
    MyTransaction transaction;
    transaction.items.push_back(TradeItem{card->name, "recolect", 1});
    Metricas::AddReward("skill", "recolect", transaction);
    AddDailyValue("DAILY_REWARDS_UPGRADE", 1);
  }
}

engine::Routine<> CanvasUIUpper::counterCombatLevel(int diference) {
  int last = LoadCartas::ActualLevelCombat();
  const int final = last + diference;
  // About ten steps, each at least 1: a rise of 25 counts in steps of 2. The last step may go
  // beyond the end, to 26 here, but the test at the top of the loop then shows the final value. A
  // rise of 0 shows it at once, without waiting.
  const int step = std::max(1, diference / 10);
  for (;;) {
    if (last >= final) {
      if (levelcombat_text) SetNumber(levelcombat_text, final);
      co_return;
    }
    if (levelcombat_text) SetNumber(levelcombat_text, last);
    co_await engine::WaitSeconds(0.05f);
    last += step;
  }
}

// --- badges and tags -------------------------------------------------------------------------

void CanvasUIUpper::checkEquipoNotifications() {
  if (Shown(btn_equipo_selected)) return;
  const int running = LoadCartas::NCardsUpgradedPendingTime();
  SetShown(bnt_equipo_notifs_pendingtime, running > 0);
  // Cards whose upgrade is already running are taken off the number available: 3 available with 1
  // running leaves 2 the player can still start, so the badge shows.
  if (LoadCartas::numcardsAvailableToUpgrade() - running > 0) {
    SetShown(bnt_equipo_notifs, true);
    return;
  }
  SetShown(bnt_equipo_notifs, false);
  // With nothing left to start, the badge for running upgrades moves into the place of the hidden
  // one. The position can still be read, since the badge is only deactivated.
  if (Shown(bnt_equipo_notifs_pendingtime) && bnt_equipo_notifs)
    bnt_equipo_notifs_pendingtime->transform()->setPosition(
        bnt_equipo_notifs->transform()->position());
}

void CanvasUIUpper::ActivateEquipoNotifications() {
  if (!SkillController) SetShown(bnt_equipo_notifs, true);
}

void CanvasUIUpper::CheckNotifFreeCrates() {
  if (Shown(btn_perkcards_selected)) return;
  // Until this saved objective is set, no crate is announced and control falls to the last line,
  // which hides the badge.
  if (SavedData::LoadInt("mission_5_obj_0", 0) != 0) {
    const UpperBarServices& s = upperBarServices();
    if (s.newCrateAvailable && s.newCrateAvailable()) {
      SetShown(notif_chest, true);
      if (!MMController) {
        // Kind 1 is named as rare and 2 as epic, each in its own colour; any other value, or an
        // unset service, gives the ordinary name. The name is put into the text after translation,
        // so a language can place {0} where it needs it.
        const int kind = s.pendingCrate ? s.pendingCrate() : 0;
        std::string name;
        if (kind == 1)
          name = "<b><color=#D014FAFF>" + LoadLanguage::gettext("稀有") + "</color></b>";
        else if (kind == 2)
          name = "<b><color=#FAAC13FF>" + LoadLanguage::gettext("史诗") + "</color></b>";
        else
          name = "<b>" + LoadLanguage::gettext("普通") + "</b>";
        SetShown(crate_available_tag, true);
        SetLabel(crate_available_tag_text,
                 TextFormat::Format(LoadLanguage::gettext("{0}箱好了!现在就去领!"), name));
      }
    } else {
      SetShown(notif_chest, false);
      SetShown(crate_available_tag, false);
    }
    // Without MMController the badge keeps the state chosen above. With it, the line after this
    // block hides the badge even when a crate is ready.
    if (!MMController) return;
  }
  SetShown(notif_chest, false);
}

void CanvasUIUpper::checkAchievements() {
  if (Shown(btn_logros_selected)) return;
  // Without a rewards panel there is nothing to ask, and the badge keeps its current state.
  if (IUpperBarDailyRewards* panel = DailyRewards.get())
    SetShown(AchievementsNotification, panel->HasPendingRewards());
}

engine::Routine<> CanvasUIUpper::checkOffers() {
  // Cleared before the wait, so the flag already reads false while the time request is still
  // pending.
  onecheckoffer = false;
  CoroutineWrapper<TimeRequestResponse> request(InternetReachability::GetUTCTimeCoroutine(), this);
  co_await request;
  const TimeRequestResponse* time = request.Result();
  SetShown(shop_notification, false);
  // Tested after the wait, because the label may have gone or the player may have opened the shop
  // while the time was being fetched.
  if (!shop_text || Shown(btn_tienda_selected)) co_return;
  SetLabel(shop_text, LoadLanguage::gettext("特殊包") + "!");
  const UpperBarServices& s = upperBarServices();
  if (!time || !offers || !s.availableOfferId) co_return;
  const std::optional<std::string> id = s.availableOfferId(*offers, time->time, time->internet);
  // An offer is announced once. Its id is saved when the badge first shows; the next check finds
  // the same id and leaves the badge hidden, with the general text set above.
  if (!id || *id == SavedData::LoadString("previousoffer", "")) co_return;
  SavedData::SaveString("previousoffer", *id);
  SetShown(shop_notification, true);
  SetLabel(shop_text, LoadLanguage::gettext("最新价") + "!");
}

void CanvasUIUpper::Check_Need_Gold(int cartaspendienteupgrade) {
  // A saved counter that goes round 10, 9, ... 1 and back to 10, one step per call. The first tag
  // is allowed only at 3, 2 and 1, so it can come up on 3 calls out of 10, and then only with
  // upgrades pending and at most 4 gold.
  int c = SavedData::LoadInt("counter_need_gold", 10) - 1;
  if (c <= 0) c = 10;
  SavedData::SaveInt("counter_need_gold", c);
  const bool market = SavedData::LoadInt("mission_5_obj_0", 0) == 1;
  if (cartaspendienteupgrade > 0 && market && c <= 3 && Centinelas::gold() <= 4)
    SetShown(tag_get_more_gold, true);
  // Independent of the counter: in a scene with the market, the tag shows whenever the gold does
  // not cover the chest's price. This method only turns the tag on.
  if (market && MarketControl && Centinelas::gold() < Centinelas::coste_5_cofre_epic_gold())
    SetShown(tag_get_more_gold, true);
}

void CanvasUIUpper::Show_Tag_More_Cards() {
  SetShown(tag_get_more_cards, true);
  SetShown(crate_available_tag, false);
}

void CanvasUIUpper::UpdateTwoPerks() {
  const DataPerks* perks = LoadCartas::myperks();
  if (!perks) {
    // Only these three labels carry charges, so only they are emptied. The size test covers the
    // highest index, 4. The strip is dimmed and stops taking input, but whether its object is
    // active is left alone.
    if (PerksUIValuesText.size() > 4)
      for (size_t i : {0u, 3u, 4u}) SetLabel(PerksUIValuesText[i], "");
    if (engine::CanvasGroup* g = PerksUIcanvas.get()) {
      g->alpha = 0.15f;
      g->interactable = false;
    }
    return;
  }
  // The perk list and the labels must have the same length; otherwise the strip stays as it was.
  if (perks->perkslist.size() != PerksUIValuesText.size()) return;
  SetShown(PerksUI, true);
  if (engine::CanvasGroup* g = PerksUIcanvas.get()) {
    g->alpha = 1;
    g->interactable = true;
  }
  // The charges of perks 1, 4 and 5.
  const std::pair<size_t, const char*> shown[] = {
      {0, "perkvalue1"}, {3, "perkvalue4"}, {4, "perkvalue5"}};
  for (const auto& [index, key] : shown) {
    if (index >= PerksUIValuesText.size()) continue;
    engine::Text* label = PerksUIValuesText[index].get();
    if (!label) continue;
    // The charge is stored as a float and shown without its fraction: 2.0 gives "x2" in the green
    // colour, 0 gives "x0" in red.
    const float charge = SavedData::LoadFloat(key, 0.0f);
    label->SetText("x" + std::to_string(static_cast<int>(charge)));
    label->SetColor(Centinelas::palette(charge <= 0 ? Centinelas::enumcolores::rojo
                                                    : Centinelas::enumcolores::verde_radiactivo));
  }
}

// Turns off both the object and its canvas group, so UpdateTwoPerks has to restore both before the
// strip can be seen and used again.
void CanvasUIUpper::HideTwoPerks() {
  SetShown(PerksUI, false);
  if (engine::CanvasGroup* g = PerksUIcanvas.get()) {
    g->alpha = 0;
    g->interactable = false;
  }
}

void CanvasUIUpper::OpenPopUpPerks() {
  auto tmpl = engine::Resources::Load<engine::Template>(kPerksTemplate);
  if (!tmpl || !tmpl->root()) {
    engine::Debug::LogWarning(std::string("CanvasUIUpper: no perk menu '") + kPerksTemplate + "'");
    return;
  }
  // The bar keeps no reference to the menu, so each call makes a new one, unlike the rank overlay,
  // which is kept and reused.
  engine::Instantiate(tmpl->root());
}
