#pragma once
// How deep a JSON text nests, counted before parsing it. The parser itself does not recurse, but
// copying, comparing or printing a value recurses once per level: loaders that do any of these
// with values from a file refuse texts nested deeper than they need.

#include <cstddef>
#include <string_view>

namespace engine {

struct LoadContext;

// The deepest nesting of arrays and objects in `text`; brackets inside strings do not count.
// Also defined for text that is not valid JSON.
size_t JsonNesting(std::string_view text);

// Fails through `ctx` when `text` nests deeper than `most` levels.
void RefuseNestingOver(std::string_view text, size_t most, const LoadContext& ctx);

}  // namespace engine
