/*
 * Holds one MenuServices table, built on first use, and registers at start-up the hook that
 * empties it.
 */
#include "ui/menu_links.h"

#include "engine/core/runtime.h"

namespace {
MenuServices& Table() {
  static MenuServices services;
  return services;
}
const bool kResetHook = [] {
  engine::Runtime::AddResetHook([] { Table() = MenuServices{}; });
  return true;
}();
}  // namespace

MenuServices& menuServices() {
  return Table();
}
