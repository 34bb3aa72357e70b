/*
 * Keeps two stores of shader values: one global state shared by the whole process, and the tables
 * each material owns. Global values are set and read by name through Shader's static functions,
 * and a runtime reset empties them together with the cached shaders. Materials are built from JSON
 * text by FromText, which Resources reaches through the loader registered at the end. That path
 * finds the shader in the project's list and loads textures through Resources, so both must be
 * available by then.
 */
#include "engine/render/material.h"

#include <atomic>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/runtime.h"
#include "engine/math/mathf.h"
#include "engine/registry/load_context.h"
#include "engine/render/render_texture.h"
#include "engine/resources/resources.h"
#include "engine/resources/texture.h"
#include "engine/scene/json_read.h"
#include "engine/scene/project.h"

namespace engine {

using nlohmann::json;

namespace {

// The transparent comparator lets a string_view be looked up without building a string; a string
// is built when an entry is written. Colours have no table of their own and live among the
// vectors.
struct ShaderState {
  std::map<std::string, std::shared_ptr<Shader>, std::less<>> shaders;
  std::map<std::string, float, std::less<>> floats;
  std::map<std::string, Vector4, std::less<>> vectors;
  std::map<std::string, Matrix4x4, std::less<>> matrices;
  std::map<std::string, std::shared_ptr<Texture2D>, std::less<>> textures;
  std::map<std::string, std::shared_ptr<RenderTexture>, std::less<>> renderTextures;
  std::set<std::string, std::less<>> keywords;
};
// Built at the first call, so static initialisers elsewhere can use it whatever order they run in.
ShaderState& State() {
  static ShaderState s;
  return s;
}
// Runs during static initialisation for its side effect; the bool exists just to give the call a
// place.
const bool kShaderReset = [] {
  Runtime::AddResetHook([] { Shader::Reset(); });
  return true;
}();

}  // namespace

// Drops the cached shaders too. A shader still held by a material lives on, but the next Find of
// its name makes a new object, so pointers from before and after a reset differ.
void Shader::Reset() { State() = ShaderState{}; }

Shader::Shader(std::string name, bool supported) : name_(std::move(name)), supported_(supported) {
  // Shader names are few: the table only grows by the names the project lists.
  static std::set<std::string, std::less<>> names;
  // This set lies outside ShaderState, so Reset leaves it alone, and its entries are neither
  // erased nor moved as it grows. It takes name_ because the parameter has already been moved
  // from.
  persistentName_ = *names.insert(name_).first;
}

// Answers from the cache first, so repeated calls share one object until a reset. A name missing
// from the project's list gives nullptr and is not remembered, so the list is asked again next
// time.
std::shared_ptr<Shader> Shader::Find(std::string_view name) {
  auto& s = State();
  if (auto it = s.shaders.find(name); it != s.shaders.end()) return it->second;
  const json& list = Project::section("shaders");
  if (!list.is_object() || !list.contains(std::string(name))) return nullptr;
  const json& entry = list[std::string(name)];
  // Supported unless the entry is an object whose "supported" is the boolean false; a value of
  // another type, such as "no", still counts as supported.
  bool supported = !entry.is_object() || !entry.contains("supported") || !entry["supported"].is_boolean() ||
                   entry["supported"].get<bool>();
  auto shader = std::make_shared<Shader>(std::string(name), supported);
  s.shaders.emplace(std::string(name), shader);
  return shader;
}

// Worked out from the name alone, so an id needs no registration and stays the same across a
// reset.
int Shader::PropertyToID(std::string_view name) { return static_cast<int>(Mathf::Hash32(name)); }

void Shader::SetGlobalFloat(std::string_view n, float v) { State().floats[std::string(n)] = v; }
float Shader::GetGlobalFloat(std::string_view n) {
  auto& m = State().floats;
  // Looks up with find instead of operator[], so that reading an unset name adds no entry.
  auto it = m.find(n);
  return it == m.end() ? 0.0f : it->second;
}
// Shares the vector table: a colour set here can be read by GetGlobalVector as (r, g, b, a), and a
// later SetGlobalVector of the same name replaces it.
void Shader::SetGlobalColor(std::string_view n, const Color& c) { State().vectors[std::string(n)] = {c.r, c.g, c.b, c.a}; }
Color Shader::GetGlobalColor(std::string_view n) {
  Vector4 v = GetGlobalVector(n);
  return {v.x, v.y, v.z, v.w};
}
void Shader::SetGlobalVector(std::string_view n, const Vector4& v) { State().vectors[std::string(n)] = v; }
Vector4 Shader::GetGlobalVector(std::string_view n) {
  auto& m = State().vectors;
  auto it = m.find(n);
  return it == m.end() ? Vector4() : it->second;
}
void Shader::SetGlobalMatrix(std::string_view n, const Matrix4x4& m) {
  State().matrices[std::string(n)] = m;
}
Matrix4x4 Shader::GetGlobalMatrix(std::string_view n) {
  auto& m = State().matrices;
  auto it = m.find(n);
  // An unset matrix reads as identity, which leaves whatever it multiplies unchanged.
  return it == m.end() ? Matrix4x4::identity() : it->second;
}
void Shader::SetGlobalTexture(std::string_view n, std::shared_ptr<Texture2D> t) {
  // A name stands for one kind of texture at a time, so the other table's entry goes first;
  // otherwise both getters would answer for it. SetGlobalRenderTexture does the same the other way
  // round.
  if (auto it = State().renderTextures.find(n); it != State().renderTextures.end())
    State().renderTextures.erase(it);
  State().textures[std::string(n)] = std::move(t);
}
void Shader::SetGlobalRenderTexture(std::string_view n, std::shared_ptr<RenderTexture> t) {
  if (auto it = State().textures.find(n); it != State().textures.end()) State().textures.erase(it);
  State().renderTextures[std::string(n)] = std::move(t);
}
std::shared_ptr<RenderTexture> Shader::GetGlobalRenderTexture(std::string_view n) {
  auto& m = State().renderTextures;
  auto it = m.find(n);
  return it == m.end() ? nullptr : it->second;
}
std::shared_ptr<Texture2D> Shader::GetGlobalTexture(std::string_view n) {
  auto& m = State().textures;
  auto it = m.find(n);
  return it == m.end() ? nullptr : it->second;
}
void Shader::EnableKeyword(std::string_view k) { State().keywords.insert(std::string(k)); }
void Shader::DisableKeyword(std::string_view k) {
  auto& s = State().keywords;
  if (auto it = s.find(k); it != s.end()) s.erase(it);
}
bool Shader::IsKeywordEnabled(std::string_view k) { return State().keywords.count(k) > 0; }

// ------------------------------------------------------------------ material

uint64_t Material::TablesStamp::Next() {
  // Relaxed order is enough because the numbers need only be distinct, not order other memory.
  // Counting starts at 1, leaving 0 free.
  static std::atomic<uint64_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}

Material::Material(std::shared_ptr<Shader> shader) : shader_(std::move(shader)) {}

// Asks the material's own tables, not the shader. A texture slot whose texture was set to null
// still counts.
bool Material::HasProperty(std::string_view n) const {
  return floats_.Find(n) || vectors_.Find(n) || textures_.Find(n);
}
float Material::GetFloat(std::string_view n) const {
  const float* v = floats_.Find(n);
  return v ? *v : 0.0f;
}
Color Material::GetColor(std::string_view n) const {
  Vector4 v = GetVector(n);
  return {v.x, v.y, v.z, v.w};
}
Vector4 Material::GetVector(std::string_view n) const {
  const Vector4* v = vectors_.Find(n);
  return v ? *v : Vector4();
}
void Material::SetTexture(std::string_view n, std::shared_ptr<Texture2D> t) {
  // Just the two pointers change, so the slot's offset and scale survive a change of texture.
  TextureSlot& slot = textures_.Slot(n);
  slot.texture = std::move(t);
  slot.renderTexture.reset();
}
void Material::SetTexture(TextureProperty& p, const std::shared_ptr<void>& owner, Texture2D* t) {
  TextureSlot& slot = Place(textures_, p);
  // Neither owner ordering before the other means both share one control block. The address alone
  // would not do, since the same texture pointer may come with a different owner that has to be
  // kept alive.
  const bool sameOwner = !slot.texture.owner_before(owner) && !owner.owner_before(slot.texture);
  if (slot.texture.get() == t && sameOwner && !slot.renderTexture) return;
  // The aliasing constructor points at t while counting references on owner, so the slot keeps
  // alive the object that holds the texture. With an empty owner it keeps nothing alive.
  slot.texture = std::shared_ptr<Texture2D>(owner, t);
  slot.renderTexture.reset();
}
void Material::SetRenderTexture(std::string_view n, std::shared_ptr<RenderTexture> t) {
  TextureSlot& slot = textures_.Slot(n);
  slot.renderTexture = std::move(t);
  slot.texture.reset();
}
std::shared_ptr<RenderTexture> Material::GetRenderTexture(std::string_view n) const {
  const TextureSlot* slot = textures_.Find(n);
  return slot ? slot->renderTexture : nullptr;
}
std::shared_ptr<Texture2D> Material::GetTexture(std::string_view n) const {
  const TextureSlot* slot = textures_.Find(n);
  return slot ? slot->texture : nullptr;
}
// Without a slot, the offset (0, 0) here and the scale (1, 1) below leave texture coordinates as
// they are.
Vector2 Material::GetTextureOffset(std::string_view n) const {
  const TextureSlot* slot = textures_.Find(n);
  return slot ? slot->offset : Vector2(0, 0);
}
Vector2 Material::GetTextureScale(std::string_view n) const {
  const TextureSlot* slot = textures_.Find(n);
  return slot ? slot->scale : Vector2(1, 1);
}
// The shader and render queue stay this material's own. Textures are shared with the other
// material, not duplicated. The stamp is renewed last, once all the tables hold their new content.
void Material::CopyPropertiesFromMaterial(const Material& other) {
  floats_ = other.floats_;
  vectors_ = other.vectors_;
  textures_ = other.textures_;
  keywords_ = other.keywords_;
  stamp_.Renew();
}

// Any mistake throws a LoadError naming the file and the place in it, so a caller never gets a
// half-filled material.
std::shared_ptr<Material> Material::FromText(std::string_view file, const std::string& text) {
  // Always throws, so the code after each check can rely on it having passed.
  auto fail = [&](const std::string& place, const std::string& msg) -> void {
    throw LoadError(std::string(file) + ": " + place + ": " + msg);
  };
  auto number = [&](const json& v, const std::string& place) {
    if (!v.is_number() || !std::isfinite(v.get<double>())) fail(place, "expected a finite number");
    return static_cast<float>(v.get<double>());
  };
  json doc = ReadJsonOrDiscarded(text);
  if (doc.is_discarded() || !doc.is_object()) fail("document", "not a JSON object");
  if (!doc.contains("format") || doc["format"] != "material/1") fail("format", "expected \"material/1\"");
  // Unknown keys are refused, so a misspelt "prop" is reported instead of being silently ignored.
  for (auto it = doc.begin(); it != doc.end(); ++it)
    if (it.key() != "format" && it.key() != "shader" && it.key() != "props" && it.key() != "keywords" &&
        it.key() != "queue")
      fail(it.key(), "unknown key \"" + it.key() + "\"");
  auto m = std::make_shared<Material>();
  if (!doc.contains("shader") || !doc["shader"].is_string()) fail("shader", "expected a shader name");
  std::string shaderName = doc["shader"].get<std::string>();
  m->shader_ = Shader::Find(shaderName);
  if (!m->shader_) fail("shader", "unknown shader \"" + shaderName + "\" (not in the project's shader list)");
  if (doc.contains("queue")) {
    // A number written with a fraction, even 2000.0, is not an integer to the JSON library and
    // fails here.
    if (!doc["queue"].is_number_integer()) fail("queue", "expected a whole number");
    m->renderQueue = doc["queue"].get<int>();
  }
  if (doc.contains("props")) {
    const json& props = doc["props"];
    if (!props.is_object()) fail("props", "expected an object of properties");
    // The JSON type of the value picks the table: number, array or hex string, or object for a
    // texture.
    for (auto it = props.begin(); it != props.end(); ++it) {
      std::string place = "props." + it.key();
      const json& v = it.value();
      if (v.is_number()) {
        m->floats_.Slot(it.key()) = number(v, place);
      } else if (v.is_array()) {
        if (v.size() < 2 || v.size() > 4) fail(place, "a colour or vector has 2 to 4 numbers");
        // The fourth component defaults to 1 when fewer than four are given: [0.2, 0.4] becomes
        // (0.2, 0.4, 0, 1). With four, the 0 is overwritten by the loop.
        float c[4] = {0, 0, 0, v.size() == 4 ? 0.0f : 1.0f};
        for (size_t i = 0; i < v.size(); ++i) c[i] = number(v[i], place + "[" + std::to_string(i) + "]");
        m->vectors_.Slot(it.key()) = {c[0], c[1], c[2], c[3]};
      } else if (v.is_string()) {
        Color col;
        if (!Color::TryParseHex(v.get<std::string>(), col)) fail(place, "expected a colour such as \"#FF0000FF\"");
        m->SetColor(it.key(), col);
      } else if (v.is_object()) {
        // Filled apart and stored after all its keys have passed. Each key is optional: {"scale":
        // [2, 2]} gives a slot with a scale and no texture.
        TextureSlot slot;
        for (auto k = v.begin(); k != v.end(); ++k) {
          if (k.key() == "tex") {
            if (!k.value().is_string()) fail(place + ".tex", "expected a texture path");
            slot.texture = Resources::Load<Texture2D>(k.value().get<std::string>());
            if (!slot.texture) fail(place + ".tex", "no texture \"" + k.value().get<std::string>() + "\"");
          } else if (k.key() == "offset" || k.key() == "scale") {
            if (!k.value().is_array() || k.value().size() != 2) fail(place + "." + k.key(), "expected [x, y]");
            Vector2 p(number(k.value()[0], place + "." + k.key()), number(k.value()[1], place + "." + k.key()));
            (k.key() == "offset" ? slot.offset : slot.scale) = p;
          } else {
            fail(place, "unknown key \"" + k.key() + "\" (tex, offset, scale)");
          }
        }
        m->textures_.Slot(it.key()) = slot;
      } else {
        fail(place, "expected a number, a colour, a vector or a texture");
      }
    }
  }
  if (doc.contains("keywords")) {
    const json& ks = doc["keywords"];
    if (!ks.is_array()) fail("keywords", "expected a list of names");
    for (size_t i = 0; i < ks.size(); ++i) {
      if (!ks[i].is_string()) fail("keywords[" + std::to_string(i) + "]", "expected a name");
      // Goes into this material's own keywords; the global ones that Shader keeps are not touched.
      m->keywords_.insert(ks[i].get<std::string>());
    }
  }
  return m;
}

namespace {
// Registers at static initialisation, like the reset hook above. A LoadError from FromText is not
// caught here and passes on to whoever asked for the load.
const bool kMaterialLoader = [] {
  Resources::RegisterLoader(std::type_index(typeid(Material)), {".mat.json"},
                            [](const Resources::LoadRequest& r) -> std::shared_ptr<void> {
                              auto m = Material::FromText(r.file.string(), r.bytes);
                              m->setPath(r.path);
                              m->setName(m->name());
                              return m;
                            });
  return true;
}();
}  // namespace

}  // namespace engine
