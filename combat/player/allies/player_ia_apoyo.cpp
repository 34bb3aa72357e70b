/*
 * Moves a support ally from cover to cover and plays its shooting bursts. An empty waypoints list
 * means the ally is in cover: ChangeCover fills the list, Update walks it, and Arrive clears it
 * and turns nextSpawn into the held cover. In parallel, shooting and end_shooting schedule each
 * other by timer, with createbulletline drawing the shots and aim holding the aim point on an
 * enemy's head. The two cycles meet at actualspeed, which puts off a burst during a run. Without a
 * scene, from TakeRig or the driver start, the body does not move and shooting just keeps
 * retrying.
 */
#include "combat/player/allies/player_ia_apoyo.h"

#include <algorithm>
#include <memory>

#include "combat/effects/bullet_trail_move.h"
#include "combat/enemies/enemy_controller.h"
#include "combat/player/camera_player_links.h"
#include "combat/player/character_ragdoll.h"
#include "combat/player/player_control.h"
#include "combat/player/spawn_player_values.h"
#include "core/centinelas.h"
#include "core/curver.h"
#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "engine/math/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/joints.h"
#include "engine/physics/rigidbody.h"
#include "engine/registry/type_builder.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/resources/resources.h"
#include "engine/scene/template_asset.h"
#include "missions/runtime/mission.h"
#include "missions/runtime/scripting/smart_object_owners.h"
#include "platform/ik/ik_solver.h"

using engine::Quaternion;
using engine::Vector3;

namespace {

// Gives null when the resource or its root is missing, so callers must test the result.
engine::GameObject* SpawnResource(const char* path) {
  auto tmpl = engine::Resources::Load<engine::Template>(path);
  return tmpl && tmpl->root() ? engine::Instantiate(tmpl->root()) : nullptr;
}

// A copy of the renderer's materials with the ally's outline appended as the second one.
void AddOutline(engine::Renderer* r) {
  // Callers may pass a null renderer, which is left alone.
  if (!r) return;
  auto outline =
      std::make_shared<engine::Material>(engine::Shader::Find(PlayerIAApoyo::kOutlineShader));
  outline->SetColor("_Color",
                    engine::Color(Centinelas::_color(Centinelas::enumcolores::verde_oscuro,
                                                     PlayerIAApoyo::kOutlineAlpha)));
  std::vector<std::shared_ptr<engine::Material>> mats;
  // Works on copies, so materials shared with other renderers stay as they were.
  for (engine::Material* m : r->sharedMaterials())
    if (m) mats.push_back(std::make_shared<engine::Material>(*m));
  // A placeholder keeps slot 0 filled, so the outline still lands in slot 1.
  if (mats.empty()) mats.push_back(std::make_shared<engine::Material>());
  // Keeps just the first material: a renderer with three ends up with two, its first and the
  // outline.
  mats.resize(1);
  mats.push_back(std::move(outline));
  r->setSharedMaterials(std::move(mats));
}

// Falls back to the enemy's root position when it has no head reference, so aiming still has a
// target.
Vector3 HeadOf(const EnemyController& e) {
  if (const engine::Transform* head = e.Head.get()) return head->position();
  return e.transform()->position();
}

}  // namespace

SmartObject* PlayerIAApoyo::SmartObjectUsed() const {
  return smartObject.get();
}

void PlayerIAApoyo::SetSmartObjectUsed(SmartObject* so) {
  smartObject = so;
}

// With no cover held this answers false, so such an ally uses the low marker height and the low
// aim pose.
bool PlayerIAApoyo::HighCover() const {
  const SpawnPlayerValues* sp = myspawnplayer.get();
  return sp && sp->isCoverUp;
}

// Copies references out of the player controller, so later changes to the controller's own fields
// do not reach the ally.
void PlayerIAApoyo::TakeRig(const PlayerControl& rig, IMission* scene) {
  aimIK = rig.aimIK;
  if (engine::Transform* look = rig.targetLooking.get()) {
    // Once detached, the aim point no longer moves with the body and can be placed on an enemy's
    // head in world space.
    look->SetParent(nullptr, true);
    AimTr = look;
  }
  weapon_spawn = rig.weapon_spawn;
  muzzle_spawn = rig.muzzle_spawn;
  // A starting value; Update refreshes it from muzzle_spawn each frame.
  muzzle_pos = rig.muzzle_pos;
  muzzle_flash = rig.current_muzzle_flash;
  myscenecontroller = scene;
  Hips = rig.Hips;
  Spine2 = rig.Spine2;
  Head = rig.Head;
  LeftArm = rig.LeftArm;
  RightArm = rig.RightArm;
  LeftForeArm = rig.LeftForeArm;
  RightForeArm = rig.RightForeArm;
  LeftUpLeg = rig.LeftUpLeg;
  RightUpLeg = rig.RightUpLeg;
  LeftLeg = rig.LeftLeg;
  RightLeg = rig.RightLeg;
}

void PlayerIAApoyo::Start() {
  looktargetpersonaje = engine::GameObject::Create("looktargetpersonaje");
  if (!anim) anim = GetComponent<engine::Animator>();
  engine::Animator* a = anim.get();
  // A driver gets no marker, but this works only if StartIAPlayer_Driver has set "IsDriving"
  // before Start runs. HasParameter guards animators that lack the parameter.
  if (!(a && a->HasParameter("IsDriving") && a->GetBool("IsDriving"))) {
    if (engine::GameObject* marker = SpawnResource(kMarker)) {
      marker->transform()->SetParent(transform(), true);
      protectobj = marker;
    }
  }
  if (a) a->SetBool("IsStopRU", true);
  if (const SpawnPlayerValues* sp = myspawnplayer.get()) {
    SetCoverPose(*sp);
    updateVisualHint();
  }
  tr = transform();
}

// For a high cover both side flags are written, one true and one false, so going from a right
// cover to a left one does not leave the old side on.
void PlayerIAApoyo::SetCoverPose(const SpawnPlayerValues& sp) {
  engine::Animator* a = anim.get();
  if (!a) return;
  if (!sp.isCoverUp) {
    a->SetBool("IsStopRU", true);
  } else {
    a->SetBool("IsHiR", sp.isCoverRight);
    a->SetBool("IsHiL", !sp.isCoverRight);
  }
}

// Expects TakeRig and the cover to be set already: BuildWeapon hangs the model on weapon_spawn,
// and the pose is chosen from myspawnplayer.
void PlayerIAApoyo::StartIAPlayer() {
  if (!anim) anim = GetComponent<engine::Animator>();
  BuildWeapon();
  if (const SpawnPlayerValues* sp = myspawnplayer.get()) {
    if (engine::Animator* a = anim.get()) {
      // Height picks Hi or Lo and side picks R or L: a low cover on the right gives "IsLoR".
      const char* pose = sp->isCoverUp ? (sp->isCoverRight ? "IsHiR" : "IsHiL")
                                       : (sp->isCoverRight ? "IsLoR" : "IsLoL");
      a->SetBool(pose, true);
    }
  }
  if (auto* body = GetComponentInChildren<engine::SkinnedMeshRenderer>(true)) AddOutline(body);
  Invoke("shooting", 5);
}

// The sniper flag is tested first, so it wins when both weapon flags are set; with neither, the
// ally gets the assault weapon.
void PlayerIAApoyo::BuildWeapon() {
  const char* path = hasfrancotirador ? kWeaponSniper
                     : hasbazooka     ? kWeaponBazooka
                                      : kWeaponAssault;
  engine::GameObject* model = SpawnResource(path);
  if (!model) return;
  weapon_ = model;
  // Zeroing the local pose puts the weapon's origin exactly on the anchor. Without an anchor the
  // model still exists but hangs on nothing.
  if (engine::Transform* hand = weapon_spawn.get()) {
    model->transform()->SetParent(hand, false);
    model->transform()->setLocalPosition(Vector3::zero());
    model->transform()->setLocalRotation(Quaternion::identity());
  }
  if (auto* mesh = model->GetComponentInChildren<engine::MeshRenderer>(true)) AddOutline(mesh);
  bullets_remain_primaria = 0;
  if (hasfrancotirador) timewait_next_fire = 0;
}

void PlayerIAApoyo::StartIAPlayer_Driver() {
  if (!anim) anim = GetComponent<engine::Animator>();
  if (engine::Animator* a = anim.get()) a->SetBool("IsDriving", true);
  if (!myscenecontroller) myscenecontroller = IMission::Current();
}

// Places the ally at once, without a run. Null drops the cover and leaves the body where it
// stands. The cover must be stored first, because updateVisualHint reads it through HighCover.
void PlayerIAApoyo::SetSpawnPoint(SpawnPlayerValues* sp) {
  myspawnplayer = sp;
  if (!sp) return;
  transform()->SetPositionAndRotation(sp->transform()->position(), sp->transform()->rotation());
  updateVisualHint();
  SetCoverPose(*sp);
}

// Sets the marker's height above the ally's origin: 2.3 at a high cover, 1.5 at a low one or with
// none. Call it after each change of cover or its height goes stale.
void PlayerIAApoyo::updateVisualHint() {
  engine::GameObject* marker = protectobj.get();
  if (!marker) return;
  marker->transform()->setLocalPosition(Vector3(0, HighCover() ? 2.3f : 1.5f, 0));
}

// Clears both cover poses and aim poses, so that the pose set near the end of a run is not mixed
// with the one from the cover left behind. The "IsStop" flags are not touched here.
void PlayerIAApoyo::ResetCoverBooleans() {
  engine::Animator* a = anim.get();
  if (!a) return;
  for (const char* b : {"IsLoR", "IsLoL", "IsHiR", "IsHiL", "IsAimTop", "IsAim"})
    a->SetBool(b, false);
}

// Does nothing when no cover is held or it has no front link. myspawnplayer keeps pointing at the
// old cover during the run, because Update takes the speed, duration and curve from it; Arrive
// makes the switch.
void PlayerIAApoyo::ChangeCover() {
  SpawnPlayerValues* from = myspawnplayer.get();
  SpawnPlayerValues* front = from ? from->nextSpawnPlayerFront.get() : nullptr;
  if (!front) return;
  nextSpawn = front;
  SmartObjectOwners::LeaveCoverPoint(from->SmartObjects, gameObject(), from->gameObject());
  if (engine::GameObject* marker = protectobj.get())
    marker->transform()->setLocalPosition(Vector3(0, 2.3f, 0));
  runningTimeCentinela = 0;
  updateRotationToPath = true;
  std::vector<engine::Transform*> inner;
  for (const auto& p : from->nextSpawnPlayerFront_interpoints) inner.push_back(p.get());
  // Filling waypoints is what starts the run: from the next Update on, the ally follows this curve
  // from its present position through the inner points to the front cover.
  waypoints =
      Curver::MakeSmoothCurve(transform()->position(), inner, front->transform()->position(),
                              Centinelas::curver_smooth_factor);
  if (engine::Animator* a = anim.get()) {
    a->SetTrigger("RunOutTrigger");
    a->SetBool("IsStopRU", false);
    a->SetBool("IsStopLU", false);
  }
  ResetCoverBooleans();
  // Stops a burst in progress, so no bullet lines are drawn by the repeating timer during the run.
  end_shooting();
}

// Ends the run. Clearing waypoints sends the next Update down its idle branch, which zeroes the
// speeds and lets shooting start again; clearing parandoCentinela rearms the stop step for the
// next run.
void PlayerIAApoyo::Arrive() {
  updateRotationToPath = false;
  waypoints.clear();
  parandoCentinela = false;
  engine::Animator* a = anim.get();
  if (a) {
    a->ResetTrigger("RunOutTrigger");
    a->SetFloat("InputMagnitude", 0);
    a->SetBool("sliding", false);
  }
  // The switch comes before the smart objects and the marker are handled, since both must use the
  // new cover.
  myspawnplayer = nextSpawn;
  if (SpawnPlayerValues* here = myspawnplayer.get())
    SmartObjectOwners::ArriveAtCoverPoint(here->SmartObjects, OwnerType::SUPPORT, gameObject(),
                                          here->gameObject());
  updateVisualHint();
}

void PlayerIAApoyo::Update() {
  const float dt = engine::Time::deltaTime();
  engine::Transform* self = transform();
  // createbulletline spawns its lines at this stored position.
  if (engine::Transform* m = muzzle_spawn.get()) muzzle_pos = m->position();
  if (engine::GameObject* marker = protectobj.get())
    if (CameraPlayerLinks* rig = CameraPlayerLinks::_instance)
      if (engine::Transform* cam = rig->CamaraPlayerLocal.get()) marker->transform()->LookAt(*cam);

  engine::Animator* a = anim.get();
  Vector3 moveTarget = self->position();
  Vector3 lookAhead = moveTarget;
  if (waypoints.empty()) {
    TargetSpeed = 0;
    actualspeed = 0;
    if (a) {
      a->SetFloat("Vertical", 0);
      a->SetFloat("Horizontal", 0);
    }
  } else if (SpawnPlayerValues* from = myspawnplayer.get()) {
    const SpawnPlayerValues* to = nextSpawn.get();
    // Eases towards the cover's speed: at dt 0.02 the weight is 0.1, closing a tenth of the gap
    // per frame.
    actualspeed = engine::Mathf::Lerp(actualspeed, from->TargetSpeedCentinela, dt * 5);
    // Slow movement slows the run's clock: at speed 1 a frame of 0.02 s counts as 0.01 s, and from
    // speed 2 up it counts in full. At speed 0 the full dt is used, so a cover with a target speed
    // of 0 still lets the run finish.
    runningTimeCentinela += actualspeed > 0 ? dt * std::min(1.0f, actualspeed * 0.5f) : dt;
    // Share of the run's time used up. A duration of zero or less gives 1, which ends the run in
    // this same frame.
    const float p =
        from->timeRunningCentinela > 0 ? runningTimeCentinela / from->timeRunningCentinela : 1.0f;
    // The curve turns elapsed time into a position along the path, so pace can vary within a fixed
    // duration.
    const float g = from->PlayerMovingCurve.Evaluate(p);
    moveTarget = Curver::GetPointAt(waypoints, g);
    // A point slightly further along gives the running direction; the clamp keeps it on the path
    // at the end.
    lookAhead = Curver::GetPointAt(waypoints, std::min(1.0f, g + 0.01f));
    if (p < 1) {
      if (a) {
        a->SetFloat("InputMagnitude", 1);
        a->SetFloat("Vertical", actualspeed);
        a->SetFloat("Horizontal", to && to->WalkAgachado ? 1.0f : 0.0f);
      }
      float stop = from->PorcentajePararCentinela;
      // A sliding entry must begin by 65% of the run: a stop value of 0.8 becomes 0.65, while 0.5
      // stays.
      if (from->EntradaConRacheo && stop > 0.65f) stop = 0.65f;
      // The flag is cleared as the trigger fires, so a run jumps at most once per request; the
      // vault below works the same way.
      if (isjumpOnTransition && p > from->timeJump) {
        isjumpOnTransition = false;
        if (a) a->SetTrigger("jumping");
      }
      if (isVaultOnTransition && p > from->timeVault) {
        isVaultOnTransition = false;
        if (a) a->SetTrigger("vault");
      }
      // Runs once per run, before the path ends, so the stop and cover animations can blend in
      // while the body covers the last stretch.
      if (!parandoCentinela && p >= stop) {
        parandoCentinela = true;
        updateRotationToPath = false;
        if (a) {
          // Drops a run trigger the animator has not used up, which could otherwise start the run
          // animation again after the stop.
          a->ResetTrigger("RunOutTrigger");
          const bool right = to && to->isCoverRight;
          a->SetBool(right ? "IsStopRU" : "IsStopLU", true);
          if (to && to->isCoverUp) {
            a->SetBool(right ? "IsHiR" : "IsHiL", true);
          } else {
            a->SetBool(right ? "IsLoR" : "IsLoL", true);
            if (from->EntradaConRacheo) a->SetBool("sliding", true);
          }
        }
      }
    } else {
      Arrive();
    }
  }

  IMission* scene = myscenecontroller.get();
  if (isDead || !scene || scene->isPaused()) return;
  // Caps the step at 9.3 units per second, or 0.186 at dt 0.02, so the body glides after the curve
  // point instead of jumping to it. In cover the target is its own position, so it stays put.
  self->setPosition(Vector3::MoveTowards(self->position(), moveTarget, dt * kMoveSpeed));

  if (!waypoints.empty() && updateRotationToPath) {
    const Vector3 d = lookAhead - self->position();
    // A look direction needs some length; within about 0.001 units of the point ahead the present
    // rotation is kept.
    if (d.sqrMagnitude() <= 1e-6f) return;
    // Turns faster at running speed: at dt 0.02 the weight is 0.21 from speed 1 up, and 0.03 below
    // it.
    const float w = actualspeed >= 1 ? dt * 10.5f : dt * 1.5f;
    self->setRotation(Quaternion::Lerp(self->rotation(), Quaternion::LookRotation(d), w));
  } else if (const SpawnPlayerValues* sp = myspawnplayer.get()) {
    self->setRotation(Quaternion::Lerp(self->rotation(), sp->transform()->rotation(), dt * 12.5f));
  }
}

void PlayerIAApoyo::shooting() {
  IMission* scene = myscenecontroller.get();
  // Until the scene is in the detected state and CanShoot is set, this checks again every 2
  // seconds.
  if (!scene || scene->estadoescena() != IMission::EstadosEscena::detectado || !CanShoot) {
    Invoke("shooting", 2);
    return;
  }
  // No burst while running; end_shooting books the next try 3 to 9 seconds later.
  if (actualspeed > 0) {
    end_shooting();
    return;
  }
  engine::Animator* a = anim.get();
  if (a) {
    a->SetBool(HighCover() ? "IsAim" : "IsAimTop", true);
    // Must be set before the aim routine starts, because aim reads "IsShoot" once to decide
    // whether to keep running.
    a->SetBool("IsShoot", true);
  }
  const SpawnPlayerValues* cover = myspawnplayer.get();
  // Takes the first enemy that fits, in the wave's own order, not the nearest one. With no match
  // the burst still plays, at wherever the aim point was left.
  for (const auto& ref : scene->map_enemies_OleadaActual()) {
    EnemyController* e = ref.get();
    if (!e || !e->isActivo || e->isDead) continue;
    // In the cover's local space positive z lies ahead, so an enemy at z = -2 is behind the cover
    // and is skipped.
    if (cover && cover->transform()->InverseTransformPoint(e->transform()->position()).z <= 0)
      continue;
    if (engine::Transform* aimPoint = AimTr.get()) aimPoint->setPosition(HeadOf(*e));
    // A new burst's aim replaces the one of the burst before.
    StopRoutine(aimRoutine_);
    aimRoutine_ = StartRoutine(&PlayerIAApoyo::aim, Ref<EnemyController>(e));
    break;
  }
  Invoke("end_shooting", engine::Random::Range(2.0f, 5.0f));
  // The first line comes after 1.15 s, leaving time for the aim pose. A 2 s burst fits about six
  // lines, from 1.15 to 1.90 s.
  InvokeRepeating("createbulletline", 1.15f, kBulletInterval);
}

void PlayerIAApoyo::createbulletline() {
  if (engine::Renderer* flash = muzzle_flash.get()) flash->setEnabled(true);
  const Vector3 aimAt = AimTr ? AimTr->position() : targetLooking;
  // Scatters each shot by up to one unit. Starting from the aim point each time keeps the scatter
  // from adding up over a burst.
  targetLooking = aimAt + engine::Random::insideUnitSphere();
  auto tmpl = engine::Resources::Load<engine::Template>(kBulletLine);
  if (tmpl && tmpl->root()) {
    const Quaternion rot = muzzle_spawn ? muzzle_spawn->rotation() : transform()->rotation();
    engine::GameObject* line = engine::Instantiate(tmpl->root(), muzzle_pos, rot);
    if (auto* trail = line->GetComponent<bulletTrailMove>()) {
      trail->targetpoint = targetLooking;
      trail->StarMoving(targetLooking);
    }
    line->transform()->LookAt(targetLooking);
  }
  // Shorter than the 0.15 s between lines, so the flash blinks with each shot.
  Invoke("hide_flash", 0.1f);
}

void PlayerIAApoyo::hide_flash() {
  if (engine::Renderer* flash = muzzle_flash.get()) flash->setEnabled(false);
}

// Closes a burst and books the next one, which keeps the cycle going. It is also called when no
// burst is running, from ChangeCover and from shooting during a run.
void PlayerIAApoyo::end_shooting() {
  CancelInvoke("createbulletline");
  engine::Animator* a = anim.get();
  if (a) a->SetBool("IsShoot", false);
  Invoke("shooting", engine::Random::Range(3.0f, 9.0f));
  if (a) a->SetBool(HighCover() ? "IsAim" : "IsAimTop", false);
  if (AimIK* ik = aimIK.get()) ik->SetSolverEnabled(false);
}

engine::Routine<> PlayerIAApoyo::aim(Ref<EnemyController> enemy) {
  engine::Animator* a = anim.get();
  // Read once, so clearing "IsShoot" later does not end the loop; death or the StopRoutine of the
  // next burst does. Without a burst the routine makes a single pass.
  const bool bursting = a && a->GetBool("IsShoot");
  bool first = true;
  for (;;) {
    // The first pass skips this because shooting has already placed the aim point.
    if (!first)
      if (EnemyController* e = enemy.get())
        if (engine::Transform* aimPoint = AimTr.get()) aimPoint->setPosition(HeadOf(*e));
    first = false;
    if (AimIK* ik = aimIK.get(); ik && a) {
      // The animator drives the solver's weight, so aiming blends in step with the animation.
      const float w = a->GetFloat("IsAimIK");
      if (w >= 1) {
        ik->SetWeight(w);
      } else if (w > 0) {
        if (!ik->SolverEnabled()) ik->SetSolverEnabled(true);
        ik->SetWeight(w);
      }
      // At a weight of 0.05 the branch above switches the solver on and this line switches it off
      // again, so during a blend it stays on only above 0.1.
      if (w <= 0.1f && ik->SolverEnabled()) ik->SetSolverEnabled(false);
    }
    if (!bursting || isDead) co_return;
    co_await engine::NextFrame();
    if (isDead) co_return;
  }
}

// Acts on every kind of collider below the ally, not just boxes. Enabling also makes them solid
// and moves them to the dead layer; disabling leaves trigger state and layer alone.
void PlayerIAApoyo::ActivateBoxColliders(bool isActivo) {
  for (engine::Collider* c : GetComponentsInChildren<engine::Collider>(true)) {
    c->setEnabled(isActivo);
    if (!isActivo) continue;
    c->setIsTrigger(false);
    c->gameObject()->setLayer(kDeadLayer);
  }
}

void PlayerIAApoyo::ActivarMuerte(Vector3 fuerza, engine::Transform* objetoToApplyForce,
                                  Vector3 punto) {
  if (isDead) return;
  // Set first, so Update stops moving the body and aim ends, leaving the pose to the ragdoll.
  isDead = true;
  ActivateBoxColliders(true);
  // The bones are matched by position, so their order in this list matters.
  BuildCharacterRagdoll(
      {Hips.get(), Spine2.get(), Head.get(), LeftArm.get(), RightArm.get(), LeftForeArm.get(),
       RightForeArm.get(), LeftUpLeg.get(), RightUpLeg.get(), LeftLeg.get(), RightLeg.get()},
      transform(), anim.get(), fuerza, objetoToApplyForce, punto, kDeadLayer);
  StopAllRoutines();
}

// The names given to Invoke, InvokeRepeating and CancelInvoke are plain strings; a method renamed
// here must be renamed in those calls as well.
void PlayerIAApoyo::describe(engine::TypeBuilder<PlayerIAApoyo>& t) {
  using C = PlayerIAApoyo;
  t.field("anim", &C::anim)
      .field("myscenecontroller", &C::myscenecontroller)
      .field("myspawnplayer", &C::myspawnplayer)
      .field("weapon_spawn", &C::weapon_spawn)
      .field("muzzle_spawn", &C::muzzle_spawn)
      .field("muzzle_flash", &C::muzzle_flash)
      .field("hasbazooka", &C::hasbazooka)
      .field("hasfrancotirador", &C::hasfrancotirador)
      .field("aimIK", &C::aimIK)
      .field("protectobj", &C::protectobj)
      .field("nextSpawn", &C::nextSpawn)
      .field("AimTr", &C::AimTr)
      .field("CanShoot", &C::CanShoot)
      .field("isDead", &C::isDead)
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
      .method("StartIAPlayer", &C::StartIAPlayer)
      .method("StartIAPlayer_Driver", &C::StartIAPlayer_Driver)
      .method("ChangeCover", &C::ChangeCover)
      .method("shooting", &C::shooting)
      .method("end_shooting", &C::end_shooting)
      .method("createbulletline", &C::createbulletline)
      .method("hide_flash", &C::hide_flash)
      .method("updateVisualHint", &C::updateVisualHint)
      .method("ResetCoverBooleans", &C::ResetCoverBooleans);
}
ENGINE_TYPE(PlayerIAApoyo);
