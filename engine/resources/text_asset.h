#pragma once
// A text or binary file kept whole: ".txt .xml .json .csv .bytes".

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "engine/resources/asset.h"

namespace engine {

class TextAsset : public Asset {
 public:
  TextAsset() = default;
  explicit TextAsset(std::string text) : text_(std::move(text)) {}

  // The file's contents as they are (no newline or encoding conversion).
  const std::string& text() const { return text_; }
  std::span<const std::byte> bytes() const {
    return std::as_bytes(std::span<const char>(text_.data(), text_.size()));
  }

  static std::shared_ptr<TextAsset> FromString(std::string_view path, std::string text);

 private:
  std::string text_;
};

}  // namespace engine
