/*
 * Draws one popup cell and runs its gallery of fading pictures. The popup fills the cell through
 * ShowDailyBonus or ShowFinalDailyBonus, which also fix _dayIdx, and then sets its marks.
 * StartCarousel works on a copy of the authored Gallery and chains three routines: a first wait,
 * an endless cycle and a single blend. SetClaimed stops that chain and leaves the picture of the
 * cell's own day standing.
 */
#include "meta/economy/daily_bonus_ui_item.h"

#include <algorithm>
#include <string>

#include "core/cards/data_card.h"
#include "core/load_language.h"
#include "core/text_format.h"
#include "core/texture_sprite_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/math/random.h"
#include "engine/registry/type_builder.h"
#include "engine/resources/text_asset.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "meta/economy/daily_bonus_collection.h"

namespace {

void SetShown(const engine::Ref<engine::GameObject>& go, bool shown) {
  if (engine::GameObject* o = go.get()) o->SetActive(shown);
}

void SetAlpha(const engine::Ref<engine::CanvasGroup>& group, float alpha) {
  if (engine::CanvasGroup* g = group.get()) g->alpha = alpha;
}

// The card picture's size on the cell, as the card widgets load it.
constexpr int kPictureWidth = 323;
constexpr int kPictureHeight = 462;

}  // namespace

void RewardElement::describe(engine::TypeBuilder<RewardElement>& t) {
  t.field("id", &RewardElement::id).field("Control", &RewardElement::Control);
}
ENGINE_TYPE(RewardElement);

void DailyBonusUIItem::ShowDailyBonus(const DailyBonusItem& dbi, int day) {
  // Days arrive counted from 1 and are kept from 0: day 3 gives 2, the index SetClaimed uses in
  // Gallery.
  _dayIdx = day - 1;
  // Only the address is kept, so the prize must outlive its display in this cell.
  data = &dbi;
  if (engine::Text* label = DayLabel.get())
    label->text = TextFormat::Format(LoadLanguage::gettext("DB_DAY"), day);
  // One number can describe only a single entry without a boost; for other prizes the quantity
  // label is left as it was.
  if (dbi.cards.size() == 1 && !dbi.HasBoost())
    if (engine::Text* quantity = QuantityLabel.get()) {
      quantity->setEnabled(true);
      quantity->text = std::to_string(dbi.cards.front().num_cards);
    }
  SetShown(random, true);
}

void DailyBonusUIItem::ShowFinalDailyBonus(const DailyBonusItem& finalPrize, int day) {
  for (const RewardElement& e : VisualRewards) SetShown(e.Control, false);
  _dayIdx = day - 1;
  data = &finalPrize;
  if (engine::Text* label = DayLabel.get())
    label->text = TextFormat::Format(LoadLanguage::gettext("DB_DAY"), day);
  if (engine::Text* quantity = QuantityLabel.get()) {
    quantity->setEnabled(true);
    quantity->text = LoadLanguage::gettext("DB_FINAL_PRIZE");
  }
  CarouselPictures.clear();
  for (const SortedCards& candidate : finalPrize.Entries()) {
    auto face = candidate.card_info->card_jpg_texture_delayed.LoadAsset<engine::TextAsset>();
    // A candidate without a loadable picture still takes a place, as null, so the list stays in
    // step with the entries.
    CarouselPictures.push_back(
        face ? TextureSpriteManager::GetSpriteFromAsset(face, kPictureWidth, kPictureHeight)
             : nullptr);
  }
  if (engine::Image* carousel = Carousel.get()) {
    // When the first picture is null the image keeps the sprite it had, but is enabled all the
    // same.
    if (!CarouselPictures.empty() && CarouselPictures.front())
      carousel->setSprite(CarouselPictures.front());
    carousel->setEnabled(true);
  }
}

void DailyBonusUIItem::SetClaimed(bool claimed) {
  SetShown(ClaimedSign, claimed);
  // Clearing the mark only hides the sign; the random marker comes back through the Show methods
  // that set it, not here.
  if (!claimed) return;
  SetShown(random, false);
  if (_dayIdx < 0 || _dayIdx >= static_cast<int>(Gallery.size())) return;
  // The routines stop first, otherwise a blend in progress would overwrite the alphas set below.
  // The index refers to the authored Gallery, not to the shuffled copy.
  StopAllRoutines();
  for (size_t i = 0; i < Gallery.size(); ++i)
    SetAlpha(Gallery[i], static_cast<int>(i) == _dayIdx ? 1.0f : 0.0f);
}

void DailyBonusUIItem::SetPending(bool pending) {
  SetShown(NextDayPanel, pending);
}

void DailyBonusUIItem::SetActive(bool active) {
  // This switches the claim button's object, not the cell itself.
  if (engine::Button* bt = ClaimBt.get()) bt->gameObject()->SetActive(active);
}

void DailyBonusUIItem::HideContent(bool hide) {
  SetShown(HideContentObj, hide);
}

void DailyBonusUIItem::ClearData() {
  if (engine::Image* carousel = Carousel.get()) carousel->setEnabled(false);
  data = nullptr;
}

// ---------------------------------------------------------------------------------------------
// The gallery.

void DailyBonusUIItem::ShowOnly(int idx) {
  for (size_t i = 0; i < gallery.size(); ++i)
    SetAlpha(gallery[i], static_cast<int>(i) == idx ? 1.0f : 0.0f);
}

void DailyBonusUIItem::StartCarousel() {
  // Stopping comes before the copy is replaced because a suspended blend holds references into it.
  StopAllRoutines();
  gallery = Gallery;
  // Besides having nothing to show, an empty list would make the unsigned size() - 1 below wrap
  // round.
  if (gallery.empty()) return;
  if (Randomize) {
    // A Fisher-Yates shuffle: position i swaps with one from 0 to i. The + 1 is there because the
    // upper bound is taken as exclusive.
    for (size_t i = gallery.size() - 1; i > 0; --i)
      std::swap(gallery[i],
                gallery[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(i) + 1))]);
    StartIdx = engine::Random::Range(0, static_cast<int>(Gallery.size()));
  }
  // An authored start index may not fit the list: 5 with 3 pictures becomes 2.
  StartIdx = std::clamp(StartIdx, 0, static_cast<int>(gallery.size()) - 1);
  ShowOnly(StartIdx);
  currentIdx = StartIdx;
  // The random first wait, between 0 and Delay seconds, keeps cells started together from changing
  // in step.
  StartRoutine(&DailyBonusUIItem::startAfterDelay,
               engine::Random::Range(0.0f, std::max(0.0f, Delay)));
}

engine::Routine<> DailyBonusUIItem::startAfterDelay(float wait) {
  co_await engine::WaitSeconds(wait);
  co_await update();
}

engine::Routine<> DailyBonusUIItem::update() {
  // The loop has no exit of its own and ends through StopAllRoutines. With the default times, a
  // picture changes every 3 seconds or so, 2 of rest and 1 of blending.
  for (;;) {
    co_await engine::WaitSeconds(ChangeTime);
    co_await blend(currentIdx, currentIdx + 1);
  }
}

engine::Routine<> DailyBonusUIItem::blend(int current, int next) {
  const int count = static_cast<int>(gallery.size());
  // The caller passes currentIdx + 1 unchecked, so stepping past the last picture wraps to the
  // first here.
  if (next >= count) next = 0;
  currentIdx = next;
  if (count == 0) co_return;
  const auto& from = gallery[static_cast<size_t>(current)];
  const auto& to = gallery[static_cast<size_t>(next)];
  // t runs down: with BlendTime 1 and t = 0.25, the old picture is at 0.25 and the new one at
  // 0.75. A BlendTime of 0 skips the loop and with it the division.
  for (float t = BlendTime; t > 0; t -= engine::Time::deltaTime()) {
    SetAlpha(from, t / BlendTime);
    SetAlpha(to, 1 - t / BlendTime);
    co_await engine::NextFrame();
  }
  // The loop ends short of the exact values, so they are set here. `to` comes second so that a
  // gallery of one picture, where both are the same, ends visible.
  SetAlpha(from, 0);
  SetAlpha(to, 1);
}

void DailyBonusUIItem::describe(engine::TypeBuilder<DailyBonusUIItem>& t) {
  using C = DailyBonusUIItem;
  // Only authored settings are registered; the shuffled copy, the current index and the shown
  // prize are rebuilt at run time.
  t.field("VisualRewards", &C::VisualRewards)
      .field("Default", &C::Default)
      .field("DayLabel", &C::DayLabel)
      .field("QuantityLabel", &C::QuantityLabel)
      .field("ClaimedSign", &C::ClaimedSign)
      .field("Carousel", &C::Carousel)
      .field("ClaimBt", &C::ClaimBt)
      .field("NextDayPanel", &C::NextDayPanel)
      .field("HideContentObj", &C::HideContentObj)
      .field("Gallery", &C::Gallery)
      .field("ChangeTime", &C::ChangeTime)
      .field("BlendTime", &C::BlendTime)
      .field("StartIdx", &C::StartIdx)
      .field("Delay", &C::Delay)
      .field("Randomize", &C::Randomize)
      .field("random", &C::random)
      .method("StartCarousel", &C::StartCarousel);
}
ENGINE_TYPE(DailyBonusUIItem);
