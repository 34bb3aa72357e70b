#pragma once
// A quicker reading of JSON texts: into the engine's own document (json_doc.h) for the scenes,
// templates, data assets, clip sets and animator controllers, into nlohmann's values for the
// project settings and the engine's other documents (meshes, materials, audio, render textures).
// nlohmann's parser reads a character at a time through its input adapter and keeps every token's
// text for its messages; this reader crosses the text straight, spaces and plain string bytes
// sixteen at a time, and makes the very values nlohmann's parser makes (the same types, numbers
// converted by the same calls, the same strings, the last of repeated keys in the first's place).
// It takes only what nlohmann's parser takes as it does; for anything else (malformed text, a
// number too large, a byte-order mark, nesting past its depth) it gives up, and the caller hands
// the text to nlohmann's parser, whose answer or error then stands.

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace engine {

class JsonDoc;

// The deepest nesting of arrays and objects the reader takes.
inline constexpr int kReadJsonQuicklyDepth = 256;

// Reads `text` into `out` and returns true; returns false, `out` null, where it gives up. It
// gives up too on values nested deeper than `deepest` levels (at most kReadJsonQuicklyDepth), as
// JsonNesting (json_nesting.h) counts them: what it takes nests within `deepest`.
bool ReadJsonQuickly(std::string_view text, nlohmann::json& out,
                     int deepest = kReadJsonQuicklyDepth);

// The same reading into a document of the engine's own (json_doc.h), which keeps a copy of
// `text`, in place of what `out` held; false where it gives up (`out` then holds a part).
bool ReadJsonQuickly(std::string_view text, JsonDoc& out, int deepest = kReadJsonQuicklyDepth);
// The same, the document taking `text` itself instead of a copy; where it gives up, `text` is
// given back as it was and `out` is null.
bool ReadJsonQuicklyTakingText(std::string&& text, JsonDoc& out,
                               int deepest = kReadJsonQuicklyDepth);

// `text` read into a document: by ReadJsonQuickly where it can, else from the value of
// nlohmann::json::parse (which throws its own errors).
void ReadJson(std::string_view text, JsonDoc& out);

// `text` read into a value: by ReadJsonQuickly where it can, else by nlohmann::json::parse (which
// throws its own errors).
nlohmann::json ReadJson(std::string_view text);
// As `nlohmann::json::parse(text, nullptr, false)`: a discarded value for a text that is not JSON.
nlohmann::json ReadJsonOrDiscarded(std::string_view text);
// `text` read into a document as ReadJson reads it; false for a text that is not JSON (where
// nlohmann::json::parse(text, nullptr, false) gives a discarded value).
bool ReadJsonOrDiscarded(std::string_view text, JsonDoc& out);

// Frees `value`'s tree, leaving it null, by a walk of its own: quicker than nlohmann's destructor,
// which moves every value of the tree through a list of its own so as never to recurse. Levels
// past kReadJsonQuicklyDepth are left to that destructor.
void FreeJson(nlohmann::json& value);

}  // namespace engine
