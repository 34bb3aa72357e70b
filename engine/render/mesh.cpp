/*
 * Edits triangle meshes held as per-vertex arrays plus one index list per sub-mesh, merges several
 * meshes into one, and builds meshes from JSON or Wavefront OBJ text. The setters replace a whole
 * array and then call Touch(); SetVertices and CombineMeshes recompute the bounds as well.
 * Triangle lists are checked against the vertices held at that moment, so vertices have to go in
 * first. The two parsers fill the arrays of a new mesh directly after checks of their own, and
 * report bad input as a LoadError naming the file and the place. A loader registered during static
 * initialisation picks the parser by file extension, and MeshFilter hands out its own copy of a
 * shared mesh on first request.
 */
#include "engine/render/mesh.h"

#include <array>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/math/mathf.h"
#include "engine/registry/load_context.h"
#include "engine/registry/type_builder.h"
#include "engine/resources/resources.h"
#include "engine/scene/json_read.h"

namespace engine {

namespace {
// GetTriangles returns a reference, so its answer for a missing sub-mesh must be an object that
// outlives the call.
const std::vector<int> kNoTriangles;

// Starts from the first vertex and not from zero, so the origin is not drawn into the box: a
// single vertex at (5, 5, 5) gives min and max both (5, 5, 5). No vertices give a default Bounds.
Bounds BoundsOf(const std::vector<Vector3>& v) {
  if (v.empty()) return Bounds();
  Vector3 mn = v[0], mx = v[0];
  for (const Vector3& p : v) {
    mn = Vector3::Min(mn, p);
    mx = Vector3::Max(mx, p);
  }
  Bounds b;
  b.SetMinMax(mn, mx);
  return b;
}

// Throws std::invalid_argument unless the list holds whole triangles and each index names an
// existing vertex. With 4 vertices the valid indices are 0 to 3. Callers run it before storing
// anything, so a refused list leaves the mesh as it was.
void CheckTriangles(const std::vector<int>& t, size_t vertexCount) {
  if (t.size() % 3 != 0)
    throw std::invalid_argument(
        fmt::format("triangle list of {} indices is not a multiple of 3", t.size()));
  for (size_t i = 0; i < t.size(); ++i)
    if (t[i] < 0 || static_cast<size_t>(t[i]) >= vertexCount)
      throw std::invalid_argument(
          fmt::format("index {} at {} is outside the {} vertices", t[i], i, vertexCount));
}
}  // namespace

void Mesh::SetVertices(std::vector<Vector3> v) {
  vertices_ = std::move(v);
  RecalculateBounds();
  Touch();
}
void Mesh::SetNormals(std::vector<Vector3> n) {
  normals_ = std::move(n);
  Touch();
}
void Mesh::SetUVs(std::vector<Vector2> uv) {
  uv_ = std::move(uv);
  Touch();
}
void Mesh::SetUV2s(std::vector<Vector2> uv2) {
  uv2_ = std::move(uv2);
  Touch();
}
void Mesh::SetColors(std::vector<Color> c) {
  colors_ = std::move(c);
  Touch();
}

// A negative count is taken as 0. Shrinking drops the last sub-meshes with their indices, and
// growing adds empty ones.
void Mesh::setSubMeshCount(int count) {
  subMeshes_.resize(static_cast<size_t>(std::max(0, count)));
  Touch();
}

// An index out of range gives an empty list and no exception; CombineMeshes relies on this for
// parts that name a missing sub-mesh. The reference points into the mesh, so copy the list before
// changing the sub-meshes.
const std::vector<int>& Mesh::GetTriangles(int subMesh) const {
  if (subMesh < 0 || subMesh >= subMeshCount()) return kNoTriangles;
  return subMeshes_[static_cast<size_t>(subMesh)];
}

void Mesh::SetTriangles(std::vector<int> triangles, int subMesh) {
  if (subMesh < 0) throw std::invalid_argument(fmt::format("sub-mesh {} is negative", subMesh));
  CheckTriangles(triangles, vertices_.size());
  // Sub-meshes skipped over are created empty: setting number 3 on a mesh that has only number 0
  // also makes 1 and 2.
  if (subMesh >= subMeshCount()) subMeshes_.resize(static_cast<size_t>(subMesh) + 1);
  subMeshes_[static_cast<size_t>(subMesh)] = std::move(triangles);
  Touch();
}

// Joins the lists in sub-mesh order into a new vector. The borders between sub-meshes are lost, so
// passing the result back to setTriangles leaves a single sub-mesh.
std::vector<int> Mesh::triangles() const {
  std::vector<int> out;
  for (const auto& s : subMeshes_) out.insert(out.end(), s.begin(), s.end());
  return out;
}

void Mesh::setTriangles(std::vector<int> triangles) {
  CheckTriangles(triangles, vertices_.size());
  // Replaces all sub-meshes by one, even when the given list is empty.
  subMeshes_.assign(1, std::move(triangles));
  Touch();
}

int Mesh::triangleCount() const {
  size_t n = 0;
  for (const auto& s : subMeshes_) n += s.size();
  return static_cast<int>(n / 3);
}

void Mesh::RecalculateBounds() { bounds_ = BoundsOf(vertices_); }

// Sums the face normals at each vertex and then normalises. Vertices shared by several triangles
// come out smooth, while duplicated vertices at one position keep separate normals and so a hard
// edge.
void Mesh::RecalculateNormals() {
  std::vector<Vector3> n(vertices_.size());
  for (const auto& s : subMeshes_) {
    for (size_t i = 0; i + 2 < s.size(); i += 3) {
      const Vector3& a = vertices_[static_cast<size_t>(s[i])];
      const Vector3& b = vertices_[static_cast<size_t>(s[i + 1])];
      const Vector3& c = vertices_[static_cast<size_t>(s[i + 2])];
      // Clockwise seen from the front in a left-handed frame: the usual cross product of the
      // two edges points out of the front face.
      Vector3 face = Vector3::Cross(b - a, c - a);
      // The cross product is added without normalising. Its length is twice the triangle's area,
      // so larger faces pull the vertex normal further towards their own.
      for (int k = 0; k < 3; ++k) n[static_cast<size_t>(s[i + static_cast<size_t>(k)])] += face;
    }
  }
  for (Vector3& v : n) v = v.normalized();
  normals_ = std::move(n);
  Touch();
}

void Mesh::Clear() {
  vertices_.clear();
  normals_.clear();
  uv_.clear();
  uv2_.clear();
  colors_.clear();
  subMeshes_.clear();
  bounds_ = Bounds();
  Touch();
}

// Works in two passes: the first finds which optional arrays are needed and how much to reserve,
// the second appends each part. Parts without a mesh are skipped in both and leave no sub-mesh
// behind. A part that picks one sub-mesh still brings in all vertices of its mesh, used or not.
void Mesh::CombineMeshes(const std::vector<CombineInstance>& parts, bool mergeSubMeshes,
                         bool useMatrices, bool hasLightmapData) {
  // One part having an optional array is enough for the result to have it. The other parts are
  // then filled with defaults, since the array must stay in step with the vertices.
  bool anyNormals = false, anyUv = false, anyUv2 = false, anyColors = false;
  size_t vertexTotal = 0, indexTotal = 0;
  for (const CombineInstance& p : parts) {
    if (!p.mesh) continue;
    anyNormals = anyNormals || !p.mesh->normals_.empty();
    anyUv = anyUv || !p.mesh->uv_.empty();
    anyUv2 = anyUv2 || !p.mesh->uv2_.empty();
    anyColors = anyColors || !p.mesh->colors_.empty();
    vertexTotal += p.mesh->vertices_.size();
    if (p.subMeshIndex == CombineInstance::kAllSubMeshes)
      for (const auto& s : p.mesh->subMeshes_) indexTotal += s.size();
    else
      indexTotal += p.mesh->GetTriangles(p.subMeshIndex).size();
  }
  std::vector<Vector3> v, n;
  std::vector<Vector2> uv, uv2;
  std::vector<Color> col;
  std::vector<std::vector<int>> subs;
  v.reserve(vertexTotal);
  if (anyNormals) n.reserve(vertexTotal);
  if (anyUv) uv.reserve(vertexTotal);
  if (anyUv2) uv2.reserve(vertexTotal);
  if (anyColors) col.reserve(vertexTotal);
  if (mergeSubMeshes) {
    subs.resize(1);
    subs[0].reserve(indexTotal);
  }
  // Copies triangles, shifting their indices by the part's first vertex. Mirrored parts get their
  // last two corners swapped: 0 1 2 with base 4 becomes 4 5 6 normally and 4 6 5 when mirrored.
  auto append = [&](const std::vector<int>& tris, int base, bool mirror, std::vector<int>& out) {
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
      out.push_back(base + tris[i]);
      out.push_back(base + tris[mirror ? i + 2 : i + 1]);
      out.push_back(base + tris[mirror ? i + 1 : i + 2]);
    }
  };
  for (const CombineInstance& p : parts) {
    if (!p.mesh) continue;
    const Mesh& m = *p.mesh;
    // Must be read before this part's vertices are appended, as it is the number the first of them
    // will get.
    const int base = static_cast<int>(v.size());
    // The inverse transpose keeps normals perpendicular to their surface under uneven scale.
    // Scaling x by 2 turns the direction (1, 1, 0) into (0.5, 1, 0), where the plain matrix would
    // give (2, 1, 0). The result is normalised when applied.
    const Matrix4x4 normalMatrix = p.transform.inverse().transpose();
    // A negative determinant, such as from a scale of -1 on one axis, turns triangles inside out.
    // Reversing the winding puts the front faces outside again.
    const bool mirror = useMatrices && p.transform.determinant() < 0;
    for (size_t i = 0; i < m.vertices_.size(); ++i)
      v.push_back(useMatrices ? p.transform.MultiplyPoint3x4(m.vertices_[i]) : m.vertices_[i]);
    if (anyNormals)
      for (size_t i = 0; i < m.vertices_.size(); ++i) {
        Vector3 nn = m.normals_.empty() ? Vector3::up() : m.normals_[i];
        n.push_back(useMatrices ? normalMatrix.MultiplyVector(nn).normalized() : nn);
      }
    if (anyUv) {
      if (m.uv_.empty())
        uv.resize(uv.size() + m.vertices_.size());
      else
        uv.insert(uv.end(), m.uv_.begin(), m.uv_.end());
    }
    if (anyUv2) {
      // x and y scale the second UV set, z and w shift it, which places the part inside a shared
      // lightmap. With (0.5, 0.5, 0.25, 0) the coordinate (1, 1) becomes (0.75, 0.5). Without
      // hasLightmapData the coordinates are copied unchanged.
      const Vector4& so = p.lightmapScaleOffset;
      if (m.uv2_.empty())
        uv2.resize(uv2.size() + m.vertices_.size());
      else if (!hasLightmapData)
        uv2.insert(uv2.end(), m.uv2_.begin(), m.uv2_.end());
      else
        for (const Vector2& c : m.uv2_) uv2.push_back({so.x * c.x + so.z, so.y * c.y + so.w});
    }
    if (anyColors) {
      if (m.colors_.empty())
        col.resize(col.size() + m.vertices_.size(), Color::white());
      else
        col.insert(col.end(), m.colors_.begin(), m.colors_.end());
    }
    // Unless merging, each source sub-mesh becomes a sub-mesh of the result, in the order of the
    // parts. A part naming a sub-mesh that does not exist adds an empty one, so later sub-meshes
    // keep their numbers.
    if (p.subMeshIndex == CombineInstance::kAllSubMeshes) {
      if (!mergeSubMeshes) subs.reserve(subs.size() + m.subMeshes_.size());
      for (const auto& s : m.subMeshes_)
        append(s, base, mirror, mergeSubMeshes ? subs[0] : subs.emplace_back());
    } else {
      append(m.GetTriangles(p.subMeshIndex), base, mirror,
             mergeSubMeshes ? subs[0] : subs.emplace_back());
    }
  }
  // The members are replaced only now, after all parts were read, so this mesh may itself be one
  // of the parts.
  vertices_ = std::move(v);
  normals_ = std::move(n);
  uv_ = std::move(uv);
  uv2_ = std::move(uv2);
  colors_ = std::move(col);
  subMeshes_ = std::move(subs);
  RecalculateBounds();
  Touch();
}

// ------------------------------------------------------------------ mesh/1 JSON

namespace {
using nlohmann::json;

// Builds the message as "file: place: problem". Being noreturn, it lets callers go on after a
// failed check without an else branch.
[[noreturn]] void Fail(const std::string& file, const std::string& where, const std::string& what) {
  throw LoadError(fmt::format("{}: {}: {}", file, where, what));
}

float Num(const std::string& file, const std::string& where, const json& j) {
  if (!j.is_number()) Fail(file, where, "expected a number");
  const double d = j.get<double>();
  // Tested before the cast: 1e39 is a valid double but lies beyond the range of a float.
  if (!Mathf::FiniteAsFloat(d)) Fail(file, where, "expected a finite number");
  return static_cast<float>(d);
}

// A list of n-component items, given either as [[x, y, z], ...] or flat [x, y, z, ...].
std::vector<std::array<float, 4>> Tuples(const std::string& file, const std::string& key,
                                         const json& j, size_t n) {
  if (!j.is_array()) Fail(file, key, "expected an array");
  std::vector<std::array<float, 4>> out;
  // The first element decides the form for the whole list, and mixing the two fails. With n = 3,
  // [0,0,0,1,0,0] and [[0,0,0],[1,0,0]] both give two items. An empty array takes the flat branch
  // and gives none.
  if (!j.empty() && j[0].is_array()) {
    for (size_t i = 0; i < j.size(); ++i) {
      const std::string where = fmt::format("{}[{}]", key, i);
      if (!j[i].is_array() || j[i].size() != n) Fail(file, where, fmt::format("expected {} numbers", n));
      // Components from n up stay 0, so one return type serves items of two, three and four
      // numbers.
      std::array<float, 4> t{};
      for (size_t k = 0; k < n; ++k) t[k] = Num(file, fmt::format("{}[{}]", where, k), j[i][k]);
      out.push_back(t);
    }
  } else {
    if (j.size() % n != 0)
      Fail(file, key, fmt::format("{} numbers is not a multiple of {}", j.size(), n));
    for (size_t i = 0; i < j.size(); i += n) {
      std::array<float, 4> t{};
      for (size_t k = 0; k < n; ++k) t[k] = Num(file, fmt::format("{}[{}]", key, i + k), j[i + k]);
      out.push_back(t);
    }
  }
  return out;
}

std::vector<int> Indices(const std::string& file, const std::string& key, const json& j,
                         size_t vertexCount) {
  if (!j.is_array()) Fail(file, key, "expected an array of vertex indices");
  if (j.size() % 3 != 0)
    Fail(file, key, fmt::format("{} indices is not a multiple of 3", j.size()));
  std::vector<int> out;
  out.reserve(j.size());
  for (size_t i = 0; i < j.size(); ++i) {
    const std::string where = fmt::format("{}[{}]", key, i);
    if (!j[i].is_number_integer()) Fail(file, where, "expected an integer");
    const long long v = j[i].get<long long>();
    // Compared at full width before narrowing; otherwise 4294967296 could turn into index 0 and
    // pass.
    if (v < 0 || static_cast<size_t>(v) >= vertexCount)
      Fail(file, where, fmt::format("index {} is outside the {} vertices", v, vertexCount));
    out.push_back(static_cast<int>(v));
  }
  return out;
}
}  // namespace

// Throws LoadError at the first problem found and never returns a partly filled mesh. Only
// "format" and "vertices" are required; without "triangles" or "submeshes" the mesh has no
// sub-meshes.
std::shared_ptr<Mesh> Mesh::FromJson(const std::string& file, std::string_view text) {
  json j;
  try {
    j = ReadJson(text);
  } catch (const json::parse_error& e) {
    Fail(file, fmt::format("byte {}", e.byte), "not valid JSON");
  } catch (const json::exception& e) {  // a number out of range
    Fail(file, "document", std::string("not valid JSON: ") + e.what());
  }
  if (!j.is_object()) Fail(file, "top level", "expected an object");
  // The presence test has to come first, because operator[] on a non-const object would insert a
  // missing key.
  if (!j.contains("format") || j["format"] != "mesh/1") Fail(file, "format", "expected \"mesh/1\"");
  static const char* known[] = {"format",  "name", "vertices", "triangles", "submeshes",
                                "normals", "uv",   "uv2",      "colors"};
  // Unknown keys are refused so that a misspelt one, such as "normal", is reported and not
  // silently ignored.
  for (auto it = j.begin(); it != j.end(); ++it) {
    bool ok = false;
    for (const char* k : known) ok = ok || it.key() == k;
    if (!ok) Fail(file, it.key(), "unknown key");
  }
  auto mesh = std::make_shared<Mesh>();
  if (j.contains("name")) {
    if (!j["name"].is_string()) Fail(file, "name", "expected a string");
    mesh->name = j["name"].get<std::string>();
  }
  if (!j.contains("vertices")) Fail(file, "vertices", "missing");
  for (const auto& t : Tuples(file, "vertices", j["vertices"], 3))
    mesh->vertices_.push_back({t[0], t[1], t[2]});
  // Fixed before the other arrays are read: each of them must match this count, and the triangle
  // indices are checked against it.
  const size_t nv = mesh->vertices_.size();
  // A key that is present must cover all vertices. An empty "uv" list beside 3 vertices is an
  // error, whereas leaving the key out is fine.
  auto sameCount = [&](const char* key, size_t count) {
    if (count != nv)
      Fail(file, key, fmt::format("{} entries for {} vertices", count, nv));
  };
  if (j.contains("normals")) {
    for (const auto& t : Tuples(file, "normals", j["normals"], 3))
      mesh->normals_.push_back({t[0], t[1], t[2]});
    sameCount("normals", mesh->normals_.size());
  }
  if (j.contains("uv")) {
    for (const auto& t : Tuples(file, "uv", j["uv"], 2)) mesh->uv_.push_back({t[0], t[1]});
    sameCount("uv", mesh->uv_.size());
  }
  if (j.contains("uv2")) {
    for (const auto& t : Tuples(file, "uv2", j["uv2"], 2)) mesh->uv2_.push_back({t[0], t[1]});
    sameCount("uv2", mesh->uv2_.size());
  }
  if (j.contains("colors")) {
    for (const auto& t : Tuples(file, "colors", j["colors"], 4))
      mesh->colors_.push_back({t[0], t[1], t[2], t[3]});
    sameCount("colors", mesh->colors_.size());
  }
  if (j.contains("triangles") && j.contains("submeshes"))
    Fail(file, "submeshes", "give either \"triangles\" or \"submeshes\", not both");
  if (j.contains("triangles")) {
    mesh->subMeshes_.push_back(Indices(file, "triangles", j["triangles"], nv));
  } else if (j.contains("submeshes")) {
    const json& s = j["submeshes"];
    if (!s.is_array()) Fail(file, "submeshes", "expected an array of index lists");
    for (size_t i = 0; i < s.size(); ++i)
      mesh->subMeshes_.push_back(Indices(file, fmt::format("submeshes[{}]", i), s[i], nv));
  }
  mesh->RecalculateBounds();
  return mesh;
}

// ------------------------------------------------------------------ Wavefront OBJ

namespace {
// Splits at blanks and tabs, and at carriage returns so that files with Windows line ends read the
// same. The words are views into the given line, so they live only as long as its text.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
    if (i > start) out.push_back(line.substr(start, i - start));
  }
  return out;
}

bool ParseFloat(std::string_view s, float& out) {
  // std::from_chars for float is available in our toolchain; stod keeps it simple and exact.
  try {
    size_t used = 0;
    double d = std::stod(std::string(s), &used);
    // The whole word must be used up, so "1.5x" is refused although stod reads 1.5 from it. stod
    // throws on a word that is no number or is out of range, which the catch turns into false.
    if (used != s.size() || !Mathf::FiniteAsFloat(d)) return false;
    out = static_cast<float>(d);
    return true;
  } catch (...) {
    return false;
  }
}

// True only when the whole word is a number that fits an int: "3x", an empty word and an overflow
// all give false.
bool ParseInt(std::string_view s, int& out) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}
}  // namespace

// Reads all lines into positions, UVs, normals and grouped faces first, then builds the vertices
// and index lists. OBJ numbers these three kinds separately, while the mesh needs one index per
// vertex, hence the second step.
std::shared_ptr<Mesh> Mesh::FromObj(const std::string& file, std::string_view text) {
  // OBJ files are right-handed with counter-clockwise front faces; ours are left-handed with
  // clockwise ones. Mirroring x and reversing each face's winding converts one to the other.
  std::vector<Vector3> pos, nrm;
  std::vector<Vector2> tex;
  struct Corner {
    int v, t, n;
  };
  // Faces given before any "usemtl" go into this first group.
  std::vector<std::vector<std::vector<Corner>>> groups(1);  // faces per material group
  bool anyFaceInGroup = false;
  int lineNo = 0;
  size_t at = 0;
  while (at <= text.size()) {
    size_t end = text.find('\n', at);
    // A last line without a newline ends at the end of the text, which puts `at` past it and stops
    // the loop. A text ending in a newline gives one more, empty line, which is skipped.
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    at = end + 1;
    ++lineNo;
    if (size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    auto w = Words(line);
    if (w.empty()) continue;
    const std::string where = fmt::format("line {}", lineNo);
    // Reads the n words after the keyword. Extra ones are ignored, so a "v" line with a fourth
    // number is accepted.
    auto floats = [&](size_t n, float* out) {
      if (w.size() < n + 1) Fail(file, where, fmt::format("expected {} numbers after \"{}\"", n, w[0]));
      for (size_t k = 0; k < n; ++k)
        if (!ParseFloat(w[k + 1], out[k]))
          Fail(file, where, fmt::format("\"{}\" is not a number", w[k + 1]));
    };
    if (w[0] == "v") {
      float f[3];
      floats(3, f);
      pos.push_back({-f[0], f[1], f[2]});
    } else if (w[0] == "vn") {
      float f[3];
      floats(3, f);
      nrm.push_back(Vector3(-f[0], f[1], f[2]).normalized());
    } else if (w[0] == "vt") {
      float f[2];
      floats(2, f);
      tex.push_back({f[0], f[1]});
    } else if (w[0] == "f") {
      if (w.size() < 4) Fail(file, where, "a face needs at least 3 corners");
      std::vector<Corner> face;
      for (size_t k = 1; k < w.size(); ++k) {
        // Indices count from 1; a negative one counts back from the last item given so far.
        // Each becomes 1..count here, 0 standing for a slot left empty ("1//3").
        Corner c{0, 0, 0};
        int* slots[3] = {&c.v, &c.t, &c.n};
        // The counts are those reached at this line, so a face can refer only to items given above
        // it.
        const size_t counts[3] = {pos.size(), tex.size(), nrm.size()};
        static const char* const kWhat[3] = {"vertex", "uv", "normal"};
        std::string_view rest = w[k];
        // Each round takes the text up to the next slash. For "5//7" the parts are 5, nothing and
        // 7, giving v = 5, t = 0 and n = 7.
        for (int s = 0; s < 3 && !rest.empty(); ++s) {
          size_t slash = rest.find('/');
          std::string_view part = rest.substr(0, slash);
          rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
          if (part.empty()) continue;
          int given = 0;
          if (!ParseInt(part, given)) Fail(file, where, fmt::format("bad corner \"{}\"", w[k]));
          const long long count = static_cast<long long>(counts[s]);
          // With 4 positions so far, -1 becomes 4 - 1 + 1 = 4, the last one, and -4 becomes 1. A
          // written 0 stays 0 and is refused below. The sum is taken in long long so that a very
          // negative index cannot overflow.
          const long long idx = given < 0 ? count + given + 1 : given;
          if (idx < 1 || idx > count)
            Fail(file, where,
                 fmt::format("{} index in \"{}\" is outside the {} given", kWhat[s], w[k], count));
          *slots[s] = static_cast<int>(idx);
        }
        if (c.v == 0) Fail(file, where, fmt::format("corner \"{}\" has no vertex", w[k]));
        face.push_back(c);
      }
      groups.back().push_back(std::move(face));
      anyFaceInGroup = true;
    } else if (w[0] == "usemtl") {
      // A new group starts only when the current one has faces, so repeated "usemtl" lines make no
      // empty sub-meshes. Names are not compared: returning to an earlier material starts another
      // group.
      if (anyFaceInGroup) {
        groups.emplace_back();
        anyFaceInGroup = false;
      }
    }
    // o, g, s, mtllib and other statements do not change the geometry.
  }

  // One output vertex per distinct (v, t, n) corner, in first-use order.
  auto mesh = std::make_shared<Mesh>();
  bool hasUv = !tex.empty(), hasNormals = !nrm.empty();
  // Multiplying between the steps makes the order of the three numbers count, so (1, 2, 3) and (3,
  // 2, 1) generally hash differently.
  struct KeyHash {
    size_t operator()(const std::array<int, 3>& k) const {
      size_t h = std::hash<int>()(k[0]);
      h = h * 1000003u ^ std::hash<int>()(k[1]);
      return h * 1000003u ^ std::hash<int>()(k[2]);
    }
  };
  std::unordered_map<std::array<int, 3>, int, KeyHash> keys;
  std::vector<std::vector<int>> subs;
  auto vertexOf = [&](const Corner& c) {
    // The map's size before the insertion is the index the new vertex will get, because keys and
    // vertices grow together. Positions shared by faces with different normals or UVs become
    // separate vertices.
    auto [it, added] = keys.try_emplace({c.v, c.t, c.n}, static_cast<int>(keys.size()));
    if (added) {
      mesh->vertices_.push_back(pos[static_cast<size_t>(c.v - 1)]);
      // Once the file has any UVs, each vertex gets an entry, a default one if its corner names
      // none, so that the array matches the vertices. Normals are handled alike, with up as the
      // default.
      if (hasUv) mesh->uv_.push_back(c.t ? tex[static_cast<size_t>(c.t - 1)] : Vector2());
      if (hasNormals)
        mesh->normals_.push_back(c.n ? nrm[static_cast<size_t>(c.n - 1)] : Vector3::up());
    }
    return it->second;
  };
  for (const auto& g : groups) {
    // A group left empty by a closing "usemtl" is dropped. A file without faces still gets one
    // empty sub-mesh.
    if (g.empty() && !subs.empty()) continue;
    std::vector<int>& out = subs.emplace_back();
    for (const auto& face : g) {
      // Fan from the first corner, winding reversed.
      for (size_t k = 1; k + 1 < face.size(); ++k) {
        // A quad A B C D gives A C B and A D C. Vertices are numbered by first use, so in a fresh
        // mesh A, C, B, D become 0 to 3 and the indices read 0 1 2 0 3 1.
        out.push_back(vertexOf(face[0]));
        out.push_back(vertexOf(face[k + 1]));
        out.push_back(vertexOf(face[k]));
      }
    }
  }
  mesh->subMeshes_ = std::move(subs);
  mesh->RecalculateBounds();
  return mesh;
}

// ------------------------------------------------------------------ MeshFilter

Mesh* MeshFilter::mesh() {
  // The first call copies the shared mesh, or makes an empty one if there is none, and points
  // sharedMesh at the copy. Edits through the returned pointer therefore leave the original alone.
  // Later calls return the same instance, which the filter owns.
  if (!instance_) {
    instance_ = sharedMesh ? std::make_shared<Mesh>(*sharedMesh) : std::make_shared<Mesh>();
    sharedMesh = AssetRef<Mesh>(instance_);
  }
  return instance_.get();
}

void MeshFilter::setMesh(std::shared_ptr<Mesh> m) {
  // The given mesh becomes the instance itself, so the next mesh() returns it without copying.
  // After a null one, mesh() makes a new instance.
  instance_ = std::move(m);
  sharedMesh = AssetRef<Mesh>(instance_);
}

void MeshFilter::describe(TypeBuilder<MeshFilter>& t) { t.field("sharedMesh", &MeshFilter::sharedMesh); }
ENGINE_TYPE(MeshFilter);

namespace {
// The variable is there to make the lambda run during static initialisation, which registers the
// loader without an explicit call.
const bool kMeshLoader = [] {
  Resources::RegisterLoader(std::type_index(typeid(Mesh)), {".mesh.json", ".obj"},
                            [](const Resources::LoadRequest& r) -> std::shared_ptr<void> {
                              // extension() gives only the last part, ".json" for
                              // "rock.mesh.json", so the test is for ".obj" and the rest goes to
                              // the JSON parser.
                              const std::string ext = r.file.extension().string();
                              auto m = ext == ".obj" ? Mesh::FromObj(r.file.string(), r.bytes)
                                                     : Mesh::FromJson(r.file.string(), r.bytes);
                              m->setPath(r.path);
                              // A name from the JSON text wins; FromObj sets none, so such meshes
                              // take the asset's. The call is qualified because the mesh's own
                              // `name` field hides the base class method.
                              if (m->name.empty()) m->name = m->Asset::name();
                              return m;
                            });
  return true;
}();
}  // namespace

}  // namespace engine
