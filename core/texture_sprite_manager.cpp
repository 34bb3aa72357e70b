/*
 * Turns image bytes held in text assets into textures and sprites, and keeps one of each per
 * asset. A sprite request looks in the sprite cache first, then goes through the texture path,
 * which decodes only when its own cache misses. Both caches use the same key, so a sprite and a
 * direct texture request for one asset share the texture. A hit returns before width and height
 * are looked at.
 */
#include "core/texture_sprite_manager.h"

#include <string>
#include <unordered_map>

#include "engine/core/runtime.h"
#include "engine/log/debug.h"
#include "engine/resources/text_asset.h"
#include "engine/resources/texture.h"

namespace {

struct State {
  std::unordered_map<std::string, std::shared_ptr<engine::Sprite>> sprites;
  std::unordered_map<std::string, std::shared_ptr<engine::Texture2D>> textures;
};

// Built on first use, so it is ready whenever it is called during static initialisation.
State& S() {
  static State s;
  return s;
}

// The value is only a vehicle: its initialiser registers the hook that empties both caches on a
// runtime reset.
const bool kResetHook = [] {
  engine::Runtime::AddResetHook([] { TextureSpriteManager::Reset(); });
  return true;
}();

// The asset's resource path names it; one made in code goes by its address.
std::string KeyOf(const engine::TextAsset& a) {
  if (!a.path().empty()) return a.path();
  return "@" + std::to_string(reinterpret_cast<uintptr_t>(&a));
}

std::shared_ptr<engine::Texture2D> Decode(const engine::TextAsset& asset, int width, int height) {
  auto tex = std::make_shared<engine::Texture2D>(width, height);
  // A failed decode only warns. The texture is still returned and cached, so later requests get it
  // back without another attempt or warning until the caches are cleared.
  if (!tex->LoadImage(asset.text()))
    engine::Debug::LogWarning("[TextureSpriteManager] \"" + asset.path() +
                              "\" holds no PNG or JPEG image");
  tex->setPath(asset.path());
  return tex;
}

}  // namespace

std::shared_ptr<engine::Texture2D> TextureSpriteManager::GetTextureFromAsset(
    const std::shared_ptr<engine::TextAsset>& asset, int width, int height) {
  if (!asset) {
    engine::Debug::LogWarning("[TextureSpriteManager:GetTextureFromAsset] missing asset");
    return nullptr;
  }
  auto& cache = S().textures;
  std::string key = KeyOf(*asset);
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  auto tex = Decode(*asset, width, height);
  cache.emplace(key, tex);
  return tex;
}

std::shared_ptr<engine::Sprite> TextureSpriteManager::GetSpriteFromAsset(
    const std::shared_ptr<engine::TextAsset>& asset, int width, int height) {
  if (!asset) {
    engine::Debug::LogWarning("[TextureSpriteManager:GetSpriteFromAsset] missing asset");
    // This placeholder is not cached, so each call with a missing asset makes a new one.
    return engine::Sprite::Create(std::make_shared<engine::Texture2D>(0, 0));
  }
  auto& cache = S().sprites;
  std::string key = KeyOf(*asset);
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  // This call may add to the texture map but never to the sprite map. An asset first requested
  // here therefore adds two to cachedCount().
  auto sprite = engine::Sprite::Create(GetTextureFromAsset(asset, width, height));
  cache.emplace(key, sprite);
  return sprite;
}

std::shared_ptr<engine::Sprite> TextureSpriteManager::GetSprite(
    const std::shared_ptr<engine::Texture2D>& texture) {
  if (!texture) return nullptr;
  return engine::Sprite::Create(texture);
}

// Drops only the caches' own references: objects held elsewhere live on, but the next request for
// the same asset builds a new one.
void TextureSpriteManager::CleanList() {
  S().sprites.clear();
  S().textures.clear();
}

size_t TextureSpriteManager::cachedCount() { return S().sprites.size() + S().textures.size(); }
