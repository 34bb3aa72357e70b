// Cars on wheels: one physics step of 20 cars standing on four wheel colliders each, beside the
// same 20 bodies held up by four plain downward rays each (a spring force per ray) in the same
// run. The wheels add their grip and spin to the rays; the pair should stay within 2x.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_module.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"

namespace {

using engine::Vector3;

// Both benchmarks use the same car count and time step, so their per-step times compare directly.
constexpr int kCars = 20;
constexpr float kDt = 0.02f;
const std::array<Vector3, 4> kMounts = {Vector3{-0.9f, -0.2f, 1.5f}, Vector3{0.9f, -0.2f, 1.5f},
                                        Vector3{-0.9f, -0.2f, -1.5f}, Vector3{0.9f, -0.2f, -1.5f}};

// Borrowed pointers into the scene that Build creates. `mounts` holds four entries per body in
// both variants, while `wheels` stays empty in the plain-ray one.
struct Cars {
  std::vector<engine::Rigidbody*> bodies;
  std::vector<engine::WheelCollider*> wheels;
  std::vector<engine::Transform*> mounts;
};

Cars Build(bool withWheels) {
  engine::Runtime::Reset();
  engine::GameObject* floor = engine::GameObject::Create("floor");
  floor->transform()->setPosition({0, -0.5f, 0});
  floor->AddComponent<engine::BoxCollider>()->setSize({400, 1, 400});
  Cars cars;
  for (int i = 0; i < kCars; ++i) {
    engine::GameObject* car = engine::GameObject::Create("car");
    // A grid of five columns 8 apart and four rows 10 apart. Car 7 gets x = 2 * 8 - 16 = 0 and z =
    // 1 * 10 - 15 = -5, so the 2 by 4 boxes start well clear of each other.
    car->transform()->setPosition(
        {static_cast<float>(i % 5) * 8 - 16, 0.85f, static_cast<float>(i / 5) * 10 - 15});
    car->AddComponent<engine::BoxCollider>()->setSize({2, 0.5f, 4});
    auto* rb = car->AddComponent<engine::Rigidbody>();
    rb->mass = 1000;
    cars.bodies.push_back(rb);
    for (const Vector3& m : kMounts) {
      engine::GameObject* w = engine::GameObject::Create("wheel");
      w->transform()->SetParent(car->transform(), false);
      w->transform()->setLocalPosition(m);
      cars.mounts.push_back(w->transform());
      if (withWheels) {
        auto* wc = w->AddComponent<engine::WheelCollider>();
        wc->radius = 0.4f;
        wc->motorTorque = (i % 2) ? 200.0f : 0.0f;  // half of them rolling
        cars.wheels.push_back(wc);
      }
    }
  }
  return cars;
}

void Counter(benchmark::State& state) {
  // An inverted rate is elapsed seconds divided by iterations: 1,000 steps in 0.05 s report
  // 0.00005, that is 50 microseconds a step.
  state.counters["per_step"] =
      benchmark::Counter(static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_Step20CarsOnWheelColliders(benchmark::State& state) {
  Cars cars = Build(true);
  auto* m = engine::Runtime::GetModule<engine::PhysicsModule>();
  auto step = [&] {
    for (engine::WheelCollider* w : cars.wheels) w->Step(kDt);
    m->PhysicsStep(kDt);
  };
  // One simulated second (50 * 0.02) runs untimed, so that the first drop onto the wheels stays
  // out of the measurement.
  for (int i = 0; i < 50; ++i) step();
  for (auto _ : state) {
    // Woken before every step so that resting bodies cannot fall asleep and make the step cheaper;
    // the other benchmark pays the same cost.
    for (engine::Rigidbody* rb : cars.bodies) rb->WakeUp();
    step();
  }
  Counter(state);
}
BENCHMARK(BM_Step20CarsOnWheelColliders)->Unit(benchmark::kMicrosecond);

void BM_Step20CarsOnPlainRays(benchmark::State& state) {
  Cars cars = Build(false);
  auto* m = engine::Runtime::GetModule<engine::PhysicsModule>();
  auto step = [&] {
    for (engine::Transform* t : cars.mounts) {
      const Vector3 down = t->up() * -1.0f;
      const auto hit = engine::Physics::Raycast(t->position(), down, 0.7f);
      if (!hit) continue;
      auto* rb = t->parent()->gameObject()->GetComponent<engine::Rigidbody>();
      // The push grows with how far the ray is shortened: at a distance of 0.65 it is 35000 * 0.05
      // = 1750. It is applied before PhysicsStep, so that step can act on it.
      rb->AddForceAtPosition(t->up() * (35000 * (0.7f - hit->distance)), hit->point);
    }
    m->PhysicsStep(kDt);
  };
  for (int i = 0; i < 50; ++i) step();
  for (auto _ : state) {
    for (engine::Rigidbody* rb : cars.bodies) rb->WakeUp();
    step();
  }
  Counter(state);
}
BENCHMARK(BM_Step20CarsOnPlainRays)->Unit(benchmark::kMicrosecond);

}  // namespace
