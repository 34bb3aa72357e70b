#pragma once

// Mathf::PerlinNoise at four points at once, for code that samples the noise at many points a
// frame (kept out of mathf.h, which nearly every file includes).

namespace engine {
namespace Mathf {

// out[i] is PerlinNoise(x[i], y[i]) to the bit.
void PerlinNoise4(const float x[4], const float y[4], float out[4]);

}  // namespace Mathf
}  // namespace engine
