#pragma once
// A thrown grenade or a placed explosive. So far: set off after a delay, by the player's shot or
// otherwise; the blast itself comes with the grenades' own work.

#include "engine/core/behaviour.h"

class GrenadeController : public engine::Behaviour {
 public:
  // Explodes after `delay` seconds of game time; explotadaporplayer marks a grenade the
  // player's shot set off. A grenade explodes once.
  void Explode(float delay, bool explotadaporplayer);
  bool IsExploded() const { return isExploded_; }
  bool ExplodedByPlayer() const { return explodedByPlayer_; }

  static void describe(engine::TypeBuilder<GrenadeController>& t);

 private:
  engine::Routine<> ExplodeAfter(float delay);
  bool isExploded_ = false;
  bool exploding_ = false;
  bool explodedByPlayer_ = false;
};
