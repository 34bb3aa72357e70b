// Enemy covers and moving between them: when a soldier starts a move, which covers are its
// candidates, re-planning a walk under way, shortening a walk it cannot re-plan, shooting from
// where it stands without a cover, and leaving a destroyed cover. The grid search that picks and
// reserves the cover is enemy_controller_pathfinding.cpp.
//
// The 0.1-s waits before a move and a re-plan and the wait before the next re-plan run as
// stepwise routines of the soldier (waitAndCall).

#include <functional>
#include <string>

#include "combat/enemies/cobertura_enemy.h"
#include "combat/enemies/enemy_controller.h"
#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"
#include "engine/log/debug.h"
#include "engine/registry/type_builder.h"
#include "engine/ui/graphic.h"
#include "missions/definitions/m_load_mission.h"
#include "missions/definitions/mission_config_data.h"
#include "missions/runtime/mission.h"

using engine::Vector3;

namespace {

constexpr float kMoveDelay = 0.1f;

const std::string& NameOf(const EnemyController& e) {
  return e.gameObject()->name();
}

void SetBool(EnemyController& e, const char* name, bool value) {
  if (engine::Animator* a = e.anim.get(); a && a->hasController()) a->SetBool(name, value);
}

// Calls `fn` on the soldier after `delay` seconds of game time; nothing while it is out of the
// scene (its routines could not run).
void CallLater(EnemyController& e, float delay, void (EnemyController::*fn)()) {
  if (!e.gameObject()->activeInHierarchy()) return;
  EnemyController* self = &e;
  e.StartRoutine(e.waitAndCall(delay, [self, fn] { (self->*fn)(); }));
}

// Falls back to the current mission when the soldier has no controller of its own; with neither,
// the scene counts as not detected.
bool SceneDetected(const EnemyController& e) {
  const IMission* s = e.myscenecontroller.get();
  if (!s) s = IMission::Current();
  return s && s->estadoescena() == IMission::EstadosEscena::detectado;
}

bool Qualifies(const EnemyController& e, const CoberturaEnemy* c) {
  return c && c->isEmpty && !c->isDamaged && c->grupoCobertura == e.GrupoCobertura;
}

const char* Bool(bool v) {
  return v ? "True" : "False";
}

// Where the next grid is centred: the end of the current walk, in world space.
Vector3 WalkEnd(const EnemyController& e) {
  // On a carrier the stored end point is local to it, so it is converted at the moment of use,
  // when the carrier may have moved.
  const engine::Transform* carrier = e.ObjetoPadre.get();
  return carrier ? carrier->TransformPoint(e.waypointLastPos) : e.waypointLastPos;
}

}  // namespace

void EnemyController::MovingToCover() {
  // The empty test comes first, so the division happens only with a walk under way. With a
  // totaltime of 4, a walk at 3 (0.75) is re-planned, while one at 3.8 (0.95) is treated as
  // finished and a new move starts.
  if (!waypoints_bezier.empty() && actualtime / totaltime < 0.9f) {
    if (!canRepath) return;
    engine::Debug::Log("Repathing after 0.1 seconds: " + NameOf(*this));
    // Cleared here and not in repath, so a second request during the 0.1 s wait is dropped.
    canRepath = false;
    CallLater(*this, kMoveDelay, &EnemyController::repath);
    return;
  }
  // Set before the wait so that the soldier already counts as busy for sights, shots and warnings.
  waitToMovingToCover = true;
  CallLater(*this, kMoveDelay, &EnemyController::MovingToCover_step1);
}

void EnemyController::MovingToCover_step1() {
  // A soldier that still holds a cover does not look for another.
  if (CoberturaEnemy* held = cover_Actual.get(); held && held->enemyasignado.get() == this) return;
  selectCoversAvailables();
  if (isCoversAvailable) {
    UpdatePathGrid();
    return;
  }
  engine::Debug::LogError("No covers available for Enemy: " + NameOf(*this));
  // With no cover free, the soldier fights from where it stands only once the scene is detected.
  if (!SceneDetected(*this)) return;
  waitToMovingToCover = false;
  isMovingToCover = true;
  lookRandomlyOnAware = false;
  ShowDetectedSign();
  shootFromHere();
}

void EnemyController::ShowDetectedSign() {
  hideAwareSign();
  const MissionConfigData* config = MLoadMission::missionconfigData.get();
  // The boss of a tournament shows no detected sign, but its suspicion sign has already been
  // hidden above.
  if (isBoss && config && config->IsMissionTournament) return;
  if (engine::Image* detected = alert_detectado_image.get()) {
    detected->gameObject()->SetActive(true);
    detected->setEnabled(true);
  }
}

// Builds the list anew on each call. The general covers are considered only when no preferred one
// qualifies, so the two lists do not mix, and the order of the source list is kept, which repath
// relies on when it takes the first entry.
void EnemyController::selectCoversAvailables() {
  covers_available.clear();
  for (const auto& ref : coversPreferentes)
    if (Qualifies(*this, ref.get())) covers_available.push_back(ref);
  if (covers_available.empty())
    for (const auto& ref : covers)
      if (Qualifies(*this, ref.get())) covers_available.push_back(ref);
  isCoversAvailable = !covers_available.empty();
  if (isCoversAvailable) return;
  GridActivo = false;
  engine::Debug::LogWarning("No hay ninguna cobertura disponible para el enemy:" + NameOf(*this));
  // The group is not logged: a preferred cover shown here as empty and undamaged was refused
  // because its grupoCobertura differs.
  for (const auto& ref : coversPreferentes) {
    const CoberturaEnemy* c = ref.get();
    if (!c) continue;
    const EnemyController* holder = c->enemyasignado.get();
    engine::Debug::LogWarning("enemy:" + NameOf(*this) + " mycover:  " + c->gameObject()->name() +
                              "isempty?" + Bool(c->isEmpty) + "  isDamaged?" + Bool(c->isDamaged) +
                              " assigned:" + (holder ? NameOf(*holder) : std::string()));
  }
}

// Keeps both links in step: cover_Actual on the soldier and enemyasignado on the cover. The old
// cover is freed only if it is still assigned to this soldier, so a cover since taken by another
// is left alone, and reserving the same cover twice does not free it.
void EnemyController::ReserveCover(CoberturaEnemy* cover) {
  if (!cover) return;
  if (CoberturaEnemy* held = cover_Actual.get();
      held && held != cover && held->enemyasignado.get() == this)
    held->FreeCover();
  cover_Actual = cover;
  cover->isEmpty = false;
  cover->enemyasignado = this;
  isCoverUp = cover->isCoverUp;
  isCoverLowFront = cover->isCoverLowFront;  // the seated pose reads both
  SetBool(*this, "IsHiBack", cover->isCoverUpBack);
  SetBool(*this, "IsHiBackRight", cover->isCoverUpBackRight);
  SetBool(*this, "IsLoFront", cover->isCoverLowFront);
}

// Plans first and commits last: the new cover is reserved only once a path to it exists. Until
// then the old walk and its cover stay valid, and each failure just speeds that walk up.
void EnemyController::repath() {
  auto shorten = [this](const char* why) {
    engine::Debug::LogError(why + NameOf(*this));
    accelerateCurrentPath();
  };
  selectCoversAvailables();
  if (!isCoversAvailable) {
    shorten("No covers available. Completing my current one at higher speed. Enemy: ");
  } else {
    CalculateMarginsPath(WalkEnd(*this));
    CalculateGridCellCounts();
    CoberturaEnemy* next = nullptr;
    // Takes the first free cover in list order, not the nearest one.
    for (const auto& ref : covers_available)
      if (CoberturaEnemy* c = ref.get(); c && c->isEmpty) {
        next = c;
        break;
      }
    if (!createGridFast()) {
      shorten(
          "Can't reach the nearest point to cover. Completing my current one at higher speed. "
          "Enemy: ");
    } else if (!next) {
      shorten("No covers available. Completing my current one at higher speed. Enemy: ");
    } else if (!FindPath(transform()->position(), next->transform()->position(), true, false)) {
      shorten(
          "Can't reach the nearest point to cover using pathfinding. Completing my current one at "
          "higher speed. Enemy: ");
    } else {
      // The new path replaces the walk under way; the cover it was heading for is released.
      ReserveCover(next);
      isMovingToCover = false;
      MovingToCover_step2();
    }
  }
  // Runs after success and failure alike. With a repathTime of 2, the next re-plan is possible
  // about 2.1 s after the request, the 0.1 s move delay included.
  CallLater(*this, repathTime, &EnemyController::enableRepath);
}

void EnemyController::enableRepath() {
  canRepath = true;
}

// Shortens the walk without making the soldier jump, by keeping the fraction already covered. With
// distanceBezier 20 and SpeedBetweenCovers 3 the limit is 3: a walk at 2 of 6 s becomes 1 of 3 s,
// still one third. actualtime is scaled first because it needs the old totaltime. A walk already
// within the limit keeps its times.
void EnemyController::accelerateCurrentPath() {
  const float limit = distanceBezier * 0.45f / SpeedBetweenCovers;
  if (totaltime > limit) {
    actualtime = actualtime * limit / totaltime;
    totaltime = limit;
  }
  Targetspeed = SpeedBetweenCovers;
  AwarePostInitialWalking = true;
  ForceToMoveFinalPoint = true;
}

// Straight-line distance, not path length; the first of two equally near covers wins, and the
// result is null when none is free.
CoberturaEnemy* EnemyController::closestAvailableCover() const {
  CoberturaEnemy* best = nullptr;
  float bestDistance = 0;
  const Vector3 me = transform()->position();
  for (const auto& ref : covers_available) {
    CoberturaEnemy* c = ref.get();
    if (!c || !c->isEmpty) continue;
    const float d = Vector3::Distance(me, c->transform()->position());
    if (!best || d < bestDistance) best = c, bestDistance = d;
  }
  return best;
}

// Only borrows the pose of a cover: it is not reserved, so another soldier can still take it. When
// called from MovingToCover_step1 isCoversAvailable is false, so the default pose is used.
void EnemyController::shootFromHere() {
  engine::Debug::LogError("Default pose: " + NameOf(*this));
  CoberturaEnemy* near = isCoversAvailable ? closestAvailableCover() : nullptr;
  if (near) {
    // The pose of the nearest free cover, taken where the soldier stands.
    SetBool(*this, "IsCover", true);
    if (near->isCoverUp && near->isCoverLowFront) {
      SetBool(*this, "IsLoFront", true);
    } else if (near->isCoverUp) {
      SetBool(*this, "IsLoR", false);
      SetBool(*this, "IsHiR", true);
    } else {
      SetBool(*this, "IsLoR", true);
      SetBool(*this, "IsHiR", false);
    }
    ActiveDisparar();
  } else {
    defaultShootingPose();
  }
}

// A soldier without ChangeCoverOnDestroyed stays where it is. For the others the cover must no
// longer be assigned to the soldier when MovingToCover_step1 runs, or the search ends there. The
// cover, slide and shooting flags are cleared first so that the walk does not start in a seated or
// firing pose.
void EnemyController::buscarNuevaCobertura() {
  if (!ChangeCoverOnDestroyed) return;
  SetBool(*this, "ReadyToWalk", true);
  SetBool(*this, "IsCover", false);
  SetBool(*this, "issliding", false);
  SetBool(*this, "IsShoot", false);
  isAimingPlayer = false;
  MovingToCover();
}

void EnemyController::describeCovers(engine::TypeBuilder<EnemyController>& t) {
  using E = EnemyController;
  t.field("RaycastYMask", &E::RaycastYMask)
      .method("MovingToCover", &E::MovingToCover)
      .method("MovingToCover_step1", &E::MovingToCover_step1)
      .method("MovingToCover_step2", &E::MovingToCover_step2)
      .method("CreateGridFast", &E::CreateGridFast)
      .method("repath", &E::repath)
      .method("enableRepath", &E::enableRepath)
      .method("accelerateCurrentPath", &E::accelerateCurrentPath)
      .method("shootFromHere", &E::shootFromHere)
      .method("buscarNuevaCobertura", &E::buscarNuevaCobertura);
}
