#include "server/wire.h"

#include <nlohmann/json.hpp>

#include "server/settings.h"

namespace server {

namespace {

using json = nlohmann::ordered_json;

constexpr size_t kMaxUserId = 128;
constexpr size_t kMaxName = 64;
constexpr size_t kMaxText = 64 * 1024;
constexpr int kMaxDepth = 8;

bool IsName(const json& j) {
  if (!j.is_string()) return false;
  const auto& s = j.get_ref<const std::string&>();
  if (s.empty() || s.size() > kMaxName) return false;
  for (char c : s)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'))
      return false;
  return true;
}

bool IsText(const json& j, size_t max) {
  return j.is_string() && !j.get_ref<const std::string&>().empty() &&
         j.get_ref<const std::string&>().size() <= max;
}

// 8-4-4-4-12 hexadecimal digits.
bool IsUuid(const json& j) {
  if (!j.is_string()) return false;
  const auto& s = j.get_ref<const std::string&>();
  if (s.size() != 36) return false;
  for (size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (i == 8 || i == 13 || i == 18 || i == 23) {
      if (c != '-') return false;
    } else if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) {
      return false;
    }
  }
  return true;
}

std::string CheckParams(const json& params, int depth);

std::string CheckLines(const json& product, const char* member) {
  if (!product.contains(member)) return {};
  const json& lines = product[member];
  if (!lines.is_array()) return std::string(member) + " must be a list";
  for (const json& line : lines) {
    if (!line.is_object() || !line.contains("name") || !line["name"].is_string() ||
        !line.contains("type") || !line["type"].is_string() || !line.contains("amount") ||
        !line["amount"].is_number_integer())
      return std::string("a line of ") + member + " needs a name, a type and a whole amount";
  }
  return {};
}

std::string CheckValue(const std::string& name, const json& param, int depth) {
  if (!param.is_object() || !param.contains("type") || !param.contains("value") ||
      !param["type"].is_string())
    return "parameter " + name + " needs a type and a value";
  const std::string& type = param["type"].get_ref<const std::string&>();
  const json& v = param["value"];
  if (type == "string") {
    if (!v.is_string() || v.get_ref<const std::string&>().size() > kMaxText)
      return "parameter " + name + " is not a text";
  } else if (type == "int") {
    if (!v.is_number_integer() || v.get<int64_t>() < INT32_MIN || v.get<int64_t>() > INT32_MAX)
      return "parameter " + name + " is not a 32-bit integer";
  } else if (type == "long") {
    if (!v.is_number_integer()) return "parameter " + name + " is not an integer";
  } else if (type == "bool") {
    if (!v.is_boolean()) return "parameter " + name + " is not a boolean";
  } else if (type == "float") {
    if (!v.is_number()) return "parameter " + name + " is not a number";
  } else if (type == "datetime") {
    if (!IsText(v, 40)) return "parameter " + name + " is not a date";
  } else if (type == "object") {
    if (depth >= kMaxDepth) return "parameters nested too deep";
    std::string fault = CheckParams(v, depth + 1);
    if (!fault.empty()) return fault;
  } else if (type == "product") {
    if (!v.is_object()) return "parameter " + name + " is not a product";
    for (const char* member : {"items", "virtualCurrencies"}) {
      std::string fault = CheckLines(v, member);
      if (!fault.empty()) return "parameter " + name + ": " + fault;
    }
    if (v.contains("realCurrency")) {
      const json& real = v["realCurrency"];
      if (!real.is_object() || !real.contains("currencyType") ||
          !real["currencyType"].is_string() || !real.contains("amount") ||
          !real["amount"].is_number_integer())
        return "parameter " + name + ": the real currency needs a type and a whole amount";
    }
  } else {
    return "parameter " + name + " has an unknown type";
  }
  return {};
}

std::string CheckParams(const json& params, int depth) {
  if (!params.is_object()) return "parameters must be an object";
  for (const auto& [name, param] : params.items()) {
    if (!IsName(json(name))) return "a parameter name is not a name";
    std::string fault = CheckValue(name, param, depth);
    if (!fault.empty()) return fault;
  }
  return {};
}

std::variant<json, WireError> ParseObject(const std::string& body) {
  json j = json::parse(body, nullptr, false);
  if (j.is_discarded()) return WireError{400, "the body is not JSON"};
  if (!j.is_object()) return WireError{400, "the body must be a JSON object"};
  return j;
}

}  // namespace

std::variant<std::vector<NewEvent>, WireError> ReadCollectBatch(const std::string& body,
                                                                const std::string& environment,
                                                                const Settings& settings) {
  auto parsed = ParseObject(body);
  if (auto* e = std::get_if<WireError>(&parsed)) return *e;
  const json& batch = std::get<json>(parsed);
  if (!batch.contains("userID") || !IsText(batch["userID"], kMaxUserId))
    return WireError{400, "userID must be a text of 1 to 128 characters"};
  if (batch.contains("clientVersion") && !batch["clientVersion"].is_string())
    return WireError{400, "clientVersion must be a text"};
  if (!batch.contains("events") || !batch["events"].is_array() || batch["events"].empty())
    return WireError{400, "events must be a list of at least one event"};
  const json& events = batch["events"];
  if (events.size() > settings.maxBatchEvents)
    return WireError{
        413, "a batch holds at most " + std::to_string(settings.maxBatchEvents) + " events"};
  const std::string& user = batch["userID"].get_ref<const std::string&>();
  std::vector<NewEvent> out;
  out.reserve(events.size());
  for (size_t i = 0; i < events.size(); ++i) {
    const json& ev = events[i];
    const std::string at = "event " + std::to_string(i) + ": ";
    if (!ev.is_object()) return WireError{400, at + "not an object"};
    if (!ev.contains("eventName") || !IsName(ev["eventName"]))
      return WireError{400, at + "eventName must be a name of letters, digits and _"};
    if (!ev.contains("eventUUID") || !IsUuid(ev["eventUUID"]))
      return WireError{400, at + "eventUUID must be a UUID"};
    if (!ev.contains("eventTimestamp") || !IsText(ev["eventTimestamp"], 40))
      return WireError{400, at + "eventTimestamp must be a date"};
    if (!ev.contains("eventParams")) return WireError{400, at + "eventParams is missing"};
    std::string fault = CheckParams(ev["eventParams"], 0);
    if (!fault.empty()) return WireError{400, at + fault};
    out.push_back(NewEvent{ev["eventUUID"].get<std::string>(), user,
                           ev["eventName"].get<std::string>(),
                           ev["eventTimestamp"].get<std::string>(), environment, ev.dump()});
  }
  return out;
}

std::variant<EngageQuestion, WireError> ReadEngageQuestion(const std::string& body) {
  auto parsed = ParseObject(body);
  if (auto* e = std::get_if<WireError>(&parsed)) return *e;
  const json& q = std::get<json>(parsed);
  if (!q.contains("userID") || !IsText(q["userID"], kMaxUserId))
    return WireError{400, "userID must be a text of 1 to 128 characters"};
  if (!q.contains("decisionPoint") || !IsName(q["decisionPoint"]))
    return WireError{400, "decisionPoint must be a name of letters, digits and _"};
  return EngageQuestion{q["userID"].get<std::string>(), q["decisionPoint"].get<std::string>()};
}

}  // namespace server
