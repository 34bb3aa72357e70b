/*
 * Connects individual delayed assets to one shared list, so that all of them can be released
 * together. Each loaded asset sits in a slot owned by its DelayedAsset, and the list holds only
 * weak references to those slots. Loading passes through Keep, which fills the slot and registers
 * it.
 */
#include "core/delayed_asset.h"

#include <vector>

#include "engine/core/runtime.h"
#include "engine/registry/type_builder.h"

namespace {

// Weak entries let a slot and its asset go when the owning DelayedAsset is destroyed, even while
// listed here.
std::vector<std::weak_ptr<DelayedAsset::Slot>>& Slots() {
  static std::vector<std::weak_ptr<DelayedAsset::Slot>> s;
  return s;
}

void Release(DelayedAsset::Slot& slot) {
  if (!slot.asset) return;
  engine::Resources::Unload(slot.asset);
  slot.asset.reset();
}

const bool kResetHook = [] {
  engine::Runtime::AddResetHook([] { DelayedAssetCache::Reset(); });
  return true;
}();

}  // namespace

void DelayedAsset::Keep(std::type_index type, std::shared_ptr<void> asset) {
  if (!slot_) slot_ = std::make_shared<Slot>();
  slot_->type = type;
  slot_->asset = std::move(asset);
  DelayedAssetCache::Register(slot_);
}

void DelayedAsset::UnloadAsset() {
  if (slot_) Release(*slot_);
}

void DelayedAsset::describe(engine::TypeBuilder<DelayedAsset>& t) { t.field("path", &DelayedAsset::path); }
ENGINE_TYPE(DelayedAsset);

void DelayedAssetCache::Register(const std::shared_ptr<DelayedAsset::Slot>& slot) {
  auto& slots = Slots();
  // Dropping dead entries on each registration stops the list from growing with destroyed owners.
  std::erase_if(slots, [](const std::weak_ptr<DelayedAsset::Slot>& w) { return w.expired(); });
  // A slot comes back here when its asset is loaded again after an unload; a second entry would
  // make LoadedCount count it twice.
  for (const auto& w : slots)
    if (w.lock() == slot) return;
  slots.push_back(slot);
}

void DelayedAssetCache::CleanCache() {
  for (auto& w : Slots())
    if (auto s = w.lock()) Release(*s);
  // Owners keep their emptied slots, and their next load registers them again.
  Slots().clear();
}

size_t DelayedAssetCache::LoadedCount() {
  size_t n = 0;
  for (auto& w : Slots())
    if (auto s = w.lock(); s && s->asset) ++n;
  return n;
}

// Forgets the slots without unloading; unlike CleanCache, it leaves the assets with their owners.
void DelayedAssetCache::Reset() { Slots().clear(); }
