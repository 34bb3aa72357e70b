#include "engine/registry/json_doc.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace engine {

void JsonDocMaker::CloseArray(size_t mark) {
  JsonNode list;
  list.kind_ = JsonNode::Kind::Array;
  list.v_.at = doc_.items_.size();
  list.size_ = static_cast<uint32_t>(stack_.size() - mark);
  doc_.items_.insert(doc_.items_.end(), stack_.begin() + static_cast<ptrdiff_t>(mark),
                     stack_.end());
  stack_.resize(mark);
  Push(list);
}

void JsonDocMaker::CloseObject(size_t mark) {
  const size_t keyMark = keyMarks_.back();
  keyMarks_.pop_back();
  const size_t n = stack_.size() - mark;
  scratch_.clear();
  for (size_t i = 0; i < n; ++i) scratch_.push_back({keys_[keyMark + i], stack_[mark + i]});
  keys_.resize(keyMark);
  stack_.resize(mark);
  // By key, as nlohmann's map orders them (a byte-wise comparison); a repeated key's values
  // stay in file order, then only the last is kept.
  const auto less = [](const JsonMember& a, const JsonMember& b) { return a.first < b.first; };
  if (!std::is_sorted(scratch_.begin(), scratch_.end(), less)) {
    if (n <= 32) {
      for (size_t i = 1; i < n; ++i)
        for (size_t j = i; j > 0 && less(scratch_[j], scratch_[j - 1]); --j)
          std::swap(scratch_[j], scratch_[j - 1]);
    } else {
      std::stable_sort(scratch_.begin(), scratch_.end(), less);
    }
  }
  JsonNode object;
  object.kind_ = JsonNode::Kind::Object;
  object.v_.at = doc_.members_.size();
  for (size_t i = 0; i < n; ++i)
    if (i + 1 == n || scratch_[i + 1].first != scratch_[i].first)
      doc_.members_.push_back(scratch_[i]);
  object.size_ = static_cast<uint32_t>(doc_.members_.size() - object.v_.at);
  Push(object);
}

void JsonDocMaker::Finish() {
  // The blocks no longer grow: the lists and objects point at their runs.
  const auto place = [this](JsonNode& node) {
    if (node.kind_ == JsonNode::Kind::Array)
      node.v_.items = doc_.items_.data() + node.v_.at;
    else if (node.kind_ == JsonNode::Kind::Object)
      node.v_.members = doc_.members_.data() + node.v_.at;
  };
  doc_.root_ = stack_.empty() ? JsonNode() : stack_.front();
  place(doc_.root_);
  for (JsonNode& node : doc_.items_) place(node);
  for (JsonMember& member : doc_.members_) place(member.second);
  stack_.clear();
}

namespace {
void Add(const nlohmann::json& value, JsonDocMaker& make) {
  using json = nlohmann::json;
  switch (value.type()) {
    case json::value_t::object: {
      const size_t mark = make.OpenObject();
      for (const auto& [key, member] : value.get_ref<const json::object_t&>()) {
        make.Key(make.Keep(key));
        Add(member, make);
      }
      make.CloseObject(mark);
      return;
    }
    case json::value_t::array: {
      const size_t mark = make.Open();
      for (const json& item : value.get_ref<const json::array_t&>()) Add(item, make);
      make.CloseArray(mark);
      return;
    }
    case json::value_t::string:
      make.Text(make.Keep(value.get_ref<const std::string&>()));
      return;
    case json::value_t::boolean:
      make.Boolean(value.get<bool>());
      return;
    case json::value_t::number_integer:
      make.Integer(value.get<int64_t>());
      return;
    case json::value_t::number_unsigned:
      make.Unsigned(value.get<uint64_t>());
      return;
    case json::value_t::number_float:
      make.Float(value.get<double>());
      return;
    default:
      make.Null();
      return;
  }
}
}  // namespace

void JsonDoc::FromJson(const nlohmann::json& value, JsonDoc& out) {
  JsonDocMaker make(out);
  Add(value, make);
  make.Finish();
}

nlohmann::json ToJson(const JsonNode& node) {
  using json = nlohmann::json;
  switch (node.kind()) {
    case JsonNode::Kind::Boolean:
      return json(node.get<bool>());
    case JsonNode::Kind::Integer:
      return json(node.get<int64_t>());
    case JsonNode::Kind::Unsigned:
      return json(node.get<uint64_t>());
    case JsonNode::Kind::Float:
      return json(node.get<double>());
    case JsonNode::Kind::String:
      return json(node.get<std::string>());
    case JsonNode::Kind::Array: {
      json out(json::value_t::array);
      for (const JsonNode& item : node.items()) out.push_back(ToJson(item));
      return out;
    }
    case JsonNode::Kind::Object: {
      json out(json::value_t::object);
      for (const JsonMember& m : node.members()) out[std::string(m.first)] = ToJson(m.second);
      return out;
    }
    default:
      return json();
  }
}

std::string JsonNode::dump() const {
  return ToJson(*this).dump();
}

}  // namespace engine
