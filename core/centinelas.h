#pragma once
// Centinelas: the global game state over the saved store. Balances (coins, gold, cups, scrap,
// energy, tickets, event tickets), their caps and refills, rank points and the rank tables,
// prices, options, build and A/B gates, campaign progress, screens, scene loading and saving,
// the mission constants and the palette.
//
// Every value kept in the saved store is read through SavedData on each call; writes change the
// in-memory store only, and reach the file at the next save (savegame, LoadScene,
// LoadSceneAsync, ReloadScene).
//
// Floors and caps: a balance never goes below 0; a setter stores the value its getter would
// read back (the caps are clamped to their floor..99 on writing, rank points to 0..90,000,000).
//
// Where the game state needs a service of a later part of the game (premium subscription,
// timed boosts, VIP points, the card collection file), it asks a hook of hooks(), whose
// defaults are neutral: no subscription, no boost, VIP points kept under "VIP_POINTS". Where it must tell one (a save about to happen, a screen change, an asynchronous scene
// load to show), it raises an event.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.h"
#include "engine/math/color.h"
#include "engine/platform/date_time.h"

namespace engine {
class SceneLoadOperation;
}
class DataCard;
class DataPerk;

class Centinelas {
 public:
  // The screens of the game; the enum names are the screen field of analytics events.
  enum class SCREENS {
    title = 0,
    intro = 1,
    menu = 2,
    tournamentsMenu = 3,
    market = 4,
    tournament = 5,
    leaderboard = 6,
    rankedRewards = 7,
    showEnemies = 8,
    events = 9,
    perks = 10,
    teamCards = 11,
    skills = 12,
    characters = 13,
    weapons = 14,
    options = 15,
    battleMap = 16,
    blackMarket = 17,
    store = 18,
    vip = 19,
    battleCampaign = 20,
    battleTournament = 21,
    battleEvent = 22,
    background = 23,
    reward = 24,
    customizeTeam = 25,
  };
  // "title" ... "customizeTeam"; the number itself for a value outside the list.
  static std::string ScreenName(SCREENS screen);
  // The name of the screen on show, as the reports give it.
  static std::string CurrentScreenName();

  // The interface palette.
  enum class enumcolores {
    naranja = 0,
    verde = 1,
    verde_oscuro = 2,
    negro = 3,
    blanco = 4,
    gris = 5,
    gris_claro = 6,
    azul = 7,
    azul_claro = 8,
    azul_claro_texto = 9,
    azul_oscuro = 10,
    azul_oscuro_casinegro = 11,
    morado = 12,
    morado_intenso = 13,
    morado_claro = 14,
    dorado = 15,
    rojo = 16,
    rojo_oscuro = 17,
    amarillo = 18,
    verde_radiactivo = 19,
    verde_claro = 20,
    amarillo_oscuro = 21,
    gris_azulado = 22,
  };
  // The colour of a palette value, opaque or with `alpha` (clamped to 0..255); white for a
  // value outside the palette.
  static engine::Color32 _color(enumcolores targetcolor);
  static engine::Color32 _color(enumcolores targetcolor, int alpha);
  static engine::Color32 _color(int targetcolor, int alpha = 255);
  // The same as a floating-point colour, as texts, images and messages take it.
  static engine::Color palette(enumcolores targetcolor, int alpha = 255) {
    return _color(targetcolor, alpha).ToColor();
  }

  // ---------------------------------------------------------------------------------------
  // Mission constants and in-memory state (restored by Reset()).

  // The id of the mission the next mission scene builds; "" when none.
  static inline std::string mission_load;
  // The normal time scale of a mission (UpdateScreenResolution sets it from the graphics level).
  static inline float TIMESCALE_GLOBAL = 1.0f;
  // While true the mission controller strips the HUD every frame.
  static inline bool HIDE_INTERFACE_GAMEPLAY = false;
  // God mode for the next mission (developer start).
  static inline bool MODE_DIOS = false;
  // The blood-effects option: blood decals are placed only while it is true.
  static inline bool show_bloodfx = true;
  // The 3D-audio option: special enemies give their sources a spatial blend of 0.9 while set.
  static inline bool is3DAudio = false;
  // Smoothness of the player's cover-move paths.
  static inline float curver_smooth_factor = 10.0f;
  // Multiplies the camera's pitch and yaw where the pivot's angles are written.
  static inline int ejes = 1;
  // Base factor of the player camera's drag.
  static inline float factor_desptouchsinzoom = 7.0f;
  // How many enemy grenades may fly at the same time.
  static inline int granadas_enemigos_alavez_permitidos = 1;
  // The perks the running mission's character may use, in slot order (definitions owned by the
  // card collection).
  static inline std::vector<const DataPerk*> CurrentPerks;
  static inline engine::DateTime StartMissionTS;
  static inline int EventMissionsCompleted = 0;
  // A reward unlocked a character or weapon (menu badge until the equipment screen opens).
  static inline bool hasNewCharacterOrWeapon = false;
  static inline int CurrentTournamentID = -1;
  static inline std::string CurrentTournamentName;
  static inline engine::DateTime CurrentTournamentDate;
  static inline bool DirectLink_enterOnTourmament = false;
  // Real seconds since start-up of the last press of the main menu's offers button.
  static inline float lasttimePressShowOfferMainMenu = 0.0f;
  // Loading-screen memory across scenes.
  static inline bool isshowtips = false;
  static inline int lasttip = -1;
  static inline int lasttip_textid = 0;
  // Analytics switches.
  static inline bool DEVMETRICS = false;
  static inline bool METRICAS_SAVELOCALTXT = false;
  // The running build's control version; the default of the install build "idbuild".
  static inline int CONTROL_VERSION = 169;

  // Tuning constants.
  static constexpr int CrownsPerChest = 10;
  static constexpr int rank_to_unlocked_menu_tournament = 5;
  static constexpr int num_gold_RankUp = 5;
  static constexpr int num_energy_RankUp = 5;
  static constexpr int coste_refresh_card_market = 10;
  static constexpr int coste_refresh_market_tournament = 10;
  static constexpr int SECONDS_COMPLETE_UPDATE_BY_VIDEO = 180;
  static constexpr int num_max_active_perk_slots = 9;
  static constexpr float TASA_CONVERSION_GOLD_TO_CASH = 0.002f;
  static constexpr int seconds_newtickets = 3600;
  static constexpr int seconds_neweventtickets = 3600;
  static constexpr int seconds_newreload = 28800;  // the replay refill period
  static constexpr int kMaxRankPoints = 90'000'000;
  static constexpr int kMaxCap = 99;

  // Touch sensitivity of the camera drag: the saved float "sensitivity" (default 1) read on
  // first use, limited to 0.1..2. The setter keeps the limited value and saves it.
  static float factor_sensibilidad_touch();
  static void setfactor_sensibilidad_touch(float value);

  // Multipliers held in memory only (1 in every new process).
  static float XPMultiplier();
  static void setXPMultiplier(float value);
  static float DRMultiplier();
  static void setDRMultiplier(float value);

  // ---------------------------------------------------------------------------------------
  // Balances. Each getter reads the saved int, keeps it as the last known balance and answers
  // it. Adding or taking a negative amount is refused (nothing changes); taking more than the
  // balance leaves 0. Each change raises the balance's event once with (before, after).

  static int gold();
  static int monedas();
  static int cups();
  static int scrap();
  static void addgold(int n);
  static void quitagold(int n);
  static void addcoins(int n);
  static void quitacoins(int n);
  static void addcups(int n);
  static void quitacups(int n);
  static void addscraps(int n);
  static void quitascraps(int n);

  // Energy: saved "player_energy" (default player_MAXenergy), never below 0. While the
  // infinite-energy boost is active it reads 10 and writes are ignored.
  static int player_energy();
  static void setplayer_energy(int value);
  // Tickets and event tickets: saved under their own names (default the current cap), never
  // below 0, no upper bound on writing.
  static int player_tickets();
  static void setplayer_tickets(int value);
  static int player_eventtickets();
  static void setplayer_eventtickets(int value);

  // (before, after) of one change.
  static engine::Event<int, int>& OnGoldChange();
  static engine::Event<int, int>& OnCoinsChange();
  static engine::Event<int, int>& OnCupsChange();
  static engine::Event<int, int>& OnScrapChange();
  static engine::Event<int, int>& OnEnergyChange();
  static engine::Event<int, int>& OnTicketsChange();
  static engine::Event<int, int>& OnEventTicketsChange();

  // VIP points through the VIP hooks; addVIPPoints(n) hands player_VIPPoints + n to them.
  static int player_VIPPoints();
  static int player_VIPLevel();
  static void addVIPPoints(int points);

  // ---------------------------------------------------------------------------------------
  // Caps: a lasting base value and the current value in force, both saved, read clamped to
  // 0..99 and written clamped to floor..99 (energy 10, tickets 5, event tickets 5, replays 3,
  // extra gold 0).

  static int player_MAXenergy();  // "player_MAXenergy", default 10
  // Raises the current cap to at least `value` first, then stores the base.
  static void setplayer_MAXenergy(int value);
  static int player_CurrentMAXenergy();  // "player_CurrentMAXenergy", default player_MAXenergy
  static void setplayer_CurrentMAXenergy(int value);
  static int player_MAXtickets();  // "player_MAXtickets", default 5
  static void setplayer_MAXtickets(int value);
  static int player_CurrentMAXtickets();  // default player_MAXtickets
  static void setplayer_CurrentMAXtickets(int value);
  static int player_MAXeventtickets();  // "player_MAXeventtickets", default 5
  static void setplayer_MAXeventtickets(int value);
  static int player_CurrentMAXeventtickets();  // default player_MAXeventtickets
  static void setplayer_CurrentMAXeventtickets(int value);
  static int player_MAXreplays();  // "player_MAXreplays", default 3
  // Sets the current replay cap to `value` first, then stores the base.
  static void setplayer_MAXreplays(int value);
  static int player_CurrentMaxReplays();  // default player_MAXreplays
  static void setplayer_CurrentMaxReplays(int value);
  static int player_MAXExtraGold();  // "player_MAXExtraGold", default 0
  // Sets the current extra gold to `value` first, then stores the base.
  static void setplayer_MAXExtraGold(int value);
  static int player_CurrentExtraGold();  // default player_MAXExtraGold
  static void setplayer_CurrentExtraGold(int value);

  // Raised once when a stored cap changes (base or current).
  static engine::Event<>& MaxEnergy_OnChange();
  static engine::Event<>& MaxTickets_OnChange();
  static engine::Event<>& MaxEventTickets_OnChange();
  static engine::Event<>& MaxReplays_OnChange();

  // ---------------------------------------------------------------------------------------
  // Refills over time. A stamp is whole seconds since 1970 on the local clock (64-bit).

  // 300 s while the premium subscription is active, else 1200 s plus the saved int "exfes".
  static int seconds_newenergy();
  // While the balance is below the current cap: n = whole periods since the stamp; when n >= 1
  // the stamp moves on by n periods (keeping the remainder) and the balance becomes
  // min(balance + n, cap). At or above the cap the stamp becomes now. A stamp in the future
  // gives nothing until the clock passes it; a period of 0 gives nothing. Answers the units
  // added.
  static int RefillEnergy();
  static int RefillTickets();
  static int RefillEventTickets();
  // Seconds until the next unit (0 when the balance is at its cap or a unit is due).
  static int64_t SecondsToNextEnergy();

  // ---------------------------------------------------------------------------------------
  // Rank.

  // Saved "rankpoints" clamped to 0..90,000,000; a caller that passes its own default keeps it.
  static int player_RankPoints();
  static int player_RankPoints(int defaultValue);
  static void setplayer_RankPoints(int value);
  // The ascending rank thresholds in use: the new table while the saved bool "newrank" is set,
  // else the classic one.
  static const std::vector<int>& getRank();
  static const std::vector<int>& ClassicRankTable();
  static const std::vector<int>& NewRankTable();
  // The fractional rank: the first index i below the last with t[i] <= puntos < t[i+1], plus
  // (puntos - t[i]) / (t[i+1] - t[i]); at or past the last threshold the top rank (count - 1)
  // exactly; i is 1 for points below the first. Two equal neighbouring thresholds add nothing.
  static float CalculateRangoByPoints(int puntos);
  // The rank is the top one (count - 1 or more): its bar shows full and there is no next
  // threshold.
  static bool IsTopRank(float rango);

  // ---------------------------------------------------------------------------------------
  // Campaign progress and combat levels.

  static int TotalStars();  // "totalstars"
  static void setTotalStars(int value);
  static int CampaignClearedMissions();  // "campaignmissionscleared"
  static void setCampaignClearedMissions(int value);
  // Whether "<missionId>_nplayed_OK" is stored.
  static bool IsMissionCleared(std::string_view missionId);
  // The first campaign mission was played ("mission_trendesierto_1_nplayed" above 0).
  static bool FTUE_Mission_Cleared();
  static int aditionalCombatLevelRequired();  // "aclr", at least 0
  static void setaditionalCombatLevelRequired(int value);
  static int aditionalCombatLevelRequiredPartTwo();  // "aclrpt", at least 0
  static void setaditionalCombatLevelRequiredPartTwo(int value);
  // Up to 510 unchanged; 511 to 529 plus "aclr"; 530 and more plus "aclr" and "aclrpt".
  static int finalCombatLevelRequired(int recommendedvalue);
  // The enemy level of the health an enemy must lose: up to 40 gives 1, ... up to 1500 gives
  // 18, anything higher 20.
  static int levelenemy(float damage_objetive);

  // ---------------------------------------------------------------------------------------
  // Prices (saved keys with built-in defaults that remote tuning overrides).

  static int coste_5_cofre_classic_money();  // 27000 with premium, else 30000
  static int coste_5_cofre_epic_gold();      // 90 with premium, else "cceg" (100)
  static int coste_5_cofre_rare_gold();      // 65 with premium, else "ccrg" (75)
  static int DEFAULT_OPEN_CARD_BYGOLD();     // "docbg" (1)
  static int DEFAULT_REFILL_ENERGY_BYGOLD();  // "drebg" (30)
  static void setDEFAULT_REFILL_ENERGY_BYGOLD(int value);
  static int NUM_CARDS_TOUPGRADE_ATTIME();  // "nctua" (11)
  // Copies a crate card gives: an index drawn from a fixed weight list by crate type, card
  // category (0 skill, 3 timed perk, others) and rarity (9910 energy), plus a base.
  static int randomDistNumCards(int tipoCofre, int categoria, int rareza, bool iscofrefree);
  // The same for a card definition; 1 for no card.
  static int randomDistNumCards(int tipoCofre, const DataCard* newcard, bool iscofrefree);
  // The running sums of the weights, a uniform draw in [0, total] and the first index whose
  // sum reaches it; 0 for an empty list.
  static int PickWeightedIndex(const std::vector<float>& weights);
  // null for null; EUR "€"; USD, ARS, AUD, BND, CAD, CLP, COP, NZD "$"; GBP "£"; JPY "¥";
  // any other code unchanged.
  static std::optional<std::string> convertCurrencyToSymbol(std::optional<std::string_view> code);

  // ---------------------------------------------------------------------------------------
  // Options.

  static bool MusicOn();  // "music", default true
  static void setMusicOn(bool on);
  static bool SoundFxOn();  // "soundfx", default true
  static void setSoundFxOn(bool on);
  // The device reports touch pressure.
  static bool ForceTouchAvailable();
  // With touch pressure: saved "force3dtouch" (default true); without: always false.
  static bool ForceTouchActivated();
  static void setForceTouchActivated(bool on);
  // Always false in this edition; the setter stores nothing.
  static bool HapticFeedback();
  static void setHapticFeedback(bool on);
  static bool InvertControls();  // "invertbuttons", default false
  static void setInvertControls(bool on);
  static bool InvertYAxis();  // "invertyaxis", default false
  static void setInvertYAxis(bool on);
  // The graphics level: 0 high, 1 medium, 2 low ("LevelGraphics").
  static int LevelGraphics(int defaultValue = 0);
  static void setLevelGraphics(int level);
  // The chosen frame rate ("Levelfps", default 30).
  static int LevelFPS();
  static void setLevelFPS(int fps);
  // Stores the first screen size ("screen_width", "screen_height") once and sets
  // TIMESCALE_GLOBAL from "LevelGraphics": 0.9 for 1, 0.8 for 2, else 1.
  static void UpdateScreenResolution();

  // ---------------------------------------------------------------------------------------
  // Build and A/B gates, player flags.

  static int InstallBuild();  // "idbuild", default CONTROL_VERSION
  static int ABTestGroup();   // "abtest", default 0
  static std::string CountryCode();  // "countrycode", default ""
  static bool isUserWithChapterRewards();          // build above 69
  static bool isUser_build90orgreater();           // build above 89
  static bool isUserWithABTest_build89();          // build 89 and group 2
  static bool isUserWithABTest_GroupB();           // group 2
  static bool isUserWithABTest_FeaturedHero();     // group 2, build above 113, US or ES
  static bool isUserWithABTest_TripeSpeedCrates();  // build 120, group 2, US, ES or GB
  static bool isUserWithbuild156_Subscriptions();  // build above 155
  static bool isUserWithFreeVideosToReduceTimeCrates();  // build above 124
  static bool isUserWithOldPerkSystem();           // build below 84
  static bool isCountryAllowedforMetrion();        // "countrycode" (default "XX") US or ES
  static bool tw_beacon();                         // "tw_beacon", default true
  static int Benchmark();                          // "benchmarkScore", default -1
  static void setBenchmark(int value);
  static int64_t TimeTravels();                    // "TIME_TRAVELS", default 0
  static void setTimeTravels(int64_t value);
  // Rewarded videos on offer: true at start, then the last value set ("v_v").
  static bool ShowVideos();
  static void setShowVideos(bool on);
  static bool LowTierCountry();  // "l_t_c"
  static void setLowTierCountry(bool on);
  static bool STARTERPACK_PURCHASED();  // "STARTER_PACK_purchased"
  static void setSTARTERPACK_PURCHASED(bool on);
  static bool STARTERPACK_VIP_PURCHASED();  // "STARTER_PACK_VIP_purchased"
  static bool IsPremiumSubscriptionActive();

  // ---------------------------------------------------------------------------------------
  // Time.

  // The local clock now, whole seconds since 1970-01-01.
  static int64_t datetime_now();
  // 1970-01-01 plus `seconds`, as a local date.
  static engine::DateTime from_seconds(int64_t seconds);
  // Whole seconds from 1970-01-01 to `date` (no time-zone change).
  static int64_t convert_seconds(engine::DateTime date);

  // ---------------------------------------------------------------------------------------
  // Navigation, scenes and saving.

  static SCREENS CurrentScreen();  // intro at start
  static SCREENS PreviousScreen();
  // Records the previous and the current screen; when they differ raises OnScreenChange.
  static void Navigate(SCREENS screenTo);
  // (previous, current): analytics reports the change with both enum names.
  static engine::Event<SCREENS, SCREENS>& OnScreenChange();

  // The mission scene names, one per chapter in chapter order.
  static inline const std::vector<std::string> SCENES = {"chapter1", "chapter2", "chapter3",
                                                         "chapter4", "chapter5"};
  // The 1-based position of `scene` in SCENES, 0 when it is not listed.
  static int ChapterOfScene(std::string_view scene);

  // Raises OnBeforeSave, then writes the saved store and the card collection (each with its
  // remote copy when asked; the card file through hooks().saveCards).
  static void savegame(bool saveToCloud);
  // Raised first thing in savegame (session stamp, active perk cards) with saveToCloud.
  static engine::Event<bool>& OnBeforeSave();
  // Logs "Loading scene: <name>", saves, then loads the scene at the end of the frame.
  static void LoadScene(std::string_view scene, bool saveToCloud);
  // Logs, saves, then starts an asynchronous single-mode load, kept in LoadSceneOperationData
  // and handed to OnLoadSceneAsync for the loading screen.
  static void LoadSceneAsync(std::string_view scene, bool saveToCloud);
  // Saves (no cloud copy) and reloads the active scene by name.
  static void ReloadScene();
  static const std::shared_ptr<engine::SceneLoadOperation>& LoadSceneOperationData();
  static engine::Event<std::shared_ptr<engine::SceneLoadOperation>>& OnLoadSceneAsync();

  // New-game values written into the store.
  static void resetgamevalues();

  // ---------------------------------------------------------------------------------------
  // Hooks for services that later parts of the game provide. Reset() restores the defaults.
  struct Hooks {
    std::function<bool()> isPremiumSubscriptionActive;  // default false
    std::function<bool(int boostType)> isBoostActive;   // default false
    std::function<int()> getVIPPoints;                  // default saved "VIP_POINTS"
    std::function<void(int points)> updateVIPPoints;    // default saves max(0, points)
    std::function<int()> getVIPLevel;                   // default saved "VIP_LEVEL", 0..5
    // Default: the card collection file, with its remote copy when asked.
    std::function<void(bool saveToCloud)> saveCards;
  };
  static Hooks& hooks();
  // The boost type of infinite energy.
  static constexpr int kBoostInfiniteEnergy = 6;

  static void Reset();
};
