// The simple walker and the zombie hit zone: a flat walk at its target, the ragdoll made once,
// frozen and then removed, and the damage multiplier of each body zone.

#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "combat/special_enemies/mutant/mutante2.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/joints.h"
#include "engine/physics/rigidbody.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vector3;

struct ZoneCase {
  std::string name;
  int zone;
  float multiplier;
};
std::ostream& operator<<(std::ostream& o, const ZoneCase& c) {
  return o << c.name;
}

class ZombieZoneTest : public ::testing::TestWithParam<ZoneCase> {};

TEST_P(ZombieZoneTest, ZoneSetsItsMultiplier) {
  const ZoneCase& c = GetParam();
  EXPECT_FLOAT_EQ(ZombieBodyParameter::MultiplierOf(c.zone), c.multiplier);
}

// Zones 0 and 2 have no case of their own in MultiplierOf and must get the default of one half.
INSTANTIATE_TEST_SUITE_P(Zombie, ZombieZoneTest,
                         ::testing::Values(ZoneCase{"Zone1", 1, 1}, ZoneCase{"Zone3", 3, 0.75f},
                                           ZoneCase{"Zone4", 4, 0.3f}, ZoneCase{"Zone0", 0, 0.5f},
                                           ZoneCase{"Zone2", 2, 0.5f}),
                         [](const auto& info) { return info.param.name; });

class Mutante2Test : public coverline::testing::EngineTest {
 protected:
  // With false the new object keeps its local pose under the parent rather than its world pose.
  Transform* Bone(const std::string& name, Transform* parent) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(parent, false);
    return go->transform();
  }
  // The shoulders hang from pecho in this hierarchy, while activaBody joins them to centro; the
  // joints need not follow the parents.
  mutante2* Build() {
    GameObject* go = GameObject::Create("mutante2");
    auto* m = go->AddComponent<mutante2>();
    Transform* r = go->transform();
    m->centro = Bone("centro", r);
    m->cadera1 = Bone("cadera1", m->centro.get());
    m->cadera2 = Bone("cadera2", m->centro.get());
    m->pierna1 = Bone("pierna1", m->cadera1.get());
    m->pierna2 = Bone("pierna2", m->cadera2.get());
    m->pecho = Bone("pecho", m->centro.get());
    m->cuello = Bone("cuello", m->pecho.get());
    m->hombro1 = Bone("hombro1", m->pecho.get());
    m->hombro2 = Bone("hombro2", m->pecho.get());
    return m;
  }
};

TEST_F(Mutante2Test, WalksAtItsTargetInItsOwnPlane) {
  mutante2* m = Build();
  GameObject* target = GameObject::Create("target");
  // Raised by 5, so a walk that followed the target's height would move y away from 0.
  target->transform()->setPosition(Vector3(0, 5, 10));
  m->target = target->transform();
  RunFor(1.0);
  const Vector3 p = m->transform()->position();
  EXPECT_EQ(p.y, 0);
  // At the default speed of 2 one second covers 2 units; at speed 4 the next second adds 4, giving
  // 6.
  EXPECT_NEAR(p.z, 2, 0.1f);
  EXPECT_GT(m->transform()->forward().z, 0.99f);
  m->cambiarspeed(4);
  RunFor(1.0);
  EXPECT_NEAR(m->transform()->position().z, 6, 0.1f);
}

TEST_F(Mutante2Test, RagdollIsMadeOnceFrozenFourSecondsLaterAndGoneThreeAfter) {
  mutante2* m = Build();
  GameObject* go = m->gameObject();
  m->activaBody(Vector3(0, 0, 1), m->pecho.get(), m->pecho->position());
  EXPECT_TRUE(m->isDead());
  // A repeat must change nothing: without the bodyactivado_ guard Join would add another eight
  // joints, 16 in all, while BodyOn would still leave nine bodies.
  m->activaBody(Vector3(0, 0, 1), m->pecho.get(), m->pecho->position());
  EXPECT_EQ(go->GetComponentsInChildren<engine::Rigidbody>().size(), 9u);
  // Each bone but centro, the root of the joints, carries one joint, so nine bones give eight.
  EXPECT_EQ(go->GetComponentsInChildren<engine::CharacterJoint>().size(), 8u);
  EXPECT_EQ(m->cuello->gameObject()->GetComponent<engine::CharacterJoint>()->connectedBody.get(),
            m->pecho->gameObject()->GetComponent<engine::Rigidbody>());
  // Just past the 4 s at which desactivaBody runs.
  RunFor(4.1);
  for (engine::Rigidbody* rb : go->GetComponentsInChildren<engine::Rigidbody>()) {
    EXPECT_TRUE(rb->isKinematic);
    EXPECT_EQ(rb->velocity(), Vector3(0, 0, 0));
  }
  EXPECT_TRUE(engine::FindObjectOfType<mutante2>() != nullptr);
  // The total is now 7.2 s, past the 4 + 3 s at which hidemutante destroys the object.
  RunFor(3.1);
  EXPECT_EQ(engine::FindObjectOfType<mutante2>(), nullptr);
}

}  // namespace
