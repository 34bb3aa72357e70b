/*
 * Runs a civilian from its entry into the scene to its death: it walks a curve of waypoints,
 * cowers when alarmed, flees along an escape route and falls as a ragdoll when killed.
 * ActivarCivil comes first, building the curve and setting flags that Update waits for. Update
 * alone does the walking; Alerta, Huir and the timed callbacks steer it through shared flags and
 * by replacing the curve. ApplyDamage sums hits until the limit is reached, and Die then stops
 * Update, informs the mission and hands the bones to physics.
 */
#include "combat/enemies/civilian_controller.h"

#include <algorithm>
#include <string>

#include "core/bezier.h"
#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/log/debug.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "engine/math/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/joints.h"
#include "engine/physics/rigidbody.h"
#include "engine/registry/type_builder.h"
#include "engine/ui/graphic.h"
#include "missions/runtime/mission.h"

using engine::Vector3;

namespace {
constexpr float kPushImpulse = 35;
// Blend rates per second. With a frame of 0.02 s the speed closes 5 * 0.02 = 0.1 of its gap to the
// target, and the turn below 0.21 of its own.
constexpr float kSpeedBlend = 5;
constexpr float kTurnBlend = 10.5f;

// The animator when it may be driven: present, enabled and with a controller.
engine::Animator* Driven(const engine::Ref<engine::Animator>& ref) {
  // Used wherever animator parameters are set. Code that only changes the playback speed or
  // switches the animator off takes the plain reference instead.
  engine::Animator* a = ref.get();
  return a && a->enabled() && a->hasController() ? a : nullptr;
}

// A civilian waiting in the build's inactive pool enters the scene.
void EnterScene(engine::Component* c) {
  engine::GameObject* go = c->gameObject();
  if (go->activeInHierarchy()) return;
  engine::Transform* parent = c->transform()->parent();
  // An object under an inactive parent stays inactive in the hierarchy even when switched on
  // itself, so it has to leave such a parent first.
  if (parent && !parent->gameObject()->activeInHierarchy())
    c->transform()->SetParent(nullptr, true);
  go->SetActive(true);
}

// References that no longer resolve are dropped, so the result can be shorter than the list, or
// empty although the list is not. Callers must check the result, not the list.
std::vector<engine::Transform*> Points(const std::vector<engine::Ref<engine::Transform>>& refs) {
  std::vector<engine::Transform*> out;
  out.reserve(refs.size());
  for (const auto& r : refs)
    if (engine::Transform* t = r.get()) out.push_back(t);
  return out;
}

// The bones that get a joint at death, each with the bone it hangs from (as a soldier's).
struct JointedBone {
  engine::Ref<engine::Transform> civilianController::*bone;
  engine::Ref<engine::Transform> civilianController::*parent;
};
// Parents must come before their children: a joint connects to the parent's rigidbody, which may
// only be added when the parent's own row is handled. The forearms, for instance, need the arms
// done first, and those need Spine2. Hips has no row because MakeRagdoll prepares it before the
// loop.
constexpr JointedBone kJoints[] = {
    {&civilianController::LeftUpLeg, &civilianController::Hips},
    {&civilianController::RightUpLeg, &civilianController::Hips},
    {&civilianController::LeftLeg, &civilianController::LeftUpLeg},
    {&civilianController::RightLeg, &civilianController::RightUpLeg},
    {&civilianController::Spine2, &civilianController::Hips},
    {&civilianController::Head, &civilianController::Spine2},
    {&civilianController::LeftArm, &civilianController::Spine2},
    {&civilianController::RightArm, &civilianController::Spine2},
    {&civilianController::LeftForeArm, &civilianController::LeftArm},
    {&civilianController::RightForeArm, &civilianController::RightArm},
};

engine::Rigidbody* LooseBody(engine::Transform* bone) {
  engine::GameObject* go = bone->gameObject();
  engine::Rigidbody* rb = go->GetComponent<engine::Rigidbody>();
  if (!rb) rb = go->AddComponent<engine::Rigidbody>();
  rb->isKinematic = false;
  return rb;
}
}  // namespace

// Looks the mission up again whenever the stored reference is empty, and returns null if there is
// none, so callers check the result.
IMission* civilianController::Mission() {
  if (!myscenecontroller) myscenecontroller = IMission::Current();
  return myscenecontroller.get();
}

// --- activation and walk ---

engine::Routine<> civilianController::ActivarCivil(float tiempoToActivate) {
  // The routine can outlive the civilian, so it holds this reference and tests it after each wait
  // before touching a member.
  engine::Ref<civilianController> self(this);
  if (tiempoToActivate > 0) co_await engine::WaitSeconds(tiempoToActivate);
  // Tested after the delay because the civilian may have been activated or killed meanwhile.
  // Nothing waits between here and isActivo = true, so two pending activations cannot both get
  // through.
  if (!self || isActivo || isDead) co_return;
  // Varies the pace so that civilians do not walk in step: 1.0 becomes something from 0.75 to
  // 1.25. A speed of 0 is left alone and keeps the civilian standing.
  if (speed_interpoints > 0)
    speed_interpoints = engine::Random::Range(speed_interpoints - 0.25f, speed_interpoints + 0.25f);
  tr = transform();
  anim = GetComponent<engine::Animator>();
  Mission();
  if (!looktargetpersonaje) looktargetpersonaje = engine::GameObject::Create("looktargetpersonaje");
  const std::vector<engine::Transform*> points = Points(InitialPath);
  // Leaving here keeps isActivo false, so Update does nothing and ApplyDamage ignores hits.
  if (points.empty()) {
    engine::Debug::LogWarning("NO HAY PUNTOS PARA ANDAR" + gameObject()->name());
    co_return;
  }
  EnterScene(this);
  engine::Transform* first = points.front();
  actualtarget = first;
  isMoving = true;
  waypoints_bezier_id = 0;
  // A curve needs two points. A single one becomes a path of one entry, which keeps
  // waypoints_bezier from being empty.
  if (points.size() >= 2)
    waypoints_bezier =
        Bezier::GetBezierCurve(first, points, IsLoopingWay ? first : points.back(), IsLoopingWay);
  else
    waypoints_bezier.assign(1, first->position());
  transform()->setPosition(first->position());
  transform()->setRotation(first->localRotation());
  Invoke("RandomStop", 5);
  isActivo = true;
  // The list is rebuilt from the children, inactive ones included. While the civilian lives they
  // are triggers; Die makes them solid again.
  colliders.clear();
  for (engine::Collider* c : GetComponentsInChildren<engine::Collider>(true))
    colliders.emplace_back(c);
  ActivateColliders(true);
  if (!isalertZombie) {
    StartRoutine(&civilianController::checkAlert, 0.1f, 0.5f);
  } else {
    // Counts DelayStart in steps of 0.1 s and adds nothing while the mission is paused, so a pause
    // lengthens the wait. The step is added before the test, so outside a pause a DelayStart of 0
    // passes at once.
    float counter = 0;
    for (;;) {
      IMission* scene = self ? Mission() : nullptr;
      if (!scene || !scene->isPaused()) counter += 0.1f;
      if (counter > DelayStart) break;
      co_await engine::WaitSeconds(0.1f);
      if (!self) co_return;
    }
    co_await engine::NextFrame();
    if (!self) co_return;
  }
  // Update needs both flags. Without StartOnIntro this routine leaves isToStartMission as it was,
  // and the civilian stays put until it is set.
  if (StartOnIntro) isToStartMission = true;
  isDelayTimeCompleted = true;
}

void civilianController::RandomStop() {
  if (isalertZombie) return;
  temporalStopping = !temporalStopping;
  // Each run schedules the next, so walking and standing alternate every 5 to 10 seconds until a
  // CancelInvoke breaks the chain.
  Invoke("RandomStop", engine::Random::Range(5.0f, 10.0f));
}

void civilianController::Alerta() {
  if (isAlerta || isHuyendo) return;
  isAlerta = true;
  // Without this a pending toggle could flip temporalStopping back and send the civilian walking
  // in the middle of its fright.
  CancelInvoke("RandomStop");
  temporalStopping = true;
  if (engine::Animator* a = Driven(anim)) {
    a->SetTrigger("terrified");
    a->SetBool("out_terrified", true);
  }
  Invoke("end_alerta", kAlertaSeconds);
}

void civilianController::end_alerta() {
  // Civilians with isalertZombie ignore the timer and stay terrified.
  if (!isAlerta || isalertZombie) return;
  temporalStopping = false;
  isAlerta = false;
  if (engine::Animator* a = Driven(anim)) a->SetBool("out_terrified", false);
}

void civilianController::Huir(float tiempotohuir) {
  if (!puedeHuir || CaminoDeFuga01.empty()) return;
  StopAllRoutines();
  if (!isToStartMission || !isDelayTimeCompleted || isHuyendo) return;
  // Set at once, although the route changes only when the timer fires. Until then Update uses the
  // flee speed on the old path, and further calls to Huir or Alerta are turned away.
  isHuyendo = true;
  Invoke("Huir_step2", tiempotohuir);
}

void civilianController::Huir_step2() {
  isMoving = true;
  isAlerta = true;
  CancelInvoke("RandomStop");
  if (engine::Animator* a = Driven(anim)) a->SetBool("out_terrified", false);
  temporalStopping = false;
  std::vector<Vector3> escape;
  for (engine::Transform* t : Points(CaminoDeFuga01)) escape.push_back(t->position());
  // The list was not empty in Huir, but none of its points may resolve any more; the old curve is
  // kept in that case.
  if (escape.empty()) return;
  // The curve starts at the current position, so the civilian does not jump to the route. The
  // index restarts with it, since the old one counted points of the previous curve.
  waypoints_bezier = Bezier::GetBezierCurve(transform()->position(), escape, escape.back(), false);
  waypoints_bezier_id = 0;
  if (engine::Animator* a = Driven(anim)) a->SetTrigger("evasion");
}

engine::Routine<> civilianController::checkAlert(float delay, float frequencySeconds) {
  co_await engine::WaitSeconds(delay);
  for (;;) {
    IMission* scene = Mission();
    // Polls until the mission is in the detectado state and has moved past this civilian's wave or
    // turn; either comparison is enough. Assigned to wave 1 with wave 2 running, it registers
    // itself and the polling ends.
    if (scene && scene->estadoescena() == IMission::EstadosEscena::detectado &&
        (OleadaAsignada < scene->id_oleada_actual() ||
         TurnoEnOleada < scene->turnoEnOleadaActual())) {
      scene->RegisterNotAlertedCivilian(this);
      co_return;
    }
    co_await engine::WaitSeconds(frequencySeconds);
  }
}

void civilianController::Ocultar() {
  if (engine::Animator* a = anim.get()) a->setEnabled(false);
  gameObject()->SetActive(false);
}

void civilianController::ActivateColliders(bool isActivoCollider) {
  for (const auto& ref : colliders)
    if (engine::Collider* c = ref.get()) c->setIsTrigger(isActivoCollider);
}

void civilianController::Update() {
  if (isDead || !isToStartMission || !isDelayTimeCompleted || !isActivo) return;
  engine::Animator* a = anim.get();
  if (IMission* scene = myscenecontroller.get()) {
    using E = IMission::EstadosEscena;
    if (scene->estadoescena() == E::prefinal || scene->estadoescena() == E::finalmision) {
      // In the closing states of the mission the animation freezes and the civilian stays where it
      // is.
      if (a) a->speed = 0;
      return;
    }
    if (scene->isPaused()) {
      // The flag makes the speed be saved only on the first paused frame. Saving on the second
      // would store the 0 set here, and the animation would stay frozen after the pause.
      if (a && !save_anim_prespeed) {
        save_anim_prespeed = true;
        anim_prespeed = a->speed;
        a->speed = 0;
      }
      return;
    }
    if (save_anim_prespeed) {
      save_anim_prespeed = false;
      if (a) a->speed = anim_prespeed;
    }
  }
  if (isInitialRun) {
    isInitialRun = false;
    // Done here and not on activation because Huir refuses to start until both start flags are
    // set, which the check at the top has just confirmed. With a DelayStart of 2 the escape begins
    // 2.05 s later.
    if (puedeHuir) Huir(DelayStart + 0.05f);
  }
  engine::Transform* self = transform();
  const Vector3 pos = self->position();
  Vector3 target = pos;
  if (!waypoints_bezier.empty()) {
    // Keeps the index valid if the curve has been replaced by a shorter one.
    waypoints_bezier_id =
        std::clamp(waypoints_bezier_id, 0, static_cast<int>(waypoints_bezier.size()) - 1);
    target = waypoints_bezier[static_cast<size_t>(waypoints_bezier_id)];
  } else if (engine::Transform* t = actualtarget.get()) {
    target = t->position();
  }
  engine::Animator* driven = Driven(anim);
  if (temporalStopping) {
    Targetspeed = 0;
    // Aiming at its own position leaves no direction to look in, so a stopped civilian keeps its
    // facing.
    target = pos;
  } else if (isMoving) {
    Targetspeed = isHuyendo ? kFleeSpeed : speed_interpoints;
    // Compares squared distances, so kReachedSqr is a squared length. At most one point is passed
    // per frame, and the new one becomes the target on the next frame.
    if ((target - pos).sqrMagnitude() < kReachedSqr) {
      const int last = static_cast<int>(waypoints_bezier.size()) - 1;
      if (waypoints_bezier.empty()) {
        if (driven) driven->SetFloat("speed", 0);
        Targetspeed = 0;
      } else if (waypoints_bezier_id < last) {
        ++waypoints_bezier_id;
      } else if (IsLoopingWay) {
        if (!isHuyendo) {
          waypoints_bezier_id = 0;
        } else if (waypoints_bezier_id > 0) {
          // A fleeing civilian on a looping path is hidden at the end of the curve instead of
          // starting over. The index test keeps a path of one point, reached at index 0, from
          // counting as a finished escape.
          Ocultar();
          return;
        }
      } else if (isalertZombie) {
        Alerta();
      }
    }
  }
  const float dt = engine::Time::deltaTime();
  // Closes part of the gap each frame: from 0 towards 2 with frames of 0.02 s it gives 0.2, then
  // 0.38. The animation follows this smoothed value.
  actualspeed = engine::Mathf::Lerp(actualspeed, Targetspeed, dt * kSpeedBlend);
  if (driven) driven->SetFloat("speed", actualspeed);
  // The added 0.1 gives a small step even while the smoothed speed is near zero, and MoveTowards
  // does not overshoot the target. At speed 1 and 0.02 s the step is 0.02 * 1.1 * 2 = 0.044. When
  // Targetspeed is 0 the movement stops at once while the animation fades out.
  if (Targetspeed != 0)
    self->setPosition(Vector3::MoveTowards(pos, target, dt * (actualspeed + 0.1f) * 2));
  if (engine::GameObject* look = looktargetpersonaje.get()) {
    engine::Transform* lt = look->transform();
    lt->setPosition(self->position());
    const Vector3 dir = target - self->position();
    // The helper object takes the full rotation immediately and the body then eases towards it. A
    // zero vector has no direction, so the helper keeps its last rotation.
    if (dir.sqrMagnitude() > 0) lt->setRotation(engine::Quaternion::LookRotation(dir));
    if (Targetspeed != 0)
      self->setRotation(
          engine::Quaternion::Slerp(self->rotation(), lt->rotation(), dt * kTurnBlend));
  }
}

void civilianController::OnDestroy() {
  // The helper is a separate object that is not parented to the civilian here, so it would stay in
  // the scene otherwise.
  if (engine::GameObject* pivot = looktargetpersonaje.get()) engine::Destroy(pivot);
  looktargetpersonaje = {};
}

// --- damage ---

void civilianController::ApplyDamage(float damageShoot, float multiplier, const Vector3& fuerza,
                                     engine::Transform* objetoToApplyForce, const Vector3& punto,
                                     int /*zonebody*/) {
  if (!isActivo || isDead) return;
  const float d = damageShoot * multiplier;
  // Reaching the limit exactly is fatal: with a limit of 100 and 60 already taken, a hit of 30 is
  // stored as 90, and a further 10 kills.
  if (damage + d < damageobjetive) {
    damage += d;
    if (isCanvasVisible)
      if (engine::GameObject* canvas = canvasobj.get()) {
        canvas->SetActive(true);
        if (engine::GameObject* help = help_obj.get()) help->SetActive(true);
        if (engine::Image* bar = damage_slider.get()) bar->setFillAmount(damage / damageobjetive);
      }
    return;
  }
  if (isRigidbodyActivated) return;
  Die(fuerza, objetoToApplyForce, punto);
}

void civilianController::Die(const Vector3& fuerza, engine::Transform* objetoToApplyForce,
                             const Vector3& punto) {
  if (ObjetoPadre) {
    transform()->SetParent(nullptr, true);
    ObjetoPadre = {};
  }
  if (engine::GameObject* canvas = canvasobj.get(); canvas && canvas->activeSelf())
    canvas->SetActive(false);
  damage = damageobjetive;
  // The flags change before the mission is told, so anything it does in response already sees a
  // dead civilian.
  isDead = true;
  isActivo = false;
  isMoving = false;
  accDamage.IsAlive = false;
  if (IMission* scene = Mission()) {
    if (IsEnemy)
      scene->AvisoEnemyDead(static_cast<Enemy*>(this));
    else
      scene->HasMatadoCivil(this);
  }
  ActivateColliders(false);
  // The bones get their bodies before the push below, because the force is applied only if the
  // struck object has a rigidbody.
  MakeRagdoll();
  if (objetoToApplyForce)
    if (auto* body = objetoToApplyForce->gameObject()->GetComponent<engine::Rigidbody>()) {
      body->isKinematic = false;
      body->AddForceAtPosition(fuerza * kPushImpulse, punto, engine::ForceMode::Impulse);
    }
  // An animator left running would keep posing the bones against the physics.
  if (engine::Animator* a = anim.get()) a->setEnabled(false);
  if (engine::GameObject* held = objectosujetando.get()) {
    held->transform()->SetParent(nullptr, true);
    // A held object without a collider is only detached; with one it also gets a body, so that it
    // can drop and land.
    if (auto* c = held->GetComponent<engine::Collider>()) {
      c->setEnabled(true);
      if (!held->GetComponent<engine::Rigidbody>()) held->AddComponent<engine::Rigidbody>();
    }
  }
}

void civilianController::MakeRagdoll() {
  // ApplyDamage checks this flag, so the joints are not added a second time.
  isRigidbodyActivated = true;
  if (engine::Transform* hips = Hips.get()) LooseBody(hips);
  for (const JointedBone& j : kJoints) {
    engine::Transform* bone = (this->*j.bone).get();
    if (!bone) continue;
    LooseBody(bone);
    auto* joint = bone->gameObject()->AddComponent<engine::CharacterJoint>();
    // A bone whose parent is unset still gets its joint, just without a connected body.
    if (engine::Transform* parent = (this->*j.parent).get())
      joint->connectedBody = parent->gameObject()->GetComponent<engine::Rigidbody>();
  }
}

// Books damage without applying it. With a limit of 100 and 40 taken, bookings of 30 and 30 reach
// 100 and set IsAlive to false, after which further bookings add nothing. The result is a
// reference to the civilian's own tally, so later changes show through it.
DamageState& civilianController::AccumulateDamage(float damageToBook) {
  if (!isActivo) return accDamage;
  if (accDamage.IsAlive) {
    accDamage.AccumulatedDamage += damageToBook;
    if (damageobjetive <= damage + accDamage.AccumulatedDamage) accDamage.IsAlive = false;
  }
  return accDamage;
}

void civilianController::CleanAccumulatedDamage() {
  accDamage.Clear(!isDead);
}

void civilianController::ResetPostFight() {
  if (engine::Animator* a = Driven(anim)) {
    a->SetBool("out_terrified", true);
    a->SetTrigger("terrified");
    a->SetBool("fight_OUT", false);
  }
  if (engine::GameObject* help = help_obj.get()) help->SetActive(false);
}

void civilianController::describe(engine::TypeBuilder<civilianController>& t) {
  using C = civilianController;
  // RandomStop, end_alerta and Huir_step2 are started through Invoke by these strings, so a rename
  // has to change both places.
  t.field("OleadaAsignada", &C::OleadaAsignada)
      .field("TurnoEnOleada", &C::TurnoEnOleada)
      .field("IsEnemy", &C::IsEnemy)
      .field("PlayerNoDamage", &C::PlayerNoDamage)
      .field("puedeHuir", &C::puedeHuir)
      .field("isalertZombie", &C::isalertZombie)
      .field("speed_interpoints", &C::speed_interpoints)
      .field("isInitialRun", &C::isInitialRun)
      .field("DelayStart", &C::DelayStart)
      .field("StartOnIntro", &C::StartOnIntro)
      .field("IsLoopingWay", &C::IsLoopingWay)
      .field("isCanvasVisible", &C::isCanvasVisible)
      .field("damageobjetive", &C::damageobjetive)
      .field("InitialPath", &C::InitialPath)
      .field("CaminoDeFuga01", &C::CaminoDeFuga01)
      .field("ObjetoPadre", &C::ObjetoPadre)
      .field("Hips", &C::Hips)
      .field("Spine2", &C::Spine2)
      .field("Head", &C::Head)
      .field("LeftArm", &C::LeftArm)
      .field("RightArm", &C::RightArm)
      .field("LeftForeArm", &C::LeftForeArm)
      .field("RightForeArm", &C::RightForeArm)
      .field("LeftUpLeg", &C::LeftUpLeg)
      .field("RightUpLeg", &C::RightUpLeg)
      .field("LeftLeg", &C::LeftLeg)
      .field("RightLeg", &C::RightLeg)
      .field("canvasobj", &C::canvasobj)
      .field("damage_slider", &C::damage_slider)
      .field("help_obj", &C::help_obj)
      .field("objectosujetando", &C::objectosujetando)
      .method("RandomStop", &C::RandomStop)
      .method("end_alerta", &C::end_alerta)
      .method("Huir_step2", &C::Huir_step2)
      .method("Alerta", &C::Alerta)
      .method("Huir", &C::Huir)
      .method("Ocultar", &C::Ocultar)
      .method("ResetPostFight", &C::ResetPostFight);
}
ENGINE_TYPE(civilianController);
