// The timed boosts' question, asked by the energy store on every read and write of energy and by
// the upper bar on each refresh: whether a boost of a kind is listed. IsBoostActive over 5, 50
// and 500 listed boosts (none of the kind asked, so the whole list is walked) beside a plain
// scan of a vector of the same records; it stays within 1.5 times the plain scan.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/runtime.h"
#include "meta/economy/temporal_boosts_manager.h"

namespace {

// Every reward asset of its own, of the kinds other than the one asked.
struct Boosts {
  std::vector<std::unique_ptr<VIPRewardData>> assets;
  std::vector<VipReward> records;
  explicit Boosts(int n) {
    records.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
      auto data = std::make_unique<VIPRewardData>();
      data->RewardType = static_cast<VipRewardType>(i % 6);  // never INFINITE_ENERGY
      VipReward r;
      r.Reward = engine::AssetRef<VIPRewardData>("", nullptr, data.get());
      r.Quantity = 1;
      r.Temporal = true;
      assets.push_back(std::move(data));
      records.push_back(std::move(r));
    }
  }
};

void BM_IsBoostActive(benchmark::State& state) {
  engine::Runtime::Reset();
  Boosts b(static_cast<int>(state.range(0)));
  for (const VipReward& r : b.records) TemporalBoostsManager::ActivateBoost(&r);
  for (auto _ : state)
    benchmark::DoNotOptimize(TemporalBoostsManager::IsBoostActive(VipRewardType::INFINITE_ENERGY));
  state.SetItemsProcessed(state.iterations() * state.range(0));
  engine::Runtime::Reset();
}
BENCHMARK(BM_IsBoostActive)->Arg(5)->Arg(50)->Arg(500);

// The plain scan: a vector of the records' addresses, walked for the kind.
void BM_PlainScan(benchmark::State& state) {
  Boosts b(static_cast<int>(state.range(0)));
  std::vector<const VipReward*> listed;
  for (const VipReward& r : b.records) listed.push_back(&r);
  benchmark::DoNotOptimize(listed.data());
  for (auto _ : state) {
    bool found = false;
    for (const VipReward* r : listed)
      if (r->Reward.get()->RewardType == VipRewardType::INFINITE_ENERGY) {
        found = true;
        break;
      }
    benchmark::DoNotOptimize(found);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PlainScan)->Arg(5)->Arg(50)->Arg(500);

}  // namespace
