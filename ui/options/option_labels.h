#pragma once
// The labels and values the options screen and the pause menu share: both show the same
// options in the same words, each applying them in its own way.

#include <string>

namespace option_labels {

// "YES" or "NO" in the current language.
std::string YesNo(bool on);
// The touch sensitivity factor the game reads from a slider value: 0.1 to 2.
float ClampSensitivity(float value);
// The sensitivity label beside the slider, " x1.00".
std::string SensitivityLabel(float factor);
// "Inverted buttons: YES" and "Inverted vertical look: NO", in the current language.
std::string InvertControlsLabel();
std::string InvertYAxisLabel();

}  // namespace option_labels
