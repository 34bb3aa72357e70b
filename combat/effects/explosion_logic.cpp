/*
 * Works out whom a blast reaches and then deals its damage in small timed steps.
 * CalculateExplosionDamage turns the colliders inside the sphere into HitData records, using Chain
 * to find the target behind a collider and TargetSet to merge colliders of one target. The list
 * can go through SortByPriority before either form of ApplyExplosionDamage hands it to the Apply
 * routine. Time passes between records, so Apply looks up its targets again through their
 * references. The type verdicts and the target set are statics without a lock, which ties the
 * calculation to one thread.
 */
#include "combat/effects/explosion_logic.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>

#include "combat/effects/destructible_shield.h"
#include "combat/effects/destruction_simple.h"
#include "combat/enemies/civilian_controller.h"
#include "combat/enemies/enemy_body_parameter.h"
#include "combat/enemies/enemy_controller.h"
#include "combat/player/camera_player_links.h"
#include "combat/special_enemies/dron_controller.h"
#include "combat/special_enemies/mech_controller.h"
#include "combat/special_enemies/mutant_controller.h"
#include "combat/special_enemies/spider_controller.h"
#include "combat/special_enemies/spider_hit.h"
#include "combat/special_enemies/spider_part.h"
#include "combat/vehicles/jeep_controller_ani.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/log/debug.h"
#include "engine/math/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/registry/type_info.h"
#include "missions/runtime/mission_temp_data.h"

namespace {

// Pause after a record, which spreads the work of a big blast: 20 records take at least 0.2 s.
constexpr float kStepSeconds = 0.01f;
constexpr float kCivilianMultiplier = 2;
constexpr float kSoldierMultiplier = 3;
constexpr float kSpread = 0.25f;
constexpr float kRigidbodyLift = 3;
constexpr float kDestructibleLift = 2;
constexpr float kDestructibleLiftUnderJeep = 4;

// The push of a body hit by a blast: upward with some spread, or along the given direction.
engine::Vector3 BodyPush(const engine::Vector3* direction) {
  // The spread moves the push by at most 0.25: a direction of (0, 0, 5) keeps z between 4.75 and
  // 5.25. Without a direction, y ends between 1.75 and 3.25.
  if (direction) return engine::Random::insideUnitSphere() * kSpread + *direction;
  const float lift = engine::Random::Range(2.0f, 3.0f);
  return engine::Random::insideUnitSphere() * kSpread + engine::Vector3(0, lift, 0);
}

// The push machines take from a blast: along the player's view, as from the player's shots.
engine::Vector3 CameraForward() {
  const CameraPlayerLinks* rig = CameraPlayerLinks::_instance;
  // Without a rig or a camera the push falls back to world forward, so callers still get a usable
  // direction.
  const engine::Transform* cam = rig ? rig->CamaraPlayerLocal.get() : nullptr;
  return cam ? cam->forward() : engine::Vector3::forward();
}

// A soldier behind a standing shield that takes blasts for it is not hit through its body.
bool Sheltered(const EnemyController& enemy) {
  // When this holds, the soldier gets no ENEMY record and the collider is tested against the later
  // kinds, which is how the shield's own collider comes to take the damage.
  if (!enemy.HasShield) return false;
  const DestructibleShield* shield = enemy.Shield.get();
  return shield && !shield->Destroyed() && shield->AbsorbExplosionDamage;
}

// Fills the part common to all kinds; the caller must then set the reference that matches `type`,
// because Apply reads that one and skips the record when it is empty.
HitData Record(HitData::HitType type, const engine::RaycastHit& hit, float damage) {
  HitData record;
  record.Type = type;
  record.hit = hit;
  record.DamageToApply = damage;
  return record;
}

// The kinds of target a component is, as bits: found once per component type.
enum KindBits : unsigned {
  kCivilian = 1u << 0,
  kSoldier = 1u << 1,
  kDrone = 1u << 2,
  kSpiderPart = 1u << 3,
  kMech = 1u << 4,
  kMutant = 1u << 5,
  kShield = 1u << 6,
  kDestructible = 1u << 7,
};

// A component can carry several bits, as when its class derives from more than one kind. A verdict
// of 0 is remembered too, so components that are no target cost one lookup after the first.
// Without type info nothing is stored and the tests run each time.
unsigned KindsOf(const engine::Component* c) {
  using engine::detail::IsKindOf;
  const engine::TypeInfo* type = c->typeInfo();
  static std::vector<std::pair<const engine::TypeInfo*, unsigned>> verdicts;
  if (type)
    for (const auto& [t, kinds] : verdicts)
      if (t == type) return kinds;
  unsigned kinds = 0;
  if (IsKindOf<civilianController>(c)) kinds |= kCivilian;
  if (IsKindOf<EnemyController>(c)) kinds |= kSoldier;
  if (IsKindOf<dronController>(c)) kinds |= kDrone;
  if (IsKindOf<SpiderPart>(c)) kinds |= kSpiderPart;
  if (IsKindOf<MechController>(c)) kinds |= kMech;
  if (IsKindOf<MutantController>(c)) kinds |= kMutant;
  if (IsKindOf<DestructibleShield>(c)) kinds |= kShield;
  if (IsKindOf<DestructionSimple>(c)) kinds |= kDestructible;
  if (type) verdicts.emplace_back(type, kinds);
  return kinds;
}

// The nearest target of each kind on a collider's object or its parents (what GetComponent and
// GetComponentInParent would find), from one walk up the hierarchy.
struct Chain {
  // Plain pointers, meant to be used at once while the colliders are being sorted into records;
  // what outlives the calculation goes into the references of HitData.
  civilianController* civilian = nullptr;
  EnemyController* soldier = nullptr;
  dronController* drone = nullptr;
  SpiderPart* spiderPart = nullptr;
  MechController* mech = nullptr;
  MutantController* mutant = nullptr;
  DestructibleShield* ownShield = nullptr;  // on the collider's own object only
  DestructionSimple* destructible = nullptr;

  static Chain Of(const engine::Transform* start) {
    Chain chain;
    unsigned found = 0;
    for (const engine::Transform* t = start; t; t = t->parent()) {
      for (const auto& owned : t->gameObject()->components()) {
        engine::Component* c = owned.get();
        // A component on its way out is passed over, so one of the same kind further up can take
        // its place.
        if (c->isDestroying()) continue;
        // Dropping the kinds already found makes the nearest one win: with a destructible on the
        // collider's object and another on its parent, the parent's is ignored.
        unsigned kinds = KindsOf(c) & ~found;
        // A shield on a parent must not count, or a hit on anything attached below it would be
        // taken as a hit on the shield.
        if (t != start) kinds &= ~kShield;
        if (!kinds) continue;
        found |= kinds;
        if (kinds & kCivilian) chain.civilian = static_cast<civilianController*>(c);
        if (kinds & kSoldier) chain.soldier = static_cast<EnemyController*>(c);
        if (kinds & kDrone) chain.drone = static_cast<dronController*>(c);
        if (kinds & kSpiderPart) chain.spiderPart = static_cast<SpiderPart*>(c);
        if (kinds & kMech) chain.mech = static_cast<MechController*>(c);
        if (kinds & kMutant) chain.mutant = static_cast<MutantController*>(c);
        if (kinds & kShield) chain.ownShield = static_cast<DestructibleShield*>(c);
        if (kinds & kDestructible) chain.destructible = static_cast<DestructionSimple*>(c);
      }
    }
    return chain;
  }
};

// The targets already holding a record in this blast: an open-addressing set kept between
// blasts, so that merging is one probe per collider and allocates nothing once warm.
class TargetSet {
 public:
  static TargetSet& ForBlast(size_t colliders) {
    static TargetSet set;
    // The capacity is a power of two, so that the mask can replace a modulo, and at least twice
    // the collider count: 20 colliders give 64 slots and a mask of 63. A collider inserts at most
    // one target, so half the slots or more stay empty.
    size_t capacity = 16;
    while (capacity < 2 * colliders) capacity *= 2;
    // A table grown by an earlier, bigger blast is kept; clearing just the first `capacity` slots
    // is enough, because the mask keeps probes inside them.
    if (set.slots_.size() < capacity)
      set.slots_.assign(capacity, nullptr);
    else
      std::fill(set.slots_.begin(), set.slots_.begin() + static_cast<std::ptrdiff_t>(capacity),
                nullptr);
    set.mask_ = capacity - 1;
    return set;
  }
  // False when the target was already in.
  bool Insert(const void* target) {
    // The shift drops low address bits that alignment tends to leave equal, and the multiplication
    // spreads the rest before the mask picks a slot.
    size_t i = (reinterpret_cast<std::uintptr_t>(target) >> 4) * 0x9E3779B97F4A7C15ull & mask_;
    // Ends because there is always an empty slot. The step wraps around: with 16 slots, 15 is
    // followed by 0.
    while (slots_[i]) {
      if (slots_[i] == target) return false;
      i = (i + 1) & mask_;
    }
    slots_[i] = target;
    return true;
  }

 private:
  std::vector<const void*> slots_;
  size_t mask_ = 0;
};

// The parameters are taken by value on purpose: they live in the routine's own frame and so
// survive the waits, when the caller's variables may be gone.
engine::Routine<> Apply(std::vector<HitData> myhits, bool withDirection,
                        engine::Vector3 directionForce) {
  // Null stands for a blast without a direction. The pointer refers to the routine's own copy and
  // stays valid across the waits.
  const engine::Vector3* direction = withDirection ? &directionForce : nullptr;
  int kills = 0;
  for (const HitData& record : myhits) {
    const engine::Vector3& point = record.hit.point;
    switch (record.Type) {
      case HitData::HitType::CIVILIAN:
        // The reference is read when the record's turn comes, so a target that went away during
        // the earlier steps is skipped; the other kinds do the same.
        if (civilianController* civilian = record.myciviliancontrol.get())
          civilian->ApplyDamage(record.DamageToApply, kCivilianMultiplier, BodyPush(direction),
                                civilian->Hips.get(), point, EnemyBodyParameter::cabeza);
        break;
      case HitData::HitType::ENEMY:
        if (EnemyController* enemy = record.myenemycontrol.get()) {
          // Has to be read before the damage, which may change it; a body that was already dead
          // would otherwise count as a kill.
          const bool wasDead = enemy->isDead;
          // A boss takes half of a blast without direction, 50 out of 100, but the full 100 of a
          // directed one.
          const float damage =
              enemy->isBoss && !direction ? record.DamageToApply * 0.5f : record.DamageToApply;
          const EnemyBodyParameter* body = record.myenemybody.get();
          // The zone comes from the body parameter found on the soldier's spine, with the stomach
          // as the fallback, and not from the collider that was hit.
          enemy->ApplyDamage(damage, kSoldierMultiplier, BodyPush(direction), enemy->Hips.get(),
                             point, body ? body->zone_body : EnemyBodyParameter::estomago, false);
          // Only a soldier this blast kills counts, here and for the explosion-kill objective.
          if (!wasDead && enemy->isDead) {
            ++kills;
            ++MissionTempData::num_totalmuertosExplosion;
          }
        }
        break;
      case HitData::HitType::DESTRUCTIBLE:
        if (DestructionSimple* destructible = record.mydestructioncontrol.get()) {
          // The hit collider lies at or below the object, which is alive (a plain pointer of
          // the query hit may not be by now): under a jeep when the object is.
          const bool underJeep = destructible->GetComponentInParent<JeepControllerAni>() != nullptr;
          // The push is a fixed lift of 2, or 4 under a jeep; `direction` plays no part. This
          // overload fills in the default volume and an impulse push.
          destructible->ApplyDamage(
              record.DamageToApply, point,
              engine::Vector3(0, underJeep ? kDestructibleLiftUnderJeep : kDestructibleLift, 0),
              engine::Quaternion::identity());
        }
        break;
      case HitData::HitType::RIGIDBODY:
        if (engine::Rigidbody* body = record.myrigidbody.get()) {
          const engine::Vector3 lift =
              direction ? *direction : engine::Vector3(0, kRigidbodyLift, 0);
          // Applied at the hit point instead of the centre of mass, so an off-centre hit also
          // makes the body spin.
          body->AddForceAtPosition(engine::Random::insideUnitSphere() * kSpread + lift, point,
                                   engine::ForceMode::Impulse);
        }
        break;
      case HitData::HitType::SHIELD:
        if (DestructibleShield* shield = record.shield.get())
          shield->ApplyDamage(record.DamageToApply, point, BodyPush(direction));
        break;
      case HitData::HitType::MECH:
        // The part was chosen during the calculation and travels in the record, so it does not
        // depend on what the mech does in between.
        if (MechController* mech = record.mymechcontrol.get())
          mech->ApplyDamage(record.DamageToApply, record.parteToDamage, point, CameraForward());
        break;
      case HitData::HitType::DRON:
        if (dronController* drone = record.mydroncontrol.get())
          drone->ApplyDamage(record.DamageToApply, point, BodyPush(direction));
        break;
      case HitData::HitType::MUTANT:
        if (MutantController* mutant = record.mymutantcontrol.get()) {
          engine::Collider* c = record.hit.collider;
          mutant->ApplyDamage(record.DamageToApply, 1, BodyPush(direction),
                              c ? c->transform() : record.hit.transform, point);
        }
        break;
      case HitData::HitType::SPIDER:
        // Damage goes to the spider's controller with the part as an argument; the part is null
        // for a collider that belongs to none.
        if (SpiderHit* spider = record.spiderhit.get())
          if (SpiderController* root = spider->myspidercontrol.get())
            root->ApplyDamage(record.DamageToApply, spider->part.get(), point, CameraForward());
        break;
      case HitData::HitType::EXPLOSIVE:
      case HitData::HitType::CUSTOM_ENEMY:
      case HitData::HitType::NONE:
        break;
    }
    // Waits after every record, also when its target was gone, so the kill totals below are booked
    // after the last wait. Stopping the routine early leaves them out.
    co_await engine::WaitSeconds(kStepSeconds);
  }

  // Counts soldiers killed by this one blast. Three kills raise both the double and the triple
  // counter by one, and the best result becomes 3 if it was lower.
  if (kills > 1) {
    engine::Debug::Log("double kill");
    ++MissionTempData::num_dosmuertosUnaBala;
    if (kills > 2) {
      engine::Debug::Log("triple kill");
      ++MissionTempData::num_tresmuertosUnaBala;
    }
  }
  MissionTempData::num_maxmuertosUnaBala = std::max(MissionTempData::num_maxmuertosUnaBala, kills);
}

}  // namespace

std::vector<HitData> ExplosionLogic::CalculateExplosionDamage(const engine::Vector3& position,
                                                              float radius, float damage,
                                                              engine::LayerMask layerhit) {
  // The cast distance is 0, so the sphere stays at `position`. All records get the same `damage`,
  // with no fall-off towards the edge of the radius.
  const std::vector<engine::RaycastHit> hits =
      engine::Physics::SphereCastAll(position, radius, engine::Vector3::up(), 0, layerhit);
  std::vector<HitData> records;
  // A collider yields at most one record, so the list does not have to grow while it is filled.
  records.reserve(hits.size());
  TargetSet& merged = TargetSet::ForBlast(hits.size());

  for (const engine::RaycastHit& hit : hits) {
    const engine::Collider* collider = hit.collider;
    if (!collider) continue;
    const Chain chain = Chain::Of(collider->transform());
    // The order of these tests decides when a collider's chain holds several kinds: civilian,
    // soldier, drone, spider, mech, mutant, shield, destructible. The first that applies takes the
    // collider.
    if (civilianController* civilian = chain.civilian) {
      // Civilians do not go through the merge, so each of their colliders in the sphere gives a
      // record. Of the hit, just the point is kept.
      HitData& r =
          records.emplace_back(Record(HitData::HitType::CIVILIAN, engine::RaycastHit{}, damage));
      r.hit.point = hit.point;
      r.myciviliancontrol = civilian;
      continue;
    }
    if (EnemyController* enemy = chain.soldier; enemy && !Sheltered(*enemy)) {
      // The first collider the query returns for a soldier supplies the hit point. Further ones
      // add nothing, but still end here, so that they are not tested as another kind.
      if (merged.Insert(enemy)) {
        HitData& r = records.emplace_back(Record(HitData::HitType::ENEMY, hit, damage));
        r.myenemycontrol = enemy;
        if (const engine::Transform* spine = enemy->Spine2.get())
          r.myenemybody = spine->gameObject()->GetComponent<EnemyBodyParameter>();
      }
      continue;
    }
    if (dronController* drone = chain.drone) {
      if (merged.Insert(drone)) {
        HitData& r = records.emplace_back(Record(HitData::HitType::DRON, hit, damage));
        r.mydroncontrol = drone;
      }
      continue;
    }
    SpiderPart* part = chain.spiderPart;
    SpiderController* spider = part ? part->Root.get() : nullptr;
    // Without a part, the controller is looked for on the hit transform's own object and not on
    // its parents.
    if (!part && hit.transform)
      spider = hit.transform->gameObject()->GetComponent<SpiderController>();
    // One record per part of a spider, and one for its colliders that belong to no part.
    if (spider) {
      // The key is the part or, lacking one, the spider itself: two parts and a loose collider of
      // the same spider make three records.
      if (!merged.Insert(part ? static_cast<const void*>(part) : spider)) continue;
      HitData& r = records.emplace_back(Record(HitData::HitType::SPIDER, hit, damage));
      r.spiderhit = std::make_shared<SpiderHit>();
      r.spiderhit->myspidercontrol = spider;
      r.spiderhit->part = part;
      continue;
    }
    if (MechController* mech = chain.mech) {
      if (merged.Insert(mech)) {
        HitData& r = records.emplace_back(Record(HitData::HitType::MECH, hit, damage));
        r.mymechcontrol = mech;
        // Chosen once per mech, from the centre of the blast and not from the hit point.
        r.parteToDamage = mech->ChooseNextPartDamage(position);
      }
      continue;
    }
    if (MutantController* mutant = chain.mutant) {
      if (merged.Insert(mutant)) {
        HitData& r = records.emplace_back(Record(HitData::HitType::MUTANT, hit, damage));
        r.mymutantcontrol = mutant;
      }
      continue;
    }
    if (DestructibleShield* shield = chain.ownShield) {
      HitData& r = records.emplace_back(Record(HitData::HitType::SHIELD, hit, damage));
      r.shield = shield;
      continue;
    }
    // The last test, reached by whatever no earlier kind claimed, including the colliders of a
    // sheltered soldier. A collider with no target at all leaves no record.
    if (DestructionSimple* destructible = chain.destructible;
        destructible && merged.Insert(destructible)) {
      HitData& r = records.emplace_back(Record(HitData::HitType::DESTRUCTIBLE, hit, damage));
      r.mydestructioncontrol = destructible;
      // The one kind that sets a priority here; the others keep the default of HitData.
      r.Prioridad = destructible->PrioridadEnLaExplosion;
    }
  }
  return records;
}

void ExplosionLogic::SortByPriority(std::vector<HitData>& myhits) {
  // Stable, so equal priorities keep the order of the query: 2, 1, 1 becomes the two 1s in their
  // old order, then the 2. It has to run before the list is handed to ApplyExplosionDamage, which
  // works on its own copy.
  std::stable_sort(myhits.begin(), myhits.end(),
                   [](const HitData& a, const HitData& b) { return a.Prioridad < b.Prioridad; });
}

engine::Routine<> ExplosionLogic::ApplyExplosionDamage(std::vector<HitData> myhits) {
  // The zero vector is a filler that is not read, since the flag makes Apply use upward pushes and
  // the boss reduction.
  return Apply(std::move(myhits), false, engine::Vector3::zero());
}

engine::Routine<> ExplosionLogic::ApplyExplosionDamage(std::vector<HitData> myhits,
                                                       engine::Vector3 DirectionForce) {
  // With the flag set, even a zero direction counts as given: bodies then get just the random
  // spread, and bosses take full damage.
  return Apply(std::move(myhits), true, DirectionForce);
}
