#include "devtools/simulate_player_ia.h"

#include <cmath>

#include "combat/enemies/enemy_controller.h"
#include "combat/player/camera_player_links.h"
#include "combat/player/player_control.h"
#include "combat/player/weapon/iweapon_control.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/math/random.h"
#include "engine/platform/screen.h"
#include "engine/registry/type_builder.h"
#include "engine/render/camera.h"
#include "missions/runtime/scene_controller.h"

void SimulatePlayerIA::Start() {
  StartRoutine(&SimulatePlayerIA::BeginPlaying);
}

engine::Routine<> SimulatePlayerIA::BeginPlaying() {
  co_await engine::WaitSeconds(initialStart);
  myscenecontroller = SceneController::_instance;
  if (!myscenecontroller) myscenecontroller = engine::FindObjectOfType<SceneController>();
  myplayer = engine::FindObjectOfType<PlayerControl>();
  if (CameraPlayerLinks* links = CameraPlayerLinks::_instance) {
    CamaraPlayerCam = links->CamaraPlayerLocal_cam;
    if (!CamaraPlayerCam && links->CamaraPlayerLocal)
      CamaraPlayerCam = links->CamaraPlayerLocal->GetComponent<engine::Camera>();
  }
  SceneController* scene = myscenecontroller.get();
  if (scene) {
    scene->Start_Mission();
    const auto& wave = scene->map_enemies_OleadaActual;
    if (initialEnemyID >= 0 && initialEnemyID < static_cast<int>(wave.size()))
      target = wave[static_cast<size_t>(initialEnemyID)];
  }
  apuntando = true;
}

void SimulatePlayerIA::Update() {
  if (!apuntando) return;
  SceneController* scene = myscenecontroller.get();
  if (!target && scene && !scene->map_enemies_OleadaActual.empty()) {
    const auto& wave = scene->map_enemies_OleadaActual;
    const int pick = engine::Random::Range(0, static_cast<int>(wave.size()));
    EnemyController* drawn = wave[static_cast<size_t>(pick)].get();
    if (drawn && drawn->isActivo && !drawn->isDead) target = drawn;
  }
  EnemyController* enemy = target.get();
  if (enemy && !enemy->isDead) AimAndShoot(*enemy);
  if (enemy && enemy->isDead) target = nullptr;
}

void SimulatePlayerIA::AimAndShoot(EnemyController& enemy) {
  PlayerControl* player = myplayer.get();
  const engine::Camera* cam = CamaraPlayerCam.get();
  const engine::Transform* head = enemy.Head.get();
  if (!player || !cam || !head) return;
  const engine::Vector3 s = cam->WorldToScreenPoint(head->position());
  const engine::Vector3 c(static_cast<float>(engine::Screen::width() / 2),
                          static_cast<float>(engine::Screen::height() / 2), s.z);
  player->posX += (s.x - c.x) * factorM;
  player->posY += (s.y - c.y) * factorM;
  IWeaponControl* weapon = player->WeaponControl();
  if (engine::Vector3::Distance(s, c) < 1.5f && weapon && weapon->ShootCommandAvailable() &&
      !enemy.isDead)
    weapon->SendShootCommand();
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
