// The tournament screen: the player's standing, the chests and the strip of ranked rewards.

#include <algorithm>
#include <string>

#include "core/centinelas.h"
#include "core/load_language.h"
#include "core/saved_data.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/resources/resources.h"
#include "engine/scene/template_asset.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text_case.h"
#include "meta/economy/canvas_ui_recompensa.h"
#include "meta/tournaments/data_tournament.h"
#include "meta/tournaments/player_data.h"
#include "meta/tournaments/ranked_rewards.h"
#include "meta/tournaments/ui_tournament_controller.h"
#include "services/analytics/metricas.h"
#include "ui/widgets/canvas_animation.h"

namespace {

// Does nothing when the reference holds no label, so callers pass optional labels without
// checking.
void SetText(const engine::Ref<engine::Text>& label, const std::string& text) {
  if (engine::Text* t = label.get()) t->text = text;
}

void SetInteractable(const engine::Ref<engine::Button>& button, bool interactable) {
  if (engine::Button* b = button.get()) b->interactable = interactable;
}

// The last tier of the ladder whose score is at most `points`; -1 below the first.
int TierIndex(const std::vector<RankedRewards>& ladder, int points) {
  // The loop runs to the end and keeps the last match, so scores must rise along the ladder for
  // this to be the highest tier reached. With scores 100, 200 and 300, 250 points give index 1 and
  // 50 points give -1.
  int index = -1;
  for (size_t i = 0; i < ladder.size(); ++i)
    if (ladder[i].score <= points) index = static_cast<int>(i);
  return index;
}

// Fills the translated sentence: at 420 points with the next tier at 500, {0} becomes 80. Only the
// first occurrence of each hole is replaced, and a translation without a hole is left as it is.
std::string PromotionText(const RankedRewards& next, int points) {
  std::string text = LoadLanguage::gettext("GET {0} MORE TO PROMOTE TO {1}");
  const auto replace = [&text](const std::string& hole, const std::string& value) {
    const size_t at = text.find(hole);
    if (at != std::string::npos) text.replace(at, hole.size(), value);
  };
  replace("{0}", std::to_string(next.score - points));
  replace("{1}", engine::ToUpperCase(LoadLanguage::gettext(next.name)));
  return text;
}

}  // namespace

void UITournamentController::UpdateInfo() {
  RefreshTitles();
  UpdateStanding();
}

// Recomputes the standing from the saved score and counters, and compares it with the score stored
// by the previous call to decide which labels animate and which are set at once.
void UITournamentController::UpdateStanding() {
  const int points = PlayerDataHelper::LoadTournamentData().Score;
  const int pending = SavedData::LoadInt(kPendingChestsKey, 0);
  SetText(PendingChests, "x" + std::to_string(pending));
  const int crowns = SavedData::LoadInt(kCrownsKey, 0);
  // If a chest took 10 crowns, 23 crowns would leave 3: the label shows 7 still to go and the bar
  // is 0.3 full. On an exact multiple the label shows the whole 10 and the bar is empty.
  const int partial = crowns % Centinelas::CrownsPerChest;
  SetText(NextChest, std::to_string(Centinelas::CrownsPerChest - partial));
  if (engine::Image* fill = imagepointfilled.get())
    fill->setFillAmount(static_cast<float>(partial) / Centinelas::CrownsPerChest);
  // The old score has to be read before the next line overwrites it. A later call with the same
  // score then finds no difference and animates nothing.
  const int last_points = SavedData::LoadInt(kLastPointsKey, 0);
  SavedData::SaveInt(kLastPointsKey, points);
  SavedData::SaveInt(kLastCrownsKey, crowns);
  // The rank texts and the chest buttons below keep their present state when there is no
  // tournament.
  if (!myactualtournament) return;

  // Static so that the reference below stays valid when the tournament has no reward list. Both
  // tier indexes are then -1.
  static const std::vector<RankedRewards> kNoLadder;
  const RankedRewardsList* list = myactualtournament->Rewards.get();
  const std::vector<RankedRewards>& ladder = list ? list->Rewards : kNoLadder;
  // BuildRankedRewards reads this member to mark the player's card and place the scroll, so it
  // must be up to date before the strip is built.
  indexrank = TierIndex(ladder, points);
  // The old score is placed on the current ladder, so both indexes can be compared directly.
  const int previous = TierIndex(ladder, last_points);
  const std::string notRanked = LoadLanguage::gettext("NOT_RANKED");
  const std::string previousName =
      previous < 0 ? notRanked : LoadLanguage::gettext(ladder[static_cast<size_t>(previous)].name);
  PlayerDataHelper::SetTournamentRank(indexrank);

  if (indexrank < 0) {
    SetText(currentRankValue, notRanked);
    if (!ladder.empty()) SetText(pointTonextTier, PromotionText(ladder.front(), points));
    SetText(ActualCrownsText, std::to_string(points));
  } else {
    const std::string name = LoadLanguage::gettext(ladder[static_cast<size_t>(indexrank)].name);
    if (previous == indexrank) {
      SetText(currentRankValue, name);
    } else {
      // A routine still running from an earlier call would write to the same label, so it is
      // stopped before the new one starts.
      rankAnimation_.Stop();
      rankAnimation_ = StartRoutine(AnimateRangoUp(previousName, name));
    }
    // The top tier has no successor: with three tiers, index 2 fails the test (3 < 3) and the
    // promotion label is disabled. The other branch enables it again.
    if (static_cast<size_t>(indexrank) + 1 < ladder.size()) {
      if (engine::Text* label = pointTonextTier.get()) label->setEnabled(true);
      SetText(pointTonextTier, PromotionText(ladder[static_cast<size_t>(indexrank) + 1], points));
      // The counter only runs upwards; an equal or lower score is written directly.
      if (last_points < points) {
        crownsAnimation_.Stop();
        crownsAnimation_ = StartRoutine(AnimateCrownsText(last_points, points));
      } else {
        SetText(ActualCrownsText, std::to_string(points));
      }
    } else {
      SetText(ActualCrownsText, std::to_string(points));
      if (engine::Text* label = pointTonextTier.get()) label->setEnabled(false);
    }
  }

  // The two buttons are opposites: while a chest waits, it can be claimed but a new start is
  // blocked.
  const bool chestWaits = pending >= 1;
  if (engine::GameObject* notif = PendingChestNotif.get()) notif->SetActive(chestWaits);
  SetInteractable(StartBt, !chestWaits);
  SetInteractable(PendingChestBt, chestWaits);
}

// The names are taken by value because the routine outlives the caller's local strings; references
// would dangle after the wait.
engine::Routine<> UITournamentController::AnimateRangoUp(std::string previousRankName,
                                                         std::string targetRankName) {
  SetText(currentRankValue, previousRankName);
  if (CanvasAnimation* animation = animationRangoUp.get()) animation->Starting();
  co_await engine::WaitSeconds(kRankUpSeconds);
  SetText(currentRankValue, targetRankName);
}

// Counts in steps of one: from 5 to 8 it shows 5, 6, 7 and 8 with three waits. The end test
// follows the write, so the target itself is shown, and a start at or above the target is written
// once.
engine::Routine<> UITournamentController::AnimateCrownsText(int initialcrown, int targetcrowns) {
  for (int value = initialcrown;; ++value) {
    SetText(ActualCrownsText, std::to_string(value));
    if (value >= targetcrowns) break;
    co_await engine::WaitSeconds(kCrownStepSeconds);
    if (CanvasAnimation* animation = animationCrowns.get()) animation->Starting();
  }
}

void UITournamentController::ClaimCrate() {
  // Disabled at once so that a second press cannot claim again before the delayed refresh sets the
  // button from the saved count.
  SetInteractable(PendingChestBt, false);
  SavedData::SaveInt(kPendingChestsKey, SavedData::LoadInt(kPendingChestsKey, 0) - 1);
  auto tmpl = engine::Resources::Load<engine::Template>(kRewardTemplate);
  engine::GameObject* screen = tmpl && tmpl->root() ? engine::Instantiate(tmpl->root()) : nullptr;
  // Stays null when the template, its root or the component is missing; no cards are created then,
  // but the refresh below is still started.
  if (CanvasUIRecompensa* reward = screen ? screen->GetComponent<CanvasUIRecompensa>() : nullptr) {
    Metricas::AddOpenChestTournament();
    if (!cratesData || Centinelas::isUserWithbuild156_Subscriptions())
      reward->CreateSorterCardsFromCofre(4, 4, true, 3, &resultcards, nullptr, nullptr,
                                         CanvasUIRecompensa::origenCofre::Torneos);
    else
      reward->CreateSorterCardsFromCofre(cratesData.get(), 3, false);
  }
  // UpdateStanding runs one second later and works out the count label and both buttons from the
  // lowered count.
  StartRoutine(RefreshStandingAfter(1));
}

engine::Routine<> UITournamentController::RefreshStandingAfter(float seconds) {
  co_await engine::WaitSeconds(seconds);
  UpdateStanding();
}

// Replaces the strip of reward cards with one per ladder entry. Cards from an earlier build are
// destroyed first, so it can be run again.
engine::Routine<> UITournamentController::BuildRankedRewards() {
  for (const auto& card : rewardsUI)
    if (CanvasFichaRewardRank* c = card.get()) engine::Destroy(c->gameObject());
  rewardsUI.clear();
  CanvasFichaRewardRank* tmpl = rankedrewardficha_template.get();
  const RankedRewardsList* list = myactualtournament ? myactualtournament->Rewards.get() : nullptr;
  if (tmpl && list) {
    engine::Transform* source = tmpl->transform();
    for (size_t i = 0; i < list->Rewards.size(); ++i) {
      // Copies share the template's parent, so the local position taken from the template applies
      // to them too. Card i is shifted right by i times the pitch, which puts card 0 exactly on
      // the template.
      engine::GameObject* copy = engine::Instantiate(tmpl->gameObject(), source->parent());
      if (!copy) continue;
      engine::Transform* t = copy->transform();
      engine::Vector3 position = source->localPosition();
      position.x += kRewardCardPitch * static_cast<float>(i);
      t->setLocalPosition(position);
      t->setLocalScale(source->localScale());
      CanvasFichaRewardRank* card = copy->GetComponent<CanvasFichaRewardRank>();
      // Only the card at the player's tier gets true; with indexrank at -1 no card does.
      if (card) card->UpdateInfo(list->Rewards[i], static_cast<int>(i) == indexrank);
      // The template is switched off at the end of a build, so on a later build the copies need to
      // be switched on explicitly.
      copy->SetActive(true);
      rewardsUI.push_back(card);
    }
    tmpl->gameObject()->SetActive(false);
  }
  // The content width and scroll position are set one frame after the cards are created.
  co_await engine::NextFrame();
  if (engine::ScrollRect* scroll = myscroll_rankedreward.get()) {
    if (engine::RectTransform* content = scroll->content.get()) {
      const engine::Vector2 size = content->sizeDelta();
      content->setSizeDelta({kRewardCardPitch * static_cast<float>(rewardsUI.size()), size.y});
    }
    // The added 1 keeps the divisor above zero for an empty strip. Tier 2 among five cards gives 2
    // / 6, about 0.33.
    scroll->setHorizontalNormalizedPosition(static_cast<float>(indexrank) /
                                            static_cast<float>(rewardsUI.size() + 1));
  }
}
