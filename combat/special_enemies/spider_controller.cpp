// The spider robot: set-up, activation, alert and sensing, machine-gun bursts, the railgun shot,
// the turret looks along the path and the sounds.

#include "combat/special_enemies/spider_controller.h"

#include <algorithm>
#include <string>

#include "combat/effects/bullet_trail_move.h"
#include "combat/effects/shake_explosion.h"
#include "combat/player/allies/player_ia_apoyo.h"
#include "combat/player/player_control.h"
#include "combat/special_enemies/canvas_enemy.h"
#include "combat/special_enemies/spider_part.h"
#include "combat/special_enemies/spiders/line_path.h"
#include "combat/special_enemies/spiders/spider_aim.h"
#include "combat/special_enemies/spiders/spider_kamikaze_attack.h"
#include "combat/special_enemies/spiders/spider_movement_controller.h"
#include "core/centinelas.h"
#include "engine/audio/audio.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/log/debug.h"
#include "engine/math/random.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/registry/type_builder.h"
#include "missions/definitions/data_utils.h"
#include "missions/definitions/special_enemy_data.h"
#include "missions/runtime/mission.h"
#include "ui/targetting_screen.h"

using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

namespace {
// Also the pause Attack makes before it hands back to sensing.
constexpr float kSensePeriod = 0.5f;       // seconds between two looks for the player
constexpr float kMuzzleFlashTime = 0.04f;  // a shot's flash
// Drawn anew for each shot; with the spread below, a shot is aimed between 0.55 and 1.05 above the
// target's feet.
constexpr float kAimHeightMin = 0.75f, kAimHeightMax = 0.85f;  // above the target's feet
constexpr float kAimSpread = 0.2f;
// What full health takes off the hit chance; the deduction shrinks with the health, so a worn
// spider hits more often.
constexpr float kHitChanceHealthShare = 0.25f;
// What a burst budget worn down shot by shot keeps of rounding: not a shot's worth.
constexpr float kBudgetEpsilon = 1e-4f;
constexpr float kDestroyedVolume = 0.6f, kDestroyedVolumeScale = 0.9f;
}  // namespace

// With the default probability of 0 the hit chance in Attack is negative while any health is left,
// so the bursts do no damage until a higher value is set.
SpiderController::SpiderController() {
  damage_global = 100;
  initial_damage_global = 100;
  damageToApply = 30;
  probabilidad_damageToPlayer = 0;
}

// The health found here becomes the full health that Initialize restores and HealthShare divides
// by, so a health meant as the maximum has to be in place before this runs.
void SpiderController::Awake() {
  rgb = gameObject()->GetComponent<engine::Rigidbody>();
  damageExplosion = DamageExplosion;
  initial_damage_global = damage_global;
  if (!myscenecontroller) myscenecontroller = IMission::Current();
  // The listener holds a Ref instead of a bare pointer, so a patch change that arrives after the
  // spider is gone does nothing.
  if (SpiderMovementController* m = Movement.get())
    patchListener_ =
        m->OnPatch_Change.AddListener([self = engine::Ref<SpiderController>(this)](LinePatch* p) {
          if (SpiderController* s = self.get()) s->Movement_OnPatch_Change(p);
        });
}

void SpiderController::OnDestroy() {
  if (SpiderMovementController* m = Movement.get(); m && patchListener_ >= 0)
    m->OnPatch_Change.RemoveListener(patchListener_);
  // -1 stands for "no listener", so a second call removes nothing.
  patchListener_ = -1;
}

void SpiderController::Start() {
  StartRoutine(&SpiderController::StartRoutineBody);
}

// An inactive spider gets only its own set-up here; Activate later does the remaining two steps,
// InitializeSystems and Sense, itself.
engine::Routine<> SpiderController::StartRoutineBody() {
  Initialize();
  if (!IsActivo) co_return;
  co_await engine::NextFrame();
  InitializeSystems();
  Sense();
}

// Each of the three links is optional; a model without a leap, for example, simply skips it.
void SpiderController::InitializeSystems() {
  if (SpiderMovementController* m = Movement.get()) m->Initialize();
  if (SpiderAim* a = Aim.get()) a->Initialize();
  if (SpiderKamikazeAttack* j = JumpAttack.get()) j->Initialize();
}

// Runs at Start and again when a spider is reused, so it has to undo what a death left behind:
// health, the dead and exploded flags and the damage effects. Assets are loaded by path only where
// the template assigned none.
void SpiderController::Initialize() {
  if (!preloadExplosion) preloadExplosion.Load(kExplosionTemplate);
  if (!SplatterExplosionPrefab) SplatterExplosionPrefab.Load(kSplatterTemplate);
  if (!BulletPrefab) BulletPrefab.Load(kBulletTemplate);
  if (!myaudiosource) myaudiosource = gameObject()->GetComponent<engine::AudioSource>();
  if (HasTargetMark)
    if (TargettingScreen* marks = TargettingScreen::_instance)
      marks->CreateTargetting(gameObject());
  // Kinematic while alive, so that physics does not push the walking body; Die lifts this to let
  // the wreck fall.
  if (engine::Rigidbody* body = rgb.get()) body->isKinematic = true;
  IMission* sc = myscenecontroller.get();
  if (!myplayercontroller && sc) myplayercontroller = sc->myplayercontrol();
  isDamaged = false;
  exploded = false;
  // A spider taken again from a spawn pool reports its next death too.
  isavisoscenetodie = false;
  damage_global = initial_damage_global;
  DamageExplosion = damageExplosion;
  applyForceOnDestroy = ApplyForceOnDestroy;
  explodeOnDestroy = ExplodeOnDestroy;
  // Only the position goes to the body, which stands unrotated; the spawn point's rotation becomes
  // the turret's first look.
  if (Transform* spawn = SpawnPoint.get()) {
    transform()->SetPositionAndRotation(spawn->position(), Quaternion::identity());
    if (SpiderAim* a = Aim.get()) a->SetAimTransformInitialLook(spawn->rotation());
  }
  // Has to follow the move to the spawn point, since the snap works from the current position.
  if (SpiderMovementController* m = Movement.get(); m && m->AttachToGround) m->SnapToGround();
  // After the health is restored, or the canvas would show the values of the previous life.
  UpdateCanvas();
  for (const auto& ref : ParticlesDamaged)
    if (engine::GameObject* fx = ref.get()) fx->SetActive(false);
}

// The canvas takes the share of health lost, not the share left: 70 of 100 gives 0.3. The level
// comes from the full health, so damage does not lower it.
void SpiderController::UpdateCanvas() {
  if (CanvasEnemy* canvas = mycanvasEnemy.get())
    canvas->updateText(1 - HealthShare(),
                       "Lv" + std::to_string(Centinelas::levelenemy(initial_damage_global)));
}

// A full health of 0 gives 0 instead of a division by zero. The result is not clamped: in
// ApplyDamage, 10 of 100 hit for 30 reads as -0.2 until Die sets the health to 0.
float SpiderController::HealthShare() const {
  return initial_damage_global != 0 ? damage_global / initial_damage_global : 0;
}

engine::Routine<> SpiderController::Activate(float delay) {
  if (IsActivo) co_return;
  // The spider may be destroyed during a wait, so this Ref is tested after each one before a
  // member is touched.
  engine::Ref<SpiderController> self = this;
  gameObject()->SetActive(true);
  transform()->SetParent(nullptr, true);
  // Polls the mission once a frame; without a mission the loop ends at once and only the delay is
  // left.
  if (PausedOnIntro)
    while (IMission* sc = myscenecontroller.get()) {
      if (sc->isplayingmision()) break;
      co_await engine::NextFrame();
      if (!self) co_return;
    }
  co_await engine::WaitSeconds(delay);
  if (!self) co_return;
  // Set only after the waits: until then the spider ignores alarms and books no pending damage.
  IsActivo = true;
  InitializeSystems();
  Sense();
}

// --- alert and sensing ---

void SpiderController::EnableAlert(bool enable) {
  if (enable == alertEnabled) return;
  alertEnabled = enable;
  // Switching on only raises the flag; sensing begins with the next Sense call. Switching off ends
  // sensing and bursts and forgets the player, so a later Sense has to detect again.
  if (enable) return;
  StopRoutine(sense_);
  StopRoutine(attack_);
  sense_ = {};
  isPlayerDetected = false;
}

// The done() test keeps sensing to one routine, so callers may call this repeatedly without
// starting a second Attack through it.
void SpiderController::Sense() {
  if (!alertEnabled || !sense_.done()) return;
  sense_ = StartRoutine(&SpiderController::Sensing);
}

// Sensing and Attack take turns: this loop ends by starting Attack, and Attack calls Sense again
// when it can no longer shoot. A dead spider ends the loop without an attack.
engine::Routine<> SpiderController::Sensing() {
  // A stopped attack or railgun shot leaves this flag up; clearing it here lets path looks turn
  // the turret again.
  isFiring = false;
  for (;;) {
    if (isPlayerDetected || isDamaged) {
      if (isPlayerDetected && !isDamaged) attack_ = StartRoutine(&SpiderController::Attack);
      sense_ = {};
      co_return;
    }
    CheckPlayer();
    co_await engine::WaitSeconds(kSensePeriod);
  }
}

// Detection comes from the mission's state, not from distance or sight, and this only ever raises
// the flag.
void SpiderController::CheckPlayer() {
  const IMission* sc = myscenecontroller.get();
  if (IsActivo && !isDamaged && sc && sc->estadoescena() == IMission::EstadosEscena::detectado)
    isPlayerDetected = true;
}

// ApplyDamage schedules this by name some seconds ahead, so the spider may have died meanwhile;
// then no alarm is raised.
void SpiderController::ActivarAlerta() {
  if (!IsActivo || isDamaged) return;
  if (IMission* sc = myscenecontroller.get()) sc->PlayerDetected();
}

void SpiderController::checkAvisoPlayerDetectedOtherEnemy(Vector3 posOtherEnemy,
                                                          float tiempoaviso) {
  if (!IsActivo) return;
  // The string has to match the method name registered in describe.
  JoinAlarm(posOtherEnemy, radioAlertaOtherEnemies, tiempoaviso, "AvisoPlayerDetected",
            RelayTrace::None);
}

// Raises the flag only; a running Sensing loop notices it at its next look, at most half a second
// later.
void SpiderController::AvisoPlayerDetected() {
  if (!isDamaged) isPlayerDetected = true;
}

// Ends the routine wherever it is waiting; isFiring keeps its value until sensing starts again.
void SpiderController::StopAttack() {
  if (!attack_.valid()) return;
  StopRoutine(attack_);
  attack_ = {};
}

// --- machine gun ---

Transform* SpiderController::AttackTarget() const {
  // An ally, when the mission has one, is preferred to the player. Null means there is nobody to
  // aim at, which Attack treats as a reason to go back to sensing.
  if (const IMission* sc = myscenecontroller.get())
    if (PlayerIAApoyo* ally = sc->myPlayerApoyo()) return ally->transform();
  const PlayerControl* player = myplayercontroller.get();
  if (!player) return nullptr;
  return player->tr ? player->tr.get() : player->transform();
}

// Each pass of the outer loop is one cycle: aim and spin up, fire the burst, stop the barrels,
// pause. The routine leaves through Sense when the target, the turret, the detection or a position
// to shoot from is missing.
engine::Routine<> SpiderController::Attack() {
  auto canShoot = [](const SpiderController* s) {
    const SpiderMovementController* m = s->Movement.get();
    return m && m->CanShootFromHere();
  };
  for (;;) {
    // Taken anew each cycle, so an ally who appears or leaves changes the target at the next
    // burst, not within one. Held as a Ref because the target can vanish during the waits.
    engine::Ref<Transform> target = AttackTarget();
    SpiderAim* aim = Aim.get();
    if (!(isPlayerDetected && canShoot(this) && !isDamaged && target && aim)) {
      if (aim) {
        // A turret that has a return handle keeps its routine running; otherwise the aiming is
        // stopped here.
        if (!aim->HasReturnHandle()) StopRoutine(aim->AimHandle());
        aim->EnableLeds(false);
      }
      // This wait has to come before Sense: with the player still detected, Sensing starts Attack
      // at once, and without a pause the two would call each other endlessly.
      co_await engine::WaitSeconds(kSensePeriod);
      isFiring = false;
      Sense();
      co_return;
    }
    isFiring = true;
    aim->AimTo(target.get());
    aim->StartRotatingCanons();
    aim->EnableLeds(true);
    // The budget covers spin-up and burst together. With 3 s of firing time and 2 s of burst, 1 s
    // goes to the spin-up and 2 s remain, which at a cadency of 0.05 makes 40 shots.
    float budget = FiringTime;
    const float spinUp = FiringTime - BurstTime;
    co_await engine::WaitSeconds(spinUp);
    budget -= spinUp;
    // The epsilon absorbs the rounding of repeated subtraction, which could otherwise allow one
    // shot too many. The position is checked before each shot, so walking into a no-fire stretch
    // cuts the burst short.
    while (canShoot(this) && budget > kBudgetEpsilon) {
      // Destroy() sets the health to 0 without stopping routines, so the burst has to end itself
      // here.
      if (damage_global <= 0) co_return;
      // Fetched again after every wait, as the turret or the target may be gone; the break still
      // goes through the wrap-up below.
      aim = Aim.get();
      Transform* to = target.get();
      if (!aim || !to) break;
      const float h = HealthShare();
      engine::GameObject* muzzle = aim->CurrentSpawn();
      const Vector3 from = muzzle ? muzzle->transform()->position() : transform()->position();
      if (muzzle) muzzle->SetActive(true);
      if (engine::ParticleSystem* smoke = aim->CurrentSmoke(); smoke && smoke->isPlaying())
        smoke->Stop();
      aim->UpdateShootingCanon();
      const Vector3 targetPos = to->position();
      const Vector3 aimPoint = targetPos +
                               Vector3(0, engine::Random::Range(kAimHeightMin, kAimHeightMax), 0) +
                               engine::Random::insideUnitSphere() * kAimSpread;
      if (const engine::GameObject* line = BulletPrefab.get()) {
        const Vector3 d = aimPoint - from;
        // A zero-length direction has no rotation to look along, hence the identity when muzzle
        // and aim point coincide.
        engine::Instantiate(
            line, from,
            d.sqrMagnitude() > 0 ? Quaternion::LookRotation(d) : Quaternion::identity());
      }
      // The hit is rolled, whatever the spread did to the aim point. With a probability of 0.5 the
      // chance is 0.25 at full health, 0.375 at half and close to 0.5 near death.
      const float chance = probabilidad_damageToPlayer - kHitChanceHealthShare * h;
      if (engine::Random::value() <= chance)
        if (PlayerControl* player = myplayercontroller.get()) {
          // Points from the target back to the shooter and serves both as the direction and as the
          // surface normal of the hit.
          const Vector3 dir = from - targetPos;
          player->ApplyDamage(damageToApply, dir, aimPoint, dir, gameObject(),
                              PlayerControl::origenDamage::spider, gameObject());
        }
      // Each shot costs the full cadency although the wait below shrinks with health, so damage
      // changes the pace and not the count: 40 shots take about 2 s at full health and 1 s at
      // half.
      budget -= Cadency;
      // Runs beside the burst, so the flash time does not delay the next shot. The turret is
      // passed as a parameter because a capture would die with the temporary lambda, before the
      // coroutine resumes.
      StartRoutine(
          [](engine::Ref<SpiderAim> a) -> engine::Routine<> {
            co_await engine::WaitSeconds(kMuzzleFlashTime);
            if (SpiderAim* s = a.get()) s->HideFiringEffects();
          },
          engine::Ref<SpiderAim>(aim));
      co_await engine::WaitSeconds(Cadency * h);
    }
    if ((aim = Aim.get())) {
      aim->StopRotatingCanons();
      aim->StopFire();
    }
    // At full health the pause is WaitBetweenFiring plus up to 1 s; the random part shrinks with
    // the health. isFiring stays up meanwhile, so path looks do not turn the turret between
    // bursts.
    co_await engine::WaitSeconds(WaitBetweenFiring + engine::Random::Range(0.0f, HealthShare()));
  }
}

// --- railgun ---

void SpiderController::ShootRailGun(Transform* /*target: the shot goes at the player*/,
                                    float recoverTime) {
  // The handle is kept so that CancelRailGun can stop the shot and IsShootingRailGun can report
  // it.
  railgun_ = StartRoutine(&SpiderController::RailGun, recoverTime);
}

// Halts the walk, turns the turret until the player is in line, fixes the target point, charges,
// fires at that point, then recovers and walks on.
engine::Routine<> SpiderController::RailGun(float recoverTime) {
  isFiring = true;
  if (SpiderMovementController* m = Movement.get()) m->PauseMovement();
  PlayerControl* player = myplayercontroller.get();
  SpiderAim* aim = Aim.get();
  if (!player || !aim) co_return;
  engine::Ref<Transform> p = player->tr ? player->tr.get() : player->transform();
  aim->AimTo(p.get());
  // Aims again each frame with no time limit, so the charge begins only once the turret is in
  // line. Both Refs are tested first because either may vanish between frames.
  while (p && Aim && !Aim->IsInLOF(p->position())) {
    Aim->AimTo(p.get());
    co_await engine::NextFrame();
  }
  if (!p || !Aim) co_return;
  aim = Aim.get();
  // The turret stops following from here on, in a routine of its own so that the charge does not
  // wait for it.
  StartRoutine(&SpiderController::StopAimSoon);
  // Copied before the charge: a player who moves during RailGunAnimTime can get away from the
  // point the shot flies to.
  const Vector3 targetPoint = p->position();
  if (engine::ParticleSystem* smoke = aim->RailGunSmoke.get(); smoke && smoke->isPlaying())
    smoke->Stop();
  if (Transform* charge = aim->RailgunSpawn.get()) charge->gameObject()->SetActive(true);
  if (Transform* beam = laserline.get()) beam->LookAt(p->position());
  AudioStartCargaLaser();
  co_await engine::WaitSeconds(aim->RailGunAnimTime);
  if (!(aim = Aim.get())) co_return;
  // Read again after the wait; without a railgun spawn the shot leaves from the spider's own
  // position.
  Transform* charge = aim->RailgunSpawn.get();
  const Vector3 from = charge ? charge->position() : transform()->position();
  if (const engine::GameObject* trail = RailGunPrefab.get()) {
    const Vector3 d = targetPoint - from;
    engine::GameObject* shot = engine::Instantiate(
        trail, from, d.sqrMagnitude() > 0 ? Quaternion::LookRotation(d) : Quaternion::identity());
    if (bulletTrailMove* mover = shot ? shot->GetComponent<bulletTrailMove>() : nullptr) {
      // The damage is put on the trail's explosion before the trail sets off, so it is in place by
      // the time of impact. Other kinds of explosion keep their own damage.
      if (auto* boom = dynamic_cast<AbstractExplosion*>(mover->Explosion.get()))
        boom->SetExplosionDamage(RailgunDamage);
      mover->StarMoving(targetPoint);
    }
  }
  AudioStartDisparoLaser();
  if (engine::ParticleSystem* smoke = aim->RailGunSmoke.get()) smoke->Play();
  if (charge) charge->gameObject()->SetActive(false);
  co_await engine::WaitSeconds(recoverTime);
  // The smoke outlasts the recovery by a second without holding up the walk: with a recoverTime of
  // 2 it plays for about 3 s.
  StartRoutine(&SpiderController::StopRailGunSmokeSoon);
  // Cleared before the walk resumes, because Movement_OnPatch_Change ignores patches while this is
  // set.
  isFiring = false;
  if (SpiderMovementController* m = Movement.get()) m->ResumeMovement();
}

engine::Routine<> SpiderController::StopAimSoon() {
  co_await engine::WaitSeconds(0);
  if (SpiderAim* a = Aim.get()) a->StopAim(false);
}

engine::Routine<> SpiderController::StopRailGunSmokeSoon() {
  co_await engine::WaitSeconds(1);
  if (SpiderAim* a = Aim.get())
    if (engine::ParticleSystem* smoke = a->RailGunSmoke.get()) smoke->Stop();
}

void SpiderController::CancelRailGun() {
  if (!railgun_.valid()) return;
  StopRoutine(railgun_);
  railgun_ = {};
  // RailGun hides the charge only when it fires, so a shot stopped while charging would leave it
  // showing.
  if (SpiderAim* a = Aim.get())
    if (Transform* charge = a->RailgunSpawn.get()) charge->gameObject()->SetActive(false);
  // The walk the shot paused stays paused until its owner resumes it (the spider tank does after
  // its stagger), and the turret keeps off the path's looks until sensing starts again.
}

// --- turret looks along the path ---

void SpiderController::Movement_OnPatch_Change(LinePatch* p) {
  // While a burst or a railgun shot holds the turret, the path must not turn it away from the
  // target.
  if (!p || isFiring) return;
  SpiderAim* aim = Aim.get();
  const SpiderMovementController* m = Movement.get();
  const LinePath* path = m ? m->CurrentPath() : nullptr;
  if (!aim || !path) return;
  switch (p->Look) {
    case LinePatch::LookType::LOOK_AT_MOVEMENT_DIRECTION:
      // Aims at the patch's point for parameter 1, its end, so the turret looks where the walk is
      // heading.
      aim->LookAt(path->GetPoint01(*p, 1));
      break;
    case LinePatch::LookType::LOOK_AT_PLAYER:
      if (PlayerControl* player = myplayercontroller.get())
        aim->AimTo(player->tr ? player->tr.get() : player->transform());
      break;
    default:
      break;
  }
  // Follows the patch's normal whatever the look type, including those that leave the target
  // alone.
  aim->AimUp = path->GetRealNormal(*p);
}

// --- sounds ---

void SpiderController::PlayOnce(engine::AudioClip* clip) {
  // Cuts off whatever the source is playing, so these sounds replace one another; a null clip
  // therefore just silences it.
  engine::AudioSource* source = myaudiosource.get();
  if (!source) return;
  if (source->isPlaying()) source->Stop();
  if (clip) source->PlayOneShot(clip);
}

void SpiderController::AudioStartCargaLaser() {
  PlayOnce(audio_cargalaser.get());
}
void SpiderController::AudioStartDisparoLaser() {
  PlayOnce(audio_disparolaser.get());
}
void SpiderController::AudioStartDisparoNormal() {
  PlayOnce(audio_disparometralla.get());
}
void SpiderController::AudioStartExplosion() {
  PlayOnce(audio_explosion.get());
}

// Unlike PlayOnce, this plays over the current sound instead of cutting it off.
void SpiderController::AudioStartEscudo() {
  if (engine::AudioSource* source = myaudiosource.get(); source && audio_escudo)
    source->PlayOneShot(audio_escudo.get());
}

void SpiderController::AudioStartDestroyed() {
  engine::AudioSource* source = myaudiosource.get();
  if (!source) return;
  if (source->isPlaying()) source->Stop();
  // This lowers the source's own volume, which stays so afterwards; the scale below applies to
  // this one clip.
  source->volume = kDestroyedVolume;
  if (audio_explosion) source->PlayOneShot(audio_explosion.get(), kDestroyedVolumeScale);
}

void SpiderController::AudioStop() {
  if (engine::AudioSource* source = myaudiosource.get(); source && source->isPlaying())
    source->Stop();
}

// --- what a spawn slot sets ---

void SpiderController::SetSpawnRecord(const SpiderData& data) {
  DataUtils::SetNotInSceneData(this, data);
}

// The search includes inactive children, so a part that was switched off is found too. The first
// part of that name is reset; false means there is none.
bool SpiderController::ResetPart(const std::string& name, float health) {
  for (SpiderDestructible* part : gameObject()->GetComponentsInChildren<SpiderDestructible>(true))
    if (part->gameObject()->name() == name) {
      // The health goes in before Initialize, so the part is set up with the new value.
      part->SetInitialDamage(health);
      part->Initialize();
      return true;
    }
  return false;
}

// A null route, or one without a LinePath, clears the curve, so a reused spider does not keep its
// former path.
void SpiderController::SetRoutes(Transform* initialRoute, Transform* patrolRoute) {
  SpiderMovementController* m = Movement.get();
  if (!m) return;
  m->InitialPath.Curve =
      initialRoute ? initialRoute->gameObject()->GetComponent<LinePath>() : nullptr;
  m->PatrolRoute.Curve =
      patrolRoute ? patrolRoute->gameObject()->GetComponent<LinePath>() : nullptr;
}

// These names are what data and by-name calls refer to: ApplyDamage invokes "ActivarAlerta" as a
// string, so renaming a method here means changing its callers.
void SpiderController::describe(engine::TypeBuilder<SpiderController>& t) {
  using S = SpiderController;
  t.base<SpecialEnemy>();
  // The casts are needed because a pointer to an inherited member has the base's type, not
  // SpiderController's.
  t.field("damageToApply", static_cast<float S::*>(&SpecialEnemy::damageToApply))
      .field("probabilidad_damageToPlayer",
             static_cast<float S::*>(&SpecialEnemy::probabilidad_damageToPlayer))
      .field("HasTargetMark", &S::HasTargetMark)
      .field("IsActivo", &S::IsActivo)
      .field("PausedOnIntro", &S::PausedOnIntro)
      .field("radioFrontAlerta", &S::radioFrontAlerta)
      .field("radioBackAlerta", &S::radioBackAlerta)
      .field("radioAlertaOtherEnemies", &S::radioAlertaOtherEnemies)
      .field("RailgunDamage", &S::RailgunDamage)
      .field("SpawnPoint", &S::SpawnPoint)
      .field("myplayercontroller", &S::myplayercontroller)
      .field("mycanvasEnemy", &S::mycanvasEnemy)
      .field("ParticlesDamaged", &S::ParticlesDamaged)
      .field("ObjetoPadre", &S::ObjetoPadre)
      .field("myaudiosource", &S::myaudiosource)
      .field("LoadAudioClipsFromResources", &S::LoadAudioClipsFromResources)
      .field("preloadExplosion", &S::preloadExplosion)
      .field("SplatterExplosionPrefab", &S::SplatterExplosionPrefab)
      .field("BulletPrefab", &S::BulletPrefab)
      .field("RailGunPrefab", &S::RailGunPrefab)
      .field("Movement", &S::Movement)
      .field("Aim", &S::Aim)
      .field("JumpAttack", &S::JumpAttack)
      .field("alertEnabled", &S::alertEnabled)
      .field("FiringTime", &S::FiringTime)
      .field("BurstTime", &S::BurstTime)
      .field("WaitBetweenFiring", &S::WaitBetweenFiring)
      .field("Cadency", &S::Cadency)
      .field("Mass", &S::Mass)
      .field("ApplyForceOnDestroy", &S::ApplyForceOnDestroy)
      .field("ExplodeOnDestroy", &S::ExplodeOnDestroy)
      .field("audio_escudo", &S::audio_escudo)
      .field("audio_cargalaser", &S::audio_cargalaser)
      .field("audio_disparolaser", &S::audio_disparolaser)
      .field("audio_disparometralla", &S::audio_disparometralla)
      .field("audio_explosion", &S::audio_explosion)
      .field("laserline", &S::laserline)
      .field("DamageExplosion", &S::DamageExplosion)
      .field("radioExpansion", &S::radioExpansion)
      .field("LayerHit", &S::LayerHit)
      .method("ActivarAlerta", &S::ActivarAlerta)
      .method("AvisoPlayerDetected", &S::AvisoPlayerDetected);
}
ENGINE_TYPE(SpiderController);

// --- steam jets ---

void SpiderSteam::Start() {
  // Chosen once; changing IsMirrored later has no effect on a jet that has started.
  direction_ = IsMirrored ? Vector3(1, 0, 0) : Vector3(-1, 0, 0);
}

void SpiderSteam::LateUpdate() {
  const Transform* target = AlignTo.get();
  if (!target) return;
  Transform* t = transform();
  // Taken in the jet's own space, which is why the turn below is multiplied on the right of the
  // local rotation.
  const Vector3 to = t->InverseTransformDirection(target->position() - t->position());
  // A target at the jet's own position gives no direction, so the jet keeps its rotation.
  if (to.sqrMagnitude() <= 0) return;
  // Adds only the turn still missing: a target along local +Z needs 90 degrees from the side axis,
  // and a jet already on target gets the identity, so nothing builds up over frames.
  t->setLocalRotation(t->localRotation() * Quaternion::FromToRotation(direction_, to.normalized()));
}

void SpiderSteam::describe(engine::TypeBuilder<SpiderSteam>& t) {
  t.field("AlignTo", &SpiderSteam::AlignTo).field("IsMirrored", &SpiderSteam::IsMirrored);
}
ENGINE_TYPE(SpiderSteam);
