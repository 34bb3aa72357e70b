#pragma once
// The cloud half of loading a protected save file, shared by the saved store and the card
// collection. The remote copy is synchronised at most every ProtectedFile::kRemoteIntervalSeconds;
// in between, the copy already fetched is parsed again. A result record has `rc` (0 ok, -1 corrupt,
// -2 download failure, -3 time-out or still synchronising) and `sync` (the synchronisation the
// load started, kept running on a time-out so that the caller can wait for it).
//
// The synchronisation runs as a routine of its own on the loader's caller (a global routine
// without one), so that it goes on after the load has answered. The load watches the states it
// yields a frame at a time: SYNC goes on, TIME_OUT answers -3 at once with the synchronisation
// still running, and its end (SUCCESS or FAILED) fills the record.

#include <optional>
#include <string>
#include <utility>

#include "core/protected_file.h"
#include "core/storage_utils.h"
#include "engine/core/behaviour.h"
#include "engine/core/routine.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"

class RemoteLoad {
 public:
  // The state a synchronisation last yielded, or its result once it ended; none before its first
  // state and once it was stopped.
  static std::optional<SynchronizationState> StateOf(const engine::RoutineHandle& sync) {
    const SynchronizationState* s = sync.latest<SynchronizationState>();
    return s ? std::optional<SynchronizationState>(*s) : std::nullopt;
  }

  // After a synchronisation has ended: SUCCESS parses the remote copy, FAILED is a download
  // failure; a synchronisation still running (or stopped) leaves the record as it is.
  template <class Result, class Parse>
  static void Fill(Result& result, Parse&& parse) {
    if (!result.sync.finished()) return;
    const std::optional<SynchronizationState> st = StateOf(result.sync);
    if (st == SynchronizationState::SUCCESS)
      parse(result);
    else if (st == SynchronizationState::FAILED)
      result.rc = -2;
  }

  // `lastQuery` is the owner's real time of its last synchronisation (-1: never).
  template <class Result, class Parse>
  static engine::Routine<Result> Load(engine::Behaviour* caller, double& lastQuery,
                                      std::string file, Parse parse) {
    Result result;
    const double now = engine::Time::realtimeSinceStartupAsDouble();
    if (lastQuery >= 0 && now - lastQuery < ProtectedFile::kRemoteIntervalSeconds) {
      parse(result);
      co_return result;
    }
    lastQuery = now;
    engine::Routine<SynchronizationState> routine = StorageUtils::SynchronizeFileCoroutine(file);
    result.sync = caller ? caller->StartRoutine(std::move(routine))
                         : engine::Runtime::StartGlobalRoutine(std::move(routine));
    while (!result.sync.done()) {
      if (StateOf(result.sync) == SynchronizationState::TIME_OUT) break;
      co_await engine::NextFrame();
    }
    const std::optional<SynchronizationState> st = StateOf(result.sync);
    if (result.sync.finished() &&
        (st == SynchronizationState::SUCCESS || st == SynchronizationState::FAILED))
      Fill(result, parse);
    else
      result.rc = -3;  // timed out (running or ended so), or stopped with its caller
    co_return result;
  }

  // The player's message for a failed load code.
  static std::string LocalizedError(int rc);
};
