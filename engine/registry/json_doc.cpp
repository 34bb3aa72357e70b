#include "engine/registry/json_doc.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace engine {

void JsonDocMaker::CloseArray(size_t mark) {
  JsonNode& list = stack_[mark].second;
  list.kind_ = JsonNode::Kind::Array;
  list.v_.at = doc_.items_.size();
  list.size_ = static_cast<uint32_t>(stack_.size() - mark - 1);
  for (size_t i = mark + 1; i < stack_.size(); ++i) doc_.items_.push_back(stack_[i].second);
  stack_.resize(mark + 1);
}

void JsonDocMaker::CloseObject(size_t mark) {
  const size_t from = mark + 1, end = stack_.size();
  // By key, as nlohmann's map orders them (a byte-wise comparison); a repeated key's values
  // stay in file order, then only the last is kept.
  const auto less = [](const JsonMember& a, const JsonMember& b) { return a.first < b.first; };
  const auto first = stack_.begin() + static_cast<ptrdiff_t>(from);
  if (!std::is_sorted(first, stack_.end(), less)) {
    if (end - from <= 32) {
      for (size_t i = from + 1; i < end; ++i)
        for (size_t j = i; j > from && less(stack_[j], stack_[j - 1]); --j)
          std::swap(stack_[j], stack_[j - 1]);
    } else {
      std::stable_sort(first, stack_.end(), less);
    }
  }
  const size_t at = doc_.members_.size();
  for (size_t i = from; i < end; ++i)
    if (i + 1 == end || stack_[i + 1].first != stack_[i].first)
      doc_.members_.push_back(stack_[i]);
  JsonNode& object = stack_[mark].second;
  object.kind_ = JsonNode::Kind::Object;
  object.v_.at = at;
  object.size_ = static_cast<uint32_t>(doc_.members_.size() - at);
  stack_.resize(mark + 1);
}

void JsonDocMaker::Finish() {
  // The blocks no longer grow: the lists and objects point at their runs.
  const auto place = [this](JsonNode& node) {
    if (node.kind_ == JsonNode::Kind::Array)
      node.v_.items = doc_.items_.data() + node.v_.at;
    else if (node.kind_ == JsonNode::Kind::Object)
      node.v_.members = doc_.members_.data() + node.v_.at;
  };
  doc_.root_ = stack_.empty() ? JsonNode() : stack_.front().second;
  place(doc_.root_);
  for (JsonNode& node : doc_.items_) place(node);
  for (JsonMember& member : doc_.members_) place(member.second);
  stack_.clear();
}

void JsonDoc::Clear() {
  text_.clear();
  items_.clear();
  members_.clear();
  decoded_.clear();
  root_ = JsonNode();
}

void JsonDoc::FromJson(const nlohmann::json& value, JsonDoc& out) {
  using json = nlohmann::json;
  JsonDocMaker make(out);
  // Walked with a stack of its own, not by recursion: nlohmann's parser takes any depth.
  struct Level {
    const json* value;
    size_t mark;
    size_t next;                           // a list's next item
    json::object_t::const_iterator member;  // an object's next member
  };
  std::vector<Level> open;
  const auto add = [&make, &open](const json& v) {
    switch (v.type()) {
      case json::value_t::object:
        open.push_back({&v, make.Open(), 0, v.get_ref<const json::object_t&>().begin()});
        return;
      case json::value_t::array:
        open.push_back({&v, make.Open(), 0, {}});
        return;
      case json::value_t::string:
        make.Text(make.Keep(v.get_ref<const std::string&>()));
        return;
      case json::value_t::boolean:
        make.Boolean(v.get<bool>());
        return;
      case json::value_t::number_integer:
        make.Integer(v.get<int64_t>());
        return;
      case json::value_t::number_unsigned:
        make.Unsigned(v.get<uint64_t>());
        return;
      case json::value_t::number_float:
        make.Float(v.get<double>());
        return;
      default:
        make.Null();
        return;
    }
  };
  add(value);
  while (!open.empty()) {
    Level& level = open.back();
    if (level.value->is_object()) {
      if (level.member == level.value->get_ref<const json::object_t&>().end()) {
        make.CloseObject(level.mark);
        open.pop_back();
        continue;
      }
      const auto& [key, member] = *level.member++;
      make.Key(make.Keep(key));
      add(member);
    } else {
      const auto& items = level.value->get_ref<const json::array_t&>();
      if (level.next == items.size()) {
        make.CloseArray(level.mark);
        open.pop_back();
        continue;
      }
      add(items[level.next++]);
    }
  }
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
