/*
 * Builds typed event parameters and products and writes them as JSON text. The setters all go
 * through Put, which keeps one value per name, and the typed getters go through Find and then As,
 * which checks the stored type. AppendEventJson writes the envelope and passes the parameters to
 * AppendParams, which visits each value with ValueWriter; nested objects lead back into
 * AppendParams. The writers append to one shared string, so each must leave it ready for the
 * separator or bracket its caller adds next.
 */
#include "platform/analytics/analytics_event.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace {

// Null both for a missing value and for one of another type. Nothing is converted: a number stored
// with SetInt is not found by Long.
template <class T>
const T* As(const AnalyticsValue* v) {
  return v ? std::get_if<T>(v) : nullptr;
}

template <class T>
std::optional<T> Get(const AnalyticsValue* v) {
  if (const T* p = As<T>(v)) return *p;
  return std::nullopt;
}

void AppendInt(std::string& out, int64_t v) {
  // The longest 64-bit value takes 20 characters with its sign, so the conversion cannot run out
  // of room.
  char buffer[24];
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
  out.append(buffer, r.ptr);
}

void AppendFloat(std::string& out, float v) {
  // JSON has no NaN or infinity, so these are written as 0.
  if (!std::isfinite(v)) v = 0;
  char buffer[32];
  // Gives the shortest text that reads back as the same float, with a point whatever the locale:
  // 0.1f becomes 0.1.
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
  out.append(buffer, r.ptr);
}

// Declared ahead because it and ValueWriter call each other for nested objects.
void AppendParams(std::string& out, const AnalyticsParams& params);

// Writes one named array, which is [] when there are no lines. The member name is not escaped, so
// it must be plain text; names and types of the lines are escaped.
void AppendLines(std::string& out, const char* member,
                 const std::vector<AnalyticsProduct::Line>& lines) {
  out += '"';
  out += member;
  out += "\":[";
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i) out += ',';
    out += "{\"name\":";
    AppendJsonString(out, lines[i].name);
    out += ",\"type\":";
    AppendJsonString(out, lines[i].type);
    out += ",\"amount\":";
    AppendInt(out, lines[i].amount);
    out += '}';
  }
  out += ']';
}

void AppendProduct(std::string& out, const AnalyticsProduct& p) {
  out += '{';
  AppendLines(out, "items", p.items());
  out += ',';
  AppendLines(out, "virtualCurrencies", p.virtualCurrencies());
  // Unlike the two arrays, which are written even when empty, this member is left out when no real
  // currency was set.
  if (p.realCurrency()) {
    out += ",\"realCurrency\":{\"currencyType\":";
    AppendJsonString(out, p.realCurrency()->code);
    out += ",\"amount\":";
    AppendInt(out, p.realCurrency()->amount);
    out += '}';
  }
  out += '}';
}

// Completes the entry that AppendParams opens with "type": and closes with a brace. Each overload
// writes the type's name and then the value, so an int 5 named level ends up as
// "level":{"type":"int","value":5}.
struct ValueWriter {
  std::string& out;
  void operator()(const std::string& v) {
    out += "\"string\",\"value\":";
    AppendJsonString(out, v);
  }
  void operator()(int32_t v) {
    out += "\"int\",\"value\":";
    AppendInt(out, v);
  }
  void operator()(int64_t v) {
    out += "\"long\",\"value\":";
    AppendInt(out, v);
  }
  void operator()(bool v) {
    out += "\"bool\",\"value\":";
    out += v ? "true" : "false";
  }
  void operator()(float v) {
    out += "\"float\",\"value\":";
    AppendFloat(out, v);
  }
  void operator()(AnalyticsDate v) {
    out += "\"datetime\",\"value\":\"";
    out += FormatAnalyticsDate(v);
    out += '"';
  }
  // A null pointer is written as the empty object {}.
  void operator()(const std::shared_ptr<const AnalyticsParams>& v) {
    out += "\"object\",\"value\":";
    AppendParams(out, v ? *v : AnalyticsParams());
  }
  // A null pointer is written as an empty product: both arrays present and empty, no real
  // currency.
  void operator()(const std::shared_ptr<const AnalyticsProduct>& v) {
    out += "\"product\",\"value\":";
    AppendProduct(out, v ? *v : AnalyticsProduct());
  }
};

void AppendParams(std::string& out, const AnalyticsParams& params) {
  out += '{';
  bool first = true;
  for (const auto& [name, value] : params.entries()) {
    if (!first) out += ',';
    first = false;
    AppendJsonString(out, name);
    out += ":{\"type\":";
    std::visit(ValueWriter{out}, value);
    out += '}';
  }
  out += '}';
}

}  // namespace

// ---- product ----------------------------------------------------------------------------------

AnalyticsProduct& AnalyticsProduct::AddItem(std::string name, std::string type, int64_t amount) {
  items_.push_back(Line{std::move(name), std::move(type), amount});
  return *this;
}

AnalyticsProduct& AnalyticsProduct::AddVirtualCurrency(std::string name, std::string type,
                                                       int64_t amount) {
  virtual_.push_back(Line{std::move(name), std::move(type), amount});
  return *this;
}

// Number of decimal places in a currency's smallest unit. The match is exact and case-sensitive,
// and a code in neither list gets 2, so "JPY" gives 0 but "jpy" gives 2.
int AnalyticsProduct::MinorUnits(const std::string& code) {
  static const char* const kNone[] = {"BIF", "CLP", "DJF", "GNF", "ISK", "JPY", "KMF", "KRW", "PYG",
                                      "RWF", "UGX", "UYI", "VND", "VUV", "XAF", "XOF", "XPF"};
  static const char* const kThree[] = {"BHD", "IQD", "JOD", "KWD", "LYD", "OMR", "TND"};
  for (const char* c : kNone)
    if (code == c) return 0;
  for (const char* c : kThree)
    if (code == c) return 3;
  return 2;
}

// Turns a price into whole smallest units: 19.99 in USD is scaled by 100 to 1999, 1.5 in KWD by
// 1000 to 1500, and 500 in JPY stays 500. A price that is NaN or infinite becomes 0.
AnalyticsProduct& AnalyticsProduct::SetRealCurrency(std::string code, double price) {
  const double scale = std::pow(10.0, MinorUnits(code));
  // Rounded, not truncated: 19.99 * 100 falls just below 1999 in a double, and cutting it off
  // would lose a unit.
  const double units = std::isfinite(price) ? std::llround(price * scale) : 0;
  return SetRealCurrencyAmount(std::move(code), static_cast<int64_t>(units));
}

AnalyticsProduct& AnalyticsProduct::SetRealCurrencyAmount(std::string code, int64_t smallestUnits) {
  real_ = RealCurrency{std::move(code), smallestUnits};
  return *this;
}

// ---- parameters -------------------------------------------------------------------------------

AnalyticsParams& AnalyticsParams::Put(const std::string& name, AnalyticsValue v) {
  for (auto& [n, value] : entries_) {
    if (n == name) {
      value = std::move(v);
      return *this;
    }
  }
  entries_.emplace_back(name, std::move(v));
  return *this;
}

AnalyticsParams& AnalyticsParams::SetText(const std::string& name, std::string v) {
  // The setters name the variant's alternative outright, so the stored type, and with it the type
  // written to the JSON, does not depend on implicit conversions.
  return Put(name, AnalyticsValue(std::in_place_type<std::string>, std::move(v)));
}
AnalyticsParams& AnalyticsParams::SetInt(const std::string& name, int32_t v) {
  return Put(name, AnalyticsValue(std::in_place_type<int32_t>, v));
}
AnalyticsParams& AnalyticsParams::SetLong(const std::string& name, int64_t v) {
  return Put(name, AnalyticsValue(std::in_place_type<int64_t>, v));
}
AnalyticsParams& AnalyticsParams::SetBool(const std::string& name, bool v) {
  return Put(name, AnalyticsValue(std::in_place_type<bool>, v));
}
AnalyticsParams& AnalyticsParams::SetFloat(const std::string& name, float v) {
  return Put(name, AnalyticsValue(std::in_place_type<float>, v));
}
AnalyticsParams& AnalyticsParams::SetDate(const std::string& name, AnalyticsDate v) {
  return Put(name, AnalyticsValue(std::in_place_type<AnalyticsDate>, v));
}
// The parameters are moved into a shared constant object, so later changes to the caller's own
// copy do not reach the stored value, and copies of this list can share it.
AnalyticsParams& AnalyticsParams::SetParams(const std::string& name, AnalyticsParams v) {
  return Put(name, AnalyticsValue(std::in_place_type<std::shared_ptr<const AnalyticsParams>>,
                                  std::make_shared<const AnalyticsParams>(std::move(v))));
}
AnalyticsParams& AnalyticsParams::SetProduct(const std::string& name, AnalyticsProduct v) {
  return Put(name, AnalyticsValue(std::in_place_type<std::shared_ptr<const AnalyticsProduct>>,
                                  std::make_shared<const AnalyticsProduct>(std::move(v))));
}

// The pointer leads into this list's own storage, so use it before the list is changed or
// destroyed.
const AnalyticsValue* AnalyticsParams::Find(const std::string& name) const {
  for (const auto& [n, value] : entries_)
    if (n == name) return &value;
  return nullptr;
}

std::optional<std::string> AnalyticsParams::Text(const std::string& name) const {
  return Get<std::string>(Find(name));
}
std::optional<int32_t> AnalyticsParams::Int(const std::string& name) const {
  return Get<int32_t>(Find(name));
}
std::optional<int64_t> AnalyticsParams::Long(const std::string& name) const {
  return Get<int64_t>(Find(name));
}
std::optional<bool> AnalyticsParams::Bool(const std::string& name) const {
  return Get<bool>(Find(name));
}
std::optional<float> AnalyticsParams::Float(const std::string& name) const {
  return Get<float>(Find(name));
}
std::optional<AnalyticsDate> AnalyticsParams::Date(const std::string& name) const {
  return Get<AnalyticsDate>(Find(name));
}
// Null when the name is missing or holds another type. The stored value keeps ownership, so the
// pointer must not outlive it.
const AnalyticsParams* AnalyticsParams::Params(const std::string& name) const {
  const auto* p = As<std::shared_ptr<const AnalyticsParams>>(Find(name));
  return p ? p->get() : nullptr;
}
const AnalyticsProduct* AnalyticsParams::Product(const std::string& name) const {
  const auto* p = As<std::shared_ptr<const AnalyticsProduct>>(Find(name));
  return p ? p->get() : nullptr;
}

std::vector<std::string> AnalyticsParams::Names() const {
  std::vector<std::string> out;
  out.reserve(entries_.size());
  for (const auto& [n, value] : entries_) out.push_back(n);
  return out;
}

// ---- JSON -------------------------------------------------------------------------------------

void AppendJsonString(std::string& out, const std::string& s) {
  static const char* const kHex = "0123456789abcdef";
  out += '"';
  for (const char c : s) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          out += "\\u00";
          out += kHex[(c >> 4) & 0xf];
          out += kHex[c & 0xf];
        } else {
          out += c;
        }
    }
  }
  out += '"';
}

std::string FormatAnalyticsDate(AnalyticsDate d) {
  int64_t ms = d.unixMs % 1000;
  int64_t secs = d.unixMs / 1000;
  // Division rounds towards zero, so times before 1970 leave a negative remainder. For -1 ms, the
  // remainder -1 and second 0 become 999 and -1, which prints as 1969-12-31T23:59:59.999Z.
  if (ms < 0) {
    ms += 1000;
    secs -= 1;
  }
  const std::time_t t = static_cast<std::time_t>(secs);
  std::tm tm{};
  // Converts to UTC, as the Z at the end of the text promises.
  gmtime_r(&t, &tm);
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900,
                tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms));
  return buffer;
}

void AppendEventJson(std::string& out, const AnalyticsEvent& e, const std::string& uuid,
                     AnalyticsDate time) {
  out += "{\"eventName\":";
  AppendJsonString(out, e.name());
  out += ",\"eventUUID\":\"";
  // Appended without escaping, unlike the event's name, so the caller must pass an id free of
  // quotes, backslashes and control characters.
  out += uuid;
  out += "\",\"eventTimestamp\":\"";
  out += FormatAnalyticsDate(time);
  out += "\",\"eventParams\":";
  AppendParams(out, e);
  out += '}';
}
