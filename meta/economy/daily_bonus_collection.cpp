/*
 * Runs the daily bonus from saved progress to reward screen. WillAppear calls UpdateDailyBonus,
 * which may open a day by raising "dbd" and clearing "dbg"; GrantPrize then hands that day to
 * grant, which records the claim and fills the screen. A final prize also moves the ladder counter
 * and resets the day, so the following local day opens day 1 of another ladder.
 * CheckDailyBonusBoost reads the same keys to find the last claimed day and switch its boost. The
 * saved keys and the two static collection pointers are the only state shared between calls.
 */
#include "meta/economy/daily_bonus_collection.h"

#include <string>

#include "core/cards/load_cartas.h"
#include "core/centinelas.h"
#include "core/saved_data.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/log/debug.h"
#include "engine/math/random.h"
#include "engine/platform/device_clock.h"
#include "engine/registry/type_builder.h"
#include "engine/resources/resources.h"
#include "engine/scene/template_asset.h"
#include "meta/economy/canvas_ui_recompensa.h"
#include "meta/economy/temporal_boosts_manager.h"

std::shared_ptr<DailyBonusCollection> DailyBonusCollection::defaultDailyBonusCollection;
std::shared_ptr<DailyBonusCollection> DailyBonusCollection::currentDailyBonusCollection;

namespace {

// The bool exists only so that its initialiser runs at static initialisation and registers the
// hook; its value carries no meaning.
const bool kResetHook = [] {
  engine::Runtime::AddResetHook([] { DailyBonusCollection::Reset(); });
  return true;
}();

bool SameDay(const engine::DateTime& a, const engine::DateTime& b) {
  return a.Year() == b.Year() && a.DayOfYear() == b.DayOfYear();
}

// The ladders' holder, kept by the boosts list while a day's boost is listed.
std::shared_ptr<const void> BoostOwner() {
  // Boosts are passed as pointers into a ladder's data, so the collection that reaches them is
  // handed over as their owner.
  return DailyBonusCollection::currentDailyBonusCollection
             ? DailyBonusCollection::currentDailyBonusCollection
             : DailyBonusCollection::defaultDailyBonusCollection;
}

int64_t NowFileTime() {
  return engine::DeviceClock::UtcNow().ToFileTimeUtc();
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Data.

void DailyBonusCard::describe(engine::TypeBuilder<DailyBonusCard>& t) {
  t.field("card", &DailyBonusCard::card).field("num_cards", &DailyBonusCard::num_cards);
}
ENGINE_TYPE(DailyBonusCard);

// The result can be shorter than `cards`, even empty, because unknown ids are dropped with a
// warning. Each entry that is returned has a non-null card_info, which callers dereference
// unchecked.
std::vector<SortedCards> DailyBonusItem::Entries() const {
  LoadCartas::LoadAllCards();
  std::vector<SortedCards> entries;
  entries.reserve(cards.size());
  for (const DailyBonusCard& c : cards) {
    const DataCard* card = LoadCartas::GetCardById(c.card);
    if (!card) {
      engine::Debug::LogWarning("[DailyBonusCollection] no card " + std::to_string(c.card) +
                                " in the catalogue: left out of the prize");
      continue;
    }
    SortedCards e;
    e.card_info = card;
    e.num_cards = c.num_cards;
    entries.push_back(e);
  }
  return entries;
}

void DailyBonusItem::describe(engine::TypeBuilder<DailyBonusItem>& t) {
  t.field("cards", &DailyBonusItem::cards)
      .field("AssociatedBoost", &DailyBonusItem::AssociatedBoost)
      .field("id", &DailyBonusItem::id)
      .field("ShowCanvasRewards", &DailyBonusItem::ShowCanvasRewards);
}
ENGINE_TYPE(DailyBonusItem);

void DailyBonusList::describe(engine::TypeBuilder<DailyBonusList>& t) {
  t.field("Prizes", &DailyBonusList::Prizes)
      .field("FinalPrizeCandidates", &DailyBonusList::FinalPrizeCandidates)
      .field("CanBeRepeated", &DailyBonusList::CanBeRepeated);
}
ENGINE_TYPE(DailyBonusList);

void DailyBonusCollection::describe(engine::TypeBuilder<DailyBonusCollection>& t) {
  t.field("DailyBonus", &DailyBonusCollection::DailyBonus);
}
ENGINE_TYPE(DailyBonusCollection);

// ---------------------------------------------------------------------------------------------
// Who has it, and the ladders.

bool DailyBonusCollection::IsUserWithDailyBonus() {
  // Build 46 answers true without reading the save; build 47 reads the flag, which counts as off
  // until SetDailyBonusAvailable writes it.
  if (Centinelas::InstallBuild() > 46) return SavedData::LoadBool("db_active", false);
  return true;
}

void DailyBonusCollection::SetDailyBonusAvailable(bool db) {
  SavedData::SaveBool("db_active", db);
}

std::shared_ptr<DailyBonusCollection> DailyBonusCollection::LoadDefaultDailyBonusCollection() {
  // A failed load leaves the pointer null, so the next call tries again and logs again.
  if (!defaultDailyBonusCollection) {
    defaultDailyBonusCollection = engine::Resources::Load<DailyBonusCollection>(kAsset);
    if (!defaultDailyBonusCollection)
      engine::Debug::LogWarning(std::string("[DailyBonusCollection] no ladders at ") + kAsset);
  }
  return defaultDailyBonusCollection;
}

const DailyBonusList* DailyBonusCollection::LoadCurrentDailyBonus() {
  if (!currentDailyBonusCollection) currentDailyBonusCollection = LoadDefaultDailyBonusCollection();
  return CurrentDailyBonus(currentDailyBonusCollection.get());
}

const DailyBonusList* DailyBonusCollection::CurrentDailyBonus(const DailyBonusCollection* dbc) {
  // Null here, or a null ladder entry below, reaches the callers as "no ladder", so they must test
  // the result.
  if (!dbc || dbc->DailyBonus.empty()) return nullptr;
  const int count = static_cast<int>(dbc->DailyBonus.size());
  // The counter grows past the number of ladders and is only reduced here: with 3 ladders, 7 names
  // index 1, and -1 gives -1 and then 2.
  int index = SavedData::LoadInt(DB_CURRENT, 0) % count;
  if (index < 0) index += count;  // a damaged counter still names a ladder
  return dbc->DailyBonus[static_cast<size_t>(index)].get();
}

// ---------------------------------------------------------------------------------------------
// The day advance.

engine::DateTime DailyBonusCollection::ObtainLastDayPlayed() {
  // With nothing saved, the last day defaults to yesterday. A new player therefore passes the
  // same-day test in UpdateDailyBonus and gets day 1 at once.
  const int64_t yesterday = engine::DeviceClock::UtcNow().AddDays(-1).ToFileTimeUtc();
  return SavedData::LoadFileTimeUtc(DB_LAST_DAY_DATE, yesterday).ToLocalTime();
}

void DailyBonusCollection::UpdateDailyBonus() {
  const engine::DateTime last = ObtainLastDayPlayed();
  const engine::DateTime now = engine::DeviceClock::Now();
  // This test comes before the same-day one, so a clock set back by an hour within one day also
  // resets. Equal instants count as set back too.
  if (!(last < now)) {
    resetdailybonus();
    return;
  }
  if (SameDay(last, now)) return;
  // The default is true so that a fresh save moves on: "dbd" goes from -1 to 0 and day 1 opens. An
  // open day has false here, which also makes repeated calls on one day harmless to the count.
  if (!SavedData::LoadBool(DB_GRANTED_KEY, true)) return;
  // The step is one day whatever the absence: a claim of "dbd" 1 on Monday followed by a visit on
  // Thursday opens 2. The claim date is left alone, since only a claim or a reset writes it.
  SavedData::SaveInt(DB_DAY_KEY, SavedData::LoadInt(DB_DAY_KEY, -1) + 1);
  SavedData::SaveBool(DB_GRANTED_KEY, false);
}

bool DailyBonusCollection::IsDailyBonusPrizeGranted() {
  return SavedData::LoadBool(DB_GRANTED_KEY, false);
}

bool DailyBonusCollection::WillAppear() {
  // Tested before the update, so no day opens through this call until the objective is achieved.
  // Past this point the query can write to the save.
  if (SavedData::LoadInt(DB_MISSION, 0) <= 0) return false;
  UpdateDailyBonus();
  return !IsDailyBonusPrizeGranted();
}

void DailyBonusCollection::resetdailybonus() {
  // Day -1 marked as granted is the state from which UpdateDailyBonus opens day 0. Stamping the
  // present instant holds that back until the next local day.
  SavedData::SaveInt(DB_DAY_KEY, -1);
  SavedData::SaveBool(DB_GRANTED_KEY, true);
  SavedData::SaveLong(DB_LAST_DAY_DATE, NowFileTime());
}

// ---------------------------------------------------------------------------------------------
// The claim.

void DailyBonusCollection::GrantPrize(int i, const DailyBonusList& db) {
  // With 6 regular days, indices 0 to 5 pick a regular prize and 6 goes to the final candidates.
  if (i >= 0 && i < static_cast<int>(db.Prizes.size()))
    grant(db.Prizes[static_cast<size_t>(i)], false);
  else
    grant(db.FinalPrizeCandidates, true);
}

void DailyBonusCollection::grant(const DailyBonusItem& db, bool finalPrize) {
  // Nothing is saved until a reward screen is in hand, so each early return leaves the day open
  // for another attempt.
  if (engine::FindObjectOfType<CanvasUIRecompensa>()) return;
  auto tmpl = engine::Resources::Load<engine::Template>(CanvasUIRecompensa::kTemplate);
  if (!tmpl || !tmpl->root()) {
    engine::Debug::LogWarning("[DailyBonusCollection] no reward screen: the prize waits");
    return;
  }
  engine::GameObject* go = engine::Instantiate(tmpl->root());
  CanvasUIRecompensa* screen = go ? go->GetComponent<CanvasUIRecompensa>() : nullptr;
  if (!screen) return;
  std::vector<SortedCards> entries;
  if (!finalPrize) {
    // "dbd" keeps its value on a regular claim: CheckDailyBonusBoost still needs it to find the
    // prize, and the next UpdateDailyBonus counts on from it.
    SavedData::SaveBool(DB_GRANTED_KEY, true);
    SavedData::SaveLong(DB_LAST_DAY_DATE, NowFileTime());
    if (db.HasBoost()) TemporalBoostsManager::ActivateBoost(&db.AssociatedBoost, BoostOwner());
    entries = db.Entries();
  } else {
    // The counter moves before the day is cleared, but `db` still refers to the ladder just
    // finished, so the card comes from its candidates.
    AdvanceLadder();
    resetdailybonus();
    entries = PickACard(db);
  }
  screen->SetSortedCards(std::move(entries));
}

void DailyBonusCollection::AdvanceLadder() {
  const auto collection =
      currentDailyBonusCollection ? currentDailyBonusCollection : LoadDefaultDailyBonusCollection();
  const int n = SavedData::LoadInt(DB_CURRENT, 0) + 1;
  // Saved first because the early return below keeps this plain step, which is all that is needed
  // while unused ladders remain.
  SavedData::SaveInt(DB_CURRENT, n);
  const int ladders = collection ? static_cast<int>(collection->DailyBonus.size()) : 0;
  if (ladders == 0 || n < ladders) return;
  // From here every ladder has been used. The search starts at the ladder next in turn and wraps
  // round once; if none can be repeated, k stays r and the turn order holds.
  const int r = n % ladders;
  int k = r;
  for (int step = 0; step < ladders; ++step) {
    const int candidate = (r + step) % ladders;
    const DailyBonusList* ladder = collection->DailyBonus[static_cast<size_t>(candidate)].get();
    if (ladder && ladder->CanBeRepeated) {
      k = candidate;
      break;
    }
  }
  // The counter is pushed forward to the chosen ladder, never back, so it stays at or above
  // `ladders`. With 3 ladders and n = 5, r is 2; if ladder 0 is chosen, (0 - 2) % 3 is -2, which
  // becomes 1, and 6 is saved, naming ladder 0.
  SavedData::SaveInt(DB_CURRENT, n + ((k - r) % ladders + ladders) % ladders);
}

std::vector<SortedCards> DailyBonusCollection::PickACard(const DailyBonusItem& prize) {
  const std::vector<SortedCards> candidates = prize.Entries();
  // Returning before the flag is touched means an empty candidate list does not use up the
  // first-prize rule.
  if (candidates.empty()) return {};
  if (!SavedData::LoadBool(DB_RND, false)) {
    // The flag is set even when all candidates turn out to be owned; that prize then falls through
    // to the draw.
    SavedData::SaveBool(DB_RND, true);
    for (const SortedCards& c : candidates)
      if (!LoadCartas::FindOwnedCard(c.card_info)) return {c};
  }
  return {candidates[static_cast<size_t>(
      engine::Random::Range(0, static_cast<int>(candidates.size())))]};
}

// ---------------------------------------------------------------------------------------------
// The day's boost.

void DailyBonusCollection::CheckDailyBonusBoost() {
  const DailyBonusList* ladder = LoadCurrentDailyBonus();
  if (!ladder) return;
  const int day = SavedData::LoadInt(DB_DAY_KEY, -1);
  // A claimed day is the last claimed one; while a day is open, it is the one before. With day 3
  // claimed the index is 3, and after the next day opens "dbd" is 4 and the index is still 3.
  // After a reset it is -1 and nothing is switched.
  const int idx = SavedData::LoadBool(DB_GRANTED_KEY, false) ? day : day - 1;
  if (idx < 0 || idx >= static_cast<int>(ladder->Prizes.size())) return;
  const DailyBonusItem& prize = ladder->Prizes[static_cast<size_t>(idx)];
  if (!prize.HasBoost()) return;
  if (SameDay(ObtainLastDayPlayed(), engine::DeviceClock::Now()))
    TemporalBoostsManager::ActivateBoost(&prize.AssociatedBoost, BoostOwner());
  else
    TemporalBoostsManager::DeactivateBoost(&prize.AssociatedBoost);
}

void DailyBonusCollection::Reset() {
  // Both pointers must go, since either one alone would keep the old asset in use.
  defaultDailyBonusCollection.reset();
  currentDailyBonusCollection.reset();
}
