#pragma once
// Letter case of UTF-8 text for labels. `ToUpperCase` maps each lower-case letter of the Latin
// (Basic, Latin-1 and Extended-A), Greek and Cyrillic blocks to its upper-case letter, one code
// point for one, as the invariant culture does: "ı" and "i" both become "I", "ς" becomes "Σ",
// "ß" and letters without a single upper-case form stay as they are. Every other character, and
// any byte that does not start a well-formed sequence, is copied unchanged: malformed text stays
// as malformed as it came, never worse.

#include <string>
#include <string_view>

namespace engine {

std::string ToUpperCase(std::string_view utf8);

}  // namespace engine
