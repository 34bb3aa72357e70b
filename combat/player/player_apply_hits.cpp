// A shot lands over time: its records, front to back, each at its own delay after the shot
// (distance × 0.1 s, so a target 10 m behind the first is hit a second later), a mark at every
// hit, the headshot refill, and at the end the soldiers the bullet killed for the multi-kill
// counters and badges.

#include <algorithm>
#include <vector>

#include "combat/effects/bullet_holes.h"
#include "combat/effects/destructible_shield.h"
#include "combat/effects/destruction_simple.h"
#include "combat/enemies/civilian_controller.h"
#include "combat/enemies/enemy_body_parameter.h"
#include "combat/enemies/enemy_controller.h"
#include "combat/player/camera_player_links.h"
#include "combat/player/player_control.h"
#include "combat/player/weapon/player_weapon.h"
#include "combat/player/weapon/weapon_shoot_result.h"
#include "combat/special_enemies/custom_enemy.h"
#include "combat/special_enemies/dron_controller.h"
#include "combat/special_enemies/mech_controller.h"
#include "combat/special_enemies/mutant_controller.h"
#include "combat/special_enemies/spider_controller.h"
#include "combat/special_enemies/spider_hit.h"
#include "combat/special_enemies/spider_part.h"
#include "core/audio_controller.h"
#include "core/centinelas.h"
#include "core/game_object_pool.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/template_asset.h"
#include "meta/cards/perk_factor.h"
#include "missions/runtime/mission.h"
#include "missions/runtime/mission_temp_data.h"
#include "missions/runtime/timescaling.h"
#include "ui/in_game_hud.h"

namespace {

// Layers whose marks take part in the level's reactions.
constexpr int kLayerEnemy = 8;
// bullethole returns at once for this layer; damage to the target is not affected.
constexpr int kLayerNoMark = 20;
constexpr float kRigidbodyImpulse = 5;
constexpr float kMarkLift = 0.01f;

// Hits push along the camera's view. Without a rig or a local camera the world's forward axis
// stands in, so callers need no null check.
engine::Vector3 PushDirection() {
  CameraPlayerLinks* rig = CameraPlayerLinks::_instance;
  if (rig && rig->CamaraPlayerLocal) return rig->CamaraPlayerLocal->forward();
  return engine::Vector3::forward();
}

}  // namespace

// Returns at once. The coroutine takes the result by value, so its own copy outlives the caller's
// object through all the waits below.
void PlayerControl::ApplyHits(const WeaponShootResult& result, float delayStart) {
  StartRoutine(&PlayerControl::applyHits, result, delayStart);
}

engine::Routine<> PlayerControl::applyHits(WeaponShootResult result, float delayStart) {
  // A ray hit names what it hit by plain pointers; what was hit may be gone by the time its
  // record lands, so it is held by references taken now.
  struct Struck {
    engine::Ref<engine::Transform> transform;
    engine::Ref<engine::Collider> collider;
  };
  std::vector<Struck> struck;
  struck.reserve(result.Hits.size());
  for (const HitData& record : result.Hits)
    struck.push_back({record.hit.transform, record.hit.collider});
  // delayStart comes on top of every record's own delay, because elapsed starts from zero only
  // after this wait.
  co_await waitForSeconds(delayStart);
  // Time since the shot on the player's slow-motion-proof clock, counted once per frame, so
  // that every record lands at its own delay however many records came before it.
  float elapsed = 0;
  // struck was filled in the order of Hits, so index i names the same hit in both; reordering one
  // without the other would send damage and marks to the wrong object.
  for (size_t i = 0; i < result.Hits.size(); ++i) {
    HitData& record = result.Hits[i];
    // elapsed is not reset between records. With delays of 0 and 1 the first lands at once and the
    // second when elapsed reaches 1; a record whose delay has already passed lands in the same
    // frame as the one before it.
    while (elapsed < record.delayToApply) {
      co_await engine::NextFrame();
      const float inv = TIMESCALING::_instance ? TIMESCALING::_instance->InvFactorSlowMotion : 1;
      elapsed += engine::Time::deltaTime() * inv;
    }
    const engine::RaycastHit& hit = record.hit;
    // The mark's forward axis points out of the surface along the hit normal, which is what lets
    // bullethole lift a mark by moving it along forward.
    const engine::Quaternion rot =
        engine::Quaternion::LookRotation(hit.normal, engine::Vector3::down());
    engine::Transform* obj = struck[i].transform.get();
    // Layer 0 for a vanished object is only a placeholder: the mark below is placed only when obj
    // still exists.
    const int layer = obj ? obj->gameObject()->layer() : 0;
    // Read by bullethole in its enemy-layer branch only; on other layers the value changes
    // nothing.
    bool follow = false;
    // Taken when the record lands, not when the shot was fired, so a camera that has turned
    // meanwhile changes the push.
    const engine::Vector3 push = PushDirection();
    engine::Collider* collider = struck[i].collider.get();
    // When the collider is gone but the object is not, the object's own transform takes its place
    // in the damage call.
    engine::Transform* colliderTransform = collider ? collider->transform() : obj;
    switch (record.Type) {
      case HitData::HitType::CIVILIAN:
        if (civilianController* civilian = record.myciviliancontrol.get();
            civilian && !civilian->PlayerNoDamage) {
          civilian->CleanAccumulatedDamage();
          const EnemyBodyParameter* body = record.myenemybody.get();
          civilian->ApplyDamage(record.DamageToApply, 1, push, colliderTransform, hit.point,
                                body ? body->zone_body : 0);
        }
        break;
      case HitData::HitType::ENEMY:
        if (EnemyController* enemy = record.myenemycontrol.get()) {
          enemy->CleanAccumulatedDamage();
          // Set before the body-part test, so blood on an enemy with a parent object is attached
          // even when the record names no body part.
          follow = enemy->ObjetoPadre.get() != nullptr;
          if (EnemyBodyParameter* body = record.myenemybody.get()) {
            enemy->ApplyDamage(record.DamageToApply, 1, push, colliderTransform, hit.point,
                               body->zone_body, true);
            // A headshot refills the weapon held when the record lands, up to a full clip. With a
            // clip of 30, 28 rounds left and a perk of 5, min(5, 2) adds 2; a clip already above
            // its full size gives a negative difference, which max turns into 0.
            if (body->zone_body == EnemyBodyParameter::cabeza && CurrentWeapon) {
              const int full = CurrentWeapon->CalculateClipSize();
              CurrentWeapon->CurrentClip +=
                  std::max(0, std::min(PerkFactor::PerkFactorBulletsHeadshot,
                                       full - CurrentWeapon->CurrentClip));
              ShowClip();
            }
          }
        }
        break;
      case HitData::HitType::MECH:
        if (MechController* mech = record.mymechcontrol.get()) {
          mech->CleanAccumulatedDamage();
          mech->ApplyDamage(record.DamageToApply, record.parteToDamage, hit.point, push);
        }
        follow = true;
        break;
      case HitData::HitType::DRON:
        if (dronController* drone = record.mydroncontrol.get()) {
          drone->CleanAccumulatedDamage();
          drone->ApplyDamage(record.DamageToApply, hit.point, push);
        }
        break;
      // The spider's ledger is cleared here; the damage it takes on landing comes with its own
      // damage step.
      case HitData::HitType::SPIDER:
        if (SpiderHit* spider = record.spiderhit.get())
          if (SpiderController* root = spider->myspidercontrol.get()) {
            root->CleanAccumulatedDamage();
            // The damage goes to the root controller, with the struck part passed along; a hit
            // whose link to the root is gone does no damage but can still leave a mark.
            root->ApplyDamage(record.DamageToApply, spider->part.get(), hit.point, push);
          }
        break;
      case HitData::HitType::MUTANT:
        if (MutantController* mutant = record.mymutantcontrol.get()) {
          mutant->CleanAccumulatedDamage();
          mutant->ApplyDamage(record.DamageToApply, 1, push, colliderTransform, hit.point);
        }
        break;
      case HitData::HitType::DESTRUCTIBLE:
        if (DestructionSimple* d = record.mydestructioncontrol.get()) {
          d->CleanAccumulatedDamage();
          d->ApplyDamage(record.DamageToApply, hit.point, push, rot);
          follow = d->transform()->parent() != nullptr;
        }
        break;
      case HitData::HitType::CUSTOM_ENEMY:
        if (CustomEnemy* custom = record.customenemy.get()) {
          custom->CleanAccumulatedDamage();
          custom->ApplyDamage(obj, record.DamageToApply, push, hit.point);
        }
        break;
      case HitData::HitType::SHIELD:
        if (DestructibleShield* shield = record.shield.get())
          shield->ApplyDamage(record.DamageToApply, hit.point, push);
        break;
      case HitData::HitType::RIGIDBODY:
        // The impulse acts at the hit point rather than the centre of mass, so an off-centre hit
        // also spins the body.
        if (engine::Rigidbody* body = record.myrigidbody.get())
          body->AddForceAtPosition(push * kRigidbodyImpulse, hit.point, engine::ForceMode::Impulse);
        break;
      default:
        break;
    }
    // The mark goes on whatever became of the target.
    if (obj) bullethole(obj, obj->position(), hit.point, rot, layer, follow);
  }
  // Must come after the loop: kills are read from isDead, which the damage applied above may have
  // just set.
  CheckResultShoot(result);
}

// tipo is the layer of the struck object; together with the object's tag it selects the splat, and
// it then decides how the mark is attached.
void PlayerControl::bullethole(engine::Transform* obj, Vector3, Vector3 point,
                               engine::Quaternion rot, int tipo, bool hasparentChild) {
  if (!obj || tipo == kLayerNoMark) return;
  if (tipo == kLayerEnemy && !Centinelas::show_bloodfx) return;
  auto splat = BulletHoles::GetSplat(tipo, obj->gameObject()->tag());
  if (!splat || !splat->root()) return;
  // This is the player's own parent object, not the target's. When it is set, marks on the enemy
  // layer and on layer 17 are attached to it instead of to the struck object.
  engine::Transform* carrier = ObjetoPadre.get();
  if (tipo == kLayerEnemy) {
    // Blood takes the player's rotation rather than the surface rotation in rot.
    engine::GameObject* mark = engine::Instantiate(splat->root(), point, transform()->rotation());
    if (hasparentChild || carrier) mark->transform()->SetParent(carrier ? carrier : obj, true);
    return;
  }
  engine::GameObject* mark = engine::Instantiate(splat->root(), point, rot);
  engine::Transform* m = mark->transform();
  switch (tipo) {
    case 0:
    case 12:
    case 13:
      m->SetParent(obj, true);
      if (IMission* c = IMission::Current())
        if (AudioController* audio = c->myaudiocontroller()) audio->PlayGenericImpactoAudio(0);
      break;
    case 11:
    case 14:
      // The alarm message goes to the top of the struck object's hierarchy, and a root with no
      // handler for it is accepted. Marks on these two layers stay unparented.
      obj->root()->gameObject()->SendMessage("activa_alarma",
                                             engine::SendMessageOptions::DontRequireReceiver);
      break;
    case 17:
      m->SetParent(carrier ? carrier : obj, true);
      break;
    case 27:
      m->SetParent(obj, true);
      // Lifts the mark slightly off the surface along the hit normal, so that the two do not lie
      // in the same plane and flicker.
      m->setPosition(m->position() + m->forward() * kMarkLift);
      break;
    default:
      break;
  }
}

// Counts the enemies this bullet killed. temp_enemiesdied remembers soldiers already counted, so a
// later shot that lists the same dead enemy adds nothing; an enemy that no longer exists when this
// runs is skipped.
void PlayerControl::CheckResultShoot(const WeaponShootResult& result) {
  int n = 0;
  for (const auto& ref : result.Enemies) {
    EnemyController* e = ref.get();
    if (!e || !e->isDead) continue;
    const bool counted = std::any_of(temp_enemiesdied.begin(), temp_enemiesdied.end(),
                                     [e](const auto& d) { return d.get() == e; });
    if (counted) continue;
    temp_enemiesdied.emplace_back(e);
    ++n;
  }
  if (isFrontAssault) MissionTempData::num_muertos_duranteFrontAssault += n;
  IMission* c = myscenecontroller.get();
  // A triple kill also counts as a double: n = 3 raises both counters and reports two kill
  // streaks, the double first.
  if (n >= 2) {
    ++MissionTempData::num_dosmuertosUnaBala;
    if (c) c->UpdateKillStreak(false, false, true);
    if (n >= 3) {
      ++MissionTempData::num_tresmuertosUnaBala;
      if (c) c->UpdateKillStreak(false, true, false);
    }
  }
  MissionTempData::num_maxmuertosUnaBala = std::max(MissionTempData::num_maxmuertosUnaBala, n);
}
