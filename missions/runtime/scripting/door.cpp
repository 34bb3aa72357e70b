/*
 * Plays doors open and shut and lets a destroyed switch open them. Open guards against repeated
 * calls and flips as the clip is started, so it tells the direction last ordered, not that the
 * movement has finished. A switch opens its doors first and then hands its smart objects, with its
 * own game object, to the shared owner helper.
 */
#include "missions/runtime/scripting/door.h"

#include "combat/effects/combine_children.h"
#include "engine/animation/animation.h"
#include "engine/core/routine.h"
#include "engine/log/debug.h"
#include "engine/registry/type_builder.h"
#include "missions/runtime/scripting/legacy_clip.h"
#include "missions/runtime/scripting/smart_object_owners.h"

void Door::Start() {
  StartRoutine(&Door::Uncombine);
}

engine::Routine<> Door::Uncombine() {
  co_await engine::NextFrame();
  // A door without a combiner only logs the error; its open and close calls still work.
  if (CombineChildren* c = mycombineChildren.get())
    c->UncombineChildrens();
  else
    engine::Debug::LogError("Door '" + name() + "' has no mesh combiner");
}

void Door::OpenDoor() {
  // The flag can be set in the level: a door placed with Open true ignores this call until it has
  // been closed.
  if (Open) return;
  Open = true;
  if (engine::Animation* a = AperturaAnimation.get())
    scripting::PlayForward(*a, scripting::ClipFrom::Start);
}

void Door::CloseDoor() {
  if (!Open) return;
  Open = false;
  if (engine::Animation* a = AperturaAnimation.get())
    scripting::PlayBackward(*a, scripting::ClipFrom::Start);
}

void Door::describe(engine::TypeBuilder<Door>& t) {
  t.field("Open", &Door::Open)
      .field("AperturaAnimation", &Door::AperturaAnimation)
      .field("mycombineChildren", &Door::mycombineChildren)
      .method("OpenDoor", &Door::OpenDoor)
      .method("CloseDoor", &Door::CloseDoor);
}
ENGINE_TYPE(Door);

void DestructibleSwitch::OnSwitchDestroyed() {
  // Empty slots are skipped, and doors already open ignore the call.
  for (const auto& d : DoorsToOpen)
    if (Door* door = d.get()) door->OpenDoor();
  SmartObjectOwners::UseSwitchSmartObjects(UseSOs, gameObject());
}

void DestructibleSwitch::describe(engine::TypeBuilder<DestructibleSwitch>& t) {
  t.field("DoorsToOpen", &DestructibleSwitch::DoorsToOpen)
      .field("UseSOs", &DestructibleSwitch::UseSOs)
      .method("OnSwitchDestroyed", &DestructibleSwitch::OnSwitchDestroyed);
}
ENGINE_TYPE(DestructibleSwitch);
