#include "meta/store/purchaseable_pack_utils.h"

#include "core/centinelas.h"
#include "core/saved_data.h"
#include "engine/log/debug.h"
#include "engine/platform/device_clock.h"
#include "engine/resources/resources.h"
#include "meta/store/offer_pack.h"

namespace {

std::string Key(const IPurchaseablePack& p, const char* suffix) {
  return p.Name() + suffix;
}

std::string ShowedKey(const OfferPack& p, int message) {
  return p.Name() + "_" + std::to_string(message) + "_showed";
}

engine::TimeSpan Length(const OfferPack& p) {
  return engine::TimeSpan(p.AvailableDays, p.AvailableHours, p.AvailableMinutes, 0);
}

// An in-game offer's window starts at its unlock (now when no unlock was saved), in local time.
engine::DateTime InGameStart(const OfferPack& p) {
  const int64_t unlocked =
      SavedData::LoadLong(Key(p, "_unlocked_date"), engine::DeviceClock::UtcNow().ToFileTimeUtc());
  return engine::DateTime::FromFileTimeUtc(unlocked).ToLocalTime();
}

// A dated offer's day at local midnight in the year of `now_utc`; none for a day the year lacks.
std::optional<engine::DateTime> DatedStart(const OfferPack& p, engine::DateTime now_utc) {
  const int year = now_utc.Year();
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

}  // namespace

std::shared_ptr<OffersPackList> PurchaseablePackUtils::LoadOffers() {
  return engine::Resources::Load<OffersPackList>(kOffersPath);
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
  return other.empty() || SavedData::LoadBool(other + "_purchased", false);
}

bool PurchaseablePackUtils::CanBeBought(const OfferPack& p) {
  return !(p.OnlyOnePurchase && IsPackPurchased(p));
}

bool PurchaseablePackUtils::IsOfferAvailable(const OfferPack& p, engine::DateTime now_utc,
                                             bool internetTime) {
  const engine::DateTime now = now_utc.ToLocalTime();
  bool open = false;
  if (p.OfferType == OfferPack::EOfferType::INGAME) {
    open = now < InGameStart(p) + Length(p) + engine::TimeSpan(0, 0, 1);
  } else {
    if (p.RequiresInternetTime() && !internetTime) return false;
    const std::optional<engine::DateTime> start = DatedStart(p, now_utc);
    if (!start) return false;
    open = *start <= now && now < *start + Length(p) + engine::TimeSpan(0, 0, 1);
  }
  return open && CanBeBought(p);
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
  for (int i = 0; i < static_cast<int>(p.TimesToShow.size()); ++i) {
    if (IsSetMessageShowed(p, i)) continue;
    const TimeToShowPurchaseablePackOffer& t = p.TimesToShow[static_cast<size_t>(i)];
    const engine::DateTime at =
        base + engine::TimeSpan(t.DaysPassed, t.HoursPassed, t.MinutesPassed, 0);
    if (now >= at || (at - now) < engine::TimeSpan(0, 0, 30)) due = i;
  }
  for (int i = 0; i < due; ++i) SavedData::SaveBool(ShowedKey(p, i), true);
  return due;
}

bool PurchaseablePackUtils::IsSetMessageShowed(const OfferPack& p, int messageNumber) {
  return SavedData::LoadBool(ShowedKey(p, messageNumber), false);
}

void PurchaseablePackUtils::SetMessageShowed(const OfferPack& p, int messageNumber) {
  for (int i = 0; i <= messageNumber; ++i) SavedData::SaveBool(ShowedKey(p, i), true);
}

int PurchaseablePackUtils::PurchaserLevel() {
  return SavedData::LoadInt("p_level", 0);
}

std::optional<std::string> PurchaseablePackUtils::FirstAvailableOfferId(
    const OffersPackList& offers, engine::DateTime now_utc, bool internetTime) {
  for (const auto& ref : offers.offers) {
    const OfferPack* o = ref.get();
    if (!o || !IsPackUnlocked(*o) || o->IsNextPackAvailable()) continue;
    const OfferPack* current = o->ObtainPack(now_utc, internetTime);
    if (current && IsOfferAvailable(*current, now_utc, internetTime)) return current->Id;
  }
  return std::nullopt;
}
