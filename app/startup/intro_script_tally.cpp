// The start-up's analytics start: the player's country from the geolocation service (when none
// is saved yet), then the analytics client and the game's analytics backend, only for the
// countries where analytics are allowed.
//
// Safe forms: the service's host and access token are settings ("geolocation_host",
// "geolocation_token"), none is built in; the host is used over https, or plain http to this
// machine only; the token never reaches a log (errors name the host alone). The answer is read
// as JSON: anything but a two-letter "country_code" string counts as unknown ("XX").

#include <cctype>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/startup/intro_script.h"
#include "core/centinelas.h"
#include "core/saved_data.h"
#include "engine/core/time.h"
#include "engine/log/debug.h"
#include "engine/net/web_request.h"
#include "engine/platform/application.h"
#include "engine/platform/prefs.h"
#include "platform/analytics/analytics_service_client.h"
#include "services/analytics/bulwark_tally_metrics.h"
#include "services/analytics/ftue_metrics.h"
#include "services/analytics/metricas.h"

namespace {

constexpr const char* kUnknownCountry = "XX";

bool TokenIsPlain(const std::string& token) {
  for (unsigned char c : token)
    if (!std::isxdigit(c) && c != '-') return false;
  return !token.empty();
}

}  // namespace

std::string introScript::CountryFromAnswer(std::string_view body) {
  const nlohmann::json answer = nlohmann::json::parse(body, nullptr, false);
  if (!answer.is_object()) return kUnknownCountry;
  const auto code = answer.find("country_code");
  if (code == answer.end() || !code->is_string()) return kUnknownCountry;
  const std::string& text = code->get_ref<const std::string&>();
  const bool letters = text.size() == 2 && std::isalpha(static_cast<unsigned char>(text[0])) &&
                       std::isalpha(static_cast<unsigned char>(text[1]));
  return letters ? text : kUnknownCountry;
}

engine::Routine<> introScript::GetCountryCode() {
  std::string host = engine::Prefs::GetString(kGeolocationHostPref);
  while (!host.empty() && host.back() == '/') host.pop_back();
  const std::string token = engine::Prefs::GetString(kGeolocationTokenPref);
  std::string code = kUnknownCountry;
  std::string why;
  if (host.empty()) {
    // No service configured: the country stays unknown, and no request is made.
  } else if (!AnalyticsUrlAllowed(host, &why)) {
    engine::Debug::LogError("[introScript:GetCountryCode] " + why);
  } else if (!TokenIsPlain(token)) {
    engine::Debug::LogError("[introScript:GetCountryCode] the access token of " + host +
                            " is missing or not a plain identifier");
  } else {
    engine::HttpRequestOptions options;
    options.timeoutSeconds = kCountryCodeSeconds + 1;
    options.maxBodyBytes = 64 * 1024;
    const auto request = engine::WebRequest::Get(host + "/me?auth=" + token, options);
    const float started = engine::Time::time();
    while (!request->isDone() && engine::Time::time() - started <= kCountryCodeSeconds)
      co_await engine::WaitSeconds(kCountryCodePollSeconds);
    if (!request->isDone()) {
      request->Abort();
      engine::Debug::LogError(fmt::format("[introScript:GetCountryCode] {} did not answer in {} s",
                                          host, kCountryCodeSeconds));
    } else if (const engine::HttpResponse& r = request->response(); !r.ok()) {
      engine::Debug::LogError(fmt::format("[introScript:GetCountryCode] {}: {} (status {})", host,
                                          engine::HttpErrorName(r.error), r.status));
    } else if (!r.body.empty()) {
      code = CountryFromAnswer(r.body);
    }
  }
  SavedData::SaveString("countrycode", code);
}

engine::Routine<> introScript::initTallyCoroutine() {
  if (Centinelas::CountryCode().empty()) co_await GetCountryCode();
  if (Centinelas::isCountryAllowedforMetrion()) {
    initTally();
    if (FirstInstallKeysMissing()) FTUEMetrics::AddStartLoadingStep();
  }
}

void introScript::initTally() {
  if (!AnalyticsClient::Exists()) {
    // The client's settings: the dev key while developer metrics are on, the live one otherwise.
    const std::filesystem::path folder = engine::Application::persistentDataPath();
    AnalyticsSettings settings;
    try {
      settings = AnalyticsSettings::Load(folder / AnalyticsSettings::kFileName);
    } catch (const std::runtime_error& e) {
      engine::Debug::LogError(std::string("[introScript:initTally] ") + e.what());
    }
    settings.environment = Centinelas::DEVMETRICS ? "dev" : "live";
    settings.clientVersion = engine::Application::version();
    auto client = std::make_unique<AnalyticsServiceClient>(folder);
    client->StopBackgroundUpload();
    if (!client->Start(std::move(settings)))
      engine::Debug::LogWarning("[introScript:initTally] the analytics client has no key");
    AnalyticsClient::Install(std::move(client));
  }
  if (Metricas::Init()) return;
  Metricas::AddMetricsSystem(std::make_shared<BulwarkTallyMetrics>());
  Metricas::Init(true);
}
