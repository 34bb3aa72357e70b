#pragma once
// The cloud half of loading a protected save file, shared by the saved store and the card
// collection. The remote copy is synchronised at most every ProtectedFile::kRemoteIntervalSeconds;
// in between, the copy already fetched is parsed again. A result record has `rc` (0 ok, -1 corrupt,
// -2 download failure, -3 time-out or still synchronising) and `sync` (the last synchronisation).

#include <string>

#include "core/protected_file.h"
#include "core/storage_utils.h"
#include "engine/core/routine.h"
#include "engine/core/time.h"

class RemoteLoad {
 public:
  // After a synchronisation: SUCCESS parses the remote copy, FAILED is a download failure.
  template <class Result, class Parse>
  static void Fill(Result& result, Parse&& parse) {
    if (!result.sync) return;
    if (*result.sync == SynchronizationState::SUCCESS) parse(result);
    else if (*result.sync == SynchronizationState::FAILED) result.rc = -2;
  }

  // `lastQuery` is the owner's real time of its last synchronisation (-1: never).
  template <class Result, class Parse>
  static engine::Routine<Result> Load(double& lastQuery, std::string file, Parse parse) {
    Result result;
    double now = engine::Time::realtimeSinceStartupAsDouble();
    if (lastQuery < 0 || now - lastQuery >= ProtectedFile::kRemoteIntervalSeconds) {
      lastQuery = now;
      SynchronizationState st = co_await StorageUtils::SynchronizeFileCoroutine(file);
      result.sync = st;
      Fill(result, parse);
      if (st == SynchronizationState::TIME_OUT || st == SynchronizationState::SYNC) result.rc = -3;
    } else {
      parse(result);
    }
    co_return result;
  }

  // The player's message for a failed load code.
  static std::string LocalizedError(int rc);
};
