#pragma once
// Engine-internal: the checks shared by the readers of animation documents (controllers and clip
// sets). Every failure throws LoadError as "<file>: <place>: <problem>". Included by .cpp files.

#include <cmath>
#include <initializer_list>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/math/mathf.h"
#include "engine/registry/load_context.h"

namespace engine::animation_detail {

class DocumentReader {
 public:
  explicit DocumentReader(std::string_view file) : file_(file) {}

  [[noreturn]] void Fail(const std::string& place, const std::string& message) const {
    throw LoadError(file_ + ": " + place + ": " + message);
  }
  const nlohmann::json& Need(const nlohmann::json& obj, const char* key,
                             const std::string& place) const {
    if (!obj.is_object() || !obj.contains(key)) Fail(place, std::string("missing \"") + key + "\"");
    return obj[key];
  }
  float Number(const nlohmann::json& v, const std::string& place) const {
    if (!v.is_number()) Fail(place, "expected a number");
    double d = v.get<double>();
    if (!Mathf::FiniteAsFloat(d)) Fail(place, "expected a finite number");
    return static_cast<float>(d);
  }
  std::string String(const nlohmann::json& v, const std::string& place) const {
    if (!v.is_string()) Fail(place, "expected a string");
    return v.get<std::string>();
  }
  bool Bool(const nlohmann::json& v, const std::string& place) const {
    if (!v.is_boolean()) Fail(place, "expected true or false");
    return v.get<bool>();
  }
  void CheckKeys(const nlohmann::json& obj, std::initializer_list<const char*> allowed,
                 const std::string& place) const {
    if (!obj.is_object()) Fail(place, "expected an object");
    for (auto it = obj.begin(); it != obj.end(); ++it) {
      bool ok = false;
      for (const char* a : allowed) ok = ok || it.key() == a;
      if (!ok) Fail(place, "unknown key \"" + it.key() + "\"");
    }
  }

 protected:
  std::string file_;
};

}  // namespace engine::animation_detail
