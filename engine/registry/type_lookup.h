#pragma once
// The registered type of a name, kept for the names asked lately: a scene's or a template's records
// and references name the same few types again and again, each asked of the registry once.

#include <string_view>

namespace engine {

class TypeInfo;

// Registry::Find(name), answered from the types this thread found lately when one of them has
// that name (null for none registered).
const TypeInfo* FindTypeNamed(std::string_view name);

}  // namespace engine
