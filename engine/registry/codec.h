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

#include <cstddef>
#include <cstdint>
#include <string>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/registry/field_type.h"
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
float ReadFloat(const json& j, LoadContext& ctx);
void ReadFloats(const json& j, LoadContext& ctx, float* out, size_t n, const char* what);
ordered_json WriteFloats(const float* v, size_t n);

// "template", "TextAsset"... for messages about wrong asset kinds.
std::string AssetKindName(std::type_index type);

// One value of any field kind.
void ReadValue(const FieldType& type, void* value, const json& j, LoadContext& ctx);
void WriteValue(const FieldType& type, const void* value, ordered_json& out, SaveContext& ctx);
void CopyValue(const FieldType& type, const void* src, void* dst, CloneContext& ctx);

// Resolves {"ref": id, "comp": "Type", "index": n} or {"cref": cid} against the file's ids.
// accept() tells whether a component is of the wanted C++ type.
Object* ResolveReference(const json& j, LoadContext& ctx, int kind, bool (*accept)(Component*),
                         std::string_view where);
void WriteReference(const Object* o, ordered_json& out, SaveContext& ctx);

void ReadRecord(const TypeInfo* type, void* obj, const json& j, LoadContext& ctx);
void WriteRecord(const TypeInfo* type, const void* obj, ordered_json& out, SaveContext& ctx);
void CopyRecord(const TypeInfo* type, const void* src, void* dst, CloneContext& ctx);
const TypeInfo* RequireType(std::type_index type, const char* what);
// The registered type named by "$type", checked to derive from `base`.
const TypeInfo* PolymorphicType(const json& j, const TypeInfo* base, LoadContext& ctx);
// The address of the `base` sub-object of an object of `type`.
void* UpcastTo(const TypeInfo* type, void* obj, const TypeInfo* base);

void ReadListeners(std::vector<PersistentListener>& out, const json& j, LoadContext& ctx);
void WriteListeners(const std::vector<PersistentListener>& in, ordered_json& out, SaveContext& ctx);
void CopyListeners(const std::vector<PersistentListener>& s, std::vector<PersistentListener>& d,
                   CloneContext& ctx);
}  // namespace detail

// One field of an object of its declaring type.
void ReadField(const FieldInfo& f, void* obj, const json& j, LoadContext& ctx);
void WriteField(const FieldInfo& f, const void* obj, ordered_json& out, SaveContext& ctx);
void CopyField(const FieldInfo& f, const void* src, void* dst, CloneContext& ctx);

// How a value of field type F is read, written and cloned.
template <class F>
struct Codec {
  static void read(F& v, const json& j, LoadContext& ctx) {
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
