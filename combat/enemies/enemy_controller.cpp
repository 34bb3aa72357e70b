// The soldier's one-time set-up: its look pivot, animator, body colliders, sounds, corpse and
// ragdoll, weapon model and laser, bullet-line pool, name label and the shotgun and zombie
// tuning. Damage and death are in enemy_controller_damage.cpp.

#include "combat/enemies/enemy_controller.h"
#include "combat/enemies/enemy_links.h"

#include <string>
#include <unordered_map>

#include "combat/effects/destructible_shield.h"
#include "combat/enemies/cobertura_enemy.h"
#include "combat/enemies/corpse.h"
#include "combat/enemies/enemy_weapon.h"
#include "combat/player/player_control.h"
#include "combat/vehicles/jeep_controller_ani.h"
#include "core/cards/data_character.h"
#include "core/cards/data_weapon.h"
#include "core/centinelas.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/math/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/registry/type_builder.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/resources/resources.h"
#include "engine/scene/template_asset.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "meta/tournaments/tournament_mission_temp_data.h"
#include "missions/definitions/m_load_mission.h"
#include "missions/definitions/mission_config_data.h"
#include "missions/runtime/mission.h"

using engine::Animator;

// The strings are a layer name, a dot and a state name. A state renamed or moved to another layer
// in the animator must be changed here too, or its hash matches nothing.
const int EnemyController::HittingFullState = Animator::StringToHash("Base Layer.RifleHit1");
const int EnemyController::HittingUpState = Animator::StringToHash("Shooting.hit_reaction");
const int EnemyController::CoverIdleAimState = Animator::StringToHash("Base Layer.Rifle_Idle");
const int EnemyController::RifleIdleAimState =
    Animator::StringToHash("Base Layer.Rifle_Idle Blend Tree");
const int EnemyController::MiniGunAimState = Animator::StringToHash("Base Layer.MG_Shoot_Long");
const int EnemyController::TorretaIdleAimState = Animator::StringToHash("Base Layer.torreta_idle");
const int EnemyController::ClimbingState = Animator::StringToHash("Base Layer.climbing");
const int EnemyController::CoverIdleAimHiRState = Animator::StringToHash("Base Layer.CoverHi_AimR");
const int EnemyController::CoverIdleAimHiLState = Animator::StringToHash("Base Layer.CoverHi_AimL");
const int EnemyController::CoverIdleAimHiR2State =
    Animator::StringToHash("Base Layer.CoverHi_CoverR2Idle_Right");
const int EnemyController::CoverIdleAimHiL2State =
    Animator::StringToHash("Base Layer.CoverHi_CoverL2Idle_Left");
const int EnemyController::CoverIdleAimLoFrontState =
    Animator::StringToHash("Base Layer.Rifle_CrouchLoop");
const int EnemyController::LaunchGrenadeState = Animator::StringToHash("Base Layer.Grenade_Throw");

namespace {
// The tournament rival this boss stands for, when it has a weapon of its own.
const TournamentOpponentData* TournamentRival(const EnemyController& e) {
  const MissionConfigData* config = MLoadMission::missionconfigData.get();
  if (!config || !config->IsMissionTournament || !e.isBoss) return nullptr;
  const TournamentOpponentData& rival = TournamentMissionTempData::opponentData;
  // A rival without a selected weapon gives null, so PreStart arms that boss like any soldier,
  // from weapon_prefab.
  return rival.selected_weapon ? &rival : nullptr;
}

using ClipList = std::vector<std::shared_ptr<engine::AudioClip>>;

// The clips of each name, looked up once per run: every soldier asks for the same names, and a
// name that does not exist would otherwise be searched for on disk by each one.
std::unordered_map<std::string, ClipList>& ClipCache() {
  static std::unordered_map<std::string, ClipList> cache;
  return cache;
}
// The constant exists only so that the hook is registered during static initialisation. Clearing
// the cache on a reset makes the next run load its clips afresh and releases the cache's hold on
// the old ones.
const bool kClipCacheReset = [] {
  engine::Runtime::AddResetHook([] { ClipCache().clear(); });
  return true;
}();

// The clip of `name`, or when numbered the clips `name` + 0 to 9 that exist.
const ClipList& CachedClips(const std::string& name, bool numbered) {
  // The entry is made before loading, so a name without clips leaves an empty list and is not
  // searched for again. The numbered flag is not part of the key: a name first asked for one way
  // returns that same list when asked for the other way.
  auto [it, added] = ClipCache().try_emplace(name);
  if (!added) return it->second;
  // Holding a reference to the list is sound because an unordered_map does not move its elements
  // when it grows. The reference returned lasts until the reset hook clears the cache.
  auto load = [&list = it->second](const std::string& path) {
    if (auto clip = engine::Resources::Load<engine::AudioClip>(path))
      list.push_back(std::move(clip));
  };
  // The loop does not stop at a gap: clips numbered 0, 1 and 3 give a list of three.
  if (!numbered)
    load(name);
  else
    for (char digit = '0'; digit <= '9'; ++digit) load(name + digit);
  return it->second;
}

// Adds to what the list already holds, so clips set beforehand stay in front of the loaded ones.
void AppendClips(ClipList& list, const std::string& base) {
  const ClipList& found = CachedClips(base, true);
  list.insert(list.end(), found.begin(), found.end());
}

// Position, rotation and scale are reset after parenting, so the new object sits exactly on its
// parent.
engine::GameObject* Child(engine::Transform* parent, const char* name, int layer) {
  engine::GameObject* go = engine::GameObject::Create(name, parent, true);
  go->setLayer(layer);
  go->transform()->setLocalPosition(engine::Vector3(0, 0, 0));
  go->transform()->setLocalRotation(engine::Quaternion::identity());
  go->transform()->setLocalScale(engine::Vector3(1, 1, 1));
  return go;
}
}  // namespace

// The order of steps matters. Colliders are collected before the corpse is made from them, the
// firing interval is chosen before the shotgun set-up replaces it, and the settings copied from
// the mission record must already be there. The guard keeps a second call from making another look
// target and bullet pool or moving the name label again.
void EnemyController::PreStart() {
  if (initialized) return;
  engine::GameObject* root = gameObject();
  tr = transform();
  if (auto* source = root->GetComponent<engine::AudioSource>()) {
    myaudiosource = source;
    source->loop = false;
    source->volume = 0.7f;
    source->spatialBlend = 0;
  }
  looktargetpersonaje = engine::GameObject::Create("looktargetpersonaje");
  if (auto* animator = root->GetComponent<Animator>()) {
    anim = animator;
    animator->applyRootMotion = false;
  }
  if (auto* mesh = root->GetComponentInChildren<engine::SkinnedMeshRenderer>(true)) {
    meshrenderer = mesh;
    // This changes the shared material, so the keyword goes off for the other renderers using it
    // as well.
    if (engine::Material* m = mesh->sharedMaterial()) m->DisableKeyword("DRONEVISION_ON");
  }
  colliders.clear();
  // Only colliders on the root object's layer count as the body. One on another layer is neither
  // switched by ActivateColliders nor handed to the corpse.
  for (engine::Collider* c : root->GetComponentsInChildren<engine::Collider>(true))
    if (c->gameObject()->layer() == root->layer()) colliders.emplace_back(c);
  ActivateColliders(true);
  loadAudioClips();
  initializeCorpseLogic();
  createRagdoll();
  const TournamentOpponentData* rival = TournamentRival(*this);
  // A tournament rival's weapon comes from its weapon card, placed by the offsets for its
  // character, with id 0 standing in when no character is selected. Other soldiers get the weapon
  // template named in weapon_prefab.
  if (rival)
    createweaponmodel(rival->selected_character ? rival->selected_character->id : 0,
                      *rival->selected_weapon);
  else
    createweaponmodels();
  // Zombies get no bullet pool, so poolBalas may be empty.
  if (!isZombie) createPoolBalas();
  // A shotgun soldier's interval is set here as well, then replaced with 2.5 by
  // initializeShotgunLogic further down.
  frecuenciaDisparo = IsSniper || IsBazooka ? SniperShootFrequency : MachinegunShootFrequency;
  if (engine::Text* label = enemy_name.get()) {
    const bool boss = MLoadMission::missionconfigData &&
                      MLoadMission::missionconfigData->IsMissionTournament && isBoss;
    if (boss) {
      label->text = TournamentMissionTempData::opponentData.name;
      label->color = engine::Color(Centinelas::_color(Centinelas::enumcolores::blanco));
      engine::Transform* t = label->transform();
      // Moves the label 70 units down from where the template has it: a local y of 200 becomes
      // 130.
      t->setLocalPosition(t->localPosition() - engine::Vector3(0, 70, 0));
      if (engine::Image* image = alert_standard_image.get()) image->gameObject()->SetActive(false);
    } else {
      label->gameObject()->SetActive(false);
    }
  }
  if (engine::Image* slider = damage_slider.get()) slider->setFillAmount(1);
  CalculateInitialPositionAndRotation();
  if (HasShield)
    if (DestructibleShield* shield = Shield.get()) {
      // The shield is activated and told its controller only when HasShield is set; otherwise its
      // state in the template stands.
      shield->gameObject()->SetActive(true);
      shield->SetController(this);
    }
  if (IsShotgun) initializeShotgunLogic();
  if (isZombie) {
    if (Animator* a = anim.get(); a && a->hasController()) a->SetBool("zombie", true);
    // Each such zombie draws its own time between 2 and 5, so a group does not share one moment.
    if (isZombieWeaponFall) isZombieWeaponTimeTarget = engine::Random::Range(2.0f, 5.0f);
  }
  // Set after the last step, so the flag means that the whole set-up has run.
  initialized = true;
}

// PreStart creates the look target and the pool root without a parent, so they would outlive the
// soldier if they were not destroyed here. The pooled bullets are children of the pool root and go
// with it. If PreStart never ran, both references are empty and nothing happens.
void EnemyController::OnDestroy() {
  for (engine::Ref<engine::GameObject>* own : {&looktargetpersonaje, &poolBalasRoot}) {
    if (engine::GameObject* go = own->get()) engine::Destroy(go);
    *own = {};
  }
}

// Fixed values win over the record: the pause minimum, including its hard-mode scaling, and the
// walking-fire flag copied by EnemyBuilders are overwritten here.
void EnemyController::initializeShotgunLogic() {
  idleID = 0.5f;
  WalkingShootingThreshold = 0.6f;
  canShootOnWalking = true;
  WeaponType = SHOTGUN;
  frecuencyShootMin = 2.5f;
  frecuenciaDisparo = 2.5f;
}

// Despite the name, this does not enable or disable anything: true turns the body colliders into
// triggers, false makes them solid. Colliders destroyed since PreStart are skipped.
void EnemyController::ActivateColliders(bool isActivoCollider) {
  for (const auto& ref : colliders)
    if (engine::Collider* c = ref.get()) c->setIsTrigger(isActivoCollider);
}

void EnemyController::loadAudioClips() {
  AppendClips(fireAudioClips, "CentinelasPrefabs/AudioClips/Enemies/sfx_rt_gp_ak47_shot");
  AppendClips(FleshImpactAudioClips, "CentinelasPrefabs/AudioClips/impacts/sfx_bwk_flesh_impact");
  AppendClips(HeadShotImpactAudioClips, "CentinelasPrefabs/AudioClips/impacts/sfx_bwk_headshot");
  AppendClips(PainAudioClips, "CentinelasPrefabs/AudioClips/impacts/sfx_bwk_pain");
  const ClipList& reward =
      CachedClips("CentinelasPrefabs/AudioClips/Enemies/sfx_bwk_rewardshot", false);
  // If the clip is not found, the one already set on the soldier stays.
  if (!reward.empty()) RewardDeadAudioClip = reward.front();
}

void EnemyController::createweaponmodels() {
  // A weapon already in place is kept, unlike in createweaponmodel, which replaces it. A zombie
  // gets a model only with z_hasweapon.
  if (weapon_object || (isZombie && !z_hasweapon)) return;
  auto tmpl = engine::Resources::Load<engine::Template>(kWeaponsFolder + weapon_prefab);
  if (!tmpl || !tmpl->root()) return;
  engine::GameObject* weapon = engine::Instantiate(tmpl->root(), weapon_spawn.get());
  weapon->transform()->setLocalPosition(engine::Vector3(0, 0, 0));
  weapon->transform()->setLocalRotation(engine::Quaternion::identity());
  weapon_object = weapon;
  // The weapon's own muzzle point and flash replace the soldier's where they are set. This must
  // come before the laser, which is attached to muzzle_spawn.
  if (auto* w = weapon->GetComponent<EnemyWeapon>()) {
    if (w->SpawnBulletTransform) muzzle_spawn = w->SpawnBulletTransform;
    if (w->MuzzleFlash) muzzle_flash = w->MuzzleFlash;
  }
  const char* laser = nullptr;
  // A soldier flagged as both sniper and bazooka gets the sniper's laser.
  if (IsSniper)
    laser = "CentinelasPrefabs/laser_line";
  else if (IsBazooka)
    laser = "CentinelasPrefabs/laser_line_bazooka";
  if (!laser) return;
  if (auto laserTmpl = engine::Resources::Load<engine::Template>(laser);
      laserTmpl && laserTmpl->root()) {
    // The laser starts without a parent, so once it hangs on the muzzle its position and scale are
    // set explicitly instead of keeping those it had in the world.
    engine::GameObject* line = engine::Instantiate(laserTmpl->root());
    line->transform()->SetParent(muzzle_spawn.get(), true);
    line->transform()->setLocalPosition(engine::Vector3(0, 0, 0));
    line->transform()->setLocalScale(engine::Vector3(1, 1, 1));
    // The aim is taken after the line has moved to the muzzle, since the direction to the target
    // depends on where the line stands.
    if (engine::Transform* target = objetivoPlayer.get())
      line->transform()->LookAt(*target);
    else
      line->transform()->setLocalRotation(engine::Quaternion::identity());
    line->SetActive(false);
    laser_line_obj = line;
  }
  // Reached only by snipers and bazookas, because the others return above when no laser is chosen.
  // The scale is set to 2, not multiplied, so the flash's earlier scale does not matter.
  if (engine::GameObject* flash = muzzle_flash.get())
    flash->transform()->setLocalScale(engine::Vector3(2, 2, 2));
}

// Gives the rival's weapon the idle position and rotation listed for this character. The muzzle
// point, flash and laser are not touched here.
void EnemyController::createweaponmodel(int characterID, const DataWeapon& weapon) {
  if (isZombie && !z_hasweapon) return;
  auto model = weapon.forgame_prefab_delayed.LoadAsset<engine::Template>();
  const DataWeapon::offsetbyCharacter* offset = nullptr;
  for (const auto& o : weapon.offsets)
    if (o.idCharacter == characterID) {
      offset = &o;
      break;
    }
  // Checked before the old weapon is destroyed, so a character without an offset or a model that
  // does not load leaves the soldier with the weapon it had.
  if (!offset || !model || !model->root()) return;
  if (engine::GameObject* old = weapon_object.get()) engine::Destroy(old);
  engine::GameObject* go = engine::Instantiate(model->root(), weapon_spawn.get());
  go->transform()->setLocalPosition(offset->game_posIdle);
  go->transform()->setLocalEulerAngles(offset->game_rotIdle);
  go->transform()->setLocalScale(engine::Vector3(1, 1, 1));
  weapon_object = go;
}

void EnemyController::createPoolBalas() {
  engine::GameObject* root = engine::GameObject::Create("poolBalasEnemy" + gameObject()->name());
  // Children of an inactive object are inactive too, so the bullets made below stay hidden and
  // idle while they sit in the pool.
  root->SetActive(false);
  poolBalasRoot = root;
  poolBalas.clear();
  std::shared_ptr<engine::Template> tmpl;
  if (hasdifferentbullet && !differentbullet_resource.empty())
    tmpl = engine::Resources::Load<engine::Template>(differentbullet_resource);
  // A special bullet that is missing or has no root falls back to the default one. If that fails
  // as well, the pool root exists but the pool stays empty.
  if (!tmpl || !tmpl->root()) tmpl = engine::Resources::Load<engine::Template>(kDefaultBullet);
  if (!tmpl || !tmpl->root()) return;
  poolBalas.reserve(kBulletPoolSize);
  for (int i = 0; i < kBulletPoolSize; ++i)
    poolBalas.emplace_back(engine::Instantiate(tmpl->root(), root->transform()));
}

// Uses a corpse or sensor the template already carries and builds one only when it is missing.
// PreStart must have filled the collider list first, or a new corpse would be made from no body
// parts.
void EnemyController::initializeCorpseLogic() {
  engine::Transform* root = transform();
  if (LeaveCorpse) {
    if (Corpse* c = corpse.get()) {
      c->DisableCorpse();
    } else {
      engine::GameObject* holder = Child(root, "corpse", CorpseLayer);
      Corpse* made = holder->AddComponent<Corpse>();
      made->Enemy = this;
      std::vector<engine::Collider*> body;  // the body colliders found above
      body.reserve(colliders.size());
      for (const auto& ref : colliders)
        if (engine::Collider* c = ref.get()) body.push_back(c);
      made->CreateCorpseFrom(body);
      corpse = made;
      KeepLayerChildren.emplace_back(holder->transform());
    }
  }
  if (DetectCorpses) {
    // The sensor hangs on the head bone so that it follows where the soldier looks; without a head
    // none is made.
    if (!corpseSensor && Head) {
      engine::GameObject* holder = Child(Head.get(), "corpse_sensor", kCorpseSensorLayer);
      CorpseSensor* sensor = holder->AddComponent<CorpseSensor>();
      sensor->AngleThresholdDegXZ = FOV;
      sensor->Enemy = this;
      // The sensor gets the soldier's shooting layers plus layer 15.
      sensor->RaycastLayer = shootingMask.with(15);
      corpseSensor = sensor;
      KeepLayerChildren.emplace_back(holder->transform());
    }
    // New or from the template, the sensor starts switched off and has to be enabled later.
    if (CorpseSensor* sensor = corpseSensor.get()) sensor->setEnabled(false);
  }
}

void EnemyController::createRagdoll() {
  // Pairs each bone with the member that keeps its body, by pointer, so the loop below fills the
  // members themselves. A bone added to the ragdoll needs a row here.
  const std::pair<engine::Ref<engine::Transform>*, engine::Ref<engine::Rigidbody>*> bones[] = {
      {&Hips, &hipsbody},
      {&LeftUpLeg, &leftUpLegBody},
      {&RightUpLeg, &rightUpLegBody},
      {&LeftLeg, &leftLegBody},
      {&RightLeg, &rightLegBody},
      {&Spine2, &spine2Body},
      {&Head, &headbody},
      {&LeftArm, &leftArmBody},
      {&RightArm, &rightArmBody},
      {&LeftForeArm, &leftForeArmBody},
      {&RightForeArm, &rightForeArmBody}};
  for (const auto& [bone, body] : bones) {
    engine::Transform* t = bone->get();
    // A bone the template does not set is skipped and its body reference stays as it was, so users
    // of these bodies must expect null.
    if (!t) continue;
    engine::Rigidbody* rb = t->gameObject()->GetComponent<engine::Rigidbody>();
    if (!rb) rb = t->gameObject()->AddComponent<engine::Rigidbody>();
    // Kinematic bodies follow the animated bones; without this, physics would pull the limbs away
    // from the animation while the soldier is alive.
    rb->isKinematic = true;
    *body = rb;
  }
}

void EnemyController::describe(engine::TypeBuilder<EnemyController>& t) {
  using E = EnemyController;
  // The registered names are plain strings, so renaming a member does not rename its entry, and
  // the two must be kept in step by hand.
  t.field("weapon_prefab", &E::weapon_prefab)
      .field("OleadaAsignada", &E::OleadaAsignada)
      .field("OleadaNacimiento", &E::OleadaNacimiento)
      .field("TurnoEnOleada", &E::TurnoEnOleada)
      .field("GrupoCobertura", &E::GrupoCobertura)
      .field("isBoss", &E::isBoss)
      .field("IsSniper", &E::IsSniper)
      .field("IsBazooka", &E::IsBazooka)
      .field("IsShotgun", &E::IsShotgun)
      .field("isZombie", &E::isZombie)
      .field("HasShield", &E::HasShield)
      .field("Shield", &E::Shield)
      .field("showOnStart", &E::showOnStart)
      .field("hasTargetMark", &E::hasTargetMark)
      .field("AllowTargetMark", &E::AllowTargetMark)
      .field("retardoStart", &E::retardoStart)
      .field("ForceHideOnTime", &E::ForceHideOnTime)
      .field("ActivateOnlyOnSceneDetected", &E::ActivateOnlyOnSceneDetected)
      .field("canShootOnWalking", &E::canShootOnWalking)
      .field("parentnullondie", &E::parentnullondie)
      .field("ShowContour", &E::ShowContour)
      .field("LeaveCorpse", &E::LeaveCorpse)
      .field("DetectCorpses", &E::DetectCorpses)
      .field("FOV", &E::FOV)
      .field("CorpseLayer", &E::CorpseLayer)
      .field("KeepLayerChildren", &E::KeepLayerChildren)
      .field("isinitialwalking", &E::isinitialwalking)
      .field("isinitialclimbing", &E::isinitialclimbing)
      .field("isloopingway", &E::isloopingway)
      .field("isloopingwayfirstPath", &E::isloopingwayfirstPath)
      .field("speed_interpoints", &E::speed_interpoints)
      .field("speed_onalarm", &E::speed_onalarm)
      .field("MovingToCoverOnShoot", &E::MovingToCoverOnShoot)
      .field("ChangeCoverOnDestroyed", &E::ChangeCoverOnDestroyed)
      .field("radioFrontAlerta", &E::radioFrontAlerta)
      .field("radioBackAlerta", &E::radioBackAlerta)
      .field("radioPeligro", &E::radioPeligro)
      .field("radioAlertaOtherEnemies", &E::radioAlertaOtherEnemies)
      .field("tiempoToAlarm", &E::tiempoToAlarm)
      .field("frecuencyShootMin", &E::frecuencyShootMin)
      .field("frecuencyShootMax", &E::frecuencyShootMax)
      .field("frecuencyShootDurationMin", &E::frecuencyShootDurationMin)
      .field("frecuencyShootDurationMax", &E::frecuencyShootDurationMax)
      .field("MachinegunShootFrequency", &E::MachinegunShootFrequency)
      .field("SniperShootFrequency", &E::SniperShootFrequency)
      .field("SniperPrecissionError", &E::SniperPrecissionError)
      .field("BazookaPrecissionError", &E::BazookaPrecissionError)
      .field("ErrorDistanceThreshold", &E::ErrorDistanceThreshold)
      .field("potencia_damageToPlayer", &E::potencia_damageToPlayer)
      .field("probabilidad_damageToPlayer", &E::probabilidad_damageToPlayer)
      .field("weapon_spawn", &E::weapon_spawn)
      .field("laser_line_delay", &E::laser_line_delay)
      .field("DistanceMaxRaycastShoot", &E::DistanceMaxRaycastShoot)
      .field("hasdifferentbullet", &E::hasdifferentbullet)
      .field("differentbullet_resource", &E::differentbullet_resource)
      .field("shootingMask", &E::shootingMask)
      .field("damage_objetive", &E::damage_objetive)
      .field("frecuenciaDisparosSeguidos", &E::frecuenciaDisparosSeguidos)
      .field("Hips", &E::Hips)
      .field("Spine2", &E::Spine2)
      .field("Head", &E::Head)
      .field("LeftArm", &E::LeftArm)
      .field("RightArm", &E::RightArm)
      .field("LeftForeArm", &E::LeftForeArm)
      .field("RightForeArm", &E::RightForeArm)
      .field("LeftUpLeg", &E::LeftUpLeg)
      .field("RightUpLeg", &E::RightUpLeg)
      .field("LeftLeg", &E::LeftLeg)
      .field("RightLeg", &E::RightLeg)
      .field("SpeedBetweenCovers", &E::SpeedBetweenCovers)
      .field("isZombieActionDecisionFloat", &E::isZombieActionDecisionFloat)
      .field("z_id_attack", &E::z_id_attack)
      .field("z_hasweapon", &E::z_hasweapon)
      .field("zombieTrailRender", &E::zombieTrailRender)
      .field("z_id_idle", &E::z_id_idle)
      .field("z_id_idle_time", &E::z_id_idle_time)
      .field("z_id_locomotion", &E::z_id_locomotion)
      .field("z_offset_path", &E::z_offset_path)
      .field("unwalkableMask", &E::unwalkableMask)
      .field("nodeRadius", &E::nodeRadius)
      .field("CalculateZPath", &E::CalculateZPath)
      .field("showPathToCover", &E::showPathToCover)
      .field("LeftFootShadowRef", &E::LeftFootShadowRef)
      .field("RightFootShadowRef", &E::RightFootShadowRef)
      .field("durationCanvasGroupAlpha", &E::durationCanvasGroupAlpha)
      .field("canvasgroup", &E::canvasgroup)
      .field("enemy_name", &E::enemy_name)
      .field("damage_slider", &E::damage_slider)
      .field("alert_standard_image", &E::alert_standard_image)
      .method("PreStart", &E::PreStart)
      .method("HitToFalse", &E::HitToFalse)
      .method("ActiveAware", &E::ActiveAware)
      .method("ActiveDisparar", &E::ActiveDisparar)
      .method("DisableBody", &E::DisableBody)
      .method("DisableEnemy", &E::DisableEnemy)
      .method("KillEnemy", &E::KillEnemy)
      .method("WeaponFall", &E::WeaponFall);
  // These five functions add further entries to the same builder, so the list above is not the
  // complete set.
  describeActivation(t);
  describeAwareness(t);
  describeCovers(t);
  describeShooting(t);
  describeZombie(t);
}
ENGINE_TYPE(EnemyController);

// Uses the spine bone when it is set, so distances are measured from the torso; otherwise the
// soldier's root stands in.
const engine::Transform* EnemyController::AlarmPoint() const {
  return Spine2 ? Spine2.get() : transform();
}

namespace enemy_links {
// The soldier's own mission reference comes first and the current mission is the fallback. The
// result can still be null when neither exists, which PlayerOf checks for.
IMission* MissionOf(const EnemyController& e) {
  if (IMission* s = e.myscenecontroller.get()) return s;
  return IMission::Current();
}

// A player set on the soldier is used even when no mission is found.
PlayerControl* PlayerOf(const EnemyController& e) {
  if (PlayerControl* p = e.myplayercontrol.get()) return p;
  IMission* mission = MissionOf(e);
  return mission ? mission->myplayercontrol() : nullptr;
}

// Unlike TournamentRival above, this does not ask for a selected weapon: a boss whose rival has
// none still counts as a tournament boss here.
bool TournamentBoss(const EnemyController& e) {
  const MissionConfigData* config = MLoadMission::missionconfigData.get();
  return e.isBoss && config && config->IsMissionTournament;
}
}  // namespace enemy_links
