#pragma once
// Composite formatting with .NET-style placeholders, invariant culture:
//   TextFormat::Format("{0}d {1}h", 3, 4)        -> "3d 4h"
//   TextFormat::Format("{0:D2}:{1:F1}", 7, 2.25) -> "07:2.3"
// Placeholders: {index[,alignment][:format]}; "{{" and "}}" are literal braces.
// Standard formats: D[n] (integers), F[n], N[n] (group separators), P[n], X[n]/x[n], E[n], G;
// custom numeric formats made of 0 # . , (e.g. "00", "0.00", "#,0"), with literal text around
// the digits, '%' (the value times 100) and a second section for negative values
// ("0.0s;#.#s", "0%;#%"). Decimal roundings send
// halves away from zero. A bad placeholder or format throws std::invalid_argument naming the
// format text and the place.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

class FormatArg {
 public:
  using Value = std::variant<int64_t, uint64_t, double, float, bool, std::string>;

  template <class T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && std::is_signed_v<T>)
  FormatArg(T v) : value_(static_cast<int64_t>(v)) {}
  template <class T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && std::is_unsigned_v<T>)
  FormatArg(T v) : value_(static_cast<uint64_t>(v)) {}
  template <class T>
    requires std::is_enum_v<T>
  FormatArg(T v) : value_(static_cast<int64_t>(v)) {}
  FormatArg(double v) : value_(v) {}
  FormatArg(float v) : value_(v) {}
  FormatArg(bool v) : value_(v) {}
  FormatArg(const char* v) : value_(std::string(v)) {}
  FormatArg(std::string_view v) : value_(std::string(v)) {}
  FormatArg(const std::string& v) : value_(v) {}
  FormatArg(std::string&& v) : value_(std::move(v)) {}

  const Value& value() const { return value_; }

 private:
  Value value_;
};

class TextFormat {
 public:
  static std::string Format(std::string_view format, std::initializer_list<FormatArg> args);
  template <class... A>
  static std::string Format(std::string_view format, const A&... args) {
    return Format(format, {FormatArg(args)...});
  }
  // One value with one format specifier ("D2", "F3", "N0", "" for the default text).
  static std::string FormatValue(const FormatArg& value, std::string_view valueFormat);
};
