#pragma once
// Textures and sprites. Nothing is drawn, so a texture keeps only its size, format and the
// encoded file it came from; the size is read from the PNG or JPEG header. A texture made in code
// can read back a rectangle of the active render target (ReadPixels, then Apply): it records what
// it read and how often it was applied, as render targets hold no pixels either.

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

class RenderTexture;

enum class TextureFormat { Alpha8 = 1, RGB24 = 3, RGBA32 = 4, ARGB32 = 5 };

class Texture2D : public Asset {
 public:
  // One 8-bit RGBA colour.
  struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 255;
  };

  Texture2D() = default;
  Texture2D(int width, int height);
  // With a mip chain the texture has every level down to 1 x 1.
  Texture2D(int width, int height, TextureFormat format, bool mipChain);

  int width() const { return width_; }
  int height() const { return height_; }
  TextureFormat format() const { return format_; }
  int mipmapCount() const { return mipmapCount_; }

  // Copies the `source` rectangle (pixels, origin bottom left) of the active render target, or of
  // the screen when none is active, to (destX, destY) of this texture. False, and nothing read,
  // when the rectangle is empty or leaves the source, or the copy does not fit this texture.
  // Defined with the render targets (render/render_texture.cpp).
  bool ReadPixels(const Rect& source, int destX, int destY);
  // Uploads what was written since the last call.
  void Apply() { ++applyCount_; }
  int readCount() const { return readCount_; }
  int applyCount() const { return applyCount_; }
  // The target of the latest read (nullptr: the screen, or nothing read yet) and its rectangle.
  const RenderTexture* lastReadSource() const { return lastReadSource_; }
  Rect lastReadRect() const { return lastReadRect_; }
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
  // The texture as a PNG file: the image it was loaded from when that is a PNG, else its pixels
  // (one colour: what the latest ReadPixels copied, transparent black before any); empty for a
  // texture without size.
  std::string EncodeToPNG() const;
  // The colour of its pixels once read back from a target.
  Rgba pixelColour() const { return pixels_; }

 private:
  int width_ = 0;
  int height_ = 0;
  TextureFormat format_ = TextureFormat::RGBA32;
  int mipmapCount_ = 1;
  int readCount_ = 0;
  int applyCount_ = 0;
  const RenderTexture* lastReadSource_ = nullptr;
  Rect lastReadRect_{};
  Rgba pixels_{0, 0, 0, 0};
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
