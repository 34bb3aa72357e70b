#pragma once
// Records of a mission document that describe soldiers and civilians. Plain values: the mission
// reader fills them, the builders copy them onto the controllers of the scene.

#include <string>
#include <vector>

// Shield of a soldier; one record per shield piece in `Children`. Absent values are 0 or false.
struct ShieldParams {
  float Damage = 0;
  float Thickness = 0;
  float RestoreTime = 0;
  bool CanBeDestroyed = false;
  bool AbsorbExplosionDamage = false;
  bool DestroyChildren = false;
  std::vector<ShieldParams> Children;
  friend bool operator==(const ShieldParams&, const ShieldParams&) = default;
};

// One path of a tournament boss's tour.
struct EnemyTourPath {
  std::vector<std::string> path;  // point names
  bool TeleportToFirstPoint = false;
  bool ForceCover = false;
  float Damage = 0;
  friend bool operator==(const EnemyTourPath&, const EnemyTourPath&) = default;
};

// An offset from a walk in the walker's own axes: x to its right, y up, z ahead.
struct PathOffset {
  float x = 0;
  float y = 0;
  float z = 0;
  friend bool operator==(const PathOffset&, const PathOffset&) = default;
};

// One soldier of the mission. Its scene object is named "enemy" + Id + "_" + wave + "_" + turn.
struct EnemyData {
  int Id = 0;
  std::string prefab_name;
  std::string weapon_name;
  int oleada_asignada = 0;   // wave
  int oleada_aparicion = 0;  // wave of first appearance
  int turno_en_oleada = 0;   // turn within the wave
  int grupoCobertura = 0;    // cover group
  bool isBoss = false;
  bool isSniper = false;
  bool isBazooka = false;
  bool isShotgun = false;
  bool hasShield = false;
  ShieldParams shield;
  bool ActivateOnlyOnSceneDetected = false;
  bool shootWhileWalking = false;
  bool showOnStart = false;
  float retardoStart = 0;             // activation delay, seconds
  float tiempoForzadoEscondido = 0;   // forced hiding time
  float AlarmTime = 0;
  float errorDistanceShoot = 0;
  float rayLengthShoot = 0;
  float pausaEntreRafagasMin = 0;     // pauses between bursts
  float pausaEntreRafagasMax = 0;
  float rafagaMin = 0;                // burst lengths
  float rafagaMax = 0;
  float sniperInterval = 0;
  float sniperError = 0;
  bool isInitialClimbing = false;
  bool isInitialWalking = false;
  bool isloopingway = false;
  int isloopingwayfirstPath = 0;  // points of the approach walked once before the loop
  bool moveToCoverOnShot = false;
  bool changeCoverOnDestroy = false;
  bool leaveCarrierOnDie = false;
  bool CalculateZPath = false;         // walk on the grid
  float nodeRadius = 0.5f;             // grid cell size
  bool hasTargetMark = false;
  bool AllowTargetMark = true;
  bool outlineHint = false;
  float speedWalking = 0;
  float speedAlarm = 0;
  float Radio_Alerta_Front = 0;
  float Radio_Alerta_Back = 0;
  float Radio_Alerta_otherEnemies = 0;
  float Radio_Alerta_Shoot = 0;
  float speed_interpoints = 0;         // speed between covers
  std::vector<std::string> inital_Path;         // point names
  std::vector<std::string> Covers_Preferentes;  // cover names
  float Potencia_damageToPlayer = 0;   // damage per hit
  float Probabilidad_damageToPlayer = 0;
  float Damage_Objetive = 0;           // full health
  float laserDelay = 0;
  std::string vehicleName;
  int vehicleSeat = 0;
  std::vector<int> unwalkableLayers;   // obstacle layers of the grid
  int unwalkableMask = -1;             // 0 or more: the obstacle mask is built from the layers
  bool isZombie = false;
  int zombieIdleVariant = 0;
  float zombieIdleTime = 0;
  int zombieLocomotion = 0;
  float zombieAttack = 0;  // the action, by its value rounded up
  float zombieDecisionPoint = 0;
  bool zombieHasWeapon = false;
  PathOffset pathOffset;  // a zombie's place beside its walk
  std::vector<EnemyTourPath> tourpath_list;
  // Vehicle carrying the soldier: soldiers naming the same JeepPath share one vehicle.
  std::string JeepPath;
  std::string JeepPrefab;  // "JeepPrefab" when empty
  float JeepTime = 0;
  float JeepTimeLag = 0;
  float JeepTimeOffsetStart = 0;
  bool JeepisWayLoop = false;
  bool JeepissincronizedToPlayerPath = false;
  bool JeepissincronizedToPlayerPos = false;
  float JeepissincronizedToPlayerPos_offset = 0;
  bool JeepisSincronizedToPlayerPos_instanciadesdeatras = false;
  float JeepSincronizedToPlayerPosBoosterTime = 0;
  bool JeepDestroyOnDieOnlyPassengers = false;
  bool JeepExplodeOnDieEnemies = false;
  bool JeephasTargetMark = false;
  bool JeepStopOnDieDriver = false;
  std::string JeepPrevioConvoy;  // scene name of the vehicle ahead in a convoy
  friend bool operator==(const EnemyData&, const EnemyData&) = default;
};

// One civilian. Its scene object is named "civilian" + Id + "_" + wave + "_" + turn.
struct CivilData {
  int Id = 0;
  std::string prefab_name;
  int oleada_asignada = 0;
  int turno_en_oleada = 0;
  std::vector<std::string> inital_Path;  // the walk
  std::vector<std::string> CaminoFuga;   // the escape path
  float speedWalking = 0;
  bool fleeOnStart = false;
  float retardoStart = 0;
  bool startOnIntro = false;
  bool canFlee = true;
  bool zombieBait = false;
  bool isloopingway = false;
  bool canvasVisible = false;
  float Damage_Objetive = 0;  // full health
  bool immuneToPlayer = false;
  bool IsEnemy = false;       // counted as an enemy
  friend bool operator==(const CivilData&, const CivilData&) = default;
};

// An empty scene object "Spawnable_{wave}_{turn}" that spawners fill.
struct SpawnableData {
  int oleada_asignada = 0;
  int turno_en_oleada = 0;
  friend bool operator==(const SpawnableData&, const SpawnableData&) = default;
};
