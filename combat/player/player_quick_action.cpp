// The player's quick-time fight against a zombie that reached the cover: six seconds of tapping
// the fight button against a gauge that keeps falling. A gauge at or above the zombie's decision
// point when time runs out kills the zombie; below it the zombie bites, and the player loses the
// share of life by which the gauge fell short. The rest of the wave stands frozen meanwhile.
//
// The fight's steps wait on the player's slow-motion-corrected clock; the outcome plays for
// 2.5 s of plain game time.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "combat/enemies/enemy_controller.h"
#include "combat/player/input/game_controls_ui.h"
#include "combat/player/player_control.h"
#include "combat/player/spawn_player_values.h"
#include "core/centinelas.h"
#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/log/debug.h"
#include "engine/math/random.h"
#include "engine/ui/graphic.h"
#include "missions/runtime/mission.h"

namespace {

// At kStep per pass this makes about 120 passes.
constexpr float kDuelTime = 6;
constexpr float kStep = 0.05f;
// One tap makes up for five steps of the fast decay. Above kSlowBelow the gauge loses about 0.2 a
// second, so four taps a second hold it; below, about one does.
constexpr float kTap = 0.05f;
constexpr float kFastDecay = 0.01f;    // per step while the gauge is above kSlowBelow
constexpr float kSlowDecay = 0.0025f;  // per step below it
constexpr float kSlowBelow = 0.3f;
constexpr float kOutcomeTime = 2.5f;
constexpr float kNoZombieThreshold = 0.5f;

// The value is 0 while the fight runs, 1 when the player wins and 2 when the zombie bites.
void SetDuelInt(engine::Animator* a, int value) {
  if (a) a->SetInteger("z_quickAction_result", value);
}

}  // namespace

// Refused during a fight and during its outcome, so the saved weapon pose and the zombie cannot be
// overwritten halfway. All state is set before the routine starts, because its loop depends on
// isQuickAction.
void PlayerControl::show_quickAction(EnemyController* enemytoaction) {
  if (isQuickAction || isQuickActionResult) return;
  if (engine::Animator* a = anim.get()) a->SetTrigger("z_quickAction_IN");
  QuickAction_enemy = enemytoaction;
  GameControlsUI* ui = ControlsUI.get();
  if (engine::GameObject* panel = ui ? ui->quickaction.get() : nullptr) panel->SetActive(true);
  isQuickActionResult = false;
  isQuickAction = true;
  QuickAction_timetarget = kDuelTime;
  QuickAction_value = engine::Random::Range(0.65f, 0.8f);
  hide_CanvasUIPlayer();
  if (engine::Transform* holder = weapon_spawn.get()) {
    // The holder's pose is kept here and put back when the loop ends; the fight uses its own pose.
    quickAction_weapon_pos = holder->localPosition();
    quickAction_weapon_rot = holder->localEulerAngles();
    holder->setLocalPosition({0.193f, 0.129f, -0.082f});
    holder->setLocalEulerAngles({153.3f, 2.5f, 109});
  }
  SetDuelInt(anim.get(), 0);
  if (enemytoaction) SetDuelInt(enemytoaction->anim.get(), 0);
  StartRoutine(&PlayerControl::quickActionRunning);
}

// Not clamped here; the next step of the loop caps the gauge at 1. Taps between two steps add up.
void PlayerControl::Press_QuickAction() {
  QuickAction_value += kTap;
}

// Runs the whole fight: freezes the others, steps the gauge, settles the result, plays the outcome
// and hands control back.
engine::Routine<> PlayerControl::quickActionRunning() {
  engine::Debug::LogDebug("quickActionRunning isAiming " + std::to_string(isAiming) +
                          " is_changing_toAim " + std::to_string(is_changing_toAim));
  ZoomCam = 43;
  EnemyController* zombie = QuickAction_enemy.get();
  float d = zombie ? zombie->isZombieActionDecisionFloat : kNoZombieThreshold;
  // d is a divisor both in the percentage shown and in the share of life lost, so 0 or less must
  // not get through.
  if (d <= 0) {
    engine::Debug::LogWarning("quick action: decision point " + std::to_string(d) + " of " +
                              (zombie ? zombie->gameObject()->name() : std::string("?")) +
                              " is not above 0, taken as 0.5");
    d = kNoZombieThreshold;
  }
  GameControlsUI* ui = ControlsUI.get();
  if (engine::Image* marker = ui ? ui->quickaction_DecisionFloat.get() : nullptr)
    marker->setFillAmount(d);
  // The rest of the wave waits out the fight; exactly those are released after it.
  std::vector<Ref<EnemyController>> frozen;
  if (IMission* scene = myscenecontroller.get())
    for (const auto& ref : scene->map_enemies_OleadaActual())
      if (EnemyController* e = ref.get(); e && e != zombie) {
        // Remembering the frozen ones means that enemies joining the wave later get no release
        // they were never frozen for.
        e->quickAction_ON();
        frozen.push_back(ref);
      }

  while (isQuickAction) {
    QuickAction_timetarget -= kStep;
    QuickAction_value -= QuickAction_value > kSlowBelow ? kFastDecay : kSlowDecay;
    QuickAction_value = std::min(QuickAction_value, 1.0f);
    // The fight ends early when the gauge falls below 0. Both flags change in the same step, so a
    // new fight stays refused during the outcome while ApplyDamage accepts hits again.
    if (QuickAction_value < 0 || QuickAction_timetarget <= 0) {
      isQuickAction = false;
      isQuickActionResult = true;
    }
    const float gauge = QuickAction_value;
    // Fetched again on each pass, as the zombie or the controls may disappear during the wait.
    EnemyController* z = QuickAction_enemy.get();
    if (engine::Animator* a = anim.get()) a->SetFloat("z_quickAction_fight", gauge);
    if (engine::Animator* a = z ? z->anim.get() : nullptr)
      a->SetFloat("z_quickAction_fight", gauge);
    if ((ui = ControlsUI.get())) {
      if (engine::Image* fill = ui->quickaction_filled.get()) fill->setFillAmount(gauge);
      const engine::Color colour = static_cast<engine::Color>(Centinelas::_color(
          gauge >= d ? Centinelas::enumcolores::azul_oscuro : Centinelas::enumcolores::rojo));
      const auto& refs = ui->quickaction_arrow_refs;
      if (engine::Transform* arrow = ui->quickaction_arrow.get();
          arrow && refs.size() >= 2 && refs[0] && refs[1])
        arrow->setPosition(Vector3::Lerp(refs[0]->position(), refs[1]->position(), gauge));
      if (engine::Image* arrowImage = ui->quickaction_arrow_image.get()) arrowImage->color = colour;
      if (engine::Text* text = ui->quickaction_porce_text.get()) {
        // Shows how much of the way to the decision point is missing, rounded up: with d 0.5 and a
        // gauge of 0.375 it reads 25%. At or above d it stays at 0%.
        const float left = std::max(0.0f, std::ceil((d - gauge) * 100 / d));
        text->text = std::to_string(static_cast<int>(left)) + "%";
        text->color = colour;
      }
    }
    co_await waitForSeconds(kStep);
  }

  if (engine::Transform* holder = weapon_spawn.get()) {
    holder->setLocalPosition(quickAction_weapon_pos);
    holder->setLocalEulerAngles(quickAction_weapon_rot);
  }
  EnemyController* z = QuickAction_enemy.get();
  // Read after the loop's last wait, so a tap in that final step still counts. Reaching d exactly
  // is a win.
  if (QuickAction_value >= d) {
    engine::Debug::Log("Quick Action success!");
    SetDuelInt(anim.get(), 1);
    if (z) z->StartRoutine(z->ActionZombieKilled());
  } else {
    SetDuelInt(anim.get(), 2);
    engine::Debug::Log("Quick Action failed!");
    // The shortfall as a share of d: with d 0.5 and a gauge of 0.375, p is 0.25 and a quarter of
    // initial_life is lost. A gauge just below 0 gives slightly more than 1, which the clamp on
    // life absorbs.
    const float p = (d - QuickAction_value) / d;
    if (z) z->StartRoutine(z->ActionZombieMordisco(p));
    const engine::Transform* body = tr ? tr.get() : transform();
    // Without a zombie, a point behind the player stands in as the source of the bite.
    const Vector3 from = z ? z->transform()->position() : body->position() - body->forward();
    const Vector3 at = Head ? Head->position() : body->position();
    ApplyDirectDamage(p * initial_life, (body->position() - from).normalized(), at,
                      origenDamage::zombie);
  }
  if ((ui = ControlsUI.get()))
    if (engine::GameObject* panel = ui->quickaction.get()) panel->SetActive(false);
  co_await engine::WaitSeconds(kOutcomeTime);

  // From here a new fight can begin, so this comes after the outcome's wait.
  isQuickActionResult = false;
  istercerapersona = true;
  is_changing_toAim = true;
  // Replaces the fight's zoom with the cover's own; without a cover the fight's value stays.
  if (const SpawnPlayerValues* cover = myspawnplayer.get()) ZoomCam = cover->FoV;
  show_CanvasUIPlayer();
  // Enemies that vanished during the fight come back as null and are passed over.
  for (const auto& ref : frozen)
    if (EnemyController* e = ref.get()) e->quickAction_OFF();
}
