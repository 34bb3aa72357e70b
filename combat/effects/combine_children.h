#pragma once
// The combined static mesh of a group of level pieces (walls, props, laid rails): when it starts,
// the meshes of every mesh renderer below its object (its own included) are merged into one new
// child object drawn with the first piece's material, and the pieces' renderers are turned off.
// A plain merge keeps the pieces' second uvs as they are; the lightmapped merge (`affectLightmap`)
// places each piece's lightmap coordinates in its renderer's lightmap area and draws on the first
// piece's lightmap.
//
// A hit on a destructible of the group, or a door of the group that opens, takes the group apart
// first: the combined mesh hides and the pieces show, so single pieces can break or move. The
// first such call does it (later ones find the mark of use cleared and leave the group as it is);
// on the low graphics level (the saved "LevelGraphics" above 1) the group stays merged unless
// `ignoreLevelGraphics`. With `RecombineOnAllDestroyed` (lightmapped merge only), a call once every
// destructible of the group is destroyed or indestructible merges what is left 3 s later, once
// for good. A re-merge builds from the pieces still standing: pieces gone, inactive or destroyed
// keep to themselves.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/vector.h"

namespace engine {
class GameObject;
class Mesh;
class MeshFilter;
}  // namespace engine
class DestructionSimple;

class CombineChildren : public engine::Behaviour {
 public:
  // --- set on the scene object ---
  bool affectLightmap = false;           // the lightmapped merge
  bool RecombineOnAllDestroyed = false;  // merge again once every destructible is done
  bool ignoreLevelGraphics = false;      // take the group apart even on the low graphics level

  // The merged pieces' mesh holders, in the order found.
  std::vector<engine::Ref<engine::MeshFilter>> meshFilters;

  void Start() override;

  // The plain merge, once: nothing when the combined object exists already.
  void CombineChildrenNow();
  // The lightmapped merge.
  void cloneMesh();
  // The pieces show again in place of the combined mesh (see above for when).
  void UncombineChildrens();
  // Rebuilds the combined mesh from the pieces still standing, hides them again and shows it.
  void ReCombineChildrenNow();
  // The mesh's lightmap coordinates placed in the lightmap area of `dgo`'s renderer. A mesh
  // without any logs an error and takes the centre of the area for every vertex.
  std::vector<engine::Vector2> AdjustUV2FromMesh(engine::GameObject* dgo,
                                                 const engine::Mesh& mesh) const;

  // The combined mesh object, once made.
  engine::GameObject* staticMeshObject() const;
  // The combined mesh is what shows.
  bool IsCombined() const;
  // The destructibles whose destruction the re-merge waits for.
  const std::vector<engine::Ref<DestructionSimple>>& destructibles() const {
    return destructionObjs;
  }

  static void describe(engine::TypeBuilder<CombineChildren>& t);

 private:
  // Mesh holders of the renderers below, each renderer turned off.
  void CollectPieces();
  // The lightmapped build of the pieces' meshes; `standingOnly` leaves out pieces gone,
  // inactive or destroyed. The pieces built in are listed in `built`.
  std::shared_ptr<engine::Mesh> BuildLightmapped(bool standingOnly,
                                                 std::vector<engine::MeshFilter*>& built) const;
  // Makes the combined object under this one, keeping its world pose.
  engine::GameObject* MakeCombinedObject(const std::string& name,
                                         std::shared_ptr<engine::Mesh> mesh);

  engine::Ref<engine::GameObject> staticMesh;
  bool CombineChildrens = true;  // the combined mesh is in use; cleared by the first un-merge
  bool yaRecombinados = false;   // the re-merge is scheduled or done
  std::vector<engine::Ref<DestructionSimple>> destructionObjs;
  engine::Vector2 _HALF_UV{0.5f, 0.5f};
};
