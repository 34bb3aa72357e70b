/*
 * Keeps the state of one engine life, drives its frames and schedules its routines. Reset tears
 * the old life down and builds the next from the module table and hooks, which outlast it; State()
 * does so on first use. Step then advances the clocks and runs the phases in a fixed order. A
 * started routine runs at once up to its first wait, where RegisterWait files its task in a list
 * that RunWaitList checks in the matching phase. Tasks are counted references shared by wait
 * lists, owners and handles, so stopping one only marks it and the lists drop it at their next
 * pass.
 */
#include "engine/core/runtime.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

#include "engine/core/async_operation.h"
#include "engine/core/behaviour.h"
#include "engine/core/main_thread.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/input/cursor.h"
#include "engine/input/input.h"
#include "engine/log/debug.h"
#include "engine/math/random.h"
#include "engine/platform/application.h"
#include "engine/platform/device_clock.h"
#include "engine/platform/prefs.h"
#include "engine/platform/quality.h"
#include "engine/platform/screen.h"
#include "engine/platform/system_info.h"
#include "engine/resources/resources.h"
#include "engine/scene/project.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/overlay.h"

namespace engine {

namespace {

struct ModuleEntry {
  std::type_index type;
  int order;
  RuntimeModule* (*factory)();
};

// Built on the first call, so a registration made during static initialisation finds a constructed
// table whichever source file is initialised first.
std::vector<ModuleEntry>& ModuleTable() {
  static std::vector<ModuleEntry> table;
  return table;
}

std::vector<void (*)()>& ResetHooks() {
  static std::vector<void (*)()> hooks;
  return hooks;
}
std::vector<void (*)()>& AfterResetHooks() {
  static std::vector<void (*)()> hooks;
  return hooks;
}

using TaskPtr = detail::TaskRef;

// Everything one engine life owns beside the world.
struct RuntimeState {
  std::vector<std::pair<std::type_index, std::unique_ptr<RuntimeModule>>> modules;
  // A reference here keeps a waiting routine alive even when it has no owner and its handle was
  // discarded.
  std::vector<TaskPtr> frameWaits, fixedWaits, endWaits, scratch;
  std::vector<std::shared_ptr<AsyncOperation>> asyncOps;
  // Game time not yet consumed by fixed steps, carried over from frame to frame.
  double fixedAccumulator = 0;
  bool quit = false;
};

RuntimeState* g_state = nullptr;

// References taken from here end with the next Reset, which deletes the state.
RuntimeState& State() {
  if (!g_state) Runtime::Reset();
  return *g_state;
}

void RemoveFromOwner(const TaskPtr& t) {
  if (t->owner) detail::ForgetRoutine(t->owner, t.get());
}

}  // namespace

// ------------------------------------------------------------------ routines

namespace detail {

RoutineTask::~RoutineTask() { DestroyFrames(); }

void ForgetRoutine(Behaviour* owner, const RoutineTask* task) {
  auto& list = owner->routines_;
  list.erase(std::remove_if(list.begin(), list.end(),
                            [task](const TaskRef& t) { return t.get() == task; }),
             list.end());
}

// Destroys a suspended chain from its root: an awaited Routine lives in the frame awaiting it, so
// inner frames go with the outer one. The handles are cleared first, so a destructor in a frame
// that stops this same task finds nothing left to destroy. Must not be called while the routine is
// executing.
void RoutineTask::DestroyFrames() {
  if (root) {
    std::coroutine_handle<> r = root;
    root = {};
    leaf = {};
    r.destroy();
  }
}

float GameTimeNow() { return Time::time(); }
float RealTimeNow() { return Time::realtimeSinceStartup(); }

// Reached only for a root routine, since an awaited one rethrows into the routine awaiting it.
// Rethrowing here is the way to get at the message.
void ReportRoutineException(std::exception_ptr e) {
  try {
    std::rethrow_exception(e);
  } catch (const std::exception& ex) {
    Debug::LogError(std::string("Routine stopped by an exception: ") + ex.what());
  } catch (...) {
    Debug::LogError("Routine stopped by an unknown exception.");
  }
}

// Files a routine that has just suspended. One stopped during its own segment is not filed;
// RunTask destroys its frames as soon as control returns there.
void RegisterWait(RoutineTask* task) {
  if (task->stopped) return;
  RuntimeState& s = State();
  // The stamps keep a wait from ending in the frame or step that began it: one filed in frame 10
  // is first ready in frame 11, even if frame 10 has yet to check its list.
  task->frame = detail::g_clock.frameCount;
  task->fixedStep = detail::g_clock.fixedStepCount;
  TaskPtr p(task);
  switch (task->wait) {
    case WaitKind::FixedStep: s.fixedWaits.push_back(std::move(p)); break;
    case WaitKind::EndOfFrame: s.endWaits.push_back(std::move(p)); break;
    default: s.frameWaits.push_back(std::move(p)); break;
  }
}

void RunTask(const TaskPtr& t) {
  if (t->stopped || t->done || !t->leaf) return;
  // Cleared before resuming, because the routine sets its next wait and predicate during resume();
  // clearing afterwards would wipe them.
  t->wait = WaitKind::None;
  t->predicate = nullptr;
  // While this is set, stopping the task only marks it: destroying a coroutine that is executing
  // is undefined behaviour. The frames go below, once it has suspended.
  t->running = true;
  t->leaf.resume();
  t->running = false;
  if (t->stopped) {
    t->DestroyFrames();
    RemoveFromOwner(t);
  } else if (t->done) {
    // The result points into the root frame's promise, so a finished frame is kept until the last
    // reference to its task goes.
    if (t->resultOf && t->rootPromise) t->result = t->resultOf(t->rootPromise);
    RemoveFromOwner(t);
  }
}

}  // namespace detail

namespace {

// Takes over a frame whose handle is not empty. The promise must know its task before the first
// resume, as the awaiters reach the scheduler through it.
TaskPtr MakeTask(Behaviour* owner, detail::RoutineFrame frame) {
  TaskPtr task(new detail::RoutineTask);
  task->owner = owner;
  task->root = frame.handle;
  task->leaf = frame.handle;
  task->rootPromise = frame.promise;
  task->resultOf = frame.resultOf;
  frame.promise->task = task.get();
  return task;
}

void RunWaitList(std::vector<TaskPtr>& list, detail::WaitKind kind) {
  RuntimeState& s = State();
  if (list.empty()) return;
  // The waiting tasks move to the scratch list and those still waiting come back: the two
  // lists trade their storage every frame instead of growing a new one. Tasks that start
  // waiting while this list runs join the (emptied) list itself.
  std::vector<TaskPtr> batch;
  batch.swap(s.scratch);
  batch.swap(list);
  const auto& c = detail::g_clock;
  for (TaskPtr& t : batch) {
    // Stopping does not search the wait lists; a stopped task is let go here, when the batch is
    // cleared.
    if (t->stopped || t->done) continue;
    // The stamps and the time to reach stay as they were, so a pause does not lengthen a timed
    // wait.
    if (t->paused) {
      list.push_back(std::move(t));
      continue;
    }
    bool ready = false;
    if (kind == detail::WaitKind::FixedStep) {
      ready = c.fixedStepCount > t->fixedStep;
    } else if (kind == detail::WaitKind::EndOfFrame) {
      // A routine that waits for the end of the frame again while this batch runs lands in the
      // list, not the batch, and so resumes one frame later.
      ready = true;
    } else {
      bool later = c.frameCount > t->frame;
      switch (t->wait) {
        case detail::WaitKind::Frame: ready = later; break;
        // With frames of 0.2 s, a 0.5 s wait begun at 2.0 has until = 2.5; it is passed over at
        // 2.2 and 2.4 and resumes at 2.6. A wait of 0 s still lasts until the next frame.
        case detail::WaitKind::GameSeconds: ready = later && Time::time() >= t->until; break;
        case detail::WaitKind::RealSeconds:
          ready = later && Time::realtimeSinceStartup() >= t->until;
          break;
        case detail::WaitKind::Predicate: ready = later && (!t->predicate || t->predicate()); break;
        default: ready = true; break;
      }
    }
    if (ready)
      detail::RunTask(t);
    else
      list.push_back(std::move(t));
  }
  batch.clear();
  s.scratch.swap(batch);
}

}  // namespace

RoutineHandle Behaviour::StartRoutine(Routine<void> routine) {
  return StartRoutineErased(std::move(routine).release());
}

RoutineHandle Behaviour::StartRoutineErased(detail::RoutineFrame frame) {
  if (!frame.handle) return {};
  if (!gameObject() || !gameObject()->activeInHierarchy()) {
    Debug::LogError("Coroutine couldn't be started because the game object '" +
                    (gameObject() ? gameObject()->name() : std::string("?")) + "' is inactive!");
    // The frame was released by its Routine, so this function must free it; none of the body has
    // run yet.
    frame.handle.destroy();
    return {};
  }
  TaskPtr task = MakeTask(this, frame);
  // Listed before its first segment runs, so that StopAllRoutines called from within it reaches
  // this routine too, and one that ends at once is removed again by RunTask.
  routines_.push_back(task);
  detail::RunTask(task);
  return RoutineHandle(task);
}

void Behaviour::StopRoutine(RoutineHandle& handle) {
  const TaskPtr& t = handle.task();
  if (!t || t->owner != this) return;
  handle.Stop();
}

// The list is swapped out first, because destroying frames runs destructors that may start or stop
// routines of this behaviour and would otherwise change the list during the loop.
void Behaviour::StopAllRoutines() {
  if (routines_.empty()) return;
  std::vector<TaskPtr> tasks;
  tasks.swap(routines_);
  for (TaskPtr& t : tasks) {
    t->stopped = true;
    if (!t->running) t->DestroyFrames();
  }
  // The list keeps its storage for the routines started next, unless stopping them started
  // new ones.
  if (routines_.empty()) {
    tasks.clear();
    routines_.swap(tasks);
  }
}

void RoutineHandle::Stop() {
  if (!task_ || task_->stopped || task_->done) return;
  task_->stopped = true;
  if (!task_->running) task_->DestroyFrames();
  RemoveFromOwner(task_);
}

// A routine may pause itself: it runs on to its next wait and is held there.
void RoutineHandle::Pause() {
  if (task_ && !task_->stopped && !task_->done) task_->paused = true;
}

void RoutineHandle::Resume() {
  if (task_) task_->paused = false;
}

RoutineHandle Runtime::StartGlobalRoutine(Routine<void> routine) {
  return StartGlobalErased(std::move(routine).release());
}

RoutineHandle Runtime::StartGlobalErased(detail::RoutineFrame frame) {
  if (!frame.handle) return {};
  TaskPtr task = MakeTask(nullptr, frame);
  detail::RunTask(task);
  return RoutineHandle(task);
}

// ------------------------------------------------------------------ async operations

void StartAsync(std::shared_ptr<AsyncOperation> op) {
  // An operation already done is not kept. Others are pumped once a frame by Step until they
  // report done.
  if (op && !op->isDone()) State().asyncOps.push_back(std::move(op));
}

// ------------------------------------------------------------------ modules

bool Runtime::RegisterModuleFactory(std::type_index type, int order,
                                    RuntimeModule* (*factory)()) {
  auto& table = ModuleTable();
  table.push_back({type, order, factory});
  // Sorted at each registration, and stable, so modules of equal order keep the order they were
  // registered in. Reset creates them in this sequence and Step calls them in it. A later
  // registration takes effect at the next Reset.
  std::stable_sort(table.begin(), table.end(),
                   [](const ModuleEntry& a, const ModuleEntry& b) { return a.order < b.order; });
  return true;
}

RuntimeModule* Runtime::FindModule(std::type_index type) {
  // Within one binary a type's name is one string, so comparing its address finds the module
  // without the string compares a type_index compare makes for every other module; the full
  // compare runs only when no address matches.
  auto& modules = State().modules;
  for (auto& [t, m] : modules)
    if (t.name() == type.name()) return m.get();
  for (auto& [t, m] : modules)
    if (t == type) return m.get();
  return nullptr;
}

void Runtime::AddResetHook(void (*hook)()) { ResetHooks().push_back(hook); }
void Runtime::AddAfterResetHook(void (*hook)()) {
  AfterResetHooks().push_back(hook);
}

// ------------------------------------------------------------------ reset

void Runtime::Reset() {
  // What other threads posted for the old life is dropped (again once the hooks have run).
  MainThread::Reset();
  // Free the old life first: behaviours end their routines without callbacks.
  if (g_state) {
    // The world goes first, while the modules and wait lists still exist for objects that reach
    // them as they are destroyed.
    World::Shutdown();
    for (auto& [t, m] : g_state->modules) m.reset();
    delete g_state;
    g_state = nullptr;
  } else {
    World::Shutdown();
  }
  // Set before the hooks and factories run, so that a State() call from them finds this life
  // instead of entering Reset again.
  g_state = new RuntimeState();

  Time::Reset();
  Debug::Reset();
  Application::Reset();
  Screen::Reset();
  QualitySettings::Reset();
  Prefs::Reset();
  DeviceClock::Reset();
  SystemInfo::Reset();
  Input::Reset();
  Cursor::Reset();
  Overlay::Reset();
  Random::Reset();
  Resources::Reset();
  SceneManager::Reset();
  Project::Apply();  // content roots, clock and screen from the loaded project

  World::Create();
  for (const ModuleEntry& e : ModuleTable()) g_state->modules.emplace_back(e.type, std::unique_ptr<RuntimeModule>(e.factory()));

  Application::AddFocusListener([](bool focus) {
    if (World::Exists()) World::Get().BroadcastFocus(focus);
  });
  Application::AddPauseListener([](bool paused) {
    if (World::Exists()) World::Get().BroadcastPause(paused);
  });
  Application::AddQuitListener([] {
    if (World::Exists()) World::Get().BroadcastQuit();
    if (g_state) g_state->quit = true;
  });

  for (auto& hook : ResetHooks()) hook();
  for (auto& hook : AfterResetHooks()) hook();
  MainThread::Reset();
}

void Runtime::LoadProject(const std::string& contentRoot) {
  Project::Load(contentRoot);
  Project::Apply();
}

// Reads the pointer directly: going through State() would start an engine life just to answer.
bool Runtime::quitRequested() { return g_state && g_state->quit; }

// ------------------------------------------------------------------ the frame

void Runtime::Step(double dt) {
  RuntimeState& s = State();
  World& w = World::Get();
  auto& c = detail::g_clock;
  if (dt < 0) dt = 0;

  // 1. clock, input, asynchronous pumps
  c.frameCount++;
  c.unscaledDeltaTime = static_cast<float>(dt);
  c.unscaledTime += dt;
  c.realtime += dt;
  // The cap comes before the scale: dt 0.5 with a maximum of 0.1 and a scale of 2 gives 0.2 s of
  // game time, while the unscaled clocks advance by 0.5.
  double gameDt = std::min(dt, static_cast<double>(c.maximumDeltaTime)) * c.timeScale;
  c.deltaTime = static_cast<float>(gameDt);
  c.time += gameDt;
  Input::BeginFrame(static_cast<float>(dt));
  DeviceClock::OnFrame(dt);
  MainThread::RunPosted();
  if (!s.asyncOps.empty()) {
    // Iterates over a copy, since Pump() may start another operation and grow the list; that one
    // is first pumped in the next frame.
    auto ops = s.asyncOps;
    for (auto& op : ops)
      if (!op->isDone()) op->Pump();
    std::erase_if(s.asyncOps, [](const auto& op) { return op->isDone(); });
  }
  for (auto& [t, m] : s.modules) m->PumpAsync(static_cast<float>(dt));

  // 2. Start
  w.RunStarts();

  // 3. fixed steps
  s.fixedAccumulator += gameDt;
  // With steps of 0.02, a frame of 0.05 runs two and leaves 0.01 for later. The small tolerance
  // keeps rounding from delaying a step that is due. The length is read again each time round, as
  // FixedUpdate may change it.
  while (c.fixedDeltaTime > 0 && s.fixedAccumulator + 1e-9 >= c.fixedDeltaTime) {
    double step = c.fixedDeltaTime;
    s.fixedAccumulator -= step;
    c.fixedTime += step;
    c.fixedStepCount++;
    c.inFixedStep = true;
    w.RunFixedUpdate();
    RunWaitList(s.fixedWaits, detail::WaitKind::FixedStep);
    for (auto& [t, m] : s.modules) m->PhysicsStep(static_cast<float>(step));
    c.inFixedStep = false;
  }
  // The tolerance can let a step take slightly more than was there, leaving a tiny negative rest.
  if (s.fixedAccumulator < 0) s.fixedAccumulator = 0;

  // 4. Update  5. scheduled calls  6. waiting routines
  w.RunUpdate();
  w.RunInvokes();
  RunWaitList(s.frameWaits, detail::WaitKind::Frame);

  // 7. animation  8. LateUpdate  9. camera pass
  for (auto& [t, m] : s.modules) m->Animate(c.deltaTime);
  w.RunLateUpdate();
  for (auto& [t, m] : s.modules) m->CameraPass();

  // 10. end of frame  11. destruction, then pending loads
  RunWaitList(s.endWaits, detail::WaitKind::EndOfFrame);
  w.ProcessDestroys();
  for (auto& [t, m] : s.modules) m->EndOfFrame();
}

void Runtime::StepFrames(int frames, double dt) {
  for (int i = 0; i < frames; ++i) Step(dt);
}

void Runtime::RunFor(double seconds, double dt) {
  if (dt <= 0) throw std::invalid_argument("Runtime::RunFor needs a frame time above 0");
  // Ten steps of 0.1 add up to just under 1 in doubles; without the tolerance, a run of 1 s would
  // take an eleventh. A run ends on a whole frame, so 1 s at 0.3 takes four.
  double end = detail::g_clock.realtime + seconds - 1e-9;
  while (detail::g_clock.realtime < end) Step(dt);
}

void Time::setFixedDeltaTime(float s) {
  if (s <= 0) {
    Debug::LogError("Time.fixedDeltaTime must be above 0.");
    return;
  }
  detail::g_clock.fixedDeltaTime = s;
}

// This also bounds the fixed steps in a frame: 0.1 with steps of 0.02 allows about five at normal
// time scale.
void Time::setMaximumDeltaTime(float s) {
  if (s <= 0) {
    Debug::LogError("Time.maximumDeltaTime must be above 0.");
    return;
  }
  detail::g_clock.maximumDeltaTime = s;
}

}  // namespace engine
