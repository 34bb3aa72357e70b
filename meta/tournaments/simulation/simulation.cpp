/*
 * Sets an entry's user along with the values copied from it, a null user zeroing level and time
 * zone but leaving the name, and raises the simulation's events.
 */
#include "meta/tournaments/simulation/simulation.h"

#include "meta/tournaments/simulation/user_generator.h"

void FakeUserEntry::User(std::shared_ptr<FakeUser> user) {
  user_ = std::move(user);
  level_ = user_ ? user_->VIPLevel() : 0;
  timezone_ = user_ ? user_->TimeZone() : 0;
  if (user_) username_ = user_->Name();
}

void Simulation::NotifyDayPassed() {
  if (SimulationDayEvent.listenerCount() > 0) SimulationDayEvent.Invoke();
}

void Simulation::NotifyEndSimulation() {
  if (SimulationEnded.listenerCount() > 0) SimulationEnded.Invoke();
}
