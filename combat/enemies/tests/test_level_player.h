#pragma once
// The test level's player for the soldiers' and effects' level tests: a PlayerControl standing at
// "PlayerStart" with a capsule hit volume on layer "PlayerHit", its own frame step off, in first
// person, with 500 life. `step` runs one frame (the fixture's), which the player's start needs.

#include "combat/player/player_control.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/scene/project.h"

namespace coverline::testing {

// Null when the level has no "PlayerStart".
template <class StepFn>
PlayerControl* TestLevelPlayer(StepFn step) {
  engine::GameObject* start = engine::GameObject::Find("PlayerStart");
  if (!start) return nullptr;
  engine::GameObject* body = engine::GameObject::Create("Player");
  body->transform()->setPosition(start->transform()->position());
  engine::GameObject* hitVolume = engine::GameObject::Create("hit");
  hitVolume->setLayer(engine::Project::NameToLayer("PlayerHit"));
  hitVolume->transform()->SetParent(body->transform(), false);
  auto* capsule = hitVolume->AddComponent<engine::CapsuleCollider>();
  capsule->setCenter(engine::Vector3(0, 1, 0));
  capsule->setRadius(0.4f);
  capsule->setHeight(2);
  auto* player = body->AddComponent<PlayerControl>();
  step();
  player->setEnabled(false);
  player->tr = body->transform();
  player->initial_life = player->actual_life = 500;
  player->istercerapersona = false;
  return player;
}

}  // namespace coverline::testing
