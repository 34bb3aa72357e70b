// How the player takes damage and dies. While the player hides, the pieces of the cover take the
// hits; while the player aims out of cover, or once the cover is gone, life drops. At no life the
// soldier becomes a ragdoll and, a second later, the mission ends as lost.

#include <algorithm>
#include <cmath>
#include <vector>

#include "combat/effects/canvas_cobertura.h"
#include "combat/effects/destruction_simple.h"
#include "combat/effects/nadir_lookup_filter.h"
#include "combat/enemies/enemy_controller.h"
#include "combat/player/allies/player_ia_apoyo.h"
#include "combat/player/character_ragdoll.h"
#include "combat/player/damage_lines.h"
#include "combat/player/input/game_controls_ui.h"
#include "combat/player/player_control.h"
#include "combat/player/spawn_player_values.h"
#include "combat/player/weapon/player_weapon.h"
#include "combat/special_enemies/dron_controller.h"
#include "combat/special_enemies/mech_controller.h"
#include "combat/vehicles/dron_player_controller.h"
#include "core/centinelas.h"
#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/random.h"
#include "engine/physics/joints.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "missions/runtime/mission.h"
#include "missions/runtime/mission_temp_data.h"
#include "platform/ik/ik_solver.h"
#include "ui/in_game_hud.h"

namespace {
constexpr int kDeadLayer = 12;
// The window runs on real time, so slow motion does not stretch the 1.5 s in which losses are
// added up for the second warning.
constexpr float kLossWindow = 1.5f;  // real seconds

void ShowDuckAndCover(IMission* scene) {
  if (scene)
    scene->UpdateMensajeCentral("DUCK AND COVER!", 1,
                                Centinelas::palette(Centinelas::enumcolores::negro),
                                Centinelas::palette(Centinelas::enumcolores::naranja), false);
}

// Started together with isHitting = true by both damage paths. The raw pointer is used after the
// wait, so the player has to outlive that second.
engine::Routine<> EndHittingLater(PlayerControl* p) {
  co_await engine::WaitSeconds(1);
  p->endHitting();
}

// Waits on game time, so a slowed time scale delays the end of the mission along with the fall of
// the body.
engine::Routine<> ReportDeathLater(PlayerControl* p) {
  co_await engine::WaitSeconds(1);
  p->reiniciar();
}

// Fills in the argument shared by all the calls here, the 1 after the camera position, so that
// callers vary just the damage, the audio value and the hit geometry.
void DamageAt(DestructionSimple* piece, float damage, engine::Vector3 impact, engine::Vector3 cam,
              float audio, engine::Vector3 dir, engine::Vector3 normal) {
  piece->ApplyDamageOnRamdomPoint(damage, impact, cam, 1, audio, dir, normal);
}
}  // namespace

// One hit runs through in order: it is refused or accepted, the cover's state is summed up, the
// HUD is updated, the pieces absorb, and then the hit either ends at the cover or goes on to life.
// `damage` is changed on the way, so moving a step changes what the later ones see. Step 14 stands
// before 13 because the covered case returns early.
void PlayerControl::ApplyDamage(float damage, Vector3 direccionDamage, Vector3 puntoImpactoFinal,
                                Vector3 direccionHitNormal, engine::GameObject* objcreater,
                                origenDamage _origenDamage, engine::GameObject* obj_origen) {
  // 1: moments the player cannot be hurt leave no trace.
  if (isDead || isPlayingIntro || (isMovingBetweenSpawns && !canShootOnTransition) ||
      (isQuickAction && !isQuickActionResult) || MissionTempData::tiempojuego <= 2)
    return;
  // 2, 3
  if (obj_origen) last_enemy_toshoot_you_obj = obj_origen;
  IMission* scene = myscenecontroller.get();
  const engine::Animator* animator = anim.get();
  // True while aiming with isDamageOnAimTop set. Without an animator the player counts as covered
  // until the cover itself is used up further down.
  bool exposed =
      animator && (animator->GetBool("IsAim") || animator->GetBool("IsAimTop")) && isDamageOnAimTop;
  const bool submachine = !hasfrancotirador && !hasbazooka && !hasdrone;

  // 4: the cover's pieces.
  SpawnPlayerValues* cover = myspawnplayer.get();
  // Raw pointers gathered fresh for this hit. A damaged piece without AfectaRigidbodyPostDamaged
  // lands in neither list, so it takes no further hits here, yet it still counts in the sums.
  std::vector<DestructionSimple*> intact;
  std::vector<DestructionSimple*> debris;
  float full = 0;
  float health = 0;
  if (cover) {
    for (const auto& ref : cover->objs_destruibles) {
      DestructionSimple* piece = ref.get();
      if (!piece) continue;
      // Has to come before the piece's figures are read, so that whatever it changes in them
      // reaches this hit's sums.
      piece->ApplyTeamFactors();
      if (!piece->isDamaged)
        intact.push_back(piece);
      else if (piece->AfectaRigidbodyPostDamaged)
        debris.push_back(piece);
      // Indestructible and already damaged pieces are added too; both totals cover the whole list
      // of the cover.
      full += piece->initialDamage;
      health += piece->actualDamage;
    }
  }
  // 5
  if (health > 0 && exposed && actual_life <= 0.2f * initial_life && submachine &&
      show_message_duckandcover)
    ShowDuckAndCover(scene);
  // 6 to 8: the share of cover this hit leaves, on the badge and on the HUD's cover bar.
  const float lost = full > 0 ? 1 - (health - damage) / full : 1;
  // `lost` is the share of cover gone once this hit is counted. With full 200, health 120 and
  // damage 20 it is 1 - 100/200 = 0.5. Damage beyond the remaining health pushes it above 1, and a
  // cover with no pieces, or no cover at all, gives exactly 1.
  if (cover)
    if (CanvasCobertura* canvas = cover->coberturaCanvasLinked.get()) {
      // Read before updateText, which may flip isDamaged. Comparing the two shows the message on
      // the change alone and not again on later hits.
      const bool wasDamaged = canvas->isDamaged;
      canvas->updateText(lost);
      if (!wasDamaged && canvas->isDamaged && scene)
        scene->UpdateMensajeCentral("COVER DAMAGED!", 1, engine::Color::white(), false);
    }
  // The slider takes the share that is left, the opposite of the badge. It can drop below 0 when
  // the hit is larger than the remaining cover.
  updateSliderCover(1 - lost);
  if (cover) {
    // With less than 5% of the cover left, the player may leave for a neighbouring spawn; a side
    // without a neighbour stays closed.
    if (lost > 0.95f) {
      if (cover->nextSpawnPlayerLeft) CanMovingToLeftSpawn(true);
      if (cover->nextSpawnPlayerRight) CanMovingToRightSpawn(true);
    }
  }
  // Cover used up by this very hit no longer protects, even if the player is hiding. It comes
  // after the low-life warning above, which therefore looks at aiming alone.
  if (lost >= 1) exposed = true;

  const engine::Camera* cam = CamaraPlayerCam.get();
  const Vector3 camPos = cam ? cam->transform()->position() : Vector3::zero();
  // 9: the pieces absorb, farthest from the impact first.
  if (!intact.empty()) {
    std::vector<std::pair<float, DestructionSimple*>> order;
    order.reserve(intact.size());
    // Indestructible pieces are left out here, so they count in the cover's share but soak up
    // nothing.
    for (DestructionSimple* piece : intact)
      if (!piece->isIndestructible)
        order.emplace_back(Vector3::Distance(piece->transform()->position(), puntoImpactoFinal),
                           piece);
    // Descending distance puts the farthest piece first. The stable sort keeps pieces at equal
    // distance in the cover's own order.
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    // While exposed, the pieces are offered 15% of the hit; while covered, all of it.
    float budget = exposed ? damage * 0.15f : damage;
    // Worked out once from the starting budget, so the pieces reached get the same damage however
    // much was absorbed before them. Hard mode scales this figure but not the budget, and a factor
    // of 0 falls back to the plain value to avoid dividing by it.
    const float perPiece = MissionTempData::isModeHard && MissionTempData::factorHard != 0
                               ? budget * 0.3f / MissionTempData::factorHard
                               : budget;
    // The budget falls by the health each piece had, not by the damage handed to it. With a
    // covered hit of 100 and pieces of 30, 80 and 50, it goes 100, 70, -10: the first two pieces
    // are hit and the third is not reached.
    for (const auto& [distance, piece] : order) {
      if (budget <= 0) break;
      // Taken before DamageAt, which may lower actualDamage; the budget has to shrink by the
      // health from before the hit.
      const float h = piece->actualDamage;
      if (h <= 0) continue;
      DamageAt(piece, perPiece, puntoImpactoFinal, camPos, 0.3f, direccionDamage,
               direccionHitNormal);
      budget -= h;
    }
    if (budget > 0) damage = budget;
  }
  // 10: debris near the impact.
  for (DestructionSimple* piece : debris)
    if (Vector3::Distance(piece->transform()->position(), puntoImpactoFinal) <= 6)
      DamageAt(piece, damage, puntoImpactoFinal, camPos, 0.3f, direccionDamage, direccionHitNormal);
  // 11: hit reaction; with a support ally, the ally's.
  PlayerIAApoyo* ally = scene ? scene->myPlayerApoyo() : nullptr;
  // isHitting keeps rapid fire from setting the trigger and starting another timer on each hit.
  if (exposed && !isHitting) {
    isHitting = true;
    StartRoutine(EndHittingLater, this);
    if (ally) {
      if (engine::Animator* a = ally->anim.get()) a->SetTrigger("Hit");
    } else if (engine::Animator* a = anim.get()) {
      a->SetTrigger(engine::Random::value() < 0.5f ? "Hit" : "Hit2");
    }
  }
  // 12: one optional piece around the cover.
  if (cover) {
    // These extras around the cover are hit whether or not the player is exposed. They absorb
    // nothing, so `damage` stays as it is.
    std::vector<DestructionSimple*> optional;
    for (const auto& ref : cover->objs_destruibles_opcionales)
      if (DestructionSimple* piece = ref.get(); piece && !piece->isDamaged)
        optional.push_back(piece);
    if (!optional.empty()) {
      DestructionSimple* piece = optional[static_cast<size_t>(
          engine::Random::Range(0, static_cast<int>(optional.size())))];
      DamageAt(piece, damage, puntoImpactoFinal, camPos, 0.1f, direccionDamage, direccionHitNormal);
    }
  }
  // 14: covered.
  if (!exposed) {
    isShownDamageOnCamera = false;
    // A covered hit shakes the camera less, 1.0 against 1.2, and marks the shake as not hurting
    // the player. A shake already running is left alone.
    if (!isShakingCamera) {
      shakeEffectValue = 1.0f;
      isShakingCamera = true;
      isDamagingToPlayer = false;
    }
    // A covered hit ends here, so life, MissionTempData::PlayerHealth, lastOrigenDamage and the
    // objectives stay untouched.
    return;
  }
  // 13: exposed.
  if (submachine)
    if (GameControlsUI* controls = ControlsUI.get()) controls->OnDamageFeedback();
  if (!isShakingCamera && !(scene && scene->helicopterController()) && !hasfrancotirador) {
    shakeEffectValue = 1.2f;
    isShakingCamera = true;
    isDamagingToPlayer = true;
  }
  isShownDamageOnCamera = true;
  // The reductions do not stack: third person wins over the ally. A hit of 40 takes 20 in third
  // person, 10 with an ally otherwise, and 40 with neither.
  if (istercerapersona)
    damage *= 0.5f;
  else if (ally)
    damage *= 0.25f;
  // Lifts life to at least a tenth before the hit is subtracted. It is a floor under the starting
  // value, not under the result.
  if (Centinelas::MODE_DIOS) actual_life = std::max(actual_life, 0.1f * initial_life);
  // Kept so that the loss window counts life really taken, after the clamp at 0, and not the
  // nominal damage.
  const float before = actual_life;
  actual_life = std::max(0.0f, actual_life - damage);
  // The loss window of the second warning, on real time.
  const float now = engine::Time::realtimeSinceStartup();
  // The first hit after the window has run out just opens a new one, and its own loss is not
  // added. With an initial life of 100, later hits costing 8 and 9 inside the window add up to 17,
  // reach the limit of 15 and bring the warning, which also starts a fresh window.
  if (now > temp_damage_time) {
    temp_damage_time = now + kLossWindow;
    temp_damage_value = 0;
  } else {
    temp_damage_value += before - actual_life;
    if (temp_damage_value >= 0.15f * initial_life && submachine) {
      temp_damage_time = now + kLossWindow;
      temp_damage_value = 0;
      if (show_message_duckandcover) ShowDuckAndCover(scene);
    }
  }
  // With an ally, one shared value rises by 0.75 up to 1; without one, the damage lines get the
  // object that made the hit.
  if (ally)
    temp_damageapoyo = std::min(1.0f, temp_damageapoyo + 0.75f);
  else if (DamageLines* lines = DamageLines::_instance)
    lines->UpdateDamage(objcreater);
  // Runs on the reduced life but before ActivarMuerte, so objectives are checked while isDead is
  // still false.
  if (scene) scene->CheckObjetives();
  if (actual_life <= 0) {
    engine::Transform* bone = hips.get();
    ActivarMuerte(transform()->forward() * -2.0f, bone,
                  bone ? bone->position() : transform()->position());
  }
  MissionTempData::PlayerHealth = actual_life;
  lastOrigenDamage = _origenDamage;
}

// Takes life without the refusals, cover, ally or third-person reductions of ApplyDamage, and
// ignores the direction and point. Callers therefore pass the final amount in life units, as the
// lost zombie fight does.
void PlayerControl::ApplyDirectDamage(float damage, Vector3 /*direccionDamage*/,
                                      Vector3 /*puntoImpactoFinal*/, origenDamage _origenDamage) {
  IMission* scene = myscenecontroller.get();
  if (!isShakingCamera && !(scene && scene->helicopterController()) && !hasfrancotirador) {
    shakeEffectValue = 1.2f;
    isShakingCamera = true;
    isDamagingToPlayer = true;
  }
  if (!isHitting) {
    isHitting = true;
    StartRoutine(EndHittingLater, this);
    if (engine::Animator* a = anim.get()) a->SetTrigger("Hit2");
  }
  isShownDamageOnCamera = true;
  // Clamped at 0, so an amount above the remaining life is harmless and simply leads to the death
  // below.
  actual_life = std::max(0.0f, actual_life - damage);
  if (!hasfrancotirador && !hasbazooka && !hasdrone)
    if (GameControlsUI* controls = ControlsUI.get()) controls->OnDamageFeedback();
  if (scene) scene->CheckObjetives();
  if (actual_life <= 0) {
    engine::Transform* bone = hips.get();
    ActivarMuerte(transform()->forward() * -2.0f, bone,
                  bone ? bone->position() : transform()->position());
  }
  lastOrigenDamage = _origenDamage;
}

// Stops what steers the living body, marks the player dead, picks the enemy for the death camera
// and only then builds the ragdoll and starts the timer for the report.
void PlayerControl::ActivarMuerte(Vector3 fuerza, engine::Transform* objetoToApplyForce,
                                  Vector3 punto) {
  // Makes death happen once. ApplyDirectDamage does not check isDead, so it can get here again at
  // zero life.
  if (isDead || isRigidbodyActivated) return;
  // The aim solver has to stop before the ragdoll takes over, or it would go on posing bones that
  // physics should move.
  if (AimIK* ik = aimIK.get()) ik->SetSolverEnabled(false);
  IMission* scene = myscenecontroller.get();
  if (Nadir_LookupFilter* filter = scene ? scene->mymegafilter() : nullptr) {
    filter->Grey_amount = 1;
    filter->bubblemultiplier = 0;
  }
  if (hasfrancotirador && Scope_activated()) DesactivarScope();
  isDead = true;
  isRigidbodyActivated = true;
  // The view leaves the drone with the player's death.
  if (dronPlayerController* drone = dronplayercontrol.get()) drone->DesactivarCamaraDrone();
  // The support ally falls with the player.
  if (PlayerIAApoyo* ally = scene ? scene->myPlayerApoyo() : nullptr)
    ally->ActivarMuerte(fuerza, objetoToApplyForce, punto);

  // The enemy the death camera looks at: the nearest enemy of the wave (living soldiers, its
  // drones, then its mechs still standing), a boss first.
  if (!last_enemy_alive && scene) {
    // Skipped when last_enemy_alive is already set. An enemy farther than this starting distance
    // is not chosen unless it is a boss.
    float best = 100000;
    const Vector3 here = transform()->position();
    const auto consider = [&](const engine::Component& e, bool boss) {
      const float d = Vector3::Distance(e.transform()->position(), here);
      // A boss sets best to 0, after which another boss, or an enemy at distance 0, can still
      // replace it. Soldier at 12, boss at 40, drone at 5: the boss is kept. At equal distance the
      // later one wins.
      if (d <= best || boss) {
        last_enemy_alive = e.gameObject();
        best = boss ? 0 : d;
      }
    };
    for (const auto& ref : scene->map_enemies_OleadaActual())
      if (const EnemyController* e = ref.get(); e && !e->isDead) consider(*e, e->isBoss);
    for (const auto& ref : scene->map_drones_OleadaActual())
      if (const dronController* d = ref.get()) consider(*d, d->isBoss);
    for (const auto& ref : scene->map_mechs_OleadaActual())
      if (const MechController* m = ref.get(); m && !m->isDamaged) consider(*m, m->isBoss);
  }
  hide_CanvasUIPlayer();
  ActivateBoxColliders(true);

  BuildCharacterRagdoll(
      {Hips.get(), Spine2.get(), Head.get(), LeftArm.get(), RightArm.get(), LeftForeArm.get(),
       RightForeArm.get(), LeftUpLeg.get(), RightUpLeg.get(), LeftLeg.get(), RightLeg.get()},
      transform(), anim.get(), fuerza, objetoToApplyForce, punto, kDeadLayer);
  StartRoutine(ReportDeathLater, this);
}

// Adds life points without a clamp, so life can pass initial_life. From 90 of 100, adding 20 sends
// 1.1 to the bar.
void PlayerControl::Modify_Life(int aumentolife) {
  actual_life += static_cast<float>(aumentolife);
  if (InGameHUD* hud = Hud.get())
    hud->UpdateLifeBar(initial_life > 0 ? actual_life / initial_life : 0);
}

// Both increases are shares, rounded up: 0.25 on a clip of 30 gives 37.5, hence 38. The secondary
// increase scales the rounds left at the moment, so none left stays none.
void PlayerControl::Modify_Capacidad(float aumentoCapPrimaria, float aumentoCapSecundaria) {
  PlayerWeapon* weapon = CurrentWeapon;
  if (weapon) {
    ::WeaponParams& params = weapon->WeaponParams();
    params.setClipSize(static_cast<int>(
        std::ceil((1 + aumentoCapPrimaria) * static_cast<float>(params.ClipSize()))));
    // Follows setClipSize so that the weapon is refilled to its new capacity.
    weapon->CurrentClip = weapon->CalculateClipSize();
  }
  bullets_remain_secundaria = static_cast<int>(
      std::ceil((1 + aumentoCapSecundaria) * static_cast<float>(bullets_remain_secundaria)));
  if (InGameHUD* hud = Hud.get(); hud && weapon)
    hud->UpdateBulletsInfo(weapon->CurrentClip, weapon->CalculateClipSize());
}

// Lowers both ends of the spread by the same share, so their ratio holds: 0.2 turns 0.5 into 0.4.
// Each call works on the current values, so repeated calls compound.
void PlayerControl::Modify_Dispersion(float aumentodispersion) {
  if (!CurrentWeapon) return;
  ::WeaponParams& params = CurrentWeapon->WeaponParams();
  params.setDispersionRatioMin(params.DispersionRatioMin() * (1 - aumentodispersion));
  params.setDispersionRatioMax(params.DispersionRatioMax() * (1 - aumentodispersion));
}

// A higher speed means a smaller cadency: 0.2 turns 0.5 into 0.4. Repeated calls compound here as
// well.
void PlayerControl::Modify_VelocidadDisparo(float aumentovelocidad) {
  if (!CurrentWeapon) return;
  ::WeaponParams& params = CurrentWeapon->WeaponParams();
  params.setCadency(params.Cadency() * (1 - aumentovelocidad));
}
