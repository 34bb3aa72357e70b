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

void Nadir_LookupFilter::describe(engine::TypeBuilder<Nadir_LookupFilter>& t) {
  t.field("DepthProfundidad", &Nadir_LookupFilter::DepthProfundidad)
      .field("isLow", &Nadir_LookupFilter::isLow)
      .field("ForceNoDepth", &Nadir_LookupFilter::ForceNoDepth);
}
ENGINE_TYPE(Nadir_LookupFilter);

void Nadir_LookupFilter::ActivateFrontAssault() {
  if (modeFrontAssault) return;
  frontAssaultCounter = 0;
  modeFrontAssault = true;
  frontAssaultOn = true;
}

void Nadir_LookupFilter::DeActivateFrontAssault() {
  if (!modeFrontAssault) return;
  frontAssaultCounter = 0;
  frontAssaultOn = false;
}
