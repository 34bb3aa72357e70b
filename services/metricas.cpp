/*
 * Builds the game's analytics events and hands them to a shared list of backends. The mission and
 * tutorial calls fill a MetricEvent and pass it to SendEvent, which, like FlushEvents, goes
 * through ForEachBackend, where failures are contained. A mission's end is read from
 * MissionTempData at the moment of the call, so it has to be reported before those values are
 * reset.
 */
#include "services/metricas.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/log/debug.h"
#include "missions/runtime/mission_temp_data.h"

namespace {
// A static inside a function is created on first use, so a backend can be registered during static
// initialization, whatever the order of the files.
std::vector<std::shared_ptr<BulwarkGameMetrics>>& Backends() {
  static std::vector<std::shared_ptr<BulwarkGameMetrics>> backends;
  return backends;
}
// Exists for its initializer, which adds the hook during static initialization, so an engine reset
// also empties the list.
const bool kResetHook = [] {
  engine::Runtime::AddResetHook([] { Metricas::Reset(); });
  return true;
}();

// Runs `call` on every backend; a failure is logged with the backend and the action.
template <class Call>
void ForEachBackend(const std::string& action, Call call) {
  // A copy: a backend may register or unregister others while it runs.
  const std::vector<std::shared_ptr<BulwarkGameMetrics>> backends = Backends();
  // The copied pointers keep each backend alive for the whole loop. One unregistered midway still
  // gets this call, and one added midway gets its first call with the next event.
  for (const auto& backend : backends) {
    // The try is inside the loop, so a throw ends only this backend's turn.
    try {
      call(*backend);
    } catch (const std::exception& e) {
      engine::Debug::LogError("Metricas: backend " + backend->Name() + " failed on " + action +
                              ": " + e.what());
    } catch (...) {
      engine::Debug::LogError("Metricas: backend " + backend->Name() + " failed on " + action);
    }
  }
}
}  // namespace

// Null is ignored, which lets the loops dereference without a check. Duplicates are found by
// address, so two separate backends with the same name both stay.
void Metricas::RegisterBackend(std::shared_ptr<BulwarkGameMetrics> backend) {
  if (!backend) return;
  auto& backends = Backends();
  if (std::find(backends.begin(), backends.end(), backend) == backends.end())
    backends.push_back(std::move(backend));
}

// Compares addresses only, so a backend can pass its own this pointer. A pointer that is not
// registered removes nothing.
void Metricas::UnregisterBackend(const BulwarkGameMetrics* backend) {
  auto& backends = Backends();
  std::erase_if(backends, [backend](const auto& b) { return b.get() == backend; });
}

size_t Metricas::BackendCount() {
  return Backends().size();
}

void Metricas::SendEvent(const MetricEvent& event) {
  // The quotes tell an event from the flush action in the log: "failed on 'missionStart'" against
  // "failed on flush".
  ForEachBackend("'" + event.name + "'", [&event](BulwarkGameMetrics& b) { b.SendEvent(event); });
}

void Metricas::AddTutorialEvent(const std::string& tutorialName, int step) {
  MetricEvent event{tutorialName, {}};
  event.Add("step", step);
  SendEvent(event);
}

void Metricas::FlushEvents() {
  ForEachBackend("flush", [](BulwarkGameMetrics& b) { b.FlushEvents(); });
}

namespace {
void SendStart(const char* kind, const std::string& mission) {
  MetricEvent event{"missionStart", {}};
  event.Add("mission", mission).Add("kind", std::string(kind));
  Metricas::SendEvent(event);
}

void SendEnd(const char* kind, const std::string& mission) {
  using M = MissionTempData;
  // The first objective alone decides the result. With flags {false, true, false} and a count of
  // 1, the log says failed with objectives met 1, and the event carries 0 stars.
  const bool won = M::ObjetiveCompleted[0];
  engine::Debug::Log("Metricas: " + std::string(kind) + " mission " + mission + " " +
                     (won ? "completed" : "failed") + ", objectives met " +
                     std::to_string(M::ObjetivesCompleted) + ", perk used '" + M::idPerksUsed +
                     "'");
  MetricEvent event{won ? "missionCompleted" : "missionFailed", {}};
  event.Add("mission", mission)
      .Add("kind", std::string(kind))
      .Add("missionHealth", M::PlayerHealth)
      .Add("missionLastWave", M::CurrentWaveInMission)
      .Add("missionHealthLastWave", M::PlayerHealthBeforeWave)
      .Add("missionStarsGained", won ? M::ObjetivesCompleted : 0);
  Metricas::SendEvent(event);
}
}  // namespace

void Metricas::Add_StartCampaignMission(const std::string& mission) {
  SendStart("campaign", mission);
}
void Metricas::Add_StartTournamentMission(const std::string& mission) {
  SendStart("tournament", mission);
}
void Metricas::Add_StartEventMission(const std::string& mission) {
  SendStart("event", mission);
}
void Metricas::Add_CampaignCompletedMission(const std::string& mission) {
  SendEnd("campaign", mission);
}
void Metricas::Add_EventMissionCompleted(const std::string& mission) {
  SendEnd("event", mission);
}
void Metricas::Add_TournamentFinishedMission(const std::string& mission) {
  SendEnd("tournament", mission);
}

void Metricas::Reset() {
  // Gives up only this list's share of each backend; one that is also held elsewhere lives on.
  Backends().clear();
}
