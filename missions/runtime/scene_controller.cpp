/*
 * Runs the mission controller's life in the scene: it publishes itself and finds its helpers,
 * starts the build, then drives the clocks and cleans up at the end. Awake sets _instance and the
 * screen fade, and Start finds the HUD and player before it calls PreCreateMission. Update then
 * fades the materials, advances the play time and its HUD text, and, while the mission is in play,
 * runs the active perk and the time-attack clock. LateUpdate can blank the interface after that
 * work. OnDestroy releases the instance and the selected characters' and weapons' assets.
 */
#include "missions/runtime/scene_controller.h"

#include "app/screen_fade_in_out.h"
#include "combat/effects/nadir_lookup_filter.h"
#include "combat/effects/split_cam_controller.h"
#include "combat/enemies/civilian_controller.h"
#include "combat/enemies/cobertura_enemy.h"
#include "combat/enemies/enemy_controller.h"
#include "combat/enemies/spawner.h"
#include "combat/player/input/game_controls_ui.h"
#include "combat/player/player_control.h"
#include "combat/special_enemies/custom_enemy.h"
#include "combat/vehicles/vehicle_player_path_system.h"
#include "core/cards/data_character.h"
#include "core/cards/data_weapon.h"
#include "core/cards/load_cartas.h"
#include "core/centinelas.h"
#include "engine/audio/audio.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/math/mathf.h"
#include "engine/registry/type_builder.h"
#include "engine/render/material.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "missions/definitions/level_cache.h"
#include "missions/runtime/timescaling.h"
#include "services/platform/tw_share_play.h"
#include "ui/in_game_hud.h"

namespace {
// The constant exists so that its initializer registers the hook once at load. The hook clears the
// static pointer on a runtime reset, which would otherwise keep the address of a controller that
// is gone.
const bool kResetHook = [] {
  engine::Runtime::AddResetHook([] { SceneController::_instance = nullptr; });
  return true;
}();

void SetAlpha(const engine::Ref<engine::CanvasGroup>& group, float alpha) {
  if (engine::CanvasGroup* g = group.get()) g->alpha = alpha;
}
}  // namespace

void SceneController::Awake() {
  _instance = this;
  if (!myscreenfade) {
    myscreenfade = engine::FindObjectOfType<ScreenFadeInOut>();
  } else if (!myscreenfade->gameObject()->activeSelf()) {
    // A fade set by the level may be inactive, so it is switched on before it is asked to hide the
    // screen below.
    myscreenfade->gameObject()->SetActive(true);
  }
  mytimescaling = engine::FindObjectOfType<TIMESCALING>();
  if (ScreenFadeInOut* fade = myscreenfade.get()) fade->HideSoftlyScreen();
}

void SceneController::Start() {
  CheckFrameRate();
  gameControls = engine::FindObjectOfType<GameControlsUI>();
  Hud = engine::FindObjectOfType<InGameHUD>();
  Search_Comunes_Player();
  // Both lists are matched by index, so they are emptied together, and before the build in
  // PreCreateMission fills them.
  objetos_emparentados_obj.clear();
  objetos_emparentados_string.clear();
  PreCreateMission();
  StartRoutine(&SceneController::alertCivilians, 0.5f);
}

void SceneController::Update() {
  // A pause stops everything below: the specular fade, the play time, the perk effect and the
  // time-attack clock.
  if (isPaused) return;

  // Shot flashes raise the specular value; it fades out, once per material of the list.
  const float dt = engine::Time::deltaTime();
  for (auto& material : replaceMaterialsSpecular) {
    // One shared value is stepped inside the loop, so more materials fade it faster: with a frame
    // of 0.02 s each step takes off a tenth, and a value of 1 reaches the first material as 0.9
    // and the second as 0.81.
    specularValue = engine::Mathf::Lerp(specularValue, 0, dt * 5);
    if (engine::Material* m = material.get()) m->SetFloat("_SpecRange", specularValue);
  }

  // Play time stands still in the two final states, even if isplayingmision is still set.
  if (isplayingmision && estadoescena != EstadosEscena::prefinal &&
      estadoescena != EstadosEscena::finalmision)
    MissionTempData::tiempojuego += dt;

  if (InGameHUD* hud = Hud.get()) {
    if (!MissionTempData::objetive_isCounterTimeActivo || !isplayingmision) {
      SetAlpha(hud->PanelTiempoCanvasGroup, 0);
    } else if (MissionTempData::tiempojuego >= MissionTempData::tiempoObjetivo) {
      SetAlpha(hud->PanelTiempoCanvasGroup, 0);
      if (engine::Text* text = hud->TimeText.get()) text->text = "0:00";
    } else {
      if (engine::Text* text = hud->TimeText.get())
        ShowTimeLeft(*text, MissionTempData::tiempoObjetivo - MissionTempData::tiempojuego);
      SetAlpha(hud->PanelTiempoCanvasGroup, 1);
    }
  }

  if (!isplayingmision) return;
  if (isPerkTimeActive) {
    CheckPerkApplied();
    // Read again after the perk's frame, so the time-attack clock moves only if the mission is
    // still in play.
    if (!isplayingmision) return;
  }
  UpdateTimeAttack();
}

void SceneController::ShowTimeLeft(engine::Text& text, float secondsLeft) {
  // formatTime's text depends on the whole seconds alone.
  const int seconds = static_cast<int>(secondsLeft);
  // The text is made once per whole second: 75.9 and 75.1 both count as 75 and share "1:15".
  // timeLeftMade_ covers the first call, when the stored 0 could be mistaken for a real time below
  // one second.
  if (!timeLeftMade_ || seconds != timeLeftSeconds_) {
    timeLeftText_ = formatTime(secondsLeft);
    timeLeftSeconds_ = seconds;
    timeLeftMade_ = true;
  }
  // Compared with the widget's own text, so a different text written there, such as the "0:00" of
  // Update, is replaced.
  if (text.text != timeLeftText_) text.text = timeLeftText_;
}

void SceneController::UpdateTimeAttack() {
  InGameHUD* hud = Hud.get();
  // A time of zero or less means no time attack, which also stops the clock after it has run out.
  if (TimeAttack_time <= 0 || !hud) return;
  engine::GameObject* clock = hud->TimeAttackObj.get();
  if (!clock || !clock->activeInHierarchy()) return;

  if (engine::Text* text = hud->txt_TimeAttack.get())
    text->text = formatTimeAttack(TimeAttack_time);
  PlayerControl* player = myplayercontrol.get();
  const bool moving = player && player->isMovingBetweenSpawns;
  engine::Image* bg = hud->TimeAttackBG.get();
  // The clock counts down only once the player is detected or countdown_active is set, and it
  // holds while he moves between spawns.
  if ((estadoescena == EstadosEscena::detectado || countdown_active) && !moving) {
    float step = engine::Time::deltaTime();
    // Slow motion cuts the step to a quarter: a frame of 0.02 s takes 0.005 s off the clock.
    if (TIMESCALING::_instance && TIMESCALING::_instance->isSlowMotion) step *= 0.25f;
    TimeAttack_time -= step;
    if (bg)
      bg->color = Centinelas::palette(TimeAttack_time <= 5 ? Centinelas::enumcolores::rojo
                                                           : Centinelas::enumcolores::amarillo);
  } else if (estadoescena == EstadosEscena::normal || estadoescena == EstadosEscena::alerta) {
    if (bg) bg->color = Centinelas::palette(Centinelas::enumcolores::verde_radiactivo);
  }
  // Running out deals damage equal to the player's full initial life. The test at the top returns
  // on the next frame, so it is dealt once per run of the clock.
  if (TimeAttack_time < 0 && player)
    player->ApplyDirectDamage(player->initial_life, engine::Vector3::zero(),
                              engine::Vector3::zero(), PlayerControl::origenDamage::explosion);
}

void SceneController::LateUpdate() {
  // Done here because LateUpdate comes after Update, which may have set the time panel's alpha to
  // 1 in the same frame.
  if (Centinelas::HIDE_INTERFACE_GAMEPLAY) StripHud();
}

// Hides the panels by alpha and leaves their objects active. Nothing here restores them, and the
// work is repeated on each frame while the flag is set.
void SceneController::StripHud() {
  if (InGameHUD* hud = Hud.get()) {
    for (auto* group : {&hud->ObjetivesPanelCanvasGroup, &hud->PerkCardsCanvasGroup,
                        &hud->ProgresoPanelCanvasGroup, &hud->bulletsCounterCanvasGroup,
                        &hud->PanelPerksCanvasGroup, &hud->PanelSkillsCanvasGroup,
                        &hud->PanelTiempoCanvasGroup, &hud->PanelLifeCanvasGroup,
                        &hud->PanelbtnpauseCanvasGroup, &hud->PanelArrowMasterCanvasGroup})
      SetAlpha(*group, 0);
    if (engine::Text* t = hud->txt_bulletsRemain.get()) t->text.clear();
    if (engine::Text* t = hud->txt_bulletsRemainT.get()) t->text.clear();
  }
  if (GameControlsUI* controls = gameControls.get()) {
    const engine::Color clear(0, 0, 0, 0);
    if (engine::Image* i = controls->btn_apuntar_image.get()) i->color = clear;
    if (engine::Image* i = controls->btn_disparar_image.get()) i->color = clear;
    if (engine::GameObject* perks = controls->panelperks.get()) perks->SetActive(false);
  }
}

void SceneController::OnDestroy() {
  // A controller already replaced by a newer one stops here, so it neither clears the newer one's
  // _instance nor unloads assets that one may be using.
  if (_instance != this) return;
  _instance = nullptr;
  MissionTempData::RecordGame = false;
  // Without the card data loaded, the selections below are not touched.
  if (!LoadCartas::TuscartasLoaded()) return;
  for (const DataCharacter* c :
       {LoadCartas::myselectCharacter_submachine, LoadCartas::myselectCharacter_bazooka,
        LoadCartas::myselectCharacter_sniper, LoadCartas::myselectCharacter_hacker})
    if (c) c->character_prefab_delayed.UnloadAsset();
  for (const DataWeapon* w :
       {LoadCartas::myselectWeapon_submachine, LoadCartas::myselectWeapon_bazooka,
        LoadCartas::myselectWeapon_sniper, LoadCartas::myselectWeapon_hacker})
    if (w) w->forgame_prefab_delayed.UnloadAsset();
}

void SceneController::describe(engine::TypeBuilder<SceneController>& t) {
  using S = SceneController;
  // The names are strings: ShowLoopSkillsUI is also passed to Invoke under this very name, so a
  // rename has to change both places.
  t.field("Cache", &S::Cache)
      .field("SharePlay", &S::SharePlay)
      .field("myscreenfade", &S::myscreenfade)
      .field("splitscreens", &S::splitscreens)
      .field("replaceMaterialsSpecular", &S::replaceMaterialsSpecular)
      .field("AmbientAudios", &S::AmbientAudios)
      .field("map_custom_enemies", &S::map_custom_enemies)
      .field("map_spawners_OleadaActual", &S::map_spawners_OleadaActual)
      .field("_vehiclePlayerPathSystems", &S::_vehiclePlayerPathSystems)
      .field("TIME_ATTACK_MAX", &S::TIME_ATTACK_MAX)
      .method("hideMensajeCentral", &S::hideMensajeCentral)
      .method("hideMensajeUpper", &S::hideMensajeUpper)
      .method("hideMensajeFrontAssault", &S::hideMensajeFrontAssault)
      .method("hideKillStreak", &S::hideKillStreak)
      .method("UpdateEnemiesAndCoversFromOleada", &S::UpdateEnemiesAndCoversFromOleada)
      .method("CheckObjetives", &S::CheckObjetives)
      .method("ReallyCheckObjetives", &S::ReallyCheckObjetives)
      .method("LoadNextMission2", &S::LoadNextMission2)
      .method("ReloadMission_step2", &S::ReloadMission_step2)
      .method("FinalPostVideo", &S::FinalPostVideo)
      .method("PreCreateMission", &S::PreCreateMission)
      .method("ShowLoopSkillsUI", &S::ShowLoopSkillsUI);
}
ENGINE_TYPE(SceneController);
