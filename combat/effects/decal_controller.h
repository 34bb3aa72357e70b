#pragma once
// A flat shadow laid on the ground under a character and stretched away from a sun object. It
// follows a foot (refPie) or the waist (refCintura), stands on the ground straight below it,
// points along the horizontal direction to the sun, lengthens with the horizontal distance to
// the sun object and fades as the foot rises off the ground. In the per-vertex mode
// (updateVertices) every vertex of its mesh is also projected onto the ground along the sun
// direction.
//
// The ground is read by a ray from above the reference. While the reference stands still (moved
// less than a centimetre since the last ray, as a foot in cover does) what the ray found then,
// ground or none, is kept, and read again a few times a second: a shadow standing on something that
// moves under it catches up within a quarter of a second.
//
// The soldier's activation makes its shadows from the "CentinelasPrefabs/ShadowFoot" and
// "CentinelasPrefabs/ShadowFootCircle" templates and sets the references before they start.
// Each shadow keeps its own copy of its mesh's vertices and colours.

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "engine/math/layer_mask.h"
#include "engine/math/vector.h"

namespace engine {
class MeshFilter;
class Transform;
}  // namespace engine

class DecalController : public engine::Behaviour {
 public:
  engine::Ref<engine::MeshFilter> mymesh;  // taken at start unless set
  engine::Ref<engine::Transform> tr;
  engine::LayerMask raycastLayers;            // what counts as ground
  engine::Ref<engine::Transform> refSun;      // at start, the object "refSun" when not set
  engine::Ref<engine::Transform> refPie;      // foot mode
  engine::Ref<engine::Transform> refCintura;  // waist mode, when no foot is set
  engine::Vector3 offsetrefPie;               // added to the foot in the direct mode
  float offset = 0.05f;                       // height above the ground
  float multiplierFoot = 1.5f;                // fade per metre between foot and shadow
  float multiplierYFoot = -3;   // shift along the sun direction per metre of foot height
  bool updateVertices = false;  // per-vertex mode
  std::vector<engine::Vector3> bufVertices;  // the mesh's vertices as its template made them
  std::vector<engine::Color> bufColors;      // the per-vertex foot mode's colours

  void Start() override;
  void LateUpdate() override;
  // The per-vertex projection; nothing unless updateVertices.
  void UpdateMesh();

  static void describe(engine::TypeBuilder<DecalController>& t);

 private:
  // Black with `alpha` on every vertex; the mesh is given new colours only when it changes.
  void SetMeshAlpha(float alpha);
  // Whether the ground under `from` must be read again (see above); false keeps ground_.
  bool GroundStale(const engine::Vector3& from) const;
  std::vector<engine::Vector3> projected_;  // UpdateMesh's vertices, kept between frames
  float lastAlpha_ = -1;
  // The last ground ray (once one was cast): where it started, when (frame clock), and the
  // point it hit, if it hit.
  bool readGround_ = false;
  bool haveGround_ = false;
  engine::Vector3 rayFrom_;
  float rayAt_ = 0;
  engine::Vector3 ground_;
};
