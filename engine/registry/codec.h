#pragma once
// Reading registered fields and records from JSON, writing them as ordered JSON and cloning
// them. Include this only where data is read or written; describing fields needs only
// engine/registry/type_builder.h.
//
//   Codec<Vector3>::read(v, j["p"], ctx);        // any field type
//   detail::ReadRecord(type, obj, j, ctx);       // a registered record or component
//
// Field kinds of a type's own: specialise FieldCodec<F> (field_type.h) with read, write and copy
// in the .cpp that describes the fields, after including this header.
//
// Every read is given for nlohmann's values and for the engine's own documents (JsonNode, which
// scenes and templates are read into) alike: the same rules and messages for both.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/registry/field_type.h"
#include "engine/registry/json_doc.h"
#include "engine/registry/load_context.h"
#include "engine/registry/type_builder.h"
#include "engine/registry/type_info.h"

namespace engine {

using json = nlohmann::json;
using ordered_json = nlohmann::ordered_json;

struct PersistentListener;

// ------------------------------------------------------------------ helpers
namespace detail {
// The shortest decimal that reads back to the same float, stored as a double.
double ShortestFloat(float v);
const char* JsonTypeName(const json& j);
const char* JsonTypeName(const JsonNode& j);
float ReadFloat(const json& j, LoadContext& ctx);
float ReadFloat(const JsonNode& j, LoadContext& ctx);
void ReadFloats(const json& j, LoadContext& ctx, float* out, size_t n, const char* what);
void ReadFloats(const JsonNode& j, LoadContext& ctx, float* out, size_t n, const char* what);
ordered_json WriteFloats(const float* v, size_t n);

// "template", "TextAsset"... for messages about wrong asset kinds.
std::string AssetKindName(std::type_index type);

// One value of any field kind.
void ReadValue(const FieldType& type, void* value, const json& j, LoadContext& ctx);
void ReadValue(const FieldType& type, void* value, const JsonNode& j, LoadContext& ctx);
void WriteValue(const FieldType& type, const void* value, ordered_json& out, SaveContext& ctx);
void CopyValue(const FieldType& type, const void* src, void* dst, CloneContext& ctx);

// Resolves {"ref": id, "comp": "Type", "index": n} or {"cref": cid} against the file's ids.
// accept() tells whether a component is of the wanted C++ type.
Object* ResolveReference(const json& j, LoadContext& ctx, int kind, bool (*accept)(Component*),
                         std::string_view where);
Object* ResolveReference(const JsonNode& j, LoadContext& ctx, int kind,
                         bool (*accept)(Component*), std::string_view where);
void WriteReference(const Object* o, ordered_json& out, SaveContext& ctx);

void ReadRecord(const TypeInfo* type, void* obj, const json& j, LoadContext& ctx);
void ReadRecord(const TypeInfo* type, void* obj, const JsonNode& j, LoadContext& ctx);
void WriteRecord(const TypeInfo* type, const void* obj, ordered_json& out, SaveContext& ctx);
void CopyRecord(const TypeInfo* type, const void* src, void* dst, CloneContext& ctx);
const TypeInfo* RequireType(std::type_index type, const char* what);
// The registered type named by "$type", checked to derive from `base`.
const TypeInfo* PolymorphicType(const json& j, const TypeInfo* base, LoadContext& ctx);
const TypeInfo* PolymorphicType(const JsonNode& j, const TypeInfo* base, LoadContext& ctx);
// The address of the `base` sub-object of an object of `type`.
void* UpcastTo(const TypeInfo* type, void* obj, const TypeInfo* base);

void ReadListeners(std::vector<PersistentListener>& out, const json& j, LoadContext& ctx);
void ReadListeners(std::vector<PersistentListener>& out, const JsonNode& j, LoadContext& ctx);
void WriteListeners(const std::vector<PersistentListener>& in, ordered_json& out, SaveContext& ctx);
void CopyListeners(const std::vector<PersistentListener>& s, std::vector<PersistentListener>& d,
                   CloneContext& ctx);

// An object's members as (key, value) pairs, in the order of its map: the same walk over both
// kinds of value.
inline const json::object_t& MembersOf(const json& j) { return j.get_ref<const json::object_t&>(); }
inline std::span<const JsonMember> MembersOf(const JsonNode& j) { return j.members(); }
// A text's bytes.
inline std::string_view TextOf(const json& j) { return j.get_ref<const std::string&>(); }
inline std::string_view TextOf(const JsonNode& j) { return j.text(); }
}  // namespace detail

// One field of an object of its declaring type.
void ReadField(const FieldInfo& f, void* obj, const json& j, LoadContext& ctx);
void ReadField(const FieldInfo& f, void* obj, const JsonNode& j, LoadContext& ctx);
void WriteField(const FieldInfo& f, const void* obj, ordered_json& out, SaveContext& ctx);
void CopyField(const FieldInfo& f, const void* src, void* dst, CloneContext& ctx);

// How a value of field type F is read, written and cloned.
template <class F>
struct Codec {
  static void read(F& v, const json& j, LoadContext& ctx) {
    detail::ReadValue(kFieldType<F>, &v, j, ctx);
  }
  static void read(F& v, const JsonNode& j, LoadContext& ctx) {
    detail::ReadValue(kFieldType<F>, &v, j, ctx);
  }
  static void write(const F& v, ordered_json& out, SaveContext& ctx) {
    detail::WriteValue(kFieldType<F>, &v, out, ctx);
  }
  static void copy(const F& s, F& d, CloneContext& ctx) {
    detail::CopyValue(kFieldType<F>, &s, &d, ctx);
  }
};

}  // namespace engine
