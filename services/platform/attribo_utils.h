#pragma once
// The install-attribution service's scene components. The service's plugin reports where the
// player came from by calling AttriboUtils' methods by name with a text argument
// (GameObject::SendMessage): the conversion data, a JSON object, is logged and, when it has an
// install status ("af_status"), handed whole to analytics as the attribution event
// (Metricas::AddAttriboEvent); errors are only logged. This edition does not start the service:
// Starting and SendRevenue only log or do nothing.
//
// The advertising id travels in the conversion data to analytics but never into a log line.
//
// SorrelInit holds the app and event tokens of the second attribution service, read from the
// settings when it is made (preferences "sorrel_android_token", "sorrel_ios_token",
// "sorrel_android_event_token", "sorrel_ios_event_token"); nothing is done with them.

#include <string>

#include "engine/core/behaviour.h"

class AttriboUtils : public engine::Behaviour {
 public:
  // The start-up's hook, with the analytics user id (empty when the backend library was not
  // started): nothing in this edition.
  static void Starting(const std::string& userId);
  static void SendRevenue(const std::string& contentid, const std::string& price,
                          const std::string& currency);

  // The plugin's callbacks.
  void didReceiveConversionData(const std::string& conversionData);
  void didReceiveConversionDataWithError(const std::string& error);
  void onAppOpenAttribution(const std::string& validateResult);
  void onAppOpenAttributionFailure(const std::string& error);

  static void describe(engine::TypeBuilder<AttriboUtils>& t);
};

class SorrelInit : public engine::Behaviour {
 public:
  std::string AndroidToken;
  std::string iOSToken;
  std::string AndroidEventToken;
  std::string iOSEventToken;

  void Awake() override;

  static void describe(engine::TypeBuilder<SorrelInit>& t);
};
