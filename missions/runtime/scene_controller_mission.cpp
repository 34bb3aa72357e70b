// The controller as IMission: the current mission, the accessors of its fields and the hooks.

#include "combat/effects/nadir_lookup_filter.h"
#include "combat/player/allies/player_ia_apoyo.h"
#include "combat/player/player_control.h"
#include "combat/vehicles/helicopter_controller.h"
#include "core/audio_controller.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/core/runtime.h"
#include "meta/cards/perk_card_game_ui.h"
#include "missions/definitions/level_cache.h"
#include "missions/runtime/mission.h"
#include "missions/runtime/mission_hooks.h"
#include "missions/runtime/scene_controller.h"
#include "missions/runtime/timescaling.h"
#include "ui/canvas_ui_final.h"
#include "ui/canvas_ui_inicio.h"
#include "ui/in_game_hud.h"

namespace {
// The table is a local static, built on first use. Initialisers in other source files can
// therefore reach it before the globals of this file are ready.
IMission::Hooks& HookTable() {
  static IMission::Hooks hooks;
  return hooks;
}

// The constant exists for its initialiser, which registers the reset while the program starts up.
// A reset empties the table, so hooks have to be set again after it. The table object itself stays
// the same, and references taken from hooks() remain valid.
const bool kResetHook = [] {
  engine::Runtime::AddResetHook([] { HookTable() = IMission::Hooks{}; });
  return true;
}();
}  // namespace

// Null as long as _instance isn't set; the caller gets no ownership.
IMission* IMission::Current() {
  return SceneController::_instance;
}

// Searches the scene when _instance isn't set yet. What the search finds isn't stored, so Current
// can still return null after a successful Find.
IMission* IMission::Find() {
  if (SceneController* c = SceneController::_instance) return c;
  return engine::FindObjectOfType<SceneController>();
}

// Hands out the one shared table for writing as well as reading; Start_Mission takes its recorder
// functions from here.
IMission::Hooks& IMission::hooks() {
  return HookTable();
}

// The check runs as a routine of the controller, with the impact point handed over as its
// argument.
void SceneController::StartCheckWhenPlayerShoot(engine::Vector3 impactPoint) {
  StartRoutine(&SceneController::CheckWhenPlayerShoot, impactPoint);
}

// --- the fields ---

SceneController& SceneControllerFields::self() {
  // The cast is unchecked: it holds only if this object really is the base part of a
  // SceneController. Deriving another class from SceneControllerFields and calling an accessor on
  // it would be undefined behaviour.
  return static_cast<SceneController&>(*this);
}
// The const form keeps the read accessors from changing the controller by accident.
const SceneController& SceneControllerFields::self() const {
  return static_cast<const SceneController&>(*this);
}

using S = SceneControllerFields;

// Accessor and field share a name. Inside SceneController the plain name means the field, as in
// isPaused = false in Start_Mission; from outside, through this base, it means the method. Going
// through self() is what reaches the field here.
IMission::EstadosEscena S::estadoescena() const {
  return self().estadoescena;
}
void S::setEstadoescena(EstadosEscena state) {
  self().estadoescena = state;
}
bool S::isPaused() const {
  return self().isPaused;
}
void S::setIsPaused(bool paused) {
  self().isPaused = paused;
}
// There is no setter beside it: Start_Mission raises this flag and relies on it to refuse a second
// start.
bool S::isplayingmision() const {
  return self().isplayingmision;
}
bool S::isShowCanvas() const {
  return self().isShowCanvas;
}
void S::setIsShowCanvas(bool shown) {
  self().isShowCanvas = shown;
}
// Becomes true when playfastintro speeds up a first-time-user mission.
bool S::skip_intro() const {
  return self().skip_intro;
}
// A reference to the field, not a copy: it follows later changes and must not outlive the
// controller.
const std::string& S::mission_name() const {
  return self().mission_name;
}
float S::difficultyFactor() const {
  return self().difficultyFactor;
}
void S::setSpecularValue(float value) {
  self().specularValue = value;
}
bool S::previousMissionCamera_bool() const {
  return self().previousMissionCamera_bool;
}
engine::Vector3 S::previousMissionCamera_pos() const {
  return self().previousMissionCamera_pos;
}
engine::Quaternion S::previousMissionCamera_rot() const {
  return self().previousMissionCamera_rot;
}

int S::id_oleada_actual() const {
  return self().id_oleada_actual;
}
int S::turnoEnOleadaActual() const {
  return self().turnoEnOleadaActual;
}
int S::total_oleadas() const {
  return self().total_oleadas;
}
int S::total_enemigos_enOleadaActual() const {
  return self().total_enemigos_enOleadaActual;
}
int S::EnemiesDiedCounter_enOleadaActual() const {
  return self().EnemiesDiedCounter_enOleadaActual;
}
int S::EnemiesDiedCounter_enMisionActual() const {
  return self().EnemiesDiedCounter_enMisionActual;
}
int S::perkCardCount() const {
  return static_cast<int>(self().perkcardUIlist.size());
}
// An index out of range and a card that is gone both give an empty state. A loop up to
// perkCardCount() can therefore still meet empty entries and has to allow for them.
IMission::PerkCardState S::perkCard(int i) const {
  const auto& list = self().perkcardUIlist;
  if (i < 0 || static_cast<size_t>(i) >= list.size()) return {};
  const PerkCardGameUI* card = list[static_cast<size_t>(i)].get();
  return card ? PerkCardState{card->mydataperkcardinfo, card->valorPerk} : PerkCardState{};
}
bool S::isPerkApplied() const {
  return self().isPerkApplied;
}

// This and the following pointer accessors give the object behind the reference at this moment,
// which may be null. Test the result, and ask again later instead of keeping the pointer.
PlayerControl* S::myplayercontrol() const {
  return self().myplayercontrol.get();
}
PlayerIAApoyo* S::myPlayerApoyo() const {
  return self().myPlayerApoyo.get();
}
Nadir_LookupFilter* S::mymegafilter() const {
  return self().mymegafilter.get();
}
AudioController* S::myaudiocontroller() const {
  return self().myaudiocontroller.get();
}
InGameHUD* S::Hud() const {
  return self().Hud.get();
}
LevelCache* S::Cache() const {
  return self().Cache.get();
}
TIMESCALING* S::mytimescaling() const {
  return self().mytimescaling.get();
}
HelicopterController* S::helicopterController() const {
  return self().helicopterController.get();
}
CanvasUIInicio* S::uiinicial() const {
  return self().uiinicial.get();
}
CanvasUIFinal* S::uifinal() const {
  return self().uifinal.get();
}

// The lists are returned by reference, so they show the controller's current content. If the
// controller adds or removes an entry while a caller is looping over one, the caller's iterators
// are no longer valid.
const std::vector<EnemyRef>& S::total_enemies() const {
  return self().total_enemies;
}
const S::RefList<EnemyController>& S::map_enemies() const {
  return self().map_enemies;
}
// Writable on purpose of the signature: what a caller adds or removes here changes the
// controller's own list. The const overload below serves callers that only read.
S::RefList<EnemyController>& S::map_enemies_OleadaActual() {
  return self().map_enemies_OleadaActual;
}
const S::RefList<EnemyController>& S::map_enemies_OleadaActual() const {
  return self().map_enemies_OleadaActual;
}
const S::RefList<MechController>& S::map_mechs() const {
  return self().map_mechs;
}
const S::RefList<MechController>& S::map_mechs_OleadaActual() const {
  return self().map_mechs_OleadaActual;
}
const S::RefList<dronController>& S::map_drones_OleadaActual() const {
  return self().map_drones_OleadaActual;
}
const S::RefList<civilianController>& S::map_civilians() const {
  return self().map_civilians;
}
// Also writable, with the same effect on the controller's list.
S::RefList<GrenadeController>& S::grenadesActivas() {
  return self().grenadesActivas;
}
const S::RefList<GrenadeController>& S::grenadesActivas() const {
  return self().grenadesActivas;
}
// Entry i here belongs to entry i of objetos_emparentados_string; BuscaObjetoEmparentado relies on
// that pairing.
const S::RefList<engine::GameObject>& S::objetos_emparentados_obj() const {
  return self().objetos_emparentados_obj;
}
const std::vector<std::string>& S::objetos_emparentados_string() const {
  return self().objetos_emparentados_string;
}
// Both this list and jeep_paths below can be changed by callers, and have no read-only overload
// here.
S::RefList<JeepControllerAni>& S::jeeps() {
  return self().jeeps;
}
std::vector<std::string>& S::jeep_paths() {
  return self().jeep_paths;
}
