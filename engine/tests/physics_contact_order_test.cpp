// The solver meets the contacts in an order of their own: the same bodies, shapes and poses give
// the same step to the bit, whenever the broad phase happened to meet each collider. A pile of
// boxes and a jointed chain tumble among walking characters whose trigger limbs the broad phase
// meets at every frame, or only where something may read them (the limbs' waiting), which
// reorders its list of pairs all the time.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/physics/collider.h"
#include "engine/physics/joints.h"
#include "engine/physics/physics_module.h"
#include "engine/physics/rigidbody.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/physics_scene.h"

namespace engine {
namespace {

constexpr float kDt = 0.02f;
constexpr int kFrames = 260;
constexpr int kWalkers = 6;

uint32_t Bits(float f) {
  uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

class Scene : public coverline::testing::PhysicsScene {
 public:
  // The poses of every dynamic body at every frame, each float by its bits.
  std::vector<std::string> Run() {
    auto* m = Runtime::GetModule<PhysicsModule>();
    Object("ground", {0, -0.5f, 0})->AddComponent<BoxCollider>()->setSize({40, 1, 40});
    Object("wall", {3, 1, 0})->AddComponent<BoxCollider>()->setSize({0.3f, 2, 6});
    std::vector<Rigidbody*> bodies;
    // A loose pile: three layers of boxes, each a little off the one below, so that it falls
    // apart and its boxes meet one another over and over.
    for (int layer = 0; layer < 3; ++layer)
      for (int i = 0; i < 4; ++i) {
        const float x = 0.55f * static_cast<float>(i) + 0.17f * static_cast<float>(layer);
        const Vector3 at(x, 0.3f + 0.62f * static_cast<float>(layer), 0.1f * layer);
        GameObject* go = Object(fmt::format("box{}_{}", layer, i), at);
        start.push_back(at);
        go->transform()->setLocalEulerAngles({0, 15.0f * static_cast<float>(i + layer), 0});
        go->AddComponent<BoxCollider>()->setSize({0.5f, 0.5f, 0.5f});
        bodies.push_back(go->AddComponent<Rigidbody>());
      }
    // A chain of three jointed capsules dropped on the pile.
    Rigidbody* last = nullptr;
    for (int i = 0; i < 3; ++i) {
      GameObject* go = Object(fmt::format("link{}", i), {0.4f + 0.45f * i, 3.5f, 0.2f});
      auto* c = go->AddComponent<CapsuleCollider>();
      c->setDirection(0);
      c->setRadius(0.12f);
      c->setHeight(0.45f);
      Rigidbody* rb = go->AddComponent<Rigidbody>();
      if (last) {
        auto* j = go->AddComponent<CharacterJoint>();
        j->connectedBody = last;
        j->anchor = {-0.22f, 0, 0};
      }
      bodies.push_back(rb);
      last = rb;
    }
    // Characters of trigger limbs on kinematic bodies, walking round the pile and through it.
    std::vector<GameObject*> walkers;
    for (int w = 0; w < kWalkers; ++w) {
      GameObject* walker = Object(fmt::format("walker{}", w), {});
      GameObject* hips = Limb(fmt::format("hips{}", w), {0, 1, 0}, walker->transform());
      Trigger<CapsuleCollider>(hips)->setHeight(0.5f);
      GameObject* chest = Limb(fmt::format("chest{}", w), {0, 0.4f, 0}, hips->transform());
      Trigger<BoxCollider>(chest)->setSize({0.4f, 0.3f, 0.2f});
      GameObject* arm = Limb(fmt::format("arm{}", w), {0.3f, 0.1f, 0}, chest->transform());
      auto* sleeve = Trigger<CapsuleCollider>(arm);
      sleeve->setDirection(0);
      sleeve->setRadius(0.06f);
      sleeve->setHeight(0.6f);
      GameObject* leg = Limb(fmt::format("leg{}", w), {0.1f, -0.5f, 0}, hips->transform());
      Trigger<CapsuleCollider>(leg)->setRadius(0.08f);
      walkers.push_back(walker);
    }
    std::vector<std::string> out;
    for (int frame = 0; frame < kFrames; ++frame) {
      const float f = static_cast<float>(frame);
      for (int w = 0; w < kWalkers; ++w) {
        const float phase = f * (0.03f + 0.007f * static_cast<float>(w)) + static_cast<float>(w);
        const float r = 0.6f + 0.5f * static_cast<float>(w);
        Transform* t = walkers[static_cast<size_t>(w)]->transform();
        t->setPosition({0.8f + r * std::cos(phase), 0, r * std::sin(phase)});
        t->setLocalEulerAngles({0, 57.3f * phase, 0});
        t->GetChild(0)->GetChild(0)->GetChild(0)->setLocalEulerAngles({0, 0, 50 * std::sin(f / 3)});
      }
      if (frame == 90) {  // one more box, thrown in while the pile settles
        GameObject* go = Object("late", {-1.5f, 1.2f, 0.3f});
        go->AddComponent<BoxCollider>()->setSize({0.4f, 0.4f, 0.4f});
        Rigidbody* rb = go->AddComponent<Rigidbody>();
        rb->setVelocity({6, 1, 0});
        bodies.push_back(rb);
      }
      m->PhysicsStep(kDt);
      std::string line = fmt::format("{}:", frame);
      for (Rigidbody* rb : bodies) {
        const Transform* t = rb->gameObject()->transform();
        const Vector3 p = t->position();
        const Quaternion q = t->rotation();
        line += fmt::format(" {:08x}{:08x}{:08x}{:08x}{:08x}{:08x}{:08x}", Bits(p.x), Bits(p.y),
                            Bits(p.z), Bits(q.x), Bits(q.y), Bits(q.z), Bits(q.w));
      }
      out.push_back(std::move(line));
    }
    // The pile came apart: some box ended far from where it started.
    moved = 0;
    for (size_t i = 0; i < 12; ++i)
      if ((bodies[i]->gameObject()->transform()->position() - start[i]).magnitude() > 0.3f) ++moved;
    DestroyAll();
    start.clear();
    m->PhysicsStep(kDt);
    return out;
  }
  int moved = 0;

 private:
  std::vector<Vector3> start;
};

using PhysicsContactOrderTest = coverline::testing::EngineTest;

TEST_F(PhysicsContactOrderTest, BodiesStepTheSameWheneverTheBroadPhaseMetTheLimbs) {
  auto* m = Runtime::GetModule<PhysicsModule>();
  Scene scene;
  const std::vector<std::string> lazy = scene.Run();
  EXPECT_GE(scene.moved, 4);
  m->setLimbsWait(false);
  const std::vector<std::string> placed = scene.Run();
  ASSERT_EQ(lazy.size(), placed.size());
  for (size_t i = 0; i < lazy.size(); ++i) ASSERT_EQ(lazy[i], placed[i]) << "frame " << i;
}

}  // namespace
}  // namespace engine
