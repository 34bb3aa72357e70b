/*
 * Runs a boss's progress through the waves and the breaking of the set pieces it fires at. Each
 * frame Update compares the mission's wave with the boss's own stage, idUltimaOleada, which may
 * run one ahead and then waits for the mission. Every stage change goes through AdvanceStage,
 * which resets the burst state and asks ChangeCover for the next cover. A long burst borrows the
 * soldier's target and hit chance, and EndShootLong puts back the values saved at Start. The cover
 * list is filled only by the delayed Activar, and ChangeCover does nothing before that.
 */
#include "combat/special_enemies/bosses/minigun_boss.h"

#include "combat/effects/combine_children.h"
#include "combat/effects/object_animation.h"
#include "combat/enemies/cobertura_enemy.h"
#include "combat/enemies/enemy_controller.h"
#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/registry/type_builder.h"
#include "engine/resources/resources.h"
#include "engine/scene/template_asset.h"
#include "missions/runtime/mission.h"
#include "missions/runtime/scripting/animation_break_air.h"
#include "ui/targetting_screen.h"

// ------------------------------------------------------------------ MinigunObjetive

void MinigunObjetive::Start() {
  explosion_ = engine::Resources::Load<engine::Template>(kExplosionTemplate);
}

void MinigunObjetive::StartAnimation() {
  if (isAnimated) return;
  // ShootLong passes over pieces with this flag, so a broken piece is not chosen again.
  isAnimated = true;
  if (ObjectAnimation* a = myanimation.get()) a->setEnabled(true);
  if (CombineChildren* c = mycombine.get()) c->UncombineChildrens();
  StartRoutine(&MinigunObjetive::ExplosionChain);
  StartRoutine(&MinigunObjetive::ShowChain);
  for (const auto& ref : piecesToBreak)
    if (AnimationBreakAir* piece = ref.get()) piece->Activar();
}

engine::Routine<> MinigunObjetive::ExplosionChain() {
  co_await engine::WaitSeconds(kFirstExplosion);
  for (size_t i = 0; i < explosions_refs.size(); ++i) {
    // The step is waited before the slot is checked, so an empty slot leaves a gap and the later
    // explosions keep their times: 0.5, 0.65, 0.8 seconds and so on.
    if (i > 0) co_await engine::WaitSeconds(kChainStep);
    engine::Transform* place = explosions_refs[i].get();
    const engine::GameObject* tmpl = explosion_ ? explosion_->root() : nullptr;
    if (!place || !tmpl) continue;
    engine::GameObject* boom = engine::Instantiate(tmpl, place);
    boom->setName("explosion_train");
    // Clears the template's own offset, so the explosion sits exactly on its place.
    boom->transform()->setLocalPosition(engine::Vector3());
  }
}

// Runs beside ExplosionChain on its own clock: objects appear at 0.35, 0.5 and 0.65 seconds, so
// the second one shows as the first explosion goes off.
engine::Routine<> MinigunObjetive::ShowChain() {
  co_await engine::WaitSeconds(kFirstShown);
  for (size_t i = 0; i < objsToShow.size(); ++i) {
    if (i > 0) co_await engine::WaitSeconds(kChainStep);
    if (engine::GameObject* go = objsToShow[i].get()) go->SetActive(true);
  }
}

void MinigunObjetive::describe(engine::TypeBuilder<MinigunObjetive>& t) {
  using M = MinigunObjetive;
  t.field("indexOleada", &M::indexOleada)
      .field("myanimation", &M::myanimation)
      .field("mycombine", &M::mycombine)
      .field("piecesToBreak", &M::piecesToBreak)
      .field("explosions_refs", &M::explosions_refs)
      .field("objsToShow", &M::objsToShow)
      .field("isAnimated", &M::isAnimated)
      .method("StartAnimation", &M::StartAnimation);
}
ENGINE_TYPE(MinigunObjetive);

// ------------------------------------------------------------------ BossEnemyMinigun

void BossEnemyMinigun::Start() {
  // Read before a burst can replace them; EndShootLong restores these values after every burst.
  if (EnemyController* e = myenemy.get()) {
    lastobjetivePlayer = e->objetivoPlayer;
    lastProbabilidadAcierto = e->probabilidad_damageToPlayer;
  }
  newobjetivoShoot.clear();
  for (MinigunObjetive* o : engine::FindObjectsOfType<MinigunObjetive>())
    newobjetivoShoot.emplace_back(o);
  Invoke("Activar", kActivationDelay);
}

void BossEnemyMinigun::Activar() {
  EnemyController* e = myenemy.get();
  if (!e) return;
  e->isActivoToShooting = true;
  // A copy of the full list is needed, because ChangeCover later overwrites the soldier's own list
  // with just two covers.
  covers = e->covers_available;
}

void BossEnemyMinigun::SetShield(bool shown) {
  if (engine::GameObject* s = shield.get()) s->SetActive(shown);
}

void BossEnemyMinigun::RemoveMarker() {
  if (hasTargetMarkCreated && TargettingScreen::_instance && myenemy && myenemy->Head)
    TargettingScreen::_instance->DestroyTargetting(myenemy->Head->gameObject());
  // Cleared even when no marker was up, so the next one waits its full delay again.
  hasTargetMarkCreated = false;
  countertimetargetMark = 0;
}

void BossEnemyMinigun::AdvanceStage() {
  countertime = 0;
  ++idUltimaOleada;
  shootlongonetime = false;
  ChangeCover();
}

void BossEnemyMinigun::Update() {
  EnemyController* e = myenemy.get();
  if (!e) return;
  isActivo = e->isActivo;
  const IMission* scene = IMission::Current();
  if (!isActivo || (scene && scene->isPaused())) return;
  // Without a mission the boss behaves as in wave 0 of 1.
  const int wave = scene ? scene->id_oleada_actual() : 0;
  const int waves = scene ? scene->total_oleadas() : 1;
  const float dt = engine::Time::deltaTime();

  const engine::Animator* anim = e->anim.get();
  const float aim = anim ? anim->GetFloat("IsAimIK") : 0;

  // Timed ahead of the stage checks and their early returns, so a burst still ends on time when
  // the stage has moved on meanwhile.
  if (isShooting) {
    countertimeShooting += dt;
    if (countertimeShooting >= kBurstTime) EndShootLong();
  }

  // Damage hold: the boss cannot take more than the wave's share while it holds this cover.
  if (e->damage_objetive > 0 && waves > 0 &&
      e->damage / e->damage_objetive >= static_cast<float>(wave + 2) / static_cast<float>(waves)) {
    // The share is (wave + 2) / waves. With 5 waves and a damage_objetive of 1000 the hold starts
    // at 400 in wave 0 and 600 in wave 1; in the last wave it would be 1200, so the boss can reach
    // its goal. A large hit is worked off over several frames, 5 at a time.
    e->damage -= kDamageHold;
    // Lets the stage lead the wave by one at most; otherwise each frame spent over the share would
    // advance it again.
    if (idUltimaOleada < wave + 1) AdvanceStage();
    if (idUltimaOleada <= 6) SetShield(true);
  }

  if (wave == idUltimaOleada && !hasTargetMarkCreated) {
    countertimetargetMark += dt;
    if (countertimetargetMark >= kMarkDelay) {
      if (TargettingScreen::_instance && e->Head)
        TargettingScreen::_instance->CreateTargetting(e->Head->gameObject());
      hasTargetMarkCreated = true;
    }
    // Runs from the first frame in which stage and wave agree, so the shield is already down while
    // the marker delay counts.
    SetShield(false);
  }

  // One enemy may still be standing: with a total of 5, the fourth death is enough. The stage
  // bound keeps this from firing again on the following frames.
  if (scene &&
      scene->EnemiesDiedCounter_enOleadaActual() + 1 >= scene->total_enemigos_enOleadaActual() &&
      idUltimaOleada < wave + 1)
    AdvanceStage();

  if (idUltimaOleada > waves) return;
  // A stage that lags behind the mission catches up by one per frame.
  if (idUltimaOleada < wave) AdvanceStage();
  // A stage ahead of the wave stops here, so its burst timer does not start until the mission's
  // wave arrives.
  if (wave < idUltimaOleada) return;

  countertime += dt;
  const size_t stage = static_cast<size_t>(idUltimaOleada);
  // A stage with no entry in the list has no burst. Otherwise the time must have passed and
  // IsAimIK must have reached 1.
  if (stage < timesToShootLongOnchangeCover.size() && aim >= 1 &&
      countertime > timesToShootLongOnchangeCover[stage] && !isShooting && !shootlongonetime) {
    // Set before the search for a target, so a stage that finds none does not search again every
    // frame.
    shootlongonetime = true;
    ShootLong();
  }
}

void BossEnemyMinigun::ShootLong() {
  EnemyController* e = myenemy.get();
  if (!e) return;
  MinigunObjetive* target = nullptr;
  // The last match in the list wins. Unbroken pieces of earlier stages stay eligible: at stage 1,
  // pieces with indexOleada 0 and 1 both qualify, one with 2 does not.
  for (const auto& ref : newobjetivoShoot)
    if (MinigunObjetive* o = ref.get(); o && o->indexOleada <= idUltimaOleada && !o->isAnimated)
      target = o;
  if (!target) return;
  isShooting = true;
  countertimeShooting = 0;
  if (engine::Animator* a = e->anim.get()) a->SetBool("MGShootLong", true);
  e->objetivoPlayer = target->transform();
  e->probabilidad_damageToPlayer = 0;
  target->StartAnimation();
}

void BossEnemyMinigun::EndShootLong() {
  isShooting = false;
  countertime = 0;
  EnemyController* e = myenemy.get();
  if (!e) return;
  if (engine::Animator* a = e->anim.get()) a->SetBool("MGShootLong", false);
  e->objetivoPlayer = lastobjetivePlayer;
  e->probabilidad_damageToPlayer = lastProbabilidadAcierto;
}

// Moves the boss one step along its cover list. With 4 covers it moves at idcover 0, 1 and 2 and
// stays at 3. The size is cast to int before the subtraction, so an empty list gives -1 and
// returns instead of wrapping round.
void BossEnemyMinigun::ChangeCover() {
  EnemyController* e = myenemy.get();
  // The last cover is never left.
  if (!e || idcover >= static_cast<int>(covers.size()) - 1) return;
  // Raised only for the length of this move and lowered again once the new cover has been looked
  // for.
  e->ChangeCoverOnDestroyed = true;
  if (CoberturaEnemy* old = e->cover_Actual.get()) {
    old->isDamaged = true;
    old->FreeCover();
  }
  CoberturaEnemy* from = covers[static_cast<size_t>(idcover)].get();
  CoberturaEnemy* to = covers[static_cast<size_t>(idcover) + 1].get();
  e->InitialPath.clear();
  if (from) e->InitialPath.emplace_back(from->transform());
  if (to) e->InitialPath.emplace_back(to->transform());
  // All three cover lists of the soldier are narrowed to the cover being left and the next one
  // before the search is started.
  const std::vector<engine::Ref<CoberturaEnemy>> pair{covers[static_cast<size_t>(idcover)],
                                                      covers[static_cast<size_t>(idcover) + 1]};
  e->covers_available = pair;
  e->coversPreferentes = pair;
  e->covers = pair;
  ++idcover;
  e->buscarNuevaCobertura();
  if (CoberturaEnemy* now = e->cover_Actual.get()) now->isDamaged = false;
  e->ChangeCoverOnDestroyed = false;
  RemoveMarker();
}

void BossEnemyMinigun::describe(engine::TypeBuilder<BossEnemyMinigun>& t) {
  using B = BossEnemyMinigun;
  t.field("myenemy", &B::myenemy)
      .field("timesToShootLongOnchangeCover", &B::timesToShootLongOnchangeCover)
      .field("shield", &B::shield)
      .field("idUltimaOleada", &B::idUltimaOleada)
      .field("idcover", &B::idcover)
      .method("Activar", &B::Activar)
      .method("ShootLong", &B::ShootLong)
      .method("EndShootLong", &B::EndShootLong)
      .method("ChangeCover", &B::ChangeCover);
}
ENGINE_TYPE(BossEnemyMinigun);
