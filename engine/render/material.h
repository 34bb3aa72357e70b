#pragma once
// Materials and shaders, recorded only. A Material has a shader, named float, colour/vector and
// texture properties and keywords. A renderer's `material` is its own instance and its
// `sharedMaterial` the asset. Shader::Find reads the shader list of project.json ("shaders",
// with a "supported" flag); an unlisted name gives null. Global shader values live in one table.
// A texture property holds either a texture or a render target; setting one clears the other.

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/mathf.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/vector.h"
#include "engine/resources/asset.h"

namespace engine {

class RenderTexture;
class Texture2D;
class Texture;

class Shader {
 public:
  explicit Shader(std::string name, bool supported);
  const std::string& name() const { return name_; }
  // The same name in a table kept for the whole process, so records may hold it as a view
  // without copying it.
  std::string_view persistentName() const { return persistentName_; }
  bool isSupported() const { return supported_; }

  static std::shared_ptr<Shader> Find(std::string_view name);
  // The id of a property name (FNV-1a); Material and the globals accept either.
  static int PropertyToID(std::string_view name);

  static void SetGlobalFloat(std::string_view name, float v);
  static float GetGlobalFloat(std::string_view name);
  static void SetGlobalInt(std::string_view name, int v) { SetGlobalFloat(name, static_cast<float>(v)); }
  static void SetGlobalColor(std::string_view name, const Color& c);
  static Color GetGlobalColor(std::string_view name);
  static void SetGlobalVector(std::string_view name, const Vector4& v);
  static Vector4 GetGlobalVector(std::string_view name);
  static void SetGlobalMatrix(std::string_view name, const Matrix4x4& m);
  static Matrix4x4 GetGlobalMatrix(std::string_view name);  // identity when unset
  static void SetGlobalTexture(std::string_view name, std::shared_ptr<Texture2D> t);
  static std::shared_ptr<Texture2D> GetGlobalTexture(std::string_view name);
  static void SetGlobalRenderTexture(std::string_view name, std::shared_ptr<RenderTexture> t);
  static std::shared_ptr<RenderTexture> GetGlobalRenderTexture(std::string_view name);
  static void EnableKeyword(std::string_view keyword);
  static void DisableKeyword(std::string_view keyword);
  static bool IsKeywordEnabled(std::string_view keyword);

  // Clears the shader cache and the global values.
  static void Reset();

 private:
  std::string name_;
  std::string_view persistentName_;
  bool supported_ = true;
};

// Properties of one kind by name, in name order, found through the name's hash (FNV-1a, folded
// at compile time for a literal name) in an open-addressed table (a probe or two and one compare
// of the name found), instead of string compares down a tree. A copy indexes its own entries.
template <class V>
class PropertyTable {
 public:
  using Map = std::map<std::string, V, std::less<>>;
  PropertyTable() = default;
  PropertyTable(const PropertyTable& o) : map_(o.map_) { Reindex(); }
  PropertyTable& operator=(const PropertyTable& o) {
    if (this != &o) {
      map_ = o.map_;
      Reindex();
    }
    return *this;
  }
  // A moved map keeps its entries where they are, so the index stays true.
  PropertyTable(PropertyTable&&) noexcept = default;
  PropertyTable& operator=(PropertyTable&&) noexcept = default;

  // The hash is taken inline, where the compiler can fold it for a literal name.
  const V* Find(std::string_view name) const { return Find(Mathf::Hash32(name), name); }
  // The property's value, made (value-initialised) when it does not exist yet. It stays where
  // it is until the table is assigned to or destroyed.
  V& Slot(std::string_view name) { return Slot(Mathf::Hash32(name), name); }
  // The same with the name's hash taken before.
  V& Slot(uint32_t hash, std::string_view name);
  const Map& map() const { return map_; }

 private:
  using Entry = typename Map::value_type;
  struct Bucket {
    uint32_t hash = 0;
    Entry* entry = nullptr;  // null: empty
  };
  // The bucket holding the name, or the empty one where it would go. The table is never full.
  size_t Probe(uint32_t h, std::string_view name) const {
    const size_t mask = buckets_.size() - 1;
    size_t i = h & mask;
    while (buckets_[i].entry && (buckets_[i].hash != h || buckets_[i].entry->first != name))
      i = (i + 1) & mask;
    return i;
  }
  const V* Find(uint32_t h, std::string_view name) const {
    if (buckets_.empty()) return nullptr;
    const Bucket& b = buckets_[Probe(h, name)];
    return b.entry ? &b.entry->second : nullptr;
  }
  void Reindex() {
    size_t n = 8;
    while (n < map_.size() * 2) n *= 2;
    buckets_.assign(n, Bucket{});
    for (Entry& e : map_) {
      const uint32_t h = Mathf::Hash32(e.first);
      buckets_[Probe(h, e.first)] = {h, &e};
    }
  }
  Map map_;
  std::vector<Bucket> buckets_;  // a power of two of them, or none
};

template <class V>
V& PropertyTable<V>::Slot(uint32_t h, std::string_view name) {
  if (!buckets_.empty())
    if (const Bucket& b = buckets_[Probe(h, name)]; b.entry) return b.entry->second;
  Entry& entry = *map_.emplace(std::string(name), V{}).first;
  // At most half full, so that probes stay short.
  if (map_.size() * 2 > buckets_.size()) Reindex();
  else buckets_[Probe(h, name)] = {h, &entry};
  return entry.second;
}

// A material property of one kind named once, for code that sets it often (every frame): its
// first use with a material finds or makes the property, and later uses go straight to it. Used
// with another material, or after the material's properties were replaced (assignment,
// CopyPropertiesFromMaterial), it finds the name again. The name is kept as a view: give one that
// outlives the handle, such as a literal.
template <class V>
class MaterialProperty {
 public:
  constexpr explicit MaterialProperty(std::string_view name)
      : name_(name), hash_(Mathf::Hash32(name)) {}
  std::string_view name() const { return name_; }

 private:
  friend class Material;
  std::string_view name_;
  uint32_t hash_;
  uint64_t tables_ = 0;  // the stamp of the properties `slot_` lies in; 0 before the first use
  V* slot_ = nullptr;
};

class Material : public Asset {
 public:
  struct TextureSlot {
    std::shared_ptr<Texture2D> texture;
    std::shared_ptr<RenderTexture> renderTexture;
    Vector2 offset{0, 0};
    Vector2 scale{1, 1};
  };

  using FloatProperty = MaterialProperty<float>;
  using VectorProperty = MaterialProperty<Vector4>;  // colours too
  using TextureProperty = MaterialProperty<TextureSlot>;

  Material() = default;
  explicit Material(std::shared_ptr<Shader> shader);
  // A copy of the other material's shader, properties and keywords.
  Material(const Material& other) = default;
  Material& operator=(const Material& other) = default;

  const std::shared_ptr<Shader>& shader() const { return shader_; }
  void setShader(std::shared_ptr<Shader> s) { shader_ = std::move(s); }
  std::string shaderName() const { return shader_ ? shader_->name() : std::string(); }
  const std::string& materialName() const { return name_; }
  void setName(std::string_view n) { name_ = std::string(n); }
  int renderQueue = -1;

  bool HasProperty(std::string_view name) const;
  // Setting a property that exists already makes no new key.
  void SetFloat(std::string_view name, float v) { floats_.Slot(name) = v; }
  float GetFloat(std::string_view name) const;
  void SetInt(std::string_view name, int v) { SetFloat(name, static_cast<float>(v)); }
  int GetInt(std::string_view name) const { return static_cast<int>(GetFloat(name)); }
  void SetColor(std::string_view name, const Color& c) { vectors_.Slot(name) = {c.r, c.g, c.b, c.a}; }
  Color GetColor(std::string_view name) const;
  void SetVector(std::string_view name, const Vector4& v) { vectors_.Slot(name) = v; }
  Vector4 GetVector(std::string_view name) const;
  void SetTexture(std::string_view name, std::shared_ptr<Texture2D> t);
  std::shared_ptr<Texture2D> GetTexture(std::string_view name) const;
  void SetRenderTexture(std::string_view name, std::shared_ptr<RenderTexture> t);
  std::shared_ptr<RenderTexture> GetRenderTexture(std::string_view name) const;
  void SetTextureOffset(std::string_view name, const Vector2& o) { textures_.Slot(name).offset = o; }
  Vector2 GetTextureOffset(std::string_view name) const;
  void SetTextureScale(std::string_view name, const Vector2& s) { textures_.Slot(name).scale = s; }
  Vector2 GetTextureScale(std::string_view name) const;
  // The same through a handle, with no look-up after the first.
  void SetFloat(FloatProperty& p, float v) { Place(floats_, p) = v; }
  void SetVector(VectorProperty& p, const Vector4& v) { Place(vectors_, p) = v; }
  void SetColor(VectorProperty& p, const Color& c) { Place(vectors_, p) = {c.r, c.g, c.b, c.a}; }
  void SetTextureOffset(TextureProperty& p, const Vector2& o) { Place(textures_, p).offset = o; }
  // The texture `t` kept alive by `owner` (shared ownership as an asset reference holds it). The
  // same texture of the same owner is kept as it is, without a new reference.
  void SetTexture(TextureProperty& p, const std::shared_ptr<void>& owner, Texture2D* t);
  // "_Color" and "_MainTex".
  Color color() const { return GetColor("_Color"); }
  void setColor(const Color& c) { SetColor("_Color", c); }
  std::shared_ptr<Texture2D> mainTexture() const { return GetTexture("_MainTex"); }
  void setMainTexture(std::shared_ptr<Texture2D> t) { SetTexture("_MainTex", std::move(t)); }

  void EnableKeyword(std::string_view k) { keywords_.insert(std::string(k)); }
  void DisableKeyword(std::string_view k) { keywords_.erase(std::string(k)); }
  bool IsKeywordEnabled(std::string_view k) const { return keywords_.count(std::string(k)) > 0; }
  std::vector<std::string> shaderKeywords() const { return {keywords_.begin(), keywords_.end()}; }

  void CopyPropertiesFromMaterial(const Material& other);

  template <class V>
  using PropertyMap = typename PropertyTable<V>::Map;
  const PropertyMap<float>& floats() const { return floats_.map(); }
  const PropertyMap<Vector4>& vectors() const { return vectors_.map(); }
  const PropertyMap<TextureSlot>& textures() const { return textures_.map(); }

  // "<path>.mat.json" (format "material/1"); throws LoadError naming the file and the place.
  static std::shared_ptr<Material> FromText(std::string_view file, const std::string& text);

 private:
  // Tells apart the property tables of every material made, and those of one material before and
  // after they are replaced, for the handles that point into them. A copy has tables of its own.
  class TablesStamp {
   public:
    TablesStamp() : value_(Next()) {}
    TablesStamp(const TablesStamp&) : value_(Next()) {}
    TablesStamp& operator=(const TablesStamp&) {
      value_ = Next();
      return *this;
    }
    uint64_t value() const { return value_; }
    void Renew() { value_ = Next(); }

   private:
    static uint64_t Next();  // from 1 up, never the same twice
    uint64_t value_;
  };

  template <class V>
  V& Place(PropertyTable<V>& table, MaterialProperty<V>& p) {
    if (p.tables_ != stamp_.value()) {
      p.slot_ = &table.Slot(p.hash_, p.name_);
      p.tables_ = stamp_.value();
    }
    return *p.slot_;
  }

  std::shared_ptr<Shader> shader_;
  std::string name_;
  PropertyTable<float> floats_;
  PropertyTable<Vector4> vectors_;
  PropertyTable<TextureSlot> textures_;
  std::set<std::string> keywords_;
  TablesStamp stamp_;
};

}  // namespace engine
