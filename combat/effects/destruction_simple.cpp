/*
 * Turns hits on a scenery object into lost strength, staged damage and finally a fixed sequence of
 * destruction effects. The ApplyDamage overloads meet in the six-argument one, which subtracts the
 * damage, then runs either DamageStages or RunDestructionSteps, and ends with Push. Objects bring
 * each other down through AutoDestruction, which schedules an ordinary ApplyDamage large enough to
 * finish the target, so chained destruction takes the same path as a shot. Start must have run
 * first, because it records the full strength that the damage shares are measured against. Two
 * small helpers follow: a trigger that destroys what enters it, and a timer that freezes debris.
 */
#include "combat/effects/destruction_simple.h"

#include <algorithm>
#include <unordered_set>

#include "combat/effects/bullet_holes.h"
#include "combat/effects/canvas_cobertura.h"
#include "combat/effects/combine_children.h"
#include "combat/effects/nadir_lookup_filter.h"
#include "combat/enemies/cobertura_enemy.h"
#include "combat/enemies/enemy_body_parameter.h"
#include "combat/enemies/enemy_controller.h"
#include "combat/player/player_control.h"
#include "combat/player/weapon/team_factor.h"
#include "combat/special_enemies/canvas_enemy.h"
#include "combat/vehicles/jeep_controller_ani.h"
#include "core/audio_controller.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/log/debug.h"
#include "engine/math/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/registry/type_builder.h"
#include "engine/registry/type_info.h"
#include "engine/render/renderer.h"
#include "engine/resources/resources.h"
#include "engine/scene/template_asset.h"
#include "engine/ui/canvas.h"
#include "missions/definitions/m_load_mission.h"
#include "missions/definitions/mission_config_data.h"
#include "missions/runtime/mission.h"
#include "missions/runtime/mission_temp_data.h"
#include "ui/targetting_screen.h"

namespace {

constexpr float kDefaultVolume = 0.7f;
constexpr float kContactVolume = 0.4f;
// Passed as the multiplier beside each soldier's own damage_objetive in BlastAgainstSoldiers.
constexpr float kSoldierBlastMultiplier = 3;
constexpr float kSoldierBlastSpread = 0.25f;
constexpr float kSinkPerStep = 0.0015f;
constexpr float kSinkSeconds = 15;
constexpr float kShockWaveRadius = 3.8f;
constexpr float kShockWaveSeconds = 5;
constexpr float kShockWaveAmplitude = 0.04f;

// The impact sound kind (AudioController) and mark surface (BulletHoles) of a surface.
int SoundKind(DestructionSimple::TipoSuperficie s) {
  using S = DestructionSimple::TipoSuperficie;
  // Not a plain cast: wood is 2 and metal 3 in the enum names registered below, while the sound
  // kinds have metal at 2 and wood at 3. Both glass surfaces share one sound.
  switch (s) {
    case S::concrete:
      return 0;
    case S::glass:
      return 1;
    case S::wood:
      return 3;
    case S::metal:
      return 2;
    case S::arena:
      return 4;
    case S::glass_mech:
      return 1;
  }
  // Reached only by a value outside the named surfaces, which then sounds like concrete.
  return 0;
}

// Pairs the two enums by name, so neither depends on the other's numbering; ApplyDamage casts the
// result to int for the mark.
BulletHoles::Superficie MarkSurface(DestructionSimple::TipoSuperficie s) {
  using S = DestructionSimple::TipoSuperficie;
  switch (s) {
    case S::concrete:
      return BulletHoles::Superficie::concrete;
    case S::glass:
      return BulletHoles::Superficie::glass;
    case S::wood:
      return BulletHoles::Superficie::wood;
    case S::metal:
      return BulletHoles::Superficie::metal;
    case S::arena:
      return BulletHoles::Superficie::arena;
    case S::glass_mech:
      return BulletHoles::Superficie::glass_mech;
  }
  return BulletHoles::Superficie::concrete;
}

// Resource paths, loaded when the explosion is spawned. The standard kind and unknown values share
// the default branch.
const char* ExplosionTemplate(DestructionSimple::TipoExplosion kind) {
  using E = DestructionSimple::TipoExplosion;
  switch (kind) {
    case E::grenade:
      return "Prefabs/splatters/GrenadeExplosion";
    case E::helium:
      return "Prefabs/splatters/HeliumExplosion";
    case E::misil:
      return "Prefabs/splatters/misilExplosion";
    case E::pantalla:
      return "Prefabs/splatters/PantallaExplosion";
    default:
      return "Prefabs/splatters/explosionFX";
  }
}

// Empty entries are skipped, so the lists may have gaps.
void SetActive(const std::vector<engine::Ref<engine::GameObject>>& objects, bool value) {
  for (const auto& ref : objects)
    if (engine::GameObject* go = ref.get()) go->SetActive(value);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Start, marker and hint

IMission* DestructionSimple::Mission() const {
  // Null before Start has found a mission or when there is none, so callers test the result.
  return myscenecontroller_.get();
}

// Takes the strength set on the object as its full strength, then prepares the collider, the body,
// the broken version and the marker check. initialDamage has to be copied before the badge is
// updated, since LostShare divides by it.
void DestructionSimple::Start() {
  myscenecontroller_ = IMission::Find();

  initialDamage = actualDamage;
  engine::Collider* collider = GetComponent<engine::Collider>();
  collider_ = collider;
  if (collider) collider->setIsTrigger(isTriggerColliderOnStart);

  // An object that already has a rigidbody is left as it is here; body_ then stays unset until
  // enablePhysics, disablePhysics or AddConfiguredBody picks that body up.
  if (addRigidbodyOnStart && !GetComponent<engine::Rigidbody>()) {
    AddConfiguredBody();
    if (ActivarRigibodyOnStart)
      enablePhysics();
    else
      disablePhysics();
  }
  // The broken version stays hidden until RunDestructionSteps swaps it in.
  if (engine::GameObject* broken = PrefabDestroyed.get(); broken && broken->activeSelf())
    broken->SetActive(false);
  if (CanvasCobertura* badge = canvasCoberturaEnemigo.get()) badge->updateText(LostShare());

  // The marker check only matters to objects with a marker or a hint.
  if (hasTargettingMark || showHint) {
    // With no wave to wait for, one early check is enough. Otherwise the check repeats every 2
    // seconds, because the wave may be reached at any later moment.
    if (oleadaActiveTargetting < 1)
      Invoke("CheckActivateTargetting", 0.25f);
    else
      InvokeRepeating("CheckActivateTargetting", 2, 2);
  }
}

// Started by name from Start, so the string there and the one in describe must follow any
// renaming.
void DestructionSimple::CheckActivateTargetting() {
  IMission* mission = Mission();
  // The mission name must match exactly, while the wave is a minimum: with oleadaActiveTargetting
  // at 3, waves 3, 4 and later all pass.
  const bool inTime = mission && mission->mission_name() == missionActiveTargetting &&
                      mission->id_oleada_actual() >= oleadaActiveTargetting;
  if (!inTime) return;
  // A destroyed object has lost its marker for good.
  if (hasTargettingMark && !isDamaged)
    if (TargettingScreen* screen = TargettingScreen::_instance)
      screen->CreateTargetting(gameObject());
  if (showHint)
    if (engine::Canvas* hint = HintCanvas.get()) {
      // Once the hint is up the repeating check has done its work and is cancelled. A missing
      // canvas leaves it running.
      hint->gameObject()->SetActive(true);
      CancelInvoke("CheckActivateTargetting");
    }
}

// ---------------------------------------------------------------------------------------------
// Damage

float DestructionSimple::LostShare() const {
  // 0 when intact, 1 when used up: 200 at the start with 50 left gives 1 - 50/200 = 0.75. An
  // object with no starting strength counts as fully lost, which also avoids dividing by zero.
  return initialDamage > 0 ? 1 - actualDamage / initialDamage : 1;
}

// An empty mission name means no gate. Otherwise the hit is blocked in another mission, or with no
// mission configured, and in the right mission until its wave: with onlyDestruibleDesdeOnOleada at
// 2, wave 1 blocks and wave 2 lets damage through. Without a mission controller the wave is not
// checked.
bool DestructionSimple::BlockedByMissionGate() const {
  if (onlyDestruibleOnMission.empty()) return false;
  const MissionConfigData* config = MLoadMission::missionconfigData.get();
  const std::string mission = config ? config->missionstring : std::string();
  if (mission != onlyDestruibleOnMission) return true;
  const IMission* controller = Mission();
  return controller && controller->id_oleada_actual() < onlyDestruibleDesdeOnOleada;
}

// The short forms fill in the default volume and an impulse push. The type of the fifth argument,
// a volume or a force mode, decides which of the other two is chosen.
void DestructionSimple::ApplyDamage(float damageToApply, engine::Vector3 puntoImpacto,
                                    engine::Vector3 directionFuerza,
                                    engine::Quaternion anguloParticulas) {
  ApplyDamage(damageToApply, puntoImpacto, directionFuerza, anguloParticulas, kDefaultVolume,
              engine::ForceMode::Impulse);
}

void DestructionSimple::ApplyDamage(float damageToApply, engine::Vector3 puntoImpacto,
                                    engine::Vector3 directionFuerza,
                                    engine::Quaternion anguloParticulas,
                                    engine::ForceMode myforceMode) {
  ApplyDamage(damageToApply, puntoImpacto, directionFuerza, anguloParticulas, kDefaultVolume,
              myforceMode);
}

void DestructionSimple::ApplyDamage(float damageToApply, engine::Vector3 puntoImpacto,
                                    engine::Vector3 directionFuerza,
                                    engine::Quaternion anguloParticulas, float audioTo) {
  ApplyDamage(damageToApply, puntoImpacto, directionFuerza, anguloParticulas, audioTo,
              engine::ForceMode::Impulse);
}

// Does the work for every overload. A disabled or gated object ignores the hit altogether, and one
// already destroyed is only pushed. Otherwise the order is sound, mark, subtraction, badges, then
// stages or destruction. Push comes last so that a body added or woken by the destruction still
// receives the force of the hit that caused it.
void DestructionSimple::ApplyDamage(float damageToApply, engine::Vector3 puntoImpacto,
                                    engine::Vector3 directionFuerza,
                                    engine::Quaternion anguloParticulas, float audioTo,
                                    engine::ForceMode myforceMode) {
  if (!enabled()) return;
  if (BlockedByMissionGate()) {
    engine::Debug::Log("el destruible no se dañará:" + gameObject()->name());
    return;
  }
  // Done before the destroyed check, so a hit on an object that is already down also separates its
  // group.
  if (CombineChildren* group = mycombinechildren.get()) group->UncombineChildrens();
  if (isDamaged) {
    // Wreckage gets only the hit's own force; the configured extra forces added in Push are left
    // out. Without an enabled body nothing moves.
    if (engine::Rigidbody* body = body_.get(); body && PhysicsEnabled)
      body->AddForceAtPosition(directionFuerza * multiplierForceApplied, puntoImpacto, myforceMode);
    return;
  }
  IMission* mission = Mission();
  if (mission)
    if (AudioController* audio = mission->myaudiocontroller())
      audio->PlayGenericImpactoAudio(SoundKind(tiposuperficie), audioTo);
  if (ParticlesOnHit) {
    // The configured transform wins over the object's own. With neither, the mark is created
    // without a parent.
    engine::Transform* parent = VincularParticulasOtherTransform.get();
    if (!parent && isTransformParent) parent = transform();
    BulletHoles::createdbulletHole(puntoImpacto, anguloParticulas,
                                   static_cast<int>(MarkSurface(tiposuperficie)), parent);
  }
  // Can go below zero on a strong hit. The badges read LostShare, so they must be updated after
  // this line.
  actualDamage -= damageToApply;
  if (CanvasCobertura* badge = canvasCoberturaEnemigo.get()) badge->updateText(LostShare());
  if (CanvasEnemy* panel = canvasCoberturaEnemigo_opcional.get()) panel->updateDamage(LostShare());

  // Exactly zero counts as destroyed, so 30 damage on 30 left brings the object down.
  if (actualDamage <= 0)
    RunDestructionSteps(puntoImpacto);
  else
    DamageStages();
  Push(puntoImpacto, directionFuerza, myforceMode);
}

// Runs only while some strength is left. From 100, a hit of 40 reaches 0.4 and fires the first
// stage, and a further 25 reaches 0.65 and fires the second. A single hit of 70 fires both, while
// one of 100 goes straight to destruction and fires neither.
void DestructionSimple::DamageStages() {
  const float s = initialDamage > 0 ? (initialDamage - actualDamage) / initialDamage : 1;
  const engine::Vector3 here = transform()->position();
  if (s >= 0.3f) {
    // The flag is set before the pieces are scheduled and makes the stage happen once, however
    // many hits land beyond 30 percent. Three pieces fall after 0.1, 0.2 and 0.3 seconds.
    if (!ObjsToDestroy30Activated && !ObjsToDestroy30.empty()) {
      ObjsToDestroy30Activated = true;
      // The delays go by position in the list, empty entries included.
      for (size_t i = 0; i < ObjsToDestroy30.size(); ++i)
        if (DestructionSimple* piece = ObjsToDestroy30[i].get())
          piece->AutoDestruction(here, 0.1f * static_cast<float>(i + 1));
    }
    // Has its own flag, so objects can be shown at this stage even when there are no pieces to
    // break.
    if (!ObjsToShow30Activated && !ObjsToShow30.empty()) {
      ObjsToShow30Activated = true;
      SetActive(ObjsToShow30, true);
    }
  }
  // Tested independently of the first stage, so one heavy hit can start both in the same call.
  if (s >= 0.6f && !ObjsToDestroy60Activated && !ObjsToDestroy60.empty()) {
    ObjsToDestroy60Activated = true;
    for (size_t i = 0; i < ObjsToDestroy60.size(); ++i)
      if (DestructionSimple* piece = ObjsToDestroy60[i].get())
        piece->AutoDestruction(here, 0.1f * static_cast<float>(i + 1));
  }
}

// Pushes the object itself and, when asked, the rigid bodies of its broken version. It runs after
// each hit that takes strength away, not only the last, but the object's own body moves only while
// PhysicsEnabled is set.
void DestructionSimple::Push(const engine::Vector3& puntoImpacto,
                             const engine::Vector3& directionFuerza, engine::ForceMode mode) {
  const engine::Vector3 base =
      AddForceOnDestroyed + directionFuerza + transform()->forward() + AddRelativeForceOnDestroyed;
  if (engine::Rigidbody* body = body_.get(); body && PhysicsEnabled) {
    // The random vector is at most 1 long before the multiplier, so it matters most when the other
    // forces are small. The random torque makes the object tumble as well.
    if (AddForceRandom) {
      body->AddForceAtPosition((base + engine::Random::insideUnitSphere()) * multiplierForceApplied,
                               puntoImpacto, mode);
      body->AddRelativeTorque(engine::Random::insideUnitSphere(), engine::ForceMode::Force);
    } else {
      body->AddForceAtPosition(base * multiplierForceApplied, puntoImpacto, mode);
    }
  }
  if (!AplicarFuerzaAlosHijos) return;
  engine::GameObject* broken = PrefabDestroyed.get();
  if (!broken) return;
  // These bodies are pushed whatever PhysicsEnabled says, since that flag describes only the
  // object's own body. With AddForceRandom each piece draws its own vector, so the pieces scatter
  // instead of moving as a block.
  for (engine::Rigidbody* piece : broken->GetComponentsInChildren<engine::Rigidbody>()) {
    const engine::Vector3 f = AddForceRandom ? base + engine::Random::insideUnitSphere() : base;
    piece->AddForceAtPosition(f * multiplierForceApplied, puntoImpacto, mode);
  }
}

// Uses the given origin as the hit point; the unnamed direction and number are ignored. The push
// follows _directionTo and the mark faces along the hit normal.
void DestructionSimple::ApplyDamageOnRamdomPoint(float damageToApply, engine::Vector3 pointOrigin,
                                                 engine::Vector3, float, float AudioTo,
                                                 engine::Vector3 _directionTo,
                                                 engine::Vector3 hitnormal) {
  // Falls back to a collider found among the children and remembers it for later calls, including
  // the destruction steps. With no collider at all the call does nothing and no damage is taken.
  engine::Collider* collider = collider_.get();
  if (!collider) {
    collider = GetComponentInChildren<engine::Collider>();
    collider_ = collider;
  }
  if (!collider) return;
  // Made solid before the damage is applied, since the object may have started as a trigger.
  collider->setIsTrigger(false);
  ApplyDamage(damageToApply, pointOrigin, _directionTo, engine::Quaternion::LookRotation(hitnormal),
              AudioTo, engine::ForceMode::Impulse);
}

void DestructionSimple::ApplyTeamFactors() {
  if (applyteamfactor) return;
  applyteamfactor = true;
  initialDamage *= TeamFactor::TeamFactorShieldCover;
  actualDamage *= TeamFactor::TeamFactorShieldCover;
}

// A disabled object books nothing, matching ApplyDamage, but the caller still gets the state.
DamageState& DestructionSimple::AccumulateDamage(float damage) {
  if (enabled()) accDamage.Book(damage, actualDamage);
  return accDamage;
}

void DestructionSimple::CleanAccumulatedDamage() {
  // Tells the state whether the object is still standing.
  accDamage.Clear(!isDamaged);
}

// ---------------------------------------------------------------------------------------------
// Destruction

engine::Rigidbody* DestructionSimple::AddConfiguredBody() {
  // Reuses a rigidbody already on the object and overwrites its mass and drags, so calling this
  // twice does not add a second body.
  engine::Rigidbody* body = GetComponent<engine::Rigidbody>();
  if (!body) body = gameObject()->AddComponent<engine::Rigidbody>();
  body->mass = Mass;
  body->drag = Drag;
  body->angularDrag = AngularDrag;
  // Constraints are bit flags: each is added to those already set, and none is removed.
  for (int c : rigidconstraints) body->constraints = body->constraints | c;
  body_ = body;
  return body;
}

// Wakes the body: it moves, collides and falls. PhysicsEnabled is raised only when a body was
// found, because Push and later hits rely on it before applying force.
void DestructionSimple::enablePhysics() {
  engine::Rigidbody* body = body_.get();
  if (!body) body = GetComponent<engine::Rigidbody>();
  if (!body) return;
  body_ = body;
  body->isKinematic = false;
  body->detectCollisions = true;
  body->useGravity = true;
  PhysicsEnabled = true;
}

// Puts the body to sleep where it is. Whether it can still be hit in that state depends on
// detectCollisionsOnSleep.
void DestructionSimple::disablePhysics() {
  engine::Rigidbody* body = body_.get();
  if (!body) body = GetComponent<engine::Rigidbody>();
  if (!body) return;
  body_ = body;
  body->isKinematic = true;
  body->detectCollisions = detectCollisionsOnSleep;
  body->useGravity = false;
  PhysicsEnabled = false;
}

// Runs the numbered steps in a fixed order within the hit that used up the strength. Reparenting
// and physics come first, so the effects start from the object's final place in the scene, and
// isDamaged is set early because steps 16 and 17 read it.
void DestructionSimple::RunDestructionSteps(const engine::Vector3& puntoImpacto) {
  engine::GameObject* self = gameObject();
  engine::Transform* tr = transform();
  // 1, 2
  if (engine::Collider* collider = collider_.get()) collider->setIsTrigger(false);
  // An indestructible object goes through the steps but stays undamaged, so it does not count as
  // down for a linked parent or for the cover check.
  if (!isIndestructible) isDamaged = true;
  // 3
  if (DesParentar) tr->SetParent(nullptr, true);
  // Comes after the detaching, so a configured new parent wins over DesParentar. Both moves keep
  // the world pose.
  if (engine::Transform* parent = EmparentarAObj.get()) tr->SetParent(parent, true);
  // 4, 5
  if (!body_.get() && addRigidbodyOnDamaged) AddConfiguredBody();
  // Wakes a body that was left asleep or has just been added. It has to happen before Push, which
  // does nothing to a body while PhysicsEnabled is false.
  if (!ActivarRigibodyOnStart && (addRigidbodyOnDamaged || addRigidbodyOnStart)) enablePhysics();
  // 6, 7
  if (engine::GameObject* broken = PrefabDestroyed.get()) {
    // Only this object's own renderer is hidden; the broken version takes its place in view.
    if (engine::Renderer* look = GetComponent<engine::Renderer>()) look->setEnabled(false);
    self->setLayer(kDestroyedLayer);
    broken->SetActive(true);
  } else if (StopOnTime > 0) {
    // The timed stop applies only without a broken version, and zero means the object is never
    // stopped this way.
    Invoke("Destruction", StopOnTime);
  }
  if (changeLayerOnDestroyed) {
    self->setLayer(kDestroyedLayer);
    for (const auto& ref : additionalObjectsToChangeLayerOnDestroyed)
      if (engine::GameObject* go = ref.get()) go->setLayer(kDestroyedLayer);
  }
  // 8
  if (engine::GameObject* other = AddRigidbodyOtherObject.get()) {
    // A body already there is woken and keeps its mass; MassOtherObject goes only to a newly added
    // one.
    if (auto* body = other->GetComponent<engine::Rigidbody>()) {
      body->isKinematic = false;
      body->detectCollisions = true;
      body->useGravity = true;
    } else {
      other->AddComponent<engine::Rigidbody>()->mass = MassOtherObject;
    }
  }
  // 9
  if (engine::Behaviour* target = functionToActivateOnDestroyed.get()) {
    // Enabled before the call, so the function runs on an active behaviour. An empty name just
    // enables it. The function is looked up by name, so it must be registered in the target's own
    // describe.
    target->setEnabled(true);
    if (!functionToCall.empty())
      if (const engine::TypeInfo* type = target->typeInfo())
        engine::Registry::Call(type, type->fromComponent(target), functionToCall);
  }
  // 10: a part of an enemy vehicle takes the vehicle with it.
  if (JeepControllerAni* jeep = JeepLinked.get(); jeep && jeep->enabled()) jeep->destruyeJeep();
  // 11
  SetActive(HideObjOnDestroyed, false);
  // Showing comes after hiding, so an object in both lists ends up visible.
  SetActive(ShowObjOnDestroyed, true);
  // 12: the delays count present entries only.
  const engine::Vector3 here = tr->position();
  // With the second of three entries empty, the others fall after 0.2 and 0.4 seconds; in
  // DamageStages the gap would keep its place in the count.
  int k = 0;
  for (const auto& ref : ObjsToDestroyOnDestroyed)
    if (DestructionSimple* piece = ref.get()) piece->AutoDestruction(here, 0.2f * ++k);
  // 13
  for (const auto& ref : ObjsToActivateRigidbodyOnDestroyed)
    if (DestructionSimple* piece = ref.get()) piece->enablePhysics();
  // 14, 15
  if (afectaEnemigosOnDestroyed) BlastAgainstSoldiers();
  if (afectaPlayerOnDestroyed)
    if (IMission* mission = Mission())
      if (PlayerControl* player = mission->myplayercontrol()) {
        // The player takes the full DamageToPlayer anywhere within the radius, the edge included;
        // distance does not reduce it.
        const engine::Vector3 at = player->transform()->position();
        if (engine::Vector3::Distance(at, here) <= radioExpansionPlayer)
          player->ApplyDirectDamage(DamageToPlayer, here - at, here,
                                    PlayerControl::origenDamage::destruible);
      }
  // 16
  for (const auto& ref : ObjectosLinkablePadre) {
    DestructionSimple* parent = ref.get();
    if (!parent) continue;
    // The parent falls only when its whole list of children is down, so the last one to break
    // triggers it. An empty entry counts as still standing and holds the parent up, while an empty
    // list counts as all down.
    const bool allDown = std::all_of(
        parent->ObjectosLinkableHijos.begin(), parent->ObjectosLinkableHijos.end(),
        [](const engine::Ref<DestructionSimple>& child) { return child && child->isDamaged; });
    if (allDown) parent->AutoDestruction(puntoImpacto, 0.01f);
  }
  // 17
  if (isDamaged && AfectaCoverEnemigos)
    if (CoberturaEnemy* cover = CoberturaEnemigoAsociada.get()) cover->checkIntegridaCobertura();
  // 18
  if (ExplosionOnDestroyed) {
    // A missing template only drops the visual effect; the shock wave below still runs.
    if (auto fx = engine::Resources::Load<engine::Template>(ExplosionTemplate(_tipoExplosion));
        fx && fx->root())
      engine::Instantiate(fx->root(), here, engine::Quaternion::identity());
    if (IMission* mission = Mission())
      if (Nadir_LookupFilter* filter = mission->mymegafilter())
        filter->StartShockWave(here, kShockWaveRadius, kShockWaveSeconds, kShockWaveAmplitude,
                               false);
  }
  // 19, 20
  if (hasTargettingMark)
    if (TargettingScreen* screen = TargettingScreen::_instance) screen->DestroyTargetting(self);
  if (showHint)
    if (engine::Canvas* hint = HintCanvas.get()) hint->gameObject()->SetActive(false);
}

// Hits each living soldier in range once and adds the result to the mission's kill statistics. The
// cast has zero length, so it finds what the sphere touches where it stands.
void DestructionSimple::BlastAgainstSoldiers() {
  const engine::Vector3 here = transform()->position();
  const std::vector<engine::RaycastHit> hits =
      engine::Physics::SphereCastAll(here, radioExpansion, engine::Vector3::up(), 0, LayerEnemies);
  // A soldier can be found through several colliders; the set lets only the first one count, or he
  // would be hit and counted repeatedly.
  std::unordered_set<const EnemyController*> struck;
  int n = 0;
  for (const engine::RaycastHit& hit : hits) {
    if (!hit.collider || !hit.transform) continue;
    // A large collider can touch the sphere while its transform lies outside the radius; such hits
    // are dropped.
    if (engine::Vector3::Distance(hit.transform->position(), here) > radioExpansion) continue;
    EnemyController* enemy = hit.collider->GetComponentInParent<EnemyController>();
    if (!enemy || enemy->isDead || !struck.insert(enemy).second) continue;
    engine::Transform* body = enemy->transform();
    // Detached with his world pose kept, so he no longer moves with whatever carried him.
    body->SetParent(nullptr, true);
    const engine::Vector3 away = (body->position() - here).normalized();
    // The push is mostly upward: FuerzaExplosion along y plus a quarter unit away from the blast.
    // With a force of 4, a soldier standing level with it gets 4 up and 0.25 sideways.
    enemy->ApplyDamage(enemy->damage_objetive, kSoldierBlastMultiplier,
                       engine::Vector3(0, FuerzaExplosion, 0) + away * kSoldierBlastSpread,
                       enemy->Hips.get(), hit.point, EnemyBodyParameter::pecho, false);
    ++n;
  }
  if (n < 1) return;
  // The counters overlap: a blast with n = 3 adds one to both the double and the triple count,
  // raises each maximum to at least 3 and adds 3 to the total.
  if (n >= 2) ++MissionTempData::num_dosmuertosUnaBala;
  if (n >= 3) ++MissionTempData::num_tresmuertosUnaBala;
  MissionTempData::num_maxmuertosUnaBala = std::max(MissionTempData::num_maxmuertosUnaBala, n);
  MissionTempData::num_maxmuertosExplosion = std::max(MissionTempData::num_maxmuertosExplosion, n);
  MissionTempData::num_totalmuertosExplosion += n;
}

// Destroys the object after timeto seconds, with puntohit as the source of the push. An object
// whose strength is used up ignores the call. Impact marks are switched off because no shot
// strikes the surface. A second call before the delay ends replaces the stored point.
void DestructionSimple::AutoDestruction(engine::Vector3 puntohit, float timeto) {
  if (actualDamage <= 0) return;
  ParticlesOnHit = false;
  temp_puntohit = puntohit;
  Invoke("AutoDestructionStep2", timeto);
}

// Twice the remaining strength is sure to finish the object: with 40 left, 80 damage leaves -40.
// It goes through ApplyDamage, so a disabled or gated object still resists. The push points away
// from the stored point and grows with the distance, 3 units giving a force of 6.
void DestructionSimple::AutoDestructionStep2() {
  const engine::Vector3 here = transform()->position();
  ApplyDamage(2 * actualDamage, temp_puntohit, (here - temp_puntohit) * 2, transform()->rotation(),
              kDefaultVolume, engine::ForceMode::Impulse);
}

// Starts the timed stop without any damage; with StopOnTime at zero it does nothing.
void DestructionSimple::ManualDestruction() {
  if (StopOnTime > 0) Invoke("Destruction", StopOnTime);
}

void DestructionSimple::ApplyManualTorque(engine::Vector3 DirectionTorque) {
  engine::Rigidbody* body = body_.get();
  if (!body) body = GetComponent<engine::Rigidbody>();
  // A velocity change ignores mass, so the same torque spins light and heavy objects alike.
  if (body) body->AddRelativeTorque(DirectionTorque, engine::ForceMode::VelocityChange);
}

// Ends the object's movement. Without DestroyOnStop it simply freezes and remains; otherwise it
// sinks slowly and is then removed.
void DestructionSimple::Destruction() {
  if (!DestroyOnStop) {
    disablePhysics();
    return;
  }
  if (!body_.get()) body_ = GetComponent<engine::Rigidbody>();
  // The body must be kinematic before the sinking starts, or gravity and contacts would work
  // against the position set at each step.
  disablePhysics();
  // Twenty steps a second of 0.0015 units over nearly 15 seconds lower the object by about 0.45
  // units before it is removed.
  InvokeRepeating("ActionHiding", 0.1f, 0.05f);
  Invoke("Destruction_Step2", kSinkSeconds);
}

void DestructionSimple::ActionHiding() {
  // Moves along the world's y axis, so a tilted object still sinks straight down.
  transform()->setPosition(transform()->position() - engine::Vector3(0, kSinkPerStep, 0));
}

void DestructionSimple::Destruction_Step2() {
  CancelInvoke("ActionHiding");
  engine::Destroy(gameObject());
}

// Damages the object it runs into, not itself. The contact is logged even when
// ApplyDamageOnCollision is zero and nothing is hurt.
void DestructionSimple::OnCollisionEnter(const engine::Collision& collision) {
  if (!checkOnCollisionEnter) return;
  engine::GameObject* other = collision.gameObject;
  engine::Debug::Log("Object:" + gameObject()->name() +
                     " collision with:" + (other ? other->name() : std::string()));
  if (ApplyDamageOnCollision <= 0 || !other || collision.contacts.empty()) return;
  // Only a component on the very object struck is considered, not one on its parents. The first
  // contact point stands for the whole collision, and its normal serves as both push and mark
  // direction.
  if (DestructionSimple* target = other->GetComponent<DestructionSimple>()) {
    const engine::ContactPoint& contact = collision.contacts.front();
    target->ApplyDamage(ApplyDamageOnCollision, contact.point, contact.normal,
                        engine::Quaternion::LookRotation(contact.normal), kContactVolume,
                        engine::ForceMode::Impulse);
  }
}

// Registers the fields and methods under the names used for them as text. The methods started
// through Invoke are among them, so a rename must change the string here and at the call.
void DestructionSimple::describe(engine::TypeBuilder<DestructionSimple>& t) {
  using D = DestructionSimple;
  engine::enum_names<TipoSuperficie>(
      {{"concrete", 0}, {"glass", 1}, {"wood", 2}, {"metal", 3}, {"arena", 4}, {"glass_mech", 5}});
  engine::enum_names<TipoExplosion>(
      {{"estandar", 0}, {"grenade", 1}, {"helium", 2}, {"misil", 3}, {"pantalla", 4}});
  // initialDamage is listed too, but Start replaces whatever was set with actualDamage.
  t.field("actualDamage", &D::actualDamage)
      .field("initialDamage", &D::initialDamage)
      .field("isDamaged", &D::isDamaged)
      .field("isIndestructible", &D::isIndestructible)
      .field("afectaDisparoCertero", &D::afectaDisparoCertero)
      .field("onlyDestruibleOnMission", &D::onlyDestruibleOnMission)
      .field("onlyDestruibleDesdeOnOleada", &D::onlyDestruibleDesdeOnOleada)
      .field("hasTargettingMark", &D::hasTargettingMark)
      .field("showHint", &D::showHint)
      .field("HintCanvas", &D::HintCanvas)
      .field("missionActiveTargetting", &D::missionActiveTargetting)
      .field("oleadaActiveTargetting", &D::oleadaActiveTargetting)
      .field("PaintInRed", &D::PaintInRed)
      .field("canvasCoberturaEnemigo", &D::canvasCoberturaEnemigo)
      .field("canvasCoberturaEnemigo_opcional", &D::canvasCoberturaEnemigo_opcional)
      .field("AfectaCoverCercano", &D::AfectaCoverCercano)
      .field("AfectaRigidbodyPostDamaged", &D::AfectaRigidbodyPostDamaged)
      .field("AfectaCoverEnemigos", &D::AfectaCoverEnemigos)
      .field("CoberturaEnemigoAsociada", &D::CoberturaEnemigoAsociada)
      .field("Mass", &D::Mass)
      .field("Drag", &D::Drag)
      .field("AngularDrag", &D::AngularDrag)
      .field("rigidconstraints", &D::rigidconstraints)
      .field("addRigidbodyOnStart", &D::addRigidbodyOnStart)
      .field("ActivarRigibodyOnStart", &D::ActivarRigibodyOnStart)
      .field("addRigidbodyOnDamaged", &D::addRigidbodyOnDamaged)
      .field("detectCollisionsOnSleep", &D::detectCollisionsOnSleep)
      .field("isTriggerColliderOnStart", &D::isTriggerColliderOnStart)
      .field("multiplierForceApplied", &D::multiplierForceApplied)
      .field("AddForceOnDestroyed", &D::AddForceOnDestroyed)
      .field("AddRelativeForceOnDestroyed", &D::AddRelativeForceOnDestroyed)
      .field("AddForceRandom", &D::AddForceRandom)
      .field("AplicarFuerzaAlosHijos", &D::AplicarFuerzaAlosHijos)
      .field("DesParentar", &D::DesParentar)
      .field("EmparentarAObj", &D::EmparentarAObj)
      .field("checkOnCollisionEnter", &D::checkOnCollisionEnter)
      .field("ApplyDamageOnCollision", &D::ApplyDamageOnCollision)
      .field("PrefabDestroyed", &D::PrefabDestroyed)
      .field("changeLayerOnDestroyed", &D::changeLayerOnDestroyed)
      .field("additionalObjectsToChangeLayerOnDestroyed",
             &D::additionalObjectsToChangeLayerOnDestroyed)
      .field("HideObjOnDestroyed", &D::HideObjOnDestroyed)
      .field("ShowObjOnDestroyed", &D::ShowObjOnDestroyed)
      .field("ObjsToDestroy30", &D::ObjsToDestroy30)
      .field("ObjsToShow30", &D::ObjsToShow30)
      .field("ObjsToDestroy60", &D::ObjsToDestroy60)
      .field("ObjsToDestroyOnDestroyed", &D::ObjsToDestroyOnDestroyed)
      .field("ObjsToActivateRigidbodyOnDestroyed", &D::ObjsToActivateRigidbodyOnDestroyed)
      .field("ObjectosLinkablePadre", &D::ObjectosLinkablePadre)
      .field("ObjectosLinkableHijos", &D::ObjectosLinkableHijos)
      .field("AddRigidbodyOtherObject", &D::AddRigidbodyOtherObject)
      .field("MassOtherObject", &D::MassOtherObject)
      .field("functionToActivateOnDestroyed", &D::functionToActivateOnDestroyed)
      .field("functionToCall", &D::functionToCall)
      .field("JeepLinked", &D::JeepLinked)
      .field("StopOnTime", &D::StopOnTime)
      .field("DestroyOnStop", &D::DestroyOnStop)
      .field("afectaEnemigosOnDestroyed", &D::afectaEnemigosOnDestroyed)
      .field("LayerEnemies", &D::LayerEnemies)
      .field("radioExpansion", &D::radioExpansion)
      .field("FuerzaExplosion", &D::FuerzaExplosion)
      .field("afectaPlayerOnDestroyed", &D::afectaPlayerOnDestroyed)
      .field("radioExpansionPlayer", &D::radioExpansionPlayer)
      .field("DamageToPlayer", &D::DamageToPlayer)
      .field("ExplosionOnDestroyed", &D::ExplosionOnDestroyed)
      .field("_tipoExplosion", &D::_tipoExplosion)
      .field("tiposuperficie", &D::tiposuperficie)
      .field("ParticlesOnHit", &D::ParticlesOnHit)
      .field("VincularParticulasOtherTransform", &D::VincularParticulasOtherTransform)
      .field("isTransformParent", &D::isTransformParent)
      .field("porcentageVisualizacionImpactos", &D::porcentageVisualizacionImpactos)
      .field("PrioridadEnLaExplosion", &D::PrioridadEnLaExplosion)
      .field("mycombinechildren", &D::mycombinechildren)
      .method("CheckActivateTargetting", &D::CheckActivateTargetting)
      .method("AutoDestructionStep2", &D::AutoDestructionStep2)
      .method("ManualDestruction", &D::ManualDestruction)
      .method("Destruction", &D::Destruction)
      .method("ActionHiding", &D::ActionHiding)
      .method("Destruction_Step2", &D::Destruction_Step2)
      .method("enablePhysics", &D::enablePhysics)
      .method("disablePhysics", &D::disablePhysics);
}
ENGINE_TYPE(DestructionSimple);

// ---------------------------------------------------------------------------------------------
// Trigger destroyer and debris freeze

void OnColliderDestructions::Start() {
  // The time window of OnTriggerEnter is counted from this moment.
  timeToActivate = engine::Time::realtimeSinceStartup();
}

// Destroys each destructible that enters the trigger with one hit of its full starting strength,
// and strikes no target twice.
void OnColliderDestructions::OnTriggerEnter(engine::Collider* other) {
  if (!other) return;
  // Zero means no time limit. With 5, an entry after 4.9 seconds still destroys and one after 5
  // does not.
  if (DeactivateOnTime != 0 &&
      engine::Time::realtimeSinceStartup() - timeToActivate >= DeactivateOnTime)
    return;
  engine::GameObject* go = other->gameObject();
  engine::Debug::Log("OnTriggerEnter jeep:" + go->name());
  DestructionSimple* target = go->GetComponent<DestructionSimple>();
  if (!target || target->isDamaged) return;
  // The list is needed besides isDamaged: a target that survived, for example because its mission
  // gate was closed, is not hit again when it re-enters.
  for (const auto& done : objsDestruidos)
    if (done == target) return;
  const engine::Vector3 here = transform()->position();
  const engine::Vector3 away = (other->transform()->position() - here).normalized();
  // The push is 5 units long, from the trigger's centre towards the target, and the four-argument
  // form adds the default volume and impulse mode.
  target->ApplyDamage(target->initialDamage, other->ClosestPointOnBounds(here), away * 5,
                      engine::Quaternion::LookRotation(transform()->forward()));
  objsDestruidos.emplace_back(target);
}

void OnColliderDestructions::describe(engine::TypeBuilder<OnColliderDestructions>& t) {
  t.field("DeactivateOnTime", &OnColliderDestructions::DeactivateOnTime);
}
ENGINE_TYPE(OnColliderDestructions);

// Lets the debris move for TimeToDisable seconds before freezing it.
void DisablePhysics::Start() {
  Invoke("DisableNow", TimeToDisable);
}

// Kinematic and without gravity, the body stays in place even though its collider is switched off;
// with the collider alone disabled it would fall through the ground. An object without a rigidbody
// only loses its collider.
void DisablePhysics::DisableNow() {
  if (auto* body = GetComponent<engine::Rigidbody>()) {
    body->isKinematic = true;
    body->detectCollisions = false;
    body->useGravity = false;
  }
  if (auto* collider = GetComponent<engine::Collider>()) collider->setEnabled(false);
}

// DisableNow is registered under the same name that Start passes to Invoke; the two must stay
// equal.
void DisablePhysics::describe(engine::TypeBuilder<DisablePhysics>& t) {
  t.field("TimeToDisable", &DisablePhysics::TimeToDisable)
      .method("DisableNow", &DisablePhysics::DisableNow);
}
ENGINE_TYPE(DisablePhysics);
