#include "engine/core/main_thread.h"

#include <atomic>
#include <exception>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/log/debug.h"

namespace engine {

namespace {

struct Queue {
  std::mutex mutex;
  std::vector<std::function<void()>> posted;
  std::vector<std::function<void()>> running;  // swapped in by RunPosted, kept for its capacity
  std::atomic<std::thread::id> mainThread{std::this_thread::get_id()};
};

Queue& Q() {
  static Queue q;
  return q;
}

}  // namespace

void MainThread::Post(std::function<void()> action) {
  if (!action) return;
  Queue& q = Q();
  std::lock_guard<std::mutex> lock(q.mutex);
  q.posted.push_back(std::move(action));
}

bool MainThread::IsMainThread() {
  return std::this_thread::get_id() == Q().mainThread.load();
}

std::thread::id MainThread::Id() {
  return Q().mainThread.load();
}

size_t MainThread::PendingCount() {
  Queue& q = Q();
  std::lock_guard<std::mutex> lock(q.mutex);
  return q.posted.size();
}

void MainThread::RunPosted() {
  Queue& q = Q();
  q.mainThread.store(std::this_thread::get_id());
  {
    std::lock_guard<std::mutex> lock(q.mutex);
    if (q.posted.empty()) return;
    std::swap(q.posted, q.running);
  }
  // Run outside the lock: an action may post again (for the next frame).
  for (auto& action : q.running) {
    try {
      action();
    } catch (const std::exception& e) {
      Debug::LogError(std::string("MainThread: a posted action failed: ") + e.what());
    }
  }
  q.running.clear();
}

void MainThread::Reset() {
  Queue& q = Q();
  std::vector<std::function<void()>> dropped;
  {
    std::lock_guard<std::mutex> lock(q.mutex);
    std::swap(dropped, q.posted);
  }
  q.mainThread.store(std::this_thread::get_id());
  // `dropped` goes here, outside the lock: what the actions hold may post as it is freed.
}

}  // namespace engine
