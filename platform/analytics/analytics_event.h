#pragma once
// An analytics event: a name and its parameters in the order they were added, each a typed
// value (text, 32-bit and 64-bit integer, boolean, float, date, a nested set of parameters, or
// a product record). Adding a name again replaces its value where it stands.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

// A moment in UTC, milliseconds since 1970-01-01.
struct AnalyticsDate {
  int64_t unixMs = 0;
  bool operator==(const AnalyticsDate&) const = default;
};

// What a transaction spent or received: items and virtual currencies (name, type, amount) in
// order, and at most one real currency (its code and the amount in its smallest unit).
class AnalyticsProduct {
 public:
  struct Line {
    std::string name;
    std::string type;
    int64_t amount = 0;
    bool operator==(const Line&) const = default;
  };
  struct RealCurrency {
    std::string code;
    int64_t amount = 0;  // cents, pence, yen...
    bool operator==(const RealCurrency&) const = default;
  };

  AnalyticsProduct& AddItem(std::string name, std::string type, int64_t amount);
  AnalyticsProduct& AddVirtualCurrency(std::string name, std::string type, int64_t amount);
  // A price as the store shows it (12.99), converted to the currency's smallest unit (1299; no
  // minor unit for currencies such as JPY and KRW, three for BHD, KWD...), rounded.
  AnalyticsProduct& SetRealCurrency(std::string code, double price);
  AnalyticsProduct& SetRealCurrencyAmount(std::string code, int64_t smallestUnits);

  const std::vector<Line>& items() const { return items_; }
  const std::vector<Line>& virtualCurrencies() const { return virtual_; }
  const std::optional<RealCurrency>& realCurrency() const { return real_; }
  bool empty() const { return items_.empty() && virtual_.empty() && !real_; }
  bool operator==(const AnalyticsProduct&) const = default;

  // Digits after the decimal point of a currency (ISO 4217), 2 unless known otherwise.
  static int MinorUnits(const std::string& code);

 private:
  std::vector<Line> items_;
  std::vector<Line> virtual_;
  std::optional<RealCurrency> real_;
};

class AnalyticsParams;

using AnalyticsValue =
    std::variant<std::string, int32_t, int64_t, bool, float, AnalyticsDate,
                 std::shared_ptr<const AnalyticsParams>, std::shared_ptr<const AnalyticsProduct>>;

class AnalyticsParams {
 public:
  AnalyticsParams& SetText(const std::string& name, std::string v);
  AnalyticsParams& SetInt(const std::string& name, int32_t v);
  AnalyticsParams& SetLong(const std::string& name, int64_t v);
  AnalyticsParams& SetBool(const std::string& name, bool v);
  AnalyticsParams& SetFloat(const std::string& name, float v);
  AnalyticsParams& SetDate(const std::string& name, AnalyticsDate v);
  AnalyticsParams& SetParams(const std::string& name, AnalyticsParams v);
  AnalyticsParams& SetProduct(const std::string& name, AnalyticsProduct v);

  const std::vector<std::pair<std::string, AnalyticsValue>>& entries() const { return entries_; }
  size_t size() const { return entries_.size(); }
  bool Has(const std::string& name) const { return Find(name) != nullptr; }
  const AnalyticsValue* Find(const std::string& name) const;
  // The value when it is there with that type.
  std::optional<std::string> Text(const std::string& name) const;
  std::optional<int32_t> Int(const std::string& name) const;
  std::optional<int64_t> Long(const std::string& name) const;
  std::optional<bool> Bool(const std::string& name) const;
  std::optional<float> Float(const std::string& name) const;
  std::optional<AnalyticsDate> Date(const std::string& name) const;
  const AnalyticsParams* Params(const std::string& name) const;
  const AnalyticsProduct* Product(const std::string& name) const;
  // The names in order.
  std::vector<std::string> Names() const;

 private:
  AnalyticsParams& Put(const std::string& name, AnalyticsValue v);
  std::vector<std::pair<std::string, AnalyticsValue>> entries_;
};

class AnalyticsEvent : public AnalyticsParams {
 public:
  AnalyticsEvent() = default;
  explicit AnalyticsEvent(std::string name) : name_(std::move(name)) {}
  const std::string& name() const { return name_; }

 private:
  std::string name_;
};

// The event as the service reads it (server/README.md): {"eventName", "eventUUID",
// "eventTimestamp", "eventParams": {name: {"type", "value"}}}, appended to `out`. Floats that
// are not finite go as 0.
void AppendEventJson(std::string& out, const AnalyticsEvent& e, const std::string& uuid,
                     AnalyticsDate time);
// "2026-12-29T04:11:19.125Z".
std::string FormatAnalyticsDate(AnalyticsDate d);
// Appends `s` as a JSON string, quotes included.
void AppendJsonString(std::string& out, const std::string& s);
