#pragma once
// The analytics service over HTTP (HTTPS when the settings hold a certificate and key):
//   POST /analytics/collect   a batch of events; a retried batch stores nothing twice
//   POST /analytics/engage    a decision point's parameters, from the engagement rules
//   GET  /health              "ok" and the schema version
// and the backend's routes of beacon_routes.h (remote configuration, logins, player records).
// Every /analytics/ request must carry one of the settings' environment keys in the header
// "X-Analytics-Key"; the key is never logged, nor is any body. Requests are served on the
// listener's worker threads; the store serialises what it must.

#include <memory>
#include <string>
#include <thread>

#include "server/settings.h"

namespace httplib {
class Server;
}

namespace server {

class EventStore;
class Store;

// The answer of a route, apart from the transport.
struct Answer {
  int status = 200;
  std::string body;  // JSON
};

// The routes as plain calls (the listener calls them; so do the tests and the benchmarks).
Answer Collect(const Settings& settings, EventStore& store, const std::string& key,
               const std::string& body);
Answer Engage(const Settings& settings, EventStore& store, const std::string& key,
              const std::string& body);

class Service {
 public:
  // Checks the settings (throws std::runtime_error when they cannot serve).
  Service(Settings settings, Store& store);
  ~Service();
  Service(const Service&) = delete;
  Service& operator=(const Service&) = delete;

  // Binds the address and port (port 0: a free one) and serves on a thread of its own; answers
  // the port. Throws std::runtime_error when it cannot bind or the certificate does not load.
  int Start();
  // Stops listening and waits for the listener to end. Also done by the destructor.
  void Stop();
  int port() const { return port_; }
  // "http://127.0.0.1:<port>" (https with TLS).
  std::string BaseUrl() const;

 private:
  void Routes();
  Settings settings_;
  Store& store_;
  std::unique_ptr<httplib::Server> http_;
  std::thread listener_;
  int port_ = 0;
};

}  // namespace server
