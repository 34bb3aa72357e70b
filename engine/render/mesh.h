#pragma once
// Mesh: vertices with optional normals, uvs, second uvs (lightmap coordinates) and colours, and
// triangles split into sub-meshes.
// Loaded from "*.mesh.json" ({"format": "mesh/1", ...}) or Wavefront ".obj" files; also the
// shape of mesh colliders. MeshFilter holds the mesh an object shows.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/bounds.h"
#include "engine/math/color.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/vector.h"
#include "engine/registry/asset_ref.h"
#include "engine/resources/asset.h"

namespace engine {

class Mesh;

// One part of a CombineMeshes call: a sub-mesh of a mesh (or all of them, kAllSubMeshes) placed
// by a matrix, with the area of a lightmap its second uvs map into (scale x, y, offset x, y).
struct CombineInstance {
  static constexpr int kAllSubMeshes = -1;
  const Mesh* mesh = nullptr;
  int subMeshIndex = 0;
  Matrix4x4 transform = Matrix4x4::identity();
  Vector4 lightmapScaleOffset{1, 1, 0, 0};
};

class Mesh : public Asset {
 public:
  Mesh() = default;

  std::string name;

  const std::vector<Vector3>& vertices() const { return vertices_; }
  void SetVertices(std::vector<Vector3> v);
  int vertexCount() const { return static_cast<int>(vertices_.size()); }
  // Empty, or one per vertex.
  const std::vector<Vector3>& normals() const { return normals_; }
  void SetNormals(std::vector<Vector3> n);
  const std::vector<Vector2>& uv() const { return uv_; }
  void SetUVs(std::vector<Vector2> uv);
  // The second uv set, the lightmap coordinates ("uv2" in data): empty, or one per vertex.
  const std::vector<Vector2>& uv2() const { return uv2_; }
  void SetUV2s(std::vector<Vector2> uv2);
  const std::vector<Color>& colors() const { return colors_; }
  void SetColors(std::vector<Color> c);

  int subMeshCount() const { return static_cast<int>(subMeshes_.size()); }
  // Grows with empty sub-meshes or drops the last ones.
  void setSubMeshCount(int count);
  // Indices of one sub-mesh, three per triangle. Out-of-range sub-meshes give an empty list.
  const std::vector<int>& GetTriangles(int subMesh) const;
  // Throws std::invalid_argument for a count not a multiple of 3 or an index outside the
  // vertices; grows the sub-mesh count when needed.
  void SetTriangles(std::vector<int> triangles, int subMesh);
  // Every sub-mesh's triangles, one after the other.
  std::vector<int> triangles() const;
  // Replaces all sub-meshes with one.
  void setTriangles(std::vector<int> triangles);
  int triangleCount() const;

  // Local box of the vertices, as of the last RecalculateBounds (done by the setters).
  const Bounds& bounds() const { return bounds_; }
  void setBounds(const Bounds& b) { bounds_ = b; }
  void RecalculateBounds();
  // Area-weighted face normals averaged at each vertex (clockwise front faces, left-handed).
  void RecalculateNormals();
  void Clear();

  // Replaces this mesh with the parts: vertices moved by each part's matrix (normals by its
  // inverse transpose, winding flipped under a mirroring matrix), triangles re-indexed; one
  // sub-mesh when merging, else one per part. Channels that only some parts have are filled
  // with zeros (uv, uv2), up normals or white. With `hasLightmapData` each part's second uvs
  // are placed in its lightmap area: (u, v) becomes (scale.x u + offset.x, scale.y v + offset.y).
  // Parts without a mesh are skipped.
  void CombineMeshes(const std::vector<CombineInstance>& parts, bool mergeSubMeshes = true,
                     bool useMatrices = true, bool hasLightmapData = false);

  // Bumped by every change; shapes built from the mesh rebuild when it moves.
  uint64_t version() const { return version_; }

  // Parsers behind the resource loaders; throw LoadError naming the file and the place.
  static std::shared_ptr<Mesh> FromJson(const std::string& file, std::string_view text);
  static std::shared_ptr<Mesh> FromObj(const std::string& file, std::string_view text);

 private:
  void Touch() { ++version_; }
  std::vector<Vector3> vertices_;
  std::vector<Vector3> normals_;
  std::vector<Vector2> uv_;
  std::vector<Vector2> uv2_;
  std::vector<Color> colors_;
  std::vector<std::vector<int>> subMeshes_;
  Bounds bounds_;
  uint64_t version_ = 0;
};

// The mesh an object shows. `mesh()` gives a copy owned by this filter, made on first use,
// so changes to it leave the shared asset alone.
class MeshFilter final : public Component {
 public:
  AssetRef<Mesh> sharedMesh;

  Mesh* mesh();
  void setMesh(std::shared_ptr<Mesh> m);

  static void describe(TypeBuilder<MeshFilter>& t);

 private:
  std::shared_ptr<Mesh> instance_;
};

}  // namespace engine
