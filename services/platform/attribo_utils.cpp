/*
 * Takes the attribution plugin's text callbacks, logs them and passes conversion data with an
 * install status on to analytics. The JSON is parsed once; a copy without the advertising id goes
 * to the log, while analytics gets the text as received. Errors and app-open reports end in the
 * log. The token holder at the end just copies four preferences into its fields.
 */
#include "services/platform/attribo_utils.h"

#include <nlohmann/json.hpp>

#include "engine/log/debug.h"
#include "engine/platform/prefs.h"
#include "engine/registry/type_builder.h"
#include "services/analytics/metricas.h"

namespace {

constexpr const char* kAdvertisingId = "advertising_id";

// Strings are taken bare because dump() would put quotes round them; other values, such as numbers
// or null, are written as JSON.
std::string AsText(const nlohmann::ordered_json& v) {
  return v.is_string() ? v.get<std::string>() : v.dump();
}

}  // namespace

void AttriboUtils::Starting(const std::string&) {}

void AttriboUtils::SendRevenue(const std::string& contentid, const std::string& price,
                               const std::string& currency) {
  engine::Debug::Log("[AttriboUtils] SendRevenue:" + contentid + "  Price:" + price +
                     "  CurrencyCode:" + currency);
}

void AttriboUtils::didReceiveConversionData(const std::string& conversionData) {
  // With exceptions off, malformed text gives a discarded value instead of throwing, and
  // is_object() is then false. The ordered type keeps the keys in the order they came, so the
  // logged copy reads like the original.
  const nlohmann::ordered_json data =
      nlohmann::ordered_json::parse(conversionData, nullptr, /*allow_exceptions=*/false);
  const bool object = data.is_object();
  std::string logged = conversionData;
  if (object && data.contains(kAdvertisingId)) {
    // The id is erased from a copy because data is still asked below whether the id was present.
    nlohmann::ordered_json shown = data;
    shown.erase(kAdvertisingId);
    logged = shown.dump();
  }
  engine::Debug::Log("[AttriboTrackerCallbacks] conversion data: " + logged);
  // Arrays, plain values and text that did not parse stop here, since the key lookups below need
  // an object.
  if (!object) return;
  // The contains() checks are required: operator[] on a const JSON object must not be given a
  // missing key.
  if (data.contains("af_status")) {
    // The original text is forwarded, not the shortened copy, so analytics still receives the
    // advertising id.
    Metricas::AddAttriboEvent(conversionData);
    engine::Debug::Log("[AttriboTrackerCallbacks] af_status:" + AsText(data["af_status"]));
  }
  if (data.contains("af_keywords"))
    engine::Debug::Log("[AttriboTrackerCallbacks] af_keywords:" + AsText(data["af_keywords"]));
  if (data.contains("campaign"))
    engine::Debug::Log("[AttriboTrackerCallbacks] campaign:" + AsText(data["campaign"]));
  // The label alone is logged, to show that an id arrived without showing it.
  if (data.contains(kAdvertisingId))
    engine::Debug::Log("[AttriboTrackerCallbacks] advertising_id:");
}

void AttriboUtils::didReceiveConversionDataWithError(const std::string& error) {
  engine::Debug::LogWarning("[AttriboTrackerCallbacks] got conversion data erro: " + error);
}

void AttriboUtils::onAppOpenAttribution(const std::string& validateResult) {
  engine::Debug::Log("AttriboTrackerCallbacks:: got onAppOpenAttribution  = " + validateResult);
}

void AttriboUtils::onAppOpenAttributionFailure(const std::string& error) {
  engine::Debug::Log("AttriboTrackerCallbacks:: got onAppOpenAttributionFailure error = " + error);
}

void AttriboUtils::describe(engine::TypeBuilder<AttriboUtils>& t) {
  using C = AttriboUtils;
  // The plugin calls these by name, so the strings must stay as the plugin spells them even if a
  // C++ method is renamed.
  t.method("didReceiveConversionData", &C::didReceiveConversionData)
      .method("didReceiveConversionDataWithError", &C::didReceiveConversionDataWithError)
      .method("onAppOpenAttribution", &C::onAppOpenAttribution)
      .method("onAppOpenAttributionFailure", &C::onAppOpenAttributionFailure);
}
ENGINE_TYPE(AttriboUtils);

void SorrelInit::Awake() {
  AndroidToken = engine::Prefs::GetString("sorrel_android_token");
  iOSToken = engine::Prefs::GetString("sorrel_ios_token");
  AndroidEventToken = engine::Prefs::GetString("sorrel_android_event_token");
  iOSEventToken = engine::Prefs::GetString("sorrel_ios_event_token");
}

void SorrelInit::describe(engine::TypeBuilder<SorrelInit>&) {}
ENGINE_TYPE(SorrelInit);
