/*
 * Shows what each final place in the rival league earns and hands the player's own prize over.
 * Both the strip and the result panel take the league from RivalRankUtils and let
 * RivalRankUIFichaReward draw one place's entries. The strip clones its template once per entry of
 * the league's Rewards, while the panel fills a single card for YourRanking. ShowResults must run
 * before ShowRewards, because it stores the entries that ShowRewards turns into a reward screen
 * and an analytics transaction. Places are zero-based indexes into Rewards throughout and become
 * one-based only in the card's text.
 */
#include "meta/tournaments/rival_rank_rewards_ui.h"

#include <string>

#include "core/centinelas.h"
#include "core/load_language.h"
#include "engine/core/game_object.h"
#include "engine/registry/type_builder.h"
#include "engine/resources/resources.h"
#include "engine/scene/template_asset.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "meta/economy/canvas_ui_recompensa.h"
#include "meta/tournaments/data_tournament.h"
#include "meta/tournaments/rival_rank_utils.h"
#include "meta/tournaments/tournament_rival_rank.h"
#include "services/analytics/metricas.h"
#include "services/analytics/my_transaction.h"

namespace {

void SetActive(const engine::Ref<engine::GameObject>& go, bool on) {
  if (engine::GameObject* g = go.get()) g->SetActive(on);
}

void SetText(const engine::Ref<engine::Text>& label, const std::string& text) {
  if (engine::Text* t = label.get()) t->text = text;
}

// Reads the object's own flag, so UpdateValues can use it while the panel around the card is still
// inactive, as it may be when ShowResults fills the card.
bool Shown(const engine::Ref<engine::GameObject>& go) {
  const engine::GameObject* g = go.get();
  return g && g->activeSelf();
}

}  // namespace

// --- a reward card --------------------------------------------------------------------------

void RivalRankUIFichaReward::UpdateValues(int newpos, const std::vector<CrateCardData>& cartas) {
  const int place = newpos + 1;
  SetText(posiciontext, std::to_string(place) + "<size=50>" +
                            LoadLanguage::gettext(RivalRankUtils::GetOrdinal(place)) + "</size>");
  // All four kinds start hidden, and the loop below shows those that have an entry, so nothing
  // remains from the template or an earlier fill.
  for (const auto* obj : {&obj_character, &obj_weapon, &obj_gold, &obj_money})
    SetActive(*obj, false);
  const bool podium = newpos < 3;
  SetActive(fxadd, podium);
  if (engine::Text* text = posiciontext.get())
    text->color = static_cast<engine::Color>(Centinelas::_color(
        podium ? Centinelas::enumcolores::amarillo : Centinelas::enumcolores::azul));

  using Kind = DataCard::_categoria;
  using Rarity = DataCard::_tiposrareza;
  // The amount shown is num_value_min. Each kind has one label, so of two entries of the same kind
  // the later one's amount stays; an entry of another category or rarity shows nothing.
  for (const CrateCardData& entry : cartas) {
    const std::string amount = std::to_string(entry.num_value_min);
    if (entry.categories == Kind::carta_personaje) {
      SetText(reward_character_cards, amount);
      SetActive(obj_character, true);
    } else if (entry.categories == Kind::carta_weapon) {
      SetText(reward_weapon_cards, amount);
      SetActive(obj_weapon, true);
    } else if (entry.categories == Kind::carta_otras && entry.oddity == Rarity::money) {
      SetText(reward_money, amount);
      SetActive(obj_money, true);
    } else if (entry.categories == Kind::carta_otras && entry.oddity == Rarity::gold) {
      SetText(reward_gold, amount);
      SetActive(obj_gold, true);
    }
  }
  // Money alone takes the middle of the two currency places.
  if (Shown(obj_money) && !Shown(obj_gold) && obj_gold) {
    engine::Transform* money = obj_money->transform();
    money->setLocalPosition((obj_gold->transform()->localPosition() + money->localPosition()) *
                            0.5f);
  }
}

void RivalRankUIFichaReward::describe(engine::TypeBuilder<RivalRankUIFichaReward>& t) {
  using F = RivalRankUIFichaReward;
  t.field("posiciontext", &F::posiciontext)
      .field("fxadd", &F::fxadd)
      .field("obj_character", &F::obj_character)
      .field("obj_weapon", &F::obj_weapon)
      .field("obj_gold", &F::obj_gold)
      .field("obj_money", &F::obj_money)
      .field("reward_character_cards", &F::reward_character_cards)
      .field("reward_weapon_cards", &F::reward_weapon_cards)
      .field("reward_gold", &F::reward_gold)
      .field("reward_money", &F::reward_money);
}
ENGINE_TYPE(RivalRankUIFichaReward);

// --- the strip ------------------------------------------------------------------------------

void RivalRankUIFichasReward::UpdateInfo() {
  const std::shared_ptr<RivalRankLeaderboardSim> league = RivalRankUtils::GetleaderboardSimData();
  fichas.clear();
  RivalRankUIFichaReward* tmpl = fichaTemplate.get();
  // Without a template there is nothing to clone or to measure from, so the strip stays empty and
  // the content keeps its size.
  if (!tmpl) return;
  engine::Transform* source = tmpl->transform();
  if (league) {
    for (size_t i = 0; i < league->Rewards.size(); ++i) {
      engine::GameObject* copy = engine::Instantiate(tmpl->gameObject(), source->parent());
      if (!copy) continue;
      engine::Transform* t = copy->transform();
      t->setLocalScale(source->localScale());
      engine::Vector3 position = source->localPosition();
      // Each copy is offset from the template's own position: the first covers it exactly and the
      // third stands two pitches to its right.
      position.x += kCardPitch * static_cast<float>(i);
      t->setLocalPosition(position);
      // The template may itself be inactive, as it is after this method has run, so each copy is
      // switched on explicitly.
      copy->SetActive(true);
      RivalRankUIFichaReward* card = copy->GetComponent<RivalRankUIFichaReward>();
      if (card) card->UpdateValues(static_cast<int>(i), league->Rewards[i].cartas_probables);
      // A copy without the card component is stored as null. It still takes up a pitch, so it has
      // to count towards the content width, and users of `fichas` must expect null.
      fichas.push_back(card);
    }
  }
  // The template is hidden after the cloning, and also when there is no league. In that case no
  // cards are made and the content width becomes 0.
  tmpl->gameObject()->SetActive(false);
  if (engine::RectTransform* area = content.get())
    area->setSizeDelta({kCardPitch * static_cast<float>(fichas.size()), area->sizeDelta().y});
}

void RivalRankUIFichasReward::describe(engine::TypeBuilder<RivalRankUIFichasReward>& t) {
  t.field("fichaTemplate", &RivalRankUIFichasReward::fichaTemplate)
      .field("content", &RivalRankUIFichasReward::content);
}
ENGINE_TYPE(RivalRankUIFichasReward);

// --- the result panel -----------------------------------------------------------------------

void RivalRankResultUI::ShowResults(const DataTournament& tournament) {
  SetText(tournamenttitle, tournament.name);
  const std::shared_ptr<RivalRankLeaderboardSim> league = RivalRankUtils::GetleaderboardSimData();
  const int place = RivalRankUtils::YourRanking;
  // YourRanking must be a valid index: in a league of 10 rewards, 0 to 9 pass, while -1 and 10 do
  // not. Otherwise the card and posibles_rewards are left as they were, yet the panel still opens.
  if (league && place >= 0 && place < static_cast<int>(league->Rewards.size())) {
    const std::vector<CrateCardData>& entries =
        league->Rewards[static_cast<size_t>(place)].cartas_probables;
    if (RivalRankUIFichaReward* card = ficha.get()) card->UpdateValues(place, entries);
    // The panel keeps its own copy, because the league is held only for the length of this call
    // and the button is pressed later.
    posibles_rewards = entries;
  }
  if (engine::Button* button = RewardsBt.get()) button->interactable = true;
  gameObject()->SetActive(true);
}

void RivalRankResultUI::ShowRewards() {
  // Tests whether entries were stored, not whether there are any: a place with an empty list still
  // opens the reward screen. Only when nothing is stored does the button lead to the tournament
  // scene.
  if (posibles_rewards) {
    const auto tmpl = engine::Resources::Load<engine::Template>(kRewardTemplate);
    engine::GameObject* screen = tmpl && tmpl->root() ? engine::Instantiate(tmpl->root()) : nullptr;
    // The screen is obtained before the entries are given up. If the template or its component is
    // missing, they stay stored and the button stays enabled.
    if (CanvasUIRecompensa* reward =
            screen ? screen->GetComponent<CanvasUIRecompensa>() : nullptr) {
      // Once they are pending rewards the entries are forgotten: a second press grants nothing.
      const std::vector<CrateCardData> entries = std::move(*posibles_rewards);
      // Moving the vector out leaves posibles_rewards holding an emptied list, which would still
      // pass the test above; reset makes it hold nothing.
      posibles_rewards.reset();
      if (engine::Button* button = RewardsBt.get()) button->interactable = false;
      MyTransaction transaction;
      // The screen gets the entries first, because FillTransaction then reads its
      // RandomSortedCards. AddReward comes last, once the transaction is filled.
      reward->CreateSorterCardsFromRivalRank(&entries);
      Metricas::FillTransaction(reward->RandomSortedCards,
                                static_cast<int>(reward->RandomSortedCards.size()), transaction);
      Metricas::AddReward("TOURNAMENT_END", "tournament_end_rewards", transaction);
    }
  } else {
    Centinelas::LoadSceneAsync("tournament", false);
  }
  CloseResults();
}

// Only hides the panel. Entries not yet claimed stay in posibles_rewards.
void RivalRankResultUI::CloseResults() {
  gameObject()->SetActive(false);
}

void RivalRankResultUI::describe(engine::TypeBuilder<RivalRankResultUI>& t) {
  using R = RivalRankResultUI;
  t.field("myrivalrank", &R::myrivalrank)
      .field("ficha", &R::ficha)
      .field("RewardsBt", &R::RewardsBt)
      .field("tournamenttitle", &R::tournamenttitle)
      .method("ShowRewards", &R::ShowRewards)
      .method("CloseResults", &R::CloseResults);
}
ENGINE_TYPE(RivalRankResultUI);
