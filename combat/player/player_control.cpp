/*
 * Prepares the player's soldier for a mission and holds the small state changes that other code
 * asks of it. A mission mode becomes flags through SetMode, and the selected weapon is later
 * looked up from those flags. Awake and Start load the shell template, find the HUD, crosshair and
 * controls, take over the remaining life and turn the body colliders into hit volumes.
 * CheckDepthSniper matches the camera's depth texture to the mission's setting for the current
 * view, once at start and again whenever it is called by name. The describe method at the end
 * publishes fields and methods under string names.
 */
#include "combat/player/player_control.h"

#include "combat/player/mirilla_controller.h"
#include "missions/runtime/scripting/smart_object_owners.h"

#include "combat/effects/nadir_lookup_filter.h"
#include "combat/player/camera_player_links.h"
#include "combat/player/input/game_controls_ui.h"
#include "combat/player/mirilla_controller.h"
#include "combat/player/spawn_player_values.h"
#include "core/cards/load_cartas.h"
#include "core/saved_data.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/registry/type_builder.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/resources/resources.h"
#include "engine/scene/template_asset.h"
#include "missions/definitions/m_load_mission.h"
#include "missions/definitions/mission_config_data.h"
#include "missions/runtime/mission.h"
#include "missions/runtime/mission_temp_data.h"
#include "platform/ik/ik_solver.h"
#include "ui/in_game_hud.h"

namespace {
constexpr const char* kShellTemplate = "Prefabs/casquillo";
}

// Works only from its argument and the current card selection, so it can be asked about a mode
// without a player. The result starts with every flag false, so a case sets at most one flag.
PlayerControl::ModeSelection PlayerControl::ModeOf(int mode) {
  using Mode = MissionConfigData::list_modes_player;
  ModeSelection s;
  switch (static_cast<Mode>(mode)) {
    case Mode::sniper:
      s.hasfrancotirador = true;
      s.weapon = LoadCartas::myselectWeapon_sniper;
      break;
    case Mode::bazooka:
      s.hasbazooka = true;
      s.weapon = LoadCartas::myselectWeapon_bazooka;
      break;
    case Mode::drone:
      s.hasdrone = true;
      s.weapon = LoadCartas::myselectWeapon_hacker;
      break;
    default:
      s.weapon = LoadCartas::myselectWeapon_submachine;
      break;
  }
  return s;
}

// Overwrites all three flags, so a flag left from an earlier mode is cleared. The weapon in the
// selection is dropped here; mydataweapon and hasballesta stay as they were.
void PlayerControl::SetMode(int mode) {
  ModeSelection s = ModeOf(mode);
  hasfrancotirador = s.hasfrancotirador;
  hasbazooka = s.hasbazooka;
  hasdrone = s.hasdrone;
}

// Reads the card selection at each call, so a card changed after SetMode is seen. Before any
// SetMode all flags are false and the submachine gun is returned. The order of tests matches
// ModeOf and matters only if more than one flag is set.
const DataWeapon* PlayerControl::SelectedWeaponOfMode() const {
  if (hasfrancotirador) return LoadCartas::myselectWeapon_sniper;
  if (hasbazooka) return LoadCartas::myselectWeapon_bazooka;
  if (hasdrone) return LoadCartas::myselectWeapon_hacker;
  return LoadCartas::myselectWeapon_submachine;
}

void PlayerControl::Awake() {
  shell = engine::Resources::Load<engine::Template>(kShellTemplate);
  current_muzzle_flash = muzzle_flash;
}

void PlayerControl::Start() {
  Hud = engine::FindObjectOfType<InGameHUD>();
  if (InGameHUD* hud = Hud.get()) hud->SetPlayerControl(this);
  AimUI = engine::FindObjectOfType<MirillaController>();
  ControlsUI = engine::FindObjectOfType<GameControlsUI>();
  // Both life values start equal, replacing the defaults of 500: with 320 left over, initial_life
  // and actual_life are both 320.
  if (GameControlsUI* controls = ControlsUI.get()) controls->UpdateControls();
  // The team formation's health factor joins here once the team factors exist.
  actual_life = initial_life = MissionTempData::vidaRestante;
  // Generic because it serves box and capsule colliders alike. A null collider, from an unset bone
  // or a bone without that collider, is skipped.
  auto volume = [](auto* collider) {
    if (!collider) return;
    collider->setEnabled(true);
    collider->setIsTrigger(true);
    collider->gameObject()->setTag("Player");
  };
  auto box = [](const Ref<engine::Transform>& bone) {
    return bone ? bone->gameObject()->GetComponent<engine::BoxCollider>() : nullptr;
  };
  auto capsule = [](const Ref<engine::Transform>& bone) {
    return bone ? bone->gameObject()->GetComponent<engine::CapsuleCollider>() : nullptr;
  };
  col_Hips = box(Hips);
  col_Spine2 = box(Spine2);
  col_Head = box(Head);
  col_LeftArm = capsule(LeftArm);
  col_RightArm = capsule(RightArm);
  volume(col_Hips.get());
  volume(col_Spine2.get());
  volume(col_Head.get());
  volume(col_LeftArm.get());
  volume(col_RightArm.get());
  // A missing setting reads as 0. Levels 0 and 1 give false, 2 and up give true.
  isLow = SavedData::LoadInt("LevelGraphics", 0) > 1;
  CheckDepthSniper();
}

// The early return tests the filter's own isLow, not the player's field of that name. Without a
// filter the camera is still adjusted, and without a mission config depth counts as wanted.
void PlayerControl::CheckDepthSniper() {
  IMission* controller = myscenecontroller.get();
  Nadir_LookupFilter* filter = controller ? controller->mymegafilter() : nullptr;
  if (filter && filter->isLow) return;
  const MissionConfigData* config = MLoadMission::missionconfigData.get();
  bool zbuffer = true;
  if (config) zbuffer = istercerapersona ? config->Zbuffer3person : config->Zbuffer1person;
  CameraPlayerLinks* rig = CameraPlayerLinks::_instance;
  engine::Camera* cam = rig ? rig->CamaraPlayerLocal_cam.get() : nullptr;
  if (!zbuffer) {
    // Replaces the whole mode, so other depth flags go too. For example, in third person with
    // Zbuffer3person false, a camera at Depth ends at None and the filter gets ForceNoDepth.
    if (cam && (cam->depthTextureMode & engine::DepthTextureDepth))
      cam->depthTextureMode = engine::DepthTextureNone;
    if (filter) filter->ForceNoDepth = true;
  } else if (cam && !(cam->depthTextureMode & engine::DepthTextureDepth)) {
    // Reached only when the Depth bit is absent, so a mode that already combines Depth with other
    // flags is kept.
    cam->depthTextureMode = engine::DepthTextureDepth;
  }
}

// A null spawn clears the current cover point and stops there, with no arrival.
void PlayerControl::SetInitialSpawn(SpawnPlayerValues* spawn) {
  myspawnplayer = spawn;
  if (!spawn) return;
  // The build places the player before the cover point may have started: its own smart objects
  // are gathered first when the level lists none.
  spawn->GatherSmartObjects();
  SmartObjectOwners::ArriveAtCoverPoint(spawn->SmartObjects, OwnerType::PLAYER, gameObject(),
                                        spawn->gameObject());
}

// The stored lock is not compared first, so opening an open side raises the hint again. Closing
// leaves the shared ChangeCoverAvailable alone, as the other side may still be open.
void PlayerControl::CanMovingToLeftSpawn(bool value) {
  if (value) {
    MissionTempData::ChangeCoverAvailable = true;
    showChangeCoverMessage = true;
  }
  canMovingToLeftSpawn = value;
}

void PlayerControl::CanMovingToRightSpawn(bool value) {
  if (value) {
    MissionTempData::ChangeCoverAvailable = true;
    showChangeCoverMessage = true;
  }
  canMovingToRightSpawn = value;
}

void PlayerControl::show_CanvasUIPlayer() {
  // The force flag only blocks showing; it does not hide a canvas that is already shown.
  if (!forceNotShowingCanvasPlayer) isShowingCanvasPlayer = true;
}

void PlayerControl::setIsAimIK(int tempInt) {
  // Writes the animator's "IsAimIK" parameter; the isAimIK field, the solver weight, is not
  // touched.
  if (engine::Animator* a = anim.get()) a->SetFloat("IsAimIK", static_cast<float>(tempInt));
}

void PlayerControl::describe(engine::TypeBuilder<PlayerControl>& t) {
  using P = PlayerControl;
  // Each string is the name that outside data and by-name calls use, so renaming a member must
  // leave its string as it is. "Hips" and "hips" are two separate fields that differ only in case.
  t.field("initial_life", &P::initial_life)
      .field("actual_life", &P::actual_life)
      .field("valorminLife", &P::valorminLife)
      .field("isDamageOnAimTop", &P::isDamageOnAimTop)
      .field("affectpisadas", &P::affectpisadas)
      .field("StartRunning", &P::StartRunning)
      .field("weapon_spawn", &P::weapon_spawn)
      .field("handIKSolver", &P::handIKSolver)
      .field("aimIK", &P::aimIK)
      .field("muzzle_spawn", &P::muzzle_spawn)
      .field("muzzle_flash", &P::muzzle_flash)
      .field("targetLooking", &P::targetLooking)
      .field("Hips", &P::Hips)
      .field("Spine2", &P::Spine2)
      .field("Head", &P::Head)
      .field("LeftArm", &P::LeftArm)
      .field("RightArm", &P::RightArm)
      .field("LeftForeArm", &P::LeftForeArm)
      .field("RightForeArm", &P::RightForeArm)
      .field("LeftUpLeg", &P::LeftUpLeg)
      .field("RightUpLeg", &P::RightUpLeg)
      .field("LeftLeg", &P::LeftLeg)
      .field("RightLeg", &P::RightLeg)
      .field("hips", &P::hips)
      .field("groundMask", &P::groundMask)
      .field("HitLayers", &P::HitLayers)
      .field("LayerCamaraCollider", &P::LayerCamaraCollider)
      .field("myaudioSource", &P::myaudioSource)
      .field("move_sensibilidad", &P::move_sensibilidad)
      .field("defaultOffsetPlayerX", &P::defaultOffsetPlayerX)
      .field("defaultOffsetPlayerY", &P::defaultOffsetPlayerY)
      .field("defaultOffsetPlayerZ", &P::defaultOffsetPlayerZ)
      .field("ZoomCam", &P::ZoomCam)
      .field("VelocidadTransition", &P::VelocidadTransition)
      .field("RatioDispersionWhenHit", &P::RatioDispersionWhenHit)
      .field("PercentageInSlowMotion", &P::PercentageInSlowMotion)
      .field("PercentageOutSlowMotion", &P::PercentageOutSlowMotion)
      .field("QuickAction_timetarget", &P::QuickAction_timetarget)
      .field("QuickAction_value", &P::QuickAction_value)
      .method("StartCharacter", &P::StartCharacter)
      .method("StartMission", &P::StartMission)
      .method("EndCutscene", &P::EndCutscene)
      .method("StartCutscene", &P::StartCutscene)
      .method("forceNoDamageOnAimTop", &P::forceNoDamageOnAimTop)
      .method("show_CanvasUIPlayer", &P::show_CanvasUIPlayer)
      .method("setIsAimIK", &P::setIsAimIK)
      .method("CheckDepthSniper", &P::CheckDepthSniper)
      .method("rayYaxis", &P::rayYaxis);
  // The helpers add their own entries to the same builder, so a name used there must not be
  // repeated above.
  describeWeaponControl(t);
  describeGrenadesAndDuel(t);
}
ENGINE_TYPE(PlayerControl);
