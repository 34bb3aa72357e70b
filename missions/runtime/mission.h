#pragma once
// The running mission as its neighbours see it: the player's combat, the enemies, effects and
// vehicles, the HUD, menus, economy and developer tools read its state, counters and scene parts
// and call its few operations through IMission, without the mission controller's header.
// SceneController (missions/runtime/scene_controller.h) implements it; IMission::Current() is
// the controller of the loaded mission scene, or null. Components that keep the mission across
// frames hold a MissionRef, which reads null once the controller is gone.
//
// Every member is one virtual call that allocates nothing. Pointers answered are null where the
// scene has no such part.
//
// Hooks: the steps of the mission's start and end that belong to subsystems the mission does not
// include (the recording of play, the store's interstitial video, the achievements) are reached
// through IMission::hooks(), a table of its own header (missions/runtime/mission_hooks.h, for
// those who set or call them). Each hook is neutral until set, and the engine's reset restores
// them.

#include <string>
#include <vector>

#include "engine/core/ref.h"

namespace engine {
class GameObject;
class Transform;
struct Color;
struct Quaternion;
struct Vector3;
}  // namespace engine

class AudioController;
class CanvasUIFinal;
class CanvasUIInicio;
class CoberturaEnemy;
class CustomEnemy;
class DataPerk;
class Enemy;
class EnemyController;
class EnemyRef;
class GrenadeController;
class HelicopterController;
class InGameHUD;
class JeepControllerAni;
class LevelCache;
class MechController;
class Nadir_LookupFilter;
class PerkCardGameUI;
class PlayerControl;
class PlayerIAApoyo;
class SpecialEnemy;
class Spawner;
class SpiderController;
class TIMESCALING;
class civilianController;
class dronController;
struct WeaponShootResult;

class IMission {
 public:
  enum class EstadosEscena : int {
    normal = 0,
    alerta = 1,
    detectado = 2,
    muerto = 3,  // nothing leads to it
    prefinal = 4,
    finalmision = 5,
  };
  template <class T>
  using RefList = std::vector<engine::Ref<T>>;

  // The controller of the loaded mission scene: set when one is created (a newer one replaces
  // it), null once it is destroyed.
  static IMission* Current();
  // Current(), else the first active mission controller of the scene.
  static IMission* Find();

  // --- state ---
  virtual EstadosEscena estadoescena() const = 0;
  virtual void setEstadoescena(EstadosEscena state) = 0;
  virtual bool isPaused() const = 0;
  virtual void setIsPaused(bool paused) = 0;
  virtual bool isplayingmision() const = 0;
  virtual bool isShowCanvas() const = 0;
  virtual void setIsShowCanvas(bool shown) = 0;
  virtual bool skip_intro() const = 0;
  virtual const std::string& mission_name() const = 0;
  virtual float difficultyFactor() const = 0;
  // The shot flash's specular value, which fades out every frame.
  virtual void setSpecularValue(float value) = 0;
  // The camera pose a mission left for the next one (going on from a won mission).
  virtual bool previousMissionCamera_bool() const = 0;
  virtual engine::Vector3 previousMissionCamera_pos() const = 0;
  virtual engine::Quaternion previousMissionCamera_rot() const = 0;

  // --- waves, turns and kills ---
  virtual int id_oleada_actual() const = 0;
  virtual int turnoEnOleadaActual() const = 0;
  virtual int total_oleadas() const = 0;
  virtual int total_enemigos_enOleadaActual() const = 0;
  virtual int EnemiesDiedCounter_enOleadaActual() const = 0;
  virtual int EnemiesDiedCounter_enMisionActual() const = 0;

  // --- scene parts ---
  virtual PlayerControl* myplayercontrol() const = 0;
  virtual PlayerIAApoyo* myPlayerApoyo() const = 0;
  virtual Nadir_LookupFilter* mymegafilter() const = 0;
  virtual AudioController* myaudiocontroller() const = 0;
  virtual InGameHUD* Hud() const = 0;
  virtual LevelCache* Cache() const = 0;
  virtual TIMESCALING* mytimescaling() const = 0;
  virtual HelicopterController* helicopterController() const = 0;
  virtual CanvasUIInicio* uiinicial() const = 0;
  virtual CanvasUIFinal* uifinal() const = 0;

  // --- the mission's lists (the build fills them; the entities and the bot read them) ---
  virtual const std::vector<EnemyRef>& total_enemies() const = 0;
  virtual const RefList<EnemyController>& map_enemies() const = 0;
  // A spawned soldier joins the current wave's list.
  virtual RefList<EnemyController>& map_enemies_OleadaActual() = 0;
  virtual const RefList<EnemyController>& map_enemies_OleadaActual() const = 0;
  virtual const RefList<MechController>& map_mechs() const = 0;
  virtual const RefList<MechController>& map_mechs_OleadaActual() const = 0;
  virtual const RefList<dronController>& map_drones_OleadaActual() const = 0;
  virtual const RefList<civilianController>& map_civilians() const = 0;
  // The grenades in flight; each grenade adds and removes itself.
  virtual RefList<GrenadeController>& grenadesActivas() = 0;
  virtual const RefList<GrenadeController>& grenadesActivas() const = 0;
  // Objects the build re-parented and their names, at equal indexes.
  virtual const RefList<engine::GameObject>& objetos_emparentados_obj() const = 0;
  virtual const std::vector<std::string>& objetos_emparentados_string() const = 0;
  // The enemy vehicles of the mission and their paths; the soldiers' builders add to them.
  virtual RefList<JeepControllerAni>& jeeps() = 0;
  virtual std::vector<std::string>& jeep_paths() = 0;

  // --- the path and cover look-ups of the level ---
  virtual std::vector<engine::Transform*> CreatePathFromNames(
      const std::vector<std::string>& names) const = 0;
  virtual std::vector<CoberturaEnemy*> FindCoversFromNames(
      const std::vector<std::string>& names) const = 0;

  // --- reports: detection, alarm, deaths, spawns ---
  virtual void PlayerDetected() = 0;
  virtual void AvisarOtherEnemiesPlayerDetected(engine::Vector3 posEnemyWhoDetPlayer) = 0;
  virtual void CheckEstadoAlertToNormal() = 0;
  virtual void AvisoEnemyDead(EnemyController* enemyDead, bool isBoss, bool isheadshot) = 0;
  virtual void AvisoEnemyDead(Enemy* enemy) = 0;
  virtual void AvisoEnemyDead(SpecialEnemy* mech, bool isBoss) = 0;
  virtual void AvisoEnemyDead(SpiderController* spider, bool isBoss) = 0;
  virtual void EnemyDead(CustomEnemy* enemy) = 0;
  virtual void HasMatadoCivil(civilianController* civilmuerto) = 0;
  virtual void RegisterNotAlertedCivilian(civilianController* civilian) = 0;
  virtual void AddEnemy(EnemyRef e) = 0;
  virtual void SpawnerDone(Spawner* spawner) = 0;

  // --- objectives and the course of the mission ---
  virtual void CheckObjetives() = 0;
  virtual bool IsMainObjetiveAccomplishedAfterShooting(const WeaponShootResult& shoot) = 0;
  // Starts the check that follows a player's shot landing at `impactPoint` (CheckWhenPlayerShoot).
  virtual void StartCheckWhenPlayerShoot(engine::Vector3 impactPoint) = 0;
  virtual void ForzarSiguienteOleada(float t) = 0;
  virtual void ForzarSiguienteOleada() = 0;
  virtual void MuertoEnMission() = 0;
  virtual void StartIntro() = 0;
  virtual void playfastintro() = 0;
  virtual void Start_Mission() = 0;
  // Clears the scene's mission and builds the one named by Centinelas::mission_load.
  virtual void PreCreateMission() = 0;
  virtual void UpdateCanvasMission() = 0;
  virtual void LoadNextMission() = 0;
  virtual void ReloadMission() = 0;

  // --- perk cards in play ---
  // One perk button of the HUD as the tutorial reads it: its perk and its charges.
  struct PerkCardState {
    const DataPerk* perk = nullptr;
    float charge = 0;
  };
  // Builds the HUD's perk buttons anew, one per perk of the mission.
  virtual void ShowPerkCards() = 0;
  virtual int perkCardCount() const = 0;
  // The i-th button's state; empty past the last one.
  virtual PerkCardState perkCard(int i) const = 0;
  // A perk is being applied.
  virtual bool isPerkApplied() const = 0;
  virtual void ActivatePerkCard(PerkCardGameUI* cardperktoactivate) = 0;
  virtual void RefreshPerkCards() = 0;
  virtual void StopActivePerkCard() = 0;

  // --- HUD services ---
  virtual void UpdateMensajeCentral(const std::string& textoto, float tiempoTo,
                                    engine::Color colortext, bool isPrioritario) = 0;
  virtual void UpdateMensajeCentral(const std::string& textoto, float tiempoTo,
                                    engine::Color colortext, engine::Color ColorBG,
                                    bool isPrioritario) = 0;
  virtual void UpdateMensajeUpper(const std::string& textoto, float tiempoTo,
                                  engine::Color colortext, bool isPrioritario) = 0;
  virtual void UpdateMensajeFrontAssault(const std::string& textoto, float tiempoTo,
                                         engine::Color colortext) = 0;
  virtual void UpdateKillStreak(bool headshot, bool triplekill, bool doublekill) = 0;
  virtual void UpdateCamSplit(int numbersplit, engine::Vector3 resultpos) = 0;
  virtual void UpdateCamSplitLookUp(int numbersplit, engine::Vector3 resultpos) = 0;
  virtual void UpdateSplitScreen(int numbercam, int typesplit, bool ActiveOrDisable) = 0;

  // --- hooks (missions/runtime/mission_hooks.h) ---
  struct Hooks;
  static Hooks& hooks();

  virtual ~IMission() = default;

 protected:
  IMission() = default;
  IMission(const IMission&) = default;
  IMission& operator=(const IMission&) = default;
};

// The mission held across frames: null once its controller is destroyed.
using MissionRef = engine::InterfaceRef<IMission>;
