#include "devtools/simulate_player_ia.h"

#include <iterator>
#include <vector>

#include "combat/enemies/enemy_controller.h"
#include "combat/player/camera_player_links.h"
#include "combat/player/player_control.h"
#include "combat/player/weapon/iweapon_control.h"
#include "combat/special_enemies/dron_controller.h"
#include "combat/special_enemies/mech_controller.h"
#include "combat/special_enemies/mech_part.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/math/random.h"
#include "engine/platform/screen.h"
#include "engine/registry/type_builder.h"
#include "engine/render/camera.h"
#include "missions/runtime/mission.h"

void SimulatePlayerIA::Start() {
  StartRoutine(&SimulatePlayerIA::BeginPlaying);
}

engine::Routine<> SimulatePlayerIA::BeginPlaying() {
  co_await engine::WaitSeconds(initialStart);
  myscenecontroller = IMission::Find();
  myplayer = engine::FindObjectOfType<PlayerControl>();
  if (CameraPlayerLinks* links = CameraPlayerLinks::_instance) {
    CamaraPlayerCam = links->CamaraPlayerLocal_cam;
    if (!CamaraPlayerCam && links->CamaraPlayerLocal)
      CamaraPlayerCam = links->CamaraPlayerLocal->GetComponent<engine::Camera>();
  }
  IMission* scene = myscenecontroller.get();
  if (scene) {
    // A mission the map started plays already: a second start would reset its clocks.
    if (!scene->isplayingmision()) scene->Start_Mission();
    const auto& wave = scene->map_enemies_OleadaActual();
    if (initialEnemyID >= 0 && initialEnemyID < static_cast<int>(wave.size()))
      target = wave[static_cast<size_t>(initialEnemyID)];
  }
  apuntando = true;
}

void SimulatePlayerIA::Update() {
  if (!apuntando) return;
  IMission* scene = myscenecontroller.get();
  if (!target && scene && !scene->map_enemies_OleadaActual().empty()) {
    const auto& wave = scene->map_enemies_OleadaActual();
    const int pick = engine::Random::Range(0, static_cast<int>(wave.size()));
    EnemyController* drawn = wave[static_cast<size_t>(pick)].get();
    if (drawn && drawn->isActivo && !drawn->isDead) target = drawn;
  }
  // Nothing on the list to draw: what else the wave has left, taken in order (no draw, so that
  // the random source runs as it would without it).
  if (!target && scene && !AnyListedSoldierToDraw(*scene)) {
    if (EnemyController* soldier = SoldierOffTheList(*scene)) {
      target = soldier;
    } else if (const engine::Transform* machine = MachineToAimAt(*scene)) {
      AimAndShoot(*machine);
      return;
    }
  }
  EnemyController* enemy = target.get();
  if (enemy && !enemy->isDead)
    if (const engine::Transform* head = enemy->Head.get()) AimAndShoot(*head);
  if (enemy && enemy->isDead) target = nullptr;
}

bool SimulatePlayerIA::AnyListedSoldierToDraw(const IMission& scene) {
  for (const auto& ref : scene.map_enemies_OleadaActual())
    if (const EnemyController* e = ref.get(); e && e->isActivo && !e->isDead) return true;
  return false;
}

EnemyController* SimulatePlayerIA::SoldierOffTheList(const IMission& scene) {
  // Every enemy the mission counts, spawned ones too; a civilian that counts as an enemy is
  // not a soldier to shoot.
  const int wave = scene.id_oleada_actual();
  for (const EnemyRef& ref : scene.total_enemies()) {
    // The wave and the activity asked of the enemy first, through its own interface (a soldier
    // answers them from the fields below); whether it is a soldier is told by its type's entry
    // (a dynamic cast once per type, not at every look).
    const Enemy* any = ref.get();
    if (!any || any->GetWave() != wave || !any->IsActive()) continue;
    engine::Component* c = ref.component();
    auto* e = engine::detail::IsKindOf<EnemyController>(c) ? static_cast<EnemyController*>(c)
                                                            : nullptr;
    if (e && e->OleadaAsignada == wave && e->isActivo && !e->isDead && e->Head)
      return e;
  }
  return nullptr;
}

const engine::Transform* SimulatePlayerIA::MachineToAimAt(const IMission& scene) {
  for (const auto& ref : scene.map_drones_OleadaActual())
    if (const dronController* d = ref.get(); d && d->isActivo && !d->isDamaged)
      return d->transform();
  for (const auto& ref : scene.map_mechs_OleadaActual())
    if (const MechController* m = ref.get(); m && m->isActivo && !m->isDamaged)
      if (const engine::Transform* part = MechPartToAimAt(*m)) return part;
  return nullptr;
}

const engine::Transform* SimulatePlayerIA::MechPartToAimAt(const MechController& mech) {
  const bool sidesGone = mech.isLeftDamaged && mech.isRightDamaged;
  // In the order the machine gives way: the side cannons, the cabin, the hull.
  const auto damageable = [&](int part) {
    switch (part) {
      case MechController::kLeft:
        return !mech.isLeftDamaged;
      case MechController::kRight:
        return !mech.isRightDamaged;
      case MechController::kCabin:
        return sidesGone;
      case MechController::kBody:
        return sidesGone && mech.isCabinaDamaged;
      default:
        return false;
    }
  };
  // Of each kind the first part under the machine (active objects in tree order), found in one
  // walk over its tree that stops at the first part of the foremost kind still to damage.
  constexpr int kOrder[] = {MechController::kLeft, MechController::kRight, MechController::kCabin,
                            MechController::kBody};
  constexpr size_t kKinds = std::size(kOrder);
  size_t foremost = kKinds;
  for (size_t i = 0; i < kKinds && foremost == kKinds; ++i)
    if (damageable(kOrder[i])) foremost = i;
  if (foremost == kKinds) return nullptr;
  const mechPart* first[kKinds] = {};
  mech.gameObject()->VisitTree(false, [&](engine::GameObject* go) {
    for (const auto& c : go->components()) {
      if (c->isDestroying() || !engine::detail::IsKindOf<mechPart>(c.get())) continue;
      const auto* p = static_cast<const mechPart*>(c.get());
      for (size_t i = 0; i < kKinds; ++i)
        if (p->tipoParteMech == kOrder[i] && !first[i]) first[i] = p;
    }
    return !first[foremost];
  });
  for (size_t i = foremost; i < kKinds; ++i)
    if (first[i] && damageable(kOrder[i])) return first[i]->transform();
  return nullptr;
}

void SimulatePlayerIA::AimAndShoot(const engine::Transform& aim) {
  PlayerControl* player = myplayer.get();
  const engine::Camera* cam = CamaraPlayerCam.get();
  if (!player || !cam) return;
  if (holdFire)
    DragToward(*player, *cam, aim.position(), factorM);
  else
    AimAndFire(*player, *cam, aim.position(), factorM);
}

bool SimulatePlayerIA::DragToward(PlayerControl& player, const engine::Camera& camera,
                                  const engine::Vector3& aim, float factor) {
  const engine::Vector3 s = camera.WorldToScreenPoint(aim);
  const engine::Vector3 c(static_cast<float>(engine::Screen::width() / 2),
                          static_cast<float>(engine::Screen::height() / 2), s.z);
  player.posX += (s.x - c.x) * factor;
  player.posY += (s.y - c.y) * factor;
  return engine::Vector3::Distance(s, c) < 1.5f;
}

bool SimulatePlayerIA::Fire(PlayerControl& player) {
  IWeaponControl* weapon = player.WeaponControl();
  if (!weapon || !weapon->ShootCommandAvailable()) return false;
  weapon->SendShootCommand();
  return true;
}

bool SimulatePlayerIA::AimAndFire(PlayerControl& player, const engine::Camera& camera,
                                  const engine::Vector3& aim, float factor) {
  return DragToward(player, camera, aim, factor) && Fire(player);
}

void SimulatePlayerIA::describe(engine::TypeBuilder<SimulatePlayerIA>& t) {
  t.field("myplayer", &SimulatePlayerIA::myplayer)
      .field("myscenecontroller", &SimulatePlayerIA::myscenecontroller)
      .field("CamaraPlayerCam", &SimulatePlayerIA::CamaraPlayerCam)
      .field("initialStart", &SimulatePlayerIA::initialStart)
      .field("initialEnemyID", &SimulatePlayerIA::initialEnemyID)
      .field("factorM", &SimulatePlayerIA::factorM)
      .field("target", &SimulatePlayerIA::target)
      .field("apuntando", &SimulatePlayerIA::apuntando);
}
ENGINE_TYPE(SimulatePlayerIA);
