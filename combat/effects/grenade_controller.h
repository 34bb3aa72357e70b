#pragma once
// A thrown grenade or a placed explosive. So far: armed (counted among the mission's active
// grenades until it explodes), and set off after a delay, by the player's shot or otherwise; the
// flight and the blast come with the grenades' own work.

#include "engine/core/behaviour.h"

class GrenadeController : public engine::Behaviour {
 public:
  // Per-throw offsets of the arc height and of the target along the player's forward and right
  // directions; a soldier copies them from its cover.
  float offset_alturaParabola = 0;
  float offset_targetposZ = 0;
  float offset_targetposX = 0;

  // Arms the grenade: it joins the active grenades of the mission controller (SceneController),
  // which it leaves when it explodes.
  void Activation();
  bool IsActive() const { return isActive_; }
  bool InScene() const { return inScene_; }
  // Explodes after `delay` seconds of game time; explotadaporplayer marks a grenade the
  // player's shot set off. A grenade explodes once.
  void Explode(float delay, bool explotadaporplayer);
  bool IsExploded() const { return isExploded_; }
  bool ExplodedByPlayer() const { return explodedByPlayer_; }

  static void describe(engine::TypeBuilder<GrenadeController>& t);

 private:
  engine::Routine<> ExplodeAfter(float delay);
  bool isActive_ = false;
  bool inScene_ = false;
  bool isExploded_ = false;
  bool exploding_ = false;
  bool explodedByPlayer_ = false;
};
