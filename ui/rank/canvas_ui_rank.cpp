/*
 * Adds the rank points earned in a mission and plays the climb of the rank bar. Start stores the
 * new total at once, so the ticks that follow only replay the way from the old total to the new
 * one. subiendoRank schedules itself until a rank is crossed, hands over to AcumulateRewards,
 * which adds up the reward and resumes the ticks, and GetFinalRewards ends the climb and pays the
 * sum. The delayed steps form a single chain: each one schedules at most one successor.
 */
#include "ui/rank/canvas_ui_rank.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "core/centinelas.h"
#include "core/load_language.h"
#include "core/saved_data.h"
#include "engine/audio/audio.h"
#include "engine/core/game_object.h"
#include "engine/registry/type_builder.h"
#include "engine/ui/graphic.h"
#include "missions/definitions/m_load_mission.h"
#include "missions/definitions/mission_config_data.h"
#include "missions/runtime/mission_temp_data.h"
#include "services/analytics/ftue_metrics.h"
#include "services/analytics/metricas.h"
#include "services/analytics/my_transaction.h"
#include "ui/canvas_ui_final.h"
#include "ui/upper_bar/canvas_ui_upper.h"

namespace {

void SetText(const engine::Ref<engine::Text>& label, const std::string& text) {
  if (engine::Text* t = label.get()) t->text = text;
}
void SetShown(const engine::Ref<engine::GameObject>& go, bool shown) {
  if (engine::GameObject* g = go.get()) g->SetActive(shown);
}
// The calculated rank has a fraction that tells the progress within it: 3.4 is rank 3, with 0.4 of
// the way to rank 4.
int RankOf(int points) {
  return static_cast<int>(std::floor(Centinelas::CalculateRangoByPoints(points)));
}
std::string ToNextRank(int points) {
  return std::to_string(points) + " " + LoadLanguage::gettext("XP points to next rank");
}

}  // namespace

// Guards each read of table[rank + 1]. With 10 entries, ranks 0 to 8 can climb and 9 is the top.
// The size is cast before the subtraction, so an empty table gives -1 and every rank counts as
// top, as does a negative one.
bool CanvasUIRank::AtTop(int rank) {
  return rank < 0 || rank >= static_cast<int>(Centinelas::getRank().size()) - 1;
}

void CanvasUIRank::SetFill(float fill) {
  if (engine::Image* bar = rank_fillimage.get()) bar->setFillAmount(fill);
  if (CanvasUIUpper* upper = UIUpper.get())
    if (engine::Image* bar = upper->rank_fillimage.get()) bar->setFillAmount(fill);
}

void CanvasUIRank::Start() {
  // The test values are written before the loads below, so they pass through the same path as real
  // points.
  if (isTest) {
    if (isReset) SavedData::SaveInt("rankpoints", 100);
    SavedData::SaveInt("incremento_rankpoints", cantidadaddtest);
  }
  if (!UIUpper) UIUpper = CanvasUIUpper::FindOrCreate();
  if (CanvasUIUpper* upper = UIUpper.get()) upper->temporalDisabled(true);

  puntos_incremento = SavedData::LoadInt("incremento_rankpoints", 0);
  initial_rankpoints = Centinelas::player_RankPoints(100);
  // Cleared once read, so opening the screen again adds nothing: 250 points with 60 pending become
  // 310, and stay 310 the next time.
  SavedData::SaveInt("incremento_rankpoints", 0);
  target_rankpoints = initial_rankpoints + puntos_incremento;
  Centinelas::setplayer_RankPoints(target_rankpoints);

  SetShown(btcontinue, false);
  SetShown(recompensa_canvas, false);
  SetText(RewardsPointsText, "+" + std::to_string(puntos_incremento));
  UpdateValues();

  const auto& config = MLoadMission::missionconfigData;
  if (config && config->IsFTUEMission && !MissionTempData::Played)
    FTUEMetrics::AddShowRankStep(config->mission_id, config->FTUEData().missionRankShow_step);
}

// At the top rank there is no range to climb, so the continue button appears at once and no tick
// is scheduled.
void CanvasUIRank::UpdateValues() {
  rankfloat = Centinelas::CalculateRangoByPoints(initial_rankpoints);
  rankvalue_entero = static_cast<int>(std::floor(rankfloat));
  if (AtTop(rankvalue_entero)) {
    SetShown(btcontinue, true);
    return;
  }
  const std::vector<int>& table = Centinelas::getRank();
  puntosMin = table[rankvalue_entero];
  puntosMax = table[rankvalue_entero + 1];
  SetText(ActualRankText, " " + std::to_string(rankvalue_entero));
  if (engine::Image* bar = rank_fillimage.get()) bar->setFillAmount(rankfloat - rankvalue_entero);
  fraccionsubida = 0;
  Invoke("subiendoRank", kTickSeconds);
}

void CanvasUIRank::subiendoRank() {
  if (engine::AudioSource* sound = myaudiosource.get())
    if (!sound->isPlaying()) sound->Play();
  fraccionsubida += 1;
  // floor(tick / 30 x increment), in whole numbers.
  const int added =
      static_cast<int>(static_cast<int64_t>(fraccionsubida) * puntos_incremento / kTicks);
  // With an increment of 100, tick 1 adds 3, tick 15 adds 50 and tick 30 adds the full 100, so
  // rounding down leaves no gap at the end. The 64-bit product keeps a large increment from
  // overflowing.
  const int points = initial_rankpoints + added;
  const float span = static_cast<float>(puntosMax - puntosMin);
  // In a range from 200 to 300, 250 points fill half the bar. An empty range counts as full
  // instead of dividing by zero.
  const float fill = span > 0 ? (points - puntosMin) / span : 1.0f;
  SetFill(fill);
  const int reached = RankOf(points);
  if (fill >= 1 && reached > rankvalue_entero) {
    // One tick can cross several ranks when the increment is large: going from 2 to 4 stores 2,
    // and AcumulateRewards multiplies by it.
    ranksToCollect_ = reached - rankvalue_entero;
    rankvalue_entero = reached;
    if (!AtTop(reached)) {
      const std::vector<int>& table = Centinelas::getRank();
      puntosMin = table[reached];
      puntosMax = table[reached + 1];
    }
    SetText(ActualRankText, " " + std::to_string(reached));
    if (CanvasUIUpper* upper = UIUpper.get())
      SetText(upper->rank_text, "XP " + std::to_string(reached));
    // Returns without scheduling a tick, since AcumulateRewards resumes the climb; doing both
    // would run two chains at once. The tick count is kept, so the climb goes on where it paused.
    Invoke("AcumulateRewards", kRankUpPause);
    return;
  }
  SetText(nextpointstorankText, ToNextRank(puntosMax - points));
  if (fraccionsubida / kTicks >= 1)
    GetFinalRewards();
  else
    Invoke("subiendoRank", kTickSeconds);
}

void CanvasUIRank::AcumulateRewards() {
  // Counts as one rank when no tick has left a number. The totals keep growing over the climb, and
  // the labels show the sum so far rather than the last reward.
  const int ranks = ranksToCollect_ > 0 ? ranksToCollect_ : 1;
  ranksToCollect_ = 0;
  RewardGold_total += Centinelas::num_gold_RankUp * ranks;
  RewardEnergy_total += Centinelas::num_energy_RankUp * ranks;
  SetText(RewardGoldCantidadText, std::to_string(RewardGold_total));
  SetText(RewardEnergyCantidadText, std::to_string(RewardEnergy_total));
  SetShown(recompensa_canvas, true);
  SetShown(effect_rankUP, true);
  // The top rank has no next range to climb: its bar stays full and the climb ends.
  if (AtTop(rankvalue_entero)) {
    GetFinalRewards();
    return;
  }
  if (engine::Image* bar = rank_fillimage.get()) bar->setFillAmount(0);
  // A rank crossed on the last tick has no ticks left, so the climb ends here instead.
  if (fraccionsubida / kTicks < 1)
    Invoke("subiendoRank", kAfterRankUpPause);
  else
    GetFinalRewards();
}

// Must run once per climb: the totals are not cleared after they are paid, so another call would
// pay them again.
void CanvasUIRank::GetFinalRewards() {
  if (engine::AudioSource* sound = myaudiosource.get())
    if (sound->isPlaying()) sound->Stop();
  // Drops a tick that may still be waiting, so the bar does not move after the end.
  CancelInvoke("subiendoRank");
  SetShown(btcontinue, true);
  // Uses the final total: with the next rank at 500 and a total of 430, the label says 70.
  if (!AtTop(rankvalue_entero))
    SetText(nextpointstorankText, ToNextRank(puntosMax - target_rankpoints));
  CanvasUIUpper* upper = UIUpper.get();
  // A gold total of zero means no rank was gained, so neither the payment nor the metrics below
  // apply.
  if (!upper || RewardGold_total == 0) return;
  upper->ShowCanvas();
  upper->AddGold(RewardGold_total);
  upper->AddEnergy(RewardEnergy_total, false);
  upper->UpdateValues();

  Metricas::AddGold("SUBIDA RANGO", RewardGold_total);
  Metricas::AddLevelUpMetric();
  MyTransaction t;
  t.currencies.push_back({"Gold", "PREMIUM", RewardGold_total, true});
  t.currencies.push_back({"Energy", "GRIND", RewardEnergy_total, true});
  if (const auto& config = MLoadMission::missionconfigData)
    Metricas::AddReward("mission", config->missionstring, t);
}

void CanvasUIRank::PressContinue() {
  // The result screen is told first, before this object is destroyed or switched off.
  if (CanvasUIFinal* result = engine::FindObjectOfType<CanvasUIFinal>()) result->PressContinue();
  if (DestroyOnContinue) {
    engine::Destroy(gameObject());
    return;
  }
  if (CanvasUIUpper* upper = UIUpper.get()) upper->temporalDisabled(false);
  gameObject()->SetActive(false);
}

void CanvasUIRank::describe(engine::TypeBuilder<CanvasUIRank>& t) {
  using C = CanvasUIRank;
  // subiendoRank and AcumulateRewards are scheduled by name, so these strings must match the ones
  // given to Invoke and CancelInvoke.
  t.field("DestroyOnContinue", &C::DestroyOnContinue)
      .field("isTest", &C::isTest)
      .field("isReset", &C::isReset)
      .field("cantidadaddtest", &C::cantidadaddtest)
      .field("UIUpper", &C::UIUpper)
      .field("ActualRankText", &C::ActualRankText)
      .field("RewardsPointsText", &C::RewardsPointsText)
      .field("nextpointstorankText", &C::nextpointstorankText)
      .field("RewardGoldCantidadText", &C::RewardGoldCantidadText)
      .field("RewardEnergyCantidadText", &C::RewardEnergyCantidadText)
      .field("rank_fillimage", &C::rank_fillimage)
      .field("recompensa_canvas", &C::recompensa_canvas)
      .field("effect_rankUP", &C::effect_rankUP)
      .field("btcontinue", &C::btcontinue)
      .field("myaudiosource", &C::myaudiosource)
      .method("PressContinue", &C::PressContinue)
      .method("UpdateValues", &C::UpdateValues)
      .method("subiendoRank", &C::subiendoRank)
      .method("AcumulateRewards", &C::AcumulateRewards)
      .method("GetFinalRewards", &C::GetFinalRewards);
}
ENGINE_TYPE(CanvasUIRank);
