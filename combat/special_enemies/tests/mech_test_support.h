/*
 * Builds a mech as a tree of plain objects and fills in its controller's references by hand, so
 * the tests need no mech template. BuildMech works from the root down through Child and Smoke,
 * since both want the transform of a parent that already exists. The result shares `controller`
 * and `player` with the fixture and is entered in the controller's mech list. It has no path: a
 * test that wants a walk sets InitialPath before its first Step().
 */
#pragma once
// A mech built in code for the mech's tests: body, three cannons with their muzzle flashes and
// smoke, the pilot's seat and the target-marker anchors, on a mission controller with its
// player (ControllerTest). The mech starts (its set-up runs) on the first Step().

#include <string>

#include "combat/special_enemies/mech_controller.h"
#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/particles/particle_system.h"
#include "engine/resources/resources.h"
#include "missions/runtime/tests/mission_scene.h"

namespace coverline::testing {

class MechTest : public ControllerTest {
 protected:
  engine::GameObject* Child(const std::string& name, engine::Transform* parent,
                            const engine::Vector3& p) {
    // The position is set after the parenting, so p is an offset from the parent. CanonLeft at
    // (-1.8, 0, 0.5) under Body at (0, 3.5, 0) ends up at (-1.8, 3.5, 20.5) in the world for a
    // mech at the default (0, 0, 20).
    engine::GameObject* go = engine::GameObject::Create(name);
    go->transform()->SetParent(parent, false);
    go->transform()->setLocalPosition(p);
    return go;
  }
  engine::ParticleSystem* Smoke(const std::string& name, engine::Transform* parent) {
    auto* ps =
        Child(name, parent, engine::Vector3(0, 0, 1))->AddComponent<engine::ParticleSystem>();
    // Not looping and stopped, so isPlaying() turns true only when the mech itself plays the
    // effect. The footstep test tells the left foot from the right that way.
    ps->loop = false;
    ps->Stop();
    return ps;
  }
  // A mech at `at` facing +Z with the mechs' animator, its controller wired to this test's
  // controller and player.
  MechController* BuildMech(const engine::Vector3& at = engine::Vector3(0, 0, 20)) {
    engine::GameObject* root = engine::GameObject::Create("mech");
    root->transform()->setPosition(at);
    // Adding the controller before its parts exist works because its set-up waits for the first
    // Step(). Everything assigned below must be in place by then.
    auto* m = root->AddComponent<MechController>();
    root->AddComponent<engine::Animator>()->setRuntimeAnimatorController(
        engine::Resources::Load<engine::AnimatorController>("Animators/Mech"));
    engine::Transform* r = root->transform();
    engine::Transform* body = Child("Body", r, engine::Vector3(0, 3.5f, 0))->transform();
    m->body = body;
    m->canonLeft = Child("CanonLeft", body, engine::Vector3(-1.8f, 0, 0.5f))->transform();
    m->canonRight = Child("CanonRight", body, engine::Vector3(1.8f, 0, 0.5f))->transform();
    m->canonCentral = Child("CanonCentral", body, engine::Vector3(0, 0.9f, 0.8f))->transform();
    m->spawnFire_canonLeft1 = Child("FireLeft1", m->canonLeft.get(), engine::Vector3(-0.2f, 0, 1));
    m->spawnFire_canonLeft2 = Child("FireLeft2", m->canonLeft.get(), engine::Vector3(0.2f, 0, 1));
    m->spawnFire_canonRight1 =
        Child("FireRight1", m->canonRight.get(), engine::Vector3(-0.2f, 0, 1));
    m->spawnFire_canonRight2 =
        Child("FireRight2", m->canonRight.get(), engine::Vector3(0.2f, 0, 1));
    m->spawnFire_canonCentral =
        Child("FireCentral", m->canonCentral.get(), engine::Vector3(0, 0, 1));
    m->humo_canonLeft1 = Smoke("SmokeLeft1", m->canonLeft.get());
    m->humo_canonLeft2 = Smoke("SmokeLeft2", m->canonLeft.get());
    m->humo_canonRight1 = Smoke("SmokeRight1", m->canonRight.get());
    m->humo_canonRight2 = Smoke("SmokeRight2", m->canonRight.get());
    // The footstep dust hangs from the root, at ground height, and not from the body 3.5 above it.
    m->humo_pisadaLeft = Smoke("FootLeft", r);
    m->humo_pisadaRight = Smoke("FootRight", r);
    m->enemy_inside_spawn = Child("Seat", body, engine::Vector3(0, 0, -0.2f))->transform();
    m->canonLeft_TargettingRef = Child("MarkLeft", m->canonLeft.get(), engine::Vector3(0, 0.4f, 0));
    m->canonRight_TargettingRef =
        Child("MarkRight", m->canonRight.get(), engine::Vector3(0, 0.4f, 0));
    m->canonCentral_TargettingRef =
        Child("MarkCentral", m->canonCentral.get(), engine::Vector3(0, 0.4f, 0));
    m->Cabina_TargettingRef = Child("MarkCabin", body, engine::Vector3(0, 0.6f, 0));
    m->myscenecontroller = controller;
    m->myplayercontroller = player;
    // Mechs are listed in the order they are built, so a second BuildMech in the same test adds to
    // the list and replaces nothing.
    controller->map_mechs.emplace_back(m);
    return m;
  }
};

}  // namespace coverline::testing
