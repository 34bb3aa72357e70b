// Zombie actions. A zombie idles, walks its approach path and, at the end of it, does the action
// its record chose: it jumps at the player for the quick-time fight, strikes the player again and
// again, or bites or fights a civilian nearby. The player's side of the fight calls back into
// ActionZombieKilled (the player won) or ActionZombieMordisco (the player lost).

#include <cmath>
#include <string>
#include <vector>

#include "combat/enemies/civilian_controller.h"
#include "combat/enemies/enemy_body_parameter.h"
#include "combat/enemies/enemy_controller.h"
#include "combat/enemies/enemy_links.h"
#include "combat/player/player_control.h"
#include "core/bezier.h"
#include "core/centinelas.h"
#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"
#include "engine/log/debug.h"
#include "engine/math/random.h"
#include "engine/registry/type_builder.h"
#include "missions/runtime/mission.h"
#include "ui/targetting_screen.h"

using engine::Vector3;

namespace {
constexpr float kJumpDistance = 1;      // in front of the player, for the fight
constexpr float kBiteDistance = 0.75f;  // in front of the player, for the bite
constexpr float kFightDelay = 0.5f;     // from the jump to the fight
constexpr float kFightMeterStart = 0.5f;
constexpr float kResultWait = 2;  // from the fight's result to the death
constexpr float kStrikeGap = 0.1f;
constexpr float kStrikeMin = 1.25f, kStrikeMax = 3;
constexpr float kCivilianReach = 2;  // a civilian closer than this can be bitten
constexpr float kBiteStep = 0.1f;
constexpr float kBiteShare = 0.05f;  // of the civilian's full health per step
constexpr float kFightShare = 0.01f;
constexpr float kKnockBackWait = 2.5f;
constexpr float kKnockBackPause = 2;
constexpr float kWalkTimeFactor = 0.35f;  // walk time per unit of length at speed 1

// The animator when it can take parameters.
engine::Animator* Controlled(engine::Animator* a) {
  return a && a->hasController() ? a : nullptr;
}

using enemy_links::MissionOf;

using enemy_links::PlayerOf;

engine::Transform* RootOf(PlayerControl& p) {
  if (engine::Transform* t = p.tr.get()) return t;
  return p.transform();
}

// The civilian's animator: found at its activation, else on its object.
engine::Animator* CivilianAnimator(civilianController& c) {
  if (engine::Animator* a = c.anim.get()) return a;
  return c.gameObject()->GetComponent<engine::Animator>();
}

bool MissionEnding(const IMission* mission) {
  if (!mission) return false;
  using E = IMission::EstadosEscena;
  return mission->estadoescena() == E::prefinal || mission->estadoescena() == E::finalmision;
}

// Stands the zombie `distance` in front of the player, facing it.
void PlaceInFrontOf(engine::Transform& zombie, PlayerControl& player, float distance) {
  engine::Transform* root = RootOf(player);
  const Vector3 at = root->position();
  zombie.setPosition(at + root->forward() * distance);
  zombie.LookAt(at);
}

// A point of the world in the frame the zombie's walk is kept in (its parent's).
Vector3 InWalkFrame(const engine::Transform& zombie, const Vector3& world) {
  const engine::Transform* parent = zombie.parent();
  return parent ? parent->InverseTransformPoint(world) : world;
}

// The walk of the per-frame step through the given points (in the walk frame), at `speed`. The
// spline runs from its second control point to the one before last: the ends are given twice.
void SetWalk(EnemyController& e, const Vector3& from, const std::vector<Vector3>& through,
             const Vector3& to, float speed) {
  e.waypoints_bezier = Bezier::GetBezierCurve(from, through, to, false);
  e.normalizedtime = Bezier::CalculateNormalizedTimes(e.waypoints_bezier, e.distanceBezier);
  e.waypointLastPos = e.waypoints_bezier.empty() ? to : e.waypoints_bezier.back();
  e.Targetspeed = speed;
  e.totaltime = e.distanceBezier * kWalkTimeFactor / speed;
}

// Out of the fight and back to walking, as after a push.
void ResetAfterPush(EnemyController& e) {
  e.isCover = false;
  e.isAware = false;
  if (engine::Animator* a = Controlled(e.anim.get())) {
    a->SetBool("ReadyToWalk", true);
    a->SetBool("IsCover", false);
    a->SetBool("issliding", false);
    a->SetBool("IsShoot", false);
  }
  e.waitToMovingToCover = true;
  e.isAimingPlayer = false;
  e.actualtime = 0;
  e.isZombieAction = false;
}
}  // namespace

int EnemyController::ZombieActionNumber(float zIdAttack) {
  const float up = std::ceil(zIdAttack);
  // Any action beyond 4 plays the attack only, so far-off values need no exact number.
  if (!(up >= -1000 && up <= 1000)) return -1;
  return static_cast<int>(up);
}

void EnemyController::StartZombieAction() {
  isZombieAction = true;
  engine::Animator* a = Controlled(anim.get());
  if (a) a->SetFloat("z_id_attack", z_id_attack);
  switch (ZombieActionNumber(z_id_attack)) {
    case 0:
      StartRoutine(ActionZombieToPlayer());
      break;
    case 1:
      StartRoutine(ActionZombieDamageToPlayer());
      break;
    case 3:
      StartRoutine(ActionZombieToCivilian(false));
      break;
    case 4:
      StartRoutine(ActionZombieToCivilian(true));
      break;
    default:  // 2 and any other value: the attack clip's strikes do the rest
      if (a) a->SetBool("z_isAttack", true);
      break;
  }
}

engine::Routine<> EnemyController::ActionZombieToPlayer() {
  engine::Debug::Log("Action Zombie On Player!");
  isquickactioning = true;
  isZombieAction = false;
  engine::Transform* self = transform();
  ActionZombie_lastPos = self->position();
  ActionZombie_lastRot = self->eulerAngles();
  if (PlayerControl* player = PlayerOf(*this)) PlaceInFrontOf(*self, *player, kJumpDistance);
  co_await engine::WaitSeconds(kFightDelay);
  if (PlayerControl* player = PlayerOf(*this)) player->show_quickAction(this);
  if (engine::Animator* a = Controlled(anim.get())) {
    a->SetTrigger("z_quickAction_IN");
    a->SetFloat("z_quickAction_fight", kFightMeterStart);
  }
}

engine::Routine<> EnemyController::ActionZombieDamageToPlayer() {
  if (engine::Animator* a = Controlled(anim.get())) a->SetBool("z_isAttack", true);
  while (!isDead) {
    co_await engine::WaitSeconds(kStrikeGap);
    if (engine::Animator* a = Controlled(anim.get())) a->SetBool("z_isAttack", true);
    co_await engine::WaitSeconds(engine::Random::Range(kStrikeMin, kStrikeMax));
    if (engine::Animator* a = Controlled(anim.get())) a->SetBool("z_isAttack", false);
    co_await engine::WaitSeconds(kStrikeGap);
  }
}

void EnemyController::ActionZombieDamageToPlayerStep2() {
  // A zombie fighting a civilian strikes it, not the player.
  if (ZombieActionNumber(z_id_attack) == 4) return;
  PlayerControl* player = PlayerOf(*this);
  if (!player) return;
  engine::Transform* self = transform();
  const Vector3 at = Head ? Head->position() : self->position();
  player->ApplyDirectDamage(potencia_damageToPlayer, self->forward(), at,
                            PlayerControl::origenDamage::zombie);
}

engine::Routine<> EnemyController::ActionZombieToCivilian(bool haslucha) {
  IMission* mission = MissionOf(*this);
  const Vector3 here = transform()->position();
  if (mission) {
    // The last one of the mission's list within reach.
    for (const engine::Ref<civilianController>& c : mission->map_civilians())
      if (civilianController* found = c.get())
        if (Vector3::Distance(found->transform()->position(), here) < kCivilianReach)
          civilian = found;
  }
  if (!civilian) co_return;
  if (engine::Animator* a = Controlled(anim.get())) a->SetBool("z_isAttack", true);
  const float share = haslucha ? kFightShare : kBiteShare;
  if (haslucha)
    if (engine::Animator* ca = Controlled(CivilianAnimator(*civilian)))
      if (!ca->GetBool("fight_IN")) {
        ca->SetBool("fight_OUT", false);
        ca->SetBool("fight_IN", true);
      }
  for (;;) {
    co_await engine::WaitSeconds(kBiteStep);
    mission = MissionOf(*this);
    civilianController* c = civilian.get();
    if (!c || !c->gameObject()->activeInHierarchy() || MissionEnding(mission)) co_return;
    engine::Transform* head = c->Head ? c->Head.get() : c->transform();
    c->ApplyDamage(c->GetInitialHealth() * share, 1, head->up() * 0.5f, head, head->position(),
                   EnemyBodyParameter::cabeza);
    if (mission)
      mission->UpdateMensajeFrontAssault(
          "HUMAN ATTACKED!", 1,
          static_cast<engine::Color>(Centinelas::_color(Centinelas::enumcolores::negro)));
    if (!hasTargetMark) {
      hasTargetMark = true;
      if (Head)
        if (TargettingScreen* marks = TargettingScreen::_instance)
          marks->CreateTargetting(Head->gameObject());
    }
    if (isDead || c->isDead) {
      if (engine::Animator* a = Controlled(anim.get())) a->SetBool("z_isAttack", false);
      co_return;
    }
  }
}

engine::Routine<> EnemyController::ActionZombieKilled() {
  if (engine::Animator* a = Controlled(anim.get())) {
    a->SetInteger("z_quickAction_result", 1);
    a->SetTrigger("z_dead");
  }
  co_await engine::WaitSeconds(kResultWait);
}

void EnemyController::ActionZombieKilled_step2() {
  engine::Transform* self = transform();
  engine::Transform* head = Head ? Head.get() : self;
  ApplyDamage(damage_objetive, 1, -self->forward(), head, head->position(),
              EnemyBodyParameter::estomago, false);
}

engine::Routine<> EnemyController::ActionZombieMordisco(float porceDamageCharacter) {
  engine::Debug::Log("ActionZombieMordisco! ");
  if (PlayerControl* player = PlayerOf(*this)) PlaceInFrontOf(*transform(), *player, kBiteDistance);
  if (engine::Animator* a = Controlled(anim.get())) a->SetInteger("z_quickAction_result", 2);
  co_await engine::WaitSeconds(kResultWait);
  if (engine::Animator* a = Controlled(anim.get())) a->SetTrigger("z_dead");
  // A player who lost with an empty meter lost its whole life: the zombie stays.
  if (porceDamageCharacter < 1) ActionZombieKilled_step2();
}

engine::Routine<> EnemyController::ActionZombieKnockBack(bool isKilled) {
  engine::Debug::Log(std::string("ActionZombieKnockBack! ") + (isKilled ? "True" : "False"));
  co_await engine::WaitSeconds(kKnockBackWait);
  engine::Transform* self = transform();
  self->SetPositionAndRotation(ActionZombie_lastPos,
                               engine::Quaternion::Euler(ActionZombie_lastRot));
  if (engine::Animator* a = Controlled(anim.get())) {
    a->SetTrigger("z_quickAction_OUT");
    a->SetTrigger("z_push");
    a->SetFloat("z_id_attack", 0);
  }
  isZombieKnockBack = true;
  ResetAfterPush(*this);

  // Backwards, in the frame the walk is kept in.
  Vector3 from = self->localPosition();
  Vector3 back = InWalkFrame(*self, self->position() - self->forward()) - from;
  SetWalk(*this, from, {from, from + back * 1.5f, from + back * 3}, from + back * 3, 1);
  while (isZombieKnockBack) co_await engine::NextFrame();

  if (engine::Animator* a = Controlled(anim.get())) a->SetFloat("z_id_attack", 0);
  co_await engine::WaitSeconds(kKnockBackPause);
  ResetAfterPush(*this);

  // Slowly forward, towards the end of its approach.
  from = self->localPosition();
  const Vector3 ahead = InWalkFrame(*self, self->position() + self->forward()) - from;
  std::vector<Vector3> through = {from, from + ahead * 1.5f};
  if (!InitialPath.empty() && InitialPath.back())
    through.push_back(InWalkFrame(*self, InitialPath.back()->position()));
  SetWalk(*this, from, through, through.back(), 0.25f);
  actualpos = from;
  actualtime = 0;
  if (!isKilled) isZombieAction = true;
}

void EnemyController::ZombieToActionStep2() {
  engine::Animator* a = anim.get();
  if (!a) return;
  if (a->hasController()) a->SetBool("z_idle_to_action_step2", true);
  isidletoactionstep2 = true;
}

void EnemyController::describeZombie(engine::TypeBuilder<EnemyController>& t) {
  using E = EnemyController;
  t.method("StartZombieAction", &E::StartZombieAction)
      .method("ZombieToActionStep2", &E::ZombieToActionStep2)
      .method("ActionZombieDamageToPlayerStep2", &E::ActionZombieDamageToPlayerStep2)
      .method("ActionZombieKilled_step2", &E::ActionZombieKilled_step2);
}
