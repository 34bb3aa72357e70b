/*
 * Reads project.json into a single process-wide ProjectState and answers layer, tag, scene and
 * raw-section queries from it. Load checks the whole file into a local state and publishes it only
 * at the end, so a failed load leaves the earlier settings standing. Apply then pushes the roots,
 * clock and screen values into the engine and can run again after each reset. Queries also work
 * before a load: they consult the loaded flag and then answer as if layer 0 were "Default" and all
 * layers collided.
 */
#include "engine/scene/project.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/time.h"
#include "engine/log/debug.h"
#include "engine/platform/screen.h"
#include "engine/registry/load_context.h"
#include "engine/resources/resources.h"
#include "engine/scene/json_nesting.h"
#include "engine/scene/json_read.h"

namespace engine {

namespace {
// A fresh state has an all-zero matrix, which read literally would mean that nothing collides.
// Readers of the matrix must therefore check loaded first, and whoever sets loaded must have
// filled the matrix before.
struct ProjectState {
  bool loaded = false;
  std::filesystem::path root;
  std::array<std::string, 32> layers{};
  std::array<uint32_t, 32> matrix{};  // bit j of row i: i and j collide
  std::array<uint32_t, 32> loadedMatrix{};  // as in the file; run-time changes end at reset
  std::vector<std::string> tags;
  std::vector<std::string> scenes;
  std::vector<std::string> withheldFolders;  // each ending in '/'
  float fixedStep = 0.02f;
  float maxDelta = 1.0f / 3.0f;
  int screenW = 1334, screenH = 750, dpi = 326;
  nlohmann::json raw;
};
// Built at the first call, so code running during static initialisation can already query it. Load
// and Clear assign over the same object: references handed out to its strings and lists must not
// be kept across them.
ProjectState& S() {
  static ProjectState s;
  return s;
}
void ResetMatrix(ProjectState& s) { s.matrix.fill(0xFFFFFFFFu); }

// Moves at every change of the collision matrix or of whether one is loaded; never repeats.
uint64_t matrixVersion = 1;
}  // namespace

int LayerFromName(std::string_view name) { return Project::NameToLayer(name); }

void Project::Load(const std::filesystem::path& contentRoot) {
  ProjectState s;
  ResetMatrix(s);
  s.root = contentRoot;
  // Set before the file is read, so an entry "0" under "layers" can still rename it.
  s.layers[0] = "Default";
  std::filesystem::path file = contentRoot / "project.json";
  LoadContext ctx;
  ctx.file = file.string();
  std::string text;
  if (!Resources::ReadFile(file, text)) ctx.Fail("cannot read the project settings file");
  // Settings nest a few levels; printing a value in an error recurses once per level. What the
  // quick reader takes nests within them; the rest is counted before it is parsed.
  constexpr int kDeepest = 64;
  nlohmann::json j;
  if (!ReadJsonQuickly(text, j, kDeepest)) {
    RefuseNestingOver(text, kDeepest, ctx);
    try {
      j = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {  // a syntax error or a number out of range
      ctx.Fail(std::string("not valid JSON: ") + e.what());
    }
  }
  // The object and contains tests must come first, because operator[] throws on a value that is no
  // object and would insert a missing key.
  if (!j.is_object() || !j.contains("format") || j["format"] != "project/1")
    ctx.Fail("expected {\"format\": \"project/1\", ...}");
  // An unlisted top-level key stops the load, so a misspelt section is reported instead of
  // ignored. A new section must be added to this list as well as read below; "physics" and
  // "shaders" are accepted here and kept only in raw.
  for (auto it = j.begin(); it != j.end(); ++it) {
    static const char* known[] = {"format", "layers", "collision_matrix", "tags", "scenes",
                                  "time", "physics", "shaders", "screen"};
    bool ok = false;
    for (const char* k : known) ok = ok || it.key() == k;
    if (!ok) {
      KeyScope k(ctx, it.key());
      ctx.Fail("unknown project setting");
    }
  }
  // Turns a key into an index for the 32-entry arrays. stoi stops at the first character that is
  // no digit, so pos must reach the end: "8x" gives n = 8 with pos = 1 of 2 and is refused. When
  // stoi throws, n stays -1 and is refused too.
  auto layerNumber = [&](const std::string& key) {
    size_t pos = 0;
    int n = -1;
    try {
      n = std::stoi(key, &pos);
    } catch (...) {
    }
    if (pos != key.size() || n < 0 || n > 31) ctx.Fail("a layer number must be 0..31, found '" + key + "'");
    return n;
  };
  if (j.contains("layers")) {
    KeyScope k(ctx, "layers");
    if (!j["layers"].is_object()) ctx.Fail("expected {\"8\": \"Enemy\", ...}");
    for (auto it = j["layers"].begin(); it != j["layers"].end(); ++it) {
      KeyScope k2(ctx, it.key());
      if (!it.value().is_string()) ctx.Fail("a layer name must be a text");
      s.layers[static_cast<size_t>(layerNumber(it.key()))] = it.value().get<std::string>();
    }
  }
  // Must follow the "layers" section, since an ignored layer may be given by a name that was read
  // there.
  if (j.contains("collision_matrix")) {
    KeyScope k(ctx, "collision_matrix");
    const auto& m = j["collision_matrix"];
    if (!m.is_object()) ctx.Fail("expected {\"28\": {\"ignores\": [8, 12]}, ...}");
    for (auto it = m.begin(); it != m.end(); ++it) {
      KeyScope k2(ctx, it.key());
      int a = layerNumber(it.key());
      if (!it.value().is_object() || !it.value().contains("ignores") ||
          !it.value()["ignores"].is_array())
        ctx.Fail("expected {\"ignores\": [layer, ...]}");
      for (const auto& b : it.value()["ignores"]) {
        // The range is checked in 64 bits before narrowing: 4294967304 cast straight to int would
        // commonly turn into layer 8.
        int64_t wide = b.is_number_integer() ? b.get<int64_t>() : -1;
        int n = wide >= 0 && wide <= 31 ? static_cast<int>(wide) : -1;
        if (b.is_string()) {
          for (int i = 0; i < 32; ++i)
            if (s.layers[static_cast<size_t>(i)] == b.get<std::string>()) n = i;
        }
        if (n < 0 || n > 31) ctx.Fail("unknown layer " + b.dump());
        // Both rows are cleared to keep the matrix symmetric. With a = 28 and n = 8, bit 8 of row
        // 28 and bit 28 of row 8 go, so listing the pair under one layer is enough. The shift is
        // defined because n was held to 0..31.
        s.matrix[static_cast<size_t>(a)] &= ~(1u << n);
        s.matrix[static_cast<size_t>(n)] &= ~(1u << a);
      }
    }
  }
  auto readStrings = [&](const char* key, std::vector<std::string>& out) {
    if (!j.contains(key)) return;
    KeyScope k(ctx, key);
    if (!j[key].is_array()) ctx.Fail("expected a list of names");
    for (const auto& v : j[key]) {
      if (!v.is_string()) ctx.Fail("expected a list of names");
      out.push_back(v.get<std::string>());
    }
  };
  readStrings("tags", s.tags);
  readStrings("scenes", s.scenes);
  if (j.contains("time")) {
    KeyScope k(ctx, "time");
    const auto& t = j["time"];
    if (!t.is_object()) ctx.Fail("expected {\"fixed_step\": 0.02, \"max_delta\": 0.3333}");
    if (t.contains("fixed_step")) {
      // Tested as a double, before the narrowing to float; zero and negative steps are refused.
      if (!t["fixed_step"].is_number() || t["fixed_step"].get<double>() <= 0)
        ctx.Fail("fixed_step must be a number above 0");
      s.fixedStep = t["fixed_step"].get<float>();
    }
    if (t.contains("max_delta")) {
      if (!t["max_delta"].is_number() || t["max_delta"].get<double>() <= 0)
        ctx.Fail("max_delta must be a number above 0");
      s.maxDelta = t["max_delta"].get<float>();
    }
  }
  if (j.contains("screen")) {
    KeyScope k(ctx, "screen");
    const auto& sc = j["screen"];
    if (!sc.is_object()) ctx.Fail("expected {\"width\": 1334, \"height\": 750, \"dpi\": 326}");
    auto num = [&](const char* key, int& out) {
      if (!sc.contains(key)) return;
      // The upper bound keeps the conversion to int from losing bits. A key that is left out keeps
      // the default from ProjectState.
      if (!sc[key].is_number_integer() || sc[key].get<int64_t>() <= 0 ||
          sc[key].get<int64_t>() > std::numeric_limits<int>::max())
        ctx.Fail(std::string(key) + " must be a whole number above 0");
      out = sc[key].get<int>();
    };
    num("width", s.screenW);
    num("height", s.screenH);
    num("dpi", s.dpi);
  }
  // Moved only now because the sections above read from j; section() serves from this copy
  // afterwards.
  s.raw = std::move(j);
  s.loadedMatrix = s.matrix;
  s.loaded = true;
  // Nothing from the previous project survives this assignment, including scenes added by
  // AddBuildScenes and withheld folders.
  S() = std::move(s);
  ++matrixVersion;
}

void Project::Apply() {
  ProjectState& s = S();
  if (!s.loaded) return;
  // Drops what IgnoreLayerCollision changed since the load, so each fresh engine starts from the
  // file's matrix.
  s.matrix = s.loadedMatrix;
  ++matrixVersion;
  Resources::SetRoots({s.root});
  Time::setFixedDeltaTime(s.fixedStep);
  Time::setMaximumDeltaTime(s.maxDelta);
  Screen::setSize(s.screenW, s.screenH);
  Screen::setDpi(static_cast<float>(s.dpi));
}

bool Project::loaded() { return S().loaded; }
void Project::Clear() {
  S() = ProjectState{};
  ++matrixVersion;
}
const std::filesystem::path& Project::contentRoot() { return S().root; }

const std::string& Project::LayerToName(int layer) {
  static const std::string empty;
  if (layer < 0 || layer > 31) return empty;
  // Before a load the layer names are all empty, so the name of layer 0 is supplied here, matching
  // NameToLayer.
  if (!S().loaded && layer == 0) {
    static const std::string def = "Default";
    return def;
  }
  return S().layers[static_cast<size_t>(layer)];
}

int Project::NameToLayer(std::string_view name) {
  // Unnamed layers are stored as empty strings, so an empty name would otherwise match the first
  // unnamed one.
  if (name.empty()) return -1;
  if (!S().loaded && name == "Default") return 0;
  for (int i = 0; i < 32; ++i)
    if (S().layers[static_cast<size_t>(i)] == name) return i;
  return -1;
}

// Each known name sets the bit of its layer: layers 0 and 8 give 0x101. An unknown name is logged
// and adds nothing, so the rest of the mask still holds.
LayerMask Project::GetMask(std::initializer_list<std::string_view> layers) {
  uint32_t bits = 0;
  for (std::string_view l : layers) {
    int n = NameToLayer(l);
    if (n < 0) {
      Debug::LogError("Unknown layer '" + std::string(l) + "' in a layer mask.");
      continue;
    }
    bits |= 1u << n;
  }
  return LayerMask(bits);
}

bool Project::LayersCollide(int a, int b) {
  // Also guards the shift below, which is undefined for a negative count or one of 32 and more.
  if (a < 0 || a > 31 || b < 0 || b > 31) return false;
  if (!S().loaded) return true;
  return (S().matrix[static_cast<size_t>(a)] >> b) & 1u;
}

void Project::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || a > 31 || b < 0 || b > 31) return;
  ProjectState& s = S();
  // With no project loaded, the first call starts from a matrix where all layers collide and marks
  // it loaded, or the queries would go on answering from their defaults and miss the change. That
  // also turns off the "Default" fallbacks of the name lookups, hence the name stored for layer 0.
  if (!s.loaded) {
    ResetMatrix(s);
    s.loaded = true;
    s.layers[0] = "Default";
  }
  // Moves even when the pair already had the wanted setting, so a new version means that a row may
  // differ, not that one does.
  ++matrixVersion;
  if (ignore) {
    s.matrix[static_cast<size_t>(a)] &= ~(1u << b);
    s.matrix[static_cast<size_t>(b)] &= ~(1u << a);
  } else {
    s.matrix[static_cast<size_t>(a)] |= 1u << b;
    s.matrix[static_cast<size_t>(b)] |= 1u << a;
  }
}

uint64_t Project::CollisionMatrixVersion() { return matrixVersion; }

LayerMask Project::CollisionMask(int layer) {
  if (layer < 0 || layer > 31) return LayerMask();
  if (!S().loaded) return LayerMask::Everything();
  return LayerMask(S().matrix[static_cast<size_t>(layer)]);
}

const std::vector<std::string>& Project::tags() { return S().tags; }
bool Project::HasTag(std::string_view tag) {
  // Holds without being listed in the project's tags, and before any load.
  if (tag == "Untagged") return true;
  for (const auto& t : S().tags)
    if (t == tag) return true;
  return false;
}
const std::vector<std::string>& Project::scenes() { return S().scenes; }
int Project::SceneBuildIndex(std::string_view name) {
  const auto& sc = S().scenes;
  for (size_t i = 0; i < sc.size(); ++i)
    if (sc[i] == name) return static_cast<int>(i);
  return -1;
}

// The check runs against the growing list, so a name repeated within names is added once.
// Appending leaves the build indices already given unchanged.
void Project::AddBuildScenes(const std::vector<std::string>& names) {
  for (const auto& n : names)
    if (SceneBuildIndex(n) < 0) S().scenes.push_back(n);
}

void Project::WithholdSceneFolder(std::string_view folder) {
  std::string f(folder);
  if (f.empty()) return;
  // The closing slash makes the prefix test stop at a folder boundary: "dev" becomes "dev/", which
  // matches "dev/menu" but not "devices/menu".
  if (f.back() != '/') f += '/';
  auto& w = S().withheldFolders;
  if (std::find(w.begin(), w.end(), f) == w.end()) w.push_back(std::move(f));
}

bool Project::SceneWithheld(std::string_view name) {
  for (const auto& f : S().withheldFolders)
    if (name.starts_with(f)) return true;
  return false;
}

// Returns a reference into the stored document, or to a shared null value when the section is
// absent or no document is held. Callers must not keep it across Load or Clear.
const nlohmann::json& Project::section(std::string_view name) {
  static const nlohmann::json null;
  const auto& raw = S().raw;
  if (!raw.is_object()) return null;
  auto it = raw.find(std::string(name));
  return it == raw.end() ? null : *it;
}

}  // namespace engine
