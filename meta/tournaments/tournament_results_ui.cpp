/*
 * Fills the tournament results panel and hands out the ranked prize. The ShowResults overload that
 * takes only a tournament loads the stored player data, looks up the tier for the score and keeps
 * its prize in `rr`. ShowRewards then either turns `rr` into cards on the reward screen or, with
 * no prize held, loads the tournament scene, and closes the panel in both cases.
 */
#include "meta/tournaments/tournament_results_ui.h"

#include <string>
#include <utility>
#include <vector>

#include "core/cards/data_card.h"
#include "core/load_language.h"
#include "core/texture_sprite_manager.h"
#include "engine/core/game_object.h"
#include "engine/log/debug.h"
#include "engine/registry/type_builder.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/graphic.h"
#include "meta/economy/canvas_ui_recompensa.h"
#include "meta/economy/reward_screen_factory.h"
#include "meta/tournaments/data_tournament.h"
#include "meta/tournaments/player_data.h"
#include "meta/tournaments/simulation/simulation.h"
#include "meta/tournaments/ui_tournament_controller.h"
#include "services/analytics/metricas.h"
#include "services/analytics/my_transaction.h"

namespace {

// An unassigned label is skipped, so a panel may leave some of them out.
void SetText(const engine::Ref<engine::Text>& label, const std::string& text) {
  if (engine::Text* t = label.get()) t->text = text;
}

}  // namespace

void TournamentResultsUI::ShowBanner(const DataTournament& tournament) {
  if (engine::Image* bg = Bg.get(); bg && tournament.imageloading) {
    const auto& image = tournament.imageloading;
    bg->setSprite(TextureSpriteManager::GetSpriteFromAsset(
        std::shared_ptr<engine::TextAsset>(image.holder(), image.get())));
  }
  // Hidden while the results are up; CloseResults switches it on again.
  if (engine::GameObject* fx = ParticlesEffectBg.get()) fx->SetActive(false);
}

void TournamentResultsUI::ShowResults(const DataTournament& tournament) {
  const PlayerData p = PlayerDataHelper::LoadTournamentData();
  SetText(TournamentName, tournament.name);
  SetText(ScoreLabel, std::to_string(p.Score));
  const RankedRewardsList* ladder = tournament.Rewards.get();
  // Both a missing ladder and a score below every tier end up as a negative index.
  const int index = ladder ? ladder->TierOf(p.Score) : -1;
  if (index < 0) {
    // Drops a prize kept from an earlier showing, so an unranked result cannot grant it.
    rr.reset();
    SetText(RankLabel, LoadLanguage::gettext("NOT_RANKED"));
  } else {
    rr = ladder->Rewards[static_cast<size_t>(index)];
    SetText(RankLabel, LoadLanguage::gettext(rr->name));
    ShowBanner(tournament);
  }
  gameObject()->SetActive(true);
}

void TournamentResultsUI::ShowResults(const TournamentEntryData& entry,
                                      const rankedrewardtype& rankedReward,
                                      const DataTournament& tournament) {
  // Without an entry the position and score labels keep their previous text.
  if (entry.Entry) {
    SetText(PositionLabel, std::to_string(entry.Entry->Position));
    SetText(ScoreLabel, std::to_string(entry.Entry->score));
  }
  SetText(RankLabel, LoadLanguage::gettext(rankedReward.name));
  SetText(TournamentName, tournament.name);
  ShowBanner(tournament);
  reward = rankedReward;
  gameObject()->SetActive(true);
}

void TournamentResultsUI::ShowRewards() {
  if (rr) {
    // If no screen can be created, `rr` is kept and the prize is not used up.
    if (CanvasUIRecompensa* screen = CreateRewardScreen("TournamentResultsUI")) {
      std::vector<std::pair<int, int>> cards;
      for (const RankedRewardPrizeCategory& prize : rr->prizes) {
        const SkirmishRankingReward* pack = prize.reward.get();
        // Only fixed prizes with a card pack count. A pack of cards 3 and 8 with quantity 2 adds
        // the pairs (3, 2) and (8, 2).
        if (prize.IsRandom || !pack) continue;
        for (int id : pack->cards) cards.emplace_back(id, prize.Quantity);
      }
      screen->CreateSortedCardsFromClosedList(cards);
      MyTransaction transaction;
      // Must follow the card creation above, because the transaction is filled from the screen's
      // own list of cards.
      Metricas::FillTransaction(screen->RandomSortedCards,
                                static_cast<int>(screen->RandomSortedCards.size()), transaction);
      Metricas::AddReward(kRewardSource, kRewardName, transaction);
      rr.reset();  // granted once
    }
  } else {
    engine::SceneManager::LoadScene(UITournamentController::kSceneName);
  }
  CloseResults();
}

void TournamentResultsUI::CloseResults() {
  if (engine::GameObject* fx = ParticlesEffectBg.get()) fx->SetActive(true);
  gameObject()->SetActive(false);
}

void TournamentResultsUI::describe(engine::TypeBuilder<TournamentResultsUI>& t) {
  using C = TournamentResultsUI;
  // The two methods are registered beside the fields so that they can be found by name as well.
  t.field("PositionLabel", &C::PositionLabel)
      .field("ScoreLabel", &C::ScoreLabel)
      .field("RankLabel", &C::RankLabel)
      .field("TournamentName", &C::TournamentName)
      .field("Bg", &C::Bg)
      .field("ParticlesEffectBg", &C::ParticlesEffectBg)
      .method("ShowRewards", &C::ShowRewards)
      .method("CloseResults", &C::CloseResults);
}
ENGINE_TYPE(TournamentResultsUI);
