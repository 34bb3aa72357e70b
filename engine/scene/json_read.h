#pragma once
// A quicker reading of JSON texts into nlohmann's values, for the large texts the game reads
// while it plays (a screen's template read when it first opens). nlohmann's parser reads a
// character at a time through its input adapter and keeps every token's text for its messages;
// this reader crosses the text straight and makes the very values nlohmann's parser makes (the
// same types, numbers converted by the same calls, the same strings, the last of repeated keys).
// It takes only what nlohmann's parser takes as it does; for anything else (malformed text, a
// number too large, a byte-order mark, nesting past its depth) it gives up, and the caller hands
// the text to nlohmann's parser, whose answer or error then stands.

#include <nlohmann/json_fwd.hpp>
#include <string_view>

namespace engine {

// The deepest nesting of arrays and objects the reader takes.
inline constexpr int kReadJsonQuicklyDepth = 256;

// Reads `text` into `out` and returns true; returns false, `out` unspecified, where it gives up.
bool ReadJsonQuickly(std::string_view text, nlohmann::json& out);

// `text` read into a value: by ReadJsonQuickly where it can, else by nlohmann::json::parse (which
// throws its own errors).
nlohmann::json ReadJson(std::string_view text);

}  // namespace engine
