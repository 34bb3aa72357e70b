#include "combat/effects/nadir_lookup_filter.h"

#include "engine/core/time.h"
#include "engine/registry/type_builder.h"

namespace {
void StartFlash(Nadir_LookupFilter::Flash& f, float duration, float peak) {
  f.duration = duration;
  f.peak = peak;
  f.start = static_cast<float>(engine::Time::unscaledTime());
  ++f.count;
}
}  // namespace

void Nadir_LookupFilter::Fogonazo(float duration, float peak) {
  StartFlash(brightnessFlash, duration, peak);
}
void Nadir_LookupFilter::FogonazoBloom(float duration, float peak) {
  StartFlash(bloomFlash, duration, peak);
}

// PLACEHOLDER: the wave's radius, centre and shader values come with the camera effect's own work;
// so far a start is only recorded.
void Nadir_LookupFilter::StartShockWave(const engine::Vector3&, float, float, float, bool) {
  if (isShockWaving) return;
  isShockWaving = true;
  ++shockWaveCount;
}
void Nadir_LookupFilter::StartShockWave(const engine::Vector3& WorldPosition, float MaxRadius,
                                        float toTimeWave, float Amplitude) {
  StartShockWave(WorldPosition, MaxRadius, toTimeWave, Amplitude, true);
}

void Nadir_LookupFilter::ActivateFrontAssault() {
  frontAssault = true;
  frontAssaultFadingOut = false;
  frontAssaultCounter = 0;
}
void Nadir_LookupFilter::DeActivateFrontAssault() {
  if (frontAssault) frontAssaultFadingOut = true;
}

void Nadir_LookupFilter::describe(engine::TypeBuilder<Nadir_LookupFilter>& t) {
  t.field("DepthProfundidad", &Nadir_LookupFilter::DepthProfundidad)
      .field("isLow", &Nadir_LookupFilter::isLow)
      .field("ForceNoDepth", &Nadir_LookupFilter::ForceNoDepth)
      .field("bubblemultiplier", &Nadir_LookupFilter::bubblemultiplier)
      .field("Grey_amount", &Nadir_LookupFilter::Grey_amount)
      .field("FactorNearBlur", &Nadir_LookupFilter::FactorNearBlur)
      .field("BlurProfundidad", &Nadir_LookupFilter::BlurProfundidad)
      .field("RadialBlur", &Nadir_LookupFilter::RadialBlur)
      .field("DirtinessMultiplier", &Nadir_LookupFilter::DirtinessMultiplier)
      .field("fogColor", &Nadir_LookupFilter::fogColor)
      .field("DepthFog", &Nadir_LookupFilter::DepthFog)
      .field("DepthLevel", &Nadir_LookupFilter::DepthLevel);
}
ENGINE_TYPE(Nadir_LookupFilter);
