#pragma once
// The scoreboard of the mission being played: static counters and flags that the player, the
// enemies, hazards, the mission controller and the menus write and read. The mission build
// resets the per-mission counters once (resetValues); the flags it keeps are set by their
// owners before each mission. MissionStats is a plain snapshot of the counters.

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TournamentOpponentDifficultyLevel;

// One destroyed object of the level: its kind and its points.
struct ObjetoData {
  enum class TipoObjeto : int {
    indeterminado = 0,
    andamio = 1,
    caja_madera = 2,
    jarron = 3,
    coche = 4,
    basura = 5,
    mesa = 6,
    botella = 7,
    lata = 8,
    cartel = 9,
    saco_arena = 10,
    neumatico = 11,
    hormigon = 12,
    torreta = 13,
    jeep = 14,
  };
  TipoObjeto _tipoObjeto = TipoObjeto::indeterminado;
  float puntaje = 0;
  friend bool operator==(const ObjetoData&, const ObjetoData&) = default;
};

class MissionStats {
 public:
  float vidaRestante = 0;
  float tiempojuego = 0;
  float initialtiempojuego = 0;
  bool objetive_isCounterTimeActivo = false;
  float tiempoObjetivo = 0;
  int puntosEnemigosEliminados = 0;
  int puntosObjetosDestrozados = 0;
  int bossesDied = 0;
  int enemiesDied = 0;
  int civilesDied = 0;
  int mechDied = 0;
  std::vector<ObjetoData> objetosDestrozados;
  int headshots = 0;
  int num_dosmuertosUnaBala = 0;
  int num_tresmuertosUnaBala = 0;
  int num_maxmuertosUnaBala = 0;
  int num_jeepDestrozadosTotal = 0;
  int num_jeepDestrozadosEnMovimiento = 0;
  int num_torretas_destrozadas = 0;
  int disparos_Certeros = 0;
  int disparos_Fallidos = 0;
  int num_disparos = 0;
  int num_granadas_enemigas_acertadas = 0;
  int num_muertos_por_cargador = 0;
  int num_clips_consumed = 0;
  int num_muertos_duranteFrontAssault = 0;
  int num_maxmuertosExplosion = 0;
  int num_totalmuertosExplosion = 0;
};

class MissionTempData {
 public:
  // Kept by resetValues.
  static inline bool RecordGame = false;
  static inline bool isModeHard = false;
  static inline float factorHard = 1.0f;
  static inline int difficulty = 0;
  static inline int EpisodioId = 0;
  static inline int PreviousObjetivesCompleted = 0;
  static inline int PreviousObjetivesCompleted_Hard = 0;
  static inline bool Perk1Ready = false;
  static inline bool Perk2Ready = false;
  static inline bool Perk3Ready = false;
  static inline float EnemiesDelayAlarm = 0;
  static inline float PlayerHealth = 0;
  static inline int Attempts = 0;
  static inline bool Played = false;
  static inline bool Beaten = false;
  static inline int TotalWavesInCurrentMission = 0;
  static inline int CurrentWaveInMission = 0;  // the mission-data reset sets it to 1
  static inline int PlayerHealthBeforeWave = 0;
  static inline float CoverHealthBeforeWave = 0;
  // The difficulty parameters of the chapter or of a tournament opponent.
  static inline std::shared_ptr<TournamentOpponentDifficultyLevel> Difficulty;
  // Difficulty = the difficulty asset at `resource` (none when it is empty or does not load),
  // for the menus that set a chapter's without knowing the asset's type.
  static void SetDifficulty(std::string_view resource);

  // Reset for every mission.
  static inline std::string MissionNameId;  // empty after a reset (none at start-up)
  static inline int ObjetivesCompleted = 0;
  static inline std::array<bool, 3> ObjetiveCompleted{};
  static inline float vidaRestante = 0;  // 500 after a reset
  static inline float tiempojuego = 0;
  static inline float initialtiempojuego = 0;
  static inline bool objetive_isCounterTimeActivo = false;
  static inline float tiempoObjetivo = 0;
  static inline std::string idPerksUsed;
  static inline float batteryLevelPerkUsed = 0;
  static inline int puntosEnemigosEliminados = 0;
  static inline int puntosObjetosDestrozados = 0;
  static inline int enemiesDied = 0;
  static inline int bossesDied = 0;
  static inline int civilesDied = 0;
  static inline int mechDied = 0;
  // Null until the first reset, then a list of its own.
  static inline std::shared_ptr<std::vector<ObjetoData>> objetosDestrozados;
  static inline int headshots = 0;
  static inline int num_dosmuertosUnaBala = 0;
  static inline int num_tresmuertosUnaBala = 0;
  static inline int num_maxmuertosUnaBala = 0;
  static inline int num_jeepDestrozadosTotal = 0;
  static inline int num_jeepDestrozadosEnMovimiento = 0;
  static inline int num_torretas_destrozadas = 0;
  static inline int num_maxmuertosExplosion = 0;
  static inline int num_totalmuertosExplosion = 0;
  static inline int disparos_Certeros = 0;
  static inline int disparos_Fallidos = 0;
  static inline int num_disparos = 0;
  static inline int num_granadas_enemigas_acertadas = 0;
  static inline int num_muertos_por_cargador = 0;
  static inline int num_clips_consumed = 0;
  static inline float EnemiesGrenadesSlowTimeMultiplier = 1.0f;
  static inline int num_muertos_duranteFrontAssault = 0;
  static inline bool ChangedCover = false;
  static inline bool ChangeCoverAvailable = false;
  static inline float CoverHealth = 100;
  static inline bool GrandeHit = false;

  // Logs "RESET Missions TEMP VALUES" and gives every per-mission static its reset value.
  static void resetValues();

  static void AddEnemyKilled();
  static void AddCivilianKilled();
  static void AddDoubleKill();
  static void AddTripleKill();  // three kills, one double and one triple
  static void AddHittingShoot();
  static void AddFailingShoot();
  static void MaxKillsOnShoot(int kills);
  static void AddHeadshot();

  // A snapshot of the counters; the destroyed objects are copied.
  static MissionStats CopyData();
  // Takes nothing back from a snapshot.
  static void AddStats(const MissionStats& data);

  // Every static back to its start-up value (engine reset).
  static void Reset();

 private:
  // The per-mission counters both resets share, without the life and the destroyed objects
  // (their values differ) and without the log line.
  static void clearMissionCounters();
};
