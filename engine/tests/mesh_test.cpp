// Meshes: the mesh/1 and OBJ loaders, their errors, normals, bounds and CombineMeshes (with
// lightmap coordinates).

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/registry/load_context.h"
#include "engine/render/mesh.h"
#include "engine/resources/resources.h"
#include "tests/support/engine_fixture.h"

namespace engine {
namespace {

// Checks each axis on its own, so a failure names the component that is off.
void ExpectNear(const Vector3& a, const Vector3& b, float tol = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

// Google Test builds a new fixture object for each test, so members of the base start fresh every
// time.
class MeshTest : public coverline::testing::EngineTest {};

TEST_F(MeshTest, LoadsMeshJsonWithSubMeshesAndChannels) {
  auto m = Resources::Load<Mesh>("physics/ramp");
  ASSERT_TRUE(m);
  EXPECT_EQ(m->name, "ramp");
  EXPECT_EQ(m->vertexCount(), 4);
  EXPECT_EQ(m->subMeshCount(), 2);
  // Indices point into the vertex list of the whole mesh; they do not restart at 0 for each
  // sub-mesh.
  EXPECT_EQ(m->GetTriangles(1), (std::vector<int>{0, 2, 3}));
  // All sub-meshes joined, in order.
  EXPECT_EQ(m->triangles(), (std::vector<int>{0, 1, 2, 0, 2, 3}));
  EXPECT_EQ(m->triangleCount(), 2);
  ASSERT_EQ(m->normals().size(), 4u);  // flat numbers read three at a time
  // The slope climbs 1 over a run of 2, so the normal is (0, 2, -1) / sqrt(5).
  ExpectNear(m->normals()[3], {0, 0.894f, -0.447f});
  EXPECT_EQ(m->uv()[2], Vector2(1, 1));
  ExpectNear(m->bounds().min(), {0, 0, 0});
  ExpectNear(m->bounds().max(), {2, 1, 2});
  // Reading a sub-mesh that does not exist gives an empty list, while setting one with a negative
  // index throws.
  EXPECT_TRUE(m->GetTriangles(5).empty());
}

TEST_F(MeshTest, ObjIsMirroredIntoOurLeftHandedFrameWithClockwiseFaces) {
  auto m = Resources::Load<Mesh>("physics/crate");
  ASSERT_TRUE(m);
  ASSERT_EQ(m->vertexCount(), 4);
  EXPECT_EQ(m->subMeshCount(), 2);  // one per material
  // The file's first face 1 2 3, winding reversed and x mirrored: (0,0,0) (-1,1,0) (-1,0,0).
  const std::vector<int>& t = m->GetTriangles(0);
  ASSERT_EQ(t.size(), 3u);
  // Corners are looked up through the triangle's indices, so the test does not depend on the order
  // in which the loader numbers its vertices.
  EXPECT_EQ(m->vertices()[static_cast<size_t>(t[0])], Vector3(0, 0, 0));
  EXPECT_EQ(m->vertices()[static_cast<size_t>(t[1])], Vector3(-1, 1, 0));
  EXPECT_EQ(m->vertices()[static_cast<size_t>(t[2])], Vector3(-1, 0, 0));
  EXPECT_EQ(m->uv()[static_cast<size_t>(t[1])], Vector2(1, 1));
  EXPECT_EQ(m->GetTriangles(1).size(), 3u);
  // The file's normal (+z) agrees with the winding under our convention.
  std::vector<Vector3> fileNormals = m->normals();
  m->RecalculateNormals();
  for (size_t i = 0; i < fileNormals.size(); ++i) ExpectNear(m->normals()[i], fileNormals[i]);
  // Mirroring x alone would turn every face inside out; reversing the winding as well makes up for
  // it. Here Cross((-1, 1, 0), (-1, 0, 0)) = (0, 0, 1).
  ExpectNear(m->normals()[0], {0, 0, 1});
}

TEST_F(MeshTest, ObjRelativeIndicesCountBackFromTheLastItemGiven) {
  const char* absolute =
      "v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvt 1 1\nvn 0 0 1\nf 1/1/1 2/2/1 3/1/1\n";
  // Each kind of item counts back in its own list: with three positions -3 is the first, while
  // with two texture coordinates -2 is the first. Both files therefore describe the same face.
  const char* relative =
      "v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvt 1 1\nvn 0 0 1\nf -3/-2/-1 -2/-1/-1 -1/-2/-1\n";
  auto a = Mesh::FromObj("a.obj", absolute);
  auto r = Mesh::FromObj("r.obj", relative);
  EXPECT_EQ(r->vertices(), a->vertices());
  EXPECT_EQ(r->uv(), a->uv());
  EXPECT_EQ(r->normals(), a->normals());
  EXPECT_EQ(r->triangles(), a->triangles());
  // Two coordinates are given but three come out, one for each vertex, because the first is used
  // by two corners.
  ASSERT_EQ(r->uv().size(), 3u);
  // Winding reversed: the face's second corner (uv -1, the last given) is the triangle's third.
  EXPECT_EQ(r->uv()[static_cast<size_t>(r->triangles()[2])], Vector2(1, 1));
}

// The texts go straight to the parsers, so nothing is read from disk and the file name serves only
// for the message. Beyond bad numbers and indices, the rows pin that unknown keys are refused, as
// are triangles given together with submeshes.
TEST_F(MeshTest, BadFilesNameTheFileAndThePlace) {
  struct Case {
    const char* text;
    // Text that the error must contain: a JSON path such as submeshes[1][1], a line counted from
    // 1, or a phrase.
    const char* place;
    // Picks the loader, and with it the file name to expect.
    bool obj;
  } cases[] = {
      {"{\"vertices\": []}", "format", false},
      {"{\"format\": \"mesh/2\", \"vertices\": []}", "format", false},
      {"{\"format\": \"mesh/1\"}", "vertices", false},
      {"{\"format\": \"mesh/1\", \"vertices\": [[0, 0], [1, 1]]}", "vertices[0]", false},
      {"{\"format\": \"mesh/1\", \"vertices\": [0, 0, \"x\"]}", "vertices[2]", false},
      {"{\"format\": \"mesh/1\", \"vertices\": [0, 0, 0, 1]}", "not a multiple of 3", false},
      {"{\"format\": \"mesh/1\", \"vertices\": [0,0,0, 1,0,0, 0,1,0], \"triangles\": [0, 1, 3]}",
       "triangles[2]", false},
      {"{\"format\": \"mesh/1\", \"vertices\": [0,0,0, 1,0,0, 0,1,0], \"triangles\": [0, 1]}",
       "triangles", false},
      {"{\"format\": \"mesh/1\", \"vertices\": [0,0,0], \"normals\": [0,1,0, 0,1,0]}", "normals",
       false},
      {"{\"format\": \"mesh/1\", \"vertices\": [0,0,0], \"uv2\": [0,1, 1,1]}", "uv2", false},
      {"{\"format\": \"mesh/1\", \"vertices\": [0,0,0], \"submeshes\": [[0, 0, 0], [0, -1, 0]]}",
       "submeshes[1][1]", false},
      {"{\"format\": \"mesh/1\", \"vertices\": [], \"tris\": []}", "tris", false},
      {"{\"format\": \"mesh/1\", \"vertices\": [], \"triangles\": [], \"submeshes\": []}", "submeshes", false},
      {"{\"format\": \"mesh/1\", ", "byte", false},
      {"{\"format\": \"mesh/1\", \"vertices\": [1e400, 0, 0]}", "not valid JSON", false},
      // A finite double past what a float holds.
      {"{\"format\": \"mesh/1\", \"vertices\": [0, 0, 0, 0, -1e300, 0], \"triangles\": []}",
       "vertices[4]", false},
      {"v 0 0 0\nv 1 1e300 0\n", "line 2", true},
      {"v 0 0 0\nv 1 zero 0\n", "line 2", true},
      {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 4\n", "line 4", true},
      {"v 0 0 0\nv 1 0 0\nf 1 2\n", "line 3", true},
      {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1/5 2 3\n", "uv index", true},
      // Relative indices are checked once resolved: -1 before any vertex, -4 with three.
      {"f -1 -1 -1\n", "line 1", true},
      {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf -4 -1 -2\n", "line 4", true},
      {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 0 1 2\n", "vertex index", true},
      {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1/-1 2 3\n", "uv index", true},
      {"v 0 0 0\nv 1 0 0\nv 0 1 0\nvn 0 0 1\nf 1//-2 2//1 3//1\n", "normal index", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string file = c.obj ? "Meshes/bad.obj" : "Meshes/bad.mesh.json";
    try {
      if (c.obj)
        Mesh::FromObj(file, c.text);
      else
        Mesh::FromJson(file, c.text);
      // Reached only if the loader accepted the text. The failure is not fatal, so the remaining
      // rows still run.
      ADD_FAILURE() << "no error";
    } catch (const LoadError& e) {
      const std::string what = e.what();
      EXPECT_NE(what.find(file), std::string::npos) << what;
      EXPECT_NE(what.find(c.place), std::string::npos) << what;
    }
  }
}

TEST_F(MeshTest, ABrokenFileLoadsAsNothingWithALoggedError) {
  // Unlike FromJson, which throws, Resources::Load answers a bad file with nothing and puts the
  // details in the log. Callers have to test the result.
  EXPECT_FALSE(Resources::Load<Mesh>("physics/broken"));
  EXPECT_TRUE(LogContains("broken.mesh.json", LogLevel::Error));
  EXPECT_TRUE(LogContains("triangles[2]", LogLevel::Error));
  // A path with no file behind it gives the same empty result.
  EXPECT_FALSE(Resources::Load<Mesh>("physics/missing"));
}

TEST_F(MeshTest, SettersCheckTrianglesAndKeepBoundsAndVersion) {
  Mesh m;
  m.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 2, -1}});
  // The bounds are up to date straight after SetVertices, with no separate recalculation: y from 0
  // to 2 has its centre at 1.
  ExpectNear(m.bounds().center, {0.5f, 1, -0.5f});
  // Taken before the edits. The later check asks only for a larger number, so one edit may raise
  // it by more than one.
  const uint64_t v = m.version();
  // The three refusals are a count that is not a multiple of 3, an index equal to the vertex
  // count, and a negative sub-mesh.
  EXPECT_THROW(m.setTriangles({0, 1}), std::invalid_argument);
  EXPECT_THROW(m.SetTriangles({0, 1, 3}, 0), std::invalid_argument);
  EXPECT_THROW(m.SetTriangles({0, 1, 2}, -1), std::invalid_argument);
  // Setting sub-mesh 2 on a mesh with fewer grows the list, so the count becomes 3.
  m.SetTriangles({0, 1, 2}, 2);
  EXPECT_EQ(m.subMeshCount(), 3);
  EXPECT_GT(m.version(), v);
  m.Clear();
  EXPECT_EQ(m.vertexCount(), 0);
  EXPECT_EQ(m.subMeshCount(), 0);
}

TEST_F(MeshTest, CombineMeshesMovesVerticesAndReindexesTriangles) {
  auto quad = std::make_shared<Mesh>();
  quad->SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}});
  quad->setTriangles({0, 1, 2, 0, 2, 3});
  quad->RecalculateNormals();
  ExpectNear(quad->normals()[0], {0, 0, -1});  // clockwise seen from -z
  // A deep enough copy that the colours set on it do not reach quad, which the white check further
  // down depends on.
  auto tinted = std::make_shared<Mesh>(*quad);
  tinted->SetColors(std::vector<Color>(4, Color(1, 0, 0, 1)));

  Mesh merged;
  // Parts hold plain pointers, so the source meshes must outlive the call.
  merged.CombineMeshes({{quad.get(), 0, Matrix4x4::Translate({5, 0, 0})},
                        {tinted.get(), 0, Matrix4x4::TRS({0, 0, 3}, Quaternion::Euler(0, 90, 0), {1, 1, 1})}});
  ASSERT_EQ(merged.vertexCount(), 8);
  EXPECT_EQ(merged.subMeshCount(), 1);
  // Part one keeps its vertex order and moves by 5: (1, 0, 0) becomes (6, 0, 0).
  EXPECT_EQ(merged.vertices()[3], Vector3(6, 0, 0));
  // The turn takes (1, 0, 0) to (0, 0, -1), and the move by 3 then gives z = 2. Moving before
  // turning would land elsewhere.
  ExpectNear(merged.vertices()[7], {0, 0, 2});  // (1, 0, 0) turned right about up
  // Part two starts at index entry 6, and its indices are raised by the 4 vertices before it, so 0
  // becomes 4.
  EXPECT_EQ(merged.GetTriangles(0)[6], 4);
  // Only the rotation applies to a normal: (0, 0, -1) turns to (-1, 0, 0), and the move must not
  // be added.
  ExpectNear(merged.normals()[4], {-1, 0, 0});  // normals turn with the part
  ASSERT_EQ(merged.colors().size(), 8u);
  EXPECT_EQ(merged.colors()[0], Color::white());  // filled for the part without colours
  EXPECT_EQ(merged.colors()[4], Color(1, 0, 0, 1));
  ExpectNear(merged.bounds().max(), {6, 1, 3});

  Mesh separate;
  // With the first flag false each part keeps a sub-mesh of its own, yet the vertices are still
  // pooled, so the second part's indices begin at 4.
  separate.CombineMeshes({{quad.get(), 0, Matrix4x4::identity()}, {quad.get(), 0, Matrix4x4::identity()}},
                         false, false);
  EXPECT_EQ(separate.subMeshCount(), 2);
  EXPECT_EQ(separate.GetTriangles(1), (std::vector<int>{4, 5, 6, 4, 6, 7}));

  // A mirroring matrix flips the winding so faces still point the way their normals do.
  Mesh mirrored;
  mirrored.CombineMeshes({{quad.get(), 0, Matrix4x4::Scale({-1, 1, 1})}});
  // Copied before the recalculation. Without the flip the winding would give (0, 0, 1) against the
  // carried (0, 0, -1).
  std::vector<Vector3> carried = mirrored.normals();
  mirrored.RecalculateNormals();
  ExpectNear(mirrored.normals()[0], carried[0]);
}

TEST_F(MeshTest, LightmapCoordinatesLoadAndArePlacedInEachPartsLightmapArea) {
  // The second sub-mesh is the first one reversed, so the two can be told apart in the merged
  // index list.
  auto lit = Mesh::FromJson("Meshes/lit.mesh.json", R"({"format": "mesh/1",
      "vertices": [0,0,0, 0,1,0, 1,1,0], "uv2": [0,0, 0,1, 1,1],
      "submeshes": [[0, 1, 2], [2, 1, 0]]})");
  ASSERT_EQ(lit->uv2().size(), 3u);
  EXPECT_EQ(lit->uv2()[2], Vector2(1, 1));
  Mesh bare;
  bare.SetVertices({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
  bare.setTriangles({0, 1, 2});

  // Each part's second uvs land in its own quarter of the lightmap; a part without any takes
  // zeros. Every sub-mesh of a part taken whole.
  Mesh placed;
  // The four numbers of a part are a scale for u and v, then an offset for u and v.
  placed.CombineMeshes(
      {{lit.get(), CombineInstance::kAllSubMeshes, Matrix4x4::identity(), {0.5f, 0.5f, 0, 0}},
       {&bare, 0, Matrix4x4::identity(), {0.5f, 0.5f, 0.5f, 0}},
       {lit.get(), 0, Matrix4x4::identity(), {0.5f, 0.25f, 0.5f, 0.5f}}},
      true, true, true);
  // 3 parts of 3 vertices. The first part gives two sub-meshes but its vertices are added once.
  ASSERT_EQ(placed.uv2().size(), 9u);
  EXPECT_EQ(placed.uv2()[2], Vector2(0.5f, 0.5f));
  // Vertex 3 belongs to the bare part. It gets plain zeros, not its offset, which would have been
  // (0.5, 0).
  EXPECT_EQ(placed.uv2()[3], Vector2(0, 0));
  // Vertex 7 is the second of the last part, with (0, 1): 0 * 0.5 + 0.5 = 0.5 and 1 * 0.25 + 0.5 =
  // 0.75.
  EXPECT_EQ(placed.uv2()[7], Vector2(0.5f, 0.75f));
  EXPECT_EQ(placed.uv2()[8], Vector2(1, 0.75f));
  EXPECT_EQ(placed.triangles(), (std::vector<int>{0, 1, 2, 2, 1, 0, 3, 4, 5, 6, 7, 8}));
  // No part has first uvs, so the channel stays empty; zeros are filled in only when some part has
  // the data.
  EXPECT_TRUE(placed.uv().empty());

  // Without lightmap data the second uvs are carried as they are; sub-meshes kept apart.
  Mesh carried;
  // The scale and offset are given on purpose, to show that they are ignored while the last flag
  // is left out.
  carried.CombineMeshes({{lit.get(),
                          CombineInstance::kAllSubMeshes,
                          Matrix4x4::identity(),
                          {0.5f, 0.5f, 0.5f, 0.5f}}},
                        false);
  EXPECT_EQ(carried.uv2(), lit->uv2());
  ASSERT_EQ(carried.subMeshCount(), 2);
  EXPECT_EQ(carried.GetTriangles(1), (std::vector<int>{2, 1, 0}));
}

TEST_F(MeshTest, FilterCopiesOnFirstUseAndFeedsAMeshCollider) {
  auto ramp = Resources::Load<Mesh>("physics/ramp");
  ASSERT_TRUE(ramp);
  GameObject* go = GameObject::Create("ramp");
  auto* filter = go->AddComponent<MeshFilter>();
  filter->sharedMesh = AssetRef<Mesh>(ramp, "physics/ramp");
  // The first call makes the filter's private copy and later calls return that same one, so edits
  // through it never reach the shared asset.
  Mesh* own = filter->mesh();
  EXPECT_NE(own, ramp.get());
  // Emptying the copy is the strongest test of that: the loaded ramp must still have its 4
  // vertices.
  own->SetVertices({});
  EXPECT_EQ(ramp->vertexCount(), 4);
  EXPECT_EQ(filter->mesh(), own);

  GameObject* floor = GameObject::Create("floor");
  floor->AddComponent<MeshFilter>()->sharedMesh = AssetRef<Mesh>(ramp, "physics/ramp");
  // The collider is given no mesh here and takes its shape from the MeshFilter on the same object.
  // The first object has no collider, so the ray can only meet this one.
  floor->AddComponent<MeshCollider>();
  // The ramp rises from y 0 at z 0 to y 1 at z 2.
  auto hit = Physics::Raycast({1, 5, 1}, Vector3::down());
  ASSERT_TRUE(hit.has_value());
  // At z = 1, halfway along the slope, the height is 1 / 2.
  EXPECT_NEAR(hit->point.y, 0.5f, 1e-3f);
}

}  // namespace
}  // namespace engine
