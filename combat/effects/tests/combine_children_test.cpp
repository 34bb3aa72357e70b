// Mesh combining: what the lightmapped and the plain merge build (counts, lightmap coordinates,
// the combined object's name and renderer, the pieces hidden, the destructibles linked), the hit
// that takes the group apart at each graphics level, the re-merge of the standing pieces 3 s after
// every destructible is done, the mark of use; and the two render helpers beside it, the lightmap
// copy and the skinned mesh that follows another's bones.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "combat/effects/combine_children.h"
#include "combat/effects/copy_lightmap_coords.h"
#include "combat/effects/destruction_simple.h"
#include "combat/effects/mimic_skinned_mesh_renderer.h"
#include "core/saved_data.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/log/debug.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using engine::Vector4;

// A quad of 4 vertices and 2 triangles, with lightmap coordinates at the corners of the unit
// square when `lit`.
std::shared_ptr<engine::Mesh> Quad(const std::string& name, bool lit) {
  // Vertex 2 is the (1, 1) corner in both coordinate sets, which is why the tests look at it: a
  // scale or an offset shows there directly. Without `lit` the second set stays empty, the case
  // each merge has to fill in by itself.
  auto m = std::make_shared<engine::Mesh>();
  m->name = name;
  m->SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}});
  m->SetUVs({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
  if (lit) m->SetUV2s({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
  m->setTriangles({0, 1, 2, 0, 2, 3});
  m->RecalculateNormals();
  return m;
}

// The combiner merges on the first `Step()`, not when it is added. Each test therefore sets its
// flags and adds its pieces first, then steps once.
class CombineChildrenTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // All pieces share this one material, so they can end up in a single submesh.
    material_ = std::make_shared<engine::Material>();
    group_ = GameObject::Create("dock_props");
    // The group stands away from the origin so that world and local vertex positions differ by 10
    // in x and cannot be mistaken for each other.
    group_->transform()->setPosition({10, 0, 0});
    group_->setLayer(9);
    combiner_ = group_->AddComponent<CombineChildren>();
  }
  // A piece below the group at `at`, drawn in the lightmap area `area`; with `health` > 0 a
  // destructible one.
  engine::MeshFilter* Piece(const std::string& name, Vector3 at, bool lit, float health = 0,
                            Vector4 area = {0.5f, 0.5f, 0, 0}) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(group_->transform(), false);
    go->transform()->setLocalPosition(at);
    auto* f = go->AddComponent<engine::MeshFilter>();
    f->setMesh(Quad(name, lit));
    auto* r = go->AddComponent<engine::MeshRenderer>();
    r->setSharedMaterial(material_);
    // Every piece uses the same lightmap, and the merged renderer is expected to carry this index
    // on.
    r->lightmapIndex = 3;
    r->lightmapScaleOffset = area;
    // `actualDamage` counts down: it holds the health left, so a piece made with 30 stands at 25
    // after a hit of 5.
    if (health > 0) go->AddComponent<DestructionSimple>()->actualDamage = health;
    return f;
  }
  static DestructionSimple* Destructible(engine::MeshFilter* f) {
    // The result is null for a piece made without health, so this is for destructible pieces only.
    return f->GetComponent<DestructionSimple>();
  }
  static engine::MeshRenderer* RendererOf(engine::MeshFilter* f) {
    return f->GetComponent<engine::MeshRenderer>();
  }
  static void Hit(DestructionSimple* d, float damage) {
    d->ApplyDamage(damage, d->transform()->position(), {0, 0, 1}, engine::Quaternion::identity());
  }
  const engine::Mesh* Combined() const {
    // Null means that no merged object exists yet. The pointer does not keep the mesh alive, so
    // fetch it again after a re-merge instead of holding on to an earlier one.
    GameObject* go = combiner_->staticMeshObject();
    return go ? go->GetComponent<engine::MeshFilter>()->sharedMesh.get() : nullptr;
  }
  int ErrorsNaming(const std::string& text) const {
    int n = 0;
    for (const std::string& line : LogLines(engine::LogLevel::Error))
      if (line.find(text) != std::string::npos) ++n;
    return n;
  }

  std::shared_ptr<engine::Material> material_;
  GameObject* group_ = nullptr;
  CombineChildren* combiner_ = nullptr;
};

// --- merges -----------------------------------------------------------------------------------

TEST_F(CombineChildrenTest, TheLightmappedMergeBuildsOneMeshInTheLightmapAreasOfThePieces) {
  combiner_->affectLightmap = true;
  combiner_->RecombineOnAllDestroyed = true;
  engine::MeshFilter* crate = Piece("crate", {0, 0, 0}, true, 30, {0.5f, 0.5f, 0, 0});
  // The same quarter-sized area as the crate's, moved by 0.5 in u, so the two pieces must not
  // overlap in the lightmap.
  engine::MeshFilter* barrel = Piece("barrel", {2, 0, 0}, true, 0, {0.5f, 0.5f, 0.5f, 0});
  engine::MeshFilter* bare = Piece("tarp", {0, 0, 2}, false);
  engine::MeshFilter* stored = Piece("stored", {0, 0, 4}, true);
  stored->gameObject()->SetActive(false);  // not part of what shows
  Step();

  const engine::Mesh* mesh = Combined();
  ASSERT_NE(mesh, nullptr);
  GameObject* go = combiner_->staticMeshObject();
  EXPECT_EQ(go->name(), "dock_props_CombinedMesh");
  EXPECT_EQ(go->transform()->parent(), group_->transform());
  EXPECT_EQ(go->layer(), 9);
  // Three quads of 4 vertices: the inactive piece is left out, or there would be 16. The pieces
  // follow each other in creation order, so the crate has vertices 0 to 3, the barrel 4 to 7 and
  // the tarp 8 to 11.
  EXPECT_EQ(mesh->vertexCount(), 12);
  EXPECT_EQ(mesh->triangleCount(), 6);
  EXPECT_EQ(mesh->subMeshCount(), 1);
  ASSERT_EQ(mesh->uv2().size(), 12u);
  // Each lightmap coordinate is multiplied by the area's scale and moved by its offset. The
  // crate's corner gives 1 * 0.5 + 0 = 0.5 on both axes; the barrel's gives 1 * 0.5 + 0.5 = 1 in
  // u.
  EXPECT_EQ(mesh->uv2()[2], Vector2(0.5f, 0.5f));  // the crate's top corner in its quarter
  EXPECT_EQ(mesh->uv2()[6], Vector2(1, 0.5f));     // the barrel's, one quarter over
  // The tarp's area starts at 0 and is 0.5 wide, so its centre lies at 0.25. All four vertices get
  // that one point.
  for (int i = 8; i < 12; ++i)                     // no lightmap coordinates: the area's centre
    EXPECT_EQ(mesh->uv2()[static_cast<size_t>(i)], Vector2(0.25f, 0.25f)) << i;
  EXPECT_EQ(mesh->uv()[6], Vector2(1, 1));
  // The barrel's last corner: 1 in the quad, plus 2 for the piece, plus 10 for the group.
  EXPECT_EQ(mesh->vertices()[7], Vector3(13, 0, 0));  // world space, the object at the origin
  // The merged object is a child of the group at x = 10, yet it must stand at the world origin;
  // otherwise the group's offset would be applied to the vertices twice.
  EXPECT_EQ(go->transform()->position(), Vector3(0, 0, 0));
  // Entries 0 to 5 are the crate's two triangles. Entry 6 is the barrel's first index, 0, raised
  // by the 4 vertices before it.
  EXPECT_EQ(mesh->triangles()[6], 4);
  EXPECT_EQ(ErrorsNaming("El objeto tarp no contiene UV2s"), 1);

  auto* r = go->GetComponent<engine::MeshRenderer>();
  EXPECT_EQ(r->sharedMaterial(), material_.get());
  EXPECT_EQ(r->lightmapIndex, 3);
  EXPECT_EQ(r->shadowCastingMode, engine::ShadowCastingMode::Off);
  EXPECT_FALSE(r->receiveShadows);
  EXPECT_TRUE(combiner_->IsCombined());
  ASSERT_EQ(combiner_->meshFilters.size(), 3u);
  for (engine::MeshFilter* f : {crate, barrel, bare}) EXPECT_FALSE(RendererOf(f)->enabled());
  // The piece left out of the merge keeps its renderer on, so it draws normally if it is activated
  // later.
  EXPECT_TRUE(RendererOf(stored)->enabled());
  EXPECT_EQ(Destructible(crate)->mycombinechildren.get(), combiner_);
  // Only the crate was given health, so it alone decides when the group may merge again.
  ASSERT_EQ(combiner_->destructibles().size(), 1u);
}

TEST_F(CombineChildrenTest, ThePlainMergeKeepsTheCoordinatesAndLinksDestructiblesAboveThePieces) {
  combiner_->RecombineOnAllDestroyed = true;
  // The parent has a destructible but no mesh of its own, so the combiner can only reach it by
  // looking upwards from the crate.
  GameObject* stack = GameObject::Create("stack");
  stack->transform()->SetParent(group_->transform(), false);
  auto* stackPiece = stack->AddComponent<DestructionSimple>();
  engine::MeshFilter* crate = Piece("crate", {0, 1, 0}, true, 30);
  crate->transform()->SetParent(stack->transform(), false);
  Piece("tarp", {0, 0, 2}, false);
  Step();

  const engine::Mesh* mesh = Combined();
  ASSERT_NE(mesh, nullptr);
  // The two merges build the name the other way round: here the group's name comes last.
  EXPECT_EQ(combiner_->staticMeshObject()->name(), "CombinedMesh_dock_props");
  EXPECT_EQ(mesh->vertexCount(), 8);
  EXPECT_EQ(mesh->triangleCount(), 4);
  // The piece's area would have scaled this corner to (0.5, 0.5); the plain merge leaves it at (1,
  // 1).
  EXPECT_EQ(mesh->uv2()[2], Vector2(1, 1));  // as the piece has it
  // Vertex 5 is the tarp's second corner, which would be (0, 1) if the quad had lightmap
  // coordinates.
  EXPECT_EQ(mesh->uv2()[5], Vector2(0, 0));  // zeros where a piece has none, and no error
  EXPECT_TRUE(LogLines(engine::LogLevel::Error).empty());
  EXPECT_EQ(Destructible(crate)->mycombinechildren.get(), combiner_);
  EXPECT_EQ(stackPiece->mycombinechildren.get(), combiner_);
  // The re-merge flag is set, but the plain merge does not fill this list.
  EXPECT_TRUE(combiner_->destructibles().empty());
  EXPECT_EQ(combiner_->staticMeshObject()->GetComponent<engine::MeshRenderer>()->sharedMaterial(),
            material_.get());

  // Once made, it is not made again; and with no destructible list nothing re-merges.
  combiner_->CombineChildrenNow();
  // The three children are the stack, the tarp and the merged object. A second merge would have
  // added a fourth.
  EXPECT_EQ(group_->transform()->childCount(), 3);
  Hit(Destructible(crate), 100);
  // The first hit has already broken the crate, and the 4 s that follow outlast the 3 s a re-merge
  // would wait.
  Hit(Destructible(crate), 1);
  RunFor(4);
  EXPECT_FALSE(combiner_->IsCombined());
}

// --- taking apart and merging again -----------------------------------------------------------

struct UnmergeCase {
  const char* name;
  int graphics;  // the saved "LevelGraphics", -1 for none saved
  bool ignoreLevelGraphics;
  bool apart;
};

class CombineChildrenUnmergeTest : public CombineChildrenTest,
                                   public ::testing::WithParamInterface<UnmergeCase> {};

TEST_P(CombineChildrenUnmergeTest, AHitOnADestructibleTakesTheGroupApartUnlessGraphicsAreLow) {
  const UnmergeCase& c = GetParam();
  // With -1 nothing is written, so the combiner has to cope with a missing key, and it then
  // behaves as on high.
  if (c.graphics >= 0) SavedData::SaveInt("LevelGraphics", c.graphics);
  combiner_->affectLightmap = true;
  combiner_->ignoreLevelGraphics = c.ignoreLevelGraphics;
  engine::MeshFilter* crate = Piece("crate", {0, 0, 0}, true, 30);
  engine::MeshFilter* barrel = Piece("barrel", {2, 0, 0}, true);
  Step();
  Hit(Destructible(crate), 5);
  EXPECT_EQ(combiner_->IsCombined(), !c.apart);
  EXPECT_EQ(RendererOf(crate)->enabled(), c.apart);
  // The barrel was not hit and cannot break, but it comes back too: the group is taken apart as a
  // whole, never piece by piece.
  EXPECT_EQ(RendererOf(barrel)->enabled(), c.apart);
  EXPECT_FLOAT_EQ(Destructible(crate)->actualDamage, 25);  // the hit lands either way
}

INSTANTIATE_TEST_SUITE_P(GraphicsLevels, CombineChildrenUnmergeTest,
                         ::testing::Values(UnmergeCase{"NoneSaved", -1, false, true},
                                           UnmergeCase{"High", 0, false, true},
                                           UnmergeCase{"Medium", 1, false, true},
                                           UnmergeCase{"Low", 2, false, false},
                                           UnmergeCase{"LowIgnored", 2, true, true}),
                         [](const ::testing::TestParamInfo<UnmergeCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(CombineChildrenTest, OnceEveryDestructibleIsDoneTheStandingPiecesMergeAgainThreeSecondsOn) {
  combiner_->affectLightmap = true;
  combiner_->RecombineOnAllDestroyed = true;
  engine::MeshFilter* crate = Piece("crate", {0, 0, 0}, true, 30);
  engine::MeshFilter* steel = Piece("steel", {2, 0, 0}, true, 30);
  // An indestructible piece can never break, so it has to count as done from the start or the
  // group would never merge again.
  Destructible(steel)->isIndestructible = true;
  engine::MeshFilter* barrel = Piece("barrel", {4, 0, 0}, true);
  Destructible(crate)->DesParentar = false;
  Step();

  Hit(Destructible(crate), 5);  // apart
  ASSERT_FALSE(combiner_->IsCombined());
  // The crate has 25 left, so 30 breaks it. The combiner is told before the damage is taken and
  // still finds the crate standing, so this hit schedules nothing; the 4 s below prove it.
  Hit(Destructible(crate), 30);  // broken: the call came before the crate was
  ASSERT_TRUE(Destructible(crate)->isDamaged);
  RunFor(4);
  EXPECT_FALSE(combiner_->IsCombined());

  // This hit only makes the combiner look again: the crate is broken by now and the steel piece
  // counts as done, so the wait starts here.
  Hit(Destructible(steel), 1);  // every destructible is done now
  // The two checks enclose the 3 s: still apart at 2.9 s, merged at about 3.1 s.
  const double scheduled = engine::Time::timeAsDouble();
  while (engine::Time::timeAsDouble() < scheduled + 2.9) Step();
  EXPECT_FALSE(combiner_->IsCombined());
  RunFor(0.2);
  ASSERT_TRUE(combiner_->IsCombined());
  // The mesh is fetched only now, since the re-merge builds new contents without the crate.
  const engine::Mesh* mesh = Combined();
  EXPECT_EQ(mesh->vertexCount(), 8) << "the broken crate stays out";
  EXPECT_EQ(mesh->triangleCount(), 4);
  EXPECT_EQ(mesh->uv2().size(), 8u);
  // With the crate gone the steel piece comes first, so vertex 0 is its corner: 10 for the group
  // plus 2 for the piece.
  EXPECT_EQ(mesh->vertices()[0], Vector3(12, 0, 0));
  // A count of exactly one also shows that the re-merge ran a single time.
  EXPECT_EQ(CountLog("counter vertices:8"), 1u);
  EXPECT_FALSE(RendererOf(steel)->enabled());
  EXPECT_FALSE(RendererOf(barrel)->enabled());

  // Merged for good: later hits leave it so.
  Hit(Destructible(steel), 1);
  EXPECT_TRUE(combiner_->IsCombined());
}

TEST_F(CombineChildrenTest, AfterARemergeByADoorTheGroupStaysMerged) {
  combiner_->affectLightmap = true;
  Piece("gate_leaf", {0, 0, 0}, true);
  Piece("wall", {2, 0, 0}, true);
  Step();
  combiner_->UncombineChildrens();  // the door opens
  EXPECT_FALSE(combiner_->IsCombined());
  // Neither call needs a frame: the group is apart, and then merged again, as soon as each
  // returns.
  combiner_->ReCombineChildrenNow();  // its trigger merges it back
  EXPECT_TRUE(combiner_->IsCombined());
  EXPECT_EQ(Combined()->vertexCount(), 8);
  // The same call worked before the re-merge and now does nothing, so a group can be taken apart
  // and merged back only once.
  combiner_->UncombineChildrens();  // the mark of use is gone
  EXPECT_TRUE(combiner_->IsCombined());
}

TEST_F(CombineChildrenTest, ARemergeBeforeTheFirstMergeLeavesThePiecesShowing) {
  engine::MeshFilter* wall = Piece("wall", {0, 0, 0}, true);
  // No `Step()` has run, so there is no merged object to show. Hiding the wall here would leave
  // nothing drawn in its place.
  combiner_->ReCombineChildrenNow();
  EXPECT_FALSE(combiner_->IsCombined());
  EXPECT_TRUE(RendererOf(wall)->enabled());
}

// --- lightmap copy ----------------------------------------------------------------------------

using CopyLightmapCoordsTest = coverline::testing::EngineTest;

TEST_F(CopyLightmapCoordsTest, CopiesTheLightmapOntoItsRendererAndPairwiseBelowWhenRecursive) {
  for (const bool recursive : {false, true}) {
    SCOPED_TRACE(recursive);
    auto makeTree = [](const char* name, int children, int index) {
      GameObject* root = GameObject::Create(name);
      auto* r = root->AddComponent<engine::MeshRenderer>();
      r->lightmapIndex = index;
      // The offset follows the index, 0.25 for "lit" and 0 for "copy", so a copied value can be
      // told from the renderer's own.
      r->lightmapScaleOffset = {0.5f, 0.5f, 0.25f * index, 0};
      for (int i = 0; i < children; ++i) {
        GameObject* c = GameObject::Create("child");
        c->transform()->SetParent(root->transform(), false);
        auto* cr = c->AddComponent<engine::MeshRenderer>();
        // The children get 10 and 11 in "lit" and 0, 1 and 2 in "copy", so each index tells which
        // tree and which child it came from.
        cr->lightmapIndex = index * 10 + i;
        if (i == 1) c->SetActive(false);  // inactive ones count too
      }
      return root;
    };
    GameObject* from = makeTree("lit", 2, 1);
    GameObject* to = makeTree("copy", 3, 0);
    // The object is switched off while the component is added, because the copy happens once, at
    // creation. On an active object it would run before `CopyFrom` and `recursive` are set.
    to->SetActive(false);
    auto* copier = to->AddComponent<CopyLightmapCoords>();
    copier->CopyFrom = from->GetComponent<engine::MeshRenderer>();
    copier->recursive = recursive;
    to->SetActive(true);  // created: it copies
    EXPECT_EQ(copier->renderer(), to->GetComponent<engine::MeshRenderer>());
    EXPECT_EQ(to->GetComponent<engine::MeshRenderer>()->lightmapIndex, 1);
    EXPECT_EQ(to->GetComponent<engine::MeshRenderer>()->lightmapScaleOffset.z, 0.25f);
    auto child = [&](int i) {
      return to->transform()->GetChild(i)->gameObject()->GetComponent<engine::MeshRenderer>();
    };
    // Without `recursive` only the root's renderer changes, and the children keep their own 0 and
    // 1.
    EXPECT_EQ(child(0)->lightmapIndex, recursive ? 10 : 0);
    EXPECT_EQ(child(1)->lightmapIndex, recursive ? 11 : 1);
    // "lit" has two children and "copy" has three, so the last one has no partner and keeps its
    // index in both rounds.
    EXPECT_EQ(child(2)->lightmapIndex, 2) << "beyond the shorter list";
  }
}

// --- a skin following another's bones ---------------------------------------------------------

class MimicSkinnedMeshRendererTest : public coverline::testing::EngineTest {
 protected:
  // A skeleton hips > spine > head, and hips > leg; `bones` lists the first `listed` of them.
  engine::SkinnedMeshRenderer* Skin(const char* name, int listed) {
    GameObject* root = GameObject::Create(name);
    auto bone = [&](const char* n, engine::Transform* parent, Vector3 at) {
      GameObject* b = GameObject::Create(n);
      b->transform()->SetParent(parent, false);
      b->transform()->setLocalPosition(at);
      return b->transform();
    };
    engine::Transform* hips = bone("hips", root->transform(), {0, 1, 0});
    engine::Transform* spine = bone("spine", hips, {0, 0.3f, 0});
    engine::Transform* leg = bone("leg", hips, {0.2f, -0.5f, 0});
    engine::Transform* head = bone("head", spine, {0, 0.4f, 0});
    auto* skin = root->AddComponent<engine::SkinnedMeshRenderer>();
    // The list puts spine before its parent hips on purpose: the pairing has to find the roots
    // from the hierarchy and cannot rely on the list's order.
    engine::Transform* all[] = {spine, hips, head, leg};
    for (int i = 0; i < listed; ++i) skin->bones.emplace_back(all[i]);
    return skin;
  }
};

TEST_F(MimicSkinnedMeshRendererTest, PairsFromTheRootsBreadthFirstAndFollowsAfterTheAnimation) {
  engine::SkinnedMeshRenderer* source = Skin("body", 2);
  engine::SkinnedMeshRenderer* target = Skin("armour", 2);
  // The target stands 5 units away from the source, so copying local positions instead of world
  // ones would put the follower in the wrong place.
  target->gameObject()->transform()->setPosition({5, 0, 0});
  auto* mimic = target->gameObject()->AddComponent<MimicSkinnedMeshRenderer>();
  mimic->setReference(source);
  EXPECT_EQ(mimic->Reference(), source);
  Step();
  // Only hips is a root (spine's parent is listed); below it spine and leg, then head.
  std::vector<std::string> names;
  // Leg and head are in the result although only spine and hips are listed: the walk goes down
  // from the root through all children, not just the listed bones.
  for (const auto& b : mimic->targetBones()) names.push_back(b->gameObject()->name());
  EXPECT_EQ(names, (std::vector<std::string>{"hips", "spine", "leg", "head"}));
  ASSERT_EQ(mimic->sourceBones().size(), 4u);

  // Both lists are built by the same walk, so the same index means the same bone on either side; 3
  // is the head.
  engine::Transform* head = mimic->sourceBones()[3].get();
  head->setPosition({1, 2, 3});
  head->setLocalScale({2, 2, 2});
  head->setRotation(engine::Quaternion::Euler(0, 90, 0));
  Step();
  const engine::Transform* follower = mimic->targetBones()[3].get();
  EXPECT_EQ(follower->position(), Vector3(1, 2, 3));
  EXPECT_EQ(follower->localScale(), Vector3(2, 2, 2));
  // The rotation is compared as an angle with a tolerance, because setting and reading it through
  // the parents can change its last digits.
  EXPECT_NEAR(engine::Quaternion::Angle(follower->rotation(), head->rotation()), 0, 1e-3f);
}

TEST_F(MimicSkinnedMeshRendererTest, BoneListsOfDifferentLengthsAreNeverPaired) {
  // The two skeletons are identical and only the lengths of the bone lists differ, 3 against 2, so
  // nothing else can be what stops the pairing.
  engine::SkinnedMeshRenderer* source = Skin("body", 3);
  engine::SkinnedMeshRenderer* target = Skin("armour", 2);
  auto* mimic = target->gameObject()->AddComponent<MimicSkinnedMeshRenderer>();
  mimic->setReference(source);
  Step();
  EXPECT_TRUE(mimic->targetBones().empty());
  const Vector3 before = target->bones[0]->position();
  // Entry 0 is the spine in both lists, the bone that would be dragged along first if a partial
  // pairing had been made.
  source->bones[0]->setPosition({9, 9, 9});
  Step();
  EXPECT_EQ(target->bones[0]->position(), before);
}

}  // namespace
