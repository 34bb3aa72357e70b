#pragma once
// Sprites and textures made from image bytes kept in text assets (".bytes" files of PNG or JPEG
// data), cached per asset. The natural size comes from the image header.

#include <memory>

namespace engine {
class TextAsset;
class Texture2D;
class Sprite;
}  // namespace engine

class TextureSpriteManager {
 public:
  // A sprite (pivot in the centre) of the asset's image, cached per asset: the same asset gives
  // the same sprite. width and height only set the texture's size before decoding (0, 0: the
  // natural size). A missing asset logs a warning and gives an empty sprite (a 0 x 0 texture);
  // bytes that are no image log a warning and keep the given size.
  static std::shared_ptr<engine::Sprite> GetSpriteFromAsset(const std::shared_ptr<engine::TextAsset>& asset,
                                                            int width = 0, int height = 0);
  // The texture of the asset's image, cached per asset; null for a missing asset.
  static std::shared_ptr<engine::Texture2D> GetTextureFromAsset(
      const std::shared_ptr<engine::TextAsset>& asset, int width = 0, int height = 0);
  // A new sprite of a texture (not cached), pivot in the centre; null for a missing texture.
  static std::shared_ptr<engine::Sprite> GetSprite(const std::shared_ptr<engine::Texture2D>& texture);
  // Forgets every cached sprite and texture.
  static void CleanList();
  static size_t cachedCount();
  static void Reset() { CleanList(); }
};
