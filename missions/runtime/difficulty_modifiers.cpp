// The modifiers of the mission build: campaign difficulty curves per enemy kind, the tournament
// tuning against a drawn opponent level and the boss's tour paths, extra life after repeated
// losses, and the team factors from the formation's skills.

#include <algorithm>
#include <string>

#include "combat/enemies/enemy_builders.h"
#include "combat/enemies/enemy_controller.h"
#include "combat/player/player_control.h"
#include "combat/player/weapon/team_factor.h"
#include "combat/special_enemies/boss_enemy_tournament.h"
#include "combat/special_enemies/custom_enemy.h"
#include "combat/special_enemies/dron_controller.h"
#include "combat/special_enemies/mech_controller.h"
#include "combat/special_enemies/mutant_controller.h"
#include "combat/special_enemies/spider_controller.h"
#include "core/cards/combined_data_cards.h"
#include "core/cards/load_cartas.h"
#include "core/saved_data.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/log/debug.h"
#include "engine/math/random.h"
#include "meta/tournaments/tournament_mission_temp_data.h"
#include "meta/tournaments/tournament_opponent_difficulty_level.h"
#include "missions/definitions/enemy_data.h"
#include "missions/definitions/level_cache.h"
#include "missions/definitions/m_load_mission.h"
#include "missions/definitions/mission_config_data.h"
#include "missions/runtime/mission_temp_data.h"
#include "missions/runtime/scene_controller.h"

namespace {
// The campaign curves at `x`: damage (d) and precision (p); false without a difficulty asset.
bool CampaignCurves(float x, float& d, float& p) {
  // The outputs are written only on success, so callers start d and p at 1 or return on false
  // before using them.
  const TournamentOpponentDifficultyLevel* level = MissionTempData::Difficulty.get();
  if (!level) return false;
  d = level->FactorDamageRelative.Evaluate(x);
  p = level->FactorPrecissionRelative.Evaluate(x);
  return true;
}

// Drones, spiders and mutants share one row of the table.
void ScaleSpecial(SpecialEnemy* s, float x, bool health) {
  float d = 1, p = 1;
  // The null test comes first, so a missing target never reaches the curves.
  if (!s || !CampaignCurves(x, d, p)) return;
  s->damageToApply *= d;
  // The damage curve drives damage_global as well; there is no separate health curve. Mechs pass
  // false and keep damage_global as built.
  if (health) s->damage_global *= d;
  s->probabilidad_damageToPlayer *= p;
}
}  // namespace

// Scales the soldier's fields in place, so a second call on the same target compounds: a factor of
// 1.2 applied twice gives 1.44. Without a difficulty asset the enemy keeps its built values.
void SceneController::applyCampaignDifficultyModifications(EnemyController* target,
                                                           float normalizedDifficulty) {
  float d = 1, p = 1;
  if (!target || !CampaignCurves(normalizedDifficulty, d, p)) return;
  target->potencia_damageToPlayer *= d;
  target->damage_objetive *= d;
  target->damage *= d;
  target->probabilidad_damageToPlayer *= p;
}

void SceneController::applyCampaignDifficultyModifications(MechController* target,
                                                           float normalizedDifficulty) {
  ScaleSpecial(target, normalizedDifficulty, false);
}

void SceneController::applyCampaignDifficultyModifications(dronController* target,
                                                           float normalizedDifficulty) {
  ScaleSpecial(target, normalizedDifficulty, true);
}

void SceneController::applyCampaignDifficultyModifications(SpiderController* target,
                                                           float normalizedDifficulty) {
  ScaleSpecial(target, normalizedDifficulty, true);
}

void SceneController::applyCampaignDifficultyModifications(MutantController* target,
                                                           float normalizedDifficulty) {
  ScaleSpecial(target, normalizedDifficulty, true);
}

// Does not go through ScaleSpecial, since the values live in other fields of CustomEnemy.
void SceneController::applyCampaignDifficultyModifications(CustomEnemy* target,
                                                           float normalizedDifficulty) {
  float d = 1, p = 1;
  if (!target || !CampaignCurves(normalizedDifficulty, d, p)) return;
  target->Damage *= d;
  // Current and initial health take the same factor, so their ratio holds: 80 of 100 with d = 1.5
  // becomes 120 of 150.
  target->CurrentHealth *= d;
  target->InitialHealth *= d;
  target->DamageProbability *= p;
}

// Draws a new opponent level around the player's, stores it in the shared opponentData and returns
// its place in the range as 0 to 1, the x for the tournament curves. Each call overwrites the
// level stored before.
float SceneController::DrawTournamentOpponent() {
  const TournamentOpponentDifficultyLevel* level =
      TournamentMissionTempData::DifficultyParams.get();
  const int lc = TournamentMissionTempData::player_lc;
  // A missing asset gives two zero bounds, which leads into the branch without a range below and
  // also keeps the later division away from zero.
  const int easy = level ? level->EasyLevelCombat : 0;
  const int hard = level ? level->HardLevelCombat : 0;
  auto& opponent = TournamentMissionTempData::opponentData;
  // Without a range the opponent is as strong as the player, halfway between the bounds.
  if (easy + hard <= 0) {
    opponent.LevelCombat = lc;
    return 0.5f;
  }
  opponent.LevelCombat = engine::Random::Range(lc - easy, lc + hard);
  // With lc = 100, easy = 20 and hard = 30, a drawn level of 110 gives (110 - 100 + 20) / 50 =
  // 0.6. An opponent equal to the player gives 0.4 here, so 0.5 means equal strength only when
  // both bounds match.
  const float t =
      static_cast<float>(opponent.LevelCombat - lc + easy) / static_cast<float>(hard + easy);
  return std::clamp(t, 0.0f, 1.0f);
}

// Sets up the boss first, then scales by mode. The order matters for damage_objetive: the boss
// branch assigns it, and the mode's factors multiply the assigned value.
void SceneController::applyTournamentModifications(EnemyController* myenemycontroller,
                                                   const EnemyData& myenemy) {
  EnemyController* e = myenemycontroller;
  if (!e) return;
  if (e->isBoss) {
    // Reads the level stored before this call; the draw for this enemy comes later, in the sniper
    // or assault step. A stored level of 50 gives 100, which a damage factor of 0.8 then brings to
    // 80.
    e->damage_objetive =
        2.0f * static_cast<float>(TournamentMissionTempData::opponentData.LevelCombat);
    // A boss whose template already carries the add-on keeps that one.
    auto* boss = e->gameObject()->GetComponent<BossEnemyTournament>();
    if (!boss) boss = e->gameObject()->AddComponent<BossEnemyTournament>();
    if (boss) {
      boss->myenemy = e;
      const LevelCache* cache = Cache.get();
      std::vector<engine::GameObject*> objects;
      objects.reserve(objetos_emparentados_obj.size());
      // Copied in order and without dropping null entries, because names and objects are matched
      // by equal index.
      for (const auto& r : objetos_emparentados_obj) objects.push_back(r.get());
      // Holds pointers to the controller's name list and to the local vector above, so it is valid
      // only within this block.
      const EnemyBuilders::Reparented reparented{&objetos_emparentados_string, &objects};
      EnemyBuilders::GiveTourPathsFromData(boss, myenemy, reparented, cache);
    }
  }
  const std::shared_ptr<MissionConfigData> config = MLoadMission::missionconfigData;
  // A mission without config data is treated as assault.
  if (config && config->mode_player == MissionConfigData::list_modes_player::sniper)
    applySniperTournamentModifications(e);
  else
    applyAssaultTournamentModifications(e);
}

void SceneController::applyAssaultTournamentModifications(EnemyController* e) {
  if (!e) return;
  // Drawn before the asset check, so an opponent level is stored even when there are no curves to
  // apply.
  const float t = DrawTournamentOpponent();
  const TournamentOpponentDifficultyLevel* level =
      TournamentMissionTempData::DifficultyParams.get();
  if (!level) return;
  // Both factors are capped at 1, so in assault the curves can weaken an enemy but not raise it
  // above its built values: 1.3 counts as 1, 0.8 stays 0.8.
  const float d = std::min(1.0f, level->FactorDamageRelative.Evaluate(t));
  const float f = std::min(1.0f, level->FactorFrequencyRelative.Evaluate(t));
  e->damage_objetive *= d;
  e->damage *= d;
  e->potencia_damageToPlayer *= d;
  // Hit probability follows the damage factor here; the precision curve is used only in sniper
  // mode.
  e->probabilidad_damageToPlayer *= d;
  // The shooting times are divided, so a lower factor lengthens them: 2 with f = 0.5 becomes 4.
  e->frecuencyShootMin /= f;
  e->frecuencyShootMax /= f;
}

void SceneController::applySniperTournamentModifications(EnemyController* e) {
  if (!e) return;
  const float t = DrawTournamentOpponent();
  const TournamentOpponentDifficultyLevel* level =
      TournamentMissionTempData::DifficultyParams.get();
  if (!level) return;
  // Unlike assault, the sniper factors have no cap, so a curve above 1 makes the enemy stronger
  // than built.
  const float d = level->FactorDamageRelative.Evaluate(t);
  const float f = level->FactorFrequencyRelative.Evaluate(t);
  const float p = level->FactorPrecissionRelative.Evaluate(t);
  const float err = level->FactorErrorRelative.Evaluate(t);
  e->probabilidad_damageToPlayer *= p;
  e->potencia_damageToPlayer *= d;
  e->damage_objetive *= d;
  e->damage *= d;
  // Multiplied, where assault divides its own pair of times: 4 with f = 0.5 becomes 2. A curve
  // tuned for one mode therefore acts the other way round in the other.
  e->frecuencyShootDurationMin *= f;
  e->frecuencyShootDurationMax *= f;
  e->SniperShootFrequency *= f;
  e->SniperPrecissionError *= err;
}

// Helps a player who has lost this mission at least once and never won it. It adds to the current
// life, so it must run once per build, after that life is set.
void SceneController::applyTorpeModifications() {
  const std::shared_ptr<MissionConfigData> config = MLoadMission::missionconfigData;
  const std::string mission = config ? config->missionstring : std::string();
  // Both counters are saved under the mission's name plus a suffix and read as 0 when nothing is
  // stored, so a first attempt gets no help.
  const int wins = SavedData::LoadInt(mission + "_nplayed_OK", 0);
  const int losses = SavedData::LoadInt(mission + "_nplayed_NOK_NCR", 0);
  if (wins != 0 || losses < 1) return;
  // The ranges overlap: a second loss can draw up to 0.25, while from the third on the draw starts
  // at 0.2.
  const float m = losses == 1   ? engine::Random::Range(0.1f, 0.15f)
                  : losses == 2 ? engine::Random::Range(0.15f, 0.25f)
                                : engine::Random::Range(0.2f, 0.25f);
  PlayerControl* player = myplayercontrol.get();
  if (!player) return;
  // The bonus stops growing at five losses: one loss adds 300, seven add 1500. The count stored on
  // the next line is not capped.
  player->actual_life += static_cast<float>(std::min(5, losses)) * 300.0f;
  player->NumPlayedNoOK_Previously = losses;
  player->NumPlayedOK_Previously = 0;
  player->valorminLife = m;
}

void SceneController::ApplyMejorasEquipo() {
  // The global skills are built only if absent, but the accumulated list is refreshed on each
  // call, before it is read.
  if (!LoadCartas::habilidades_globales()) LoadCartas::UpdateHabilidadesGlobales();
  LoadCartas::Update_skillmejoras_Acumulated_global();
  ApplyTeamSkills(LoadCartas::skillmejoras_Acumulated_global());
}

void SceneController::ApplyTeamSkills(const std::vector<AcumulatedSkillMejora>& skills) {
  // Factors of a skill the formation no longer has must not stay from the mission before.
  TeamFactor::ResetTeamValues();
  for (const AcumulatedSkillMejora& s : skills) {
    // Takes the surplus ones out of a sum of factors, so bonuses add up instead of multiplying:
    // two cards of 1.1 and 1.2 accumulate 2.3 with a count of 2, giving 1.3. A single card keeps
    // its value.
    const float x = s.valortomodify_Acumulated - static_cast<float>(s.counter_acumulated - 1);
    switch (s.skill_id) {
      case 1:
        TeamFactor::TeamFactorextraclipbullets = x;
        break;
      case 2:
        // The reload time is divided by this factor.
        if (x <= 0) {
          engine::Debug::LogWarning("ApplyMejorasEquipo: fast reload factor " + std::to_string(x) +
                                    " is not above 0; 1 is used");
          TeamFactor::TeamFactorFastReload = 1;
        } else {
          TeamFactor::TeamFactorFastReload = x;
        }
        break;
      case 3:
        TeamFactor::TeamFactorPerforationLength = x;
        break;
      case 4:
        TeamFactor::TeamFactorDamage = x;
        break;
      case 5:
        // Stored as the bonus alone, not as a factor, and held between 0 and 0.9: 1.25 gives 0.25,
        // 2.5 gives 0.9, and anything below 1 gives 0.
        TeamFactor::TeamCriticalHit = std::max(0.0f, std::min(0.9f, x - 1));
        break;
      case 6:
        TeamFactor::TeamFactorShieldCover = x;
        break;
      case 7:
        TeamFactor::TeamFactorGrenadeReaction = x;
        break;
      case 8:
        TeamFactor::TeamFactorMineShield = x;
        break;
      case 9:
        TeamFactor::TeamFactorAlertTime = x;
        break;
      case 10:
        TeamFactor::TeamFactorInitialHealth = x;
        break;
      default:
        // Other skill ids are skipped and change no team factor.
        break;
    }
  }
}
