/*
 * Registers a component type without fields and hooks its static list into the runtime's reset,
 * which drops the list.
 */
#include "core/master_generator.h"

#include "engine/core/runtime.h"
#include "engine/registry/type_builder.h"

std::optional<std::vector<int>> MasterGenerator::ultimos_valores;

void MasterGenerator::describe(engine::TypeBuilder<MasterGenerator>&) {}
ENGINE_TYPE(MasterGenerator);

namespace {
const bool kResetHook = [] {
  engine::Runtime::AddResetHook([] { MasterGenerator::Reset(); });
  return true;
}();
}  // namespace
