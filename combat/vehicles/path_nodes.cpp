/*
 * Finds a path object by its scene name and flattens the hierarchy below it into one list.
 */
#include "combat/vehicles/path_nodes.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace vehicles {
namespace {
void Collect(engine::Transform* t, std::vector<engine::Transform*>& out) {
  for (engine::Transform* child : t->children()) {
    // Each child goes in before its own children: A with child A1, then B, gives A, A1, B.
    out.push_back(child);
    Collect(child, out);
  }
}
}  // namespace

std::vector<engine::Transform*> PathNodes(const std::string& root, const std::string& pathName) {
  std::vector<engine::Transform*> out;
  if (pathName.empty()) return out;
  if (engine::GameObject* path = engine::GameObject::Find(root + "/" + pathName))
    Collect(path->transform(), out);
  return out;
}
}  // namespace vehicles
