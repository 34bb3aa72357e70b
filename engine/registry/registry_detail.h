#pragma once
// Tables shared by the registry's own sources (registry.cpp, codec.cpp).

#include <string>
#include <typeindex>
#include <utility>
#include <vector>

namespace engine::detail {

// Enum names registered with enum_names<E>().
struct EnumTable {
  std::vector<std::pair<std::string, int>> names;
};
EnumTable& EnumTableFor(std::type_index type);

}  // namespace engine::detail
