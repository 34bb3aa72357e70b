#pragma once
// A list index as a key of the place read ("[3]"), written into a buffer of its own: a KeyScope
// takes its view, and no text is made for each item of a list read.

#include <charconv>
#include <cstddef>
#include <string_view>

namespace engine {

class IndexKey {
 public:
  explicit IndexKey(size_t i) {
    char* at = text_;
    *at++ = '[';
    at = std::to_chars(at, text_ + sizeof text_ - 1, i).ptr;
    *at++ = ']';
    size_ = static_cast<size_t>(at - text_);
  }
  IndexKey(const IndexKey&) = delete;
  IndexKey& operator=(const IndexKey&) = delete;
  std::string_view view() const { return std::string_view(text_, size_); }

 private:
  char text_[24];
  size_t size_;
};

}  // namespace engine
