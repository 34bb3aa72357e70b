// The character start: the soldier placed at its first cover point, the weapon model built in
// its hand at the character's pose with the weapon it fires, the rig's camera placed, the intro
// flight when the first cover moves on by itself, and the weapon sounds; the final shot and the
// restart after death.

#include <string>

#include "app/screen_fade_in_out.h"
#include "combat/player/camera_player_links.h"
#include "combat/player/finalshot/disparo_final.h"
#include "combat/player/input/finger_manager.h"
#include "combat/player/input/game_controls_ui.h"
#include "combat/player/player_control.h"
#include "combat/player/spawn_player_values.h"
#include "combat/player/weapon/player_weapon.h"
#include "combat/player/weapon/player_weapon_helper.h"
#include "combat/player/weapon/weapon_shoot_result.h"
#include "combat/player/weapon_state_behaviours.h"
#include "core/cards/data_weapon.h"
#include "core/cards/load_cartas.h"
#include "core/centinelas.h"
#include "core/game_object_pool.h"
#include "core/load_language.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/core/time.h"
#include "engine/log/debug.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/resources/resources.h"
#include "engine/scene/template_asset.h"
#include "engine/ui/canvas.h"
#include "missions/definitions/m_load_mission.h"
#include "missions/definitions/mission_config_data.h"
#include "missions/runtime/mission.h"
#include "missions/runtime/timescaling.h"
#include "platform/ik/ik_solver.h"
#include "ui/in_game_hud.h"

namespace {

// Scene path used as a fallback: the first cover is looked up by this name just when myspawnplayer
// is not already set.
constexpr const char* kFirstSpawn = "SpawnsPlayer/SpawnPlayer0";
// Prefix joined directly to the clip name in PlayerClip, so the trailing slash must stay.
constexpr const char* kPlayerClips = "CentinelasPrefabs/AudioClips/Player/";
// Measured backwards along the cover point's forward axis, in world units.
constexpr float kStartRunningDistance = 5;
constexpr int kLayerSolidPlayer = 12;  // the player's colliders once solid
// The drone mode holds the weapon in the left hand at a fixed pose.
constexpr engine::Vector3 kDronePos{0.016f, 0.146f, 0.138f};
constexpr engine::Vector3 kDroneRot{82.4f, 328.19f, 260.29f};

// Hands back whatever the load gives, which may be null; the callers here test the pointer before
// they add the clip to a list.
std::shared_ptr<engine::AudioClip> PlayerClip(const std::string& name) {
  return engine::Resources::Load<engine::AudioClip>(kPlayerClips + name);
}

// Chooses the default clips, the default volume and whether null clips are kept, all in
// LoadWeaponSfxs.
enum class SoundSet { sniper, bazooka, drone, assault };

}  // namespace

// Returns to its caller at once. The character is set up later, inside the routine, so nothing it
// prepares can be relied on right after this call.
void PlayerControl::StartCharacter() {
  StartRoutine(&PlayerControl::StartCharacter_2);
}

// The steps depend on their order: the cover point must be known before the body is placed, the
// body before the camera pivot that may copy its position, and the weapon model before initWeapon
// hands it to the weapon.
engine::Routine<> PlayerControl::StartCharacter_2() {
  // 1: the start step of the component has run by then.
  co_await engine::WaitSeconds(0.2f);
  // 2
  mytimescaling = engine::FindObjectOfType<TIMESCALING>();
  myscreenfade = engine::FindObjectOfType<ScreenFadeInOut>();
  // 3
  newlookTarget = engine::GameObject::Create("newlookTarget");
  looktargetpersonaje = engine::GameObject::Create("looktargetpersonaje");
  // 4
  tr = transform();
  anim = GetComponent<engine::Animator>();
  if (AimIK* aim = aimIK.get()) aim->SetSolverEnabled(false);
  // 5
  if (!myspawnplayer)
    if (engine::GameObject* first = engine::GameObject::Find(kFirstSpawn))
      myspawnplayer = first->GetComponent<SpawnPlayerValues>();
  // With no cover point found, actualtarget keeps its old value, and the body is moved below just
  // if that value is set.
  if (SpawnPlayerValues* spawn = myspawnplayer.get()) actualtarget = spawn->transform();
  // 6
  if (engine::Transform* target = actualtarget.get()) {
    engine::Vector3 pos = target->position();
    // For a cover point at (0, 0, 10) facing +z, a running start puts the body at (0, 0, 5), still
    // facing the cover.
    if (StartRunning) pos = pos - target->forward() * kStartRunningDistance;
    transform()->SetPositionAndRotation(pos, target->rotation());
  }
  isActivo = true;
  // 7
  if (engine::Transform* look = targetLooking.get()) look->SetParent(nullptr, true);
  // 8
  StartRoutine(&PlayerControl::invokeRepeating, 0.1f, 0.1f,
               PlayerCallback::Of<&PlayerControl::rayYaxis>(this));
  // Called directly once so that its first result does not depend on when the repeating routine
  // just started gets its turn.
  rayYaxis();
  // 9
  createweaponmodels();
  // Must come after createweaponmodels, since it passes weapon_object_primaria, which that method
  // fills, on to the current weapon.
  initWeapon();
  // 10
  CameraPlayerLinks* rig = CameraPlayerLinks::_instance;
  if (rig && rig->CamaraPlayerLocal) {
    engine::Transform* local = rig->CamaraPlayerLocal.get();
    CamaraPlayerCam = local->gameObject()->GetComponent<engine::Camera>();
    engine::Animator* a = anim.get();
    // The sideways offset changes sign in the high left pose, putting the camera on the other
    // side: an offset of 0.5 becomes -0.5.
    const float x = a && a->GetBool("IsHiL") ? -defaultOffsetPlayerX : defaultOffsetPlayerX;
    local->setLocalPosition({x, defaultOffsetPlayerY, defaultOffsetPlayerZ});
    if (engine::Camera* cam = CamaraPlayerCam.get()) cam->fieldOfView = ZoomCam;
  }
  // 11
  RestoreScope();
  // 12, 13: the pivot at the pose the previous mission ended with; else at the body facing as
  // the cover point does; else at the cover point's first Front camera point, looking at its
  // first Front target (or facing as the cover point does when that list is empty).
  if (rig && rig->CamaraPlayerRoot) {
    engine::Transform* pivot = rig->CamaraPlayerRoot.get();
    IMission* controller = myscenecontroller.get();
    SpawnPlayerValues* cover = myspawnplayer.get();
    if (controller && controller->previousMissionCamera_bool()) {
      pivot->SetPositionAndRotation(controller->previousMissionCamera_pos(),
                                    controller->previousMissionCamera_rot());
    } else if (cover && cover->DoInitialTransitionPlayerToCamera) {
      // Taken from the body, not the cover point, so with StartRunning the pivot also begins five
      // units back.
      pivot->setPosition(transform()->position());
      pivot->setEulerAngles(cover->transform()->eulerAngles());
    } else if (cover) {
      const auto& cameraPoints = cover->nextSpawnPlayerFront_CameraPoints;
      // An empty list or a null first entry leaves the pivot's position as it was.
      if (!cameraPoints.empty() && cameraPoints[0]) pivot->setPosition(cameraPoints[0]->position());
      const auto& targets = cover->nextSpawnPlayerFront_CameraTargetPoints;
      // Three outcomes: a valid first target is looked at, an empty list takes the cover's
      // rotation, and a list whose first entry is null leaves the rotation alone.
      if (!targets.empty() && targets[0])
        pivot->LookAt(*targets[0].get());
      else if (targets.empty())
        pivot->setEulerAngles(cover->transform()->eulerAngles());
    }
    // Read back once the pivot has its final pose, so the stored angles agree with what is on
    // screen. A pivot at (10, 90, 0) gives pitch 10 and yaw 90.
    oRotation = pivot->eulerAngles();
    pitch = oRotation.x;
    yaw = oRotation.y;
  }
  // 14
  myfingermanager = engine::FindObjectOfType<FingerManager>();
  // Back link to this control; it is a raw pointer, so it must not be used once this component is
  // gone.
  if (FingerManager* fingers = myfingermanager.get()) fingers->myplayercontrol = this;
  multiplicadorScreen_X = multiplicadorScreen_Y = 1;
  // 15
  ShowClip();
  if (GameControlsUI* controls = ControlsUI.get()) controls->Hide_ReloadButton();
  check_UI();
  // 16: a first cover point that moves on by itself opens the mission with the intro flight;
  // else the run into the first cover, or standing in it in the cover point's pose.
  SpawnPlayerValues* firstCover = myspawnplayer.get();
  engine::Animator* a = anim.get();
  if (firstCover && firstCover->AutoNextSpawn) {
    if (IMission* c = myscenecontroller.get()) c->StartIntro();
    hide_CanvasUIPlayer();
    // The intro flags are set before nextSpawnFront starts the move, so code run by that call
    // already sees the intro as playing.
    franjas_activas = true;
    isPlayingIntro = true;
    isFinishPlayingIntro = false;
    nextSpawnFront();
  } else {
    // Pairs with the set-back start position above: the body stands short of the cover and so has
    // to begin in the running animation.
    if (a && StartRunning) {
      a->SetFloat("InputMagnitude", 1);
      a->SetFloat("Vertical", 2);
    } else if (a) {
      a->SetFloat("InputMagnitude", 0);
      if (firstCover) {
        // The name combines height (Hi or Lo, from isCoverUp) and side (R or L, from
        // isCoverRight). A cover with isCoverUp true and isCoverRight false gives IsHiL. The other
        // three flags are not touched here.
        const char* pose = firstCover->isCoverRight ? (firstCover->isCoverUp ? "IsHiR" : "IsLoR")
                                                    : (firstCover->isCoverUp ? "IsHiL" : "IsLoL");
        a->SetBool(pose, true);
      }
    }
    // A mission the menus opened (the campaign screen: the map's start, a next mission, a
    // replay) has no intro to end in its pre-start; missions loaded straight by their scene (the
    // developer tools) wait for their own start.
    if (Centinelas::CurrentScreen() == Centinelas::SCREENS::battleCampaign)
      StartRoutine(&PlayerControl::PreStartWithoutIntro);
  }
  // 17
  if (engine::Transform* parent = transform()->parent()) ObjetoPadre = parent;
  // 18
  ActivateBoxColliders(false);
  // 19
  time_last_fire = engine::Time::realtimeSinceStartup();
}

// Settles the weapon data first, then the pose for this character, then the model object, and last
// the PlayerWeapon built from that data. Later steps search the model's children by name, so the
// model has to exist before them.
void PlayerControl::createweaponmodels() {
  // 1
  if (!LoadCartas::myselectWeapon_submachine || !LoadCartas::myselectWeapon_sniper)
    LoadCartas::UpdateActualWeaponsDatabyMode();
  // May still be null after the selection below; that case is handled where the model is
  // instantiated.
  std::shared_ptr<engine::Template> model;
  const MissionConfigData* config = MLoadMission::missionconfigData.get();
  // Ids from 1 upwards force a weapon; 0, a negative id or no mission config falls through to the
  // mode's own selection.
  if (config && config->id_weapon_forced >= 1) {
    // 2: a forced weapon that is not in the list leaves no model.
    mydataweapon = nullptr;
    if (const DataWeapons* all = LoadCartas::myweapons())
      for (const DataWeapon& w : all->weaponslist)
        if (w.id == config->id_weapon_forced) {
          // Keeps the address of the entry in the shared list, not a copy, so that list must
          // outlive the use of mydataweapon and must not be rebuilt meanwhile.
          mydataweapon = &w;
          model = w.forgame_prefab_delayed.LoadAsset<engine::Template>();
          break;
        }
  } else if (const DataWeapon* selected = SelectedWeaponOfMode()) {
    // 3: the mode's weapon gives the model. One with no pose for this character still becomes
    // the weapon in use, at the template's pose.
    model = selected->forgame_prefab_delayed.LoadAsset<engine::Template>();
    // The model comes from the mode's weapon, while the data may be replaced on the next line.
    // When MLoadMission::SelectedWeapon is set, the pose, parameters and muzzle flash name used
    // below are taken from that one.
    mydataweapon = selected;
    if (const DataWeapon* secondary = MLoadMission::SelectedWeapon) mydataweapon = secondary;
  }
  // 4
  indexof_offsetbyCharacter = -1;
  if (mydataweapon) {
    const auto& offsets = mydataweapon->offsets;
    // The first entry for this character wins and later duplicates are ignored. If none matches,
    // the index stays -1 and localPosWeapon and localRotWeapon keep the values they had.
    for (size_t i = 0; i < offsets.size(); ++i) {
      if (offsets[i].idCharacter != characterPlayerID) continue;
      indexof_offsetbyCharacter = static_cast<int>(i);
      localPosWeapon = offsets[i].game_posIdle;
      localRotWeapon = offsets[i].game_rotIdle;
      break;
    }
    if (indexof_offsetbyCharacter < 0)
      engine::Debug::LogWarning("createweaponmodels: weapon " + std::to_string(mydataweapon->id) +
                                " has no pose for character " + std::to_string(characterPlayerID) +
                                "; the template's pose is kept");
  }
  // 5, 6
  engine::GameObject* weapon = nullptr;
  if (model && model->root()) {
    weapon = engine::Instantiate(model->root());
  } else {
    // An empty object takes the model's place so that the parenting and child lookups below still
    // have a transform to work on; the lookups then find nothing, and the player gets a message.
    weapon = engine::GameObject::Create("weapon");
    if (IMission* c = myscenecontroller.get()) {
      c->UpdateMensajeCentral(LoadLanguage::gettext("No weapon loaded!"), 10,
                              Centinelas::palette(Centinelas::enumcolores::negro),
                              Centinelas::palette(Centinelas::enumcolores::rojo), true);
      c->UpdateMensajeUpper(LoadLanguage::gettext("Please restart the game"), 10,
                            Centinelas::palette(Centinelas::enumcolores::negro), true);
    }
  }
  // Starts equal to the current rotation, so there is no difference between the two at the
  // beginning.
  target_localRotWeapon = localRotWeapon;
  engine::Transform* wt = weapon->transform();
  // Parented first and posed afterwards, because the position and rotation that follow are local
  // to weapon_spawn.
  wt->SetParent(weapon_spawn.get(), false);
  wt->setLocalPosition(localPosWeapon);
  wt->setLocalEulerAngles(localRotWeapon);
  wt->setLocalScale({1, 1, 1});
  weapon_object_primaria = weapon;
  weapon_helper = weapon->GetComponent<PlayerWeaponHelper>();
  // 7
  if (hasdrone && LeftArm && LeftArm->childCount() > 0 && LeftArm->GetChild(0)->childCount() > 0) {
    // Moves the model from weapon_spawn to the first grandchild of LeftArm and replaces the pose
    // just set. The child counts are checked level by level beforehand because GetChild(0) needs a
    // child to exist.
    wt->SetParent(LeftArm->GetChild(0)->GetChild(0), false);
    wt->setLocalPosition(kDronePos);
    wt->setLocalEulerAngles(kDroneRot);
  }
  // 8
  spawnweapon = wt->Find("spawnweapon");
  // 9: the mission's own copy of the definition's parameters, so that what this mission does to
  // its weapon never reaches the definition.
  myweapon = mydataweapon ? std::make_shared<PlayerWeapon>(mydataweapon->MissionParameters())
                          : std::make_shared<PlayerWeapon>();
  // Parameters are loaded before ChangeWeapon receives the object. What is passed there is a raw
  // pointer; myweapon holds the shared ownership and must stay alive while the weapon is in use.
  myweapon->LoadParams();
  ChangeWeapon(myweapon.get());
  // 10
  WeaponHandRef = wt->Find("handref");
  if (WeaponHandRef)
    if (HandIK* hand = handIKSolver.get()) {
      // The hand solver is switched on just for models with a "handref" child; otherwise its state
      // is left alone.
      hand->SetSolverEnabled(true);
      hand->SetTarget(WeaponHandRef.get());
      hand->isActive = true;
    }
  // 11
  if (myweapon->IsProjectileVisible()) {
    // A missing child gives a null FakeProjectile, so users of that field have to test it.
    engine::Transform* fake = wt->Find(myweapon->FakeProjectileName);
    myweapon->FakeProjectile = fake ? fake->gameObject() : nullptr;
  }
  // 12
  current_muzzle_flash = muzzle_flash;
  // An empty name keeps the default muzzle_flash. A name that is given but not found in the model
  // sets null and does not fall back to the default.
  if (mydataweapon && !mydataweapon->WeaponParameters.MuzzleFlashName.empty()) {
    engine::Transform* flash = wt->Find(mydataweapon->WeaponParameters.MuzzleFlashName);
    current_muzzle_flash = flash ? flash->gameObject()->GetComponent<engine::Renderer>() : nullptr;
  }
}

// Sounds are loaded even when there is no current weapon; the rest needs one and is skipped
// without it.
void PlayerControl::initWeapon() {
  LoadWeaponSfxs();
  if (!CurrentWeapon) return;
  if (engine::GameObject* model = weapon_object_primaria.get())
    CurrentWeapon->setWeapon(model->transform());
  CurrentWeapon->setMuzzle(muzzle_spawn.get());
  // The weapon starts the mission with as many rounds as its calculated clip size.
  CurrentWeapon->CurrentClip = CurrentWeapon->CalculateClipSize();
  CurrentWeapon->LoadParams();
  CurrentWeapon->CreateProjectilesPool();
}

// Both lists are emptied first, so calling this again replaces the sounds instead of piling them
// up. With no weapon for the mode, both stay empty.
void PlayerControl::LoadWeaponSfxs() {
  fireAudioClips.clear();
  reloadAudioClips.clear();
  const DataWeapon* weapon = SelectedWeaponOfMode();
  if (!weapon) return;
  // The order is a priority: if hasfrancotirador and hasdrone were both true, the sniper set would
  // be used. Assault is what remains when no flag is set.
  const SoundSet set = hasfrancotirador ? SoundSet::sniper
                       : hasbazooka     ? SoundSet::bazooka
                       : hasdrone       ? SoundSet::drone
                                        : SoundSet::assault;
  // For these two sets a custom path that fails to load still adds a null entry, keeping list
  // positions in line with the configured paths. Code that plays these lists must therefore accept
  // null clips.
  const bool addEvery = set == SoundSet::sniper || set == SoundSet::bazooka;
  const WeaponParams& params = weapon->WeaponParameters._params;
  const WeaponSoundsParam& sounds = params.Sounds;
  engine::AudioSource* source = myaudioSource.get();

  // Shared by both branches below: the default sounds, and custom sounds that name no reload
  // clips. Clips that fail to load are left out.
  auto addDefaultReloads = [&] {
    std::vector<const char*> names;
    switch (set) {
      case SoundSet::sniper:
        names = {"sfx_rt_gp_reload_part1", "sfx_rt_gp_reload_part2"};
        break;
      case SoundSet::bazooka:
        names = {"sfx_bwk_reload_bolt"};
        break;
      case SoundSet::drone:
        names = {"sfx_rt_gp_ak47_reload"};
        break;
      case SoundSet::assault:
        names = {"sfx_rt_gp_reload_part1", "sfx_rt_gp_reload_part2", "sfx_rt_gp_reload_part3"};
        break;
    }
    for (const char* n : names)
      if (auto clip = PlayerClip(n)) reloadAudioClips.push_back(std::move(clip));
  };

  // Custom sounds replace the shot clips, loop flag and volume; the reload clips are replaced just
  // when the weapon names some.
  if (params.OverrideDefaultSfxs) {
    if (source) {
      source->loop = sounds.LoopShoots;
      source->volume = sounds.Volume;
    }
    for (const std::string& path : sounds.ShootSfxs()) {
      auto clip = engine::Resources::Load<engine::AudioClip>(path);
      if (clip || addEvery) fireAudioClips.push_back(std::move(clip));
    }
    const auto& reloads = sounds.ReloadSfxsNames();
    if (reloads.empty()) {
      addDefaultReloads();
    } else if (addEvery) {
      // Sniper and bazooka take the whole list, the other sets just its first path: three
      // configured reloads give three entries for a sniper and at most one for an assault weapon.
      for (const std::string& path : reloads)
        reloadAudioClips.push_back(engine::Resources::Load<engine::AudioClip>(path));
    } else if (auto clip = engine::Resources::Load<engine::AudioClip>(reloads.front())) {
      reloadAudioClips.push_back(std::move(clip));
    }
  } else {
    const bool heavy = set == SoundSet::sniper || set == SoundSet::bazooka;
    if (source) {
      source->loop = false;
      source->volume = heavy ? 1.0f : 0.7f;
    }
    if (set == SoundSet::bazooka) {
      if (auto clip = PlayerClip("sfx_bwk_missiles_launcher")) fireAudioClips.push_back(clip);
    } else {
      const std::string base =
          set == SoundSet::sniper ? "sfx_rt_gp_sniper_m90_shot" : "sfx_rt_gp_scarl_shot";
      // The count has to match the numbered assets, as the index is appended to the base name:
      // sniper shots run from shot0 to shot3, the others from shot0 to shot9. The drone shares the
      // assault shots and differs in its reload clip.
      const int count = set == SoundSet::sniper ? 4 : 10;
      for (int i = 0; i < count; ++i)
        if (auto clip = PlayerClip(base + std::to_string(i))) fireAudioClips.push_back(clip);
    }
    addDefaultReloads();
  }
  // The firing state's sounds: a source inside the weapon model plays them.
  if (!sounds.WeaponAudioSource.empty())
    if (engine::Animator* a = anim.get())
      if (auto* shoot = a->GetBehaviour<WeaponShootBehaviour>()) {
        // Needs the model that createweaponmodels stored; with no model or no child of that name,
        // Source becomes null while the two clips are still loaded.
        engine::GameObject* model = weapon_object_primaria.get();
        engine::Transform* holder =
            model ? model->transform()->Find(sounds.WeaponAudioSource) : nullptr;
        shoot->Source =
            holder ? holder->gameObject()->GetComponent<engine::AudioSource>() : nullptr;
        shoot->OnBeforeShoot =
            engine::Resources::Load<engine::AudioClip>(sounds.BeforeShootingAudioClip);
        shoot->OnEndShoot =
            engine::Resources::Load<engine::AudioClip>(sounds.AfterShootingAudioClip);
      }
  if (!sounds.ChargeSFX().empty())
    chargeSFX = engine::Resources::Load<engine::AudioClip>(sounds.ChargeSFX());
}

void PlayerControl::PlayFinalCutscene(Vector3 shootPoint, Vector3 shootDirection,
                                      const WeaponShootResult& result) {
  // A bazooka leaves here with neither the clip nor an ordinary shot started by this method.
  if (hasbazooka) return;
  const MissionConfigData* config = MLoadMission::missionconfigData.get();
  // Assault weapons need the mission's flag and at least one enemy in the result; a sniper needs
  // just a non-empty Hits list, as the test below shows.
  const bool assault = config && config->hasDisparoFinalAssault && !result.Enemies.empty();
  // Without a record to fly to, or a template to fly it, the winning shot plays as an ordinary
  // one, so that it still lands.
  DisparoFinal* clip = nullptr;
  if (!result.Hits.empty() && (hasfrancotirador || assault))
    clip = LaunchFinalShot(
        hasfrancotirador ? "CentinelasPrefabs/DisparoFinal" : "CentinelasPrefabs/DisparoFinalSCARL",
        result);
  if (!clip) {
    PlayShot(shootPoint, shootDirection, muzzle_pos, result);
    return;
  }
  // Reached just when the clip exists, so a failed launch leaves the sniper camera and the
  // controls as they were.
  if (hasfrancotirador)
    if (CameraPlayerLinks* rig = CameraPlayerLinks::_instance)
      if (engine::Camera* sniper = rig->CameraSniper.get()) sniper->setEnabled(false);
  hide_CanvasUIPlayer();
  FireSound(0.65f);
}

// Returns null on failure before the mission state, cameras or flags are touched, which is what
// lets the caller fall back to an ordinary shot.
DisparoFinal* PlayerControl::LaunchFinalShot(const char* path, const WeaponShootResult& result) {
  auto tmpl = engine::Resources::Load<engine::Template>(path);
  if (!tmpl || !tmpl->root()) return nullptr;
  engine::Transform* body = transform();
  engine::Transform* hand = weapon_spawn.get();
  // The offset follows the body's axes, not the hand's. With the hand at (0, 1, 0) and an
  // unrotated body, the clip appears at (0.2, 1.75, 0).
  const Vector3 at =
      (hand ? hand->position() : body->position()) + body->right() * 0.2f + body->up() * 0.75f;
  engine::GameObject* made = engine::Instantiate(tmpl->root(), at, engine::Quaternion::identity());
  DisparoFinal* clip = made->GetComponentInChildren<DisparoFinal>(true);
  if (!clip) {
    engine::Debug::LogWarning(std::string(path) + " has no bullet camera");
    // Removes the instance just made, so the fallback shot does not leave an unused object in the
    // scene.
    engine::Destroy(made);
    return nullptr;
  }
  clip->temp_muertesporcargador = temp_muertesporcargador;
  if (IMission* c = myscenecontroller.get()) c->setEstadoescena(IMission::EstadosEscena::prefinal);
  clip->myhitsCollector = result.Hits;
  // The last enemy in the list is taken as the final one. The list can be empty for a sniper,
  // whose launch depends on Hits alone, and back() on an empty list is undefined.
  if (!result.Enemies.empty()) clip->enemyFinal = result.Enemies.back();
  lanzarbalafinal = true;
  hide_muzzleFlash();
  if (engine::Camera* cam = CamaraPlayerCam.get()) cam->setEnabled(false);
  // The view passes from the player's camera to the clip's own; each is checked separately, so one
  // may be missing without stopping the other.
  if (engine::Camera* cam = clip->MainCam.get()) cam->setEnabled(true);
  return clip;
}

// Goes through the current mission, not myscenecontroller, and does nothing when there is none.
void PlayerControl::reiniciar() {
  if (IMission* c = IMission::Current()) c->MuertoEnMission();
}

// Hides the controls through their canvas group: zero alpha makes them invisible, and interactable
// is cleared too because alpha alone would leave them usable. The flag is cleared even when there
// is no HUD.
void PlayerControl::hide_CanvasUIPlayer() {
  isShowingCanvasPlayer = false;
  if (InGameHUD* hud = Hud.get())
    if (engine::CanvasGroup* controls = hud->ControlsUICanvasGroup.get()) {
      controls->alpha = 0;
      controls->interactable = false;
    }
}

// Switching on also makes each collider solid and moves its object to the player layer. Switching
// off just disables the colliders, so their trigger setting and layer stay as they are.
void PlayerControl::ActivateBoxColliders(bool on) {
  for (engine::Collider* c : GetComponentsInChildren<engine::Collider>(true)) {
    c->setEnabled(on);
    if (!on) continue;
    c->setIsTrigger(false);
    c->gameObject()->setLayer(kLayerSolidPlayer);
  }
}
