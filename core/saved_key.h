#pragma once
// Keys of the saved store (SavedData) cheaper to use than a name built for each access.

#include <charconv>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

class SavedData;

// A saved key put together from its parts on the stack (SavedKey(name).Add("_status")): the
// store's getters and setters take a string_view, so a key built for an access costs no heap
// text. A key longer than the buffer goes on the heap.
class SavedKey {
 public:
  SavedKey() = default;
  explicit SavedKey(std::string_view text) { Add(text); }

  SavedKey& Add(std::string_view part) {
    if (long_.empty() && part.size() <= sizeof buffer_ - size_) {
      if (!part.empty()) std::memcpy(buffer_ + size_, part.data(), part.size());
      size_ += part.size();
    } else {
      Spill(part);
    }
    return *this;
  }
  // The number in decimal, as std::to_string writes it.
  SavedKey& Add(int64_t number) {
    if (long_.empty() && sizeof buffer_ - size_ >= kDigits) {
      size_ = static_cast<size_t>(
          std::to_chars(buffer_ + size_, buffer_ + sizeof buffer_, number).ptr - buffer_);
      return *this;
    }
    char digits[kDigits];
    const char* end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    return Add(std::string_view(digits, static_cast<size_t>(end - digits)));
  }
  SavedKey& Add(int number) { return Add(static_cast<int64_t>(number)); }
  SavedKey& Add(char) = delete;  // a character is a part: Add("_")

  std::string_view view() const {
    return long_.empty() ? std::string_view(buffer_, size_) : std::string_view(long_);
  }
  operator std::string_view() const { return view(); }
  std::string str() const { return std::string(view()); }
  friend bool operator==(const SavedKey& a, std::string_view b) { return a.view() == b; }

 private:
  static constexpr size_t kDigits = 20;  // an int64_t with its sign

  void Spill(std::string_view part) {
    if (long_.empty()) long_.assign(buffer_, size_);
    long_ += part;
  }

  char buffer_[56];
  size_t size_ = 0;
  std::string long_;
};

// A key the game reads or writes often (the fields of a list, a counter of every card), built
// once and kept: it remembers where the store had its entry, so that an access while the
// entries stay where they are needs no look-up. SavedData's getters and setters take it as they
// take a name.
class SavedDataKey {
 public:
  SavedDataKey() = default;
  explicit SavedDataKey(std::string name) : name_(std::move(name)) {}
  const std::string& name() const { return name_; }
  operator std::string_view() const { return name_; }

 private:
  friend class SavedData;
  std::string name_;
  // The position of the entry (or none) when the entries were laid out as layout `seen_`.
  mutable uint64_t seen_ = 0;
  mutable size_t position_ = 0;
};
