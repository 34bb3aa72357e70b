#pragma once
// A few threads that help the calling thread through a loop whose items are independent of each
// other (the physics step's islands, for one):
//
//   WorkerPool& pool = WorkerPool::Shared();
//   auto solve = [&](int item, int lane) { solvers[lane].Solve(islands[item]); };
//   pool.Run(islands.size(), solve);   // returns once every island is solved
//
// The caller takes items too, so a loop finishes even while the helpers are asleep or not
// scheduled: a helper wakes for a loop it finds under way and takes what is left of it. Each
// item runs once, on one lane (0: the caller, 1 .. Helpers(): the helpers), and a lane runs one
// item at a time, so state kept by lane needs no lock. Which lane runs which item changes from one
// run to the next: an item must give the same result on any lane. Items may not call Run.
//
// A helper that finds no work waits a little in a spin (a loop started soon after its last one
// is taken at once), then sleeps until the next loop or a call of Wake, which a caller makes a
// little before a loop it knows is coming.

#include <memory>

namespace engine {

class WorkerPool {
 public:
  // A pool of `helpers` threads besides the caller's; 0 makes a pool that runs every loop on
  // the caller. Threads the system refuses are logged, and the pool works with those it has.
  explicit WorkerPool(int helpers);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // The process's pool, made at the first call: one helper for each hardware thread the process
  // may run on after the first, at most kMostShared, or as many as the environment's
  // COVERLINE_HELPER_THREADS says (0 to kMostShared: 0 runs every loop on the caller, as a count
  // of instructions under a simulator wants, which would count the helpers' spin too).
  static WorkerPool& Shared();
  static constexpr int kMostShared = 3;
  // The shared pool's helpers for that setting (null: none) on a machine of `hardwareThreads`;
  // a setting that is not such a number is logged and the machine's count taken.
  static int SharedHelpers(const char* setting, int hardwareThreads);

  int Helpers() const { return helpers_; }

  // A loop is coming soon: the helpers asleep wake now and look for it (a helper takes some
  // microseconds to wake, which the work before the loop then covers).
  void Wake();

  // Runs body(context, item, lane) for each item in [0, count), spread over the caller and the
  // helpers, and returns once all have run. Called by one thread at a time.
  void Run(int count, void (*body)(void* context, int item, int lane), void* context);
  template <class F>
  void Run(int count, F& body) {
    Run(
        count, [](void* c, int item, int lane) { (*static_cast<F*>(c))(item, lane); }, &body);
  }

 private:
  struct State;
  int helpers_ = 0;
  std::unique_ptr<State> state_;
};

}  // namespace engine
