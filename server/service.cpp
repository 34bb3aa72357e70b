#include "server/service.h"

#include <httplib.h>
#include <spdlog/spdlog.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "server/beacon_routes.h"
#include "server/event_store.h"
#include "server/store.h"
#include "server/wire.h"

namespace server {

namespace {

constexpr const char* kKeyHeader = "X-Analytics-Key";

std::string ErrorBody(const std::string& message) {
  return nlohmann::json{{"error", message}}.dump();
}

int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace

Answer Collect(const Settings& settings, EventStore& store, const std::string& key,
               const std::string& body) {
  const std::string environment = settings.EnvironmentOfKey(key);
  if (environment.empty()) return {401, ErrorBody("unknown environment key")};
  if (body.size() > settings.maxBodyBytes) return {413, ErrorBody("the body is too large")};
  auto batch = ReadCollectBatch(body, environment, settings);
  if (auto* e = std::get_if<WireError>(&batch)) return {e->status, ErrorBody(e->message)};
  const auto& events = std::get<std::vector<NewEvent>>(batch);
  size_t stored = 0;
  try {
    stored = store.AddEvents(events, NowMs());
  } catch (const std::exception& e) {
    spdlog::error("collect: the store failed: {}", e.what());
    return {503, ErrorBody("the events could not be stored; send them again")};
  }
  return {200, nlohmann::json{{"received", events.size()}, {"stored", stored}}.dump()};
}

Answer Engage(const Settings& settings, EventStore& store, const std::string& key,
              const std::string& body) {
  if (settings.EnvironmentOfKey(key).empty()) return {401, ErrorBody("unknown environment key")};
  if (body.size() > settings.maxEngageBodyBytes) return {413, ErrorBody("the body is too large")};
  auto question = ReadEngageQuestion(body);
  if (auto* e = std::get_if<WireError>(&question)) return {e->status, ErrorBody(e->message)};
  const auto& q = std::get<EngageQuestion>(question);
  nlohmann::ordered_json answer{{"decisionPoint", q.decisionPoint}};
  std::optional<std::string> rule;
  try {
    rule = store.EngageRule(q.decisionPoint);
  } catch (const std::exception& e) {
    spdlog::error("engage: the store failed: {}", e.what());
    return {503, ErrorBody("the rules could not be read")};
  }
  // Without a rule the default answer: no parameters.
  answer["parameters"] = rule ? nlohmann::ordered_json::parse(*rule, nullptr, false)
                              : nlohmann::ordered_json::object();
  if (!answer["parameters"].is_object()) answer["parameters"] = nlohmann::ordered_json::object();
  return {200, answer.dump()};
}

Service::Service(Settings settings, Store& store) : settings_(std::move(settings)), store_(store) {
  CheckSettings(settings_);
}

Service::~Service() {
  Stop();
}

void Service::Routes() {
  httplib::Server& http = *http_;
  http.set_payload_max_length(settings_.maxBodyBytes);
  http.set_read_timeout(10, 0);
  http.set_write_timeout(10, 0);
  http.set_keep_alive_max_count(100);
  http.set_logger([](const httplib::Request& rq, const httplib::Response& res) {
    // Path and status only: no header (the key) and no body (receipts) reaches the log.
    spdlog::info("{} {} {} from {}", rq.method, rq.path, res.status, rq.remote_addr);
  });
  http.set_exception_handler(
      [](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
        res.status = 500;
        res.set_content(ErrorBody("internal error"), "application/json");
      });
  auto reply = [](httplib::Response& res, const Answer& a) {
    res.status = a.status;
    res.set_content(a.body, "application/json");
  };
  http.Post("/analytics/collect",
            [this, reply](const httplib::Request& rq, httplib::Response& res) {
              reply(res, Collect(settings_, store_, rq.get_header_value(kKeyHeader), rq.body));
            });
  http.Post("/analytics/engage", [this, reply](const httplib::Request& rq, httplib::Response& res) {
    reply(res, Engage(settings_, store_, rq.get_header_value(kKeyHeader), rq.body));
  });
  http.Get(
      R"(/([A-Za-z0-9._-]{1,128})/beacon-([a-z]{1,16})/([0-9]{1,6}(?:\.[0-9]{1,6}){0,3})/config\.json)",
      [this, reply](const httplib::Request& rq, httplib::Response& res) {
        reply(res, BeaconConfig(settings_, rq.matches[1], rq.matches[2], rq.matches[3]));
      });
  http.Post(R"(/[a-z]{1,16}/players/(login|signup))", [this, reply](const httplib::Request& rq,
                                                                    httplib::Response& res) {
    const LoginKind kind = rq.matches[1] == "login" ? LoginKind::Login : LoginKind::Signup;
    reply(res, Login(settings_, store_, kind, rq.body, NowMs()));
  });
  http.Get(R"(/records/([^/]+)/([^/]+))",
           [this, reply](const httplib::Request& rq, httplib::Response& res) {
             reply(res, GetRecord(store_, rq.get_header_value("Authorization"), rq.matches[1],
                                  rq.matches[2], NowMs()));
           });
  http.Put(R"(/records/([^/]+)/([^/]+))",
           [this, reply](const httplib::Request& rq, httplib::Response& res) {
             reply(res, PutRecord(settings_, store_, rq.get_header_value("Authorization"),
                                  rq.matches[1], rq.matches[2], rq.body, NowMs()));
           });
  http.Get("/health", [this](const httplib::Request&, httplib::Response& res) {
    res.set_content(
        nlohmann::json{{"status", "ok"}, {"schemaVersion", store_.SchemaVersion()}}.dump(),
        "application/json");
  });
}

int Service::Start() {
  if (http_) throw std::runtime_error("the service is already running");
  if (settings_.tls()) {
    auto https = std::make_unique<httplib::SSLServer>(settings_.tlsCertificate.string().c_str(),
                                                      settings_.tlsKey.string().c_str());
    if (!https->is_valid())
      throw std::runtime_error("the TLS certificate or key does not load (" +
                               settings_.tlsCertificate.string() + ", " +
                               settings_.tlsKey.string() + ")");
    http_ = std::move(https);
  } else {
    http_ = std::make_unique<httplib::Server>();
  }
  Routes();
  if (settings_.port == 0) {
    port_ = http_->bind_to_any_port(settings_.address);
  } else {
    port_ = http_->bind_to_port(settings_.address, settings_.port) ? settings_.port : -1;
  }
  if (port_ <= 0) {
    http_.reset();
    throw std::runtime_error("cannot listen on " + settings_.address + ":" +
                             std::to_string(settings_.port));
  }
  listener_ = std::thread([this] { http_->listen_after_bind(); });
  // Until the listener runs, a stop would not reach it.
  for (int i = 0; i < 5000 && !http_->is_running(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return port_;
}

void Service::Stop() {
  if (!http_) return;
  http_->stop();
  if (listener_.joinable()) listener_.join();
  http_.reset();
}

std::string Service::BaseUrl() const {
  const std::string host = settings_.address.find(':') != std::string::npos
                               ? "[" + settings_.address + "]"
                               : settings_.address;
  return std::string(settings_.tls() ? "https" : "http") + "://" + host + ":" +
         std::to_string(port_);
}

}  // namespace server
