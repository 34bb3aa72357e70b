// The psychic boss's fighting side: raising grenades to hover points, single throws and
// volleys, the clean-up of exploded grenades, giving grenades up, and the shield's loss and
// recovery.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "combat/effects/destructible_shield.h"
#include "combat/effects/grenade_controller.h"
#include "combat/effects/noise_motion.h"
#include "combat/effects/shot_effects.h"
#include "combat/enemies/cobertura_enemy.h"
#include "combat/enemies/enemy_controller.h"
#include "combat/player/player_control.h"
#include "combat/special_enemies/bosses/psychic_grenade.h"
#include "combat/special_enemies/bosses/psycho_soldier.h"
#include "core/poisson_disk_generator.h"
#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/math/random.h"
#include "engine/math/rect.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "missions/runtime/mission.h"

using engine::Vector3;

namespace {
// A grenade can be taken if it is neither active nor exploded and is either InScene or almost
// there: with 0.1 seconds of rise left it counts, with 0.4 it does not.
bool Eligible(const PsychicGrenade* g) {
  const GrenadeController* grenade = g ? g->Grenade.get() : nullptr;
  if (!grenade || grenade->IsActive() || grenade->IsExploded()) return false;
  return grenade->InScene() || g->t <= PsychicGrenade::kArrivingTime;
}

void HideBeam(PsychicGrenade* g) {
  if (ElectricBeam* beam = g->Beam.get()) beam->gameObject()->SetActive(false);
}
}  // namespace

void PsychoSoldier::PlaceHoverPoints() {
  ++currentSpawn;
  const engine::GameObject* tmpl = GrenadePrefab.get();
  const PsychicGrenade* pg = tmpl ? tmpl->GetComponent<PsychicGrenade>() : nullptr;
  const GrenadeController* g = pg ? pg->Grenade.get() : nullptr;
  // Hover points keep at least the template's radioExpansion between them, or 1 without a template
  // to ask.
  const float minDist = g ? g->radioExpansion : 1;
  const float R = PsychicRadius;
  // With HelpSpawn at 5, placements one to four surround the boss and the fifth is centred on the
  // covers, after which the count starts again. Covers that are gone are left out of the average.
  if (currentSpawn == HelpSpawn && !CoversToMove.empty()) {
    currentSpawn = 0;
    Vector3 c;
    int n = 0;
    for (const auto& ref : CoversToMove)
      if (const CoberturaEnemy* cover = ref.get()) {
        c += cover->transform()->position();
        ++n;
      }
    if (n > 0) c = c / static_cast<float>(n);
    grenadesPositions = PoissonDiskGenerator::GeneratePoisson(
        engine::Rect(c.x - R, c.z - R, 2 * R, 2 * R), minDist,
        c + Vector3::up() * ObjectsHeightOffset, MaxGrenadesSpawns);
  } else {
    const Vector3 b = transform()->position();
    grenadesPositions =
        PoissonDiskGenerator::GeneratePoisson(engine::Rect(b.x - R, b.z - R, 2 * R, 2 * R), minDist,
                                              ObjectsHeightOffset + b.y, MaxGrenadesSpawns);
  }
}

// Uses up one hover point per grenade and places new ones when none are left. The point is spent
// even if the copy turns out to carry no PsychicGrenade.
void PsychoSoldier::SpawnGrenade() {
  const engine::GameObject* tmpl = GrenadePrefab.get();
  if (!tmpl || CoversToSpawn.empty()) return;
  if (grenadesPositions.empty()) PlaceHoverPoints();
  if (grenadesPositions.empty()) return;
  if (engine::Animator* a = Anim.get()) a->SetTrigger("spawn");
  const Vector3 to = grenadesPositions.back();
  grenadesPositions.pop_back();

  engine::GameObject* copy = engine::Instantiate(tmpl);
  auto* g = copy->GetComponent<PsychicGrenade>();
  if (!g) {
    engine::Destroy(copy);
    return;
  }
  g->BeamConnector = Root ? Root.get() : transform();
  const Vector3 v = engine::Random::onUnitSphere() * 2;
  // The absolute value keeps the offset upwards, from 1 to 3: a random y of -1.5 becomes 2.5.
  g->BeamConnectorOffset = Vector3(v.x, std::fabs(v.y) + 1, v.z);
  copy->SetActive(true);
  if (GrenadeController* grenade = g->Grenade.get()) {
    grenade->OnExplode_Callback = [this] { Grenade_OnExplode(); };
    if (GrenadeFuseTime >= 0) grenade->tiempoToExplode = GrenadeFuseTime;
  }
  const auto& from = CoversToSpawn[static_cast<size_t>(
      engine::Random::Range(0, static_cast<int>(CoversToSpawn.size())))];
  // The copy must be at its cover before Spawn, because the rise starts from the current position.
  if (const CoberturaEnemy* cover = from.get())
    copy->transform()->setPosition(cover->transform()->position());
  g->Spawn(to);
  availableGrenades.emplace_back(g);
}

// A turn that finds the boss busy or the list full is skipped, not made up for. A thrown grenade
// counts against MaxGrenadesSpawns until it explodes or is given up. The bounds are read each
// turn, so a new phase's values apply from the next wait.
engine::Routine<> PsychoSoldier::SpawnLoop() {
  PlaceHoverPoints();
  while (Alive()) {
    co_await engine::WaitSeconds(
        engine::Random::Range(MinSpawnGrenadeFrequency, MaxSpawnGrenadeFrequency));
    if (!Alive()) break;
    if (canSpawn() && static_cast<int>(availableGrenades.size()) < MaxGrenadesSpawns)
      SpawnGrenade();
  }
}

// Only picks the attack and starts its animation; OnAttack does the throwing. isAttacking then
// blocks cover legs and spawning until OnAttack's one-second timer or Deactivate clears it.
bool PsychoSoldier::StartAttack() {
  potentialGrenades.clear();
  for (const auto& ref : availableGrenades)
    if (Eligible(ref.get())) potentialGrenades.push_back(ref);
  if (potentialGrenades.empty()) return false;
  isAttacking = true;
  engine::Animator* a = Anim.get();
  // With attacks1 at 2 the boss makes two single throws and then a volley. If just one grenade is
  // eligible the volley is put off, and it comes as soon as there are two.
  if (attack_id < attacks1 || potentialGrenades.size() == 1) {
    ++attack_id;
    if (a) a->SetInteger("attack_type", 0);
  } else {
    if (a) a->SetInteger("attack_type", 1);
    attack_id = 0;
    attacks1 = engine::Random::Range(minAttacks1, maxAttacks1);
  }
  if (a) a->SetTrigger("attack");
  return true;
}

engine::Routine<> PsychoSoldier::AttackLoop() {
  attack_id = 0;
  attacks1 = engine::Random::Range(minAttacks1, maxAttacks1);
  while (Alive()) {
    co_await engine::WaitSeconds(engine::Random::Range(frequencyAttackMin, frequencyAttackMax));
    if (!Alive()) break;
    StartAttack();
  }
}

void PsychoSoldier::Launch(PsychicGrenade* g) {
  const IMission* scene = myscenecontroller.get();
  const PlayerControl* player = scene ? scene->myplayercontrol() : nullptr;
  if (RotateTransform* spin = g->Rotation.get()) {
    const Vector3 toPlayer =
        player ? (player->transform()->position() - transform()->position()).normalized()
               : Vector3();
    // The axis is at right angles to both the line to the player and the grenade's own up
    // direction, so it tumbles along that line. Without a player the spin becomes 0.
    spin->Speed = Vector3::Cross(toPlayer, spin->transform()->up()) * g->RotationSpeed;
  }
  // The hover motion is switched off before Launching so that it does not move the grenade during
  // its flight.
  if (PerlinFloatingObject* fly = g->FlyBehavior.get()) fly->setEnabled(false);
  HideBeam(g);
  if (GrenadeController* grenade = g->Grenade.get()) grenade->Launching();
  if (player) g->StartExplosionChecking(player->transform());
}

void PsychoSoldier::OnAttack(int attack_type) {
  if (attack_type == 2) {
    // A copy: a launch may set a grenade off, and its explosion leaves the list.
    const auto grenades = availableGrenades;
    for (const auto& ref : grenades) {
      PsychicGrenade* g = ref.get();
      GrenadeController* grenade = g ? g->Grenade.get() : nullptr;
      if (!grenade) continue;
      // One that has almost arrived is stopped where it is and activated for the throw; one with
      // more rise time left stays behind.
      if (!grenade->InScene()) {
        if (g->t > PsychicGrenade::kArrivingTime) continue;
        g->StopRise();
        grenade->ActivationButDontExplode();
      } else if (grenade->IsActive() || grenade->IsExploded()) {
        continue;
      }
      Launch(g);
    }
  } else if (!potentialGrenades.empty()) {
    const auto& pick = potentialGrenades[static_cast<size_t>(
        engine::Random::Range(0, static_cast<int>(potentialGrenades.size())))];
    PsychicGrenade* g = pick.get();
    const GrenadeController* grenade = g ? g->Grenade.get() : nullptr;
    // The list dates from StartAttack, and the grenade may have gone off or become active since
    // then.
    if (grenade && !grenade->IsActive() && !grenade->IsExploded()) Launch(g);
  }
  // Runs even when nothing was thrown; otherwise isAttacking would stay set and the boss would
  // remain in place.
  StartRoutine(&PsychoSoldier::EndAttackAfter, 1.0f);
}

engine::Routine<> PsychoSoldier::EndAttackAfter(float seconds) {
  co_await engine::WaitSeconds(seconds);
  isAttacking = false;
}

engine::Routine<> PsychoSoldier::EnableSpawnAfter(float seconds) {
  co_await engine::WaitSeconds(seconds);
  spawn = true;
}

// The callback does not say which grenade exploded, so the list is searched for one marked as
// exploded, and one entry is removed per call.
void PsychoSoldier::Grenade_OnExplode() {
  auto it = std::find_if(availableGrenades.begin(), availableGrenades.end(), [](const auto& ref) {
    const PsychicGrenade* g = ref.get();
    return g && g->Grenade && g->Grenade->IsExploded();
  });
  if (it == availableGrenades.end()) return;
  PsychicGrenade* g = it->get();
  HideBeam(g);
  // The grenade is calling this handler from its callback, which must outlive the call; a
  // grenade explodes once, so the callback goes with its object.
  engine::Destroy(g->gameObject(), 0.5f);
  availableGrenades.erase(it);
}

void PsychoSoldier::GiveGrenadesUp() {
  for (size_t i = 0; i < availableGrenades.size(); ++i) {
    PsychicGrenade* g = availableGrenades[i].get();
    if (!g) continue;
    g->MarkedForDestruction = true;
    HideBeam(g);
    GrenadeController* grenade = g->Grenade.get();
    // Grenades already active or exploded lose their beam and their place in the list, but
    // otherwise run their course.
    if (!grenade || grenade->IsActive() || grenade->IsExploded()) continue;
    g->StopRise();
    grenade->radioExpansion = 0.5f;
    // The blasts are staggered by list position: 2 seconds for the first, 2.5 for the second, 3
    // for the third. The object follows half a second later, so Grenade_OnExplode is not needed
    // and its callback is cleared below.
    const float delay = 2 + 0.5f * static_cast<float>(i);
    grenade->Explode(delay, false);
    engine::Destroy(g->gameObject(), delay + 0.5f);
    g->setEnabled(false);
    grenade->OnExplode_Callback = nullptr;
    if (PerlinFloatingObject* fly = g->FlyBehavior.get()) fly->setEnabled(false);
    if (RotateTransform* spin = g->Rotation.get()) spin->setEnabled(false);
    // A solid collider and a body under gravity let the grenade drop and come to rest on the
    // ground instead of hanging in the air.
    if (auto* rb = grenade->GetComponent<engine::Rigidbody>()) {
      if (engine::Collider* col = g->GrenadeCollider.get()) col->setIsTrigger(false);
      rb->isKinematic = false;
      rb->useGravity = true;
    }
  }
  availableGrenades.clear();
}

// The timers that would set spawn again stop too, so after a stop during shield recovery spawning
// waits for ActivateShield. The glide's samples are kept, and a restarted movement loop picks them
// up.
void PsychoSoldier::Deactivate() {
  StopAllRoutines();
  ++generation_;
  // The timer that would have ended an attack under way is gone with the rest.
  isAttacking = false;
  grenadesPositions.clear();
  GiveGrenadesUp();
}

// With an AutoRestoreTime of 10 the boss starts recovering after 9 seconds, recovers for 3 and can
// raise grenades again 3 seconds later, at 15.
void PsychoSoldier::OnShieldDestroyed() {
  GiveGrenadesUp();
  spawn = false;
  const float restore = Shield ? Shield->AutoRestoreTime : 0;
  StartRoutine(&PsychoSoldier::waitAndRecover, restore * 0.9f, 3.0f);
}

void PsychoSoldier::OnShieldHit(float damage, const Vector3& impact, const Vector3& dir) {
  if (ForceFieldImpact) ForceFieldImpact(damage, impact, dir);
}

engine::Routine<> PsychoSoldier::waitAndRecover(float waitTime, float recovertime) {
  co_await engine::WaitSeconds(waitTime);
  if (engine::Animator* a = Anim.get()) a->SetBool("recovering", true);
  co_await engine::WaitSeconds(recovertime);
  if (engine::Animator* a = Anim.get()) a->SetBool("recovering", false);
  // Starts a fresh leg from the boss's present position.
  generate_movement_pattern();
  co_await engine::WaitSeconds(3);
  spawn = true;
}

engine::Routine<> PsychoSoldier::ActivateShield() {
  if (engine::Animator* a = Anim.get()) a->SetBool("recovering", true);
  if (DestructibleShield* s = Shield.get()) s->RestoreShield(1);
  co_await engine::WaitSeconds(3);
  if (engine::Animator* a = Anim.get()) a->SetBool("recovering", false);
  generate_movement_pattern();
  // Spawning returns on a routine of its own, so a caller waiting for the shield resumes after 3
  // seconds rather than 6, and Deactivate can still cancel it.
  StartRoutine(&PsychoSoldier::EnableSpawnAfter, 3.0f);
}
