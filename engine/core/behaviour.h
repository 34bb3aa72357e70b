#pragma once
// Behaviour: a component with an enabled flag and the engine's callbacks.

#include <cstdint>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/routine.h"

namespace engine {

class Collider;
struct Collision;
class RenderTexture;

namespace detail {
template <class F, class... A>
concept RoutineFactory = !std::is_member_function_pointer_v<std::decay_t<F>> &&
                         std::is_invocable_v<std::decay_t<F>&, std::decay_t<A>&...>;
template <class R>
struct RoutineResult {};
template <class R>
struct RoutineResult<Routine<R>> {
  using type = R;
};
// Hold copies of the arguments in their own frame for as long as the routine they start runs.
template <class R, class T, class... P, class... V>
Routine<R> RunMember(T* self, Routine<R> (T::*method)(P...), V... args) {
  if constexpr (std::is_void_v<R>)
    co_await (self->*method)(static_cast<P&&>(args)...);
  else
    co_return co_await (self->*method)(static_cast<P&&>(args)...);
}
template <class R, class F, class... V>
Routine<R> RunFactory(F factory, V... args) {
  if constexpr (std::is_void_v<R>)
    co_await factory(args...);
  else
    co_return co_await factory(args...);
}
}  // namespace detail

class Behaviour : public Component {
 public:
  ~Behaviour() override;

  bool enabled() const { return enabled_; }
  void setEnabled(bool value);
  // Enabled, and its object active in the hierarchy.
  bool isActiveAndEnabled() const;
  // Counts the behaviours marked for destruction by Destroy (never reset): unchanged since a
  // caller last looked means no behaviour has stopped being found since then.
  static uint64_t DestroyMarkCount();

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
  // False while none of its contact and trigger callbacks would do anything (a sensor whose
  // owner has nothing to look for): the physics then does not hand it contacts, and a pair that
  // nobody else hears is not tested, so it meets what it touches as an enter at the first step
  // it answers true again. Asked at most once a step for the narrow phase, and again before a
  // dispatch would call it.
  virtual bool HearsContactsNow() const { return true; }
  virtual void OnBecameVisible() {}
  virtual void OnBecameInvisible() {}
  virtual void OnApplicationFocus(bool /*hasFocus*/) {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}
  virtual void OnAnimatorIK(int /*layerIndex*/) {}
  // A renderer of this object is about to be drawn by a camera (once per camera that sees it).
  virtual void OnWillRenderObject() {}
  // This object's camera has rendered the scene; its image effects come next.
  virtual void OnPostRender() {}
  virtual void OnRenderImage(RenderTexture* /*source*/, RenderTexture* /*destination*/) {}

  // --- routines (see routine.h for what a routine may safely use) ---
  // Runs the routine's first segment at once; later segments resume as its awaits complete.
  // Deactivating or destroying this behaviour's object stops it; disabling does not.
  RoutineHandle StartRoutine(Routine<void> routine);
  template <class T>
  RoutineHandle StartRoutine(Routine<T> routine) {
    return StartRoutineErased(std::move(routine).release());
  }
  // A member routine of this behaviour: StartRoutine(&Turret::Reload, 2.0f). The arguments are
  // copied into the routine's frame, so the caller's locals may go. An invalid handle when this
  // behaviour is not a T.
  template <class T, class R, class... P, class... A>
  RoutineHandle StartRoutine(Routine<R> (T::*method)(P...), A&&... args) {
    static_assert(std::is_base_of_v<Behaviour, T>, "a member routine of a behaviour");
    static_assert(sizeof...(P) == sizeof...(A), "one argument for every parameter");
    T* self = dynamic_cast<T*>(this);
    if (!self) return {};
    return StartRoutineErased(
        detail::RunMember<R, T, P...>(self, method, std::decay_t<A>(std::forward<A>(args))...)
            .release());
  }
  // A function, or a lambda without captures, making the routine from the arguments, which are
  // copied into the routine's frame: StartRoutine([](Turret* t) -> Routine<> { ... }, this).
  template <class F, class... A>
  RoutineHandle StartRoutine(F&& factory, A&&... args) requires detail::RoutineFactory<F, A...> {
    static_assert(detail::kStatelessFactory<F>,
                  "a routine factory's captures are gone once the routine waits: capture nothing "
                  "and pass what it needs as arguments, or use StartRoutine(&T::Method, args...)");
    using R = typename detail::RoutineResult<
        std::invoke_result_t<std::decay_t<F>&, std::decay_t<A>&...>>::type;
    return StartRoutineErased(detail::RunFactory<R>(std::decay_t<F>(std::forward<F>(factory)),
                                                    std::decay_t<A>(std::forward<A>(args))...)
                                  .release());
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
  // The calls scheduled by name and not yet run or cancelled (a repeating one counts once).
  size_t pendingInvokeCount() const { return pendingInvokes_; }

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
  std::vector<detail::TaskRef> routines_;
};

}  // namespace engine
