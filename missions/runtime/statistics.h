#pragma once
// The player's lifetime totals over the saved store, under short "stats_" keys. Getters read
// the key with its default; setters change the store in memory only (the file is written when
// the game saves). The end of every campaign mission adds to them.

class Statistics {
 public:
  static int Indice_Gamer();  // "stats_IG", 100 for a fresh profile
  static void setIndice_Gamer(int value);
  static int First_Missions_Win();  // "stats_FMW"
  static void setFirst_Missions_Win(int value);
  static int First_Missions_Loses();  // "stats_FML"
  static void setFirst_Missions_Loses(int value);
  static int Missions_Win();  // "stats_MW"
  static void setMissions_Win(int value);
  static int Missions_Loses();  // "stats_ML"
  static void setMissions_Loses(int value);
  static int Num_Missions_Played();  // "stats_NMP"
  static void setNum_Missions_Played(int value);
  static int Disparos_Total();  // "stats_DT"
  static void setDisparos_Total(int value);
  static int Disparos_Certeros();  // "stats_DC"
  static void setDisparos_Certeros(int value);
  static int Disparos_Fallidos();  // "stats_DF"
  static void setDisparos_Fallidos(int value);
  static int Enemies_Died();  // "stats_ED"
  static void setEnemies_Died(int value);
  static int Enemies_Headshots();  // "stats_EH"
  static void setEnemies_Headshots(int value);
  static int Enemies_DoubleKill();  // "stats_DK"
  static void setEnemies_DoubleKill(int value);
  static int Enemies_TripleKill();  // "stats_TK"
  static void setEnemies_TripleKill(int value);
  static int Enemies_Drones();  // "stats_EDR"
  static void setEnemies_Drones(int value);
  static int Enemies_Spiders();  // "stats_ESP"
  static void setEnemies_Spiders(int value);
  static int Enemies_Mechs();  // "stats_EME"
  static void setEnemies_Mechs(int value);
  static int Enemies_Turrets();  // "stats_ETU"
  static void setEnemies_Turrets(int value);
  static int Enemies_Bosses();  // "stats_EBO"
  static void setEnemies_Bosses(int value);
  static int Playing_Time_Seconds();  // "stats_PTS"
  static void setPlaying_Time_Seconds(int value);

  // Accurate shots over all shots; 0 before the first shot.
  static float Precission();
  // "stats_AHA_total" / "stats_AHA_counter" and "stats_AS_total" / "stats_AS_counter"; 0 while
  // the counter is below 1.
  static float Average_Health_Assault();
  static float Average_Stars();

  static void Add_Health_Assault(int numberhealth);
  static void AddStars(int numberstars);
};
