/*
 * Derives asset names from the stored path and wraps strings as path-tagged text assets.
 */
#include "engine/resources/asset.h"

#include "engine/resources/text_asset.h"

namespace engine {

Asset::~Asset() = default;

std::string Asset::name() const {
  const size_t slash = path_.find_last_of('/');
  // Without a slash the whole path is returned; "UI/" gives "".
  return slash == std::string::npos ? path_ : path_.substr(slash + 1);
}

std::shared_ptr<TextAsset> TextAsset::FromString(std::string_view path, std::string text) {
  auto asset = std::make_shared<TextAsset>(std::move(text));
  asset->setPath(path);
  return asset;
}

}  // namespace engine
