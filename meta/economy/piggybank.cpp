/*
 * Credits the mission's stars to a saved gold balance, shows the result on a panel, and sells the
 * pack tied to that balance. Activate does the first part in one pass: it picks the pack, derives
 * the cap from the pack's index, saves the new balance, then starts the label routines.
 * Purchase_Click runs a chain of callbacks, from video to short wait to the upper bar's purchase
 * to purchase_callback, and needs the pack that Activate stored. The balance is saved before any
 * animation starts, so the routines only affect what is displayed.
 */
#include "meta/economy/piggybank.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "core/centinelas.h"
#include "core/convert_time.h"
#include "core/saved_data.h"
#include "engine/core/game_object.h"
#include "engine/log/debug.h"
#include "engine/registry/type_builder.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "services/analytics/metricas.h"
#include "services/platform/sdk.h"
#include "ui/rank/coinsfollow.h"
#include "ui/upper_bar/canvas_ui_upper.h"
#include "ui/upper_bar/purchaseable_product.h"
#include "ui/widgets/canvas_animation.h"

namespace {

constexpr float kCountDelaySeconds = 1.0f;
constexpr float kCountTickSeconds = 0.05f;
constexpr float kCountSeconds = 2.0f;
constexpr float kBuyDelaySeconds = 1.0f;

void SetLabel(const engine::Ref<engine::Text>& label, const std::string& text) {
  if (engine::Text* t = label.get()) t->text = text;
}

void SetShown(const engine::Ref<engine::GameObject>& go, bool shown) {
  if (engine::GameObject* o = go.get()) o->SetActive(shown);
}

}  // namespace

// The function-local static is built on the first call, so code that installs the two functions
// can run at any point of start-up.
PiggyBankStore& piggyBankStore() {
  static PiggyBankStore store;
  return store;
}

void piggybank::Activate(int multiplier) {
  stars = std::clamp(multiplier, 0, kMaxStars);
  engine::Debug::Log("[piggybank] Activate: " + std::to_string(stars));
  if (!UIUpper) UIUpper = CanvasUIUpper::instance();
  // Without an upper bar, or further down without a pack, the method ends before the balance is
  // read, so these stars add nothing.
  if (!UIUpper) return;
  const PiggyBankStore& store = piggyBankStore();
  // An unset selectPack counts as -1. In that case, or when the product does not load, the pack
  // and index of an earlier activation stay in use; both change together, so the cap matches the
  // pack.
  const int selected = store.selectPack ? store.selectPack(listPacks) : -1;
  if (selected >= 0 && selected < static_cast<int>(listPacks.size()) && store.product) {
    if (auto product = store.product(listPacks[static_cast<size_t>(selected)])) {
      pack = std::move(product);
      indiceSelectedPack = selected;
    }
  }
  if (!pack || indiceSelectedPack < 0) return;

  ShowPanel();
  UpdatePack();
  // An index past the end of MaxOro takes the last cap: with 250, 2500 and 5000, index 1 gives
  // 2500 and index 3 gives 5000.
  const int cap = indiceSelectedPack < static_cast<int>(MaxOro.size())
                      ? MaxOro[static_cast<size_t>(indiceSelectedPack)]
                      : (MaxOro.empty() ? 0 : MaxOro.back());
  const int old = SavedData::LoadInt(kBankKey, 0);
  // With 240 saved, 3 stars and a cap of 250, 240 + 30 is cut to 250 and gained is 10, not 30.
  const int now = std::min(cap, old + stars * kGoldPerStar);
  cantidadOro = now;
  SavedData::SaveInt(kBankKey, now);
  const int gained = now - old;

  for (int i = 0; i < stars && i < static_cast<int>(particlesfollows.size()); ++i) {
    coinsfollow* coins = particlesfollows[static_cast<size_t>(i)].get();
    if (!coins) continue;
    // Set before the object is activated, so whatever runs on activation already sees the flag.
    coins->islose = gained < 1;
    coins->gameObject()->SetActive(true);
  }
  if (gained < 1) {
    SetLabel(goldText, std::to_string(now));
  } else {
    SetLabel(goldText, std::to_string(old));
    StartRoutine(CountUp(old, now));
  }
  SetShown(timeobj, false);
  if (now >= cap) {
    SetShown(timeobj, true);
    StartRoutine(CountDown());
  }
}

void piggybank::ShowPanel() {
  if (engine::CanvasGroup* root = rootobj.get()) {
    root->gameObject()->SetActive(true);
    root->alpha = 1;
  }
}

// Display only: the target is already saved, so stopping this routine early loses no gold.
engine::Routine<> piggybank::CountUp(int from, int to) {
  SetLabel(goldText, std::to_string(from));
  co_await engine::WaitSeconds(kCountDelaySeconds);
  if (CanvasAnimation* anim = myanimation.get()) anim->StartingAndShow();
  const int gained = to - from;
  float timer = 0;
  while (timer < kCountSeconds) {
    co_await engine::WaitSeconds(kCountTickSeconds);
    timer += kCountTickSeconds;
    // Shows the elapsed share of the gain, rounded down: from 100 to 140, about 1 s in, the label
    // reads about 120. The line after the loop writes the exact total, whatever the float steps
    // add up to.
    SetLabel(goldText,
             std::to_string(from + static_cast<int>(std::floor(timer / kCountSeconds *
                                                               static_cast<float>(gained)))));
  }
  SetLabel(goldText, std::to_string(to));
}

engine::Routine<> piggybank::CountDown() {
  const int64_t now = Centinelas::datetime_now();
  // The start is written only when none is saved, so later activations with a full bank continue
  // the same window. A start 3600 s ago leaves 86400 - 3600 = 82800 s.
  if (!SavedData::HasData(kWindowKey)) SavedData::SaveInt(kWindowKey, static_cast<int>(now));
  const int64_t start = SavedData::LoadInt(kWindowKey, static_cast<int>(now));
  int64_t left = start + kWindowSeconds - now;
  if (left <= 0) {
    // The window is over: a new one starts now.
    SavedData::SaveInt(kWindowKey, static_cast<int>(now));
    SetLabel(TimeLeftText, "00:00:00");
    SetShown(timeobj, false);
    co_await engine::NextFrame();
    co_return;
  }
  while (left >= 0) {
    // Recomputed from the clock on each pass rather than decremented, so late wake-ups do not add
    // up to drift.
    left = start + kWindowSeconds - Centinelas::datetime_now();
    SetLabel(TimeLeftText, ConvertTime::convertLongToTimeString(left));
    co_await engine::WaitSeconds(1);
  }
  co_await engine::NextFrame();
}

void piggybank::UpdatePack() {
  // The button never shows a price: the caption is the same before and after the store's data.
  SetLabel(PrizeBtText, kCaption);
}

void piggybank::OnLocalizedProduct() {
  SetLabel(PrizeBtText, kCaption);
}

void piggybank::Purchase_Click() {
  if (!pack) return;
  // The video's answer may come after the panel is gone, so the callback holds a Ref and checks it
  // before use. Any state other than SUCC ends the chain without a purchase.
  engine::Ref<piggybank> self(this);
  Sdk::showVideo([self](AdState state) {
    if (state != AdState::SUCC) return;
    if (piggybank* bank = self.get()) bank->StartRoutine(bank->showvideo());
  });
}

engine::Routine<> piggybank::showvideo() {
  // Real time: the result screen may hold the game's time still.
  co_await engine::WaitRealSeconds(kBuyDelaySeconds);
  PurchaseProduct(pack);
}

void piggybank::PurchaseProduct(std::shared_ptr<IPurchaseableProduct> product) {
  if (!product) return;
  // The id is read here, before the product is moved into the bar's call below.
  Metricas::AddUIInteraction(product->GetId(), Centinelas::ScreenName(Centinelas::CurrentScreen()),
                             "buy");
  if (!UIUpper) UIUpper = CanvasUIUpper::instance();
  CanvasUIUpper* bar = UIUpper.get();
  if (!bar) {
    engine::Debug::LogWarning("[piggybank] no upper bar to buy '" + product->GetId() + "'");
    return;
  }
  engine::Ref<piggybank> self(this);
  bar->PurchaseProduct(std::move(product), [self](bool success) {
    if (piggybank* bank = self.get()) bank->purchase_callback(success);
  });
}

// Success only hides the panel; the saved balance is not touched here. After a failure the panel
// stays open and the pack is kept, so the button can be pressed again.
void piggybank::purchase_callback(bool success) {
  if (!success) {
    engine::Debug::LogWarning("ERROR ON PURCASE");
    return;
  }
  engine::Debug::Log("PURCHASE OK!");
  if (engine::CanvasGroup* root = rootobj.get()) root->gameObject()->SetActive(false);
}

void piggybank::describe(engine::TypeBuilder<piggybank>& t) {
  t.field("listPacks", &piggybank::listPacks)
      .field("MaxOro", &piggybank::MaxOro)
      .field("UIUpper", &piggybank::UIUpper)
      .field("rootobj", &piggybank::rootobj)
      .field("myanimation", &piggybank::myanimation)
      .field("goldText", &piggybank::goldText)
      .field("PrizeBtText", &piggybank::PrizeBtText)
      .field("TimeLeftText", &piggybank::TimeLeftText)
      .field("timeobj", &piggybank::timeobj)
      .field("particlesfollows", &piggybank::particlesfollows)
      .field("stars", &piggybank::stars)
      .method("Purchase_Click", &piggybank::Purchase_Click);
}
ENGINE_TYPE(piggybank);
