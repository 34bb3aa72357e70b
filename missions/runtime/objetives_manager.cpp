/*
 * Judges mission objectives against the live counters in MissionTempData and the state of the
 * scene. IsObjectiveAccomplished updates an objective's flags and label during play and gives the
 * closing verdict once the scene is marked as final. CheckObjectiveBeforeShoot answers the same
 * kind of question from a snapshot and changes nothing. The save and load functions carry met
 * objectives between sessions under keys made of mission, mode and position, so both must be given
 * the same list order and mode.
 */
#include "missions/runtime/objetives_manager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "combat/player/player_control.h"
#include "core/load_language.h"
#include "core/saved_data.h"
#include "missions/definitions/mission_objetive.h"
#include "missions/runtime/mission_temp_data.h"
#include "missions/runtime/scene_controller.h"

namespace {
using T = MissionObjetiveTypes;
using State = SceneController::EstadosEscena;

// Accomplish and Fail set both flags together, so a verdict replaces the opposite one and an
// objective is not left both met and failed.
void Accomplish(MissionObjetive& o) {
  o.setAccomplished(true);
  o.setFailed(false);
}
void Fail(MissionObjetive& o) {
  o.setFailed(true);
  o.setAccomplished(false);
}
// Met when `met`; failed at the end otherwise.
void MetOrFailAtEnd(MissionObjetive& o, bool met, bool atEnd) {
  // While neither condition holds, the flags stay as the previous call left them.
  if (met)
    Accomplish(o);
  else if (atEnd)
    Fail(o);
}
// Failed as soon as `over`; met at the end otherwise.
void FailOrMetAtEnd(MissionObjetive& o, bool over, bool atEnd) {
  // The breach is tested first, so one that happens in the final call still fails the objective.
  if (over)
    Fail(o);
  else if (atEnd)
    Accomplish(o);
}

// Pair(" (", 3, 10, ")") gives " (3/10)"; the spacing around the brackets is the caller's.
std::string Pair(const char* open, long a, long b, const char* close) {
  return std::string(open) + std::to_string(a) + "/" + std::to_string(b) + close;
}

// Null counts as no objects, since the live list does not exist before the first resetValues.
int CountOfKind(const std::vector<ObjetoData>* objects, ObjetoData::TipoObjeto kind) {
  if (!objects) return 0;
  return static_cast<int>(
      std::count_if(objects->begin(), objects->end(),
                    [kind](const ObjetoData& d) { return d._tipoObjeto == kind; }));
}

// The names are looked up through LoadLanguage::gettext, so changing one changes the text key.
// With no default case, a compiler can warn about an enumerator that is not handled.
const char* StateName(State s) {
  switch (s) {
    case State::normal:
      return "normal";
    case State::alerta:
      return "alerta";
    case State::detectado:
      return "detectado";
    case State::muerto:
      return "muerto";
    case State::prefinal:
      return "prefinal";
    case State::finalmision:
      return "finalmision";
  }
  return "";
}

// Without a player or a positive initial life the answer is 0, which avoids dividing by zero and
// cannot exceed a health threshold of 0 or more.
float HealthFraction(const SceneController& scene) {
  const PlayerControl* p = scene.myplayercontrol.get();
  if (!p || p->initial_life <= 0) return 0;
  return p->actual_life / p->initial_life;
}

void Stealth(MissionObjetive& o, const SceneController& scene, bool atEnd) {
  const bool detected = scene.estadoescena == State::detectado;
  FailOrMetAtEnd(o, detected, atEnd);
  o.setLabelStatus(std::string(" (") + LoadLanguage::gettext(StateName(scene.estadoescena)) + ")");
}
}  // namespace

// This type is measured against the scene's enemy total, so the objective works without a value
// being set. The caller owns the result.
std::unique_ptr<MissionObjetive> ObjetivesManager::CreateDefaultObjetive() {
  auto o = std::make_unique<MissionObjetive>();
  o->setObjType(T::ENEMIES_KILLED);
  return o;
}

// Works on flags that persist between calls: many rules write nothing until something decisive
// happens, so an objective met early stays met unless a later branch withdraws it. The last call
// has to come with isfinalmision set, because that is when the limits not exceeded turn into
// successes and the unmet targets into failures.
void ObjetivesManager::IsObjectiveAccomplished(MissionObjetive& o, const SceneController& scene) {
  using M = MissionTempData;
  const bool atEnd = scene.isfinalmision;
  const float v = o.Value();
  const int vi = static_cast<int>(v);
  const int kills = M::enemiesDied;
  const int enemies = scene.total_enemigos_mision;
  // The rules whose label is " (n/V)" over one counter met when it reaches V.
  auto reach = [&](int n, bool failsAtEnd, bool setsActual) {
    // Some callers pass false here, and the objective's actual value is then left as it was.
    if (setsActual) o.setActualValue(static_cast<float>(n));
    if (n >= v)
      Accomplish(o);
    else if (failsAtEnd && atEnd)
      Fail(o);
    // The label shows the target cut to an integer while the test uses the exact value: a target
    // of 2.5 reads as 2 but is met at 3.
    o.setLabelStatus(Pair(" (", n, vi, ")"));
  };

  switch (o.ObjType()) {
    case T::ENEMIES_KILLED: {
      o.setActualValue(static_cast<float>(kills));
      // With no enemies in the mission 0 >= 0 holds, so the objective is met on the first call.
      if (kills >= enemies) Accomplish(o);
      // Rounds up, so 1 kill of 3 shows "(1/3) 34%". The max keeps a mission without enemies from
      // dividing by zero.
      const int percent = static_cast<int>(
          std::ceil(static_cast<float>(kills) * 100.0f / static_cast<float>(std::max(1, enemies))));
      o.setLabelStatus(Pair("(", kills, enemies, ") ") + std::to_string(percent) + "%");
      break;
    }
    case T::CIVS_KILLED:
      o.setActualValue(static_cast<float>(M::civilesDied));
      // The value is the number tolerated: with 2, the third civilian fails the objective. At or
      // below the limit the failed flag is cleared, but success waits for the end.
      if (M::civilesDied > v) {
        Fail(o);
      } else {
        o.setFailed(false);
        if (atEnd) Accomplish(o);
      }
      break;
    case T::PLATFORMS_DESTROYED: {
      const int n = CountOfKind(M::objetosDestrozados.get(), ObjetoData::TipoObjeto::andamio);
      o.setActualValue(static_cast<float>(n));
      MetOrFailAtEnd(o, n >= 1, atEnd);
      o.setLabelStatus(Pair(" (", n, vi, ")"));
      break;
    }
    case T::TIME:
      if (M::tiempojuego >= v)
        Fail(o);
      else if (atEnd)
        Accomplish(o);
      o.setLabelStatus(Pair(" (", kills, enemies, ") "));
      break;
    case T::HEADSHOTS:
      reach(M::headshots, true, true);
      break;
    case T::SCORE:
      // Each headshot adds 25 to the two point totals: 500 for enemies, 120 for objects and 4
      // headshots make 720.
      reach(M::puntosEnemigosEliminados + M::puntosObjetosDestrozados + 25 * M::headshots, true,
            true);
      break;
    case T::HEALTH: {
      const float f = HealthFraction(scene);
      o.setActualValue(f);
      // The fraction must be strictly above the value. Falling to it withdraws success without
      // marking a failure, so regained health can still meet the objective at the end.
      if (f <= v)
        o.setAccomplished(false);
      else if (atEnd)
        Accomplish(o);
      o.setLabelStatus(" (" + std::to_string(static_cast<int>(std::ceil(f * 100))) + "% )");
      break;
    }
    case T::DONT_BREAK_ANYTHING: {
      const auto* objects = M::objetosDestrozados.get();
      // A missing list counts as nothing broken.
      FailOrMetAtEnd(o, (objects ? static_cast<float>(objects->size()) : 0.0f) > v, atEnd);
      break;
    }
    case T::BULLETS: {
      o.setActualValue(static_cast<float>(M::num_disparos));
      FailOrMetAtEnd(o, M::num_disparos > v, atEnd);
      // Shots still allowed: a limit of 10 with 7 fired shows " (3 left)". At 10 fired the label
      // disappears, though the objective fails only with the eleventh.
      const int r = static_cast<int>(std::ceil(v - static_cast<float>(M::num_disparos)));
      o.setLabelStatus(r < 1
                           ? std::string()
                           : " (" + std::to_string(r) + " " + LoadLanguage::gettext("left") + ")");
      break;
    }
    case T::PIERCING_BULLET:
      // Compares the best single shot, as kept by MaxKillsOnShoot: a target of 3 needs one shot
      // with three kills, not three shots with one each.
      MetOrFailAtEnd(o, M::num_maxmuertosUnaBala >= v, atEnd);
      break;
    case T::DESTROY_TURRETS:
      reach(M::num_torretas_destrozadas, true, true);
      break;
    case T::DESTROY_JEEPS:
      reach(M::num_jeepDestrozadosTotal, true, true);
      break;
    case T::STEALTH:
      Stealth(o, scene, atEnd);
      break;
    case T::BOSS:
      MetOrFailAtEnd(o,
                     scene.total_bosses_mision > 0 &&
                         scene.BossesDiedCounter_enMisionActual >= scene.total_bosses_mision,
                     atEnd);
      o.setLabelStatus(std::string());
      break;
    case T::ENEMIES_KILLED_HACK:
      if (kills >= vi) Accomplish(o);
      o.setLabelStatus(Pair(" (", kills, vi, ")"));
      break;
    case T::DESTROY_MOVING_JEEPS:
      reach(M::num_jeepDestrozadosEnMovimiento, true, false);
      break;
    case T::SHOOTS:
      FailOrMetAtEnd(o, M::num_disparos > v, atEnd);
      o.setLabelStatus(Pair(" (", M::num_disparos, vi, ")"));
      break;
    case T::SURVIVE_TIME: {
      MetOrFailAtEnd(o, M::tiempojuego >= v, atEnd);
      // Rounds up and stops at zero: a target of 60 after 12.3 seconds shows 48s, and time beyond
      // the target still shows 0s.
      const int left = std::max(0, static_cast<int>(std::ceil(v - M::tiempojuego)));
      o.setLabelStatus(" (" + std::to_string(left) + "s)");
      break;
    }
    case T::PRECISSION: {
      const int shots = M::num_disparos;
      const int hits = M::disparos_Certeros;
      // No shots gives 0 instead of a division by zero, and the clamp covers more hits than shots,
      // as when one shot is counted as several hits. 7 hits in 9 shots round up to 78.
      const int p = shots <= 0
                        ? 0
                        : std::clamp(static_cast<int>(std::ceil(100.0f * static_cast<float>(hits) /
                                                                static_cast<float>(shots))),
                                     0, 100);
      // The value is a fraction, hence the factor of 100: 0.75 asks for 75. Precision can rise and
      // fall with each shot, so it is judged only at the end.
      if (atEnd) MetOrFailAtEnd(o, static_cast<float>(p) >= v * 100, true);
      o.setLabelStatus(" (" + std::to_string(p) + "% " + std::to_string(hits) + "/" +
                       std::to_string(shots) + ") )");
      break;
    }
    case T::SHOT_GRENADES:
      reach(M::num_granadas_enemigas_acertadas, true, false);
      break;
    case T::ENEMIES_KILLED_PERCLIP:
      // Does not fail at the end: once one clip has reached the target, a lower count for a later
      // clip must not take the success away.
      reach(M::num_muertos_por_cargador, false, false);
      break;
    case T::NUM_CLIPS_MAX:
      FailOrMetAtEnd(o, M::num_clips_consumed > v, atEnd);
      o.setLabelStatus(Pair(" (", M::num_clips_consumed, vi, ")"));
      break;
    case T::ENEMIESDIED_FRONTASSAULT:
      reach(M::num_muertos_duranteFrontAssault, true, true);
      break;
    case T::ENEMIESDIED_FROMEXPLOSION:
      reach(M::num_totalmuertosExplosion, true, true);
      break;
    case T::CIVS_KILLED_REQUIRED:
      o.setActualValue(static_cast<float>(M::civilesDied));
      FailOrMetAtEnd(o, M::civilesDied > v, atEnd);
      break;
    case T::BLACKBOARD_CONDITION: {
      // The cast gives null when the objective is of another class. Such an objective, or one
      // without a condition, is left alone during play and fails at the end.
      auto* bb = dynamic_cast<BlackboardObjetive*>(&o);
      const BlackboardObjetive::ObjCondition* c = bb ? bb->condition.get() : nullptr;
      if (atEnd) {
        if (c && c->Eval())
          Accomplish(o);
        else
          Fail(o);
      } else if (c && !c->CheckMonitor()) {
        Fail(o);
      }
      break;
    }
    case T::STEALTH_FIRSTOBJETIVE:
      o.setActualValue(static_cast<float>(kills));
      // Allows success before the end, once the enemies are dead and the player is undetected. The
      // Stealth call that follows still fails it if detection comes later.
      if (kills >= enemies && scene.estadoescena != State::detectado) Accomplish(o);
      Stealth(o, scene, atEnd);
      break;
    case T::ENEMIESDIED_WHENPLAYERDIES:
      // Reaching the count during play changes only the label; the verdict waits for the end.
      if (atEnd) MetOrFailAtEnd(o, kills >= vi, true);
      o.setLabelStatus(Pair(" (", kills, vi, ") "));
      break;
  }
}

// Counters come from the snapshot, so a caller can ask about altered numbers without touching the
// live score. Enemy and boss totals, detection and health still come from the scene, and
// blackboard conditions are evaluated as they stand now.
bool ObjetivesManager::CheckObjectiveBeforeShoot(const MissionObjetive& o,
                                                 const SceneController& scene,
                                                 const MissionStats& d) {
  const float v = o.Value();
  const int enemies = scene.total_enemigos_mision;
  const bool allKilled = d.enemiesDied >= enemies;
  const bool detected = scene.estadoescena == State::detectado;
  switch (o.ObjType()) {
    case T::ENEMIES_KILLED:
      return allKilled;
    case T::CIVS_KILLED:
      return allKilled && d.civilesDied <= v;
    case T::PLATFORMS_DESTROYED:
      return CountOfKind(&d.objetosDestrozados, ObjetoData::TipoObjeto::andamio) > v;
    case T::TIME:
      return d.tiempojuego <= v && allKilled;
    case T::HEADSHOTS:
      return d.headshots >= v;
    case T::PIERCING_BULLET:
      return d.num_maxmuertosUnaBala >= v;
    case T::DESTROY_JEEPS:
      return d.num_jeepDestrozadosTotal >= v;
    case T::DESTROY_MOVING_JEEPS:
      return d.num_jeepDestrozadosEnMovimiento >= v;
    case T::SHOT_GRENADES:
      return d.num_granadas_enemigas_acertadas >= v;
    case T::ENEMIES_KILLED_PERCLIP:
      return d.num_muertos_por_cargador >= v;
    case T::ENEMIESDIED_FRONTASSAULT:
      return d.num_muertos_duranteFrontAssault >= v;
    case T::ENEMIESDIED_FROMEXPLOSION:
      return d.num_totalmuertosExplosion >= v;
    case T::SCORE:
      return d.puntosEnemigosEliminados + d.puntosObjetosDestrozados + 25 * d.headshots >= v;
    case T::HEALTH:
      return HealthFraction(scene) > v;
    case T::DONT_BREAK_ANYTHING:
      return static_cast<float>(d.objetosDestrozados.size()) <= v;
    case T::BULLETS:
    case T::SHOOTS:
      return d.num_disparos <= v;
    case T::DESTROY_TURRETS:
      return CountOfKind(&d.objetosDestrozados, ObjetoData::TipoObjeto::torreta) >= v;
    case T::STEALTH:
      return !detected;
    case T::BOSS:
      return scene.total_bosses_mision > 0 && d.bossesDied > 0 &&
             d.bossesDied >= scene.total_bosses_mision;
    case T::ENEMIES_KILLED_HACK:
      return d.enemiesDied >= static_cast<int>(v);
    case T::SURVIVE_TIME:
      return d.tiempojuego >= v;
    case T::PRECISSION:
      // The first test guards the division. The ratio is compared as a fraction, without rounding:
      // 6 hits in 8 shots meet a value of 0.75.
      return d.num_disparos > 0 &&
             static_cast<float>(d.disparos_Certeros) / static_cast<float>(d.num_disparos) >= v;
    case T::NUM_CLIPS_MAX:
      return d.num_clips_consumed < v;
    case T::CIVS_KILLED_REQUIRED:
      return d.civilesDied <= v;
    case T::BLACKBOARD_CONDITION: {
      const auto* bb = dynamic_cast<const BlackboardObjetive*>(&o);
      return bb && bb->condition && bb->condition->Eval();
    }
    case T::STEALTH_FIRSTOBJETIVE:
      return allKilled && !detected;
    case T::ENEMIESDIED_WHENPLAYERDIES:
      // This type is decided only at the mission's end, so it is not reported as met beforehand.
      return false;
  }
  return false;
}

// For mission "m1" and index 2 the key is "m1_obj_2", or "m1_obj_pro_2" in hard mode. The position
// is part of the key, so reordering a mission's objectives attaches saved progress to different
// ones.
std::string ObjetivesManager::ObjectiveKey(const std::string& mission, size_t index,
                                           bool ishardmode) {
  return mission + (ishardmode ? "_obj_pro_" : "_obj_") + std::to_string(index);
}

// Writes only successes, so a worse replay does not erase an objective met earlier. Null entries
// are skipped but keep their index.
void ObjetivesManager::SaveObjectives(
    const std::string& mission, const std::vector<std::shared_ptr<MissionObjetive>>& objectives,
    bool ishardmode) {
  for (size_t i = 0; i < objectives.size(); ++i)
    if (objectives[i] && objectives[i]->Accomplished())
      SavedData::SaveInt(ObjectiveKey(mission, i, ishardmode), 1);
}

// Fills the separate "already" flag, leaving the current attempt's verdict untouched. A key never
// saved reads as 0, so the flag is then cleared.
void ObjetivesManager::LoadObjectivesData(
    const std::string& mission, const std::vector<std::shared_ptr<MissionObjetive>>& objectives,
    bool ishardmode) {
  for (size_t i = 0; i < objectives.size(); ++i)
    if (objectives[i])
      objectives[i]->setAccomplishedAlready(
          SavedData::LoadInt(ObjectiveKey(mission, i, ishardmode), 0) == 1);
}
