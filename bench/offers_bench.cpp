// The main menu's offer check at each start of the menu: CheckOffers over 10 and 1,000 unlocked
// in-game offers whose announcements were all shown (so the whole list is walked and nothing
// pops up) beside a loop that only reads each offer's saved unlock keys; it stays within 3
// times that loop.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "core/saved_data.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/platform/device_clock.h"
#include "meta/store/offer_pack.h"
#include "meta/store/offers_controller.h"
#include "meta/store/purchaseable_pack_utils.h"

namespace {

std::shared_ptr<OffersPackList> Offers(int n) {
  auto list = std::make_shared<OffersPackList>();
  const int64_t now = engine::DeviceClock::UtcNow().ToFileTimeUtc();
  for (int i = 0; i < n; ++i) {
    auto o = std::make_shared<OfferPack>();
    o->packname = "bench_" + std::to_string(i);
    o->Id = "offer_" + o->packname;
    o->OfferType = OfferPack::EOfferType::INGAME;
    o->TimesToShow = {{0, 0, 0, ""}, {0, 0, 60, ""}};
    SavedData::SaveBool(o->packname + "_unlocked", true);
    SavedData::SaveLong(o->packname + "_unlocked_date", now);
    PurchaseablePackUtils::SetMessageShowed(*o, 1);
    list->offers.emplace_back(o);
  }
  return list;
}

void BM_CheckOffers(benchmark::State& state) {
  engine::Runtime::Reset();
  auto list = Offers(static_cast<int>(state.range(0)));
  auto* controller = engine::GameObject::Create("Offers")->AddComponent<OffersController>();
  controller->offers = list;
  const engine::DateTime now = engine::DeviceClock::UtcNow();
  for (auto _ : state) {
    controller->CheckOffers(now, false);
    benchmark::DoNotOptimize(controller->chosen());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  engine::Runtime::Reset();
}
BENCHMARK(BM_CheckOffers)->Arg(10)->Arg(1000);

// The loop that only reads each offer's unlock flag and date.
void BM_ReadUnlockKeys(benchmark::State& state) {
  engine::Runtime::Reset();
  auto list = Offers(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    int64_t sum = 0;
    for (const auto& o : list->offers) {
      sum += SavedData::LoadBool(o->packname + "_unlocked", false);
      sum += SavedData::LoadLong(o->packname + "_unlocked_date", 0);
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  engine::Runtime::Reset();
}
BENCHMARK(BM_ReadUnlockKeys)->Arg(10)->Arg(1000);

}  // namespace
