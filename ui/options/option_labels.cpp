/*
 * Builds option captions from the settings as they stand at the call, so a caller must ask again
 * after changing a setting or the language.
 */
#include "ui/options/option_labels.h"

#include <algorithm>
#include <cstdio>

#include "core/centinelas.h"
#include "core/load_language.h"

namespace option_labels {

std::string YesNo(bool on) {
  return LoadLanguage::gettext(on ? "YES" : "NO");
}

float ClampSensitivity(float value) {
  return std::clamp(value, 0.1f, 2.0f);
}

std::string SensitivityLabel(float factor) {
  // Ample for a clamped factor; snprintf would cut longer text to fit.
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, " x%.2f", factor);
  return buffer;
}

std::string InvertControlsLabel() {
  return LoadLanguage::gettext("反转控制") + ": " + YesNo(Centinelas::InvertControls());
}

std::string InvertYAxisLabel() {
  return LoadLanguage::gettext("Y轴反转") + ": " + YesNo(Centinelas::InvertYAxis());
}

}  // namespace option_labels
