#include "engine/scene/json_nesting.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "engine/registry/load_context.h"

namespace engine {

namespace {
// What a character is to the count outside strings: 0 nothing, 1 a quote, 2 an opening bracket,
// 3 a closing one.
constexpr std::array<unsigned char, 256> kRoles = [] {
  std::array<unsigned char, 256> r{};
  r[static_cast<unsigned char>('"')] = 1;
  r[static_cast<unsigned char>('[')] = r[static_cast<unsigned char>('{')] = 2;
  r[static_cast<unsigned char>(']')] = r[static_cast<unsigned char>('}')] = 3;
  return r;
}();
}  // namespace

// Outside strings the text is read a character at a time against a table; a string is crossed
// by looking for its next quote, which ends it unless an odd run of backslashes stands before
// it (each backslash escapes the character after it, as a character-by-character scan reads it).
size_t JsonNesting(std::string_view text) {
  size_t depth = 0, deepest = 0;
  const char* p = text.data();
  const char* const end = p + text.size();
  while (p < end) {
    const unsigned char role = kRoles[static_cast<unsigned char>(*p++)];
    if (role == 0) continue;
    if (role == 2) {
      deepest = std::max(deepest, ++depth);
    } else if (role == 3) {
      if (depth > 0) --depth;
    } else {
      // In a string: p is just past its opening quote.
      for (;;) {
        const auto* quote =
            static_cast<const char*>(std::memchr(p, '"', static_cast<size_t>(end - p)));
        if (!quote) return deepest;  // the string runs to the end of the text
        size_t backslashes = 0;
        for (const char* b = quote; b > p && b[-1] == '\\'; --b) ++backslashes;
        p = quote + 1;
        if (backslashes % 2 == 0) break;
      }
    }
  }
  return deepest;
}

void RefuseNestingOver(std::string_view text, size_t most, const LoadContext& ctx) {
  if (JsonNesting(text) > most)
    ctx.Fail("values nest deeper than " + std::to_string(most) + " levels");
}

}  // namespace engine
