/*
 * Grants bought packs and keeps the saved records that decide which packs and offers are unlocked,
 * open and announced. Those records live in SavedData under keys built from the pack's name; the
 * list of extra card sources is held in memory and has to be registered again in each run. Offers
 * pass from loading, which drops those without a yearly date, to unlocking, whose records the
 * later checks read. Callers pass the time in UTC, and windows are compared in local time. An
 * in-game window runs from the saved unlock moment, while a dated one is rebuilt from the
 * calendar, so an in-game offer must be unlocked before its window means anything.
 */
#include "meta/store/purchaseable_pack_utils.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/centinelas.h"
#include "core/saved_data.h"
#include "engine/core/game_object.h"
#include "engine/log/debug.h"
#include "engine/platform/device_clock.h"
#include "engine/resources/resources.h"
#include "engine/scene/template_asset.h"
#include "meta/economy/canvas_ui_recompensa.h"
#include "meta/economy/piggybank.h"
#include "meta/economy/rewards_helper.h"
#include "meta/economy/vip_utils.h"
#include "meta/store/iap_manager.h"
#include "meta/store/offer_pack.h"
#include "meta/store/purchaseable_pack.h"

namespace {

// A pack's saved key, built on the stack: the offer checks read several keys of every offer
// at each start of the main menu. A key too long for the buffer is kept in a string.
class PackKey {
 public:
  // The parts are copied, so a temporary name, such as the one Key gets from p.Name(), may die
  // once the constructor returns.
  PackKey(std::string_view name, std::string_view suffix) {
    Append(name);
    Append(suffix);
  }
  // Message 2 of a pack named "gold" with the suffix "_showed" gives "gold_2_showed".
  PackKey(std::string_view name, int message, std::string_view suffix) {
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, message).ptr;
    Append(name);
    Append("_");
    Append(std::string_view(digits, static_cast<size_t>(end - digits)));
    Append(suffix);
  }
  // The view points into this object and must not outlive it. A temporary key passed straight to a
  // SavedData call lives until that call's full expression ends.
  operator std::string_view() const {
    return long_.empty() ? std::string_view(buffer_, size_) : std::string_view(long_);
  }

 private:
  void Append(std::string_view part) {
    // A key of exactly 96 characters still fits. No terminating zero is written, so size_ alone
    // marks the end.
    if (long_.empty() && size_ + part.size() <= sizeof buffer_) {
      std::memcpy(buffer_ + size_, part.data(), part.size());
      size_ += part.size();
      return;
    }
    // The first part that does not fit moves the buffer's content to long_. Later parts follow it
    // there, even short ones, because a non-empty long_ is what the conversion reads.
    if (long_.empty()) long_.assign(buffer_, size_);
    long_ += part;
  }
  char buffer_[96];
  size_t size_ = 0;
  std::string long_;
};

PackKey Key(const IPurchaseablePack& p, std::string_view suffix) {
  return PackKey(p.Name(), suffix);
}

PackKey ShowedKey(const OfferPack& p, int message) {
  return PackKey(p.packname, message, "_showed");
}

engine::TimeSpan Length(const OfferPack& p) {
  return engine::TimeSpan(p.AvailableDays, p.AvailableHours, p.AvailableMinutes, 0);
}

// An in-game offer's window starts at its unlock (now when no unlock was saved), in local time.
engine::DateTime InGameStart(const OfferPack& p) {
  // With no saved unlock the start moves along with the clock, so the window looks open on every
  // call. Callers that care must check IsPackUnlocked first, as FirstAvailableOfferId does.
  return SavedData::LoadFileTimeUtc(Key(p, "_unlocked_date"),
                                    engine::DeviceClock::UtcNow().ToFileTimeUtc())
      .ToLocalTime();
}

// A dated offer's day at local midnight in the year of `now_utc`; none for a day the year lacks.
std::optional<engine::DateTime> DatedStart(const OfferPack& p, engine::DateTime now_utc) {
  // Taking the year from now makes the same day and month open a window again each year.
  const int year = now_utc.Year();
  // The month is tested first, so DaysInMonth is asked only about months 1 to 12.
  if (p.AvailableDateMonth < 1 || p.AvailableDateMonth > 12 || p.AvailableDateDay < 1 ||
      p.AvailableDateDay > engine::DateTime::DaysInMonth(year, p.AvailableDateMonth)) {
    engine::Debug::LogWarning("Offer '" + p.Name() + "': no day " +
                              std::to_string(p.AvailableDateDay) + " in month " +
                              std::to_string(p.AvailableDateMonth));
    return std::nullopt;
  }
  return engine::DateTime(year, p.AvailableDateMonth, p.AvailableDateDay, 0, 0, 0,
                          engine::DateTimeKind::Local);
}

// A dated offer's window holds the local now.
bool InDatedWindow(const OfferPack& p, engine::DateTime now_utc) {
  const std::optional<engine::DateTime> start = DatedStart(p, now_utc);
  if (!start) return false;
  const engine::DateTime now = now_utc.ToLocalTime();
  // The end is exclusive and one second late: a two-day offer from 10 May is open until just
  // before 00:00:01 on 12 May.
  return *start <= now && now < *start + Length(p) + engine::TimeSpan(0, 0, 1);
}

// The reward screen for the pairs, invoked as "PACK"; false when it cannot be made.
bool ShowRewardScreen(const std::vector<std::pair<int, int>>& pairs) {
  auto tmpl = engine::Resources::Load<engine::Template>(CanvasUIRecompensa::kTemplate);
  engine::GameObject* go = tmpl && tmpl->root() ? engine::Instantiate(tmpl->root()) : nullptr;
  CanvasUIRecompensa* screen = go ? go->GetComponent<CanvasUIRecompensa>() : nullptr;
  if (!screen) {
    // An instance without the component cannot show anything, so it is removed before the caller
    // takes its failure path.
    if (go) engine::Destroy(go);
    return false;
  }
  screen->InvokerScene = PurchaseablePackUtils::kRewardScreenInvoker;
  screen->CreateSortedCardsFromClosedList(pairs);
  return true;
}

}  // namespace

// --- grants ---

std::vector<std::pair<int, int>> PurchaseablePackUtils::PairsOf(
    const std::vector<PurchaseableCard>& cards) {
  std::vector<std::pair<int, int>> pairs;
  pairs.reserve(cards.size());
  // GrantedQuantity is resolved here, so the pairs keep the amounts of this moment even if the
  // saved values change afterwards.
  for (const PurchaseableCard& line : cards) pairs.emplace_back(line.Card, line.GrantedQuantity());
  return pairs;
}

namespace {
std::vector<std::pair<std::string, PurchaseablePackUtils::ExtraCards>>& ExtraSources() {
  // Built on first use, so a source can be registered even during static initialisation of another
  // unit.
  static std::vector<std::pair<std::string, PurchaseablePackUtils::ExtraCards>> sources;
  return sources;
}
}  // namespace

void PurchaseablePackUtils::SetExtraCards(const std::string& packName, ExtraCards source) {
  // A second call for the same name replaces the source. A null source turns the extras off, since
  // the grant skips it.
  for (auto& entry : ExtraSources())
    if (entry.first == packName) {
      entry.second = source;
      return;
    }
  ExtraSources().emplace_back(packName, source);
}

void PurchaseablePackUtils::PurchasePack(IPurchaseablePack& p, bool showrewardspanel) {
  // The purchaser level is raised here, so a caller of this overload must not call PackOnPurchased
  // as well or the experience counts twice.
  PackOnPurchased(p);
  // Must come before the piggy bank is emptied below. With 350 saved in the bank the pair carries
  // 350; read after the reset, the line would fall back to its fixed Quantity.
  std::vector<std::pair<int, int>> pairs = PairsOf(p.GetCards());
  for (const auto& [name, source] : ExtraSources())
    if (name == p.Name() && source)
      for (const auto& pair : source()) pairs.push_back(pair);
  // Everything the grant owes is written before the reward screen's builder saves. A line that
  // pays the piggy bank empties it in that same save, or the bank would be paid again.
  SavedData::SaveBool(Key(p, "_purchased"), true);
  for (const PurchaseableCard& line : p.GetCards())
    if (line.variableQuantity == piggybank::kBankKey) SavedData::SaveInt(piggybank::kBankKey, 0);
  for (const VipReward& reward : p.GetVipRewards()) {
    if (reward.isAbsoluteValue)
      VIPUtils::activatePermanentReward(reward);
    else
      VIPUtils::activatePermanentRelativeReward(reward);
  }
  // Has to stand before the reward screen branch, which returns early on success.
  IAPManager::SetConsumer();
  if (showrewardspanel) {
    // The pairs go to one place only: returning here keeps them out of the pending rewards, which
    // would grant them a second time.
    if (ShowRewardScreen(pairs)) return;
    engine::Debug::LogWarning(std::string("[PurchaseablePackUtils] no reward screen '") +
                              CanvasUIRecompensa::kTemplate + "': the pack '" + p.Name() +
                              "' goes to the pending rewards");
  }
  RewardsHelper::AddPendingRewards(pairs);
}

void PurchaseablePackUtils::PurchasePack(const std::vector<PurchaseableCard>& purchasedCards) {
  if (purchasedCards.empty()) return;
  if (!ShowRewardScreen(PairsOf(purchasedCards)))
    engine::Debug::LogWarning(std::string("[PurchaseablePackUtils] no reward screen '") +
                              CanvasUIRecompensa::kTemplate + "'");
}

void PurchaseablePackUtils::PackOnPurchased(const IPurchaseablePack& p) {
  // PurchaserLevel reads 0 when nothing is saved, so a first purchase worth 5 stores 5.
  SavedData::SaveInt(PURCHASER_LEVEL_KEY, PurchaserLevel() + p.PurchaserExperienceOnPurchase());
}

void PurchaseablePackUtils::PackOnDeclined(const IPurchaseablePack& p) {
  // At level 3, declining a pack that costs 5 stores 0, not -2.
  SavedData::SaveInt(PURCHASER_LEVEL_KEY,
                     std::max(0, PurchaserLevel() - p.PurchaserExperienceOnDecline()));
}

// --- lists ---

std::shared_ptr<PurchaseablePacksList> PurchaseablePackUtils::LoadPacks() {
  return engine::Resources::Load<PurchaseablePacksList>(kPacksPath);
}

std::shared_ptr<PurchaseablePacksList> PurchaseablePackUtils::LoadPacksAfterGold() {
  return engine::Resources::Load<PurchaseablePacksList>(kPacksAfterGoldPath);
}

// 30 April passes; 29 February fails because 2001 gives February 28 days.
bool PurchaseablePackUtils::IsDateOfEveryYear(int day, int month) {
  // 2001 is not a leap year: its months are the shortest a year has.
  return month >= 1 && month <= 12 && day >= 1 && day <= engine::DateTime::DaysInMonth(2001, month);
}

std::shared_ptr<OffersPackList> PurchaseablePackUtils::LoadOffers() {
  auto list = engine::Resources::Load<OffersPackList>(kOffersPath);
  if (list) RejectUndatedOffers(*list);
  return list;
}

void PurchaseablePackUtils::RejectUndatedOffers(OffersPackList& list) {
  auto undated = [](const OfferPack& o) {
    // Only EVENT offers are tested, as an in-game offer's window does not use the day and month.
    return o.OfferType == OfferPack::EOfferType::EVENT &&
           !IsDateOfEveryYear(o.AvailableDateDay, o.AvailableDateMonth);
  };
  auto reject = [](const OfferPack& o) {
    engine::Debug::LogError("Offer '" + o.Name() + "' (" + o.Id + "): day " +
                            std::to_string(o.AvailableDateDay) + " of month " +
                            std::to_string(o.AvailableDateMonth) +
                            " is not a date in every year; the offer is left out");
  };
  // Empty references stay in the list, so code that walks it must still check for null.
  std::erase_if(list.offers, [&](const engine::AssetRef<OfferPack>& o) {
    if (!o || !undated(*o)) return false;
    reject(*o);
    return true;
  });
  // A next level that has no date every year ends its chain.
  for (const auto& o : list.offers) {
    OfferPack* current = o.get();
    // The step limit ends the walk if the links form a loop. Cutting a link also drops the levels
    // behind it: A, B, C with an undated B leaves A alone, even when C has a valid date.
    for (int steps = 0; current && steps < 64; ++steps) {
      OfferPack* next = current->NextLevelPack.get();
      if (next && undated(*next)) {
        reject(*next);
        current->NextLevelPack.reset();
      }
      current = current->NextLevelPack.get();
    }
  }
}

// --- records ---

void PurchaseablePackUtils::UnlockPack(const IPurchaseablePack& p) {
  SavedData::SaveBool(Key(p, "_unlocked"), true);
}

void PurchaseablePackUtils::UnlockAvailablePacks(
    const std::vector<const PurchaseablePack*>& packs) {
  // Unlocking is one-way here: a pack whose IsAvailable later turns false keeps its record.
  for (const PurchaseablePack* p : packs)
    if (p && !IsPackUnlocked(*p) && p->IsAvailable()) UnlockPack(*p);
}

// A repeated call overwrites the date and so restarts an in-game window; UnlockAvailableOffers
// calls it only for offers still locked.
void PurchaseablePackUtils::UnlockOffer(const OfferPack& p, engine::DateTime now_utc) {
  SavedData::SaveBool(Key(p, "_unlocked"), true);
  SavedData::SaveLong(Key(p, "_unlocked_date"), now_utc.ToLocalTime().ToFileTimeUtc());
}

void PurchaseablePackUtils::UnlockAvailableOffers(const std::vector<const OfferPack*>& offers,
                                                  engine::DateTime now_utc, bool internetTime,
                                                  std::vector<char>* unlocked) {
  // Sized to match `offers` index for index; a null offer keeps its 0.
  if (unlocked) unlocked->assign(offers.size(), 0);
  for (size_t i = 0; i < offers.size(); ++i) {
    const OfferPack* o = offers[i];
    if (!o) continue;
    bool now = IsPackUnlocked(*o);
    // An in-game offer is unlocked once and never cleared in this loop, even after its window has
    // ended.
    if (o->OfferType == OfferPack::EOfferType::INGAME) {
      if (!now && o->IsAvailable()) {
        UnlockOffer(*o, now_utc);
        now = true;
      }
    } else if ((!o->RequiresInternetTime() || internetTime) && IsMissionUnlocked(*o)) {
      // Reached only when the time source is good enough for the offer and its mission is cleared;
      // otherwise the saved state is left as it was. Clearing a closed window lets the offer
      // unlock and announce itself afresh next year.
      const bool inside = InDatedWindow(*o, now_utc);
      if (now && !inside) {
        ClearOfferData(*o);
        now = false;
      } else if (!now && inside) {
        UnlockOffer(*o, now_utc);
        now = true;
      }
    }
    if (unlocked) (*unlocked)[i] = now;
  }
}

void PurchaseablePackUtils::ClearPackData(const IPurchaseablePack& p) {
  SavedData::RemoveData(Key(p, "_unlocked"));
  SavedData::RemoveData(Key(p, "_unlocked_date"));
}

void PurchaseablePackUtils::ClearOfferData(const OfferPack& offer) {
  // The "_purchased" record is kept on purpose of the rule in CanBeBought: a once-only offer that
  // was bought stays bought when its window opens again.
  ClearPackData(offer);
  for (size_t i = 0; i < offer.TimesToShow.size(); ++i)
    SavedData::RemoveData(ShowedKey(offer, static_cast<int>(i)));
}

void PurchaseablePackUtils::ClearExpiredEventOffers(const std::vector<const OfferPack*>& offers,
                                                    engine::DateTime now_utc, bool internetTime) {
  for (const OfferPack* o : offers) {
    if (!o || o->OfferType == OfferPack::EOfferType::INGAME || !IsPackUnlocked(*o)) continue;
    // Without internet time the window cannot be judged for such an offer, so its records are
    // kept.
    if (o->RequiresInternetTime() && !internetTime) continue;
    if (!InDatedWindow(*o, now_utc)) ClearOfferData(*o);
  }
}

bool PurchaseablePackUtils::IsPackUnlocked(const IPurchaseablePack& p) {
  return SavedData::LoadBool(Key(p, "_unlocked"), false);
}

bool PurchaseablePackUtils::IsPackPurchased(const IPurchaseablePack& p) {
  return SavedData::LoadBool(Key(p, "_purchased"), false);
}

bool PurchaseablePackUtils::IsMissionUnlocked(const IPurchaseablePack& p) {
  return Centinelas::IsMissionCleared(p.MissionThatUnlocksIt());
}

bool PurchaseablePackUtils::IsOtherPackThatUnlockPurchased(const IPurchaseablePack& p) {
  const std::string other = p.OtherPackThatUnlocksIt();
  // The key is built from the other pack's name alone and must stay the same as the one
  // PurchasePack writes.
  return other.empty() || SavedData::LoadBool(other + "_purchased", false);
}

bool PurchaseablePackUtils::CanBeBought(const OfferPack& p) {
  return !(p.OnlyOnePurchase && IsPackPurchased(p));
}

bool PurchaseablePackUtils::HasOfferExpired(const OfferPack& p, engine::DateTime now_utc,
                                            bool internetTime) {
  // The result is true while the window is open, and IsOfferAvailable relies on that sense.
  // Internet time plays no part for in-game offers.
  if (p.OfferType == OfferPack::EOfferType::INGAME)
    return now_utc.ToLocalTime() < InGameStart(p) + Length(p) + engine::TimeSpan(0, 0, 1);
  if (p.RequiresInternetTime() && !internetTime) return false;
  return InDatedWindow(p, now_utc);
}

bool PurchaseablePackUtils::IsOfferAvailable(const OfferPack& p, engine::DateTime now_utc,
                                             bool internetTime) {
  return HasOfferExpired(p, now_utc, internetTime) && CanBeBought(p);
}

std::optional<engine::DateTime> PurchaseablePackUtils::GetExpirationDate(const OfferPack& pack) {
  // The in-game end leaves out the extra second of the window test, so a countdown reaches zero
  // just before the offer closes.
  if (pack.OfferType == OfferPack::EOfferType::EVENT) return pack.GetExpirationDate();
  return InGameStart(pack) + Length(pack);
}

int PurchaseablePackUtils::IsMessageAvailable(const OfferPack& p, engine::DateTime now_utc) {
  const engine::DateTime now = now_utc.ToLocalTime();
  engine::DateTime base;
  if (p.OfferType == OfferPack::EOfferType::INGAME) {
    base = InGameStart(p);
  } else {
    const std::optional<engine::DateTime> start = DatedStart(p, now_utc);
    if (!start) return -1;
    base = *start;
  }
  int due = -1;
  // Runs through the whole list and keeps the last due index, so the entries should be in rising
  // order of time. With times of 0, 1 and 24 hours and none shown, a call after 25 hours returns
  // 2.
  for (int i = 0; i < static_cast<int>(p.TimesToShow.size()); ++i) {
    if (IsSetMessageShowed(p, i)) continue;
    const TimeToShowPurchaseablePackOffer& t = p.TimesToShow[static_cast<size_t>(i)];
    const engine::DateTime at =
        base + engine::TimeSpan(t.DaysPassed, t.HoursPassed, t.MinutesPassed, 0);
    // An announcement counts as due up to 30 seconds early.
    if (now >= at || (at - now) < engine::TimeSpan(0, 0, 30)) due = i;
  }
  // The returned announcement itself is not marked, so it is returned again until SetMessageShowed
  // records it.
  for (int i = 0; i < due; ++i) SavedData::SaveBool(ShowedKey(p, i), true);
  return due;
}

bool PurchaseablePackUtils::IsSetMessageShowed(const OfferPack& p, int messageNumber) {
  return SavedData::LoadBool(ShowedKey(p, messageNumber), false);
}

void PurchaseablePackUtils::SetMessageShowed(const OfferPack& p, int messageNumber) {
  // Passing -1, the "nothing due" result of IsMessageAvailable, writes nothing.
  for (int i = 0; i <= messageNumber; ++i) SavedData::SaveBool(ShowedKey(p, i), true);
}

int PurchaseablePackUtils::PurchaserLevel() {
  return SavedData::LoadInt(PURCHASER_LEVEL_KEY, 0);
}

std::optional<std::string> PurchaseablePackUtils::FirstAvailableOfferId(
    const OffersPackList& offers, engine::DateTime now_utc, bool internetTime) {
  for (const auto& ref : offers.offers) {
    const OfferPack* o = ref.get();
    // The unlock check comes first because IsOfferAvailable does not make it.
    if (!o || !IsPackUnlocked(*o) || o->IsNextPackAvailable()) continue;
    // ObtainPack picks the pack that counts now, so the returned id can differ from that of the
    // list entry.
    const OfferPack* current = o->ObtainPack(now_utc, internetTime);
    if (current && IsOfferAvailable(*current, now_utc, internetTime)) return current->Id;
  }
  return std::nullopt;
}
