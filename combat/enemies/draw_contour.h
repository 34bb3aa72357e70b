#pragma once
// An outline hint: once an enemy has stayed near the centre of the screen for a moment, its
// outline fades in, and it fades out when the view moves away. The outline is the colour
// "_OutlineColor" of the renderer's own material; the hint drives only its alpha.
//
// Three behaviours, chosen when the mission starts playing: shown while the view rests (assault
// rifle), the same with the sniper rifle's rules (the countdown runs only while the player can
// shoot), or a 2-second flash each time the enemy comes back near the centre (showOnce false).
// No hints while the player flies a drone or carries a bazooka. forceDie ends the hint for good.

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "missions/runtime/mission.h"

namespace engine {
class GameObject;
class Renderer;
class Transform;
}  // namespace engine
class PlayerControl;

class DrawContour : public engine::Behaviour {
 public:
  engine::Ref<engine::Renderer> _renderer;  // its material carries the outline colour
  engine::Color ContourColor = engine::Color(1, 1, 1, 1);  // red, green, blue used as they are
  float NearThresholdSqr = 0.01f;  // extra squared distance the flash needs to re-arm
  float FarThresholdSqr = 0.05f;   // squared viewport distance from the centre that counts near
  engine::Vector2 center = engine::Vector2(0.5f, 0.5f);
  float finalAlpha = 0.5f;
  bool showOnce = true;   // shown while the view rests; false: the repeating flash
  float nearTime = 0.5f;  // seconds near the centre before the hint shows
  engine::Ref<engine::GameObject> owner;
  engine::Ref<engine::Transform> t;  // the point projected to the screen
  bool hinting = false;              // the outline is shown or fading
  bool showhint = false;             // armed
  MissionRef scenecontroller;
  engine::Ref<PlayerControl> player;

  void Start() override;
  // Stops every hint routine, leaves the outline at alpha 0 and disables the hint for good.
  void forceDie();

  engine::Routine<> StartHints();
  // Fade in, `hintTime` s shown, fade out.
  engine::Routine<> hintAnim(float hintTime);
  engine::Routine<> ShowhintAnim();
  engine::Routine<> HidehintAnim();
  engine::Routine<> showHintOnceAssault();
  engine::Routine<> showHintOnceSniper();
  engine::Routine<> showHintLoop();

  // The outline's current alpha (0 without a renderer).
  float OutlineAlpha() const;

  static void describe(engine::TypeBuilder<DrawContour>& t);

 private:
  void SetAlpha(float alpha);
  // The squared viewport distance of `t` from `center`; false without a main camera.
  bool ViewDistanceSqr(float& d2) const;
  engine::Routine<> showHintOnce(bool sniper);
  bool dead_ = false;
};
