/*
 * Turns parsed JSON values into checked C++ values, so that a reader built on it can take each
 * value without testing it again. The caller passes along the place it is reading, and any
 * mismatch goes through one throwing function that puts the file name in front. The checks keep no
 * state besides that name, so they can run in any order.
 */
#pragma once
// Engine-internal: the checks shared by the readers of animation documents (controllers and clip
// sets). Every failure throws LoadError as "<file>: <place>: <problem>". Included by .cpp files.

#include <cmath>
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/math/mathf.h"
#include "engine/registry/json_doc.h"
#include "engine/registry/load_context.h"

namespace engine::animation_detail {

class DocumentReader {
 public:
  explicit DocumentReader(std::string_view file) : file_(file) {}

  // Being noreturn, it lets the checks below go straight on to use the value after a failed test.
  [[noreturn]] void Fail(const std::string& place, const std::string& message) const {
    throw LoadError(file_ + ": " + place + ": " + message);
  }
  // Of a nlohmann value or a JsonNode (registry/json_doc.h) alike.
  template <class J>
  const J& Need(const J& obj, const char* key, const std::string& place) const {
    // The key is tested first because a const nlohmann object has no defined result for [] on a
    // missing key. The returned reference points into obj, which must outlive it.
    if (!obj.is_object() || !obj.contains(key)) Fail(place, std::string("missing \"") + key + "\"");
    return obj[key];
  }
  template <class J>
  float Number(const J& v, const std::string& place) const {
    if (!v.is_number()) Fail(place, "expected a number");
    double d = v.template get<double>();
    // Tested while still a double, as converting a value beyond float's range is undefined.
    if (!Mathf::FiniteAsFloat(d)) Fail(place, "expected a finite number");
    return static_cast<float>(d);
  }
  template <class J>
  std::string String(const J& v, const std::string& place) const {
    if (!v.is_string()) Fail(place, "expected a string");
    return v.template get<std::string>();
  }
  template <class J>
  bool Bool(const J& v, const std::string& place) const {
    if (!v.is_boolean()) Fail(place, "expected true or false");
    return v.template get<bool>();
  }
  void CheckKeys(const JsonNode& obj, std::initializer_list<const char*> allowed,
                 const std::string& place) const {
    // Only unknown keys are refused; a missing one passes here and is caught by Need. An empty
    // object is accepted.
    if (!obj.is_object()) Fail(place, "expected an object");
    for (const JsonMember& m : obj.members()) CheckKey(m.first, allowed, place);
  }

 protected:
  void CheckKey(std::string_view key, std::initializer_list<const char*> allowed,
                const std::string& place) const {
    bool ok = false;
    for (const char* a : allowed) ok = ok || key == a;
    if (!ok) Fail(place, "unknown key \"" + std::string(key) + "\"");
  }

  std::string file_;
};

}  // namespace engine::animation_detail
