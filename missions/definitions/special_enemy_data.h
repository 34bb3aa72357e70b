#pragma once
// Records of a mission document for the special enemies: mechs, mutants, drones, spider robots
// and custom enemies. Point names resolve through the level cache or as "CoberturasEnemies/" +
// name.

#include <string>
#include <vector>

struct MechData {
  int Id = 0;
  std::string prefab_name;  // template under "CentinelasPrefabs/mechs/"
  int oleada_asignada = 0;
  int turno_en_oleada = 0;
  int grupoCobertura = 0;
  bool isBoss = false;
  bool hasTargetMark = false;
  bool IsInitialActivo = false;
  bool IsLoopingWay = false;
  float Radio_Alerta_Front = 0;
  float Radio_Alerta_Back = 0;
  float Radio_Alerta_otherEnemies = 0;
  float Potencia_damageToPlayer = 0;
  float Probabilidad_damageToPlayer = 0;
  float Damage_Objetive = 0;
  float damage_canonLeft = 0;
  float damage_canonRight = 0;
  float damage_canonCentral = 0;
  float damage_cabina = 0;
  float damage_sensor = 0;
  bool isInitialLeftDamaged = false;
  bool isInitialRightDamaged = false;
  bool isInitialCentralDamaged = false;
  bool isInitialCabinaDamaged = false;
  bool isInitialSensorDamaged = false;
  float retardoStart = 0;
  float multiplier_Shake = 0;
  float Rango = 0;
  std::vector<std::string> inital_Path;
  std::vector<std::string> second_Path;
  std::vector<std::string> third_Path;
  friend bool operator==(const MechData&, const MechData&) = default;
};

struct MutantData {
  int Id = 0;
  std::string prefab_name;  // template under "CentinelasPrefabs/Mutants/"
  int oleada_asignada = 0;
  int turno_en_oleada = 0;
  int grupoCobertura = 0;
  bool isBoss = false;
  bool IsInitialActivo = false;
  bool IsLoopingWay = false;
  int isloopingwayfirstPath = 0;  // points of the approach walked once before the loop
  float retardoStart = 0;
  float Radio_Alerta_Front = 0;
  float Radio_Alerta_Back = 0;
  float Radio_Alerta_otherEnemies = 0;
  float Potencia_damageToPlayer = 0;
  float Probabilidad_damageToPlayer = 0;
  float Damage_Objetive = 0;
  float Rango = 0;
  std::vector<std::string> inital_Path;
  std::vector<std::string> RandomDetectedPaths;
  friend bool operator==(const MutantData&, const MutantData&) = default;
};

struct DroneData {
  int Id = 0;
  std::string prefab_name;  // template under "CentinelasPrefabs/drones/"
  int oleada_asignada = 0;
  int turno_en_oleada = 0;
  int GrupoCobertura = 0;
  bool isBoss = false;
  bool IsInitialActivo = false;
  bool isloopingway = false;
  int isloopingwayfirstPath = 0;  // points of the approach walked once before the loop
  float retardoStart = 0;
  bool hasTargetMark = false;
  float Radio_Alerta_Front = 0;
  float Radio_Alerta_Back = 0;
  float Radio_Alerta_otherEnemies = 0;
  float Potencia_damageToPlayer = 0;
  float probabilidad_damageToPlayer = 0;
  float Damage_Objetive = 0;
  float Speed = 0;
  std::vector<std::string> inital_Path;
  std::vector<std::string> RandomDetectedPaths;
  friend bool operator==(const DroneData&, const DroneData&) = default;
};

// One destructible part of a spider: a child object of the spider by name.
struct SpiderPartData {
  std::string Name;
  float Health = 0;
  friend bool operator==(const SpiderPartData&, const SpiderPartData&) = default;
};

struct SpiderData {
  int Id = 0;
  std::string prefab_name;  // template under "CentinelasPrefabs/Spiders/"
  int oleada_asignada = 0;
  int turno_en_oleada = 0;
  int grupoCobertura = 0;
  bool IsBoss = false;
  bool HasTargetMark = false;
  float Speed = 0;  // path units per second
  bool IsInitialActivo = false;
  float IdleTime = 0;  // below 0: stays idle
  std::string Spawn;   // spawn point object
  std::string InitalPath;  // line-path objects under "CoberturasEnemies/", may be empty
  std::string PatrolPath;
  int Loops = 0;  // ends of an open patrol route to reach
  float Radio_Alerta_Front = 0;
  float Radio_Alerta_Back = 0;
  float Radio_Alerta_otherEnemies = 0;
  float Potencia_damageToPlayer = 0;
  float Probabilidad_damageToPlayer = 0;
  float Damage_Objetive = 0;
  std::vector<SpiderPartData> Parts;
  float RailgunDamage = 0;
  float RailgunTime = 0;
  int InitialState = 0;  // a state of the spider's movement machine
  bool PausedOnIntro = false;
  friend bool operator==(const SpiderData&, const SpiderData&) = default;
};

struct CustomEnemyData {
  int Id = 0;
  std::string Prefab;  // template under "CentinelasPrefabs/Enemies/"
  float Damage = 0;
  float InitialHealth = 0;
  float DamageProbability = 0;
  int Wave = 0;
  int Turn = 0;
  bool isBoss = false;
  bool showOnStart = false;
  bool hasTargetMark = false;
  bool AllowTargetMark = true;
  float Delay = 0;
  bool ActivateOnlyOnSceneDetected = false;
  std::vector<std::string> InitialPath;
  float Speed = 2;
  float speed_interpoints = 0;
  float speed_onalarm = 0;
  float frequencyShootMin = 0;
  float frequencyShootMax = 0;
  float ShootingDurationMin = 0;
  float ShootingDurationMax = 0;
  float AlarmTime = 0;
  friend bool operator==(const CustomEnemyData&, const CustomEnemyData&) = default;
};
