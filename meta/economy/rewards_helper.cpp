#include "meta/economy/rewards_helper.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/cards/load_cartas.h"
#include "core/saved_data.h"
#include "engine/core/game_object.h"
#include "engine/resources/resources.h"
#include "engine/scene/template_asset.h"
#include "meta/economy/canvas_ui_recompensa.h"

namespace {

std::string IdKey(int n) {
  return "PENDING_REWARDS_" + std::to_string(n);
}
std::string QuantityKey(int n) {
  return IdKey(n) + "_QUANTITY";
}

std::vector<std::pair<int, int>> LoadPending() {
  std::vector<std::pair<int, int>> pairs;
  const int count = SavedData::LoadInt(RewardsHelper::PENDING_REWARDS_QUANTIY_KEY, 0);
  for (int n = 0; n < count; ++n) {
    const int id = SavedData::LoadInt(IdKey(n), 0);
    const int quantity = SavedData::LoadInt(QuantityKey(n), 0);
    if (id >= 1 && quantity >= 1) pairs.emplace_back(id, quantity);
  }
  return pairs;
}

void SavePending(const std::vector<std::pair<int, int>>& pairs) {
  for (size_t n = 0; n < pairs.size(); ++n) {
    SavedData::SaveInt(IdKey(static_cast<int>(n)), pairs[n].first);
    SavedData::SaveInt(QuantityKey(static_cast<int>(n)), pairs[n].second);
  }
  SavedData::SaveBool(RewardsHelper::PENDING_REWARDS_KEY, !pairs.empty());
  SavedData::SaveInt(RewardsHelper::PENDING_REWARDS_QUANTIY_KEY, static_cast<int>(pairs.size()));
}

}  // namespace

bool RewardsHelper::ExistsPendingRewards() {
  return SavedData::LoadBool(PENDING_REWARDS_KEY, false);
}

bool RewardsHelper::ShowPendingRewards() {
  std::vector<std::pair<int, int>> pairs = LoadPending();
  if (pairs.empty() || engine::FindObjectOfType<CanvasUIRecompensa>()) return false;
  auto tmpl = engine::Resources::Load<engine::Template>(CanvasUIRecompensa::kTemplate);
  if (!tmpl || !tmpl->root()) return false;
  engine::GameObject* go = engine::Instantiate(tmpl->root());
  CanvasUIRecompensa* screen = go ? go->GetComponent<CanvasUIRecompensa>() : nullptr;
  if (!screen) return false;
  LoadCartas::LoadAllCards();
  const size_t shown = std::min<size_t>(pairs.size(), kShownAtOnce);
  std::vector<const DataCard*> cards;
  std::vector<int> quantities;
  for (size_t i = 0; i < shown; ++i) {
    cards.push_back(LoadCartas::GetCardById(pairs[i].first));
    quantities.push_back(pairs[i].second);
  }
  pairs.erase(pairs.begin(), pairs.begin() + static_cast<std::ptrdiff_t>(shown));
  SavePending(pairs);
  screen->CreateSortedCardsFromClosedList(0, 0, 0, 0, 0, 0, 0, 0, 0, cards, quantities);
  return true;
}
