/*
 * Turns finger drags into aim input on the player. OnEnable subscribes three handlers to the
 * gesture source and keeps their ids, which OnDisable uses to remove them. The handlers capture
 * this object, so a subscription must not outlive it. OnFingerMove does the real work: a start
 * marks the touch, an update adds a filtered step, and an end clears the input.
 */
#include "combat/player/input/finger_manager.h"

#include <cmath>
#include <string>

#include "combat/player/player_control.h"
#include "core/centinelas.h"
#include "engine/core/game_object.h"
#include "engine/input/gestures.h"
#include "engine/log/debug.h"
#include "engine/platform/screen.h"
#include "engine/registry/type_builder.h"

namespace {
constexpr float kMaxStepX = 90;         // pixels
constexpr float kFireBlockTop = 0.38f;  // of the screen height
constexpr float kFireBlockLeft = 0.78f;
constexpr float kFireBlockRightInverted = 0.3f;
}  // namespace

void FingerManager::Start() {
  ForceTouchActivated = Centinelas::ForceTouchActivated();
}

void FingerManager::OnEnable() {
  engine::Gestures* gestures = engine::Gestures::Get();
  // Without a gesture source the ids stay at -1, and OnDisable then has nothing to remove.
  if (!gestures) return;
  downListener_ =
      gestures->fingerDown.AddListener([this](const engine::FingerMotion& m) { OnFingerDown(m); });
  motionListener_ = gestures->fingerMotion.AddListener(
      [this](const engine::FingerMotion& m) { OnFingerMove(m); });
  upListener_ =
      gestures->fingerUp.AddListener([this](const engine::FingerMotion& m) { OnFingerUp(m); });
}

void FingerManager::OnDisable() {
  engine::Gestures* gestures = engine::Gestures::Get();
  // The three ids are assigned together, so testing the first covers the others.
  if (gestures && downListener_ >= 0) {
    gestures->fingerDown.RemoveListener(downListener_);
    gestures->fingerMotion.RemoveListener(motionListener_);
    gestures->fingerUp.RemoveListener(upListener_);
  }
  // Reset even when the source is gone, so a repeated disable does not use old ids.
  downListener_ = motionListener_ = upListener_ = -1;
}

void FingerManager::OnFingerDown(const engine::FingerMotion& e) {
  engine::Debug::Log("OnFingerDown " + std::to_string(e.fingerId));
}

void FingerManager::OnFingerMove(const engine::FingerMotion& e) {
  if (!myplayercontrol) myplayercontrol = engine::FindObjectOfType<PlayerControl>();
  PlayerControl* player = myplayercontrol.get();
  if (!player) return;
  switch (e.phase) {
    case engine::GesturePhase::Started:
      if (!player->is_scroll_zooming) player->isTouching = true;
      break;
    case engine::GesturePhase::Updated: {
      // Only the horizontal step is limited; a step of 10 across and 120 up passes.
      if (player->is_scroll_zooming || std::fabs(e.step.x) >= kMaxStepX) return;
      float x = e.position.x / static_cast<float>(engine::Screen::width());
      float y = e.position.y / static_cast<float>(engine::Screen::height());
      // Being above the block or beside it is enough. With normal controls on a 1000 by 500
      // screen, a finger at (800, 150) gives 0.8 and 0.3 and is ignored, while (700, 150) and
      // (800, 250) both aim. The current position is tested, so a drag that enters the block stops
      // adding but keeps what it has summed.
      bool aims = y > kFireBlockTop ||
                  (Centinelas::InvertControls() ? x > kFireBlockRightInverted : x < kFireBlockLeft);
      if (!aims) return;
      player->posX += e.step.x;
      player->posY += e.step.y;
      player->isTouching = true;
      break;
    }
    // None of the filters above apply here, so an end inside the fire block still clears the aim
    // and the zoom state.
    case engine::GesturePhase::Ended:
      player->posX = 0;
      player->posY = 0;
      player->is_scroll_zooming = false;
      player->isTouching = false;
      break;
  }
}

void FingerManager::describe(engine::TypeBuilder<FingerManager>& t) {
  t.field("myplayercontrol", &FingerManager::myplayercontrol);
}
ENGINE_TYPE(FingerManager);
