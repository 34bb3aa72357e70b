#pragma once
// Base of the assets the engine makes from files (text, textures, sprites...). An asset knows the
// resource path it was loaded from ("UI/Icons/coin", no extension); assets made in code may have
// none.

#include <string>
#include <string_view>

namespace engine {

class Asset {
 public:
  Asset() = default;
  Asset(const Asset&) = default;
  Asset& operator=(const Asset&) = default;
  virtual ~Asset();

  const std::string& path() const { return path_; }
  void setPath(std::string_view path) { path_ = std::string(path); }
  // The last segment of the path: "UI/Icons/coin" -> "coin".
  std::string name() const;

 private:
  std::string path_;
};

}  // namespace engine
