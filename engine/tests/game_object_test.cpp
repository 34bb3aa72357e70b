// What a game object's layer change tells the systems that read layers off their components'
// objects (GameObject::LayerChanges).

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/tests/test_types.h"
#include "tests/support/engine_fixture.h"

namespace engine {
namespace {

class GameObjectTest : public coverline::testing::EngineTest {};

GameObject* WithBox() {
  GameObject* go = GameObject::Create("box");
  go->AddComponent<BoxCollider>();
  return go;
}

TEST_F(GameObjectTest, ALayerChangeCountsWhereAComponentCanReadIt) {
  struct Case {
    const char* name;
    std::function<GameObject*()> make;
    int layer;
    bool counted;
  } cases[] = {
      {"its transform alone", [] { return GameObject::Create("bare"); }, 9, false},
      {"a collider", WithBox, 9, true},
      {"a behaviour",
       [] {
         GameObject* go = GameObject::Create("health");
         go->AddComponent<testtypes::TestHealth>();
         return go;
       },
       9, true},
      {"a collider, given its own layer again", WithBox, 0, false},
      {"a collider, given a layer out of range", WithBox, 32, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* go = c.make();
    const uint64_t before = GameObject::LayerChanges();
    go->setLayer(c.layer);
    EXPECT_EQ(GameObject::LayerChanges() != before, c.counted);
    EXPECT_EQ(go->layer(), c.layer < 32 ? c.layer : 0);
  }
}

}  // namespace
}  // namespace engine
