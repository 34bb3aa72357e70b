#pragma once
// The whole of the service's storage: the analytics events and rules, and the backend's
// players, sessions and records. One database holds both; each store is one implementation.

#include "server/event_store.h"
#include "server/player_store.h"

namespace server {

class Store : public EventStore, public PlayerStore {};

}  // namespace server
