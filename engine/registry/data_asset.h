#pragma once
// Data assets: a registered record type stored as "<path>.asset.json":
//   {"format": "asset/1", "type": "RewardList", "fields": {...},
//    "subassets": {"2": {"type": "Reward", "fields": {...}}}}
// Resources::Load<RewardList>("Data/Rewards/RewardList") gives the file's root record. Fields of
// type AssetRef<R> point at other assets ({"asset": "Data/X"}), at a sub-asset of the same file
// ({"asset": "#2"}) or of another file ({"asset": "Data/X#2"}). Assets are shared: every holder
// of a record sees the asset's own instance.

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/resources/asset.h"

namespace engine {

class TypeInfo;

class DataAssetFile : public Asset {
 public:
  const TypeInfo* type() const { return type_; }
  // The root record (an object of type()).
  const std::shared_ptr<void>& root() const { return root_; }
  // A sub-asset by its key ("2"), as an object of `want` (or a type derived from it).
  std::shared_ptr<void> Subasset(std::string_view key, const TypeInfo* want) const;

  // Parses a document; throws LoadError naming the file and the place.
  static std::shared_ptr<DataAssetFile> FromText(std::string_view file, const std::string& text,
                                                 std::string_view path);

 private:
  struct Entry {
    const TypeInfo* type = nullptr;
    std::shared_ptr<void> object;
  };
  const TypeInfo* type_ = nullptr;
  std::shared_ptr<void> root_;
  std::map<std::string, Entry, std::less<>> subs_;
};

// Writes a record as a data asset document (what FromText reads), fields in order.
std::string WriteDataAsset(const TypeInfo* type, const void* record, int indent = 2);

}  // namespace engine
