#pragma once
// Cuts a humanoid body (a soldier or corpse model with the rig's standard bone names) apart where
// it was hit: the severable rig bone nearest to the hit (within 10) decides which joints are cut
// (a leg: both legs; an arm: the arm and the head; a forearm or hand: it and the upper spine;
// anything else: that bone alone), the body turns into a ragdoll and a blood-and-viscera effect
// lands where it was first hit. The slicing is the dismemberment effect's work
// (platform/dismember); this component decides what is cut and when: the cut is prepared 0.05 s
// after the hit, made 0.1 s after it, and the viscera come 0.1 s later, after which the component
// is disabled and further hits choose and cut nothing.
//
// The models' and levels' events call `manual_cutter`: by name with the name of the bone they
// strike (cut at that bone), from code with the world hit point; `cutter` makes a ragdoll of the
// body without cutting it.

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/vector.h"
#include "engine/registry/asset_ref.h"

namespace engine {
class GameObject;
class Material;
class Transform;
}  // namespace engine

class HackOnStart : public engine::Behaviour {
 public:
  static constexpr const char* kVisceras = "Prefabs/bloodvisceras";

  // --- level ---
  engine::AssetRef<engine::Material> infill;       // the cut faces' material
  engine::Ref<engine::GameObject> shadowrenderer;  // a separate shadow object, deleted on preparing
  std::vector<engine::Ref<engine::Transform>> Ragbones;

  // The severable bones' names, and the joints a chosen bone cuts, in order.
  static const std::vector<std::string>& SeverableBoneNames();
  static std::vector<std::string> JointsToCut(const std::string& chosen);

  void Start() override;
  void manual_cutter(engine::Vector3 positionInWorldSpace, engine::Vector3 normalHit,
                     float TimeWait);
  // The events' form: cut at the named bone of this body (nothing when it has no such bone).
  void manual_cutter_at(const std::string& bone);
  void cutter();
  void activecutter();
  void prefinalcut();
  void finalcut();
  void show_visceras();

  const std::string& chosenBone() const { return bonename; }
  const std::vector<engine::Ref<engine::Transform>>& severableBones() const { return bones_list; }
  engine::Vector3 bloodPosition() const { return positionExplosion; }

  static void describe(engine::TypeBuilder<HackOnStart>& t);

 private:
  void FirstTime();
  bool firsttime = false;  // cutting has been prepared
  std::vector<engine::Ref<engine::Transform>> bones_list;
  std::string bonename;
  engine::Vector3 positionExplosion;
};
