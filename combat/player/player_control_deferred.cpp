// The player's deferred calls: waits on frame time × the slow-motion inverse, so they keep their
// real length in slow motion and stop in pause.

#include "combat/player/player_control.h"
#include "engine/core/routine.h"
#include "engine/core/time.h"
#include "missions/runtime/timescaling.h"

// Delays the player's callbacks: waitAndInvoke keeps a request in invokeRequests while
// waitForSeconds counts down, and cancelInvoke clears the flag on matching requests, which is read
// only once the wait ends.
engine::Routine<> PlayerControl::waitForSeconds(float time) {
  while (time > 0) {
    const float inv = TIMESCALING::_instance ? TIMESCALING::_instance->InvFactorSlowMotion : 1;
    time -= engine::Time::deltaTime() * inv;
    co_await engine::NextFrame();
  }
}

engine::Routine<> PlayerControl::waitAndInvoke(float time, PlayerCallback action) {
  if (spareInvokeRequests_.empty()) spareInvokeRequests_.emplace_back();
  auto request = spareInvokeRequests_.begin();
  *request = WaitAndInvokeRequest{action, true};
  // Splicing moves the list node itself, so the iterator stays valid across the wait and spent
  // nodes are reused.
  invokeRequests.splice(invokeRequests.end(), spareInvokeRequests_, request);
  co_await waitForSeconds(time);
  const bool invoke = request->invoke;
  // The node is given back before the callback runs, so a callback that queues another wait can
  // take it; hence the flag is copied first.
  spareInvokeRequests_.splice(spareInvokeRequests_.end(), invokeRequests, request);
  if (invoke) action();
}

void PlayerControl::cancelInvoke(const PlayerCallback& action) {
  for (WaitAndInvokeRequest& r : invokeRequests)
    if (r.action == action) r.invoke = false;
}

engine::Routine<> PlayerControl::invokeRepeating(float delay, float interval,
                                                 PlayerCallback action) {
  co_await waitForSeconds(delay);
  action();
  for (;;) co_await waitAndInvoke(interval, action);
}
