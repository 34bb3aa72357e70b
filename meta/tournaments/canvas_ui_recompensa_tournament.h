#pragma once
// CanvasUIRecompensaTournament: the reward screen after a tournament duel, made by the mission's
// end over the mission scene ("CentinelasPrefabs/CanvasUIRecompensaTournament", named
// "recompensa"). It books everything as soon as it starts: the duel's crowns into "crowns" and
// "TournamentPoints", one crate ("tpendingc") when the bar toward the next crate fills (one at
// most per duel), and rank experience for the opponent beaten (its index x 50). Then it shows the
// outcome, the completion counting up over one second and the crown bar filling 0.4 s a crown.
// Its continue button, once, returns to the tournament screen, or to the main menu when the
// tournament entered last has ended meanwhile.

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine
class CanvasUIUpper;
class SelectOpponentController;
class UITournamentController;

class CanvasUIRecompensaTournament : public engine::Behaviour {
 public:
  static constexpr const char* kTemplate = "CentinelasPrefabs/CanvasUIRecompensaTournament";
  static constexpr const char* kObjectName = "recompensa";
  static constexpr int kExperiencePerOpponent = 50;
  static constexpr float kSecondsPerCrown = 0.4f;
  static constexpr float kRoutineDelay = 1;
  static constexpr float kCrateShownSeconds = 0.2f;

  engine::Ref<engine::GameObject> youwin_obj, youlose_obj, timeout_obj;
  engine::Ref<engine::Text> totalpointsText, winpointsText, progressText, actualTier, CrownsWon,
      NextChest;
  engine::Ref<engine::Image> barrafill;
  std::vector<engine::Ref<engine::GameObject>> showObjectOnUpgrade;
  engine::Ref<engine::Button> btn_blackmarket;
  engine::Ref<CanvasUIUpper> UpperUI;
  engine::Ref<UITournamentController> UITournament;
  engine::Ref<SelectOpponentController> SelectOponentUI;
  // Carried by the design; nothing reads them.
  engine::Ref<engine::Text> newrankRewardprice, pointsTonextText, CrownsText;
  float WinMultiplier = 1;

  // --- state ---
  int actual_points = 0;
  int pointsToWin = 0;
  int crowns = 0;  // on the bar before this duel
  bool isactionprogress = false;
  float countertime_progress = 0;
  float duration_progress = 1;
  bool oncefix_pressed = false;
  bool booked = false;  // the duel's crowns, crate and points are saved

  void OpenMarket();
  void CloseRecompensaUI();

  void Start() override;
  void Update() override;
  static void describe(engine::TypeBuilder<CanvasUIRecompensaTournament>& t);

  // The crown bar moved to `target` over `seconds` (smooth step), the text kept up to date.
  engine::Routine<> AnimateBar(float target, float seconds);
  void RefreshNextChest();

 private:
  engine::Routine<> Experience(int experience);
  engine::Routine<> Bar(int wonCrowns);

  int wonCrowns_ = 0;
};
