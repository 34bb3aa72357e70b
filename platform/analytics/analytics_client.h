#pragma once
// The analytics service's client: it queues the events the analytics backend records and
// uploads them to the service. No service is reachable in this edition; so far the client holds
// its periodic background upload switch, which the analytics facade turns on in the menus and
// off before a mission loads.

class AnalyticsClient {
 public:
  static void StartBackgroundUpload();
  static void StopBackgroundUpload();
  static bool IsBackgroundUploading();  // off at start
  // Off again (engine reset).
  static void Reset();
};
