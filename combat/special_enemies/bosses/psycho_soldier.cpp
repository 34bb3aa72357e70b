// The psychic boss's binding to its soldier, its glides and cover legs, and its animator loop.
#include "combat/special_enemies/bosses/psycho_soldier.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "combat/effects/destructible_shield.h"
#include "combat/enemies/cobertura_enemy.h"
#include "combat/enemies/enemy_controller.h"
#include "combat/player/player_control.h"
#include "combat/special_enemies/bosses/psychic_grenade.h"
#include "core/bezier.h"
#include "core/misc_utils.h"
#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/log/debug.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "engine/math/random.h"
#include "engine/registry/type_builder.h"
#include "missions/runtime/mission.h"

using engine::Vector3;

namespace {
// Leg lengths ignore height, although the move along a leg does follow the cover's height.
float Horizontal(const Vector3& a, const Vector3& b) {
  const float dx = b.x - a.x, dz = b.z - a.z;
  return std::sqrt(dx * dx + dz * dz);
}
}  // namespace

bool PsychoSoldier::Alive() const {
  const EnemyController* e = AssociatedEnemy.get();
  return e && !e->isDead;
}

// Eases the parameter instead of setting it. MovementLoop pulls hard towards the direction of
// travel and AnimatorLoop gently back to 0: from 0 towards 1 at 0.7 gives 0.7, and a pull back at
// 0.03 then leaves 0.679.
void PsychoSoldier::SetInput(float target, float factor) {
  engine::Animator* a = Anim.get();
  if (!a) return;
  a->SetFloat("input", engine::Mathf::Lerp(a->GetFloat("input"), target, factor));
}

void PsychoSoldier::Start() {
  StartRoutine(&PsychoSoldier::Binding);
}

// Waits for the soldier's activation, then takes it over. The early exits all come before the
// soldier is changed, and they leave bound_ false, so a later Activate does nothing.
engine::Routine<> PsychoSoldier::Binding() {
  tr = transform();
  while (AssociatedEnemy && !AssociatedEnemy->isActivo) co_await engine::NextFrame();
  EnemyController* e = AssociatedEnemy.get();
  if (!e) {
    engine::Debug::LogError("[PsychoSoldier] " + gameObject()->name() + " has no soldier");
    co_return;
  }
  myscenecontroller = e->myscenecontroller;
  CoversToSpawn.clear();
  for (const auto& ref : e->covers) {
    CoberturaEnemy* c = ref.get();
    // Grenades rise from free, undamaged covers of the soldier's own group.
    if (c && c->isEmpty && !c->isDamaged && c->grupoCobertura == e->GrupoCobertura)
      CoversToSpawn.push_back(ref);
  }
  CoversToMove = e->coversPreferentes;
  // A cover the boss glides to is not also a place where grenades rise.
  std::erase_if(CoversToSpawn, [&](const engine::Ref<CoberturaEnemy>& c) {
    return std::any_of(CoversToMove.begin(), CoversToMove.end(),
                       [&](const auto& m) { return m.get() == c.get(); });
  });
  if (CoversToMove.empty() || CoversToSpawn.empty()) {
    // Without covers to glide between or to raise grenades from there is no psychic fight:
    // the soldier goes on as it is.
    engine::Debug::LogError("[PsychoSoldier] " + e->gameObject()->name() + " has no " +
                            (CoversToMove.empty() ? "preferred covers to move between"
                                                  : "covers to raise grenades from"));
    co_return;
  }
  bound_ = true;

  e->speed_interpoints = Speed;
  e->speed_onalarm = Speed;
  e->RecalculateInitialPath();
  // The soldier's recalculated entry path is copied as the boss's first glide, so this has to
  // follow RecalculateInitialPath.
  waypoints_bezier = e->waypoints_bezier;
  normalizedtime = e->normalizedtime;
  distance = e->distanceBezier;
  actualtime = e->actualtime;
  totaltime = e->totaltime;

  if (!Anim) Anim = e->anim;
  if (engine::Animator* a = Anim.get(); a && PsychoController)
    a->setRuntimeAnimatorController(PsychoController);
  if (engine::GameObject* weapon = e->weapon_object.get()) weapon->SetActive(false);
  // With the soldier's component switched off, the loops started below are what moves the boss.
  e->setEnabled(false);
  e->OnHitCallback = [this] { OnHit(); };

  if (e->HasShield && e->Shield) {
    Shield = e->Shield;
    Shield->OnDestroyCallback = [this] { OnShieldDestroyed(); };
    // The impact effect is hooked up only if it is already set at this point; one assigned after
    // the binding is not connected here.
    if (ForceFieldImpact)
      Shield->OnDamageCallback = [this](float d, const Vector3& p, const Vector3& dir) {
        OnShieldHit(d, p, dir);
      };
  }

  StartRoutine(&PsychoSoldier::MovementLoop);
  StartRoutine(&PsychoSoldier::AnimatorLoop);
  // A Deactivate during this wait ends the binding with the other routines, so the fight loops do
  // not start. Activate needs its own check for that, as a level script may run it on another
  // component.
  co_await engine::WaitSeconds(Delay);
  StartFightLoops();
}

void PsychoSoldier::StartFightLoops() {
  StartRoutine(&PsychoSoldier::AttackLoop);
  StartRoutine(&PsychoSoldier::SpawnLoop);
}

// Deactivate raises generation_, so a call that read 1 before the wait and finds 2 after it starts
// no attacks or spawns. Movement and animation begin at once.
engine::Routine<> PsychoSoldier::Activate() {
  if (!bound_) co_return;
  StartRoutine(&PsychoSoldier::MovementLoop);
  StartRoutine(&PsychoSoldier::AnimatorLoop);
  // A stop while waiting cancels the start of the fight.
  const int generation = generation_;
  co_await engine::WaitSeconds(Delay);
  if (generation == generation_ && Alive()) StartFightLoops();
}

void PsychoSoldier::ActivateMovement() {
  StartRoutine(&PsychoSoldier::MovementLoop);
}

// The player's point is brought to the boss's own height so that the boss turns without tilting.
// Closer than 0.0001 units there is no usable direction, and the rotation stays as it is.
void PsychoSoldier::LookAtPlayer() {
  const IMission* scene = myscenecontroller.get();
  const PlayerControl* player = scene ? scene->myplayercontrol() : nullptr;
  if (!player) return;
  engine::Transform* self = transform();
  Vector3 at = player->transform()->position();
  at.y = self->position().y;
  const Vector3 look = at - self->position();
  if (look.sqrMagnitude() > 1e-8f) self->setRotation(engine::Quaternion::LookRotation(look));
}

// Works in two modes. While waypoints_bezier holds samples the boss follows that glide, whatever
// canMove says; after that it travels cover to cover through movement_pattern and pauses while it
// attacks or is hit. It keeps facing the player during those pauses.
engine::Routine<> PsychoSoldier::MovementLoop() {
  engine::Transform* self = transform();
  actualpos = self->position();
  while (Alive()) {
    const float dt = engine::Time::deltaTime();
    if (!waypoints_bezier.empty()) {
      actualtime += dt;
      const float u = totaltime > 0 ? actualtime / totaltime : 1;
      const Vector3 target = Bezier::GetPositionInternal(waypoints_bezier, normalizedtime, u);
      // The boss trails the target point, closing a tenth of the gap in a frame of 0.02 seconds.
      // It may therefore be short of the path's end when u reaches 1, and the first leg starts
      // from where it really stands.
      actualpos = Vector3::Lerp(actualpos, target, dt * 5);
      self->setPosition(actualpos);
      const float rx = (target - actualpos).x;
      SetInput(rx != 0 ? engine::Mathf::Sign(rx) : 0, 0.7f);
      if (u >= 1) {
        // Emptying the samples switches the loop to cover legs, which need a pattern ready.
        waypoints_bezier.clear();
        generate_movement_pattern();
        co_await engine::WaitSeconds(2);
        continue;
      }
    } else if (canMove() && !movement_pattern.empty() &&
               cover_id < static_cast<int>(movement_pattern.size())) {
      const CoberturaEnemy* goal = movement_pattern[static_cast<size_t>(cover_id)].get();
      // On a leg actualpos stays at the starting point and p is the share covered, unlike in a
      // glide, where actualpos is the moving position. A leg of no length counts as finished.
      const float p = engine::Mathf::Clamp01(distance > 0 ? actualdistance / distance : 1);
      const Vector3 target =
          goal ? Vector3::Lerp(actualpos, goal->transform()->position(), p) : self->position();
      // Has to be read before the move below, or it would be 0. At speed 1 of 2 towards lower x
      // the animator is eased towards -0.5.
      const float dx = target.x - self->position().x;
      self->setPosition(target);
      SetInput(engine::Mathf::Clamp(engine::Mathf::Sign(dx) * actualspeed / Speed, -1.0f, 1.0f),
               0.7f);
      // With the default values an 8-unit leg speeds up over its first 2 units, to about sqrt(2 *
      // 1 * 2) = 2, and slows over the last 2. The floor of 0.5 keeps the boss from stalling
      // before the end of the leg.
      if (p < acc_t && actualspeed < Speed)
        actualspeed = std::min(actualspeed + Acc * dt, Speed);
      else if (p > decc_t && actualspeed > 0.5f)
        actualspeed = std::max(actualspeed - Acc * dt, 0.5f);
      actualdistance += actualspeed * dt;
      // A 10-unit leg ends after 9.5 units, and the next one starts from there. The speed is
      // carried over; only a new pattern sets it back to 0.
      if (p >= 0.95f) {
        ++cover_id;
        if (cover_id >= static_cast<int>(movement_pattern.size())) {
          co_await engine::WaitSeconds(3);
          generate_movement_pattern();
          continue;
        }
        actualpos = self->position();
        CurrentCover = movement_pattern[static_cast<size_t>(cover_id)];
        distance = CurrentCover ? Horizontal(actualpos, CurrentCover->transform()->position()) : 0;
        actualdistance = 0;
      }
    }
    LookAtPlayer();
    co_await engine::NextFrame();
  }
}

void PsychoSoldier::generate_movement_pattern() {
  // The upper bound is excluded, so the defaults 3 and 6 give three to five covers, or fewer if
  // CoversToMove is shorter.
  const int n = std::min(engine::Random::Range(MovePatternMinCovers, MovePatternMaxCovers),
                         static_cast<int>(CoversToMove.size()));
  actualpos = transform()->position();
  cover_id = 0;
  actualspeed = 0;
  const bool wasEmpty = movement_pattern.empty();
  movement_pattern = CoversToMove;
  MiscUtils::Shuffle(movement_pattern);
  // The first pattern has no current cover to avoid, and a single cover has nothing to swap with.
  // The swap comes before the list is cut, so covers about to be dropped can take the first place
  // too.
  if (!wasEmpty && movement_pattern.size() > 1 && movement_pattern.front() == CurrentCover) {
    const int j = engine::Random::Range(1, static_cast<int>(movement_pattern.size()));
    std::swap(movement_pattern[0], movement_pattern[static_cast<size_t>(j)]);
  }
  movement_pattern.resize(static_cast<size_t>(std::max(n, 0)));
  actualdistance = 0;
  if (movement_pattern.empty()) return;
  CurrentCover = movement_pattern.front();
  distance = CurrentCover ? Horizontal(actualpos, CurrentCover->transform()->position()) : 0;
}

// The constant pull to 0 lets the movement pose fade when the boss stands still. This loop also
// ends the hit reaction that OnHit starts.
engine::Routine<> PsychoSoldier::AnimatorLoop() {
  while (Alive()) {
    SetInput(0, 0.03f);
    if (hit_time > 0) {
      hit_time -= engine::Time::deltaTime();
      if (hit_time <= 0) {
        isBeingHit = false;
        if (engine::Animator* a = Anim.get()) a->SetBool("hit", false);
      }
    }
    co_await engine::NextFrame();
  }
}

// Each hit starts the 0.03 seconds anew, about two frames at 60 per second. AnimatorLoop counts
// them down, so a hit taken while the loops are stopped holds up cover legs and spawning until
// that loop runs again.
void PsychoSoldier::OnHit() {
  isBeingHit = true;
  if (engine::Animator* a = Anim.get()) a->SetBool("hit", true);
  hit_time = 0.03f;
}

void PsychoSoldier::describe(engine::TypeBuilder<PsychoSoldier>& t) {
  using P = PsychoSoldier;
  t.field("Root", &P::Root)
      .field("Shield", &P::Shield)
      .field("Anim", &P::Anim)
      .field("AssociatedEnemy", &P::AssociatedEnemy)
      .field("ObjectsHeightOffset", &P::ObjectsHeightOffset)
      .field("PsychoController", &P::PsychoController)
      .field("PsychicRadius", &P::PsychicRadius)
      .field("Speed", &P::Speed)
      .field("Acc", &P::Acc)
      .field("GrenadePrefab", &P::GrenadePrefab)
      .field("GrenadeFuseTime", &P::GrenadeFuseTime)
      .field("MaxGrenadesSpawns", &P::MaxGrenadesSpawns)
      .field("MinSpawnGrenadeFrequency", &P::MinSpawnGrenadeFrequency)
      .field("MaxSpawnGrenadeFrequency", &P::MaxSpawnGrenadeFrequency)
      .field("CoversToSpawn", &P::CoversToSpawn)
      .field("CoversToMove", &P::CoversToMove)
      .field("acc_t", &P::acc_t)
      .field("decc_t", &P::decc_t)
      .field("frequencyAttackMin", &P::frequencyAttackMin)
      .field("frequencyAttackMax", &P::frequencyAttackMax)
      .field("minAttacks1", &P::minAttacks1)
      .field("maxAttacks1", &P::maxAttacks1)
      .field("HelpSpawn", &P::HelpSpawn)
      .field("Delay", &P::Delay)
      .field("MovePatternMinCovers", &P::MovePatternMinCovers)
      .field("MovePatternMaxCovers", &P::MovePatternMaxCovers)
      .method("OnAttack", &P::OnAttack)
      .method("OnHit", &P::OnHit)
      .method("Deactivate", &P::Deactivate);
}
ENGINE_TYPE(PsychoSoldier);
