#include "engine/registry/json_doc.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>
#include <new>
#include <nlohmann/json.hpp>

namespace engine {

namespace {
// a <=> b as std::string_view orders them (bytes unsigned, then the shorter first), in line:
// the first bytes, which tell most keys of an object apart, then eight bytes at a time, then
// byte by byte.
int CompareKeys(std::string_view a, std::string_view b) {
  const auto* x = reinterpret_cast<const unsigned char*>(a.data());
  const auto* y = reinterpret_cast<const unsigned char*>(b.data());
  const size_t n = std::min(a.size(), b.size());
  if (n && x[0] != y[0]) return x[0] < y[0] ? -1 : 1;
  size_t i = 0;
  if constexpr (std::endian::native == std::endian::little) {
    for (; i + 8 <= n; i += 8) {
      uint64_t u, v;
      std::memcpy(&u, x + i, 8);
      std::memcpy(&v, y + i, 8);
      if (u != v) {
        i += static_cast<size_t>(std::countr_zero(u ^ v)) / 8;
        return x[i] < y[i] ? -1 : 1;
      }
    }
  }
  for (; i < n; ++i)
    if (x[i] != y[i]) return x[i] < y[i] ? -1 : 1;
  return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}
}  // namespace

void JsonDocMaker::SetText(std::string_view text) {
  doc_.text_.assign(text);
  // The first block twice the text's size: the values of the content's templates take about one
  // and a half bytes for each byte of their text.
  block_ = std::max(kFirstBlock, 2 * text.size());
}

void JsonDocMaker::SetText(std::string&& text) {
  doc_.text_ = std::move(text);
  block_ = std::max(kFirstBlock, 2 * doc_.text_.size());
}

void JsonDocMaker::NewBlock(size_t bytes) {
  const size_t size = std::max(bytes, block_);
  block_ = std::min(2 * block_, kLargestBlock);
  doc_.blocks_.push_back(std::make_unique_for_overwrite<std::byte[]>(size));
  next_ = doc_.blocks_.back().get();
  left_ = size;
}

void JsonDocMaker::CloseArray(size_t mark) {
  const size_t from = mark + 1, n = stack_.size() - from;
  JsonNode& list = stack_[mark].second;
  list.kind_ = JsonNode::Kind::Array;
  list.size_ = static_cast<uint32_t>(n);
  if (n) {
    JsonNode* items = Take<JsonNode>(n);
    for (size_t i = 0; i < n; ++i) new (items + i) JsonNode(stack_[from + i].second);
    list.v_.items = items;
  }
  stack_.resize(from);
}

void JsonDocMaker::CloseObject(size_t mark) {
  const size_t from = mark + 1, end = stack_.size(), n = end - from;
  // By key, as nlohmann's map orders them (a byte-wise comparison); a repeated key's values
  // stay in file order, then only the last is kept. Most objects come in order, each key once.
  bool repeated = false;
  if (n <= 32) {
    // Placed one by one: each key moved back past the greater keys before it.
    for (size_t i = from + 1; i < end; ++i) {
      int order = CompareKeys(stack_[i - 1].first, stack_[i].first);
      if (order <= 0) {
        repeated |= order == 0;
        continue;
      }
      const JsonMember m = stack_[i];
      size_t j = i;
      do {
        stack_[j] = stack_[j - 1];
        --j;
      } while (j > from && (order = CompareKeys(stack_[j - 1].first, m.first)) > 0);
      repeated |= j > from && order == 0;
      stack_[j] = m;
    }
  } else {
    bool sorted = true;
    for (size_t i = from + 1; i < end && sorted; ++i) {
      const int order = CompareKeys(stack_[i - 1].first, stack_[i].first);
      sorted = order <= 0;
      repeated |= order == 0;
    }
    if (!sorted) {
      std::stable_sort(stack_.begin() + static_cast<ptrdiff_t>(from), stack_.end(),
                       [](const JsonMember& a, const JsonMember& b) {
                         return CompareKeys(a.first, b.first) < 0;
                       });
      repeated = true;  // looked for below
    }
  }
  JsonNode& object = stack_[mark].second;
  object.kind_ = JsonNode::Kind::Object;
  size_t kept = 0;
  if (n) {
    JsonMember* members = Take<JsonMember>(n);
    const auto first = stack_.begin() + static_cast<ptrdiff_t>(from);
    if (!repeated) {
      std::uninitialized_copy(first, stack_.end(), members);
      kept = n;
    } else {
      for (size_t i = from; i < end; ++i)
        if (i + 1 == end || stack_[i + 1].first != stack_[i].first)
          new (members + kept++) JsonMember(stack_[i]);
      // The room of the repeated keys' earlier values given back.
      next_ -= (n - kept) * sizeof(JsonMember);
      left_ += (n - kept) * sizeof(JsonMember);
    }
    object.v_.members = members;
  }
  object.size_ = static_cast<uint32_t>(kept);
  stack_.resize(from);
}

void JsonDocMaker::Finish() {
  // The lists and objects already point at their runs, which no longer move.
  doc_.root_ = stack_.empty() ? JsonNode() : stack_.front().second;
  stack_.clear();
}

void JsonDoc::Clear() {
  text_.clear();
  blocks_.clear();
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
    size_t next;                            // a list's next item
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
