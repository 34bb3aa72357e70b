#pragma once
// A JSON document of the engine's own, for the scenes and templates the builder reads and for the
// data assets, clip sets and animator controllers: every value in a few blocks that never move
// (each list's items and each object's members a run there), texts as views of the document's own
// copy of its text (a text with escapes decoded kept apart), an object's members in the order and
// with the values nlohmann's map gives them (by key; the last of a repeated key).
// nlohmann's values cost a block for each object member, list and text, and a map placing for each
// key; this holds the same values without them. The registry's readers (codec.h) read both alike:
// a JsonNode answers the few questions they ask of nlohmann's values, by the same names.
//
// Made by ReadJsonQuickly (json_read.h), or from a nlohmann value (FromJson) where that reader
// gives up and nlohmann's parser takes the text.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

struct JsonMember;

class JsonNode {
 public:
  enum class Kind : uint8_t { Null, Boolean, Integer, Unsigned, Float, String, Array, Object };

  Kind kind() const { return kind_; }
  bool is_null() const { return kind_ == Kind::Null; }
  bool is_boolean() const { return kind_ == Kind::Boolean; }
  bool is_number_integer() const { return kind_ == Kind::Integer || kind_ == Kind::Unsigned; }
  bool is_number_unsigned() const { return kind_ == Kind::Unsigned; }
  bool is_number_float() const { return kind_ == Kind::Float; }
  bool is_number() const {
    return kind_ == Kind::Integer || kind_ == Kind::Unsigned || kind_ == Kind::Float;
  }
  bool is_string() const { return kind_ == Kind::String; }
  bool is_array() const { return kind_ == Kind::Array; }
  bool is_object() const { return kind_ == Kind::Object; }

  // As nlohmann's size(): items or members, 0 for null, 1 for any other value.
  size_t size() const {
    return kind_ == Kind::Array || kind_ == Kind::Object ? size_ : kind_ == Kind::Null ? 0 : 1;
  }
  // A list's items, an object's members (empty for any other value).
  std::span<const JsonNode> items() const {
    return kind_ == Kind::Array ? std::span<const JsonNode>(v_.items, size_)
                                : std::span<const JsonNode>();
  }
  std::span<const JsonMember> members() const;
  // As nlohmann's empty(): no items or members, or null.
  bool empty() const { return size() == 0; }
  // A list's item `i` (i < size()).
  const JsonNode& operator[](size_t i) const { return v_.items[i]; }
  // An object's member `key`, or null.
  const JsonNode* find(std::string_view key) const;
  bool contains(std::string_view key) const { return find(key) != nullptr; }
  // An object's member `key`, which it has.
  const JsonNode& operator[](std::string_view key) const { return *find(key); }
  const JsonNode& operator[](const char* key) const { return *find(key); }

  // A text's bytes.
  std::string_view text() const { return std::string_view(v_.text, size_); }
  // As nlohmann's get<T>(): bool of a true/false value, a number of any number (converted as
  // static_cast converts it), a std::string of a text. Asked only of a value of the kind.
  template <class T>
  T get() const {
    if constexpr (std::is_same_v<T, bool>) {
      return v_.boolean;
    } else if constexpr (std::is_same_v<T, std::string>) {
      return std::string(text());
    } else {
      static_assert(std::is_arithmetic_v<T>);
      switch (kind_) {
        case Kind::Integer:
          return static_cast<T>(v_.integer);
        case Kind::Unsigned:
          return static_cast<T>(v_.whole);
        case Kind::Float:
          return static_cast<T>(v_.number);
        default:
          return static_cast<T>(v_.boolean);
      }
    }
  }
  // The value as nlohmann writes it (for messages).
  std::string dump() const;

 private:
  friend class JsonDoc;
  friend class JsonDocMaker;

  union {
    bool boolean;
    int64_t integer;
    uint64_t whole;
    double number;
    const char* text;
    const JsonNode* items;
    const JsonMember* members;
  } v_{};
  uint32_t size_ = 0;  // a text's bytes, a list's items, an object's members
  Kind kind_ = Kind::Null;
};

struct JsonMember {
  std::string_view first;  // the key
  JsonNode second;         // the value
};

inline std::span<const JsonMember> JsonNode::members() const {
  return kind_ == Kind::Object ? std::span<const JsonMember>(v_.members, size_)
                               : std::span<const JsonMember>();
}

inline const JsonNode* JsonNode::find(std::string_view key) const {
  if (kind_ != Kind::Object) return nullptr;
  for (const JsonMember& m : members())
    if (m.first == key) return &m.second;
  return nullptr;
}

// The value nlohmann's would be: the same types, numbers, texts and keys in the same order.
nlohmann::json ToJson(const JsonNode& node);

class JsonDoc {
 public:
  JsonDoc() = default;
  JsonDoc(const JsonDoc&) = delete;
  JsonDoc& operator=(const JsonDoc&) = delete;

  const JsonNode& root() const { return root_; }
  // The text the document was read from (empty for one made from a nlohmann value).
  const std::string& text() const { return text_; }

  // The document of a nlohmann value (its texts copied into the document), in place of what
  // `out` held.
  static void FromJson(const nlohmann::json& value, JsonDoc& out);
  // Empty, a null value.
  void Clear();

 private:
  friend class JsonDocMaker;

  std::string text_;
  // Every list's items and every object's members, a run for each in blocks that never move (the
  // nodes point at them as they are made).
  std::vector<std::unique_ptr<std::byte[]>> blocks_;
  std::deque<std::string> decoded_;  // texts and keys with escapes, decoded
  JsonNode root_;
};

// Makes a document: values are added children first, a list or object taking the last values
// added as its items or members (Close). Used by the readers of JSON (json_read.cpp, FromJson).
class JsonDocMaker {
 public:
  // Makes `doc` anew.
  explicit JsonDocMaker(JsonDoc& doc) : doc_(doc) { doc_.Clear(); }

  JsonDoc& doc() { return doc_; }
  // The text the document's views are views of: a copy of `text`, or `text` itself, taken.
  void SetText(std::string_view text);
  void SetText(std::string&& text);
  // The text given back (the document is then not to be read), for a reading that gave up.
  std::string TakeText() { return std::move(doc_.text_); }
  const std::string& text() const { return doc_.text_; }
  // A text kept by the document (a decoded one), for views of it.
  std::string_view Keep(std::string_view s) { return doc_.decoded_.emplace_back(s); }

  // A member's key, then its value: a value added after a key is that key's.
  void Key(std::string_view key) { key_ = key; }
  [[gnu::always_inline]] void Null() { Push(JsonNode()); }
  [[gnu::always_inline]] void Boolean(bool b) {
    JsonNode n;
    n.kind_ = JsonNode::Kind::Boolean;
    n.v_.boolean = b;
    Push(n);
  }
  [[gnu::always_inline]] void Integer(int64_t i) {
    JsonNode n;
    n.kind_ = JsonNode::Kind::Integer;
    n.v_.integer = i;
    Push(n);
  }
  [[gnu::always_inline]] void Unsigned(uint64_t u) {
    JsonNode n;
    n.kind_ = JsonNode::Kind::Unsigned;
    n.v_.whole = u;
    Push(n);
  }
  [[gnu::always_inline]] void Float(double d) {
    JsonNode n;
    n.kind_ = JsonNode::Kind::Float;
    n.v_.number = d;
    Push(n);
  }
  // `s` must outlive the document: a view of its text, or a text it keeps.
  [[gnu::always_inline]] void Text(std::string_view s) {
    JsonNode n;
    n.kind_ = JsonNode::Kind::String;
    n.v_.text = s.data();
    n.size_ = static_cast<uint32_t>(s.size());
    Push(n);
  }
  // A list or object opens (as the value of the key last given): the values added up to its
  // Close are its own. Returns its mark.
  [[gnu::always_inline]] size_t Open() {
    Push(JsonNode());
    return stack_.size() - 1;
  }
  // Closes the list opened at `mark`.
  void CloseArray(size_t mark);
  // Closes the object opened at `mark`: its members placed by key, the last of a repeated key kept.
  void CloseObject(size_t mark);
  // Ends the document with its one value.
  void Finish();

 private:
  [[gnu::always_inline]] void Push(const JsonNode& n) { stack_.push_back({key_, n}); }
  // Room for `n` values of T (JsonNode, JsonMember) in the document's blocks, where it stays.
  template <class T>
  T* Take(size_t n) {
    const size_t bytes = n * sizeof(T);
    if (bytes > left_) NewBlock(bytes);
    T* run = reinterpret_cast<T*>(next_);
    next_ += bytes;
    left_ -= bytes;
    return run;
  }
  void NewBlock(size_t bytes);

  static constexpr size_t kFirstBlock = 1024, kLargestBlock = size_t{1} << 20;

  JsonDoc& doc_;
  std::byte* next_ = nullptr;  // the last block's room left
  size_t left_ = 0;
  size_t block_ = kFirstBlock;  // the next block's size
  // The values not yet placed in a list or object, each with the key last given (an object's
  // member's own; any, unused, for a list's item). An open list or object holds its place.
  std::vector<JsonMember> stack_;
  std::string_view key_;
};

}  // namespace engine
