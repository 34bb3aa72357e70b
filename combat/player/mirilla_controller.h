#pragma once
// The crosshair of the player's view, a component of the mission's HUD canvas: a centre dot that
// turns red while the aim ray rests on a target, four arms that flash out around the centre after
// every shot at a distance that grows with the weapon's current spread, and a hit marker that
// flashes where the shot landed. The player controller drives it every frame and after every shot;
// a turret station drives it while the player mans one. The seven images come with the canvas.

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/vector.h"

namespace engine {
class Image;
}  // namespace engine

class MirillaController : public engine::Behaviour {
 public:
  template <class T>
  using Ref = engine::Ref<T>;

  Ref<engine::Image> mirillaDefaultPoint;  // the centre dot
  Ref<engine::Image> mirillaPoint;         // the hit marker, placed at the shot's screen point
  Ref<engine::Image> mirillasku;           // the hit confirmation mark
  Ref<engine::Image> mirillaUp;
  Ref<engine::Image> mirillaDown;
  Ref<engine::Image> mirillaLeft;
  Ref<engine::Image> mirillaRight;
  bool isMirillaActiva = false;     // the arms follow the spread
  float radioMirilla = 0;           // kept with the canvas data; nothing reads it
  float minOffset = 13;             // arm distance at zero spread, in canvas units
  float MaxOffset = 500;            // arm distance at full spread
  float actualOffset = 0;           // current, smoothed arm distance
  float TargetOffset = 0;           // arm distance to reach
  float targetAlphaMirilla = 0.3f;  // the dot's alpha at its next colour change
  bool isparpadeo = false;          // a shot flash is showing the arms

  // Hides the hit marker and the confirmation mark, and leaves the crosshair idle.
  void Start() override;
  // The arms follow the spread (smoothed with frame time × 25) while active.
  void Update() override;

  // Active: the arms follow the spread; the dot's next alpha 0.3.
  void ActivarMirilla();
  // Idle: arms hidden, dot shown; the dot's next alpha 0.95.
  void DesactivarMirilla();
  // As DesactivarMirilla, but the dot turns invisible at its next colour change.
  void OcultarMirilla();
  // The dot red / white, at `targetAlphaMirilla`.
  void SelectTarget();
  void SetNoTarget();
  // While active, the arms aim at `minOffset` + (`MaxOffset` − `minOffset`) × `radioTarget`.
  void UpdateRadius(float radioTarget);
  // A shot flash for the shot's screen point (pixels from the bottom-left corner) and whether it
  // hit an enemy: the marker and, on a hit, the red mark for 0.1 s, the arms for 0.2 s.
  void Shoot(engine::Vector2 screenPoint, bool acierto);
  void Shoot(float x, float y, bool acierto) { Shoot(engine::Vector2{x, y}, acierto); }

  static void describe(engine::TypeBuilder<MirillaController>& t);

 private:
  engine::Routine<> Parpadeo(engine::Vector2 screenPoint, bool acierto);
  void SetArmsEnabled(bool enabled);
};
