#include "tests/support/campaign_player.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "combat/effects/destructible_shield.h"
#include "combat/effects/destruction_simple.h"
#include "combat/effects/grenade_controller.h"
#include "combat/enemies/civilian_controller.h"
#include "combat/enemies/enemy.h"
#include "combat/enemies/enemy_body_parameter.h"
#include "combat/enemies/enemy_controller.h"
#include "combat/player/camera_player_links.h"
#include "combat/player/player_control.h"
#include "combat/player/spawn_player_values.h"
#include "combat/player/weapon/iweapon_control.h"
#include "combat/player/weapon/player_weapon.h"
#include "combat/special_enemies/custom_enemy.h"
#include "combat/special_enemies/dron_controller.h"
#include "combat/special_enemies/mech_controller.h"
#include "combat/special_enemies/mech_part.h"
#include "combat/special_enemies/mutant_controller.h"
#include "combat/special_enemies/spider_controller.h"
#include "combat/special_enemies/spider_part.h"
#include "combat/vehicles/dron_player_controller.h"
#include "combat/vehicles/jeep_controller_ani.h"
#include "devtools/simulate_player_ia.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/platform/screen.h"
#include "engine/registry/type_builder.h"
#include "engine/render/camera.h"
#include "missions/definitions/mission_objetive.h"
#include "missions/runtime/scene_controller.h"

namespace coverline::testing {

namespace {

using engine::Collider;
using engine::Component;
using engine::Vector3;

constexpr double kChoiceInterval = 0.25;  // seconds between two looks for a better target
constexpr float kRayStart = 2;            // the player's shot starts this far ahead of the camera
constexpr float kLeadRange = 12;          // px: the drift is followed within this offset
constexpr float kLeadGain = 0.1f;         // share of each frame's offset added to the drift
constexpr float kCentred = 1.5f;          // px: the bot's own margin for a shot
constexpr int kBossRank = 10;             // added to a boss's ranks while it goes last
constexpr double kCoverGrace = 0.4;       // seconds a target out of reach is kept
constexpr double kHoldFire = 1.5;         // seconds it holds its fire with nothing in reach

bool Usable(const Collider* c) {
  return c && c->enabled() && c->gameObject()->activeInHierarchy();
}

Vector3 AimPoint(const Collider& c) {
  return c.bounds().center;
}

// What a shot that strikes `c` damages, in the order the player's weapon takes its hits: the
// enemy, and the part of it that takes the hit (a mech's or a spider's part; null for the
// others); no enemy for a grenade, a civilian, a soldier's shield or anything else.
struct Struck {
  Component* enemy = nullptr;
  Component* part = nullptr;
};

Struck StruckBy(const Collider& c) {
  engine::GameObject* go = c.gameObject();
  if (go->GetComponentInParent<GrenadeController>()) return {};
  if (go->GetComponentInParent<civilianController>()) return {};
  if (auto* e = go->GetComponentInParent<EnemyController>()) {
    if (e->HasShield && e->Shield && e->Shield->IsPartOfTheShield(go)) return {};
    return {e, nullptr};
  }
  if (auto* part = go->GetComponentInParent<mechPart>()) return {part->mymechParent.get(), part};
  if (auto* d = go->GetComponentInParent<dronController>()) return {d, nullptr};
  if (auto* part = go->GetComponentInParent<SpiderPart>()) return {part->Root.get(), part};
  if (auto* s = go->GetComponent<SpiderController>()) return {s, nullptr};
  if (auto* m = go->GetComponentInParent<MutantController>()) return {m, nullptr};
  if (auto* ce = go->GetComponentInParent<CustomEnemy>()) return {ce, nullptr};
  if (auto* piece = go->GetComponentInParent<DestructionSimple>()) {
    if (JeepControllerAni* jeep = piece->JeepLinked.get()) return {jeep, piece};
    return {};
  }
  return {};
}

// The mech part a shot damages now (the bot's order).
const mechPart* MechPartNow(const MechController& mech) {
  const engine::Transform* aim = SimulatePlayerIA::MechPartToAimAt(mech);
  return aim ? aim->GetComponent<mechPart>() : nullptr;
}

// Whether a hit on `part` of `enemy`, through `collider`, damages it now.
bool PartTakesDamage(const Component* enemy, const Component* part, const Collider& collider) {
  if (const auto* ce = dynamic_cast<const CustomEnemy*>(enemy))
    return !ce->DamageShare || ce->DamageShare(collider.transform(), 1, 0) > 0;
  if (const auto* mech = dynamic_cast<const MechController*>(enemy))
    return part && part == MechPartNow(*mech);
  if (const auto* piece = dynamic_cast<const SpiderDestructible*>(part)) {
    const SpiderDestructible* pool =
        piece->SamePieceAsParent && piece->parent ? piece->parent.get() : piece;
    return pool->Damage > 0;
  }
  if (const auto* piece = dynamic_cast<const DestructionSimple*>(part)) return !piece->isDamaged;
  return true;
}

// A live enemy still fighting, of any kind, answered through its own flags.
bool Fighting(const Component* c) {
  if (const auto* e = dynamic_cast<const EnemyController*>(c)) return e->isActivo && !e->isDead;
  if (const auto* d = dynamic_cast<const dronController*>(c)) return d->isActivo && !d->isDamaged;
  if (const auto* m = dynamic_cast<const MechController*>(c)) return m->isActivo && !m->isDamaged;
  if (const auto* m = dynamic_cast<const MutantController*>(c)) return m->isActivo && !m->isDead;
  if (const auto* s = dynamic_cast<const SpiderController*>(c)) return s->IsActivo && !s->isDamaged;
  if (const auto* ce = dynamic_cast<const CustomEnemy*>(c)) return ce->isActive && !ce->isDead;
  if (const auto* j = dynamic_cast<const JeepControllerAni*>(c))
    return !j->isDestroying && j->gameObject()->activeInHierarchy();
  return false;
}

// The rank of a collider of a fighting enemy: a soldier's head, then its chest and belly, then
// its limbs, then anything else it carries (its weapon); every collider of the other kinds alike.
int BodyRank(const Collider& c, const Component& enemy) {
  const auto* part = c.GetComponent<EnemyBodyParameter>();
  if (!part) return dynamic_cast<const EnemyController*>(&enemy) ? 3 : 0;
  switch (part->zone_body) {
    case EnemyBodyParameter::cabeza:
      return 0;
    case EnemyBodyParameter::pecho:
    case EnemyBodyParameter::estomago:
      return 1;
    default:
      return 2;
  }
}

}  // namespace

void CampaignPlayer::Start() {
  StartRoutine(&CampaignPlayer::BeginPlaying);
}

engine::Routine<> CampaignPlayer::BeginPlaying() {
  co_await engine::WaitSeconds(initialStart);
  player_ = engine::FindObjectOfType<PlayerControl>();
  if (IMission* mission = IMission::Find()) mission->Start_Mission();
  playing_ = true;
}

const engine::Camera* CampaignPlayer::Camera() const {
  // On the drone the view, and the shot, are the drone camera's.
  if (const engine::Camera* drone = DroneCamera()) return drone;
  CameraPlayerLinks* links = CameraPlayerLinks::_instance;
  if (!links) return nullptr;
  if (const engine::Camera* cam = links->CamaraPlayerLocal_cam.get()) return cam;
  return links->CamaraPlayerLocal ? links->CamaraPlayerLocal->GetComponent<engine::Camera>()
                                  : nullptr;
}

const engine::Camera* CampaignPlayer::DroneCamera() const {
  const PlayerControl* player = player_.get();
  const dronPlayerController* drone = player ? player->dronplayercontrol.get() : nullptr;
  const engine::Camera* view = drone && player->hasdrone ? drone->CameraPlayer.get() : nullptr;
  return view && view->enabled() ? view : nullptr;
}

std::vector<CampaignPlayer::Aim> CampaignPlayer::Candidates() const {
  const SceneController* scene = SceneController::_instance;
  if (!scene) return {};
  const int wave = scene->id_oleada_actual;
  // A boss's death ends the mission: it goes last, unless the mission is won by the bosses.
  const bool bossesWin = !scene->objetives.empty() && scene->objetives.front() &&
                         scene->objetives.front()->ObjType() == MissionObjetiveTypes::BOSS;

  std::vector<Component*> enemies;
  for (const EnemyRef& ref : scene->total_enemies) {
    const Enemy* enemy = ref.get();
    Component* c = ref.component();
    // The current wave's, and those of earlier waves still fighting (a boss the waves passed).
    if (enemy && c && enemy->GetWave() <= wave && Fighting(c)) enemies.push_back(c);
  }
  for (const auto& ref : scene->jeeps)
    if (JeepControllerAni* jeep = ref.get(); jeep && Fighting(jeep)) enemies.push_back(jeep);

  std::vector<Aim> out;
  for (Component* enemy : enemies) {
    const Enemy* asEnemy = dynamic_cast<const Enemy*>(enemy);
    const int extra = asEnemy && asEnemy->IsBoss() && !bossesWin ? kBossRank : 0;
    for (Collider* c : enemy->GetComponentsInChildren<Collider>()) {
      if (!Usable(c)) continue;
      const Struck struck = StruckBy(*c);
      if (struck.enemy != enemy || !PartTakesDamage(enemy, struck.part, *c)) continue;
      out.push_back({enemy, c, BodyRank(*c, *enemy) + extra});
    }
  }
  return out;
}

bool CampaignPlayer::Reachable(const Aim& aim) const {
  const engine::Camera* cam = Camera();
  const Collider* target = aim.collider.get();
  const PlayerControl* player = player_.get();
  if (!cam || !Usable(target) || !aim.enemy || !player) return false;
  // From where the player's shot starts: the camera rig's transform, as the weapon takes it,
  // 2 m ahead; on the drone its camera itself.
  const CameraPlayerLinks* links = CameraPlayerLinks::_instance;
  const engine::Transform* rig = links ? links->CamaraPlayerLocal.get() : nullptr;
  const bool drone = DroneCamera() != nullptr;
  const Vector3 eye = (rig && !drone ? rig : cam->transform())->position();
  const float start = drone ? 0.0f : kRayStart;
  const Vector3 to = AimPoint(*target) - eye;
  const float distance = to.magnitude();
  if (distance <= start) return false;
  const Vector3 dir = to / distance;
  const engine::LayerMask mask = player->CurrentWeapon
                                     ? player->CurrentWeapon->ProjectilesParams().HitMask()
                                     : player->HitLayers;
  const auto hit = engine::Physics::Raycast(eye + dir * start, dir, distance - start + 1, mask);
  if (!hit || !hit->collider) return false;
  if (hit->collider == target) return true;
  // Another collider counts when a shot there damages the same enemy (a part that takes damage).
  const Struck struck = StruckBy(*hit->collider);
  return struck.enemy == aim.enemy.get() &&
         PartTakesDamage(struck.enemy, struck.part, *hit->collider);
}

bool CampaignPlayer::IsPassedOver(const Collider* c) const {
  const double now = engine::Time::timeAsDouble();
  for (const PassedOver& p : passedOver_)
    if (p.collider.get() == c && p.until > now) return true;
  return false;
}

float CampaignPlayer::HealthLeft(const Component* enemy) {
  if (!enemy) return 0;
  if (const auto* e = dynamic_cast<const EnemyController*>(enemy))
    return e->damage_objetive - e->damage;
  if (const auto* m = dynamic_cast<const MechController*>(enemy))
    return m->damage_global + m->damage_canonLeft + m->damage_canonRight + m->damage_canonCentral +
           m->damage_sensor + m->damage_cabina;
  if (const auto* s = dynamic_cast<const SpiderController*>(enemy)) {
    float health = s->damage_global;
    for (const SpiderDestructible* part : s->GetComponentsInChildren<SpiderDestructible>(true))
      health += part->Damage;
    return health;
  }
  if (const auto* jeep = dynamic_cast<const JeepControllerAni*>(enemy)) {
    float health = 0;
    for (const auto& part : jeep->mydestructionContainers)
      if (const DestructionSimple* piece = part.get())
        health += std::max(0.0f, piece->actualDamage);
    return health;
  }
  if (const auto* ce = dynamic_cast<const CustomEnemy*>(enemy)) return ce->CurrentHealth;
  if (const auto* special = dynamic_cast<const SpecialEnemy*>(enemy)) return special->damage_global;
  return 0;
}

void CampaignPlayer::Update() {
  if (!playing_) return;
  PlayerControl* player = player_.get();
  const engine::Camera* cam = Camera();
  if (!player || !cam) return;
  const double now = engine::Time::timeAsDouble();
  if (trace && now - lastTrace_ >= 2) {
    lastTrace_ = now;
    const SceneController* scene = SceneController::_instance;
    float error = -1;
    if (const Collider* target = current_.collider.get()) {
      const Vector3 s = cam->WorldToScreenPoint(AimPoint(*target));
      error = std::hypot(s.x - static_cast<float>(engine::Screen::width() / 2),
                         s.y - static_cast<float>(engine::Screen::height() / 2));
    }
    int reachable = 0;
    const std::vector<Aim> candidates = Candidates();
    for (const Aim& aim : candidates) reachable += Reachable(aim) ? 1 : 0;
    std::fprintf(stderr,
                 "[campaign player] %.2f life %.0f wave %d turn %d shots %d off %.1f px, %zu "
                 "targets, %d reachable, %zu passed over, waiting on %s, %s, command %d\n",
                 now, player->actual_life, scene ? scene->id_oleada_actual : -1,
                 scene ? scene->turnoEnOleadaActual : -1, shots_, error, candidates.size(),
                 reachable, passedOver_.size(), Describe(waiting_).c_str(),
                 (std::string(player->isAiming ? "up" : "down") + " at " +
                  (player->myspawnplayer ? player->myspawnplayer->gameObject()->name() : "-") +
                  (player->isMovingBetweenSpawns ? " moving" : "") + " eye " +
                  std::to_string(CameraPlayerLinks::_instance->CamaraPlayerLocal->position().y))
                     .c_str(),
                 player->WeaponControl() ? player->WeaponControl()->ShootCommandAvailable() : -1);
  }
  std::erase_if(passedOver_, [now](const PassedOver& p) { return p.until <= now || !p.collider; });

  // A target that takes no damage however long it is fired at is passed over for a while.
  if (current_.collider && firingSince_ >= 0 && now - firingSince_ > stallTime) {
    if (HealthLeft(current_.enemy.get()) >= healthAtFiring_) {
      passedOver_.push_back({current_.collider, now + passOverTime});
      current_ = {};
    }
    firingSince_ = -1;
  }

  // The current target is kept through a short cover (a leg or a passer-by in the way).
  if (current_.collider && Reachable(current_)) lastReached_ = now;
  const bool keep = current_.collider && Usable(current_.collider.get()) &&
                    Fighting(current_.enemy.get()) && !IsPassedOver(current_.collider.get()) &&
                    now - lastChoice_ < kChoiceInterval && now - lastReached_ < kCoverGrace;
  if (!keep) Choose(*cam, now);

  if (const Collider* target = current_.collider.get()) {
    if (cam->WorldToScreenPoint(AimPoint(*target)).z <= 0) {
      TurnToward(*player, *cam, AimPoint(*target));
    } else if (AimAndFire(*player, *cam, AimPoint(*target))) {
      ++shots_;
      if (firingSince_ < 0) {
        firingSince_ = now;
        healthAtFiring_ = HealthLeft(current_.enemy.get());
      }
    }
  } else if (const Collider* wait = waiting_.collider.get(); wait && Usable(wait)) {
    const Vector3 point = AimPoint(*wait);
    // Down in cover it fires to rise and look; up, it holds its fire until the target shows,
    // for a while: then it fires at it all the same, as the bot does.
    if (cam->WorldToScreenPoint(point).z <= 0)
      TurnToward(*player, *cam, point);
    else if (player->isAiming && now - lastReached_ < kHoldFire)
      SimulatePlayerIA::DragToward(*player, *cam, point, factor);
    else
      SimulatePlayerIA::AimAndFire(*player, *cam, point, factor);
  }
}

void CampaignPlayer::Choose(const engine::Camera& cam, double now) {
  lastChoice_ = now;
  const Vector3 centre(static_cast<float>(engine::Screen::width() / 2),
                       static_cast<float>(engine::Screen::height() / 2), 0);
  // The best reachable point, and the best one out of reach to wait on.
  Aim best, waiting;
  float bestOffset = 0, waitingOffset = 0;
  const auto better = [](const Aim& a, float offset, const Aim& than, float thanOffset) {
    return !than.collider || a.rank < than.rank || (a.rank == than.rank && offset < thanOffset);
  };
  for (const Aim& aim : Candidates()) {
    if (IsPassedOver(aim.collider.get())) continue;
    Vector3 s = cam.WorldToScreenPoint(AimPoint(*aim.collider));
    // Behind the view: the turn it takes counts as a whole screen off.
    const bool behind = s.z <= 0;
    s.z = 0;
    float offset =
        behind ? static_cast<float>(engine::Screen::width()) : Vector3::Distance(s, centre);
    if (aim.collider == current_.collider) offset *= 0.5f;  // the current one wins a tie
    if (Reachable(aim)) {
      if (better(aim, offset, best, bestOffset)) best = aim, bestOffset = offset;
    } else if (better(aim, offset, waiting, waitingOffset)) {
      waiting = aim, waitingOffset = offset;
    }
  }
  // The current target out of reach for a moment stays the target.
  if (!best.collider && current_.collider && Usable(current_.collider.get()) &&
      Fighting(current_.enemy.get()) && now - lastReached_ < kCoverGrace)
    best = current_;
  if (best.collider != current_.collider) {
    firingSince_ = -1;
    lastReached_ = now;
    if (trace)
      std::fprintf(stderr, "[campaign player] %.2f aims at %s\n", now,
                   best.collider ? Describe(best).c_str() : "nothing");
  }
  current_ = best;
  waiting_ = waiting;
}

bool CampaignPlayer::AimAndFire(PlayerControl& player, const engine::Camera& cam,
                                const Vector3& point) {
  const Vector3 s = cam.WorldToScreenPoint(point);
  const float ex = s.x - static_cast<float>(engine::Screen::width() / 2);
  const float ey = s.y - static_cast<float>(engine::Screen::height() / 2);
  // The offset a steady drift leaves behind (a moving seat or a walking target): it is added
  // to the drag while the aim is near, so that the point comes to the centre.
  const bool near = std::hypot(ex, ey) < kLeadRange && current_.collider == leadFor_;
  if (!near) lead_ = Vector3();
  leadFor_ = current_.collider;
  if (lead_.sqrMagnitude() < 1e-6f) {
    if (near) lead_ = Vector3(ex, ey, 0) * kLeadGain;
    return SimulatePlayerIA::AimAndFire(player, cam, point, factor);
  }
  const Vector3 led = cam.ScreenToWorldPoint(Vector3(s.x + lead_.x, s.y + lead_.y, s.z));
  SimulatePlayerIA::DragToward(player, cam, led, factor);
  lead_ = lead_ + Vector3(ex, ey, 0) * kLeadGain;
  return std::hypot(ex, ey) < kCentred && SimulatePlayerIA::Fire(player);
}

void CampaignPlayer::TurnToward(PlayerControl& player, const engine::Camera& cam,
                                const Vector3& point) const {
  // A point behind the view has no place on the screen: the drag is a half screen toward its
  // side, as a finger sweeps to turn round.
  const engine::Transform* view = cam.transform();
  const float side = Vector3::Dot(point - view->position(), view->right()) >= 0 ? 1.0f : -1.0f;
  player.posX += side * static_cast<float>(engine::Screen::width() / 2) * factor;
}

std::string CampaignPlayer::Describe(const Aim& aim) {
  const Collider* c = aim.collider.get();
  const Component* e = aim.enemy.get();
  if (!c || !e) return {};
  return e->gameObject()->name() + " at " + c->gameObject()->name();
}

std::string CampaignPlayer::Aiming() const {
  return Describe(current_);
}

std::string CampaignPlayer::WaveLeft() const {
  const SceneController* scene = SceneController::_instance;
  if (!scene) return "no mission";
  std::string out = "wave " + std::to_string(scene->id_oleada_actual) + " turn " +
                    std::to_string(scene->turnoEnOleadaActual) + ", killed " +
                    std::to_string(scene->EnemiesDiedCounter_enOleadaActual) + " of " +
                    std::to_string(scene->total_enemigos_enOleadaActual) + " (mission " +
                    std::to_string(scene->EnemiesDiedCounter_enMisionActual) + " of " +
                    std::to_string(scene->total_enemigos_mision) + "):";
  for (const EnemyRef& ref : scene->total_enemies) {
    const Enemy* e = ref.get();
    const Component* c = ref.component();
    if (!e || !c || e->GetWave() > scene->id_oleada_actual || HealthLeft(c) <= 0) continue;
    if (const auto* soldier = dynamic_cast<const EnemyController*>(c); soldier && soldier->isDead)
      continue;
    out += " " + c->gameObject()->name() + " (wave " + std::to_string(e->GetWave()) + " turn " +
           std::to_string(e->GetTurn()) + (e->IsActive() ? "" : ", inactive") +
           (e->IsBoss() ? ", boss" : "") + ", health " +
           std::to_string(static_cast<int>(HealthLeft(c))) + ");";
  }
  return out;
}

ENGINE_TYPE_PLAIN(CampaignPlayer);

}  // namespace coverline::testing
