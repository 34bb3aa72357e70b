#pragma once
// Whether two JSON values are the same as values and as types, down to the bits of each float and
// the order of every object's keys (json's own == takes 1 and 1.0 as equal). Shared by the JSON
// reader's tests and its fuzz target, which hold the engine's reader against nlohmann's parser.

#include <cstddef>
#include <cstring>
#include <nlohmann/json.hpp>

namespace coverline::testing {

inline bool SameJson(const nlohmann::json& a, const nlohmann::json& b) {
  using json = nlohmann::json;
  if (a.type() != b.type()) return false;
  switch (a.type()) {
    case json::value_t::object: {
      if (a.size() != b.size()) return false;
      for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j)
        if (i.key() != j.key() || !SameJson(*i, *j)) return false;
      return true;
    }
    case json::value_t::array:
      if (a.size() != b.size()) return false;
      for (size_t i = 0; i < a.size(); ++i)
        if (!SameJson(a[i], b[i])) return false;
      return true;
    case json::value_t::number_float: {
      const double x = a.get<double>(), y = b.get<double>();
      return std::memcmp(&x, &y, sizeof x) == 0;
    }
    default:
      return a == b;
  }
}

}  // namespace coverline::testing
