#include "combat/effects/nadir_lookup_filter.h"

#include "engine/registry/type_builder.h"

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
