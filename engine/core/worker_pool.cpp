#include "engine/core/worker_pool.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <thread>
#include <vector>

#if defined(__linux__)
#include <sched.h>
#endif

#include <fmt/format.h>

#include "engine/log/debug.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace engine {

namespace {

// How long a helper that found no work, or was woken, keeps looking before it sleeps: a loop
// started within it is taken without a call to the system on either side (a sleeping helper is
// woken by one, and takes some 10 to 25 µs to run), as the physics steps' loops are when frames
// are stepped back to back; a game waiting for its next frame lets the helpers sleep.
constexpr std::chrono::microseconds kSpin{200};

// A loop's items are handed out in runs of at most this many (the count's bits in the job word).
constexpr uint32_t kMostItems = 0xffff;

inline void Pause() {
#if defined(__x86_64__) || defined(__i386__)
  _mm_pause();
#elif defined(__aarch64__)
  asm volatile("yield");
#else
  std::this_thread::yield();
#endif
}

// The job word: the loop's number (its generation) above the items' count and the next item.
constexpr uint64_t Job(uint32_t generation, uint32_t count, uint32_t next) {
  return uint64_t{generation} << 32 | uint64_t{count} << 16 | next;
}

}  // namespace

struct WorkerPool::State {
  // The loop under way: its items are claimed one by one from `job` (a claim that finds another
  // generation there, or no item left, takes nothing); `body`, `context` and `base` are written
  // before the job is published and read only by a claim that succeeded, while the loop lasts.
  std::atomic<uint64_t> job{0};
  void (*body)(void*, int, int) = nullptr;
  void* context = nullptr;
  int base = 0;
  std::atomic<uint32_t> done{0};
  uint32_t generation = 0;  // the caller's count of loops published
  // The last generation published, which the helpers watch (and sleep on), and how many sleep;
  // `calls`, a count of the calls of Wake, wakes them too.
  std::atomic<uint32_t> wake{0};
  std::atomic<uint32_t> calls{0};
  std::atomic<int> sleepers{0};
  std::atomic<bool> stopping{false};
  std::vector<std::thread> threads;

  // The next loop's generation, never the 0 a helper starts having seen.
  uint32_t NextGeneration() {
    if (++generation == 0) ++generation;
    return generation;
  }

  // Wakes the helpers asleep (each sleeps on `calls` until it changes).
  void Rouse() {
    calls.fetch_add(1);
    calls.notify_all();
  }

  // Runs the loop's items of `generation` left unclaimed on `lane`.
  void Take(uint32_t gen, int lane) {
    uint64_t cur = job.load(std::memory_order_acquire);
    for (;;) {
      if (static_cast<uint32_t>(cur >> 32) != gen) return;
      const uint32_t count = static_cast<uint32_t>(cur >> 16) & kMostItems;
      const uint32_t next = static_cast<uint32_t>(cur) & kMostItems;
      if (next >= count) return;
      if (job.compare_exchange_weak(cur, cur + 1, std::memory_order_acq_rel,
                                    std::memory_order_acquire)) {
        body(context, base + static_cast<int>(next), lane);
        done.fetch_add(1, std::memory_order_release);
        cur = job.load(std::memory_order_acquire);
      }
    }
  }

  void Help(int lane) {
    uint32_t seen = 0;
    for (;;) {
      uint32_t gen = wake.load(std::memory_order_acquire);
      auto since = std::chrono::steady_clock::now();
      for (int spins = 1; gen == seen; ++spins) {
        Pause();
        if (spins % 64 == 0 && std::chrono::steady_clock::now() - since > kSpin) {
          // Asleep until a loop is published or Wake is called (each changes its word; the
          // wait returns at once when a word changed before it began).
          const uint32_t call = calls.load();
          sleepers.fetch_add(1);
          if (wake.load() == seen) calls.wait(call);
          sleepers.fetch_sub(1);
          since = std::chrono::steady_clock::now();
        }
        gen = wake.load(std::memory_order_acquire);
      }
      seen = gen;
      if (stopping.load(std::memory_order_acquire)) return;
      Take(gen, lane);
    }
  }
};

WorkerPool::WorkerPool(int helpers) : state_(std::make_unique<State>()) {
  const int asked = std::max(helpers, 0);
  state_->threads.reserve(static_cast<size_t>(asked));
  for (int lane = 1; lane <= asked; ++lane) {
    try {
      state_->threads.emplace_back([s = state_.get(), lane] { s->Help(lane); });
    } catch (const std::system_error& e) {
      // The pool works with the helpers it has (none: every loop on the caller).
      Debug::LogError(fmt::format("WorkerPool: {} of {} helper threads could not start ({})",
                                  asked - lane + 1, asked, e.what()));
      break;
    }
  }
  helpers_ = static_cast<int>(state_->threads.size());
}

WorkerPool::~WorkerPool() {
  State& s = *state_;
  s.stopping.store(true, std::memory_order_release);
  s.wake.store(s.NextGeneration());
  s.Rouse();
  for (std::thread& t : s.threads) t.join();
}

void WorkerPool::Wake() {
  if (helpers_ > 0 && state_->sleepers.load() > 0) state_->Rouse();
}

int WorkerPool::SharedHelpers(const char* setting, int hardwareThreads) {
  if (setting != nullptr && *setting != '\0') {
    int helpers = 0;
    const char* end = setting + std::strlen(setting);
    const auto [at, error] = std::from_chars(setting, end, helpers);
    if (error == std::errc() && at == end && helpers >= 0 && helpers <= kMostShared) return helpers;
    Debug::LogError(fmt::format(
        "COVERLINE_HELPER_THREADS: expected a whole number from 0 to {}, not '{}'; using the "
        "machine's threads",
        kMostShared, setting));
  }
  return std::clamp(hardwareThreads - 1, 0, kMostShared);
}

namespace {

// The hardware threads this process may run on (its affinity), else the machine's.
int UsableThreads() {
#if defined(__linux__)
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) return CPU_COUNT(&set);
#endif
  return static_cast<int>(std::thread::hardware_concurrency());
}

}  // namespace

WorkerPool& WorkerPool::Shared() {
  static WorkerPool pool(SharedHelpers(std::getenv("COVERLINE_HELPER_THREADS"), UsableThreads()));
  return pool;
}

void WorkerPool::Run(int count, void (*body)(void*, int, int), void* context) {
  if (count <= 0) return;
  if (helpers_ == 0 || count == 1) {
    for (int i = 0; i < count; ++i) body(context, i, 0);
    return;
  }
  State& s = *state_;
  for (int base = 0; base < count; base += static_cast<int>(kMostItems)) {
    const uint32_t n = static_cast<uint32_t>(std::min(count - base, static_cast<int>(kMostItems)));
    s.body = body;
    s.context = context;
    s.base = base;
    s.done.store(0, std::memory_order_relaxed);
    const uint32_t gen = s.NextGeneration();
    s.job.store(Job(gen, n, 0), std::memory_order_release);
    s.wake.store(gen);
    if (s.sleepers.load() > 0) s.Rouse();
    s.Take(gen, 0);
    // The items the helpers claimed: each is under way on its lane. A long wait gives the CPU
    // away now and then, in case a helper holding an item waits for it.
    for (int spins = 1; s.done.load(std::memory_order_acquire) < n; ++spins) {
      Pause();
      if (spins % 1024 == 0) std::this_thread::yield();
    }
  }
}

}  // namespace engine
