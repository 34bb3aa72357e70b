#pragma once
// Runtime: owns all engine state and steps frames.
//
// Frame order of one Step():
//   1. input, device clock, the actions other threads posted (MainThread::Post), pumps of
//      asynchronous operations (scene-load slices, requests)
//   2. Start of new components
//   3. fixed steps, zero or more: FixedUpdate, routines awaiting the fixed step, modules'
//      physics step (contacts and triggers)
//   4. Update
//   5. due scheduled calls
//   6. routines awaiting a frame, seconds (game or real), a predicate or an operation
//   7. modules' animation step
//   8. LateUpdate
//   9. modules' camera pass
//  10. routines awaiting the end of the frame
//  11. deferred destruction, then a pending scene load

#include <cstdint>
#include <string>
#include <type_traits>
#include <typeindex>

#include "engine/core/routine.h"

namespace engine {

// An engine facility with per-frame work (physics, animation, audio, net...). One instance per
// engine reset; modules are made in registration order.
class RuntimeModule {
 public:
  virtual ~RuntimeModule() = default;
  virtual void PumpAsync(float /*unscaledDt*/) {}    // step 1
  virtual void PhysicsStep(float /*fixedDt*/) {}     // step 3, after FixedUpdate and its routines
  virtual void Animate(float /*dt*/) {}              // step 7
  virtual void CameraPass() {}                       // step 9
  virtual void EndOfFrame() {}                       // step 11, after destruction
};

class Runtime {
 public:
  // A fresh engine: no objects, default clock, fresh modules, every engine static reset, and
  // the reset hooks run. The project settings and content roots are kept.
  static void Reset();
  // Reads project settings (layers, tags, scenes, time) from <contentRoot>/project.json and
  // makes contentRoot the first resource root. Throws std::runtime_error naming the file and
  // place on bad input.
  static void LoadProject(const std::string& contentRoot);

  // One frame of `dt` seconds of real time.
  static void Step(double dt);
  static void StepFrames(int frames, double dt);
  // Steps frames of `dt` until `seconds` of real time have passed.
  static void RunFor(double seconds, double dt);

  static bool quitRequested();

  template <class M>
  static M* GetModule() {
    return static_cast<M*>(FindModule(std::type_index(typeid(M))));
  }
  static RuntimeModule* FindModule(std::type_index type);
  // Called from static initialisers with a lambda without captures making the module (as a
  // std::unique_ptr); `order` sorts the per-frame calls (lower first).
  template <class F>
  static bool RegisterModule(std::type_index type, int order, F /*factory*/) {
    static_assert(std::is_empty_v<F> && std::is_default_constructible_v<F>,
                  "a module factory is a lambda without captures");
    return RegisterModuleFactory(type, order, []() -> RuntimeModule* { return F{}().release(); });
  }
  static bool RegisterModuleFactory(std::type_index type, int order, RuntimeModule* (*factory)());
  // Static state outside the engine (game singletons, caches) registers its own reset here.
  static void AddResetHook(void (*hook)());
  // Run after every reset hook, in registration order: for a part that puts its services into
  // the state of parts below it, which their own reset hooks have just put back to defaults.
  static void AddAfterResetHook(void (*hook)());

  // A routine that no behaviour owns; it runs until it ends or the engine resets.
  static RoutineHandle StartGlobalRoutine(Routine<void> routine);
  template <class T>
  static RoutineHandle StartGlobalRoutine(Routine<T> routine) {
    return StartGlobalErased(std::move(routine).release());
  }
  static RoutineHandle StartGlobalErased(detail::RoutineFrame frame);

 private:
  Runtime() = delete;
};

}  // namespace engine
