// Soldier activation: the placement before it, the wait, the seat on a vehicle, the animator
// set-up, the intro walk along the level's path points (a sampled curve walked by time, see
// enemy_controller_update.cpp), the foot shadows, the health canvas fade, the forced hiding and
// the rebuild of the walk that boss scripts ask for.

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "combat/effects/decal_controller.h"
#include "combat/enemies/cobertura_enemy.h"
#include "combat/enemies/corpse.h"
#include "combat/enemies/draw_contour.h"
#include "combat/enemies/enemy_controller.h"
#include "combat/player/allies/player_ia_apoyo.h"
#include "combat/player/player_control.h"
#include "combat/special_enemies/boss_enemy_tournament.h"
#include "combat/vehicles/jeep_controller_ani.h"
#include "core/bezier.h"
#include "core/centinelas.h"
#include "core/follow_parent.h"
#include "core/saved_data.h"
#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/log/debug.h"
#include "engine/math/random.h"
#include "engine/physics/collider.h"
#include "engine/platform/prefs.h"
#include "engine/registry/type_builder.h"
#include "engine/render/renderer.h"
#include "engine/resources/resources.h"
#include "engine/scene/template_asset.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "missions/runtime/mission.h"

using engine::Animator;
using engine::Transform;
using engine::Vector3;

namespace {

constexpr float kWalkTimeFactor = 0.35f;  // walk time per unit of curve length and unit of speed

bool Detectado(const EnemyController& e) {
  const IMission* m = e.myscenecontroller.get();
  return m && m->estadoescena() == IMission::EstadosEscena::detectado;
}

// The animator when it runs a controller: one on a soldier still waiting in the inactive pool
// takes no parameters (activation sets them again).
Animator* Controlled(const EnemyController& e) {
  Animator* a = e.anim.get();
  return a && a->hasController() && a->isActiveAndEnabled() ? a : nullptr;
}

// What a soldier of the mission aims at: the support ally of a support mission, else the player.
Transform* MissionTarget(const IMission& m) {
  if (PlayerIAApoyo* ally = m.myPlayerApoyo()) return ally->transform();
  if (PlayerControl* player = m.myplayercontrol()) return player->transform();
  return nullptr;
}

void SetLayerWeight(Animator* a, const char* layer, float weight) {
  if (!a) return;
  if (int i = a->GetLayerIndex(layer); i >= 0) a->SetLayerWeight(i, weight);
}

// Idle at a random point of its loop so that neighbours do not idle in step.
void RandomIdleStart(Animator* a) {
  if (!a) return;
  a->SetFloat("idleID", 0);
  a->Play(a->GetCurrentAnimatorStateInfo(0).fullPathHash, 0, engine::Random::Range(0.0f, 1.0f));
}

// The points of `path` from `first` to `last` (inclusive), skipping lost ones.
std::vector<Transform*> Points(const std::vector<engine::Ref<Transform>>& path, size_t first,
                               size_t last) {
  std::vector<Transform*> out;
  for (size_t i = first; i <= last && i < path.size(); ++i)
    if (Transform* t = path[i].get()) out.push_back(t);
  return out;
}

enum class Walk { Placement, OneWay, Approach };

// Samples one of the three walk variants into the soldier's curve fields.
void BuildWalk(EnemyController& e, Walk kind, bool loop) {
  const auto& path = e.InitialPath;
  const size_t last = path.size() - 1;
  std::vector<engine::Vector3> curve;
  switch (kind) {
    case Walk::Placement:
      curve =
          Bezier::GetBezierCurve(path[0].get(), Points(path, 0, last), path[0].get(), true, false);
      break;
    case Walk::OneWay:
      curve = Bezier::GetBezierCurve(path[0].get(), Points(path, 0, last), path[last].get(), loop,
                                     false);
      break;
    case Walk::Approach: {
      const size_t end = std::min<size_t>(static_cast<size_t>(e.isloopingwayfirstPath), last);
      curve = Bezier::GetBezierCurve(path[0].get(), Points(path, 1, end - 1), path[end].get(),
                                     false, true);
      break;
    }
  }
  e.waypoints_bezier = std::move(curve);
  e.normalizedtime = Bezier::CalculateNormalizedTimes(e.waypoints_bezier, e.distanceBezier);
}

float WalkSpeed(const EnemyController& e) {
  return Detectado(e) ? e.speed_onalarm : e.speed_interpoints;
}

float WalkTime(float distance, float speed) {
  return speed > 0 ? distance * kWalkTimeFactor / speed : 0;
}

// Samples in the carrier's frame, then the walk's end.
void ToCarrierFrame(EnemyController& e) {
  if (Transform* carrier = e.ObjetoPadre.get())
    for (Vector3& p : e.waypoints_bezier) p = carrier->InverseTransformPoint(p);
  e.waypointLastPos = Bezier::GetPositionInternal(e.waypoints_bezier, e.normalizedtime, 1.0f);
}

// Standing at the start of the walk, facing along its first samples.
void PlaceAtWalkStart(EnemyController& e) {
  Transform* self = e.transform();
  self->setPosition(e.InitialPath[0]->position());
  if (Animator* a = Controlled(e)) a->SetBool("ReadyToWalk", true);
  e.actualpos = self->localPosition();
  if (e.waypoints_bezier.size() >= 2) {
    const engine::Quaternion look =
        engine::Quaternion::LookRotation(e.waypoints_bezier[1] - e.waypoints_bezier[0]);
    if (e.ObjetoPadre)
      self->setLocalRotation(look);
    else
      self->setRotation(look);
  }
}

// Whether the looping walker first walks an approach lap to its loop.
bool HasApproachLap(const EnemyController& e) {
  return e.isloopingway && e.isloopingwayfirstPath != 0;
}

// The seat a rider's action names: "conductor" 0, "paquete2" to "paquete10" their number,
// anything else 1.
int SeatIndex(const std::string& action) {
  if (action == "conductor") return 0;
  constexpr std::string_view kPassenger = "paquete";
  if (action.size() > kPassenger.size() && action.compare(0, kPassenger.size(), kPassenger) == 0) {
    const std::string number = action.substr(kPassenger.size());
    if (number.size() <= 2 && std::all_of(number.begin(), number.end(), ::isdigit)) {
      const int n = std::stoi(number);
      if (n >= 2 && n <= 10) return n;
    }
  }
  return 1;
}

// A stander starting in its free preferred cover holds it, in the cover's pose.
void TakeCover(EnemyController& e, CoberturaEnemy& cover) {
  e.cover_Actual = &cover;
  cover.isEmpty = false;
  cover.enemyasignado = &e;
  e.isCoverUp = cover.isCoverUp;
  e.isCoverLowFront = cover.isCoverLowFront;
  Animator* a = Controlled(e);
  if (!a) return;
  a->SetBool("IsCover", true);
  a->SetBool("IsHiBack", cover.isCoverUpBack);
  a->SetBool("IsHiBackRight", cover.isCoverUpBackRight);
  if (e.isCoverLowFront) {
    a->SetBool("IsLoFront", cover.isCoverLowFront);
  } else if (e.isCoverUp) {
    a->SetBool("IsHiR", true);
  } else {
    a->SetBool("IsLoR", true);
    a->SetBool("IsHiR", false);
  }
}

void ResizeBox(Transform* bone, const Vector3& size) {
  if (auto* box = bone->gameObject()->GetComponent<engine::BoxCollider>()) box->setSize(size);
}

// The level's suns "refSunCircle" + i and "refSun" + i, looked up once per frame: a wave
// activates its soldiers in the same frames, and each lookup walks the scene.
struct LevelSuns {
  engine::Ref<engine::GameObject> circle[4], plain[4];
  int frame = -1;
};
LevelSuns& Suns() {
  static LevelSuns suns;
  return suns;
}
const bool kSunsReset = [] {
  engine::Runtime::AddResetHook([] { Suns() = {}; });
  return true;
}();
const LevelSuns& SunsOfTheLevel() {
  LevelSuns& suns = Suns();
  const int frame = engine::Time::frameCount();
  if (suns.frame == frame) return suns;
  suns.frame = frame;
  for (int i = 0; i < 4; ++i) {
    const std::string index = std::to_string(i);
    suns.circle[i] = engine::GameObject::Find("refSunCircle" + index);
    suns.plain[i] = engine::GameObject::Find("refSun" + index);
  }
  return suns;
}

// A shadow decal made from `resource` at `at`; `bind` sets its references before it starts.
template <class Bind>
engine::GameObject* MakeShadow(const char* resource, Transform* at, Bind bind) {
  auto tmpl = engine::Resources::Load<engine::Template>(resource);
  if (!tmpl || !tmpl->root()) return nullptr;
  engine::GameObject* go =
      engine::Instantiate(tmpl->root(), at->position(), engine::Quaternion::identity());
  if (DecalController* decal = go->GetComponent<DecalController>()) bind(*decal);
  return go;
}

// The difficulty colour of the standard alarm image.
Centinelas::enumcolores AlarmColour(const EnemyController& e) {
  using C = Centinelas::enumcolores;
  if (e.isBoss) return C::rojo;
  const IMission* m = e.myscenecontroller.get();
  if (!m) return C::amarillo;
  const float f = m->difficultyFactor();
  if (f == 0) return C::amarillo;
  if (f > 0 && f <= 0.3f) return C::naranja;
  if (f > 0.3f && f <= 0.6f) return C::rojo;
  return C::morado_intenso;
}

void Seat(EnemyController& e, JeepControllerAni& jeep) {
  Transform* self = e.transform();
  if (Transform* root = jeep.JeepRoot.get()) self->SetParent(root, true);
  const int index = SeatIndex(e.JeepAction);
  Transform* seat = index < static_cast<int>(jeep.posiciones_jeep.size())
                        ? jeep.posiciones_jeep[static_cast<size_t>(index)].get()
                        : nullptr;
  if (!seat) {
    engine::Debug::LogWarning("Seat " + std::to_string(index) + " missing on vehicle " +
                              jeep.gameObject()->name() + " for " + e.gameObject()->name());
  } else {
    self->setPosition(seat->position());
    self->SetParent(seat, true);
    self->setLocalRotation(engine::Quaternion::identity());
    if (index == 0) {
      self->setLocalPosition(Vector3(0, 0, 0));
      jeep.Activar();
    }
  }
  if (e.Hips && e.Spine2 && e.Head) {
    ResizeBox(e.Hips.get(), Vector3(0.5f, 0.37f, 0.5f));
    ResizeBox(e.Spine2.get(), Vector3(0.6f, 0.41f, 0.5f));
    ResizeBox(e.Head.get(), Vector3(0.4f, 0.4f, 0.4f));
  }
}

void ShowBody(EnemyController& e) {
  if (engine::SkinnedMeshRenderer* mesh = e.meshrenderer.get()) mesh->setEnabled(true);
  if (engine::GameObject* weapon = e.weapon_object.get()) weapon->SetActive(true);
}

}  // namespace

void EnemyController::CalculateInitialPositionAndRotation() {
  Transform* self = transform();
  Animator* a = Controlled(*this);
  if (isinitialwalking) {
    if (InitialPath.empty() || !InitialPath[0]) {
      engine::Debug::LogWarning("NO HAY PUNTOS PARA ANDAR" + gameObject()->name());
    } else {
      actualtarget = InitialPath[0];
    }
    if (InitialPath.size() < 2) {
      actualspeed = 0;
      totaltime = 0;
      actualtarget = self;
    } else {
      BuildWalk(*this, Walk::Placement, true);
      waypointLastPos = Bezier::GetPositionInternal(waypoints_bezier, normalizedtime, 1.0f);
      const float speed = WalkSpeed(*this);
      totaltime = speed > 0 ? distanceBezier / speed : 0;
      actualspeed = speed;
      if (a) a->SetBool("ReadyToWalk", true);
    }
    // Two units behind the first point; a soldier without a walk stays where it is.
    if (Transform* target = actualtarget.get(); target != self)
      self->setPosition(target->position() - 2.0f * target->forward());
  } else {
    Transform* stand = self;
    bool pathPoint = false;
    if (!InitialPath.empty() && InitialPath[0]) {
      stand = InitialPath[0].get();
      pathPoint = true;
    } else if (!covers.empty() && covers[0]) {
      stand = covers[0]->transform();
    }
    if (stand != self && a) {
      RandomIdleStart(a);
      if (pathPoint) a->SetBool("ReadyToWalk", true);
    }
    actualtarget = stand;
    self->setPosition(stand->position());
    waypointLastPos = stand->position();
  }
  self->setRotation(actualtarget->rotation());
}

engine::Routine<> EnemyController::Activarenemy(float timeToActivate) {
  // Run by the mission controller: the soldier may be gone after any wait.
  engine::Ref<EnemyController> self(this);
  if (isActivo || isDead) co_return;
  if (engine::Image* slider = damage_slider.get()) slider->setFillAmount(1);
  CalculateInitialPositionAndRotation();
  if (engine::CanvasGroup* group = canvasgroup.get()) {
    group->blocksRaycasts = false;
    group->interactable = false;
    activarCanvasGroup();
  }
  ActivateOnlyOnSceneDetected = false;
  // Counted in steps of 0.1 s of unpaused mission; the count must exceed the delay.
  const double delay = static_cast<double>(timeToActivate) + retardoStart;
  for (int steps = 0;;) {
    // The controller running this routine, when the soldier was not told its own.
    IMission* m = myscenecontroller ? myscenecontroller.get() : IMission::Current();
    if (m && !m->isPaused()) ++steps;
    if (steps * 0.1 > delay + 1e-6) break;
    co_await engine::WaitSeconds(0.1f);
    if (!self) co_return;
  }
  co_await engine::NextFrame();
  // Another routine may have activated or killed the soldier meanwhile.
  if (!self || isActivo || isDead) co_return;

  Transform* tself = transform();
  tself->SetParent(nullptr, true);
  if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
  JeepControllerAni* jeep = myjeep.get();
  if (jeep) Seat(*this, *jeep);

  // The body and the animator.
  if (!anim) anim = gameObject()->GetComponent<Animator>();
  Animator* animator = anim.get();
  if (animator) {
    animator->setEnabled(true);
    // Not running: the object was never active since the soldier was made.
    if (!animator->isActiveAndEnabled()) {
      animator->Rebind();
      engine::Debug::Log("anim rebind! " + gameObject()->name());
    }
  }
  isActivo = true;
  isShown = true;
  ShowBody(*this);
  Animator* a = Controlled(*this);
  if (a) a->SetBool("HasShotgun", IsShotgun);
  // Whatever it aimed at before, the soldier now fights the mission's target.
  if (IMission* m = myscenecontroller.get())
    if (Transform* target = MissionTarget(*m)) objetivoPlayer = target;

  const bool driver = jeep && SeatIndex(JeepAction) == 0;
  if (jeep) {
    ObjetoPadre = jeep->JeepRoot ? jeep->JeepRoot : engine::Ref<Transform>(jeep->transform());
    if (driver) {
      jeep->conductor = this;
      if (a) a->SetBool("isDriving", true);
      if (engine::GameObject* weapon = weapon_object.get()) weapon->SetActive(false);
      SetLayerWeight(a, "Driving", 1);
      SetLayerWeight(a, "DrivingUp", 1);
    } else if (std::find_if(jeep->pasajeros.begin(), jeep->pasajeros.end(), [this](const auto& r) {
                 return r.get() == this;
               }) == jeep->pasajeros.end()) {
      jeep->pasajeros.emplace_back(this);
    }
    JeepEnMarcha = true;
  }

  if (a) {
    a->SetBool("preStartOk", true);
    a->SetBool("HasShotgun", IsShotgun);
    if (IsShotgun) {
      a->SetFloat("WeaponNumber", WeaponType);
      SetLayerWeight(a, "AimOffset", 0);
      SetLayerWeight(a, "AimOffsetOverride", 0.7f);
      SetLayerWeight(a, "LegsOffset", 1);
    } else {
      SetLayerWeight(a, "AimOffset", 1);
    }
    if (isZombie) {
      a->SetBool("zombie", true);
      a->SetInteger("z_id_idle", z_id_idle);
      a->SetFloat("z_id_locomotion", static_cast<float>(z_id_locomotion));
    }
    a->SetBool("isTest", true);
  }
  if (isZombie && z_id_idle == 0) isidletoactionstep2 = true;
  if (isinitialclimbing) {
    if (a) a->SetBool("isPreClimb", true);
    isinitialclimbing = false;
  }

  // A first path point with a re-parenting marker carries the soldier.
  if (!InitialPath.empty() && InitialPath[0] && !jeep &&
      InitialPath[0]->gameObject()->GetComponent<FollowPArent>()) {
    ObjetoPadre = InitialPath[0];
    tself->SetParent(InitialPath[0].get(), true);
  }

  // The intro walk, or the stand.
  const bool detectado = Detectado(*this);
  if (isinitialwalking && InitialPath.size() >= 2) {
    if (detectado) isloopingway = false;
    BuildWalk(*this, HasApproachLap(*this) ? Walk::Approach : Walk::OneWay, isloopingway);
    totaltime = WalkTime(distanceBezier, WalkSpeed(*this));
    ToCarrierFrame(*this);
    Targetspeed = WalkSpeed(*this);
    PlaceAtWalkStart(*this);
  } else if (isinitialwalking && InitialPath.size() == 1 && InitialPath[0]) {
    actualtarget = InitialPath[0];
    actualspeed = Targetspeed = totaltime = 0;
    tself->SetPositionAndRotation(InitialPath[0]->position(), InitialPath[0]->rotation());
  } else if (!isinitialwalking && !InitialPath.empty() && InitialPath[0]) {
    RandomIdleStart(a);
    if (a) a->SetBool("ReadyToWalk", true);
    tself->setPosition(InitialPath[0]->position());
    actualpos = tself->localPosition();
  } else if (!coversPreferentes.empty() && coversPreferentes[0] && !jeep) {
    CoberturaEnemy* cover = coversPreferentes[0].get();
    tself->setPosition(cover->transform()->position());
    actualpos = tself->localPosition();
    if (cover->isEmpty && cover->enemyasignado.get() != this) TakeCover(*this, *cover);
  } else if (!covers.empty() && covers[0] && !jeep) {
    RandomIdleStart(a);
    tself->setPosition(covers[0]->transform()->position());
    actualpos = tself->localPosition();
  } else {
    actualtarget = tself;
  }

  // A scene already alarmed: a walker reacts at the end of its walk, a stander at once.
  if (detectado) {
    if (isinitialwalking) {
      AwarePostInitialWalking = true;
    } else if (MovingToCoverOnShoot) {
      CancelInvoke("check_suspicious");
      MovingToCover();
    } else if (!(a && a->GetBool("isDriving"))) {
      ActiveDisparar();
    }
  }

  if (ForceHideOnTime > 0) {
    counterTimeForceHide = 0;
    StartRoutine(&EnemyController::ForceHideOnTime_Action);
  }
  StartRoutine(&EnemyController::SightRoutine);

  // Foot shadows: for each sun the level names, a circle at the hips or a pair at the feet.
  const LevelSuns& suns = SunsOfTheLevel();
  for (int i = 0; i < 4; ++i) {
    engine::GameObject* circleSun = suns.circle[i].get();
    engine::GameObject* sun = circleSun ? nullptr : suns.plain[i].get();
    if (circleSun) {
      if (Transform* hips = Hips.get())
        if (engine::GameObject* s =
                MakeShadow("CentinelasPrefabs/ShadowFootCircle", hips, [&](DecalController& d) {
                  d.refCintura = hips;
                  d.refSun = circleSun->transform();
                }))
          shadowfootcircle = shadows.emplace_back(s);
    } else if (sun) {
      const std::pair<engine::Ref<Transform>*, engine::Ref<engine::GameObject>*> feet[] = {
          {&RightFootShadowRef, &shadowfoot1}, {&LeftFootShadowRef, &shadowfoot2}};
      for (const auto& [foot, shadow] : feet)
        if (Transform* f = foot->get())
          if (engine::GameObject* s =
                  MakeShadow("CentinelasPrefabs/ShadowFoot", f, [&](DecalController& d) {
                    d.refPie = f;
                    d.refSun = sun->transform();
                  }))
            *shadow = shadows.emplace_back(s);
    } else {
      break;
    }
  }

  if (hasTargetMark) StartRoutine(&EnemyController::ShowTargetMarkOnActivate);
  if (DrawContour* hint = ContourHint.get()) {
    if (ShowContour)
      hint->setEnabled(true);
    else
      hint->forceDie();
  }
  if (isBoss)
    if (auto* tournament = GetComponent<BossEnemyTournament>()) tournament->Activar(this);
  if (DetectCorpses)
    if (CorpseSensor* sensor = corpseSensor.get()) sensor->setEnabled(true);
  // A zombie's trail shows at the high graphics level (0) only.
  if (isZombie)
    if (engine::GameObject* trail = zombieTrailRender.get();
        trail && SavedData::LoadInt("LevelGraphics", 0) == 0)
      trail->SetActive(true);
  if (engine::Image* image = alert_standard_image.get())
    image->color = engine::Color(Centinelas::_color(AlarmColour(*this)));
  if (a) a->SetBool("HasShield", HasShield);
}

engine::Routine<> EnemyController::ShowbutnotActivate(float timeToShow) {
  engine::Ref<EnemyController> self(this);
  if (isActivo || !showOnStart) co_return;
  showOnStart = false;
  if (timeToShow > 0) co_await engine::WaitSeconds(timeToShow);
  if (!self || isDead) co_return;
  Transform* tself = transform();
  tself->SetParent(nullptr, true);
  if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
  isShown = true;
  ShowBody(*this);
  if (!InitialPath.empty() && InitialPath[0] && !myjeep) {
    if (InitialPath[0]->gameObject()->GetComponent<FollowPArent>()) {
      ObjetoPadre = InitialPath[0];
      tself->SetParent(InitialPath[0].get(), true);
    }
    tself->SetPositionAndRotation(InitialPath[0]->position(), InitialPath[0]->rotation());
  }
  if (engine::CanvasGroup* group = canvasgroup.get()) group->alpha = 0;
  ActivateColliders(false);
}

void EnemyController::RecalculateInitialPath() {
  if (InitialPath.size() < 2) return;
  const bool detectado = Detectado(*this);
  if (detectado) {
    isloopingway = false;
    BuildWalk(*this, Walk::OneWay, false);
  } else {
    BuildWalk(*this, HasApproachLap(*this) ? Walk::Approach : Walk::OneWay, isloopingway);
  }
  const float speed = WalkSpeed(*this);
  actualspeed = Targetspeed = speed;
  totaltime = WalkTime(distanceBezier, speed);
  ToCarrierFrame(*this);
  PlaceAtWalkStart(*this);
  if (detectado && isinitialwalking) AwarePostInitialWalking = true;
  waitToMovingToCover = true;
}

void EnemyController::RebuildLoop() {
  BuildWalk(*this, Walk::OneWay, true);
  totaltime = WalkTime(distanceBezier, speed_interpoints);
  ToCarrierFrame(*this);
}

void EnemyController::ResetToinitialParameters() {
  if (Animator* a = Controlled(*this)) {
    a->SetBool("ReadyToWalk", true);
    a->SetBool("IsCover", false);
    a->SetBool("issliding", false);
    a->SetBool("IsShoot", false);
  }
  isCover = isAimingPlayer = isShooting = isAware = false;
  actualtime = 0;
  HideSniperLine();
}

engine::Routine<> EnemyController::ForceHideOnTime_Action() {
  auto playing = [this] {
    const IMission* m = myscenecontroller.get();
    return m && m->isplayingmision();
  };
  co_await engine::WaitSeconds(0.1f);
  while (!playing()) co_await engine::WaitSeconds(0.1f);
  for (;;) {
    if (counterTimeForceHide >= ForceHideOnTime) {
      if (isActivo && !isDead) {
        isActivo = false;
        gameObject()->SetActive(false);
        DestroyShadows();  // they lie apart from the body, which no longer shows
      }
      co_return;
    }
    co_await engine::WaitSeconds(1);
    if (playing()) counterTimeForceHide += 1;
  }
}

engine::Routine<> EnemyController::waitAndCall(float time, std::function<void()> a) {
  co_await engine::WaitSeconds(time);
  if (a) a();
}

void EnemyController::activarCanvasGroup() {
  engine::CanvasGroup* group = canvasgroup.get();
  if (!group) return;
  actualCanvasGroupAlpha = group->alpha;
  countertime_canvasgroup = 0;
  targetCanvasGroupAlpha = 1;
  durationCanvasGroupAlpha = 0.25f;
  // The player's aim calls this every frame: the fade-out waits 5 s after the last call.
  if (!isBoss) {
    CancelInvoke("desactivarCanvasGroup");
    Invoke("desactivarCanvasGroup", 5);
  }
}

void EnemyController::desactivarCanvasGroup() {
  countertimetargetting = 0;
  engine::CanvasGroup* group = canvasgroup.get();
  if (!group) return;
  actualCanvasGroupAlpha = group->alpha;
  countertime_canvasgroup = 0;
  targetCanvasGroupAlpha = 0;
  durationCanvasGroupAlpha = 1;
}

void EnemyController::CheckObjetiveTarget() {
  if (objetivoPlayer) return;
  IMission* m = myscenecontroller.get();
  if (!m) return;
  if (Transform* target = MissionTarget(*m)) objetivoPlayer = target;
}

void EnemyController::defaultShootingPose() {
  if (Animator* a = Controlled(*this)) {
    if (IsSniper || IsBazooka) {
      a->SetBool("IsCover", true);
      a->SetBool("IsLoFront", true);
    } else {
      a->SetBool("IsCover", false);
    }
  }
  ActiveDisparar();
}

void EnemyController::quickAction_ON() {
  if (quickAction_pause) return;
  if (Animator* a = anim.get()) {
    quickAction_anim = a->speed;
    a->speed = 0;
  }
  quickAction_pause = true;
}

void EnemyController::quickAction_OFF() {
  if (!quickAction_pause) return;
  if (Animator* a = anim.get()) a->speed = quickAction_anim;
  quickAction_pause = false;
}

void EnemyController::setIsAimIK(int tempInt) {
  if (Animator* a = Controlled(*this)) a->SetFloat("IsAimIK", static_cast<float>(tempInt));
}

void EnemyController::describeActivation(engine::TypeBuilder<EnemyController>& t) {
  using E = EnemyController;
  t.field("InitialPath", &E::InitialPath)
      .field("coversPreferentes", &E::coversPreferentes)
      .field("myjeep", &E::myjeep)
      .field("JeepAction", &E::JeepAction)
      .method("desactivarCanvasGroup", &E::desactivarCanvasGroup)
      .method("activarCanvasGroup", &E::activarCanvasGroup)
      .method("CalculateInitialPositionAndRotation", &E::CalculateInitialPositionAndRotation)
      .method("RecalculateInitialPath", &E::RecalculateInitialPath)
      .method("ResetToinitialParameters", &E::ResetToinitialParameters)
      .method("defaultShootingPose", &E::defaultShootingPose)
      .method("quickAction_ON", &E::quickAction_ON)
      .method("quickAction_OFF", &E::quickAction_OFF)
      .method("setIsAimIK", &E::setIsAimIK);
}
