#pragma once
// Stored records as JSON: public (registered) fields in declaration order, base fields first,
// enums as numbers, floats as the shortest decimal that reads back to the same value.
// Reading ignores unknown keys and leaves missing ones at their current values.

#include <string>
#include <string_view>

#include "engine/registry/type_info.h"

namespace engine {

std::string ToJsonString(const TypeInfo* type, const void* obj, int indent = -1);
// False (with a message in *error) when the text is not JSON or a value has the wrong kind.
bool FromJsonString(std::string_view text, const TypeInfo* type, void* obj,
                    std::string* error = nullptr);

template <class T>
std::string ToJsonString(const T& obj, int indent = -1) {
  return ToJsonString(Registry::instance().Of<T>(), &obj, indent);
}
template <class T>
bool FromJsonString(std::string_view text, T& obj, std::string* error = nullptr) {
  return FromJsonString(text, Registry::instance().Of<T>(), &obj, error);
}

}  // namespace engine
