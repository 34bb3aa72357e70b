#pragma once
// The mission controller: one component in every mission scene, published through `_instance`.
// The mission runtime reaches it here; the player, enemies, vehicles, HUD widgets, menus and tools
// reach it through the interface it implements, IMission (missions/runtime/mission.h).
// It builds the mission from the loaded configuration when it starts (scene_controller_build),
// runs the game and time-attack clocks every frame, and offers the HUD services: the four
// message panels, the inset cameras and the time texts (scene_controller_hud).
//
// Level fields (Cache, Blackboard, SharePlay, splitscreens, replaceMaterialsSpecular,
// AmbientAudios, map_custom_enemies, map_spawners_OleadaActual, _vehiclePlayerPathSystems, and
// the optional myscreenfade and uiinicial) come set with the scene; the controller never makes
// them. Lists that the build makes are empty until it runs.

#include <map>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "combat/enemies/enemy.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/registry/asset_ref.h"
#include "missions/runtime/mission.h"
#include "missions/runtime/mission_temp_data.h"

namespace engine {
class AudioSource;
class GameObject;
class Material;
class Text;
class Transform;
}  // namespace engine

class AudioController;
class CanvasUIFinal;
class CanvasUIInicio;
class CoberturaEnemy;
class CustomEnemy;
class DataPerk;
class Enemy;
class EnemyController;
class GameControlsUI;
class GrenadeController;
class HelicopterController;
class InGameHUD;
class JeepControllerAni;
class LevelCache;
class MechController;
class MissionConfigData;
class MissionObjetive;
class MutantController;
class SpecialEnemy;
class Nadir_LookupFilter;
class PerkCardGameUI;
class PlayerControl;
class PlayerIAApoyo;
class ScreenFadeInOut;
class SmartObjectsGlobalBlackboard;
class SpawnableElement;
class Spawner;
class SpiderController;
class SplitCamController;
class TIMESCALING;
class TW_SharePlay;
class VehiclePlayerPathSystem;
class civilianController;
class dronController;
class dronPlayerController;
struct WeaponShootResult;

class SceneController;

// IMission's accessors of the controller's fields, each reading or writing the field of the same
// name (scene_controller_mission.cpp). They live in a class of their own because a field and a
// function cannot share a name in one class; the controller's own code reads the fields.
class SceneControllerFields : public IMission {
 public:
  EstadosEscena estadoescena() const override;
  void setEstadoescena(EstadosEscena state) override;
  bool isPaused() const override;
  void setIsPaused(bool paused) override;
  bool isplayingmision() const override;
  bool isShowCanvas() const override;
  void setIsShowCanvas(bool shown) override;
  bool skip_intro() const override;
  const std::string& mission_name() const override;
  float difficultyFactor() const override;
  void setSpecularValue(float value) override;
  bool previousMissionCamera_bool() const override;
  engine::Vector3 previousMissionCamera_pos() const override;
  engine::Quaternion previousMissionCamera_rot() const override;
  int id_oleada_actual() const override;
  int turnoEnOleadaActual() const override;
  int total_oleadas() const override;
  int total_enemigos_enOleadaActual() const override;
  int EnemiesDiedCounter_enOleadaActual() const override;
  int EnemiesDiedCounter_enMisionActual() const override;
  int perkCardCount() const override;
  PerkCardState perkCard(int i) const override;
  bool isPerkApplied() const override;
  PlayerControl* myplayercontrol() const override;
  PlayerIAApoyo* myPlayerApoyo() const override;
  Nadir_LookupFilter* mymegafilter() const override;
  AudioController* myaudiocontroller() const override;
  InGameHUD* Hud() const override;
  LevelCache* Cache() const override;
  TIMESCALING* mytimescaling() const override;
  HelicopterController* helicopterController() const override;
  CanvasUIInicio* uiinicial() const override;
  CanvasUIFinal* uifinal() const override;
  const std::vector<EnemyRef>& total_enemies() const override;
  const RefList<EnemyController>& map_enemies() const override;
  RefList<EnemyController>& map_enemies_OleadaActual() override;
  const RefList<EnemyController>& map_enemies_OleadaActual() const override;
  const RefList<MechController>& map_mechs() const override;
  const RefList<MechController>& map_mechs_OleadaActual() const override;
  const RefList<dronController>& map_drones_OleadaActual() const override;
  const RefList<civilianController>& map_civilians() const override;
  RefList<GrenadeController>& grenadesActivas() override;
  const RefList<GrenadeController>& grenadesActivas() const override;
  const RefList<engine::GameObject>& objetos_emparentados_obj() const override;
  const std::vector<std::string>& objetos_emparentados_string() const override;
  RefList<JeepControllerAni>& jeeps() override;
  std::vector<std::string>& jeep_paths() override;

 private:
  SceneController& self();
  const SceneController& self() const;
};

class SceneController final : public engine::Behaviour, public SceneControllerFields {
 public:
  // The controller of the loaded mission scene: set when a controller is created (a newer one
  // replaces it), cleared only when the referenced controller is destroyed.
  static inline SceneController* _instance = nullptr;

  template <class T>
  using Ref = engine::Ref<T>;
  template <class T>
  using RefList = std::vector<engine::Ref<T>>;

  // --- scene references ---
  Ref<LevelCache> Cache;                         // level
  Ref<SmartObjectsGlobalBlackboard> Blackboard;  // level
  Ref<TW_SharePlay> SharePlay;                   // level
  Ref<TIMESCALING> mytimescaling;                // found when created
  Ref<ScreenFadeInOut> myscreenfade;             // level, or found when created
  Ref<InGameHUD> Hud;                            // found when started
  Ref<GameControlsUI> gameControls;              // found when started
  Ref<Nadir_LookupFilter> mymegafilter;          // found when started
  RefList<SplitCamController> splitscreens;      // level
  std::vector<engine::AssetRef<engine::Material>> replaceMaterialsSpecular;  // level
  float specularValue = 0;
  RefList<engine::AudioSource> AmbientAudios;  // level
  Ref<CanvasUIInicio> uiinicial;               // level, or made with the objectives
  Ref<CanvasUIFinal> uifinal;
  Ref<AudioController> myaudiocontroller;

  // --- mission state ---
  std::string mission_name;
  EstadosEscena estadoescena = EstadosEscena::normal;
  bool isPaused = false;
  bool isplayingmision = false;
  bool isShowCanvas = false;
  bool isfinalmision = false;
  std::vector<std::shared_ptr<MissionObjetive>> objetives;
  float lastCheckObjetivesTime = 0;
  bool avisando = false;
  bool showUIdetected = false;
  RefList<civilianController> notAlertedCivilians;
  float TimeAttack_time = 0;
  float TIME_ATTACK_MAX = 59;
  bool isshowingmensaje = false;
  bool isshowingUppermensaje = false;
  bool isshowingmensajeFrontAsssault = false;
  bool isshowkillstreak = false;
  bool skip_intro = false;
  bool has_pressed_playing_fast = false;
  int tutID = 0;

  // --- player, allies and difficulty ---
  Ref<PlayerControl> myplayercontrol;
  Ref<PlayerIAApoyo> myPlayerApoyo;
  Ref<engine::GameObject> winpose;
  Ref<engine::GameObject> loserpose;
  bool previousMissionCamera_bool = false;
  engine::Vector3 previousMissionCamera_pos;
  engine::Quaternion previousMissionCamera_rot;
  int CombatLevelRecommended = 0;
  int tuCombatLevel = 0;
  float difficultyFactor = 0;
  RefList<GrenadeController> grenadesActivas;

  // --- entities, waves and turns ---
  std::vector<EnemyRef> total_enemies;
  RefList<EnemyController> map_enemies, map_enemies_OleadaActual;
  // The soldiers spawners brought into the current wave, once a spawn: a new turn's refresh keeps
  // them in the wave's list and total. Cleared when the next wave opens.
  std::vector<EnemyRef> spawned_enOleadaActual;
  RefList<MechController> map_mechs, map_mechs_OleadaActual;
  RefList<dronController> map_drones, map_drones_OleadaActual;
  RefList<MutantController> map_mutants, map_mutants_OleadaActual;
  RefList<SpiderController> map_spiders, map_spiders_OleadaActual;
  RefList<CustomEnemy> map_custom_enemies;  // level; the build appends to it
  RefList<CustomEnemy> map_custom_enemies_OleadaActual;
  RefList<Spawner> map_spawners;
  RefList<Spawner> map_spawners_OleadaActual;  // level; the wave refresh refills it
  RefList<SpawnableElement> map_spawnables;
  RefList<civilianController> map_civilians, map_civilians_OleadaActual;
  RefList<CoberturaEnemy> map_coberturas, map_coberturas_OleadaActual;
  int id_oleada_actual = 0;
  int turnoEnOleadaActual = 0;
  int total_oleadas = 0;
  int total_turnos_enOleadaActual = 0;
  int total_enemigos_enOleadaActual = 0;
  int total_bosses_mision = 0;
  int total_enemigos_mision = 0;
  int total_mechs_mision = 0;
  int total_drones_mision = 0;
  int total_spider_mission = 0;
  int total_mutants_mision = 0;
  // Per wave, the kills of each turn that open the next one: the configuration's own table.
  std::shared_ptr<std::map<int, std::vector<int>>> enemiesDiedToNextTurno_enOleadaActual;
  int EnemiesDiedCounter_enTurno = 0;
  int EnemiesDiedCounter_enOleadaActual = 0;
  int EnemiesDiedCounter_enMisionActual = 0;
  int BossesDiedCounter_enMisionActual = 0;
  Ref<engine::GameObject> poolEnemies;
  // Objects re-parented by the build and their names, at equal indexes.
  RefList<engine::GameObject> objetos_emparentados_obj;
  std::vector<std::string> objetos_emparentados_string;

  // --- vehicles ---
  Ref<HelicopterController> helicopterController;
  Ref<dronPlayerController> _dronePlayerController;
  RefList<JeepControllerAni> jeeps;
  std::vector<std::string> jeep_paths;
  RefList<VehiclePlayerPathSystem> _vehiclePlayerPathSystems;  // level, or found by the build

  // --- perk cards in play ---
  RefList<engine::GameObject> mejorasOBJlist;
  int index_showskill = 0;
  RefList<PerkCardGameUI> perkcardUIlist;
  Ref<PerkCardGameUI> dataperkactive;
  bool isPerkTimeActive = false;
  int indexactive_perkcardUIlist = 0;
  bool isPerkApplied = false;
  std::vector<const DataPerk*> perksList;
  std::vector<const DataPerk*> perksUsados;
  float startlife = 0;
  float addedlife = 0;
  bool isPArticlesHealthApplied = false;
  int enemiesdied = 0;
  int totalenemiestodie = 0;

  bool IsMissionFinished() const { return isfinalmision; }

  // --- lifecycle ---
  void Awake() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;

  // --- HUD services (scene_controller_hud.cpp) ---
  void CheckFrameRate();
  void Search_Comunes_Player();
  // Central message on a black background.
  void UpdateMensajeCentral(const std::string& textoto, float tiempoTo, engine::Color colortext,
                            bool isPrioritario) override;
  void UpdateMensajeCentral(const std::string& textoto, float tiempoTo, engine::Color colortext,
                            engine::Color ColorBG, bool isPrioritario) override;
  void hideMensajeCentral();
  void UpdateMensajeUpper(const std::string& textoto, float tiempoTo, engine::Color colortext,
                          bool isPrioritario) override;
  void hideMensajeUpper();
  void UpdateMensajeFrontAssault(const std::string& textoto, float tiempoTo,
                                 engine::Color colortext) override;
  void hideMensajeFrontAssault();
  void UpdateKillStreak(bool headshot, bool triplekill, bool doublekill) override;
  void hideKillStreak();
  void UpdateCamSplit(int numbersplit, engine::Vector3 resultpos) override;
  void UpdateCamSplitLookUp(int numbersplit, engine::Vector3 resultpos) override;
  void UpdateSplitScreen(int numbercam, int typesplit, bool ActiveOrDisable) override;
  // "m:ss": whole seconds truncated, minutes unpadded (75.9 gives "1:15").
  static std::string formatTime(float secondstime);
  // The time-attack text "0:{0:00}": the seconds rounded, never turned into minutes.
  static std::string formatTimeAttack(float seconds);
  // The number of turn thresholds of `wave`; 0 when the wave has none.
  int TurnsInWave(int wave) const;
  // `objetoToBuscar` when it is a live object, else the object re-parented under `nombreobj`,
  // else null.
  void BuscaObjetoEmparentado(engine::GameObject* objetoToBuscar, const std::string& nombreobj,
                              engine::GameObject*& objetoAsociado) const;

  // --- counters (mission_temp_data) ---
  static float devuelvePuntaje(ObjetoData::TipoObjeto mytipo);
  static std::string devuelveNombre(ObjetoData::TipoObjeto mytipo);

  // --- mission build (scene_controller_build.cpp) ---
  void PreCreateMission() override;
  void cleanScene();
  void resetMissionData();
  void load_mission();
  void create_enemies();
  void create_civiles();
  void create_spawners();
  // The player's vehicles and rails.
  void loadDronePath();
  void loadHelicopterPath();
  void loadJeepPath();
  void loadRailPath();
  std::vector<engine::Transform*> CreatePathFromNames(
      const std::vector<std::string>& p) const override;
  std::vector<CoberturaEnemy*> FindCoversFromNames(
      const std::vector<std::string>& p) const override;
  // A wave of several soldier turns without the thresholds to open them (its own list, or wave
  // 0's when it has none) opens no turn by kills: each such wave is logged.
  void LogWavesWithoutThresholds(const MissionConfigData& config) const;

  // --- waves (scene_controller_waves.cpp) ---
  // Lists, counts and activates the entities of the current wave and turn, then schedules an
  // objective check. The build schedules the first one 0.2 s after it.
  void UpdateEnemiesAndCoversFromOleada();

  // --- deaths, alarm and objectives (the mission flow) ---
  void AvisoEnemyDead(EnemyController* enemyDead, bool isBoss, bool isheadshot) override;
  void AvisoEnemyDead(Enemy* enemy) override;
  // A custom enemy's death: a boss kill, or a kill of the mission that also counts for the
  // current wave when it is of that wave and for the turn when its turn has come.
  void EnemyDead(CustomEnemy* enemy) override;
  // A mech's death: a boss kill, or a kill of its wave (and of the turn when its turn has come).
  // The death report of a mech, drone or mutant.
  void AvisoEnemyDead(SpecialEnemy* mech, bool isBoss) override;
  // A spider robot's death, counted as a mech's.
  void AvisoEnemyDead(SpiderController* spider, bool isBoss) override;
  void HasMatadoCivil(civilianController* civilmuerto) override;
  void RegisterNotAlertedCivilian(civilianController* civilian) override;
  void AddEnemy(EnemyRef e) override;  // a soldier, or a civilian counted as an enemy
  // A spawner of the wave ran its last batch: the wave ends if every enemy it counts is dead.
  void SpawnerDone(Spawner* spawner) override;
  void PlayerDetected() override;
  void AvisarOtherEnemiesPlayerDetected(engine::Vector3 posEnemyWhoDetPlayer) override;
  engine::Routine<> CheckWhenPlayerShoot(engine::Vector3 impactPoint);
  void StartCheckWhenPlayerShoot(engine::Vector3 impactPoint) override;
  void CheckEstadoAlertToNormal() override;
  void CheckObjetives() override;
  bool IsMainObjetiveAccomplishedAfterShooting(const WeaponShootResult& shoot) override;
  void ForzarSiguienteOleada(float t) override;
  void MuertoEnMission() override;
  void playfastintro() override;
  // --- intro and start (scene_controller_flow.cpp) ---
  // First-time-user bookkeeping of the intro.
  void StartIntro() override;
  // Starts play: unpauses, arms the entities, consumes a replay of a mission won before and
  // checks the objectives every second. Nothing while the mission is playing already.
  void Start_Mission() override;
  // The daily-task counter of the player's mode.
  void updateDailyRewardsStatistics();
  // Leaves the current wave when one is left, then sends the player to its Front cover.
  void ForzarSiguienteOleada() override;
  // Opens the next turn of the wave (up to one past the last turn any entity has).
  void ForceNextTurn();
  // Music loop by the share of the mission's enemies killed.
  void CheckIntensidadMusic();
  // Every `frequency` seconds the queued civilians flee, 0.05 s apart.
  engine::Routine<> alertCivilians(float frequency);
  // Judges the open objectives and ends the mission on the main objective's verdict.
  void ReallyCheckObjetives();
  bool IsMainObjetiveAccomplished() const;
  // The tournament progress bar from the health taken off the mission's enemies.
  void CheckProgression();
  // Makes sure the start screen exists (from its resource) and refreshes its mission texts.
  void UpdateCanvasMission() override;
  // Takes the configuration's objectives, marks those met before and fills the HUD panel.
  void loadObjetives();
  // The end sequence: freeze, last verdicts, stars, statistics, result screen.
  engine::Routine<> FinalMission();
  // The result: the analytics flushed, the result screen (with the interstitial video offered
  // before it) and the achievements.
  void FinalMission_step2();
  // Plays the interstitial video of the mission hooks, marking the pop-up in front first.
  engine::Routine<> requestVideoCoroutineOrbisAds();
  // At the end of the mission's finishing movie: the result of a won mission that has one,
  // outside tournaments; nothing otherwise.
  void FinalPostVideo();
  // Going on after a won mission: the main menu after a forced first clear, the mission map,
  // the events, or the next mission's scene (read first; a failed read goes to the map).
  void LoadNextMission() override;
  void LoadNextMission2();
  // Plays the mission again: its scene reloads and the build reads its document anew.
  void ReloadMission() override;
  void ReloadMission_step2();
  // The wait of the end sequence: 0.75 s, or min(2.25, camera time) above a 1 s camera time.
  static float FinalWaitTime(float frontCameraTime);
  // The skill-index change of a campaign mission's end whose main objective was never met.
  static int SkillIndexDelta(bool won, int stars, bool finalBoss, bool underLevelled);

  // --- difficulty, tournament and team modifiers (difficulty_modifiers.cpp) ---
  // Campaign difficulty: the damage curve (d) and the precision curve (p) of
  // MissionTempData::Difficulty read at `normalizedDifficulty` scale each kind's fields; without
  // a difficulty asset nothing changes.
  void applyCampaignDifficultyModifications(EnemyController* target, float normalizedDifficulty);
  void applyCampaignDifficultyModifications(MechController* target, float normalizedDifficulty);
  void applyCampaignDifficultyModifications(dronController* target, float normalizedDifficulty);
  void applyCampaignDifficultyModifications(SpiderController* target, float normalizedDifficulty);
  void applyCampaignDifficultyModifications(MutantController* target, float normalizedDifficulty);
  void applyCampaignDifficultyModifications(CustomEnemy* target, float normalizedDifficulty);
  // A tournament soldier: a boss gets twice the opponent's level as health and its tour paths,
  // then every soldier is tuned by the mission's player mode.
  void applyTournamentModifications(EnemyController* myenemycontroller,
                                    const struct EnemyData& myenemy);
  void applyAssaultTournamentModifications(EnemyController* e);
  void applySniperTournamentModifications(EnemyController* e);
  // Draws the opponent's combat level around the player's and returns where it lies between the
  // easiest and the hardest opponent (0 to 1); 0.5 when the tournament gives no range.
  static float DrawTournamentOpponent();
  // Extra life for a player who keeps losing a mission he is strong enough for.
  void applyTorpeModifications();
  // The team factors from the formation's accumulated skills, starting from their defaults.
  static void ApplyMejorasEquipo();
  // The team factors from these accumulated skills, starting from their defaults.
  static void ApplyTeamSkills(const std::vector<struct AcumulatedSkillMejora>& skills);
  // (end of modifiers)

  // --- support missions (support_setup.cpp) ---
  // The ally of a support mission (IsMissionApoyo): from the support data for tournaments and
  // missions that carry it, else from the previous mission's character.
  void applySupportMissionModifications();
  // The previous mission's character on the previous mission's start cover, moved along at most
  // 9 Front links; it fights beside the player.
  void apply_campaign_supportmission_modifications();
  // The support data's character (or the selected assault one), driven by its schedule.
  void apply_tournament_supportmission_modifications();
  // Removes the ally of an earlier build and every other ally in the scene.
  void cleanSupportAllies();
  // (end of support missions)

  // --- perk cards in play (perk_cards.cpp) ---
  // The perks the player's character may use, in the order of the perk table.
  void fillPerkCards();
  // The row of perk buttons (a second call first removes the buttons the first one made).
  void ShowPerkCards() override;
  void RefreshPerkCards() override;
  void ActivatePerkCard(PerkCardGameUI* cardperktoactivate) override;
  // The per-frame effect of the perk in use, and its end.
  void CheckPerkApplied();
  // Marks one random active non-boss enemy of the wave for an instant kill; the enemy chosen,
  // or null.
  EnemyController* DamageToEnemyRandom();
  void StopActivePerkCard() override {}
  // The upgrade summary: one bar per skill whose multiplier is not 1, shown in turn 2 s apart.
  void ShowMejorasUI();
  void ShowLoopSkillsUI();
  engine::Routine<> waitAndCall(float time, void (SceneController::*f)());
  // The text of a skill's bar and whether a higher value is better.
  struct SkillText {
    std::string text;
    bool positiveIsUp = true;
  };
  SkillText SkillBarText(int skillId, float multiplier) const;
  RefList<engine::GameObject> perkCardObjects_;  // the buttons ShowPerkCards made
  // (end of perk cards)

  static void describe(engine::TypeBuilder<SceneController>& t);

 private:
  // Would let the time-attack clock run outside detectado; nothing sets it.
  bool countdown_active = false;
  // The custom enemies the last build made from the document; the next build removes them and
  // keeps the level's own entries of map_custom_enemies.
  RefList<CustomEnemy> builtCustomEnemies_;

  void UpdateTimeAttack();
  // The objective countdown's text, written only when it would change: formatTime's text of the
  // whole seconds left, made again when those seconds change or the text holds another one.
  void ShowTimeLeft(engine::Text& text, float secondsLeft);
  std::string timeLeftText_;
  int timeLeftSeconds_ = 0;
  bool timeLeftMade_ = false;
  // The result screen of FinalMission_step2, by the mission's kind.
  void ShowResultScreen();
  // A tournament duel's reward screen "recompensa", with the result screen's upper bar if any.
  void ShowTournamentRewardScreen();
  // Waves: the refresh's passes and the steps the death reports share.
  void updateCovers();
  void updateActiveEnemies();
  void updateActiveSpecials();
  template <class T>
  void RefreshSpecials(const RefList<T>& all, RefList<T>& current, bool bossNeedsTurn);
  // A boss raises total_bosses_mision once per mission, however many refreshes find it.
  void CountBoss(const Enemy* boss);
  std::unordered_set<const Enemy*> countedBosses_;
  void updateActiveCivilians();
  void updateActiveSpawners();
  void updateActiveCustomEnemies();
  void updateSpawnables();
  // Counts one kill into the counters: a current-wave non-boss raises the wave counter and,
  // when `countsTurn`, the turn counter.
  void CountKill(bool boss, bool present, int wave, bool countsTurn);
  void AdvanceWave(bool metrics);
  // First-time-user landmarks of the current wave, sent on the first play of a tutorial mission
  // only; a wave past the mission's step table reports step -1.
  void SendFtueWaveStart() const;
  void SendFtueWaveFirstKill() const;
  void SendFtueWaveEnd() const;
  // After a kill is counted: ends the mission when the bosses are down, opens the next turn or
  // wave, or ends the mission on the objectives. A soldier's report (`soldier`) also brings in the
  // detection-only soldiers of the turn, sends the wave metrics and logs an end by the bosses or
  // by the last wave.
  void AfterKill(bool soldier);
  // Whether a spawner of the current wave still has batches to come.
  bool WaveSpawnersToCome() const;
  // The end of the mission from a death report; with `frontRun` the player walks out to the
  // Front cover while the end sequence runs. Nothing when the mission is ending already.
  void EndMission(bool frontRun);
  void StartFinalMission();
  void SendPlayerFront();
  // The threshold of kills in turn `turn` of `wave` that opens the next turn, wave 0's list
  // when the wave has none; -1 when there is none.
  int TurnThreshold(int wave, int turn) const;
  engine::Routine<> ForzarSiguienteOleadaAfter(float tiempotarget);
  void StripHud();
  void BuildTitlePanel();
  void SetupTournamentTimer();
  void GatherCovers();
  void Reparent();
  void RegisterEmparentado(engine::GameObject* go);
  // False when the start cover point is missing from the level cache (the build stops).
  bool InstantiatePlayer();
};
