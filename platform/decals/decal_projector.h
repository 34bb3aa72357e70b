#pragma once
// The decal component of the effects package that explosion templates carry on the object that
// becomes a scorch mark. The game reads only how far the mark stands off the surface it lies on;
// the local stand-in keeps that distance and draws nothing.

#include "engine/core/behaviour.h"

class DecalProjector : public engine::Behaviour {
 public:
  float pushDistance = 0.01f;  // metres between the surface and the mark

  float PushDistance() const { return pushDistance; }

  static void describe(engine::TypeBuilder<DecalProjector>& t);
};
