// Centinelas: state, palette, options, gates, prices, time and the hooks.
#include "core/centinelas.h"

#include <algorithm>
#include <array>

#include "core/cards/data_card.h"
#include "core/cards/load_cartas.h"
#include "core/centinelas_state.h"
#include "core/convert_time.h"
#include "core/saved_data.h"
#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/math/random.h"
#include "engine/platform/screen.h"

namespace centinelas_detail {

// Serves the game's shared settings, feature gates, prices, card-count draws and time conversions
// as small static functions. Options and flags are mostly read from SavedData on each call under a
// string key with a default, so a change in the store shows at once. Touch sensitivity, ShowVideos
// and LowTierCountry are instead cached in the single State returned here: the first read fills
// them and their setters write both cache and store. Premium status comes through a replaceable
// hook and also steers the prices. Reset, registered with the engine runtime, puts State and the
// static members back to their starting values but leaves SavedData alone.
State& S() {
  static State s{.hooks = DefaultHooks()};
  return s;
}

// These defaults make the hooks usable before anyone installs others: no premium, no boosts, and
// VIP values kept in SavedData. Points are held at 0 or more on both read and write, and the level
// is read within 0 to 5, so a stored 9 is answered as 5.
Centinelas::Hooks DefaultHooks() {
  Centinelas::Hooks h;
  h.isPremiumSubscriptionActive = [] { return false; };
  h.isBoostActive = [](int) { return false; };
  h.getVIPPoints = [] { return std::max(0, SavedData::LoadInt("VIP_POINTS", 0)); };
  h.updateVIPPoints = [](int points) { SavedData::SaveInt("VIP_POINTS", std::max(0, points)); };
  h.getVIPLevel = [] { return std::clamp(SavedData::LoadInt("VIP_LEVEL", 0), 0, 5); };
  h.saveCards = [](bool saveToCloud) {
    if (saveToCloud)
      LoadCartas::Save_TusCartas();
    else
      LoadCartas::Save_TusCartas_local();
  };
  return h;
}

}  // namespace centinelas_detail

using centinelas_detail::S;

namespace {

// The constant exists for its initializer, which registers Reset once during static
// initialization. AddResetHook therefore has to work before main starts.
const bool kResetHook = [] {
  engine::Runtime::AddResetHook([] { Centinelas::Reset(); });
  return true;
}();

// The position is the colour's number: _color casts the enum value to an index, so inserting or
// moving a row changes every colour after it. Index 3 is black and index 4 white. Alpha is left
// out because _color sets it on its copy.
constexpr std::array<engine::Color32, 23> kPalette = {{
    {250, 106, 20},   // naranja
    {67, 165, 96},    // verde
    {62, 114, 78},    // verde_oscuro
    {0, 0, 0},        // negro
    {255, 255, 255},  // blanco
    {120, 120, 120},  // gris
    {160, 160, 160},  // gris_claro
    {129, 168, 251},  // azul
    {148, 202, 255},  // azul_claro
    {196, 223, 249},  // azul_claro_texto
    {58, 79, 122},    // azul_oscuro
    {30, 40, 51},     // azul_oscuro_casinegro
    {113, 91, 191},   // morado
    {157, 20, 250},   // morado_intenso
    {141, 109, 255},  // morado_claro
    {250, 180, 20},   // dorado
    {244, 68, 68},    // rojo
    {96, 15, 15},     // rojo_oscuro
    {250, 173, 20},   // amarillo
    {191, 237, 46},   // verde_radiactivo
    {64, 244, 120},   // verde_claro
    {152, 105, 12},   // amarillo_oscuro
    {94, 103, 124},   // gris_azulado
}};

// Indexed by the numeric value of SCREENS, so the order must follow that enum. The size is written
// out, so removing a name without lowering 26 still compiles and leaves a null pointer at the end,
// which ScreenName must not turn into a string.
constexpr std::array<const char*, 26> kScreenNames = {
    "title",      "intro",       "menu",           "tournamentsMenu",  "market",
    "tournament", "leaderboard", "rankedRewards",  "showEnemies",      "events",
    "perks",      "teamCards",   "skills",         "characters",       "weapons",
    "options",    "battleMap",   "blackMarket",    "store",            "vip",
    "battleCampaign", "battleTournament", "battleEvent", "background", "reward",
    "customizeTeam"};

// The match is exact and case-sensitive. With no saved country the code is "XX", which none of the
// lists here contain, so country gates stay closed until one is stored.
bool CountryIn(std::initializer_list<std::string_view> codes) {
  const std::string country = SavedData::LoadString("countrycode", "XX");
  return std::find(codes.begin(), codes.end(), country) != codes.end();
}

}  // namespace

// A value outside the table gives its number as text, for example "30" for 30, so the result is
// never empty.
std::string Centinelas::ScreenName(SCREENS screen) {
  const int i = static_cast<int>(screen);
  if (i < 0 || i >= static_cast<int>(kScreenNames.size())) return std::to_string(i);
  return kScreenNames[static_cast<size_t>(i)];
}

std::string Centinelas::CurrentScreenName() {
  return ScreenName(CurrentScreen());
}

engine::Color32 Centinelas::_color(enumcolores targetcolor) {
  return _color(static_cast<int>(targetcolor), 255);
}

engine::Color32 Centinelas::_color(enumcolores targetcolor, int alpha) {
  return _color(static_cast<int>(targetcolor), alpha);
}

// An unknown colour number gives white rather than failing, and the requested alpha still applies.
// Alpha is clamped before narrowing: 300 becomes 255, where a bare cast to uint8_t would wrap it
// to 44.
engine::Color32 Centinelas::_color(int targetcolor, int alpha) {
  engine::Color32 c{255, 255, 255};
  if (targetcolor >= 0 && targetcolor < static_cast<int>(kPalette.size()))
    c = kPalette[static_cast<size_t>(targetcolor)];
  c.a = static_cast<uint8_t>(std::clamp(alpha, 0, 255));
  return c;
}

// --- in-memory values -----------------------------------------------------------------------

float Centinelas::factor_sensibilidad_touch() {
  // The clamp covers values stored by other means: a saved 5.0 is used as 2.0, while the store
  // keeps 5.0. Once cached, a direct write to the key goes unseen until Reset or the setter runs.
  if (!S().sensitivity)
    S().sensitivity = std::clamp(SavedData::LoadFloat("sensitivity", 1.0f), 0.1f, 2.0f);
  return *S().sensitivity;
}

void Centinelas::setfactor_sensibilidad_touch(float value) {
  const float v = std::clamp(value, 0.1f, 2.0f);
  S().sensitivity = v;
  SavedData::SaveFloat("sensitivity", v);
}

// Both multipliers live in State only, so they are not saved and Reset discards them.
float Centinelas::XPMultiplier() { return S().xpMultiplier; }
void Centinelas::setXPMultiplier(float value) { S().xpMultiplier = value; }
float Centinelas::DRMultiplier() { return S().drMultiplier; }
void Centinelas::setDRMultiplier(float value) { S().drMultiplier = value; }

// --- prices -----------------------------------------------------------------------------------

int Centinelas::coste_5_cofre_classic_money() {
  return IsPremiumSubscriptionActive() ? 27000 : 30000;
}
int Centinelas::coste_5_cofre_epic_gold() {
  // With premium the price is the fixed 90 whatever "cceg" holds; the stored value counts only
  // without premium. The rare price below follows the same pattern.
  return IsPremiumSubscriptionActive() ? 90 : SavedData::LoadInt("cceg", 100);
}
int Centinelas::coste_5_cofre_rare_gold() {
  return IsPremiumSubscriptionActive() ? 65 : SavedData::LoadInt("ccrg", 75);
}
int Centinelas::DEFAULT_OPEN_CARD_BYGOLD() { return SavedData::LoadInt("docbg", 1); }
int Centinelas::DEFAULT_REFILL_ENERGY_BYGOLD() { return SavedData::LoadInt("drebg", 30); }
void Centinelas::setDEFAULT_REFILL_ENERGY_BYGOLD(int value) {
  SavedData::SaveInt("drebg", std::max(0, value));
}
int Centinelas::NUM_CARDS_TOUPGRADE_ATTIME() { return SavedData::LoadInt("nctua", 11); }

// Draws r between 0 and the total and takes the first running sum that reaches it. For {60, 40}
// the sums are 60 and 100, so r = 60 gives index 0 and r = 61 gives index 1. Weights are relative
// and need not add up to 100, but none may be negative, since the binary search needs rising sums.
// An empty list gives 0.
int Centinelas::PickWeightedIndex(const std::vector<float>& weights) {
  if (weights.empty()) return 0;
  std::vector<float> sums(weights.size());
  float total = 0;
  for (size_t i = 0; i < weights.size(); ++i) sums[i] = total += weights[i];
  const float r = engine::Random::Range(0.0f, total);
  // A draw of exactly 0 takes the first index with a weight, not a leading zero weight.
  auto it = r > 0 ? std::lower_bound(sums.begin(), sums.end(), r)
                  : std::upper_bound(sums.begin(), sums.end(), 0.0f);
  // Reached when every weight is zero: the total and the draw are 0, no sum exceeds 0, and the
  // search ends past the last entry. Stepping back returns the last index, so {0, 0} gives 1.
  if (it == sums.end()) --it;
  return static_cast<int>(it - sums.begin());
}

// The category is decided first, then the tipoCofre; the order matters because rareza is only
// looked at once timed perks and skills have returned. iscofrefree changes the odds for tipoCofre
// 2 alone, and not for timed perks. A tipoCofre without its own branch takes the last draw of its
// category.
int Centinelas::randomDistNumCards(int tipoCofre, int categoria, int rareza, bool iscofrefree) {
  // Compared with plain ints that the DataCard overload casts from the card's enums, so these must
  // stay equal to the enumerators' values.
  constexpr int kSkill = 0, kTimedPerk = 3, kEnergy = 9910;
  // base is the smallest count and each further weight adds one card. A skill with tipoCofre 1 has
  // five weights and base 3, so it gives 3 to 7 cards, with 3 coming up 40% of the time.
  auto draw = [](std::vector<float> weights, int base) { return PickWeightedIndex(weights) + base; };
  if (categoria == kTimedPerk) {
    if (tipoCofre == 1) return draw({60, 40}, 1);
    if (tipoCofre == 2) return draw({75, 15, 10}, 1);
    return draw({80, 20}, 1);
  }
  if (categoria == kSkill) {
    if (tipoCofre == 1 || tipoCofre == 3) return draw({40, 25, 20, 10, 5}, 3);
    if (tipoCofre == 2) {
      if (iscofrefree) return draw({35, 20, 15, 10, 10, 5, 5}, 5);
      return draw({15, 25, 25, 15, 10, 5, 2, 2, 1}, 5);
    }
    return draw({50, 40, 10}, 1);
  }
  const bool energy = rareza == kEnergy;
  // The energy weights add up to 110, so one card has a chance of 5 in 110, about 4.5%, not 5%.
  if (tipoCofre == 1) return energy ? draw({5, 10, 30, 30, 25, 10}, 1) : draw({70, 20, 10}, 1);
  if (tipoCofre == 2) {
    if (iscofrefree) return draw({40, 25, 20, 10, 5}, 1);
    return draw({2, 3, 10, 15, 20, 20, 20, 5, 3, 2}, 1);
  }
  if (tipoCofre == 3) return draw({50, 30, 15, 5}, 1);
  return energy ? draw({70, 30}, 1) : draw({60, 30, 10}, 1);
}

// A null card counts as a single card and makes no random draw.
int Centinelas::randomDistNumCards(int tipoCofre, const DataCard* newcard, bool iscofrefree) {
  if (!newcard) return 1;
  return randomDistNumCards(tipoCofre, static_cast<int>(newcard->categoria),
                            static_cast<int>(newcard->rareza), iscofrefree);
}

// No code in gives no symbol out, while an unlisted code such as "CHF" comes back unchanged. The
// dollar and peso codes in the list all become "$", so the symbol cannot be turned back into a
// currency.
std::optional<std::string> Centinelas::convertCurrencyToSymbol(
    std::optional<std::string_view> code) {
  if (!code) return std::nullopt;
  const std::string_view c = *code;
  if (c == "EUR") return "€";
  for (std::string_view dollar : {"USD", "ARS", "AUD", "BND", "CAD", "CLP", "COP", "NZD"})
    if (c == dollar) return "$";
  if (c == "GBP") return "£";
  if (c == "JPY") return "¥";
  return std::string(c);
}

// --- options ----------------------------------------------------------------------------------

bool Centinelas::MusicOn() { return SavedData::LoadBool("music", true); }
void Centinelas::setMusicOn(bool on) { SavedData::SaveBool("music", on); }
bool Centinelas::SoundFxOn() { return SavedData::LoadBool("soundfx", true); }
void Centinelas::setSoundFxOn(bool on) { SavedData::SaveBool("soundfx", on); }

bool Centinelas::ForceTouchAvailable() { return engine::Input::touchPressureSupported(); }
// Hardware support is asked first, so a stored "on" has no effect on a device without pressure
// input. The stored choice itself is kept.
bool Centinelas::ForceTouchActivated() {
  if (!ForceTouchAvailable()) return false;
  return SavedData::LoadBool("force3dtouch", true);
}
void Centinelas::setForceTouchActivated(bool on) { SavedData::SaveBool("force3dtouch", on); }

bool Centinelas::HapticFeedback() { return false; }
void Centinelas::setHapticFeedback(bool) {}

bool Centinelas::InvertControls() { return SavedData::LoadBool("invertbuttons", false); }
void Centinelas::setInvertControls(bool on) { SavedData::SaveBool("invertbuttons", on); }
bool Centinelas::InvertYAxis() { return SavedData::LoadBool("invertyaxis", false); }
void Centinelas::setInvertYAxis(bool on) { SavedData::SaveBool("invertyaxis", on); }

int Centinelas::LevelGraphics(int defaultValue) {
  return SavedData::LoadInt("LevelGraphics", defaultValue);
}
// Only saves the level; the time scale that goes with it changes when UpdateScreenResolution next
// runs. The clamp keeps to the three levels handled there.
void Centinelas::setLevelGraphics(int level) {
  SavedData::SaveInt("LevelGraphics", std::clamp(level, 0, 2));
}
int Centinelas::LevelFPS() { return SavedData::LoadInt("Levelfps", 30); }
void Centinelas::setLevelFPS(int fps) { SavedData::SaveInt("Levelfps", std::max(1, fps)); }

void Centinelas::UpdateScreenResolution() {
  // The HasData checks keep the first size ever recorded. Without them, each call would replace it
  // with the screen's current size.
  if (!SavedData::HasData("screen_width")) SavedData::SaveInt("screen_width", engine::Screen::width());
  if (!SavedData::HasData("screen_height"))
    SavedData::SaveInt("screen_height", engine::Screen::height());
  // Level 1 slows the global time scale to 0.9 and level 2 to 0.8. Level 0, a missing value or an
  // unknown number runs at full speed.
  switch (SavedData::LoadInt("LevelGraphics", 0)) {
    case 1: TIMESCALE_GLOBAL = 0.9f; break;
    case 2: TIMESCALE_GLOBAL = 0.8f; break;
    default: TIMESCALE_GLOBAL = 1.0f; break;
  }
}

// --- gates and flags --------------------------------------------------------------------------

int Centinelas::InstallBuild() { return SavedData::LoadInt("idbuild", CONTROL_VERSION); }
// The default 0 matches no test group, so the gates that ask for group 2 stay closed until a group
// is stored.
int Centinelas::ABTestGroup() { return SavedData::LoadInt("abtest", 0); }
std::string Centinelas::CountryCode() { return SavedData::LoadString("countrycode", ""); }

bool Centinelas::isUserWithChapterRewards() { return InstallBuild() > 69; }
bool Centinelas::isUser_build90orgreater() { return InstallBuild() > 89; }
bool Centinelas::isUserWithABTest_build89() { return InstallBuild() == 89 && ABTestGroup() == 2; }
bool Centinelas::isUserWithABTest_GroupB() { return ABTestGroup() == 2; }
// All three conditions must hold: group 2, build 114 or later, and a stored country of US or ES.
bool Centinelas::isUserWithABTest_FeaturedHero() {
  return ABTestGroup() == 2 && InstallBuild() > 113 && CountryIn({"US", "ES"});
}
bool Centinelas::isUserWithABTest_TripeSpeedCrates() {
  return InstallBuild() == 120 && ABTestGroup() == 2 && CountryIn({"US", "ES", "GB"});
}
bool Centinelas::isUserWithbuild156_Subscriptions() { return InstallBuild() > 155; }
bool Centinelas::isUserWithFreeVideosToReduceTimeCrates() { return InstallBuild() > 124; }
bool Centinelas::isUserWithOldPerkSystem() { return InstallBuild() < 84; }
bool Centinelas::isCountryAllowedforMetrion() { return CountryIn({"US", "ES"}); }
bool Centinelas::tw_beacon() { return SavedData::LoadBool("tw_beacon", true); }
// -1 stands for no stored score, which keeps it apart from a real score of 0.
int Centinelas::Benchmark() { return SavedData::LoadInt("benchmarkScore", -1); }
void Centinelas::setBenchmark(int value) { SavedData::SaveInt("benchmarkScore", value); }
int64_t Centinelas::TimeTravels() { return SavedData::LoadLong("TIME_TRAVELS", 0); }
void Centinelas::setTimeTravels(int64_t value) { SavedData::SaveLong("TIME_TRAVELS", value); }

bool Centinelas::ShowVideos() {
  if (!S().showVideos) S().showVideos = SavedData::LoadBool("v_v", true);
  return *S().showVideos;
}
void Centinelas::setShowVideos(bool on) {
  S().showVideos = on;
  SavedData::SaveBool("v_v", on);
}
bool Centinelas::LowTierCountry() {
  if (!S().lowTierCountry) S().lowTierCountry = SavedData::LoadBool("l_t_c", false);
  return *S().lowTierCountry;
}
void Centinelas::setLowTierCountry(bool on) {
  S().lowTierCountry = on;
  SavedData::SaveBool("l_t_c", on);
}
bool Centinelas::STARTERPACK_PURCHASED() {
  return SavedData::LoadBool("STARTER_PACK_purchased", false);
}
void Centinelas::setSTARTERPACK_PURCHASED(bool on) {
  SavedData::SaveBool("STARTER_PACK_purchased", on);
}
bool Centinelas::STARTERPACK_VIP_PURCHASED() {
  return SavedData::LoadBool("STARTER_PACK_VIP_purchased", false);
}
bool Centinelas::IsPremiumSubscriptionActive() {
  const auto& hook = S().hooks.isPremiumSubscriptionActive;
  // Calling an empty std::function throws, so a cleared hook is tested first and counts as no
  // premium.
  return hook && hook();
}

// --- time -------------------------------------------------------------------------------------

int64_t Centinelas::datetime_now() { return ConvertTime::convert_seconds_timenow(); }

// Adds the seconds to the epoch and labels the result Local without any time zone shift, so 60
// gives 00:01 on 1 January 1970 everywhere. The input must already be in local time if a local
// clock reading is wanted.
engine::DateTime Centinelas::from_seconds(int64_t seconds) {
  return engine::DateTime(engine::DateTime::UnixEpochTicks, engine::DateTimeKind::Local)
      .AddTicks(seconds * engine::TimeSpan::TicksPerSecond);
}

// The inverse of from_seconds: it looks only at the ticks and ignores the date's kind. Division in
// C++ truncates towards zero, so half a second before the epoch would give 0; the negative
// remainder lowers it to -1. Exactly one second before has no remainder and stays -1.
int64_t Centinelas::convert_seconds(engine::DateTime date) {
  const int64_t ticks = date.ticks - engine::DateTime::UnixEpochTicks;
  int64_t s = ticks / engine::TimeSpan::TicksPerSecond;
  if (ticks % engine::TimeSpan::TicksPerSecond < 0) --s;  // floor before 1970
  return s;
}

// --- hooks and reset --------------------------------------------------------------------------

Centinelas::Hooks& Centinelas::hooks() { return S().hooks; }

// A new mutable static member needs a line here too, or its value carries over into the next run
// of the engine.
void Centinelas::Reset() {
  // Assigning a fresh State empties the cached options, so their next read goes back to SavedData.
  // It also drops installed hooks, which must be set again afterwards. The object is overwritten
  // in place, so a reference obtained from hooks() stays valid.
  S() = centinelas_detail::State{.hooks = centinelas_detail::DefaultHooks()};
  mission_load.clear();
  TIMESCALE_GLOBAL = 1.0f;
  HIDE_INTERFACE_GAMEPLAY = false;
  MODE_DIOS = false;
  show_bloodfx = true;
  is3DAudio = false;
  curver_smooth_factor = 10.0f;
  ejes = 1;
  factor_desptouchsinzoom = 7.0f;
  granadas_enemigos_alavez_permitidos = 1;
  CurrentPerks.clear();
  StartMissionTS = engine::DateTime();
  EventMissionsCompleted = 0;
  METRICAS_SAVELOCALTXT = false;
  hasNewCharacterOrWeapon = false;
  CurrentTournamentID = -1;
  CurrentTournamentName.clear();
  CurrentTournamentDate = engine::DateTime();
  DirectLink_enterOnTourmament = false;
  lasttimePressShowOfferMainMenu = 0.0f;
  isshowtips = false;
  lasttip = -1;
  lasttip_textid = 0;
  DEVMETRICS = false;
  METRICAS_SAVELOCALTXT = false;
  // InstallBuild falls back to this number, so changing it also moves players without a stored
  // build across the gates above.
  CONTROL_VERSION = 169;
}
