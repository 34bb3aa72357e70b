// Awareness and alarm: the soldier's sight test, a player shot landing near it, another soldier's
// warning and a corpse seen make it suspicious (yellow sign that empties in 5 s), count down an
// alarm (red sign; at its end the scene is detectado) or fight at once. The mission controller
// keeps the scene state and relays a warning to the soldiers of the wave.

#include <charconv>
#include <string>

#include "combat/enemies/draw_contour.h"
#include "combat/enemies/enemy_controller.h"
#include "combat/enemies/enemy_links.h"
#include "combat/player/player_control.h"
#include "combat/player/weapon/team_factor.h"
#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/log/debug.h"
#include "engine/math/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/registry/type_builder.h"
#include "engine/ui/graphic.h"
#include "missions/definitions/m_load_mission.h"
#include "missions/definitions/mission_config_data.h"
#include "missions/runtime/mission.h"
#include "missions/runtime/mission_temp_data.h"
#include "ui/alarmsignui.h"
#include "ui/in_game_hud.h"

using engine::Vector3;
using Estado = IMission::EstadosEscena;

namespace {
constexpr float kFrontAngle = 80;        // degrees off the head's forward that count as in front
constexpr int kSightPassLayer = 14;      // a first hit on this layer leaves the sight clear
constexpr float kSightStep = 0.25f;      // seconds between sight tests
constexpr float kAwareSightStep = 0.1f;  // ... while aware
constexpr float kSuspicionStep = 0.1f;
constexpr float kSuspicionLoss = 0.02f;  // per step: a full bar empties in 50 steps
constexpr float kIdleFadeStep = 0.05f;
constexpr float kFirstLookTime = 2.5f;
constexpr float kShotReactionGap = 0.5f;
constexpr float kFarFromPlayer = 200;  // beyond it only snipers and bazookas shoot
constexpr float kWarnerEyeHeight = 1.25f;
constexpr float kBehindWarnerFactor = 0.3f;
constexpr float kAlarmStep = 0.1f;

using enemy_links::MissionOf;

// Without a mission the state counts as normal, so a lone soldier still fades its suspicion and
// can run its own alarm countdown.
Estado StateOf(const EnemyController& e) {
  const IMission* m = MissionOf(e);
  return m ? m->estadoescena() : Estado::normal;
}

bool Ending(Estado s) {
  return s == Estado::prefinal || s == Estado::finalmision;
}

// The animator when it has a controller to take parameters.
engine::Animator* Anim(const EnemyController& e) {
  engine::Animator* a = e.anim.get();
  return a && a->hasController() ? a : nullptr;
}

using enemy_links::TournamentBoss;

// Numbers in log lines: the shortest text that reads back the same ("2", "0.3").
std::string Num(float v) {
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return ec == std::errc() ? std::string(buf, end) : std::string("?");
}

void SetShown(engine::Image* image, bool shown) {
  if (image) image->gameObject()->SetActive(shown);
}
}  // namespace

// --- sight ---

engine::Routine<> EnemyController::SightRoutine() {
  // Polls every 0.1 s until the mission is being played, then tests the sight until the soldier is
  // dead or inactive. That end is final for the routine: a soldier made active later needs
  // StartSight again.
  co_await engine::WaitSeconds(0.1f);
  for (;;) {
    const IMission* m = MissionOf(*this);
    if (m && m->isplayingmision()) break;
    co_await engine::WaitSeconds(0.1f);
  }
  for (;;) {
    if (!isActivo || isDead) co_return;
    CheckPlayer();
    // Read after CheckPlayer, so a soldier that has just grown suspicious is tested again after
    // 0.1 s instead of 0.25 s.
    co_await engine::WaitSeconds(isAware ? kAwareSightStep : kSightStep);
  }
}

void EnemyController::StartSight() {
  if (gameObject()->activeInHierarchy()) StartRoutine(&EnemyController::SightRoutine);
}

namespace {
// The alert radius towards a point whose direction from the soldier is `reference`: the front
// radius when it lies within 80 degrees of the head's forward direction, else the back radius.
float AlertRadius(const EnemyController& e, const Vector3& reference) {
  // The angle is measured in space, so height counts too, and exactly 80 degrees already falls to
  // the back radius. A soldier without a head bone uses its body's forward.
  const engine::Transform* head = e.Head ? e.Head.get() : e.transform();
  return Vector3::Angle(head->forward(), reference) < kFrontAngle ? e.radioFrontAlerta
                                                                  : e.radioBackAlerta;
}

// Busy soldiers hear and see nothing new: they already fight, take cover or wait for the end of
// their walk to react.
bool Busy(const EnemyController& e) {
  // isAware is left out on purpose of the rule: a suspicious soldier must keep seeing and hearing,
  // since a second sighting is what turns suspicion into a fight in React.
  return !e.isActivo || e.isDead || e.waitToMovingToCover || e.isCover || e.isAimingPlayer ||
         e.isMovingToCover || e.AwarePostInitialWalking;
}

// Fights: from a cover when it moves to one on the first shot (its suspicion ends), else where
// it stands.
void Fight(EnemyController& e) {
  if (e.MovingToCoverOnShoot) {
    // Needed on this branch because the move to cover does not end the suspicion itself. If the
    // bar kept draining, DesactiveAware would clear isAware and bring back the old walk speed in
    // the middle of the move. ActiveDisparar calls DesactiveAware on its own.
    e.CancelInvoke("check_suspicious");
    e.MovingToCover();
  } else {
    e.ActiveDisparar();
  }
}

// The player seen or heard at `at`, `d` away: an unaware soldier beyond the danger radius grows
// suspicious and looks there first; otherwise it fights and the mission warns the others.
void React(EnemyController& e, const Vector3& at, float d) {
  // With a radioPeligro of 10, a first sighting at 25 or at exactly 10 only raises suspicion,
  // while one at 9 starts the fight. Once the soldier is aware, the sighting at 25 starts it too.
  if (!e.isAware && d >= e.radioPeligro) {
    e.firstLookpoint = at;
    e.Invoke("DesactivarFirstLook", kFirstLookTime);
    e.ActiveAware();
    return;
  }
  const Vector3 from = e.transform()->position();
  Fight(e);
  if (IMission* m = MissionOf(e)) m->AvisarOtherEnemiesPlayerDetected(from);
}
}  // namespace

void EnemyController::CheckPlayer() {
  if (Busy(*this)) return;
  // In a detected scene neither distance nor line of sight matters: the next sight test sends the
  // soldier into the fight.
  if (StateOf(*this) == Estado::detectado) {
    TakeCoverAndShoot();
    return;
  }
  const engine::Transform* target = objetivoPlayer.get();
  if (!target) return;
  const Vector3 self = transform()->position();
  const Vector3 at = target->position();
  const float d = Vector3::Distance(self, at);
  if (d > AlertRadius(*this, at - self)) return;
  const Vector3 eye = Head ? Head->position() : self;
  const Vector3 toTarget = at - eye;
  // A target exactly at the eye has no direction to normalize and counts as seen without a ray.
  if (toTarget.sqrMagnitude() > 0) {
    const auto hit = engine::Physics::Raycast(eye, toTarget.normalized(), d, shootingMask);
    // Only the first hit is looked at, so whatever stands behind an object of the pass layer does
    // not block the sight. The limit d is measured from the soldier's root, although the ray
    // leaves from the head.
    if (hit && hit->distance < d && hit->collider->gameObject()->layer() != kSightPassLayer) return;
  }
  React(*this, at, d);
}

void EnemyController::TakeCoverAndShoot() {
  if (MovingToCoverOnShoot)
    MovingToCover();
  else
    ActiveDisparar();
}

void EnemyController::CheckWhenPlayerShoot(Vector3 puntoImpacto) {
  if (Busy(*this)) return;
  const Vector3 self = transform()->position();
  const float d = Vector3::Distance(self, puntoImpacto);
  if (d > AlertRadius(*this, self - puntoImpacto)) return;
  const float now = engine::Time::time();
  // Tested after the radius, so a shot too far away does not use up the gap. A reaction at 10.0 s
  // sets 10.5: a near shot at 10.3 is ignored, one at 10.5 counts. No ray is cast, so walls do not
  // muffle a shot.
  if (timeToNextCheckWhenPlayerShoot > now) return;
  timeToNextCheckWhenPlayerShoot = now + kShotReactionGap;
  React(*this, puntoImpacto, d);
}

// --- suspicion ---

namespace {
// The soldier stops: the walk speed is kept for later and the walk-out animation plays.
void StopToLook(EnemyController& e) {
  // Must run only on a soldier that is not yet aware, as both callers check. A second run would
  // store the speed of 0 over the saved walk speed, and the soldier would stay put once calm.
  e.isAware = true;
  engine::Animator* a = Anim(e);
  if (a) a->SetFloat("idleID", e.idleID);
  e.TargetSpeedOnAware = e.Targetspeed;
  e.Targetspeed = 0;
  if (a) {
    a->SetTrigger(e.actualspeed > 1.5f ? "RunOutTrigger" : "WalkOutTrigger");
    a->SetBool("ReadyToWalk", true);
  }
}

// The suspicion sign with a full yellow bar.
void ShowSuspicionSign(EnemyController& e) {
  SetShown(e.alert_suspicious_image.get(), true);
  if (engine::Image* yellow = e.alert_yellow_image.get()) yellow->setEnabled(true);
  e.suspiciousValue = 1;
  if (engine::Image* bar = e.suspicious_sliderfill.get()) {
    bar->setFillAmount(1);
    // The bar is shared with the alarm countdown, which paints it red and disables the yellow
    // image, so both are set again here.
    bar->color = engine::Color::yellow();
  }
}
}  // namespace

void EnemyController::ActiveAware() {
  if (isAware) return;
  StopToLook(*this);
  // A zombie just stops: it gets no sign and no draining bar, so check_suspicious does not end its
  // awareness.
  if (!isZombie) {
    lookRandomlyOnAware = true;
    if (!TournamentBoss(*this)) ShowSuspicionSign(*this);
    InvokeRepeating("check_suspicious", kSuspicionStep, kSuspicionStep);
  }
  activarCanvasGroup();
}

// Each 0.1 s step takes 0.02 off, so after 2 s the bar stands at about 0.6. The step that reaches
// zero ends the suspicion and, through DesactiveAware, this repetition.
void EnemyController::check_suspicious() {
  suspiciousValue -= kSuspicionLoss;
  if (engine::Image* bar = suspicious_sliderfill.get()) bar->setFillAmount(suspiciousValue);
  if (suspiciousValue <= 0) DesactiveAware();
}

// Serves both as the end of a suspicion and as a reset before a fight: ActiveDisparar and
// AlertBoss call it first and then set their own flags over its result.
void EnemyController::DesactiveAware() {
  CancelInvoke("check_suspicious");
  firstLookpoint = Vector3::zero();
  engine::Animator* a = Anim(*this);
  if (a) {
    a->SetFloat("HorAimAngle", 0);
    a->SetFloat("Turn90", 0);
  }
  isAware = false;
  const Estado state = StateOf(*this);
  // The pose fades out only while the scene is calm or on alert; in the other states idleID drops
  // to 0 at once.
  if (state == Estado::normal || state == Estado::alerta) {
    tempidle = a ? a->GetFloat("idleID") : 0;
    CancelInvoke("IdleToZero");  // one fade at a time
    InvokeRepeating("IdleToZero", 0, kIdleFadeStep);
  } else if (a) {
    a->SetFloat("idleID", 0);
  }
  lookRandomlyOnAware = false;
  hideAwareSign();
  // Restores the walk only if the soldier is still stopped. A speed of 1.2 saved by StopToLook
  // comes back here, but a speed set in the meantime, such as speed_onalarm, stays.
  if (Targetspeed == 0) {
    Targetspeed = TargetSpeedOnAware;
    TargetSpeedOnAware = 0;
  }
  // Comes last, so whatever the mission reads of this soldier is already its calm state.
  if (state == Estado::alerta)
    if (IMission* m = MissionOf(*this)) m->CheckEstadoAlertToNormal();
}

// Takes 0.1 off every 0.05 s. From 0.25 it goes to 0.15, 0.05 and then below zero, where it writes
// an exact 0 and stops repeating.
void EnemyController::IdleToZero() {
  tempidle -= 0.1f;
  engine::Animator* a = Anim(*this);
  if (a) a->SetFloat("idleID", tempidle);
  if (tempidle <= 0) {
    CancelInvoke("IdleToZero");
    if (a) a->SetFloat("idleID", 0);
    tempidle = 0;
  }
}

void EnemyController::hideAwareSign() {
  SetShown(alert_suspicious_image.get(), false);
  if (engine::Image* yellow = alert_yellow_image.get()) yellow->setEnabled(false);
}

// Not the full reverse of hideAwareSign: the sign's game object stays as it is, and only the
// yellow image is enabled.
void EnemyController::ShowAwareSign() {
  if (engine::Image* yellow = alert_yellow_image.get()) yellow->setEnabled(true);
}

// Runs 2.5 s after the sighting. DesactiveAware clears the point too, so the earlier of the two
// ends the look.
void EnemyController::DesactivarFirstLook() {
  firstLookpoint = Vector3::zero();
}

// --- fighting and the alarm ---

void EnemyController::ActiveDisparar() {
  if (!isActivo || isDead || isZombie) return;
  const bool active = gameObject()->activeInHierarchy();
  // The done() tests here and below keep one copy of each routine, which matters because this
  // method calls itself again every second for a soldier far from the player.
  if (isWaitToDoAlarm && active && activarAlertaRoutine.done())
    activarAlertaRoutine = StartRoutine(ActivarAlerta());
  if (active && delayedAlertRoutine.done()) delayedAlertRoutine = StartRoutine(DelayedAlert());
  // Must come before the lines below: it clears isAware and may restore the walk speed, which the
  // fight then sets to true and 0 again.
  DesactiveAware();
  if (engine::Animator* a = Anim(*this)) a->SetFloat("idleID", idleID);
  Targetspeed = 0;
  isMovingToCover = false;
  lookRandomlyOnAware = false;
  isAware = true;
  isAimingPlayer = true;
  buscaTorretaCercana();
  const PlayerControl* player = myplayercontrol.get();
  if (!player)
    if (const IMission* m = MissionOf(*this)) player = m->myplayercontrol();
  const bool far = player && Vector3::Distance(transform()->position(),
                                               player->transform()->position()) >= kFarFromPlayer;
  // At 250 units a rifleman takes its aiming stance and tries again in 1 s, until the player is
  // nearer than 200; a sniper goes straight on to Shooting. With no player found the distance does
  // not hold it back.
  if (far && !IsSniper && !IsBazooka) {
    Invoke("ActiveDisparar", 1);
    return;
  }
  Invoke("Shooting", engine::Random::Range(frecuencyShootMin, frecuencyShootMax));
}

void EnemyController::buscaTorretaCercana() {
  takeTorreta();  // the free, intact turret of its cover, else it aims with IK
}

// A soldier killed during the wait raises no alert this way.
engine::Routine<> EnemyController::DelayedAlert() {
  co_await engine::WaitSeconds(MissionTempData::EnemiesDelayAlarm + 0.5f);
  if (!isDead && activarAlertaRoutine.done()) activarAlertaRoutine = StartRoutine(ActivarAlerta());
}

// Starts the visible countdown if none is running and reports the player on its own timer as well,
// so the mission can receive PlayerDetected more than once. In a detected scene 0.1 s is enough,
// and in an ending one nothing starts.
engine::Routine<> EnemyController::ActivarAlerta() {
  const Estado state = StateOf(*this);
  if (Ending(state)) co_return;
  if (state != Estado::detectado) {
    if (alarmCountdownRoutine.done()) alarmCountdownRoutine = StartRoutine(ActionDarAlarma(0));
    co_await engine::WaitSeconds(tiempoToAlarm);
  } else {
    co_await engine::WaitSeconds(0.1f);
  }
  if (isActivo && !isDead)
    if (IMission* m = MissionOf(*this)) m->PlayerDetected();
}

engine::Routine<> EnemyController::ActionDarAlarma(float tiempoaviso) {
  if (tiempoaviso > 0) co_await engine::WaitSeconds(tiempoaviso);
  CancelInvoke("check_suspicious");
  hideAwareSign();
  // Set only after the warning delay. Until then the running alarmCountdownRoutine is what keeps a
  // second countdown from starting.
  isWaitToDoAlarm = true;
  if (IMission* m = MissionOf(*this); m && m->isplayingmision())
    if (InGameHUD* hud = m->Hud())
      if (alarmsignuiController* signs = hud->AlarmSign_Controller.get()) signs->newAlarm(this);
  const float total = tiempoToAlarm * TeamFactor::TeamFactorAlertTime;
  engine::Debug::Log("Tiempo de Alarma= " + Num(total) + "   enemy:" + gameObject()->name());
  // A tiempoToAlarm of 0 or less skips the countdown and gives the alarm at once. The loop runs
  // only with a positive total, so its divisions are sound.
  float remaining = tiempoToAlarm > 0 ? total : 0;
  while (remaining > 0) {
    // The two values run in opposite directions: with a total of 4 and 3 left, alarm_t_filled is
    // 0.75 and the red bar shows 0.25.
    alarm_t_filled = remaining / total;
    // The sign is set again at each step because other calls can hide it during the countdown,
    // such as DesactiveAware when the soldier starts to fight.
    SetShown(alert_suspicious_image.get(), true);
    SetShown(alert_detectado_image.get(), true);
    if (engine::Image* yellow = alert_yellow_image.get()) yellow->setEnabled(false);
    if (engine::Image* detected = alert_detectado_image.get()) detected->setEnabled(true);
    if (engine::Image* bar = suspicious_sliderfill.get()) {
      bar->setFillAmount(1 - remaining / total);
      bar->color = engine::Color::red();
    }
    if (engine::Text* label = enemy_name.get()) label->gameObject()->SetActive(false);
    lookRandomlyOnAware = true;
    activarCanvasGroup();
    // Someone else has already raised the alarm: the remaining time goes below zero, so the loop
    // ends after one more 0.1 s wait.
    if (StateOf(*this) == Estado::detectado) remaining = -kAlarmStep;
    co_await engine::WaitSeconds(kAlarmStep);
    remaining -= kAlarmStep;
  }
  isWaitToDoAlarm = false;
  if (isDead) co_return;
  if (!isMovingToCover) Targetspeed = speed_onalarm;
  lookRandomlyOnAware = false;
  if (IMission* m = MissionOf(*this)) m->PlayerDetected();
  hideAwareSign();
  checkAvisoPlayerDetectedOtherEnemy_step2();
}

void EnemyController::checkAvisoPlayerDetectedOtherEnemy_step2() {
  engine::Debug::Log("checkAvisoPlayerDetectedOtherEnemy_step2:" + gameObject()->name());
  if (isBossAlerted) return;
  ActiveAware();
  Fight(*this);
}

void EnemyController::checkAvisoPlayerDetectedOtherEnemy(Vector3 posOtherEnemy, float tiempoaviso) {
  if (isWaitToDoAlarm || Ending(StateOf(*this)) || Busy(*this)) return;
  IMission* m = MissionOf(*this);
  const Vector3 self = transform()->position();
  const float e = Vector3::Distance(self, posOtherEnemy);
  // A warner at the very same spot gives no direction, so the forward vector avoids a division by
  // zero.
  const Vector3 dir = e > 0 ? (posOtherEnemy - self) / e : transform()->forward();
  // Without a hit the way counts as clear. For a warner 12 away b starts at 17, which passes the b
  // > e test; a wall hit at 7 fails it.
  float b = e + 5;
  if (const auto hit = engine::Physics::Raycast(self + Vector3(0, kWarnerEyeHeight, 0), dir, e + 10,
                                                shootingMask)) {
    b = hit->distance;
    engine::Debug::LogWarning("Enemy Check raycast:" + gameObject()->name() +
                              " hit:" + hit->collider->gameObject()->name() +
                              " distanceObstacle:" + Num(b) + " distaceToOtherEnemyDied:" + Num(e) +
                              "  radioAlertaToEnenmy:" + Num(radioAlertaOtherEnemies));
  }
  // With a radioAlertaOtherEnemies of 20, a warner in front is heeded up to 20 and one behind or
  // exactly beside up to 6.
  const float f = Vector3::Dot(dir, transform()->forward()) > 0 ? 1.0f : kBehindWarnerFactor;
  const float reach = radioAlertaOtherEnemies * f;
  // The lower limit of 0.1 keeps a warning from the soldier's own position from starting an alarm.
  if (b > e && e >= 0.1f && e <= reach) {
    engine::Debug::Log("PlayerDetected by " + gameObject()->name() +
                       " distaceToOtherEnemy:" + Num(e) + "   radioDetectionMax:" + Num(reach) +
                       " distanceObstacle:" + Num(b));
    if (StateOf(*this) == Estado::detectado) {
      if (m) m->PlayerDetected();
      Invoke("checkAvisoPlayerDetectedOtherEnemy_step2", tiempoaviso);
    } else if (alarmCountdownRoutine.done() && gameObject()->activeInHierarchy()) {
      alarmCountdownRoutine = StartRoutine(ActionDarAlarma(tiempoaviso));
    }
    return;
  }
  // A warning that is blocked or too far behind still raises suspicion inside the full radius:
  // with a radius of 20, a warner 10 behind fails the reach of 6 but makes the soldier look.
  if (e <= radioAlertaOtherEnemies && !isDead && !isAware) ActiveAware();
}

// isBossAlerted makes checkAvisoPlayerDetectedOtherEnemy_step2 return early, and
// AwarePostInitialWalking makes the boss busy for sights and shots. A boss still on its path
// finishes the walk; one without a path looks for a cover at once.
void EnemyController::AlertBoss() {
  DesactiveAware();
  isBossAlerted = true;
  if (!isMovingToCover) Targetspeed = speed_onalarm;
  AwarePostInitialWalking = true;
  if (waypoints_bezier.empty()) {
    waitToMovingToCover = true;
    MovingToCover_step1();
  }
}

// SetAlarm repeats none of these tests, so they belong before a call to it.
bool EnemyController::CanSetAlarm() const {
  const Estado state = StateOf(*this);
  return isActivo && !isDead && (state == Estado::normal || state == Estado::alerta) &&
         !isWaitToDoAlarm;
}

// Unlike ActiveAware it starts no draining bar, because the countdown takes over the sign at once.
void EnemyController::SetAlarm() {
  if (!isAware) {
    StopToLook(*this);
    if (!TournamentBoss(*this)) ShowSuspicionSign(*this);
  }
  if (alarmCountdownRoutine.done() && gameObject()->activeInHierarchy())
    alarmCountdownRoutine = StartRoutine(ActionDarAlarma(0));
}

// These strings are the names passed to Invoke, InvokeRepeating and CancelInvoke, so a renamed
// method needs both changed together.
void EnemyController::describeAwareness(engine::TypeBuilder<EnemyController>& t) {
  using E = EnemyController;
  t.field("ContourHint", &E::ContourHint)
      .field("suspicious_sliderfill", &E::suspicious_sliderfill)
      .field("alert_suspicious_image", &E::alert_suspicious_image)
      .field("alert_detectado_image", &E::alert_detectado_image)
      .field("alert_yellow_image", &E::alert_yellow_image)
      .method("StartSight", &E::StartSight)
      .method("check_suspicious", &E::check_suspicious)
      .method("IdleToZero", &E::IdleToZero)
      .method("DesactivarFirstLook", &E::DesactivarFirstLook)
      .method("DesactiveAware", &E::DesactiveAware)
      .method("AlertBoss", &E::AlertBoss)
      .method("ShowAwareSign", &E::ShowAwareSign)
      .method("hideAwareSign", &E::hideAwareSign)
      .method("SetAlarm", &E::SetAlarm)
      .method("checkAvisoPlayerDetectedOtherEnemy_step2",
              &E::checkAvisoPlayerDetectedOtherEnemy_step2);
}
