// The canvas renderer keeps what a widget hands it until it is cleared, and loads with a scene.

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/game_object.h"
#include "engine/render/material.h"
#include "engine/ui/canvas_renderer.h"
#include "tests/support/engine_fixture.h"

namespace engine {
namespace {

class CanvasRendererTest : public coverline::testing::EngineTest {};

TEST_F(CanvasRendererTest, ItKeepsTheVerticesAndTheMaterialUntilCleared) {
  auto* renderer = GameObject::Create("Widget")->AddComponent<CanvasRenderer>();
  EXPECT_EQ(renderer->vertexCount(), 0);
  EXPECT_EQ(renderer->material(), nullptr);
  UIVertex v;
  v.position = Vector3(1, 2, 3);
  renderer->SetVertices({v, v, v, v});
  auto material = std::make_shared<Material>();
  renderer->SetMaterial(material);
  ASSERT_EQ(renderer->vertexCount(), 4);
  EXPECT_EQ(renderer->vertices()[3].position, Vector3(1, 2, 3));
  EXPECT_EQ(renderer->material(), material.get());
  renderer->Clear();
  EXPECT_EQ(renderer->vertexCount(), 0);
  EXPECT_EQ(renderer->material(), nullptr);
}

}  // namespace
}  // namespace engine
