#include "engine/scene/json_nesting.h"

#include <algorithm>
#include <string>

#include "engine/registry/load_context.h"

namespace engine {

size_t JsonNesting(std::string_view text) {
  size_t depth = 0, deepest = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return deepest;
}

void RefuseNestingOver(std::string_view text, size_t most, const LoadContext& ctx) {
  if (JsonNesting(text) > most)
    ctx.Fail("values nest deeper than " + std::to_string(most) + " levels");
}

}  // namespace engine
