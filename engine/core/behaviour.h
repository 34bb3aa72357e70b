#pragma once
// Behaviour: a component with an enabled flag and the engine's callbacks.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/routine.h"

namespace engine {

class Collider;
struct Collision;
class RenderTexture;

class Behaviour : public Component {
 public:
  ~Behaviour() override;

  bool enabled() const { return enabled_; }
  void setEnabled(bool value);
  // Enabled, and its object active in the hierarchy.
  bool isActiveAndEnabled() const;

  // --- lifecycle and callbacks (all empty by default) ---
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider* /*other*/) {}
  virtual void OnTriggerStay(Collider* /*other*/) {}
  virtual void OnTriggerExit(Collider* /*other*/) {}
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}
  virtual void OnCollisionStay(const Collision& /*collision*/) {}
  virtual void OnCollisionExit(const Collision& /*collision*/) {}
  virtual void OnBecameVisible() {}
  virtual void OnBecameInvisible() {}
  virtual void OnApplicationFocus(bool /*hasFocus*/) {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}
  virtual void OnAnimatorIK(int /*layerIndex*/) {}
  virtual void OnRenderImage(RenderTexture* /*source*/, RenderTexture* /*destination*/) {}

  // --- routines ---
  // Runs the routine's first segment at once; later segments resume as its awaits complete.
  // Deactivating or destroying this behaviour's object stops it; disabling does not.
  RoutineHandle StartRoutine(Routine<void> routine);
  template <class T>
  RoutineHandle StartRoutine(Routine<T> routine) {
    return StartRoutineErased(std::move(routine).release());
  }
  void StopRoutine(RoutineHandle& handle);
  void StopAllRoutines();
  size_t runningRoutineCount() const { return routines_.size(); }

  // --- calls scheduled by method name, on game time ---
  void Invoke(std::string_view method, float delay);
  void InvokeRepeating(std::string_view method, float delay, float interval);
  void CancelInvoke(std::string_view method);
  void CancelInvoke();
  bool IsInvoking(std::string_view method) const;
  bool IsInvoking() const;

  bool started() const { return started_; }

 protected:
  Behaviour() = default;

 private:
  friend class World;
  friend class Runtime;
  friend void detail::ForgetRoutine(Behaviour* owner, const detail::RoutineTask* task);
  RoutineHandle StartRoutineErased(detail::RoutineFrame frame);

  bool enabled_ = true;
  bool awoken_ = false;
  bool enableCalled_ = false;  // OnEnable ran and OnDisable has not yet
  bool started_ = false;
  bool startQueued_ = false;
  bool listed_ = false;  // in the runtime's per-frame lists
  uint32_t hooks_ = 0;
  uint32_t listSlot_[3] = {0, 0, 0};  // its entry in the fixed, update and late lists
  uint32_t startSlot_ = 0;            // its entry in the start queue while startQueued_
  uint32_t pendingInvokes_ = 0;
  std::vector<std::shared_ptr<detail::RoutineTask>> routines_;
};

}  // namespace engine
