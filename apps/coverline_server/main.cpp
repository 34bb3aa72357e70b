// coverline_server: the game's analytics service.
//
//   coverline_server [--data-dir DIR] [--settings FILE] [--address A] [--port P] serve
//   coverline_server [--data-dir DIR] init [--rules FILE]
//   coverline_server [--data-dir DIR] engage set DECISION_POINT JSON
//   coverline_server [--data-dir DIR] events USER_ID [--limit N]
//   coverline_server [--data-dir DIR] record set-server-json ID JSON [--table T]
//
// The settings file (default DIR/settings.json) holds the environment keys and, for HTTPS, the
// certificate and key; server/README.md describes it.

#include <spdlog/spdlog.h>
#include <CLI/CLI.hpp>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>

#include "server/beacon_routes.h"
#include "server/event_store.h"
#include "server/open_store.h"
#include "server/service.h"
#include "server/settings.h"

namespace {

bool IsName(const std::string& s) {
  if (s.empty() || s.size() > 64) return false;
  for (char c : s)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'))
      return false;
  return true;
}

// Sets one rule; throws on a bad name or a JSON text that is not an object.
void SetRule(server::EventStore& store, const std::string& decisionPoint,
             const nlohmann::ordered_json& parameters) {
  if (!IsName(decisionPoint))
    throw std::runtime_error("a decision point is a name of letters, digits and _: " +
                             decisionPoint);
  if (!parameters.is_object())
    throw std::runtime_error("the parameters of " + decisionPoint + " must be a JSON object");
  store.SetEngageRule(decisionPoint, parameters.dump());
}

// What the log may tell of the store: the file, or only that it is PostgreSQL (its connection
// string may hold a password).
std::string StoreName(const server::Settings& settings) {
  return settings.storeKind == "postgresql" ? std::string("the PostgreSQL database")
                                            : "database " + settings.DatabaseFile().string();
}

int Serve(const server::Settings& settings) {
  // The signals wait for the main thread; the listener's threads never see them.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  auto store = server::OpenStore(settings);
  server::Service service(settings, *store);
  service.Start();
  spdlog::info("coverline_server listening on {} ({}, schema version {})", service.BaseUrl(),
               StoreName(settings), store->SchemaVersion());
  int received = 0;
  sigwait(&signals, &received);
  spdlog::info("stopping");
  service.Stop();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"coverline_server: the game's analytics service"};
  std::string dataDir = "server-data";
  std::string settingsFile;
  std::string address;
  int port = -1;
  app.add_option("--data-dir", dataDir, "folder of the database (default ./server-data)");
  app.add_option("--settings", settingsFile, "settings file (default DATA_DIR/settings.json)");
  app.add_option("--address", address, "address to listen on (default 127.0.0.1)");
  app.add_option("--port", port, "port to listen on, 0 for any free one (default 8787)")
      ->check(CLI::Range(0, 65535));
  app.require_subcommand(0, 1);

  auto* serve = app.add_subcommand("serve", "serve the routes (the default)");
  auto* init = app.add_subcommand("init", "create or migrate the database and load the rules");
  std::string rulesFile = "server/seed/engage.json";
  init->add_option("--rules", rulesFile, "engagement rules to load: {decisionPoint: {...}}");
  auto* engage = app.add_subcommand("engage", "engagement rules");
  engage->require_subcommand(1);
  auto* engageSet = engage->add_subcommand("set", "set the parameters a decision point answers");
  std::string decisionPoint, parametersText;
  engageSet->add_option("decisionPoint", decisionPoint)->required();
  engageSet->add_option("json", parametersText, "a JSON object of parameters")->required();
  auto* events = app.add_subcommand("events", "list a user's stored events, oldest first");
  std::string userId;
  size_t limit = 1000;
  events->add_option("userID", userId)->required();
  events->add_option("--limit", limit, "at most this many (default 1000)");

  auto* record = app.add_subcommand("record", "the backend's player records");
  record->require_subcommand(1);
  auto* setServerJson =
      record->add_subcommand("set-server-json", "write the server's part of a player record");
  std::string recordId, serverJson, table = "beacon-dev";
  setServerJson->add_option("id", recordId, "the player's identity")->required();
  setServerJson->add_option("json", serverJson, "a JSON object, e.g. {\"numPayments\": 3}")
      ->required();
  setServerJson->add_option("--table", table, "the record table (default beacon-dev)");

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // --help answers 0; a wrong command line is a wrong command's input, exit code 1.
    return app.exit(e) == 0 ? 0 : 1;
  }

  try {
    server::Settings settings;
    if (settingsFile.empty() && std::ifstream(dataDir + "/settings.json"))
      settingsFile = dataDir + "/settings.json";
    if (!settingsFile.empty()) settings = server::LoadSettings(settingsFile);
    // The command line's folder wins over the settings' own.
    if (app.count("--data-dir") > 0 || settingsFile.empty()) settings.dataDir = dataDir;
    if (!address.empty()) settings.address = address;
    if (port >= 0) settings.port = port;

    if (*init) {
      auto store = server::OpenStore(settings);
      if (!rulesFile.empty()) {
        std::ifstream in(rulesFile);
        if (!in) throw std::runtime_error(rulesFile + ": cannot be read");
        const auto rules = nlohmann::ordered_json::parse(in, nullptr, false);
        if (!rules.is_object())
          throw std::runtime_error(rulesFile + ": must hold an object of decision points");
        for (const auto& [name, parameters] : rules.items()) SetRule(*store, name, parameters);
        std::printf("%zu engagement rules loaded from %s\n", rules.size(), rulesFile.c_str());
      }
      std::printf("%s at schema version %d\n", StoreName(settings).c_str(), store->SchemaVersion());
      return 0;
    }
    if (*engageSet) {
      auto store = server::OpenStore(settings);
      const auto parameters = nlohmann::ordered_json::parse(parametersText, nullptr, false);
      if (parameters.is_discarded()) throw std::runtime_error("the parameters are not JSON");
      SetRule(*store, decisionPoint, parameters);
      return 0;
    }
    if (*events) {
      // A listing reads: a folder without a database (a mistyped one) is said so, not answered
      // with a new empty database and no events.
      if (settings.storeKind == "sqlite" && !std::filesystem::exists(settings.DatabaseFile()))
        throw std::runtime_error("no database at " + settings.DatabaseFile().string() +
                                 " (init makes one)");
      auto store = server::OpenStore(settings);
      for (const auto& e : store->EventsOfUser(userId, limit)) {
        nlohmann::ordered_json line{{"seq", e.seq},
                                    {"eventName", e.name},
                                    {"eventUUID", e.uuid},
                                    {"eventTimestamp", e.time},
                                    {"environment", e.environment},
                                    {"receivedAtMs", e.receivedAtMs}};
        line["event"] = nlohmann::ordered_json::parse(e.body, nullptr, false);
        std::cout << line.dump() << '\n';
      }
      return 0;
    }
    if (*setServerJson) {
      if (!server::IsRecordName(table) || !server::IsRecordName(recordId))
        throw std::runtime_error("a table or record name is 1 to 128 letters, digits and . _ - :");
      const auto parsed = nlohmann::ordered_json::parse(serverJson, nullptr, false);
      if (!parsed.is_object()) throw std::runtime_error("the server's JSON must be an object");
      auto store = server::OpenStore(settings);
      const int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
                              std::chrono::system_clock::now().time_since_epoch())
                              .count();
      store->SetServerJson(table, recordId, parsed.dump(), now);
      return 0;
    }
    (void)serve;
    return Serve(settings);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "coverline_server: %s\n", e.what());
    return 1;
  }
}
