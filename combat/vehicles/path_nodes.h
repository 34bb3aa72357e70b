#pragma once
// The nodes of a ride's path object: every object of its hierarchy below the root, depth first
// in child order. Shared by the player rides that start at the first node of their path.

#include <string>
#include <vector>

namespace engine {
class Transform;
}

namespace vehicles {
// The nodes of the scene object `root` + "/" + `pathName`; empty when it is missing.
std::vector<engine::Transform*> PathNodes(const std::string& root, const std::string& pathName);
}  // namespace vehicles
