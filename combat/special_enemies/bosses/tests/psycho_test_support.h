#pragma once
// A psychic boss in a small mission with a player at the origin: a bare boss object with the
// boss's animator, the content's psychic grenade as its template, and covers made in code.

#include <cmath>
#include <memory>
#include <string>

#include "combat/effects/noise_motion.h"
#include "combat/effects/shot_effects.h"
#include "combat/effects/tests/grenade_test_support.h"
#include "combat/enemies/cobertura_enemy.h"
#include "combat/enemies/enemy_controller.h"
#include "combat/special_enemies/bosses/psychic_grenade.h"
#include "combat/special_enemies/bosses/psycho_soldier.h"
#include "engine/scene/template_asset.h"

namespace coverline::testing {

class PsychoTest : public GrenadeTest {
 protected:
  static constexpr const char* kGrenade = "Prefabs/PsychicGrenade";

  void SetUp() override {
    GrenadeTest::SetUp();
    tmpl = engine::Resources::Load<engine::Template>(kGrenade);
    ASSERT_TRUE(tmpl);
  }

  PsychoSoldier* Boss(engine::Vector3 at = {0, 0, 12}) {
    engine::GameObject* go = engine::GameObject::Create("psycho");
    go->transform()->setPosition(at);
    auto* anim = go->AddComponent<engine::Animator>();
    anim->controller = engine::AssetRef<engine::AnimatorController>(
        engine::Resources::Load<engine::AnimatorController>("Animators/PsychoSoldier"),
        "Animators/PsychoSoldier");
    auto* ps = go->AddComponent<PsychoSoldier>();
    ps->Anim = anim;
    ps->GrenadePrefab = engine::AssetRef<engine::GameObject>(kGrenade, tmpl, tmpl->root());
    Step();  // the animator takes its parameters
    return ps;
  }

  CoberturaEnemy* Cover(const std::string& name, engine::Vector3 at) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->transform()->setPosition(at);
    return go->AddComponent<CoberturaEnemy>();
  }

  // A grenade that has finished its rise: in the scene, neither thrown nor exploded.
  PsychicGrenade* Hovering(PsychoSoldier* ps, engine::Vector3 at) {
    engine::GameObject* go = engine::Instantiate(tmpl->root(), at, engine::Quaternion::identity());
    auto* g = go->GetComponent<PsychicGrenade>();
    g->Grenade->ActivationButDontExplode();
    g->Grenade->OnExplode_Callback = [ps] { ps->Grenade_OnExplode(); };
    ps->availableGrenades.emplace_back(g);
    return g;
  }

  // A set-up, active soldier of the content's templates, linked to the mission.
  EnemyController* Soldier(engine::Vector3 at, const std::string& name) {
    auto t = engine::Resources::Load<engine::Template>("CentinelasPrefabs/enemies/SoldierRifle");
    engine::GameObject* go = engine::Instantiate(t->root(), at, engine::Quaternion::identity());
    go->setName(name);
    auto* e = go->GetComponent<EnemyController>();
    e->myscenecontroller = mission;
    e->PreStart();
    e->isActivo = true;
    return e;
  }
  // A shot of `damage` at the chest.
  static void Hit(EnemyController* e, float damage) {
    engine::Transform* t = e->Spine2.get();
    e->ApplyDamage(damage, 1, engine::Vector3::forward(), t, t->position(), 2, true);
  }

  std::shared_ptr<engine::Template> tmpl;
};

}  // namespace coverline::testing
