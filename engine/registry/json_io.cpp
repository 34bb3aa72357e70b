/*
 * Turns a registered object into JSON text and back: each call hands the object's TypeInfo and a
 * fresh context to detail::WriteRecord or detail::ReadRecord.
 */
#include "engine/registry/json_io.h"

#include <nlohmann/json.hpp>

#include "engine/registry/codec.h"

namespace engine {

std::string ToJsonString(const TypeInfo* type, const void* obj, int indent) {
  if (!type) throw std::runtime_error("ToJsonString: the type is not registered");
  ordered_json out = ordered_json::object();
  // No idOf is set, so WriteReference writes null here.
  SaveContext ctx;
  detail::WriteRecord(type, obj, out, ctx);
  return out.dump(indent);
}

bool FromJsonString(std::string_view text, const TypeInfo* type, void* obj, std::string* error) {
  if (!type) {
    if (error) *error = "the type is not registered";
    return false;
  }
  json j = json::parse(text.begin(), text.end(), nullptr, false);
  if (j.is_discarded()) {
    if (error) *error = "not valid JSON";
    return false;
  }
  LoadContext ctx;
  ctx.file = type->name;
  ctx.strict = false;
  ctx.warnUnknown = false;
  try {
    detail::ReadRecord(type, obj, j, ctx);
    // Must run while `j` is alive, since deferred work points into it.
    ctx.RunDeferred();
  } catch (const LoadError& e) {
    if (error) *error = e.what();
    // Fields read before the failure keep their new values.
    return false;
  }
  return true;
}

}  // namespace engine
