#pragma once
// Textures and sprites. Nothing is drawn, so a texture keeps only its size and the encoded file
// it came from; the size is read from the PNG or JPEG header.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "engine/math/rect.h"
#include "engine/math/vector.h"
#include "engine/resources/asset.h"

namespace engine {

class Texture2D : public Asset {
 public:
  // One 8-bit RGBA colour.
  struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 255;
  };

  Texture2D() = default;
  Texture2D(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  // The encoded image given to LoadImage (empty for textures made in code).
  std::span<const std::byte> bytes() const {
    return std::as_bytes(std::span<const char>(bytes_.data(), bytes_.size()));
  }

  // Takes the size from a PNG IHDR or a JPEG SOF0/SOF1/SOF2 header and keeps the bytes. On anything
  // else it returns false and leaves the texture as it was.
  bool LoadImage(std::span<const uint8_t> bytes);
  bool LoadImage(const std::string& bytes);

  // (width, height) from a PNG or JPEG header; nothing when the bytes are neither or are damaged.
  static std::optional<std::pair<int, int>> ReadImageSize(std::span<const uint8_t> bytes);
  static std::optional<std::pair<int, int>> ReadImageSize(const std::string& bytes);

  // A complete PNG file (8-bit RGBA, uncompressed deflate blocks) of one colour; empty when the
  // size is not positive.
  static std::string EncodeSolidPng(int width, int height, Rgba colour);

 private:
  int width_ = 0;
  int height_ = 0;
  std::string bytes_;
};

// A rectangle of a texture, in pixels, with a pivot in 0..1 of that rectangle.
class Sprite : public Asset {
 public:
  const std::shared_ptr<Texture2D>& texture() const { return texture_; }
  Rect rect() const { return rect_; }
  Vector2 pivot() const { return pivot_; }
  float pixelsPerUnit() const { return pixelsPerUnit_; }

  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, Rect rect,
                                        Vector2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100.0f);
  // The whole texture, pivot in the centre.
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture);

 private:
  std::shared_ptr<Texture2D> texture_;
  Rect rect_{};
  Vector2 pivot_{0.5f, 0.5f};
  float pixelsPerUnit_ = 100.0f;
};

}  // namespace engine
