// The dismemberment effect on a small rig (hips, spine, arm with forearm, leg; a cube of mesh
// around each bone and a strip between each bone and its parent): the bone list, the cut that
// moves a limb's bones and triangles to a new piece and closes both sides, the refused cuts, the
// joints at the cut and the ragdoll that takes over.

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/joints.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "platform/dismember/dismember.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vector3;

// One bone of the test rig. `parent` must point to an earlier entry, since SetUp looks it up among
// the transforms made so far.
struct BoneSpec {
  const char* name;
  int parent;  // index in the list, -1 for the root's child
  Vector3 at;  // world position
};
// Tests use the indices directly: bones[2] is Arm, bones[3] ForeArm, and entry i owns mesh
// vertices 8*i to 8*i+7. Bones are at least 0.3 apart, so a cube's corner, at most about 0.07 from
// its own bone, is nearer to that bone than to any other.
const std::vector<BoneSpec> kRig = {{"Hips", -1, {0, 1, 0}},
                                    {"Spine", 0, {0, 1.3f, 0}},
                                    {"Arm", 1, {0.3f, 1.5f, 0}},
                                    {"ForeArm", 2, {0.6f, 1.5f, 0}},
                                    {"Leg", 0, {0.1f, 0.5f, 0}}};
constexpr int kCubeTriangles = 12;

// Builds the rig and its skinned mesh afresh for each test. Nothing is marked or prepared until a
// test asks for it, so a refused case can leave the mark out.
class DismemberTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    character = GameObject::Create("Body");
    // Off the world's origin, so that vertex coordinates, local to the skin, differ from world
    // ones. Compared without conversion, Arm's vertices around (0.3, 1.5) would be nearest to
    // Spine at (5, 1.3) and the counts would come out wrong.
    character->transform()->setPosition({5, 0, 0});
    for (const BoneSpec& b : kRig) {
      Transform* t = GameObject::Create(b.name)->transform();
      t->SetParent(b.parent < 0 ? character->transform() : bones[static_cast<size_t>(b.parent)],
                   false);
      t->setPosition(b.at + Vector3(5, 0, 0));
      bones.push_back(t);
    }
    GameObject* skin = GameObject::Create("skin");
    skin->transform()->SetParent(character->transform(), false);
    // The renderer is given no bone list, so preparing a cut weighs the whole rig for each vertex.
    renderer = skin->AddComponent<engine::SkinnedMeshRenderer>();
    shared = MakeMesh();
    renderer->sharedMesh = engine::AssetRef<engine::Mesh>(shared, "skin");
    skinMaterial = std::make_shared<engine::Material>();
    renderer->setSharedMaterial(skinMaterial);
    cutMaterial = std::make_shared<engine::Material>();
  }

  // A cube around each bone (local to the skin, which sits at the body's origin) and two
  // triangles from each bone's cube to its parent's.
  static std::shared_ptr<engine::Mesh> MakeMesh() {
    std::vector<Vector3> v;
    std::vector<int> tris;
    constexpr float h = 0.04f;
    for (const BoneSpec& b : kRig) {
      const int base = static_cast<int>(v.size());
      // x varies slowest and z fastest, so a corner's number is 4 for +x, plus 2 for +y, plus 1
      // for +z: corner 5 is (+h, -h, +h). The face table below relies on this order.
      for (float x : {-h, h})
        for (float y : {-h, h})
          for (float z : {-h, h}) v.push_back(b.at + Vector3(x, y, z));
      const int faces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1},
                               {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
      // Each face lists its corners in turn around its border, so the two triangles sharing the
      // diagonal f[0]-f[2] wind the same way.
      for (const auto& f : faces)
        for (int i : {f[0], f[1], f[2], f[0], f[2], f[3]}) tris.push_back(base + i);
    }
    for (size_t i = 0; i < kRig.size(); ++i) {
      if (kRig[i].parent < 0) continue;
      // For Arm (i = 2, parent 1) p is 8 and c is 16, giving triangles 8, 9, 16 and 16, 9, 17.
      // They touch each cube along one edge, 8-9 and 16-17, which is the cut edge left on each
      // side once the strip is dropped.
      const int p = kRig[i].parent * 8, c = static_cast<int>(i) * 8;
      for (int k : {p, p + 1, c, c, p + 1, c + 1}) tris.push_back(k);
    }
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->SetVertices(v);
    mesh->setTriangles(tris);
    return mesh;
  }
  // Read through the renderer on each call because a cut gives it another mesh; until then this is
  // `shared`.
  engine::Mesh* BodyMesh() const { return renderer->sharedMesh.get(); }
  void Mark(bool withInfill = true) {
    std::vector<engine::Ref<Transform>> list(bones.begin(), bones.end());
    engine::AssetRef<engine::Material> infill(cutMaterial, "cut");
    Dismemberment::MarkSeverable(character, list, withInfill ? &infill : nullptr);
  }

  GameObject* character = nullptr;
  std::vector<Transform*> bones;
  engine::SkinnedMeshRenderer* renderer = nullptr;
  std::shared_ptr<engine::Mesh> shared;
  std::shared_ptr<engine::Material> skinMaterial, cutMaterial;
};

TEST_F(DismemberTest, ListsTheBonesDepthFirstAndMarksTheCharacter) {
  std::vector<std::string> names;
  for (Transform* t : Dismemberment::ListBones(character)) names.push_back(t->gameObject()->name());
  // `skin` appears too, since the list takes in every transform below the root; it comes last
  // because it was parented to the character after Hips.
  EXPECT_EQ(names, (std::vector<std::string>{"Hips", "Spine", "Arm", "ForeArm", "Leg", "skin"}));
  EXPECT_TRUE(Dismemberment::ListBones(nullptr).empty());
  Mark();
  auto* mark = character->GetComponent<SeverableCharacter>();
  ASSERT_NE(mark, nullptr);
  EXPECT_EQ(mark->severableBones.size(), bones.size());
  EXPECT_EQ(mark->infill.get(), cutMaterial.get());
  // Marking only records the bones; baking waits for PrepareCut or the first cut.
  EXPECT_FALSE(mark->prepared());
}

// The expected outcome of one cut, caps included. For Arm, the piece has two cubes (24), their
// strip (2) and its cap (2): 28 triangles on 16 + 1 vertices. The body keeps three cubes (36), two
// strips (4) and its cap (2): 42 triangles on 24 + 1.
struct CutCase {
  const char* name;
  const char* joint;
  bool prepared;
  std::vector<std::string> limb;  // bones that leave
  int pieceTriangles, pieceVertices, bodyTriangles, bodyVertices;
};
std::ostream& operator<<(std::ostream& os, const CutCase& c) {
  return os << c.name;
}
class DismemberCutTest : public DismemberTest, public ::testing::WithParamInterface<CutCase> {};

TEST_P(DismemberCutTest, TheLimbLeavesWithItsTrianglesAndBothSidesAreClosed) {
  const CutCase& c = GetParam();
  Mark();
  if (c.prepared) Dismemberment::PrepareCut(character);
  const int before = shared->triangleCount();
  GameObject* piece = Dismemberment::Sever(character, c.joint);
  ASSERT_NE(piece, nullptr);
  EXPECT_EQ(piece->name(), std::string(c.joint) + "_piece");
  for (Transform* b : bones) {
    const bool leaves =
        std::find(c.limb.begin(), c.limb.end(), b->gameObject()->name()) != c.limb.end();
    EXPECT_EQ(b->IsChildOf(piece->transform()), leaves) << b->gameObject()->name();
    EXPECT_EQ(b->IsChildOf(character->transform()), !leaves) << b->gameObject()->name();
  }
  // Bones keep their place in the world.
  EXPECT_LT(Vector3::Distance(bones[3]->position(), Vector3(5.6f, 1.5f, 0)), 1e-4f);

  auto* cut = piece->GetComponent<engine::SkinnedMeshRenderer>();
  ASSERT_NE(cut, nullptr);
  EXPECT_EQ(cut->sharedMesh->triangleCount(), c.pieceTriangles);
  EXPECT_EQ(cut->sharedMesh->vertexCount(), c.pieceVertices);
  EXPECT_EQ(cut->bones.size(), c.limb.size());
  EXPECT_EQ(BodyMesh()->triangleCount(), c.bodyTriangles);
  EXPECT_EQ(BodyMesh()->vertexCount(), c.bodyVertices);
  // The cap is the last sub-mesh, drawn with the cut material.
  ASSERT_EQ(BodyMesh()->subMeshCount(), 2);
  EXPECT_EQ(BodyMesh()->GetTriangles(1).size(), 6u);
  EXPECT_EQ(renderer->sharedMaterials(),
            (std::vector<engine::Material*>{skinMaterial.get(), cutMaterial.get()}));
  EXPECT_EQ(cut->sharedMaterials(),
            (std::vector<engine::Material*>{skinMaterial.get(), cutMaterial.get()}));
  EXPECT_EQ(shared->triangleCount(), before) << "the shared mesh is left alone";
  EXPECT_EQ(character->GetComponent<SeverableCharacter>()->pieces.size(), 1u);
}

// 5 cubes of 12 triangles and 4 strips of 2: 68. A cut drops its strip; each side gets two cap
// triangles and a centre vertex.
INSTANTIATE_TEST_SUITE_P(
    Joints, DismemberCutTest,
    ::testing::Values(
        CutCase{"Arm",
                "Arm",
                true,
                {"Arm", "ForeArm"},
                2 * kCubeTriangles + 2 + 2,
                17,
                3 * kCubeTriangles + 4 + 2,
                25},
        CutCase{"ArmNotPrepared",
                "Arm",
                false,
                {"Arm", "ForeArm"},
                2 * kCubeTriangles + 2 + 2,
                17,
                3 * kCubeTriangles + 4 + 2,
                25},
        CutCase{
            "Leg", "Leg", true, {"Leg"}, kCubeTriangles + 2, 9, 4 * kCubeTriangles + 6 + 2, 33}),
    [](const auto& info) { return std::string(info.param.name); });

// PrepareCut is not called, so the first cut has to bake the character itself, and the second has
// to split a mesh that already carries a cap.
TEST_F(DismemberTest, ASecondCutCutsTheRestAndTheCapsWithoutAMaterialTakeTheSkins) {
  Mark(false);
  ASSERT_NE(Dismemberment::Sever(character, "ForeArm"), nullptr);
  // Spine takes Arm along, and with it the first cut's cap on Arm's cube. The body keeps two cubes
  // (24), the Hips-Leg strip (2) and the new cap (2): 28 triangles.
  ASSERT_NE(Dismemberment::Sever(character, "Spine"), nullptr);
  auto* mark = character->GetComponent<SeverableCharacter>();
  ASSERT_EQ(mark->pieces.size(), 2u);
  // Left: hips and leg, their strip, and the caps of both cuts in one sub-mesh.
  EXPECT_EQ(BodyMesh()->triangleCount(), 2 * kCubeTriangles + 2 + 2);
  // Still two materials after two cuts: the second cut adds no further sub-mesh of cut faces.
  EXPECT_EQ(renderer->sharedMaterials(),
            (std::vector<engine::Material*>{skinMaterial.get(), skinMaterial.get()}));
  EXPECT_TRUE(bones[2]->IsChildOf(mark->pieces[1]->transform()));
  EXPECT_FALSE(bones[3]->IsChildOf(mark->pieces[1]->transform()));
}

// The NotMarked case names a real bone, so that the missing mark is the only reason to refuse;
// TheRoot uses the character's own name.
struct RefusedCase {
  const char* name;
  const char* joint;
  bool marked;
};
std::ostream& operator<<(std::ostream& os, const RefusedCase& c) {
  return os << c.name;
}
class DismemberRefusedTest : public DismemberTest,
                             public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(DismemberRefusedTest, ChangesNothingAndSaysSo) {
  if (GetParam().marked) Mark();
  EXPECT_EQ(Dismemberment::Sever(character, GetParam().joint), nullptr);
  // The same pointer, not just equal counts: a refused cut must not even swap in a copy of the
  // mesh.
  EXPECT_EQ(BodyMesh(), shared.get());
  for (Transform* b : bones) EXPECT_TRUE(b->IsChildOf(character->transform()));
  EXPECT_TRUE(LogContains("Dismemberment: ", engine::LogLevel::Warning));
  EXPECT_EQ(GameObject::Find(std::string(GetParam().joint) + "_piece"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Cuts, DismemberRefusedTest,
                         ::testing::Values(RefusedCase{"UnknownBone", "Tail", true},
                                           RefusedCase{"EmptyName", "", true},
                                           RefusedCase{"TheRoot", "Body", true},
                                           RefusedCase{"NotMarked", "Arm", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Arm gets a joint to Spine, which the cut crosses, and ForeArm one to Arm, which lies inside the
// limb; only the first may go.
TEST_F(DismemberTest, TheCutBreaksTheJointsToTheBodyAndTheRagdollTakesOver) {
  auto* spineBody = bones[1]->gameObject()->AddComponent<engine::Rigidbody>();
  spineBody->isKinematic = true;
  auto* armBody = bones[2]->gameObject()->AddComponent<engine::Rigidbody>();
  armBody->isKinematic = true;
  bones[3]->gameObject()->AddComponent<engine::Rigidbody>()->isKinematic = true;
  auto* toBody = bones[2]->gameObject()->AddComponent<engine::CharacterJoint>();
  toBody->connectedBody = spineBody;
  auto* inLimb = bones[3]->gameObject()->AddComponent<engine::CharacterJoint>();
  inLimb->connectedBody = armBody;
  auto* animator = character->AddComponent<engine::Animator>();
  Mark();
  // Hips has no body yet, so the take-over has to make one; Leg is left out of the list and must
  // end without any.
  RagdollSwitch* ragdoll =
      Dismemberment::AttachRagdoll(character, {bones[0], bones[1], bones[2], bones[3]});
  ASSERT_NE(ragdoll, nullptr);
  // A frame without a cut must not trigger the take-over.
  Step();
  EXPECT_FALSE(ragdoll->isRagdoll);
  EXPECT_TRUE(animator->enabled());

  ASSERT_NE(Dismemberment::Sever(character, "Arm"), nullptr);
  Step();
  EXPECT_EQ(bones[2]->gameObject()->GetComponent<engine::CharacterJoint>(), nullptr);
  EXPECT_EQ(bones[3]->gameObject()->GetComponent<engine::CharacterJoint>(), inLimb);
  EXPECT_TRUE(ragdoll->isRagdoll);
  EXPECT_FALSE(animator->enabled());
  // Arm and ForeArm are under the piece by now, yet the ragdoll still has them in its list and
  // must turn them loose too.
  for (int i : {0, 1, 2, 3}) {
    auto* body = bones[static_cast<size_t>(i)]->gameObject()->GetComponent<engine::Rigidbody>();
    ASSERT_NE(body, nullptr) << i;
    EXPECT_FALSE(body->isKinematic) << i;
  }
  EXPECT_EQ(bones[4]->gameObject()->GetComponent<engine::Rigidbody>(), nullptr);
}

}  // namespace
