#pragma once
// The main thread and its hand-off queue. The main thread is the one that steps the frames
// (Runtime::Step); almost nothing of the engine may be touched from any other. A service that
// reports on a thread of its own posts what must happen on the main thread:
//
//   MainThread::Post([answer] { button->OnAnswer(answer); });   // any thread
//
// The frame loop runs the posted actions in step 1, right after input, in the order they were
// posted; an action posted while they run waits for the next frame. An engine reset drops the
// actions not run yet. Posting is safe from any thread at any time; running is the frame's.

#include <cstddef>
#include <functional>
#include <thread>

namespace engine {

class MainThread {
 public:
  // Queues `action` for the next frame's step 1. An empty action is ignored.
  static void Post(std::function<void()> action);
  // True on the thread that steps the frames (the last one that did; before any frame, the
  // thread that loaded the engine).
  static bool IsMainThread();
  static std::thread::id Id();
  // Actions posted and not run yet.
  static size_t PendingCount();

  // The frame loop's part: marks the calling thread as the main one and runs what was posted
  // before the call. An action that throws is logged and the others still run.
  static void RunPosted();
  // Drops every action not run yet (engine reset).
  static void Reset();

 private:
  MainThread() = delete;
};

}  // namespace engine
