#pragma once
// CanvasUIRank: the rank-up overlay. When it first starts it adds the rank points waiting in the
// saved "incremento_rankpoints" to "rankpoints" (before anything shows), then climbs its bar
// from the old points to the new ones in 30 ticks 0.05 s apart. Each time the bar fills into a
// higher rank the shown rank steps up, the reward box collects Centinelas::num_gold_RankUp gold
// and num_energy_RankUp energy for every rank gained (a tick may cross several), and the climb
// pauses 0.1 s and 0.4 s around the empty bar. At the end the gold and energy collected are paid
// through the upper bar (energy unclamped) with one analytics transaction, and continue shows.
// At the top rank of the table the bar stays full and the climb ends there; the points are
// still added.
//
// The overlay greys the upper bar while it shows (it finds the scene's bar or creates one);
// continue passes the press to the scene's result screen, then destroys the overlay
// (DestroyOnContinue) or hides it and restores the bar. Without a bar the climb runs and nothing
// is paid.

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "ui/upper_bar/upper_bar_links.h"

namespace engine {
class AudioSource;
class GameObject;
class Image;
class Text;
}  // namespace engine
class CanvasUIUpper;

class CanvasUIRank : public engine::Behaviour, public IUpperBarRankOverlay {
 public:
  static constexpr const char* kTemplate = "CentinelasPrefabs/CanvasUIRank";
  static constexpr int kTicks = 30;
  static constexpr float kTickSeconds = 0.05f;
  static constexpr float kRankUpPause = 0.1f;
  static constexpr float kAfterRankUpPause = 0.4f;

  bool DestroyOnContinue = true;
  bool isReset = false;
  int cantidadaddtest = 0;
  engine::Ref<CanvasUIUpper> UIUpper;
  engine::Ref<engine::Text> ActualRankText;
  engine::Ref<engine::Text> RewardsPointsText;
  engine::Ref<engine::Text> nextpointstorankText;
  engine::Ref<engine::Text> RewardGoldCantidadText, RewardEnergyCantidadText;
  engine::Ref<engine::Image> rank_fillimage;
  engine::Ref<engine::GameObject> recompensa_canvas;
  engine::Ref<engine::GameObject> effect_rankUP;
  engine::Ref<engine::GameObject> btcontinue;
  engine::Ref<engine::AudioSource> myaudiosource;

  void SetDestroyOnContinue(bool destroy) override { DestroyOnContinue = destroy; }

  // The continue button.
  void PressContinue();
  // The climb: its set-up, one tick, one rank's rewards, the end.
  void UpdateValues();
  void subiendoRank();
  void AcumulateRewards();
  void GetFinalRewards();

  // What the climb has collected and shows.
  int goldCollected() const { return RewardGold_total; }
  int energyCollected() const { return RewardEnergy_total; }
  int shownRank() const { return rankvalue_entero; }

  void Start() override;

  static void describe(engine::TypeBuilder<CanvasUIRank>& t);

 private:
  // True when `rank` has no next threshold in the rank table.
  static bool AtTop(int rank);
  void SetFill(float fill);

  bool isTest = false;
  float rankfloat = 0;
  int initial_rankpoints = 0, target_rankpoints = 0, puntos_incremento = 0;
  int puntosMax = 0, puntosMin = 0;
  float fraccionsubida = 0;
  int rankvalue_entero = 0;
  int RewardGold_total = 0, RewardEnergy_total = 0;
  int ranksToCollect_ = 0;  // gained by the last tick, collected by AcumulateRewards
};
