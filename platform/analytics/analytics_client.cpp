#include "platform/analytics/analytics_client.h"

#include "engine/core/runtime.h"

namespace {
bool g_backgroundUploading = false;
const bool kResetHook = [] {
  engine::Runtime::AddResetHook([] { AnalyticsClient::Reset(); });
  return true;
}();
}  // namespace

void AnalyticsClient::StartBackgroundUpload() {
  g_backgroundUploading = true;
}
void AnalyticsClient::StopBackgroundUpload() {
  g_backgroundUploading = false;
}
bool AnalyticsClient::IsBackgroundUploading() {
  return g_backgroundUploading;
}
void AnalyticsClient::Reset() {
  g_backgroundUploading = false;
}
